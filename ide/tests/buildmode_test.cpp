// Runs the built program the way a user or a script does and judges its exit status, build log and
// standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::shelltest;

// Gives each test a fresh folder, dir_, which holds its projects, outputs and logs and is deleted
// afterwards. Tests write a project, start the built program with run, and then judge the exit
// status, the two output streams and the files left on disk.
class BuildMode : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = freshTestFolder("zantro_buildmode_"); }
  void TearDown() override { fs::remove_all(dir_); }

  RunResult run(const std::vector<std::string>& args) { return runShell(zantroCommand(args), dir_); }

  // A project that lists no source files, for tests whose outcome does not depend on any source.
  // It has a folder of its own, so a log written beside it would be seen there.
  fs::path project() {
    fs::path p = dir_ / "proj" / "p.zan";
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project></Project>";
    return p;
  }

  // A project of one module (or class) with the given source text; lines joined with CR LF.
  fs::path projectWith(const std::string& name, const std::string& source, const std::string& nameSpace = "",
                       const std::string& extraFile = "") {
    // The folder is the same on each call, so a second call in one test replaces the project and,
    // under the same name, its source. extraFile is put into the project as raw XML after the
    // module's own entry.
    fs::path folder = dir_ / "src";
    fs::create_directories(folder);
    std::ofstream(folder / "p.zan") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><File Name=\"" << name
                                    << ".jsrc\"/>" << extraFile << "</Project>";
    std::string text;
    for (char c : source) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The source goes into the CDATA section as it is, so it must not contain "]]>". Binary mode
    // writes the CR LF pairs unchanged.
    std::ofstream(folder / (name + ".jsrc"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" << text
        << "]]></Source><Param Name=\"(Name)\" Value=\"" << name
        << "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\""
        << nameSpace << "\"/><Param Name=\"(Type)\" Value=\"Module\"/></SourceFile>";
    return folder / "p.zan";
  }

  fs::path dir_;
};

const char* kGoodModule = "Public Sub main(ByJava args() as String)\nEnd Sub\n";
// The missing End Sub is the compile error that gives exit status 1.
const char* kBrokenModule = "Public Sub main(ByJava args() as String)\n";

// Checks just the shape of a date, four, two and two digits with a space after them, so the tests
// do not depend on the day they run.
const std::regex kDatedLine(R"(^\d{4}-\d{2}-\d{2} .*)");

}  // namespace

TEST_F(BuildMode, answersItsVersion) {
  RunResult r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Zantro "), std::string::npos);
}

// The test never creates the output folder, so a log found in it also shows that the program makes
// the folder before it reports the missing project.
TEST_F(BuildMode, missingProjectIsReportedInLogAndOnStandardErrorWithStatus2) {
  fs::path out = dir_ / "out";
  RunResult r = run({"-projectpath=" + (dir_ / "missing.zan").string(), "-d=" + out.string()});
  EXPECT_EQ(r.status, 2);
  std::string log = readFile(out / "build.log");
  EXPECT_NE(log.find("missing.zan"), std::string::npos) << log;
  EXPECT_TRUE(std::regex_search(log, kDatedLine)) << log;
  EXPECT_NE(r.err.find("missing.zan"), std::string::npos) << r.err;
}

TEST_F(BuildMode, withoutBuildOptionsAndWithoutADisplayPointsToTheBuildOptions) {
  // Without -d, -jar, -exe or -doc the program is the IDE; with no display to open it on it says so.
  RunResult r = runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + zantroCommand({project().string()}), dir_);
  EXPECT_EQ(r.status, 2);
  // The first text is the error message itself; "-d=" comes from the usage that runMain prints
  // after it on the same stream.
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("-d="), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "proj" / "build.log"));
}

// A command line that cannot be what was meant is refused on standard error and leaves the disk as it
// was: no output folder, no log folder, no build.log (one was made in the output folder it named).
TEST_F(BuildMode, aRefusedCommandLineSaysWhyAndMakesNothing) {
  const std::string p = "-projectpath=" + projectWith("Main", kGoodModule).string();
  // The folder lies two levels deep, so the check on "out" below also catches a run that made just
  // the outer folder.
  const std::string out = "-d=" + (dir_ / "out" / "deep").string();
  const std::string log = "-log=" + (dir_ / "logs").string() + "/";
  struct Case {
    std::vector<std::string> args;
    const char* saying;
  };
  // Each case puts its fault beside arguments that name output and log places, so a program that
  // made folders before checking the line would leave traces. The case with missing.zan has two
  // faults and expects the unknown option to be the one reported.
  const Case cases[] = {
      {{p, out, log, "-colour=red"}, "Unknown option '-colour=red'."},
      {{p, out, log, "-jobs=0"}, "'-jobs=0' needs a number of processes"},
      {{p, out, log, "-threads=many"}, "'-threads=many' needs a number of threads"},
      {{p, out, log, "-d=" + (dir_ / "out" / "other").string()}, "'-d=' is given more than once"},
      {{p, out, log, "-log=" + (dir_ / "logs2").string()}, "'-log=' is given more than once"},
      {{p, out, log, "-jar="}, "'-jar=' needs a value"},
      {{p, "-jar=" + (dir_ / "out" / "deep" / "p.jar").string(), log, "-exe="}, "'-exe=' needs a value"},
      {{"-projectpath=" + (dir_ / "missing.zan").string(), out, log, "-bogus"}, "Unknown option '-bogus'."},
      {{out, log}, "No project given"},
      {{"-projectpath=", out, log}, "No project given"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.saying << "\n" << r.err;
    EXPECT_NE(r.err.find(c.saying), std::string::npos) << r.err;
    // The refusal has the dated form of a log line although no log file is written.
    EXPECT_TRUE(std::regex_search(r.err, kDatedLine)) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out")) << c.saying;
    EXPECT_FALSE(fs::exists(dir_ / "logs")) << c.saying;
    // This is the project's own folder, the third place where a log could turn up besides the
    // output and log folders.
    EXPECT_FALSE(fs::exists(dir_ / "src" / "build.log")) << c.saying;
  }
}

TEST_F(BuildMode, refusesAProcessOrThreadCountThatIsNoNumberFrom1To64) {
  fs::path p = projectWith("Main", kGoodModule);
  for (const std::string option : {"-jobs=", "-threads="}) {
    // 0 and 65 lie just outside the range, while 1 and 64 below are its ends. "2x" and "007" begin
    // with digits and are still refused, so trailing letters and leading zeros do not pass as
    // numbers.
    for (const char* count : {"0", "65", "-1", "four", "2x", "007"}) {
      RunResult r = run({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string(), option + count});
      EXPECT_EQ(r.status, 2) << option << count;
      // The message quotes the argument as typed, for example "-jobs=65' needs a number".
      EXPECT_NE(r.err.find(option + count + "' needs a number"), std::string::npos) << r.err;
    }
    for (const char* count : {"1", "3", "64"}) {
      RunResult r = run({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string(), option + count});
      EXPECT_EQ(r.status, 0) << option << count << "\n" << r.err;
      EXPECT_TRUE(fs::exists(dir_ / "out" / "Main.class")) << option << count;
    }
  }
}

TEST_F(BuildMode, checksReplacedFrameworkFilesExist) {
  struct Case {
    const char* option;
    const char* message;
  };
  const Case cases[] = {
      {"-javaframework=", "Java-Framework (JRE) is missing!"},
      {"-zantroframework=", "Zantro-Framework is missing!"},
  };
  // Even a project without sources needs both framework files, so the empty one is enough to reach
  // the check.
  fs::path p = project();
  for (const Case& c : cases) {
    RunResult r = run({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string(),
                       std::string(c.option) + (dir_ / "nothing.jar").string()});
    EXPECT_EQ(r.status, 2) << c.option;
    // Both cases log into the same folder. Each looks for its own message, so the line of the case
    // before cannot satisfy it.
    EXPECT_NE(readFile(dir_ / "out" / "build.log").find(c.message), std::string::npos) << c.option;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.option;
  }
}

// The build speaks the language its settings name, read from the program's language folder; a name no
// file there carries leaves it English. The program runs from a folder of its own (its files linked),
// whose settings and language files the test writes.
TEST_F(BuildMode, speaksTheLanguageItsSettingsNameAndEnglishOtherwise) {
  const fs::path program = dir_ / "program";
  fs::create_directories(program / "lang");
  for (const auto& entry : fs::directory_iterator(ZANTRO_PROGRAM_DIR)) {
    // The settings file is left out because the test writes its own. A hard link shares its
    // content with the original, so writing through one would change the settings of the program
    // under test.
    if (!entry.is_regular_file() || entry.path().filename() == "Zantro.xml") continue;
    std::error_code ec;
    fs::create_hard_link(entry.path(), program / entry.path().filename(), ec);
    // Hard links cannot cross file systems; when the temporary folder lies on another one, the
    // file is copied instead.
    if (ec) fs::copy_file(entry.path(), program / entry.path().filename());
  }
  fs::copy_file(fs::path(ZANTRO_PROGRAM_DIR) / "lang" / "english.xml", program / "lang" / "english.xml");
  writeFile(program / "lang" / "testish.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Zantro><Information><Item Name=\"Name\" value=\"Testish\"/>"
            "</Information><Messages><Item Name=\"PROJECT_LOAD_ERROR\" value=\"Testish cannot load '%1'.\"/>"
            "</Messages></Zantro>");
  // This text is not XML, so loading fails and the program has to report it with the
  // PROJECT_LOAD_ERROR text, the one message that testish.xml defines.
  const fs::path broken = dir_ / "broken.zan";
  writeFile(broken, "no project at all");
  struct Case {
    const char* language;
    const char* message;
  };
  // The expected Testish text stops before the file name that takes the place of %1. "Nowhere"
  // names no language file and must give the same text as "English".
  const Case cases[] = {
      {"Testish", "Testish cannot load '"},
      {"Nowhere", "could not be loaded"},
      {"English", "could not be loaded"},
  };
  for (const Case& c : cases) {
    writeFile(program / "Zantro.xml", std::string("<?xml version=\"1.0\"?><Zantro><Param Name=\"Language\" Value=\"") +
                                          c.language + "\"/></Zantro>");
    // The program is started by its path in the folder built above, so that it is this copy that
    // finds the settings and language files beside it.
    RunResult r = runShell(quote((program / "zantro").string()) + " " + quote("-projectpath=" + broken.string()) + " " +
                               quote("-d=" + (dir_ / "out").string()),
                           dir_);
    EXPECT_EQ(r.status, 2) << c.language;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.language << ": " << r.err;
  }
}

TEST_F(BuildMode, deletesTheOldBuildLogFirst) {
  fs::path out = dir_ / "out";
  fs::create_directories(out);
  std::ofstream(out / "build.log") << "old line\r\n";
  // The result is not checked, because the run is meant to fail: even a build that gets no further
  // than a missing project must not leave the old lines in the log.
  run({"-projectpath=" + (dir_ / "missing.zan").string(), "-d=" + out.string()});
  EXPECT_EQ(readFile(out / "build.log").find("old line"), std::string::npos);
}

TEST_F(BuildMode, anOutputFolderThatCannotBeMadeGivesStatus3) {
  // A regular file used as the parent folder makes creating "sub" fail whatever rights the user
  // has, which would not hold for a folder that is merely write-protected. The log gets a folder
  // of its own, since the output folder cannot hold it.
  fs::path blocker = dir_ / "file";
  std::ofstream(blocker) << "x";
  RunResult r = run({"-projectpath=" + project().string(), "-d=" + (blocker / "sub").string(),
                     "-log=" + (dir_ / "logs").string()});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(readFile(dir_ / "logs" / "build.log").find("cannot be made"), std::string::npos);
}

// Both builds use the same project path and output folder; the second call of projectWith
// overwrites the good source with the broken one.
TEST_F(BuildMode, aFailedBuildLeavesThePreviousOutputIntact) {
  fs::path out = dir_ / "out";
  RunResult first = run({"-projectpath=" + projectWith("Main", kGoodModule).string(), "-d=" + out.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  std::string before = readFile(out / "Main.class");
  // Without this check two empty strings could be compared below, and the test would pass without
  // any class file.
  ASSERT_FALSE(before.empty());

  RunResult second = run({"-projectpath=" + projectWith("Main", kBrokenModule).string(), "-d=" + out.string()});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(readFile(out / "Main.class"), before);
  // Anything but class files and the log would be a leftover of the failed build, such as a
  // half-written temporary file.
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_TRUE(entry.path().extension() == ".class" || entry.path().filename() == "build.log") << entry.path();
  }
  EXPECT_NE(second.err.find("Main.jsrc"), std::string::npos) << second.err;
}

TEST_F(BuildMode, aClassThatCannotBeWrittenFailsWithStatus3AndWritesNothing) {
  fs::path out = dir_ / "out";
  fs::create_directories(out);
  // The module's namespace is pkg, so its class belongs in a folder of that name, which cannot be
  // made while a file has the name.
  std::ofstream(out / "pkg") << "a file where the package folder belongs";
  RunResult r = run({"-projectpath=" + projectWith("Main", kGoodModule, "pkg").string(), "-d=" + out.string()});
  EXPECT_EQ(r.status, 3) << r.err;
  // Resources.class belongs to no package, so nothing blocks it. It must be missing all the same,
  // because one class that cannot be written holds back the whole output.
  EXPECT_FALSE(fs::exists(out / "Resources.class"));
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_NE(entry.path().extension(), ".class") << entry.path();
  }
}

// Enough classes for the build to write its files on a thread of their own; the file-size limit makes the
// system refuse the large ones, as a full disk would.
TEST_F(BuildMode, aClassFileTheSystemRefusesGivesStatus3AndItsReasonOnce) {
  fs::path folder = dir_ / "many";
  fs::create_directories(folder);
  std::string list;
  for (int k = 1; k <= 20; ++k) {
    const std::string name = "M" + std::to_string(k);
    // Just M1 has a main, so the project has one entry point.
    std::string body = k == 1 ? "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n" : "";
    body += "Public Sub run()\r\n   Dim s As String\r\n";
    // M6 and M15 get 1500 different string lines and grow beyond the file-size limit; the other 18
    // get two lines and stay below it.
    for (int n = 0; n < (k == 6 || k == 15 ? 1500 : 2); ++n) body += "   s = s & \"line " + std::to_string(n) + "\"\r\n";
    body += "End Sub\r\n";
    writeFile(folder / (name + ".jsrc"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" + body +
                  "]]></Source><Param Name=\"(Name)\" Value=\"" + name +
                  "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" "
                  "Value=\"\"/><Param Name=\"(Type)\" Value=\"Module\"/></SourceFile>");
    list += "<File Name=\"" + name + ".jsrc\"/>";
  }
  writeFile(folder / "p.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project>" + list + "</Project>");
  fs::path out = dir_ / "out";
  // A write beyond the limit raises SIGXFSZ, which would end the program. The ignored signal stays
  // ignored in the program the shell starts, so the write fails with "File too large" instead and
  // the program can report it. The limit is inherited in the same way.
  RunResult r = runShell("ulimit -f 16; trap '' XFSZ; " +
                             zantroCommand({"-projectpath=" + (folder / "p.zan").string(), "-d=" + out.string()}),
                         dir_);
  EXPECT_EQ(r.status, 3) << r.err;
  // Counts occurrences that do not overlap, going on behind each match.
  auto count = [&r](const std::string& text) {
    size_t n = 0;
    for (size_t at = 0; (at = r.err.find(text, at)) != std::string::npos; at += text.size()) ++n;
    return n;
  };
  // Two classes are too large, yet one reason and one failed class are expected: M6, the earlier
  // of the two in the project's list. A second report for M15 would raise these counts to 2.
  EXPECT_EQ(count("File too large"), 1u) << r.err;
  EXPECT_EQ(count("M6.class' could not be created. (File too large)"), 1u) << r.err;
  EXPECT_EQ(count("could not be written"), 1u) << r.err;
  EXPECT_EQ(count("The class 'M6' could not be written."), 1u) << r.err;
  // The system's reason has to come before the line that names the class.
  EXPECT_LT(r.err.find("File too large"), r.err.find("could not be written")) << r.err;
  EXPECT_NE(readFile(out / "build.log").find("The class 'M6' could not be written."), std::string::npos);
  // The search is recursive, so a class left in a subfolder would be found too. It covers the
  // small classes as well, which the limit did not stop.
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    EXPECT_NE(entry.path().extension(), ".class") << entry.path();
  }
}

// The build counts the files the project lists while it loads them (it lets the list go after); the project
// file itself is never written.
TEST_F(BuildMode, aListedSourceFileThatIsMissingGivesStatus2) {
  // Gone.jsrc is listed but never written, which gives the 2 listed and 1 read of the message
  // below.
  fs::path p = projectWith("Main", kGoodModule, "", "<File Name=\"Gone.jsrc\"/>");
  const std::string before = readFile(p);
  RunResult r = run({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("lists 2 source files, but only 1 could be read"), std::string::npos) << r.err;
  // Main itself is sound, but it must not be built from a project that could not be read
  // completely.
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Main.class"));
  EXPECT_EQ(readFile(p), before);
}

// A Visual Basic 6 group was read as a project file ("No document element found"). It is refused as a
// group, naming the projects it lists, so that one of them can be built.
TEST_F(BuildMode, aVisualBasicGroupIsRefusedNamingItsProjects) {
  const fs::path group = dir_ / "vb" / "All.vbg";
  fs::create_directories(group.parent_path());
  // Neither project exists on disk, so the names in the message can come just from the group's
  // text. The Windows path App\App.vbp must appear as a path with the system's own separators
  // under the group's folder, and the startup project is listed like the other.
  std::ofstream(group, std::ios::binary) << "VBGROUP 5.0\r\nStartupProject=App\\App.vbp\r\nProject=Lib.vbp\r\n";
  RunResult r = run({"-projectpath=" + group.string(), "-d=" + (dir_ / "out").string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("is a Visual Basic 6 project group, which cannot be opened as one project; open one of the "
                       "projects it lists: '" + (dir_ / "vb" / "App" / "App.vbp").string() + "', '" +
                       (dir_ / "vb" / "Lib.vbp").string() + "'."),
            std::string::npos)
      << r.err;
  // This is the XML reader's complaint; it would show that the group had been parsed as a project
  // file.
  EXPECT_EQ(r.err.find("document element"), std::string::npos) << r.err;
}
