#pragma once
// The list box's scroll-bar service: the platform's scroll information of each bar (range, page,
// position, track position) with the platform's range rules, and the control's own Min/Max/LargeChange
// arithmetic on top. It holds numbers only; the control shows them on a QScrollBar or on its flat bar.

#include <array>
#include <cstdint>

namespace zantro::listbox {

// The platform's scroll information of one bar.
struct ScrollInfo {
  int32_t min = 0;
  int32_t max = 100;  // a window's bar starts with the range 0..100
  int32_t page = 0;
  int32_t pos = 0;
  int32_t trackPos = 0;
};

class ScrollBarService {
 public:
  // Parts of a ScrollInfo a set writes, as the platform's masks.
  enum Mask : uint32_t { kRange = 0x1, kPage = 0x2, kPos = 0x4 };
  static constexpr int kHorizontal = 0;
  static constexpr int kVertical = 1;

  // The stored visibility of the bar.
  bool visible(int bar) const { return bars_[index(bar)].visible; }
  // Stores the visibility the bar is shown with.
  void setVisible(int bar, bool v) { bars_[index(bar)].visible = v; }
  // Whether the bar's arrows and thumb take input.
  bool enabled(int bar) const { return bars_[index(bar)].enabled; }
  // Enables or disables both arrows of the bar.
  void setEnabled(int bar, bool v) { bars_[index(bar)].enabled = v; }
  // nMin of the bar.
  int32_t min(int bar) const { return info(bar).min; }
  // nMax as stored, page not subtracted.
  int32_t max(int bar) const { return info(bar).max; }
  // nMin = Min, nMax = v + LargeChange.
  void setMax(int bar, int32_t v);
  // nPos.
  int32_t value(int bar) const { return info(bar).pos; }
  // nPos = v when it differs; kept within the range.
  void setValue(int bar, int32_t v);
  // nPage.
  int32_t largeChange(int bar) const { return info(bar).page; }
  // nMax = nMax - nPage + v and nPage = v, so the highest position moves with the page.
  void setLargeChange(int bar, int32_t v);
  // The line step.
  int32_t smallChange(int bar) const { return bars_[index(bar)].smallChange; }
  // Stores the line step.
  void setSmallChange(int bar, int32_t v) { bars_[index(bar)].smallChange = v; }
  // nTrackPos, the thumb's place while it is dragged.
  int32_t trackPosition(int bar) const { return info(bar).trackPos; }
  // Records where a dragged thumb is.
  void setTrackPosition(int bar, int32_t v) { bars_[index(bar)].info.trackPos = v; }
  // The highest position the platform allows: nMax - max(nPage - 1, 0), never below nMin.
  int32_t highestPosition(int bar) const;
  // The whole scroll information of the bar.
  const ScrollInfo& info(int bar) const { return bars_[index(bar)].info; }
  // Writes the masked parts of `in` under the platform's rules: the page within 0..range + 1, the
  // position within nMin..highestPosition.
  void setInfo(int bar, uint32_t mask, const ScrollInfo& in);

  // True: standard bars; false: flat bars.
  bool regularMode() const { return regularMode_; }
  // Chooses the bar kind for the next attachment.
  void setRegularMode(bool v) { regularMode_ = v; }
  // Whether the service serves the control window.
  bool attached() const { return attached_; }
  // Serves the control window (detaching first).
  void attach() { detach(); attached_ = true; }
  // Stops serving the window.
  void detach() { attached_ = false; }

 private:
  struct Bar {
    ScrollInfo info;
    int32_t smallChange = 0;
    bool visible = false;
    bool enabled = true;
  };
  static int index(int bar) { return bar == kHorizontal ? 0 : 1; }

  std::array<Bar, 2> bars_;
  bool regularMode_ = true;
  bool attached_ = false;
};

}  // namespace zantro::listbox
