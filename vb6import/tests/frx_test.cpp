// Records of the ".frx" side file: texts, pictures and lists, each offset and length checked against
// the file's size.
#include <gtest/gtest.h>

#include "project/safe_names.h"
#include "vb6import/vb6import.h"

namespace zantro {
namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(static_cast<uint8_t>(b));
  return out;
}

void append32(std::vector<uint8_t>& v, uint32_t n) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

TEST(FrxRecords, textRecordsAreBoundedByTheFile) {
  std::vector<uint8_t> file;
  append32(file, 5);
  for (char c : std::string("Hello")) file.push_back(static_cast<uint8_t>(c));
  file.push_back(0);
  FrxRecord r = readFrxText(file, 0);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "Hello");

  struct Case {
    std::vector<uint8_t> file;
    uint64_t offset;
  } none[] = {
      {bytes({5, 0, 0, 0}), 0},                      // a file of 4 bytes or less
      {bytes({0, 0, 0, 0, 'x', 'y'}), 0},            // length 0
      {bytes({6, 0, 0, 0, 'x', 'y'}), 0},            // a length not smaller than the file
      {bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 2}), 0},    // a huge length
      {bytes({1, 0, 0, 0, 'x', 'y'}), 3},            // a length word cut by the end
      {bytes({1, 0, 0, 0, 'x', 'y'}), 0xFFFFFFFFFFull},  // an offset far beyond the end
  };
  for (const auto& c : none) EXPECT_FALSE(readFrxText(c.file, c.offset).found);
  // A value cut by the end keeps the bytes the file has.
  r = readFrxText(bytes({4, 0, 0, 0, 'a', 'b'}), 0);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.bytes, bytes({'a', 'b'}));
}

TEST(FrxRecords, picturesSkipTheirTwoHeaderWords) {
  std::vector<uint8_t> file = bytes({0xAA});  // the record starts at offset 1
  std::vector<uint8_t> image = bytes({0xFF, 0xD8, 0xFF, 0xE0, 1, 2});
  append32(file, static_cast<uint32_t>(image.size()));
  file.insert(file.end(), {'l', 't', 0, 0});
  append32(file, static_cast<uint32_t>(image.size()));
  file.insert(file.end(), image.begin(), image.end());
  FrxRecord r = readFrxPicture(file, 1);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.bytes, image);
  EXPECT_EQ(frxPictureExtension(r.bytes), "jpg");
  EXPECT_FALSE(readFrxPicture(bytes({1, 0, 0, 0, 0, 0, 0, 0}), 0).found);  // no image bytes at all
}

TEST(FrxRecords, picturesAreKnownByTheirFirstBytes) {
  struct Case {
    std::vector<uint8_t> image;
    std::string extension;
  } cases[] = {{bytes({0xFF, 0xD8, 0}), "jpg"}, {bytes({'G', 'I', 'F'}), "gif"}, {bytes({'B', 'M', 0}), "bmp"},
               {bytes({0, 0, 1, 0}), "ico"},     {bytes({0x89, 'P', 'N', 'G'}), "unknown"}, {bytes({}), "unknown"}};
  for (const auto& c : cases) EXPECT_EQ(frxPictureExtension(c.image), c.extension);
}

TEST(FrxRecords, resourceKeysAreValidNamesWhateverTheSideFileIsCalled) {
  struct Case {
    std::string name, extension, key;
  } cases[] = {
      {"Form10A2B", "jpg", "Form10A2BrJpg"},
      {"Main Editor0000", "bmp", "Main_Editor0000rBmp"},
      {"my.form-2 (old)0010", "gif", "myform_2__old_0010rGif"},
      {"Gr\xC3\xB6\xC3\x9F" "e0000", "ico", "Gr__e0000rIco"},  // one "_" per character, not per byte
      {"1st0000", "bmp", "Frx1st0000rBmp"},
      {"_x0000", "bmp", "Frx_x0000rBmp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frxResourceKey(c.name, c.extension), c.key) << c.name;
    EXPECT_TRUE(isValidIdentifier(frxResourceKey(c.name, c.extension))) << c.name;
  }
  const std::string longKey = frxResourceKey(std::string(300, 'a'), "unknown");
  EXPECT_EQ(longKey.size(), kMaxNameLength);
  EXPECT_EQ(longKey.substr(longKey.size() - 8), "rUnknown");
}

TEST(FrxRecords, listsHoldACountAndCountedItems) {
  // Two items, "A" and "\xC4pfel" in Windows-1252.
  std::vector<uint8_t> file = bytes({2, 0, 1, 0, 'A', 5, 0, 0xC4, 'p', 'f', 'e', 'l'});
  auto items = readFrxList(file, 0);
  ASSERT_TRUE(items);
  EXPECT_EQ(*items, (std::vector<std::string>{"A", "\xC3\x84pfel"}));
  EXPECT_EQ(readFrxList(bytes({0, 0}), 0), std::vector<std::string>{});
  EXPECT_FALSE(readFrxList(bytes({3, 0, 1, 0, 'A'}), 0));           // fewer items than counted
  EXPECT_FALSE(readFrxList(bytes({1, 0, 9, 0, 'A'}), 0));           // an item longer than the file
  EXPECT_FALSE(readFrxList(bytes({1}), 0));                          // a count cut by the end
  EXPECT_FALSE(readFrxList(bytes({1, 0}), 0xFFFFFFFFFFFFFFF0ull));  // an offset that would wrap
}

// Lists as Visual Basic writes them: the count, the longest item's length, then the items; an empty list
// is the count alone. A list whose first item's bytes would also fit without that word is read with it.
TEST(FrxRecords, listsHoldACountTheLongestLengthAndTheItems) {
  auto item = [](std::vector<uint8_t>& out, const std::string& text) {
    out.push_back(static_cast<uint8_t>(text.size()));
    out.push_back(0);
    out.insert(out.end(), text.begin(), text.end());
  };
  auto list = [&item](uint16_t longest, const std::vector<std::string>& items, size_t before = 0) {
    std::vector<uint8_t> out(before, 0x55);
    out.push_back(static_cast<uint8_t>(items.size()));
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(longest));
    out.push_back(0);
    for (const std::string& text : items) item(out, text);
    out.push_back(0x33);  // the next record of the side file
    return out;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    uint64_t offset;
    std::vector<std::string> items;
  } cases[] = {
      {"units", list(7, {"Minutes", "Hours", "Days"}, 0x31), 0x31, {"Minutes", "Hours", "Days"}},
      {"kinds", list(4, {"BOOK", "CD"}), 0, {"BOOK", "CD"}},
      {"first item fits without the word", list(7, {"ADMIN", "LIMITED"}), 0, {"ADMIN", "LIMITED"}},
      {"one item", list(3, {"One"}), 0, {"One"}},
      {"the empty list ends the file", bytes({0x55, 0, 0}), 1, {}},
  };
  for (const auto& c : cases) {
    auto items = readFrxList(c.file, c.offset);
    ASSERT_TRUE(items) << c.what;
    EXPECT_EQ(*items, c.items) << c.what;
  }
  // A word that is not the longest length, with items that make no list without it: not read.
  EXPECT_FALSE(readFrxList(list(6, {"ADMIN", "LIMITED"}), 0));
  // Cut short after the word.
  EXPECT_FALSE(readFrxList(bytes({2, 0, 4, 0, 4, 0, 'B', 'O', 'O', 'K', 2, 0, 'C'}), 0));
}

}  // namespace
}  // namespace zantro
