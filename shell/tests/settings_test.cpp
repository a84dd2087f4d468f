/*
 * Checks the settings file from outside: each test loads a `cSettingsFile` with `pInit`, changes
 * or queries it, and compares the results. Where saving matters, a second object loads the same
 * path, so the check covers what reached the disk and not what the first object still holds in
 * memory. The tests that use files work in a temporary folder. The designer's defaults and grid
 * are shared by the whole process, so tests that load a grid reset it before they end.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <unistd.h>

#include "designer/guiobject.h"
#include "shell/settings.h"

namespace fs = std::filesystem;
using namespace zantro::ide;

namespace {

// The process id keeps test programs running at the same time apart, and the name does so for
// tests within one program. Removing the folder first clears what an aborted run with the same id
// left behind.
fs::path freshFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("zantro_settings_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(SettingsFile, firstRunRegistersEmptySettingsAndWritesNothing) {
  fs::path dir = freshFolder("first");
  cSettingsFile s;
  s.pInit((dir / "Zantro.xml").string());
  EXPECT_FALSE(fs::exists(dir / "Zantro.xml"));
  int params = 0;
  for (pugi::xml_node p : s.XMLMem().children("Param")) {
    ++params;
    EXPECT_STREQ(p.attribute("Value").value(), "");
  }
  EXPECT_EQ(params, 2);
  EXPECT_FALSE(s.checkVersion());
  // The language folder was never made, so it holds no file for the system's language and the
  // result is English on a machine with any locale.
  EXPECT_EQ(s.Language((dir / "lang/").string()), "English");
  fs::remove_all(dir);
}

TEST(SettingsFile, readsCheckVersionAsBooleanOrNumber) {
  // Text that is neither a Boolean word nor a number, such as "abc", reads as false, like the
  // empty value of a newly registered setting.
  const std::pair<const char*, bool> cases[] = {
      {"True", true}, {"true", true}, {"5", true}, {"0", false}, {"abc", false}, {"", false}, {"FALSE", false}};
  for (const auto& [text, expected] : cases) {
    cSettingsFile s;
    s.pInit("");
    s.setValue("CheckVersion", text);
    EXPECT_EQ(s.checkVersion(), expected) << text;
  }
}

TEST(SettingsFile, storesEnglishForAnEmptyLanguageAndSavesIt) {
  fs::path dir = freshFolder("lang");
  cSettingsFile s;
  s.pInit((dir / "Zantro.xml").string());
  ASSERT_TRUE(s.setLanguage(""));
  cSettingsFile again;
  again.pInit((dir / "Zantro.xml").string());
  EXPECT_EQ(again.value("Language"), "English");
  fs::remove_all(dir);
}

TEST(SettingsFile, keepsOneRecentEntryPerProjectNewestLast) {
  fs::path dir = freshFolder("recent");
  cSettingsFile s;
  s.pInit((dir / "Zantro.xml").string());
  // A path with quotes and brackets must match itself exactly (it is never pasted into a query).
  const std::string tricky = "/p/a\"]|//*[x.zan";
  ASSERT_TRUE(s.addMemProjectFile("/p/one.zan", false));
  ASSERT_TRUE(s.addMemProjectFile(tricky, false));
  // Adding the first project again moves its entry: one, tricky, one leaves tricky, one.
  ASSERT_TRUE(s.addMemProjectFile("/p/one.zan", false));
  std::vector<RecentProject> list = s.recentProjects();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, tricky);
  EXPECT_EQ(list[1].Name, "/p/one.zan");
  EXPECT_FALSE(list[1].Lastchange.empty());

  // Build mode never records a project.
  ASSERT_TRUE(s.addMemProjectFile("/p/build.zan", true));
  // The call above reports success although it records nothing, so a caller cannot tell from the
  // result that the project was skipped.
  EXPECT_EQ(s.recentProjects().size(), 2u);

  ASSERT_TRUE(s.removeMemProjectFile(tricky));
  cSettingsFile again;
  again.pInit((dir / "Zantro.xml").string());
  ASSERT_EQ(again.recentProjects().size(), 1u);
  EXPECT_EQ(again.recentProjects()[0].Name, "/p/one.zan");
  fs::remove_all(dir);
}

TEST(SettingsFile, startsEmptyFromABrokenFileAndKeepsOtherElements) {
  fs::path dir = freshFolder("broken");
  // The text stops inside the `Param` tag, so it is not well-formed. The temporary stream closes
  // at the end of the statement, which puts the text on disk before `pInit` reads it.
  std::ofstream(dir / "Zantro.xml") << "<Zantro><Param Name=\"Language\"";
  cSettingsFile s;
  s.pInit((dir / "Zantro.xml").string());
  EXPECT_TRUE(s.XMLMem());
  EXPECT_EQ(s.value("Language"), "");

  std::ofstream(dir / "Zantro.xml", std::ios::trunc)
      << "<?xml version=\"1.0\"?><Zantro><GUIDefault><Config/></GUIDefault>"
         "<Param Name=\"language\" Value=\"German\"/></Zantro>";
  cSettingsFile t;
  t.pInit((dir / "Zantro.xml").string());
  // The file spells the name "language": a setting is found in any letter case, so the stored
  // German wins over a new empty entry.
  EXPECT_EQ(t.Language(""), "German");
  ASSERT_TRUE(t.addMemProjectFile("/p.zan", false));
  cSettingsFile u;
  u.pInit((dir / "Zantro.xml").string());
  EXPECT_TRUE(u.XMLMem().child("GUIDefault").child("Config"));
  fs::remove_all(dir);
}

TEST(SettingsFile, handsTheDesignerItsDefaultsAndGridWhileItLives) {
  fs::path dir = freshFolder("designer");
  std::ofstream(dir / "Zantro.xml")
      << "<?xml version=\"1.0\"?><Zantro><GUIDefault><Config><Raster X=\"8\" Y=\"6\" Start=\"4\"/></Config>"
         "<Object Type=\"Command\"><Param Name=\"BackColor\" Value=\"255\"/><Param Name=\"Tag\"/></Object>"
         "<Object Type=\"Command\"><Param Name=\"Tag\" Value=\"second\"/><Param Name=\"Font\" Value=\"Arial\"/>"
         "</Object></GUIDefault></Zantro>";
  {
    cSettingsFile s;
    s.pInit((dir / "Zantro.xml").string());
    // Types match by exact case. Among several objects of one type the first `Param` of the name
    // decides: "Tag" has no value in the first Command, so "second" is not reached, while "Font"
    // is found in the second Command because the first lacks it.
    const struct {
      const char* type;
      const char* param;
      bool found;
      const char* value;
    } cases[] = {
        {"Command", "BackColor", true, "255"}, {"command", "BackColor", false, ""},
        {"Command", "Tag", false, ""},         {"Command", "Font", true, "Arial"},
        {"Label", "BackColor", false, ""},
    };
    for (const auto& c : cases) {
      std::string value;
      EXPECT_EQ(zantro::getPredefinedValue(c.type, c.param, value), c.found) << c.type << "." << c.param;
      EXPECT_EQ(value, c.value) << c.type << "." << c.param;
    }
    EXPECT_EQ(zantro::designerSettings().RasterX, 8);
    EXPECT_EQ(zantro::designerSettings().RasterY, 6);
    EXPECT_EQ(zantro::designerSettings().RasterStart, 4);
  }
  std::string value;
  // The block above has destroyed the settings object, which took its document back, so the same
  // lookup that gave 255 now finds nothing.
  EXPECT_FALSE(zantro::getPredefinedValue("Command", "BackColor", value));
  zantro::designerSettings() = zantro::DesignerSettings{};
  fs::remove_all(dir);
}

// The installation's file gives what the user's own lacks; every save goes to the user's file only.
TEST(SettingsFile, takesDefaultsFromTheProgramFolderAndSavesOnlyTheUsersFile) {
  fs::path dir = freshFolder("defaults");
  const std::string installed =
      "<?xml version=\"1.0\"?><Zantro><Param Name=\"CheckVersion\" Value=\"True\"/>"
      "<Param Name=\"Language\" Value=\"German\"/><Projectfile Name=\"/shipped.zan\" Lastchange=\"x\"/>"
      "<GUIDefault><Config><Raster X=\"7\" Y=\"7\" Start=\"0\"/></Config></GUIDefault></Zantro>";
  std::ofstream(dir / "program.xml") << installed;
  // Neither folder above the file exists yet, so the first save has to make them.
  fs::path own = dir / "config" / "zantro" / "Zantro.xml";
  {
    cSettingsFile s;
    s.pInit(own.string(), (dir / "program.xml").string());
    EXPECT_TRUE(s.checkVersion());
    EXPECT_EQ(s.Language(""), "German");
    // The defaults file lists /shipped.zan, but recent projects are never taken from there.
    EXPECT_TRUE(s.recentProjects().empty());
    EXPECT_EQ(zantro::designerSettings().RasterX, 7);
    EXPECT_FALSE(fs::exists(own));
    ASSERT_TRUE(s.setLanguage("French"));
    ASSERT_TRUE(s.addMemProjectFile("/p/mine.zan", false));
  }
  zantro::designerSettings() = zantro::DesignerSettings{};
  std::ifstream in(dir / "program.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), installed);
  cSettingsFile again;
  again.pInit(own.string(), (dir / "program.xml").string());
  EXPECT_EQ(again.Language(""), "French");
  ASSERT_EQ(again.recentProjects().size(), 1u);
  EXPECT_EQ(again.recentProjects()[0].Name, "/p/mine.zan");
  // Written whole beside the file and renamed over it: no temporary is left behind.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(own.parent_path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
  zantro::designerSettings() = zantro::DesignerSettings{};
  fs::remove_all(dir);
}

// A save cut short (the file-size limit stands in for a full disk) leaves the old file as it was.
TEST(SettingsFile, aSaveCutShortLeavesTheOldFileWhole) {
  fs::path dir = freshFolder("cut");
  fs::path own = dir / "Zantro.xml";
  cSettingsFile s;
  s.pInit(own.string());
  ASSERT_TRUE(s.addMemProjectFile("/p/kept.zan", false));
  const auto size = fs::file_size(own);
  // Each entry takes over 30 bytes, so 200 add more than 6000, far beyond the 64 bytes of headroom
  // set below.
  for (int i = 0; i < 200; ++i) s.XMLMem().append_child("Projectfile").append_attribute("Name") = "/p/more.zan";
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process when a write passes the limit; ignored, it lets the
  // write fail with an error that `save` can report.
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit drops. The hard limit stays, so the process may raise the soft one again
  // without privileges.
  small.rlim_cur = size + 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit is restored, because the limit holds for
  // every file the process writes, a redirected test log included.
  bool saved = s.save();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(saved);
  cSettingsFile again;
  again.pInit(own.string());
  ASSERT_EQ(again.recentProjects().size(), 1u);
  EXPECT_EQ(again.recentProjects()[0].Name, "/p/kept.zan");
  fs::remove_all(dir);
}
