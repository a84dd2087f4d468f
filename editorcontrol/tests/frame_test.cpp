/*
 * Drives a shown control through its own methods, through Qt events sent to its viewport, or by
 * emitting the signals of the Scintilla component beneath it, and then compares its reports and
 * state. Each Frame test builds a new control, so no selection, lock or dwell state carries over.
 * Reports raised by timers need a settle or waitFor before they are checked. The picture test
 * needs no control.
 */
#include "fixture.h"

#include "editorcontrol/images.h"

#include <Qsci/qsciscintillabase.h>
#include <QContextMenuEvent>
#include <QImage>

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

TEST(Frame, aContextMenuOutsideTheSelectionMovesTheCaretAndInsideKeepsIt) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("first line\r\nsecond line\r\n");
  EventLog log(*s);
  QWidget *viewport = s->hWndSCI()->viewport();
  auto rightClickAt = [&](int pos) {
    const QPoint p(s->getPointXFromPos(pos) + 1, s->getPointYFromPos(pos) + 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, viewport->mapToGlobal(p));
    QCoreApplication::sendEvent(viewport, &event);
  };
  s->setSel(0, 5);
  rightClickAt(2);
  EXPECT_EQ(s->getSelStart(), 0);
  EXPECT_EQ(s->getSelEnd(), 5);
  EXPECT_TRUE(log.only("ContextMenu").isEmpty()) << "raised 50 ms later";
  EXPECT_TRUE(waitFor([&] { return !log.only("ContextMenu").isEmpty(); }));
  // Runs longer than the 50 ms delay, so that a second event from the same click would be counted.
  settle(60);
  EXPECT_EQ(log.only("ContextMenu").size(), 1);
  // The first line takes 12 characters with its line end, so 15 lies in the second line, outside
  // the selection 0 to 5.
  rightClickAt(15);
  EXPECT_EQ(s->getSelStart(), 15);
  EXPECT_EQ(s->getSelEnd(), 15);
}

TEST(Frame, dwellEventsAreReportedOncePerRest) {
  auto s = shownControl();
  QStringList events;
  QObject::connect(s.get(), &Scin::DWellEvent,
                   [&](bool start, int pos) { events << QStringLiteral("%1 %2").arg(start).arg(pos); });
  QsciScintillaBase *c = s->hWndSCI();
  emit c->SCN_DWELLSTART(0, 0, 0);  // position 0 right after creation: the last reported position
  emit c->SCN_DWELLEND(0, 0, 0);    // no rest going on
  emit c->SCN_DWELLSTART(5, 0, 0);
  emit c->SCN_DWELLSTART(6, 0, 0);  // still resting
  // The end is reported with its own position, 6, but the last reported rest stays 5, so the next
  // start at 5 is dropped.
  emit c->SCN_DWELLEND(6, 0, 0);
  emit c->SCN_DWELLSTART(5, 0, 0);  // same place as the last reported rest
  // A start at -1 is passed on with the flag false, like an end.
  emit c->SCN_DWELLSTART(-1, 0, 0);
  EXPECT_EQ(events, (QStringList{"1 5", "0 6", "0 -1"}));
}

TEST(Frame, caretLineChangesAreReportedOncePerLine) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("a\r\nb\r\nc");
  QList<int> lines;
  QObject::connect(s.get(), &Scin::ChangeLine, [&](int l) { lines << l; });
  s->gotoLine(1);
  settle();
  emit s->hWndSCI()->SCN_UPDATEUI(1);
  s->gotoLine(2);
  settle();
  EXPECT_EQ(lines, (QList<int>{1, 2}));
}

TEST(Frame, lockedDocumentsRefuseEditsAndRedrawSwitchesOnlyOnChange) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("kept");
  s->setLocked(true);
  s->addText("x", 0);
  EXPECT_EQ(s->getText(), "kept");
  // B is shown while the lock is lifted, so A accepts the edit below only if switching back
  // applies the control's current state to it.
  s->addDocument("B");
  s->setLocked(false);
  s->setDocument("A");
  s->addText("x", 0);
  EXPECT_EQ(s->getText(), "xkept") << "the control's state is sent to each document shown";
  EXPECT_TRUE(s->Redraw());
  s->setRedraw(false);
  EXPECT_FALSE(s->hWndSCI()->viewport()->updatesEnabled());
  s->setRedraw(true);
  EXPECT_TRUE(s->hWndSCI()->viewport()->updatesEnabled());
}

TEST(Frame, textHeightSumsTheLineHeights) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("a\r\nb\r\nc");
  const int line = s->getTextHeightLine(0);
  EXPECT_GT(line, 0);
  EXPECT_EQ(s->getTextHeight(), 3 * line);
}

TEST(Images, everyPictureLoadsWithItsSizeAndColourCount) {
  struct Case {
    const char *xpm;
    int size, colours;
  };
  const Case cases[] = {{BREAKPOINT_XPM, 11, 68},  {FLAG_XPM, 15, 68},         {LIST_IMAGE_1_XPM, 15, 30},
                        {LIST_IMAGE_2_XPM, 15, 11}, {LIST_IMAGE_3_XPM, 15, 4},  {LIST_IMAGE_4_XPM, 15, 7},
                        {LIST_IMAGE_5_XPM, 15, 41}, {LIST_IMAGE_6_XPM, 15, 28}, {LIST_IMAGE_7_XPM, 15, 51}};
  for (const Case &c : cases) {
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray(c.xpm), "XPM")) << c.size << " " << c.colours;
    EXPECT_EQ(image.width(), c.size);
    EXPECT_EQ(image.height(), c.size);
    // An XPM header gives width, height, colours and characters per pixel; %1 fills both sizes, so
    // the first case looks for "11 11 68 1".
    EXPECT_TRUE(QByteArray(c.xpm).contains(QStringLiteral("\"%1 %1 %2 1\"").arg(c.size).arg(c.colours).toUtf8()));
    EXPECT_TRUE(image.hasAlphaChannel()) << "transparent background";
  }
}

TEST(Frame, rawMessagesWithTextsCarryBothTextsAndReturnTheFilledOne) {
  auto s = shownControl();
  QString key = "fold", value = "1";
  s->SendMsgStringString(QsciScintillaBase::SCI_SETPROPERTY, key, value);
  // Eight blanks are more room than the value needs; the text must come back cut to the returned
  // length, 1.
  QString answer(8, QLatin1Char(' '));
  EXPECT_EQ(s->SendMsgStringString(QsciScintillaBase::SCI_GETPROPERTY, key, answer), 1);
  EXPECT_EQ(answer, "1");
  EXPECT_EQ(key, "fold");
}

TEST(Frame, receivingTheFocusIsReported) {
  auto s = shownControl();
  int reports = 0;
  QObject::connect(s.get(), &Scin::OnSetFocusEvent, [&](int, int) { ++reports; });
  s->activateWindow();
  // Takes the focus away first, because setFocus on a widget that already has it raises no event.
  s->hWndSCI()->clearFocus();
  settle(10);
  s->setFocus();
  waitFor([&] { return reports > 0; });
  EXPECT_TRUE(s->hWndSCI()->hasFocus());
  EXPECT_EQ(reports, 1);
}
