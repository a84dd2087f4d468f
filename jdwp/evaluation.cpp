// Values, frames and the stack trace of the stopped thread, and the evaluation of watch paths.
#include <charconv>

#include "foundation/types.h"
#include "jdwp/handler.h"
#include "jdwp/machine.h"

namespace zantro::jdwp {

namespace {

JDWPHandler& handler() { return *getHandler(); }

// The whole text has to be one number as strtod reads it, so 12, -3.5 and 1e5 pass while 12ab
// stops at the a and fails. getValue uses this to turn away a watch that is a plain constant.
bool isNumeric(std::string_view s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::string t(s);
  std::strtod(t.c_str(), &end);
  // Leading and trailing blanks are allowed around a number, as the client always accepted them.
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // For text of blanks alone strtod converts nothing and the loop above still reaches the end, so
  // the search for a non-blank is what rejects it.
  return end && *end == '\0' && t.find_first_not_of(" \t") != std::string::npos;
}

// The search goes on behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. An empty search text would match at every position, hence the early
// return.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// A Currency local's long is its value times 10,000: shown as the program prints it, every digit and no
// trailing zero of the decimals.
void showAsCurrency(JDWPJVarValue& v) {
  int64_t scaled = 0;
  const char* end = v.VarValue.data() + v.VarValue.size();
  // Text that is not an integer from its first to its last character leaves the value as it was.
  if (std::from_chars(v.VarValue.data(), end, scaled).ptr != end) return;
  // The magnitude is taken in unsigned arithmetic because the smallest 64-bit value has no
  // positive signed counterpart.
  const uint64_t size = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  // The sign is written apart from the whole part, which may be 0: -5000 gives "-" and "0", and
  // then ".5".
  std::string text = (scaled < 0 ? "-" : "") + std::to_string(size / 10000);
  if (const uint64_t part = size % 10000; part != 0) {
    // Adding 10000 and dropping the first digit keeps the leading zeros: for 120500 the part is
    // 500, 10500 becomes "0500", and the result is 12.05. The part is not 0, so the loop below
    // stops at a non-zero digit before the text is empty.
    std::string digits = std::to_string(part + 10000).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  v.VarValue = text;
  v.Number = static_cast<double>(scaled) / 10000.0;
}

// Whether the class lists a member among its Currency values (kCurrencyMembersField): a field by its name,
// a procedure whose result is one as "Name(r".
bool listsCurrency(const std::shared_ptr<JXClass>& cls, const std::string& entry) {
  // The list is a static String field of the class, fetched from the VM at each call; a missing
  // class, a missing or non-static field or a failed request counts as not listed. The entry must
  // not be empty, since its last character is examined.
  if (!cls) return false;
  std::shared_ptr<JXField> list = cls->JField(kCurrencyMembersField);
  if (!list || !list->isStatic()) return false;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetStaticFieldValueMessage(cls->ClassID, list->FieldID), 4000);
  if (!reply || reply->myErrorCode != 0) return false;
  std::vector<JDWPJVarValue> values = reply->data().requestVar();
  if (values.empty() || values[0].VarType != VAR_STRING) return false;
  std::string_view text = values[0].VarValue;
  // The value arrives in quotes, which would otherwise stick to the first and last names of the
  // list.
  if (text.size() >= 2 && text.front() == '"') text = text.substr(1, text.size() - 2);
  // Pieces are separated by semicolons. After the last one start becomes size + 1, which ends the
  // loop; no semicolon is needed at the end of the list.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    // A field has to equal the whole piece. A procedure is asked for as "Total(" and matches any
    // piece that begins with "Total(r", whatever follows.
    if (piece == entry || (entry.back() == '(' && piece.substr(0, entry.size() + 1) == entry + "r")) return true;
    start = end + 1;
  }
  return false;
}

// A value's text of at most limit characters: a longer one is cut at a character's start and ends with a
// mark, and a String with its closing quote and its length ("abc..." (Len 20000)).
std::string shortened(const JDWPJVarValue& v, size_t limit) {
  const std::string& text = v.VarValue;
  size_t characters = 0;
  size_t cut = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the first byte of a character
    // is counted and the cut cannot fall inside one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // The cut is set at the character after the last one allowed: with a limit of 3, "abcd" is cut
    // at index 3 and "abc" stays whole. The opening quote of a String counts as a character too.
    if (characters++ == limit) cut = i;
  }
  if (cut == text.size()) return text;
  const bool quoted = v.VarType == VAR_STRING && text.size() >= 2 && text.front() == '"' && text.back() == '"';
  if (!quoted) return text.substr(0, cut) + "...";
  return text.substr(0, cut) + "...\" (Len " + std::to_string(v.Length) + ")";
}

}  // namespace

// The ids are cleared first, so a failed request leaves no stale frame behind. An error reply is
// retried once, by a call to itself with bIgnoreError set. myFrameValid becomes true only when the
// request for the this object succeeds, so a call without withThis leaves it false.
void JXMachine::refreshFrameID(bool bIgnoreError, bool withThis) {
  myFrameID = 0;
  myThisID = 0;
  myFrameValid = false;
  JDWPHandler& h = handler();
  MessagePtr frames = h.sendSync(h.myFactory.createGetFrameMessage(myThreadID, 0, 1), 4000);
  if (frames) {
    if (frames->myErrorCode != 0) {
      if (!bIgnoreError) refreshFrameID(true, withThis);
      return;
    }
    std::vector<JDWPJFrame> list = frames->data().requestFrame();
    if (!list.empty()) myFrameID = list[0].FrameID;
  }
  if (!withThis) return;
  MessagePtr self = h.sendSync(h.myFactory.createGetThisMessage(myThreadID, myFrameID), 4000);
  if (!self) return;
  if (self->myErrorCode == 0) {
    // In a static method JDWP answers with a null object: myThisID is then 0 although the frame is
    // valid.
    myThisID = self->data().RequestObjectID;
    myFrameValid = true;
  } else if (!bIgnoreError) {
    refreshFrameID(true, withThis);
  }
}

// A failed request gives 0, which the caller cannot tell from a thread without frames.
int32_t JXMachine::getStackCount() {
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetFrameCountMessage(myThreadID), 4000);
  if (!reply || reply->myErrorCode != 0) return 0;
  return static_cast<int32_t>(reply->data().RequestFrameCount);
}

std::vector<std::vector<std::string>> JXMachine::getStackTrace() {
  int32_t n = getStackCount();
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetFrameMessage(myThreadID, 0, n), 4000);
  if (!reply || reply->myErrorCode != 0) return {};
  std::vector<JDWPJFrame> frames = reply->data().requestFrame();
  std::vector<std::vector<std::string>> rows;
  rows.reserve(frames.size());
  for (const JDWPJFrame& f : frames) {
    std::vector<std::string> row(5);
    const JDWPJLocation& loc = f.FrameLocation;
    row[0] = std::to_string(loc.Index);
    std::shared_ptr<JXClass> cls = getClassByID(static_cast<int64_t>(loc.ClassID), true);
    if (cls) cls->refreshSignature(true);
    if (!cls || cls->ClassName().empty()) {
      row[1] = row[2] = "???";
      rows.push_back(std::move(row));
      continue;
    }
    row[1] = cls->ClassName();
    std::shared_ptr<JXMethod> method = cls->JMethodID(loc.MethodID);
    if (!method) {
      row[2] = "???";
      rows.push_back(std::move(row));
      continue;
    }
    row[2] = method->MethodName;
    row[3] = method->MethodSignature;
    int32_t line = 0;
    // A frame without line information keeps column 4 empty: the window then shows no line.
    if (method->LocationToSrcLine(loc, line)) row[4] = std::to_string(line);
    rows.push_back(std::move(row));
  }
  return rows;
}

// JDWP pops the frames up to and including the given one. myFrameID is not renewed here, so
// refreshFrameID has to run before the new top frame is read.
bool JXMachine::PopFrame() {
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createPopFrameMessage(myThreadID, myFrameID), 4000);
  return reply && reply->myErrorCode == 0;
}

JDWPJVarValue JXMachine::getValueFromLocalTable(const std::string& targetVar, const std::shared_ptr<JXMethod>& method,
                                                const std::shared_ptr<JXClass>&) {
  JDWPJVarValue none;
  if (!method) return none;
  JDWPJVariableTableSlot slot = method->getVarSlot(targetVar);
  // An empty name or signature means that the method has no such local; evaluateMember then tries
  // the other places.
  if (slot.vt_name.empty() || slot.vt_signature.empty()) return none;
  JDWPHandler& h = handler();
  MessagePtr reply = h.sendSync(h.myFactory.createGetValue(myThreadID, myFrameID, slot.vt_slot, slot.vt_signature), 4000);
  // A frame id holds only while its thread stays suspended, and a method invoked for a display
  // lets the thread run. The id is therefore fetched anew and the read repeated once.
  if (reply && reply->myErrorCode == ERR_INVALID_FRAMEID) {
    refreshFrameID(false);
    reply = h.sendSync(h.myFactory.createGetValue(myThreadID, myFrameID, slot.vt_slot, slot.vt_signature), 4000);
  }
  if (!reply || reply->myErrorCode != 0) return none;
  std::vector<JDWPJVarValue> values = reply->data().requestVar();
  if (values.empty()) return none;
  values[0].Found = true;
  if (values[0].VarType == VAR_LONG) {
    // A Currency local is recognised by a second table entry, its name plus the mark. Both must
    // name the same slot, otherwise the long is shown as a plain number.
    const JDWPJVariableTableSlot mark = method->getVarSlot(slot.vt_name + std::string(kCurrencyLocalMark));
    if (!mark.vt_name.empty() && mark.vt_slot == slot.vt_slot) showAsCurrency(values[0]);
  }
  return values[0];
}

// The stored tick is the start of the call, with 0 for none. After 2000 ticks the call no longer
// counts as running, even if the field is still set.
bool JXMachine::isInvokeInProcess() const {
  return myInvokeInProcessMsg != 0 && tickCount() - myInvokeInProcessMsg < 2000;
}

JDWPJVarValue JXMachine::getValueFromMethodCall(uint64_t objectID, uint64_t classID, uint64_t methodID,
                                                bool methodIsStatic, bool bForce,
                                                const std::vector<uint64_t>& objectArguments) {
  JDWPJVarValue none;
  // One call at a time unless forced: a getter wanted for display while another call runs is
  // simply not found.
  if (!bForce && isInvokeInProcess()) return none;
  if (!methodIsStatic && objectID == 0) return none;
  // A forced call can start inside another one, so the outer call's state is kept and put back
  // afterwards instead of being reset to 0.
  const int64_t outerInvoke = myInvokeInProcessMsg;
  const uint64_t outerThread = myInvokeThreadID;
  // Both marks are set before the request goes out, because processEventCommand reads them to
  // judge an event that arrives while the method runs.
  myInvokeInProcessMsg = tickCount();
  myInvokeThreadID = myThreadID;
  JDWPHandler& h = handler();
  // Arguments go with a static call alone; an instance method is invoked without any.
  MessagePtr msg = methodIsStatic ? h.myFactory.createInvokeStaticMethodMessage(classID, myThreadID, methodID,
                                                                               objectArguments)
                                  : h.myFactory.createInvokeMethodMessage(objectID, myThreadID, classID, methodID);
  MessagePtr reply = h.sendSync(msg, 4000);
  // Over, whatever the answer: a call that failed runs no more either.
  myInvokeInProcessMsg = outerInvoke;
  myInvokeThreadID = outerThread;
  if (!reply || reply->myErrorCode != 0) return none;
  std::vector<JDWPJVarValue> values = reply->data().requestVar();
  if (values.empty()) return none;
  values[0].Found = true;
  return values[0];
}

JDWPJVarValue JXMachine::getFieldValue(const std::string& name, const std::shared_ptr<JXClass>& cls,
                                       uint64_t objectID) {
  JDWPJVarValue none;
  if (!cls) return none;
  std::shared_ptr<JXField> field = cls->JField(name);
  if (!field) return none;
  JDWPHandler& h = handler();
  MessagePtr msg;
  // A static field is read through its class and needs no object; an instance field with object id
  // 0 is not found, and no request is sent.
  if (field->isStatic()) {
    msg = h.myFactory.createGetStaticFieldValueMessage(cls->ClassID, field->FieldID);
  } else {
    if (objectID == 0) return none;
    msg = h.myFactory.createGetFieldValueMessage(objectID, field->FieldID);
  }
  MessagePtr reply = h.sendSync(msg, 4000);
  if (!reply || reply->myErrorCode != 0) return none;
  std::vector<JDWPJVarValue> values = reply->data().requestVar();
  if (values.empty()) return none;
  values[0].Found = true;
  // The Currency list is asked of the class recorded in the field, which need not be the class the
  // search began with.
  if (values[0].VarType == VAR_LONG && listsCurrency(getClassByID(static_cast<int64_t>(field->ClassID), true),
                                                     field->FieldName)) {
    showAsCurrency(values[0]);
  }
  return values[0];
}

// A null method gives a value that is not found, so callers can pass the result of a method lookup
// straight in.
JDWPJVarValue JXMachine::invokeGetter(const std::shared_ptr<JXMethod>& method, uint64_t objectID) {
  if (!method) return {};
  JDWPJVarValue v = getValueFromMethodCall(objectID, method->ClassID, method->MethodID, method->isStatic());
  if (v.Found && v.VarType == VAR_LONG &&
      listsCurrency(getClassByID(static_cast<int64_t>(method->ClassID), true), method->MethodName + "(")) {
    showAsCurrency(v);
  }
  return v;
}

// With an object id, only that object is searched: its field, then its getter. With 0 the name is
// the start of a path, and the first hit wins: local, getter and fields of the this object, static
// field and getter of the current class, then getter and static field of possibleStaticClass.
JDWPJVarValue JXMachine::evaluateMember(const std::string& name, uint64_t objectID,
                                        const std::shared_ptr<JXMethod>& method, std::shared_ptr<JXClass> cls,
                                        const std::string& possibleStaticClass) {
  JDWPJVarValue v;
  if (objectID != 0) {
    std::shared_ptr<JXClass> c = getEventClassFromClass(getClassByObjectID(objectID));
    if (!c) return v;
    v = getFieldValue(name, c, objectID);
    // In save mode the search of an object ends with its fields, and no getter is run for it.
    if (v.Found || mySaveMode) return v;
    return invokeGetter(c->JMethodWithoutParams(name), objectID);
  }
  v = getValueFromLocalTable(name, method, cls);
  if (v.Found) return v;
  if (myThisID != 0) {
    std::shared_ptr<JXClass> c = getEventClassFromClass(getClassByObjectID(myThisID));
    if (!c) return v;
    v = invokeGetter(c->JMethodWithoutParams(gNamePrefix + name), myThisID);
    if (v.Found) return v;
    std::shared_ptr<JXClass> fieldClass = c;
    // Covers the object's class and up to two of its superclasses.
    for (int level = 0; level < 3 && fieldClass; ++level) {
      v = getFieldValue(name, fieldClass, myThisID);
      if (v.Found) return v;
      fieldClass = fieldClass->SuperClass();
    }
  }
  if (cls) {
    std::shared_ptr<JXField> field = cls->JField(name);
    if (field && field->isStatic()) {
      v = getFieldValue(name, cls, 0);
      if (v.Found) return v;
    }
    if (!mySaveMode) {
      // With myThisID 0, as in a static method, a static getter still runs, while an instance
      // getter is turned down by getValueFromMethodCall.
      v = invokeGetter(cls->JMethodWithoutParams(name), myThisID);
      if (v.Found) return v;
    }
  }
  std::shared_ptr<JXClass> statics = getClassByName(possibleStaticClass, true);
  if (!statics) return {};
  v = invokeGetter(statics->JMethodWithoutParams(name), myThisID);
  if (v.Found) return v;
  std::shared_ptr<JXField> field = statics->JField(name);
  if (field && field->isStatic()) return getFieldValue(name, statics, 0);
  return {};
}

std::shared_ptr<JXClass> JXMachine::currentClass() { return getClassByID(static_cast<int64_t>(myClassID), true); }

std::shared_ptr<JXMethod> JXMachine::currentMethod() {
  std::shared_ptr<JXClass> cls = currentClass();
  return cls ? cls->JMethodID(myMethodID) : nullptr;
}

std::string JXMachine::getValue(const std::string& targetVarIn, const std::string& possibleStaticClass,
                                const std::string& staticLocalField) {
  // An evaluation asked for while one is under way gives an empty text. The guard below clears
  // both flags on every way out, early returns included.
  if (myEvalBusy) return {};
  struct Busy {
    JXMachine& m;
    explicit Busy(JXMachine& machine) : m(machine) { m.myEvalBusy = m.myHoldState = true; }
    ~Busy() { m.myEvalBusy = m.myHoldState = false; }
  } busy(*this);

  std::shared_ptr<JXClass> cls = getClassByID(static_cast<int64_t>(myClassID), true);
  std::shared_ptr<JXMethod> method = cls ? cls->JMethodID(myMethodID) : nullptr;
  if (!cls || !method) return {};
  std::string targetVar;
  for (char c : targetVarIn)
    if (c != '\r' && c != '\n') targetVar += c;
  // Labels, assignments, string literals and numbers are no watch paths and give an empty text.
  if (targetVar.empty() || targetVar.find_first_of(":=") != std::string::npos || targetVar.front() == '"' ||
      isNumeric(targetVar))
    return {};
  if (!myFrameValid) {
    refreshFrameID(false);
    if (!myFrameValid) return "VMDEAD";
  }
  std::vector<std::string> elements;
  // Splits at the dots: "a.b" gives "a" and "b". Two dots in a row give an empty element, which
  // the loop below skips.
  for (size_t start = 0;;) {
    size_t dot = targetVar.find('.', start);
    elements.push_back(targetVar.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  uint64_t objectID = 0;
  std::string path;
  std::string output;
  bool anyFound = false;
  for (size_t i = 0; i < elements.size(); ++i) {
    const std::string& element = elements[i];
    path = i == 0 ? element : path + "." + element;
    if (element.empty()) continue;
    JDWPJVarValue v;
    if (i == 0 && !staticLocalField.empty()) {
      // A Static local lives in a field of the procedure's class: of the object for a procedure of an
      // object, of the class for a module's.
      std::shared_ptr<JXField> field = cls->JField(staticLocalField);
      if (field) v = getFieldValue(staticLocalField, cls, field->isStatic() ? 0 : myThisID);
    } else {
      v = evaluateMember(element, objectID, method, cls, possibleStaticClass);
    }
    replaceAll(v.VarValue, "|VAR|", path);
    while (v.VarValue.size() >= 2 && v.VarValue.ends_with("\r\n")) v.VarValue.resize(v.VarValue.size() - 2);
    if (!v.Found) {
      // If "b" of "a.b.c" is missing, the result is "a.b - Not available!" above the line for "a".
      // If the first element is missing, the result stays empty.
      if (anyFound) output = path + " - Not available!" + output;
      break;
    }
    anyFound = true;
    // An object found here is where evaluateMember looks for the next element.
    if (v.VarType == VAR_OBJECT) objectID = v.RefID;
    std::string line;
    if (i + 1 == elements.size()) {
      // A negative limit is raised to 0 first, as the cast would turn it into a huge one.
      std::string value = shortened(v, static_cast<size_t>(std::max(myMaxValueSize, 0)));
      // "#" delimits the wanted value in the output, so one inside the value is replaced before
      // the delimiters are added.
      replaceAll(value, "#", "{~}");
      line = elements.size() > 1 ? "#" + path + ": " + value + "#" : path + ": #" + value + "#";
    } else {
      line = path + ": " + v.VarValue;
    }
    // Lines are put in front, so the last element comes first: "a.b" gives "#a.b: 5#", a line
    // break, then "a: " and its value. A lone "x" gives "x: #5#".
    output = line + output;
    if (i + 1 != elements.size()) output = "\r\n" + output;
  }
  return output;
}

}  // namespace zantro::jdwp
