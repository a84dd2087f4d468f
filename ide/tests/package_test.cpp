// Package builds judged by their real peers: the jar by unzip and java -jar, the executable by running it,
// the documentation by xmllint. The project is a console module in the namespace com/acme that refers to
// a small library jar; the library prints the program's arguments as the JVM received them (the dialect
// reaches them through the library, so the arguments' path is the one the launcher built).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "compiler/driver/package.h"
#include "debugger/tests/virtual_display.h"
#include "foundation/session.h"
#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::shelltest;

// Builds small projects with the zantro command line and judges the resulting jar, executable or
// XML by running outside tools on it and comparing exact text. The suite first compiles a helper
// library once; each fixture test then gets a folder of its own, writes a project there, builds it
// with one package option and inspects the out folder. Three plain tests call the text and path
// functions directly, without a build. The sources below are tied to the tests: their method
// names, output lines and XML spellings reappear in the expectations, so a change in one needs the
// matching change in the other.
const char* kEchoSource = R"(package tools;
public class Echo {
    public static void printArgs() {
        String[] all = ProcessHandle.current().info().arguments().orElse(new String[0]);
        boolean after = false;
        for (String a : all) {
            if (after) System.out.println("arg<" + a + ">");
            else if (a.endsWith(".jar")) after = true;
        }
    }
}
)";

// Reads the resource member Greeting of a built jar through the framework's resource interface.
const char* kResourceCheckSource = R"(public class ResourceCheck {
    public static void main(String[] args) throws Exception {
        Object member = Class.forName("Resources").getField("Greeting").get(null);
        System.out.print(Class.forName("VBA.IResource").getMethod("getResourcePath").invoke(member));
    }
}
)";

// Serves two kinds of test. The run tests need main's greeting followed by the echoed arguments;
// the documentation test needs the other procedures: Run must be listed with its two parameters,
// while Hidden, which is private, and Command1_Click, which is public, must be absent.
const char* kMainSource =
    "Import java#lang#System\r\n"
    "Import tools#Echo\r\n"
    "\r\n"
    "Public Sub main(ByJava args() as String)\r\n"
    "   System.out.println(\"Hello from Zantro\")\r\n"
    "   Echo.printArgs()\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Sub Run(ByVal count As Integer, names() As String)\r\n"
    "End Sub\r\n"
    "\r\n"
    "Private Sub Hidden()\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Sub Command1_Click()\r\n"
    "End Sub\r\n";

// The procedure has no End Sub, so the build ends with status 1 before a package can replace the
// one already there.
const char* kBrokenSource = "Public Sub main(ByJava args() as String)\r\n";

// Two lifetimes meet here: library_ is built once and then just read by the tests, while dir_
// belongs to a single test and may be changed freely. A test that altered library_ would affect
// those that run after it.
class Packages : public ::testing::Test {
 protected:
  // The order matters: Echo must be compiled before it can be packed into echo.jar, and the jar
  // must exist before a project names it on its class path. A failed ASSERT leaves this function
  // at once, so the later steps do not run on missing files.
  static void SetUpTestSuite() {
    library_ = new fs::path(fs::temp_directory_path() / ("zantro_package_lib_" + std::to_string(::getpid())));
    // A process id can be used again, so a folder left by an earlier run that was cut short may
    // have the same name.
    fs::remove_all(*library_);
    writeFile(*library_ / "tools" / "Echo.java", kEchoSource);
    // ProcessHandle, which Echo calls, came with Java 9, so a lower release would not compile it;
    // a newer JVM still loads the class.
    std::string javac = quote(ZANTRO_JAVAC) + " --release 9 -d " + quote(library_->string()) + " " +
                        quote((*library_ / "tools" / "Echo.java").string());
    ASSERT_EQ(std::system(javac.c_str()), 0);
    // With -C the entry is stored as tools/Echo.class, relative to the library folder. That path
    // has to match the package tools, or the class could not be found in the jar.
    std::string jar = quote(ZANTRO_JAR) + " cf " + quote((*library_ / "echo.jar").string()) + " -C " +
                      quote(library_->string()) + " tools/Echo.class";
    ASSERT_EQ(std::system(jar.c_str()), 0);
    writeFile(*library_ / "check" / "ResourceCheck.java", kResourceCheckSource);
    // ResourceCheck names Resources and VBA.IResource just as strings for reflection, so it
    // compiles with no class path, before any project has been built. Its separate folder check is
    // put on the class path when it runs.
    std::string check = quote(ZANTRO_JAVAC) + " -d " + quote((*library_ / "check").string()) + " " +
                        quote((*library_ / "check" / "ResourceCheck.java").string());
    ASSERT_EQ(std::system(check.c_str()), 0);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*library_);
    delete library_;
  }

  // The out folder must exist even when a build writes nothing, because outputNames iterates over
  // it and the iterator throws on a missing folder.
  void SetUp() override {
    dir_ = freshTestFolder("zantro_package_");
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The project: module Main (namespace com/acme) with the given text, a module Plain without a
  // namespace, the library jar on the class path (packed with "Package" = "References") and a resource.
  fs::path project(const std::string& mainSource = kMainSource) {
    // The folder is the same on every call within a test, so a test that calls project() in a loop
    // starts each pass from the original project file and not from the one it edited in the pass
    // before.
    fs::path folder = dir_ / "proj";
    // Several tests edit this text by searching for exact pieces of it: Value="References", the
    // whole Package parameter, "<File ", the Main.jsrc entry and </Project>. Respelling or
    // reordering these pieces breaks the edits, even where the project would still mean the same.
    writeFile(folder / "p.zan",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project>"
              "<Param Name=\"(Name)\" Value=\"Hello\"/><Param Name=\"Startup\" Value=\"Console\"/>"
              "<Param Name=\"Package\" Value=\"References\"/>"
              "<ClassPath Name=\"" + (*library_ / "echo.jar").string() + "\"/>"
              "<Resource Name=\"greeting.txt\" Key=\"Greeting\"/>"
              "<File Name=\"Main.jsrc\"/><File Name=\"Plain.jsrc\"/></Project>");
    // There is no line end after the text, since a test compares the packed entry with exactly
    // these 14 bytes. The source folder is Res, but the entry in the jar is res/greeting.txt.
    writeFile(folder / "Res" / "greeting.txt", "hello resource");
    writeSource(folder, "Main", mainSource, "com/acme");
    // The empty namespace puts Plain.class at the root of the jar and keeps the module out of the
    // documentation, which is why the tests there expect a single class.
    writeSource(folder, "Plain", "Public Sub Shown()\r\nEnd Sub\r\n", "");
    return folder / "p.zan";
  }

  // The text goes into a CDATA section, so quotes and angle brackets in it need no escaping, but
  // it must not contain "]]>". The name, namespace and kind are placed in attributes as they stand
  // and must be free of XML special characters. A module is written unless the caller passes
  // another kind, as the test with the class Thing does.
  static void writeSource(const fs::path& folder, const std::string& name, const std::string& text,
                          const std::string& nameSpace, const std::string& kind = "Module") {
    writeFile(folder / (name + ".jsrc"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" + text +
                  "]]></Source><Param Name=\"(Name)\" Value=\"" + name +
                  "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"" +
                  nameSpace + "\"/><Param Name=\"(Type)\" Value=\"" + kind + "\"/><Param Name=\"(Access)\" Value=\"Public\"/>"
                  "</SourceFile>");
  }

  // The environment text is put in front of the command, so it has to be something the shell
  // accepts there, such as "env TMPDIR=...". It reaches the first program of the command.
  RunResult run(const std::string& command, const std::string& environment = "") {
    return runShell(environment + " " + command, dir_);
  }

  // Passes exactly one package option. The tests read the returned status: 0 for a finished
  // package, 1 for source that does not compile, 3 for an executable that fails on its icon.
  RunResult build(const fs::path& projectFile, const std::string& option) {
    return run(zantroCommand({"-projectpath=" + projectFile.string(), option}));
  }

  // The names in the folder, build.log aside.
  std::vector<std::string> outputNames() {
    // Subfolders are named too, though not entered, so a temporary file or folder that a build
    // leaves behind makes the comparison fail.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
      if (entry.path().filename() != "build.log") names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Set in SetUpTestSuite and deleted in TearDownTestSuite; the tests use it in between and do not
  // own it.
  static fs::path* library_;
  fs::path dir_;
};

fs::path* Packages::library_ = nullptr;

// The output for the arguments 'a b' c. Echo skips the JVM's own arguments up to the first one
// that ends in .jar, then prints the rest in brackets: "a b" stays one argument and gives arg<a
// b>, and c gives arg<c>. Had the launcher split at the space, there would be three lines.
const char* kExpectedRun = "Hello from Zantro\narg<a b>\narg<c>\n";

}  // namespace

TEST(PackageTexts, manifestIsExactlyItsLinesWithCrLf) {
  const std::string head = "Manifest-Version: 1.0\r\nCreated-By: 0.1.0 Zantro Compiler\r\n";
  // A title past 72 bytes a line goes on in lines that begin with a space, never inside a character.
  const std::string longTitle = std::string(56, 'a') + "\xc3\xa9\xc3\xa9" + std::string(10, 'b');
  // The long title is traced in bytes: "Zantro-Title: " takes 14 and the 56 letters bring it to
  // 70, so the first two-byte character ends exactly at 72 and the second opens the next line
  // after a space. In "Two\r\nlines" the CR and the LF each become a space, so a title cannot
  // start a header line of its own. An empty class or title leaves its header out.
  struct Case {
    std::string mainClass;
    std::string title;
    std::string lines;
  } cases[] = {
      {"", "", ""},
      {"com/acme/Main", "", "Main-Class: com/acme/Main\r\n"},
      {"Main", "Shop", "Main-Class: Main\r\nZantro-Title: Shop\r\n"},
      {"", "Two\r\nlines", "Zantro-Title: Two  lines\r\n"},
      {"", longTitle,
       "Zantro-Title: " + std::string(56, 'a') + "\xc3\xa9\r\n \xc3\xa9" + std::string(10, 'b') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The extra CR LF is the blank line that closes the manifest's main section; it is expected
    // even when neither optional header is present.
    EXPECT_EQ(zantro::manifestText(c.mainClass, c.title, 0, 1, 0), head + c.lines + "\r\n");
  }
  // Three different numbers show the order major, minor, revision, which 0.1.0 alone would not: a
  // swap of the outer two would go unnoticed there.
  EXPECT_EQ(zantro::manifestText("", "", 1, 5, 2), "Manifest-Version: 1.0\r\nCreated-By: 1.5.2 Zantro Compiler\r\n\r\n");
}

TEST(PackageTexts, appletPageNamesTheArchiveOnlyWhenThereIsOne) {
  struct Case {
    std::string archive;
    std::string appletLine;
  } cases[] = {
      {"Game.jar", "\t\t<APPLET ARCHIVE=\"Game.jar\" CODE=\"Game.class\" WIDTH=\"320\" HEIGHT=\"200\">\r\n"},
      {"", "\t\t<APPLET CODE=\"Game.class\" WIDTH=\"320\" HEIGHT=\"200\">\r\n"},
  };
  for (const Case& c : cases) {
    std::string page = zantro::appletPageText(c.archive, "Game", "320", "200");
    // The line before and the line after belong to the searched text, so the applet tag must
    // follow the body tag directly and the parameter must come next.
    EXPECT_NE(page.find("\t<body>\r\n" + c.appletLine + "\t\t\t<PARAM NAME=\"Compiler\" VALUE=\"Zantro\">\r\n"),
              std::string::npos)
        << page;
    // rfind with position 0 can match nowhere but at the start, which makes it a prefix test; the
    // other tests use it the same way.
    EXPECT_EQ(page.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" ", 0), 0u);
    const std::string end = "\t\t</APPLET>\r\n\t</body>\r\n</html>\r\n";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
  }
}

TEST(PackageTexts, outputKindFollowsTheExtensionThenTheFiletype) {
  // The pairs disagree on purpose. Game.EXE with the filetype Jar gives an executable, so the
  // extension wins and its case does not matter; .bin is no known extension, so the filetype
  // decides. In /a.b/Game the dot belongs to the folder, and with no filetype either the kind
  // falls back to a jar.
  struct Case {
    const char* path;
    const char* filetype;
    zantro::FWWriteType kind;
  } cases[] = {
      {"/a/Game.EXE", "Jar", zantro::FW_WRITE_EXE},   {"/a/Game.jar", "Exe", zantro::FW_WRITE_JAR},
      {"/a/out.class", "", zantro::FW_WRITE_CLASS},   {"/a/Game", "Exe", zantro::FW_WRITE_EXE},
      {"/a/Game.bin", "class", zantro::FW_WRITE_CLASS}, {"/a.b/Game", "", zantro::FW_WRITE_JAR},
  };
  for (const Case& c : cases) EXPECT_EQ(zantro::packageKindForPath(c.path, c.filetype), c.kind) << c.path;
}

TEST_F(Packages, jarHasItsManifestFirstPacksReferencesAndResourcesAndRuns) {
  fs::path jar = dir_ / "out" / "Hello.jar";
  RunResult b = build(project(), "-jar=" + jar.string());
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(outputNames(), std::vector<std::string>{"Hello.jar"});  // no temporary file is left

  // The option -Z1 prints bare entry names, one to a line. That lets the checks below search for a
  // name together with its line end, and lets the first line stand for the first entry.
  RunResult list = run("unzip -Z1 " + quote(jar.string()));
  ASSERT_EQ(list.status, 0);
  EXPECT_EQ(list.out.rfind("META-INF/MANIFEST.MF\n", 0), 0u) << list.out;
  // One entry for each source of content: a module with a namespace, one without, the Resources
  // class that ResourceCheck reads, the library from the class path, the resource file and the
  // framework.
  for (const char* entry : {"com/acme/Main.class", "Plain.class", "Resources.class", "tools/Echo.class",
                            "res/greeting.txt", "VBA/VBArray.class"}) {
    EXPECT_NE(list.out.find(std::string(entry) + "\n"), std::string::npos) << entry;
  }
  EXPECT_EQ(list.out.find("java/lang/Object.class"), std::string::npos);  // never the Java class library

  // The version is taken from the test process and not written out, so the expected manifest
  // follows a change of version without an edit here.
  const zantro::ProgramVersion& v = zantro::session().programVersion;
  std::string version = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
  EXPECT_EQ(run("unzip -p " + quote(jar.string()) + " META-INF/MANIFEST.MF").out,
            "Manifest-Version: 1.0\r\nCreated-By: " + version +
                " Zantro Compiler\r\nMain-Class: com/acme/Main\r\nZantro-Title: Hello\r\n\r\n");
  EXPECT_EQ(run("unzip -p " + quote(jar.string()) + " res/greeting.txt").out, "hello resource");
  // The check folder is added after the jar because ResourceCheck is not packed. It prints without
  // a line end, so the path is compared as it stands.
  RunResult resource = run("java -Xverify:all -cp " + quote(jar.string() + ":" + (*library_ / "check").string()) +
                           " ResourceCheck");
  EXPECT_EQ(resource.out, "res/greeting.txt") << resource.err;

  RunResult test = run("unzip -t " + quote(jar.string()));
  EXPECT_EQ(test.status, 0);
  EXPECT_NE(test.out.find("No errors detected"), std::string::npos) << test.out;

  // The single quotes keep "a b" one argument through the shell. With -Xverify:all the JVM also
  // verifies the generated bytecode, so a malformed class fails here and not just at some later
  // use.
  RunResult java = run("java -Xverify:all -jar " + quote(jar.string()) + " 'a b' c");
  EXPECT_EQ(java.status, 0) << java.err;
  EXPECT_EQ(java.out, kExpectedRun);
}

// A message box without a title of its own, in the built jar run outside the IDE, carries the project's
// title: started with -jar (as the executable starts it) and with the jar on the class path. The box is
// read as the window system names it on a display of its own.
TEST_F(Packages, aMessageBoxOfTheBuiltJarCarriesTheProjectsTitle) {
  if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xwininfo";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  fs::path jar = dir_ / "out" / "Hello.jar";
  RunResult b = build(project("Public Sub main(ByJava args() as String)\r\n   MsgBox(\"Saved\")\r\nEnd Sub\r\n"),
                      "-jar=" + jar.string());
  ASSERT_EQ(b.status, 0) << b.err;
  // The manifest names the class as com/acme/Main, whereas on the command line it is given as
  // com.acme.Main.
  for (const std::string& start : {"-jar " + quote(jar.string()), "-cp " + quote(jar.string()) + " com.acme.Main"}) {
    SCOPED_TRACE(start);
    // The box's window is listed once it is shown; the JVM is ended then (or when it ended without one).
    writeFile(dir_ / "box.sh", "java -Xverify:all " + start + " &\n"
              "while kill -0 $! 2>/dev/null; do\n"
              "  names=$(xwininfo -root -children 2>/dev/null)\n"
              "  case \"$names\" in *'\"Hello\"'*|*'\"Zantro\"'*) break;; esac\n"
              "  sleep 0.1\n"
              "done\n"
              "echo \"$names\"\n"
              "kill $!\n");
    // The loop ends when either title shows up or the JVM has gone, so a box with the wrong title
    // fails at once; the timeout covers a JVM that stays alive without showing a box. The titles
    // are searched with their quotes, so a longer title that merely contains Hello does not count.
    RunResult shown = run("timeout 120 sh " + quote((dir_ / "box.sh").string()));
    EXPECT_NE(shown.out.find("\"Hello\""), std::string::npos) << shown.out << shown.err;
    EXPECT_EQ(shown.out.find("\"Zantro\""), std::string::npos) << shown.out;
  }
}

// A class's main is a procedure of each of its objects, which the Java launcher cannot call: the jar starts
// with the module's main whichever file the project reads last. (A class read after the module named
// itself the jar's Main-Class; the jar built and java -jar said "Main method not found in class Thing".)
TEST_F(Packages, theJarStartsWithTheModulesMainNotAClasssMain) {
  for (const bool last : {true, false}) {
    SCOPED_TRACE(last ? "the class read last" : "the class read first");
    // Written anew in each pass, so Thing is entered once and in the place this pass asks for, not
    // twice.
    const fs::path projectFile = project();
    writeSource(projectFile.parent_path(), "Thing", "Public Sub main()\r\n   MsgBox(\"Thing\")\r\nEnd Sub\r\n", "",
                "Class");
    std::string text = readFile(projectFile);
    const std::string file = "<File Name=\"Thing.jsrc\"/>";
    // The entry goes in front of the anchor: before </Project> it is the last file of the project,
    // before Main.jsrc it is the first.
    const std::string anchor = last ? "</Project>" : "<File Name=\"Main.jsrc\"/>";
    text.insert(text.find(anchor), file);
    writeFile(projectFile, text);
    const fs::path jar = dir_ / "out" / "Hello.jar";
    RunResult b = build(projectFile, "-jar=" + jar.string());
    ASSERT_EQ(b.status, 0) << b.err;
    // The line end is part of the searched text, so a longer class name that begins with
    // com/acme/Main would not pass.
    EXPECT_NE(run("unzip -p " + quote(jar.string()) + " META-INF/MANIFEST.MF").out.find("Main-Class: com/acme/Main\r\n"),
              std::string::npos);
    RunResult java = run("java -Xverify:all -jar " + quote(jar.string()) + " 'a b' c");
    EXPECT_EQ(java.status, 0) << java.err;
    EXPECT_EQ(java.out, kExpectedRun);
  }
}

TEST_F(Packages, aResourceOfAnySizeTheJarHoldsIsPacked) {
  fs::path projectFile = project();
  // 600 MB, most of it a hole in the file: more than any fixed limit below the jar format's own.
  const std::uintmax_t size = std::uintmax_t{600} * 1024 * 1024;
  // Has to follow project(), since resize_file needs an existing file. The 14 bytes of text stay
  // at the front, and the rest up to 629145600 bytes reads as zeros.
  fs::resize_file(dir_ / "proj" / "Res" / "greeting.txt", size);
  fs::path jar = dir_ / "out" / "Hello.jar";
  RunResult b = build(projectFile, "-jar=" + jar.string());
  ASSERT_EQ(b.status, 0) << b.err;
  RunResult list = run("unzip -l " + quote(jar.string()) + " res/greeting.txt");
  // The listing shows the length before compression, so the number must equal the file's size; the
  // unzip -t run below then reads the whole entry and checks its checksum.
  EXPECT_NE(list.out.find(std::to_string(size)), std::string::npos) << list.out;
  RunResult test = run("unzip -t " + quote(jar.string()));
  EXPECT_EQ(test.status, 0) << test.out;
}

TEST_F(Packages, withoutReferencesTheJarHoldsOnlyTheProject) {
  fs::path projectFile = project();
  std::string text = readFile(projectFile);
  const std::string references = "Value=\"References\"";
  // The jar is listed but not run here: Main calls tools.Echo, which this setting leaves out.
  text.replace(text.find(references), references.size(), "Value=\"Nothing\"");
  writeFile(projectFile, text);
  fs::path jar = dir_ / "out" / "Hello.jar";
  ASSERT_EQ(build(projectFile, "-jar=" + jar.string()).status, 0);
  RunResult list = run("unzip -Z1 " + quote(jar.string()));
  EXPECT_EQ(list.out.rfind("META-INF/MANIFEST.MF\n", 0), 0u) << list.out;
  EXPECT_NE(list.out.find("com/acme/Main.class\n"), std::string::npos);
  EXPECT_EQ(list.out.find("tools/"), std::string::npos);
  EXPECT_EQ(list.out.find("VBA/"), std::string::npos);
}

// A project file written without the parameter (by hand, or by another tool) packs as the default
// "References" says: the jar and the executable carry the framework and the libraries and run. (It packed
// neither, and the program ended at its first use of the framework.)
TEST_F(Packages, aProjectFileWithoutThePackageParameterPacksTheReferences) {
  fs::path projectFile = project();
  std::string text = readFile(projectFile);
  const std::string parameter = "<Param Name=\"Package\" Value=\"References\"/>";
  // Must hold before the erase below, because erase with the npos of a failed search throws.
  ASSERT_NE(text.find(parameter), std::string::npos);
  text.erase(text.find(parameter), parameter.size());
  writeFile(projectFile, text);
  // The executable gets its temporary folder inside dir_, so whatever it puts there goes away with
  // the test's folder.
  fs::create_directories(dir_ / "tmp");
  const std::string tmp = "env TMPDIR=" + quote((dir_ / "tmp").string());
  for (const char* option : {"-jar=", "-exe="}) {
    SCOPED_TRACE(option);
    // The conversion to a string makes this a comparison of text; two char pointers would be
    // compared by address.
    const bool jar = option == std::string("-jar=");
    fs::path target = dir_ / "out" / (jar ? "Hello.jar" : "Hello");
    RunResult b = build(projectFile, option + target.string());
    ASSERT_EQ(b.status, 0) << b.err;
    if (jar) {
      RunResult list = run("unzip -Z1 " + quote(target.string()));
      for (const char* entry : {"com/acme/Main.class", "tools/Echo.class", "VBA/VBArray.class"}) {
        EXPECT_NE(list.out.find(std::string(entry) + "\n"), std::string::npos) << entry;
      }
    }
    RunResult ran = jar ? run("java -Xverify:all -jar " + quote(target.string()) + " 'a b' c")
                        : run(quote(target.string()) + " 'a b' c", tmp);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, kExpectedRun) << ran.err;
    fs::remove(target);
  }
}

TEST_F(Packages, aFailedBuildKeepsTheLastGoodPackage) {
  struct Case {
    const char* option;
    const char* name;
  } cases[] = {{"-jar=", "Hello.jar"}, {"-exe=", "Hello"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path target = dir_ / "out" / c.name;
    // The content is no package at all, so any write to the target shows, even one that happened
    // to produce a valid file.
    writeFile(target, "the last good package");
    RunResult b = build(project(kBrokenSource), c.option + target.string());
    EXPECT_EQ(b.status, 1) << b.err;
    EXPECT_EQ(readFile(target), "the last good package");
    EXPECT_EQ(outputNames(), std::vector<std::string>{c.name});
    // Cleared so that the next case finds a single name in the out folder again.
    fs::remove(target);
  }
}

TEST_F(Packages, aDamagedIconFailsTheExecutableAndKeepsTheJarAndTheLastExecutable) {
  fs::path projectFile = project();
  std::string text = readFile(projectFile);
  // A replacement of length zero is an insertion: the icon parameter and its resource land before
  // the first file entry.
  text.replace(text.find("<File "), 0,
               "<Param Name=\"Symbol\" Value=\"AppIcon\"/><Resource Name=\"bad.ico\" Key=\"AppIcon\"/>");
  writeFile(projectFile, text);
  // One directory entry announced, the file cut off after it.
  writeFile(projectFile.parent_path() / "Res" / "bad.ico", std::string("\0\0\1\0\1\0\x30\x30", 8));
  fs::path exe = dir_ / "out" / "Hello";
  writeFile(exe, "the last good executable");
  RunResult b = build(projectFile, "-exe=" + exe.string());
  // Differs from the 1 of a compile error: here the sources compiled and the jar was made, and
  // then the executable step failed. The jar is therefore expected beside the old executable,
  // while a successful executable build leaves none there.
  EXPECT_EQ(b.status, 3) << b.err;
  EXPECT_NE(b.err.find("bad.ico"), std::string::npos) << b.err;
  EXPECT_EQ(readFile(exe), "the last good executable");
  EXPECT_EQ(run("unzip -t " + quote((dir_ / "out" / "Hello.jar").string())).status, 0);
}

TEST_F(Packages, anAppletProjectGetsItsTestPageBesideThePackage) {
  fs::path folder = dir_ / "applet";
  writeFile(folder / "p.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><Param Name=\"(Name)\" Value=\"Game\"/>"
            "<File Name=\"Game.jsrc\"/></Project>");
  writeFile(folder / "Game.jsrc",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[Public Sub Go()\r\nEnd Sub\r\n]]>"
            "</Source><Param Name=\"(Name)\" Value=\"Game\"/><Param Name=\"(SuperClass)\" Value=\"VB/Applet\"/>"
            "<Param Name=\"(Type)\" Value=\"Class\"/><Param Name=\"Width\" Value=\"320\"/>"
            "<Param Name=\"Height\" Value=\"200\"/></SourceFile>");
  // The archive named in the page is the package's own file name, also for an executable without
  // an extension. The out folder is not emptied between the cases, so the second passes only if
  // its build replaces the page of the first.
  struct Case {
    const char* option;
    const char* name;
    const char* archive;
  } cases[] = {{"-jar=", "Game.jar", "Game.jar"}, {"-exe=", "Game", "Game"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult b = build(folder / "p.zan", c.option + (dir_ / "out" / c.name).string());
    ASSERT_EQ(b.status, 0) << b.err;
    std::string page = readFile(dir_ / "out" / "Game.html");
    EXPECT_NE(page.find("\t\t<APPLET ARCHIVE=\"" + std::string(c.archive) +
                        "\" CODE=\"Game.class\" WIDTH=\"320\" HEIGHT=\"200\">\r\n"),
              std::string::npos)
        << page;
  }
}

TEST_F(Packages, executableRunsTheProgramWithWholeArgumentsAndCarriesItsConfiguration) {
  fs::path exe = dir_ / "out" / "Hello";
  RunResult b = build(project(), "-exe=" + exe.string());
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(outputNames(), std::vector<std::string>{"Hello"});  // the jar is inside, not beside it

  std::string bytes = readFile(exe);
  const std::string jarName = std::string("Hello.jar") + '\0';
  // The search includes the terminating zero, so it finds the name as a stored C string and not as
  // part of a longer text. The offsets 200 and 251 below count from the first byte of that name.
  size_t block = bytes.find(jarName);
  // Without this stop a failed search would give npos, and npos + 200 wraps around to 199, so the
  // checks below would read unrelated bytes.
  ASSERT_NE(block, std::string::npos);
  // the project's minimum (1.4) raised to the Java the runtime classes need
  EXPECT_EQ(bytes.substr(block + 200, 4), std::string("1.8") + '\0');
  EXPECT_EQ(bytes.substr(block + 251, 3), "011");

  fs::create_directories(dir_ / "tmp");
  const std::string tmp = "TMPDIR=" + quote((dir_ / "tmp").string());
  RunResult ran = run(quote(exe.string()) + " 'a b' c", "env " + tmp);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, kExpectedRun);

  // The executable is given by its full path and so still starts, although PATH leads nowhere;
  // what it can no longer find is a Java.
  RunResult noJava = run(quote(exe.string()), "env JAVA_HOME=/nonexistent PATH=/nonexistent ZANTRO_JVM_ROOT= " + tmp);
  EXPECT_NE(noJava.status, 0);
  // The two streams are joined, so the message may come on either one, but nothing may be printed
  // before it.
  EXPECT_EQ((noJava.out + noJava.err).rfind("This Software requires the Java Runtime Environment! \n", 0), 0u)
      << noJava.out << noJava.err;
  EXPECT_EQ((noJava.out + noJava.err).find("Hello from Zantro"), std::string::npos);
}

TEST_F(Packages, anExecutableBuildLeavesAJarOfTheSameNameBesideItAlone) {
  fs::path exe = dir_ / "out" / "Hello";
  // Stands where a jar made on the way to the executable would have the same name, so a build that
  // used this path would overwrite it.
  writeFile(dir_ / "out" / "Hello.jar", "the user's own jar");
  RunResult b = build(project(), "-exe=" + exe.string());
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(readFile(dir_ / "out" / "Hello.jar"), "the user's own jar");
  EXPECT_EQ(outputNames(), (std::vector<std::string>{"Hello", "Hello.jar"}));  // no private folder left
}

TEST_F(Packages, documentationDescribesThePublicFaceOfNamespacedClasses) {
  fs::path doc = dir_ / "out" / "api.xml";
  RunResult b = build(project(), "-doc=" + doc.string());
  ASSERT_EQ(b.status, 0) << b.err;
  // The full type is written with dots and the package with slashes. XPath counts from 1, so
  // param[1] is count, whose Integer becomes int, and param[2] is names, whose String array
  // becomes VBA.VBArrayString.
  struct Case {
    const char* xpath;
    const char* value;
  } cases[] = {
      {"string(/zantro/class/@fulltype)", "com.acme.Main"},
      {"string(/zantro/class/@package)", "com/acme"},
      {"string(/zantro/class/@superclassfulltype)", "java.lang.Object"},
      {"count(/zantro/class)", "1"},  // Plain has no namespace
      {"count(//method[@name='Run'])", "1"},
      {"count(//method[@name='Hidden'])", "0"},
      {"count(//method[@name='Command1_Click'])", "0"},
      {"string(//method[@name='Run']/params/param[2]/@fulltype)", "VBA.VBArrayString"},
      {"string(//method[@name='Run']/params/param[1]/@type)", "int"},
  };
  for (const Case& c : cases) {
    RunResult r = run("xmllint --xpath " + quote(c.xpath) + " " + quote(doc.string()));
    // The value may arrive with a line end after it; one is dropped so that the comparison sees
    // the bare value.
    if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    EXPECT_EQ(r.out, c.value) << c.xpath << " " << r.err;
  }
}

TEST_F(Packages, documentationListsInheritedFieldsAndProjectClassTypes) {
  fs::path folder = dir_ / "inherit";
  writeFile(folder / "p.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><Param Name=\"(Name)\" Value=\"Inh\"/>"
            "<File Name=\"Base.jsrc\"/><File Name=\"Item.jsrc\"/></Project>");
  auto writeClass = [&](const std::string& name, const std::string& text, const std::string& super) {
    writeFile(folder / (name + ".jsrc"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" + text +
                  "]]></Source><Param Name=\"(Name)\" Value=\"" + name + "\"/><Param Name=\"(SuperClass)\" Value=\"" +
                  super + "\"/><Param Name=\"(NameSpace)\" Value=\"com/acme\"/><Param Name=\"(Type)\" Value=\"Class\"/>"
                  "</SourceFile>");
  };
  // The two classes refer to each other: Make in Base returns an Item, and Item extends Base. Base
  // is also read first, so its method names a type whose file has not been reached yet.
  writeClass("Base", "Public Total As Long\r\nPublic Function Make(ByVal n As Long) As Item\r\nEnd Function\r\n",
             "java/lang/Object");
  writeClass("Item", "Public Name As String\r\n", "com/acme/Base");
  fs::path doc = dir_ / "out" / "api.xml";
  RunResult b = build(folder / "p.zan", "-doc=" + doc.string());
  ASSERT_EQ(b.status, 0) << b.err;
  // Item must list Total, which it inherits from Base, with the visibility "unknown", and its own
  // Name as "public". The parent is given to the project with slashes and comes back with dots.
  struct Case {
    const char* xpath;
    const char* value;
  } cases[] = {
      {"string(//class[@type='Item']/@superclassfulltype)", "com.acme.Base"},
      {"string(//class[@type='Item']//field[@name='Total']/@visibility)", "unknown"},
      {"string(//class[@type='Item']//field[@name='Name']/@visibility)", "public"},
      {"string(//method[@name='Make']/@type)", "Item"},
      {"string(//method[@name='Make']/@fulltype)", "com.acme.Item"},
  };
  for (const Case& c : cases) {
    RunResult r = run("xmllint --xpath " + quote(c.xpath) + " " + quote(doc.string()));
    if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    EXPECT_EQ(r.out, c.value) << c.xpath << " " << r.err;
  }
}

TEST_F(Packages, refusesMoreThanOnePackageOption) {
  // Put together by hand because build passes a single package option.
  RunResult both = run(quote(std::string(ZANTRO_PROGRAM_DIR) + "/zantro") + " " +
                       quote("-projectpath=" + project().string()) + " " +
                       quote("-jar=" + (dir_ / "out" / "a.jar").string()) + " " +
                       quote("-doc=" + (dir_ / "out" / "a.xml").string()));
  // A refused command line has a status of its own, apart from the 1 of a failed compile, and
  // neither of the two requested files may have been started.
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("only one"), std::string::npos) << both.err;
  EXPECT_TRUE(outputNames().empty());
}
