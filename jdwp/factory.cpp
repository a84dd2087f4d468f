/*
 * Turns debugger requests into JDWP command packets. A builder lays out the command's fields as
 * one byte string and passes it to build(), which adds the command set, the command and the next
 * ID from the handler's counter. Identifier widths are read from the machine while the bytes are
 * written, so the VM's ID sizes must be known before a packet that carries an identifier is built.
 * Some builders also note the object, class, method, thread or frame they ask about on the packet.
 * The handler keeps a sent packet under its ID and pairs the reply with it.
 */
#include "jdwp/factory.h"

#include "jdwp/handler.h"
#include "jdwp/machine.h"
#include "jdwp/messagedata.h"

namespace zantro::jdwp {

// Replaces each slash with a dot: "pkg/Form1" becomes "pkg.Form1". A pattern already dotted, a
// leading or trailing '*' and the '$' of a nested class pass through unchanged.
std::string dottedClassPattern(std::string_view pattern) {
  std::string out(pattern);
  for (char& c : out)
    if (c == '/') c = '.';
  return out;
}

// The machine itself serves as the set of widths, so a call sees the current values. A packet
// already built keeps the widths it was encoded with.
const IdSizes& JDWPMessageFactory::sizes() const { return handler_.myJVM(); }

// Used for objects, threads, thread groups and classes alike, since JDWP gives reference type ids
// the same size as object ids. Frame, field and method ids have widths of their own and must not
// go through here.
std::string JDWPMessageFactory::id(uint64_t v) const { return numberToBytes(v, sizes().SIZE_ObjectID); }

MessagePtr JDWPMessageFactory::build(uint8_t commandSet, uint8_t command, std::string data) {
  // The counter moves before it is read, so each packet gets an ID of its own even if it is never
  // sent. The handler's pending and synchronous tables are keyed by this ID; a repeated one would
  // replace the entry of a request still waiting.
  ++handler_.myMaxSendID;
  auto m = std::make_shared<JDWPMessage>();
  m->myCommandSet = commandSet;
  m->myCommand = command;
  m->myID = handler_.myMaxSendID;
  m->myData = std::move(data);
  return m;
}

MessagePtr JDWPMessageFactory::createClassRedefineMessage(uint64_t refClassID, std::string_view classBytes) {
  // The leading 1 is the number of classes in the command. With 8-byte ids a class file of 500
  // bytes gives 4 + 8 + 4 + 500 = 516 bytes of data.
  return build(CMDSET_VirtualMachine, VM_REDEFINE_CLASS,
               numberToBytes(1, 4) + id(refClassID) + numberToBytes(classBytes.size(), 4) + std::string(classBytes));
}

MessagePtr JDWPMessageFactory::createGetSuperClassMessage(uint64_t refClassID) {
  return build(CMDSET_ClassType, CT_SUPERCLASS, id(refClassID));
}

MessagePtr JDWPMessageFactory::createGetClassIDBySignatureMessage(std::string_view signature) {
  return build(CMDSET_VirtualMachine, VM_CLASSES_BY_SIGNATURE, jdwpString(signature));
}

MessagePtr JDWPMessageFactory::createGetSignatureMessage(uint64_t refClassID) {
  return build(CMDSET_ReferenceType, RT_SIGNATURE, id(refClassID));
}

MessagePtr JDWPMessageFactory::createGetVersionMessage() { return build(CMDSET_VirtualMachine, VM_VERSION); }
MessagePtr JDWPMessageFactory::createDisposeMessage() { return build(CMDSET_VirtualMachine, VM_DISPOSE); }
// Carries no identifier, so it can be built before the widths are known; the handler sends it as
// soon as the handshake is complete.
MessagePtr JDWPMessageFactory::createGetIDSizesMessage() { return build(CMDSET_VirtualMachine, VM_ID_SIZES); }
MessagePtr JDWPMessageFactory::createGetClassesWithGenericsMessage() {
  return build(CMDSET_VirtualMachine, VM_ALL_CLASSES_WITH_GENERICS);
}

JDWPDefaultFilter JDWPMessageFactory::getModifier(const std::vector<JDWPModifier>& modifier,
                                                  size_t modifierCount) const {
  JDWPDefaultFilter f;
  // A count larger than the vector is cut down to its size; a smaller one encodes just the first
  // entries.
  size_t n = std::min(modifierCount, modifier.size());
  f.FilterCount = static_cast<int32_t>(n);
  for (size_t i = 0; i < n; ++i) {
    const JDWPModifier& m = modifier[i];
    // The kind byte tells the VM how to read what follows, and no length is sent. Each case must
    // therefore append exactly the fields of its kind, or the VM misreads every modifier after it.
    f.FilterString += static_cast<char>(m.Kind);
    switch (m.Kind) {
      case MK_Count:
        f.FilterString += numberToBytes(static_cast<uint32_t>(m.RefLong), 4);
        break;
      case MK_ClassMatch:
      case MK_ClassExclude:
        f.FilterString += jdwpString(dottedClassPattern(m.RefString));
        break;
      case MK_SourceNameMatch:
        // A source name is matched as given; the slash-to-dot change applies to class patterns
        // alone.
        f.FilterString += jdwpString(m.RefString);
        break;
      case MK_LocationOnly:
        f.FilterString += encodeLocation(m.RefLocation, sizes());
        break;
      case MK_ExceptionOnly:
        // A null exception type stands for all exception types in JDWP. With 8-byte ids the whole
        // modifier takes 1 + 8 + 1 + 1 = 11 bytes.
        f.FilterString += id(0);
        f.FilterString += static_cast<char>(m.RefCaught ? 1 : 0);
        f.FilterString += static_cast<char>(m.RefUncaught ? 1 : 0);
        break;
      case MK_Step:
        f.FilterString += encodeStepModifier(m.RefStep, sizes());
        break;
    }
  }
  return f;
}

JDWPDefaultFilter JDWPMessageFactory::getExcludeModifier() {
  // The stamp is the cache key: the exclude list is fetched and encoded again only when the
  // machine's cleanup stamp differs from the one stored with the filter.
  int64_t stamp = handler_.myJVM().myLastCleanupStamp;
  if (stamp == excludeCache_.FilterStamp) return excludeCache_;
  std::vector<JDWPModifier> mods = handler_.myJVM().getExcludeModifier();
  JDWPDefaultFilter f = getModifier(mods, mods.size());
  f.FilterStamp = stamp;
  excludeCache_ = f;
  return f;
}

MessagePtr JDWPMessageFactory::createGetEventRequestMessageII(EVENT_KIND msgKind, JDWPSuspendPolicy suspend,
                                                              const std::vector<JDWPModifier>& modifier,
                                                              size_t modifierCount) {
  // An empty default filter adds 0 to the count and no bytes, so just the caller's modifiers are
  // sent.
  return createGetEventRequestMessage(msgKind, suspend, modifier, modifierCount, JDWPDefaultFilter{});
}

MessagePtr JDWPMessageFactory::createGetEventRequestMessage(EVENT_KIND msgKind, JDWPSuspendPolicy suspend,
                                                            const std::vector<JDWPModifier>& modifier,
                                                            size_t modifierCount,
                                                            const JDWPDefaultFilter& defaultModifier) {
  JDWPDefaultFilter own = getModifier(modifier, modifierCount);
  std::string data;
  data += static_cast<char>(msgKind);
  data += static_cast<char>(suspend);
  // One count covers both lists, so each FilterCount must match its FilterString: 1 own modifier
  // and 3 defaults give 4. The VM tests modifiers in the order sent, the caller's own first.
  data += numberToBytes(static_cast<uint32_t>(own.FilterCount + defaultModifier.FilterCount), 4);
  data += own.FilterString;
  data += defaultModifier.FilterString;
  return build(CMDSET_EventRequest, ER_SET, std::move(data));
}

MessagePtr JDWPMessageFactory::createClearEventRequestMessage(EVENT_KIND msgKind, uint32_t requestID) {
  // Request ids are told apart per event kind, so the kind must be the one the request was set
  // with.
  return build(CMDSET_EventRequest, ER_CLEAR, std::string(1, static_cast<char>(msgKind)) + numberToBytes(requestID, 4));
}

MessagePtr JDWPMessageFactory::createGetThisMessage(uint64_t threadID, uint64_t frameID) {
  return build(CMDSET_StackFrame, SF_THISOBJECT, id(threadID) + numberToBytes(frameID, sizes().SIZE_FrameID));
}

MessagePtr JDWPMessageFactory::createPopFrameMessage(uint64_t threadID, uint64_t frameID) {
  // The handler does not dispatch the reply to this command; its outcome reaches the sender
  // through a synchronous wait or the request's myOnReply.
  return build(CMDSET_StackFrame, SF_POPFRAMES, id(threadID) + numberToBytes(frameID, sizes().SIZE_FrameID));
}

MessagePtr JDWPMessageFactory::createGetFieldValueMessage(uint64_t objectID, uint64_t fieldID) {
  return build(CMDSET_ObjectReference, OT_GET_VALUES,
               id(objectID) + numberToBytes(1, 4) + numberToBytes(fieldID, sizes().SIZE_FieldID));
}

MessagePtr JDWPMessageFactory::createGetStaticFieldValueMessage(uint64_t classID, uint64_t fieldID) {
  return build(CMDSET_ReferenceType, RT_GETVALUES,
               id(classID) + numberToBytes(1, 4) + numberToBytes(fieldID, sizes().SIZE_FieldID));
}

// An error-free reply switches the machine to running unless the request has myKeepsState set or
// its myStopStamp differs from the current stop count. build() sets neither field, so a sender
// that depends on them fills them in before sending.
MessagePtr JDWPMessageFactory::createResumeMessage() { return build(CMDSET_VirtualMachine, VM_RESUME); }

MessagePtr JDWPMessageFactory::createResumeThreadMessage(uint64_t threadID) {
  return build(CMDSET_ThreadReference, TR_Resume, id(threadID));
}
MessagePtr JDWPMessageFactory::createSuspendMessage() { return build(CMDSET_VirtualMachine, VM_SUSPEND); }
MessagePtr JDWPMessageFactory::createExitMessage(int32_t exitCode) {
  // The cast keeps the bit pattern: -1 goes out as four FF bytes.
  return build(CMDSET_VirtualMachine, VM_EXIT, numberToBytes(static_cast<uint32_t>(exitCode), 4));
}
MessagePtr JDWPMessageFactory::createGetClassesMessage() { return build(CMDSET_VirtualMachine, VM_ALL_CLASSES); }

MessagePtr JDWPMessageFactory::createGetThreadState(uint64_t threadID) {
  return build(CMDSET_ThreadReference, TR_Status, id(threadID));
}
MessagePtr JDWPMessageFactory::createGetThreadGroup(uint64_t threadID) {
  return build(CMDSET_ThreadReference, TR_ThreadGroup, id(threadID));
}
MessagePtr JDWPMessageFactory::createGetThreadGroupName(uint64_t threadGroupID) {
  return build(CMDSET_ThreadGroupReference, TG_Name, id(threadGroupID));
}
MessagePtr JDWPMessageFactory::createGetParentThreadGroup(uint64_t threadGroupID) {
  return build(CMDSET_ThreadGroupReference, TG_Parent, id(threadGroupID));
}
MessagePtr JDWPMessageFactory::createGetThreadsMessage() { return build(CMDSET_VirtualMachine, VM_ALL_THREADS); }

MessagePtr JDWPMessageFactory::createGetFieldsMessage(uint64_t refClassID) {
  MessagePtr m = build(CMDSET_ReferenceType, RT_FIELDS, id(refClassID));
  // The reply lists the fields without naming their class, so the class is remembered here for
  // whoever reads the reply.
  m->data().RequestClassID = static_cast<int64_t>(refClassID);
  return m;
}

MessagePtr JDWPMessageFactory::createGetMethodsMessage(uint64_t refClassID) {
  MessagePtr m = build(CMDSET_ReferenceType, RT_METHODS, id(refClassID));
  m->data().RequestClassID = static_cast<int64_t>(refClassID);
  return m;
}

// Events stay queued in the VM until a ReleaseEvents command lets them out, so the two belong
// together.
MessagePtr JDWPMessageFactory::createHoldEventsMessage() { return build(CMDSET_VirtualMachine, VM_HOLD_EVENTS); }
MessagePtr JDWPMessageFactory::createReleaseEventsMessage() {
  return build(CMDSET_VirtualMachine, VM_RELEASE_EVENTS);
}

// Serves Method commands whose data is just a class id and a method id. Their replies name
// neither, hence the two notes on the packet.
MessagePtr JDWPMessageFactory::methodTableRequest(uint8_t command, uint64_t refClassID, uint64_t refMethodID) {
  MessagePtr m = build(CMDSET_Method, command, id(refClassID) + numberToBytes(refMethodID, sizes().SIZE_MethodID));
  m->data().RequestClassID = static_cast<int64_t>(refClassID);
  m->data().RequestMethodID = refMethodID;
  return m;
}

MessagePtr JDWPMessageFactory::createGetVariableTableMessage(uint64_t refClassID, uint64_t refMethodID) {
  return methodTableRequest(MT_VARIABLE_TABLE, refClassID, refMethodID);
}

MessagePtr JDWPMessageFactory::createGetThreadNameMessage(uint64_t threadID) {
  return build(CMDSET_ThreadReference, TR_Name, id(threadID));
}

MessagePtr JDWPMessageFactory::createGetLineTableMessage(uint64_t refClassID, uint64_t refMethodID) {
  return methodTableRequest(MT_LINETABLE, refClassID, refMethodID);
}

MessagePtr JDWPMessageFactory::createGetValue(uint64_t threadID, uint64_t frameID, int32_t slot,
                                              std::string_view slotType) {
  // Returns before build(), so no ID is used up. Both sendSync and sendAsync accept the null
  // packet and report failure.
  if (slotType.empty()) return nullptr;
  // Asks for one slot: count 1, slot number, tag. "Ljava/lang/String;" gives the tag 'L' and "[I"
  // gives '['. With 8-byte ids the data is 8 + 8 + 4 + 4 + 1 = 25 bytes.
  MessagePtr m = build(CMDSET_StackFrame, SF_GETVALUE,
                       id(threadID) + numberToBytes(frameID, sizes().SIZE_FrameID) + numberToBytes(1, 4) +
                           numberToBytes(static_cast<uint32_t>(slot), 4) + std::string(1, slotType[0]));
  m->data().RequestThreadID = threadID;
  m->data().RequestFrameID = frameID;
  return m;
}

MessagePtr JDWPMessageFactory::createInvokeMethodMessage(uint64_t objectID, uint64_t threadID, uint64_t classID,
                                                         uint64_t methodID) {
  // The first zero is the argument count, so this suits methods without parameters; the second is
  // the invoke options. With no option set, the VM resumes all threads during the call and picks
  // the method by virtual dispatch.
  MessagePtr m = build(CMDSET_ObjectReference, OT_INVOKE_METHOD,
                       id(objectID) + id(threadID) + id(classID) + numberToBytes(methodID, sizes().SIZE_MethodID) +
                           numberToBytes(0, 4) + numberToBytes(0, 4));
  m->data().RequestObjectID = objectID;
  return m;
}

MessagePtr JDWPMessageFactory::createInvokeStaticMethodMessage(uint64_t classID, uint64_t threadID,
                                                               uint64_t methodID,
                                                               const std::vector<uint64_t>& objectArguments) {
  std::string arguments = numberToBytes(static_cast<uint32_t>(objectArguments.size()), 4);
  // Each argument is a tag byte and an object id, so primitives cannot be passed. Two arguments
  // with 8-byte ids take 4 + 2 * 9 = 22 bytes, count included.
  for (uint64_t object : objectArguments) arguments += std::string(1, static_cast<char>(VAR_OBJECT)) + id(object);
  return build(CMDSET_ClassType, CT_INVOKE_METHOD,
               id(classID) + id(threadID) + numberToBytes(methodID, sizes().SIZE_MethodID) + arguments +
                   numberToBytes(0, 4));
}

MessagePtr JDWPMessageFactory::createGetReferenceTypeMessage(uint64_t objectID) {
  MessagePtr m = build(CMDSET_ObjectReference, OT_REFERENCE_TYPE, id(objectID));
  m->data().RequestObjectID = objectID;
  return m;
}

MessagePtr JDWPMessageFactory::createDisposeObjectMessage(uint64_t objectID, uint32_t refCount) {
  // The VM lowers its reference count for the object by refCount; the id stays valid until that
  // count reaches zero.
  return build(CMDSET_VirtualMachine, VM_DISPOSE_OBJECTS,
               numberToBytes(1, 4) + id(objectID) + numberToBytes(refCount, 4));
}

MessagePtr JDWPMessageFactory::createDisposeObjectsMessage(const std::vector<std::pair<uint64_t, uint32_t>>& objects) {
  std::string list = numberToBytes(static_cast<uint32_t>(objects.size()), 4);
  // The id comes before its count in every entry. Two objects with 8-byte ids take 4 + 2 * 12 = 28
  // bytes; an empty vector gives a bare count of 0.
  for (const auto& [object, refCount] : objects) list += id(object) + numberToBytes(refCount, 4);
  return build(CMDSET_VirtualMachine, VM_DISPOSE_OBJECTS, list);
}

MessagePtr JDWPMessageFactory::createGetUTF8StringMessage(uint64_t objectID) {
  MessagePtr m = build(CMDSET_StringReference, SR_VALUE, id(objectID));
  m->data().RequestObjectID = objectID;
  return m;
}

MessagePtr JDWPMessageFactory::createGetFrameMessage(uint64_t threadID, int32_t startFrame, int32_t frameLength) {
  // Frame 0 is the top of the stack, and a length of -1, sent as four FF bytes, asks for all
  // remaining frames. The VM answers only for a suspended thread.
  MessagePtr m = build(CMDSET_ThreadReference, TR_Frames,
                       id(threadID) + numberToBytes(static_cast<uint32_t>(startFrame), 4) +
                           numberToBytes(static_cast<uint32_t>(frameLength), 4));
  m->data().RequestThreadID = threadID;
  return m;
}

MessagePtr JDWPMessageFactory::createGetFrameCountMessage(uint64_t threadID) {
  MessagePtr m = build(CMDSET_ThreadReference, TR_FrameCount, id(threadID));
  // The reply is a bare number, so the thread it belongs to is kept on the request.
  m->data().RequestThreadID = threadID;
  return m;
}

}  // namespace zantro::jdwp
