// The debugger's reader of a shared-memory ring against a hostile virtual machine. The input is the
// peer's writing: its first 5,240 bytes are the stream block the reader finds (names, offsets, full
// flag and ring), and every time the reader waits for the peer the next 5,240 bytes replace the whole
// block, as a peer that rewrites offsets and data at will would. When the input is used up the peer has
// gone and the wait fails. The reader must take the 14 opening bytes and then whole packets, or stop
// with a failure, without reading or writing outside the block or allocating without bound.
#include <cstdint>
#include <cstring>
#include <vector>

#include "transport/ring.h"
#include "transport/shmemlayout.h"

using namespace zantro::transport::shmem;

namespace {

class FuzzPeer : public StreamPort {
 public:
  FuzzPeer(StreamBlock& block, const uint8_t* data, size_t size) : block_(block), data_(data), size_(size) {
    refill();
  }
  bool lock() override { return true; }
  void unlock() override {}
  bool waitForPeer() override { return refill(); }
  void signalPeer() override {}
  bool linkOpen() override { return true; }

 private:
  bool refill() {
    if (used_ >= size_) return false;
    const size_t n = std::min(sizeof block_, size_ - used_);
    std::memset(&block_, 0, sizeof block_);
    std::memcpy(&block_, data_ + used_, n);
    used_ += n;
    return true;
  }
  StreamBlock& block_;
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StreamBlock block;
  FuzzPeer peer(block, data, size);
  uint8_t opening[kHandshakeSize];
  if (!streamRead(block, peer, opening, sizeof opening)) return 0;
  std::vector<uint8_t> packet;
  for (int i = 0; i < 64; ++i) {
    if (readPacket(block, peer, packet) != PacketStatus::Complete) break;
    if (packet.size() < static_cast<size_t>(kHeaderSize)) __builtin_trap();
  }
  return 0;
}
