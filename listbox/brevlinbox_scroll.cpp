// The list box's vertical bar: its configuration by Refresh, the scroll and wheel handler, the
// standard bar's actions and the flat bar the control draws itself.
#include "listbox/brevlinbox.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "listbox/boxdetail.h"

namespace zantro::listbox {

using namespace detail;

// ---------------------------------------------------------------------------------------------------------
// Refresh and the vertical bar

void BrevlinBox::Refresh() {
  // Brings everything in line after a change of items, size or row height. The order matters: the
  // bar is set up from mVisibleRows, and the items must be sorted before they are drawn. Showing
  // the bar takes width but no height, so the row count stays valid.
  mVisibleRows = mRowHeight > 0 ? innerHeight() / mRowHeight : 0;
  configureVerticalBar();
  sortItems();
  Redraw();
}

// Sets up the bar from the item count and the full rows that fit, and ends by passing the result
// to the widget. It doesn't redraw the rows; Refresh does that afterwards.
void BrevlinBox::configureVerticalBar() {
  constexpr int bar = ScrollBarService::kVertical;
  const int32_t count = ListCount();
  if (mVisibleRows < count) {
    setBarVisible(bar, true);
    mScroll.setEnabled(bar, true);
    mScroll.setMax(bar, count - mVisibleRows);
    // With the page of 5 this leaves nMax = count - rows + 4: the last position shows the last item in
    // the last full row.
    mScroll.setMax(bar, mScroll.max(bar) - 6);
    mScroll.setSmallChange(bar, 1);
    mScroll.setLargeChange(bar, 5);
  } else {
    // All rows fit, so the list returns to its first item; otherwise a list that has become
    // shorter could stay scrolled.
    mScroll.setValue(bar, 0);
    mScroll.setSmallChange(bar, 1);
    mScroll.setLargeChange(bar, 5);
    // With automatic hiding the bar disappears; without it the bar stays visible but disabled. A
    // hidden bar counts as enabled, and the line and wheel steps are then held back by the
    // visibility test in zSubclass_Proc.
    setBarVisible(bar, !mAutoHideScrollBars);
    mScroll.setEnabled(bar, mAutoHideScrollBars);
  }
  syncScrollBar();
}

void BrevlinBox::setBarVisible(int bar, bool v) {
  // Ends early when nothing changes, which saves a layout on each Refresh. A real change alters
  // innerWidth, so the surface has to be redrawn afterwards.
  if (mScroll.visible(bar) == v) return;
  mScroll.setVisible(bar, v);
  layoutChildren();
}

// The bar's position is the index of the first item shown. There is no second copy of it, so
// moving the bar is what scrolls the list.
int32_t BrevlinBox::topIndex() const { return mScroll.value(ScrollBarService::kVertical); }

// Exactly one of the two bars is shown while the bar is visible: this one, or the widget that
// syncScrollBar shows in regular mode.
bool BrevlinBox::flatBarShown() const {
  return !mScroll.regularMode() && mScroll.visible(ScrollBarService::kVertical);
}

// Copies the state in mScroll to the widget, never the other way round. Call it after each change
// to mScroll, or the bar shows an old position.
void BrevlinBox::syncScrollBar() {
  constexpr int bar = ScrollBarService::kVertical;
  const ScrollInfo& si = mScroll.info(bar);
  {
    // Setting range and value would otherwise emit the widget's change signals for a change that
    // didn't come from the user.
    const QSignalBlocker block(mBar);
    mBar->setRange(si.min, mScroll.highestPosition(bar));
    mBar->setPageStep(si.page);
    mBar->setSingleStep(std::max(1, mScroll.smallChange(bar)));
    mBar->setValue(si.pos);
    mBar->setEnabled(mScroll.enabled(bar));
  }
  mBar->setVisible(mScroll.regularMode() && mScroll.visible(bar));
  // The flat bar is drawn in paintEvent, so it needs a repaint to follow the new position.
  update();
}

void BrevlinBox::layoutChildren() {
  if (mBar) mBar->setGeometry(scrollBarRect());
  update();
}

// Wraps an input event as a window message, so that the flat bar, the standard bar, the wheel and
// mouse tracking share one handler. The handled flag and the result are not used.
void BrevlinBox::hookMessage(int32_t uMsg, int32_t wParam) {
  // The hook is only installed in a running container: a control on a design surface neither scrolls
  // nor tracks the mouse.
  if (!mUserMode) return;
  bool handled = false;
  int32_t result = 0;
  zSubclass_Proc(true, handled, result, 0, uMsg, wParam, 0);
}

// Translates a Qt slider action into a scroll code and ignores actions that have no entry in the
// table. The slider is set back from mScroll at the end, which also undoes the user's move when
// hookMessage does nothing on a design surface.
void BrevlinBox::onScrollBarAction(int action) {
  constexpr int bar = ScrollBarService::kVertical;
  const auto* entry = std::find_if(std::begin(kBarActions), std::end(kBarActions),
                                   [action](const auto& e) { return e.first == action; });
  if (entry == std::end(kBarActions)) return;
  const int32_t code = entry->second;
  // SB_THUMBTRACK reads its target from here, so it has to be stored before the message is sent.
  mScroll.setTrackPosition(bar, mBar->sliderPosition());
  hookMessage(WM_VSCROLL, code);
  // The service decides the position; the bar only shows it.
  mBar->setSliderPosition(mScroll.value(bar));
}

// Handles scrolling first, then the mouse state and the tip. A scroll message turns into at most
// one new position, and the rows are redrawn only if the vertical one really changed.
void BrevlinBox::zSubclass_Proc(bool bBefore, bool& bHandled, int32_t& lReturn, int32_t lng_hWnd, int32_t uMsg,
                                int32_t wParam, int32_t lParam) {
  const int32_t old = mScroll.value(ScrollBarService::kVertical);
  if (uMsg == WM_HSCROLL || uMsg == WM_VSCROLL || uMsg == WM_MOUSEWHEEL) {
    int bar = uMsg == WM_HSCROLL ? ScrollBarService::kHorizontal : ScrollBarService::kVertical;
    int32_t code = wParam & 0xFFFF;
    if (uMsg == WM_MOUSEWHEEL) {
      bar = (wParam & 0xFFFF) & MK_CONTROL ? ScrollBarService::kHorizontal : ScrollBarService::kVertical;
      // The upper half of wParam is a signed distance, of which only the sign counts: 120 is one
      // step up and -120 one step down, whatever the size.
      const auto distance = static_cast<int16_t>(static_cast<uint32_t>(wParam) >> 16);
      code = distance < 0 ? SB_LINEDOWN : SB_LINEUP;
    }
    // A disabled bar (all rows fit) keeps its position: its range is left over from a longer list, and
    // moving it would scroll items out of a list that has room for all of them.
    if (mScroll.enabled(bar)) {
      const int64_t value = mScroll.value(bar);
      std::optional<int64_t> next;
      // Line steps stop at the ends of the range here. Page steps are only kept within 32 bits
      // before they go to setValue. A code without a case leaves next empty, so the position isn't
      // touched.
      switch (code) {
        case SB_LINEUP:
          if (mScroll.visible(bar)) next = std::max<int64_t>(value - mScroll.smallChange(bar), mScroll.min(bar));
          break;
        case SB_LINEDOWN:
          if (mScroll.visible(bar)) next = std::min<int64_t>(value + mScroll.smallChange(bar), mScroll.max(bar));
          break;
        case SB_PAGEUP:
          next = value - mScroll.largeChange(bar);
          break;
        case SB_PAGEDOWN:
          next = value + mScroll.largeChange(bar);
          break;
        case SB_THUMBTRACK:
          next = mScroll.trackPosition(bar);
          break;
        case SB_TOP:
          next = mScroll.min(bar);
          break;
        case SB_BOTTOM:
          next = mScroll.max(bar);
          break;
        default:
          break;
      }
      if (next) {
        mScroll.setValue(bar, static_cast<int32_t>(std::clamp<int64_t>(*next, std::numeric_limits<int32_t>::min(),
                                                                       std::numeric_limits<int32_t>::max())));
        syncScrollBar();
      }
    }
    if (mScroll.value(ScrollBarService::kVertical) != old) Redraw();
  }
  switch (uMsg) {
    case WM_MOUSEMOVE:
      // Moves arrive constantly, so the flag limits MouseEnter to the first one after a leave.
      if (!mMouseInside) {
        mMouseInside = true;
        emit MouseEnter();
      }
      break;
    case WM_MOUSEWHEEL:
      // The text under the pointer changes with scrolling, so the tip would show the wrong item.
      hideTip();
      break;
    case WM_MOUSELEAVE:
      // The state is settled before the signal, so a handler already finds the pointer outside and
      // the tip hidden.
      mMouseInside = false;
      hideTip();
      emit MouseLeave();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------
// The flat scroll bar, drawn by the control

struct BrevlinBox::FlatBarParts {
  // The two arrows and the track fill the bar from end to end, and the thumb lies on the track. A
  // part left empty doesn't exist at the moment.
  QRect bar, up, down, track, thumb;
};

// Computed afresh from mScroll at each call. Drawing, pressing and dragging all use it, so what is
// drawn is also what is hit.
BrevlinBox::FlatBarParts BrevlinBox::flatBarParts() const {
  constexpr int barIndex = ScrollBarService::kVertical;
  FlatBarParts parts;
  parts.bar = scrollBarRect();
  if (parts.bar.isEmpty()) return parts;
  // On a very low bar the arrows shrink to half its height each, so they don't overlap.
  const int arrow = std::min(kScrollBarWidth, parts.bar.height() / 2);
  parts.up = QRect(parts.bar.x(), parts.bar.y(), parts.bar.width(), arrow);
  parts.down = QRect(parts.bar.x(), parts.bar.bottom() - arrow + 1, parts.bar.width(), arrow);
  // QRect's bottom() is the last row inside, hence the -1: a bar 100 high with arrows of 16 has
  // them at 0 to 15 and 84 to 99, which leaves a track of 68 from 16 on.
  parts.track = QRect(parts.bar.x(), parts.up.bottom() + 1, parts.bar.width(), parts.down.top() - parts.up.bottom() - 1);
  const ScrollInfo& si = mScroll.info(barIndex);
  const int64_t range = int64_t{si.max} - si.min + 1;
  // A disabled bar or one without a track keeps its arrows but has no thumb.
  if (!mScroll.enabled(barIndex) || range <= 0 || parts.track.height() <= 0) return parts;
  const int trackLength = parts.track.height();
  // The thumb takes the page's share of the range: a track of 68, a page of 5 and a range of 20
  // give 17. Long lists would make it too small to grab, so the next line keeps it at 8 or more.
  int thumbLength = si.page > 0 ? static_cast<int>(int64_t{trackLength} * si.page / range) : kScrollBarWidth;
  thumbLength = std::max(thumbLength, 8);
  if (thumbLength > trackLength) return parts;
  const int64_t span = int64_t{mScroll.highestPosition(barIndex)} - si.min;
  // Spreads the positions over the room the thumb leaves: position 5 of a span of 15 with 68 - 17
  // = 51 pixels of room gives 17. flatBarDrag does the reverse.
  const int offset = span > 0 ? static_cast<int>((int64_t{si.pos} - si.min) * (trackLength - thumbLength) / span) : 0;
  parts.thumb = QRect(parts.track.x(), parts.track.y() + offset, parts.track.width(), thumbLength);
  return parts;
}

void BrevlinBox::drawFlatScrollBar(QPainter& p) const {
  const FlatBarParts parts = flatBarParts();
  if (parts.bar.isEmpty()) return;
  const bool enabled = mScroll.enabled(ScrollBarService::kVertical);
  const QColor face = qcolor(kSysButtonFace);
  const QColor shadow = qcolor(kSysButtonShadow);
  const QColor glyph = enabled ? qcolor(kSysButtonText) : qcolor(kSysGrayText);
  p.save();
  p.fillRect(parts.bar, qcolor(BlendColor(kSysButtonFace, kWhite, 128)));
  auto button = [&](const QRect& r, bool pointsUp, bool pressed) {
    p.fillRect(r, pressed ? shadow : face);
    p.setPen(shadow);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int cx = r.center().x();
    const int cy = r.center().y();
    QPolygon triangle;
    if (pointsUp)
      triangle << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 2);
    else
      triangle << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? face : glyph);
    p.drawPolygon(triangle);
    // Without this the outlines drawn next, of the other arrow and the thumb, would be filled with
    // the glyph's colour.
    p.setBrush(Qt::NoBrush);
  };
  button(parts.up, true, mFlatPressed == 1);
  button(parts.down, false, mFlatPressed == 2);
  if (!parts.thumb.isEmpty()) {
    p.fillRect(parts.thumb, mFlatPressed == 5 ? shadow : face);
    p.setPen(shadow);
    p.drawRect(parts.thumb.adjusted(0, 0, -1, -1));
  }
  p.restore();
}

// Records in mFlatPressed what was hit: 1 and 2 are the arrows, 3 and 4 the track above and below
// the thumb, 5 the thumb. 0 means that nothing is held; mouseReleaseEvent sets it back.
void BrevlinBox::flatBarPress(const QPoint& pos) {
  if (!mScroll.enabled(ScrollBarService::kVertical)) return;
  const FlatBarParts parts = flatBarParts();
  mFlatPressPos = pos;
  if (parts.up.contains(pos)) {
    mFlatPressed = 1;
  } else if (parts.down.contains(pos)) {
    mFlatPressed = 2;
  } else if (!parts.thumb.isEmpty() && parts.thumb.contains(pos)) {
    mFlatPressed = 5;
    // Keeps the point where the thumb was grabbed, so it doesn't jump to the pointer on the first
    // move.
    mFlatDragOffset = pos.y() - parts.thumb.top();
    // Starts from the current position, so flatBarDrag sends nothing until the thumb has moved by
    // at least one row.
    mScroll.setTrackPosition(ScrollBarService::kVertical, mScroll.value(ScrollBarService::kVertical));
    update();
    return;
  } else if (parts.track.contains(pos)) {
    mFlatPressed = parts.thumb.isEmpty() || pos.y() < parts.thumb.top() ? 3 : 4;
  } else {
    return;
  }
  // The first step comes at once. The timer must start after it, because flatBarRepeat shortens
  // the interval when it finds the timer running and the first pause of 350 ms would be lost.
  flatBarRepeat();
  mFlatRepeat->start(350);
}

void BrevlinBox::flatBarRepeat() {
  // Indexed by mFlatPressed. The -1 only fills place 0, which the test below keeps out.
  static constexpr int kCodes[] = {-1, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
  if (mFlatPressed < 1 || mFlatPressed > 4) {
    mFlatRepeat->stop();
    return;
  }
  // Paging stops once the thumb has reached the pointer.
  const FlatBarParts parts = flatBarParts();
  // Compares with the place of the press, not with where the pointer has moved since.
  if ((mFlatPressed == 3 || mFlatPressed == 4) && parts.thumb.contains(mFlatPressPos)) {
    mFlatRepeat->stop();
    return;
  }
  hookMessage(WM_VSCROLL, kCodes[mFlatPressed]);
  if (mFlatRepeat->isActive()) mFlatRepeat->setInterval(50);
  update();
}

void BrevlinBox::flatBarDrag(const QPoint& pos) {
  constexpr int bar = ScrollBarService::kVertical;
  const FlatBarParts parts = flatBarParts();
  if (parts.thumb.isEmpty()) return;
  const int room = parts.track.height() - parts.thumb.height();
  const int64_t span = int64_t{mScroll.highestPosition(bar)} - mScroll.min(bar);
  // Limited to the track, so dragging beyond it holds the thumb at the end.
  const int offset = std::clamp(pos.y() - mFlatDragOffset - parts.track.top(), 0, std::max(room, 0));
  // Turns pixels back into a position: offset 17 of 51 pixels of room with a span of 15 gives 5.
  // Without room the position stays at the minimum, which avoids a division by zero.
  const int32_t track = mScroll.min(bar) + (room > 0 ? roundEven(static_cast<double>(offset) * span / room) : 0);
  // Several pixels can mean the same position, so only a real change is sent on.
  if (track == mScroll.trackPosition(bar)) return;
  mScroll.setTrackPosition(bar, track);
  hookMessage(WM_VSCROLL, SB_THUMBTRACK);
  update();
}

// ---------------------------------------------------------------------------------------------------------
// Wheel

void BrevlinBox::wheelEvent(QWheelEvent* event) {
  // Packs the wheel event the way Windows does, distance in the upper half and keys in the lower,
  // since zSubclass_Proc takes it apart again. Purely horizontal turns are left out.
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  int32_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= 0x1;
  if (event->buttons() & Qt::RightButton) keys |= 0x2;
  if (event->modifiers() & Qt::ShiftModifier) keys |= 0x4;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  if (event->buttons() & Qt::MiddleButton) keys |= 0x10;
  // Going through an unsigned 16-bit value keeps the sign from spreading into other bits: -120
  // becomes 0xFF88 and is then shifted into the upper half alone.
  const auto distance = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(delta, -32768, 32767)));
  hookMessage(WM_MOUSEWHEEL, static_cast<int32_t>((uint32_t{distance} << 16) | keys));
  // Accepted even at the end of the list, so that a surrounding scroll area doesn't move in its
  // place.
  event->accept();
}

bool BrevlinBox::eventFilter(QObject* watched, QEvent* event) {
  // The wheel over the bar scrolls the list the same way as over the items.
  if (watched == mBar && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    // Returning true keeps the scroll bar from handling the wheel itself, which would move it a
    // second time.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zantro::listbox
