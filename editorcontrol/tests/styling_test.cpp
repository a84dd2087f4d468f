/*
 * Drives a shown control through its own calls and raw Scintilla messages, then judges the result
 * in one of two ways: by asking for style and indicator values at a position, or by reading the
 * pixels of a grabbed picture. The picture tests share small helpers that grab the control, search
 * an image for a colour and log which area was repainted. Some calls take effect only once events
 * have run, so the tests settle or wait before they look.
 */
#include "fixture.h"

#include <Qsci/qsciscintillabase.h>

#include <QImage>
#include <QPixmap>
#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

namespace {

constexpr int SCI_SETCARETWIDTH = 2188;
constexpr int SCI_SETCARETPERIOD = 2076;
constexpr int SCI_INDICATORVALUEAT = 2507;

// The caret gets width 0 first, so that a blink cannot make two pictures of the same text differ.
// The width is not put back: the control has no visible caret afterwards.
QImage picture(Scin &s) {
  s.SendMsg(SCI_SETCARETWIDTH, 0, 0);
  settle(20);
  return s.grab().toImage();
}

// Compares exactly, leaving out the alpha byte, so a blended edge pixel does not count. A null
// area means the whole image; any other must lie inside it, since each of its pixels is read.
bool hasColour(const QImage &image, QRgb rgb, QRect area = {}) {
  if (area.isNull()) area = image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return true;
  return false;
}

// The area a widget has repainted since the last clear().
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget &w) { w.installEventFilter(this); }
  // Returning false lets the widget still handle the event; true would swallow the paint. Regions
  // add up in the widget's own coordinates until the test assigns an empty one.
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent *>(e)->region();
    return false;
  }
  QRegion painted;
};

}  // namespace

TEST(Styling, aDocumentCreatedAfterTheKeywordsStylesThemAndShowsThemCamelCased) {
  auto s = shownControl(300, 80);
  s->setKeyWords(0, "sub end dim");
  s->addDocument("Lower");
  s->setText("sub x");
  EXPECT_EQ(s->getStyleAt(0), SCE_B_KEYWORD);
  EXPECT_EQ(s->getStyleAt(4), SCE_B_IDENTIFIER);
  const QImage typedLower = picture(*s);
  s->addDocument("Upper");
  s->setText("Sub x");
  const QImage typedUpper = picture(*s);
  EXPECT_EQ(typedLower, typedUpper) << "\"sub\" is drawn as \"Sub\"";
  // The comparison can tell the two apart once the case mode is off.
  s->SendMsg(SCI_STYLESETCASE, SCE_B_KEYWORD, 0);
  s->setDocument("Lower");
  EXPECT_NE(picture(*s), typedUpper);
}

TEST(Styling, keywordsSetLaterReachDocumentsThatExistedBefore) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("dim a");
  s->addDocument("B");
  s->setKeyWords(0, "dim");
  // The keywords came while B was shown, so A has to be shown again before its style is read.
  s->setDocument("A");
  EXPECT_EQ(s->getStyleAt(0), SCE_B_KEYWORD);
}

TEST(Styling, aNewDocumentReturnsToTheBasicModeAndXmlModeStylesTags) {
  auto s = shownControl();
  s->addDocument("A");
  s->setXMLMode();
  s->setText("<a x=\"1\"/>");
  EXPECT_EQ(s->getStyleAt(1), SCE_H_TAG);
  // No mode is set for B, so an apostrophe styled as a comment shows that adding the document left
  // XML mode.
  s->addDocument("B");
  s->setText("' note");
  EXPECT_EQ(s->getStyleAt(0), SCE_B_COMMENT);
}

TEST(Styling, marksAreClearedByAnEditOnlyInAMarkedDocument) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("Dim x As Long");
  // Marks one character, the "x" at 4, so 5 must still be bare.
  s->setStyle(4, 1);
  EXPECT_TRUE(s->Styled());
  EXPECT_NE(s->SendMsg(SCI_INDICATORVALUEAT, 0, 4), 0);
  EXPECT_EQ(s->SendMsg(SCI_INDICATORVALUEAT, 0, 5), 0);
  // The blank moves "x" from 4 to 5. A mark that merely moved along would now be found at 5, so a
  // zero there means it was cleared.
  s->addText(" ", 0);
  EXPECT_TRUE(waitFor([&] { return s->SendMsg(SCI_INDICATORVALUEAT, 0, 5) == 0; }));
  EXPECT_TRUE(s->Styled());

  s->addDocument("B");  // takes the flag of the document shown before
  EXPECT_TRUE(s->Styled());
  // B took over a true flag. It is reset, and the indicator below is filled by message instead of
  // setStyle, so B has an indicator without counting as marked.
  s->setStyled(false);
  s->setText("Dim y");
  s->SendMsg(QsciScintillaBase::SCI_SETINDICATORCURRENT, 0, 0);
  s->SendMsg(QsciScintillaBase::SCI_INDICATORFILLRANGE, 0, 3);
  s->addText(" ", 5);
  // Nothing is expected to happen, so there is no condition to wait for; the pause gives a late
  // clearing time to show up.
  settle(40);
  EXPECT_NE(s->SendMsg(SCI_INDICATORVALUEAT, 0, 1), 0) << "an unmarked document keeps its indicators";
}

TEST(Styling, lineNumberMarginIsHiddenUntilSet) {
  auto s = shownControl();
  EXPECT_FALSE(s->LineNumberMargin());
  s->setLineNumberMargin(true);
  EXPECT_TRUE(s->LineNumberMargin());
  s->setLineNumberMargin(false);
  EXPECT_FALSE(s->LineNumberMargin());
}

TEST(Picture, colouredSourceWithBreakpointBookmarkDebugLineAndErrorMark) {
  auto s = shownControl(640, 300);
  s->setKeyWords(0, "sub end dim as long if then for next to print function return");
  s->addDocument("Module1");
  s->setLineNumberMargin(true);
  s->setText(
      "' Adds the numbers up to a limit\r\n"
      "sub Main()\r\n"
      "   dim total as long\r\n"
      "   for i = 1 to 10\r\n"
      "      total = total + i\r\n"
      "   next\r\n"
      "   print \"Total: \" & total\r\n"
      "   undefinedCall 42\r\n"
      "end sub\r\n");
  s->setMarkLine(3);
  s->setFlagPoint(1);
  s->setCurrentDebugLine(4);
  const int errorAt = s->getPosFromLine(7) + 3;
  s->setStyle(errorAt, 13);
  const QImage image = picture(*s);
  const QString path = QStringLiteral(ZANTRO_BINARY_DIR "/editorcontrol/scin-picture.png");
  // Saved before the colours are checked, so a failed check still leaves the picture to look at.
  ASSERT_TRUE(image.save(path));
  EXPECT_TRUE(hasColour(image, qRgb(0x0C, 0x0C, 0x82))) << "keywords in dark blue";
  EXPECT_TRUE(hasColour(image, qRgb(0x00, 0x80, 0x00))) << "the comment in green";
  EXPECT_TRUE(hasColour(image, qRgb(0xFF, 0xFF, 0x00))) << "the debug line's yellow background";
  const int y3 = s->getPointYFromPos(s->getPosFromLine(3));
  const QRect symbolMargin(40, y3, 20, 12);
  bool red = false;
  for (int y = symbolMargin.top(); y <= symbolMargin.bottom(); ++y)
    for (int x = symbolMargin.left(); x <= symbolMargin.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Takes a range of reds, where hasColour would need one exact shade.
      red = red || (c.red() > 140 && c.green() < 90 && c.blue() < 90);
    }
  EXPECT_TRUE(red) << "the breakpoint ball in the symbol margin";
}

// A step moves the stop line by a line or a few. The move repaints the line it leaves and the line it
// marks, not the whole text; what the screen then shows (the window's backing store) must be what a
// full repaint draws: the yellow line on the new line only, to the right edge.
TEST(Picture, movingTheDebugLineRepaintsOnlyTheLineLeftAndTheLineMarked) {
  auto s = shownControl(640, 300);
  s->addDocument("A");
  QString text;
  for (int i = 0; i < 15; ++i) text += QStringLiteral("   x = x + %1\r\n").arg(i);
  s->setText(text);
  s->SendMsg(SCI_SETCARETPERIOD, 0, 0);  // no caret blinks among the paints
  QWidget *view = s->hWndSCI()->viewport();
  const auto lineRect = [&](int line) {
    return QRect(0, s->getPointYFromPos(s->getPosFromLine(line)), view->width(), s->getTextHeightLine(line));
  };
  const auto yellowAt = [&](const QImage &image, int line) {
    // Two pixels short of the right edge is far past these short texts, so the pixel read is
    // background.
    const QRect r = lineRect(line);
    return (image.pixel(r.right() - 2, r.center().y()) & 0xFFFFFF) == 0xFFFF00;
  };
  // Set before the log exists, so this first paint is not counted; 3 is also where the first row
  // starts.
  s->setCurrentDebugLine(3);
  settle(20);
  PaintLog log(*view);
  // Each row: the stop line before, the stop line set next (-1: the run goes on, the line is cleared).
  const struct {
    // The rows form a chain: each "from" is the "to" of the row before.
    int from, to;
  } moves[] = {{3, 4}, {4, 6}, {6, 6}, {6, 2}, {2, -1}};
  for (const auto &m : moves) {
    log.painted = QRegion();
    if (m.to >= 0)
      s->setCurrentDebugLine(m.to);
    else
      s->clearCurrentDebugLine();
    settle(20);
    QRegion allowed = m.from == m.to ? QRegion() : QRegion(lineRect(m.from));
    if (m.to >= 0 && m.to != m.from) allowed += lineRect(m.to);
    EXPECT_TRUE((log.painted - allowed).isEmpty())
        << m.from << " to " << m.to << ": painted " << log.painted.boundingRect().y() << "+"
        << log.painted.boundingRect().height() << ", lines are " << lineRect(0).height() << " high";
    // An empty log would pass the check above, so a real move must also have painted something.
    if (m.from != m.to) EXPECT_FALSE(log.painted.isEmpty()) << m.from << " to " << m.to;
    // The grab paints the view too, so it comes after the log was checked. It draws into a pixmap
    // and leaves the window's contents as the step left them.
    const QImage full = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
    const QImage shown = view->window()->windowHandle()->screen()
                             ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, full) << m.from << " to " << m.to << ": the screen shows what a full repaint draws";
    for (int line = 0; line < 8; ++line)
      EXPECT_EQ(yellowAt(shown, line), line == m.to) << m.from << " to " << m.to << ", line " << line;
    if (m.to == 4) ASSERT_TRUE(shown.save(QStringLiteral(ZANTRO_BINARY_DIR "/editorcontrol/scin-debugline-step.png")));
  }
}

TEST(Picture, theHighlightedPartOfACallTipStandsOutFromTheRest) {
  auto s = shownControl(500, 200);
  s->addDocument("A");
  s->setText("Call Foo(\r\n");
  // Tip pages open at the caret, here just behind the bracket: "Call Foo(" is 9 characters.
  s->gotoPos(9);
  s->showToolTipAry({"Foo(#a As Long#, #b As String#)", "Foo(#x As Double#)"}, 0);
  // Ranges count from 0, so 1 picks "b As String" on the first page.
  s->setTooltipPos(1);
  settle(30);
  QImage tip;
  // The tip is a top-level window of its own, so it is looked up by class name and grabbed
  // separately.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && QByteArray(w->metaObject()->className()).contains("CallTip")) tip = w->grab().toImage();
  ASSERT_FALSE(tip.isNull());
  ASSERT_TRUE(tip.save(QStringLiteral(ZANTRO_BINARY_DIR "/editorcontrol/scin-calltip.png")));
  EXPECT_TRUE(hasColour(tip, qRgb(0x00, 0x00, 0x80))) << "the highlighted parameter";
  EXPECT_TRUE(hasColour(tip, qRgb(0x00, 0x00, 0x00))) << "the rest of the tip";
}
