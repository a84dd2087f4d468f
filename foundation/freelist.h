#pragma once
// cNode: hands out small positive indexes and takes them back for reuse in constant time (the most
// recently freed index comes back first); the pool grows by a factor when it runs dry.
#include <cstdint>
#include <vector>

namespace zantro {

// The most indexes one pool holds.
constexpr int32_t kMaxFreeListCapacity = 0x3FFFFFFF;

class cNode {
 public:
  // A pool of 1..initialCount, all free; growthFactor scales the capacity when it runs dry.
  void init(int32_t initialCount, float growthFactor);
  // The first free index, growing the pool (by at least one) when none is free; 0 when the pool is
  // full or init was not called.
  int32_t Alloc();
  // Gives an index back; false (nothing changes) for an index outside the pool or not in use.
  bool Free(int32_t i);
  // The highest index of the pool.
  int32_t capacity() const { return static_cast<int32_t>(next_.size()) - 1; }

 private:
  std::vector<int32_t> next_;  // next_[k]: the free index after k; slot 0 unused
  std::vector<bool> inUse_;
  int32_t freeHead_ = 0;
  float growth_ = 2.0f;
};

}  // namespace zantro
