// The code view as a screen reader reads it, through Qt's accessibility interface of the real code view in
// the main window: every offset a reader may send (before the start, each character, the end, past the
// end) is answered without harm, and the places it gives are where the component draws the characters.
#include <QAccessible>
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots

#include <string>
#include <vector>

#include "editor/tests/codeview_fixture.h"
#include "editorcontrol/scin_p.h"

namespace zantro::editor::test {
namespace {

using Sci = QsciScintillaBase;

// The interface the control gives a screen reader for the code view's text, as the accessibility factory
// makes it while a reader is there (a reader's bus is not had in a test).
class ScreenReaderTest : public CodeViewTest {
 protected:
  void TearDown() override {
    if (view_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(view_));
    CodeViewTest::TearDown();
  }
  QAccessibleInterface* readersView() {
    if (!view_) {
      view_ = editorcontrol::makeAccessibleText(static_cast<editorcontrol::Component*>(scin().hWndSCI()));
      QAccessible::registerAccessibleInterface(view_);
    }
    return view_;
  }
  long send(int msg, long w = 0, long l = 0) { return scin().SendMsg(msg, w, l); }
  // Where the component draws the character at the byte position, on the screen.
  QPoint drawnAt(long position) {
    return scin().hWndSCI()->viewport()->mapToGlobal(QPoint(int(send(Sci::SCI_POINTXFROMPOSITION, 0, position)),
                                                            int(send(Sci::SCI_POINTYFROMPOSITION, 0, position))));
  }
  QAccessibleInterface* view_ = nullptr;
};

// A module of 60 lines with letters of two and three bytes and one beyond the basic plane (two UTF-16
// units), scrolled so that its line 41 stands low in the view.
std::string readersModule() {
  std::string code = "' Grüße, 5 € and a \xF0\x9F\x98\x80 in the first line\r\n";
  for (int i = 2; i <= 60; ++i) code += "Public v" + std::to_string(i) + " As Long ' line " + std::to_string(i) + "\r\n";
  return code;
}

// Every method of the text interface at every offset from before the start to past the end: nothing dies,
// an offset outside the text is refused (nothing read, nothing moved, nothing changed), and an offset
// inside it reads the text Qt counts.
void walkEveryOffset(QAccessibleInterface* view, const QString& shown, editorcontrol::Scin& scin) {
  QAccessibleTextInterface* text = view->textInterface();
  QAccessibleEditableTextInterface* edit = view->editableTextInterface();
  ASSERT_TRUE(text && edit);
  const int count = int(shown.size());
  ASSERT_EQ(text->characterCount(), count);
  const QString before = scin.getText();
  const int caret = scin.getCurrentPos();
  const QAccessible::TextBoundaryType boundaries[] = {QAccessible::CharBoundary,     QAccessible::WordBoundary,
                                                      QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                      QAccessible::LineBoundary,     QAccessible::NoBoundary};
  for (int offset : std::vector<int>{-7, -3, INT_MIN}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(text->characterRect(offset), QRect());
    EXPECT_EQ(text->text(offset, offset + 1), "");
    text->setCursorPosition(offset);
    text->setSelection(0, offset, 1);
    edit->insertText(offset, "x");
    edit->deleteText(offset, 2);
    edit->replaceText(offset, 2, "y");
    text->scrollToSubstring(offset, 2);
  }
  for (int offset = -2; offset <= count + 3; ++offset) {
    SCOPED_TRACE(offset);
    const bool inside = offset >= 0 && offset <= count;
    const QRect place = text->characterRect(offset);
    EXPECT_EQ(place.isValid(), inside);
    // Half a character beyond the basic plane is no place of the text; -1 is the readers' word for its end.
    const auto halfway = [&](int at) { return at > 0 && at < count && shown[at].isLowSurrogate(); };
    for (int end : {offset + 1, offset + 2, count + 1, count + 100}) {
      if (halfway(offset) || halfway(end)) continue;
      EXPECT_EQ(text->text(offset, end), inside && end <= count && offset < end ? shown.mid(offset, end - offset) : "");
    }
    if (offset != 0) EXPECT_EQ(text->text(offset, offset - 1), "");
    for (QAccessible::TextBoundaryType b : boundaries) {
      int start = 0, end = 0;
      const QString at = text->textAtOffset(offset, b, &start, &end);
      if (!at.isEmpty()) EXPECT_EQ(at, shown.mid(start, end - start)) << int(b);
      const QString previous = text->textBeforeOffset(offset, b, &start, &end);
      if (!previous.isEmpty()) EXPECT_EQ(previous, shown.mid(start, end - start)) << int(b);
      const QString next = text->textAfterOffset(offset, b, &start, &end);
      if (!next.isEmpty()) EXPECT_EQ(next, shown.mid(start, end - start)) << int(b);
      if (!inside && offset != -1 && offset != -2) EXPECT_TRUE(at.isEmpty() && previous.isEmpty() && next.isEmpty());
    }
    int start = 0, end = 0;
    text->attributes(offset, &start, &end);
    text->offsetAtPoint(place.center());
    if (!inside) {
      text->setCursorPosition(offset);
      text->setSelection(0, 0, offset);
      text->addSelection(offset, offset + 1);
      edit->insertText(offset, "x");
      edit->deleteText(offset - 1, offset);
      edit->replaceText(0, offset, "y");
      text->scrollToSubstring(offset, offset + 1);
      EXPECT_EQ(scin.getText(), before);
      EXPECT_EQ(scin.getCurrentPos(), caret);
    }
    text->removeSelection(0);
    int selStart = 0, selEnd = 0;
    text->selection(3, &selStart, &selEnd);
  }
  EXPECT_EQ(scin.getText(), before);
}

TEST_F(ScreenReaderTest, everyOffsetIsAnsweredAndThePlacesAreWhereTheCharactersAreDrawn) {
  openFormProject("", "", readersModule());
  showAtTheEnd(file("Module1"));
  QAccessibleInterface* view = readersView();
  ASSERT_TRUE(view);
  QAccessibleTextInterface* text = view->textInterface();
  ASSERT_TRUE(text);
  const QString shown = scin().getText();
  // Ctrl+End, as the reader asks then: the end of the text.
  EXPECT_EQ(text->cursorPosition(), shown.size());
  EXPECT_TRUE(text->characterRect(int(shown.size())).isValid());
  walkEveryOffset(view, shown, scin());

  // Line 41 low in the view; each character of each line on the screen is where the component draws it,
  // as high as its line, and the reader's point in it finds it again.
  scin().setFirstVisibileLine(40 - scin().getLinesOnScreen() + 3);
  const QRect viewport(scin().hWndSCI()->viewport()->mapToGlobal(QPoint(0, 0)), scin().hWndSCI()->viewport()->size());
  const int first = scin().getFirstVisibileLine();
  ASSERT_LE(first, 40);
  ASSERT_GE(first + scin().getLinesOnScreen(), 41);
  int checked = 0;
  for (int offset = 0; offset <= shown.size(); ++offset) {
    if (offset < shown.size() && shown[offset].isLowSurrogate()) continue;
    const long position = long(shown.left(offset).toUtf8().size());
    const int line = int(send(Sci::SCI_LINEFROMPOSITION, long(position)));
    if (line < first || line >= first + scin().getLinesOnScreen()) continue;
    SCOPED_TRACE("offset " + std::to_string(offset) + " on line " + std::to_string(line + 1));
    const QRect place = text->characterRect(offset);
    EXPECT_EQ(place.topLeft(), drawnAt(position));
    EXPECT_EQ(place.height(), int(send(Sci::SCI_TEXTHEIGHT, long(line))));
    EXPECT_GT(place.width(), 0);
    EXPECT_TRUE(viewport.contains(place.topLeft())) << place.y() << " outside " << viewport.top() << ".." << viewport.bottom();
    const bool printable = offset < shown.size() && shown[offset] != '\r' && shown[offset] != '\n';
    if (printable) {
      EXPECT_EQ(text->offsetAtPoint(place.center()), offset);
    }
    ++checked;
  }
  EXPECT_GT(checked, 200);
  // A point outside the view is no character.
  EXPECT_EQ(text->offsetAtPoint(viewport.topLeft() - QPoint(5, 5)), -1);
}

// The reader's own edits, caret and selection by offsets inside the text reach the code as typing does.
TEST_F(ScreenReaderTest, theReadersEditsCaretAndSelectionReachTheCode) {
  openFormProject("", "", "Public a As Long\r\n");
  showAtTheEnd(file("Module1"));
  QAccessibleEditableTextInterface* edit = readersView()->editableTextInterface();
  QAccessibleTextInterface* text = readersView()->textInterface();
  ASSERT_TRUE(edit && text);
  edit->insertText(int(QString("Public a As Long").size()), " ' €");
  EXPECT_TRUE(waitFor([&] { return file("Module1")->Source == "Public a As Long ' €\r\n"; }, 2000))
      << file("Module1")->Source;
  edit->replaceText(7, 8, "b");
  edit->deleteText(0, 7);
  EXPECT_TRUE(waitFor([&] { return file("Module1")->Source == "b As Long ' €\r\n"; }, 2000)) << file("Module1")->Source;
  text->setSelection(0, 2, 4);
  EXPECT_EQ(scin().getSelStart(), 2);
  EXPECT_EQ(scin().getSelEnd(), 4);
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);
  text->setCursorPosition(int(QString("b As Long ' €").size()));
  EXPECT_EQ(scin().getCurrentPos(), int(std::string("b As Long ' €").size()));
}

// An empty code view: the only offset is 0, its end; every other is refused.
TEST_F(ScreenReaderTest, anEmptyViewAnswersItsOnlyOffsetAndRefusesTheRest) {
  openFormProject("", "", "");
  showAtTheEnd(file("Module1"));
  QAccessibleTextInterface* text = readersView()->textInterface();
  ASSERT_TRUE(text);
  ASSERT_EQ(scin().getText(), "");
  walkEveryOffset(readersView(), "", scin());
  EXPECT_TRUE(text->characterRect(0).isValid());
  EXPECT_EQ(text->characterRect(0).topLeft(), drawnAt(0));
}

}  // namespace
}  // namespace zantro::editor::test
