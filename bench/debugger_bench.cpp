// A Step Over in the IDE's debugger against a raw JDWP step on the same Java runtime and the same program:
// a dialect module built by our compiler, stopped at a margin breakpoint in a real main window with the
// real code view. The IDE's round trip runs from the command to the stop shown (the line marked, the run
// state back to break); the raw one from the step request to the step event. Prints the medians of the
// single steps and their ratio.
//
//   zantro_debugger_bench <java> <work folder> [rounds]      (per run; two steps over per round)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ide.h"
#include "bench/console_project.h"
#include "debugger/jdwpclient.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "ide/window/commandtable.h"
#include "ide/window/explorer.h"
#include "ide/window/mainwindow.h"
#include "ide/window/shell.h"
#include "project/project.h"
#include "project/source_file.h"
#include "shell/programpaths.h"
#include "shell/settings.h"
// These headers spell Qt's keywords plainly; the window libraries are built without them.
#define signals Q_SIGNALS
#include "bench/raw_jdwp.h"
#include "editorcontrol/scin.h"
#include "transport/connection.h"
#undef signals

using namespace zantro;
namespace fs = std::filesystem;

namespace {

constexpr int kBreakLine = 5;
const char* kProg =
    "Public Sub main(ByJava args() as String)\r\n"  // 1
    "  Dim i As Integer\r\n"                        // 2
    "  Dim x As Integer\r\n"                        // 3
    "  For i = 1 To 30000\r\n"                      // 4
    "    x = x + 1\r\n"                             // 5: the breakpoint
    "    x = x + 2\r\n"                             // 6
    "    x = x + 3\r\n"                             // 7
    "  Next\r\n"                                    // 8
    "End Sub\r\n";

// Lets events come until the condition holds; false after ten seconds.
template <typename Condition>
bool waitFor(Condition condition) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(50);
  while (!condition()) {
    if (clock.elapsed() > 10000) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double msSince(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

struct IdeResult {
  std::vector<double> steps;
  std::vector<std::string> excludes;
  std::string classPath;
};

// Opens the project in the window and sets the margin breakpoint.
bool openWithBreakpoint(ide::MainWindow& window, editor::CodeEdit& code, const fs::path& project) {
  jProject* p = getProject();
  if (!p || !p->loadProjectBySource((project / "Demo.zan").string())) return false;
  jSourceFile* prog = p->getSourceFile("Prog");
  if (!prog) return false;
  window.explorer()->setSourceFile(prog);
  if (!waitFor([&] { return code.currentSourceFile() == prog; })) return false;
  code.scintilla().gotoLine(kBreakLine - 1);
  window.execute(ide::CMD_TOGGLE_BREAKPOINT);
  return prog->getBreakpoints() == std::vector<int32_t>{kBreakLine};
}

// The IDE: Start to the breakpoint, then per round two Step Over commands (timed) and Continue.
bool ideSteps(ide::MainWindow& window, debugger::zDebugger& dbg, int rounds, IdeResult& result) {
  auto stoppedAt = [&](int line) {
    return waitFor([&] { return window.runState() == 1 && dbg.LastDebugLine == line && dbg.jvmState() == jdwp::VMSuspend; });
  };
  window.execute(ide::CMD_START);
  bool ok = stoppedAt(kBreakLine);

  for (int i = 0; ok && i < rounds; ++i) {
    for (int line = kBreakLine + 1; ok && line <= kBreakLine + 2; ++line) {
      QElapsedTimer t;
      t.start();
      window.execute(ide::CMD_BLOCK_STEP);
      ok = stoppedAt(line);
      if (ok) result.steps.push_back(msSince(t));
    }
    window.execute(ide::CMD_START);
    ok = ok && stoppedAt(kBreakLine);
  }
  if (ok) {
    result.excludes.clear();
    for (const jdwp::JDWPModifier& m : dbg.getJDWPVM()->getExcludeModifier()) {
      std::string dotted = m.RefString;
      std::replace(dotted.begin(), dotted.end(), '/', '.');
      result.excludes.push_back(dotted);
    }
    QStringList args = dbg.lastArguments();
    if (args.size() > 1) result.classPath = args[1].toStdString();
  }
  dbg.exitVM();
  waitFor([&] { return !dbg.isConnected() && window.runState() == 0; });
  return ok;
}

// Raw JDWP on the same runtime, the same class files and class path, the same breakpoint and the same
// class excludes in the step requests.
bool rawSteps(const std::string& java, const std::string& classPath, const std::vector<std::string>& excludes,
              int rounds, std::vector<double>& steps) {
  int port = bench::freePort();
  Connection process;
  process.createProcess(QString::fromStdString(java),
                        QString::fromStdString("-cp " + classPath +
                                               " -agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:" +
                                               std::to_string(port) + " Prog"),
                        false, true);
  bench::RawClient c;
  bool ok = c.connectTo(port);
  uint64_t thread = ok ? c.runToLine("Prog", kBreakLine) : 0;
  ok = thread != 0;
  for (int i = 0; ok && i < rounds; ++i) {
    for (int s = 0; s < 2; ++s) {
      QElapsedTimer t;
      t.start();
      c.step(thread, jdwp::SD_OVER, excludes);
      steps.push_back(msSince(t));
    }
    c.post(1, 9, {});
    ok = !c.event(jdwp::EK_BREAKPOINT).empty();
  }
  c.command(1, 10, jdwp::numberToBytes(0, 4));
  process.closeProcess();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bench::quietOffscreen();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc < 3) {
    std::fprintf(stderr, "usage: zantro_debugger_bench <java> <work folder> [rounds]\n");
    return 2;
  }
  const std::string java = argv[1];
  const fs::path work = argv[2];
  const int rounds = argc > 3 ? std::max(2, std::atoi(argv[3])) : 40;
  bench::writeConsoleProject(work / "demo", "Demo", kProg);

  using namespace zantro::ide;
  cSettingsFile settings;
  std::vector<LanguageEntry> languages;
  if (!bench::prepareBenchIde(work, settings, languages)) return 2;
  IdeResult ide;
  std::vector<double> raw;
  {
    bench::BenchIde theIde(settings, languages, java);
    ide::MainWindow& window = theIde.window;
    editor::CodeEdit& code = *theIde.code;
    debugger::zDebugger& dbg = *theIde.dbg;
    if (!openWithBreakpoint(window, code, work / "demo")) {
      std::fprintf(stderr, "the project did not open with its breakpoint\n");
      return 1;
    }
    // A short run of each first warms the IDE's and the runtime's paths; then the two take turns, so that
    // both see the same load of the machine. The raw runs use the class files the IDE built.
    IdeResult warm;
    std::vector<double> warmRaw;
    bool ok = ideSteps(window, dbg, 3, warm) && rawSteps(java, warm.classPath, warm.excludes, 3, warmRaw);
    for (int turn = 0; ok && turn < 3; ++turn)
      ok = ideSteps(window, dbg, rounds, ide) && rawSteps(java, ide.classPath, ide.excludes, rounds, raw);
    if (!ok) {
      std::fprintf(stderr, "a debug run did not stop where expected (IDE steps %zu, raw steps %zu)\n", ide.steps.size(),
                   raw.size());
      return 1;
    }
  }
  const double ideMs = median(ide.steps), rawMs = median(raw);
  const double ratio = rawMs > 0 ? ideMs / rawMs : 0;
  std::printf("Step Over round trip, median of %zu steps each in three runs (same runtime, program, breakpoint)\n",
              raw.size());
  std::printf("  raw JDWP step:               %8.3f ms\n", rawMs);
  std::printf("  IDE debugger (zDebugger):    %8.3f ms (command to the stop shown)\n", ideMs);
  std::printf("  ratio IDE / raw: %.2f (goal at most 1.3x: %s)\n", ratio, ratio > 0 && ratio <= 1.3 ? "met" : "MISSED");
  return 0;
}
