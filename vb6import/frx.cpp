// Records of the ".frx" side file of a Visual Basic 6 form. The file comes from outside: every offset
// and length is checked against its size before anything is read, and what lies beyond its end is not
// read at all (a record cut short keeps the bytes the file has).
#include <algorithm>
#include <cctype>

#include "foundation/strings.h"
#include "project/safe_names.h"
#include "vb6import/vb6import.h"

namespace zantro {
namespace {

bool readU32(const std::vector<uint8_t>& file, uint64_t at, uint32_t& value) {
  if (at > file.size() || file.size() - at < 4) return false;
  value = static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
          static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
  return true;
}

bool readU16(const std::vector<uint8_t>& file, uint64_t at, uint32_t& value) {
  if (at > file.size() || file.size() - at < 2) return false;
  value = static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8;
  return true;
}

// The record's value of `length` bytes at `start`, as far as the file holds it.
FrxRecord take(const std::vector<uint8_t>& file, uint64_t start, uint32_t length) {
  FrxRecord record;
  if (start >= file.size()) return record;
  uint64_t n = std::min<uint64_t>(length, file.size() - start);
  record.found = true;
  record.bytes.assign(file.begin() + static_cast<std::ptrdiff_t>(start),
                      file.begin() + static_cast<std::ptrdiff_t>(start + n));
  return record;
}

// The length word of a record: no record when the file is too short for one, or the length is 0 or not
// smaller than the file.
bool recordLength(const std::vector<uint8_t>& file, uint64_t offset, uint32_t& length) {
  if (file.size() <= 4) return false;
  if (!readU32(file, offset, length)) return false;
  return length != 0 && length < file.size();
}

}  // namespace

FrxRecord readFrxText(const std::vector<uint8_t>& file, uint64_t offset) {
  uint32_t length = 0;
  if (!recordLength(file, offset, length)) return {};
  return take(file, offset + 4, length);
}

FrxRecord readFrxPicture(const std::vector<uint8_t>& file, uint64_t offset) {
  uint32_t length = 0;
  if (!recordLength(file, offset, length)) return {};
  return take(file, offset + 12, length);
}

namespace {

// `count` items from `at` on, each a 16-bit length and its bytes; none when the file ends before them.
std::optional<std::vector<std::string_view>> readFrxItems(const std::vector<uint8_t>& file, uint64_t at, uint32_t count) {
  std::vector<std::string_view> items;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    if (!readU16(file, at, length)) return std::nullopt;
    at += 2;
    if (file.size() - at < length) return std::nullopt;
    items.emplace_back(reinterpret_cast<const char*>(file.data() + at), length);
    at += length;
  }
  return items;
}

}  // namespace

std::optional<std::vector<std::string>> readFrxList(const std::vector<uint8_t>& file, uint64_t offset) {
  uint32_t count = 0;
  if (!readU16(file, offset, count)) return std::nullopt;
  if (count == 0) return std::vector<std::string>{};
  // As Visual Basic writes a list: the longest item's length comes before the items. That word telling
  // the truth is what sets this layout apart from the one without it, where the first item's length
  // would be taken for the word.
  std::optional<std::vector<std::string_view>> raw;
  uint32_t longest = 0;
  if (readU16(file, offset + 2, longest)) {
    raw = readFrxItems(file, offset + 4, count);
    size_t most = 0;
    if (raw)
      for (std::string_view item : *raw) most = std::max(most, item.size());
    if (raw && most != longest) raw.reset();
  }
  if (!raw) {
    raw = readFrxItems(file, offset + 2, count);
    // Bytes of the other layout read this way begin an item with the length word's control characters.
    auto control = [](std::string_view item) {
      return std::any_of(item.begin(), item.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    };
    if (raw && std::any_of(raw->begin(), raw->end(), control)) raw.reset();
  }
  if (!raw) return std::nullopt;
  std::vector<std::string> items;
  for (std::string_view item : *raw) items.push_back(decodeWindows1252(item));
  return items;
}

std::string frxPictureExtension(const std::vector<uint8_t>& image) {
  auto starts = [&image](std::initializer_list<uint8_t> prefix) {
    return image.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), image.begin());
  };
  if (starts({0xFF, 0xD8})) return "jpg";
  if (starts({0x47, 0x49})) return "gif";
  if (starts({0x42, 0x4D})) return "bmp";
  if (starts({0x00, 0x00, 0x01})) return "ico";
  return "unknown";
}

std::string frxResourceKey(std::string_view name, std::string_view extension) {
  const std::string tail = "r" + capitalize(std::string(extension));
  std::string key;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '.') continue;
    if (std::isalnum(c) && c < 0x80) {
      key += static_cast<char>(c);
    } else if (c == '_' || c < 0x80 || c >= 0xC0) {
      key += '_';  // a character of several bytes (UTF-8) becomes one "_": its continuation bytes are skipped
    }
  }
  if (key.empty() || !std::isalpha(static_cast<unsigned char>(key[0]))) key = "Frx" + key;
  if (key.size() + tail.size() > kMaxNameLength) key.resize(kMaxNameLength - tail.size());
  return key + tail;
}

}  // namespace zantro
