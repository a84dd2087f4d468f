#pragma once
// The code view and the debugger on a test's main window, made and ended as the program does: the tests
// that run a real program under the debugger share them.
#include <memory>
#include <string>

#include <QPlainTextEdit>
#include <QTest>

#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "ide/window/outputpane.h"
#include "ide/window/tests/gui_fixture.h"
#include "project/project.h"

namespace zantro::debugger::test {

// Keeps what the Debug and Console panes last showed: they are cleared a while after a run ends, and a
// test reads them (or shows them when it fails) after that.
inline void keepShownText(ide::MainWindow& window, std::string& debug, std::string& console) {
  QObject::connect(window.debugPane(), &QPlainTextEdit::textChanged, [&window, &debug] {
    if (!window.debugPane()->toPlainText().isEmpty()) debug = window.debugPane()->toPlainText().toStdString();
  });
  QObject::connect(window.consolePane(), &QPlainTextEdit::textChanged, [&window, &console] {
    if (!window.consolePane()->toPlainText().isEmpty()) console = window.consolePane()->toPlainText().toStdString();
  });
}

struct DebuggerViews {
  std::unique_ptr<editor::CodeEdit> code;
  std::unique_ptr<zDebugger> debugger;

  // Makes both and gives them to the window; the debugger starts programs with the test's Java.
  void make(ide::MainWindow& window) {
    code = std::make_unique<editor::CodeEdit>(window);
    debugger = std::make_unique<zDebugger>(window, &window, code.get());
    debugger->javaLauncher = ZANTRO_JAVA;
    code->setDebugger(debugger.get());
    window.setViews(code.get(), nullptr, debugger.get());
  }
  // Ends a program still running and closes the project while the window still holds the views; the
  // caller then ends the window and calls release.
  void stop() {
    if (debugger->isConnected()) debugger->exitVM();
    ide::test::waitFor([&] { return !debugger->isConnected(); }, 3000);
    code->setDebugger(nullptr);
    closeProject();
    code->setParent(nullptr);
  }
  void release() {
    debugger.reset();
    code.reset();
  }
};

// A main window with the code view and the debugger, active, that keeps what its panes showed: the
// walkthroughs that start a program as the user does.
class DebuggerWindowTest : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    views_.make(*window_);
    keepShownText(*window_, debug_, console_);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  void TearDown() override {
    views_.stop();
    WindowTest::TearDown();
    views_.release();
  }

  std::string status() const { return window_->statusText(1).toStdString(); }
  // What the user saw, for a failed check: the status, both panes and the messages shown.
  std::string story() const {
    std::string s = "status: " + status() + "\n--- debug\n" + debug_ + "\n--- console\n" + console_;
    for (const std::string& m : messages_) s += "\n--- message " + m;
    return s;
  }

  DebuggerViews views_;
  std::unique_ptr<editor::CodeEdit>& code_ = views_.code;
  std::unique_ptr<zDebugger>& debugger_ = views_.debugger;
  std::string debug_, console_;
};

}  // namespace zantro::debugger::test
