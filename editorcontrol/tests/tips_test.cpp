#include "fixture.h"

#include <Qsci/qsciscintillabase.h>
#include <QApplication>
#include <QListWidget>
#include <QFont>
#include <QFontMetricsF>
#include <QTest>
#include <cstring>
#include <functional>

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

TEST(CallTips, highlightMarksAreRemovedAndSelectTheirPart) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("Foo(");
  s->gotoPos(4);
  s->showTooltip("Foo(#a As Long#, b)");
  EXPECT_TRUE(s->isTooltipActive());
  EXPECT_EQ(s->shownToolTipText(), "Foo(a As Long, b)");
  s->setTooltipPos(0);
  EXPECT_EQ(s->shownToolTipHighlight().WordStart, 4);
  EXPECT_EQ(s->shownToolTipHighlight().WordEnd, 13);
  EXPECT_EQ(s->shownToolTipText().mid(4, 9), "a As Long");
  s->setTooltipPos(-1);
  EXPECT_EQ(s->shownToolTipHighlight().WordStart, -1);
  s->hideTooltip();
  EXPECT_FALSE(s->isTooltipActive());
}

TEST(CallTips, theTipWindowNeverTakesTheKeyboardSoKeysTypedAsItOpensReachTheText) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("MsgBox ");
  s->gotoPos(7);
  s->setFocus();
  s->showTooltip("MsgBox(#arg0 As Object#)");
  ASSERT_TRUE(s->isTooltipActive());
  QWidget *tip = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w != s->window() && w->parentWidget() && s->isAncestorOf(w->parentWidget())) tip = w;
  ASSERT_NE(tip, nullptr);
  // A popup would grab the keyboard while it opens; a tool tip that accepts no focus leaves it to the text.
  EXPECT_FALSE(tip->windowFlags().testFlag(Qt::Popup) && (tip->windowFlags() & Qt::WindowType_Mask) == Qt::Popup);
  EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  QTest::keyClicks(s->hWndSCI(), "\"hi\"");
  EXPECT_EQ(s->getText(), "MsgBox \"hi\"");
  s->hideTooltip();
}

TEST(CallTips, rangesFollowLiteralHashesAndSurviveAnOddCount) {
  auto s = shownControl();
  s->addDocument("A");
  // "{~}" shows one "#", so a range after it starts one byte later, not three.
  s->showTooltip("X{~}(#a#, #b#)", 0, "");
  EXPECT_EQ(s->shownToolTipText(), "X#(a, b)");
  s->setTooltipPos(1);
  EXPECT_EQ(s->shownToolTipHighlight().WordStart, 6);
  EXPECT_EQ(s->shownToolTipHighlight().WordEnd, 7);
  s->showTooltip("#a#b#", 0, "");  // three marks: the ranges of the tip before stay
  s->setTooltipPos(1);
  EXPECT_EQ(s->shownToolTipHighlight().WordStart, 6);
}

TEST(CallTips, aLongTipIsWrappedWithTheDelimiterAndCutAfterTenLines) {
  auto s = shownControl(300, 200);
  s->addDocument("A");
  QString words;
  for (int i = 0; i < 12; ++i) words += QStringLiteral("parameter%1 As Long, ").arg(i);
  s->showTooltip(words, 0);
  const QString shown = s->shownToolTipText();
  EXPECT_TRUE(shown.contains("_\r\n"));
  EXPECT_FALSE(shown.contains(" [...]"));
  QString longer;
  for (int i = 0; i < 80; ++i) longer += QStringLiteral("parameter%1 As Long, ").arg(i);
  s->showTooltip(longer, 0);
  EXPECT_TRUE(s->shownToolTipText().endsWith(" [...]"));
  EXPECT_EQ(s->shownToolTipText().count("_\r\n"), 9);
}

// A text without blanks, or with a blank only far on, breaks where the line is full: no line runs further
// past the control's edge than a call tip may (150 pixels), give or take the character that fills it.
TEST(CallTips, aLongWordIsWrappedWhereTheLineIsFull) {
  auto s = shownControl(300, 200);
  s->addDocument("A");
  for (const QString& text : {QString(300, 'x'), QString(200, 'x') + " (Len 200)"}) {
    s->showTooltip(text, 0, " ");
    const QStringList lines = s->shownToolTipText().split("\r\n");
    EXPECT_GT(lines.size(), 2) << text.toStdString();
    const QFontMetricsF metrics(QFont(QStringLiteral("Arial"), 10));
    for (const QString& line : lines) EXPECT_LT(metrics.horizontalAdvance(line), 300 + 150 + 30) << line.toStdString();
    EXPECT_EQ(s->shownToolTipText().remove(" \r\n"), text);
  }
}

TEST(CallTips, pagesAreTurnedByTheArrowsAndWrapAround) {
  auto s = shownControl();
  s->addDocument("A");
  EventLog log(*s);
  s->showToolTipAry({"first", "second", "third"}, 0);
  EXPECT_EQ(s->shownToolTipText(), QString("\x01 1/3 \x02 first"));
  emit s->hWndSCI()->SCN_CALLTIPCLICK(1);
  EXPECT_EQ(s->shownToolTipText(), QString("\x01 2/3 \x02 second"));
  emit s->hWndSCI()->SCN_CALLTIPCLICK(2);
  emit s->hWndSCI()->SCN_CALLTIPCLICK(2);
  EXPECT_EQ(s->shownToolTipText(), QString("\x01 3/3 \x02 third"));
  emit s->hWndSCI()->SCN_CALLTIPCLICK(1);
  EXPECT_EQ(s->shownToolTipText(), QString("\x01 1/3 \x02 first"));
  EXPECT_EQ(log.only("ToolTipClick").size(), 4);
}

TEST(Words, wordBoundsAroundTheCaret) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("Dim a\r\nobj.Value(1)\r\nlast");
  EXPECT_EQ(s->getCurrentCharStartEnd(0).WordStart, 0);
  EXPECT_EQ(s->getCurrentCharStartEnd(0).WordEnd, 0);
  s->gotoPos(9);  // inside "obj", at the start of a line
  EXPECT_EQ(s->getCurrentWord(), "obj");
  s->gotoPos(11);  // just after the dot
  EXPECT_EQ(s->getBeforeCurrentWord(), "obj");
  EXPECT_EQ(s->getCurrentWord(), "Value");
  EXPECT_EQ(s->getWordByPos(13), "Value");
  EXPECT_EQ(s->getCurrentCharStartEnd(s->getPosFromLine(2) + 2).WordEnd, -1);
}

TEST(CompletionList, opensAfterItsDelayWithTheWordAsPrefixAndSkipsTheBlankAfterAComma) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("Call Foo(1, \r\n");
  s->gotoPos(11);
  s->showListbox("Alpha?1 Beta?2 Gamma?4");
  EXPECT_FALSE(s->isAutolistActive());
  EXPECT_TRUE(waitFor([&] { return s->isAutolistActive(); }));
  EXPECT_EQ(s->getCurrentPos(), 12);
  s->SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  s->addText("Be", 12);
  s->gotoPos(14);
  s->showListbox("Alpha?1 Beta?2 Gamma?4");
  // The component's list is a list widget; the typed prefix selects its item.
  QStringList selected;
  waitFor([&] {
    selected.clear();
    for (QWidget *w : QApplication::allWidgets())
      if (auto *list = qobject_cast<QListWidget *>(w); list && list->isVisible() && list->currentItem())
        selected << list->currentItem()->text();
    return selected.contains("Beta");
  });
  EXPECT_TRUE(s->isAutolistActive());
  EXPECT_TRUE(selected.contains("Beta")) << selected.join(",").toStdString();
}

TEST(CompletionList, enterTakesTheChosenItemAndStillBreaksTheLine) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("Dim x As Stri");
  s->gotoPos(13);
  s->showListbox("String?1 Integer?2", 1);
  ASSERT_TRUE(waitFor([&] { return s->isAutolistActive(); }));
  s->setFocus();
  QTest::keyClick(s->hWndSCI(), Qt::Key_Return);
  EXPECT_FALSE(s->isAutolistActive());
  EXPECT_EQ(s->getText(), "Dim x As String\r\n");
  EXPECT_EQ(s->getCurrentPos(), 17);
}

TEST(CompletionList, aFillUpIntoAListNobodyTouchedIsJustText) {
  // The list opens with its first item marked; until the user types into it or moves to another item,
  // a fill-up character or Enter is text of its own and closes the list.
  struct Case {
    const char* key;  // typed into the list as it opened after "As "
    bool down;        // the user first moved to the second item
    const char* text;
  } cases[] = {
      {"#", false, "Dim f As #"},
      {",", false, "Dim f As ,"},
      {"\r", false, "Dim f As \r\n"},
      {"(", true, "Dim f As Integer("},  // a chosen item is taken
      {"St(", false, "Dim f As String("},  // so is the item the typed start chose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto s = shownControl();
    s->addDocument("A");
    s->setText("Dim f As ");
    s->gotoPos(9);
    s->showListbox("#?7 Integer?3 String?3", 1);
    ASSERT_TRUE(waitFor([&] { return s->isAutolistActive(); }));
    s->setFocus();
    if (c.down) QTest::keyClick(s->hWndSCI(), Qt::Key_Down);
    for (const char* k = c.key; *k; ++k) {
      if (*k == '\r') {
        QTest::keyClick(s->hWndSCI(), Qt::Key_Return);
      } else {
        QTest::keyClicks(s->hWndSCI(), QString(QChar(*k)));
      }
    }
    EXPECT_EQ(s->getText(), c.text);
    EXPECT_FALSE(s->isAutolistActive());
  }
}

TEST(CompletionList, aListWaitingToOpenSurvivesTheTextChangingUnderIt) {
  auto s = shownControl();
  // The host hands the list over and the user goes on typing, or another document's text is put in,
  // before the list's short delay has run out: the list opens against the text as it is then, when the
  // caret is still in the word it was asked for.
  s->addDocument("A");
  s->setText("Dim x As Stri");
  s->gotoPos(13);
  s->showListbox("String?1 Integer?2", 20);
  s->setText("Dim x As Strin");
  s->gotoPos(14);
  EXPECT_TRUE(waitFor([&] { return s->isAutolistActive(); }));
  s->SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  s->showListbox("String?1 Integer?2", 20);
  s->setText("x");
  s->gotoPos(1);
  settle(80);
  EXPECT_FALSE(s->isAutolistActive());
  s->showListbox("String?1 Integer?2", 20);
  s->setText("");
  waitFor([&] { return s->isAutolistActive(); });
  s->SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  EXPECT_EQ(s->getText(), "");
}

TEST(CompletionList, aListAskedForOneWordNeverOpensAtAWordTypedAfterIt) {
  // The members of Me were asked for after "Me."; before the list's delay ran out the user typed on, to
  // the next "Me". Opened there, the list would take "MenuBar" for that "Me" at the next fill-up key.
  struct Case {
    const char* typedOn;  // after "x = Me."
    bool opens;
  } cases[] = {
      {"Ta", true},             // still the word the list was asked for: it completes it
      {"Tag & Me", false},      // another word
      {"Tag\r\n   Me", false},  // another line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedOn);
    auto s = controlWithText("x = Me.", 7);
    s->showListbox("Caption?2 MenuBar?2 Tag?2", 20);
    s->addText(c.typedOn, 7);
    s->gotoPos(7 + static_cast<int>(std::strlen(c.typedOn)));
    settle(80);
    EXPECT_EQ(s->isAutolistActive(), c.opens);
    s->SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  }
}

TEST(CompletionList, typedMemberTextRemovedUnderAPendingListNeverCrashes) {
  auto s = shownControl();
  s->addDocument("A");
  QString text;
  for (int i = 0; i < 40; ++i) text += QStringLiteral("   Dim v%1 As Long\r\n").arg(i);
  text += QStringLiteral("   \r\nEnd Sub\r\n");
  s->setText(text);
  const int caret = s->getPosFromLine(40) + 3;
  for (int round = 0; round < 6; ++round) {
    s->setSel(caret, 0);
    QTest::keyClicks(s->hWndSCI()->viewport(), "x.");
    s->showListbox("Foo?2 q?1 class?1", 50);
    if (round % 2) settle(60);
    s->removeChars(caret, caret + 2);
    QTest::keyClicks(s->hWndSCI()->viewport(), "\x1b");
    if (round % 3 == 2) settle(60);
  }
  settle(120);
  EXPECT_EQ(s->getText(), text);
}

TEST(CompletionList, aListAskedForOneDocumentNeverOpensInAnother) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("x.");
  s->gotoPos(2);
  s->addDocument("B");
  s->setText("Dim y\r\n");
  s->setDocument("A");
  // Handed over for A, but B is shown when the delay runs out: B's text is no place for A's members.
  s->showListbox("Foo?2 q?1", 20);
  s->setDocument("B");
  settle(80);
  EXPECT_FALSE(s->isAutolistActive());
  // Reading another document and coming back before the delay ends leaves the list for A standing (the
  // reader puts the caret back where it was, as the host's reads do).
  s->setDocument("A");
  s->gotoPos(2);
  s->showListbox("Foo?2 q?1", 20);
  s->setDocument("B");
  s->setDocument("A");
  s->gotoPos(2);
  EXPECT_TRUE(waitFor([&] { return s->isAutolistActive(); }));
  s->SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  // A list waiting for a document that is removed meanwhile never opens.
  s->showListbox("Foo?2 q?1", 20);
  s->removeDocument("A");
  settle(80);
  EXPECT_FALSE(s->isAutolistActive());
}

TEST(CompletionList, aSelectAskedForAListThatClosedBeforeItRanIsDropped) {
  // The selection in the list is made a moment after it is asked for; a key typed or Escape pressed
  // meanwhile closes the list, and the component's list widget is gone by then.
  struct Case {
    const char *how;
    std::function<void(Scin &)> close;
  } cases[] = {
      {"cancel message", [](Scin &s) { s.SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0); }},
      {"Escape", [](Scin &s) { QTest::keyClick(s.hWndSCI(), Qt::Key_Escape); }},
      {"a blank typed", [](Scin &s) { QTest::keyClick(s.hWndSCI(), Qt::Key_Space); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.how);
    auto s = controlWithText("x = Me.", 7);
    s->setFocus();
    s->showListbox("Caption?2 Tag?2 Top?2", 1);
    ASSERT_TRUE(waitFor([&] { return s->isAutolistActive(); }));
    settle(20);
    s->selectListItem("Tag");
    c.close(*s);
    ASSERT_FALSE(s->isAutolistActive());
    // As the application's event loop does: the closed list widget is deleted, then the timer runs.
    QTest::qWait(30);
    EXPECT_FALSE(s->isAutolistActive());
  }
  // While the list stays open the asked-for item is selected.
  auto s = controlWithText("x = Me.", 7);
  s->showListbox("Caption?2 Tag?2 Top?2", 1);
  ASSERT_TRUE(waitFor([&] { return s->isAutolistActive(); }));
  settle(20);
  s->selectListItem("Top");
  EXPECT_TRUE(waitFor([&] { return s->SendMsg(QsciScintillaBase::SCI_AUTOCGETCURRENT, 0, 0) == 2; }));
  s->SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
}
