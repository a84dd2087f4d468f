/*
 * Asks the debugged VM about classes, methods and threads, keeps the answers, and registers and
 * clears the event requests for breakpoints and steps. A lookup first runs a helper that sends a
 * request and waits; tables, fields and methods are then read from this model's own caches, which
 * the set and add methods fill, and not from the reply. A breakpoint is resolved from class name
 * to method to code index before its request goes out, and the request id that comes back is what
 * clears it later. A handler must exist before anything here talks to the VM, since the accessors
 * dereference it unchecked.
 */
#include "jdwp/model.h"

#include "jdwp/handler.h"
#include "jdwp/machine.h"

namespace zantro::jdwp {

namespace {

JDWPHandler& handler() { return *getHandler(); }
JXMachine& jvm() { return getHandler()->myJVM(); }

// Folds only A to Z, so the bytes of other letters stay unchanged. Stored keys and searched names
// must both pass through it, or a lookup that ignores case would miss.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A text shorter than the prefix simply compares unequal, because substr cuts at the end of the
// text.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

// ---- JXMethod ----

std::shared_ptr<JXClass> JXMethod::OwnerClass() { return jvm().getClassByID(static_cast<int64_t>(ClassID), true); }

// The result is false even though the table was stored; ensureVariableTable goes by the flag.
// Because the flag is separate from the rows, an empty table also counts as known and is not asked
// for again.
bool JXMethod::SetVariableTable(const JDWPJVariableTable& table) {
  myVarTable = table;
  myVarTableSet = true;
  return false;
}

bool JXMethod::SetLineTable(const JDWPJLineTable& table) {
  myLineTable = table;
  myLineTableSet = true;
  return false;
}

// The reply serves only for its error code. The rows must have arrived through SetLineTable by the
// time sendSync returns, which is why the flag is tested again. After a failure the flag stays
// unset and the next call asks again.
bool JXMethod::ensureLineTable() {
  if (myLineTableSet) return true;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetLineTableMessage(ClassID, MethodID), 4000);
  return reply && reply->myErrorCode == 0 && myLineTableSet;
}

bool JXMethod::ensureVariableTable() {
  if (myVarTableSet) return true;
  JDWPHandler& h = handler();
  h.sendSync(h.myFactory.createGetVariableTableMessage(ClassID, MethodID), 4000);
  return myVarTableSet;
}

bool JXMethod::LocationToSrcLine(const JDWPJLocation& location, int32_t& retLine) {
  if (!ensureLineTable()) return false;
  const std::vector<JDWPJLineTableItem>& lines = myLineTable.Lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].lineCodeIndex == location.Index) {
      retLine = lines[i].lineNumber;
      return true;
    }
    // An index ahead of the first row has no row before it and counts as the first line; without
    // the test for 0, i - 1 would wrap around.
    if (location.Index < lines[i].lineCodeIndex) {
      retLine = lines[i == 0 ? 0 : i - 1].lineNumber;
      return true;
    }
  }
  // Behind the start of the last row: that row reaches to the method's end.
  if (!lines.empty() && location.Index <= myLineTable.endIndex) {
    retLine = lines.back().lineNumber;
    return true;
  }
  return false;
}

bool JXMethod::firstLineAhead(const JDWPJLocation& location, JDWPJLocation& lineStart) {
  if (!ensureLineTable() || myLineTable.Lines.empty()) return false;
  if (location.Index >= myLineTable.Lines.front().lineCodeIndex) return false;
  // Copying the location keeps its class and method, so only the index moves. With a first row at
  // 6, index 2 becomes 6, while index 6 itself is already refused above.
  lineStart = location;
  lineStart.Index = myLineTable.Lines.front().lineCodeIndex;
  return true;
}

// Takes the first matching row in table order. The output location stays untouched when no row
// matches, so callers may try one method after another with the same variable.
bool JXMethod::SrcLineToLocation(int32_t lineNr, JDWPJLocation& ret) {
  if (!ensureLineTable()) return false;
  for (const JDWPJLineTableItem& item : myLineTable.Lines) {
    if (item.lineNumber != lineNr) continue;
    ret.ClassTypeTag = TT_CLASS;
    ret.ClassID = ClassID;
    ret.MethodID = MethodID;
    ret.Index = item.lineCodeIndex;
    return true;
  }
  return false;
}

int32_t JXMethod::firstLineAfter(int32_t lineNr) {
  if (!ensureLineTable()) return 0;
  int32_t next = 0;
  for (const JDWPJLineTableItem& item : myLineTable.Lines) {
    if (item.lineNumber > lineNr && (next == 0 || item.lineNumber < next)) next = item.lineNumber;
  }
  return next;
}

// A failed fetch needs no handling of its own: the slot list is then empty and an empty record is
// returned. An exact name ends the search at once, while a prefixed one is only remembered, so the
// order of the slots cannot let it win.
JDWPJVariableTableSlot JXMethod::getVarSlot(std::string_view varName) {
  ensureVariableTable();
  std::string plain = lower(varName);
  std::string prefixed = lower(gNamePrefix) + plain;
  // A local the program declares wins over one the compiler made under the "$" spelling of its name
  // (its caught error "$Err" beside a parameter Err).
  const JDWPJVariableTableSlot* hidden = nullptr;
  for (const JDWPJVariableTableSlot& slot : myVarTable.Slot) {
    std::string name = lower(slot.vt_name);
    if (name == plain) return slot;
    if (name == prefixed && !hidden) hidden = &slot;
  }
  return hidden ? *hidden : JDWPJVariableTableSlot{};
}

// ---- JXClass ----

void JXClass::redefine() {
  // The constructor also calls this, so the four collections exist before first use. The id and
  // mySuperAsked must be reset together: with the flag still set, loadSuperClass would return
  // early and leave the id at -1, which SuperClass treats as no superclass.
  SuperClassID = -1;
  mySuperAsked = false;
  myFieldsByName = std::make_unique<cHive<std::shared_ptr<JXField>>>();
  myFieldsByID = std::make_unique<cHive<std::shared_ptr<JXField>>>();
  myMethodsByName = std::make_unique<cHive<std::shared_ptr<JXMethod>>>();
  myMethodsByID = std::make_unique<cHive<std::shared_ptr<JXMethod>>>();
}

// Marks the question as asked only after a good reply, so a timeout or error is tried again next
// time. An answer of 0 is kept as "no superclass".
void JXClass::loadSuperClass() {
  if (mySuperAsked) return;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetSuperClassMessage(ClassID), 4000);
  if (!reply || reply->myErrorCode != 0) return;
  mySuperAsked = true;
  SuperClassID = reply->data().RequestClassID;
  // SuperClass finds the superclass by its id through the machine, so the id is made known there
  // first.
  if (SuperClassID != 0) jvm().addClassByID(static_cast<uint64_t>(SuperClassID));
}

// Resolves in two steps: first the superclass id from the VM, then the class object from the
// machine. The root class is recognized by name and never asked for a superclass.
std::shared_ptr<JXClass> JXClass::SuperClass() {
  if (SuperClassID == -1) {
    if (ClassName() == "java/lang/Object") return nullptr;
    if (ClassID != 0) loadSuperClass();
  }
  if (ClassID == 0 || SuperClassID <= 0) return nullptr;
  if (!mySuperLooked) {
    mySuperClass = jvm().getClassByID(SuperClassID, true);
    // Only a successful lookup is remembered; a miss is looked up again on the next call.
    mySuperLooked = mySuperClass != nullptr;
  }
  return mySuperClass;
}

// Nothing is cached while the superclass cannot be resolved, so a later call can still succeed. A
// superclass named pkg/Form1 gives Lpkg/Form1; here.
std::string JXClass::RealClassName() {
  if (myRealNameSet) return myRealName;
  std::shared_ptr<JXClass> super = SuperClass();
  if (!super) return {};
  super->refreshSignature(true);
  myRealName = "L" + super->ClassName() + ";";
  myRealNameSet = true;
  return myRealName;
}

// A missing or empty answer leaves the present signature as it was, even when a refresh was
// forced.
void JXClass::refreshSignature(bool onlyIfUnknown) {
  if (!ClassSignature.empty() && onlyIfUnknown) return;
  if (ClassID == 0) return;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetSignatureMessage(ClassID), 4000);
  if (reply && !reply->data().RequestUTF8String.empty()) ClassSignature = reply->data().RequestUTF8String;
}

std::string JXClass::ClassName() {
  refreshSignature(true);
  // Strips the leading L and the closing semicolon: the 11 characters of Lpkg/Form1; give the 9 of
  // pkg/Form1. Without the size check, an empty signature would make substr throw.
  if (ClassSignature.size() < 2) return {};
  return ClassSignature.substr(1, ClassSignature.size() - 2);
}

// Accepts the full signature or the bare internal name, but compares only with what is already
// stored: it never fetches the signature, so a class whose signature is unknown does not match a
// real name.
bool JXClass::equalName(std::string_view refName) const {
  return ClassSignature == refName || ClassSignature == "L" + std::string(refName) + ";";
}

// The name key is in lower case, which lets JField ignore letter case; names differing only in
// case therefore share one key.
bool JXClass::addField(const std::shared_ptr<JXField>& field) {
  myFieldsByName->Add(field, lower(field->FieldName));
  myFieldsByID->Add(field, "id" + std::to_string(field->FieldID));
  return false;
}

// Name and signature together form the key, with letter case kept, so overloads stay apart: run
// with ()V is filed under run()V. JMethod must be given exactly this form.
bool JXClass::addMethod(const std::shared_ptr<JXMethod>& method) {
  myMethodsByName->Add(method, method->MethodName + method->MethodSignature);
  myMethodsByID->Add(method, "id" + std::to_string(method->MethodID));
  return false;
}

// The count doubles as the "already fetched" mark, so a class without fields is asked about on
// each call. ensureMethods works the same way.
bool JXClass::ensureFields() {
  if (myFieldsByName->Count() > 0) return true;
  if (ClassID == 0) return false;
  JDWPHandler& h = handler();
  h.sendSync(h.myFactory.createGetFieldsMessage(ClassID), 4000);
  return myFieldsByName->Count() > 0;
}

bool JXClass::ensureMethods() {
  if (myMethodsByName->Count() > 0) return true;
  if (ClassID == 0) return false;
  JDWPHandler& h = handler();
  h.sendSync(h.myFactory.createGetMethodsMessage(ClassID), 4000);
  return myMethodsByName->Count() > 0;
}

std::shared_ptr<JXField> JXClass::JField(std::string_view fieldName) {
  if (fieldName.empty()) return nullptr;
  ensureFields();
  return hiveFind(*myFieldsByName, lower(fieldName));
}

std::shared_ptr<JXMethod> JXClass::JMethod(std::string_view methodNameAndSig) {
  ensureMethods();
  return hiveFind(*myMethodsByName, methodNameAndSig);
}

std::shared_ptr<JXMethod> JXClass::JMethodID(uint64_t methodID) {
  ensureMethods();
  return hiveFind(*myMethodsByID, "id" + std::to_string(methodID));
}

std::shared_ptr<JXMethod> JXClass::getterHere(const std::string& plain, const std::string& prefixed) {
  ensureMethods();
  for (int32_t i = 1; i <= myMethodsByName->Count(); ++i) {
    std::shared_ptr<JXMethod>* m = myMethodsByName->ItemIDX(i);
    if (!m || !*m) continue;
    std::string name = lower((*m)->MethodName);
    const std::string& sig = (*m)->MethodSignature;
    if ((name == prefixed || name == plain) && startsWith(sig, "()") && !sig.ends_with("V")) return *m;
  }
  return nullptr;
}

// The class itself is searched before its superclasses, so a getter it declares hides an inherited
// one.
std::shared_ptr<JXMethod> JXClass::JMethodWithoutParams(std::string_view methodName) {
  std::string plain = lower(methodName);
  std::string prefixed = lower(gNamePrefix) + plain;
  if (std::shared_ptr<JXMethod> m = getterHere(plain, prefixed)) return m;
  // Up the superclass chain; a cycle reported by a broken VM must not loop forever.
  std::shared_ptr<JXClass> super = SuperClass();
  for (int depth = 0; super && depth < 64; ++depth) {
    if (std::shared_ptr<JXMethod> m = super->getterHere(plain, prefixed)) return m;
    super = super->SuperClass();
  }
  return nullptr;
}

bool JXClass::SrcLineToLocation(int32_t lineNr, JDWPJLocation& ret) {
  ensureMethods();
  int32_t next = 0;
  for (int32_t i = 1; i <= myMethodsByName->Count(); ++i) {
    std::shared_ptr<JXMethod>* m = myMethodsByName->ItemIDX(i);
    if (!m || !*m) continue;
    if ((*m)->SrcLineToLocation(lineNr, ret)) return true;
    const int32_t after = (*m)->firstLineAfter(lineNr);
    if (after > 0 && (next == 0 || after < next)) next = after;
  }
  return next > 0 && SrcLineToLocation(next, ret);
}

// ---- JXBreakpoint ----

bool JXBreakpoint::registerAt() {
  JDWPHandler& h = handler();
  JDWPModifier mod;
  mod.Kind = MK_LocationOnly;
  mod.RefLocation = myLocation;
  MessagePtr reply = h.sendSync(h.myFactory.createGetEventRequestMessageII(EK_BREAKPOINT, SS_All, {mod}, 1), 4000);
  if (!reply || reply->myErrorCode != 0) return false;
  RequestEventID = reply->data().RequestEventID;
  UsedByVM = true;
  return true;
}

bool JXBreakpoint::registerBreakPoint() {
  std::shared_ptr<JXClass> cls = jvm().getClassByName(ClassName, true);
  if (!cls) return false;
  // The location may belong to a later line when LineNr itself has no code; LineNr is not adjusted
  // to it.
  if (!cls->SrcLineToLocation(LineNr, myLocation)) return false;
  return registerAt();
}

bool JXBreakpoint::registerStopPoint() {
  std::shared_ptr<JXClass> cls = jvm().getClassByName(ClassName, true);
  if (!cls) return false;
  std::shared_ptr<JXMethod> method = cls->JMethod(MethodName);
  if (!method) return false;
  myLocation.ClassTypeTag = TT_CLASS;
  myLocation.ClassID = cls->ClassID;
  myLocation.MethodID = method->MethodID;
  // The offset is used as the code index as it stands, so a stop point works without a line table.
  myLocation.Index = static_cast<uint64_t>(Offset);
  return registerAt();
}

MessagePtr JXBreakpoint::stepRequestMessage(JDWPStepDepth stepDepth) const {
  JDWPHandler& h = handler();
  JDWPDefaultFilter filter = h.myFactory.getExcludeModifier();
  std::vector<JDWPModifier> mods(1);
  mods[0].Kind = MK_Step;
  mods[0].RefStep.threadID = TargetThreadID;
  mods[0].RefStep.StepSize = SS_LINE;
  mods[0].RefStep.stepDepth = stepDepth;
  // A StepCount of 0 sends the step modifier alone; a count of 3 adds a second modifier carrying
  // 3.
  if (StepCount > 0) {
    JDWPModifier count;
    count.Kind = MK_Count;
    count.RefLong = StepCount;
    mods.push_back(count);
  }
  return h.myFactory.createGetEventRequestMessage(EK_SINGLE_STEP, SS_All, mods, mods.size(), filter);
}

// The result tells only that a reply came. When the VM refuses the step it is still true, with
// RequestEventID at 0, so callers must check the id. The object must be owned by a shared_ptr, or
// shared_from_this throws.
bool JXBreakpoint::registerStepEvent(JDWPStepDepth stepDepth) {
  MessagePtr reply = handler().sendSync(stepRequestMessage(stepDepth), 4000);
  if (!reply) {
    RequestEventID = 0;
    return false;
  }
  RequestEventID = reply->myErrorCode == 0 ? reply->data().RequestEventID : 0;
  // The machine keeps its own reference to the step it registered last.
  jvm().myLastStepEvent = shared_from_this();
  return true;
}

bool JXBreakpoint::requestStepEvent(JDWPStepDepth stepDepth) {
  MessagePtr request = stepRequestMessage(stepDepth);
  RequestEventID = 0;
  // The state is set before sending because the reply may be handled before sendAsync returns;
  // setting it afterwards would overwrite what the callback stored.
  myAwaitingReply = true;
  myClearOnReply = false;
  // The request keeps its step alive until the reply: a step dropped before it still has its clear sent.
  request->myOnReply = [self = shared_from_this()](JDWPMessage& reply) {
    // Must be cleared before the call to unregisterStepEvent below, which would otherwise only
    // note the clear once more instead of sending it.
    self->myAwaitingReply = false;
    self->RequestEventID = reply.myErrorCode == 0 ? reply.data().RequestEventID : 0;
    if (self->myClearOnReply) {
      self->myClearOnReply = false;
      self->unregisterStepEvent(true);
    }
  };
  if (!handler().sendAsync(request)) {
    // Dropping the callback releases its reference to this step, as no reply will come for a
    // request that was not sent.
    request->myOnReply = nullptr;
    myAwaitingReply = false;
    return false;
  }
  jvm().myLastStepEvent = shared_from_this();
  return true;
}

bool JXBreakpoint::unregisterStepEvent(bool async) {
  // The VM's id is not known yet, so there is nothing to name in a clear request. The wish is
  // noted and the reply callback carries it out; true here means accepted, not done.
  if (myAwaitingReply) {
    myClearOnReply = true;
    return true;
  }
  if (RequestEventID <= 0) return true;
  JDWPHandler& h = handler();
  MessagePtr msg = h.myFactory.createClearEventRequestMessage(EK_SINGLE_STEP, static_cast<uint32_t>(RequestEventID));
  if (async) return h.sendAsync(msg);
  MessagePtr reply = h.sendSync(msg, 4000);
  // The id is kept when the clear fails, so the caller can try again.
  if (!reply || reply->myErrorCode != 0) return false;
  RequestEventID = 0;
  return true;
}

bool JXBreakpoint::unregisterBreakPoint() {
  if (RequestEventID <= 0) return true;
  // The VM needs the event kind along with the id. Step requests never fill in myLocation, so a
  // class id of 0 identifies them.
  EVENT_KIND kind = myLocation.ClassID == 0 ? EK_SINGLE_STEP : EK_BREAKPOINT;
  JDWPHandler& h = handler();
  MessagePtr reply =
      h.sendSync(h.myFactory.createClearEventRequestMessage(kind, static_cast<uint32_t>(RequestEventID)), 4000);
  return reply && reply->myErrorCode == 0;
}

// ---- JXThread ----

std::string JXThread::ThreadName() {
  if (!myName.empty()) return myName;
  JDWPHandler& h = handler();
  if (MessagePtr reply = h.sendSync(h.myFactory.createGetThreadNameMessage(threadID), 4000))
    myName = reply->data().RequestThreadName;
  return myName;
}

// Asked anew on each call, since a thread's state changes while the program runs; names and group
// ids are cached instead.
bool JXThread::ThreadSuspended() {
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetThreadState(threadID), 4000);
  return reply && reply->data().RequestThreadSuspended == 1;
}

ThreadStatus JXThread::ThreadState() {
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetThreadState(threadID), 4000);
  // A missing reply is reported as a zombie thread.
  return reply ? static_cast<ThreadStatus>(reply->data().RequestThreadState) : THREAD_STATE_ZOMBIE;
}

// -1 means not yet known, and a failed request leaves it so, to be asked again.
int64_t JXThread::threadGroupID() {
  if (myGroupID != -1) return myGroupID;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetThreadGroup(threadID), 4000);
  if (reply && reply->myErrorCode == 0) myGroupID = static_cast<int64_t>(reply->data().RequestThreadGroupID);
  return myGroupID;
}

// Needs the thread's own group first, then asks for that group's parent. An answer of 0, for a
// group at the top, differs from -1 and is therefore cached.
int64_t JXThread::parentThreadGroupID() {
  if (myParentGroupID != -1) return myParentGroupID;
  int64_t group = threadGroupID();
  if (group == -1) return myParentGroupID;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetParentThreadGroup(static_cast<uint64_t>(group)), 4000);
  if (reply && reply->myErrorCode == 0) myParentGroupID = static_cast<int64_t>(reply->data().RequestThreadGroupID);
  return myParentGroupID;
}

std::string JXThread::ThreadGroupName() {
  if (!myGroupName.empty()) return myGroupName;
  int64_t group = threadGroupID();
  if (group == -1) return {};
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetThreadGroupName(static_cast<uint64_t>(group)), 4000);
  if (reply && reply->myErrorCode == 0) myGroupName = reply->data().RequestThreadGroupName;
  return myGroupName;
}

// A group name that cannot be fetched is empty and so counts as suspendable.
bool JXThread::CanSuspend() { return ThreadGroupName() != "system"; }

// Keeps one step request per thread, so repeated calls do not pile up requests in the VM. Threads
// of the system group are left out.
void JXThread::RegisterStopMe() {
  if (myStopMeActive || !CanSuspend()) return;
  myStopMe = std::make_shared<JXBreakpoint>();
  myStopMe->TargetThreadID = threadID;
  myStopMe->StepCount = 0;
  myStopMe->registerStepEvent(SD_INTO);
  // Goes by the id and not by the result of registerStepEvent, which is also true for a refused
  // step.
  myStopMeActive = myStopMe->RequestEventID > 0;
}

void JXThread::UnregisterStopMe() {
  if (!myStopMeActive || !myStopMe) return;
  myStopMeActive = false;
  myStopMe->unregisterStepEvent(false);
  myStopMe.reset();
}

// ---- JXThreadList ----

void JXThreadList::addThread(uint64_t threadID) {
  auto t = std::make_shared<JXThread>();
  t->threadID = threadID;
  myThreads.Add(t, "ID#" + std::to_string(threadID));
}

std::shared_ptr<JXThread> JXThreadList::Item(int32_t i) {
  std::shared_ptr<JXThread>* t = myThreads.ItemIDX(i);
  return t ? *t : nullptr;
}

std::shared_ptr<JXThread> JXThreadList::find(uint64_t threadID) {
  return hiveFind(myThreads, "ID#" + std::to_string(threadID));
}

// May be called again after threads were added: those with an active step skip themselves.
void JXThreadList::registerSuspend() {
  for (int32_t i = 1; i <= Count(); ++i)
    if (std::shared_ptr<JXThread> t = Item(i)) t->RegisterStopMe();
}

void JXThreadList::unRegisterSuspend() {
  for (int32_t i = 1; i <= Count(); ++i)
    if (std::shared_ptr<JXThread> t = Item(i)) t->UnregisterStopMe();
}

}  // namespace zantro::jdwp
