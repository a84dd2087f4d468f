// Completion latency of the code view: a 5,000-line module in a project with a class C, the caret in its
// last procedure after "Dim x As C"; "x." typed into the editing component, the time measured until the
// member list is handed to the control, ready to show (the 10 ms decoupling of the typed character
// included). Printed beside the build of that module through the compiler as
// the IDE builds (declaration and body pass, class files written), with the ratio list / build.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "compiler/driver/compiler.h"
#include "editor/codeedit.h"
#include "editor/scinheader.h"
#include "foundation/language.h"
#include "ide/window/explorer.h"
#include "ide/window/mainwindow.h"
#include "ide/window/shell.h"
#include "project/project.h"
#include "shell/settings.h"

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots

namespace fs = std::filesystem;
using namespace zantro;
using namespace zantro::ide;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string sourceXml(const std::string& name, const std::string& type, const std::string& source) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + source +
         "]]></Source><Param Name=\"(Name)\" Value=\"" + name +
         "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"\"/>"
         "<Param Name=\"(Type)\" Value=\"" + type + "\"/><Param Name=\"(Access)\" Value=\"Public\"/></SourceFile>\n";
}

// About `lines` lines of procedures with locals, loops and calls; the last one ends with the caret line.
std::string bigModule(int lines) {
  std::string text;
  int count = 0, k = 0;
  while (count < lines - 8) {
    text += "Public Function F" + std::to_string(k) + "(ByVal a As Long, ByVal b As Long) As Long\r\n"
            "   Dim i As Long\r\n   Dim s As Long\r\n   For i = 1 To a\r\n      s = s + i * b\r\n   Next\r\n"
            "   If s > 100 Then s = s - F" + std::to_string(std::max(0, k - 1)) + "(1, 2)\r\n   F" + std::to_string(k) +
            " = s\r\nEnd Function\r\n\r\n";
    count += 10;
    ++k;
  }
  text += "Public Sub main()\r\n   Dim x As C\r\n   Set x = New C\r\n   \r\nEnd Sub\r\n";
  return text;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  QApplication app(argc, argv);
  const fs::path folder = fs::temp_directory_path() / ("zantro-editor-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const std::string module = bigModule(5000);
  const int moduleLines = static_cast<int>(std::count(module.begin(), module.end(), '\n'));
  writeFile(folder / "p" / "Bench.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <Param Name=\"(Name)\" Value=\"Bench\"/>\n"
            "  <Param Name=\"Startup\" Value=\"Console\"/>\n  <File Name=\"C.jsrc\"/>\n  <File Name=\"Big.jsrc\"/>\n</Project>\n");
  writeFile(folder / "p" / "C.jsrc", sourceXml("C", "Class",
      "Public q As Integer\r\nPrivate p As Integer\r\n\r\nPublic Sub Foo()\r\nEnd Sub\r\n"));
  writeFile(folder / "p" / "Big.jsrc", sourceXml("Big", "Module", module));

  cSettingsFile settings;
  std::vector<LanguageEntry> languages;
  CommandLineOptions options;
  const std::string missing = ide::prepareIde(options, settings, languages);
  if (!missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 2;
  }
  settings.pInit((folder / "Zantro.xml").string());
  ide::MainWindow window(settings, languages);
  auto code = std::make_unique<editor::CodeEdit>(window);
  window.setViews(code.get(), nullptr, nullptr);
  // No question may wait for a person: the closing project is not saved, errors only counted.
  int messages = 0;
  window.messageHook = [&messages](std::string_view, int, std::string_view) {
    ++messages;
    return int(ID_NO);
  };
  window.install();
  window.setReady(true);
  window.resize(1180, 760);
  window.show();
  if (!getProject()->loadProjectBySource((folder / "p" / "Bench.zan").string())) return 2;
  jSourceFile* big = getProject()->getSourceFile("Big");
  window.explorer()->setSourceFile(big);
  QApplication::processEvents();
  editorcontrol::Scin& scin = code->scintilla();
  const int caretLine = scin.getLineCount() - 3;
  const int caret = scin.getPosFromLine(caretLine) + 3;

  // Key to list: the first request on a line runs the declaration pass, a repeated one on the same line
  // translates the procedure only.
  std::vector<double> first, again, firstVisible, againVisible;
  for (int r = 0; r < reps; ++r) {
    for (int pass = 0; pass < 2; ++pass) {
      scin.setSel(caret, 0);
      bool shown = false;
      auto connection = QObject::connect(code.get(), &editor::CodeEdit::listShown, [&](const QString&) { shown = true; });
      QElapsedTimer clock;
      clock.start();
      QTest::keyClicks(scin.hWndSCI()->viewport(), "x.");
      while (!shown && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 1);
      const double ms = clock.nsecsElapsed() / 1e6;
      // The control opens the member list after the 50 ms its callers ask for.
      while (!scin.isAutolistActive() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 1);
      const double visible = clock.nsecsElapsed() / 1e6;
      QObject::disconnect(connection);
      (pass == 0 ? first : again).push_back(ms);
      if (std::getenv("ZANTRO_BENCH_TRACE")) std::fprintf(stderr, "pass %d: %.1f ms, open %.1f ms, shown %d\n", pass, ms, visible, int(shown));
      (pass == 0 ? firstVisible : againVisible).push_back(visible);
      scin.removeChars(caret, caret + 2);
      QTest::keyClicks(scin.hWndSCI()->viewport(), "\x1b");
      code->syncText();
    }
    // Another line next time, so the first request declares again.
    scin.addText("\r\n", scin.getPosFromLine(caretLine - 2));
  }

  std::vector<double> builds;
  const fs::path out = folder / "out";
  fs::create_directories(out);
  for (int r = 0; r < reps; ++r) {
    big->setNotInCache(true);
    QElapsedTimer clock;
    clock.start();
    if (!theCompiler().compile(*getProject(), out.string() + "/", FW_WRITE_CLASS, false, true)) {
      std::fprintf(stderr, "the build failed: %s\n", theCompiler().firstErrorText().c_str());
      return 1;
    }
    builds.push_back(clock.nsecsElapsed() / 1e6);
  }
  // Typing at the end of a big module: ten characters, each followed by the pause of a person typing, in
  // which the view's timers run; the figure is the processor time the program spent on them (the pauses
  // cost none), so it holds on a busy machine too.
  const double typingMb = std::getenv("ZANTRO_BENCH_TYPING_MB") ? std::atof(std::getenv("ZANTRO_BENCH_TYPING_MB")) : 50;
  double typingPerKey = 0, barePerKey = 0;
  {
    std::string body;
    for (int k = 0; body.size() < typingMb * 1e6; ++k) {
      body += "Public Function G" + std::to_string(k) + "(ByVal a As Long) As Long\r\n   G" + std::to_string(k) +
              " = a + 1\r\nEnd Function\r\n";
    }
    writeFile(folder / "p" / "Huge.jsrc", sourceXml("Huge", "Module", body));
    if (!getProject()->addSourceFileByPath((folder / "p" / "Huge.jsrc").string(), true, false)) return 2;
    jSourceFile* file = getProject()->getSourceFile("Huge");
    window.explorer()->setSourceFile(file);
    QApplication::processEvents();
    scin.setFocus();
    QTest::keyClick(scin.hWndSCI()->viewport(), Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(50);
    auto cpu = [] {
      timespec t{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
      return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    const char* typed = "' typed 12";
    const double before = cpu();
    for (const char* k = typed; *k; ++k) {
      QTest::keyClicks(scin.hWndSCI()->viewport(), QString(QChar(*k)));
      QTest::qWait(40);
    }
    typingPerKey = (cpu() - before) / std::strlen(typed);
    if (file->Source.size() < 10 || file->Source.compare(file->Source.size() - 10, 10, typed) != 0) {
      std::fprintf(stderr, "the typed text did not reach the module\n");
      return 1;
    }
    // The same keys into the bare editing component holding the same text, none of the IDE around it:
    // what the component costs a key as it comes (its notes after each change and its accessibility
    // interface count the characters from the start of the document), which the code view is set up to
    // avoid.
    QsciScintillaBase bare;
    bare.resize(800, 600);
    bare.show();
    bare.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, body.c_str());
    bare.setFocus();
    QTest::keyClick(bare.viewport(), Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(50);
    const double bareBefore = cpu();
    for (const char* k = typed; *k; ++k) {
      QTest::keyClicks(bare.viewport(), QString(QChar(*k)));
      QTest::qWait(40);
    }
    barePerKey = (cpu() - bareBefore) / std::strlen(typed);
  }
  if (messages) std::fprintf(stderr, "%d messages (compile errors?)\n", messages);
  const double build = median(builds);
  const double newLine = median(first), sameLine = median(again);
  const char* verdict = newLine < 50 ? "met" : "MISSED";
  std::printf("completion list after \"x.\" in a %d-line module (median of %d)\n", moduleLines, reps);
  std::printf("  key to list ready, new line (declaration pass): %7.1f ms, ratio to the module's build %.2f "
              "(goal under 50 ms: %s)\n", newLine, newLine / build, verdict);
  std::printf("  key to list ready, same line:                   %7.1f ms, ratio to the module's build %.2f\n",
              sameLine, sameLine / build);
  std::printf("  key to list on screen, new line: %7.1f ms, same line: %7.1f ms "
              "(includes the control's fixed 50 ms show delay that member lists ask for)\n",
              median(firstVisible), median(againVisible));
  std::printf("  build of the module (IDE road, cached):         %7.1f ms\n", build);
  std::printf("typing at the end of a %.0f MB module: %.1f ms of processor per character (goal under 10 ms: %s)\n",
              typingMb, typingPerKey, typingPerKey < 10 ? "met" : "MISSED");
  std::printf("  the bare editing component with the same text: %.1f ms of processor per character\n", barePerKey);
  closeProject();
  code->setParent(nullptr);
  fs::remove_all(folder);
  return 0;
}
