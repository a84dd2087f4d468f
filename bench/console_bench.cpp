// A program that prints without pause, run in the IDE's debugger in a real main window: how many lines
// per second reach the Console pane, how long the window's event loop went without a turn (menus and
// keys wait that long), the IDE's peak memory, and what it holds once the run has ended. Two runs, so
// that memory left behind by the first shows in the second.
//
//   zantro_console_bench <java> <work folder> [lines]      (default 2,000,000 lines of about 80 bytes)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "bench/bench_ide.h"
#include "bench/console_project.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "ide/window/commandtable.h"
#include "ide/window/explorer.h"
#include "ide/window/mainwindow.h"
#include "ide/window/outputpane.h"
#include "ide/window/shell.h"
#include "project/project.h"
#include "project/source_file.h"
#include "shell/programpaths.h"
#include "shell/settings.h"

using namespace zantro;
namespace fs = std::filesystem;

namespace {

void writeProject(const fs::path& folder, long lines) {
  const std::string prog =
      "Public Sub main(ByJava args() as String)\r\n"
      "  Dim i As Long\r\n"
      "  For i = 1 To " + std::to_string(lines) + "\r\n"
      "    System.out.println(\"line \" & i & \" of a program that prints as fast as it can, without a pause\")\r\n"
      "  Next\r\n"
      "End Sub\r\n";
  bench::writeConsoleProject(folder, "Demo", prog);
}

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct RunFigures {
  bool ended = false;
  double seconds = 0;
  double longestStallMs = 0;
  double residentAfter = 0;
};

// Start, then wait for the end of the run with the last line in the Console pane, while a 10 ms timer
// measures the longest wait of the event loop.
RunFigures run(ide::MainWindow& window, long lines, int limitSeconds) {
  RunFigures figures;
  const QString last = QStringLiteral("line %1 of").arg(lines);
  QElapsedTimer clock, sinceTick;
  clock.start();
  sinceTick.start();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    figures.longestStallMs = std::max(figures.longestStallMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
    sinceTick.start();
  });
  tick.start(10);
  window.consolePane()->clearText();
  window.execute(ide::CMD_START);
  // A short run may have ended inside the command already.
  while (clock.elapsed() < limitSeconds * 1000LL) {
    if (window.runState() == 0) {
      window.consolePane()->flush();
      if (window.consolePane()->toPlainText().contains(last)) {
        figures.ended = true;
        break;
      }
    }
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  figures.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  tick.stop();
  QApplication::processEvents();
  figures.residentAfter = residentMiB();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bench::quietOffscreen();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc < 3) {
    std::fprintf(stderr, "usage: zantro_console_bench <java> <work folder> [lines]\n");
    return 2;
  }
  const std::string java = argv[1];
  const fs::path work = argv[2];
  const long lines = argc > 3 ? std::max(1000L, std::atol(argv[3])) : 2000000L;
  writeProject(work / "demo", lines);

  ide::cSettingsFile settings;
  std::vector<ide::LanguageEntry> languages;
  if (!bench::prepareBenchIde(work, settings, languages)) return 2;
  bench::BenchIde theIde(settings, languages, java);
  ide::MainWindow& window = theIde.window;
  debugger::zDebugger& dbg = *theIde.dbg;
  jProject* project = getProject();
  if (!project || !project->loadProjectBySource((work / "demo" / "Demo.zan").string())) {
    std::fprintf(stderr, "the project did not open\n");
    return 1;
  }
  const double before = residentMiB();
  std::printf("Console pane under a flood: %ld lines of about 80 bytes per run (scrollback %d lines)\n", lines,
              ide::OutputPane::kScrollbackLines);
  std::printf("  IDE memory before the runs: %.0f MiB\n", before);
  int failures = 0;
  for (int i = 1; i <= 2; ++i) {
    RunFigures f = run(window, lines, 600);
    if (!f.ended) ++failures;
    bench::endRun(dbg);
    std::printf("  run %d: %s in %.1f s, %.0f lines/s; longest wait of the event loop %.0f ms; memory after the run "
                "%.0f MiB\n",
                i, f.ended ? "all lines shown" : "DID NOT END WITH ITS LAST LINE", f.seconds,
                static_cast<double>(lines) / f.seconds, f.longestStallMs, f.residentAfter);
  }
  std::printf("  IDE peak memory: %.0f MiB\n", peakMiB());
  return failures == 0 ? 0 : 1;
}
