// The automation interface as an outside client sees it: a windowless instance under its own D-Bus
// session bus (dbus-run-session), driven by gdbus calls. The hello example is loaded and built into a
// folder and into a jar (run on the verifying JVM), and a broken project's compile error comes back
// through getLastError.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "automation/tests/client_session.h"
#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::automationtest;

using zantro::shelltest::quote;
using zantro::shelltest::readFile;

// Runs the command through the shell with both output streams in the file out. The empty input
// makes a tool that reads from it end instead of waiting. Returns the exit status, or -1 when the
// shell could not be run or did not exit normally, which no check for 0 accepts.
int run(const std::string& command, const fs::path& out) {
  int raw = std::system((command + " >" + quote(out.string()) + " 2>&1 </dev/null").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

// The whole client session runs first as one script, and the checks read its transcript
// afterwards. The order of the calls matters, since they share one service: a load replaces the
// project of the one before, and getLastError must directly follow the call it explains, because
// the next call clears or replaces the reason.
TEST(AutomationOnTheSessionBus, loadsBuildsAndReportsTheLastError) {
  const fs::path server = fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation";
  // A missing program or tool says nothing about the interface, so the test is skipped rather than
  // failed.
  if (!fs::exists(server)) GTEST_SKIP() << "zantro-automation is not built";
  if (!haveBusTools()) GTEST_SKIP() << "dbus-run-session or gdbus is missing";
  // The process id keeps runs at the same time apart. The folder is cleared first because a failed
  // ASSERT returns before the removal at the end, and a later process can get the same id.
  const fs::path work = fs::temp_directory_path() / ("zantro_automation_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "hello");
  fs::copy(fs::path(ZANTRO_SOURCE_DIR) / "examples" / "hello", work / "hello", fs::copy_options::recursive);
  fs::create_directories(work / "broken");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the service reads it.
  std::ofstream(work / "broken" / "broken.zan") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>"
                                                   "<Param Name=\"(Name)\" Value=\"Broken\"/>"
                                                   "<Param Name=\"Startup\" Value=\"Console\"/>"
                                                   "<File Name=\"Main.jsrc\"/></Project>\n";
  std::ofstream(work / "broken" / "Main.jsrc")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA["
         "Public Sub main(ByJava args() as String)\r\n   Dim i As Integer\r\n   i = (1 + 2\r\nEnd Sub\r\n"
         "]]></Source><Param Name=\"(Name)\" Value=\"Main\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/>"
         "<Param Name=\"(NameSpace)\" Value=\"\"/><Param Name=\"(Type)\" Value=\"Module\"/>"
         "<Param Name=\"(Access)\" Value=\"Public\"/></SourceFile>\n";

  const std::string hello = (work / "hello" / "hello.zan").string();
  const std::string broken = (work / "broken" / "broken.zan").string();
  // One client session: each call's reply follows its "== name" line.
  std::ofstream(work / "client.sh")
      << "set -u\n" << clientFunctions()
      << startServerLines(server, "-log=" + quote((work / "automation.log").string()), work / "server.err")
      << "call ready isIDELoaded\n"
      << "call load loadProjectExt " << quote(hello) << "\n"
      << "call project getProject\n"
      << "call folder compile " << quote((work / "classes").string()) << " 0 true\n"
      << "call jar compileToPackagePath " << quote((work / "hello.jar").string()) << "\n"
      << "call missing loadProjectExt " << quote((work / "none.zan").string()) << "\n"
      << "call missingError getLastError\n"
      << "call loadBroken loadProjectExt " << quote(broken) << "\n"
      << "call brokenBuild compile " << quote((work / "brokenout").string()) << " 0 true\n"
      << "call brokenError getLastError\n"
      << endServerLines();
  // An ASSERT, since without a finished session the transcript has no answers worth checking.
  ASSERT_EQ(run(onOwnBus(work / "client.sh"), work / "transcript.txt"), 0)
      << readFile(work / "transcript.txt");
  const std::string transcript = readFile(work / "transcript.txt");
  // Attached to each check of the answers, because the folder with the transcript and the log is
  // removed at the end even when an EXPECT has failed.
  const std::string context = transcript + "\n--- log ---\n" + readFile(work / "automation.log");

  // The windowless service is no IDE.
  EXPECT_EQ(answerOf(transcript, "ready"), "(false,)") << context;
  // gdbus prints a reply as a tuple in GVariant text: a lone Boolean has a comma behind it, and a
  // string stands in single quotes.
  EXPECT_EQ(answerOf(transcript, "load"), "(true,)") << context;
  EXPECT_EQ(answerOf(transcript, "project"), "('" + hello + "',)") << context;
  EXPECT_EQ(answerOf(transcript, "folder"), "(true,)") << context;
  EXPECT_EQ(answerOf(transcript, "jar"), "(true,)") << context;
  EXPECT_EQ(answerOf(transcript, "missing"), "(false,)") << context;
  // Only the file's name is looked for, so the message may be reworded. This load had already
  // closed the hello project, so the next one starts with none loaded.
  EXPECT_NE(answerOf(transcript, "missingError").find("none.zan"), std::string::npos) << context;
  // The load must succeed although the source does not compile; the error belongs to the build
  // that follows.
  EXPECT_EQ(answerOf(transcript, "loadBroken"), "(true,)") << context;
  EXPECT_EQ(answerOf(transcript, "brokenBuild"), "(false,)") << context;
  EXPECT_NE(answerOf(transcript, "brokenError").find("Main.jsrc (line 3)"), std::string::npos) << context;
  EXPECT_EQ(answerOf(transcript, "server"), "exit 0") << context;

  // What the builds wrote runs on the verifying JVM.
  const std::string framework = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  // -Xverify:all has the JVM verify the bytecode of every class it loads, so malformed class files
  // fail here even where the program would seem to run. Zantro.jar must be on the class path
  // beside the output.
  EXPECT_EQ(run("java -Xverify:all -cp " + quote((work / "classes").string() + ":" + framework) + " Module1",
                work / "run-classes.txt"),
            0)
      << readFile(work / "run-classes.txt");
  // Tests the entries of the archive against their checksums without unpacking them.
  EXPECT_EQ(run("unzip -t " + quote((work / "hello.jar").string()), work / "unzip.txt"), 0) << readFile(work / "unzip.txt");
  EXPECT_EQ(run("java -Xverify:all -cp " + quote((work / "hello.jar").string() + ":" + framework) + " Module1",
                work / "run-jar.txt"),
            0)
      << readFile(work / "run-jar.txt");
  // The two kinds of output must behave alike. Comparing them with each other needs no copy of the
  // example's text here.
  EXPECT_EQ(readFile(work / "run-classes.txt"), readFile(work / "run-jar.txt"));
  // Only the class file is checked, since a build may make its folder before the compile error is
  // found.
  EXPECT_FALSE(fs::exists(work / "brokenout" / "Main.class"));
  fs::remove_all(work);
}

// The compiler's flags are properties of the interface: read with Properties.Get and GetAll, written with
// Set; a build clears DebugMode and MemDebugMode and takes IdeMode from its caller (false for automation).
// The documentation export that asks for its file needs a window: the windowless service says so.
TEST(AutomationOnTheSessionBus, offersTheCompilersFlagsAsPropertiesAndRefusesTheDialogWithoutAWindow) {
  const fs::path server = fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation";
  if (!fs::exists(server)) GTEST_SKIP() << "zantro-automation is not built";
  if (!haveBusTools()) GTEST_SKIP() << "dbus-run-session or gdbus is missing";
  // The name differs from the first test's because both tests can run in one process, with the
  // same process id.
  const fs::path work = fs::temp_directory_path() / ("zantro_automation_flags_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "hello");
  fs::copy(fs::path(ZANTRO_SOURCE_DIR) / "examples" / "hello", work / "hello", fs::copy_options::recursive);
  const std::string hello = (work / "hello" / "hello.zan").string();
  // Set takes a variant, which GVariant text writes in angle brackets, hence the <...> that put
  // adds around its value. GetAll comes before the first put, so it shows the flags as they were
  // after the load. CompileProcess is set last and cleared again, because the build could not
  // start while it is true.
  std::ofstream(work / "client.sh")
      << "set -u\n" << clientFunctions()
      << startServerLines(server, "-log=" + quote((work / "automation.log").string()), work / "server.err")
      << "get() { callAny \"$1\" org.freedesktop.DBus.Properties.Get org.zantro.Compiler \"$2\"; }\n"
      << "put() { callAny \"$1\" org.freedesktop.DBus.Properties.Set org.zantro.Compiler \"$2\" \"<$3>\"; }\n"
      << "call load loadProjectExt " << quote(hello) << "\n"
      << "get debug DebugMode\n"
      << "callAny all org.freedesktop.DBus.Properties.GetAll org.zantro.Compiler\n"
      << "put setDebug DebugMode true\nget debugSet DebugMode\n"
      << "put setMemDebug MemDebugMode true\nget memDebugSet MemDebugMode\n"
      << "put setIde IdeMode true\nget ideSet IdeMode\n"
      << "put setError ErrorRaised true\nget errorSet ErrorRaised\n"
      << "put setProcess CompileProcess true\nget processSet CompileProcess\n"
      // The flag written says a build is under way: the service believes it, as the interface says.
      << "call busy compile " << quote((work / "classes").string()) << " 0 true\n"
      << "put clearProcess CompileProcess false\n"
      << "call build compile " << quote((work / "classes").string()) << " 0 true\n"
      << "get debugAfter DebugMode\nget memDebugAfter MemDebugMode\nget ideAfter IdeMode\n"
      << "get processAfter CompileProcess\n"
      << "call dialog compileToDocumentation\n"
      << "call dialogError getLastError\n"
      << endServerLines();
  ASSERT_EQ(run(onOwnBus(work / "client.sh"), work / "transcript.txt"), 0)
      << readFile(work / "transcript.txt");
  const std::string transcript = readFile(work / "transcript.txt");
  const std::string context = transcript + "\n--- log ---\n" + readFile(work / "automation.log");

  EXPECT_EQ(answerOf(transcript, "load"), "(true,)") << context;
  // Get answers with a variant, so the Boolean stands in angle brackets inside the tuple.
  EXPECT_EQ(answerOf(transcript, "debug"), "(<false>,)") << context;
  // Each flag is looked for by itself, so the order of the entries in the printed map does not
  // matter.
  for (const char* flag : {"ErrorRaised", "DebugMode", "MemDebugMode", "IdeMode", "CompileProcess"}) {
    EXPECT_NE(answerOf(transcript, "all").find("'" + std::string(flag) + "': <false>"), std::string::npos)
        << flag << "\n" << context;
  }
  // Set returns nothing, so an accepted write prints the empty tuple; a refused one would come
  // back as an error. That clearProcess is accepted shows that writing CompileProcess does not
  // itself block later writes: setFlag asks buildUnderWay(), while compile looks at the flag
  // through busy().
  for (const char* set : {"setDebug", "setMemDebug", "setIde", "setError", "setProcess", "clearProcess"}) {
    EXPECT_EQ(answerOf(transcript, set), "()") << set << "\n" << context;
  }
  for (const char* read : {"debugSet", "memDebugSet", "ideSet", "errorSet", "processSet"}) {
    EXPECT_EQ(answerOf(transcript, read), "(<true>,)") << read << "\n" << context;
  }
  // Refused because of the written flag alone, as no build runs. The same call succeeds once the
  // flag is cleared.
  EXPECT_EQ(answerOf(transcript, "busy"), "(false,)") << context;
  EXPECT_EQ(answerOf(transcript, "build"), "(true,)") << context;
  // The first three were written true before the build, so false shows that the build reset them.
  // CompileProcess was false already; it must be false again once the build has ended, or later
  // calls would be refused as busy.
  for (const char* read : {"debugAfter", "memDebugAfter", "ideAfter", "processAfter"}) {
    EXPECT_EQ(answerOf(transcript, read), "(<false>,)") << read << "\n" << context;
  }
  EXPECT_EQ(answerOf(transcript, "dialog"), "(false,)") << context;
  // The reason must name the call that works without a window, so a client learns what to use
  // instead.
  EXPECT_NE(answerOf(transcript, "dialogError").find("compileToDocumentationExt"), std::string::npos) << context;
  EXPECT_EQ(answerOf(transcript, "server"), "exit 0") << context;
  // Shows that the accepted build wrote its output into the folder named in the refused call too.
  EXPECT_TRUE(fs::exists(work / "classes" / "Module1.class"));
  fs::remove_all(work);
}
