// Debugging a windowed project in the real main window as a user does: two forms and a class that raises
// an event, a breakpoint in the class reached from a button, a change made while stopped and applied to the
// running program, Stop and Start on a form that idles on its timer, the status bar after the run, and the
// code bar's event list with typing after the pick. The program runs on a real Java runtime over JDWP and
// shows its windows on a virtual X display of its own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#ifdef ZANTRO_HAVE_XCB
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#endif

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QAbstractButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include "debugger/jdwpclient.h"
#include "debugger/stacktrace.h"
#include "debugger/tests/debugger_views.h"
#include "debugger/tests/virtual_display.h"
#include "editor/windowfront.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "editor/finddialog.h"
#include "editor/objectbar.h"
#include "editor/scinheader.h"
#include "foundation/language.h"
#include "foundation/temporaries.h"
#include "ide/window/commandtable.h"
#include "ide/window/dialogs.h"
#include "ide/window/explorer.h"
#include "ide/window/outputpane.h"
#include "ide/window/tests/gui_fixture.h"
#include "project/disk_guard.h"

namespace zantro::debugger {
namespace {

using editorcontrol::Scin;
using ide::test::waitFor;
using ide::test::writeFile;
namespace fs = std::filesystem;

const char* kModule =
    "Public Form1 As New Form1\r\n"
    "\r\n"
    "Public Sub main(ByJava args() As String)\r\n"
    "   Form1.SetDefaultClose()\r\n"
    "   Form1.Show()\r\n"
    "End Sub\r\n";

// Bump is reached from Form1's button; its line 6 gets the breakpoint.
const char* kCounter =
    "Public Event Tick(ByVal n As Long)\r\n"  // 1
    "Public Count As Long\r\n"                // 2
    "\r\n"                                    // 3
    "Public Sub Bump()\r\n"                   // 4
    "   Dim before As Long\r\n"               // 5
    "   Count = Count + 1\r\n"                // 6: the breakpoint
    "   RaiseEvent Tick(Count)\r\n"           // 7
    "End Sub\r\n";                            // 8
constexpr int kBumpLine = 6;

// The form idles on its timer; its button bumps the counter, whose event the form shows and prints.
const char* kForm =
    "Private WithEvents counter As Counter\r\n"                  // 1
    "Private ticks As Long\r\n"                                  // 2
    "\r\n"                                                       // 3
    "Private Sub Form_Load()\r\n"                                // 4
    "   Set counter = New Counter\r\n"                           // 5
    "End Sub\r\n"                                                // 6
    "\r\n"                                                       // 7
    "Private Sub Command1_Click()\r\n"                           // 8
    "   counter.Bump()\r\n"                                      // 9
    "End Sub\r\n"                                                // 10
    "\r\n"                                                       // 11
    "Private Sub counter_Tick(ByVal n As Long)\r\n"              // 12
    "   Label1.Caption = \"Count \" & n\r\n"                     // 13
    "   System.out.println(\"count=\" & n)\r\n"                  // 14
    "End Sub\r\n"                                                // 15
    "\r\n"                                                       // 16
    "Private Sub Timer1_Timer()\r\n"                             // 17
    "   ticks = ticks + 1\r\n"                                   // 18
    "   Label2.Caption = \"Ticks \" & ticks\r\n"                 // 19
    "   If ticks = 10 Then System.out.println(\"idle\")\r\n"      // 20
    "End Sub\r\n";                                               // 21
constexpr int kTimerFirst = 18, kTimerLast = 21;

const char* kDialog =
    "Private Sub Command1_Click()\r\n"
    "   Me.Hide()\r\n"
    "End Sub\r\n";

std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string control(const std::string& type, const std::string& name, const std::string& extra, int top) {
  return "<Object Type=\"" + type + "\">" + param("(Name)", name) + extra + param("Width", "120") +
         param("Height", "24") + param("Top", std::to_string(top)) + param("Left", "10") + "</Object>";
}

std::string designed(const std::string& name, const std::string& type, const std::string& super, const std::string& code,
                     const std::string& controls) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + code + "]]></Source>" +
         param("(Name)", name) + param("(SuperClass)", super) + param("(NameSpace)", "") + param("(Type)", type) +
         param("(Access)", "Public") + param("Caption", name) + param("Index", "") + param("Width", "320") +
         param("Height", "240") + param("Top", "0") + param("Left", "0") + controls + "</SourceFile>\n";
}

class DebugWalkthrough : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    views_.make(*window_);
    // The questions are answered in the order the test gives; past those, as answer_ says.
    window_->messageHook = [this](std::string_view prompt, int, std::string_view) {
      messages_.emplace_back(prompt);
      if (answers_.empty()) return answer_;
      const int answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    };
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // The panes are cleared a while after a run ends; keep what they showed for the checks.
    QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, [this] {
      if (!window_->consolePane()->toPlainText().isEmpty()) console_ = window_->consolePane()->toPlainText().toStdString();
    });
    QObject::connect(window_->debugPane(), &QPlainTextEdit::textChanged, [this] {
      if (!window_->debugPane()->toPlainText().isEmpty()) debug_ = window_->debugPane()->toPlainText().toStdString();
    });
  }
  void TearDown() override {
    views_.stop();
    WindowTest::TearDown();
    views_.release();
  }

  void writeProject(const fs::path& dir) {
    writeFile(dir / "Walk.zan",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Walk") + param("Startup", "Window") +
                  param("Compile", "Debug") + param("JVM Options", "-Dzantro.test.click=Command1") +
                  "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Dialog1.jsrc\"/>"
                  "<File Name=\"Counter.jsrc\"/></Project>\n");
    writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
    writeFile(dir / "Counter.jsrc", ide::test::sourceXml("Counter", "Class", kCounter));
    writeFile(dir / "Form1.jsrc",
              designed("Form1", "Form", "VB/Form", kForm,
                       control("VB/CommandButton", "Command1", param("Caption", "Bump"), 10) +
                           control("VB/Label", "Label1", param("Caption", "Count"), 40) +
                           control("VB/Label", "Label2", param("Caption", "Ticks"), 70) +
                           control("VB/TextBox", "Text1", param("Text", ""), 100) +
                           control("VB/Timer", "Timer1", param("Interval", "100") + param("Enabled", "True"), 130)));
    writeFile(dir / "Dialog1.jsrc", designed("Dialog1", "Dialog", "VB/Dialog", kDialog,
                                             control("VB/CommandButton", "Command1", param("Caption", "OK"), 10)));
  }

  // The file's code, as the explorer's "View Code" on its entry shows it.
  void show(jSourceFile* file) {
    auto found = window_->explorer()->tree()->findItems(QString::fromStdString(file->Name()),
                                                        Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << file->Name();
    window_->explorer()->tree()->setCurrentItem(found.front());
    window_->explorer()->action(ide::EXP_CODE_VIEW)->trigger();
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == file && code_->isVisible(); }, 3000));
  }
  Scin& scin() { return code_->scintilla(); }
  // Show Stacktrace as the user opens it (Ctrl+L) and closes it (Escape): the lines it lists once filled;
  // `seen` looks at the window before it closes.
  std::vector<std::string> stackTraceByKeys(const std::function<void(StackTraceWindow&)>& seen = {}) {
    std::vector<std::string> listed;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* window = qobject_cast<StackTraceWindow*>(QApplication::activeModalWidget());
      if (!window || !window->isVisible() || window->lines().empty()) return;
      closer.stop();
      listed = window->lines();
      if (seen) seen(*window);
      QTest::keyClick(window, Qt::Key_Escape);
    });
    closer.start(20);
    press(Qt::Key_L, Qt::ControlModifier);
    return listed;
  }
  // A key as the user presses it: it goes where the keyboard focus is.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
    QTest::keyClick(target, Qt::Key(key), modifiers);
  }
  void type(const QString& text) {
    for (QChar c : text) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
      QTest::keyClicks(target, QString(c));
      QTest::qWait(5);
    }
  }
  // Opens the list and clicks the entry, as a user does with the mouse.
  void pick(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }, 2000));
    // The list ignores a release that comes within a double click's time of its opening.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QRect entry = list->visualRect(box->model()->index(i, 0));
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }, 2000));
  }
  // The caret to the start of a line (1-based) with a click into the code.
  void clickLine(int line) {
    scin().gotoLine(line - 1);
    scin().setFocus();
  }
  // The number of stops the program has made in this run.
  uint64_t stops() const { return debugger_->getJDWPVM() ? debugger_->getJDWPVM()->myStopCount : 0; }
  // Waits for a stop after the given count, shown at the class's line.
  bool waitForBreak(const std::string& cls, int line, uint64_t after) {
    return waitFor([&] {
      return stops() > after && window_->runState() == 1 && debugger_->LastDebugClassName == cls &&
             debugger_->LastDebugLine == line;
    });
  }
  std::string status() const { return window_->statusText(1).toStdString(); }
  std::string story() const {
    std::string s = "status: " + status() + "\n--- debug\n" + debug_ + "\n--- console\n" + console_;
    for (const std::string& m : messages_) s += "\n--- message " + m;
    return s;
  }

  test::DebuggerViews views_;
  std::unique_ptr<editor::CodeEdit>& code_ = views_.code;
  std::unique_ptr<zDebugger>& debugger_ = views_.debugger;
  std::string console_, debug_;
  std::vector<int> answers_;
};

TEST_F(DebugWalkthrough, aUserDebugsAWindowedProjectChangesCodeWhileStoppedStopsAndGoesOnAndPicksAnEvent) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "walk";
  writeProject(dir);
  ASSERT_TRUE(openProject(dir / "Walk.zan"));
  jSourceFile* counter = getProject()->getSourceFile("Counter");
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(counter && form);

  // A breakpoint in the class's method with Ctrl+B, then F5: the program's button (clicked as the form
  // loads) calls Bump, and the debugger stops there.
  show(counter);
  clickLine(kBumpLine);
  press(Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(counter->getBreakpoints(), std::vector<int32_t>{kBumpLine});
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Counter", kBumpLine, 0)) << story();
  EXPECT_EQ(code_->currentSourceFile(), counter);

  // While stopped: "+ 1" becomes "+ 10" in the class, and the form prints another word.
  const std::string text = scin().getText().toStdString();
  scin().setSel(int(text.find("Count + 1")) + 8, 1);
  scin().setFocus();
  type("10");
  ASSERT_TRUE(waitFor([&] { return counter->Source.find("Count = Count + 10") != std::string::npos; }, 3000));
  show(form);
  const std::string formText = scin().getText().toStdString();
  scin().setSel(int(formText.find("\"count=\"")) + 1, 5);
  type("total");
  ASSERT_TRUE(waitFor([&] { return form->Source.find("\"total=\"") != std::string::npos; }, 3000)) << form->Source;

  // F5: told once that the change is applied by calling again (OK), and no restart question: both classes
  // are replaced, Bump is called again and stops at its breakpoint.
  messages_.clear();
  answer_ = ID_OK;
  uint64_t before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Counter", kBumpLine, before)) << story();
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_NE(messages_[0].find("run a second time"), std::string::npos) << messages_[0];
  EXPECT_FALSE(getProject()->SomeFilesNotInCache);

  // The breakpoint off and F5: the running program counts with the new line and prints the new word.
  show(counter);
  clickLine(kBumpLine);
  press(Qt::Key_B, Qt::ControlModifier);
  ASSERT_TRUE(counter->getBreakpoints().empty());
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return console_.find("total=10") != std::string::npos; })) << story();
  EXPECT_EQ(console_.find("count="), std::string::npos) << story();
  EXPECT_EQ(console_.find("total=1\n"), std::string::npos) << story();
  EXPECT_EQ(messages_.size(), 1u) << story();

  // The form idles on its timer. Stop halts it in the timer's procedure; F5 then lets it run on: no stop
  // follows, however long it runs. Stop halts at the next line any thread runs, so it waits until the
  // timer has ticked for a second: by then main has long returned from its last line. The window shows
  // the program running once the VM has answered the Resume, which may come after the program's first
  // output.
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 2; })) << story();
  ASSERT_TRUE(waitFor([&] { return console_.find("idle") != std::string::npos; })) << story();
  before = stops();
  // The Stop button is enabled a moment after the program runs on.
  ASSERT_TRUE(waitFor([&] { return window_->action(ide::CMD_STOP)->isEnabled(); }, 3000));
  press(Qt::Key_Pause, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return stops() > before && window_->runState() == 1; })) << story();
  const int stopLine = debugger_->LastDebugLine;
  EXPECT_EQ(debugger_->LastDebugClassName, "Form1") << story();
  EXPECT_TRUE(stopLine >= kTimerFirst && stopLine <= kTimerLast) << stopLine;
  EXPECT_EQ(status(), "Stop: stopped in Form1 at line " + std::to_string(stopLine));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 2; }, 5000)) << story();
  EXPECT_FALSE(waitFor([&] { return window_->runState() != 2; }, 1500)) << "stopped again at line "
                                                                         << debugger_->LastDebugLine << "\n" << story();
  EXPECT_EQ(status(), "Start: the program runs");

  // Stopped once more, Cancel ends the run: the status bar says so, also while another file is edited.
  ASSERT_TRUE(waitFor([&] { return window_->action(ide::CMD_STOP)->isEnabled(); }, 3000));
  before = stops();
  press(Qt::Key_Pause, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return stops() > before && window_->runState() == 1; })) << story();
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  EXPECT_EQ(status(), "The program has ended");
  show(counter);
  clickLine(3);
  type("' kept");
  ASSERT_TRUE(waitFor([&] { return counter->Source.find("' kept") != std::string::npos; }, 3000));
  EXPECT_EQ(status(), "The program has ended");

  // The code bar: Text1 in the object list, then its Change() event (the entry the list shows first) in
  // the procedure list; the procedure is made with the caret in its body, and what is typed next goes
  // into the code, not into the list.
  show(form);
  editor::CodeEditCombo& bar = code_->objectBar();
  QTest::qWait(80);
  pick(bar.objects(), "Text1");
  if (HasFatalFailure()) return;
  QTest::qWait(80);
  pick(bar.methods(), "Change()");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitFor([&] { return scin().hasFocus() || scin().isAncestorOf(QApplication::focusWidget()); }, 2000));
  type("Label2.Caption = 1");
  QTest::qWait(100);
  press(Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return form->Source.find("Label2.Caption = 1") != std::string::npos; }, 3000))
      << form->Source;
  EXPECT_NE(form->Source.find("Public Sub Text1_Change()\r\n   Label2.Caption = 1"), std::string::npos) << form->Source;
  EXPECT_EQ(form->Source.find("LostFocus"), std::string::npos) << form->Source;
}


// The form of the stepping walk: its button counts, prints with Debug.Print, calls a procedure of the form
// and has a class raise an event, whose handler begins with a Debug.Print; its check box fails.
const char* kStepForm =
    "Private WithEvents ticker As Ticker\r\n"                    // 1
    "Private clicks As Long\r\n"                                 // 2
    "\r\n"                                                       // 3
    "Private Sub Form_Load()\r\n"                                // 4
    "   Set ticker = New Ticker\r\n"                             // 5
    "End Sub\r\n"                                                // 6
    "\r\n"                                                       // 7
    "Public Sub Command1_Click()\r\n"                            // 8
    "   clicks = clicks + 1\r\n"                                 // 9: the breakpoint
    "   Debug.Print \"before call \" & clicks\r\n"               // 10
    "   Label1.Caption = MakeText(Text1.Text)\r\n"               // 11
    "   List1.AddItem Label1.Caption\r\n"                        // 12
    "   ticker.Fire(clicks)\r\n"                                 // 13
    "End Sub\r\n"                                                // 14
    "\r\n"                                                       // 15
    "Private Function MakeText(ByVal s As String) As String\r\n" // 16
    "   MakeText = \"text \" & s & clicks\r\n"                   // 17
    "End Function\r\n"                                           // 18
    "\r\n"                                                       // 19
    "Private Sub ticker_Tick(ByVal n As Long)\r\n"               // 20
    "   Debug.Print \"tick \" & n\r\n"                           // 21: the breakpoint
    "   System.out.println(\"ticked \" & n)\r\n"                 // 22
    "End Sub\r\n"                                                // 23
    "\r\n"                                                       // 24
    "Private Sub Check1_Click()\r\n"                             // 25
    "   Timer1.Enabled = True\r\n"                               // 26
    "   Divide()\r\n"                                            // 27
    "   System.out.println(\"after the call\")\r\n"              // 28
    "End Sub\r\n"                                                // 29
    "\r\n"                                                       // 30
    "Private Sub Timer1_Timer()\r\n"                             // 31
    "   Timer1.Enabled = False\r\n"                              // 32
    "   System.err.println(\"goes on\")\r\n"                     // 33
    "End Sub\r\n"                                                // 34
    "\r\n"                                                       // 35
    "Private Sub Divide()\r\n"                                   // 36
    "   Dim d As Long\r\n"                                       // 37
    "   d = 10 \\ (clicks - clicks)\r\n"                         // 38
    "End Sub\r\n";                                               // 39
constexpr int kClickLine = 9, kPrintLine = 10, kTickLine = 21, kFailLine = 38;

const char* kTicker =
    "Public Event Tick(ByVal n As Long)\r\n"
    "\r\n"
    "Public Sub Fire(ByVal n As Long)\r\n"
    "   RaiseEvent Tick(n)\r\n"
    "End Sub\r\n";

// F8 over a Debug.Print line ends on the next line, in a button's handler and in the handler of a class's
// event; the next click stops at the breakpoint again; each stop after a click in the program's window
// gives the keys to the code view at once; an error in a procedure a check box's Click calls stops with the
// language's error text, and after F5 the program goes on as it does outside the IDE, without a Java trace,
// but without the rest of that Click: the IDE's runs have no handlers of their own in procedures.
TEST_F(DebugWalkthrough, everyStepEndsOnTheNextLineAndAnErrorInAnEventReadsAsTheLanguagesAndTheProgramGoesOn) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "steps";
  writeFile(dir / "Steps.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Steps") +
                param("Startup", "Window") + param("Compile", "Debug") +
                param("JVM Options", "-Dzantro.test.click=Command1,Command1,Check1") +
                "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Ticker.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Ticker.jsrc", ide::test::sourceXml("Ticker", "Class", kTicker));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form", kStepForm,
                     control("VB/CommandButton", "Command1", param("Caption", "Go"), 10) +
                         control("VB/TextBox", "Text1", param("Text", "abc"), 40) +
                         control("VB/Label", "Label1", param("Caption", "Label1"), 70) +
                         control("VB/ListBox", "List1", "", 100) +
                         control("VB/CheckBox", "Check1", param("Caption", "Fail"), 130) +
                         control("VB/Timer", "Timer1", param("Interval", "200") + param("Enabled", "False"), 160)));
  ASSERT_TRUE(openProject(dir / "Steps.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  show(form);
  for (int line : {kClickLine, kTickLine}) {
    clickLine(line);
    press(Qt::Key_B, Qt::ControlModifier);
  }
  ASSERT_EQ(form->getBreakpoints(), (std::vector<int32_t>{kClickLine, kTickLine}));

  // The program's own window takes the keyboard when the user clicks in it; a stand-in for it here.
  QWidget program;
  program.setWindowTitle("program");
  program.resize(200, 100);
  program.show();
  const auto clickInTheProgram = [&] {
    program.activateWindow();
    return waitFor([&] { return program.isActiveWindow(); }, 3000);
  };
  // At a stop the IDE is in front and the code view has the keys.
  const auto keysGoToTheCodeView = [&] {
    return waitFor([&] {
      return window_->isActiveWindow() && QApplication::focusWidget() &&
             (QApplication::focusWidget() == &scin() || scin().isAncestorOf(QApplication::focusWidget()));
    }, 5000);
  };
  // The user was last in the project tree.
  window_->explorer()->tree()->setFocus();
  press(Qt::Key_F5);
  ASSERT_TRUE(clickInTheProgram());
  ASSERT_TRUE(waitForBreak("Form1", kClickLine, 0)) << story();
  EXPECT_TRUE(keysGoToTheCodeView()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");

  // F8 to the Debug.Print line, F8 over it: the next line, with the text in the Debug pane.
  uint64_t before = stops();
  press(Qt::Key_F8);
  ASSERT_TRUE(waitForBreak("Form1", kPrintLine, before)) << story();
  before = stops();
  press(Qt::Key_F8);
  ASSERT_TRUE(waitForBreak("Form1", kPrintLine + 1, before)) << story();
  EXPECT_EQ(status(), "Singlestep: stopped in Form1 at line " + std::to_string(kPrintLine + 1));
  EXPECT_TRUE(waitFor([&] { return debug_.find("before call 1") != std::string::npos; }, 3000)) << story();

  // F5: the class raises its event, whose handler stops on its Debug.Print line; F8 goes to the next line.
  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", kTickLine, before)) << story();
  before = stops();
  press(Qt::Key_F8);
  ASSERT_TRUE(waitForBreak("Form1", kTickLine + 1, before)) << story();
  EXPECT_TRUE(waitFor([&] { return debug_.find("tick 1") != std::string::npos; }, 3000)) << story();

  // The next click stops at the breakpoint again, and again the keys are the IDE's at once.
  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(clickInTheProgram());
  ASSERT_TRUE(waitForBreak("Form1", kClickLine, before)) << story();
  EXPECT_TRUE(keysGoToTheCodeView());
  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", kTickLine, before)) << story();
  ASSERT_TRUE(waitFor([&] { return console_.find("ticked 1") != std::string::npos; })) << story();

  // The check box's Click fails: the box leads with the language's error text, at the failing line.
  messages_.clear();
  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", kFailLine, before)) << story();
  ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 5000)) << story();
  EXPECT_EQ(messages_[0].rfind("Run-time error '11': Division by zero", 0), 0u) << messages_[0];
  // F5: the program shows its own box and goes on (its timer still runs); no Java trace reaches the Console.
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return console_.find("goes on") != std::string::npos; })) << story();
  EXPECT_EQ(console_.find("Exception in thread"), std::string::npos) << story();
  EXPECT_EQ(console_.find("\tat "), std::string::npos) << story();
  EXPECT_EQ(console_.find("after the call"), std::string::npos) << story();
  EXPECT_EQ(window_->runState(), 2) << story();
}

// A Timer goes on firing after an error that no handler caught in its event: F5 at the stop, the program
// shows its own message, and the ticks go on.
TEST_F(DebugWalkthrough, aTimerGoesOnFiringAfterAnErrorInItsEvent) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "ticks";
  writeFile(dir / "Ticks.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Ticks") +
                                   param("Startup", "Window") + param("Compile", "Debug") +
                                   "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form",
                     "Private ticks As Long\r\n"                                     // 1
                     "\r\n"                                                          // 2
                     "Private Sub Timer1_Timer()\r\n"                                // 3
                     "   Dim d As Long\r\n"                                          // 4
                     "   ticks = ticks + 1\r\n"                                      // 5
                     "   System.out.println(\"tick \" & ticks)\r\n"                  // 6
                     "   If ticks = 3 Then d = 10 \\ (ticks - ticks)\r\n"           // 7
                     "End Sub\r\n",                                                  // 8
                     control("VB/Timer", "Timer1", param("Interval", "50") + param("Enabled", "True"), 10)));
  ASSERT_TRUE(openProject(dir / "Ticks.zan"));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 7, 0)) << story();
  ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 5000)) << story();
  EXPECT_EQ(messages_[0].rfind("Run-time error '11': Division by zero", 0), 0u) << messages_[0];
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return console_.find("tick 6") != std::string::npos; })) << story();
  EXPECT_EQ(window_->runState(), 2) << story();
}

// A windowed project of a module and a form with a timer of the given interval, its code given.
fs::path writeTimerProject(const fs::path& dir, const std::string& module, const std::string& form, int interval) {
  writeFile(dir / "Timed.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Timed") +
                                   param("Startup", "Window") + param("Compile", "Debug") +
                                   "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", module));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form", form,
                     control("VB/Timer", "Timer1",
                             param("Interval", std::to_string(interval)) + param("Enabled", "True"), 10)));
  return dir / "Timed.zan";
}

// The last number the Console shows after the word ("main 4000" gives 4000), -1 when none.
long lastNumberAfter(const std::string& console, const std::string& word) {
  const size_t at = console.rfind(word + " ");
  return at == std::string::npos ? -1 : std::atol(console.c_str() + at + word.size() + 1);
}

// A stop reached while the keys stayed in the code view puts the caret on the stop's line, before its
// word, wherever it stood before F5; the user who clicked into the code while the program ran keeps the
// caret there, and what they type lands where they clicked.
TEST_F(DebugWalkthrough, aStopPutsTheCaretOnItsLineUnlessTheUserClickedIntoTheCodeWhileItRan) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const std::string formCode =
      "Private ticks As Long\r\n"           // 1
      "\r\n"                                // 2
      "Private Sub Timer1_Timer()\r\n"      // 3
      "   ticks = ticks + 1\r\n"            // 4
      "   If ticks = 15 Then\r\n"           // 5
      "      Stop\r\n"                      // 6
      "   End If\r\n"                       // 7
      "End Sub\r\n";                        // 8
  ASSERT_TRUE(openProject(writeTimerProject(folder_ / "caret", kModule, formCode, 100)));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  show(form);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const int stopWord = int(formCode.find("Stop\r\n"));
  const int clickedAt = int(formCode.find("ticks = ticks"));
  for (bool clicked : {false, true}) {
    SCOPED_TRACE(clicked ? "clicked into the code while it ran" : "the keys left in the code");
    scin().setFocus();
    scin().gotoPos(int(std::string("Private ticks As Long").size()));
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 2; }, 30000)) << story();
    if (clicked) {
      QTest::mouseClick(scin().getSCIHandle()->viewport(), Qt::LeftButton, {},
                        QPoint(scin().getPointXFromPos(clickedAt) + 1, scin().getPointYFromPos(clickedAt) + 3));
      ASSERT_EQ(scin().getCurrentPos(), clickedAt);
    }
    ASSERT_TRUE(waitForBreak("Form1", 6, 0)) << story();
    const int caret = clicked ? clickedAt : stopWord;
    EXPECT_EQ(scin().getCurrentPos(), caret);
    type("q");
    std::string expected = formCode;
    expected.insert(size_t(caret), "q");
    EXPECT_TRUE(waitFor([&] { return form->Source == expected; }, 5000)) << form->Source;
    press(Qt::Key_Backspace);
    EXPECT_TRUE(waitFor([&] { return form->Source == formCode; }, 5000)) << form->Source;
    window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  }
}

// main goes on with a loop whose procedure handles its own errors, while the form's timer raises one that
// nothing handles. The stop in the timer's event holds the whole program: main's count stays where it
// stood; after F5 the status says that the program runs, and main counts on.
TEST_F(DebugWalkthrough, aStopInAnEventHoldsMainThatHandlesItsOwnErrors) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  ASSERT_TRUE(openProject(writeTimerProject(folder_ / "held",
      "Public Form1 As New Form1\r\n"                              // 1
      "Public count As Long\r\n"                                   // 2
      "\r\n"                                                       // 3
      "Private Function Parse(ByVal s As String) As Long\r\n"      // 4
      "   On Error GoTo bad\r\n"                                   // 5
      "   Parse = CLng(s)\r\n"                                     // 6
      "   Exit Function\r\n"                                       // 7
      "bad:\r\n"                                                   // 8
      "   Parse = -1\r\n"                                          // 9
      "End Function\r\n"                                           // 10
      "\r\n"                                                       // 11
      "Public Sub main(ByJava args() As String)\r\n"               // 12
      "   Form1.SetDefaultClose()\r\n"                             // 13
      "   Form1.Show()\r\n"                                        // 14
      "   Do\r\n"                                                  // 15
      "      If Parse(\"x\") = -1 Then count = count + 1\r\n"      // 16
      "      If count Mod 500 = 0 Then System.out.println(\"main \" & count)\r\n"  // 17
      "   Loop\r\n"                                                // 18
      "End Sub\r\n",                                               // 19
      "Private ticks As Long\r\n"                                  // 1
      "\r\n"                                                       // 2
      "Private Sub Timer1_Timer()\r\n"                             // 3
      "   Dim d As Long\r\n"                                       // 4
      "   ticks = ticks + 1\r\n"                                   // 5
      "   System.out.println(\"tick \" & ticks)\r\n"               // 6
      "   If ticks = 3 Then d = 10 \\ (ticks - ticks)\r\n"        // 7
      "End Sub\r\n",                                               // 8
      200)));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 7, 0)) << story();
  EXPECT_EQ(status(), "Stopped in Form1 at line 7") << story();
  ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 5000)) << story();
  const std::string count = debugger_->getValue("count");
  ASSERT_EQ(count.rfind("count: #", 0), 0u) << count << "\n" << story();
  // Held, the count reads the same however long it is looked at.
  EXPECT_FALSE(waitFor([&] { return debugger_->getValue("count") != count; }, 1000))
      << count << " became " << debugger_->getValue("count") << "\n" << story();
  EXPECT_EQ(window_->runState(), 1) << story();
  window_->consolePane()->flush();
  const long atTheStop = lastNumberAfter(console_, "main");
  press(Qt::Key_F5);
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 2; }, 5000)) << story();
  EXPECT_EQ(status(), "Start: the program runs") << story();
  EXPECT_TRUE(waitFor([&] { return lastNumberAfter(console_, "main") > atTheStop + 1000; })) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("tick 5") != std::string::npos; })) << story();
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// Two errors nothing handles at nearly the same moment, in main and in the form's 30 ms timer: each is a
// stop of its own, with its box and its line, one after the other; after the last F5 the program goes on
// (the timer ticks on) and says that it runs.
TEST_F(DebugWalkthrough, twoErrorsAtOnceAreTwoStopsOneAfterTheOther) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  ASSERT_TRUE(openProject(writeTimerProject(folder_ / "twice",
      "Import java#lang#Thread\r\n"                                // 1
      "Public Form1 As New Form1\r\n"                              // 2
      "\r\n"                                                       // 3
      "Public Sub main(ByJava args() As String)\r\n"               // 4
      "   Dim d As Long\r\n"                                       // 5
      "   Form1.SetDefaultClose()\r\n"                             // 6
      "   Form1.Show()\r\n"                                        // 7
      "   Do While Form1.ticks < 2\r\n"                            // 8
      "      Thread.sleep(1)\r\n"                                  // 9
      "   Loop\r\n"                                                // 10
      "   d = 10 \\ (d - d)\r\n"                                   // 11
      "End Sub\r\n",                                               // 12
      "Public ticks As Long\r\n"                                   // 1
      "\r\n"                                                       // 2
      "Private Sub Timer1_Timer()\r\n"                             // 3
      "   Dim d As Long\r\n"                                       // 4
      "   ticks = ticks + 1\r\n"                                   // 5
      "   System.out.println(\"tick \" & ticks)\r\n"               // 6
      "   If ticks = 2 Then d = 10 \\ (ticks - ticks)\r\n"        // 7
      "End Sub\r\n",                                               // 8
      30)));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return !messages_.empty() && window_->runState() == 1; }, 30000)) << story();
  // The stops of this run counted from the first.
  const uint64_t first = stops();
  std::set<std::string> stoppedAt;
  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    ASSERT_TRUE(waitFor([&] { return stops() == first + uint64_t(stop - 1) && window_->runState() == 1 &&
                                     messages_.size() == size_t(stop); }, 20000)) << story();
    const std::string at = debugger_->LastDebugClassName + ":" + std::to_string(debugger_->LastDebugLine);
    EXPECT_TRUE(at == "Module1:11" || at == "Form1:7") << at << "\n" << story();
    stoppedAt.insert(at);
    EXPECT_EQ(status(), "Stopped in " + debugger_->LastDebugClassName + " at line " +
                            std::to_string(debugger_->LastDebugLine)) << story();
    EXPECT_EQ(messages_.back().rfind("Run-time error '11': Division by zero", 0), 0u) << messages_.back();
    // The stop stays one: no further box or stop comes while it is shown.
    EXPECT_FALSE(waitFor([&] { return stops() > first + uint64_t(stop - 1) || messages_.size() > size_t(stop); }, 500))
        << story();
    press(Qt::Key_F5);
  }
  EXPECT_EQ(stoppedAt.size(), 2u) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("tick 8") != std::string::npos; })) << story();
  EXPECT_EQ(stops(), first + 1) << story();
  EXPECT_EQ(messages_.size(), 2u) << story();
  EXPECT_EQ(window_->runState(), 2) << story();
  EXPECT_EQ(status(), "Start: the program runs") << story();
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// A timer that raises an error nothing handles at every tick, every 10 ms: each F5 goes on to the next
// stop at the same line, in the language's words, and the program's own message; no Java trace reaches the
// Console.
TEST_F(DebugWalkthrough, aTimerFailingEveryTenMillisecondsStopsEachTimeWithoutAJavaTrace) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  ASSERT_TRUE(openProject(writeTimerProject(folder_ / "often",
      "Public Form1 As New Form1\r\n"
      "\r\n"
      "Public Sub main(ByJava args() As String)\r\n"
      "   Form1.SetDefaultClose()\r\n"
      "   Form1.Show()\r\n"
      "End Sub\r\n",
      "Import java#util#ArrayList\r\n"                             // 1
      "Private ticks As Long\r\n"                                  // 2
      "\r\n"                                                       // 3
      "Private Sub Timer1_Timer()\r\n"                             // 4
      "   Dim l As New ArrayList\r\n"                              // 5
      "   ticks = ticks + 1\r\n"                                   // 6
      "   System.out.println(\"tick \" & ticks)\r\n"               // 7
      "   System.out.println(l.get(3))\r\n"                        // 8
      "End Sub\r\n",                                               // 9
      10)));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return !messages_.empty() && window_->runState() == 1; }, 30000)) << story();
  const uint64_t first = stops();
  for (int stop = 1; stop <= 4; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    ASSERT_TRUE(waitFor([&] { return stops() == first + uint64_t(stop - 1) && window_->runState() == 1 &&
                                     messages_.size() == size_t(stop); }, 20000)) << story();
    EXPECT_EQ(debugger_->LastDebugClassName + ":" + std::to_string(debugger_->LastDebugLine), "Form1:8") << story();
    EXPECT_EQ(messages_.back().rfind("Run-time error '9': Subscript out of range", 0), 0u) << messages_.back();
    EXPECT_EQ(status(), "Stopped in Form1 at line 8") << story();
    press(Qt::Key_F5);
  }
  ASSERT_TRUE(waitFor([&] { return stops() == first + 4 && window_->runState() == 1; }, 20000)) << story();
  window_->consolePane()->flush();
  for (const char* javaWords : {"java", "Exception", "Error", "\tat ", "Form1.jsrc"})
    EXPECT_EQ(console_.find(javaWords), std::string::npos) << javaWords << "\n" << story();
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// Stopped in the handler of a class's event, raised from a button's Click: Show Stacktrace (Ctrl+L) lists the
// program's three procedures in the language's words and nothing of Java, the window toolkit or the
// framework. F7 from the Click's own procedure lets the program go back to its window's wait for input:
// the status bar then says that the program runs.
TEST_F(DebugWalkthrough, theStackTraceListsTheProgramsProceduresAndAProcedureStepIntoTheWaitSaysTheProgramRuns) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "trace";
  writeFile(dir / "Trace.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Trace") +
                param("Startup", "Window") + param("Compile", "Debug") +
                param("JVM Options", "-Dzantro.test.click=Command1") +
                "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Ticker.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Ticker.jsrc", ide::test::sourceXml("Ticker", "Class", kTicker));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form", kStepForm,
                     control("VB/CommandButton", "Command1", param("Caption", "Go"), 10) +
                         control("VB/TextBox", "Text1", param("Text", "abc"), 40) +
                         control("VB/Label", "Label1", param("Caption", "Label1"), 70) +
                         control("VB/ListBox", "List1", "", 100) +
                         control("VB/CheckBox", "Check1", param("Caption", "Fail"), 130) +
                         control("VB/Timer", "Timer1", param("Interval", "200") + param("Enabled", "False"), 160)));
  ASSERT_TRUE(openProject(dir / "Trace.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  show(form);
  clickLine(kTickLine);
  press(Qt::Key_B, Qt::ControlModifier);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", kTickLine, 0)) << story();

  const std::vector<std::string> listed = stackTraceByKeys();
  EXPECT_EQ(listed, (std::vector<std::string>{"Form1.ticker_Tick(n As Long)", "Ticker.Fire(n As Long)",
                                              "Form1.Command1_Click()"}));
  // The keys are the code view's again, as they were before the window opened.
  ASSERT_TRUE(waitFor([&] {
    return window_->isActiveWindow() && QApplication::focusWidget() &&
           (QApplication::focusWidget() == &scin() || scin().isAncestorOf(QApplication::focusWidget()));
  }, 5000)) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");

  // On to the Click's last line (a breakpoint set while stopped), then F7: its procedure ends and the
  // program waits for the next event.
  constexpr int kClickEnd = 14;
  clickLine(kClickEnd);
  press(Qt::Key_B, Qt::ControlModifier);
  const uint64_t before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", kClickEnd, before)) << story();
  press(Qt::Key_F7);
  EXPECT_TRUE(waitFor([&] { return status() == "Procedurestep: the program runs"; }, 10000)) << story();
  EXPECT_EQ(window_->runState(), 2) << story();
}

// The form of the walk through the compiler's own frames and the values a Variant, an Object and a
// WithEvents variable hold: the module's New Form1 loads it, Form_Load makes a class whose constructor's
// Class_Initialize reads a property that stops, then stops itself, and calls through an optional parameter a procedure that
// raises an event whose handler catches an error.
const char* kNamesForm =
    "Private WithEvents src As Source\r\n"                       // 1
    "Private made As Maker\r\n"                                  // 2
    "Private Sub Form_Load()\r\n"                                // 3
    "   Dim vc As Variant\r\n"                                   // 4
    "   Dim o As Object\r\n"                                     // 5
    "   Dim held(1) As Variant\r\n"                              // 6
    "   Dim vs As Variant\r\n"                                   // 7
    "   Set vc = Check1\r\n"                                     // 8
    "   Set o = Check1\r\n"                                      // 9
    "   Set held(0) = Check1\r\n"                                // 10
    "   Set src = New Source\r\n"                                // 11
    "   Set vs = src\r\n"                                        // 12
    "   Set made = New Maker(1)\r\n"                             // 13
    "   System.out.println(vc)\r\n"                              // 14
    "   Stop\r\n"                                                // 15: the second stop
    "   src.Fire()\r\n"                                          // 16
    "End Sub\r\n"                                                // 17
    "\r\n"                                                       // 18
    "Private Sub src_Ping(ByVal n As Long)\r\n"                  // 19
    "   On Error GoTo Fail\r\n"                                  // 20
    "   Dim d As Long\r\n"                                       // 21
    "   d = 10 \\ (n - n)\r\n"                                   // 22
    "   Exit Sub\r\n"                                            // 23
    "Fail:\r\n"                                                  // 24
    "   System.out.println(Err.getMessage())\r\n"               // 25
    "   Stop\r\n"                                                // 26: the third stop
    "End Sub\r\n";                                               // 27
constexpr int kNamesLoadStop = 15, kNamesHandlerStop = 26;

const char* kNamesSource =
    "Public Event Ping(ByVal n As Long)\r\n"                     // 1
    "\r\n"                                                       // 2
    "Public Sub Fire(Optional ByVal n As Long = 1)\r\n"          // 3
    "   RaiseEvent Ping(n)\r\n"                                  // 4
    "End Sub\r\n";                                               // 5

const char* kNamesMaker =
    "Private shown As Long\r\n"                                  // 1
    "\r\n"                                                       // 2
    "Private Sub Class_Initialize()\r\n"                         // 3
    "   shown = shown + Twice\r\n"                               // 4
    "End Sub\r\n"                                                // 5
    "\r\n"                                                       // 6
    "Public Property Get Twice() As Long\r\n"                    // 7
    "   Stop\r\n"                                                // 8: the first stop
    "   Twice = 2\r\n"                                           // 9
    "End Property\r\n"                                           // 10
    "\r\n"                                                       // 11
    "Public Sub Maker(ByVal start As Long)\r\n"                  // 12
    "   shown = start\r\n"                                       // 13
    "End Sub\r\n"                                                // 14
    "\r\n"                                                       // 15
    "Public Property Get Broken() As Long\r\n"                   // 16
    "   Broken = 10 \\ (shown - shown)\r\n"                      // 17
    "End Property\r\n";                                          // 18
constexpr int kNamesPropertyStop = 8;

// The procedures a source declares (Sub, Function, Property), by name: all a trace may name.
std::set<std::string> declaredProcedures(const std::string& source) {
  std::set<std::string> names;
  static const std::regex declaration(R"((?:Sub|Function|Property Get|Property Let|Property Set) +([A-Za-z_][A-Za-z0-9_]*))");
  for (std::sregex_iterator i(source.begin(), source.end(), declaration), end; i != end; ++i) names.insert((*i)[1]);
  return names;
}

// Show Stacktrace lists the program's own procedures and nothing the compiler made around them (a class's
// constructor and static start, a form's set-up, the initialiser of its variables, the overload of an
// optional parameter, the connector of a WithEvents variable), at every stop of a walk through all of
// them; the window shows no waiting sign once it has filled. Hovered, a Variant, an Object and an array
// element holding a control show the control as a control variable does, a WithEvents variable (and a
// Variant holding it) its class's name, and the caught error its number and text.
TEST_F(DebugWalkthrough, theTraceAndTheValuesNameOnlyWhatTheProgramWrote) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "names";
  writeFile(dir / "Names.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Names") +
                param("Startup", "Window") + param("Compile", "Debug") +
                "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Source.jsrc\"/>"
                "<File Name=\"Maker.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Source.jsrc", ide::test::sourceXml("Source", "Class", kNamesSource));
  writeFile(dir / "Maker.jsrc", ide::test::sourceXml("Maker", "Class", kNamesMaker));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form", kNamesForm,
                     control("VB/CheckBox", "Check1", param("Caption", "On") + param("Value", "1"), 10)));
  ASSERT_TRUE(openProject(dir / "Names.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  show(form);
  std::set<std::string> written;
  for (const char* source : {kModule, kNamesForm, kNamesSource, kNamesMaker}) written.merge(declaredProcedures(source));

  // Show Stacktrace as the user opens it, the lines it lists once filled.
  auto trace = [&]() -> std::vector<std::string> {
    bool waitShown = true;
    const std::vector<std::string> listed = stackTraceByKeys([&](StackTraceWindow& window) {
      // Not even hidden, where a screen reader still finds it.
      waitShown = false;
      for (QLabel* label : window.findChildren<QLabel*>()) waitShown |= label->text().startsWith("Wait");
    });
    EXPECT_FALSE(waitShown) << "the window still says it waits";
    for (const std::string& line : listed) {
      SCOPED_TRACE(line);
      static const std::regex procedure(R"(^(Module1|Form1|Source|Maker)\.([A-Za-z_][A-Za-z0-9_]*)\(.*\)( As \w+)?$)");
      std::smatch m;
      EXPECT_TRUE(std::regex_match(line, m, procedure));
      EXPECT_TRUE(m.size() == 4 && written.count(m[2]) == 1) << "not a procedure of the program";
      EXPECT_EQ(line.find('$'), std::string::npos);
    }
    return listed;
  };

  uint64_t before = 0;
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Maker", kNamesPropertyStop, before)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Maker.Twice() As Long", "Maker.Class_Initialize()",
                                               "Maker.Maker(start As Long)", "Form1.Form_Load()"}));

  before = stops();
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak("Form1", kNamesLoadStop, before)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Form1.Form_Load()"}));
  // What the program printed of the Variant is the check box's value, as the debugger shows it.
  EXPECT_TRUE(waitFor([&] { return console_.find("1\n") != std::string::npos; }, 5000)) << story();
  EXPECT_EQ(debugger_->getValue("vc"), "vc: #CheckBox: Value = 1#");
  EXPECT_EQ(debugger_->getValue("o"), "o: #CheckBox: Value = 1#");
  EXPECT_EQ(debugger_->getValue("held"), "held: #Variant(0 To 1): CheckBox: Value = 1, Empty#");
  EXPECT_EQ(debugger_->getValue("vs"), "vs: #Source#");
  EXPECT_TRUE(std::regex_match(debugger_->getValue("src"), std::regex(R"(src: #Type: Source - ObjID: \d+#)")))
      << debugger_->getValue("src");
  // A property whose Get fails shows its error as the program's message writes it.
  const std::string broken = debugger_->getValue("made.Broken");
  EXPECT_EQ(broken.substr(0, broken.find('\r')), "#made.Broken: Run-time error '11': Division by zero#") << broken;

  before = stops();
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak("Form1", kNamesHandlerStop, before)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Form1.src_Ping(n As Long)", "Source.Fire([n As Long = 1])",
                                               "Form1.Form_Load()"}));
  EXPECT_TRUE(waitFor([&] { return console_.find("Division by zero") != std::string::npos; }, 5000)) << story();
  EXPECT_EQ(debugger_->getValue("Err"), "Err: #Run-time error '11': Division by zero#");

  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// The form of the walk through procedures kept apart from the window's own: Form_Load calls the form's
// setSize, setLocation and getTitle, spelt like methods its window has from Java, and a Property Let of a class;
// each stops inside.
const char* kApartForm =
    "Import java#util#HashMap\r\n"                               // 1
    "Private t As Thing\r\n"                                     // 2
    "Private Sub Form_Load()\r\n"                                // 3
    "   Dim hm As New HashMap\r\n"                               // 4
    "   Dim es As Object\r\n"                                    // 5
    "   hm.put(\"k\", 1)\r\n"                                    // 6
    "   Set es = hm.entrySet()\r\n"                              // 7
    "   Set t = New Thing\r\n"                                   // 8
    "   setSize 320, 220\r\n"                                    // 9
    "   setLocation 5, 6\r\n"                                           // 10
    "   System.out.println(getTitle())\r\n"                      // 11
    "   t.Value = 7\r\n"                                         // 12
    "   Stop\r\n"                                                // 13: the last stop
    "End Sub\r\n"                                                // 14
    "Public Sub setSize(ByVal w As Integer, ByVal h As Integer)\r\n"  // 15
    "   Static calls As Long\r\n"                                // 16
    "   calls = calls + 1\r\n"                                   // 17
    "   Stop\r\n"                                                // 18: the first stop
    "End Sub\r\n"                                                // 19
    "Public Sub setLocation(ByVal x As Integer, ByVal y As Integer)\r\n"     // 20
    "   Stop\r\n"                                                // 21
    "End Sub\r\n"                                                // 22
    "Public Function getTitle() As String\r\n"                   // 23
    "   getTitle = \"own\"\r\n"                                  // 24
    "   Stop\r\n"                                                // 25
    "End Function\r\n";                                          // 26

const char* kApartThing =
    "Private mValue As Long\r\n"                                 // 1
    "Public Property Let Value(ByVal v As Long)\r\n"             // 2
    "   mValue = v\r\n"                                          // 3
    "   Stop\r\n"                                                // 4
    "End Property\r\n"                                           // 5
    "Public Property Get Value() As Long\r\n"                    // 6
    "   Value = mValue\r\n"                                      // 7
    "End Property\r\n";                                          // 8

// Stopped inside each of a form's procedures spelt like a method of its window (setSize, setLocation, getTitle),
// Show Stacktrace (Ctrl+L) lists it under the name the program gave it above Form_Load, and the mouse on
// its parameters and its Static local shows their values; a Property Let is listed with its parameter. An
// object Java made of a class nested in another (a HashMap's entry set) shows as that class, as the
// language writes one nested.
TEST_F(DebugWalkthrough, theTraceListsTheFormsProceduresSpeltLikeItsWindowsAndAPropertyLetWithItsParameter) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "apart";
  writeFile(dir / "Apart.zan",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Apart") +
                param("Startup", "Window") + param("Compile", "Debug") +
                "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Thing.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Thing.jsrc", ide::test::sourceXml("Thing", "Class", kApartThing));
  writeFile(dir / "Form1.jsrc", designed("Form1", "Form", "VB/Form", kApartForm, ""));
  ASSERT_TRUE(openProject(dir / "Apart.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  show(form);

  // Show Stacktrace as the user opens it, the lines it lists once filled.
  const auto trace = [&] { return stackTraceByKeys(); };

  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 18, 0)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Form1.setSize(w As Integer, h As Integer)", "Form1.Form_Load()"}));
  EXPECT_EQ(debugger_->getValue("w"), "w: #320#");
  EXPECT_EQ(debugger_->getValue("h"), "h: #220#");
  EXPECT_EQ(debugger_->getValue("calls"), "calls: #1#");

  uint64_t before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 21, before)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Form1.setLocation(x As Integer, y As Integer)", "Form1.Form_Load()"}));
  EXPECT_EQ(debugger_->getValue("y"), "y: #6#");

  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 25, before)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Form1.getTitle() As String", "Form1.Form_Load()"}));
  EXPECT_EQ(debugger_->getValue("getTitle"), "getTitle: #\"own\"#");

  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Thing", 4, before)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Thing.Value(v As Long)", "Form1.Form_Load()"}));
  EXPECT_EQ(debugger_->getValue("v"), "v: #7#");

  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 13, before)) << story();
  EXPECT_EQ(trace(), (std::vector<std::string>{"Form1.Form_Load()"}));
  // The mouse on es of line 7: the tip names the entry set's own class.
  const std::string text = scin().getText().toStdString();
  const size_t at = text.find("Set es") + 4;
  Q_EMIT scin().DWellEvent(true, int(at) + 1);
  ASSERT_TRUE(waitFor([&] { return scin().isTooltipActive(); }, 3000)) << story();
  const std::string tip = scin().shownToolTipText().toStdString();
  EXPECT_TRUE(std::regex_search(tip, std::regex(R"(^es: Type: java\.util\.HashMap\.EntrySet - ObjID: \d+)"))) << tip;
  EXPECT_TRUE(std::regex_search(debugger_->getValue("hm.entrySet"),
                                std::regex(R"(^#hm\.entrySet: Type: java\.util\.HashMap\.EntrySet - ObjID: \d+#)")))
      << debugger_->getValue("hm.entrySet");

  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// File > New Project, the applet template, and F5: the viewer the template's main makes is as large as the
// applet is designed plus its margin, read in the running program where its main has shown the viewer.
TEST_F(DebugWalkthrough, theAppletTemplatesViewerHoldsTheAppletAsDesigned) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  newProjectFromTemplate("web");
  ASSERT_TRUE(isProjectLoaded() && getProject()->getSourceFile("Applet1") && getProject()->getSourceFile("Module1"))
      << "no applet project was made";
  const fs::path saved = folder_ / "applet" / "Viewer.zan";
  window_->fileHook = [&](const std::string&, const std::string&, bool) { return std::optional<std::string>(saved.string()); };
  window_->action(ide::CMD_SAVE)->trigger();
  ASSERT_TRUE(fs::exists(saved));
  // The applet's designed size, as its saved file holds it.
  std::ifstream in(saved.parent_path() / "Applet1.jsrc");
  const std::string applet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch width, height;
  ASSERT_TRUE(std::regex_search(applet, width, std::regex(R"re(Name="Width" Value="(\d+)")re"))) << applet;
  ASSERT_TRUE(std::regex_search(applet, height, std::regex(R"re(Name="Height" Value="(\d+)")re"))) << applet;

  // A breakpoint on main's last line, after the viewer is shown.
  jSourceFile* module = getProject()->getSourceFile("Module1");
  show(module);
  const std::string text = scin().getText().toStdString();
  const size_t init = text.find("Applet1.init()");
  ASSERT_NE(init, std::string::npos) << text;
  const int line = scin().getLineFromPos(int(init)) + 1;
  scin().gotoLine(line - 1);
  window_->execute(ide::CMD_TOGGLE_BREAKPOINT);
  ASSERT_EQ(module->getBreakpoints(), std::vector<int32_t>{line});
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak("Module1", line, 0)) << story();
  const auto number = [&](const std::string& expression) {
    // "name: #500#", or "#a.b: 500#" followed by the object's own line for a member.
    const std::string shown = debugger_->getValue(expression);
    std::smatch m;
    return std::regex_search(shown, m, std::regex("^#?" + std::regex_replace(expression, std::regex("\\."), "\\.") +
                                                  ": #?(\\d+)#"))
               ? std::stoi(m[1])
               : -1;
  };
  EXPECT_EQ(number("AppletViewer.getWidth"), std::stoi(width[1]) + 100);
  EXPECT_EQ(number("AppletViewer.getHeight"), std::stoi(height[1]) + 150);
  // The applet fills the viewer: not smaller than designed.
  EXPECT_GE(number("Applet1.Width"), std::stoi(width[1]));
  EXPECT_GE(number("Applet1.Height"), std::stoi(height[1]));

  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// A console project for the walks below: the module's source, with Java output and errors in the
// language's words (no window: the program's message boxes are lines on its standard error).
fs::path writeConsoleProject(const fs::path& dir, const std::string& source) {
  writeFile(dir / "Cons.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Cons") +
                                  param("Startup", "Console") + param("Compile", "Debug") +
                                  param("JVM Options", "-Djava.awt.headless=true") +
                                  "<File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", source));
  return dir / "Cons.zan";
}

// The lines of a text file.
std::vector<std::string> fileLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ide::test::readFile(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A program stopped at its Stop statement, with an edit of its code unsaved: Exit asks to end it, then to
// save. Cancel at the second question leaves everything as it was (the program stopped at its line, the
// project open); Yes to the first and No to the second ends it where it stands: its loop runs no further
// round and writes no further line to its file.
TEST_F(DebugWalkthrough, exitWhileStoppedEndsTheProgramWhereItStandsAndCancelKeepsItStopped) {
  const fs::path dir = folder_ / "rounds";
  const fs::path out = dir / "rounds.txt";
  ASSERT_TRUE(openProject(writeConsoleProject(dir,
      "Import java#io#FileWriter\r\n"                           // 1
      "Import java#lang#System\r\n"                             // 2
      "\r\n"                                                    // 3
      "Public Sub main(ByJava args() As String)\r\n"            // 4
      "   Dim i As Long\r\n"                                    // 5
      "   Dim w As FileWriter\r\n"                              // 6
      "   For i = 1 To 100000\r\n"                              // 7
      "      w = New FileWriter(\"" + out.string() + "\", True)\r\n"  // 8
      "      w.write(\"round \" & i & System.lineSeparator())\r\n"    // 9
      "      w.close()\r\n"                                     // 10
      "      Stop\r\n"                                          // 11
      "   Next\r\n"                                             // 12
      "End Sub\r\n")));                                         // 13
  jSourceFile* module = getProject()->getSourceFile("Module1");
  ASSERT_TRUE(module);
  show(module);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 11, 0)) << story();
  ASSERT_EQ(fileLines(out), std::vector<std::string>{"round 1"});
  const qint64 pid = debugger_->handler()->getProcessID();
  ASSERT_GT(pid, 0);
  clickLine(3);
  type("' note");
  ASSERT_TRUE(waitFor([&] { return getProject()->isChanged(); }, 3000));

  answers_ = {ID_YES, ID_CANCEL};
  press(Qt::Key_Q, Qt::AltModifier);
  ASSERT_EQ(messages_.size(), 2u) << story();
  EXPECT_NE(messages_[0].find("Stop it and close the project?"), std::string::npos) << messages_[0];
  EXPECT_EQ(shutdowns_, 0);
  EXPECT_TRUE(isProjectLoaded() && getProject()->getSourceFile("Module1") == module);
  EXPECT_EQ(window_->runState(), 1) << story();
  EXPECT_TRUE(debugger_->isConnected()) << story();
  EXPECT_EQ(debugger_->LastDebugLine, 11);
  EXPECT_EQ(fileLines(out), std::vector<std::string>{"round 1"});

  messages_.clear();
  answers_ = {ID_YES, ID_NO};
  press(Qt::Key_Q, Qt::AltModifier);
  ASSERT_EQ(messages_.size(), 2u) << story();
  EXPECT_EQ(shutdowns_, 1);
  ASSERT_TRUE(waitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000)) << "JVM " << pid << " still runs";
  EXPECT_EQ(fileLines(out), std::vector<std::string>{"round 1"});
}

// An error no handler catches in main stops the run with the language's error text; after F5 the program
// ends as it does outside the IDE, with the language's message and no Java words or trace in the Console.
TEST_F(DebugWalkthrough, anErrorMainDoesNotHandleEndsTheRunWithTheLanguagesMessage) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "fails",
      "Public Sub main(ByJava args() As String)\r\n"    // 1
      "   Dim d As Long\r\n"                            // 2
      "   System.out.println(\"before\")\r\n"           // 3
      "   d = 10 \\ (d - d)\r\n"                        // 4
      "   System.out.println(\"never\")\r\n"            // 5
      "End Sub\r\n")));                                 // 6
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 4, 0)) << story();
  ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 5000)) << story();
  // The box says what the program says, and names no class of the framework.
  EXPECT_EQ(messages_[0], "Run-time error '11': Division by zero") << messages_[0];
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  window_->consolePane()->flush();
  const std::string console = window_->consolePane()->toPlainText().toStdString();
  EXPECT_EQ(console, "before\nRun-time error '11': Division by zero\n") << story();
  EXPECT_EQ(status(), "The program has ended");
}

// The parts of a program that ends before its main has begun: Gate.EndNow ends it, with a hook of Java's
// that holds the end until main has begun (a few seconds at most); Gate.WaitForTheEnd, in the start of
// main's module, returns once the end is under way, so main's first statements run while the program ends.
// Gate.EndBeforeMain has a thread of the program's own end it.
void writeEndBeforeMain(const fs::path& dir) {
  writeFile(dir / "Gate.jsrc", ide::test::sourceXml("Gate", "Module",
      "Import java#lang#Runtime\r\n"
      "Import java#lang#System\r\n"
      "Import java#lang#Thread\r\n"
      "Public ending As Boolean\r\n"
      "Public started As Boolean\r\n"
      "\r\n"
      "Public Sub EndNow()\r\n"
      "   Runtime.getRuntime().addShutdownHook(New Thread(New Holder))\r\n"
      "   System.exit(0)\r\n"
      "End Sub\r\n"
      "\r\n"
      "Public Function WaitForTheEnd() As Boolean\r\n"
      "   Do While Not ending\r\n"
      "      Thread.sleep(5)\r\n"
      "   Loop\r\n"
      "   WaitForTheEnd = True\r\n"
      "End Function\r\n"
      "\r\n"
      "Public Function EndBeforeMain() As Boolean\r\n"
      "   Dim t As Thread\r\n"
      "   Set t = New Thread(New Ender)\r\n"
      "   t.start()\r\n"
      "   EndBeforeMain = WaitForTheEnd()\r\n"
      "End Function\r\n"));
  writeFile(dir / "Holder.jsrc", ide::test::sourceXml("Holder", "Class",
      "Import java#lang#Thread\r\n"
      "Implements java#lang#Runnable\r\n"
      "\r\n"
      "Public Sub run()\r\n"
      "   Dim waited As Long\r\n"
      "   Gate.ending = True\r\n"
      "   Do While Not Gate.started And waited < 1000\r\n"
      "      Thread.sleep(5)\r\n"
      "      waited = waited + 1\r\n"
      "   Loop\r\n"
      "End Sub\r\n"));
  writeFile(dir / "Ender.jsrc", ide::test::sourceXml("Ender", "Class",
      "Implements java#lang#Runnable\r\n"
      "\r\n"
      "Public Sub run()\r\n"
      "   Gate.EndNow()\r\n"
      "End Sub\r\n"));
}
constexpr const char* kEndBeforeMainFiles = "<File Name=\"Gate.jsrc\"/><File Name=\"Holder.jsrc\"/><File Name=\"Ender.jsrc\"/>";

// A program that ends itself with System.exit ends quietly under F5, as outside the IDE: from a form's timer,
// from a button's Click and from a console program's main; also when the end comes before main has begun,
// from a Click of the form the start of main's module made or from a thread of a console program, and
// main's first statements run while it ends. No box, nothing of Java in the Console, and the status says
// that the program has ended.
TEST_F(DebugWalkthrough, aProgramThatEndsItselfEndsQuietlyFromAnEventOrMain) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const std::string windowed = kModule;
  const std::string mainBegins =
      "\r\n"
      "Public Sub main(ByJava args() As String)\r\n"
      "   System.out.println(\"main begins\")\r\n"
      "   Gate.started = True\r\n"
      "End Sub\r\n";
  // A windowed project whose button is clicked as soon as its form is made; the Click ends the program.
  auto clickProject = [&](const fs::path& dir, const std::string& module, const std::string& end,
                          const std::string& more) {
    writeFile(dir / "Click.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Click") +
                                     param("Startup", "Window") + param("Compile", "Debug") +
                                     param("JVM Options", "-Dzantro.test.click=Command1") +
                                     "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/>" + more + "</Project>\n");
    writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", module));
    writeFile(dir / "Form1.jsrc", designed("Form1", "Form", "VB/Form",
                                           "Import java#lang#System\r\n"
                                           "\r\n"
                                           "Private Sub Command1_Click()\r\n"
                                           "   System.out.println(\"clicked\")\r\n" +
                                               end + "End Sub\r\n",
                                           control("VB/CommandButton", "Command1", param("Caption", "Quit"), 10)));
    return dir / "Click.zan";
  };
  const fs::path timer = writeTimerProject(folder_ / "timer", windowed,
      "Import java#lang#System\r\n"
      "Private ticks As Long\r\n"
      "\r\n"
      "Private Sub Timer1_Timer()\r\n"
      "   ticks = ticks + 1\r\n"
      "   System.out.println(\"tick \" & ticks)\r\n"
      "   If ticks = 3 Then System.exit(0)\r\n"
      "End Sub\r\n",
      50);
  const fs::path click = clickProject(folder_ / "click", windowed, "   System.exit(0)\r\n", "");
  const fs::path console = writeConsoleProject(folder_ / "console",
      "Import java#lang#System\r\n"
      "\r\n"
      "Public Sub main(ByJava args() As String)\r\n"
      "   System.out.println(\"before\")\r\n"
      "   System.exit(0)\r\n"
      "   System.out.println(\"never\")\r\n"
      "End Sub\r\n");
  const fs::path clickFirst = clickProject(folder_ / "clickfirst",
      "Import java#lang#System\r\n"
      "Public Form1 As New Form1\r\n"
      "Public held As Boolean = Gate.WaitForTheEnd()\r\n" + mainBegins,
      "   Gate.EndNow()\r\n", kEndBeforeMainFiles);
  writeEndBeforeMain(folder_ / "clickfirst");
  const fs::path threadFirst = folder_ / "threadfirst" / "Thread.zan";
  writeFile(threadFirst, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Thread") +
                             param("Startup", "Console") + param("Compile", "Debug") +
                             param("JVM Options", "-Djava.awt.headless=true") + "<File Name=\"Module1.jsrc\"/>" +
                             kEndBeforeMainFiles + "</Project>\n");
  writeFile(folder_ / "threadfirst" / "Module1.jsrc", ide::test::sourceXml("Module1", "Module",
      "Import java#lang#System\r\n"
      "Public held As Boolean = Gate.EndBeforeMain()\r\n" + mainBegins));
  writeEndBeforeMain(folder_ / "threadfirst");
  struct Case {
    const char* name;
    fs::path project;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"timer", timer, {"tick 3"}},
      {"click", click, {"clicked"}},
      {"console", console, {"before"}},
      {"click before main", clickFirst, {"clicked", "main begins"}},
      {"thread before main", threadFirst, {"main begins"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(openProject(c.project));
    messages_.clear();
    console_.clear();
    press(Qt::Key_F5);
    const auto ended = [&] {
      return window_->runState() == 0 && !debugger_->isConnected() && status() == "The program has ended";
    };
    EXPECT_TRUE(waitFor([&] { return ended() || !messages_.empty(); }, 30000)) << story();
    EXPECT_TRUE(messages_.empty()) << story();
    if (!ended()) window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    window_->consolePane()->flush();
    for (const std::string& line : c.lines)
      EXPECT_NE(console_.find(line + "\n"), std::string::npos) << line << "\n" << story();
    for (const char* javaWords : {"java", "Exception", "Error", "Shutdown", "never"})
      EXPECT_EQ(console_.find(javaWords), std::string::npos) << javaWords << "\n" << story();
    closeProject();
  }
}

// The memory running out under F5 stops with the language's words, as the program's own message says them
// after F5; nothing names Java's error.
TEST_F(DebugWalkthrough, theMemoryRunningOutStopsWithTheLanguagesMessage) {
  const fs::path dir = folder_ / "memory";
  writeFile(dir / "Memory.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Memory") +
                                    param("Startup", "Console") + param("Compile", "Debug") +
                                    param("JVM Options", "-Djava.awt.headless=true -Xmx32m") +
                                    "<File Name=\"Module1.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module",
      "Public Sub main(ByJava args() As String)\r\n"    // 1
      "   Dim a() As Long\r\n"                          // 2
      "   System.out.println(\"before\")\r\n"           // 3
      "   ReDim a(100000000)\r\n"                       // 4
      "   System.out.println(\"never\")\r\n"            // 5
      "End Sub\r\n"));                                  // 6
  ASSERT_TRUE(openProject(dir / "Memory.zan"));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 4, 0)) << story();
  ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 5000)) << story();
  EXPECT_EQ(messages_[0], "Run-time error '7': Out of memory") << messages_[0];
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  window_->consolePane()->flush();
  EXPECT_EQ(window_->consolePane()->toPlainText().toStdString(), "before\nRun-time error '7': Out of memory\n")
      << story();
}

// An error raised in a handler's own code (after its label) is one no handler catches: in main, and in a
// procedure main called, the stop is at the handler's line that raised it, with the language's words.
TEST_F(DebugWalkthrough, anErrorRaisedInAHandlersOwnCodeStopsAtTheLineThatRaisedIt) {
  struct Case {
    const char* source;
    int line;
  };
  const Case cases[] = {
      {"Public Sub main(ByJava args() As String)\r\n"            // 1
       "   Dim z As Long\r\n"                                    // 2
       "   On Error GoTo h\r\n"                                  // 3
       "   z = 10 \\ z\r\n"                                      // 4
       "   Exit Sub\r\n"                                         // 5
       "h:\r\n"                                                  // 6
       "   System.out.println(\"handled\")\r\n"                  // 7
       "   z = 10 \\ z\r\n"                                      // 8: raises in the handler
       "End Sub\r\n",                                            // 9
       8},
      {"Public Sub main(ByJava args() As String)\r\n"            // 1
       "   Dim z As Long\r\n"                                    // 2
       "   z = Fails(0)\r\n"                                     // 3
       "   System.out.println(\"after\")\r\n"                    // 4
       "End Sub\r\n"                                             // 5
       "\r\n"                                                    // 6
       "Private Function Fails(ByVal z As Long) As Long\r\n"     // 7
       "   On Error GoTo h\r\n"                                  // 8
       "   Fails = 10 \\ z\r\n"                                  // 9
       "   Exit Function\r\n"                                    // 10
       "h:\r\n"                                                  // 11
       "   System.out.println(\"handled\")\r\n"                  // 12
       "   Fails = 10 \\ z\r\n"                                  // 13: raises in the handler
       "End Function\r\n",                                       // 14
       13},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ASSERT_TRUE(openProject(writeConsoleProject(folder_ / ("handler" + std::to_string(++run)), c.source)));
    messages_.clear();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitForBreak("Module1", c.line, 0)) << story();
    ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 5000)) << story();
    EXPECT_EQ(messages_[0], "Run-time error '11': Division by zero");
    EXPECT_EQ(status(), "Stopped in Module1 at line " + std::to_string(c.line)) << story();
    window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    closeProject();
  }
}

// F8 over a line whose error the procedure's own handler catches stops next at the handler's first line
// (under On Error Resume Next, at the line after the failing one), and the F8 after it goes on from there.
TEST_F(DebugWalkthrough, aStepOverALineWhoseErrorTheProceduresHandlerCatchesStopsAtTheHandler) {
  struct Case {
    const char* onError;
    int handlerLine;
    const char* printed;
  };
  const Case cases[] = {{"   On Error GoTo h\r\n", 14, "z=-1\n"}, {"   On Error Resume Next\r\n", 11, "z=5\n"}};
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onError);
    ASSERT_TRUE(openProject(writeConsoleProject(folder_ / ("caught" + std::to_string(++run)),
        "Public Sub main(ByJava args() As String)\r\n"              // 1
        "   Dim z As Long\r\n"                                      // 2
        "   z = Half(0)\r\n"                                        // 3
        "   System.out.println(\"z=\" & z)\r\n"                     // 4
        "End Sub\r\n"                                               // 5
        "\r\n"                                                      // 6
        "Private Function Half(ByVal n As Long) As Long\r\n" +      // 7
        std::string(c.onError) +                                    // 8
        "   Stop\r\n"                                               // 9
        "   Half = 10 \\ n\r\n"                                     // 10: fails
        "   Half = Half + 5\r\n"                                    // 11
        "   Exit Function\r\n"                                      // 12
        "h:\r\n"                                                    // 13 (Resume Next: a label without a GoTo)
        "   Half = -1\r\n"                                          // 14
        "End Function\r\n")));                                      // 15
    press(Qt::Key_F5);
    ASSERT_TRUE(waitForBreak("Module1", 9, 0)) << story();
    uint64_t before = stops();
    press(Qt::Key_F8);
    ASSERT_TRUE(waitForBreak("Module1", 10, before)) << story();
    before = stops();
    press(Qt::Key_F8);
    ASSERT_TRUE(waitFor([&] { return stops() > before && window_->runState() == 1; })) << story();
    EXPECT_EQ(debugger_->LastDebugLine, c.handlerLine) << story();
    before = stops();
    press(Qt::Key_F8);
    ASSERT_TRUE(waitForBreak("Module1", c.handlerLine + 1, before)) << story();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    // The program's last line may reach the Console after the debugger has let go of it: wait for it.
    waitFor([&] {
      window_->consolePane()->flush();
      return window_->consolePane()->toPlainText().toStdString() == c.printed;
    });
    EXPECT_EQ(window_->consolePane()->toPlainText().toStdString(), c.printed) << story();
    closeProject();
  }
}

// A Java error that the program's own statement raises stops the run with the language's error, as the
// program's own message says it after F5; the box names no class of Java.
class JavaErrorDebugWalkthrough : public DebugWalkthrough {
 protected:
  void stopsWith(const std::string& statement, const std::string& message) {
    ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "java",
        "Import java#util#ArrayList\r\n"
        "Import java#util#HashMap\r\n"
        "Public Sub main(ByJava args() As String)\r\n"
        "   Dim o As ArrayList\r\n"
        "   Dim v As Variant\r\n"
        "   Set v = New ArrayList\r\n"
        "   System.out.println(\"before\")\r\n" +
        statement +
        "   System.out.println(\"never\")\r\n"
        "End Sub\r\n")));
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 10000)) << story();
    EXPECT_EQ(messages_[0], message) << messages_[0];
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    window_->consolePane()->flush();
    EXPECT_EQ(window_->consolePane()->toPlainText().toStdString(), "before\n" + message + "\n") << story();
  }
};

TEST_F(JavaErrorDebugWalkthrough, anObjectThatIsNothingUsedStopsWithError91) {
  stopsWith("   System.out.println(o.size())\r\n",
            "Run-time error '91': Object variable or With block variable not set");
}

// Raised inside the Java method the line calls, the error is the program's all the same.
TEST_F(JavaErrorDebugWalkthrough, anIndexPastAListsEndInAJavaMethodStopsWithError9) {
  stopsWith("   Dim l As New ArrayList\r\n   System.out.println(l.get(3))\r\n",
            "Run-time error '9': Subscript out of range in ArrayList.get: Index 3 out of bounds for length 0");
}

TEST_F(JavaErrorDebugWalkthrough, aWrongCastStopsWithError13) {
  stopsWith("   Dim b As HashMap\r\n   Set b = v\r\n", "Run-time error '13': Type mismatch");
}

// Two forms: Form1's button shows Form2, whose own button is clicked as it loads and fails in its Click.
// Whatever raises the error (a Java method the line calls, the runtime's own function, the heap or the
// stack running out, the Click's own handler after its label) the run stops at the Click's failing line
// with the language's error text, as an error in main does; after F5 the program goes on with its own box
// (its timer still ticks), and neither the box at the stop nor the Console names a class of Java.
class EventErrorDebugWalkthrough : public DebugWalkthrough {
 protected:
  static constexpr int kFailingLine = 13, kRecursionLine = 19;
  void stopsWith(const std::string& statement, int line, const std::string& message, const std::string& jvmOptions = "") {
    SCOPED_TRACE(statement);
    const fs::path dir = folder_ / ("events" + std::to_string(++runs_));
    writeFile(dir / "Events.zan",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Events") +
                  param("Startup", "Window") + param("Compile", "Debug") +
                  param("JVM Options", "-Dzantro.test.click=Command1 " + jvmOptions) +
                  "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Form2.jsrc\"/></Project>\n");
    writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module",
        "Public Form1 As New Form1\r\n"
        "Public Form2 As New Form2\r\n"
        "\r\n"
        "Public Sub main(ByJava args() As String)\r\n"
        "   Form1.SetDefaultClose()\r\n"
        "   Form1.Show()\r\n"
        "End Sub\r\n"));
    writeFile(dir / "Form1.jsrc", designed("Form1", "Form", "VB/Form",
                                           "Private Sub Command1_Click()\r\n"
                                           "   Form2.Show()\r\n"
                                           "End Sub\r\n",
                                           control("VB/CommandButton", "Command1", param("Caption", "More"), 10)));
    writeFile(dir / "Form2.jsrc",
              designed("Form2", "Form", "VB/Form",
                       "Import java#util#ArrayList\r\n"                          // 1
                       "Import java#util#Objects\r\n"                            // 2
                       "\r\n"                                                   // 3
                       "Private Sub Command1_Click()\r\n"                        // 4
                       "   Dim l As New ArrayList\r\n"                           // 5
                       "   Dim o As ArrayList\r\n"                               // 6
                       "   Dim a() As Double\r\n"                                // 7
                       "   Dim s As String\r\n"                                  // 8
                       "   Dim z As Long\r\n"                                    // 9
                       "   Timer1.Enabled = True\r\n"                            // 10
                       "   System.out.println(\"clicked\")\r\n"                 // 11
                       "   ' the failing statement\r\n"                          // 12
                       + statement +                                             // 13
                       "   System.out.println(\"never\")\r\n"                   // 14
                       "End Sub\r\n"                                             // 15
                       "\r\n"                                                   // 16
                       "Private Function Deeper(ByVal n As Long) As Long\r\n"    // 17
                       "   Dim more As Long\r\n"                                 // 18
                       "   Deeper = Deeper(n + 1) + more\r\n"                    // 19
                       "End Function\r\n"                                        // 20
                       "\r\n"                                                   // 21
                       "Private Sub Timer1_Timer()\r\n"                          // 22
                       "   Timer1.Enabled = False\r\n"                           // 23
                       "   System.out.println(\"goes on\")\r\n"                 // 24
                       "End Sub\r\n",                                            // 25
                       control("VB/CommandButton", "Command1", param("Caption", "Fail"), 10) +
                           control("VB/Timer", "Timer1", param("Interval", "100") + param("Enabled", "False"), 40)));
    ASSERT_TRUE(openProject(dir / "Events.zan"));
    messages_.clear();
    console_.clear();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 30000)) << story();
    EXPECT_EQ(messages_[0].rfind(message, 0), 0u) << messages_[0];
    EXPECT_EQ(messages_[0].find("java"), std::string::npos) << messages_[0];
    EXPECT_TRUE(waitForBreak("Form2", line, 0)) << story();
    EXPECT_EQ(status(), "Stopped in Form2 at line " + std::to_string(line)) << story();
    EXPECT_EQ(console_.find("never"), std::string::npos) << story();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return console_.find("goes on") != std::string::npos; }, 20000)) << story();
    for (const char* javaWords : {"java", "Exception", "Error", "\tat "})
      EXPECT_EQ(console_.find(javaWords), std::string::npos) << javaWords << "\n" << story();
    EXPECT_EQ(console_.find("never"), std::string::npos) << story();
    EXPECT_EQ(window_->runState(), 2) << story();
    window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    closeProject();
  }
  int runs_ = 0;
};

TEST_F(EventErrorDebugWalkthrough, everyErrorNoHandlerCatchesInAFormsEventStopsWithTheLanguagesWords) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  struct Case {
    const char* statement;
    int line;
    const char* message;
    const char* jvmOptions;
  };
  const Case cases[] = {
      {"   z = 10 \\ z\r\n", kFailingLine, "Run-time error '11': Division by zero", ""},
      {"   System.out.println(l.get(3))\r\n", kFailingLine, "Run-time error '9': Subscript out of range", ""},
      {"   Objects.requireNonNull(o)\r\n", kFailingLine,
       "Run-time error '91': Object variable or With block variable not set", ""},
      {"   s = Space(1100000000)\r\n", kFailingLine, "Run-time error '7': Out of memory", ""},
      {"   ReDim a(100000000)\r\n", kFailingLine, "Run-time error '7': Out of memory", "-Xmx300m"},
      {"   z = Deeper(1)\r\n", kRecursionLine, "Run-time error '28': Out of stack space", ""},
      // Raised again by the handler's own code, after its label.
      {"   On Error GoTo h\r\n   z = 10 \\ z\r\nh:\r\n   z = 10 \\ z\r\n", kFailingLine + 3,
       "Run-time error '11': Division by zero", ""},
  };
  for (const Case& c : cases) {
    stopsWith(c.statement, c.line, c.message, c.jvmOptions);
    if (HasFatalFailure()) return;
  }
}

// F7 in a button's Click, whose caller is none of the program's: each F7 stops at the Click's next line, as F8
// does over a line that calls nothing, also after an F4 called the Click again, while the form's timer keeps
// raising its own event; F7 on the Click's last line lets the program go back to its wait for input, and
// the timer's event does not stop it.
TEST_F(DebugWalkthrough, procedureStepInAnEventProcedureStopsAtItsNextLineAndNotInAnotherEvent) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "procstep";
  writeFile(dir / "Steps.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Steps") +
                                   param("Startup", "Window") + param("Compile", "Debug") +
                                   param("JVM Options", "-Dzantro.test.click=Command1") +
                                   "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/>"
                                   "<File Name=\"Dialog1.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form",
                     "Private ticks As Long\r\n"                             // 1
                     "\r\n"                                                  // 2
                     "Private Sub Command1_Click()\r\n"                      // 3
                     "   Dim n As Long\r\n"                                  // 4
                     "   n = 1\r\n"                                          // 5: the breakpoint
                     "   n = n + 1\r\n"                                      // 6
                     "   System.out.println(\"click \" & n)\r\n"             // 7
                     "   n = n + 1\r\n"                                      // 8
                     "End Sub\r\n"                                           // 9
                     "\r\n"                                                  // 10
                     "Private Sub Timer1_Timer()\r\n"                        // 11
                     "   ticks = ticks + 1\r\n"                              // 12
                     "   If ticks Mod 10 = 0 Then System.out.println(\"ticks\")\r\n"  // 13
                     "End Sub\r\n",                                          // 14
                     control("VB/CommandButton", "Command1", param("Caption", "Go"), 10) +
                         control("VB/Timer", "Timer1", param("Interval", "30") + param("Enabled", "True"), 40)));
  writeFile(dir / "Dialog1.jsrc", designed("Dialog1", "Dialog", "VB/Dialog", kDialog,
                                           control("VB/CommandButton", "Command1", param("Caption", "OK"), 10)));
  ASSERT_TRUE(openProject(dir / "Steps.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  show(form);
  clickLine(5);
  press(Qt::Key_B, Qt::ControlModifier);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 5, 0)) << story();
  const auto procedureStepTo = [&](int line) {
    const uint64_t before = stops();
    press(Qt::Key_F7);
    return waitForBreak("Form1", line, before) && status() == "Procedurestep: stopped in Form1 at line " + std::to_string(line);
  };
  ASSERT_TRUE(procedureStepTo(6)) << story();
  ASSERT_TRUE(procedureStepTo(7)) << story();
  ASSERT_TRUE(procedureStepTo(8)) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("click 2") != std::string::npos; }, 5000)) << story();

  // F4 leaves the Click and calls it again: its first line.
  uint64_t before = stops();
  press(Qt::Key_F4);
  ASSERT_TRUE(waitFor([&] { return stops() > before && window_->runState() == 1; })) << story();
  ASSERT_EQ(debugger_->LastDebugClassName, "Form1") << story();
  const int again = debugger_->LastDebugLine;
  ASSERT_TRUE(again >= 4 && again <= 6) << again << "\n" << story();
  ASSERT_TRUE(procedureStepTo(again + 1)) << story();

  // On to the last line, then F7: the program waits for input, and the timer's events run through.
  clickLine(9);
  press(Qt::Key_B, Qt::ControlModifier);
  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 9, before)) << story();
  before = stops();
  console_.clear();
  press(Qt::Key_F7);
  EXPECT_TRUE(waitFor([&] { return status() == "Procedurestep: the program runs"; }, 10000)) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("ticks") != std::string::npos; }, 10000)) << story();
  EXPECT_EQ(stops(), before) << story();
  EXPECT_EQ(window_->runState(), 2) << story();
}

// Stopped in main, the values read as the language writes them: a date as the program prints it, a Variant
// holding an array as its kind, bounds and first elements, a record as its members, a Variant given Nothing
// as Nothing (not Empty); none names a class of Java or of the framework.
TEST_F(DebugWalkthrough, valuesWhileStoppedReadInTheLanguagesWords) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "values",
      "Public Type Point\r\n"                             // 1
      "   x As Long\r\n"                                  // 2
      "   label As String\r\n"                            // 3
      "End Type\r\n"                                      // 4
      "\r\n"                                              // 5
      "Public Sub main(ByJava args() As String)\r\n"      // 6
      "   Dim d As Date\r\n"                              // 7
      "   Dim v As Variant\r\n"                           // 8
      "   Dim n(2) As Long\r\n"                           // 9
      "   Dim many(11) As String\r\n"                     // 10
      "   Dim p As Point\r\n"                             // 11
      "   d = DateSerial(2024, 2, 29)\r\n"                // 12
      "   n(0) = 10\r\n"                                  // 13
      "   n(1) = 20\r\n"                                  // 14
      "   n(2) = 30\r\n"                                  // 15
      "   v = n\r\n"                                      // 16
      "   p.x = 7\r\n"                                    // 17
      "   p.label = \"seven\"\r\n"                        // 18
      "   many(0) = \"a\"\r\n"                            // 19
      "   Dim w As Variant\r\n"                           // 20
      "   Set w = Nothing\r\n"                            // 21
      "   System.out.println(\"date \" & d)\r\n"          // 22
      "   Stop\r\n"                                       // 23
      "End Sub\r\n")));                                   // 24
  show(getProject()->getSourceFile("Module1"));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 23, 0)) << story();
  ASSERT_TRUE(waitFor([&] { return console_.find("date ") != std::string::npos; }, 5000)) << story();
  const std::string printed = console_.substr(console_.find("date ") + 5, console_.find('\n', console_.find("date ")) -
                                                                             console_.find("date ") - 5);
  EXPECT_EQ(printed, "2/29/2024");
  const std::pair<const char*, std::string> shown[] = {
      {"d", "d: #" + printed + "#"},
      {"v", "v: #Long(0 To 2): 10, 20, 30#"},
      {"n", "n: #Long(0 To 2): 10, 20, 30#"},
      {"many", "many: #String(0 To 11): \"a\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", ...#"},
      {"p", "p: #x = 7, label = \"seven\"#"},
      {"w", "w: #Nothing#"},
  };
  for (const auto& [name, text] : shown) EXPECT_EQ(debugger_->getValue(name), text) << name;

  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// Stopped in main, numbers read as the program prints them: a Byte 0 to 255 (a local and a module's), a
// Single with the digits Debug.Print writes, a Double as well; an object variable that is Nothing, an
// element of an object array and a record's member that is, read Nothing. The mouse on a String longer than
// a tip holds shows its start, a mark, the closing quote and its length, on lines as wide as the code view.
TEST_F(DebugWalkthrough, valuesAtAStopReadAsTheProgramPrintsThem) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "printed",
      "Import java#util#ArrayList\r\n"                                    // 1
      "Public mb As Byte\r\n"                                             // 2
      "\r\n"                                                              // 3
      "Public Sub main(ByJava args() As String)\r\n"                      // 4
      "   Dim b As Byte, f As Single, third As Single, d As Double\r\n"   // 5
      "   Dim l As ArrayList, items(2) As ArrayList\r\n"                  // 6
      "   Dim s As String, i As Long, h As Holder\r\n"                    // 7
      "   b = 200\r\n"                                                    // 8
      "   mb = 128\r\n"                                                   // 9
      "   f = 0.1\r\n"                                                    // 10
      "   third = 1 / 3\r\n"                                              // 11
      "   d = 0.1 + 0.2\r\n"                                              // 12
      "   Set items(0) = New ArrayList\r\n"                               // 13
      "   For i = 1 To 2000\r\n"                                          // 14
      "      s = s & \"0123456789\"\r\n"                                  // 15
      "   Next\r\n"                                                       // 16
      "   System.out.println(\"b=\" & b)\r\n"                             // 17
      "   System.out.println(\"mb=\" & mb)\r\n"                           // 18
      "   System.out.println(\"f=\" & f)\r\n"                             // 19
      "   System.out.println(\"third=\" & third)\r\n"                     // 20
      "   System.out.println(\"d=\" & d)\r\n"                             // 21
      "   System.out.println(\"nothing=\" & (l Is Nothing) & (items(1) Is Nothing))\r\n"  // 22
      "   Stop\r\n"                                                       // 23
      "   System.out.println(Len(s))\r\n"                                 // 24
      "End Sub\r\n"                                                       // 25
      "\r\n"                                                              // 26
      "Public Type Holder\r\n"                                            // 27
      "   list As ArrayList\r\n"                                          // 28
      "End Type\r\n")));                                                  // 29
  show(getProject()->getSourceFile("Module1"));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 23, 0)) << story();
  ASSERT_TRUE(waitFor([&] { return console_.find("nothing=TrueTrue") != std::string::npos; }, 5000)) << story();
  // What the program printed for the name.
  const auto printed = [&](const std::string& name) {
    const std::string lines = "\n" + console_;
    const size_t at = lines.find("\n" + name + "=");
    if (at == std::string::npos) return std::string("?");
    const size_t from = at + name.size() + 2;
    return lines.substr(from, lines.find('\n', from) - from);
  };
  EXPECT_EQ(printed("b"), "200");
  EXPECT_EQ(printed("mb"), "128");
  EXPECT_EQ(printed("f"), "0.1");
  EXPECT_EQ(printed("third"), "0.3333333");
  EXPECT_EQ(printed("d"), "0.3");
  for (const char* name : {"b", "mb", "f", "third", "d"})
    EXPECT_EQ(debugger_->getValue(name), std::string(name) + ": #" + printed(name) + "#") << name;
  EXPECT_EQ(debugger_->getValue("l"), "l: #Nothing#");
  EXPECT_EQ(debugger_->getValue("h"), "h: #list = Nothing#");
  const std::string items = debugger_->getValue("items");
  EXPECT_NE(items.find(", Nothing, Nothing#"), std::string::npos) << items;
  EXPECT_EQ(items.find("Empty"), std::string::npos) << items;

  // The mouse on s (line 15): the tip shows its start, the mark, the closing quote and the length.
  const std::string text = scin().getText().toStdString();
  const size_t at = text.find("s = s", size_t(scin().getPosFromLine(14)));
  ASSERT_NE(at, std::string::npos);
  Q_EMIT scin().DWellEvent(true, int(at) + 1);
  ASSERT_TRUE(scin().isTooltipActive()) << story();
  const QString tip = scin().shownToolTipText();
  // The tip's lines end with a blank before their break.
  const QString joined = QString(tip).remove(" \r\n");
  EXPECT_TRUE(joined.startsWith("s: \"0123456789")) << tip.toStdString();
  EXPECT_TRUE(joined.endsWith("...\" (Len 20000)")) << tip.toStdString();
  // On lines, none wider than the code view.
  const QStringList lines = tip.split('\n');
  EXPECT_GT(lines.size(), 2) << tip.toStdString();
  for (const QString& line : lines) EXPECT_LT(line.size(), 200) << line.toStdString();
  EXPECT_EQ(debugger_->getValue("s").find('\n'), std::string::npos);

  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  EXPECT_NE(console_.find("\n20000"), std::string::npos) << story();
}

// Stopped in main, the mouse resting on the object of a member call shows the object's value alone, with
// no line for the call's member. F5 once more as the program ends: the status bar says it has ended, not
// that it runs.
TEST_F(DebugWalkthrough, theMouseOnACallsObjectShowsItsValueAndTwoStartsAtAStopEndWithTheProgramEnded) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "twice",
      "Import java#util#ArrayList\r\n"                       // 1
      "\r\n"                                                 // 2
      "Public Sub main(ByJava args() As String)\r\n"         // 3
      "   Dim al As ArrayList\r\n"                           // 4
      "   Set al = New ArrayList\r\n"                        // 5
      "   al.add(\"one\")\r\n"                               // 6
      "   Stop\r\n"                                          // 7
      "   System.out.println(\"size=\" & al.size())\r\n"     // 8
      "End Sub\r\n")));                                      // 9
  show(getProject()->getSourceFile("Module1"));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 7, 0)) << story();

  // The mouse comes to rest on "al" of line 6.
  const int at = scin().getPosFromLine(5) + 4;
  Q_EMIT scin().DWellEvent(true, at);
  ASSERT_TRUE(waitFor([&] { return scin().isTooltipActive(); }, 3000)) << story();
  const std::string tip = scin().shownToolTipText().toStdString();
  EXPECT_EQ(tip.rfind("al: ", 0), 0u) << tip;
  EXPECT_EQ(tip.find("Not available"), std::string::npos) << tip;
  EXPECT_EQ(tip.find("al.add"), std::string::npos) << tip;

  // F5 goes on; the second F5 comes as the program ends, before its runtime has closed the connection.
  bool again = false;
  const QMetaObject::Connection pressAgain = QObject::connect(
      debugger_->getJDWPVM(), &jdwp::JXMachine::VMStateChanged, window_.get(), [&](int state) {
        if (state != jdwp::VMDead || again) return;
        again = true;
        press(Qt::Key_F5);
      });
  const auto released = qScopeGuard([&] { QObject::disconnect(pressAgain); });
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  EXPECT_TRUE(again);
  EXPECT_NE(console_.find("size=1"), std::string::npos) << story();
  EXPECT_TRUE(waitFor([&] { return status() == "The program has ended"; }, 3000)) << story();
}

// A date reads as the program prints it also where the program has made no Variant yet.
TEST_F(DebugWalkthrough, aDateReadsAsTheProgramPrintsItBeforeAnyVariant) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "date",
      "Public Sub main(ByJava args() As String)\r\n"    // 1
      "   Dim d As Date\r\n"                            // 2
      "   d = DateSerial(2024, 2, 29)\r\n"              // 3
      "   Stop\r\n"                                     // 4
      "   System.out.println(\"date \" & d)\r\n"        // 5
      "End Sub\r\n")));                                 // 6
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 4, 0)) << story();
  const std::string shown = debugger_->getValue("d");
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  ASSERT_NE(console_.find("date 2/29/2024"), std::string::npos) << story();
  EXPECT_EQ(shown, "d: #2/29/2024#");
}

// Stopped in a form's event, the mouse on a Static local shows its value as on any other local (also the
// second Static of the procedure, and after the first call set it), and on a control the control's kind and
// the value of its default property, as the program reads the control as a value; a control without one
// shows its kind. Nothing names the class the compiler made for the control's events or a framework class.
TEST_F(DebugWalkthrough, theMouseOnAStaticLocalOrAControlShowsItsValueInTheLanguagesWords) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "hover";
  writeFile(dir / "Hover.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Hover") +
                                   param("Startup", "Window") + param("Compile", "Debug") +
                                   "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form",
                     "Private Sub Form_Load()\r\n"                              // 1
                     "   Count()\r\n"                                           // 2
                     "   Count()\r\n"                                           // 3
                     "End Sub\r\n"                                              // 4
                     "\r\n"                                                     // 5
                     "Private Sub Count()\r\n"                                  // 6
                     "   Static loads As Long\r\n"                              // 7
                     "   Static title As String\r\n"                            // 8
                     "   Dim shown As String\r\n"                               // 9
                     "   loads = loads + 2\r\n"                                 // 10
                     "   title = \"Walk \" & loads\r\n"                         // 11
                     "   shown = Text1 & Label1 & Check1 & Option1\r\n"         // 12
                     "   If loads = 4 Then Stop\r\n"                            // 13
                     "End Sub\r\n",                                             // 14
                     control("VB/TextBox", "Text1", param("Text", "hello"), 10) +
                         control("VB/Label", "Label1", param("Caption", "Count"), 40) +
                         control("VB/CheckBox", "Check1", param("Caption", "On") + param("Value", "1"), 70) +
                         control("VB/OptionButton", "Option1", param("Caption", "One"), 100) +
                         control("VB/CommandButton", "Command1", param("Caption", "OK"), 130)));
  ASSERT_TRUE(openProject(dir / "Hover.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  show(form);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Form1", 13, 0)) << story();
  ASSERT_EQ(code_->currentSourceFile(), form);

  // The tip the mouse resting on the word at the line shows, "" when none shows.
  const auto tipAt = [&](int line, const std::string& word) {
    const std::string text = scin().getText().toStdString();
    const size_t lineStart = size_t(scin().getPosFromLine(line - 1));
    const size_t at = text.find(word, lineStart);
    // The mouse leaves the text first: the tip of the word before goes.
    Q_EMIT scin().DWellEvent(false, -1);
    waitFor([&] { return !scin().isTooltipActive(); }, 2000);
    Q_EMIT scin().DWellEvent(true, int(at) + 1);
    return scin().isTooltipActive() ? scin().shownToolTipText().toStdString() : std::string();
  };
  const struct {
    int line;
    const char* word;
    const char* shown;
  } cases[] = {
      {10, "loads", "loads: 4"},
      {11, "title", "title: \"Walk 4\""},
      {12, "shown", "shown: \"helloCount1False\""},
      {12, "Text1", "Text1: TextBox: Text = \"hello\""},
      {12, "Label1", "Label1: Label: Caption = \"Count\""},
      {12, "Check1", "Check1: CheckBox: Value = 1"},
      {12, "Option1", "Option1: OptionButton: Value = False"},
  };
  for (const auto& c : cases) EXPECT_EQ(tipAt(c.line, c.word), c.shown) << c.word;
  EXPECT_EQ(debugger_->getValue("Command1"), "Command1: #CommandButton: Value = False#");
  // An edit while stopped (the form's code declared anew) keeps the Static local's value at hand.
  clickLine(5);
  type("' kept");
  ASSERT_TRUE(waitFor([&] { return form->Source.find("' kept") != std::string::npos; }, 3000));
  QTest::qWait(500);
  EXPECT_EQ(tipAt(10, "loads"), "loads: 4");
  // A member of a control: the control's line under the member's.
  EXPECT_EQ(debugger_->getValue("Text1.Text"), "#Text1.Text: \"hello\"#\r\nText1: TextBox: Text = \"hello\"");

  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// A Static local of a module's procedure reads as that procedure's own, before the module's variable of the
// same name; back in main the name is the module's variable again.
TEST_F(DebugWalkthrough, aStaticLocalOfAModulesProcedureHidesTheModulesVariableOfItsName) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "static",
      "Public count As Long\r\n"                        // 1
      "\r\n"                                            // 2
      "Public Sub main(ByJava args() As String)\r\n"    // 3
      "   count = 100\r\n"                              // 4
      "   Bump()\r\n"                                   // 5
      "   Bump()\r\n"                                   // 6
      "   Stop\r\n"                                     // 7
      "End Sub\r\n"                                     // 8
      "\r\n"                                            // 9
      "Public Sub Bump()\r\n"                           // 10
      "   Static count As Long\r\n"                     // 11
      "   count = count + 1\r\n"                        // 12
      "   If count = 2 Then Stop\r\n"                   // 13
      "End Sub\r\n")));                                 // 14
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 13, 0)) << story();
  EXPECT_EQ(debugger_->getValue("count"), "count: #2#");
  const uint64_t before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 7, before)) << story();
  EXPECT_EQ(debugger_->getValue("count"), "count: #100#");
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}

// main has no caller of the program's own that could call it again: a line added to main while the program
// is stopped in main takes the restart question. No keeps the program stopped where it was, with its old
// code; Yes starts it anew with the new code, whose added line runs and whose later Stop stops it.
TEST_F(DebugWalkthrough, aChangeToMainWhileStoppedInMainAsksForARestartAndTheRestartRunsTheNewCode) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "main",
      "Public Sub main(ByJava args() As String)\r\n"    // 1
      "   Dim i As Long\r\n"                            // 2
      "   Stop\r\n"                                     // 3
      "   i = 1\r\n"                                    // 4
      "   System.out.println(\"one \" & i)\r\n"         // 5
      "   Stop\r\n"                                     // 6: line 7 once a line is added above it
      "   System.out.println(\"end \" & i)\r\n"         // 7
      "End Sub\r\n")));                                 // 8
  jSourceFile* module = getProject()->getSourceFile("Module1");
  ASSERT_TRUE(module);
  show(module);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 3, 0)) << story();

  // A line before the second Stop.
  clickLine(6);
  type("i = 5");
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return module->Source.find("i = 5\r\n") != std::string::npos; }, 3000)) << module->Source;

  // F5, and No to the question: still stopped at the first Stop, nothing more ran.
  messages_.clear();
  answers_ = {ID_NO};
  press(Qt::Key_F5);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_NE(messages_[0].find("Restart the program now?"), std::string::npos) << messages_[0];
  EXPECT_TRUE(debugger_->isConnected()) << story();
  EXPECT_EQ(window_->runState(), 1) << story();
  EXPECT_EQ(debugger_->LastDebugLine, 3) << story();
  EXPECT_EQ(console_.find("one"), std::string::npos) << story();

  // F5 again, Yes: a new run with the new code stops at the first Stop, then at the second one, after the
  // added line; it ends with the value the added line gave.
  messages_.clear();
  answers_ = {ID_YES};
  press(Qt::Key_F5);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_NE(messages_[0].find("Restart the program now?"), std::string::npos) << messages_[0];
  ASSERT_TRUE(waitForBreak("Module1", 3, 0)) << story();
  uint64_t before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 7, before)) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("one 1") != std::string::npos; }, 5000)) << story();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("end 5") != std::string::npos; }, 5000)) << story();
  EXPECT_EQ(messages_.size(), 1u) << story();
}

// main calls work in a loop. Stopped in work, the user adds a line to work and presses F8: work has main
// as its caller, which no caller of the program's own can call again, so work itself is left and called
// again by main, with the new code, after the question says so. The call left runs no further statement of
// its old code; every later call runs the new code once.
TEST_F(DebugWalkthrough, aLineAddedToAProcedureMainCallsIsRunByTheCallMadeAgain) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "again",
      "Public Sub main(ByJava args() As String)\r\n"     // 1
      "   Dim i As Long\r\n"                             // 2
      "   For i = 1 To 3\r\n"                            // 3
      "      work(i)\r\n"                                // 4
      "   Next\r\n"                                      // 5
      "End Sub\r\n"                                      // 6
      "\r\n"                                             // 7
      "Public Sub work(ByVal n As Long)\r\n"       // 8
      "   System.out.println(\"work \" & n)\r\n"         // 9
      "   Stop\r\n"                                      // 10
      "   System.out.println(\"work end \" & n)\r\n"     // 11
      "End Sub\r\n")));                                  // 12
  jSourceFile* module = getProject()->getSourceFile("Module1");
  ASSERT_TRUE(module);
  show(module);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 10, 0)) << story();

  clickLine(11);
  type("System.out.println(\"added \" & n)");
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return module->Source.find("(\"added \" & n)\r\n") != std::string::npos; }, 3000))
      << module->Source;
  messages_.clear();
  answers_ = {ID_OK};
  uint64_t before = stops();
  press(Qt::Key_F8);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_EQ(messages_[0].rfind("The changed code is applied by leaving work and calling it again from main", 0), 0u)
      << messages_[0];
  // work begins again, called by main with the same argument.
  ASSERT_TRUE(waitForBreak("Module1", 9, before)) << story();
  EXPECT_EQ(status(), "Changed code: stopped in Module1 at line 9");
  EXPECT_EQ(debugger_->getValue("n"), "n: #1#");
  for (int call = 1; call <= 3; ++call) {
    before = stops();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitForBreak("Module1", 10, before)) << call << "\n" << story();
  }
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  window_->consolePane()->flush();
  EXPECT_EQ(window_->consolePane()->toPlainText().toStdString(),
            "work 1\nwork 1\nadded 1\nwork end 1\nwork 2\nadded 2\nwork end 2\nwork 3\nadded 3\nwork end 3\n")
      << story();
  EXPECT_EQ(messages_.size(), 1u) << story();
}

#ifdef ZANTRO_HAVE_XCB
// Runs the tests the filter names again in a child run of this test, with the IDE on a virtual X display
// of its own without a window manager (the other walks keep the offscreen platform), and takes its result.
void runOnVirtualDisplay(const char* filter) {
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const std::string command = "QT_QPA_PLATFORM=xcb /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=" + filter + " 2>&1";
  FILE* child = ::popen(command.c_str(), "r");
  ASSERT_TRUE(child);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, child)) output += buffer;
  const int status = ::pclose(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
#endif

#ifdef ZANTRO_HAVE_XCB
// The IDE on an X display without a window manager (the other walks keep the offscreen platform): at a
// stop the user opens the stack trace with Ctrl+L and closes it with Escape; the keyboard is the main
// window's again at once, in the code view, and F8 steps. The IDE runs on that display in a child run of
// this test.
class KeysOnXWalkthrough : public DebugWalkthrough {};

TEST_F(KeysOnXWalkthrough, theKeysComeBackToTheCodeWhenTheStackTraceWindowCloses) {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return runOnVirtualDisplay("KeysOnXWalkthrough.*");
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "keys",
      "Public Sub main(ByJava args() As String)\r\n"    // 1
      "   Dim i As Long\r\n"                            // 2
      "   Stop\r\n"                                     // 3
      "   i = 1\r\n"                                    // 4
      "   i = 2\r\n"                                    // 5
      "End Sub\r\n")));                                 // 6
  show(getProject()->getSourceFile("Module1"));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 3, 0)) << story();
  const auto keysInTheCodeView = [&] {
    return window_->isActiveWindow() && QApplication::focusWidget() &&
           (QApplication::focusWidget() == &scin() || scin().isAncestorOf(QApplication::focusWidget()));
  };
  ASSERT_TRUE(waitFor(keysInTheCodeView, 5000));

  // The window lists the stack, and Escape closes it.
  const std::vector<std::string> listed = stackTraceByKeys();
  EXPECT_EQ(listed, std::vector<std::string>{"Module1.main(args() As String)"});

  EXPECT_TRUE(waitFor(keysInTheCodeView, 5000))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  // The X server gives the keys to the main window: what the user types reaches the IDE.
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(x));
  EXPECT_TRUE(waitFor([&] {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    const bool ours = focus && focus->focus == xcb_window_t(window_->winId());
    std::free(focus);
    return ours;
  }, 5000));
  xcb_disconnect(x);
  const uint64_t before = stops();
  press(Qt::Key_F8);
  EXPECT_TRUE(waitForBreak("Module1", 4, before)) << story();
}
#endif

#ifdef ZANTRO_HAVE_XCB
// A user's hand on the X display: pointer moves, clicks and keys made by the server's test extension, so
// that they go where the server sends them (the window with the keyboard), not to a widget of the test's
// choosing.
class UserHand {
 public:
  UserHand() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c_, xcb_query_extension(c_, 5, "XTEST"), nullptr);
    if (ext && ext->present) opcode_ = ext->major_opcode;
    std::free(ext);
  }
  ~UserHand() { xcb_disconnect(c_); }
  bool ready() const { return opcode_ != 0; }
  xcb_connection_t* connection() const { return c_; }
  void click(QWidget* w) {
    const QPoint at = w->mapToGlobal(w->rect().center());
    fake(6, 0, at.x(), at.y());  // motion to the place
    fake(4, 1);
    fake(5, 1);
  }
  // A click at a place of the screen, whatever window is there.
  void clickAt(int x, int y) {
    fake(6, 0, x, y);
    fake(4, 1);
    fake(5, 1);
  }
  // A key by its key symbol (0xFFC2 F5, 0xFFE3 Control, 0xFFE9 Alt, letters by their lower case), with
  // modifier keys held around it.
  void key(uint32_t symbol, std::initializer_list<uint32_t> held = {}) {
    for (uint32_t h : held) fake(2, keycodeOf(h));
    fake(2, keycodeOf(symbol));
    fake(3, keycodeOf(symbol));
    for (uint32_t h : held) fake(3, keycodeOf(h));
  }
  // The window that has the keyboard.
  xcb_window_t focus() {
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t w = reply ? reply->focus : 0;
    std::free(reply);
    return w;
  }

 private:
  uint8_t keycodeOf(uint32_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
    uint8_t found = 0;
    if (map) {
      const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
      for (int k = 0; k < count && !found; ++k)
        for (int i = 0; i < map->keysyms_per_keycode && !found; ++i)
          if (symbols[k * map->keysyms_per_keycode + i] == symbol) found = uint8_t(setup->min_keycode + k);
    }
    std::free(map);
    return found;
  }
  // The extension's FakeInput request: type, detail, time, root, place (36 bytes).
  void fake(uint8_t type, uint8_t detail, int x = 0, int y = 0) {
    uint8_t request[36] = {};
    request[0] = opcode_;
    request[1] = 2;
    request[2] = 9;
    request[4] = type;
    request[5] = detail;
    std::memcpy(request + 12, &root_, 4);
    const int16_t place[2] = {int16_t(x), int16_t(y)};
    std::memcpy(request + 24, place, 4);
    iovec parts[3];
    parts[2].iov_base = request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t kind = {1, nullptr, opcode_, 1};
    xcb_send_request(c_, 0, &parts[2], &kind);
    xcb_flush(c_);
    QTest::qWait(30);  // the press before the release, as a hand makes them
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  uint8_t opcode_ = 0;
};

// The IDE on an X display without a window manager: Replace All in the Replace dialog, OK on the box that
// says the search is complete, Close; the next F5 starts the program (it did nothing until a click into
// the code view). Clicks and keys come from the display as a user makes them. The IDE runs on that display
// in a child run of this test.
class KeysAfterReplaceOnXWalkthrough : public DebugWalkthrough {};

TEST_F(KeysAfterReplaceOnXWalkthrough, afterReplaceAllItsBoxAndCloseF5StartsTheProgram) {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return runOnVirtualDisplay("KeysAfterReplaceOnXWalkthrough.*");
  UserHand hand;
  if (!hand.ready()) GTEST_SKIP() << "the display has no test extension";
  editor::FindDialog* find = editor::installFindDialog(*window_, *code_);
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "replaced",
      "Public Sub main(ByJava args() as String)\r\n"    // 1
      "   Dim i As Long\r\n"                            // 2
      "   Stop\r\n"                                     // 3
      "   i = 1\r\n"                                    // 4
      "End Sub\r\n")));                                 // 5
  jSourceFile* module = getProject()->getSourceFile("Module1");
  show(module);
  ASSERT_TRUE(waitFor([&] { return window_->isActiveWindow() && hand.focus() == xcb_window_t(window_->winId()); }, 5000));

  // Ctrl+H, the texts, Replace All; the box that says so, closed with its OK; Close.
  hand.key('h', {0xFFE3});
  ASSERT_TRUE(waitFor([&] { return find->isVisible() && find->isActiveWindow(); }, 5000));
  find->setSearchText("i = 1");
  find->setReplaceText("i = 2");
  auto button = [&](QWidget* in, const QString& text) {
    for (QAbstractButton* b : in->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->text().remove('&') == text) return b;
    return static_cast<QAbstractButton*>(nullptr);
  };
  QAbstractButton* replaceAll = button(find, "Replace All");
  QAbstractButton* close = button(find, "Close");
  ASSERT_TRUE(replaceAll && close);
  window_->messageHook = nullptr;  // the real box, closed with Enter once it has the keyboard
  std::string shown;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->isActiveWindow()) return;
    closer.stop();
    shown = box->text().toStdString();
    hand.key(0xFF0D);  // Enter on its OK button
  });
  closer.start(50);
  hand.click(replaceAll);
  ASSERT_TRUE(waitFor([&] { return !shown.empty() && QApplication::activeModalWidget() == nullptr; }, 5000));
  EXPECT_NE(shown.find("The search is complete."), std::string::npos) << shown;
  window_->messageHook = [this](std::string_view prompt, int, std::string_view) {
    messages_.emplace_back(prompt);
    return answer_;
  };
  EXPECT_NE(module->Source.find("i = 2"), std::string::npos) << module->Source;
  QTest::qWait(200);
  hand.click(close);
  ASSERT_TRUE(waitFor([&] { return !find->isVisible(); }, 5000));
  // The display gives the keys to the main window, wherever the pointer is.
  EXPECT_TRUE(waitFor([&] { return window_->isActiveWindow() && hand.focus() == xcb_window_t(window_->winId()); }, 5000))
      << "keyboard with " << hand.focus() << ", main window " << window_->winId() << ", active "
      << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");

  hand.key(0xFFC2);
  EXPECT_TRUE(waitForBreak("Module1", 3, 0)) << story() << "\nkeyboard with " << hand.focus() << ", main window "
                                             << window_->winId();
  delete find;
}
#endif

// A breakpoint set with Ctrl+B on a procedure's header line, before the start and while the program runs:
// the program stops as the procedure starts, before its first line ran, on every call.
TEST_F(DebugWalkthrough, aBreakpointOnAProceduresHeaderLineStopsAsTheProcedureStarts) {
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "header",
      "Public Sub main(ByJava args() As String)\r\n"    // 1
      "   Dim i As Long\r\n"                            // 2
      "   For i = 1 To 2\r\n"                           // 3
      "      work(i)\r\n"                               // 4
      "   Next\r\n"                                     // 5
      "   other()\r\n"                                  // 6
      "End Sub\r\n"                                     // 7
      "\r\n"                                            // 8
      "Public Sub work(ByVal n As Long)\r\n"            // 9: the header with the breakpoint
      "   ' what it does\r\n"                           // 10
      "   Dim s As String\r\n"                          // 11: the first line with code
      "   s = \"work \" & n\r\n"                        // 12
      "   System.out.println(s)\r\n"                    // 13
      "End Sub\r\n"                                     // 14
      "\r\n"                                            // 15
      "Public Sub other()\r\n"                          // 16: a header, set while it runs
      "   System.out.println(\"other\")\r\n"            // 17
      "End Sub\r\n")));                                 // 18
  show(getProject()->getSourceFile("Module1"));
  clickLine(9);
  press(Qt::Key_B, Qt::ControlModifier);
  ASSERT_EQ(getProject()->getSourceFile("Module1")->getBreakpoints(), std::vector<int32_t>{9});
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 11, 0)) << story();
  EXPECT_EQ(console_.find("work 1"), std::string::npos) << story();
  clickLine(16);
  press(Qt::Key_B, Qt::ControlModifier);
  uint64_t before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 11, before)) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("work 1") != std::string::npos; })) << story();
  EXPECT_EQ(console_.find("work 2"), std::string::npos) << story();
  before = stops();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 17, before)) << story();
  EXPECT_TRUE(waitFor([&] { return console_.find("work 2") != std::string::npos; })) << story();
  EXPECT_EQ(console_.find("other"), std::string::npos) << story();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); }))
      << story() << "\nrun state " << window_->runState() << " connected " << debugger_->isConnected();
  EXPECT_TRUE(waitFor([&] { return console_.find("other") != std::string::npos; })) << story();
}

// The list of a ListBox or ComboBox as Visual Basic 6 keeps it in the side file: the count, the longest
// item's length, then each item after its length.
std::string frxList(std::initializer_list<std::string> items) {
  auto word = [](size_t n) { return std::string{char(n & 0xFF), char(n >> 8)}; };
  size_t longest = 0;
  for (const std::string& item : items) longest = std::max(longest, item.size());
  std::string bytes = word(items.size()) + word(longest);
  for (const std::string& item : items) bytes += word(item.size()) + item;
  return bytes;
}

// A Visual Basic 6 project opened with the IDE's Open (Ctrl+O): its forms keep the lists of their side
// files. A click on a form in the project tree changes nothing, so closing asks nothing; F5 runs the
// program with the lists filled in its Load, and the project saved from the IDE keeps them.
TEST_F(DebugWalkthrough, aVisualBasicProjectOpenedInTheIdeKeepsItsListsThroughStartAndSave) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path vb = folder_ / "vb6";
  const std::string combo = frxList({"One", "Two", "Three"});
  writeFile(vb / "frmMain.frx", combo + frxList({"Alpha", "Beta"}));
  char at[8];
  std::snprintf(at, sizeof at, "%04zX", combo.size());
  writeFile(vb / "frmMain.frm",
            "VERSION 5.00\r\nBegin VB.Form frmMain \r\n   Caption = \"Lists\"\r\n   ClientHeight = 3000\r\n"
            "   ClientWidth = 4000\r\n"
            "   Begin VB.ComboBox Combo1 \r\n      Height = 315\r\n      Left = 120\r\n"
            "      List = \"frmMain.frx\":0000\r\n      Top = 120\r\n      Width = 2000\r\n   End\r\n"
            "   Begin VB.ListBox List1 \r\n      Height = 1000\r\n      Left = 120\r\n"
            "      List = \"frmMain.frx\":" + std::string(at) + "\r\n      Top = 600\r\n      Width = 2000\r\n   End\r\n"
            "End\r\nAttribute VB_Name = \"frmMain\"\r\n"
            "Private Sub Form_Load()\r\n"
            "   System.out.println(\"combo \" & Combo1.ListCount & \" list \" & List1.ListCount & \" \" & List1.List(1))\r\n"
            "End Sub\r\n");
  writeFile(vb / "frmEdit.frx", frxList({"Minutes", "Hours"}));
  writeFile(vb / "frmEdit.frm",
            "VERSION 5.00\r\nBegin VB.Form frmEdit \r\n   Caption = \"Edit\"\r\n   ClientHeight = 2000\r\n"
            "   ClientWidth = 3000\r\n"
            "   Begin VB.ComboBox cboUnit \r\n      Height = 315\r\n      Left = 120\r\n"
            "      List = \"frmEdit.frx\":0000\r\n      Top = 120\r\n      Width = 2000\r\n   End\r\n"
            "   Begin VB.Timer tmrTick \r\n      Interval = 1000\r\n      Left = 2400\r\n      Top = 120\r\n   End\r\n"
            "End\r\nAttribute VB_Name = \"frmEdit\"\r\n"
            "Private Sub cboUnit_Click()\r\n   Me.Hide\r\nEnd Sub\r\n");
  writeFile(vb / "Lists.vbp",
            "Type=Exe\r\nForm=frmMain.frm\r\nForm=frmEdit.frm\r\nStartup=\"frmMain\"\r\nName=\"Lists\"\r\n");
  // Ctrl+O and the project chosen in the Open dialog.
  const auto openWithTheDialog = [&] {
    window_->dialogHook = [&](QFileDialog&) -> std::optional<std::string> { return (vb / "Lists.vbp").string(); };
    press(Qt::Key_O, Qt::ControlModifier);
    return waitFor([&] { return isProjectLoaded() && getProject()->getSourceFile("frmEdit"); }, 20000);
  };
  ASSERT_TRUE(openWithTheDialog()) << story();
  EXPECT_FALSE(getProject()->isChanged());

  // One click on frmEdit in the project tree: nothing changed, Close All asks nothing.
  auto found = window_->explorer()->tree()->findItems("frmEdit", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_FALSE(found.isEmpty());
  QTreeWidget* tree = window_->explorer()->tree();
  tree->scrollToItem(found.front());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
  ASSERT_TRUE(waitFor([&] { return tree->currentItem() && tree->currentItem()->text(0) == "frmEdit"; }, 3000));
  QTest::qWait(200);
  EXPECT_FALSE(getProject()->isChanged());
  messages_.clear();
  window_->execute(ide::CMD_CLOSE_ALL);
  EXPECT_TRUE(messages_.empty()) << story();
  EXPECT_FALSE(isProjectLoaded());

  // Opened again: F5 shows the form with its lists filled.
  ASSERT_TRUE(openWithTheDialog()) << story();
  console_.clear();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return console_.find("combo ") != std::string::npos; })) << story();
  EXPECT_NE(console_.find("combo 3 list 2 Beta"), std::string::npos) << story();
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();

  // Saved from the IDE: the forms' code keeps the lists.
  const fs::path saved = folder_ / "saved";
  fs::create_directories(saved);
  window_->fileHook = [&](const std::string&, const std::string&, bool) {
    return std::optional<std::string>((saved / "Lists.zan").string());
  };
  messages_.clear();
  window_->execute(ide::CMD_SAVE);
  ASSERT_TRUE(fs::exists(saved / "frmEdit.jsrc")) << story();
  const std::string edit = ide::test::readFile(saved / "frmEdit.jsrc");
  EXPECT_NE(edit.find("cboUnit.AddItem \"Minutes\""), std::string::npos) << edit;
  // Its Timer, of no size in the Visual Basic file, has the box its icon shows in.
  const size_t timer = edit.find("\"tmrTick\"");
  ASSERT_NE(timer, std::string::npos) << edit;
  const std::string timerObject = edit.substr(edit.rfind("<Object", timer), edit.find("</Object>", timer) - edit.rfind("<Object", timer));
  EXPECT_NE(timerObject.find("Name=\"Width\" Value=\"32\""), std::string::npos) << timerObject;
  EXPECT_NE(timerObject.find("Name=\"Height\" Value=\"32\""), std::string::npos) << timerObject;
  const std::string main = ide::test::readFile(saved / "frmMain.jsrc");
  EXPECT_NE(main.find("Combo1.AddItem \"Three\""), std::string::npos) << main;
  EXPECT_NE(main.find("List1.AddItem \"Beta\""), std::string::npos) << main;
  EXPECT_FALSE(getProject()->isChanged());
}

#ifdef ZANTRO_HAVE_XCB
// The IDE on an X display without a window manager: Help › Info opens the About box, which has the keyboard
// (Escape closes it); opened again, its Close button closes it. Each time the keys are the main window's
// again at once: F5 starts the program. The IDE runs on that display in a child run of this test.
class KeysAfterTheAboutBoxOnXWalkthrough : public DebugWalkthrough {};

TEST_F(KeysAfterTheAboutBoxOnXWalkthrough, escapeClosesTheAboutBoxAndTheKeysComeBackToTheMainWindow) {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return runOnVirtualDisplay("KeysAfterTheAboutBoxOnXWalkthrough.*");
  UserHand hand;
  if (!hand.ready()) GTEST_SKIP() << "the display has no test extension";
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "about",
      "Public Sub main(ByJava args() as String)\r\n"    // 1
      "   Dim i As Long\r\n"                            // 2
      "   Stop\r\n"                                     // 3
      "   i = 1\r\n"                                    // 4
      "End Sub\r\n")));                                 // 5
  show(getProject()->getSourceFile("Module1"));
  const auto keysWithTheMainWindow = [&] {
    return window_->isActiveWindow() && hand.focus() == xcb_window_t(window_->winId());
  };
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  const auto aboutBox = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<ide::AboutBox*>(w); box && box->isVisible()) return box;
    return static_cast<ide::AboutBox*>(nullptr);
  };
  for (bool withEscape : {true, false}) {
    SCOPED_TRACE(withEscape ? "Escape" : "Close");
    window_->execute(ide::CMD_INFO);
    ASSERT_TRUE(waitFor([&] { return aboutBox() && aboutBox()->isActiveWindow(); }, 5000));
    ide::AboutBox* box = aboutBox();
    ASSERT_TRUE(waitFor([&] { return hand.focus() == xcb_window_t(box->winId()); }, 5000)) << hand.focus();
    if (withEscape) hand.key(0xFF1B);
    else hand.click(box->closeButton());
    ASSERT_TRUE(waitFor([&] { return aboutBox() == nullptr; }, 5000));
    EXPECT_TRUE(waitFor(keysWithTheMainWindow, 5000))
        << "keyboard with " << hand.focus() << ", main window " << window_->winId() << ", active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
  }
  hand.key(0xFFC2);
  EXPECT_TRUE(waitForBreak("Module1", 3, 0)) << story();
}
#endif

#ifdef ZANTRO_HAVE_XCB
// The IDE on an X display without a window manager: the program's error box takes the keyboard, the user
// closes it and the program runs to its end. The keys are the main window's again: Alt+Q leaves the IDE,
// and no key lands in the code as a character (a "q" was typed into it). The IDE runs on that display in
// a child run of this test.
class KeysAfterTheProgramOnXWalkthrough : public DebugWalkthrough {};

TEST_F(KeysAfterTheProgramOnXWalkthrough, theKeysComeBackToTheIdeWhenTheProgramEndsAfterItsWindowHadThem) {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return runOnVirtualDisplay("KeysAfterTheProgramOnXWalkthrough.*");
  ASSERT_TRUE(openProject(writeConsoleProject(folder_ / "ends",
      "Public Sub main(ByJava args() as String)\r\n"    // 1
      "   Dim i As Long\r\n"                            // 2
      "   Stop\r\n"                                     // 3
      "   i = 1\r\n"                                    // 4
      "End Sub\r\n")));                                 // 5
  jSourceFile* module = getProject()->getSourceFile("Module1");
  show(module);
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 3, 0)) << story();
  const auto keysInTheCodeView = [&] {
    return window_->isActiveWindow() && QApplication::focusWidget() &&
           (QApplication::focusWidget() == &scin() || scin().isAncestorOf(QApplication::focusWidget()));
  };
  ASSERT_TRUE(waitFor(keysInTheCodeView, 5000));
  const QString text = scin().getText();

  // The program's error box: another client of the display, which takes the keyboard as it opens and
  // leaves it to no window when it closes.
  xcb_connection_t* program = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(program));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(program)).data;
  const xcb_window_t box = xcb_generate_id(program);
  xcb_create_window(program, XCB_COPY_FROM_PARENT, box, screen->root, 320, 0, 100, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  xcb_map_window(program, box);
  xcb_set_input_focus(program, XCB_INPUT_FOCUS_PARENT, box, XCB_CURRENT_TIME);
  xcb_flush(program);
  const auto keyboardWith = [&] {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr);
    const xcb_window_t w = focus ? focus->focus : 0;
    std::free(focus);
    return w;
  };
  ASSERT_TRUE(waitFor([&] { return keyboardWith() == box; }, 5000));
  xcb_destroy_window(program, box);
  xcb_flush(program);
  // The program goes on (Start from the menu: the keys are with no window) and ends.
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();

  EXPECT_TRUE(waitFor(keysInTheCodeView, 5000))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  EXPECT_TRUE(waitFor([&] {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr);
    const bool ours = focus && focus->focus == xcb_window_t(window_->winId());
    std::free(focus);
    return ours;
  }, 5000));
  xcb_disconnect(program);
  EXPECT_EQ(scin().getText(), text);
  EXPECT_FALSE(getProject()->isChanged());
  // Alt+Q as the main window's handle receives it from the display: the IDE leaves, asking nothing (no
  // character was typed into the code to be saved).
  messages_.clear();
  QTest::keyClick(window_->windowHandle(), Qt::Key_Q, Qt::AltModifier);
  EXPECT_TRUE(waitFor([&] { return shutdowns_ == 1; }, 3000)) << story();
  EXPECT_TRUE(messages_.empty()) << story();
}
#endif

#ifdef ZANTRO_HAVE_XCB
// An error in a window's Load handler under F5, the window made by the starter module's field or in main:
// the stop is at the failing line with the language's words, as an error in any other event; after F5 the
// program shows its own message box and, once the user has clicked OK in it, goes on as it does outside
// the IDE: main's next line runs with the window shown, and nothing of Java's trace reaches the Console.
class LoadErrorDebugWalkthrough : public DebugWalkthrough {};

TEST_F(LoadErrorDebugWalkthrough, anErrorInFormLoadStopsAtItsLineAndTheProgramGoesOnAfterItsOwnBox) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  UserHand hand;
  if (!hand.ready()) GTEST_SKIP() << "the display has no test extension";
  constexpr int kFailingLine = 6;
  struct Case {
    const char* module;
    const char* statement;
    const char* message;
  };
  const char* starter =
      "Public Form1 As New Form1\r\n"
      "\r\n"
      "Public Sub main(ByJava args() As String)\r\n"
      "   Form1.SetDefaultClose()\r\n"
      "   Form1.Show()\r\n"
      "   System.out.println(\"main goes on, shown \" & Form1.Visible)\r\n"
      "End Sub\r\n";
  const char* madeInMain =
      "Public Sub main(ByJava args() As String)\r\n"
      "   Dim f As New Form1\r\n"
      "   f.SetDefaultClose()\r\n"
      "   f.Show()\r\n"
      "   System.out.println(\"main goes on, shown \" & f.Visible)\r\n"
      "End Sub\r\n";
  const Case cases[] = {
      {starter, "   System.out.println(l.get(3))\r\n",
       "Run-time error '9': Subscript out of range in ArrayList.get: Index 3 out of bounds for length 0"},
      {starter, "   z = 10 \\ z\r\n", "Run-time error '11': Division by zero"},
      {madeInMain, "   System.out.println(l.get(3))\r\n",
       "Run-time error '9': Subscript out of range in ArrayList.get: Index 3 out of bounds for length 0"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + c.statement);
    const fs::path dir = folder_ / ("load" + std::to_string(++run));
    writeFile(dir / "Load.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Load") +
                                    param("Startup", "Window") + param("Compile", "Debug") +
                                    "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/></Project>\n");
    writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", c.module));
    writeFile(dir / "Form1.jsrc", designed("Form1", "Form", "VB/Form",
                                           "Import java#util#ArrayList\r\n"             // 1
                                           "\r\n"                                      // 2
                                           "Private Sub Form_Load()\r\n"               // 3
                                           "   Dim l As New ArrayList\r\n"             // 4
                                           "   Dim z As Long\r\n" +                    // 5
                                               std::string(c.statement) +               // 6
                                               "   System.out.println(\"never\")\r\n"  // 7
                                               "End Sub\r\n",                          // 8
                                           control("VB/CommandButton", "Command1", param("Caption", "OK"), 10)));
    ASSERT_TRUE(openProject(dir / "Load.zan"));
    messages_.clear();
    console_.clear();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 30000)) << story();
    EXPECT_EQ(messages_[0], c.message);
    EXPECT_TRUE(waitForBreak("Form1", kFailingLine, 0)) << story();
    EXPECT_EQ(status(), "Stopped in Form1 at line " + std::to_string(kFailingLine)) << story();
    press(Qt::Key_F5);
    // The program's own box stands in the middle of the screen: the user clicks into it and presses Enter
    // for its OK, until main goes on.
    bool goesOn = false;
    for (int tries = 0; tries < 20 && !goesOn; ++tries) {
      goesOn = waitFor([&] { return console_.find("main goes on") != std::string::npos; }, 1000);
      if (goesOn) break;
      hand.clickAt(400, 300);
      hand.key(0xFF0D);
    }
    EXPECT_TRUE(goesOn) << story();
    EXPECT_NE(console_.find("main goes on, shown True"), std::string::npos) << story();
    for (const char* javaWords : {"java", "Exception", "Error", "\tat ", "never"})
      EXPECT_EQ(console_.find(javaWords), std::string::npos) << javaWords << "\n" << story();
    EXPECT_EQ(window_->runState(), 2) << story();
    window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    closeProject();
  }
}
#endif

#ifdef ZANTRO_HAVE_XCB
// The place of the shown top-level window of the display with the caption (the program's form); none while
// it is not shown.
std::optional<QRect> shownWindow(xcb_connection_t* c, const std::string& caption) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return std::nullopt;
  std::optional<QRect> found;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!viewable) continue;
    xcb_get_property_reply_t* name = xcb_get_property_reply(
        c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    const std::string title = name ? std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                                 size_t(xcb_get_property_value_length(name)))
                                   : std::string();
    std::free(name);
    if (title != caption) continue;
    xcb_get_geometry_reply_t* place = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
    if (place) found = QRect(place->x, place->y, place->width, place->height);
    std::free(place);
  }
  std::free(tree);
  return found;
}

// Where two texts part, with a little of each from there (empty when they are equal).
std::string whereTheyDiffer(const std::string& a, const std::string& b) {
  const size_t at = size_t(std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(std::min(a.size(), b.size())), b.begin()).first - a.begin());
  if (at == a.size() && at == b.size()) return {};
  const size_t from = at < 20 ? 0 : at - 20;
  return "at " + std::to_string(at) + ": \"" + a.substr(from, 60) + "\" against \"" + b.substr(from, 60) + "\"";
}

// The form of the typing walk: its timer counts once the user has typed into its text box, through a class
// that raises an event; the handler of the event stops at every 25th tick.
std::string typingForm() {
  std::string code =
      "Private n As Long\r\n"                                  // 1
      "Private WithEvents ticker As Ticker\r\n"               // 2
      "\r\n"                                                  // 3
      "Private Sub Form_Load()\r\n"                           // 4
      "   Set ticker = New Ticker\r\n"                        // 5
      "End Sub\r\n"                                           // 6
      "\r\n"                                                  // 7
      "Private Sub Timer1_Timer()\r\n"                        // 8
      "   If Text1.Text <> \"\" Then ticker.Fire(n)\r\n"      // 9
      "End Sub\r\n";                                          // 10
  // Procedures enough that the first line and the stop's line are not on the screen together.
  for (int i = 1; i <= 30; ++i)
    code += "\r\nPrivate Sub Part" + std::to_string(i) + "()\r\n   n = n + " + std::to_string(i) + "\r\nEnd Sub\r\n";
  code +=
      "\r\n"
      "Private Sub ticker_Tick(ByVal k As Long)\r\n"
      "   n = k + 1\r\n"
      "   If n Mod 25 = 0 Then\r\n"
      "      System.out.println(\"typed \" & Text1.Text)\r\n"
      "      Stop\r\n"
      "   End If\r\n"
      "End Sub\r\n";
  return code;
}

// The IDE on an X display without a window manager, with the program's window on it; every key and click
// comes from the display as a user makes them, while what has the keyboard changes under the keys. A stop
// arrives while the user types into the program's text box: the keys after it edit no code, the status bar
// says so and how to type into the code, and the view shows the stop's line with the caret on it; the keys
// of the commands that change the code (Ctrl+Z, Ctrl+Y, Ctrl+Shift+C, Ctrl+D, Ctrl+V …) change nothing
// either, there and at a later stop held the same way, after the user's own edits. F9 steps:
// the caret goes with the stop, and typing is still held, with the word. End, a caret key: what is typed
// goes to the end of the stop's line; a click into the code and the keys go where the user saw the caret.
// F5, the keys in the Console pane until the next stop: held again, and the run ended there with Cancel
// ends the hold; the word typed next lands at the caret on the stop's line, and Ctrl+S saves it. Find (Ctrl+F)
// closed by its Close button, opened again: Return in "Find what" finds, and finds again, and no line
// break reaches the code. No source byte changes but those typed into the code at the caret. The IDE runs
// on that display in a child run of this test.
class TypingOnXWalkthrough : public DebugWalkthrough {};

TEST_F(TypingOnXWalkthrough, noSourceByteChangesButWhatIsTypedIntoTheCodeWhereTheCaretWasSeen) {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return runOnVirtualDisplay("TypingOnXWalkthrough.*");
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  UserHand hand;
  if (!hand.ready()) GTEST_SKIP() << "the display has no test extension";
  editor::FindDialog* find = editor::installFindDialog(*window_, *code_);
  const auto deleteFind = qScopeGuard([&] { delete find; });
  const fs::path dir = folder_ / "typing";
  writeFile(dir / "Typing.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Typing") +
                                    param("Startup", "Window") + param("Compile", "Debug") +
                                    "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/>"
                                    "<File Name=\"Dialog1.jsrc\"/><File Name=\"Ticker.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
  writeFile(dir / "Ticker.jsrc", ide::test::sourceXml("Ticker", "Class", kTicker));
  const std::string formCode = typingForm();
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form", formCode,
                     "<Object Type=\"VB/TextBox\">" + param("(Name)", "Text1") + param("Text", "") +
                         param("Width", "280") + param("Height", "160") + param("Top", "10") + param("Left", "10") +
                         "</Object>" +
                         control("VB/Timer", "Timer1", param("Interval", "100") + param("Enabled", "True"), 180)));
  writeFile(dir / "Dialog1.jsrc", designed("Dialog1", "Dialog", "VB/Dialog", kDialog,
                                           control("VB/CommandButton", "Command1", param("Caption", "OK"), 10)));
  ASSERT_TRUE(openProject(dir / "Typing.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  show(form);
  // What every source holds, and the code the view shows.
  const auto sources = [&] {
    std::string all;
    for (int i = 1; i <= getProject()->getSourceFileCount(); ++i)
      all += getProject()->getSourceFileIDX(i)->Name() + "\n" + getProject()->getSourceFileIDX(i)->Source + "\n";
    return all + "--- view\n" + scin().getText().toStdString();
  };
  const std::string before = sources();
  const int stopLine = [&] {
    const size_t at = formCode.find("      Stop\r\n");
    return int(std::count(formCode.begin(), formCode.begin() + std::ptrdiff_t(at), '\n')) + 1;
  }();
  const auto keysWithTheMainWindow = [&] {
    return window_->isActiveWindow() && hand.focus() == xcb_window_t(window_->winId());
  };
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  // The keys that reach the code view, counted as it receives them.
  int keysIntoTheCode = 0;
  struct KeyCounter : QObject {
    int& count;
    explicit KeyCounter(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty()) ++count;
      return false;
    }
  } counter(keysIntoTheCode);
  scin().getSCIHandle()->installEventFilter(&counter);

  // F5; a click into the program's text box, and the user types at 120 ms a key. The stop comes while they
  // type; they go on typing a while.
  hand.key(0xFFC2);
  xcb_connection_t* x = hand.connection();
  std::optional<QRect> program;
  ASSERT_TRUE(waitFor([&] { return (program = shownWindow(x, "Form1")).has_value(); }, 30000)) << story();
  QTest::qWait(300);
  hand.clickAt(program->x() + 10 + 140, program->y() + 10 + 80);
  ASSERT_TRUE(waitFor([&] { return hand.focus() != xcb_window_t(window_->winId()); }, 5000));
  const std::string keys = "abcdefghijklmnopqrstuvwxyz0123456789";
  int typed = 0, afterTheStop = 0;
  for (; typed < 300 && (typed < int(keys.size()) || afterTheStop < 12); ++typed) {
    const bool stopped =
        window_->runState() == 1 && debugger_->LastDebugClassName == "Form1" && debugger_->LastDebugLine == stopLine;
    hand.key(uint8_t(keys[size_t(typed) % keys.size()]));
    QTest::qWait(60);
    if (stopped) ++afterTheStop;
  }
  ASSERT_TRUE(waitForBreak("Form1", stopLine, 0)) << story();
  QTest::qWait(300);
  // The program had the keys before the stop, the IDE after it; none of them edited the code, and the
  // view shows the stop's line.
  const size_t typedLine = console_.find("typed ");
  ASSERT_NE(typedLine, std::string::npos) << story();
  EXPECT_NE(console_.substr(typedLine, 7), "typed \n") << story();
  EXPECT_GT(keysIntoTheCode, 4) << "keys typed " << typed << ", after the stop " << afterTheStop;
  EXPECT_EQ(whereTheyDiffer(sources(), before), "");
  EXPECT_FALSE(getProject()->isChanged());
  EXPECT_EQ(code_->currentSourceFile(), form);
  const int first = scin().getFirstVisibileLine();
  EXPECT_TRUE(first <= stopLine - 1 && stopLine - 1 < first + scin().getLinesOnScreen())
      << "first line shown " << first + 1 << ", stop at " << stopLine;
  // The caret stands on the stop's line, and the keys held back were not lost without a word.
  EXPECT_EQ(scin().getCurrentLine() + 1, stopLine);
  const auto typingHeldShown = [&] {
    const std::string shown = status();
    return shown.rfind("Typing is held for the program", 0) == 0 && shown.find("click into the code") != std::string::npos &&
           shown.find("arrow key") != std::string::npos;
  };
  EXPECT_TRUE(waitFor(typingHeldShown, 5000)) << story();
  const auto typeKeys = [&](const std::string& word) {
    for (char c : word) hand.key(uint8_t(c));
  };
  // The keys of every command that changes the code (Undo, Redo, Comment, Uncomment, Add Documentation,
  // Cut, Paste, Delete), and Backspace, Return and Tab, go on being meant for the program: none changes a
  // byte of the code, and the status bar still says why.
  QGuiApplication::clipboard()->setText("pasted");
  const auto pressEveryKeyThatChangesTheCode = [&] {
    const uint32_t ctrl = 0xFFE3, shift = 0xFFE1;
    hand.key('z', {ctrl});
    hand.key('y', {ctrl});
    hand.key('c', {ctrl, shift});
    hand.key('u', {ctrl, shift});
    hand.key('d', {ctrl});
    hand.key('x', {ctrl});
    hand.key('v', {ctrl});
    for (uint32_t key : {0xFFFFu, 0xFF08u, 0xFF0Du, 0xFF09u}) hand.key(key);
    QTest::qWait(300);
  };
  pressEveryKeyThatChangesTheCode();
  EXPECT_EQ(whereTheyDiffer(sources(), before), "");
  EXPECT_FALSE(getProject()->isChanged());
  EXPECT_TRUE(typingHeldShown()) << story();

  // F9: the program steps to a later line of the handler; the caret goes with the stop, and the keys
  // typed are still held back, with the word.
  hand.key(0xFFC6);
  ASSERT_TRUE(waitFor([&] {
    return window_->runState() == 1 && debugger_->LastDebugClassName == "Form1" && debugger_->LastDebugLine > stopLine;
  }, 10000)) << story();
  const int stepLine = debugger_->LastDebugLine;
  EXPECT_TRUE(waitFor([&] { return scin().getCurrentLine() + 1 == stepLine; }, 5000))
      << "caret on line " << scin().getCurrentLine() + 1 << ", stop at " << stepLine;
  ASSERT_FALSE(typingHeldShown()) << story();
  typeKeys("kw4711");
  EXPECT_TRUE(waitFor(typingHeldShown, 5000)) << story();
  QTest::qWait(200);
  EXPECT_EQ(whereTheyDiffer(sources(), before), "");

  // End, a caret key: the code takes typing at the end of the stop's line, and the status bar says
  // where the program stands again.
  hand.key(0xFF57);
  typeKeys(" 'at");
  std::string expected = formCode;
  const auto endOfLine = [](const std::string& code, int line) {
    size_t at = 0;
    for (int i = 1; i < line; ++i) at = code.find("\r\n", at) + 2;
    return code.find("\r\n", at);
  };
  expected.insert(endOfLine(formCode, stepLine), " 'at");
  EXPECT_TRUE(waitFor([&] { return form->Source == expected; }, 5000)) << whereTheyDiffer(form->Source, expected);
  EXPECT_NE(status().find("stopped in Form1 at line " + std::to_string(stepLine)), std::string::npos) << story();

  // A click at the end of the stop's line: what is typed next goes there.
  QWidget* text = scin().getSCIHandle()->viewport();
  const int lineEnd = scin().getPosFromLine(stopLine - 1) + int(std::string("      Stop").size());
  const QPoint at = text->mapToGlobal(QPoint(scin().getPointXFromPos(lineEnd) + 3,
                                             scin().getPointYFromPos(lineEnd) + scin().getTextHeightLine(stopLine - 1) / 2));
  hand.clickAt(at.x(), at.y());
  ASSERT_TRUE(waitFor([&] { return scin().getCurrentPos() == lineEnd; }, 5000)) << scin().getCurrentPos();
  for (char c : std::string(" 'seen")) hand.key(uint8_t(c));
  expected.insert(expected.find("      Stop\r\n") + std::string("      Stop").size(), " 'seen");
  EXPECT_TRUE(waitFor([&] { return form->Source == expected; }, 5000)) << form->Source;

  // F5; the user clicks into the Console pane while the program runs, and the next stop (the 50th tick)
  // holds the keys again: the caret on the stop's line, a key typed held back.
  const uint64_t stopsBefore = stops();
  hand.key(0xFFC2);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 2; }, 10000)) << story();
  ASSERT_TRUE(window_->consolePane()->isVisible());
  hand.click(window_->consolePane());
  ASSERT_TRUE(waitFor([&] { return window_->consolePane()->isAncestorOf(QApplication::focusWidget()) ||
                                   QApplication::focusWidget() == window_->consolePane(); }, 5000));
  ASSERT_TRUE(waitFor([&] {
    return stops() > stopsBefore && window_->runState() == 1 && debugger_->LastDebugLine == stopLine;
  }, 30000)) << story();
  EXPECT_TRUE(waitFor([&] { return scin().getCurrentLine() + 1 == stopLine; }, 5000))
      << "caret on line " << scin().getCurrentLine() + 1;
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  typeKeys("q");
  EXPECT_TRUE(waitFor(typingHeldShown, 5000)) << story();
  QTest::qWait(200);
  EXPECT_EQ(form->Source, expected);
  // The user's own edits made at the stops before are not undone, redone or commented by the keys.
  pressEveryKeyThatChangesTheCode();
  EXPECT_EQ(whereTheyDiffer(form->Source, expected), "");
  EXPECT_TRUE(typingHeldShown()) << story();

  // Cancel ends the run, and the hold with it: the word typed next lands at the caret, on the stop's
  // line, and Ctrl+S saves it.
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  EXPECT_EQ(status(), "The program has ended");
  typeKeys("kw4711");
  const size_t stopAt = expected.find("      Stop 'seen\r\n");
  ASSERT_NE(stopAt, std::string::npos);
  expected.insert(stopAt + 6, "kw4711");
  EXPECT_TRUE(waitFor([&] { return form->Source == expected; }, 5000)) << whereTheyDiffer(form->Source, expected);
  hand.key('s', {0xFFE3});
  EXPECT_TRUE(waitFor([&] { return !getProject()->isChanged(); }, 5000)) << story();
  std::ifstream saved(dir / "Form1.jsrc", std::ios::binary);
  const std::string onDisk((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(onDisk.find("      kw4711Stop 'seen"), std::string::npos);
  // Ctrl+Home: the search starts at the top.
  hand.key(0xFF50, {0xFFE3});
  ASSERT_TRUE(waitFor([&] { return scin().getCurrentPos() == 0; }, 5000)) << scin().getCurrentPos();
  QTest::qWait(200);
  const std::string edited = sources();

  // Ctrl+F, a word of the code, Return: found; closed with its Close button.
  QAbstractButton* close = nullptr;
  for (QAbstractButton* b : find->findChildren<QAbstractButton*>())
    if (b->text().remove('&') == "Close") close = b;
  ASSERT_TRUE(close);
  const auto typeWord = [&](const std::string& word) {
    for (char c : word) hand.key(uint8_t(c));
  };
  const auto findWithTheKeys = [&] {
    hand.key('f', {0xFFE3});
    EXPECT_TRUE(waitFor([&] { return find->isVisible() && hand.focus() == xcb_window_t(find->winId()); }, 5000));
    typeWord("ticker");
  };
  const auto found = [&] { return QString::fromStdString(code_->wordBySelection()).toLower() == "ticker"; };
  findWithTheKeys();
  hand.key(0xFF0D);
  EXPECT_TRUE(waitFor(found, 5000)) << code_->wordBySelection();
  EXPECT_TRUE(find->isVisible());
  hand.click(close);
  ASSERT_TRUE(waitFor([&] { return !find->isVisible(); }, 5000));
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  // Opened again: Return finds, and finds the next; Escape closes.
  findWithTheKeys();
  hand.key(0xFF0D);
  EXPECT_TRUE(waitFor(found, 5000)) << code_->wordBySelection();
  const int firstHit = scin().getSelStart();
  QTest::qWait(200);
  EXPECT_TRUE(find->isVisible());
  hand.key(0xFF0D);
  EXPECT_TRUE(waitFor([&] { return scin().getSelStart() != firstHit; }, 5000));
  EXPECT_TRUE(find->isVisible());
  hand.key(0xFF1B);
  EXPECT_TRUE(waitFor([&] { return !find->isVisible(); }, 5000));
  QTest::qWait(200);
  EXPECT_EQ(whereTheyDiffer(sources(), edited), "");
}
#endif

#ifdef ZANTRO_HAVE_XCB
// On an X display without a window manager a click in the debugged program's window gives that window the
// keyboard; at the stop the IDE's window takes it back, so that F8 and F5 reach the IDE at once. The IDE's
// side runs on that display in a child run of this test (the others keep the offscreen platform).
TEST(DebugWindowFront, theIdeTakesTheKeysBackFromTheProgramsWindowWithoutAWindowManager) {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return runOnVirtualDisplay("DebugWindowFront.*");
  ide::test::app();
  QWidget ide;
  auto* code = new QLineEdit(&ide);
  ide.resize(300, 200);
  ide.show();
  ide.activateWindow();
  code->setFocus();
  ASSERT_TRUE(waitFor([&] { return ide.isActiveWindow(); }, 5000));
  // The program's window: another client of the display, which takes the focus as a click in it does.
  xcb_connection_t* program = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(program));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(program)).data;
  const xcb_window_t window = xcb_generate_id(program);
  xcb_create_window(program, XCB_COPY_FROM_PARENT, window, screen->root, 320, 0, 100, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  xcb_map_window(program, window);
  xcb_set_input_focus(program, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  xcb_flush(program);
  ASSERT_TRUE(waitFor([&] { return !ide.isActiveWindow(); }, 5000));

  editor::bringWindowToFront(ide);
  EXPECT_TRUE(waitFor([&] { return ide.isActiveWindow() && QApplication::focusWidget() == code; }, 5000));
  xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr);
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->focus, xcb_window_t(ide.winId()));
  std::free(focus);
  xcb_disconnect(program);
}
#endif


// An IDE ended from outside while its program runs: told to stop (SIGTERM, SIGHUP) or left without its
// display. The program it started ends with it, and the marker of the open project goes. The IDE is a
// child run of this test that opens a project and starts it; the test ends that run from outside.
class IdeEndedFromOutside : public DebugWalkthrough {};

// The child run: starts the program, which stops at its Stop (and would run for good after it), then names its process, the project's marker
// and its folder in the report file and waits to be ended.
TEST_F(IdeEndedFromOutside, startsTheProgramAndWaitsToBeEnded) {
  const char* report = std::getenv("ZANTRO_TEST_ENDED_REPORT");
  if (!report) GTEST_SKIP() << "run by the tests of an IDE ended from outside";
  removeTemporariesOnStopSignals();  // as the IDE's start-up does
  const fs::path project = writeConsoleProject(folder_ / "ended",
      "Public Sub main(ByJava args() As String)\r\n"  // 1
      "   Stop\r\n"                                   // 2
      "   Do While True\r\n"                          // 3: a program that would run for good
      "   Loop\r\n"                                   // 4
      "End Sub\r\n");                                 // 5
  ASSERT_TRUE(openProject(project));
  const std::string marker = OpenMarker::markerPath(project.string());
  ASSERT_TRUE(fs::exists(marker));
  press(Qt::Key_F5);
  ASSERT_TRUE(waitForBreak("Module1", 2, 0)) << story();
  const std::string text = std::to_string(debugger_->handler()->getProcessID()) + "\n" + marker + "\n" +
                           folder_.string() + "\n";
  writeFile(std::string(report) + ".part", text);
  fs::rename(std::string(report) + ".part", report);
  for (;;) QTest::qWait(100);
}

// Whether the process has ended (a zombie nobody reaped yet counts as ended).
bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

struct EndedRun {
  pid_t ide = -1;
  pid_t program = 0;
  std::string marker;
  std::string folder;
};

// Starts the child run on the platform named and waits for its report.
void startEndedRun(const fs::path& report, const char* platform, EndedRun& run) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) environment.emplace_back(*e);
  }
  environment.push_back(std::string("QT_QPA_PLATFORM=") + platform);
  environment.push_back("ZANTRO_TEST_ENDED_REPORT=" + report.string());
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=IdeEndedFromOutside.startsTheProgramAndWaitsToBeEnded";
  char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  run.ide = ::fork();
  ASSERT_GE(run.ide, 0);
  if (run.ide == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::execve(self.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ASSERT_TRUE(waitFor([&] { return fs::exists(report) || ::waitpid(run.ide, nullptr, WNOHANG) != 0; }, 120000));
  ASSERT_TRUE(fs::exists(report)) << "the child run ended without starting its program";
  std::istringstream in(ide::test::readFile(report));
  std::string pid;
  std::getline(in, pid);
  std::getline(in, run.marker);
  std::getline(in, run.folder);
  run.program = static_cast<pid_t>(std::stol(pid));
  ASSERT_GT(run.program, 0);
  ASSERT_FALSE(processEnded(run.program));
  ASSERT_TRUE(fs::exists(run.marker));
}

// Waits for the child run to end and checks that it took its program and its marker along.
void checkEndedRun(EndedRun& run) {
  int status = 0;
  EXPECT_TRUE(waitFor([&] { return ::waitpid(run.ide, &status, WNOHANG) == run.ide; }, 30000));
  EXPECT_TRUE(waitFor([&] { return processEnded(run.program); }, 10000)) << "the program " << run.program << " runs on";
  EXPECT_FALSE(fs::exists(run.marker)) << run.marker;
  ::kill(run.ide, SIGKILL);
  ::waitpid(run.ide, nullptr, WNOHANG);
  if (!processEnded(run.program)) ::kill(run.program, SIGKILL);
  std::error_code ec;
  if (!run.folder.empty()) fs::remove_all(run.folder, ec);
}

TEST_F(DebugWalkthrough, anIdeToldToStopEndsItsProgramAndRemovesItsMarker) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path report = folder_ / ("report" + std::to_string(signal));
    EndedRun run;
    startEndedRun(report, "offscreen", run);
    if (HasFatalFailure()) {
      if (run.ide > 0) ::kill(run.ide, SIGKILL);
      return;
    }
    ::kill(run.ide, signal);
    checkEndedRun(run);
  }
}

#ifdef ZANTRO_HAVE_XCB
TEST_F(DebugWalkthrough, anIdeThatLostItsDisplayEndsItsProgramAndRemovesItsMarker) {
  EndedRun run;
  {
    VirtualDisplay display;
    if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
    startEndedRun(folder_ / "report", "xcb", run);
    if (HasFatalFailure()) {
      if (run.ide > 0) ::kill(run.ide, SIGKILL);
      return;
    }
  }  // the display goes
  checkEndedRun(run);
}
#endif

#ifdef ZANTRO_HAVE_XCB
// The windowed project of the held-keys walk: two forms and a class. Form1's Form_Load calls its own
// setSize and setLocation (kept apart from the window's), each stopping at the same place of its body; its timer
// adds to the class's total, which stops when it finds the gate the test opens (a file it deletes), so that the
// stop comes after what the user does before it, however fast the machine; Form2 has a text box to type into.
const char* kHeldModule =
    "Public Form1 As New Form1\r\n"
    "Public Form2 As New Form2\r\n"
    "\r\n"
    "Public Sub main(ByJava args() As String)\r\n"
    "   Form1.SetDefaultClose()\r\n"
    "   Form1.Show()\r\n"
    "   Form2.Show()\r\n"
    "End Sub\r\n";

const char* kHeldForm1 =
    "Private c As New Counter\r\n"                                     // 1
    "\r\n"                                                             // 2
    "Private Sub Form_Load()\r\n"                                      // 3
    "   setSize 320, 220\r\n"                                          // 4
    "   setLocation 5, 6\r\n"                                                 // 5
    "End Sub\r\n"                                                      // 6
    "\r\n"                                                             // 7
    "Public Sub setSize(ByVal w As Integer, ByVal h As Integer)\r\n"   // 8
    "   Dim a As Integer\r\n"                                          // 9
    "   a = w + h\r\n"                                                 // 10
    "   Stop\r\n"                                                      // 11
    "End Sub\r\n"                                                      // 12
    "\r\n"                                                             // 13
    "Public Sub setLocation(ByVal x As Integer, ByVal y As Integer)\r\n"      // 14
    "   Dim a As Integer\r\n"                                          // 15
    "   a = x + y\r\n"                                                 // 16
    "   Stop\r\n"                                                      // 17
    "End Sub\r\n"                                                      // 18
    "\r\n"                                                             // 19
    "Private Sub Timer1_Timer()\r\n"                                   // 20
    "   c.Add(1)\r\n"                                                  // 21
    "End Sub\r\n";                                                     // 22
constexpr int kSetSizeStop = 11, kMoveStop = 17;

const char* kHeldCounter =
    "Import java#io#File\r\n"                                          // 1
    "\r\n"                                                             // 2
    "Private mTotal As Long\r\n"                                       // 3
    "\r\n"                                                             // 4
    "Public Sub Add(ByVal k As Long)\r\n"                              // 5
    "   mTotal = mTotal + k\r\n"                                       // 6
    "   Dim gate As File\r\n"                                          // 7
    "   Set gate = New File(Environ(\"ZANTRO_HELD_GATE\"))\r\n"        // 8
    "   If gate.delete() Then\r\n"                                     // 9
    "      System.out.println(\"total \" & mTotal)\r\n"                // 10
    "      Stop\r\n"                                                   // 11
    "   End If\r\n"                                                    // 12
    "End Sub\r\n";                                                     // 13
constexpr int kCounterStop = 11;

// The IDE on an X display without a window manager, every key and click from the display as a user makes
// them. A stop in setSize and then one in setLocation (a Stop at the same place of each body): the caret and
// the marked line go to each stop's own line. The user shows Module1, F5, clicks into its code and types
// while the program runs: the keys change nothing and the status bar says that typing is held; the stop
// in Counter puts Counter's caret on the stop's line (the click was in another file). Ctrl+Home, F5, keys
// typed into the code while it runs (a command key too): held with the word, and no work of the user's,
// so the next stop puts the caret on its line again; what the user types then lands there.
class HeldKeysOnXWalkthrough : public DebugWalkthrough {};

TEST_F(HeldKeysOnXWalkthrough, noKeyTypedForTheProgramOrWhileItRunsEditsTheCodeAndTheCaretFollowsTheStopsFile) {
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") return runOnVirtualDisplay("HeldKeysOnXWalkthrough.*");
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  UserHand hand;
  if (!hand.ready()) GTEST_SKIP() << "the display has no test extension";
  const fs::path dir = folder_ / "held";
  writeFile(dir / "Held.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Held") +
                                  param("Startup", "Window") + param("Compile", "Debug") +
                                  "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/>"
                                  "<File Name=\"Form2.jsrc\"/><File Name=\"Counter.jsrc\"/></Project>\n");
  writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kHeldModule));
  writeFile(dir / "Counter.jsrc", ide::test::sourceXml("Counter", "Class", kHeldCounter));
  writeFile(dir / "Form1.jsrc",
            designed("Form1", "Form", "VB/Form", kHeldForm1,
                     control("VB/Timer", "Timer1", param("Interval", "100") + param("Enabled", "True"), 10)));
  // Form2 stands below Form1.
  std::string form2 = designed("Form2", "Form", "VB/Form", "",
                               "<Object Type=\"VB/TextBox\">" + param("(Name)", "Text1") + param("Text", "") +
                                   param("Width", "280") + param("Height", "160") + param("Top", "10") +
                                   param("Left", "10") + "</Object>");
  const std::string top = param("Top", "0");
  form2.replace(form2.find(top), top.size(), param("Top", "300"));
  writeFile(dir / "Form2.jsrc", form2);
  ASSERT_TRUE(openProject(dir / "Held.zan"));
  // The program the IDE starts finds the gate by this name.
  const fs::path gate = dir / "gate";
  qputenv("ZANTRO_HELD_GATE", QByteArray::fromStdString(gate.string()));
  const auto openTheGate = [&] { writeFile(gate, "go"); };
  jSourceFile* module = getProject()->getSourceFile("Module1");
  jSourceFile* form1 = getProject()->getSourceFile("Form1");
  jSourceFile* counter = getProject()->getSourceFile("Counter");
  ASSERT_TRUE(module && form1 && counter);
  const std::string form1Before = form1->Source, moduleBefore = module->Source;
  std::string counterExpected = counter->Source;
  ASSERT_NE(counterExpected.find("      Stop\r\n"), std::string::npos);
  const auto keysWithTheMainWindow = [&] {
    return window_->isActiveWindow() && hand.focus() == xcb_window_t(window_->winId());
  };
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  const auto typeKeys = [&](const std::string& word) {
    for (char c : word) hand.key(uint8_t(c));
  };
  const auto caretLine = [&] { return scin().getCurrentLine() + 1; };
  const auto typingHeldShown = [&] { return status().rfind("Typing is held for the program", 0) == 0; };
  const auto counterStop = [&](uint64_t after) {
    return waitFor([&] {
      return stops() > after && window_->runState() == 1 && debugger_->LastDebugClassName == "Counter" &&
             debugger_->LastDebugLine == kCounterStop;
    }, 30000);
  };
  // A point of the code view on the screen that no window of the program covers (they stand at the left).
  const auto freeCodePoint = [&] {
    QWidget* text = scin().getSCIHandle()->viewport();
    const QRect onScreen = QRect(text->mapToGlobal(QPoint(0, 0)), text->size()).intersected(QRect(0, 0, 800, 600));
    return QPoint(std::max(onScreen.left(), 560) + 20, onScreen.top() + onScreen.height() / 2);
  };

  // The stop in setSize, then the one in setLocation: each puts the marked line and the caret on its own line.
  show(form1);
  code_->setFocus();
  hand.key(0xFFC2);
  ASSERT_TRUE(waitForBreak("Form1", kSetSizeStop, 0)) << story();
  EXPECT_TRUE(waitFor([&] { return caretLine() == kSetSizeStop; }, 5000)) << "caret on line " << caretLine();
  EXPECT_EQ(scin().getCurrentDebugLine() + 1, kSetSizeStop);
  uint64_t stopsBefore = stops();
  hand.key(0xFFC2);
  ASSERT_TRUE(waitForBreak("Form1", kMoveStop, stopsBefore)) << story();
  EXPECT_TRUE(waitFor([&] { return caretLine() == kMoveStop; }, 5000)) << "caret on line " << caretLine();
  EXPECT_EQ(scin().getCurrentDebugLine() + 1, kMoveStop);

  // Module1 shown; F5; a click into its code and keys typed while the program runs: nothing changes, and
  // the status bar says that typing is held.
  show(module);
  stopsBefore = stops();
  hand.key(0xFFC2);
  xcb_connection_t* x = hand.connection();
  std::optional<QRect> program;
  ASSERT_TRUE(waitFor([&] { return (program = shownWindow(x, "Form2")).has_value(); }, 30000)) << story();
  ASSERT_EQ(window_->runState(), 2) << story();
  // The program's window takes the keyboard as it shows, later than it is mapped: the click comes after.
  ASSERT_TRUE(waitFor([&] { return hand.focus() != xcb_window_t(window_->winId()); }, 10000)) << story();
  const QPoint inModule = freeCodePoint();
  hand.clickAt(inModule.x(), inModule.y());
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  typeKeys("zz");
  EXPECT_TRUE(waitFor(typingHeldShown, 5000)) << story();
  EXPECT_EQ(module->Source, moduleBefore);
  // The stop in Counter: its caret on the stop's line, where the next word lands.
  ASSERT_EQ(stops(), stopsBefore);
  openTheGate();
  ASSERT_TRUE(counterStop(stopsBefore)) << story();
  ASSERT_EQ(code_->currentSourceFile(), counter);
  EXPECT_TRUE(waitFor([&] { return caretLine() == kCounterStop; }, 5000)) << "caret on line " << caretLine();
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  typeKeys("kw1");
  std::string typedAtTheStop = counterExpected;
  typedAtTheStop.insert(counterExpected.find("      Stop\r\n") + 6, "kw1");
  EXPECT_TRUE(waitFor([&] { return counter->Source == typedAtTheStop; }, 5000))
      << whereTheyDiffer(counter->Source, typedAtTheStop) << "\n" << story();
  for (int i = 0; i < 3; ++i) hand.key(0xFF08);
  EXPECT_TRUE(waitFor([&] { return counter->Source == counterExpected; }, 5000))
      << whereTheyDiffer(counter->Source, counterExpected);
  // Ctrl+Home, F5, and keys typed into the code while the program runs, a command key among them: held,
  // with the word; the next stop puts the caret on its line again, and the word typed lands there.
  hand.key(0xFF50, {0xFFE3});
  ASSERT_TRUE(waitFor([&] { return scin().getCurrentPos() == 0; }, 5000));
  stopsBefore = stops();
  hand.key(0xFFC2);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 2; }, 10000)) << story();
  typeKeys("xyz");
  EXPECT_TRUE(waitFor(typingHeldShown, 5000)) << story();
  hand.key('c', {0xFFE3, 0xFFE1});
  QTest::qWait(200);
  EXPECT_EQ(counter->Source, counterExpected);
  ASSERT_EQ(stops(), stopsBefore);
  openTheGate();
  ASSERT_TRUE(counterStop(stopsBefore)) << story();
  EXPECT_TRUE(waitFor([&] { return caretLine() == kCounterStop; }, 5000)) << "caret on line " << caretLine();
  ASSERT_TRUE(waitFor(keysWithTheMainWindow, 5000));
  hand.key(0xFF57);
  typeKeys(" 'kw2");
  counterExpected.insert(counterExpected.find("      Stop\r\n") + 10, " 'kw2");
  EXPECT_TRUE(waitFor([&] { return counter->Source == counterExpected; }, 5000))
      << whereTheyDiffer(counter->Source, counterExpected);
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
}
#endif

}  // namespace
}  // namespace zantro::debugger
