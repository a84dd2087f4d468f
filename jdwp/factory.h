#pragma once
// The command builders: every packet the client sends, numbered from the handler's counter and encoded
// with the identifier widths the VM reported. A builder sends nothing; it returns the packet.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jdwp/codec.h"
#include "jdwp/packet.h"
#include "jdwp/protocol.h"

namespace zantro::jdwp {

class JDWPHandler;

struct JDWPModifier {
  ModifierKind Kind = MK_Count;
  JDWPJLocation RefLocation;
  std::string RefString;  // class pattern (internal or dotted form) or source-name pattern
  int32_t RefLong = 0;
  JDWPStepStruct RefStep;
  bool RefCaught = false;
  bool RefUncaught = false;
};

// A ready-encoded list of modifiers that can follow any event request's own modifiers.
struct JDWPDefaultFilter {
  int32_t FilterCount = 0;
  std::string FilterString;
  int64_t FilterStamp = 0;
};

// JDWP class patterns are dotted ("pkg.Form1", "java.*"); the client's names are internal ("pkg/Form1").
std::string dottedClassPattern(std::string_view pattern);

class JDWPMessageFactory {
 public:
  explicit JDWPMessageFactory(JDWPHandler& handler) : handler_(handler) {}

  MessagePtr createClassRedefineMessage(uint64_t refClassID, std::string_view classBytes);
  MessagePtr createGetSuperClassMessage(uint64_t refClassID);
  MessagePtr createGetClassIDBySignatureMessage(std::string_view signature);
  MessagePtr createGetSignatureMessage(uint64_t refClassID);
  MessagePtr createGetVersionMessage();
  MessagePtr createDisposeMessage();
  // Gives one reference to the object back: the VM keeps an id for every object it has named until then.
  MessagePtr createDisposeObjectMessage(uint64_t objectID, uint32_t refCount = 1);
  // Several objects, each with its count, in one command.
  MessagePtr createDisposeObjectsMessage(const std::vector<std::pair<uint64_t, uint32_t>>& objects);
  MessagePtr createGetIDSizesMessage();
  MessagePtr createGetClassesWithGenericsMessage();
  JDWPDefaultFilter getExcludeModifier();
  JDWPDefaultFilter getModifier(const std::vector<JDWPModifier>& modifier, size_t modifierCount) const;
  MessagePtr createGetEventRequestMessageII(EVENT_KIND msgKind, JDWPSuspendPolicy suspend,
                                            const std::vector<JDWPModifier>& modifier, size_t modifierCount);
  MessagePtr createGetEventRequestMessage(EVENT_KIND msgKind, JDWPSuspendPolicy suspend,
                                          const std::vector<JDWPModifier>& modifier, size_t modifierCount,
                                          const JDWPDefaultFilter& defaultModifier);
  MessagePtr createClearEventRequestMessage(EVENT_KIND msgKind, uint32_t requestID);
  MessagePtr createGetThisMessage(uint64_t threadID, uint64_t frameID);
  MessagePtr createPopFrameMessage(uint64_t threadID, uint64_t frameID);
  MessagePtr createGetFieldValueMessage(uint64_t objectID, uint64_t fieldID);
  MessagePtr createGetStaticFieldValueMessage(uint64_t classID, uint64_t fieldID);
  MessagePtr createResumeMessage();
  MessagePtr createSuspendMessage();
  MessagePtr createResumeThreadMessage(uint64_t threadID);
  // VirtualMachine.Exit with the program's exit code.
  MessagePtr createExitMessage(int32_t exitCode = 0);
  MessagePtr createGetClassesMessage();
  MessagePtr createGetThreadState(uint64_t threadID);
  MessagePtr createGetThreadGroup(uint64_t threadID);
  MessagePtr createGetThreadGroupName(uint64_t threadGroupID);
  MessagePtr createGetParentThreadGroup(uint64_t threadGroupID);
  MessagePtr createGetThreadsMessage();
  MessagePtr createGetFieldsMessage(uint64_t refClassID);
  MessagePtr createGetMethodsMessage(uint64_t refClassID);
  MessagePtr createHoldEventsMessage();
  MessagePtr createReleaseEventsMessage();
  MessagePtr createGetVariableTableMessage(uint64_t refClassID, uint64_t refMethodID);
  MessagePtr createGetThreadNameMessage(uint64_t threadID);
  MessagePtr createGetLineTableMessage(uint64_t refClassID, uint64_t refMethodID);
  // StackFrame.GetValues of one slot; the tag is the first character of slotType (empty: no packet).
  MessagePtr createGetValue(uint64_t threadID, uint64_t frameID, int32_t slot, std::string_view slotType);
  MessagePtr createInvokeMethodMessage(uint64_t objectID, uint64_t threadID, uint64_t classID, uint64_t methodID);
  // objectArguments: the ids of the objects the method takes, in order.
  MessagePtr createInvokeStaticMethodMessage(uint64_t classID, uint64_t threadID, uint64_t methodID,
                                             const std::vector<uint64_t>& objectArguments = {});
  MessagePtr createGetReferenceTypeMessage(uint64_t objectID);
  MessagePtr createGetUTF8StringMessage(uint64_t objectID);
  MessagePtr createGetFrameMessage(uint64_t threadID, int32_t startFrame, int32_t frameLength);
  MessagePtr createGetFrameCountMessage(uint64_t threadID);

 private:
  MessagePtr build(uint8_t commandSet, uint8_t command, std::string data = {});
  // A Method-set request about one method, with the class and method noted for the reply's decoder.
  MessagePtr methodTableRequest(uint8_t command, uint64_t refClassID, uint64_t refMethodID);
  const IdSizes& sizes() const;
  std::string id(uint64_t v) const;  // object-width id

  JDWPHandler& handler_;
  JDWPDefaultFilter excludeCache_;
};

}  // namespace zantro::jdwp
