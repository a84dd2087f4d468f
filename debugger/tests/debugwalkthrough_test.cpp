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

#include <cstdlib>
#include <optional>

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTest>

#include "debugger/jdwpclient.h"
#include "debugger/tests/debugger_views.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "editor/objectbar.h"
#include "editor/scinheader.h"
#include "foundation/language.h"
#include "ide/window/commandtable.h"
#include "ide/window/explorer.h"
#include "ide/window/outputpane.h"
#include "ide/window/tests/gui_fixture.h"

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

// An X server of the test's own for the program's windows; the IDE itself stays on the offscreen platform.
class VirtualDisplay {
 public:
  bool start() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return false;
    if (const char* old = std::getenv("DISPLAY")) oldDisplay_ = old;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  ~VirtualDisplay() {
    if (oldDisplay_) ::setenv("DISPLAY", oldDisplay_->c_str(), 1);
    else ::unsetenv("DISPLAY");
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
  std::optional<std::string> oldDisplay_;
};

class DebugWalkthrough : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    views_.make(*window_);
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

}  // namespace
}  // namespace zantro::debugger
