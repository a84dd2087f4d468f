/*
 * Turns the data of received JDWP packets into values the debugger can use. dispatch picks a
 * decoder from a table by command set and command, and the decoder walks the bytes in wire order
 * with a ByteReader. Object, method and frame ids have the widths kept in the machine, so the
 * reply on id sizes has to be decoded before any reply that holds ids. Replies listing fields,
 * methods, lines or variables don't say whose they are; their decoders take the class or method
 * from the request and store the entries there. Simple answers stay in this container for the code
 * that asked.
 */
#include "jdwp/messagedata.h"

#include "jdwp/handler.h"
#include "jdwp/machine.h"
#include "jdwp/model.h"
#include "jdwp/packet.h"

namespace zantro::jdwp {

JDWPMessageData::JDWPMessageData() = default;
JDWPMessageData::~JDWPMessageData() = default;

namespace {

JXMachine& jvm() { return getHandler()->myJVM(); }

using Decoder = bool (JDWPMessageData::*)(std::string_view);
using OwnerDecoder = bool (JDWPMessageData::*)(std::string_view, const JDWPMessage&);

// Which decoder reads the data of which packet. Command 0 stands for every command of the set.
struct Route {
  uint8_t set;
  uint8_t command;
  // For decoders that need nothing but the packet's bytes.
  Decoder plain;
  // For decoders that also need the request behind the reply. Each row sets exactly one of the two
  // pointers, and dispatch relies on that when it calls the second without a test.
  OwnerDecoder withOwner;
};

const Route kRoutes[] = {
    {CMDSET_VirtualMachine, VM_VERSION, &JDWPMessageData::processVersion, nullptr},
    {CMDSET_VirtualMachine, VM_CLASSES_BY_SIGNATURE, &JDWPMessageData::processGetClassIDBySignatureMessage, nullptr},
    {CMDSET_VirtualMachine, VM_ALL_CLASSES, &JDWPMessageData::processAllClasses, nullptr},
    {CMDSET_VirtualMachine, VM_ALL_THREADS, &JDWPMessageData::processAllThreads, nullptr},
    {CMDSET_VirtualMachine, VM_ID_SIZES, &JDWPMessageData::processIDSizes, nullptr},
    {CMDSET_ReferenceType, RT_SIGNATURE, &JDWPMessageData::processGetSignature, nullptr},
    {CMDSET_ReferenceType, RT_FIELDS, nullptr, &JDWPMessageData::processFields},
    {CMDSET_ReferenceType, RT_METHODS, nullptr, &JDWPMessageData::processMethods},
    {CMDSET_ReferenceType, RT_GETVALUES, nullptr, &JDWPMessageData::processGetStaticField},
    {CMDSET_ClassType, CT_SUPERCLASS, &JDWPMessageData::processSuperClass, nullptr},
    {CMDSET_ClassType, CT_INVOKE_METHOD, &JDWPMessageData::processInvokeStaticMethod, nullptr},
    {CMDSET_Method, MT_LINETABLE, nullptr, &JDWPMessageData::processLineTable},
    {CMDSET_Method, MT_VARIABLE_TABLE, nullptr, &JDWPMessageData::processVariableTable},
    {CMDSET_ObjectReference, OT_REFERENCE_TYPE, &JDWPMessageData::processReferenceType, nullptr},
    {CMDSET_ObjectReference, OT_GET_VALUES, &JDWPMessageData::processGetField, nullptr},
    {CMDSET_ObjectReference, OT_INVOKE_METHOD, &JDWPMessageData::processInvokeMethod, nullptr},
    {CMDSET_StringReference, SR_VALUE, &JDWPMessageData::processUTF8String, nullptr},
    {CMDSET_ThreadReference, TR_Name, &JDWPMessageData::processThreadName, nullptr},
    {CMDSET_ThreadReference, TR_Status, &JDWPMessageData::processThreadState, nullptr},
    {CMDSET_ThreadReference, TR_ThreadGroup, &JDWPMessageData::processThreadGroup, nullptr},
    {CMDSET_ThreadReference, TR_Frames, &JDWPMessageData::processFrameList, nullptr},
    {CMDSET_ThreadReference, TR_FrameCount, &JDWPMessageData::processFrameCount, nullptr},
    {CMDSET_ThreadGroupReference, TG_Name, &JDWPMessageData::processThreadGroupName, nullptr},
    {CMDSET_ThreadGroupReference, TG_Parent, &JDWPMessageData::processThreadGroup, nullptr},
    {CMDSET_ThreadGroupReference, TG_Children, &JDWPMessageData::processThreadGroup, nullptr},
    {CMDSET_StackFrame, SF_GETVALUE, &JDWPMessageData::processGetValue, nullptr},
    {CMDSET_StackFrame, SF_THISOBJECT, &JDWPMessageData::processGetThis, nullptr},
    {CMDSET_Event, EV_COMPOSITE, &JDWPMessageData::processEventCommand, nullptr},
};

// The class (and method) whose table a reply answers, as its request named them; created and
// registered when the class is not yet known.
std::shared_ptr<JXClass> requestedClass(const JDWPMessage& owner) {
  // Without its request a reply can't be tied to a class, so the table decoders drop it.
  if (!owner.myRequestMessage) return nullptr;
  return jvm().getClassByID(owner.myRequestMessage->data().RequestClassID, true);
}

// Expects the class that requestedClass gave for the same packet: a class that isn't null proves
// the request exists, which is why it is dereferenced here without a test of its own.
std::shared_ptr<JXMethod> requestedMethod(const JDWPMessage& owner, const std::shared_ptr<JXClass>& cls) {
  return cls ? cls->JMethodID(owner.myRequestMessage->data().RequestMethodID) : nullptr;
}

}  // namespace

bool JDWPMessageData::dispatch(const JDWPMessage& packet) {
  // Replies that only confirm a command, such as the one to clearing an event request, have no
  // data and end here, ahead of the decoders.
  if (packet.myData.empty()) return false;
  std::string_view s = packet.myData;
  // Every EventRequest reply carries the request id.
  if (packet.myCommandSet == CMDSET_EventRequest) {
    if (!packet.isReply()) return false;
    // Handled ahead of the table, which has no row for this command set.
    processEventRequest(s);
    return true;
  }
  // Event commands come from the VM; anything else from it unasked is not decoded.
  if (!packet.isReply() && packet.myCommandSet != CMDSET_Event) return false;
  for (const Route& r : kRoutes) {
    // A JDWP reply's header holds an error code in place of the command, so a reply must have been
    // given its request's command set and command before it gets here.
    if (r.set != packet.myCommandSet || r.command != packet.myCommand) continue;
    if (r.plain) (this->*r.plain)(s);
    else (this->*r.withOwner)(s, packet);
    // True means that a decoder was found and run. The decoder's own result is dropped, so a
    // caller can't tell from this whether the data was complete.
    return true;
  }
  return false;
}

bool JDWPMessageData::processVersion(std::string_view s) {
  ByteReader r(s);
  JXMachine& m = jvm();
  m.VMDescription = r.string();
  m.VMMajor = static_cast<int32_t>(r.int32());
  m.VMMinor = static_cast<int32_t>(r.int32());
  m.VMVersion = r.string();
  m.VMName = r.string();
  m.printDebug(" *** " + m.VMName + " " + m.VMVersion);
  return false;
}

bool JDWPMessageData::processGetClassIDBySignatureMessage(std::string_view s) {
  ByteReader r(s);
  const IdSizes& z = jvm();
  // The argument is the size of one entry: the type tag, the id and the four-byte status, 13 bytes
  // with eight-byte ids.
  uint32_t n = r.count(1 + static_cast<size_t>(z.SIZE_ObjectID) + 4);
  if (n == 0) {
    // Sets "no such class loaded" apart from the field's initial 0.
    RequestClassID = -1;
    return false;
  }
  // Only the first match is read, though several class loaders may each have loaded a class of
  // this signature.
  RequestClassTypeTag = r.byte();
  RequestClassID = static_cast<int64_t>(r.number(z.SIZE_ObjectID));
  RequestClassStatus = r.int32();
  return true;
}

bool JDWPMessageData::processAllClasses(std::string_view s) {
  ByteReader r(s);
  const IdSizes& z = jvm();
  uint32_t n = r.count(1 + static_cast<size_t>(z.SIZE_RefTypeID) + 8);
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    JDWPJClass c;
    c.ClassTypeTag = r.byte();
    c.ClassID = r.number(z.SIZE_RefTypeID);
    c.ClassSignature = r.string();
    c.ClassStatus = r.int32();
  }
  return false;
}

bool JDWPMessageData::processAllThreads(std::string_view s) {
  ByteReader r(s);
  int w = jvm().SIZE_ObjectID;
  // A new list for each reply, so a holder of an earlier one keeps it unchanged.
  RequestThreads = std::make_shared<JXThreadList>();
  uint32_t n = r.count(static_cast<size_t>(w));
  for (uint32_t i = 0; i < n && !r.failed(); ++i) RequestThreads->addThread(r.number(w));
  return false;
}

bool JDWPMessageData::processIDSizes(std::string_view s) {
  ByteReader r(s);
  int w[5];
  for (int& v : w) v = static_cast<int>(r.signedNumber(4));
  JXMachine& m = jvm();
  // All five widths are checked before the first is stored. One bad width, say 8, 8, 8, 8, 0,
  // leaves the machine's sizes as they were and the initial messages unsent.
  for (int v : w) {
    if (r.failed() || v < 1 || v > kMaxIdWidth) {
      m.printDebug(" *** The virtual machine reported identifier sizes the debugger cannot use");
      return false;
    }
  }
  m.SIZE_FieldID = w[0];
  m.SIZE_MethodID = w[1];
  m.SIZE_ObjectID = w[2];
  m.SIZE_RefTypeID = w[3];
  m.SIZE_FrameID = w[4];
  // Comes after the sizes are stored, since the traffic it starts may hold ids of these widths.
  getHandler()->sendInitMessages();
  return false;
}

bool JDWPMessageData::processGetSignature(std::string_view s) {
  ByteReader r(s);
  RequestUTF8String = r.string();
  return false;
}

bool JDWPMessageData::processFields(std::string_view s, const JDWPMessage& owner) {
  std::shared_ptr<JXClass> cls = requestedClass(owner);
  if (!cls) return false;
  ByteReader r(s);
  const IdSizes& z = jvm();
  // The 12 bytes beside the id are the length prefixes of two strings and the modifier bits, four
  // bytes each: the size of an entry whose strings are empty.
  uint32_t n = r.count(static_cast<size_t>(z.SIZE_FieldID) + 12);
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    auto f = std::make_shared<JXField>();
    f->FieldID = r.number(z.SIZE_FieldID);
    f->FieldName = r.string();
    f->FieldSignature = r.string();
    f->FieldBits = r.int32();
    f->ClassID = cls->ClassID;
    // An entry cut short is dropped before it reaches the class; the complete ones ahead of it
    // stay registered.
    if (r.failed()) break;
    cls->addField(f);
  }
  return true;
}

bool JDWPMessageData::processMethods(std::string_view s, const JDWPMessage& owner) {
  std::shared_ptr<JXClass> cls = requestedClass(owner);
  if (!cls) return false;
  ByteReader r(s);
  const IdSizes& z = jvm();
  uint32_t n = r.count(static_cast<size_t>(z.SIZE_MethodID) + 12);
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    auto m = std::make_shared<JXMethod>();
    m->MethodID = r.number(z.SIZE_MethodID);
    m->MethodName = r.string();
    m->MethodSignature = r.string();
    m->MethodBits = r.int32();
    m->ClassID = cls->ClassID;
    if (r.failed()) break;
    cls->addMethod(m);
  }
  return true;
}

bool JDWPMessageData::processSuperClass(std::string_view s) {
  ByteReader r(s);
  // The id is 0 for java.lang.Object, which has no superclass.
  RequestClassID = static_cast<int64_t>(r.number(jvm().SIZE_ObjectID));
  return true;
}

bool JDWPMessageData::processLineTable(std::string_view s, const JDWPMessage& owner) {
  std::shared_ptr<JXMethod> method = requestedMethod(owner, requestedClass(owner));
  if (!method) return false;
  ByteReader r(s);
  JDWPJLineTable t;
  t.startIndex = r.number(8);
  t.endIndex = r.number(8);
  uint32_t n = r.count(12);
  // An empty table isn't stored, so a table held by a method has at least one line.
  if (n == 0) return false;
  t.Lines.resize(n);
  for (JDWPJLineTableItem& item : t.Lines) {
    item.lineCodeIndex = r.number(8);
    item.lineNumber = static_cast<int32_t>(r.int32());
  }
  method->SetLineTable(t);
  return false;
}

bool JDWPMessageData::processVariableTable(std::string_view s, const JDWPMessage& owner) {
  std::shared_ptr<JXMethod> method = requestedMethod(owner, requestedClass(owner));
  if (!method) return false;
  ByteReader r(s);
  JDWPJVariableTable t;
  t.argCnt = static_cast<int32_t>(r.int32());
  // An entry with empty strings takes 24 bytes: eight for the code index and four each for two
  // string lengths, the range length and the slot.
  uint32_t n = r.count(24);
  if (n == 0) return false;
  t.Slot.reserve(n);
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    JDWPJVariableTableSlot slot;
    slot.vt_codeIndex = r.number(8);
    slot.vt_name = r.string();
    slot.vt_signature = r.string();
    slot.vt_length = r.int32();
    slot.vt_slot = static_cast<int32_t>(r.int32());
    t.Slot.push_back(std::move(slot));
  }
  method->SetVariableTable(t);
  return true;
}

bool JDWPMessageData::processReferenceType(std::string_view s) {
  ByteReader r(s);
  // The type tag isn't kept, but it has to be read to bring the reader to the id.
  r.byte();
  RequestClassID = static_cast<int64_t>(r.number(jvm().SIZE_ObjectID));
  return true;
}

bool JDWPMessageData::processUTF8String(std::string_view s) {
  ByteReader r(s);
  const std::string text = r.string();
  RequestUTF8String = utf8ToString(text);
  // Len counts a character beyond the 16-bit ones (a four-byte sequence) twice.
  RequestStringLength = 0;
  // Counts on the bytes as received, not on the converted text.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of the form 10xxxxxx continue a character and add nothing. A letter (one byte), a euro
    // sign (three) and an emoji (four) give 1 + 1 + 2 = 4. An emoji sent as two three-byte
    // surrogates also counts 2.
    if ((byte & 0xC0) != 0x80) RequestStringLength += byte >= 0xF0 ? 2 : 1;
  }
  return false;
}

bool JDWPMessageData::processThreadName(std::string_view s) {
  ByteReader r(s);
  std::string name = r.string();
  // Tested before storing, so short data leaves the earlier name in place.
  if (r.failed()) return false;
  RequestThreadName = std::move(name);
  return true;
}

bool JDWPMessageData::processThreadState(std::string_view s) {
  ByteReader r(s);
  RequestThreadState = static_cast<int32_t>(r.int32());
  RequestThreadSuspended = static_cast<int32_t>(r.int32());
  return true;
}

bool JDWPMessageData::processThreadGroup(std::string_view s) {
  ByteReader r(s);
  RequestThreadGroupID = r.number(jvm().SIZE_ObjectID);
  return true;
}

bool JDWPMessageData::processFrameList(std::string_view s) {
  ByteReader r(s);
  const IdSizes& z = jvm();
  // With eight-byte ids a frame takes 33 bytes: the frame id, then a location of type tag, class
  // id, method id and eight-byte code index.
  uint32_t n = r.count(static_cast<size_t>(z.SIZE_FrameID) + 1 + static_cast<size_t>(z.SIZE_ObjectID) +
                       static_cast<size_t>(z.SIZE_MethodID) + 8);
  // Decoding into the same container again replaces the frames instead of appending to them.
  frames_.clear();
  frames_.reserve(n);
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    JDWPJFrame f;
    f.FrameID = r.number(z.SIZE_FrameID);
    f.FrameLocation = r.location(z);
    frames_.push_back(f);
  }
  return true;
}

bool JDWPMessageData::processFrameCount(std::string_view s) {
  ByteReader r(s);
  RequestFrameCount = r.int32();
  return true;
}

bool JDWPMessageData::processThreadGroupName(std::string_view s) {
  ByteReader r(s);
  std::string name = r.string();
  if (r.failed()) return false;
  RequestThreadGroupName = std::move(name);
  return true;
}

bool JDWPMessageData::processEventRequest(std::string_view s) {
  ByteReader r(s);
  // The VM names this id in each event the request causes, which ties the event back to its
  // request.
  RequestEventID = r.int32();
  return true;
}

}  // namespace zantro::jdwp
