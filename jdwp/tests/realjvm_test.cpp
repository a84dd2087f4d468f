// The debugger client against a real Java virtual machine over a JDWP socket: start, breakpoints, steps,
// values, the stack trace, class replacement and exception reports, on a javac -g program and on a
// program built by our own compiler.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "jdwp/tests/test_support.h"
#include "transport/connection.h"

namespace fs = std::filesystem;
using namespace zantro::jdwp;
using zantro::jdwp::test::pumpUntil;

namespace {

// Binary mode matters because class files are read through here as well as source text. A file
// that cannot be opened gives an empty string, which the callers treat as a failed build.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The line of the fixture source that carries the tag comment.
int lineOf(const fs::path& source, const std::string& tag) {
  std::ifstream in(source);
  std::string line;
  // Lines count from 1, as in the VM's line tables, and the first line that holds the tag wins. A
  // tag must therefore not appear earlier in the source, not even in a comment.
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(tag) != std::string::npos) return n;
  // A missing file ends here too, since its first read already fails.
  return -1;
}

// Port 0 lets the system pick an unused port. The listening socket closes when the function
// returns, which leaves the number for the VM to bind.
int freePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}


// One reported stop, with the class in its internal form (pkg/Prog). Breakpoints, finished steps,
// break-ins and uncaught exceptions are all recorded as one of these.
struct Stop {
  std::string className;
  int line;
};

// The Java runtimes on the machine: the default one, and any other installed JDK.
std::vector<std::string> javaRuntimes() {
  // The default runtime must stay first: the suite names the instance with index 0 "Default".
  std::vector<std::string> found{ZANTRO_JAVA};
  // With an error code passed in, a machine without this folder gives an empty loop instead of an
  // exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/usr/lib/jvm", ec)) {
    fs::path java = e.path() / "bin" / "java";
    if (e.path().filename().string().find("temurin") != std::string::npos && fs::exists(java))
      found.push_back(java.string());
  }
  return found;
}

// One debugging run with everything the machine reports recorded.
class DebugRun {
 public:
  // The Qt application has to exist before the handler, whose timers need it. The signals are
  // hooked up before any VM starts, so the earliest reports are recorded too. The lambdas keep a
  // pointer to this object, so it must stay where it was built.
  DebugRun() {
    test::app();
    handler = std::make_unique<JDWPHandler>();
    JXMachine& m = handler->myJVM();
    QObject::connect(&m, &JXMachine::DebugMessage, [this](const QString& s) { debug.push_back(s.toStdString()); });
    QObject::connect(&m, &JXMachine::ConsoleMessage, [this](const QString& s) { console += s.toStdString(); });
    QObject::connect(&m, &JXMachine::VMStateChanged, [this](int s) { states.push_back(s); });
    QObject::connect(&m, &JXMachine::Exception, [this](const QString& s) { exceptions.push_back(s.toStdString()); });
    QObject::connect(&m, &JXMachine::Breakpoint, [this](qulonglong, const QString& cls, int line, int) {
      stops.push_back({cls.toStdString(), line});
    });
  }
  // This also runs when an ASSERT leaves a test early, so a Java process stopped at a breakpoint
  // does not outlive its test. The link is closed first, then the process is ended. The recording
  // members still exist while this body runs, so signals sent from here have somewhere to go.
  ~DebugRun() {
    if (handler->isConnected()) handler->Disconnect();
    handler->exitProcess();
  }

  bool start(const std::string& java, const std::string& classPath, const std::string& mainClass,
             const std::string& args = {}) {
    // Each start takes a new port, and the same number goes into the VM's options and into the
    // handler's connection data.
    port = freePort();
    // The VM listens (server=y) and waits before running main (suspend=y). Breakpoints and target
    // classes set before the start can therefore take effect before the program's first line.
    // Program arguments follow the main class, as the java command expects.
    std::string params = "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:" +
                         std::to_string(port) + " -cp " + classPath + " " + mainClass + " " + args;
    return handler->startVM(java, params, "", false, true, 1000, "127.0.0.1", std::to_string(port), true);
  }
  JXMachine& jvm() { return handler->myJVM(); }
  bool suspended() { return jvm().JVMState() == VMSuspend; }
  // The count is the total since the start of the run, not the number of new stops: after one stop
  // and a step, wait for 2. The state is checked as well, because the values, the stack and the
  // next step need a VM that is really suspended.
  bool waitForStop(size_t count) {
    return pumpUntil([&] { return stops.size() >= count && suspended(); });
  }
  // Everything the run reported, for a failure message.
  std::string story() const {
    std::string s;
    for (const std::string& d : debug) s += d + "\n";
    for (int st : states) s += "state " + std::to_string(st) + "\n";
    return s + console;
  }
  // The last state decides, so this holds only once the death of the VM is the latest report. The
  // check for an empty list must come first, as back() on an empty vector is undefined.
  bool waitForEnd() { return pumpUntil([&] { return !states.empty() && states.back() == VMDead; }); }
  // The program's output comes through its pipe, which may drain after the VM reported its death.
  bool waitForConsole(const std::string& text) {
    return pumpUntil([&] { return console.find(text) != std::string::npos; }, 5000);
  }
  bool debugHas(const std::string& text) const {
    for (const std::string& d : debug)
      if (d.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<JDWPHandler> handler;
  int port = 0;
  std::vector<std::string> debug;
  std::string console;
  std::vector<int> states;
  std::vector<std::string> exceptions;
  // In order of arrival, so stops[1] is where the first step or resume after stops[0] came to
  // rest.
  std::vector<Stop> stops;
};

// The tags are looked up in this source while the VM runs the class compiled from it, so the line
// numbers agree only if the class was built from the same text.
const fs::path kFixtureSource = fs::path(ZANTRO_SOURCE_DIR) / "jdwp/tests/fixture/pkg/Prog.java";

// The parameter is the path of a java executable, so each test below runs once for every runtime
// found. googletest builds a new object for each test, which gives each its own handler and its
// own VM.
class RealJvm : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // Lines are found by tag, so the fixture source can gain or lose lines without a change to the
    // tests.
    breakLine = lineOf(kFixtureSource, "@break");
    nextLine = lineOf(kFixtureSource, "@next");
    throwLine = lineOf(kFixtureSource, "@throw");
    // This comes before start(), so the debugger already knows which class to watch for when the
    // VM loads it.
    run.jvm().setTargetClassName({"pkg/Prog"});
  }
  bool start(const std::string& args = {}) { return run.start(GetParam(), ZANTRO_JDWP_FIXTURE_DIR, "pkg.Prog", args); }

  DebugRun run;
  int breakLine = 0;
  int nextLine = 0;
  int throwLine = 0;
};

// A variant of the fixture compiled with javac -g into a fresh folder; its class-file bytes.
std::string compiledVariant(const std::string& from, const std::string& to, const std::string& extra = {}) {
  // The process id keeps test programs that run side by side out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("zantro_jdwp_variant_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "pkg");
  std::string text = readText(kFixtureSource);
  size_t at = text.find(from);
  // An empty search text is found at 0 and replaced by nothing, so a caller that only wants to add
  // code passes two empty strings. A text that is not found leaves the source as it is.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  // The addition goes in front of the last closing brace of the file, which makes it the last
  // member of the class.
  if (!extra.empty()) text.insert(text.rfind('}'), extra);
  // The unnamed stream is closed at the end of this statement, so the whole text is on disk before
  // javac reads it.
  std::ofstream(dir / "pkg" / "Prog.java") << text;
  // The release option holds the class-file version at Java 11, so a newer javac still produces
  // bytes that an older runtime under test can load.
  std::string cmd = std::string(ZANTRO_JAVAC) + " -g --release 11 -d " + dir.string() + " " +
                    (dir / "pkg" / "Prog.java").string();
  int status = std::system(cmd.c_str());
  // The bytes have to be read before the folder is removed. A failed compilation gives an empty
  // string, which the caller must check.
  std::string bytes = status == 0 ? readText(dir / "pkg" / "Prog.class") : std::string();
  fs::remove_all(dir);
  return bytes;
}

}  // namespace

TEST_P(RealJvm, startsOverTheSocketAndReportsTheOpeningAndTheVm) {
  ASSERT_TRUE(start());
  // The name arrives in an answer from the VM after the connection is up, so a successful start
  // alone does not mean it is filled in.
  ASSERT_TRUE(pumpUntil([&] { return !run.jvm().VMName.empty(); }));
  for (const char* line : {" *** Start Java Virtual Machine", " *** Connect [Socket] 127.0.0.1:",
                           " *** JDWP-Transport established ...", " *** JDWP-Connection established ...",
                           " *** Initialize JDWP-Channel ..."})
    EXPECT_TRUE(run.debugHas(line)) << line;
  EXPECT_TRUE(run.debugHas(" *** " + run.jvm().VMName + " " + run.jvm().VMVersion));
  EXPECT_NE(run.jvm().VMName.find("VM"), std::string::npos) << run.jvm().VMName;
  EXPECT_EQ(run.jvm().SIZE_ObjectID, 8);
  ASSERT_TRUE(run.waitForEnd());
  EXPECT_TRUE(run.debugHas(" *** Load pkg#Prog"));
  EXPECT_TRUE(run.stops.empty());
  EXPECT_TRUE(run.exceptions.empty()) << "an exception caught where it was thrown is not reported";
  // No class of the runtime suspended the program: the only class announced is the program's own.
  for (const std::string& d : run.debug) {
    if (d.rfind(" *** Load ", 0) == 0) {
      EXPECT_EQ(d, " *** Load pkg#Prog");
    }
  }
  // The fixture prints "hello" and the doubled 41, which is 82.
  EXPECT_TRUE(run.waitForConsole("hello82")) << run.console;
}

TEST_P(RealJvm, stopsOnceAtABreakpointSetBeforeStartThenStepsOverAndRunsToTheEnd) {
  // The class is not loaded yet, so the breakpoint is only noted here. UsedByVM, checked at the
  // stop, shows that it was registered with the VM later.
  ASSERT_TRUE(run.jvm().addBreakpoint("pkg/Prog", breakLine));
  ASSERT_TRUE(start());
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  ASSERT_EQ(run.stops.size(), 1u);
  EXPECT_EQ(run.stops[0].className, "pkg/Prog");
  EXPECT_EQ(run.stops[0].line, breakLine);
  EXPECT_TRUE(run.jvm().getBreakPoint("pkg/Prog", breakLine)->UsedByVM);

  ASSERT_TRUE(run.jvm().ResumeVMStepByStep(false, 0, SD_OVER));
  ASSERT_TRUE(run.waitForStop(2)) << run.story();
  EXPECT_EQ(run.stops[1].className, "pkg/Prog");
  EXPECT_EQ(run.stops[1].line, nextLine);

  run.jvm().ResumeVM();
  ASSERT_TRUE(run.waitForEnd());
  // Neither the breakpoint nor the finished step fires again on the way to the end.
  EXPECT_EQ(run.stops.size(), 2u);
  EXPECT_EQ(run.states.back(), VMDead);
  EXPECT_TRUE(run.waitForConsole("hello82")) << run.console;
}

TEST_P(RealJvm, showsValuesAndTheStackTraceAtAStop) {
  ASSERT_TRUE(run.jvm().addBreakpoint("pkg/Prog", breakLine));
  ASSERT_TRUE(start());
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  JXMachine& m = run.jvm();
  // The value asked for stands between # marks, and strings keep their quotes. A name that is not
  // known, an assignment and a plain number all give an empty answer. An unknown member of a known
  // variable gives a message followed by the variable itself.
  EXPECT_EQ(m.getValue("x"), "x: #41#");
  EXPECT_EQ(m.getValue("s"), "s: #\"hello\"#");
  EXPECT_EQ(m.getValue("counter"), "counter: #3#");
  EXPECT_EQ(m.getValue("nothing"), "");
  EXPECT_EQ(m.getValue("x = 1"), "");
  EXPECT_EQ(m.getValue("42"), "");
  EXPECT_EQ(m.getValue("s.zz"), "s.zz - Not available!\r\ns: \"hello\"");

  // A class the client has not met is found by its internal name as well as by its signature.
  std::shared_ptr<JXClass> thread = m.getClassByName("java/lang/Thread");
  ASSERT_TRUE(thread);
  EXPECT_EQ(thread, m.getClassByName("Ljava/lang/Thread;"));
  EXPECT_EQ(m.getClassByName("pkg/NoSuchClass"), nullptr);

  // Row 0 is the top frame. In each row, column 1 is the class, 2 the method, 3 its signature and
  // 4 the line as text.
  std::vector<std::vector<std::string>> trace = m.getStackTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0][1], "pkg/Prog");
  EXPECT_EQ(trace[0][2], "main");
  EXPECT_EQ(trace[0][3], "([Ljava/lang/String;)V");
  EXPECT_EQ(trace[0][4], std::to_string(breakLine));
  EXPECT_EQ(m.getStackCount(), static_cast<int32_t>(trace.size()));
  m.ResumeVM();
  ASSERT_TRUE(run.waitForEnd());
}

TEST_P(RealJvm, replacesAClassWhoseBodyChangedAndRefusesOneWithANewMethodCleanly) {
  std::string changed = compiledVariant("return v * 2;", "return v * 3;");
  // The empty search text changes nothing, so the new method is the only difference from the
  // loaded class.
  std::string grown = compiledVariant("", "", "    static int added() { return 1; }\n");
  ASSERT_FALSE(changed.empty());
  ASSERT_FALSE(grown.empty());
  ASSERT_TRUE(run.jvm().addBreakpoint("pkg/Prog", breakLine));
  ASSERT_TRUE(start());
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  JXMachine& m = run.jvm();
  // The refused replacement comes first, while the breakpoint is still there to be checked. The
  // accepted one drops it.
  EXPECT_FALSE(m.redefineClass("pkg/Prog", grown));
  EXPECT_TRUE(m.getBreakPoint("pkg/Prog", breakLine)) << "a failed replacement keeps the breakpoints";
  EXPECT_TRUE(m.redefineClass("pkg/Prog", changed));
  EXPECT_FALSE(m.getBreakPoint("pkg/Prog", breakLine)) << "the front end sets them again";
  EXPECT_FALSE(m.redefineClass("pkg/Missing", changed));
  // The program waits at the line before the call of twice(), so the call made after this resume
  // enters the new body.
  m.ResumeVM();
  ASSERT_TRUE(run.waitForEnd());
  // twice() of the replaced class ran: 41 * 3.
  EXPECT_TRUE(run.waitForConsole("hello123")) << run.console;
}

TEST_P(RealJvm, reportsAnUncaughtExceptionWithItsClassAndText) {
  // The argument makes the fixture throw an exception that nothing catches.
  ASSERT_TRUE(start("boom"));
  ASSERT_TRUE(pumpUntil([&] { return !run.exceptions.empty(); }));
  ASSERT_EQ(run.exceptions.size(), 1u);
  // The class comes in its internal form with slashes. After the line break follows the
  // exception's own text in quotes, with dots in the class name.
  EXPECT_EQ(run.exceptions[0], "java/lang/RuntimeException\r\n\"java.lang.RuntimeException: boom\"");
  ASSERT_EQ(run.stops.size(), 1u);
  EXPECT_EQ(run.stops[0].line, throwLine);
  EXPECT_TRUE(run.suspended());
  // An exception report leaves the VM suspended at the line of the throw, so the program needs a
  // resume before it can end.
  run.jvm().ResumeVM();
  ASSERT_TRUE(run.waitForEnd());
}

// Every error the VM reports names the error object, which the VM then keeps for the debugger until told to
// let it go. An error the program handles is not asked about again: the debugger lets it go, a few at a
// time and all of them by the next stop, or a program that handles thousands of them slows down with each.
TEST_P(RealJvm, anErrorTheProgramHandlesIsLetGoBeforeTheNextStop) {
  const int handledLine = lineOf(kFixtureSource, "@handled");
  ASSERT_TRUE(run.jvm().addBreakpoint("pkg/Prog", handledLine));
  // The errors the VM names, read from what it sends (object ids of 8 bytes).
  std::string received;
  std::vector<uint64_t> errors;
  // The socket hands over bytes in pieces of any size, so they collect in a buffer that is cut
  // into packets.
  auto readErrors = [&](const QByteArray& b) {
    received.append(b.constData(), static_cast<size_t>(b.size()));
    // The greeting is 14 characters without a length in front. If only part of it has come, its
    // first four letters read as a length of over a billion, so the loop below waits for more.
    if (received.rfind("JDWP-Handshake", 0) == 0) received.erase(0, 14);
    // A packet header is 11 bytes: length 4, id 4, flags 1, then command set and command. The
    // length counts the header too, so a packet is cut off only when all of it has arrived.
    while (received.size() >= 11 && received.size() >= readNumber(received, 0, 4)) {
      const std::string packet = received.substr(0, readNumber(received, 0, 4));
      received.erase(0, packet.size());
      // A flags byte of 0 marks a command, here an event sent by the VM, and not a reply. The
      // event kind then sits at 11 + 5 = 16. Kind 1, request 4, thread 8 and location 25 (type tag
      // 1, class 8, method 8, index 8) follow, so the error's tag is at 54 and its id at 55.
      if (packet[8] != 0 || packet[9] != char(CMDSET_Event) || packet[10] != char(EV_COMPOSITE)) continue;
      // suspend policy, count, then the first event: kind, request, thread, location, error (tag, id)
      if (packet.size() >= 11 + 5 + 1 + 4 + 8 + 25 + 9 && packet[16] == char(EK_EXCEPTION))
        errors.push_back(readNumber(packet, 11 + 5 + 1 + 4 + 8 + 25 + 1, 8));
    }
  };
  auto link = std::make_unique<zantro::Connection>();
  // The reader is attached while link still owns the connection, because the pointer is empty
  // after the move below. The handler gets the connection before the start, so the reader sees the
  // traffic from the greeting on.
  QObject::connect(link.get(), &zantro::Connection::receive, readErrors);
  run.handler->setConnection(std::move(link));
  ASSERT_TRUE(start());
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  ASSERT_EQ(run.stops[0].line, handledLine);
  // The offsets used to read the events hold only for ids of 8 bytes.
  ASSERT_EQ(run.jvm().SIZE_ObjectID, 8);
  // With an empty list the loop below would check nothing and the test would pass without a
  // result.
  ASSERT_FALSE(errors.empty()) << "the VM reported the error the program handles";
  // The error is still held by the program (its catch's variable), yet the VM no longer knows the name.
  for (uint64_t error : errors) {
    // The question goes to the VM itself, so the answer does not depend on what the debugger has
    // noted about the object.
    MessagePtr reply = run.handler->sendSync(run.handler->myFactory.createGetReferenceTypeMessage(error));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->myErrorCode, 20) << "INVALID_OBJECT";
  }
  run.jvm().ResumeVM();
  ASSERT_TRUE(run.waitForEnd());
}

TEST_P(RealJvm, popsTheTopFrameOfANestedCall) {
  // The tagged line lies inside twice(), so the stop has the caller, main, one frame below, at the
  // line that makes the call.
  int twiceLine = lineOf(kFixtureSource, "@twice");
  ASSERT_TRUE(run.jvm().addBreakpoint("pkg/Prog", twiceLine));
  ASSERT_TRUE(start());
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  JXMachine& m = run.jvm();
  std::vector<std::vector<std::string>> trace = m.getStackTrace();
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0][2], "twice");
  EXPECT_EQ(trace[0][3], "(I)I");
  EXPECT_EQ(trace[1][2], "main");
  EXPECT_EQ(trace[1][4], std::to_string(nextLine));
  EXPECT_EQ(m.getValue("v"), "v: #41#");
  // PopFrame works on the frame id held by the machine, so it is fetched anew first. It is fetched
  // again afterwards, because the top frame is then a different one.
  m.refreshFrameID();
  EXPECT_TRUE(m.PopFrame());
  m.refreshFrameID();
  EXPECT_EQ(m.getStackTrace().size(), trace.size() - 1);
  // Popping puts the thread back in front of the call, so a resume calls twice() once more. With
  // the breakpoint still set the program would stop there again and never reach its end.
  EXPECT_TRUE(m.removeBreakpoint("pkg/Prog", twiceLine));
  m.ResumeVM();
  ASSERT_TRUE(run.waitForEnd());
}

TEST_P(RealJvm, breaksIntoTheRunningProgramAtItsNextLine) {
  ASSERT_TRUE(start("spin"));
  // The program says when it starts spinning.
  ASSERT_TRUE(run.waitForConsole("spinning")) << run.story();
  ASSERT_EQ(run.jvm().JVMState(), VMRunning);
  JXMachine& m = run.jvm();
  // The false return does not mean that the break-in failed. The stop arrives later as an event,
  // which the next line waits for.
  EXPECT_FALSE(m.SuspendNextStep());
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  EXPECT_EQ(run.stops[0].className, "pkg/Prog");
  int spinLine = lineOf(kFixtureSource, "@spin");
  // The loop covers two lines, and the break-in may catch the program on either one.
  EXPECT_GE(run.stops[0].line, spinLine - 1);
  EXPECT_LE(run.stops[0].line, spinLine);
  EXPECT_NE(m.getValue("turns"), "");
  // The test ends the VM itself instead of resuming the spinning program.
  m.exitVM();
  ASSERT_TRUE(run.waitForEnd());
}

// The break-in's marks go with the stop they made: resumed, the program runs on instead of stopping at
// every next line, and a step after a second break-in is one step.
TEST_P(RealJvm, aResumeAfterABreakInRunsOnAndAStepAfterItIsOneStep) {
  ASSERT_TRUE(start("spin"));
  ASSERT_TRUE(run.waitForConsole("spinning")) << run.story();
  JXMachine& m = run.jvm();
  m.SuspendNextStep();
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  m.ResumeVM();
  // Here the timeout is the wanted result: false means that 1.5 seconds went by without a second
  // stop.
  EXPECT_FALSE(pumpUntil([&] { return run.stops.size() > 1; }, 1500)) << "stopped again at line " << run.stops.back().line;
  EXPECT_FALSE(run.suspended());
  m.SuspendNextStep();
  ASSERT_TRUE(run.waitForStop(2)) << run.story();
  ASSERT_TRUE(m.ResumeVMStepByStep(false, 0, SD_OVER));
  ASSERT_TRUE(run.waitForStop(3)) << run.story();
  // The third stop is the end of the step. Another one within 0.8 seconds would mean that a mark
  // of the break-in was still set.
  EXPECT_FALSE(pumpUntil([&] { return run.stops.size() > 3; }, 800)) << "stopped again at line " << run.stops.back().line;
  m.exitVM();
  ASSERT_TRUE(run.waitForEnd());
}

// A class prepared while a step runs (its first use is on the stepped line) resumes the program without
// taking the step away: the step still stops at the next line.
TEST_P(RealJvm, aStepOverALineThatLoadsAClassStopsAtTheNextLine) {
  const int loadLine = lineOf(kFixtureSource, "@load"), afterLine = lineOf(kFixtureSource, "@afterload");
  // A breakpoint stops before its line runs, so the class is still unloaded here and gets loaded
  // in the middle of the step.
  ASSERT_TRUE(run.jvm().addBreakpoint("pkg/Prog", loadLine));
  ASSERT_TRUE(start("load"));
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  ASSERT_TRUE(run.jvm().ResumeVMStepByStep(false, 0, SD_OVER));
  ASSERT_TRUE(run.waitForStop(2)) << run.story();
  EXPECT_EQ(run.stops[1].className, "pkg/Prog");
  EXPECT_EQ(run.stops[1].line, afterLine);
  run.jvm().ResumeVM();
  EXPECT_TRUE(run.waitForEnd());
}

// A test name may hold only letters, digits and underscores, so the path of a runtime cannot serve
// as one. The instances are called Default, Other1, Other2 and so on.
INSTANTIATE_TEST_SUITE_P(Jdk, RealJvm, ::testing::ValuesIn(javaRuntimes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.index == 0 ? std::string("Default") : "Other" + std::to_string(info.index);
                         });

namespace {

// A debug build of a one-module project of the dialect with the command-line compiler; the output folder.
fs::path buildDialectProgram(const fs::path& work, const std::string& source) {
  fs::create_directories(work / "src");
  std::string text;
  // The module text is written with CR LF line ends. The line count stays the same, so line n of
  // the source given is line n in the debugger.
  for (char c : source) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::ofstream(work / "src" / "p.zan") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project>"
                                        << "<Param Name=\"Compile\" Value=\"Debug\"/><File Name=\"Module1.jsrc\"/></Project>";
  std::ofstream(work / "src" / "Module1.jsrc", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" << text
      << "]]></Source><Param Name=\"(Name)\" Value=\"Module1\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/>"
      << "<Param Name=\"(NameSpace)\" Value=\"demo\"/><Param Name=\"(Type)\" Value=\"Module\"/></SourceFile>";
  std::string cmd = std::string(ZANTRO_PROGRAM_DIR) + "/zantro -projectpath=" + (work / "src" / "p.zan").string() +
                    " -d=" + (work / "out").string() + " >/dev/null 2>&1";
  // An empty path stands for a failed build, so callers check it before they start a VM.
  return std::system(cmd.c_str()) == 0 ? work / "out" : fs::path();
}

const char* kLoopModule =
    "Public Sub main(ByJava args() as String)\n"
    "  Dim i As Integer\n"
    "  Dim total As Integer\n"
    "  For i = 1 To 3\n"
    "    total = total + i\n"
    "  Next\n"
    "  System.out.println(total)\n"
    "End Sub\n";

}  // namespace

TEST(RealJvmDialect, stopsAndStepsAtTheLinesOfTheDialectSource) {
  fs::path work = fs::temp_directory_path() / ("zantro_jdwp_dialect_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::path out = buildDialectProgram(work, kLoopModule);
  ASSERT_FALSE(out.empty());
  {
    // Each block has a run of its own, so the first VM is ended before the second starts on the
    // same compiled classes.
    DebugRun run;
    run.jvm().setTargetClassName({"demo/Module1"});
    ASSERT_TRUE(run.jvm().addBreakpoint("demo/Module1", 5));
    ASSERT_TRUE(run.start(ZANTRO_JAVA, out.string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar", "demo.Module1"));
    ASSERT_TRUE(run.waitForStop(1)) << run.story();
    ASSERT_EQ(run.stops.size(), 1u);
    EXPECT_EQ(run.stops[0].className, "demo/Module1");
    EXPECT_EQ(run.stops[0].line, 5);
    EXPECT_EQ(run.jvm().getValue("total"), "total: #0#");
    // The variable is declared as i. The lookup ignores letter case, and the answer repeats the
    // name as it was asked for.
    EXPECT_EQ(run.jvm().getValue("I"), "I: #1#");

    ASSERT_TRUE(run.jvm().ResumeVMStepByStep(false, 0, SD_OVER));
    ASSERT_TRUE(run.waitForStop(2)) << run.story();
    EXPECT_EQ(run.stops[1].className, "demo/Module1");
    EXPECT_EQ(run.stops[1].line, 6);

    // The breakpoint is hit again on the next pass of the loop, then removed.
    run.jvm().ResumeVM();
    ASSERT_TRUE(run.waitForStop(3)) << run.story();
    EXPECT_EQ(run.stops[2].line, 5);
    // The first pass has added 1, and the second addition is still to come.
    EXPECT_EQ(run.jvm().getValue("total"), "total: #1#");
    EXPECT_TRUE(run.jvm().removeBreakpoint("demo/Module1", 5));
    run.jvm().ResumeVM();
    ASSERT_TRUE(run.waitForEnd()) << run.story();
    EXPECT_EQ(run.stops.size(), 3u);
    EXPECT_TRUE(run.waitForConsole("6")) << run.console;
  }
  {
    // Stepping into the loop from its For line stops on the body, not on Next before the first pass.
    DebugRun run;
    run.jvm().setTargetClassName({"demo/Module1"});
    ASSERT_TRUE(run.jvm().addBreakpoint("demo/Module1", 4));
    ASSERT_TRUE(run.start(ZANTRO_JAVA, out.string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar", "demo.Module1"));
    ASSERT_TRUE(run.waitForStop(1)) << run.story();
    EXPECT_EQ(run.stops[0].line, 4);
    EXPECT_TRUE(run.jvm().removeBreakpoint("demo/Module1", 4));
    ASSERT_TRUE(run.jvm().ResumeVMStepByStep(false, 0, SD_OVER));
    ASSERT_TRUE(run.waitForStop(2)) << run.story();
    EXPECT_EQ(run.stops[1].line, 5);
    run.jvm().ResumeVM();
    ASSERT_TRUE(run.waitForEnd()) << run.story();
  }
  fs::remove_all(work);
}

TEST(RealJvmDialect, showsACurrencyAsItsValueWithEveryDigit) {
  fs::path work = fs::temp_directory_path() / ("zantro_jdwp_currency_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::path out = buildDialectProgram(work,
                                     "Private total As Currency\n"
                                     "Type Priced\n"
                                     "  price As Currency\n"
                                     "End Type\n"
                                     "Public Sub main(ByJava args() as String)\n"
                                     "  Dim top As Currency, small As Currency, whole As Long, p As Priced\n"
                                     "  top = CCur(\"922337203685477.5807\")\n"
                                     "  small = -2.5 / 4\n"
                                     "  whole = 50000\n"
                                     "  total = 7.25\n"
                                     "  p.price = 1.5\n"
                                     "  System.out.println(top)\n"
                                     "End Sub\n");
  ASSERT_FALSE(out.empty());
  DebugRun run;
  run.jvm().setTargetClassName({"demo/Module1"});
  ASSERT_TRUE(run.jvm().addBreakpoint("demo/Module1", 12));
  ASSERT_TRUE(run.start(ZANTRO_JAVA, out.string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar", "demo.Module1"));
  ASSERT_TRUE(run.waitForStop(1)) << run.story();
  // This value has 19 digits, more than a double can hold exactly, so a detour through floating
  // point would show in the last places.
  EXPECT_EQ(run.jvm().getValue("top"), "top: #922337203685477.5807#");
  EXPECT_EQ(run.jvm().getValue("small"), "small: #-0.625#");
  // A Long next to the Currency variables shows that an ordinary whole number is displayed
  // unchanged.
  EXPECT_EQ(run.jvm().getValue("whole"), "whole: #50000#");
  EXPECT_EQ(run.jvm().getValue("total"), "total: #7.25#");
  // For a member, the marked first line answers the question and the second shows the variable
  // that holds it. Asking for p alone puts the marks around its list of fields.
  EXPECT_EQ(run.jvm().getValue("p.price"), "#p.price: 1.5#\r\np: price = 1.5");
  EXPECT_EQ(run.jvm().getValue("p"), "p: #price = 1.5#");
  run.jvm().ResumeVM();
  ASSERT_TRUE(run.waitForEnd()) << run.story();
  fs::remove_all(work);
}
