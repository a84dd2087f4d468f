// Errors a program handles itself, under Start (F5) in the IDE's debugger in a real main window and outside
// the IDE: a program whose function catches a failing CLng with its own On Error handler, called N times.
// The debugger hears every error the program raises and judges whether the program handles it; a handled
// one must cost the program little more than it does outside. The program times its own loop; prints both
// times and what one handled error costs under Start beyond its cost outside.
//
//   zantro_handled_errors_bench <java> <work folder> [errors]      (default 20000)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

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

constexpr double kGoalMsPerError = 0.3;

fs::path writeProject(const fs::path& folder, long errors) {
  const std::string prog =
      "Private Function Parse(ByVal s As String) As Long\r\n"
      "  On Error GoTo bad\r\n"
      "  Parse = CLng(s)\r\n"
      "  Exit Function\r\n"
      "bad:\r\n"
      "  Parse = -1\r\n"
      "End Function\r\n"
      "\r\n"
      "Public Sub main(ByJava args() as String)\r\n"
      "  Dim i As Long, failed As Long, t As Long\r\n"
      "  t = System.nanoTime()\r\n"
      "  For i = 1 To " + std::to_string(errors) + "\r\n"
      "    If Parse(\"x\" & i) = -1 Then failed = failed + 1\r\n"
      "  Next\r\n"
      "  System.out.println(\"handled \" & failed & \" in \" & ((System.nanoTime() - t) \\ 1000) & \" us\")\r\n"
      "End Sub\r\n";
  return bench::writeConsoleProject(folder, "Handled", prog);
}

// The seconds the program's loop took by its own last line ("handled N in T us"); negative when the text
// holds no such line.
double loopSeconds(const QString& text, const QString& last) {
  const int at = text.indexOf(last + " in ");
  if (at < 0) return -1;
  const QString rest = text.mid(at + last.size() + 4);
  bool ok = false;
  const double us = rest.left(rest.indexOf(' ')).toDouble(&ok);
  return ok ? us / 1e6 : -1;
}

// The loop's seconds under Start, once the run has ended with its last line in the Console pane; negative
// when it did not end so within the limit.
double underStart(ide::MainWindow& window, debugger::zDebugger& dbg, const QString& last, int limitSeconds) {
  QElapsedTimer clock;
  clock.start();
  window.execute(ide::CMD_START);
  double seconds = -1;
  while (clock.elapsed() < limitSeconds * 1000LL) {
    if (window.runState() == 0) {
      window.consolePane()->flush();
      seconds = loopSeconds(window.consolePane()->toPlainText(), last);
      if (seconds >= 0) break;
    }
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  bench::endRun(dbg);
  return seconds;
}

// The loop's seconds of the program built from the command line and run by java; negative when it failed
// or did not print its last line.
double outside(const std::string& java, const fs::path& project, const fs::path& out, const QString& last) {
  const ide::ProgramPaths& paths = ide::programPaths();
  QProcess build;
  build.start(QString::fromStdString(paths.ProgramFolder + "zantro"),
              {QString::fromStdString("-projectpath=" + project.string()),
               QString::fromStdString("-d=" + out.string())});
  if (!build.waitForFinished(120000) || build.exitCode() != 0) return -1;
  QProcess run;
  run.start(QString::fromStdString(java),
            {"-cp", QString::fromStdString(out.string() + ":" + paths.FrameworkJar), "Prog"});
  if (!run.waitForFinished(600000)) return -1;
  return loopSeconds(QString::fromLocal8Bit(run.readAllStandardOutput()), last);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bench::quietOffscreen();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc < 3) {
    std::fprintf(stderr, "usage: zantro_handled_errors_bench <java> <work folder> [errors]\n");
    return 2;
  }
  const std::string java = argv[1];
  const fs::path work = argv[2];
  const long errors = argc > 3 ? std::max(1L, std::atol(argv[3])) : 20000;
  ide::cSettingsFile settings;
  std::vector<ide::LanguageEntry> languages;
  if (!bench::prepareBenchIde(work, settings, languages)) return 2;
  const fs::path project = writeProject(work / "handled", errors);
  const QString last = QStringLiteral("handled %1").arg(errors);

  const double out = outside(java, project, work / "out", last);
  if (out < 0) {
    std::fprintf(stderr, "the program built from the command line did not run to its end\n");
    return 1;
  }
  double start = 0;
  {
    bench::BenchIde theIde(settings, languages, java);
    jProject* p = getProject();
    if (!p || !p->loadProjectBySource(project.string())) {
      std::fprintf(stderr, "the project did not open\n");
      return 1;
    }
    start = underStart(theIde.window, *theIde.dbg, last, 600);
  }
  std::printf("A program that handles %ld errors itself (a failing CLng under On Error GoTo)\n", errors);
  std::printf("  outside the IDE (java):  %8.2f s\n", out);
  if (start < 0) {
    std::printf("  under Start (F5):        DID NOT END WITH ITS LAST LINE within 600 s\n");
    return 1;
  }
  // What the debugger adds to each error: the loop under Start less the loop outside, over the errors.
  const double perError = (start - out) * 1000.0 / static_cast<double>(errors);
  std::printf("  under Start (F5):        %8.2f s\n", start);
  std::printf("  a handled error under Start costs %.3f ms more than outside (goal at most %.1f ms: %s)\n", perError,
              kGoalMsPerError, perError <= kGoalMsPerError ? "met" : "MISSED");
  return 0;
}
