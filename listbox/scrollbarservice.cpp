/*
 * Keeps each bar's range, page and position consistent. The setters copy the stored info, change
 * their own fields and hand the copy to setInfo with a mask, which clamps the page first and the
 * position last.
 */
#include "listbox/scrollbarservice.h"

#include <algorithm>

namespace zantro::listbox {

int32_t ScrollBarService::highestPosition(int bar) const {
  const ScrollInfo& si = info(bar);
  return std::max(si.min, si.max - std::max(si.page - 1, 0));
}

void ScrollBarService::setInfo(int bar, uint32_t mask, const ScrollInfo& in) {
  ScrollInfo& si = bars_[index(bar)].info;
  if (mask & kRange) {
    si.min = in.min;
    si.max = in.max;
  }
  if (mask & kPage) si.page = in.page;
  if (mask & kPos) si.pos = in.pos;
  // The page never exceeds the range, and the position stays where a full page still fits.
  const int64_t span = std::max<int64_t>(int64_t{si.max} - si.min + 1, 0);
  si.page = static_cast<int32_t>(std::clamp<int64_t>(si.page, 0, span));
  // Must follow the page clamp, because highestPosition reads the page: range 0..18 with page 5
  // caps the position at 14.
  si.pos = std::clamp(si.pos, si.min, highestPosition(bar));
}

void ScrollBarService::setMax(int bar, int32_t v) {
  ScrollInfo si = info(bar);
  si.min = min(bar);
  // With page 5, v = 13 stores 18, so the highest position becomes 14, one above v.
  si.max = v + largeChange(bar);
  setInfo(bar, kRange, si);
}

void ScrollBarService::setValue(int bar, int32_t v) {
  if (v == value(bar)) return;
  ScrollInfo si = info(bar);
  si.pos = v;
  setInfo(bar, kPos, si);
}

void ScrollBarService::setLargeChange(int bar, int32_t v) {
  ScrollInfo si = info(bar);
  si.max = si.max - si.page + v;
  si.page = v;
  setInfo(bar, kRange | kPage, si);
}

}  // namespace zantro::listbox
