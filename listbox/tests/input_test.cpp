// Scroll bar arithmetic, mouse, wheel and keyboard input of the list box, judged by what the box
// reports and by the events it raises.

#include <QScrollBar>

#include <gtest/gtest.h>

#include "support.h"

namespace zantro::listbox::test {
namespace {

constexpr int kBar = ScrollBarService::kVertical;

// Sends a scroll code straight to the box's window procedure, so a test can scroll without a mouse
// or the QScrollBar. In the calls below 1 is a row down, 3 a page down, 6 the top and 7 the
// bottom; handled and result are ignored.
void scroll(BrevlinBox& box, int32_t code) {
  bool handled = false;
  int32_t result = 0;
  box.zSubclass_Proc(true, handled, result, 0, BrevlinBox::WM_VSCROLL, code, 0);
}

TEST(ListBoxScrollBar, twentyItemsInSixRowsScrollFromZeroToFourteenWithPageFive) {
  auto box = makeBox(120, 90, 20);
  ASSERT_EQ(box->visibleRows(), 6);
  const ScrollInfo& si = box->scrollInfo(kBar);
  EXPECT_EQ(si.min, 0);
  EXPECT_EQ(si.page, 5);
  // The stored maximum is not a reachable position: 18 - (5 - 1) = 14, which is also 20 items less
  // 6 rows. The QScrollBar below takes that highest position, 14, as its maximum.
  EXPECT_EQ(si.max, 18);
  auto* bar = box->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 14);
  EXPECT_EQ(bar->pageStep(), 5);

  // Dragging the thumb past the end shows items 14 to 19.
  bar->setSliderDown(true);
  bar->setSliderPosition(14);
  // Releasing the slider applies a position that is not yet the bar's value, so the checks hold
  // with or without slider tracking.
  bar->setSliderDown(false);
  EXPECT_EQ(box->topIndex(), 14);
  EXPECT_EQ(bar->value(), 14);
}

TEST(ListBoxScrollBar, scrollRequestsMoveByTheirStepsAndStayInRange) {
  struct Case {
    int32_t start;
    int32_t code;
    int32_t expected;
  };
  // Positions run from 0 to 14 and a page is 5 rows, so 12 + 5 = 17 stops at 14 and 7 - 5 gives 2.
  const Case cases[] = {
      {0, 1, 1},    // line down
      {3, 0, 2},    // line up
      {0, 0, 0},    // line up at the top
      {14, 1, 14},  // line down at the end
      {0, 3, 5},    // page down: the track below the thumb
      {12, 3, 14},  // page down stops at the end
      {7, 2, 2},    // page up
      {9, 6, 0},    // top
      {0, 7, 14},   // bottom: the highest position, not nMax
      {6, 4, 6},    // thumb position changes nothing
      {6, 8, 6},    // end scroll changes nothing
  };
  auto box = makeBox(120, 90, 20);
  for (const Case& c : cases) {
    // All cases share one box, which keeps its position between them. Each case therefore returns
    // to the top and walks down row by row to its start.
    scroll(*box, 6);
    for (int i = 0; i < c.start; ++i) scroll(*box, 1);
    // Stops the test if the walk went wrong, since the expected value only means something from
    // the right start.
    ASSERT_EQ(box->topIndex(), c.start);
    scroll(*box, c.code);
    EXPECT_EQ(box->topIndex(), c.expected) << "code " << c.code << " from " << c.start;
  }
}

TEST(ListBoxScrollBar, rowsThatAllFitShowADisabledBarOrNoneWithAutoHide) {
  auto box = makeBox(120, 90, 4);
  EXPECT_TRUE(box->scrollBarVisible(kBar));
  EXPECT_FALSE(box->scrollBarEnabled(kBar));
  EXPECT_FALSE(box->findChild<QScrollBar*>()->isEnabled());
  // A disabled bar still takes its width from the rows. Measured here so that the last check can
  // show that hiding the bar gives back exactly kScrollBarWidth pixels.
  const int widthWithBar = box->innerRect().width();

  box->setAutoHideScrollBars(true);
  EXPECT_FALSE(box->scrollBarVisible(kBar));
  EXPECT_FALSE(box->findChild<QScrollBar*>()->isVisible());
  EXPECT_EQ(box->innerRect().width(), widthWithBar + BrevlinBox::kScrollBarWidth);
}

TEST(ListBoxScrollBar, aListThatFitsDoesNotScrollAwayOnTheWheel) {
  // The bar's range is left over from the empty list (and from longer lists before): a disabled bar must
  // not move, or the only items would scroll out of view.
  auto box = makeBox(120, 90, 3);
  ASSERT_FALSE(box->scrollBarEnabled(kBar));
  QTest::mouseMove(box.get(), rowPoint(*box, 1));
  // An angle delta of -120 is one notch towards the end of the list; the empty pixel delta leaves
  // the angle as the only distance given.
  QWheelEvent down(QPointF(rowPoint(*box, 1)), QPointF(box->mapToGlobal(rowPoint(*box, 1))), QPoint(),
                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box.get(), &down);
  EXPECT_EQ(box->topIndex(), 0);

  box->Clear();
  for (int i = 0; i < 30; ++i) box->AddItem(QString::number(i));
  box->Refresh();
  // Thirty items in six rows end at 30 - 6 = 24, a top index that lies beyond a list of three
  // items.
  scroll(*box, 7);
  ASSERT_EQ(box->topIndex(), 24);
  while (box->ListCount() > 3) box->Remove(0);
  // The removals alone must bring the top index back from 24 to 0; no Refresh is called in
  // between.
  EXPECT_EQ(box->topIndex(), 0);
  // A page down sent as a message must be ignored as well, not just the wheel.
  scroll(*box, 3);
  EXPECT_EQ(box->topIndex(), 0);
}

TEST(ListBoxScrollBar, oneWheelNotchMovesOneRowWhateverTheDistanceAndCtrlAddressesTheOtherBar) {
  auto box = makeBox(120, 90, 20);
  // Sends one wheel event over the third row. Only the delta and the modifiers vary, so
  // differences in the result come from these two and the box's state.
  auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
    const QPointF at(rowPoint(*box, 2));
    QWheelEvent e(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.get(), &e);
  };
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(box->topIndex(), 1);
  // Three notches in one event still move a single row, from 1 to 2.
  wheel(-360, Qt::NoModifier);
  EXPECT_EQ(box->topIndex(), 2);
  // A third of a notch upwards also moves a full row, from 2 back to 1: the sign counts, and small
  // deltas are not saved up.
  wheel(40, Qt::NoModifier);
  EXPECT_EQ(box->topIndex(), 1);
  // With Ctrl the wheel is meant for the horizontal bar, so the vertical position has to stay at
  // 1.
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(box->topIndex(), 1);

  // The flat bar takes the same wheel, and so does the standard one after switching back.
  box->setFlatScrollBar(true);
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(box->topIndex(), 2);
  box->setFlatScrollBar(false);
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(box->topIndex(), 3);
}

TEST(ListBoxScrollBar, aControlOnADesignSurfaceNeitherScrollsNorTracksTheMouse) {
  auto box = makeBox(120, 90, 20);
  // With user mode off, the pointer move and the wheel must both go unanswered. Twenty items in
  // six rows could scroll, so a top index of 0 shows that the wheel was refused and not that there
  // was nowhere to go.
  box->setUserMode(false);
  EventLog log(*box, true);
  QTest::mouseMove(box.get(), rowPoint(*box, 1));
  const QPointF at(rowPoint(*box, 1));
  QWheelEvent down(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(box.get(), &down);
  EXPECT_EQ(box->topIndex(), 0);
  EXPECT_TRUE(log.take().isEmpty());
}

TEST(ListBoxScrollBar, theFlatBarIsDrawnByTheControlAndScrollsByItsArrowsTrackAndThumb) {
  auto box = makeBox(120, 90, 20);
  box->setFlatScrollBar(true);
  EXPECT_FALSE(box->findChild<QScrollBar*>()->isVisible());
  const QRect bar = box->scrollBarRect();
  ASSERT_FALSE(bar.isEmpty());

  // Three pixels inside the bar's lower end hits the lower arrow, and three inside its upper end,
  // below, hits the upper one. Each click moves one row.
  QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(bar.center().x(), bar.bottom() - 3));
  EXPECT_EQ(box->topIndex(), 1);
  QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(bar.center().x(), bar.top() + 3));
  EXPECT_EQ(box->topIndex(), 0);
  // Page down: the track just above the lower arrow.
  QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(bar.center().x(), bar.bottom() - 20));
  EXPECT_EQ(box->topIndex(), 5);

  // Dragging the thumb to the bottom of the track reaches the last position.
  scroll(*box, 6);
  const QImage shot = box->grab().toImage();
  int thumbY = -1;
  // Finds the thumb by colour: the scan runs down from below the upper arrow to the first pixel
  // that differs from the track sample. Three pixels more put the press inside the thumb instead
  // of on its edge. If nothing differs, thumbY stays -1 and the assertion below stops the test.
  for (int y = bar.top() + BrevlinBox::kScrollBarWidth; y < bar.bottom() - BrevlinBox::kScrollBarWidth && thumbY < 0; ++y)
    if (shot.pixelColor(bar.center().x(), y) != shot.pixelColor(bar.center().x(), bar.bottom() - 20)) thumbY = y + 3;
  ASSERT_GT(thumbY, 0);
  QTest::mousePress(box.get(), Qt::LeftButton, {}, QPoint(bar.center().x(), thumbY));
  // The pointer goes 40 pixels past the bar's end, and the position still stops at 14. The release
  // at the same point must not move it again.
  QTest::mouseMove(box.get(), QPoint(bar.center().x(), bar.bottom() + 40));
  EXPECT_EQ(box->topIndex(), 14);
  QTest::mouseRelease(box.get(), Qt::LeftButton, {}, QPoint(bar.center().x(), bar.bottom() + 40));
  EXPECT_EQ(box->topIndex(), 14);
}

TEST(ListBoxInput, aClickInTheThirdRowOfAScrolledListSelectsThatItemThenRaisesMouseDown) {
  auto box = makeBox(120, 90, 20);
  for (int i = 0; i < 10; ++i) scroll(*box, 1);
  ASSERT_EQ(box->topIndex(), 10);
  EventLog log(*box);
  const QPoint at = rowPoint(*box, 2);
  QTest::mouseClick(box.get(), Qt::LeftButton, {}, at);
  // Row 2 of a list whose top index is 10 is item 10 + 2 = 12.
  EXPECT_EQ(box->ListIndex(), 12);
  EXPECT_EQ(box->SelCount(), 1);
  EXPECT_EQ(box->SelItem(0), 12);
  const QStringList events = log.take();
  ASSERT_GE(events.size(), 3);
  // The selection changes before MouseDown is raised, so a host that reads ListIndex in its
  // MouseDown handler already gets the new item.
  EXPECT_EQ(events[0], "SelChange");
  EXPECT_TRUE(events[1].startsWith("MouseDown 1 0 ")) << events[1].toStdString();
  EXPECT_TRUE(events[2].startsWith("MouseUp 1 0 ")) << events[2].toStdString();
  // value() gives an empty string when there is no fourth event, so this fails cleanly; the size
  // check above covers only the first three.
  EXPECT_EQ(events.value(3), "MouseClick");
}

TEST(ListBoxInput, aClickBelowTheLastItemChangesNothingAndRaisesNothing) {
  auto box = makeBox(120, 90, 3);
  box->setListIndex(1);
  EventLog log(*box);
  // Row 4 is one of the six visible rows but holds no item, as three items fill rows 0 to 2. Not
  // even MouseDown is raised there.
  QTest::mousePress(box.get(), Qt::LeftButton, {}, rowPoint(*box, 4));
  EXPECT_EQ(box->ListIndex(), 1);
  EXPECT_TRUE(log.take().isEmpty());
}

TEST(ListBoxInput, keysMoveTheSelectionThroughMouseDownWithButton999) {
  auto box = makeBox(120, 90, 20);
  box->setFocus();
  box->setListIndex(0);
  EventLog log(*box);
  struct Step {
    Qt::Key key;
    int32_t index;
    int32_t top;
  };
  // Each step starts where the one before ended. A page is six rows for the selection: 1 + 6 = 7
  // and 18 - 6 = 12. The top index moves only as far as needed: item 7 in the last row gives 7 - 5
  // = 2, and Up to 18 stays in view at 14.
  const Step steps[] = {
      {Qt::Key_Down, 1, 0},
      {Qt::Key_PageDown, 7, 2},  // six rows on, scrolled so item 7 is the last full row
      {Qt::Key_End, 19, 14},
      {Qt::Key_Up, 18, 14},
      {Qt::Key_PageUp, 12, 12},
      {Qt::Key_Home, 0, 0},
  };
  for (const Step& s : steps) {
    QTest::keyClick(box.get(), s.key);
    EXPECT_EQ(box->ListIndex(), s.index) << s.key;
    EXPECT_EQ(box->topIndex(), s.top) << s.key;
    // For a key the third value is the index of the newly selected item. take() also empties the
    // log, so each step is compared with its own events only.
    EXPECT_EQ(log.take(), QStringList({"SelChange", QStringLiteral("MouseDown 999 0 %1 0").arg(s.index)})) << s.key;
  }
  // Up on the first item and Down on the last do nothing.
  QTest::keyClick(box.get(), Qt::Key_Up);
  EXPECT_TRUE(log.take().isEmpty());
  QTest::keyClick(box.get(), Qt::Key_End);
  // Drops the events of the End key, so that the next check sees only what Down raises.
  log.take();
  QTest::keyClick(box.get(), Qt::Key_Down);
  EXPECT_TRUE(log.take().isEmpty());
  EXPECT_EQ(box->ListIndex(), 19);
}

TEST(ListBoxInput, endOnFiftyItemsShowsTheLastItemInTheLastRow) {
  auto box = makeBox(120, 90, 50);
  QTest::keyClick(box.get(), Qt::Key_End);
  EXPECT_EQ(box->ListIndex(), 49);
  // The last of the six rows shows item 49, so the top index is 49 - 5 = 44.
  EXPECT_EQ(box->topIndex(), 44);
}

TEST(ListBoxInput, multiSelectRangesWithShiftAndTogglesOneItemWithCtrl) {
  auto box = makeBox(120, 90, 10);
  box->setMultiSelect(true);
  // Lists the selected indexes as SelItem gives them. SelItem returns an optional that is empty
  // past the last selected item, so the loop stays below SelCount before dereferencing it.
  auto selection = [&] {
    QList<int32_t> out;
    for (int i = 0; i < box->SelCount(); ++i) out << *box->SelItem(i);
    return out;
  };
  QTest::mouseClick(box.get(), Qt::LeftButton, {}, rowPoint(*box, 1));
  EXPECT_EQ(selection(), QList<int32_t>({1}));
  // The plain click on item 1 set the anchor, and Shift selects everything from there to item 4.
  QTest::mouseClick(box.get(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(*box, 4));
  EXPECT_EQ(selection(), QList<int32_t>({1, 2, 3, 4}));
  QTest::mouseClick(box.get(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*box, 2));
  EXPECT_EQ(selection(), QList<int32_t>({1, 3, 4}));
  QTest::mouseClick(box.get(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*box, 2));
  // Item 2 returns to its place between 1 and 3, so the selection reads in item order and not in
  // the order of the clicks.
  EXPECT_EQ(selection(), QList<int32_t>({1, 2, 3, 4}));

  // Shift with a key extends from the anchor, and the host sees the keyboard's button code.
  QTest::mouseClick(box.get(), Qt::LeftButton, {}, rowPoint(*box, 3));
  EventLog log(*box);
  QTest::keyClick(box.get(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(selection(), QList<int32_t>({3, 4}));
  // The second value stays 0 although Shift is held during the key press.
  EXPECT_EQ(log.take(), QStringList({"SelChange", "MouseDown 999 0 4 0"}));
}

TEST(ListBoxInput, multiSelectRaisesSelChangeOnMouseUpAndDragSelectsARange) {
  auto box = makeBox(120, 90, 10);
  box->setMultiSelect(true);
  EventLog log(*box);
  QTest::mousePress(box.get(), Qt::LeftButton, {}, rowPoint(*box, 1));
  // Discards what the press raised, so that the log below holds only the events of the drag and
  // the release.
  log.take();
  // Built by hand with the left button in its held buttons, which makes the move a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(rowPoint(*box, 4)), QPointF(box->mapToGlobal(rowPoint(*box, 4))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.get(), &move);
  EXPECT_EQ(box->SelCount(), 4);
  // Looks at the log without emptying it. The drag has already selected items 1 to 4, but the host
  // is told only when the button is released.
  EXPECT_FALSE(log.events.contains("SelChange"));
  QTest::mouseRelease(box.get(), Qt::LeftButton, {}, rowPoint(*box, 4));
  EXPECT_EQ(log.take().value(0), "SelChange");
}

TEST(ListBoxInput, singleSelectionDragRaisesSelChangeForEveryNewItem) {
  auto box = makeBox(120, 90, 10);
  QTest::mousePress(box.get(), Qt::LeftButton, {}, rowPoint(*box, 1));
  // Created after the press, so the SelChange for item 1 is not counted.
  EventLog log(*box);
  for (int row : {2, 3, 3, 4}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(rowPoint(*box, row)),
                     QPointF(box->mapToGlobal(rowPoint(*box, row))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &move);
  }
  // Four moves give three events, because the second move over row 3 finds that item already
  // selected.
  EXPECT_EQ(log.take(), QStringList({"SelChange", "SelChange", "SelChange"}));
  EXPECT_EQ(box->ListIndex(), 4);
  QTest::mouseRelease(box.get(), Qt::LeftButton, {}, rowPoint(*box, 4));
}

TEST(ListBoxInput, holdingTheButtonBelowTheListScrollsItToItsEnd) {
  auto box = makeBox(120, 90, 20);
  QTest::mousePress(box.get(), Qt::LeftButton, {}, rowPoint(*box, 1));
  EventLog log(*box);
  // Twenty pixels below the control's bottom edge, so the point lies over no row at all.
  const QPoint below(rowPoint(*box, 0).x(), box->height() + 20);
  QMouseEvent move(QEvent::MouseMove, QPointF(below), QPointF(box->mapToGlobal(below)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(box.get(), &move);
  // One move event is enough to reach item 19, with no further moves or waiting in the test. Item
  // 19 in the last row gives a top index of 14.
  EXPECT_EQ(box->ListIndex(), 19);
  EXPECT_EQ(box->topIndex(), 14);
  EXPECT_EQ(log.events.value(0), "SelChange");
  QTest::mouseRelease(box.get(), Qt::LeftButton, {}, below);
}

TEST(ListBoxInput, listIndexSelectsOnlyThatValueAndClampsTheCurrentItem) {
  auto box = makeBox(120, 90, 10);
  EventLog log(*box);
  box->setListIndex(3);
  EXPECT_EQ(log.take(), QStringList({"SelChange"}));
  EXPECT_EQ(box->ListIndex(), 3);
  // An index past the end has two results: the current item is clamped to the last one, 9, while
  // the selection keeps the raw value 99.
  box->setListIndex(99);
  EXPECT_EQ(log.take(), QStringList({"SelChange"}));
  EXPECT_EQ(box->ListIndex(), 9);
  EXPECT_EQ(box->SelCount(), 1);
  EXPECT_EQ(box->SelItem(0), 99);
  EXPECT_EQ(box->SelItem(1), std::nullopt);

  box->SelectAll();
  EXPECT_EQ(box->SelCount(), 10);
  // Clearing does not leave the selection empty: the current item, 9, stays selected. Neither this
  // call nor SelectAll raises an event, as the last check shows.
  box->ClearSelection();
  EXPECT_EQ(box->SelCount(), 1);
  EXPECT_EQ(box->SelItem(0), 9);
  EXPECT_TRUE(log.take().isEmpty());
}

TEST(ListBoxInput, theMouseEnteringAndLeavingRaisesEachEventOnceAndHidesTheTip) {
  auto box = makeBox(120, 90, 5);
  EventLog log(*box, true);
  QTest::mouseMove(box.get(), rowPoint(*box, 1));
  QTest::mouseMove(box.get(), rowPoint(*box, 2));
  // Two moves inside the box raise one MouseEnter, since the second finds the mouse already there.
  EXPECT_EQ(log.take(), QStringList({"MouseEnter"}));
  // Sent directly, so the test does not depend on where the real pointer is.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(box.get(), &leave);
  EXPECT_EQ(log.take(), QStringList({"MouseLeave"}));
  EXPECT_EQ(box->tipRow(), -100);
}

}  // namespace
}  // namespace zantro::listbox::test
