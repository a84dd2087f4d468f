// Debug.Print under Start (F5) in the IDE's debugger, in a real main window: a program prints N lines with
// Debug.Print, each of which the debugger reads at its silent breakpoint into the Debug pane. Prints the
// time from the key to the end of the run with the last line in the pane, and the time per line, for a
// growing N: the cost of a line must not grow with the lines before it.
//
//   zantro_debug_print_bench <java> <work folder> [counts]      (default 5000,10000,20000)
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_ide.h"
#include "bench/console_project.h"
#include "ide/window/commandtable.h"
#include "ide/window/outputpane.h"

using namespace zantro;
namespace fs = std::filesystem;

namespace {

constexpr long kGoalLines = 10000;
constexpr double kGoalSeconds = 10.0;
constexpr double kGoalGrowth = 1.5;

fs::path writeProject(const fs::path& folder, long lines) {
  const std::string prog =
      "Public Sub main(ByJava args() as String)\r\n"
      "  Dim i As Long\r\n"
      "  For i = 1 To " + std::to_string(lines) + "\r\n"
      "    Debug.Print \"line \" & i\r\n"
      "  Next\r\n"
      "End Sub\r\n";
  return bench::writeConsoleProject(folder, "Prints", prog);
}

// Seconds from Start to the end of the run with the last line in the Debug pane; negative when it did not
// end so within the limit.
double run(ide::MainWindow& window, debugger::zDebugger& dbg, long lines, int limitSeconds) {
  const QString last = QStringLiteral("\nline %1\n").arg(lines);
  QElapsedTimer clock;
  clock.start();
  window.execute(ide::CMD_START);
  bool ended = false;
  while (clock.elapsed() < limitSeconds * 1000LL) {
    if (window.runState() == 0) {
      window.debugPane()->flush();
      if (window.debugPane()->toPlainText().contains(last)) {
        ended = true;
        break;
      }
    }
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  bench::endRun(dbg);
  return ended ? seconds : -seconds;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bench::quietOffscreen();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc < 3) {
    std::fprintf(stderr, "usage: zantro_debug_print_bench <java> <work folder>\n");
    return 2;
  }
  const std::string java = argv[1];
  const fs::path work = argv[2];
  std::vector<long> counts = {5000, kGoalLines, 20000};
  if (argc > 3) {
    counts.clear();
    for (const QString& n : QString(argv[3]).split(',')) counts.push_back(n.toLong());
  }
  ide::cSettingsFile settings;
  std::vector<ide::LanguageEntry> languages;
  if (!bench::prepareBenchIde(work, settings, languages)) return 2;
  bench::BenchIde theIde(settings, languages, java);
  std::printf("Debug.Print under Start (F5): the program prints N lines, each read into the Debug pane\n");
  int failures = 0;
  double firstPerLine = 0, lastPerLine = 0, goalSeconds = 0;
  for (long lines : counts) {
    closeProject();
    jProject* project = getProject();
    if (!project || !project->loadProjectBySource(writeProject(work / std::to_string(lines), lines).string())) {
      std::fprintf(stderr, "the project did not open\n");
      return 1;
    }
    const double seconds = run(theIde.window, *theIde.dbg, lines, 600);
    if (seconds < 0) {
      ++failures;
      std::printf("  %6ld lines: DID NOT END WITH ITS LAST LINE within %.0f s\n", lines, -seconds);
      continue;
    }
    const double perLine = seconds * 1000.0 / static_cast<double>(lines);
    if (firstPerLine == 0) firstPerLine = perLine;
    lastPerLine = perLine;
    if (lines == kGoalLines) goalSeconds = seconds;
    std::printf("  %6ld lines: %.2f s, %.3f ms per line\n", lines, seconds, perLine);
  }
  std::printf("  %ld lines in %.2f s (goal within %.0f s: %s)\n", kGoalLines, goalSeconds, kGoalSeconds,
              goalSeconds > 0 && goalSeconds <= kGoalSeconds ? "met" : "MISSED");
  const double growth = firstPerLine > 0 ? lastPerLine / firstPerLine : 0;
  std::printf("  time per line, %ld lines against %ld: %.2fx (goal at most %.1fx: %s)\n", counts.back(), counts.front(),
              growth, kGoalGrowth, growth > 0 && growth <= kGoalGrowth ? "met" : "MISSED");
  return failures == 0 ? 0 : 1;
}
