// The list box's selection and input: clicks, drags, keys and the selection members, routed as the
// control has always routed them (keyboard moves go through the click handler with button 999).
#include "listbox/brevlinbox.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "listbox/boxdetail.h"

namespace zantro::listbox {

using namespace detail;

// ---------------------------------------------------------------------------------------------------------
// Selection

void BrevlinBox::setListIndex(int32_t value) {
  // Makes one row current: it scrolls the row into view, reduces the selection to it and announces
  // the change. mAnchor stays where the last click left it, so a later Shift click still extends
  // from there.
  mListIndex = value;
  scrollIntoView(value);
  mSelection = {value};
  emit PropertyChanged(QStringLiteral("ListIndex"));
  const int32_t count = ListCount();
  // The upper bound is applied first so that an empty list ends at 0: with a count of 0 the index
  // becomes -1 here and 0 on the next line.
  if (mListIndex > count - 1) mListIndex = count - 1;
  if (mListIndex < 0) mListIndex = 0;
  Redraw();
  emit SelChange();
}

// An empty list still keeps 0 in mListIndex after Redraw, so callers learn of "no row" only
// through the -1 returned here.
int32_t BrevlinBox::ListIndex() const { return mItems.isEmpty() ? -1 : mListIndex; }

// Falls back to the current row instead of emptying the selection, and emits no SelChange.
void BrevlinBox::ClearSelection() {
  mSelection = {mListIndex};
  Redraw();
}

// Rows are appended in ascending order, so OrderSelection is not needed before painting. The
// current row and the anchor are left alone.
void BrevlinBox::SelectAll() {
  mSelection.clear();
  for (int32_t i = 0; i < ListCount(); ++i) mSelection.append(i);
  Redraw();
}

// Moves the top row only as far as needed and leaves the picture to the caller: syncScrollBar just
// schedules a paint of the old mSurface, so a Redraw has to follow.
void BrevlinBox::scrollIntoView(int32_t v) {
  constexpr int bar = ScrollBarService::kVertical;
  if (!mScroll.visible(bar) || mRowHeight <= 0) return;
  const int32_t top = topIndex();
  if (v < top) {
    mScroll.setValue(bar, v);
  } else if (int64_t{v} >= int64_t{top} + innerHeight() / mRowHeight) {
    // Puts v in the last full row. With top 10 and 5 visible rows, v = 15 is the first row
    // outside, and the new top is 15 - 5 + 1 = 11.
    mScroll.setValue(bar, v - mVisibleRows + 1);
  }
  syncScrollBar();
}

// Moves mListIndex only, without selecting or drawing. A false result means that a lay outside the
// list and the index was set to the nearest end; on an empty list any a from 0 up stores -1.
bool BrevlinBox::SelectIndexAt(int32_t a) {
  const int32_t count = ListCount();
  if (a > count - 1) {
    mListIndex = count - 1;
    return false;
  }
  if (a < 0) {
    mListIndex = 0;
    return false;
  }
  mListIndex = a;
  return true;
}

// paintRow finds selected rows by binary search, so call this after appending out of order and
// before the next Redraw.
void BrevlinBox::OrderSelection() {
  // The control uses the selection as a set; keeping it ascending makes SelItem enumerate in item order.
  std::sort(mSelection.begin(), mSelection.end());
}

// Rebuilds the selection as every row between the anchor and the current row, both included, in
// either direction: anchor 7 and index 4 give 4, 5, 6, 7. The anchor itself is not moved, so the
// next call can shrink or turn the range.
void BrevlinBox::selectRange() {
  mSelection.clear();
  const int32_t from = std::min(mAnchor, mListIndex);
  const int32_t to = std::max(mAnchor, mListIndex);
  for (int32_t i = std::max(from, 0); i <= to; ++i) mSelection.append(i);
  OrderSelection();
}

// Lets waiting events run, for about waitMs when that is positive. Their handlers may delete the
// box, so a false result means the caller must return without touching any member.
bool BrevlinBox::pumpMessages(int waitMs) {
  const QPointer<BrevlinBox> self(this);
  if (waitMs > 0) {
    QEventLoop loop;
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
  } else {
    QCoreApplication::processEvents();
  }
  return !self.isNull();
}

// Shared by mouse and keyboard. With kKeyboardButton x carries the target row itself and y is
// ignored; otherwise x and y are pixels inside innerRect.
void BrevlinBox::handleMouseDown(short button, short shift, double x, double y, Qt::KeyboardModifiers keys) {
  const int32_t count = ListCount();
  if (mListIndex < 0 || mListIndex > count - 1) return;
  // A surface lower than one row has no rows to click.
  if (mVisibleRows <= 0) return;
  double next = x;
  if (button != kKeyboardButton) {
    const double pitch = rowPitch();
    // A press below the last item of a short list changes nothing: with 3 items and a pitch of 21,
    // y = 70 gives 3.33 and returns.
    if (y / pitch >= count) return;
    next = std::floor(y / pitch) + topIndex();
  }
  mListIndex = roundEven(next);
  const bool ctrl = keys & Qt::ControlModifier;
  const bool shiftDown = keys & Qt::ShiftModifier;
  if (button == 1 && ctrl && mMultiSelect) {
    const qsizetype at = mSelection.indexOf(mListIndex);
    // Ctrl toggles the row. Removing the last selected one leaves the selection empty while
    // mListIndex still points at the row.
    if (at >= 0) {
      mSelection.removeAt(at);
    } else {
      mSelection.append(mListIndex);
      OrderSelection();
    }
    mAnchor = mListIndex;
  } else if (shiftDown && mMultiSelect) {
    // The anchor is deliberately not set in this branch, since it is the fixed end of the range.
    selectRange();
  } else {
    mAnchor = mListIndex;
    mSelection = {mListIndex};
  }
  // Events handled here can destroy the box, hence the return before anything else is used.
  if (!pumpMessages()) return;
  Redraw();
  emit SelChange();
  emit MouseDown(button, shift, static_cast<float>(x), static_cast<float>(y));
}

// Works out the target row in 64 bits, limits it to the list and hands it to handleMouseDown, so
// Shift with a key extends the range just as a Shift click does.
void BrevlinBox::handleKeyDown(int keyCode, Qt::KeyboardModifiers keys) {
  const int32_t count = ListCount();
  int64_t next = 0;
  switch (keyCode) {
    case VK_UP:
      next = int64_t{mListIndex} - 1;
      break;
    case VK_DOWN:
      next = int64_t{mListIndex} + 1;
      break;
    case VK_END:
      next = count - 1;
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_NEXT:
      next = int64_t{mListIndex} + mVisibleRows;
      break;
    case VK_PRIOR:
      next = int64_t{mListIndex} - mVisibleRows;
      break;
    default:
      return;
  }
  // The lower bound is applied last, so an empty list gives 0 and not -1. Page up from row 3 with
  // 5 visible rows gives -2, which becomes 0.
  next = std::max<int64_t>(std::min<int64_t>(next, count - 1), 0);
  if (next == mListIndex) return;
  // Scrolling has to come first, because handleMouseDown redraws but never scrolls.
  scrollIntoView(static_cast<int32_t>(next));
  handleMouseDown(kKeyboardButton, 0, static_cast<double>(next), 0, keys);
}

void BrevlinBox::handleMouseUp(short button, short shift, double x, double y) {
  if (mListIndex < 0 || mListIndex > ListCount() - 1) return;
  // Range drags in handleMouseMove redraw without emitting SelChange, so in multi-select mode it
  // is announced on release.
  if (mMultiSelect) emit SelChange();
  emit MouseUp(button, shift, static_cast<float>(x), static_cast<float>(y));
}

void BrevlinBox::handleMouseMove(short button, short shift, double x, double y, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers keys) {
  constexpr int bar = ScrollBarService::kVertical;
  const QPointer<BrevlinBox> self(this);
  // Kept as a member because the loop below pumps events: a nested move event updates it, and that
  // is how the loop learns that the pointer has come back.
  mPointerInsideY = y >= 0 && y <= innerHeight();
  if (mVisibleRows > 0) {
    // Zero-based row under the pointer, negative above the list: y = -5 with a pitch of 20 gives
    // -1. ShowCompleteText counts from 1.
    const int32_t r = static_cast<int32_t>(std::floor(y / rowPitch()));
    ShowCompleteText(r + 1);
    const bool leftDown = buttons & Qt::LeftButton;
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shiftDown = keys & Qt::ShiftModifier;
    if (leftDown && mMultiSelect && !ctrl && !shiftDown) {
      const int64_t next = int64_t{r} + topIndex();
      // Nothing is redrawn and no MouseMove is emitted while the drag stays on the same row or
      // leaves the list.
      if (!SelectIndexAt(static_cast<int32_t>(std::clamp<int64_t>(next, -1, std::numeric_limits<int32_t>::max()))) ||
          mListIndex == mLastMoveIndex)
        return;
      if (mScroll.visible(bar)) {
        if (mListIndex < topIndex()) {
          mScroll.setValue(bar, topIndex() - 1);
        } else if (mListIndex >= topIndex() + innerHeight() / mRowHeight) {
          mScroll.setValue(bar, topIndex() + 1);
        }
        syncScrollBar();
      }
      selectRange();
      Redraw();
    }
    // While the button is held with the pointer above or below the list, each pass moves one row on and
    // scrolls it into view.
    bool held = leftDown;
    // topIndex is read anew in each pass, so a fixed y still advances: with top 10 and the pointer
    // one row above, row 9 is selected and becomes the top, then row 8. Past either end
    // SelectIndexAt returns false and the method ends.
    while (held && !mMultiSelect) {
      const double next = std::floor(y / rowPitch()) + topIndex();
      if (!SelectIndexAt(roundEven(next))) return;
      if (mListIndex >= ListCount() || mListIndex < 0) break;
      if (mListIndex != mLastMoveIndex) {
        mLastMoveIndex = mListIndex;
        mSelection = {mListIndex};
        scrollIntoView(mListIndex);
        Redraw();
        emit SelChange();
      }
      // Inside the list one pass is enough; outside, the 30 ms wait sets the scrolling speed.
      if (!pumpMessages(mPointerInsideY ? 0 : 30)) return;
      if (mPointerInsideY) break;
      // The buttons argument belongs to the event that started the loop, so the release has to be
      // read from the application.
      held = QGuiApplication::mouseButtons() & Qt::LeftButton;
    }
  }
  if (self.isNull()) return;
  mLastMoveIndex = mListIndex;
  emit MouseMove(button, shift, static_cast<float>(x), static_cast<float>(y));
}

// ---------------------------------------------------------------------------------------------------------
// Input events

void BrevlinBox::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (flatBarShown() && scrollBarRect().contains(pos)) {
    if (event->button() == Qt::LeftButton) flatBarPress(pos);
    return;
  }
  const QRect inner = innerRect();
  if (!inner.contains(pos)) return;
  // Remembered so that moves and the release still reach the list after the pointer has left it.
  mPressInList = true;
  handleMouseDown(vbButton(event->button()), vbShift(event->modifiers()), pos.x() - inner.x(), pos.y() - inner.y(),
                  event->modifiers());
}

void BrevlinBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (mFlatPressed == 5) {
    flatBarDrag(pos);
    return;
  }
  const QRect inner = innerRect();
  if (!mPressInList && !inner.contains(pos)) return;
  // Raises MouseEnter on the first move after a leave.
  hookMessage(WM_MOUSEMOVE, 0);
  // A mask of all held buttons, unlike the single button of a press: left and right together give
  // 3.
  short button = 0;
  if (event->buttons() & Qt::LeftButton) button |= 1;
  if (event->buttons() & Qt::RightButton) button |= 2;
  if (event->buttons() & Qt::MiddleButton) button |= 4;
  handleMouseMove(button, vbShift(event->modifiers()), pos.x() - inner.x(), pos.y() - inner.y(), event->buttons(),
                  event->modifiers());
}

void BrevlinBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (mFlatPressed != 0) {
    const bool thumb = mFlatPressed == 5;
    mFlatPressed = 0;
    mFlatRepeat->stop();
    // zSubclass_Proc has no case for this code or SB_ENDSCROLL, so the position stays where the
    // last drag step put it.
    if (thumb) hookMessage(WM_VSCROLL, SB_THUMBPOSITION);
    hookMessage(WM_VSCROLL, SB_ENDSCROLL);
    update();
    return;
  }
  if (!mPressInList) return;
  mPressInList = false;
  const QRect inner = innerRect();
  // A MouseUp handler may delete the box, so it is checked before MouseClick is emitted.
  const QPointer<BrevlinBox> self(this);
  handleMouseUp(vbButton(event->button()), vbShift(event->modifiers()), pos.x() - inner.x(), pos.y() - inner.y());
  if (!self.isNull() && event->button() == Qt::LeftButton && inner.contains(pos)) emit MouseClick();
}

void BrevlinBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Qt sends the second press of a quick pair as a double click, so without this branch fast
  // clicks on the flat bar would lose every other step.
  if (flatBarShown() && scrollBarRect().contains(pos)) {
    if (event->button() == Qt::LeftButton) flatBarPress(pos);
    return;
  }
  if (!innerRect().contains(pos)) return;
  mPressInList = true;
  emit DbClick();
}

void BrevlinBox::keyPressEvent(QKeyEvent* event) {
  const int key = virtualKey(event->key());
  if (key == 0) {
    // Keys the list has no use for go to the base class, which leaves them to the parent widget.
    QWidget::keyPressEvent(event);
    return;
  }
  handleKeyDown(key, event->modifiers());
}

void BrevlinBox::focusInEvent(QFocusEvent*) { mHasFocus = true; }

void BrevlinBox::focusOutEvent(QFocusEvent*) {
  mHasFocus = false;
  // The XP selection colours and the icon's focus frame depend on mHasFocus, so the surface has to
  // be rebuilt.
  Redraw();
}

void BrevlinBox::leaveEvent(QEvent*) {
  hookMessage(WM_MOUSELEAVE, 0);
}

}  // namespace zantro::listbox
