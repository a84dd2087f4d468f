/*
 * Turns packets into bytes and received bytes back into packets, for the socket framing and the
 * shared-memory layout. Both readers check the length first, then share one routine for the rest
 * of the header, which pairs a reply with its pending request through the take callback, and copy
 * the data last. The cut result tells the caller how many bytes to drop and whether the link can
 * go on.
 */
#include "jdwp/packet.h"

#include "jdwp/codec.h"
#include "jdwp/messagedata.h"

namespace zantro::jdwp {

JDWPMessage::JDWPMessage() = default;
JDWPMessage::~JDWPMessage() = default;

// Created on first use, so dataIfAny stays null for a message whose data was never touched.
JDWPMessageData& JDWPMessage::data() {
  if (!container_) container_ = std::make_unique<JDWPMessageData>();
  return *container_;
}

std::string JDWPMessage::toString(bool socketFraming) const {
  std::string out;
  out.reserve(kPacketHeaderSize + myData.size());
  if (socketFraming) {
    // This length includes the header, the shared-memory one does not: 5 data bytes are written as
    // 16 here and as 5 below.
    out += numberToBytes(myData.size() + kPacketHeaderSize, 4);
    out += numberToBytes(myID, 4);
    out += static_cast<char>(myFlags);
    out += static_cast<char>(myCommandSet);
    out += static_cast<char>(myCommand);
  } else {
    out += numberToBytes(myID, 4, true);
    out += static_cast<char>(myFlags);
    out += static_cast<char>(myCommandSet);
    out += static_cast<char>(myCommand);
    out += numberToBytes(myData.size(), 4, true);
  }
  out += myData;
  return out;
}

namespace {

// The header fields after the id and flags: command set and command, or error code and the request.
bool readHeaderRest(std::string_view s, size_t at, bool littleEndian, JDWPMessage& into, const TakeRequest& take) {
  // The position is 9 in the socket framing and 5 in shared memory, as only the former has the
  // length in front.
  if (into.myFlags == 0) {
    into.myCommandSet = static_cast<uint8_t>(s[at]);
    into.myCommand = static_cast<uint8_t>(s[at + 1]);
    return true;
  }
  // Packets with other flags are accepted, with command and error code left unset.
  if (into.myFlags != kReplyFlag) return true;
  // Taking removes the request, so a second reply with the same id is unmatched.
  MessagePtr request = take ? take(into.myID) : nullptr;
  if (!request) return false;
  into.myRequestMessage = request;
  into.myErrorCode = static_cast<uint16_t>(readNumber(s, at, 2, littleEndian));
  into.myCommandSet = request->myCommandSet;
  into.myCommand = request->myCommand;
  return true;
}

}  // namespace

CutResult createMessageSocket(std::string_view s, JDWPMessage& into, const TakeRequest& take) {
  CutResult r;
  if (s.size() < 4) return r;
  uint64_t len = readNumber(s, 0, 4);
  // Checked before waiting for the rest; otherwise an absurd length would keep the reader waiting
  // for bytes that never come.
  if (len < kPacketHeaderSize || len > kMaxPacketLength) {
    r.status = CutStatus::Invalid;
    r.consumed = s.size();
    r.error = "JDWP packet with impossible length " + std::to_string(len);
    return r;
  }
  // Returns before any request is taken, so the next attempt with more bytes can still find it.
  if (s.size() < len) return r;
  into.myLen = static_cast<uint32_t>(len);
  into.myID = static_cast<uint32_t>(readNumber(s, 4, 4));
  into.myFlags = static_cast<uint8_t>(s[8]);
  r.consumed = static_cast<size_t>(len);
  // An unmatched reply costs only its own bytes; the packets behind it are kept.
  if (!readHeaderRest(s, 9, false, into, take)) {
    r.status = CutStatus::Unmatched;
    return r;
  }
  into.myData.assign(s.substr(kPacketHeaderSize, static_cast<size_t>(len) - kPacketHeaderSize));
  r.status = CutStatus::Packet;
  return r;
}

CutResult createMessageSHMem(std::string_view s, JDWPMessage& into, const TakeRequest& take) {
  CutResult r;
  // The transport delivers whole packets, so all bytes are used up whatever the outcome, and a
  // short one is invalid, not incomplete.
  r.consumed = s.size();
  if (s.size() < kPacketHeaderSize) {
    r.status = CutStatus::Invalid;
    r.error = "short JDWP packet of " + std::to_string(s.size()) + " bytes";
    return r;
  }
  uint64_t dataLen = readNumber(s, 7, 4, true);
  if (dataLen > kMaxPacketLength || dataLen + kPacketHeaderSize > s.size()) {
    r.status = CutStatus::Invalid;
    r.error = "JDWP packet with impossible length " + std::to_string(dataLen);
    return r;
  }
  into.myID = static_cast<uint32_t>(readNumber(s, 0, 4, true));
  into.myFlags = static_cast<uint8_t>(s[4]);
  if (!readHeaderRest(s, 5, true, into, take)) {
    r.status = CutStatus::Unmatched;
    return r;
  }
  into.myLen = static_cast<uint32_t>(dataLen);
  // Bytes beyond the stated length are ignored: of 20 bytes with a data length of 5, the last 4
  // are dropped.
  into.myData.assign(s.substr(kPacketHeaderSize, static_cast<size_t>(dataLen)));
  r.status = CutStatus::Packet;
  return r;
}

}  // namespace zantro::jdwp
