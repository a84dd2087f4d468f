#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/buildroad.h"
#include "shell/commandline.h"

namespace fs = std::filesystem;
using namespace zantro::ide;

namespace {

fs::path freshFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("zantro_ide_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

struct ParseCase {
  const char* commandLine;
  const char* projectPath;
  const char* outputFolder;
  const char* logPath;
  const char* zantroFramework;
  const char* javaFramework;
};

TEST(CommandLine, readsOptionsByCaseInsensitiveNameAndWholeValues) {
  const ParseCase cases[] = {
      {"-projectpath=/p/a.zan -d=/out", "/p/a.zan", "/out", "", "", ""},
      {"-PROJECTPATH=/p/a.zan -D=/out -LOG=/l", "/p/a.zan", "/out", "/l", "", ""},
      // A value is everything after the first "=".
      {"-d=/tmp/a=b", "", "/tmp/a=b", "", "", ""},
      {"-projectpath=\"/p/a.zan\"", "/p/a.zan", "", "", "", ""},
      {"-zantroframework=/z/Zantro.jar -javaframework=/j/rt.jar", "", "", "", "/z/Zantro.jar", "/j/rt.jar"},
      // A later option replaces an earlier one.
      {"-d=/one -d=/two", "", "/two", "", "", ""},
      // A bare path takes every following token: a path with blanks survives the split.
      {"/My Projects/a.zan", "/My Projects/a.zan", "", "", "", ""},
      {"-d=/out /My Projects/a.zan -log=/x", "/My Projects/a.zan -log=/x", "/out", "", "", ""},
      {"-Embedding -unknown=1 -d=/out", "", "/out", "", "", ""},
      {"", "", "", "", "", ""},
  };
  for (const ParseCase& c : cases) {
    CommandLineOptions o = parseCommandLine(c.commandLine);
    EXPECT_EQ(o.ProjectPath, c.projectPath) << c.commandLine;
    EXPECT_EQ(o.OutputFolder, c.outputFolder) << c.commandLine;
    EXPECT_EQ(o.LogPath, c.logPath) << c.commandLine;
    EXPECT_EQ(o.ZantroFramework, c.zantroFramework) << c.commandLine;
    EXPECT_EQ(o.JavaFramework, c.javaFramework) << c.commandLine;
  }
}

TEST(CommandLine, recordsUnknownOptionsButIgnoresEmbedding) {
  CommandLineOptions o = parseCommandLine("-Embedding -bogus=1 -d=/out");
  ASSERT_EQ(o.unknownOptions.size(), 1u);
  EXPECT_EQ(o.unknownOptions[0], "-bogus=1");
  EXPECT_TRUE(o.bOutputGiven);
}

TEST(CommandLine, keepsAQuotedArgumentWithBlanksWhole) {
  CommandLineOptions o = parseCommandLineTokens({"-projectpath=/a b/p.zan", "-d=/o u t"});
  EXPECT_EQ(o.ProjectPath, "/a b/p.zan");
  EXPECT_EQ(o.OutputFolder, "/o u t");
  // A bare path from the runtime is one token; options after it still count.
  o = parseCommandLineTokens({"/my projects/p.zan", "-d=/out"});
  EXPECT_EQ(o.ProjectPath, "/my projects/p.zan");
  EXPECT_EQ(o.OutputFolder, "/out");
}

TEST(CommandLine, preparesOutputAndLogFoldersOnlyForAnExistingProject) {
  fs::path dir = freshFolder("prepare");
  writeFile(dir / "p.zan", "<Project/>");
  writeFile(dir / "logs" / "my.txt", "x");

  CommandLineOptions o = parseCommandLineTokens({"-projectpath=" + (dir / "p.zan").string(),
                                                 "-d=" + (dir / "out" / "deep").string()});
  prepareCommandLineFolders(o);
  EXPECT_EQ(o.OutputFolder, (dir / "out" / "deep").string() + "/");
  EXPECT_TRUE(fs::is_directory(dir / "out" / "deep"));
  EXPECT_EQ(o.LogPath, (dir / "out" / "deep").string() + "/build.log");

  // -log naming an existing file puts build.log beside it.
  o = parseCommandLineTokens({"-projectpath=" + (dir / "p.zan").string(), "-d=" + (dir / "out").string(),
                              "-log=" + (dir / "logs" / "my.txt").string()});
  prepareCommandLineFolders(o);
  EXPECT_EQ(o.LogPath, (dir / "logs").string() + "/build.log");

  // A missing project leaves everything as parsed and makes no folder.
  o = parseCommandLineTokens({"-projectpath=" + (dir / "none.zan").string(), "-d=" + (dir / "never").string()});
  prepareCommandLineFolders(o);
  EXPECT_EQ(o.OutputFolder, (dir / "never").string());
  EXPECT_FALSE(fs::exists(dir / "never"));
  fs::remove_all(dir);
}

TEST(BuildLog, removesLineFeedsAndWritesCarriageReturnsAsArrows) {
  EXPECT_EQ(buildLogLine("2026-01-02", "ERROR ZANTRO (9-1)\r\nHashKey failed!"),
            "2026-01-02 ERROR ZANTRO (9-1) => HashKey failed!");
  EXPECT_EQ(buildLogLine("2026-01-02", "a\nb\rc"), "2026-01-02 ab => c");
  // Other control characters cannot steer the terminal: they are shown; a tab and UTF-8 stay as they are.
  EXPECT_EQ(buildLogLine("2026-01-02", "M\x1b[31ma\x07\x7f\x01\tä"), "2026-01-02 M\\x1B[31ma\\x07\\x7F\\x01\tä");
  // The C1 ones too (U+0080 to U+009F; a cp1252 name's byte 0x9D gives U+009D, which starts a terminal
  // command); the characters beside them (U+007F is DEL, U+00A0 a no-break space) as before.
  EXPECT_EQ(buildLogLine("2026-01-02", "a\u0081b\u008D\u008F\u0090\u009D]0;x\u0080\u009F\u00A0\u00C2"),
            "2026-01-02 a\\x81b\\x8D\\x8F\\x90\\x9D]0;x\\x80\\x9F\u00A0\u00C2");
}
