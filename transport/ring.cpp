/*
 * Moves bytes through a 5,000-byte ring in memory shared with the peer and cuts the incoming
 * stream into packets. ringTake and ringPut each copy one contiguous piece; transfer repeats them
 * under the stream mutex until the whole count has moved, waiting for the peer when the ring is
 * empty or full. streamRead and streamWrite are transfer with one of these steps, and readPacket
 * makes up to two streamRead calls, header first and then data.
 */
#include "transport/ring.h"

#include <atomic>
#include <cstring>

namespace zantro::transport::shmem {
namespace {

// Acquire loads pair with the release stores below, so bytes copied before an offset was stored
// are visible to whoever loads that offset.
int32_t load(int32_t& field) { return std::atomic_ref<int32_t>(field).load(std::memory_order_acquire); }
void store(int32_t& field, int32_t value) {
  std::atomic_ref<int32_t>(field).store(value, std::memory_order_release);
}
uint8_t load(uint8_t& field) { return std::atomic_ref<uint8_t>(field).load(std::memory_order_acquire); }
void store(uint8_t& field, uint8_t value) {
  std::atomic_ref<uint8_t>(field).store(value, std::memory_order_release);
}

bool insideRing(int32_t offset) { return offset >= 0 && offset < kRingSize; }

}  // namespace

RingStatus ringTake(StreamBlock& block, uint8_t* out, size_t want, size_t& taken) {
  taken = 0;
  const int32_t readOffset = load(block.readOffset);
  const int32_t writeOffset = load(block.writeOffset);
  if (!insideRing(readOffset) || !insideRing(writeOffset)) return RingStatus::BadOffsets;
  // Equal offsets mean either an empty or a completely full ring; isFull tells the two apart.
  if (readOffset == writeOffset && !load(block.isFull)) return RingStatus::Empty;
  // One call stops at the end of the buffer. With readOffset 4,900 and writeOffset 100 it takes at
  // most 100 bytes and readOffset wraps to 0; the next call takes the other 100.
  size_t n = static_cast<size_t>((readOffset < writeOffset ? writeOffset : kRingSize) - readOffset);
  if (n > want) n = want;
  std::memcpy(out, block.buffer + readOffset, n);
  // Right only if at least one byte was taken, so want must be above 0; transfer's loop condition
  // ensures that.
  store(block.isFull, 0);
  store(block.readOffset, static_cast<int32_t>((readOffset + n) % kRingSize));
  taken = n;
  return RingStatus::Copied;
}

RingStatus ringPut(StreamBlock& block, const uint8_t* in, size_t count, size_t& put) {
  put = 0;
  const int32_t readOffset = load(block.readOffset);
  const int32_t writeOffset = load(block.writeOffset);
  if (!insideRing(readOffset) || !insideRing(writeOffset)) return RingStatus::BadOffsets;
  if (load(block.isFull)) return RingStatus::Full;
  // With writeOffset 4,800, readOffset 300 and 500 bytes to put, this call copies 200 and wraps to
  // 0. The next copies 300, the offsets meet at 300 and isFull becomes 1.
  size_t n = static_cast<size_t>((writeOffset < readOffset ? readOffset : kRingSize) - writeOffset);
  if (n > count) n = count;
  std::memcpy(block.buffer + writeOffset, in, n);
  const int32_t next = static_cast<int32_t>((writeOffset + n) % kRingSize);
  store(block.writeOffset, next);
  store(block.isFull, readOffset == next ? 1 : 0);
  put = n;
  return RingStatus::Copied;
}

namespace {

// The loop both directions share: take the mutex, move bytes while the ring allows, wait for the peer
// (mutex released) while it does not.
template <typename Step>
bool transfer(StreamPort& port, size_t count, bool* corrupt, RingStatus blocked, Step step) {
  if (corrupt) *corrupt = false;
  if (!port.lock()) return false;
  size_t done = 0;
  while (done < count) {
    if (!port.linkOpen()) {
      port.unlock();
      return false;
    }
    size_t moved = 0;
    RingStatus status = step(done, moved);
    if (status == blocked) {
      port.unlock();
      // The mutex is free during the wait, or the peer could not change the ring. A failure here
      // returns without unlocking because the mutex is not held.
      if (!port.waitForPeer() || !port.lock()) return false;
      continue;
    }
    if (status == RingStatus::BadOffsets) {
      if (corrupt) *corrupt = true;
      port.unlock();
      return false;
    }
    done += moved;
    // Signalled after every piece, not once at the end: a transfer of more than 5,000 bytes can
    // finish only if the peer works alongside it.
    port.signalPeer();
  }
  port.unlock();
  return true;
}

}  // namespace

bool streamRead(StreamBlock& block, StreamPort& port, uint8_t* out, size_t count, bool* corrupt) {
  return transfer(port, count, corrupt, RingStatus::Empty, [&](size_t done, size_t& moved) {
    return ringTake(block, out + done, count - done, moved);
  });
}

bool streamWrite(StreamBlock& block, StreamPort& port, const uint8_t* in, size_t count, bool* corrupt) {
  return transfer(port, count, corrupt, RingStatus::Full, [&](size_t done, size_t& moved) {
    return ringPut(block, in + done, count - done, moved);
  });
}

PacketStatus readPacket(StreamBlock& block, StreamPort& port, std::vector<uint8_t>& packet) {
  uint8_t header[kHeaderSize];
  bool corrupt = false;
  if (!streamRead(block, port, header, kHeaderSize, &corrupt))
    return corrupt ? PacketStatus::Corrupt : PacketStatus::Failed;
  const uint32_t raw = uint32_t(header[7]) | uint32_t(header[8]) << 8 | uint32_t(header[9]) << 16 |
                       uint32_t(header[10]) << 24;
  // Lengths from 0x80000000 up turn negative here and are refused below. Bytes 7-10 of 2C 01 00 00
  // give 300, and the finished packet holds 311 bytes with its header.
  const int32_t length = static_cast<int32_t>(raw);
  if (length < 0 || length > kMaxPacketData) return PacketStatus::Corrupt;
  packet.assign(header, header + kHeaderSize);
  packet.resize(kHeaderSize + static_cast<size_t>(length));
  if (length > 0 && !streamRead(block, port, packet.data() + kHeaderSize, static_cast<size_t>(length), &corrupt))
    return corrupt ? PacketStatus::Corrupt : PacketStatus::Failed;
  return PacketStatus::Complete;
}

}  // namespace zantro::transport::shmem
