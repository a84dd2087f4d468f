#include "fixture.h"

#include <Qsci/qsciscintillabase.h>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <functional>

using namespace zantro::editorcontrol;
using namespace zantro::editorcontrol::testing;

namespace {

QString lines(int n) {
  QString t;
  for (int i = 0; i < n; ++i) t += QStringLiteral("line %1\r\n").arg(i);
  return t;
}

}  // namespace

TEST(Editing, enterAfterAnIndentedLineIndentsTheNewLineAndReportsCarriageReturnThenLineFeed) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("\t\t x");
  s->gotoPos(4);
  EventLog log(*s);
  s->setFocus();
  QTest::keyClick(s->hWndSCI(), Qt::Key_Return);
  EXPECT_EQ(s->getText(), QString("\t\t x\r\n") + QString(7, ' '));
  EXPECT_EQ(s->getCurrentPos(), 6 + 7);
  EXPECT_EQ(log.only("CharAdded"), (QStringList{"CharAdded 13", "CharAdded 10"}));
}

TEST(Editing, enterAfterAnUnindentedLineInsertsNoIndentation) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("x");
  s->gotoPos(1);
  QTest::keyClick(s->hWndSCI(), Qt::Key_Return);
  EXPECT_EQ(s->getText(), "x\r\n");
}

TEST(Editing, textMembersCountBytesOfUtf8AndCrLfLineEnds) {
  auto s = shownControl();
  s->addDocument("A");
  EXPECT_EQ(s->getTextLen(), "0");
  EXPECT_EQ(s->getText(), "");
  s->setText(QString::fromUtf8("\xC3\xA4" "b\r\n\t  Word"));
  EXPECT_EQ(s->getTextLen(), "12");
  EXPECT_EQ(s->getLineText(0), QString::fromUtf8("\xC3\xA4" "b\r\n"));
  EXPECT_EQ(s->getLineText(1), "\t  Word");
  EXPECT_EQ(s->getLenStartSpace(1), "5");
  EXPECT_EQ(s->getPosFromLine(1), 5);
  EXPECT_EQ(s->getCharsFrom(0, 1), QString::fromUtf8("\xC3\xA4"));
  EXPECT_EQ(s->getCharsFrom(2, 0), "b");
  EXPECT_EQ(s->getCharsFrom(2, -1), "");
}

TEST(Editing, addTextAtTheCaretLeavesTheCaretInFrontAndRemoveCharsTakesEitherOrder) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("0123456789");
  s->setCurrentPos(3);
  s->addText("ab");
  EXPECT_EQ(s->getText(), "012ab3456789");
  EXPECT_EQ(s->getCurrentPos(), 3);
  s->removeChars(5, 3);
  EXPECT_EQ(s->getText(), "0123456789");
  s->removeChars(3, 5);
  EXPECT_EQ(s->getText(), "01256789");
}

TEST(Editing, undoGroupsAreCountedAndSurviveADocumentSwitch) {
  auto s = shownControl();
  s->addDocument("A");
  s->addDocument("B");
  s->BeginUndoAction();
  s->setDocument("A");
  EXPECT_EQ(s->getUndoActions(), 1);
  s->EndUndoAction();
  s->EndUndoAction();
  EXPECT_EQ(s->getUndoActions(), -1);
}

TEST(DebugLine, insertingALineAboveMovesItAndRaisesExactlyOneChangeOnce) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(lines(20));
  EventLog log(*s);
  EXPECT_EQ(s->setCurrentDebugLine(10), 10);
  settle();
  EXPECT_TRUE(log.only("ChangeCurrentDebugLine").isEmpty()) << "setting the line raises nothing";
  s->addText("x\r\n", 0);
  EXPECT_TRUE(waitFor([&] { return !log.only("ChangeCurrentDebugLine").isEmpty(); }));
  settle();
  EXPECT_EQ(log.only("ChangeCurrentDebugLine"), QStringList{"ChangeCurrentDebugLine 11"});
  EXPECT_EQ(s->getCurrentDebugLine(), 11);
  s->addText("y", 0);  // no line added: nothing to report
  settle();
  EXPECT_EQ(log.only("ChangeCurrentDebugLine").size(), 1);
  s->clearCurrentDebugLine();
  EXPECT_EQ(s->getCurrentDebugLine(), -1);
  EXPECT_EQ(s->getLineMarkNum(11), 0);
}

TEST(DebugLine, aStopOnTheMarkedLineKeepsOneMarkAndAMoveLeavesNoneBehind) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(lines(8));
  const int debugMask = 1 << 24;
  // Each row: the stop line set next, after the previous rows; the marked line must be the only one.
  for (int line : {3, 3, 5, 5, 3}) {
    EXPECT_EQ(s->setCurrentDebugLine(line), line);
    for (int other = 0; other < 8; ++other)
      EXPECT_EQ(s->getLineMarkNum(other) & debugMask, other == line ? debugMask : 0) << "stop " << line << ", line " << other;
  }
  // The mark followed an inserted line: the old number is a move back, not the same line.
  s->addText("x\r\n", 0);
  EXPECT_TRUE(waitFor([&] { return s->getCurrentDebugLine() == 4; }));
  EXPECT_EQ(s->setCurrentDebugLine(3), 3);
  EXPECT_EQ(s->getLineMarkNum(3) & debugMask, debugMask);
  EXPECT_EQ(s->getLineMarkNum(4) & debugMask, 0);
  s->clearCurrentDebugLine();
  EXPECT_EQ(s->getLineMarkNum(3), 0);
}

TEST(DebugLine, theStopLineStaysWithItsDocument) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(lines(5));
  s->setCurrentDebugLine(2);
  s->addDocument("B");
  s->setText(lines(5));
  EXPECT_EQ(s->getLineMarkNum(2), 0);
  s->setDocument("A");
  EXPECT_NE(s->getLineMarkNum(2), 0);
  s->clearCurrentDebugLine();
  EXPECT_EQ(s->getLineMarkNum(2), 0);
}

TEST(Markers, togglingMarksAndFollowingFlagHandles) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(lines(5));
  const int handle = s->setMarkLine(2);
  EXPECT_GT(handle, 0);
  EXPECT_TRUE(s->isMarkLine(2));
  EXPECT_EQ(s->getLineMarkNum(2), 2);
  EXPECT_EQ(s->setMarkLine(2), 0);
  EXPECT_FALSE(s->isMarkLine(2));

  const int flag = s->setFlagPoint(3);
  EXPECT_TRUE(s->isFlagLine(3));
  s->addText("new\r\n", 0);
  EXPECT_EQ(s->getLineFromFlagHandle(flag), 4);
  s->setFlagPoint(4);
  EXPECT_EQ(s->getLineFromFlagHandle(flag), -1);
}

TEST(HiddenLines, hidingRaisesTheModeChangesAndShowingRestoresEveryLine) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(lines(30));
  EventLog log(*s);
  s->hideLines(5, 8, 12, 14);
  EXPECT_FALSE(s->isHiddenLineMode());
  auto visible = [&](int line) { return s->SendMsg(QsciScintillaBase::SCI_GETLINEVISIBLE, line, 0) != 0; };
  EXPECT_FALSE(visible(5));
  EXPECT_FALSE(visible(14));
  EXPECT_TRUE(visible(9));
  s->hideLines(1, 2, -1, -1);
  EXPECT_EQ(log.only("ChangeHiddenMode"), (QStringList{"ChangeHiddenMode 1", "ChangeHiddenMode 0"}));
  EXPECT_TRUE(visible(5));
  EXPECT_FALSE(visible(2));
  s->showHiddenLines();
  s->showHiddenLines();
  EXPECT_EQ(log.only("ChangeHiddenMode").size(), 3);
  EXPECT_TRUE(s->isHiddenLineMode());
  EXPECT_TRUE(visible(2));
}

TEST(HiddenLines, aRangeFromLineZeroHidesTheLinesAfterItAndScrollsLineZeroOutOfSight) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(lines(60));
  auto visible = [&](int line) { return s->SendMsg(QsciScintillaBase::SCI_GETLINEVISIBLE, line, 0) != 0; };
  s->hideLines(0, 20, -1, -1);
  for (int line = 1; line <= 20; ++line) EXPECT_FALSE(visible(line)) << line;
  EXPECT_TRUE(visible(21));
  // Line 0 is above the first line on screen; the first visible line is the one after the range.
  EXPECT_EQ(s->SendMsg(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, s->getFirstVisibileLine(), 0), 21);
  s->showHiddenLines();
  for (int line = 0; line <= 21; ++line) EXPECT_TRUE(visible(line)) << line;
}

TEST(Frame, ctrlSpaceAndThePublicRequestRaiseOpenAutoCompletion) {
  auto s = shownControl();
  EventLog log(*s);
  QTest::keyClick(s->hWndSCI(), Qt::Key_Space, Qt::ControlModifier);
  s->requestAutoCompletion();
  EXPECT_EQ(log.only("OpenAutoCompletion").size(), 2);
  EXPECT_EQ(s->getText(), "");
}

TEST(Frame, marginClickReportsTheLine) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText(lines(10));
  EventLog log(*s);
  const int y = s->getPointYFromPos(s->getPosFromLine(3)) + 2;
  QTest::mouseClick(s->hWndSCI()->viewport(), Qt::LeftButton, {}, QPoint(8, y));
  EXPECT_EQ(log.only("MarginClick"), QStringList{"MarginClick 3"});
}

TEST(Editing, selectionAndVisibilityEdges) {
  auto s = shownControl(400, 200);
  s->addDocument("A");
  s->setText(lines(200));
  s->setSel(10, 5);
  EXPECT_TRUE(s->isSel(15)) << "the selection end counts as inside";
  EXPECT_FALSE(s->isSel(16));
  s->setSel(20, 0);
  EXPECT_TRUE(s->isSel(20));
  const int first = s->getFirstVisibileLine();
  s->setSelAndMakeVisible(s->getPosFromLine(first + 1), 2);
  EXPECT_EQ(s->getFirstVisibileLine(), first) << "a visible line does not scroll";
  s->setSelAndMakeVisible(s->getPosFromLine(150), 2);
  EXPECT_TRUE(s->isLineVisible(150));
  EXPECT_GT(s->getFirstVisibileLine(), 100) << "the line is brought to the middle";
  const int end = s->getTextLen().toInt();
  EXPECT_EQ(s->getCharsFrom(end, 1), QString(2, QChar(0)));
}

TEST(Editing, addingADocumentRaisesChangeDocumentAndEditsRaiseModified) {
  auto s = shownControl();
  QStringList docs;
  QList<int> codes;
  QObject::connect(s.get(), &Scin::ChangeDocument, [&](const QString &n) { docs << n; });
  QObject::connect(s.get(), &Scin::Modified, [&](int c) { codes << c; });
  s->addDocument("A");
  s->setText("abc");
  s->setSel(0, 1);
  s->ClearText();
  EXPECT_EQ(docs, QStringList{"A"});
  ASSERT_EQ(codes.size(), 2);
  EXPECT_TRUE(codes[0] & 1) << "insert";
  EXPECT_TRUE(codes[1] & 2) << "delete";
}

// Every way the text changes (keys, the clipboard, undo and redo, the control's own messages) is reported
// once it is made: applied in order to a copy of the text, the reports give the document's text, and at
// each report the document already holds the change.
TEST(Editing, everyChangeIsReportedAfterItIsMadeAndTheReportsRebuildTheText) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("first line\r\nsecond");
  std::string copy = s->getText().toStdString();
  QStringList wrongAtReport;
  QObject::connect(s.get(), &Scin::TextChanged, [&](int type, int position, int length, const char *text) {
    if (type & 1) {
      copy.insert(size_t(position), text, size_t(length));
    } else if (type & 2) {
      copy.erase(size_t(position), size_t(length));
    }
    if (s->getText().toStdString() != copy) wrongAtReport << QString::fromStdString(copy);
  });
  s->setFocus();
  const struct {
    const char *what;
    std::function<void()> edit;
  } edits[] = {
      {"typed keys", [&] { s->gotoPos(5); QTest::keyClicks(s->hWndSCI()->viewport(), "xy"); }},
      {"backspace", [&] { QTest::keyClick(s->hWndSCI()->viewport(), Qt::Key_Backspace); }},
      {"a new line", [&] { QTest::keyClick(s->hWndSCI()->viewport(), Qt::Key_Return); }},
      {"cut and paste", [&] { s->setSel(0, 3); QTest::keyClick(s->hWndSCI()->viewport(), Qt::Key_X, Qt::ControlModifier);
                              s->gotoPos(s->getTextLen().toInt()); s->PasteText(); }},
      {"undo and redo", [&] { s->Undo(); s->Undo(); s->Redo(); }},
      {"undo by key", [&] { QTest::keyClick(s->hWndSCI()->viewport(), Qt::Key_Z, Qt::ControlModifier); }},
      {"replaced selection", [&] { s->setSel(2, 4); s->replaceSel("REPLACED"); }},
      {"added text", [&] { s->addText("added\r\n", 0); }},
      {"deleted selection", [&] { s->setSel(1, 6); s->ClearText(); }},
      {"whole text", [&] { s->setText("new text"); }},
  };
  for (const auto &e : edits) {
    e.edit();
    EXPECT_EQ(copy, s->getText().toStdString()) << e.what;
  }
  QTest::qWait(10);
  EXPECT_EQ(copy, s->getText().toStdString()) << "nothing left to report";
  EXPECT_TRUE(wrongAtReport.isEmpty()) << wrongAtReport.join(" | ").toStdString();
}

// Without a screen reader the component answers with a plain editable widget: the component's own
// interface would count the characters up to the caret at every caret move.
TEST(Editing, withoutAScreenReaderTheComponentHasThePlainAccessibleInterface) {
  auto s = shownControl();
  s->addDocument("A");
  s->setFocus();
  ASSERT_FALSE(QAccessible::isActive());
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(s->hWndSCI());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_EQ(iface->textInterface(), nullptr);
}

// Alt with a letter is a command key: one the window's shortcuts did not take (its window had not got the
// keyboard back) is no text, and the code stays as it was. Shift and plain letters are typed.
TEST(Editing, altWithALetterTypesNothingIntoTheText) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("x");
  s->gotoPos(1);
  s->setFocus();
  for (Qt::Key key : {Qt::Key_Q, Qt::Key_F, Qt::Key_1}) {
    QTest::keyClick(s->hWndSCI()->viewport(), key, Qt::AltModifier);
    QTest::keyClick(s->hWndSCI()->viewport(), key, Qt::AltModifier | Qt::ShiftModifier);
  }
  EXPECT_EQ(s->getText(), "x");
  QTest::keyClicks(s->hWndSCI()->viewport(), "qQ");
  EXPECT_EQ(s->getText(), "xqQ");
}

// Typing held: no key that edits changes the text (characters, Return, Backspace, Delete, Tab, paste), a
// copy does nothing to it; a caret move, or a click into the text, and the keys edit again.
TEST(Editing, heldTypingEditsNothingUntilACaretMoveOrAClick) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("one\r\ntwo\r\n");
  s->setFocus();
  QWidget *text = s->hWndSCI();
  QGuiApplication::clipboard()->setText("pasted");
  // The host hears of each key held back (it tells the user) and of the hold's start and end.
  int dropped = 0;
  QStringList holds;
  QObject::connect(s.get(), &Scin::HeldKeyDropped, [&] { ++dropped; });
  QObject::connect(s.get(), &Scin::TypingHeldChanged, [&](bool held) { holds << (held ? "held" : "free"); });
  for (bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "click" : "caret move");
    s->setText("one\r\ntwo\r\n");
    s->gotoPos(0);
    dropped = 0;
    holds.clear();
    s->setTypingHeld(true);
    QTest::keyClicks(text, "xy");
    for (int key : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab})
      QTest::keyClick(text, Qt::Key(key));
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QInputMethodEvent composed;
    composed.setCommitString("w");
    QCoreApplication::sendEvent(text, &composed);
    EXPECT_EQ(s->getText(), "one\r\ntwo\r\n");
    EXPECT_TRUE(s->typingHeld());
    EXPECT_EQ(dropped, 8);  // x, y, Return, Backspace, Delete, Tab, Ctrl+V, the composed text; not Ctrl+C
    if (byClick) {
      QTest::mouseClick(s->hWndSCI()->viewport(), Qt::LeftButton, {},
                        QPoint(s->getPointXFromPos(0) + 1, s->getPointYFromPos(0) + 3));
    } else {
      QTest::keyClick(text, Qt::Key_Right);
    }
    EXPECT_FALSE(s->typingHeld());
    EXPECT_EQ(holds, QStringList({"held", "free"}));
    QTest::keyClicks(text, "z");
    EXPECT_EQ(dropped, 8);
    QCoreApplication::sendEvent(text, &composed);
    EXPECT_EQ(s->getText(), byClick ? "zwone\r\ntwo\r\n" : "ozwne\r\ntwo\r\n");
  }
}

// Read-only (the program runs): a key that would edit, typed or composed, changes nothing, and the host
// hears of each; none of them counts as the user's work in the text, a caret move and a click do. The
// user's last touch is known per document: work in one says nothing of another.
TEST(Editing, readOnlyKeysAreNoWorkInTheTextAndTouchesBelongToTheirDocument) {
  auto s = shownControl();
  s->addDocument("A");
  s->setText("one\r\ntwo\r\n");
  s->addDocument("B");
  s->setText("three\r\n");
  s->setFocus();
  QWidget *text = s->hWndSCI();
  int dropped = 0;
  QObject::connect(s.get(), &Scin::HeldKeyDropped, [&] { ++dropped; });
  s->setDocument("A");
  s->gotoPos(0);
  s->setLocked(true);
  const int before = s->userTouches();
  EXPECT_EQ(s->userTouchesAtLastInShownDocument(), 0);
  QTest::keyClicks(text, "kw1");
  for (int key : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab})
    QTest::keyClick(text, Qt::Key(key));
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  QInputMethodEvent composed;
  composed.setCommitString("w");
  QCoreApplication::sendEvent(text, &composed);
  EXPECT_EQ(s->getText(), "one\r\ntwo\r\n");
  EXPECT_EQ(dropped, 9);  // k, w, 1, Return, Backspace, Delete, Tab, Ctrl+V, the composed text
  EXPECT_EQ(s->userTouches(), before);
  EXPECT_EQ(s->userTouchesAtLastInShownDocument(), 0);
  // A caret move is the user's work, in the document shown only.
  QTest::keyClick(text, Qt::Key_Down);
  EXPECT_EQ(s->userTouches(), before + 1);
  EXPECT_EQ(s->userTouchesAtLastInShownDocument(), before + 1);
  s->setDocument("B");
  EXPECT_EQ(s->userTouchesAtLastInShownDocument(), 0);
  QTest::mouseClick(s->hWndSCI()->viewport(), Qt::LeftButton, {},
                    QPoint(s->getPointXFromPos(0) + 1, s->getPointYFromPos(0) + 3));
  EXPECT_EQ(s->userTouchesAtLastInShownDocument(), before + 2);
  s->setDocument("A");
  EXPECT_EQ(s->userTouchesAtLastInShownDocument(), before + 1);
  // Editable again, the keys edit and count.
  s->setLocked(false);
  QTest::keyClicks(text, "z");
  EXPECT_EQ(s->getText(), "zone\r\ntwo\r\n");
  EXPECT_EQ(dropped, 9);
  EXPECT_EQ(s->userTouchesAtLastInShownDocument(), before + 3);
}
