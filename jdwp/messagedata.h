#pragma once
// The data container of one packet: on a request, what its builder noted for the reply's decoder; on a
// received packet, what the decoders read from it. The decoders of replies, values and events live here;
// they store into the container or straight into the debugger model, and may send requests of their own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jdwp/codec.h"
#include "jdwp/protocol.h"

namespace zantro::jdwp {

class JDWPMessage;
class JXThreadList;
class ByteReader;

// A stop an event reported: where, by which kind of event, and what the event held of the program (its own
// thread, or every thread).
struct ReportedStop {
  uint8_t kind = 0;  // EK_BREAKPOINT, EK_SINGLE_STEP or EK_EXCEPTION
  uint8_t suspendPolicy = 0;
  int64_t requestID = 0;
  uint64_t threadID = 0;
  std::string className;
  uint64_t classID = 0;
  uint64_t methodID = 0;
  int32_t line = 0;
  int64_t offset = 0;
  uint64_t exceptionID = 0;  // the error of a stop at one (0 where it is no object)
};

struct JDWPJFrame {
  uint64_t FrameID = 0;
  JDWPJLocation FrameLocation;
};

struct JDWPJLineTableItem {
  uint64_t lineCodeIndex = 0;
  int32_t lineNumber = 0;
};

// Lines in ascending code-index order as the VM lists them (never empty once stored).
struct JDWPJLineTable {
  uint64_t startIndex = 0;
  uint64_t endIndex = 0;
  std::vector<JDWPJLineTableItem> Lines;
};

struct JDWPJVariableTableSlot {
  uint64_t vt_codeIndex = 0;
  std::string vt_name;
  std::string vt_signature;
  uint32_t vt_length = 0;
  int32_t vt_slot = 0;
};

struct JDWPJVariableTable {
  int32_t argCnt = 0;
  std::vector<JDWPJVariableTableSlot> Slot;
};

struct JDWPJClass {
  uint64_t ClassID = 0;
  uint8_t ClassTypeTag = 0;
  std::string ClassSignature;
  uint32_t ClassStatus = 0;
};

// One value of the debugged program: its tag, object id (or number) and display text.
struct JDWPJVarValue {
  uint8_t VarType = 0;
  uint64_t RefID = 0;   // object id of every reference tag
  double Number = 0;    // the value of a long, float or double
  uint64_t Length = 0;  // a String's length as Len counts it (its text may be cut)
  std::string VarValue;
  bool Found = false;
  int64_t ReceiveStamp = 0;
};

class JDWPMessageData {
 public:
  JDWPMessageData();
  ~JDWPMessageData();

  uint8_t RequestClassTypeTag = 0;
  uint32_t RequestClassStatus = 0;
  int64_t RequestClassID = 0;  // -1 when ClassesBySignature found nothing
  uint64_t RequestMethodID = 0;
  uint32_t RequestEventID = 0;
  uint64_t RequestThreadID = 0;
  uint64_t RequestThreadGroupID = 0;
  uint64_t RequestObjectID = 0;
  uint64_t RequestFrameID = 0;
  uint32_t RequestFrameCount = 0;
  std::string RequestUTF8String;  // the start of a long text
  uint64_t RequestStringLength = 0;  // the whole text's length as Len counts it
  std::shared_ptr<JXThreadList> RequestThreads;
  int32_t RequestThreadState = 0;
  int32_t RequestThreadSuspended = 0;
  std::string RequestThreadName;
  std::string RequestThreadGroupName;
  uint8_t myEventKind = 0;

  std::vector<JDWPJVarValue> requestVar() const { return values_; }
  std::vector<JDWPJFrame> requestFrame() const { return frames_; }
  uint64_t eventThreadID() const { return myEventThreadID; }

  // Reply decoders; `s` is the packet data, `owner` the received reply (its request holds the context).
  bool processVersion(std::string_view s);
  bool processGetClassIDBySignatureMessage(std::string_view s);
  bool processAllClasses(std::string_view s);
  bool processAllThreads(std::string_view s);
  bool processIDSizes(std::string_view s);
  bool processGetSignature(std::string_view s);
  bool processFields(std::string_view s, const JDWPMessage& owner);
  bool processMethods(std::string_view s, const JDWPMessage& owner);
  bool processSuperClass(std::string_view s);
  bool processLineTable(std::string_view s, const JDWPMessage& owner);
  bool processVariableTable(std::string_view s, const JDWPMessage& owner);
  bool processReferenceType(std::string_view s);
  bool processUTF8String(std::string_view s);
  bool processThreadName(std::string_view s);
  bool processThreadState(std::string_view s);
  bool processThreadGroup(std::string_view s);
  bool processFrameList(std::string_view s);
  bool processFrameCount(std::string_view s);
  bool processThreadGroupName(std::string_view s);
  bool processEventRequest(std::string_view s);

  // Value decoders (tagged values).
  bool processGetField(std::string_view s);
  bool processGetStaticField(std::string_view s, const JDWPMessage& owner);
  bool processGetValue(std::string_view s);
  bool processGetThis(std::string_view s);
  bool processInvokeMethod(std::string_view s);
  bool processInvokeStaticMethod(std::string_view s);

  // The Event composite command.
  bool processEventCommand(std::string_view s);

  // Routes a received packet's data to its decoder by command set and command; false when none fits.
  bool dispatch(const JDWPMessage& packet);

  // Reads one tagged value at the reader's position into rec; false for an unknown tag or short data.
  bool processTaggedValue(ByteReader& r, JDWPJVarValue& rec);

 private:
  bool readValueList(std::string_view s);
  bool readInvokeReply(std::string_view s);
  std::string objectDisplay(uint64_t objectID);

  // Event decoding state of one packet.
  struct EventState {
    uint8_t suspendPolicy = 0;
    bool autoResume = false;
    bool stepped = false;
    // A step ended by leaving the procedure it was confined to: the program runs on without it.
    bool stepLeft = false;
    bool vmStarted = false;
    bool exceptionSeen = false;
    // The error the events name and how often: the VM keeps every object it has named for the debugger
    // until the debugger lets it go, and each error the program handles is a new one.
    uint64_t exceptionID = 0;
    uint32_t exceptionNamed = 0;
    // The VM reports a step and a breakpoint that end at one place together: one stop, shown once.
    bool stopShown = false;
    uint64_t stopThread = 0;
    JDWPJLocation stopAt;
    bool isShownStop(uint64_t thread, const JDWPJLocation& at) const {
      return stopShown && thread == stopThread && at.ClassID == stopAt.ClassID && at.MethodID == stopAt.MethodID &&
             at.Index == stopAt.Index;
    }
    // The stop the events report (kind 0: none).
    ReportedStop stop;
  };
  void processBreakpointOrStep(ByteReader& r, EventState& st, uint8_t kind);
  void processEventCommandPrePare(ByteReader& r);

  std::vector<JDWPJVarValue> values_;
  std::vector<JDWPJFrame> frames_;
  uint32_t myEventRequestID = 0;
  uint64_t myEventThreadID = 0;
};

}  // namespace zantro::jdwp
