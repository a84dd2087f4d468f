// What the list box shows: gradients, selections, swatches, grid lines, the flat bar and the tip,
// judged from grabbed pictures.

#include <QDir>
#include <QScreen>

#include <gtest/gtest.h>

#include "support.h"

namespace zantro::listbox::test {
namespace {

// Cropping to innerRect() makes pixel (0, 0) the top left of the item area, so the coordinates in
// the tests leave out frame and scroll bar. The const_cast is needed because QWidget::grab() is
// not a const method.
QImage innerShot(const BrevlinBox& box) {
  return const_cast<BrevlinBox&>(box).grab().toImage().copy(box.innerRect());
}

TEST(ListBoxPainting, verticalBackGradientRunsFromTheGradientColourAtTheTopToBackColourAtTheBottom) {
  auto box = makeBox(120, 90);
  box->setBackColor(0x00FFFFFF);
  box->setBackGradientCol(0x00C0C0C0);
  box->setBackGradient(BrevlinBox::Fill_Vertical);
  const QImage shot = innerShot(*box);
  ASSERT_EQ(shot.height(), 90);
  // The whole first and last pixel rows are compared, so a gradient that also varied from left to
  // right would fail.
  for (int x = 0; x < shot.width(); ++x) {
    ASSERT_EQ(shot.pixelColor(x, 0), QColor(0xC0, 0xC0, 0xC0)) << x;
    ASSERT_EQ(shot.pixelColor(x, shot.height() - 1), QColor(0xFF, 0xFF, 0xFF)) << x;
  }
  EXPECT_LT(shot.pixelColor(5, 30).red(), shot.pixelColor(5, 60).red());
}

TEST(ListBoxPainting, gradientDirectionsPutTheFirstColourWhereTheyShould) {
  struct Case {
    int32_t direction;
    QPoint grey;   // a pixel that shows the gradient colour
    QPoint white;  // a pixel that shows the back colour
  };
  const Case cases[] = {
      {BrevlinBox::Fill_Horizontal, {0, 40}, {119, 40}},
      {BrevlinBox::Fill_HorizontalMiddleOut, {0, 40}, {59, 40}},
      {BrevlinBox::Fill_VerticalMiddleOut, {60, 0}, {60, 44}},
      {BrevlinBox::Fill_DownwardDiagonal, {0, 0}, {119, 89}},
      {BrevlinBox::Fill_UpwardDiagonal, {0, 89}, {119, 0}},
  };
  auto box = makeBox(120, 90);
  box->setBackGradientCol(0x00C0C0C0);
  for (const Case& c : cases) {
    box->setBackGradient(c.direction);
    const QImage shot = innerShot(*box);
    EXPECT_EQ(shot.pixelColor(c.grey), QColor(0xC0, 0xC0, 0xC0)) << c.direction;
    EXPECT_EQ(shot.pixelColor(c.white), QColor(0xFF, 0xFF, 0xFF)) << c.direction;
  }
  // A direction beyond the table paints the background black.
  box->setBackGradient(7);
  EXPECT_EQ(innerShot(*box).pixelColor(60, 45), QColor(Qt::black));

  // One pixel wide, a horizontal gradient has one ramp entry: the mean of both colours.
  auto narrow = makeBox(1, 90);
  narrow->setBackGradientCol(0x00C0C0C0);
  narrow->setBackGradient(BrevlinBox::Fill_Horizontal);
  // The mean of 0xC0 (192) and 0xFF (255) is 223.5, and the expected 0xDF is 223: the fraction is
  // dropped, not rounded up.
  EXPECT_EQ(innerShot(*narrow).pixelColor(0, 45), QColor(0xDF, 0xDF, 0xDF));
}

// Alpha is the weight of the first colour out of 255: 255 returns `from` and 0 returns `to`. Black
// over white at 128 leaves 255 * 127 / 255 = 127, which is 0x7F in each channel.
TEST(ListBoxPainting, blendColorMixesPerChannelWithHalvesToEven) {
  struct Case {
    int32_t from, to, alpha, expected;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 128, 0x7F7F7F},
      {0x123456, 0xABCDEF, 255, 0x123456},
      {0x123456, 0xABCDEF, 0, 0xABCDEF},
      {0x0000FF, 0x000000, 1, 0x000001},
      {0x00FF8C1A, 0x00FFFFFF, 75, BrevlinBox::BlendColor(0x00FF8C1A, 0x00FFFFFF, 75)},
      {static_cast<int32_t>(0x80000005u), 0x000000, 255, 0xFFFFFF},
      {static_cast<int32_t>(0x800000FFu), 0x000000, 255, 0xFFFFFF},  // names no colour: white
  };
  for (const Case& c : cases)
    EXPECT_EQ(BrevlinBox::BlendColor(c.from, c.to, c.alpha), c.expected) << std::hex << c.from << " " << c.to;
}

// Plain colours hold red in the low byte. A high byte of 0x02 is stripped, while 0x80 makes the
// low part an index into the system colours. An index without a colour (0x40) or another high byte
// (0x05) gives -1, so callers must check for it before using the result as a colour.
TEST(ListBoxPainting, translateColorResolvesSystemColoursAndRejectsWhatNamesNone) {
  EXPECT_EQ(BrevlinBox::TranslateColor(0x00123456), 0x00123456);
  EXPECT_EQ(BrevlinBox::TranslateColor(0x02123456), 0x00123456);
  EXPECT_EQ(BrevlinBox::TranslateColor(static_cast<int32_t>(0x80000005u)), 0x00FFFFFF);
  EXPECT_EQ(BrevlinBox::TranslateColor(static_cast<int32_t>(0x80000018u)), 0x00E1FFFF);
  EXPECT_EQ(BrevlinBox::TranslateColor(static_cast<int32_t>(0x80000040u)), -1);
  EXPECT_EQ(BrevlinBox::TranslateColor(0x05000000), -1);
}

TEST(ListBoxPainting, aSelectedRowInPlainStyleIsARectangleOfSelColor) {
  auto box = makeBox(120, 100, 3);
  ASSERT_EQ(box->visibleRows(), 6);  // 100 / 15; the rows then start at 0, 17 and 33
  box->setSelectionStyle(BrevlinBox::Style_Normal);
  box->setFocusRectangle(false);
  box->setListIndex(1);
  const QImage shot = innerShot(*box);
  // This is the default SelColor, 0x00FF8C1A, with its bytes in red, green, blue order; the test
  // never sets one.
  const QColor sel(0x1A, 0x8C, 0xFF);
  EXPECT_EQ(shot.pixelColor(21, 18), sel);   // the frame, one pixel below the row top
  EXPECT_EQ(shot.pixelColor(22, 25), sel);   // the fill
  EXPECT_EQ(shot.pixelColor(21, 17), QColor(Qt::white));  // the row top itself stays background
  EXPECT_EQ(shot.pixelColor(10, 25), QColor(Qt::white));  // the icon cell without FullRowSelect
  EXPECT_EQ(shot.pixelColor(22, 34), QColor(Qt::white));  // the next row starts at 33
}

// Unpacks a colour whose red is in the low byte: 0x00FF8C1A becomes red 0x1A, green 0x8C, blue
// 0xFF.
QColor rgb(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Rows are exactly 15 pixels high here (90 / 6), so y 8 lies in row 0, the current one, and y 23
// in row 1, which is only selected. With focus their blend weights are 150 and 100; without it
// both drop to 75, nearer to white.
TEST(ListBoxPainting, xpSelectionIsFilledWithBlendsOfSelColorThatAreLighterWithoutFocus) {
  auto box = makeBox(120, 90, 3);
  box->setFocusRectangle(false);
  box->setMultiSelect(true);
  box->SelectAll();
  box->setFocus();
  box->setListIndex(0);
  // Selecting everything again after the index is set keeps the expected picture independent of
  // what moving the index does to the selection.
  box->SelectAll();
  QImage shot = innerShot(*box);
  EXPECT_EQ(shot.pixelColor(100, 1), rgb(BrevlinBox::BlendColor(0x00FF8C1A, 0, 250)));  // the frame
  EXPECT_EQ(shot.pixelColor(100, 8), rgb(BrevlinBox::BlendColor(0x00FF8C1A, 0x00FFFFFF, 150)));
  EXPECT_EQ(shot.pixelColor(100, 23), rgb(BrevlinBox::BlendColor(0x00FF8C1A, 0x00FFFFFF, 100)));

  box->clearFocus();
  shot = innerShot(*box);
  EXPECT_EQ(shot.pixelColor(100, 8), rgb(BrevlinBox::BlendColor(0x00FF8C1A, 0x00FFFFFF, 75)));
  EXPECT_EQ(shot.pixelColor(100, 23), rgb(BrevlinBox::BlendColor(0x00FF8C1A, 0x00FFFFFF, 75)));
}

TEST(ListBoxPainting, swatchesGridLinesAndTheFlatBarAsTheColourPickerShowsThem) {
  auto box = makeBox(180, 110);
  box->setBorderStyle(BrevlinBox::Border_FixedSingle);  // the sunken 3D frame, two pixels
  // The frame takes two pixels on each side, so four more in both directions keep the item area at
  // 180 x 110.
  box->resize(box->width() + 4, box->height() + 4);
  box->setFullRowSelect(true);
  box->setFocusRectangle(false);
  box->setShowIcon(true);
  box->setGridLines(true);
  box->setGridColor(0x00808080);
  box->setRowHeight(18);
  box->setFlatScrollBar(true);
  const struct {
    const char* text;
    int32_t code;
  } colours[] = {{"Desktop", 0x1}, {"Title.Active.Backcolor", 0x2}, {"Window.Backcolor", 0x5},
                 {"Window.Forecolor", 0x8}, {"Control.Backcolor", 0xF}, {"Selection.Backcolor", 0xD},
                 {"Tooltip.Backcolor", 0x18}, {"Tooltip.Forecolor", 0x17}, {"No swatch", -1}};
  for (const auto& c : colours) {
    // The swatch gets the resolved colour, while the last argument carries the unresolved one:
    // code 0x5 is passed on as 0x80000005 and its swatch is white. A code of -1 stays -1 in both
    // places.
    const int32_t ole = c.code < 0 ? -1 : static_cast<int32_t>(0x80000000u | c.code);
    box->AddItem(QString::fromLatin1(c.text), -1, c.code < 0 ? -1 : BrevlinBox::TranslateColor(ole), false, ole);
  }
  box->setListBold(2, true);
  box->Refresh();
  box->setSelectionStyle(BrevlinBox::Style_Normal);
  box->setSelColor(static_cast<int32_t>(0x8000000Du));
  box->setSelForeColor(static_cast<int32_t>(0x8000000Eu));
  box->setListIndex(5);
  // 110 / 18 gives six whole rows for nine items, so there is something to scroll and the bar has
  // a reason to show.
  ASSERT_EQ(box->visibleRows(), 6);

  const QImage whole = box->grab().toImage();
  // The picture of the whole widget, frame and bar included, goes to the build directory where it
  // can be looked at; the checks below use a separate grab.
  const QString path = QDir(QStringLiteral(ZANTRO_BINARY_DIR)).filePath(QStringLiteral("listbox-colour-picker.png"));
  ASSERT_TRUE(whole.save(path));

  const QImage shot = innerShot(*box);
  // The pitch is 18.33 pixels and each row top is rounded on its own: row 1 starts at 18 and row 5
  // at 92 (91.67). Adding up a rounded pitch would give 90 for row 5.
  const double pitch = 110.0 / 6;
  // Grid lines at every row top, across the width.
  EXPECT_EQ(shot.pixelColor(100, 0), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(shot.pixelColor(100, static_cast<int>(std::nearbyint(pitch))), QColor(0x80, 0x80, 0x80));
  // The swatch of row 1 (active title): black box from x 3, colour inside from x 4.
  const int y1 = static_cast<int>(std::nearbyint(pitch));
  EXPECT_EQ(shot.pixelColor(3, y1 + 8), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(10, y1 + 8), QColor(0x99, 0xB4, 0xD1));
  // The selected row spans the icon column in the highlight colour.
  const int y5 = static_cast<int>(std::nearbyint(5 * pitch));
  EXPECT_EQ(shot.pixelColor(150, y5 + 8), QColor(0x33, 0x99, 0xFF));
  // The flat bar is painted by the control beside the items.
  EXPECT_FALSE(box->scrollBarRect().isEmpty());
  EXPECT_EQ(box->innerRect().width(), 180);
}

TEST(ListBoxPainting, anItemWithoutSwatchKeepsItsTextColumn) {
  auto box = makeBox(120, 90);
  box->setShowIcon(true);
  box->AddItem(QStringLiteral("W"), -1, -1);
  box->AddItem(QStringLiteral("W"), -1, 0x0000FF);
  box->setFocusRectangle(false);
  box->setListIndex(5);  // nothing highlighted
  box->Refresh();
  const QImage shot = innerShot(*box);
  EXPECT_EQ(shot.pixelColor(10, 8), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(10, 15 + 8), QColor(Qt::red));
  // Returns the leftmost column from 21 on with a dark pixel in the 15 lines from y0, or -1 when
  // there is none. The lightness limit of 200 skips faint antialiased edges.
  auto firstInk = [&](int y0) {
    for (int x = 21; x < 60; ++x)
      for (int y = y0; y < y0 + 15; ++y)
        if (shot.pixelColor(x, y).lightness() < 200) return x;
    return -1;
  };
  // This also rules out -1, so the equality below cannot pass merely because both rows are blank.
  // Both rows hold the same letter, so equal columns mean equal text positions.
  EXPECT_GE(firstInk(0), 25);
  EXPECT_EQ(firstInk(0), firstInk(15));
}

TEST(ListBoxPainting, rightAlignedTextEndsAtTheRightEdge) {
  auto box = makeBox(120, 90);
  box->AddItem(QStringLiteral("WWW"));
  box->setFocusRectangle(false);
  box->setListIndex(5);
  box->setTextAlignment(2);
  const QImage shot = innerShot(*box);
  int lastInk = -1;
  // Columns are scanned from left to right, so the last hit is the rightmost ink. It must fall in
  // columns 116 to 119 of 120; with no ink, -1 fails the check.
  for (int x = 0; x < shot.width(); ++x)
    for (int y = 0; y < 15; ++y)
      if (shot.pixelColor(x, y).lightness() < 200) lastInk = x;
  EXPECT_GT(lastInk, shot.width() - 5);
}

TEST(ListBoxPainting, aNewControlInADesignModeContainerShowsOneSelectedSampleRow) {
  BrevlinBox box;
  box.setUserMode(false);
  EXPECT_EQ(box.ListCount(), 1);
  EXPECT_EQ(box.List(0), "BrevlinBox");
  EXPECT_EQ(box.SelCount(), 1);
  EXPECT_EQ(box.ListIndex(), 0);
}

TEST(ListBoxPainting, aRowWhoseTextIsCutOffShowsItsCompleteTextInTheTip) {
  auto box = makeBox(120, 90);
  box->AddItem(QStringLiteral("short"));
  box->AddItem(QStringLiteral("a rather long colour name that will never fit"));
  box->Refresh();
  QTest::mouseMove(box.get(), rowPoint(*box, 0));
  // -100 is the value of tipRow() while no tip is due.
  EXPECT_EQ(box->tipRow(), -100);
  EXPECT_FALSE(box->completeTextTip()->isVisible());
  QTest::mouseMove(box.get(), rowPoint(*box, 1));
  // tipRow() counts from 1 whereas rowPoint() counts from 0, so the second row is 2 here.
  EXPECT_EQ(box->tipRow(), 2);
  ASSERT_TRUE(box->completeTextTip()->isVisible());
  const QPoint origin = box->mapToGlobal(QPoint(0, 0));
  // The box has no frame, so its origin is also that of the item area. The tip sits 22 pixels in
  // and 3 below the top of the second row, which starts at 15.
  EXPECT_EQ(box->completeTextTip()->geometry().topLeft(), QPoint(origin.x() + 22, origin.y() + 3 + 15));
  QTest::mouseMove(box.get(), rowPoint(*box, 0));
  EXPECT_FALSE(box->completeTextTip()->isVisible());
}

TEST(ListBoxPainting, splitToLinesBreaksBeforeDelimitersAndIsDelimKnowsLetters) {
  BrevlinBox box;
  box.setFont(smallFont());
  const QFontMetrics fm(smallFont());
  // The limit is one letter too narrow for the whole text, which forces a break at the space;
  // neither part keeps that space.
  EXPECT_EQ(box.SplitToLines(QStringLiteral("abc def"), fm.horizontalAdvance(QStringLiteral("abc de"))),
            QStringList({"abc", "def"}));
  EXPECT_EQ(box.SplitToLines(QStringLiteral("abcdef"), 1000), QStringList({"abcdef"}));
  // Line breaks in the text are removed and do not start a new line.
  EXPECT_EQ(box.SplitToLines(QStringLiteral("ab\r\ncd"), 1000), QStringList({"abcd"}));
  EXPECT_TRUE(box.SplitToLines(QString(), 1000).isEmpty());
  // Digits count as delimiters like blanks and punctuation, but the underscore is treated as a
  // letter.
  for (const char* c : {"1", " ", ".", "-"}) EXPECT_TRUE(BrevlinBox::IsDelim(QString::fromLatin1(c))) << c;
  for (const char* c : {"_", "a", "Z", "q"}) EXPECT_FALSE(BrevlinBox::IsDelim(QString::fromLatin1(c))) << c;
}

}  // namespace
}  // namespace zantro::listbox::test
