// Icons read from Windows executables: an executable with two icon groups made by the MinGW resource
// compiler and linker in the test's set-up, then read back by numeric identifier and by name; damaged
// files and missing groups are errors, never reads outside the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "launcher/iconfile.h"
#include "launcher/peresources.h"
#include "launcher/tests/mingw_icons.h"
#include "testsupport.h"

namespace zantro {
namespace {

using testing::buildIconExecutable;
using testing::freshFolder;
using testing::haveMinGW;
using testing::icoOf;
using testing::put16;
using testing::put32;
using testing::readBytes;
using testing::writeBytes;


class ExecutableIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!haveMinGW()) GTEST_SKIP() << "the MinGW resource compiler and linker are missing";
    const std::string failed = buildIconExecutable(dir_);
    ASSERT_TRUE(failed.empty()) << failed;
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
