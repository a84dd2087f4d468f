#pragma once
// The code view and the debugger on a test's main window, made and ended as the program does: the tests
// that run a real program under the debugger share them.
#include <memory>
#include <string>

#include <QPlainTextEdit>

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

}  // namespace zantro::debugger::test
