#pragma once
// The code view and the debugger on a test's main window, made and ended as the program does: the tests
// that run a real program under the debugger share them.
#include <memory>

#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "ide/window/tests/gui_fixture.h"
#include "project/project.h"

namespace zantro::debugger::test {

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
