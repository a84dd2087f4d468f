/*
 * Threads the free indexes of the pool into a linked list kept inside next_, where 0 marks the
 * end, so taking or returning an index only moves freeHead_. inUse_ runs beside it, which lets
 * Free turn away an index that is already back. init has to run before Alloc, which answers 0
 * while the vectors are empty.
 */
#include "foundation/freelist.h"

#include <cmath>

namespace zantro {

void cNode::init(int32_t initialCount, float growthFactor) {
  if (initialCount < 1) initialCount = 1;
  if (initialCount > kMaxFreeListCapacity) initialCount = kMaxFreeListCapacity;
  next_.assign(static_cast<size_t>(initialCount) + 1, 0);
  inUse_.assign(static_cast<size_t>(initialCount) + 1, false);
  // The last slot keeps the 0 from assign as the end mark: a count of 3 links 1, 2, 3, 0.
  for (int32_t k = 1; k < initialCount; ++k) next_[static_cast<size_t>(k)] = k + 1;
  freeHead_ = 1;
  growth_ = growthFactor;
}

int32_t cNode::Alloc() {
  if (next_.empty()) return 0;
  if (freeHead_ == 0) {
    int32_t old = capacity();
    if (old >= kMaxFreeListCapacity) return 0;
    // Capacity 10 with factor 1.25 gives 12.5, rounded to the even 12.
    double grown = std::nearbyint(static_cast<double>(old) * growth_);
    // A factor too small to add a slot (1.0, or below) still grows the pool by one.
    int32_t fresh = (std::isfinite(grown) && grown > old) ? static_cast<int32_t>(std::fmin(grown, kMaxFreeListCapacity))
                                                          : old + 1;
    next_.resize(static_cast<size_t>(fresh) + 1, 0);
    inUse_.resize(static_cast<size_t>(fresh) + 1, false);
    for (int32_t k = old + 1; k < fresh; ++k) next_[static_cast<size_t>(k)] = k + 1;
    next_[static_cast<size_t>(fresh)] = 0;
    // The list was empty here, so moving the head to the first new slot loses no index.
    freeHead_ = old + 1;
  }
  int32_t taken = freeHead_;
  freeHead_ = next_[static_cast<size_t>(taken)];
  inUse_[static_cast<size_t>(taken)] = true;
  return taken;
}

bool cNode::Free(int32_t i) {
  // Before init capacity() is -1, so the range test fails before inUse_ is read.
  if (i < 1 || i > capacity() || !inUse_[static_cast<size_t>(i)]) return false;
  next_[static_cast<size_t>(i)] = freeHead_;
  freeHead_ = i;
  inUse_[static_cast<size_t>(i)] = false;
  return true;
}

}  // namespace zantro
