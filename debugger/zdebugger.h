#pragma once
// The IDE's debugger front end: starts the compiled program under the JDWP client with the project's
// debug settings, hands it the breakpoints and stop points, turns the client's events into run states,
// the marked break line, output and message boxes, steps and resumes after replacing the classes whose
// sources changed, answers watch values, and shows the stack trace.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "editor/debuggerlink.h"
#include "shell/views.h"

class QWidget;

namespace zantro {
class jMethod;
}

namespace zantro::jdwp {
class JDWPHandler;
class JXMachine;
}

namespace zantro::editor {
class CodeEdit;
}

namespace zantro::debugger {

struct ChangedClass;

class zDebugger : public QObject, public ide::IDebuggerFrontEnd, public editor::IDebuggerLink {
  Q_OBJECT

 public:
  // owner: the window that owns the debugger's dialogs; code: the code view that marks the break line
  // (null: no line is marked).
  zDebugger(ide::IShellCallbacks& shell, QWidget* owner, editor::CodeEdit* code = nullptr);
  ~zDebugger() override;

  std::string LastDebugClassName;
  int LastDebugLine = -1;

  jdwp::JXMachine* getJDWPVM() const;
  jdwp::JDWPHandler* handler() const { return handler_.get(); }
  // The Java launcher the runs start; by default the one the program found at start-up.
  std::string javaLauncher;
  // The arguments of the last started Java runtime (launcher not included).
  QStringList lastArguments() const { return lastArguments_; }

  // IDebuggerFrontEnd and IDebuggerLink
  int jvmState() override;
  bool isConnected() override;
  void startVM(jProject& project, const std::string& executionFolder) override;
  void resumeVM() override;
  void suspendVM() override;
  void exitVM() override;
  void resumeVMNextStep() override;
  void resumeVMNextStepOverProc() override;
  void resumeVMNextStepOutProc() override;
  void popFrame() override;
  void showStackTrace() override;
  void bringMySelfToTop() override;
  void bringJProjectToTop() override {}
  bool addBreakpoint(const std::string& className, int line) override;
  bool removeBreakpoint(const std::string& className, int line) override;
  bool addStopPoint(const std::string& className, const std::string& methodName, int offset);
  std::string lastDebugClassName() override { return LastDebugClassName; }
  int lastDebugLine() override { return LastDebugLine; }
  std::optional<std::string> valueOf(const std::string& expression) override;

  // The display text of a name in the suspended program; "" for keywords, operators, numbers, failures.
  std::string getValue(const std::string& targetVarName);
  void clearJDWP();
  static bool isReservedWatchWord(const std::string& word);

 private:
  // The field that holds the Static local of that name of the procedure at the stop; "" when it has none.
  std::string staticLocalField(jdwp::JXMachine& m, const std::string& name);
  // Keeps the procedures of the build the program runs, for their Static locals: the code view declares a
  // class anew as the user types, and that makes procedures without their bodies.
  void recordStaticLocals(jProject& project);
  // The commands the status bar speaks of, by what they did.
  enum class Command { None, SingleStep, BlockStep, ProcedureStep, StepReturn, Stop, Applied, Start };
  // The commands that let the program run until a line of its own stops it again.
  static bool isStep(Command c) { return c != Command::None && c != Command::Stop && c != Command::Start; }
  // What bringing the running program up to date did: nothing to replace, or classes replaced in place
  // (the command goes on as given); classes replaced with a changed procedure running (the command leaves
  // the frames of the changed code); or the command is not to go on.
  enum class Update { GoOn, LeaveFrames, Halted };
  Update applyChangedClasses();
  // Whether a method of the set ("pkg/Class.name(descriptor)") has a frame on the stopped thread's stack.
  bool runsChangedMethod(const std::set<std::string>& methods);
  // Replaces the classes in the program; false when the VM refuses one (those replaced before it get their
  // running code back).
  bool replaceClasses(const std::vector<const ChangedClass*>& classes);
  // For a change the running program cannot take: Yes starts the program anew with it, No keeps it
  // stopped with its old code.
  Update offerRestart(jProject& project, const std::vector<ChangedClass>& changes);
  void keepRunningCode(jProject& project);
  // Pops the current procedure and its caller (with the generated frames between them), so the caller is
  // called again when the thread steps into it.
  void leaveProcedureAndCaller();
  int framesOfProcedureAndCaller();
  // How many frames from the top of the stack (a trace of the stopped thread) leaving the procedure and its
  // caller pops: fewer when the caller is the bottom frame, none when the procedure is.
  int framesToLeave(const std::vector<std::vector<std::string>>& trace);
  // Whether leaving those frames leaves no frame of a changed method (as in runsChangedMethod) running below.
  bool framesOfChangedCodeCanBeLeft(const std::set<std::string>& methods);
  static bool isGeneratedClass(const std::string& className);
  void step(int depth);
  void announce(Command command);
  void rememberTheUsersTouches();
  void uploadBreakpoints(jProject& project);
  void onStateChanged(int newState);
  void onBreakpoint(const std::string& className, int lineNr, int offset);
  void showBreakPosition(const std::string& className, int lineNr, int offset);
  void clearBreakPosition();
  void clearBreakInfo();
  // The program's process group is no longer to be ended with the IDE.
  void forgetProgramGroup();

  ide::IShellCallbacks& shell_;
  QPointer<QWidget> owner_;
  editor::CodeEdit* code_;
  std::unique_ptr<jdwp::JDWPHandler> handler_;
  int lastVMState_ = 0;
  // The code view's count of the user's clicks and keys when the user last let the program go on: more
  // at a stop means the user was working in the code while it ran.
  int touchesAtGo_ = 0;
  QTimer bringToTopTimer_;
  QTimer clearLineTimer_;
  QTimer runsOnTimer_;
  QStringList lastArguments_;
  // The process group the running program leads (its process id), 0 when none.
  qint64 programGroup_ = 0;
  // The command whose stop is awaited: the stop's position is reported in its words.
  Command pending_ = Command::None;
  // The procedures of the build the program runs, by class, name and descriptor: what their Static
  // locals are kept in.
  std::map<std::string, std::shared_ptr<jMethod>> builtProcedures_;
};

// The program's debugger for the main window; it marks break lines in the code view when that is the
// real code editor.
std::unique_ptr<ide::IDebuggerFrontEnd> makeDebugger(ide::IShellCallbacks& shell, ide::ICodeView* code);

}  // namespace zantro::debugger
