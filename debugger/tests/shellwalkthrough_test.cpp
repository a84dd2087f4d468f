// A new user's first minutes with the real main window: the Open dialog shows the project files, Cancel
// keeps the open project, the recent list lands in the user's configuration folder, and the debugger keys
// move the debug line (a real Java runtime over JDWP) while the status bar says what each one did.
#include <cstdlib>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QPlainTextEdit>
#include <QTest>

#include "debugger/tests/debugger_views.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#define signals Q_SIGNALS
#include "editorcontrol/scin.h"
#undef signals
#include "ide/window/commandtable.h"
#include "ide/window/explorer.h"
#include "ide/window/outputpane.h"
#include "ide/window/tests/gui_fixture.h"
#include "shell/programpaths.h"

namespace zantro::debugger {
namespace {

using ide::test::readFile;
using ide::test::waitFor;
using ide::test::writeFile;
namespace fs = std::filesystem;

// main calls Run, Run calls Work.
const char* kProg =
    "Public Sub main(ByJava args() as String)\r\n"  // 1
    "  Run()\r\n"                                   // 2
    "End Sub\r\n"                                   // 3
    "Public Sub Run()\r\n"                          // 4
    "  Work()\r\n"                                  // 5
    "  System.out.println(\"back in Run\")\r\n"     // 6
    "End Sub\r\n"                                   // 7
    "Public Sub Work()\r\n"                         // 8
    "  Dim x As Integer\r\n"                        // 9
    "  x = 40\r\n"                                  // 10: the breakpoint
    "  x = x + 1\r\n"                               // 11
    "  System.out.println(\"result=\" & x)\r\n"     // 12
    "End Sub\r\n";                                  // 13

std::string projectFile(const std::string& name) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <Param Name=\"(Name)\" Value=\"" + name +
         "\"/>\n  <Param Name=\"Startup\" Value=\"Console\"/>\n  <Param Name=\"Compile\" Value=\"Debug\"/>\n"
         "  <File Name=\"Prog.jsrc\"/>\n</Project>\n";
}

// The names the dialog lists in its folder, once its file model has read them.
QStringList listedNames(QFileDialog& dialog, const fs::path& folder) {
  QStringList names;
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!model) return names;
  QModelIndex root = model->index(QString::fromStdString(folder.string()));
  for (int row = 0; row < model->rowCount(root); ++row) names << model->index(row, 0, root).data().toString();
  names.sort();
  return names;
}

class ShellWalkthrough : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    config_ = fs::temp_directory_path() / ("zantro-walkthrough-config-" + std::to_string(::getpid()));
    fs::remove_all(config_);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    oldConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    WindowTest::SetUp();
    // The settings as the program reads them: the user's file with the installation's defaults.
    settings_.pInit(ide::programPaths().SettingsFile, ide::programPaths().DefaultSettingsFile);
    views_.make(*window_);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  void TearDown() override {
    views_.stop();
    WindowTest::TearDown();
    views_.release();
    if (oldConfig_) ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config_);
  }

  // A key as the user presses it on the main window.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_.get(), Qt::Key(key), modifiers);
  }
  bool waitForBreak(int line) {
    return waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugLine == line; }, 20000);
  }
  std::string status() const { return window_->statusText(1).toStdString(); }
  std::string story() const {
    std::string s = "status: " + status() + "\n--- debug\n" + window_->debugPane()->toPlainText().toStdString() +
                    "\n--- console\n" + window_->consolePane()->toPlainText().toStdString();
    for (const std::string& m : messages_) s += "\n--- message " + m;
    return s;
  }

  fs::path config_;
  std::optional<std::string> oldConfig_;
  test::DebuggerViews views_;
  std::unique_ptr<editor::CodeEdit>& code_ = views_.code;
  std::unique_ptr<zDebugger>& debugger_ = views_.debugger;
};

TEST_F(ShellWalkthrough, aNewUserOpensAProjectKeepsItOnCancelAndStepsThroughItWithTheDebuggerKeys) {
  const fs::path projects = folder_ / "projects";
  writeFile(projects / "Demo.zan", projectFile("Demo"));
  writeFile(projects / "Prog.jsrc", ide::test::sourceXml("Prog", "Module", kProg));
  writeFile(projects / "Old.vbp", "Type=Exe\r\nModule=Module1; Module1.bas\r\n");
  writeFile(projects / "notes.txt", "not a project");
  const std::string defaults = readFile(ide::programPaths().DefaultSettingsFile);

  // Ctrl+O: the dialog offers the project filters as entries of their own and lists the project files.
  QStringList filters, listed;
  window_->dialogHook = [&](QFileDialog& dialog) -> std::optional<std::string> {
    filters = dialog.nameFilters();
    dialog.setDirectory(QString::fromStdString(projects.string()));
    dialog.selectNameFilter(filters.value(0));
    waitFor([&] { return listedNames(dialog, projects).size() >= 2; }, 5000);
    listed = listedNames(dialog, projects);
    return (projects / "Demo.zan").string();
  };
  press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return isProjectLoaded() && getProject()->Name() == "Demo"; }, 10000)) << story();
  EXPECT_EQ(filters, QStringList({"All Projects (*.vbp *.zan)", "Zantro Project (*.zan)",
                                  "Visual Basic Project (*.vbp)", "All Files (*)"}));
  EXPECT_EQ(listed, QStringList({"Demo.zan", "Old.vbp"})) << listed.join(", ").toStdString();

  // Ctrl+O again and Cancel: the project stays open as it was.
  window_->dialogHook = [](QFileDialog&) -> std::optional<std::string> { return std::nullopt; };
  press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(isProjectLoaded());
  EXPECT_EQ(getProject()->Name(), "Demo");
  EXPECT_EQ(getProject()->getSourceFileCount(), 1);

  // The recent list went to the user's configuration folder; the program folder's file is untouched.
  EXPECT_NE(readFile(config_ / "zantro" / "Zantro.xml").find((projects / "Demo.zan").string()), std::string::npos);
  EXPECT_EQ(readFile(ide::programPaths().DefaultSettingsFile), defaults);

  // A breakpoint on line 10 of Work, then F5: the program stops there.
  jSourceFile* prog = getProject()->getSourceFile("Prog");
  ASSERT_TRUE(prog);
  window_->explorer()->setSourceFile(prog);
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == prog; }, 2000));
  code_->scintilla().gotoLine(10 - 1);
  window_->execute(ide::CMD_TOGGLE_BREAKPOINT);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak(10)) << story();
  EXPECT_EQ(code_->rememberedDebugLine(), 10);

  // F8, a single step: line 11.
  press(Qt::Key_F8);
  ASSERT_TRUE(waitForBreak(11)) << story();
  EXPECT_EQ(status(), "Singlestep: stopped in Prog at line 11");

  // F4, Step Return: Work and its caller Run are left, and Run is called again: the line shows the start of
  // Run, and the status bar says what happened.
  press(Qt::Key_F4);
  ASSERT_TRUE(waitForBreak(5)) << story();
  EXPECT_EQ(code_->rememberedDebugLine(), 5);
  EXPECT_EQ(status(), "Step Return: stopped in Prog at line 5");

  // The breakpoint off, F8 into Work, then F7: Work runs to its end and the program stops back in Run.
  code_->scintilla().gotoLine(10 - 1);
  window_->execute(ide::CMD_TOGGLE_BREAKPOINT);
  ASSERT_TRUE(prog->getBreakpoints().empty());
  press(Qt::Key_F8);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugLine >= 9; }, 20000)) << story();
  press(Qt::Key_F7);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugLine <= 6; }, 20000)) << story();
  // The program's output comes by pipe and may reach the Console after the stop: it is waited for.
  EXPECT_TRUE(waitFor([&] { return window_->consolePane()->toPlainText().contains("result=41"); }, 10000)) << story();
  EXPECT_EQ(status(), "Procedurestep: stopped in Prog at line " + std::to_string(debugger_->LastDebugLine));

  press(Qt::Key_F5);
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 0; }, 20000)) << story();
}

}  // namespace
}  // namespace zantro::debugger
