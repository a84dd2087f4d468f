#pragma once
// The threads a build may use for work whose result does not depend on the order it is done in (each
// item writes only its own slot; whatever is shared is read, not changed). The build's answer is the
// same, byte for byte, with one thread or many: the caller puts the items' results together in order.
#include <cstddef>
#include <functional>

namespace zantro {

// The threads a build uses, the caller's included: what setBuildThreads chose, else the processors of
// the machine up to four (beyond that the work items of a build are too short to gain).
int buildThreads();
// 1 runs every item on the calling thread; values below 1 restore the default.
void setBuildThreads(int count);

// Runs work(i) once for every i in [0, count) on up to buildThreads() threads, the caller's included,
// and returns when every item is done. Items are handed out in order, so a caller that waits for the
// whole range sees them all. An exception thrown by an item is thrown again in the caller once the
// others are done (the lowest item's, when several throw). Not reentrant: work must not call it.
// Fewer than `minimumItems` items run on the calling thread alone (threads cost more than short work).
void parallelFor(size_t count, const std::function<void(size_t)>& work, size_t minimumItems = 2);

}  // namespace zantro
