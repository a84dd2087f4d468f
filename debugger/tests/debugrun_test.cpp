// Debug runs of a small dialect project inside a real main window with the real code view: the program
// is built by our compiler and debugged on a real Java runtime over a JDWP socket on 127.0.0.1.
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <regex>
#include <thread>

#include "compiler/driver/compiler.h"
#include "debugger/jdwpclient.h"
#include "debugger/stacktrace.h"
#include "debugger/tests/debugger_views.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#define signals Q_SIGNALS
#include "editorcontrol/scin.h"
#undef signals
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

// main calls Run, Run calls Work: a replaced Work is entered again after the two frames are popped.
const char* kProg =
    "Public Sub main(ByJava args() as String)\r\n"  // 1
    "  Run()\r\n"                                   // 2
    "End Sub\r\n"                                   // 3
    "Public Sub Run()\r\n"                          // 4
    "  Work()\r\n"                                  // 5
    "End Sub\r\n"                                   // 6
    "Public Sub Work()\r\n"                         // 7
    "  Dim x As Integer\r\n"                        // 8
    "  x = 40\r\n"                                  // 9
    "  x = x + 1\r\n"                               // 10: the breakpoint
    "  System.out.println(\"result=\" & x)\r\n"     // 11
    "End Sub\r\n";                                  // 12
constexpr int kBreakLine = 10;

std::string projectFile(const std::vector<std::string>& files = {"Prog"}, const std::string& jvmOptions = "") {
  std::string list;
  if (!jvmOptions.empty()) list += "  <Param Name=\"JVM Options\" Value=\"" + jvmOptions + "\"/>\n";
  for (const std::string& file : files) list += "  <File Name=\"" + file + ".jsrc\"/>\n";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <Param Name=\"(Name)\" Value=\"Demo\"/>\n"
         "  <Param Name=\"Startup\" Value=\"Console\"/>\n  <Param Name=\"Compile\" Value=\"Debug\"/>\n" +
         list + "</Project>\n";
}

// A class that raises an event and one that handles it: the handler is reached from Bump through the
// generated connector of the WithEvents variable.
const char* kEventModule =
    "Public Sub main(ByJava args() as String)\r\n"
    "  Dim l As New Listener\r\n"
    "  l.Go()\r\n"
    "End Sub\r\n";
const char* kEventCounter =
    "Public Event Tick(ByVal n As Long)\r\n"  // 1
    "Public Count As Long\r\n"                // 2
    "Public Sub Bump()\r\n"                   // 3
    "  Count = Count + 1\r\n"                 // 4: the first line of Bump
    "  RaiseEvent Tick(Count)\r\n"            // 5
    "End Sub\r\n";                            // 6
constexpr int kBumpFirstLine = 4;
const char* kEventListener =
    "Private WithEvents c As Counter\r\n"            // 1
    "Public Sub Go()\r\n"                            // 2
    "  Set c = New Counter\r\n"                      // 3
    "  c.Bump()\r\n"                                 // 4
    "End Sub\r\n"                                    // 5
    "Private Sub c_Tick(ByVal n As Long)\r\n"        // 6
    "  System.out.println(\"tick=\" & n)\r\n"       // 7: the breakpoint
    "End Sub\r\n";                                   // 8
constexpr int kHandlerLine = 7;

bool processGone(qint64 pid) { return pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH); }

std::string javap(const std::string& folder, const std::string& cls) {
  std::string out;
  FILE* pipe = popen(("javap -c -l -p -cp '" + folder + "' " + cls + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

std::string formXml(const std::string& name, const std::string& code) {
  auto param = [](const std::string& n, const std::string& v) { return "<Param Name=\"" + n + "\" Value=\"" + v + "\"/>"; };
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + code + "]]></Source>" +
         param("(Name)", name) + param("(SuperClass)", "VB/Form") + param("(NameSpace)", "") + param("(Type)", "Form") +
         param("(Access)", "Public") + param("Caption", name) + param("Index", "") + param("Width", "320") +
         param("Height", "240") + param("Top", "0") + param("Left", "0") + "</SourceFile>\n";
}

class DebugRunTest : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    views_.make(*window_);
    test::keepShownText(*window_, shownDebug_, shownConsole_);
  }
  void TearDown() override {
    views_.stop();
    WindowTest::TearDown();
    views_.release();
  }

  void open(const std::string& source, const std::string& jvmOptions = "") {
    writeFile(folder_ / "demo" / "Demo.zan", projectFile({"Prog"}, jvmOptions));
    writeFile(folder_ / "demo" / "Prog.jsrc", ide::test::sourceXml("Prog", "Module", source));
    ASSERT_TRUE(openProject(folder_ / "demo" / "Demo.zan"));
    prog_ = getProject()->getSourceFile("Prog");
    ASSERT_TRUE(prog_);
    window_->explorer()->setSourceFile(prog_);
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == prog_; }, 2000));
  }
  // A project of several sources (name, kind, code); the first is shown in the code view. A Form is a
  // window of its own without controls.
  void openFiles(const std::vector<std::array<std::string, 3>>& files) {
    std::vector<std::string> names;
    for (const auto& [name, kind, code] : files) {
      names.push_back(name);
      writeFile(folder_ / "demo" / (name + ".jsrc"), kind == "Form" ? formXml(name, code) : ide::test::sourceXml(name, kind, code));
    }
    writeFile(folder_ / "demo" / "Demo.zan", projectFile(names));
    ASSERT_TRUE(openProject(folder_ / "demo" / "Demo.zan"));
    prog_ = getProject()->getSourceFile(names.front());
    ASSERT_TRUE(prog_);
    window_->explorer()->setSourceFile(prog_);
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == prog_; }, 2000));
  }
  // Replaces the first occurrence of a text in the shown code, as typing over a selection does.
  void replaceInCode(const std::string& from, const std::string& to) {
    Scin& scin = code_->scintilla();
    const std::string text = scin.getText().toStdString();
    ASSERT_NE(text.find(from), std::string::npos) << from;
    scin.setSel(int(text.find(from)), int(from.size()));
    scin.replaceSel(QString::fromStdString(to));
    ASSERT_TRUE(waitFor([&] { return prog_->Source.find(to) != std::string::npos; }, 3000)) << prog_->Source;
  }
  void setBreakpoint(int line) {
    code_->scintilla().gotoLine(line - 1);
    window_->execute(ide::CMD_TOGGLE_BREAKPOINT);
    ASSERT_EQ(prog_->getBreakpoints(), std::vector<int32_t>{line});
  }
  // The project open and the debugger shown a stop at the breakpoint line by signals of its machine alone,
  // with no Java runtime behind it: the order of events is the test's to choose. Null on failure.
  jdwp::JXMachine* stoppedWithoutAMachine() {
    open(kProg);
    if (!prog_) return nullptr;
    debugger_->clearJDWP();
    jdwp::JXMachine* machine = debugger_->getJDWPVM();
    if (!machine) return nullptr;
    Q_EMIT machine->VMStateChanged(jdwp::VMSuspend);
    Q_EMIT machine->Breakpoint(1, "Prog", kBreakLine, 0);
    return machine;
  }
  std::string console() const { return shownConsole_; }
  std::string story() const {
    std::string s = shownDebug_ + "\n--- console\n" + shownConsole_;
    for (const std::string& m : messages_) s += "\n--- message " + m;
    return s;
  }
  bool waitForBreak(int line) {
    return waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugLine == line; }, 20000);
  }
  bool waitForConsole(const std::string& text) {
    return waitFor([&] { return console().find(text) != std::string::npos; }, 20000);
  }

  test::DebuggerViews views_;
  std::unique_ptr<editor::CodeEdit>& code_ = views_.code;
  std::unique_ptr<zDebugger>& debugger_ = views_.debugger;
  jSourceFile* prog_ = nullptr;
  std::string shownDebug_, shownConsole_;
};

TEST_F(DebugRunTest, stopsAtTheMarginBreakpointShowsWatchStepsListsTheStackAndCancelEndsTheJvm) {
  open(kProg);
  setBreakpoint(kBreakLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->runState() != 0; }, 20000)) << story();
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();
  EXPECT_EQ(debugger_->LastDebugClassName, "Prog");
  EXPECT_EQ(code_->rememberedDebugLine(), kBreakLine);
  EXPECT_EQ(code_->scintilla().getCurrentDebugLine(), kBreakLine - 1);
  EXPECT_EQ(debugger_->getValue("x"), "x: #40#");
  EXPECT_EQ(code_->currentSourceFile(), prog_);
  // The command line: the program folder first, the agent on a free port of this machine.
  QStringList args = debugger_->lastArguments();
  ASSERT_GE(args.size(), 4);
  EXPECT_EQ(args[0], "-cp");
  EXPECT_TRUE(args.contains("Prog")) << args.join(' ').toStdString();
  EXPECT_TRUE(args.join(' ').contains("address=127.0.0.1:"));
  // A picture of the break state for a look when the test changes; it goes with the test folder.
  window_->grab().save(QString::fromStdString((folder_ / "break.png").string()));

  window_->execute(ide::CMD_BLOCK_STEP);
  ASSERT_TRUE(waitForBreak(kBreakLine + 1)) << story();
  EXPECT_EQ(debugger_->getValue("x"), "x: #41#");
  EXPECT_EQ(code_->rememberedDebugLine(), kBreakLine + 1);

  StackTraceWindow trace(*debugger_, *window_, code_.get(), window_.get());
  trace.load();
  std::vector<std::string> lines = trace.lines();
  ASSERT_GE(lines.size(), 3u) << story();
  EXPECT_EQ(lines[0].rfind("Prog.Work", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Prog.Run", 0), 0u) << lines[1];
  EXPECT_EQ(trace.entries()[0].LineNr, kBreakLine + 1);

  qint64 pid = debugger_->handler()->getProcessID();
  ASSERT_GT(pid, 0);
  window_->execute(ide::CMD_CANCEL);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
  EXPECT_TRUE(waitFor([&] { return processGone(pid); }, 10000)) << "JVM " << pid << " still runs";
  EXPECT_EQ(console().find("result="), std::string::npos);
}

// A slow step: the moment after which a running program's line goes is already past when the stop comes
// in, and the stop's line must win over that late clearing.
TEST_F(DebugRunTest, aStopThatComesAsTheRunningLineIsDueToGoKeepsItsLineMarked) {
  jdwp::JXMachine* machine = stoppedWithoutAMachine();
  ASSERT_TRUE(machine);
  ASSERT_EQ(code_->rememberedDebugLine(), kBreakLine);
  Q_EMIT machine->VMStateChanged(jdwp::VMRunning);
  // Held up past the clearing's moment without serving the event loop, as a loaded machine is.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  Q_EMIT machine->Breakpoint(1, "Prog", kBreakLine + 1, 0);
  Q_EMIT machine->VMStateChanged(jdwp::VMSuspend);
  QTest::qWait(100);
  EXPECT_EQ(window_->runState(), 1);
  EXPECT_EQ(debugger_->LastDebugLine, kBreakLine + 1);
  EXPECT_EQ(code_->rememberedDebugLine(), kBreakLine + 1);
  EXPECT_EQ(code_->scintilla().getCurrentDebugLine(), kBreakLine);
}

// A program that ends at once after a Resume: its death arrives while the change to running is being
// shown, and the run must end, not stay "running" with no machine behind it.
TEST_F(DebugRunTest, theEndThatComesWhileTheResumeIsShownEndsTheRun) {
  jdwp::JXMachine* machine = stoppedWithoutAMachine();
  ASSERT_TRUE(machine);
  ASSERT_EQ(window_->runState(), 1);
  QMetaObject::invokeMethod(machine, [machine] { Q_EMIT machine->VMStateChanged(jdwp::VMDead); }, Qt::QueuedConnection);
  Q_EMIT machine->VMStateChanged(jdwp::VMRunning);
  QTest::qWait(50);
  EXPECT_EQ(window_->runState(), 0);
  EXPECT_EQ(code_->rememberedDebugLine(), -1);
}

// A step's stop is shown at once: the break state and the line do not wait for the events that were
// pending (paints, timers); those run when the event loop runs next.
TEST_F(DebugRunTest, aStopIsShownBeforeTheEventsThatWereWaiting) {
  jdwp::JXMachine* machine = stoppedWithoutAMachine();
  ASSERT_TRUE(machine);
  Q_EMIT machine->VMStateChanged(jdwp::VMRunning);
  bool served = false;
  QMetaObject::invokeMethod(window_.get(), [&] { served = true; }, Qt::QueuedConnection);
  Q_EMIT machine->Breakpoint(1, "Prog", kBreakLine + 1, 0);
  Q_EMIT machine->VMStateChanged(jdwp::VMSuspend);
  EXPECT_FALSE(served);
  EXPECT_EQ(window_->runState(), 1);
  EXPECT_EQ(code_->rememberedDebugLine(), kBreakLine + 1);
  EXPECT_EQ(window_->statusText(1).toStdString(), "Stopped in Prog at line " + std::to_string(kBreakLine + 1));
  QApplication::processEvents();
  EXPECT_TRUE(served);
}

TEST_F(DebugRunTest, aHoverTipShowsTheValueAtTheStopAndFollowsItAfterAStep) {
  open(kProg);
  setBreakpoint(kBreakLine);
  Scin& scin = code_->scintilla();
  const int x = scin.getPosFromLine(kBreakLine - 1) + 2;  // the "x" that is assigned
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->runState() != 0; }, 20000)) << story();
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();
  Q_EMIT scin.DWellEvent(true, x);
  ASSERT_TRUE(scin.isTooltipActive()) << story();
  EXPECT_EQ(scin.shownToolTipText().toStdString(), "x: 40");
  // The step stops again: the shown tip brings itself up to date without another rest of the mouse.
  window_->execute(ide::CMD_BLOCK_STEP);
  ASSERT_TRUE(waitForBreak(kBreakLine + 1)) << story();
  EXPECT_TRUE(waitFor([&] { return scin.shownToolTipText() == QLatin1String("x: 41"); }, 5000))
      << scin.shownToolTipText().toStdString();
  EXPECT_TRUE(scin.isTooltipActive());
  // Resting on a keyword shows nothing new; leaving the line hides the tip.
  Q_EMIT scin.DWellEvent(true, scin.getPosFromLine(kBreakLine - 3) + 3);  // "Dim"
  EXPECT_TRUE(waitFor([&] { return !scin.isTooltipActive(); }, 1000));
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForConsole("result=41")) << story();
}

// Tells the racer below whether a socket (by its inode) is held by this test process or one of its
// children: the racer attacks this test's debug connection only, never a test running beside it.
class OwnSockets {
 public:
  OwnSockets() {
    ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds_);
    thread_ = std::thread([this] {
      unsigned long inode = 0;
      while (::recv(fds_[0], &inode, sizeof inode, 0) == static_cast<ssize_t>(sizeof inode)) {
        char answer = ours(inode) ? 1 : 0;
        ::send(fds_[0], &answer, 1, MSG_NOSIGNAL);
      }
    });
  }
  ~OwnSockets() {
    ::shutdown(fds_[0], SHUT_RDWR);
    thread_.join();
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int askingEnd() const { return fds_[1]; }
  int answeringEnd() const { return fds_[0]; }

 private:
  static bool holds(const std::string& pid, const std::string& wanted) {
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + pid + "/fd", ec)) {
      std::error_code linkError;
      if (std::filesystem::read_symlink(fd.path(), linkError).string() == wanted) return true;
    }
    return false;
  }
  static bool ours(unsigned long inode) {
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    if (holds("self", wanted)) return true;
    // The children of every thread of this process (the runtime is started from the main thread).
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
      std::ifstream children(task.path() / "children");
      for (std::string pid; children >> pid;)
        if (holds(pid, wanted)) return true;
    }
    return false;
  }
  int fds_[2] = {-1, -1};
  std::thread thread_;
};

// Another local user that watches the table of listening sockets (readable by all) and offers the JDWP
// handshake, as fast as it can, to every port of 127.0.0.1 that the IDE's user listens on in this test
// (asked through `ask`), until its stop pipe closes. Runs in a child process as that user; it writes
// "ready" once it has looked the first time, then "won" for every session it got, and ends with the
// number of knocks (at most 250). `inherited` are the descriptors of the parent the child must not hold.
pid_t startRacer(uid_t racerUid, uid_t victimUid, int stopRead, int reportWrite, int ask,
                 std::initializer_list<int> inherited) {
  pid_t child = ::fork();
  if (child != 0) return child;
  for (int fd : inherited) ::close(fd);
  if (::setgroups(0, nullptr) != 0 || ::setresgid(racerUid, racerUid, racerUid) != 0 ||
      ::setresuid(racerUid, racerUid, racerUid) != 0)
    ::_exit(255);
  int knocks = 0;
  bool first = true;
  std::map<unsigned long, bool> asked;  // socket inode: whether it is this test's
  for (;;) {
    pollfd stop{stopRead, POLLIN, 0};
    if (::poll(&stop, 1, 0) != 0) break;  // data, end or error: stop
    std::set<std::pair<unsigned, unsigned long>> listeners;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
      unsigned ip = 0, port = 0, state = 0, uid = 0;
      unsigned long inode = 0;
      if (std::sscanf(line.c_str(), " %*d: %8X:%4X %*X:%*X %2X %*X:%*X %*X:%*X %*X %u %*d %lu", &ip, &port, &state,
                      &uid, &inode) == 5 &&
          state == 0x0A && ip == htonl(INADDR_LOOPBACK) && uid == victimUid)
        listeners.insert({port, inode});
    }
    if (first && ::write(reportWrite, "ready\n", 6) < 0) ::_exit(254);
    first = false;
    for (const auto& [port, inode] : listeners) {
      if (!asked.count(inode)) {
        char mine = 0;
        if (::send(ask, &inode, sizeof inode, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof inode) ||
            ::recv(ask, &mine, 1, 0) != 1)
          ::_exit(std::min(knocks, 250));
        asked[inode] = mine != 0;
      }
      if (!asked[inode]) continue;
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(port));
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        ++knocks;
        char reply[14] = {};
        pollfd p{fd, POLLIN, 0};
        if (::send(fd, "JDWP-Handshake", 14, MSG_NOSIGNAL) == 14 && ::poll(&p, 1, 300) > 0 &&
            ::recv(fd, reply, sizeof reply, MSG_WAITALL) == 14 && std::string(reply, 14) == "JDWP-Handshake" &&
            ::write(reportWrite, "won\n", 4) < 0)
          ::_exit(254);
      }
      ::close(fd);
    }
  }
  ::_exit(std::min(knocks, 250));
}

TEST_F(DebugRunTest, anotherLocalUserRacingForTheDebugConnectionNeverGetsASessionAndTheRunStillWorks) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root to be started";
  open(kProg);
  int stop[2], report[2];
  ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
  OwnSockets own;
  const pid_t racer =
      startRacer(65534, ::geteuid(), stop[0], report[1], own.askingEnd(), {stop[1], report[0], own.answeringEnd()});
  ASSERT_GT(racer, 0);
  ::close(stop[0]);
  ::close(report[1]);
  ::fcntl(report[0], F_SETFL, O_NONBLOCK);
  std::string heard;
  auto listen = [&] {
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) heard.append(buffer, static_cast<size_t>(n));
    return heard;
  };
  bool ready = waitFor([&] { return listen().find("ready") != std::string::npos; }, 5000);
  for (int run = 0; ready && run < 3; ++run) {
    window_->consolePane()->clearText();
    shownDebug_.clear();
    bool printed = false;
    auto seen = QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, [&] {
      printed = printed || window_->consolePane()->toPlainText().contains("result=41");
    });
    // The first run builds the program; the others start the built one again at once.
    if (run == 0) {
      window_->execute(ide::CMD_START);
    } else {
      debugger_->startVM(*getProject(), getProject()->ExecutionPath());
    }
    EXPECT_TRUE(waitFor([&] { return printed && window_->runState() == 0; }, 20000)) << "run " << run << "\n" << story();
    // The Debug pane shows its lines as they are flushed, which may come after the program's output.
    EXPECT_TRUE(waitFor([&] { return shownDebug_.find(" *** JDWP-Connection established") != std::string::npos; }, 5000))
        << story();
    QObject::disconnect(seen);
  }
  ::close(stop[1]);
  int status = 0;
  if (!waitFor([&] { return ::waitpid(racer, &status, WNOHANG) == racer; }, 10000)) {
    ::kill(racer, SIGKILL);
    ::waitpid(racer, &status, 0);
  }
  listen();
  ::close(report[0]);
  ASSERT_TRUE(ready);
  EXPECT_EQ(heard.find("won"), std::string::npos) << heard;
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_LT(WEXITSTATUS(status), 254);
  std::printf("the other user knocked %d times\n", WEXITSTATUS(status));
}

TEST_F(DebugRunTest, theConsoleShowsTheProgramsLinesAsWrittenHoweverTheOutputArrives) {
  open("Import java#lang#Thread\r\n"
       "Public Sub main(ByJava args() as String)\r\n"
       "  System.out.println(\"one\")\r\n"
       "  Thread.sleep(300)\r\n"
       "  System.out.println(\"\")\r\n"
       "  System.out.print(\"tw\")\r\n"
       "  Thread.sleep(300)\r\n"
       "  System.out.println(\"o\")\r\n"
       "  Thread.sleep(300)\r\n"
       "  System.out.print(\"end\")\r\n"
       "End Sub\r\n");
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForConsole("end")) << story();
  // No line break between pieces of output, the program's own empty line kept, the unfinished last line shown.
  EXPECT_EQ(console(), "one\n\ntwo\nend") << story();
  // A console program has no window of its own: the panes keep its output after the run.
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
  QTest::qWait(100);
  EXPECT_FALSE(window_->dock(3)->isHidden());
  EXPECT_NE(window_->consolePane()->toPlainText().toStdString().find("two"), std::string::npos);
}

// The IDE gives the program's JVM a large stack for every thread: a recursion 20,000 calls deep of a
// procedure with a few parameters and locals runs also while the JVM only interprets it.
TEST_F(DebugRunTest, aDeepRecursionRunsAlsoWhileTheJvmOnlyInterpretsIt) {
  open("Public Sub main(ByJava args() as String)\r\n"
       "  System.out.println(\"digits=\" & Digits(20000, 1, 0))\r\n"
       "End Sub\r\n"
       "Function Digits(ByVal n As Long, ByVal stepSize As Long, ByVal total As Long) As Long\r\n"
       "  Dim text As String\r\n"
       "  Dim half As Long\r\n"
       "  If n <= 0 Then\r\n"
       "    Digits = total\r\n"
       "    Exit Function\r\n"
       "  End If\r\n"
       "  text = CStr(n)\r\n"
       "  half = n \\ 2\r\n"
       "  Digits = Digits(n - stepSize, stepSize, total + Len(text))\r\n"
       "End Function\r\n",
       "-Xint");
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && console().find("digits=") != std::string::npos; }, 30000))
      << story();
  EXPECT_EQ(console(), "digits=88894\n") << story();
  EXPECT_TRUE(messages_.empty()) << story();
}

// A program that ends at once: every Start is a new run that prints and ends, and no run leaves the
// debugger connected to a JVM that waits at its end (the next Start would only resume that one).
TEST_F(DebugRunTest, aProgramThatEndsAtOnceRunsAnewOnEveryStart) {
  open("Public Sub main(ByJava args() as String)\r\n  System.out.println(\"quick\")\r\nEnd Sub\r\n");
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    shownConsole_.clear();
    window_->execute(ide::CMD_START);
    ASSERT_TRUE(waitForConsole("quick")) << story();
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); }, 10000))
        << "state " << window_->runState() << " connected " << debugger_->isConnected() << "\n" << story();
    EXPECT_EQ(console(), "quick\n") << story();
  }
}

// A prompt is shown while the program waits after it, before its line is finished.
TEST_F(DebugRunTest, aPromptWithoutALineEndIsShownWhileTheProgramWaits) {
  open("Public Sub main(ByJava args() as String)\r\n"
       "  System.out.print(\"Name? \")\r\n"
       "  Stop\r\n"
       "  System.out.println(\"done\")\r\n"
       "End Sub\r\n");
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugClassName == "Prog"; }, 20000))
      << story();
  EXPECT_TRUE(waitFor([&] { return console() == "Name? "; }, 5000)) << story();
  EXPECT_EQ(window_->runState(), 1);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForConsole("Name? done")) << story();
}

TEST_F(DebugRunTest, aStopStatementStopsWithoutAMarginBreakpoint) {
  std::string source = kProg;
  source.replace(source.find("  x = x + 1"), 0, "  Stop\r\n");  // Stop on line 10, x = x + 1 on 11
  open(source);
  EXPECT_TRUE(prog_->getBreakpoints().empty());
  window_->execute(ide::CMD_START);
  // The machine is suspended for a moment at its start too: wait for the stop in the program.
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugClassName == "Prog"; }, 20000))
      << story();
  EXPECT_EQ(debugger_->LastDebugLine, kBreakLine);
  EXPECT_EQ(debugger_->getValue("x"), "x: #40#");
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForConsole("result=41")) << story();
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
}

TEST_F(DebugRunTest, aRunningProcedureEditedWhileStoppedIsReplacedAfterTheQuestionAndItsCallerCalledAgain) {
  open(kProg);
  setBreakpoint(kBreakLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();

  replaceInCode("x = x + 1", "x = x + 2");
  ASSERT_TRUE(getProject()->SomeFilesNotInCache);
  // The user is told first that code before the stop runs again; Cancel keeps the program where it stands.
  messages_.clear();
  answer_ = ID_CANCEL;
  window_->execute(ide::CMD_SINGLE_STEP);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_NE(messages_[0].find("run a second time"), std::string::npos) << messages_[0];
  QTest::qWait(200);
  EXPECT_EQ(window_->runState(), 1);
  EXPECT_EQ(debugger_->LastDebugLine, kBreakLine);
  EXPECT_TRUE(getProject()->SomeFilesNotInCache);
  answer_ = ID_OK;
  // Continue until the program has printed; the re-entered method stops at its breakpoint again.
  ASSERT_TRUE(waitFor(
      [&] {
        if (console().find("result=") != std::string::npos) return true;
        if (window_->runState() == 1) window_->execute(ide::CMD_START);
        return false;
      },
      30000))
      << story();
  EXPECT_TRUE(waitForConsole("result=42")) << story();
  EXPECT_EQ(console().find("result=41"), std::string::npos) << story();
  ASSERT_EQ(messages_.size(), 2u) << story();
  EXPECT_NE(messages_[1].find("run a second time"), std::string::npos) << messages_[1];
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); }, 10000)) << story();
  // The window stays usable after the rebuild that replaced the class (its class-path progress is cleared).
  EXPECT_TRUE(window_->isEnabled());
}

// main prints, Run calls Work, and Work prints what Label makes of its number.
const char* kLabelProg =
    "Public Sub main(ByJava args() as String)\r\n"            // 1
    "  System.out.println(\"start\")\r\n"                     // 2
    "  Run()\r\n"                                              // 3
    "End Sub\r\n"                                              // 4
    "Public Sub Run()\r\n"                                     // 5
    "  Work()\r\n"                                             // 6
    "End Sub\r\n"                                              // 7
    "Public Sub Work()\r\n"                                    // 8
    "  Dim x As Integer\r\n"                                   // 9
    "  x = 40\r\n"                                             // 10
    "  x = x + 1\r\n"                                          // 11: the breakpoint
    "  System.out.println(Label(x))\r\n"                       // 12
    "End Sub\r\n"                                              // 13
    "Public Function Label(ByVal v As Integer) As String\r\n"  // 14
    "  Label = \"result=\" & v\r\n"                           // 15
    "End Function\r\n";                                        // 16
constexpr int kLabelBreakLine = 11;

// A changed procedure that is not running needs no caller called again: it is replaced without a question
// and takes the change at its next call, and nothing before the stop runs a second time.
TEST_F(DebugRunTest, aChangedProcedureThatIsNotRunningTakesTheChangeAtItsNextCallWithoutAQuestion) {
  open(kLabelProg);
  setBreakpoint(kLabelBreakLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(kLabelBreakLine)) << story();
  replaceInCode("\"result=\"", "\"total=\"");
  messages_.clear();
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_TRUE(waitForConsole("total=41")) << story();
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
  EXPECT_EQ(console(), "start\ntotal=41\n") << story();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// A syntax error while stopped is the compiler's box alone (nothing is asked about code that does not
// compile), the caret goes to the error's line, and the program stays where it stopped.
TEST_F(DebugRunTest, aSyntaxErrorWhileStoppedIsShownWithoutAQuestionAndTheCaretGoesToItsLine) {
  open(kProg);
  setBreakpoint(kBreakLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();
  replaceInCode("x = x + 1", "x = x +");
  Scin& scin = code_->scintilla();
  scin.gotoLine(1);
  messages_.clear();
  window_->execute(ide::CMD_SINGLE_STEP);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_NE(messages_[0].find("(line " + std::to_string(kBreakLine) + ")"), std::string::npos) << messages_[0];
  EXPECT_EQ(scin.getLineFromPos(scin.getCurrentPos()), kBreakLine - 1);
  QTest::qWait(200);
  EXPECT_EQ(window_->runState(), 1);
  EXPECT_EQ(debugger_->LastDebugLine, kBreakLine);
  EXPECT_TRUE(getProject()->SomeFilesNotInCache);
}

// A change the running program cannot take (a procedure added) is named as needing a restart before
// anything else. No keeps the program stopped with its old code; Yes starts it anew with the change.
TEST_F(DebugRunTest, aChangeThatNeedsARestartSaysSoFirstAndNoKeepsTheProgramStoppedWithItsOldCode) {
  open(kProg);
  setBreakpoint(kBreakLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();
  const qint64 pid = debugger_->handler()->getProcessID();
  Scin& scin = code_->scintilla();
  const int end = int(scin.getText().toUtf8().size());
  scin.addText("Public Sub Extra()\r\nEnd Sub\r\n", end);
  ASSERT_TRUE(waitFor([&] { return prog_->Source.find("Extra") != std::string::npos; }, 3000));
  messages_.clear();
  answer_ = ID_NO;
  window_->execute(ide::CMD_SINGLE_STEP);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_EQ(messages_[0], langCurrent().getMessage("DEBUGGER_RESTART"));
  EXPECT_NE(messages_[0].find("restart"), std::string::npos) << messages_[0];
  QTest::qWait(200);
  EXPECT_EQ(window_->runState(), 1) << story();
  EXPECT_EQ(debugger_->LastDebugLine, kBreakLine);
  EXPECT_FALSE(processGone(pid));
  // Asked again at the next command while the change stands; Yes starts the program anew with it.
  messages_.clear();
  answer_ = ID_YES;
  window_->execute(ide::CMD_SINGLE_STEP);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_EQ(messages_[0], langCurrent().getMessage("DEBUGGER_RESTART"));
  EXPECT_TRUE(waitFor([&] { return processGone(pid); }, 10000));
  ASSERT_TRUE(waitFor([&] { return debugger_->handler()->getProcessID() != pid; }, 10000));
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();
  EXPECT_NE(javap(getProject()->ExecutionPath(), "Prog").find("Extra()"), std::string::npos);
}

// After No the edit can be taken back: the text the program runs again is no change, and the program
// goes on with its old code without a question.
TEST_F(DebugRunTest, anEditUndoneBackToTheRunningTextIsNoChange) {
  open(kProg);
  setBreakpoint(kBreakLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();
  Scin& scin = code_->scintilla();
  replaceInCode("x = x + 1", "x = x + 2");
  while (scin.canUndo() && prog_->Source.find("x = x + 2") != std::string::npos) scin.Undo();
  ASSERT_TRUE(waitFor([&] { return prog_->Source.find("x = x + 1") != std::string::npos; }, 3000)) << prog_->Source;
  messages_.clear();
  window_->execute(ide::CMD_BLOCK_STEP);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_TRUE(waitForBreak(kBreakLine + 1)) << story();
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForConsole("result=41")) << story();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// Step Return leaves the procedure and its caller and calls the caller again. From a handler reached by
// RaiseEvent the caller is the procedure that raised the event: the generated connector between the two is
// no caller of its own, so Bump is called again (its statements before RaiseEvent run a second time).
TEST_F(DebugRunTest, stepReturnFromAnEventHandlerCallsTheProcedureThatRaisedTheEventAgain) {
  openFiles({{"Listener", "Class", kEventListener}, {"Counter", "Class", kEventCounter}, {"Prog", "Module", kEventModule}});
  setBreakpoint(kHandlerLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugClassName == "Listener"; }, 20000))
      << story();
  ASSERT_EQ(debugger_->LastDebugLine, kHandlerLine);
  window_->execute(ide::CMD_STEP_RETURN);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugClassName == "Counter"; }, 20000))
      << debugger_->LastDebugClassName << " " << debugger_->LastDebugLine << "\n" << story();
  EXPECT_EQ(debugger_->LastDebugLine, kBumpFirstLine);
  // The handler is reached once more (at its breakpoint) with the count Bump made a second time.
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 1 && debugger_->LastDebugClassName == "Listener"; }, 20000))
      << story();
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForConsole("tick=")) << story();
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
  EXPECT_EQ(console(), "tick=2\n") << story();
}

// A run-time error the program does not handle stops the run at the failing line with the box that shows
// the error's text as the program itself words it, and no class of the framework; Cancel then ends the run.
// Thrown in the project's own code, or in the framework the line calls (the stop is then on that line).
TEST_F(DebugRunTest, anUnhandledRunTimeErrorShowsTheExceptionBoxWithTheLanguagesMessage) {
  struct Case {
    const char* line10;
    const char* message;
  };
  const Case cases[] = {
      {"  x = x \\ (x - 40)\r\n", "Run-time error '11': Division by zero"},
      {"  x = CInt(\"x\")\r\n", "Run-time error '13': Type mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line10);
    messages_.clear();
    std::string source = kProg;
    source.replace(source.find("  x = x + 1"), 0, c.line10);
    open(source);
    window_->execute(ide::CMD_START);
    ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 20000)) << story();
    EXPECT_EQ(messages_[0].rfind(c.message, 0), 0u) << messages_[0];
    EXPECT_EQ(messages_[0].find("VBRuntimeError"), std::string::npos) << messages_[0];
    EXPECT_EQ(messages_[0].find("VBA/"), std::string::npos) << messages_[0];
    EXPECT_EQ(window_->runState(), 1) << story();
    EXPECT_EQ(debugger_->LastDebugClassName, "Prog");
    EXPECT_EQ(debugger_->LastDebugLine, kBreakLine);
    // The box and the marked line come from two events of the stop; their order is not fixed.
    EXPECT_TRUE(waitFor([&] { return code_->scintilla().getCurrentDebugLine() == kBreakLine - 1; }, 5000))
        << code_->scintilla().getCurrentDebugLine() << story();
    qint64 pid = debugger_->handler()->getProcessID();
    window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
    EXPECT_TRUE(waitFor([&] { return processGone(pid); }, 10000)) << "JVM " << pid << " still runs";
    closeProject();
  }
}


// Two more things a debug build guarantees: a Property Get is a parameterless method with a result named as
// the watch lookup's getter search accepts (the name, or "$" & the name), so a watch on the property shows
// its value; and Debug.Print with a text calls the framework's VB/Debug.Print(String), whose text the
// debugger reads from the parameter "data" into the Debug pane while the program's own line reaches the
// Console pane.
TEST_F(DebugRunTest, aPropertyGetIsTheGetterTheWatchCallsAndDebugPrintReachesTheDebugAndConsolePanes) {
  std::string source = kProg;
  source.replace(source.find("  System.out.println"), 0,
                 "  Debug.Print(\"debug \" & x)\r\n  Debug.Print \"hello\"\r\n");  // lines 11 and 12
  source += "Public Property Get Total() As Integer\r\n  Total = 7\r\nEnd Property\r\n";
  open(source);
  setBreakpoint(kBreakLine);
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();

  std::string listing = javap(getProject()->ExecutionPath(), "Prog");
  EXPECT_TRUE(std::regex_search(listing, std::regex(R"(public static (short|int) \$?Total\(\);)"))) << listing;
  EXPECT_NE(listing.find("Method VB/Debug.Print:(Ljava/lang/String;)V"), std::string::npos) << listing;
  std::string framework = javap(std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar", "VB.Debug");
  EXPECT_NE(framework.find("public static void Print(java.lang.String);"), std::string::npos) << framework;
  EXPECT_TRUE(std::regex_search(framework, std::regex(R"(Print\(java\.lang\.String\);[^]*?LocalVariableTable:\s+Start\s+Length\s+Slot\s+Name\s+Signature\s+0\s+\d+\s+0\s+data\s+Ljava/lang/String;)")))
      << framework;
  EXPECT_NE(debugger_->getValue("Total").find("#7#"), std::string::npos) << debugger_->getValue("Total");

  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForConsole("result=41")) << story();
  EXPECT_NE(console().find("debug 41"), std::string::npos) << story();
  EXPECT_LT(console().find("debug 41"), console().find("result=41")) << story();
  EXPECT_TRUE(waitFor([&] { return shownDebug_.find("\nhello") != std::string::npos; }, 5000)) << story();
  EXPECT_NE(shownDebug_.find("debug 41\n"), std::string::npos) << story();
  EXPECT_LT(shownDebug_.find("debug 41\n"), shownDebug_.find("\nhello")) << story();
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
}

// A step that ends on a line with a breakpoint: the VM reports the step and the breakpoint together, at
// one place. It is one stop, shown once, with the words of the step that made it.
TEST_F(DebugRunTest, aStepOntoALineWithABreakpointIsOneStop) {
  open(kProg);
  setBreakpoint(kBreakLine);
  code_->scintilla().gotoLine(kBreakLine);
  window_->execute(ide::CMD_TOGGLE_BREAKPOINT);
  ASSERT_EQ(prog_->getBreakpoints(), (std::vector<int32_t>{kBreakLine, kBreakLine + 1}));
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(kBreakLine)) << story();
  jdwp::JXMachine* machine = debugger_->getJDWPVM();
  ASSERT_TRUE(machine);
  std::vector<int> shown;
  QObject::connect(machine, &jdwp::JXMachine::Breakpoint, window_.get(),
                   [&](qulonglong, const QString&, int line, int) { shown.push_back(line); });
  const uint64_t before = machine->myStopCount;
  window_->execute(ide::CMD_SINGLE_STEP);
  ASSERT_TRUE(waitFor([&] { return machine->myStopCount > before && window_->runState() == 1; }, 20000)) << story();
  QTest::qWait(100);
  EXPECT_EQ(shown, std::vector<int>{kBreakLine + 1});
  EXPECT_EQ(window_->statusText(1).toStdString(), "Singlestep: stopped in Prog at line " + std::to_string(kBreakLine + 1));
  // The next step goes on from there, once.
  const uint64_t second = machine->myStopCount;
  window_->execute(ide::CMD_SINGLE_STEP);
  ASSERT_TRUE(waitFor([&] { return machine->myStopCount > second && window_->runState() == 1; }, 20000)) << story();
  QTest::qWait(100);
  EXPECT_EQ(shown, (std::vector<int>{kBreakLine + 1, kBreakLine + 2}));
  window_->execute(ide::CMD_START);
  EXPECT_TRUE(waitForConsole("result=41")) << story();
}

// A step into a procedure whose first line has a breakpoint: the example project with breakpoints on the
// call (line 9) and on square's one line (14). F8 ends on 14 once; the next F8 goes on to the end of square.
TEST_F(DebugRunTest, aStepIntoAProcedureWhoseFirstLineHasABreakpointIsOneStop) {
  const fs::path dir = folder_ / "hello";
  fs::create_directories(dir);
  for (const char* name : {"hello.zan", "Module1.jsrc"})
    fs::copy_file(fs::path(ZANTRO_SOURCE_DIR) / "examples" / "hello" / name, dir / name);
  ASSERT_TRUE(openProject(dir / "hello.zan"));
  prog_ = getProject()->getSourceFile("Module1");
  ASSERT_TRUE(prog_);
  window_->explorer()->setSourceFile(prog_);
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == prog_; }, 2000));
  for (int line : {9, 14}) {
    code_->scintilla().gotoLine(line - 1);
    window_->execute(ide::CMD_TOGGLE_BREAKPOINT);
  }
  ASSERT_EQ(prog_->getBreakpoints(), (std::vector<int32_t>{9, 14}));
  window_->execute(ide::CMD_START);
  ASSERT_TRUE(waitForBreak(9)) << story();
  jdwp::JXMachine* machine = debugger_->getJDWPVM();
  ASSERT_TRUE(machine);
  std::vector<int> shown;
  QObject::connect(machine, &jdwp::JXMachine::Breakpoint, window_.get(),
                   [&](qulonglong, const QString&, int line, int) { shown.push_back(line); });
  for (int expected : {14, 15}) {
    const uint64_t before = machine->myStopCount;
    window_->execute(ide::CMD_SINGLE_STEP);
    ASSERT_TRUE(waitFor([&] { return machine->myStopCount > before && window_->runState() == 1; }, 20000)) << story();
    EXPECT_EQ(debugger_->LastDebugLine, expected) << story();
    EXPECT_EQ(window_->statusText(1).toStdString(), "Singlestep: stopped in Module1 at line " + std::to_string(expected));
  }
  EXPECT_EQ(shown, (std::vector<int>{14, 15}));
  window_->execute(ide::CMD_CANCEL);
  EXPECT_TRUE(waitFor([&] { return window_->runState() == 0; }, 10000)) << story();
}

// What the debugger relies on in every debug build: line tables in ascending code order, the locals'
// names, and the Stop statements' offsets on a nop of the named method.
TEST_F(DebugRunTest, debugBuildsCarryAscendingLineTablesLocalNamesAndStopOffsets) {
  std::string source = kProg;
  source.replace(source.find("  x = x + 1"), 0, "  Stop\r\n");
  open(source);
  jProject& project = *getProject();
  project.prepareCompileFolder();
  ASSERT_TRUE(theCompiler().compile(project, project.ExecutionPath(), FW_WRITE_CLASS, true, true));
  std::string listing = javap(project.ExecutionPath(), "Prog");
  // Work's line table: every row's start at a higher offset than the one before.
  size_t work = listing.find("public static void Work()");
  ASSERT_NE(work, std::string::npos) << listing;
  size_t table = listing.find("LineNumberTable:", work);
  size_t end = listing.find("LocalVariableTable:", table);
  ASSERT_NE(table, std::string::npos);
  std::string rows = listing.substr(table, end - table);
  std::regex row(R"(line (\d+): (\d+))");
  int lastPc = -1, count = 0;
  for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it, ++count) {
    int pc = std::stoi((*it)[2]);
    EXPECT_GT(pc, lastPc) << rows;
    lastPc = pc;
  }
  EXPECT_GE(count, 4) << rows;
  std::string locals = listing.substr(end, listing.find("public", end) - end);
  EXPECT_NE(locals.find(" x   I"), std::string::npos) << locals;
  // The Stop statement's point names Work and an offset that holds a nop.
  std::vector<StopPointStruct> stops = prog_->getStopPoints();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].MethodName, "Work()V");
  std::string code = listing.substr(work, table - work);
  EXPECT_NE(code.find(" " + std::to_string(stops[0].offset) + ": nop"), std::string::npos) << code;
}

// Every method the compiler writes into the class files of a program with every kind of procedure and
// everything the compiler makes around them (static starts, constructors and the initialisers of fields,
// Class_Initialize, properties, optional parameters, events and the connectors of WithEvents variables,
// enumerations, records), each taken as a frame of a stopped thread: Show Stacktrace lists exactly the
// procedures the sources declare, each as written, and nothing else.
TEST_F(DebugRunTest, everyFrameTheCompilerMakesIsListedOnlyWhenItIsAProcedureTheProgramWrote) {
  const char* module =
      "Public Enum Shade\r\n   Light\r\n   Dark\r\nEnd Enum\r\n"
      "Public Type Pair\r\n   a As Long\r\n   b As String\r\nEnd Type\r\n"
      "Public shared As New Holder(2)\r\n"
      "Public Sub main(ByJava args() as String)\r\n"
      "  Dim l As New Listener\r\n"
      "  l.Go()\r\n"
      "  System.out.println(Twice(3) & Twice() & shared.Size)\r\n"
      "End Sub\r\n"
      "Public Function Twice(Optional ByVal n As Long = 1, Optional ByVal m As Long = 2) As Long\r\n"
      "  Twice = n * m\r\n"
      "End Function\r\n";
  const char* holder =
      "Private items(3) As Variant\r\n"
      "Private count As Long = 1\r\n"
      "Private Sub Class_Initialize()\r\n"
      "  count = count + 1\r\n"
      "End Sub\r\n"
      "Public Sub Holder(ByVal start As Long)\r\n"
      "  count = start\r\n"
      "End Sub\r\n"
      "Public Property Get Size() As Long\r\n"
      "  Size = count\r\n"
      "End Property\r\n"
      "Public Property Let Size(ByVal v As Long)\r\n"
      "  count = v\r\n"
      "End Property\r\n"
      "Public Property Set Item(ByVal o As Object)\r\n"
      "  Set items(0) = o\r\n"
      "End Property\r\n";
  // A window's procedures spelt like methods its window has from Java, which the class file holds apart
  // from those under "$" names.
  const char* form =
      "Private Sub Form_Load()\r\n"
      "  setSize 320, 220\r\n"
      "  setLocation 5, 6\r\n"
      "  System.out.println(getTitle() & isVisible())\r\n"
      "End Sub\r\n"
      "Public Sub setSize(ByVal w As Integer, ByVal h As Integer)\r\n"
      "  Static calls As Long\r\n"
      "  calls = calls + w + h\r\n"
      "End Sub\r\n"
      "Public Sub setLocation(ByVal x As Integer, ByVal y As Integer)\r\n"
      "  System.out.println(x + y)\r\n"
      "End Sub\r\n"
      "Public Function getTitle() As String\r\n"
      "  getTitle = \"t\"\r\n"
      "End Function\r\n"
      "Public Property Get isVisible() As Boolean\r\n"
      "  isVisible = True\r\n"
      "End Property\r\n";
  openFiles({{"Prog", "Module", module},
             {"Holder", "Class", holder},
             {"Counter", "Class", kEventCounter},
             {"Listener", "Class", kEventListener},
             {"Form1", "Form", form}});
  ASSERT_TRUE(prog_);
  jProject& project = *getProject();
  project.prepareCompileFolder();
  ASSERT_TRUE(theCompiler().compile(project, project.ExecutionPath(), FW_WRITE_CLASS, true, true));

  // The procedures the sources declare, as "Class.Name".
  std::set<std::string> declared;
  static const std::regex declaration(R"((?:Sub|Function|Property Get|Property Let|Property Set) +([A-Za-z_][A-Za-z0-9_]*))");
  for (const auto& [cls, source] : std::vector<std::pair<std::string, std::string>>{
           {"Prog", module}, {"Holder", holder}, {"Counter", kEventCounter}, {"Listener", kEventListener}, {"Form1", form}})
    for (std::sregex_iterator i(source.begin(), source.end(), declaration), end; i != end; ++i)
      declared.insert(cls + "." + (*i)[1].str());

  // Every method of every class file written, by javap: a frame each.
  std::vector<std::vector<std::string>> frames;
  for (const fs::directory_entry& entry : fs::directory_iterator(project.ExecutionPath())) {
    if (entry.path().extension() != ".class") continue;
    const std::string cls = entry.path().stem().string();
    std::string listing;
    if (FILE* pipe = popen(("javap -p -s -cp '" + project.ExecutionPath() + "' '" + cls + "' 2>&1").c_str(), "r")) {
      char buffer[512];
      while (fgets(buffer, sizeof buffer, pipe)) listing += buffer;
      pclose(pipe);
    }
    static const std::regex method(R"(\n  [^\n]*?([\w$<>]+)\([^\n]*\);\n    descriptor: (\([^\n]*))");
    static const std::regex init(R"(\n  (?:static \{\};)\n    descriptor: (\(\)V))");
    for (std::sregex_iterator i(listing.begin(), listing.end(), method), end; i != end; ++i) {
      std::string name = (*i)[1].str();
      if (name == cls || cls.ends_with("$" + name) || name == cls.substr(cls.rfind('$') + 1)) name = "<init>";
      frames.push_back({"0", cls, name, (*i)[2].str(), "1"});
    }
    for (std::sregex_iterator i(listing.begin(), listing.end(), init), end; i != end; ++i)
      frames.push_back({"0", cls, "<clinit>", "()V", "1"});
  }
  ASSERT_GT(frames.size(), declared.size()) << "the compiler made no methods of its own";
  // Each of the window's procedures is written apart from Java's (the table holds it under that name).
  for (const char* apart : {"setSize", "setLocation", "getTitle", "isVisible"})
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const std::vector<std::string>& f) {
      const size_t name = f[2].find_first_not_of('$');
      return f[1] == "Form1" && name > 0 && name != std::string::npos && f[2].substr(name) == apart;
    })) << apart << " is not kept apart";

  std::set<std::string> listed;
  for (const std::vector<std::string>& frame : frames) {
    StackTraceWindow trace(*debugger_, *window_, code_.get(), window_.get());
    trace.setBuffer({frame});
    const std::vector<std::string> lines = trace.lines();
    ASSERT_LE(lines.size(), 1u);
    if (lines.empty()) continue;
    SCOPED_TRACE(frame[1] + "." + frame[2] + frame[3] + " listed as " + lines[0]);
    EXPECT_EQ(lines[0].find_first_of("$<>#"), std::string::npos);
    const std::string procedure = lines[0].substr(0, lines[0].find('('));
    EXPECT_EQ(declared.count(procedure), 1u) << "not a procedure of the program";
    listed.insert(procedure);
  }
  // Each written procedure is listed (a Property's Get and Let, and the constructor, under their names).
  EXPECT_EQ(listed, declared);
}

}  // namespace
}  // namespace zantro::debugger
