#pragma once
// The debugger model of one debugged Java virtual machine: the object the IDE drives and listens to.
// It keeps the VM's id sizes, version and state, the classes it has met, the class filters, the current
// stop position, the breakpoints, and raises its eight events as Qt signals.
#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/hive.h"
#include "jdwp/codec.h"
#include "jdwp/factory.h"
#include "jdwp/messagedata.h"
#include "jdwp/model.h"
#include "jdwp/protocol.h"

namespace zantro::jdwp {

// The text of an error the program does not handle, for its stop: the error's class and, on the next line,
// the message the program itself gives it (events.cpp).
std::string describeStoppingError(uint64_t exceptionID);

class JXMachine : public QObject, public IdSizes {
  Q_OBJECT

 public:
  explicit JXMachine(QObject* parent = nullptr);
  ~JXMachine() override;

  std::string VMDescription;
  int32_t VMMajor = 0;
  int32_t VMMinor = 0;
  std::string VMVersion;
  std::string VMName;
  int64_t myLastCleanupStamp = 0;
  std::shared_ptr<JXBreakpoint> myLastStepEvent;
  bool myStepInProcess = false;
  int64_t myInvokeInProcessMsg = 0;
  // The thread a method runs on for a value display.
  uint64_t myInvokeThreadID = 0;
  // Stops the VM has reported by events so far; a Resume answered after a later stop is stale.
  uint64_t myStopCount = 0;
  // A step into a procedure ends ahead of its first line, and shows that line. The breakpoint at the line's
  // start, which the same thread meets next, belongs to that stop (thread 0: none).
  uint64_t myLineStartThread = 0;
  JDWPJLocation myLineStart;
  // The errors of the last stops at errors: thrown on again (the framework passing on an event's error), each
  // is the same error and no new stop.
  std::vector<uint64_t> myStoppedExceptions;
  bool isStoppedException(uint64_t exceptionID) const {
    return exceptionID != 0 &&
           std::find(myStoppedExceptions.begin(), myStoppedExceptions.end(), exceptionID) != myStoppedExceptions.end();
  }
  // The procedure a step is confined to (ResumeVMStepInProcedure): its thread (0: none), its frame's
  // method and the thread's frame count there.
  struct ConfinedStep {
    uint64_t thread = 0;
    uint64_t classID = 0;
    uint64_t methodID = 0;
    uint32_t frames = 0;
  } myConfinedStep;

  // Empties the machine for a new run: class registry, object classes, last step, exclude modifiers.
  void cleanup();
  std::shared_ptr<JXBreakpoint> getBreakPointByID(int64_t breakpointID);
  void setSaveMode(bool v) { mySaveMode = v; }
  void GoException(const std::string& s);
  void GoCloseConnection();
  void GoOpenConnection();
  void printDebug(const std::string& s);
  void printConsole(const std::string& s);
  void MsgBoxW(const std::string& prompt, int buttons, const std::string& title);
  void disconnectJVM();
  // Replaces the class in the running VM with the class-file bytes; true when the VM accepted them.
  bool redefineClass(const std::string& className, std::string_view classBytes);
  // Whether the VM has loaded the class (internal name or signature); Unknown when it gave no answer.
  enum class ClassPresence { Loaded, NotLoaded, Unknown };
  ClassPresence classPresence(const std::string& className);
  std::shared_ptr<JXClass> getClassByObjectID(uint64_t objectID);
  std::shared_ptr<JXClass> getEventClassFromClass(const std::shared_ptr<JXClass>& refClass);
  std::shared_ptr<JXClass> addClassByName(const std::string& refClassName);
  std::shared_ptr<JXClass> addClassByID(uint64_t refClassID, uint8_t refClassType = 0, uint32_t refClassStatus = 0);
  int64_t classIDFromObjectID(uint64_t objectID);
  void setMaxValueSize(int32_t refMaxValueSize) { myMaxValueSize = refMaxValueSize; }
  bool PopFrame();
  // Display text of a watch path such as frm.Text1.Text ("" when the first name is not found).
  // staticLocalField: the field of the stop's class that holds the Static local the first name is, read
  // in its place (the class file ties no name of the source to it).
  std::string getValue(const std::string& targetVar, const std::string& possibleStaticClass = {},
                       const std::string& staticLocalField = {});
  // The class and the method of the stop, or none.
  std::shared_ptr<JXClass> currentClass();
  std::shared_ptr<JXMethod> currentMethod();
  bool isInvokeInProcess() const;
  // objectArguments: the ids of the objects a static method takes (an instance method takes none here).
  JDWPJVarValue getValueFromMethodCall(uint64_t objectID, uint64_t classID, uint64_t methodID, bool methodIsStatic,
                                       bool bForce = false, const std::vector<uint64_t>& objectArguments = {});
  JDWPJVarValue getValueFromLocalTable(const std::string& targetVar, const std::shared_ptr<JXMethod>& method,
                                       const std::shared_ptr<JXClass>& cls);
  std::vector<JDWPModifier> getExcludeModifier();
  std::vector<std::string> getExcludeClassNames() const { return myExcludeNames; }
  std::vector<std::string> getIncludeClassNames() const { return myTargetNames; }
  bool isPossibleClass(std::string_view refName) const;
  void setTargetClassName(const std::vector<std::string>& s) { myTargetNames = s; }
  void setExcludeClassName(const std::vector<std::string>& s) { myExcludeNames = s; }
  VMState JVMState() const { return myState; }
  // withThis: also the object behind the frame (what a watch looks up), one more answer to wait for.
  void refreshFrameID(bool bIgnoreError = false, bool withThis = true);
  int32_t getStackCount();
  // One row per frame, top first: code index, class name, method name, signature, source line.
  std::vector<std::vector<std::string>> getStackTrace();
  void GoVMStateChange(VMState newState, int64_t newThreadID);
  void GoSilentBreak(uint64_t threadID, uint64_t classID, uint64_t methodID);
  void GoSingleStep(int64_t breakpointID, uint64_t threadID, const std::string& className, uint64_t classID,
                    uint64_t methodID, int32_t lineNr, int64_t offset);
  void GoBreakpoint(int64_t breakpointID, uint64_t threadID, const std::string& className, uint64_t classID,
                    uint64_t methodID, int32_t lineNr, int64_t offset);
  // The user's going on from a stop: the program runs on, or a stop another thread reported meanwhile is
  // shown next.
  void ResumeVM(bool unregisterLastStep = true);
  // Lets every thread go on once: after an event that held them all, or the user's step.
  void resumeAll(bool unregisterLastStep);
  // Shows a stop an event reported: its place, the state, and the box of an error. A stop at an event that
  // held only its own thread holds the rest of the program as well (holdRest).
  void showStop(const ReportedStop& stop, bool holdRest);
  // Whether a stop is shown that no command has let go of yet. A stop another thread reports meanwhile
  // waits (deferStop), its thread held, until the user goes on.
  bool isStopShown() const { return myStopShown; }
  void deferStop(const ReportedStop& stop) { myDeferredStops.push_back(stop); }
  // Start (F5) at a stop: the program runs on, or, where a stop another thread reported waits, that stop is
  // shown next, the whole program still held. True when the program runs.
  bool goOn();
  // A stop at an event that held only its own thread holds the rest of the program as well.
  void holdTheWholeProgram(uint64_t threadID);
  // Lets the VM forget an object it named for the debugger (refCount times), with others in one command,
  // at the latest at the next stop (disposeNow).
  void disposeLater(uint64_t objectID, uint32_t refCount);
  void disposeNow();
  // Lets go of an event's own thread alone, or of the whole program for an event that held it all, without
  // a change of the shown state: an event judged while a method runs for a value display, or one whose
  // stop waits behind the shown one.
  void releaseEvent(uint8_t suspendPolicy, uint64_t threadID);
  // Lets the thread an event held alone go on (a step under way stays in place).
  void resumeEventThread(uint64_t threadID);
  void HoldEvents(int errCount = 0);
  void ReleaseEvents(int errCount = 0);
  void unregisterLastStepEvent();
  bool ResumeVMStepByStep(bool ignoreSuspend = false, uint64_t refThreadID = 0, JDWPStepDepth stepDepth = SD_INTO);
  // Whether a frame below the stopped one belongs to the project: a procedure of the program called the
  // stopped procedure (through a generated event connector, too), as no caller of an event procedure or
  // of main does.
  bool hasProgramCaller();
  // Steps the stopped thread over calls to the next line of the stopped procedure itself; once the step
  // leaves the procedure it ends, and the program runs on (back into a window's wait for input) without
  // stopping at whatever code of the program runs next (another event's).
  bool ResumeVMStepInProcedure();
  // Whether the step that ended at the location on the thread ended within the procedure a step of
  // ResumeVMStepInProcedure is confined to; true for any other step.
  bool stepStaysInProcedure(uint64_t threadID, const JDWPJLocation& location);
  bool SuspendVM();
  bool SuspendNextStep();
  bool exitVM();
  std::shared_ptr<JXBreakpoint> getBreakPoint(const std::string& className, int32_t lineNr);
  std::shared_ptr<JXBreakpoint> getStopPoint(const std::string& className, const std::string& methodName,
                                             int64_t offset);
  bool addStopPoint(const std::string& className, const std::string& methodName, int64_t offset);
  bool addBreakpoint(const std::string& className, int32_t lineNr);
  std::vector<std::shared_ptr<JXBreakpoint>> removeBreakpointByClass(const std::string& className);
  bool removeBreakpoint(const std::string& className, int32_t lineNr);
  bool removeStopPoint(const std::string& className, const std::string& methodName, int64_t offset);
  bool addClass(const std::shared_ptr<JXClass>& refClass, bool printInfo = true);
  std::shared_ptr<JXClass> getClassByName(const std::string& className, bool addClass = true);
  std::shared_ptr<JXClass> getClassByID(int64_t classID, bool addClass = true);
  bool registerPrepareClass();
  bool registerDebugClass(const std::shared_ptr<JXClass>& refClass);
  bool registerException();
  // The location of the innermost frame of the thread that belongs to the project (an error thrown in the
  // framework or the runtime stops there); false when no frame does. With a catch location, only the
  // frames above the one that catches count: false when the error is caught before it reaches the project.
  bool firstProjectFrame(uint64_t threadID, JDWPJLocation& location, const JDWPJLocation* catchAt = nullptr);
  bool registerExceptionExpilcit(const std::shared_ptr<JXClass>& refClass);
  bool registerThreadStartAndThreadEnd();

  // The current stop, for the front end and the tests.
  uint64_t currentThreadID() const { return myThreadID; }
  uint64_t currentFrameID() const { return myFrameID; }
  uint64_t currentThisID() const { return myThisID; }
  size_t breakpointCount() const { return myBreakpoints.size(); }

  // A field of the object (or a static field of the class) read without running the program's code; not
  // found where the class has no such field or the VM refuses.
  JDWPJVarValue getFieldValue(const std::string& name, const std::shared_ptr<JXClass>& cls, uint64_t objectID);

 signals:
  void Message(const QString& prompt, int buttons, const QString& title);
  void Breakpoint(qulonglong threadID, const QString& className, int lineNr, int offset);
  void VMStateChanged(int newState);
  void OpenConnection();
  void CloseConnection();
  void DebugMessage(const QString& s);
  void ConsoleMessage(const QString& s);
  void Exception(const QString& s);

 private:
  // The class from the registry or, asked by signature, from the VM; presence says what the VM answered.
  std::shared_ptr<JXClass> lookUpClass(const std::string& className, ClassPresence& presence);
  struct Evaluated;
  bool registerBreakpointsOfClass(const std::shared_ptr<JXClass>& cls);
  void releaseSuspendedThreads();
  JDWPJVarValue invokeGetter(const std::shared_ptr<JXMethod>& method, uint64_t objectID);
  JDWPJVarValue evaluateMember(const std::string& name, uint64_t objectID, const std::shared_ptr<JXMethod>& method,
                               std::shared_ptr<JXClass> cls, const std::string& possibleStaticClass);
  int64_t breakpointIndex(std::string_view key) const;

  std::unique_ptr<cHive<std::shared_ptr<JXClass>>> myClasses;
  std::unique_ptr<cHive<uint64_t>> myObjectClasses;
  // Breakpoints and stop points in the order added, each under its key (letter case ignored).
  std::vector<std::pair<std::string, std::shared_ptr<JXBreakpoint>>> myBreakpoints;
  bool myEvalBusy = false;
  bool myHoldState = false;
  VMState myState = VMDead;
  uint64_t myThreadID = 0;
  uint64_t myClassID = 0;
  uint64_t myMethodID = 0;
  uint64_t myFrameID = 0;
  uint64_t myThisID = 0;
  bool myFrameValid = false;
  int32_t myMaxValueSize = 512;
  std::vector<JDWPModifier> myExcludeModifiers;
  std::vector<std::string> myExcludeNames;
  std::vector<std::string> myTargetNames;
  bool mySaveMode = false;
  std::shared_ptr<JXThreadList> mySuspendedThreads;
  bool mySuspendBusy = false;
  bool myStopShown = false;
  std::vector<std::pair<uint64_t, uint32_t>> myDisposals;
  std::vector<ReportedStop> myDeferredStops;
};

// Milliseconds of a monotonic clock (the client's tick count).
int64_t tickCount();

}  // namespace zantro::jdwp
