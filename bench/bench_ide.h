#pragma once
// The IDE as the program makes it, for the benchmarks that drive its main window: the window with its
// code view and debugger, shown at one size, every question it asks answered with OK (and printed).
#include <QApplication>
#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "ide/window/mainwindow.h"
#include "ide/window/shell.h"
#include "project/project.h"
#include "shell/programpaths.h"
#include "shell/settings.h"

namespace zantro::bench {

// Before the application is made: offscreen unless a platform is asked for, and Qt's warnings on standard
// error except the offscreen platform's note at every raise that it cannot (the figures are what is printed).
inline void quietOffscreen() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && !text.startsWith("This plugin does not support"))
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
}

// The settings and languages as the program prepares them, the settings file in the work folder and the
// interface in English; false (with the reason on standard error) when the program's files are missing.
inline bool prepareBenchIde(const std::filesystem::path& work, ide::cSettingsFile& settings,
                            std::vector<ide::LanguageEntry>& languages) {
  const std::string missing = ide::prepareIde(ide::CommandLineOptions{}, settings, languages);
  if (!missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return false;
  }
  settings.pInit((work / "Zantro.xml").string());
  langCurrent().loadLanguage(ide::programPaths().LanguageFolder + "english.xml", false);
  return true;
}

// Ends the program the debugger runs, when it still holds its link (a program that ended at once may, as its
// runtime waits at its death event, and the next Start would only resume it), and lets events come until
// the link is closed, ten seconds at most.
inline void endRun(debugger::zDebugger& dbg) {
  if (dbg.isConnected()) dbg.exitVM();
  for (QElapsedTimer wait; !wait.isValid() || (dbg.isConnected() && wait.elapsed() < 10000);) {
    if (!wait.isValid()) wait.start();
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
}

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
