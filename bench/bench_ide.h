#pragma once
// The IDE as the program makes it, for the benchmarks that drive its main window: the window with its
// code view and debugger, shown at one size, every question it asks answered with OK (and printed).
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "foundation/messages.h"
#include "ide/settings.h"
#include "ide/window/mainwindow.h"
#include "project/project.h"

namespace zantro::bench {

struct BenchIde {
  ide::MainWindow window;
  std::unique_ptr<editor::CodeEdit> code;
  std::unique_ptr<debugger::zDebugger> dbg;

  BenchIde(ide::cSettingsFile& settings, std::vector<ide::LanguageEntry> languages, const std::string& java)
      : window(settings, std::move(languages)) {
    window.install();
    window.messageHook = [](std::string_view prompt, int, std::string_view) {
      std::fprintf(stderr, "message: %.*s\n", int(prompt.size()), prompt.data());
      return int(ID_OK);
    };
    code = std::make_unique<editor::CodeEdit>(window);
    dbg = std::make_unique<debugger::zDebugger>(window, &window, code.get());
    dbg->javaLauncher = java;
    code->setDebugger(dbg.get());
    window.setViews(code.get(), nullptr, dbg.get());
    window.setReady(true);
    window.setProjectButtonsState(false);
    window.resize(1180, 760);
    window.show();
  }
  // The project closes while the window still holds the views.
  ~BenchIde() {
    code->setDebugger(nullptr);
    closeProject();
    code->setParent(nullptr);
    dbg.reset();
    code.reset();
  }
};

}  // namespace zantro::bench
