// Icons read from Windows executables: an executable with two icon groups made by the MinGW resource
// compiler and linker in the test's set-up, then read back by numeric identifier and by name; damaged
// files and missing groups are errors, never reads outside the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "launcher/iconfile.h"
#include "launcher/peresources.h"
#include "testsupport.h"

namespace zantro {
namespace {

using testing::freshFolder;
using testing::put16;
using testing::put32;
using testing::readBytes;
using testing::writeBytes;


// An .ico file of 32-bit images of the given sides, each filled with its own byte.
std::string icoOf(const std::vector<int>& sides) {
  std::string ico(6 + 16 * sides.size(), '\0');
  put16(ico, 2, 1);
  put16(ico, 4, static_cast<unsigned>(sides.size()));
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const int w = sides[i];
    std::string img(40 + w * w * 4 + ((w + 31) / 32) * 4 * w, static_cast<char>(0x10 + i));
    put32(img, 0, 40);
    put32(img, 4, w);
    put32(img, 8, 2 * w);
    put16(img, 12, 1);
    put16(img, 14, 32);
    for (std::size_t k = 16; k < 40; ++k) img[k] = 0;
    std::size_t at = 6 + 16 * i;
    ico[at] = static_cast<char>(w);
    ico[at + 1] = static_cast<char>(w);
    put16(ico, at + 4, 1);
    put16(ico, at + 6, 32);
    put32(ico, at + 8, static_cast<unsigned>(img.size()));
    put32(ico, at + 12, static_cast<unsigned>(ico.size()));
    ico += img;
  }
  return ico;
}

bool haveMinGW() {
  return std::system("command -v x86_64-w64-mingw32-windres >/dev/null 2>&1 && command -v x86_64-w64-mingw32-ld "
                     ">/dev/null 2>&1 && command -v cpp >/dev/null 2>&1") == 0;
}

class ExecutableIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!haveMinGW()) GTEST_SKIP() << "the MinGW resource compiler and linker are missing";
    writeBytes(dir_ / "two.ico", icoOf({16, 32}));
    writeBytes(dir_ / "one.ico", icoOf({48}));
    writeBytes(dir_ / "app.rc", "7 ICON \"two.ico\"\nMAINICON ICON \"one.ico\"\n");
    writeBytes(dir_ / "start.s", ".globl start\nstart:\n  ret\n");
    const std::string d = "'" + dir_.string() + "'";
    const std::string make = "cd " + d +
                             " && x86_64-w64-mingw32-windres --preprocessor=cpp app.rc -O coff -o app.o"
                             " && x86_64-w64-mingw32-as start.s -o start.o"
                             " && x86_64-w64-mingw32-ld --entry=start -o app.exe start.o app.o >make.txt 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << readBytes(dir_ / "make.txt");
    exe_ = (dir_ / "app.exe").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string exe_;
};

TEST_F(ExecutableIcons, readsAGroupByNumberAndByNameWithItsImages) {
  const std::string two = icoOf({16, 32});
  cIcon byNumber;
  ASSERT_TRUE(byNumber.LoadIconFromEXE(exe_, 7)) << byNumber.getLastError().description;
  EXPECT_EQ(byNumber.ResourceID(), "7");
  ASSERT_EQ(byNumber.ImageCount(), 2);
  EXPECT_EQ(byNumber.ImageWidth(1), 16);
  EXPECT_EQ(byNumber.ImageWidth(2), 32);
  // Saved again, the icon is the .ico file the executable was made from.
  ASSERT_TRUE(byNumber.SaveIcon((dir_ / "again.ico").string()));
  EXPECT_EQ(readBytes(dir_ / "again.ico"), two);

  cIcon byName;
  ASSERT_TRUE(byName.LoadIconFromEXE(exe_, 0, "mainicon")) << byName.getLastError().description;
  EXPECT_EQ(byName.ResourceID(), "mainicon");
  ASSERT_EQ(byName.ImageCount(), 1);
  EXPECT_EQ(byName.ImageHeight(1), 48);
  std::vector<std::uint8_t> launcher;
  EXPECT_TRUE(byName.GetIconBytes(launcher));
}

TEST_F(ExecutableIcons, missingGroupsAndDamagedFilesAreErrors) {
  const struct {
    long id;
    const char* name;
    std::uint32_t error;
  } missing[] = {{8, "", kIconErrorNoResource}, {0, "OTHER", kIconErrorNoResource}, {0, "", kIconErrorNoResource}};
  for (const auto& c : missing) {
    cIcon icon;
    EXPECT_FALSE(icon.LoadIconFromEXE(exe_, c.id, c.name));
    EXPECT_EQ(icon.getLastError().number, c.error) << c.id << c.name;
    EXPECT_EQ(icon.ImageCount(), 0);
  }

  // Every cut of the file, and the icon file itself, is refused without reading outside the data.
  const std::string bytes = readBytes(exe_);
  // (the linker puts the resource section at file offset 0x800; cuts inside it lose the group or images)
  for (std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{64}, std::size_t{300}, std::size_t{0x840},
                          std::size_t{0x1000}}) {
    writeBytes(dir_ / "cut.exe", bytes.substr(0, cut));
    cIcon icon;
    EXPECT_FALSE(icon.LoadIconFromEXE((dir_ / "cut.exe").string(), 7)) << cut;
    EXPECT_NE(icon.getLastError().number, 0u) << cut;
    EXPECT_EQ(icon.ImageCount(), 0) << cut;
  }
  cIcon notAnExe;
  EXPECT_FALSE(notAnExe.LoadIconFromEXE((dir_ / "two.ico").string(), 7));
  EXPECT_EQ(notAnExe.getLastError().number, kIconErrorLibrary);

  // A damaged resource directory: every byte of the resource section flipped in turn still reads safely.
  PeResources pe;
  ASSERT_TRUE(pe.open(exe_));
  for (std::size_t at = 0x800; at < std::min<std::size_t>(bytes.size(), 0x800 + 0x60); ++at) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(~damaged[at]);
    writeBytes(dir_ / "damaged.exe", damaged);
    cIcon icon;
    icon.LoadIconFromEXE((dir_ / "damaged.exe").string(), 7);
    EXPECT_TRUE(icon.ImageCount() == 0 || icon.ImageCount() == 2) << at;
  }
}

}  // namespace
}  // namespace zantro
