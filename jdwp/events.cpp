// The Event composite command: what each event the VM reports does to the debugger model.
#include "classfile/code.h"
#include "jdwp/handler.h"
#include "jdwp/machine.h"
#include "jdwp/messagedata.h"
#include "jdwp/model.h"

namespace zantro::jdwp {

namespace {
JXMachine& jvm() { return getHandler()->myJVM(); }

bool sameLocation(const JDWPJLocation& a, const JDWPJLocation& b) {
  return a.ClassID == b.ClassID && a.MethodID == b.MethodID && a.Index == b.Index;
}

// The message the program itself gives an error no handler catches, asked of the runtime, whose one table
// turns the Java errors of the program's statements into the language's errors (an object that is Nothing
// is error 91). "" where the runtime's class is not loaded or the call fails (the heap may be full): the
// box then makes do with the error's own text.
std::string programsMessage(uint64_t exceptionID) {
  std::shared_ptr<JXClass> cls = jvm().getClassByName("VBA/VBRuntimeError", true);
  if (!cls) return {};
  std::shared_ptr<JXMethod> messageOf = cls->JMethod("messageOf(Ljava/lang/Throwable;)Ljava/lang/String;");
  if (!messageOf) return {};
  JDWPJVarValue v = jvm().getValueFromMethodCall(0, cls->ClassID, messageOf->MethodID, true, true, {exceptionID});
  // A call that threw leaves the name of what it threw instead of a text in quotes.
  if (!v.Found || v.VarValue.size() < 2 || v.VarValue.front() != '"') return {};
  return v.VarValue;
}

bool isExhaustion(const std::string& className) {
  return className == "java/lang/StackOverflowError" || className == "java/lang/OutOfMemoryError";
}

bool isProgramClass(JXMachine& m, uint64_t classID) {
  std::shared_ptr<JXClass> cls = m.getClassByID(static_cast<int64_t>(classID), true);
  return cls && cls->ClassName() != "VB/Debug" && m.isPossibleClass(cls->ClassName());
}

// Whether an error thrown outside the program's classes is one the program leaves unhandled: it passes
// through a procedure of the program on its way to where it is caught, and that is not the program's own
// handler. The stop is then at that procedure's line (loc becomes its frame's location). An error Java or
// the framework throws and catches on its own, or one a handler of the program catches, runs on unseen,
// and so does the same error thrown on once more after its stop (the framework passing on an event's error).
bool leavesTheProgram(JXMachine& m, uint64_t threadID, uint64_t exceptionID, JDWPJLocation& loc,
                      const JDWPJLocation& catchLoc) {
  if (catchLoc.ClassID != 0 && (catchLoc.ClassID == loc.ClassID || isProgramClass(m, catchLoc.ClassID))) return false;
  if (m.isStoppedException(exceptionID)) return false;
  return m.firstProjectFrame(threadID, loc, catchLoc.ClassID != 0 ? &catchLoc : nullptr);
}

// The suspend policy and the thread of an event command's first event (thread 0 where it names none).
void firstEventOf(std::string_view s, const IdSizes& z, uint8_t& suspendPolicy, uint64_t& threadID) {
  ByteReader r(s);
  suspendPolicy = r.byte();
  r.int32();
  const uint8_t kind = r.byte();
  r.int32();
  threadID = 0;
  if (kind != EK_VM_DEATH && kind != EK_VM_DISCONNECTED) threadID = r.number(z.SIZE_ObjectID);
  if (r.failed()) threadID = 0;
}

}  // namespace

std::string describeStoppingError(uint64_t exceptionID) {
  JDWPHandler* h = getHandler();
  const std::string className = h->ObjectToString(exceptionID, true);
  std::string text = className.empty() ? className : className + "\r\n";
  // A stack or heap that ran out has no room for a method the debugger calls on the thread: the call
  // would only fail again, after a long while on the deep stack. The error's class says all there is.
  if (!isExhaustion(className)) {
    std::string message = programsMessage(exceptionID);
    text += message.empty() ? h->ObjectToString(exceptionID, false) : message;
  }
  return text;
}

bool JDWPMessageData::processEventCommand(std::string_view s) {
  JXMachine& m = jvm();
  if (m.isInvokeInProcess()) {
    // An event while a method runs for a value display. One that held the whole program (the invoking
    // thread too) is let go at once, or the method could not finish; so is one on the invoking thread
    // itself. Another thread's event is judged as ever (a handled error lets its thread go on, a stop
    // waits behind the one shown), its thread alone held meanwhile.
    uint8_t policy = 0;
    uint64_t thread = 0;
    firstEventOf(s, m, policy, thread);
    if (policy != SS_EVENT_THREAD || thread == 0 || thread == m.myInvokeThreadID) {
      m.releaseEvent(policy, thread);
      return false;
    }
  }
  ByteReader r(s);
  EventState st;
  st.suspendPolicy = r.byte();
  // The smallest event is its kind byte alone.
  uint32_t n = r.count(1);
  const IdSizes& z = m;
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    myEventKind = r.byte();
    if (r.failed()) break;
    bool known = true;
    switch (myEventKind) {
      case EK_SINGLE_STEP:
        m.myStepInProcess = false;
        processBreakpointOrStep(r, st, myEventKind);
        st.stepped = true;
        break;
      case EK_BREAKPOINT:
      case EK_EXCEPTION:
        // A step under way ends only with a stop that is shown: the silent break in Debug.Print, an error
        // the program handles itself or a breakpoint of a class that is not the program's lets the program
        // go on with the step still in place, so that it stops at the next line.
        processBreakpointOrStep(r, st, myEventKind);
        break;
      case EK_METHOD_ENTRY:
        processBreakpointOrStep(r, st, myEventKind);
        break;
      case EK_THREAD_START:
      case EK_THREAD_DEATH:
        r.int32();
        r.number(z.SIZE_ObjectID);
        st.autoResume = true;
        break;
      case EK_CLASS_PREPARE:
        processEventCommandPrePare(r);
        st.autoResume = true;
        break;
      case EK_CLASS_LOAD:
        break;
      case EK_VM_START:
        r.int32();
        r.number(z.SIZE_ObjectID);
        st.vmStarted = true;
        break;
      case EK_VM_DEATH:
      case EK_VM_DISCONNECTED:
        m.GoVMStateChange(VMDead, -1);
        break;
      default:
        known = false;
        break;
    }
    // The layout of a kind the client never asks for is not read; the rest of the packet with it.
    if (!known) break;
  }
  if (st.autoResume && st.suspendPolicy != SS_NONE) {
    if (st.stepLeft) m.resumeAll(true);
    else if (st.stepped) m.ResumeVMStepByStep(true, myEventThreadID, SD_INTO);
    // An event that held its own thread alone lets go of that thread alone: another thread's stop that came
    // meanwhile stays.
    else if (st.suspendPolicy == SS_EVENT_THREAD) m.resumeEventThread(myEventThreadID);
    // A class prepared or a thread started while a step runs (a stepped line's first use of a class)
    // must leave the step in place: it stops at the next line, not at the end of the program.
    else m.resumeAll(!m.myStepInProcess);
  } else if (!st.autoResume && st.suspendPolicy != SS_NONE && st.stop.kind != 0) {
    st.stop.suspendPolicy = st.suspendPolicy;
    // Another thread's stop while one is shown (two errors at nearly the same moment, a breakpoint) is a
    // stop of its own, shown once the user goes on from this one; its thread stays held until then. A step
    // that ends then is one no longer asked for (another thread's of a break-in): it lets go of what it held.
    if (!m.isStopShown()) m.showStop(st.stop, true);
    else if (st.stop.kind == EK_SINGLE_STEP) m.releaseEvent(st.suspendPolicy, myEventThreadID);
    else m.deferStop(st.stop);
  } else if (!st.autoResume && st.suspendPolicy != SS_NONE) {
    ++m.myStopCount;
    m.GoVMStateChange(VMSuspend, static_cast<int64_t>(myEventThreadID));
  }
  // An error the program runs on past (one it handles) is not asked about again: its name is let go, or the
  // VM keeps every one of them, and each costs more than the one before. After the thread has gone on, and
  // a batch at a time: the program does not wait for it.
  if (st.autoResume && st.exceptionID != 0 && !m.isStoppedException(st.exceptionID))
    m.disposeLater(st.exceptionID, st.exceptionNamed);
  if (st.vmStarted) getHandler()->vmStartEvent();
  return false;
}

void JDWPMessageData::processBreakpointOrStep(ByteReader& r, EventState& st, uint8_t kind) {
  JXMachine& m = jvm();
  const IdSizes& z = m;
  myEventRequestID = r.int32();
  myEventThreadID = r.number(z.SIZE_ObjectID);
  JDWPJLocation loc = r.location(z);
  // An exception event carries the exception and the catch location behind the throw location.
  uint8_t exceptionTag = 0;
  uint64_t exceptionID = 0;
  JDWPJLocation catchLoc;
  if (kind == EK_EXCEPTION) {
    exceptionTag = r.byte();
    exceptionID = r.number(z.SIZE_ObjectID);
    catchLoc = r.location(z);
  }
  if (r.failed()) {
    st.autoResume = true;
    return;
  }
  if (kind == EK_EXCEPTION && exceptionTag == VAR_OBJECT && exceptionID != 0) {
    if (st.exceptionID != exceptionID) st.exceptionNamed = 0;
    st.exceptionID = exceptionID;
    ++st.exceptionNamed;
  }
  if (st.suspendPolicy == SS_NONE) return;
  if (kind == EK_SINGLE_STEP && !m.stepStaysInProcedure(myEventThreadID, loc)) {
    // The step left the procedure it was confined to: it ends, and the program runs on.
    m.unregisterLastStepEvent();
    st.stepLeft = true;
    st.autoResume = true;
    return;
  }
  if (kind == EK_EXCEPTION) {
    // An error thrown in a project class and handled nowhere matches its class's request and the one for
    // uncaught errors anywhere: one stop.
    if (st.exceptionSeen) return;
    st.exceptionSeen = true;
    std::shared_ptr<JXClass> thrower = m.getClassByID(static_cast<int64_t>(loc.ClassID), true);
    bool inProject = thrower && thrower->ClassName() != "VB/Debug" && m.isPossibleClass(thrower->ClassName());
    if (!inProject && !leavesTheProgram(m, myEventThreadID, exceptionID, loc, catchLoc)) {
      st.autoResume = true;
      return;
    }
  }
  std::shared_ptr<JXClass> cls = m.getClassByID(static_cast<int64_t>(loc.ClassID), true);
  if (!cls) {
    st.autoResume = true;
    return;
  }
  std::string className = cls->ClassName();
  if (!m.isPossibleClass(className)) {
    st.autoResume = true;
    return;
  }
  std::shared_ptr<JXMethod> method = cls->JMethodID(loc.MethodID);
  if (!method) {
    st.autoResume = true;
    return;
  }
  if (className == "VB/Debug") {
    st.autoResume = true;
    if (method->MethodName == "Print") {
      m.GoSilentBreak(myEventThreadID, cls->ClassID, method->MethodID);
      JDWPJVarValue v = m.getValueFromLocalTable("data", method, cls);
      if (v.Found && v.VarValue.size() >= 2) m.printDebug(v.VarValue.substr(1, v.VarValue.size() - 2));
      // Each printed text is a new object the VM names for the debugger; an id kept for every one of
      // them made each print slower than the one before.
      if (v.Found && v.RefID != 0) getHandler()->sendAsync(getHandler()->myFactory.createDisposeObjectMessage(v.RefID));
    }
    return;
  }
  int32_t line = 0;
  if (!method->LocationToSrcLine(loc, line)) {
    st.autoResume = true;
    return;
  }
  if (kind == EK_SINGLE_STEP && line == kNoStatementLine) {
    // The code that takes an error to the procedure's handler belongs to no statement: the step goes on,
    // to the handler's first line (or the line after the failing one, under Resume Next).
    st.autoResume = true;
    return;
  }
  if (kind == EK_BREAKPOINT && m.myLineStartThread == myEventThreadID && sameLocation(loc, m.myLineStart)) {
    // The line shown already, where the step into the procedure ended: one stop. The program goes on with
    // whatever step or run the user has asked for since.
    m.myLineStartThread = 0;
    st.autoResume = true;
    return;
  }
  if ((kind == EK_BREAKPOINT || kind == EK_SINGLE_STEP) && st.isShownStop(myEventThreadID, loc)) {
    // Shown with the other event of this place already; the ended step's request still goes.
    if (kind == EK_SINGLE_STEP) m.unregisterLastStepEvent();
    return;
  }
  if (kind == EK_BREAKPOINT || kind == EK_SINGLE_STEP) {
    st.stopShown = true;
    st.stopThread = myEventThreadID;
    st.stopAt = loc;
  }
  if (kind == EK_EXCEPTION && catchLoc.ClassID == loc.ClassID) {
    // Caught in the class that threw it: the program handles it.
    st.autoResume = true;
    return;
  }
  if (kind == EK_METHOD_ENTRY) {
    st.autoResume = true;
    return;
  }
  m.myStepInProcess = false;
  m.myLineStartThread = 0;
  // A stop elsewhere (a breakpoint) ends the confined step as well.
  m.myConfinedStep = {};
  if (kind == EK_SINGLE_STEP && method->firstLineAhead(loc, m.myLineStart)) m.myLineStartThread = myEventThreadID;
  // Shown (or held back behind a stop shown) once the whole packet is read.
  st.stop.kind = kind;
  st.stop.requestID = myEventRequestID;
  st.stop.threadID = myEventThreadID;
  st.stop.className = className;
  st.stop.classID = cls->ClassID;
  st.stop.methodID = method->MethodID;
  st.stop.line = line;
  st.stop.offset = static_cast<int64_t>(loc.Index);
  st.stop.exceptionID = kind == EK_EXCEPTION && exceptionTag == VAR_OBJECT ? exceptionID : 0;
}

void JDWPMessageData::processEventCommandPrePare(ByteReader& r) {
  JXMachine& m = jvm();
  const IdSizes& z = m;
  auto cls = std::make_shared<JXClass>();
  r.int32();
  r.number(z.SIZE_ObjectID);
  cls->ClassTypeTag = r.byte();
  cls->ClassID = r.number(z.SIZE_ObjectID);
  cls->ClassSignature = r.string();
  cls->ClassStatus = r.int32();
  if (r.failed()) return;
  m.addClass(cls, true);
  if (cls->ClassName().find('$') == std::string::npos) m.registerExceptionExpilcit(cls);
}

}  // namespace zantro::jdwp
