#pragma once
// One JDWP packet as the client holds it (a command it sends, a reply, or an event command), and the two
// framings it travels in: the socket framing of the published protocol (big-endian, length first) and the
// packet layout of the shared-memory transport (little-endian, length after the header).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zantro::jdwp {

class JDWPMessageData;
class JDWPMessage;
using MessagePtr = std::shared_ptr<JDWPMessage>;

// Every packet starts with an 11-byte header.
constexpr size_t kPacketHeaderSize = 11;
// The longest packet the client accepts; a longer length is a protocol error, never a buffer to fill.
constexpr uint32_t kMaxPacketLength = 256u * 1024u * 1024u;
constexpr uint8_t kReplyFlag = 0x80;

class JDWPMessage {
 public:
  JDWPMessage();
  ~JDWPMessage();
  JDWPMessage(const JDWPMessage&) = delete;
  JDWPMessage& operator=(const JDWPMessage&) = delete;

  MessagePtr myRequestMessage;  // a reply's request; empty otherwise
  uint32_t myLen = 0;           // socket framing: whole packet; shared-memory framing: data alone
  uint32_t myID = 0;
  uint8_t myFlags = 0;          // 0 command, 128 reply
  uint8_t myCommandSet = 0;     // a reply takes its request's
  uint8_t myCommand = 0;
  uint16_t myErrorCode = 0;
  std::string myData;           // the bytes after the header
  uint64_t myStopStamp = 0;     // a command: the machine's count of reported stops when it was sent
  bool myKeepsState = false;    // a command whose reply changes no state (a Suspend that completes a stop)
  // A command sent without waiting: told of its reply once the reply has been applied.
  std::function<void(JDWPMessage& reply)> myOnReply;

  // The decoded reply or event data, and on a request what its builder noted for the decoder.
  JDWPMessageData& data();
  const JDWPMessageData* dataIfAny() const { return container_.get(); }

  bool isReply() const { return myFlags == kReplyFlag; }
  // "key" and the id: the key of the pending-request collection.
  std::string myKey() const { return "key" + std::to_string(myID); }
  // The command in the socket framing when socketFraming, else in the shared-memory layout.
  std::string toString(bool socketFraming) const;

 private:
  std::unique_ptr<JDWPMessageData> container_;
};

// The pending request with this id, taken out of the pending collection; empty when there is none.
using TakeRequest = std::function<MessagePtr(uint32_t id)>;

enum class CutStatus {
  Incomplete,  // not yet a whole packet: keep the bytes and wait for more
  Packet,      // a packet was read
  Unmatched,   // a reply that answers no pending request: its bytes are consumed and dropped
  Invalid,     // a length the protocol cannot have: the link is unusable
};

struct CutResult {
  CutStatus status = CutStatus::Incomplete;
  size_t consumed = 0;
  std::string error;  // for Invalid
};

// Reads the first packet of received socket bytes into `into`.
CutResult createMessageSocket(std::string_view s, JDWPMessage& into, const TakeRequest& take);
// Reads one shared-memory packet (the transport hands them over whole) into `into`.
CutResult createMessageSHMem(std::string_view s, JDWPMessage& into, const TakeRequest& take);

}  // namespace zantro::jdwp
