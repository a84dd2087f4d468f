#pragma once
// Reading and writing one stream block of a shared-memory link. The peer shares this memory, so every
// offset is read once, checked to lie inside the ring before any byte is copied, and every packet
// length is bounded before anything is allocated for it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "transport/shmemlayout.h"

namespace zantro::transport::shmem {

enum class RingStatus { Copied, Empty, Full, BadOffsets };

// With the stream mutex held: copies up to `want` bytes out of the ring (Empty when there are none).
RingStatus ringTake(StreamBlock& block, uint8_t* out, size_t want, size_t& taken);
// With the stream mutex held: copies up to `count` bytes into the ring (Full when there is no room).
RingStatus ringPut(StreamBlock& block, const uint8_t* in, size_t count, size_t& put);

// One side's access to a stream: its mutex, the peer's signals and the state of the link.
class StreamPort {
 public:
  virtual ~StreamPort() = default;
  virtual bool lock() = 0;
  virtual void unlock() = 0;
  // Called with the mutex released: waits until the peer signals (data for a reader, room for a writer).
  virtual bool waitForPeer() = 0;
  // Tells the peer: room was made (reader) or data was added (writer).
  virtual void signalPeer() = 0;
  virtual bool linkOpen() = 0;
};

// Reads exactly count bytes; false when the link closed, the peer vanished or the block is corrupt.
bool streamRead(StreamBlock& block, StreamPort& port, uint8_t* out, size_t count, bool* corrupt = nullptr);
// Writes all count bytes; false as for streamRead.
bool streamWrite(StreamBlock& block, StreamPort& port, const uint8_t* in, size_t count, bool* corrupt = nullptr);

enum class PacketStatus { Complete, Failed, Corrupt };
// Reads one packet (11-byte header and the data its length announces) into `packet`. A negative length,
// one above kMaxPacketData, or ring offsets outside the ring give Corrupt.
PacketStatus readPacket(StreamBlock& block, StreamPort& port, std::vector<uint8_t>& packet);

}  // namespace zantro::transport::shmem
