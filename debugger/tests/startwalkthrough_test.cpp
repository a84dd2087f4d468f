// Start (F5) as a user meets it in the real main window, on a real Java runtime: the status bar says that
// the program runs while it runs, on every run, and that it has ended; a project with nothing to start
// says so instead of doing nothing or showing the Java launcher's usage text; a runtime that cannot start
// leaves its own words in the Console pane and says the program could not start.
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "debugger/tests/debugger_views.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "ide/window/commandtable.h"
#include "ide/window/outputpane.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::debugger {
namespace {

using ide::test::waitFor;
using ide::test::writeFile;
namespace fs = std::filesystem;

constexpr const char* kRunsWords = "Start: the program runs";
constexpr const char* kEndedWords = "The program has ended";
constexpr const char* kNotStartedWords = "The program could not start";

std::string projectFile(const std::string& extra) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <Param Name=\"(Name)\" Value=\"Demo\"/>\n"
         "  <Param Name=\"Startup\" Value=\"Console\"/>\n" + extra + "  <File Name=\"Prog.jsrc\"/>\n</Project>\n";
}

class StartWalkthrough : public test::DebuggerWindowTest {
 protected:
  void open(const std::string& source, const std::string& extraProperties = "") {
    writeFile(folder_ / "demo" / "Demo.zan", projectFile(extraProperties));
    writeFile(folder_ / "demo" / "Prog.jsrc", ide::test::sourceXml("Prog", "Module", source));
    ASSERT_TRUE(openProject(folder_ / "demo" / "Demo.zan"));
  }
  void pressStart() { QTest::keyClick(window_.get(), Qt::Key_F5); }
  bool consoleShown() const { return !window_->dock(3)->isHidden(); }
};

// A program that waits until it is cancelled: while it runs the status bar says so, on the first run as on
// the second; from the key on, the bar says only what holds (no build figures flash before the run's
// words: they are in the Debug pane's lines of the run); Cancel ends it and the status says so.
TEST_F(StartWalkthrough, whileTheProgramRunsTheStatusBarSaysSoOnEveryRun) {
  open("Public Sub main(ByJava args() as String)\r\n"
       "  System.out.println(\"waiting\")\r\n"
       "  Do\r\n  Loop\r\n"
       "End Sub\r\n");
  // Every text the status shows, read at each turn of the event loop (also within the waits of the start).
  std::vector<std::string> shown;
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, [&] {
    if (shown.empty() || shown.back() != status()) shown.push_back(status());
  });
  reader.start(1);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    console_.clear();
    shown.clear();
    pressStart();
    ASSERT_TRUE(waitFor([&] { return console_.find("waiting") != std::string::npos; })) << story();
    EXPECT_TRUE(waitFor([&] { return status() == kRunsWords; }, 5000)) << story();
    EXPECT_EQ(window_->runState(), 2) << story();
    for (const std::string& text : shown) EXPECT_EQ(text.find("Compilation"), std::string::npos) << text;
    EXPECT_NE(debug_.find(" *** Elapsed - Total Compilation: "), std::string::npos) << story();
    window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    EXPECT_EQ(status(), kEndedWords) << story();
  }
  EXPECT_TRUE(messages_.empty()) << story();
}

// Nothing to start: a module with "Sub Main()" and no main procedure of the Java kind, and a converted
// control project without a start-up object. Start says why and that the program could not start; no Java
// runtime is started (no usage text of the launcher).
TEST_F(StartWalkthrough, aProjectWithoutAMainProcedureSaysSoAndThatItCouldNotStart) {
  struct Case {
    const char* what;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Sub Main", [&] { open("Public Sub Main()\r\n  System.out.println(\"never\")\r\nEnd Sub\r\n"); }},
      {"control project",
       [&] {
         writeFile(folder_ / "c" / "Dials.vbp", "Type=Control\r\nUserControl=Dial.ctl\r\nStartup=\"(None)\"\r\nName=\"Dials\"\r\n");
         writeFile(folder_ / "c" / "Dial.ctl", "VERSION 5.00\r\nBegin VB.UserControl Dial\r\n   ClientHeight = 495\r\n"
                                               "   ClientWidth = 1215\r\nEnd\r\nAttribute VB_Name = \"Dial\"\r\n"
                                               "Public Function Turns() As Integer\r\n   Turns = 7\r\nEnd Function\r\n");
         ASSERT_TRUE(openProject(folder_ / "c" / "Dials.vbp"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeProject();
    messages_.clear();
    console_.clear();
    c.open();
    pressStart();
    ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 10000)) << story();
    EXPECT_NE(messages_[0].find("no main procedure"), std::string::npos) << story();
    EXPECT_EQ(status(), kNotStartedWords) << story();
    EXPECT_EQ(window_->runState(), 0);
    EXPECT_FALSE(debugger_->isConnected());
    EXPECT_EQ(console_.find("Usage:"), std::string::npos) << story();
    EXPECT_EQ(messages_.size(), 1u) << story();
  }
}

// A Java runtime that refuses its options ends before the program: its own words stay in the Console pane
// and the status says the program could not start.
TEST_F(StartWalkthrough, aRuntimeThatCannotStartLeavesItsOwnErrorAndSaysTheProgramCouldNotStart) {
  open("Public Sub main(ByJava args() as String)\r\n  System.out.println(\"never\")\r\nEnd Sub\r\n",
       "  <Param Name=\"JVM Options\" Value=\"-XX:+NoSuchOptionOfAnyRuntime\"/>\n");
  pressStart();
  ASSERT_TRUE(waitFor([&] { return status() == kNotStartedWords; }, 20000)) << story();
  EXPECT_TRUE(consoleShown()) << story();
  EXPECT_NE(window_->consolePane()->toPlainText().toStdString().find("NoSuchOptionOfAnyRuntime"), std::string::npos)
      << story();
  EXPECT_EQ(window_->runState(), 0);
}

}  // namespace
}  // namespace zantro::debugger
