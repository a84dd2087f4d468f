#pragma once
// Byte layouts of the JDWP shared-memory transport, exactly as both sides map them: the listener block a
// virtual machine publishes under the listener name, and the link block ("<listener>.<debugger pid>")
// with two stream blocks, each a 5,000-byte ring. Integers are little-endian; names are NUL-terminated.
#include <cstddef>
#include <cstdint>

namespace zantro::transport::shmem {

constexpr int kNameField = 75;          // every object name field, NUL included
constexpr int kRingSize = 5000;
constexpr int kMaxListenerName = 51;    // listener names longer than this are refused
constexpr int kMaxLinkName = 75 - 1;    // "<listener>.<pid>"
constexpr int kHeaderSize = 11;         // shared-memory packet header; bytes 7-10 hold the data length
constexpr int kHandshakeSize = 14;      // "JDWP-Handshake", sent and answered without a header
// Larger data lengths in a packet header are taken for a broken or hostile peer and close the link.
constexpr int32_t kMaxPacketData = 64 * 1024 * 1024;

struct ListenerBlock {
  char mutexName[kNameField];
  char acceptEventName[kNameField];
  char attachEventName[kNameField];
  uint8_t isListening;
  uint8_t unused[6];
  uint64_t acceptingPid;
  uint64_t attachingPid;
};
static_assert(offsetof(ListenerBlock, isListening) == 225);
static_assert(offsetof(ListenerBlock, acceptingPid) == 232);
static_assert(offsetof(ListenerBlock, attachingPid) == 240);
static_assert(sizeof(ListenerBlock) == 248);

struct StreamBlock {
  char mutexName[kNameField];
  char hasDataEventName[kNameField];
  char hasSpaceEventName[kNameField];
  uint8_t unused[3];
  int32_t readOffset;   // 0-4,999; advanced by the reader
  int32_t writeOffset;  // 0-4,999; advanced by the writer
  uint8_t isFull;       // non-zero when the ring holds 5,000 unread bytes (the offsets are then equal)
  uint8_t buffer[kRingSize];
  uint8_t unusedTail[3];
};
static_assert(offsetof(StreamBlock, readOffset) == 228);
static_assert(offsetof(StreamBlock, writeOffset) == 232);
static_assert(offsetof(StreamBlock, isFull) == 236);
static_assert(offsetof(StreamBlock, buffer) == 237);
static_assert(sizeof(StreamBlock) == 5240);

// Virtual machine to debugger at offset 0, debugger to virtual machine at offset 5,240.
struct LinkBlock {
  StreamBlock toDebugger;
  StreamBlock toVirtualMachine;
};
static_assert(offsetof(LinkBlock, toVirtualMachine) == 5240);

}  // namespace zantro::transport::shmem
