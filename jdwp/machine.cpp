#include "jdwp/machine.h"

#include <QThread>

#include <chrono>

#include "jdwp/handler.h"

namespace zantro::jdwp {

int64_t tickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

JDWPHandler& handler() { return *getHandler(); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The runtime's own top-level packages: since JDK 9 there is no rt.jar whose packages the front end
// could list, and each of these classes would otherwise suspend the program when it is prepared.
const char* const kRuntimePackages[] = {"java.*", "javax.*", "jdk.*", "sun.*", "com.sun.*"};

bool isSignature(std::string_view name) {
  return (name.size() >= 3 && name.front() == 'L' && name.back() == ';') || (!name.empty() && name.front() == '[');
}

std::string lineKey(const std::string& className, int32_t lineNr) {
  return lower("B#" + className + "#" + std::to_string(lineNr));
}

std::string stopKey(const std::string& className, const std::string& methodName, int64_t offset) {
  return lower("S#" + className + "#" + methodName + "#" + std::to_string(offset));
}

}  // namespace

JXMachine::JXMachine(QObject* parent) : QObject(parent) {
  myExcludeNames = {"java.*", "javax.*", "sun.*", "com.sun.*", "VBA.*", "Form"};
  myClasses = std::make_unique<cHive<std::shared_ptr<JXClass>>>();
  myObjectClasses = std::make_unique<cHive<uint64_t>>();
}

JXMachine::~JXMachine() = default;

void JXMachine::cleanup() {
  myClasses = std::make_unique<cHive<std::shared_ptr<JXClass>>>();
  myObjectClasses = std::make_unique<cHive<uint64_t>>();
  myLastStepEvent.reset();
  myExcludeModifiers.clear();
  myStopShown = false;
  myDeferredStops.clear();
  myStoppedExceptions.clear();
  myDisposals.clear();
  // Strictly increasing, so that two cleanups within one millisecond still renew the exclude filter.
  myLastCleanupStamp = std::max(tickCount(), myLastCleanupStamp + 1);
}

void JXMachine::GoException(const std::string& s) { emit Exception(qs(s)); }
void JXMachine::GoCloseConnection() { emit CloseConnection(); }
void JXMachine::GoOpenConnection() { emit OpenConnection(); }
void JXMachine::printDebug(const std::string& s) { emit DebugMessage(qs(s)); }
void JXMachine::printConsole(const std::string& s) { emit ConsoleMessage(qs(s)); }
void JXMachine::MsgBoxW(const std::string& prompt, int buttons, const std::string& title) {
  emit Message(qs(prompt), buttons, qs(title));
}

void JXMachine::disconnectJVM() {
  handler().exitProcess();
  handler().Disconnect();
}

// ---- filters ----

std::vector<JDWPModifier> JXMachine::getExcludeModifier() {
  if (myExcludeModifiers.size() < 2) {
    std::vector<std::string> names = getExcludeClassNames();
    for (const char* p : kRuntimePackages)
      if (std::find(names.begin(), names.end(), p) == names.end()) names.push_back(p);
    myExcludeModifiers.clear();
    for (const std::string& n : names) {
      JDWPModifier m;
      m.Kind = MK_ClassExclude;
      m.RefString = n;
      myExcludeModifiers.push_back(m);
    }
  }
  return myExcludeModifiers;
}

bool JXMachine::isPossibleClass(std::string_view refName) const {
  if (refName == "VB/Debug") return true;
  return std::find(myTargetNames.begin(), myTargetNames.end(), refName) != myTargetNames.end();
}

// ---- state ----

void JXMachine::GoVMStateChange(VMState newState, int64_t newThreadID) {
  if (newState == VMDead) {
    myStopShown = false;
    myDeferredStops.clear();
  }
  if (myHoldState) return;
  // A stop reported by an event is a new stop even when the state never showed running in between:
  // a short step can end before the VM answers the Resume that began it. Its frames are new and the
  // views must read their values again.
  const bool eventStop = newState == VMSuspend && newThreadID != -1 && newThreadID != 0;
  if (newState == myState && !eventStop) return;
  myState = newState;
  if (newThreadID != -1 && newThreadID != 0) {
    myThreadID = static_cast<uint64_t>(newThreadID);
    if (newState == VMSuspend) myFrameValid = false;
  }
  emit VMStateChanged(myState);
}

// ---- class registry ----

bool JXMachine::addClass(const std::shared_ptr<JXClass>& refClass, bool printInfo) {
  if (!refClass) return false;
  std::string name = refClass->ClassName();
  if (name.empty()) return false;
  myClasses->Add(refClass, "NAME#" + name);
  myClasses->Add(refClass, "ID#" + std::to_string(refClass->ClassID));
  if (name == "VB/Debug") {
    registerDebugClass(refClass);
    return false;
  }
  if (printInfo && name.find('$') == std::string::npos) {
    std::string shown = name;
    for (char& c : shown)
      if (c == '/') c = '#';
    printDebug(" *** Load " + shown);
    registerBreakpointsOfClass(refClass);
  }
  return false;
}

std::shared_ptr<JXClass> JXMachine::addClassByID(uint64_t refClassID, uint8_t refClassType, uint32_t refClassStatus) {
  auto cls = std::make_shared<JXClass>();
  cls->ClassID = refClassID;
  cls->ClassTypeTag = refClassType;
  cls->ClassStatus = refClassStatus;
  addClass(cls, false);
  return cls;
}

std::shared_ptr<JXClass> JXMachine::addClassByName(const std::string& refClassName) {
  ClassPresence presence = ClassPresence::Unknown;
  return lookUpClass(refClassName, presence);
}

JXMachine::ClassPresence JXMachine::classPresence(const std::string& className) {
  ClassPresence presence = ClassPresence::Unknown;
  lookUpClass(className, presence);
  return presence;
}

std::shared_ptr<JXClass> JXMachine::lookUpClass(const std::string& className, ClassPresence& presence) {
  presence = ClassPresence::NotLoaded;
  if (className.size() < 2) return nullptr;
  if (std::shared_ptr<JXClass> found = getClassByName(className, false)) {
    presence = ClassPresence::Loaded;
    return found;
  }
  // The VM looks classes up by signature: a bare internal name would find nothing.
  std::string signature = isSignature(className) ? className : "L" + className + ";";
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetClassIDBySignatureMessage(signature), 4000);
  if (!reply || reply->myErrorCode != 0) {
    presence = ClassPresence::Unknown;
    return nullptr;
  }
  const JDWPMessageData& d = reply->data();
  if (d.RequestClassID <= 0) return nullptr;
  presence = ClassPresence::Loaded;
  return addClassByID(static_cast<uint64_t>(d.RequestClassID), d.RequestClassTypeTag, d.RequestClassStatus);
}

std::shared_ptr<JXClass> JXMachine::getClassByName(const std::string& className, bool add) {
  std::string key;
  if (!className.empty() && className.back() == ';') {
    if (className.size() < 3) return nullptr;
    key = "NAME#" + className.substr(1, className.size() - 2);
  } else {
    key = "NAME#" + className;
  }
  if (std::shared_ptr<JXClass> found = hiveFind(*myClasses, key)) return found;
  return add ? addClassByName(className) : nullptr;
}

std::shared_ptr<JXClass> JXMachine::getClassByID(int64_t classID, bool add) {
  if (classID == -1) return nullptr;
  if (std::shared_ptr<JXClass> found = hiveFind(*myClasses, "ID#" + std::to_string(classID))) return found;
  if (!add || classID <= 0) return nullptr;
  return addClassByID(static_cast<uint64_t>(classID));
}

int64_t JXMachine::classIDFromObjectID(uint64_t objectID) {
  if (objectID == 0) return -1;
  std::string key = "OBJ" + std::to_string(objectID);
  if (uint64_t* cached = myObjectClasses->ItemIDX(myObjectClasses->getHashIndex(key)))
    return static_cast<int64_t>(*cached);
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetReferenceTypeMessage(objectID), 4000);
  if (!reply) return 0;
  int64_t id = reply->data().RequestClassID;
  if (reply->myErrorCode == 0 && id > 0) {
    myObjectClasses->Add(static_cast<uint64_t>(id), key);
    if (!getClassByID(id, false)) addClassByID(static_cast<uint64_t>(id));
    return id;
  }
  return 0;
}

std::shared_ptr<JXClass> JXMachine::getClassByObjectID(uint64_t objectID) {
  if (objectID == 0) return nullptr;
  return getClassByID(classIDFromObjectID(objectID), true);
}

std::shared_ptr<JXClass> JXMachine::getEventClassFromClass(const std::shared_ptr<JXClass>& refClass) {
  if (!refClass) return nullptr;
  refClass->refreshSignature(true);
  if (refClass->ClassName().find('$') != std::string::npos) return getClassByName(refClass->RealClassName(), true);
  return refClass;
}

// ---- event requests at start ----

bool JXMachine::registerPrepareClass() {
  JDWPHandler& h = handler();
  std::vector<JDWPModifier> excludes = getExcludeModifier();
  h.sendAsync(h.myFactory.createGetEventRequestMessageII(EK_CLASS_PREPARE, SS_All, excludes, excludes.size()));
  JDWPModifier debugClass;
  debugClass.Kind = MK_ClassMatch;
  debugClass.RefString = "VB.Debug";
  h.sendAsync(h.myFactory.createGetEventRequestMessageII(EK_CLASS_PREPARE, SS_All, {debugClass}, 1));
  return false;
}

bool JXMachine::registerDebugClass(const std::shared_ptr<JXClass>& refClass) {
  std::shared_ptr<JXMethod> print = refClass->JMethod("Print(Ljava/lang/String;)V");
  if (!print) return false;
  JDWPModifier at;
  at.Kind = MK_LocationOnly;
  at.RefLocation = {TT_CLASS, refClass->ClassID, print->MethodID, 0};
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetEventRequestMessageII(EK_BREAKPOINT, SS_All, {at}, 1), 4000);
  return reply && reply->myErrorCode == 0;
}

// The per-class requests above only see errors thrown in the project's classes. An error thrown in the
// framework (a text too long for Space) or in a Java method the program called (an index past a list's
// end) is one the program does not handle as well when it passes through a procedure of the program on
// its way to a catch outside it: the window toolkit's event loop or the reflection that calls an event
// procedure catches every error of an event. Errors are therefore asked for everywhere, caught or not;
// the event's catch location tells which of them the program leaves unhandled.
// An error holds only its own thread: most are errors the program handles, after which it goes on at once,
// and holding every thread of the VM for each of them took as long again as the debugger's answer. An
// error that stops the program holds the rest of it then (holdTheWholeProgram).
bool JXMachine::registerException() {
  JDWPModifier any;
  any.Kind = MK_ExceptionOnly;
  any.RefCaught = true;
  any.RefUncaught = true;
  JDWPHandler& h = handler();
  h.sendAsync(h.myFactory.createGetEventRequestMessageII(EK_EXCEPTION, SS_EVENT_THREAD, {any}, 1));
  return false;
}

bool JXMachine::firstProjectFrame(uint64_t threadID, JDWPJLocation& location, const JDWPJLocation* catchAt) {
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetFrameMessage(threadID, 0, -1), 4000);
  if (!reply || reply->myErrorCode != 0) return false;
  for (const JDWPJFrame& frame : reply->data().requestFrame()) {
    // The first frame of the catching method, from the top, is the one that catches.
    if (catchAt && frame.FrameLocation.ClassID == catchAt->ClassID && frame.FrameLocation.MethodID == catchAt->MethodID)
      return false;
    std::shared_ptr<JXClass> cls = getClassByID(static_cast<int64_t>(frame.FrameLocation.ClassID), true);
    if (!cls || cls->ClassName() == "VB/Debug" || !isPossibleClass(cls->ClassName())) continue;
    location = frame.FrameLocation;
    return true;
  }
  return false;
}

bool JXMachine::registerExceptionExpilcit(const std::shared_ptr<JXClass>& refClass) {
  JDWPModifier match;
  match.Kind = MK_ClassMatch;
  match.RefString = refClass->ClassName();
  JDWPHandler& h = handler();
  h.sendAsync(h.myFactory.createGetEventRequestMessageII(EK_EXCEPTION, SS_EVENT_THREAD, {match}, 1));
  return false;
}

bool JXMachine::registerThreadStartAndThreadEnd() {
  JDWPHandler& h = handler();
  h.sendAsync(h.myFactory.createGetEventRequestMessageII(EK_THREAD_START, SS_NONE, {}, 0));
  h.sendAsync(h.myFactory.createGetEventRequestMessageII(EK_THREAD_DEATH, SS_NONE, {}, 0));
  return false;
}

// ---- breakpoints ----

int64_t JXMachine::breakpointIndex(std::string_view key) const {
  for (size_t i = 0; i < myBreakpoints.size(); ++i)
    if (myBreakpoints[i].first == key) return static_cast<int64_t>(i);
  return -1;
}

std::shared_ptr<JXBreakpoint> JXMachine::getBreakPointByID(int64_t breakpointID) {
  for (auto& [key, bp] : myBreakpoints)
    if (bp->RequestEventID == breakpointID) return bp;
  return nullptr;
}

std::shared_ptr<JXBreakpoint> JXMachine::getBreakPoint(const std::string& className, int32_t lineNr) {
  int64_t i = breakpointIndex(lineKey(className, lineNr));
  return i < 0 ? nullptr : myBreakpoints[static_cast<size_t>(i)].second;
}

std::shared_ptr<JXBreakpoint> JXMachine::getStopPoint(const std::string& className, const std::string& methodName,
                                                      int64_t offset) {
  int64_t i = breakpointIndex(stopKey(className, methodName, offset));
  return i < 0 ? nullptr : myBreakpoints[static_cast<size_t>(i)].second;
}

bool JXMachine::addBreakpoint(const std::string& className, int32_t lineNr) {
  if (getBreakPoint(className, lineNr)) return false;
  auto bp = std::make_shared<JXBreakpoint>();
  bp->LineNr = lineNr;
  bp->ClassName = className;
  bp->registerBreakPoint();
  myBreakpoints.emplace_back(lineKey(className, lineNr), bp);
  return true;
}

bool JXMachine::addStopPoint(const std::string& className, const std::string& methodName, int64_t offset) {
  if (getStopPoint(className, methodName, offset)) return false;
  auto bp = std::make_shared<JXBreakpoint>();
  bp->Offset = offset;
  bp->ClassName = className;
  bp->MethodName = methodName;
  bp->StopPoint = true;
  bp->registerStopPoint();
  myBreakpoints.emplace_back(stopKey(className, methodName, offset), bp);
  return true;
}

bool JXMachine::removeBreakpoint(const std::string& className, int32_t lineNr) {
  int64_t i = breakpointIndex(lineKey(className, lineNr));
  if (i < 0) return true;
  if (!myBreakpoints[static_cast<size_t>(i)].second->unregisterBreakPoint()) return false;
  myBreakpoints.erase(myBreakpoints.begin() + i);
  return true;
}

bool JXMachine::removeStopPoint(const std::string& className, const std::string& methodName, int64_t offset) {
  int64_t i = breakpointIndex(stopKey(className, methodName, offset));
  if (i < 0) return false;
  if (!myBreakpoints[static_cast<size_t>(i)].second->unregisterBreakPoint()) return false;
  myBreakpoints.erase(myBreakpoints.begin() + i);
  return true;
}

std::vector<std::shared_ptr<JXBreakpoint>> JXMachine::removeBreakpointByClass(const std::string& className) {
  std::vector<std::shared_ptr<JXBreakpoint>> removed;
  for (auto& [key, bp] : myBreakpoints)
    if (bp->ClassName == className) removed.push_back(bp);
  for (const auto& bp : removed) {
    if (bp->StopPoint) removeStopPoint(bp->ClassName, bp->MethodName, bp->Offset);
    else removeBreakpoint(bp->ClassName, bp->LineNr);
  }
  return removed;
}

bool JXMachine::registerBreakpointsOfClass(const std::shared_ptr<JXClass>& cls) {
  bool any = false;
  // Registration sends requests and may nest further events; walk a copy of the collection.
  std::vector<std::shared_ptr<JXBreakpoint>> all;
  for (auto& [key, bp] : myBreakpoints) all.push_back(bp);
  for (const auto& bp : all) {
    if (bp->UsedByVM || !cls->equalName(bp->ClassName)) continue;
    any |= bp->StopPoint ? bp->registerStopPoint() : bp->registerBreakPoint();
  }
  return any;
}

// ---- execution control ----

void JXMachine::releaseSuspendedThreads() {
  if (!mySuspendedThreads) return;
  std::shared_ptr<JXThreadList> list = std::move(mySuspendedThreads);
  list->unRegisterSuspend();
}

void JXMachine::GoBreakpoint(int64_t breakpointID, uint64_t threadID, const std::string& className, uint64_t classID,
                             uint64_t methodID, int32_t lineNr, int64_t offset) {
  releaseSuspendedThreads();
  std::shared_ptr<JXBreakpoint> bp = getBreakPointByID(breakpointID);
  int reported = bp && bp->StopPoint ? static_cast<int>(offset) : 0;
  myClassID = classID;
  myMethodID = methodID;
  emit Breakpoint(threadID, qs(className), lineNr, reported);
}

void JXMachine::GoSingleStep(int64_t, uint64_t threadID, const std::string& className, uint64_t classID,
                             uint64_t methodID, int32_t lineNr, int64_t) {
  myClassID = classID;
  myMethodID = methodID;
  unregisterLastStepEvent();
  // A break-in stops through step requests on every thread; left in place they would stop the program
  // again at the next line after a Resume, and refuse the user's own step request on the same thread.
  releaseSuspendedThreads();
  emit Breakpoint(threadID, qs(className), lineNr, 0);
}

void JXMachine::GoSilentBreak(uint64_t threadID, uint64_t classID, uint64_t methodID) {
  myThreadID = threadID;
  myClassID = classID;
  myMethodID = methodID;
  // The text is read from the frame's locals; the object behind the frame (none: Print is static) is
  // not needed, and each print would wait for one more answer.
  refreshFrameID(false, false);
}

void JXMachine::showStop(const ReportedStop& stop, bool holdRest) {
  myStopShown = true;
  disposeNow();
  if (stop.kind == EK_EXCEPTION && stop.exceptionID != 0 && !isStoppedException(stop.exceptionID)) {
    // A few are enough: an error is thrown on right after its stop is let go, if at all.
    if (myStoppedExceptions.size() >= 8) myStoppedExceptions.erase(myStoppedExceptions.begin());
    myStoppedExceptions.push_back(stop.exceptionID);
  }
  if (stop.kind == EK_SINGLE_STEP) {
    GoSingleStep(stop.requestID, stop.threadID, stop.className, stop.classID, stop.methodID, stop.line, stop.offset);
  } else {
    GoBreakpoint(stop.requestID, stop.threadID, stop.className, stop.classID, stop.methodID, stop.line, stop.offset);
  }
  if (holdRest && stop.suspendPolicy == SS_EVENT_THREAD) holdTheWholeProgram(stop.threadID);
  ++myStopCount;
  GoVMStateChange(VMSuspend, static_cast<int64_t>(stop.threadID));
  if (stop.kind == EK_EXCEPTION && stop.exceptionID != 0) GoException(describeStoppingError(stop.exceptionID));
}

bool JXMachine::goOn() {
  const bool waiting = !myDeferredStops.empty();
  ResumeVM(true);
  return !waiting;
}

void JXMachine::disposeLater(uint64_t objectID, uint32_t refCount) {
  myDisposals.emplace_back(objectID, refCount);
  if (myDisposals.size() >= 64) disposeNow();
}

void JXMachine::disposeNow() {
  if (myDisposals.empty()) return;
  JDWPHandler& h = handler();
  h.sendAsync(h.myFactory.createDisposeObjectsMessage(myDisposals));
  myDisposals.clear();
}

void JXMachine::releaseEvent(uint8_t suspendPolicy, uint64_t threadID) {
  JDWPHandler& h = handler();
  if (suspendPolicy == SS_EVENT_THREAD) {
    h.sendAsync(h.myFactory.createResumeThreadMessage(threadID));
  } else if (suspendPolicy == SS_All) {
    MessagePtr resume = h.myFactory.createResumeMessage();
    resume->myKeepsState = true;
    h.sendAsync(resume);
  }
}

void JXMachine::holdTheWholeProgram(uint64_t threadID) {
  // Every thread held once more, and the event's own thread, held twice now, let go of once: the program
  // stands as after an event that holds every thread, and one Resume lets it go on.
  JDWPHandler& h = handler();
  MessagePtr suspend = h.myFactory.createSuspendMessage();
  suspend->myKeepsState = true;
  h.sendAsync(suspend);
  h.sendAsync(h.myFactory.createResumeThreadMessage(threadID));
}

void JXMachine::resumeEventThread(uint64_t threadID) {
  if (!myStepInProcess) unregisterLastStepEvent();
  JDWPHandler& h = handler();
  h.sendAsync(h.myFactory.createResumeThreadMessage(threadID));
}

void JXMachine::ResumeVM(bool unregisterLastStep) {
  if (myEvalBusy) return;
  if (myDeferredStops.empty()) {
    myStopShown = false;
    resumeAll(unregisterLastStep);
    return;
  }
  // The waiting stop's event held its thread, or every thread, once more than the shown stop holds the
  // program: let go of that, and the whole program stands held once, as at the stop shown next.
  const ReportedStop next = myDeferredStops.front();
  myDeferredStops.erase(myDeferredStops.begin());
  if (unregisterLastStep) unregisterLastStepEvent();
  releaseEvent(next.suspendPolicy, next.threadID);
  showStop(next, false);
}

void JXMachine::resumeAll(bool unregisterLastStep) {
  if (myEvalBusy) return;
  if (unregisterLastStep) unregisterLastStepEvent();
  JDWPHandler& h = handler();
  MessagePtr resume = h.myFactory.createResumeMessage();
  resume->myStopStamp = myStopCount;
  // An event's own hold let go of while a stop is shown: the program stays stopped.
  resume->myKeepsState = myStopShown;
  h.sendAsync(resume);
}

bool JXMachine::SuspendVM() {
  JDWPHandler& h = handler();
  h.sendAsync(h.myFactory.createSuspendMessage());
  return false;
}

void JXMachine::unregisterLastStepEvent() {
  if (!myLastStepEvent) return;
  std::shared_ptr<JXBreakpoint> step = std::move(myLastStepEvent);
  step->unregisterStepEvent(true);
}

bool JXMachine::ResumeVMStepByStep(bool ignoreSuspend, uint64_t refThreadID, JDWPStepDepth stepDepth) {
  if (myEvalBusy || myStepInProcess) return false;
  myStepInProcess = true;
  uint64_t thread = refThreadID > 0 ? refThreadID : myThreadID;
  if (thread == 0) {
    myStepInProcess = false;
    return false;
  }
  auto step = std::make_shared<JXBreakpoint>();
  step->StepCount = 0;
  step->TargetThreadID = thread;
  unregisterLastStepEvent();
  // The step request and the Resume go out together: the VM serves its commands in the order they come,
  // so the step is in place before the program runs, and its reply (the request id that clears it) comes
  // ahead of the step's event.
  if (!step->requestStepEvent(stepDepth)) {
    myStepInProcess = false;
    return false;
  }
  // The user's step lets go of the stop shown (an event's own step, ignoreSuspend, goes on unseen).
  if (!ignoreSuspend) myStopShown = false;
  resumeAll(false);
  return true;
}

bool JXMachine::hasProgramCaller() {
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetFrameMessage(myThreadID, 0, -1), 4000);
  // Without an answer the step is the one asked for.
  if (!reply || reply->myErrorCode != 0) return true;
  const std::vector<JDWPJFrame> frames = reply->data().requestFrame();
  for (size_t i = 1; i < frames.size(); ++i) {
    std::shared_ptr<JXClass> cls = getClassByID(static_cast<int64_t>(frames[i].FrameLocation.ClassID), true);
    if (cls && cls->ClassName() != "VB/Debug" && isPossibleClass(cls->ClassName())) return true;
  }
  return false;
}

bool JXMachine::ResumeVMStepInProcedure() {
  JDWPHandler& h = handler();
  MessagePtr top = h.sendSync(h.myFactory.createGetFrameMessage(myThreadID, 0, 1), 4000);
  MessagePtr count = h.sendSync(h.myFactory.createGetFrameCountMessage(myThreadID), 4000);
  if (!top || top->myErrorCode != 0 || !count || count->myErrorCode != 0) return false;
  const std::vector<JDWPJFrame> frames = top->data().requestFrame();
  if (frames.empty()) return false;
  const uint64_t thread = myThreadID;
  if (!ResumeVMStepByStep(false, thread, SD_OVER)) return false;
  // The step's event is read only once this returns: the events come through the window's event loop.
  myConfinedStep = {thread, frames[0].FrameLocation.ClassID, frames[0].FrameLocation.MethodID,
                    count->data().RequestFrameCount};
  return true;
}

bool JXMachine::stepStaysInProcedure(uint64_t threadID, const JDWPJLocation& location) {
  if (myConfinedStep.thread == 0 || myConfinedStep.thread != threadID) return true;
  const ConfinedStep confined = myConfinedStep;
  myConfinedStep = {};
  if (location.ClassID != confined.classID || location.MethodID != confined.methodID) return false;
  // The same procedure entered anew by a later event, or called deeper, is another call of it.
  JDWPHandler& h = handler();
  MessagePtr count = h.sendSync(h.myFactory.createGetFrameCountMessage(threadID), 4000);
  return count && count->myErrorCode == 0 && count->data().RequestFrameCount == confined.frames;
}

bool JXMachine::SuspendNextStep() {
  if (mySuspendBusy) return false;
  mySuspendBusy = true;
  releaseSuspendedThreads();
  std::shared_ptr<JXThreadList> threads = handler().getAllThreads();
  if (threads) {
    mySuspendedThreads = threads;
    bool hold = myHoldState;
    myHoldState = true;
    SuspendVM();
    threads->registerSuspend();
    resumeAll(false);
    myHoldState = hold;
  }
  mySuspendBusy = false;
  return false;
}

namespace {

// Sends a command that takes no data and tries it again, at most 12 times in all, while the VM answers
// with an error.
void sendRetried(bool hold, int errCount) {
  for (;; ++errCount) {
    JDWPHandler& h = handler();
    MessagePtr msg = hold ? h.myFactory.createHoldEventsMessage() : h.myFactory.createReleaseEventsMessage();
    MessagePtr reply = h.sendSync(msg, 4000);
    if (!reply || reply->myErrorCode == 0 || errCount >= 11) return;
    QThread::msleep(1);
  }
}

}  // namespace

void JXMachine::HoldEvents(int errCount) { sendRetried(true, errCount); }

void JXMachine::ReleaseEvents(int errCount) { sendRetried(false, errCount); }

bool JXMachine::exitVM() {
  handler().Disconnect();
  return false;
}

// ---- class redefinition ----

bool JXMachine::redefineClass(const std::string& className, std::string_view classBytes) {
  std::shared_ptr<JXClass> cls = getClassByName(className, true);
  if (!cls) return false;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createClassRedefineMessage(cls->ClassID, classBytes), 4000);
  if (!reply || reply->myErrorCode != 0) return false;
  if (std::shared_ptr<JXClass> again = getClassByName(className, true)) again->redefine();
  removeBreakpointByClass(className);
  return true;
}

}  // namespace zantro::jdwp
