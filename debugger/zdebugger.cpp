#include "debugger/zdebugger.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "classfile/registry.h"
#include "compiler/driver/compiler.h"
#include "debugger/classchange.h"
#include "debugger/jdwpclient.h"
#include "debugger/stacktrace.h"
#include "debugger/tables.h"
#include "editor/windowfront.h"
#include "editor/codeedit.h"
#include "editor/scinheader.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "foundation/temporaries.h"
#include "project/project.h"
#include "project/source_file.h"
#include "shell/programpaths.h"
#include "transport/namedobjects.h"

namespace zantro::debugger {

using jdwp::JDWPHandler;
using jdwp::JXMachine;

namespace fs = std::filesystem;

namespace {

constexpr int kCritical = 16;

// What the status bar says when a command is given, and at the stop it leads to ("<name>: stopped in
// <class> at line <n>"; a stop that ends no command of its own, such as a breakpoint's after Start, reads
// "Stopped in <class> at line <n>").
struct CommandWords {
  const char* name;
  const char* given;
};
constexpr CommandWords kCommandWords[] = {
    {"", ""},
    {"Singlestep", "Singlestep: running to the next line"},
    {"Blockstep", "Blockstep: running to the next line, over calls"},
    {"Procedurestep", "Procedurestep: running to the end of the procedure"},
    {"Step Return", "Step Return: the procedure and its caller are left; the caller is called again"},
    {"Stop", "Stop: the program halts at the next line of its own code that it runs"},
    {"Changed code", "Changed code: the caller of the changed procedure is called again"},
    {"", "Start: the program runs"},
};
// Said after a command's name while the program it let go runs on without stopping.
constexpr const char* kRunsOnWords = ": the program runs";
constexpr const char* kStartingWords = "Start: the program starts";
constexpr const char* kEndedWords = "The program has ended";
constexpr const char* kNotStartedWords = "The program could not start";
constexpr const char* kNoMainProcedure =
    "The program has no main procedure: the Java runtime starts it with \"Public Sub main(ByJava args() As "
    "String)\" of a module.";

// Told before a change is applied to the stopped program: the frames of the changed code are left, and
// the call that led there is made again, so statements before the stop run a second time.
constexpr const char* kApplyChangeQuestion =
    "The changed code is applied by leaving the current procedure and its caller and calling the caller "
    "again: statements that ran before this stop run a second time.\r\n\r\nApply the change and go on? "
    "(Cancel keeps the program where it stands.)";
// The same where the caller is the program's first procedure, which nothing of the program's own calls
// again: the procedure alone is left, and its caller calls it again. %1 is the procedure, %2 its caller.
constexpr const char* kApplyChangeAgainQuestion =
    "The changed code is applied by leaving %1 and calling it again from %2: statements of %1 that ran "
    "before this stop run a second time.\r\n\r\nApply the change and go on? (Cancel keeps the program where "
    "it stands.)";
constexpr const char* kAppliedAgainWords = "Changed code: the changed procedure is left and called again";

// A method of the program as its source names it: a property's accessor carries a "$" before the name,
// and a procedure spelt like a method of its window as many as keep it apart from that one.
std::string procedureName(const std::vector<std::string>& frame) {
  if (frame.size() < 3) return "the procedure";
  const size_t start = frame[2].find_first_not_of('$');
  return start == std::string::npos ? frame[2] : frame[2].substr(start);
}

bool isNumeric(const std::string& s) {
  std::string t = s;
  t.erase(0, t.find_first_not_of(" \t"));
  t.erase(t.find_last_not_of(" \t") + 1);
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}

// Whether the class the program starts with has the procedure the Java launcher calls (a static
// main(String[]) without a result). Without it the launcher only prints its usage or an error and ends.
bool hasMainProcedure(jProject& project) {
  if (project.MainClass.empty()) return false;
  jClassPtr start = project.registry()->getProjectClassByName(project.MainClass);
  if (!start) return false;
  for (const jMethodPtr& method : start->getMethodHiveSimple()) {
    if (method && method->bStatic && method->CPName() == "main" && method->CPDesc() == "([Ljava/lang/String;)V") {
      return true;
    }
  }
  return false;
}

// Whether the class is one the program itself defines (not one of Java's or of the framework's).
bool isProgramClass(const std::string& className) {
  if (className.empty() || !isProjectLoaded() || !getProject()->registry()) return false;
  return getProject()->registry()->getProjectClassByName(className) != nullptr;
}

// The box of a stop at an error the program does not handle. The machine describes the error as its class
// and, on the next line, in quotes, the message the program itself gives it, asked of the runtime (a Java
// error of the program's statements in the language's words), or the error's own text where the runtime
// could not be asked. The box leads with those words (a Java error's own text as its simple class name and
// message), then names the class when the program defines it: the classes of Java and of the framework are
// no words of the program's.
// The errors whose message the runtime may have no room to make when the stop comes (the heap is full, or
// the stack, where the runtime would be asked): the box says what the program's message will say.
struct RuntimeErrorWords {
  const char* className;
  const char* text;
};
constexpr RuntimeErrorWords kRuntimeErrorWords[] = {
    {"java/lang/OutOfMemoryError", "Run-time error '7': Out of memory"},
    {"java/lang/StackOverflowError", "Run-time error '28': Out of stack space"},
};

std::string errorBoxText(const std::string& described) {
  const size_t lineEnd = described.find("\r\n");
  const std::string className = described.substr(0, lineEnd);
  for (const RuntimeErrorWords& words : kRuntimeErrorWords) {
    if (className == words.className) return words.text;
  }
  std::string text = lineEnd == std::string::npos ? std::string() : described.substr(lineEnd + 2);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  const std::string simple = className.substr(className.find_last_of('/') + 1);
  // A Java error's text begins with its dotted class name.
  std::string dotted = className;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  if (text.rfind(dotted, 0) == 0) text = simple + text.substr(dotted.size());
  if (text.empty()) text = simple;
  if (!isProgramClass(className)) return text;
  return text + "\r\n\r\n(" + className + ")";
}

}  // namespace

zDebugger::zDebugger(ide::IShellCallbacks& shell, QWidget* owner, editor::CodeEdit* code)
    : shell_(shell), owner_(owner), code_(code) {
  // The IDE comes to the front a moment after a stop, once: a step that ends at once does not pay for a
  // window activation, and a stop followed by a new run within the moment brings nothing forward.
  bringToTopTimer_.setSingleShot(true);
  bringToTopTimer_.setInterval(50);
  connect(&bringToTopTimer_, &QTimer::timeout, this, [this] { bringMySelfToTop(); });
  // Likewise the debug line goes when the program has run for a moment: a step moves it to the next stop
  // in one change instead of clearing and setting it (two repaints of the code view per step).
  clearLineTimer_.setSingleShot(true);
  clearLineTimer_.setInterval(30);
  connect(&clearLineTimer_, &QTimer::timeout, this, [this] {
    if (lastVMState_ != jdwp::VMSuspend) clearBreakPosition();
  });
  // A step whose stop does not come at once has the program run meanwhile: out of a procedure back into
  // the window's wait for input, or through a long call. The status says so once the run has lasted
  // longer than a step's round trip; the stop, when it comes, is still told in the step's words.
  runsOnTimer_.setSingleShot(true);
  runsOnTimer_.setInterval(250);
  connect(&runsOnTimer_, &QTimer::timeout, this, [this] {
    if (lastVMState_ == jdwp::VMRunning && isStep(pending_))
      shell_.showDebugStatus(std::string(kCommandWords[int(pending_)].name) + kRunsOnWords);
  });
}

zDebugger::~zDebugger() {
  if (handler_) {
    QObject::disconnect(&handler_->myJVM(), nullptr, this, nullptr);
    if (handler_->isConnected()) handler_->Disconnect();
    handler_->exitProcess();
  }
  forgetProgramGroup();
}

void zDebugger::forgetProgramGroup() {
  forgetOwnProcessGroup(static_cast<int>(programGroup_));
  programGroup_ = 0;
}

JXMachine* zDebugger::getJDWPVM() const { return handler_ ? &handler_->myJVM() : nullptr; }

int zDebugger::jvmState() { return handler_ ? int(handler_->myJVM().JVMState()) : 0; }

bool zDebugger::isConnected() { return handler_ && handler_->isConnected(); }

void zDebugger::clearJDWP() {
  if (handler_) {
    QObject::disconnect(&handler_->myJVM(), nullptr, this, nullptr);
    if (handler_->isConnected()) handler_->Disconnect();
    handler_->exitProcess();
    // Dropped now, not later: the transport's link exists once per process, and an old handler going
    // away would close the socket of the new run.
    handler_.reset();
  }
  forgetProgramGroup();
  handler_ = std::make_unique<JDWPHandler>();
  pending_ = Command::None;
  JXMachine* m = &handler_->myJVM();
  connect(m, &JXMachine::VMStateChanged, this, [this](int s) { onStateChanged(s); });
  connect(m, &JXMachine::Breakpoint, this, [this](qulonglong, const QString& cls, int line, int offset) {
    onBreakpoint(cls.toStdString(), line, offset);
  });
  connect(m, &JXMachine::OpenConnection, this, [this] { clearBreakInfo(); });
  connect(m, &JXMachine::CloseConnection, this, [this] { clearBreakInfo(); });
  connect(m, &JXMachine::ConsoleMessage, this, [this](const QString& s) {
    // The machine hands the output over as it comes, with its own line ends.
    shell_.writeConsole(replaceAll(s.toStdString(), "\r\n", "\n"));
  });
  connect(m, &JXMachine::DebugMessage, this, [this](const QString& s) { shell_.printConsole(s.toStdString(), true); });
  connect(m, &JXMachine::Exception, this, [this](const QString& s) {
    if (!s.isEmpty() && jvmState() != 0) showMessage(errorBoxText(s.toStdString()), kCritical, "Error");
  });
  connect(m, &JXMachine::Message, this, [](const QString& prompt, int buttons, const QString& title) {
    showMessage(prompt.toStdString(), buttons, title.toStdString());
  });
  onStateChanged(0);
}

void zDebugger::startVM(jProject& project, const std::string& executionFolder) {
  std::string launcher = javaLauncher.empty() ? ide::programPaths().JavaLauncher : javaLauncher;
  std::error_code ec;
  if (launcher.empty() || !std::filesystem::is_regular_file(launcher, ec)) {
    showMessage("JRE is missing!", kCritical);
    shell_.showDebugStatus(kNotStartedWords);
    return;
  }
  jPropHandler& props = project.getProperties();
  const std::string debugStart = props.Value("Debug Start");
  // Only the Java launcher needs the program's main procedure (another application, or a runtime already
  // waiting, starts on its own).
  if (debugStart != "Nothing" && debugStart != "Application" && !hasMainProcedure(project)) {
    showMessage(kNoMainProcedure, kCritical);
    shell_.showDebugStatus(kNotStartedWords);
    return;
  }
  clearJDWP();
  recordStaticLocals(project);
  // The program runs once its machine says so.
  pending_ = Command::Start;
  rememberTheUsersTouches();
  shell_.showDebugStatus(kStartingWords);
  JXMachine& m = handler_->myJVM();
  std::vector<std::string> targets = targetClassList(project);
  std::string t = targetText(targets);
  m.setTargetClassName(targets);
  m.setExcludeClassName(excludeClassList(t, project.ClassPathHandler()));
  uploadBreakpoints(project);

  // No shared-memory transport exists for this platform's Java runtimes. A local run's agent connects
  // to the IDE, which listens on a free port of 127.0.0.1 and takes only the runtime it started (a
  // listening agent would give its session to whichever local user connects first); a remote one
  // listens on the project's port.
  const bool remote = props.Value("Debug Type") == "Remote";
  const std::string sharedName = transport::randomSharedName("Zantro");
  std::string host = props.Value("Debug Host").empty() ? "127.0.0.1" : props.Value("Debug Host");
  std::string port = props.Value("Debug Port").empty() ? "7373" : props.Value("Debug Port");
  if (!remote) {
    host = "127.0.0.1";
    port = std::to_string(handler_->listenForVM());
  }
  JavaStart start;
  start.classPath = debugClassPath(executionFolder, session().sFrameworkJarPath, project.ClassPathHandler());
  start.jvmOptions = props.Value("JVM Options");
  start.agentAddress = remote ? port : host + ":" + port;
  start.agentListens = remote;
  start.mainClass = project.MainClass;
  start.parameter = props.Value("Parameter");
  start.title = project.Name();
  QStringList arguments = javaArguments(start);
  std::string jvmPath = launcher;
  if (debugStart == "Nothing") {
    jvmPath.clear();
  } else if (debugStart == "Application") {
    jvmPath = props.Value("Debug App");
    arguments.clear();
  }
  lastArguments_ = arguments;
  // The program's output always comes back through its pipe and is shown in the Console pane.
  if (!handler_->startVM(jvmPath, commandLineText(arguments).toStdString(), sharedName, false, true, 2000, host, port,
                         true)) {
    // The runtime's own words, if it said any, stay in the Console pane.
    pending_ = Command::None;
    shell_.showDebugStatus(kNotStartedWords);
    return;
  }
  // The program leads a process group of its own: an IDE told to stop, or one that lost its display,
  // ends it with everything it started instead of leaving it to run without the IDE.
  programGroup_ = handler_->getProcessID();
  noteOwnProcessGroup(static_cast<int>(programGroup_));
  bringJProjectToTop();
}

void zDebugger::uploadBreakpoints(jProject& project) {
  JXMachine* m = getJDWPVM();
  if (!m) return;
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    if (!file) continue;
    std::string className = file->PackageName() + file->Name();
    for (int32_t line : file->getBreakpoints()) m->addBreakpoint(className, line);
    for (const StopPointStruct& stop : file->getStopPoints()) m->addStopPoint(className, stop.MethodName, stop.offset);
  }
}

bool zDebugger::addBreakpoint(const std::string& className, int line) {
  JXMachine* m = getJDWPVM();
  return m && m->addBreakpoint(className, line);
}

bool zDebugger::removeBreakpoint(const std::string& className, int line) {
  JXMachine* m = getJDWPVM();
  return m && m->removeBreakpoint(className, line);
}

bool zDebugger::addStopPoint(const std::string& className, const std::string& methodName, int offset) {
  JXMachine* m = getJDWPVM();
  return m && m->addStopPoint(className, methodName, offset);
}

// ---- execution control ----

zDebugger::Update zDebugger::applyChangedClasses() {
  if (!isProjectLoaded()) return Update::GoOn;
  jProject& project = *getProject();
  JXMachine* m = getJDWPVM();
  if (!project.SomeFilesNotInCache || !m) return Update::GoOn;
  const fs::path folder = project.ExecutionPath();
  // Built beside the working folder, which holds what the program runs until a change is applied: a change
  // that is not applied leaves it as it was.
  QTemporaryDir built;
  if (!built.isValid()) {
    showMessage("The changed code cannot be built: no temporary folder (" + built.errorString().toStdString() + ").",
                kCritical, "Zantro");
    return Update::Halted;
  }
  const fs::path builtFolder = built.path().toStdString();
  // Built as for the run itself: with the line tables and without the methods' own error handlers, so
  // that breakpoints and unhandled errors in a replaced class still stop the debugger.
  if (!theCompiler().compile(project, builtFolder.string() + "/", FW_WRITE_CLASS, false, true)) {
    // The compiler has shown its box; the program stays where it stopped.
    shell_.showCompileError();
    return Update::Halted;
  }
  const std::vector<ChangedClass> changes = changedClasses(builtFolder, folder);
  // An edit taken back, a comment, blanks: the program runs this code already.
  if (changes.empty()) return Update::GoOn;
  std::vector<const ChangedClass*> loaded;
  std::set<std::string> changedMethods;
  for (const ChangedClass& cls : changes) {
    // A class the program has not loaded (new with this build, or the connector of a dialog never shown)
    // is read from its new file when the program first uses it. The resource enumeration is never replaced.
    if (cls.running.empty() || cls.name == jProject::ResourceDeployEnum) continue;
    if (m->classPresence(cls.name) == JXMachine::ClassPresence::NotLoaded) continue;
    const ClassReplacement replacement = compareClassVersions(cls.running, cls.built);
    if (!replacement.inPlace) return offerRestart(project, changes);
    for (const std::string& method : replacement.changedMethods) changedMethods.insert(cls.name + "." + method);
    loaded.push_back(&cls);
  }
  // A frame of a changed method would go on with its old code: the change then takes the caller called again.
  const bool running = runsChangedMethod(changedMethods);
  // That needs a caller to call again below every frame of changed code: main, and a procedure below the
  // caller of the stop, have none of the program's own, and would go on with the old code for good.
  if (running && !framesOfChangedCodeCanBeLeft(changedMethods)) return offerRestart(project, changes);
  // Where only the procedure is left, its caller stays and calls it again: the question says so.
  const std::vector<std::vector<std::string>> trace = running ? m->getStackTrace() : std::vector<std::vector<std::string>>{};
  size_t caller = 1;
  while (caller < trace.size() && isGeneratedClass(trace[caller][1])) ++caller;
  const bool callerStays = caller + 1 == trace.size();
  const std::string question =
      callerStays ? replaceAll(replaceAll(kApplyChangeAgainQuestion, "%1", procedureName(trace.front())), "%2",
                               procedureName(trace[caller]))
                  : std::string(kApplyChangeQuestion);
  if (running && showMessage(question, MB_OKCANCEL | MB_ICONQUESTION, "Zantro") == ID_CANCEL) {
    keepRunningCode(project);
    return Update::Halted;
  }
  if (!writeClasses(folder, changes, true) || !replaceClasses(loaded)) {
    writeClasses(folder, changes, false);
    return offerRestart(project, changes);
  }
  // The breakpoints and stop points of the replaced classes are registered again.
  uploadBreakpoints(project);
  recordStaticLocals(project);
  if (!running) return Update::GoOn;
  announce(Command::Applied);
  if (callerStays) shell_.showDebugStatus(kAppliedAgainWords);
  return Update::LeaveFrames;
}

bool zDebugger::runsChangedMethod(const std::set<std::string>& methods) {
  JXMachine* m = getJDWPVM();
  if (methods.empty() || !m) return false;
  const std::vector<std::vector<std::string>> trace = m->getStackTrace();
  // Without an answer the stack is taken to hold them: the question is asked rather than code left running old.
  if (trace.empty()) return true;
  return std::any_of(trace.begin(), trace.end(), [&](const std::vector<std::string>& frame) {
    return frame.size() >= 4 && methods.count(frame[1] + "." + frame[2] + frame[3]) != 0;
  });
}

bool zDebugger::replaceClasses(const std::vector<const ChangedClass*>& classes) {
  JXMachine* m = getJDWPVM();
  for (size_t i = 0; i < classes.size(); ++i) {
    if (m && m->redefineClass(classes[i]->name, classes[i]->built)) continue;
    // Those replaced before the refused one get their running code back: the program stays one whole.
    for (size_t j = i; m && j-- > 0;) m->redefineClass(classes[j]->name, classes[j]->running);
    if (isProjectLoaded()) uploadBreakpoints(*getProject());
    return false;
  }
  return true;
}

zDebugger::Update zDebugger::offerRestart(jProject& project, const std::vector<ChangedClass>& changes) {
  if (showMessage(langCurrent().getMessage("DEBUGGER_RESTART"), MB_YESNO | kCritical, "Zantro") != ID_YES) {
    keepRunningCode(project);
    return Update::Halted;
  }
  // The new run starts from the working folder, with the whole build.
  const std::string folder = project.ExecutionPath();
  writeClasses(folder, changes, true);
  exitVM();
  startVM(project, folder);
  return Update::Halted;
}

void zDebugger::keepRunningCode(jProject& project) {
  // The change stays to be applied: the next command builds and asks again. The working folder keeps the
  // code the program runs, older than what the compiler holds as built: the next start fills it anew.
  project.SomeFilesNotInCache = true;
  project.LastCompileTimeStamp = 0;
}

void zDebugger::rememberTheUsersTouches() {
  if (code_) touchesAtGo_ = code_->scintilla().userTouches();
}

void zDebugger::announce(Command command) {
  pending_ = command;
  // The machine stops and goes on by itself (a class loaded, a breakpoint set): the user's command is
  // what lets the program go on.
  rememberTheUsersTouches();
  shell_.showDebugStatus(kCommandWords[int(command)].given);
}

void zDebugger::step(int depth) {
  const Update update = applyChangedClasses();
  if (update == Update::Halted) return;
  JXMachine* m = getJDWPVM();
  if (!m) return;
  // After leaving the changed code the one step is the step into the called-again caller: the command's
  // own step would be a second one.
  if (update == Update::LeaveFrames) {
    leaveProcedureAndCaller();
    m->ResumeVMStepByStep(false, 0, jdwp::SD_INTO);
    return;
  }
  announce(depth == jdwp::SD_OVER ? Command::BlockStep : depth == jdwp::SD_OUT ? Command::ProcedureStep
                                                                                : Command::SingleStep);
  // A procedure no procedure of the program called (an event procedure, main) has no end to run to within
  // the program: its run to the end would go on into whatever the program runs next, such as another
  // event. The step stops at its next line instead, and leaving it lets the program run on.
  if (depth == jdwp::SD_OUT && !m->hasProgramCaller()) {
    m->ResumeVMStepInProcedure();
    return;
  }
  m->ResumeVMStepByStep(false, 0, jdwp::JDWPStepDepth(depth));
}

void zDebugger::resumeVMNextStep() { step(jdwp::SD_INTO); }
void zDebugger::resumeVMNextStepOverProc() { step(jdwp::SD_OVER); }
void zDebugger::resumeVMNextStepOutProc() { step(jdwp::SD_OUT); }

int zDebugger::framesOfProcedureAndCaller() {
  JXMachine* m = getJDWPVM();
  return framesToLeave(m ? m->getStackTrace() : std::vector<std::vector<std::string>>{});
}

int zDebugger::framesToLeave(const std::vector<std::vector<std::string>>& trace) {
  // The procedure, the generated frames below it, and the caller. An event connector stands between
  // RaiseEvent and the handler; it is no caller of the user's, and calling it again would only enter the
  // same handler once more.
  size_t caller = 1;
  while (caller < trace.size() && isGeneratedClass(trace[caller][1])) ++caller;
  // The bottom frame (main, a thread's run) cannot be left: nothing of Java's below it calls it again. The
  // procedure is then called again by it.
  if (caller + 1 >= trace.size()) return static_cast<int>(std::min(caller, trace.size()));
  return static_cast<int>(caller) + 1;
}

bool zDebugger::framesOfChangedCodeCanBeLeft(const std::set<std::string>& methods) {
  JXMachine* m = getJDWPVM();
  if (!m) return false;
  const std::vector<std::vector<std::string>> trace = m->getStackTrace();
  const size_t left = static_cast<size_t>(framesToLeave(trace));
  // Left means called again: a frame that stays below them has no way to the new code.
  if (left == 0 || left >= trace.size()) return false;
  for (size_t i = left; i < trace.size(); ++i) {
    const std::vector<std::string>& frame = trace[i];
    if (frame.size() >= 4 && methods.count(frame[1] + "." + frame[2] + frame[3]) != 0) return false;
  }
  return true;
}

bool zDebugger::isGeneratedClass(const std::string& className) {
  if (!isProjectLoaded()) return false;
  jClassPtr cls = getProject()->registry()->getProjectClassByName(className);
  return cls && cls->bEventConnecterClass;
}

void zDebugger::leaveProcedureAndCaller() {
  JXMachine* m = getJDWPVM();
  if (!m) return;
  // A frame id holds only while its thread stays suspended: the one kept from an earlier stop is gone
  // after a step, and popping with it would drop one frame too few.
  m->refreshFrameID(false);
  for (int i = framesOfProcedureAndCaller(); i > 0; --i) {
    m->PopFrame();
    m->refreshFrameID(false);
  }
}

void zDebugger::popFrame() {
  const Update update = applyChangedClasses();
  if (update == Update::Halted) return;
  JXMachine* m = getJDWPVM();
  if (!m) return;
  if (update == Update::GoOn) announce(Command::StepReturn);
  leaveProcedureAndCaller();
  m->ResumeVMStepByStep(false, 0, jdwp::SD_INTO);
}

void zDebugger::resumeVM() {
  // A program that has ended has nothing to go on with; its runtime may not have closed the connection
  // yet, and the status keeps saying that it has ended.
  if (jvmState() == jdwp::VMDead) return;
  const Update update = applyChangedClasses();
  if (update == Update::Halted) return;
  JXMachine* m = getJDWPVM();
  if (!m) return;
  // The frames of the changed code are left and the program runs on from the call made again; no step
  // is asked for only to be dropped, which could stop the program after the Resume was sent.
  if (update == Update::LeaveFrames) leaveProcedureAndCaller();
  // A stop after running on is a breakpoint's, not the end of a command.
  else announce(Command::Start);
  // A stop another thread reported meanwhile is shown now instead, the program still held.
  if (m->goOn()) bringJProjectToTop();
}

void zDebugger::suspendVM() {
  if (jvmState() == jdwp::VMSuspend) return;
  JXMachine* m = getJDWPVM();
  if (!m) return;
  // A program that waits (a window without events) runs no line of its own until something happens.
  announce(Command::Stop);
  m->SuspendNextStep();
}

void zDebugger::exitVM() {
  if (!isConnected()) onStateChanged(0);
  if (JXMachine* m = getJDWPVM()) m->exitVM();
  if (handler_) handler_->exitProcess();
  forgetProgramGroup();
}

void zDebugger::bringMySelfToTop() {
  QCoreApplication::processEvents();
  if (owner_) editor::bringWindowToFront(*owner_);
  // A box already open for this stop (the exception box) must stay above the window it blocks.
  if (QWidget* modal = QApplication::activeModalWidget()) editor::bringWindowToFront(*modal);
}

void zDebugger::showStackTrace() {
  QPointer<QWidget> focus = QApplication::focusWidget();
  {
    StackTraceWindow window(*this, shell_, code_, owner_);
    window.exec();
  }
  // Without a window manager nothing gives the keyboard back to the main window when the window
  // closes: F8, F4 and F5 went nowhere until a click into the code. The window system's news of the
  // closed window come first, or they would take the activation away again.
  QCoreApplication::processEvents();
  if (!owner_ || !owner_->isVisible()) return;
  editor::bringWindowToFront(*owner_);
  if (focus && focus->isVisible() && focus->window() == owner_->window()) focus->setFocus(Qt::ActiveWindowFocusReason);
}

// ---- events ----

void zDebugger::onStateChanged(int newState) {
  // The change is shown at once, without serving the pending events first: a step's stop is not held up
  // by painting (the window paints it when its event loop runs next, while the program is stopped), and a
  // later change, such as the VM's death right after the Resume that let the program run to its end, is
  // taken after this one, in its order.
  // Suspend after suspend is a new stop (a step that ended before its Resume was answered).
  if (newState == lastVMState_ && newState != jdwp::VMSuspend) return;
  lastVMState_ = newState;
  shell_.setRunState(newState == jdwp::VMSuspend ? 1 : newState == jdwp::VMDead ? 0 : 2);
  if (newState == jdwp::VMSuspend) bringToTopTimer_.start();
  else bringToTopTimer_.stop();
  runsOnTimer_.stop();
  if (newState == jdwp::VMSuspend) {
    clearLineTimer_.stop();
    // A hover value shown at the last stop is brought up to date for this one.
    if (code_) code_->refreshToolTip();
  } else if (newState == jdwp::VMDead) {
    // The program has ended: its number may soon be another process's.
    forgetProgramGroup();
    clearLineTimer_.stop();
    clearBreakPosition();
    // The words of the last stop or command no longer hold once the program is gone.
    pending_ = Command::None;
    shell_.showDebugStatus(kEndedWords);
    // The program's windows had the keyboard when they went (its error box closed, its form ended): without
    // a window manager nothing hands it back, and the keys typed next reached no window of the IDE, or the
    // code under the pointer as text, where no shortcut works.
    // The main window may still count as active here: the display's word that it lost them comes late.
    QWidget* active = QApplication::activeWindow();
    if (owner_ && owner_->isVisible() && (!active || active == owner_->window())) editor::bringWindowToFront(*owner_);
    // The hold of a stop ends with the run: the keys are the IDE's, and what the user types next is meant
    // for the code. Keys typed into the program's window as it went edit no code, though.
    if (code_) code_->scintilla().setTypingHeld(!active);
  } else {
    clearLineTimer_.start();
    if (pending_ == Command::Start) shell_.showDebugStatus(kCommandWords[int(Command::Start)].given);
    else if (isStep(pending_)) runsOnTimer_.start();
  }
}

void zDebugger::onBreakpoint(const std::string& className, int lineNr, int offset) {
  // A clearing still due from the run before this stop would take the new line away before the state
  // change that follows stops the timer.
  clearLineTimer_.stop();
  clearBreakInfo();
  std::string simple = className.substr(className.rfind('/') == std::string::npos ? 0 : className.rfind('/') + 1);
  showBreakPosition(simple, lineNr, offset);
  LastDebugClassName = simple;
  LastDebugLine = lineNr;
  const std::string name = kCommandWords[int(pending_)].name;
  shell_.showDebugStatus((name.empty() ? std::string("Stopped") : name + ": stopped") + " in " + simple + " at line " +
                         std::to_string(lineNr));
  pending_ = Command::None;
}

void zDebugger::showBreakPosition(const std::string& className, int lineNr, int offset) {
  jSourceFile* file = isProjectLoaded() ? getProject()->getSourceFile(className) : nullptr;
  if (!file) {
    shell_.printConsole("Missing Source @ Class: " + className + " Line: " + std::to_string(lineNr), true);
    return;
  }
  if (lineNr == 0) return;
  file->LastViewMode = EDITMODE_TEXT;
  shell_.sourceFileRequested(file);
  if (code_) {
    code_->setCurrentDebugLine(lineNr, offset);
    // The stop's line takes the keys, wherever the user was (the project tree, the program's window): F8,
    // F4 and F5 go on from it. What the user goes on typing was meant for where the keys were (the
    // program's text box): it edits no code, and the view stays on the stop's line, until the user clicks
    // into the code or moves its caret.
    QWidget* focus = QApplication::focusWidget();
    const bool keysInTheCode = code_->scintilla().isAncestorOf(focus) && owner_ && owner_->isActiveWindow();
    if (!keysInTheCode) code_->scintilla().setTypingHeld(true);
    // The caret stands on the stop's line, so that a caret key or a click goes on from there; but the
    // user who clicked or typed into this file's code while the program ran keeps typing where they were
    // (a click into another file says nothing of where they meant to type in this one).
    const bool workedInTheCode =
        keysInTheCode && code_->scintilla().userTouchesAtLastInShownDocument() > touchesAtGo_;
    if (!workedInTheCode) code_->putCaretOnDebugLine();
    if (!code_->scintilla().isAncestorOf(focus)) code_->setFocus();
  }
  bringToTopTimer_.start();
}

void zDebugger::clearBreakPosition() {
  if (code_) code_->setCurrentDebugLine(-1);
}

void zDebugger::clearBreakInfo() {
  LastDebugClassName.clear();
  LastDebugLine = -1;
}

std::unique_ptr<ide::IDebuggerFrontEnd> makeDebugger(ide::IShellCallbacks& shell, ide::ICodeView* code) {
  auto* editor = dynamic_cast<editor::CodeEdit*>(code);
  auto debugger = std::make_unique<zDebugger>(shell, shell.shellWindow(), editor);
  if (editor) editor->setDebugger(debugger.get());
  return debugger;
}

// ---- watch values ----

bool zDebugger::isReservedWatchWord(const std::string& word) {
  std::string w = word;
  w.erase(0, w.find_first_not_of(' '));
  w.erase(w.find_last_not_of(' ') + 1);
  std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  static const char* const reserved[] = {"true", "false", "then",    "if",      "public", "sub",  "private",
                                         "end",  "function", "as",  "get",     "let",    "property", "string",
                                         "integer", "long", "byte", "dim",     "()",     "=",    "+",
                                         "-",    "*",     "<",      ">",       "/",      "\\"};
  return std::find(std::begin(reserved), std::end(reserved), w) != std::end(reserved);
}

std::string zDebugger::getValue(const std::string& targetVarName) {
  if (isReservedWatchWord(targetVarName) || isNumeric(targetVarName)) return {};
  JXMachine* m = getJDWPVM();
  if (!m) return {};
  std::string possibleStaticClass;
  std::string first = targetVarName.substr(0, targetVarName.find('.'));
  if (isProjectLoaded() && !first.empty()) {
    const auto& registry = getProject()->registry();
    if (jVariablePtr field = registry->getStaticFieldByName(first)) {
      if (auto owner = field->OwnerClass()) possibleStaticClass = "L" + owner->CPName() + ";";
    } else if (jMethodPoolPtr pool = registry->getMetPoolByName(first)) {
      if (jMethodPtr method = pool->Item(1))
        if (auto owner = method->OwnerClass()) possibleStaticClass = "L" + owner->CPName() + ";";
    }
  }
  return m->getValue(targetVarName, possibleStaticClass, staticLocalField(*m, first));
}

namespace {

// A procedure by its class and by the name and descriptor the class file gives it.
std::string procedureKey(const std::string& cls, const std::string& method, const std::string& desc) {
  std::string key = cls + "." + method;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return key + desc;
}

}  // namespace

void zDebugger::recordStaticLocals(jProject& project) {
  builtProcedures_.clear();
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    jClassPtr cls = file ? project.registry()->getProjectClassByName(file->PackageName() + file->Name()) : nullptr;
    if (!cls) continue;
    for (const jMethodPtr& method : cls->getMethodHiveSimple())
      if (method) builtProcedures_[procedureKey(cls->CPName(), method->CPName(), method->CPDesc())] = method;
  }
}

std::string zDebugger::staticLocalField(jdwp::JXMachine& m, const std::string& name) {
  if (name.empty() || builtProcedures_.empty() || !isProjectLoaded()) return {};
  std::shared_ptr<jdwp::JXMethod> at = m.currentMethod();
  std::shared_ptr<jdwp::JXClass> atClass = m.currentClass();
  if (!at || !atClass) return {};
  jClassPtr cls = getProject()->registry()->getProjectClassByName(atClass->ClassName());
  if (!cls) return {};
  auto found = builtProcedures_.find(procedureKey(cls->CPName(), at->MethodName, at->MethodSignature));
  if (found == builtProcedures_.end()) return {};
  jVariablePtr field = found->second->getStaticVarByHash(platform::hashCode(name));
  return field ? field->CPName() : std::string();
}

std::optional<std::string> zDebugger::valueOf(const std::string& expression) {
  std::string v = getValue(expression);
  if (v.empty()) return std::nullopt;
  return v;
}

}  // namespace zantro::debugger
