// What a screen reader reads of the editing component: its text, caret, selection and the places of its
// characters, by offsets in UTF-16 code units as Qt's accessibility counts them. Every offset a reader
// sends is checked before it reaches the component: the component answers a place past its end with the
// start of the text, and a range read backwards with a buffer of negative length.

#include "editorcontrol/scin_p.h"

#include <QAccessibleWidget>
#include <QByteArray>

#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

namespace zantro::editorcontrol {

namespace {

class AccessibleText : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleText(Component *c) : QAccessibleWidget(c, QAccessible::EditableText) {}

  void *interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.editable = sci() && sci()->SendScintilla(Sci::SCI_GETREADONLY) == 0;
    s.readOnly = !s.editable;
    return s;
  }

  // --- text ---

  int characterCount() const override { return sci() ? offsetOf(length()) : 0; }

  QString text(int startOffset, int endOffset) const override {
    if (!sci()) return {};
    const int count = characterCount();
    // -1 for the end is how the readers ask for "to the end".
    if (endOffset == -1) endOffset = count;
    if (!inRange(startOffset, count) || !inRange(endOffset, count) || startOffset >= endOffset) return {};
    return QString::fromUtf8(range(positionOf(startOffset, count), positionOf(endOffset, count)));
  }

  int cursorPosition() const override { return sci() ? offsetOf(sci()->SendScintilla(Sci::SCI_GETCURRENTPOS)) : 0; }

  void setCursorPosition(int offset) override {
    if (!sci()) return;
    const int count = characterCount();
    if (!inRange(offset, count)) return;
    sci()->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(positionOf(offset, count)));
  }

  int selectionCount() const override {
    if (!sci()) return 0;
    return sci()->SendScintilla(Sci::SCI_GETSELECTIONEMPTY) ? 0 : 1;
  }

  void selection(int index, int *startOffset, int *endOffset) const override {
    *startOffset = *endOffset = 0;
    if (index != 0 || selectionCount() == 0) return;
    *startOffset = offsetOf(sci()->SendScintilla(Sci::SCI_GETSELECTIONSTART));
    *endOffset = offsetOf(sci()->SendScintilla(Sci::SCI_GETSELECTIONEND));
  }

  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

  void removeSelection(int index) override {
    if (index != 0 || selectionCount() == 0) return;
    sci()->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(sci()->SendScintilla(Sci::SCI_GETCURRENTPOS)));
  }

  void setSelection(int index, int startOffset, int endOffset) override {
    if (!sci() || index != 0) return;
    const int count = characterCount();
    if (!inRange(startOffset, count) || !inRange(endOffset, count)) return;
    sci()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(positionOf(startOffset, count)),
                         positionOf(endOffset, count));
  }

  // Where the character is drawn, on the screen: from its place in the view to the next character's on
  // its line; the end of a line or of the text is as wide as a space.
  QRect characterRect(int offset) const override {
    if (!sci()) return {};
    const int count = characterCount();
    if (!inRange(offset, count)) return {};
    const long position = positionOf(offset, count);
    const long line = sci()->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const int x = pointX(position);
    const int y = static_cast<int>(sci()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, position));
    const int height = static_cast<int>(sci()->SendScintilla(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    const long lineEnd = sci()->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    int width = 0;
    if (position < lineEnd) {
      const long next = sci()->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
      width = pointX(next) - x;
    }
    if (width <= 0) {
      const long style = sci()->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position));
      width = static_cast<int>(sci()->SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<unsigned long>(style), " "));
    }
    return QRect(sci()->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
  }

  int offsetAtPoint(const QPoint &point) const override {
    if (!sci()) return -1;
    const QPoint at = sci()->viewport()->mapFromGlobal(point);
    if (!sci()->viewport()->rect().contains(at)) return -1;
    const long position =
        sci()->SendScintilla(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(at.x()), at.y());
    return position < 0 ? -1 : offsetOf(position);
  }

  void scrollToSubstring(int startIndex, int endIndex) override {
    if (!sci()) return;
    const int count = characterCount();
    if (!inRange(startIndex, count) || !inRange(endIndex, count)) return;
    sci()->SendScintilla(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(positionOf(endIndex, count)),
                         positionOf(startIndex, count));
  }

  // The text carries no attributes a reader would read: one run over the whole text.
  QString attributes(int offset, int *startOffset, int *endOffset) const override {
    const int count = characterCount();
    if (!inRange(offset, count)) {
      *startOffset = *endOffset = -1;
      return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
  }

  // A line and a character are read from the component's own lines; the other boundaries from the text
  // as Qt finds them.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                       int *endOffset) const override {
    return around(offset, boundary, 0, startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                           int *endOffset) const override {
    return around(offset, boundary, -1, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                          int *endOffset) const override {
    return around(offset, boundary, 1, startOffset, endOffset);
  }

  // --- editing ---

  void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
  void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString &text) override {
    if (!sci() || sci()->SendScintilla(Sci::SCI_GETREADONLY) != 0) return;
    const int count = characterCount();
    if (!inRange(startOffset, count) || !inRange(endOffset, count) || startOffset > endOffset) return;
    const QByteArray bytes = text.toUtf8();
    sci()->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(positionOf(startOffset, count)));
    sci()->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(positionOf(endOffset, count)));
    sci()->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    sci()->changeMadeFromOutside();
  }

 private:
  Component *sci() const { return static_cast<Component *>(widget()); }
  long length() const { return sci()->SendScintilla(Sci::SCI_GETLENGTH); }
  static bool inRange(int offset, int count) { return offset >= 0 && offset <= count; }
  int offsetOf(long position) const {
    return static_cast<int>(sci()->SendScintilla(Sci::SCI_COUNTCODEUNITS, 0UL, position));
  }
  // The position of an offset already checked to lie in 0 … count.
  long positionOf(int offset, int count) const {
    if (offset == count) return length();
    if (offset == 0) return 0;
    const long position = sci()->SendScintilla(Sci::SCI_POSITIONRELATIVECODEUNITS, 0UL, static_cast<long>(offset));
    if (position > 0) return position;
    // Between the two halves of a character beyond the basic plane, which the component has no place
    // for: the place of that character.
    return sci()->SendScintilla(Sci::SCI_POSITIONRELATIVECODEUNITS, 0UL, static_cast<long>(offset - 1));
  }
  int pointX(long position) const {
    return static_cast<int>(sci()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, position));
  }
  QByteArray range(long from, long to) const {
    if (to <= from) return {};
    QByteArray buffer(static_cast<qsizetype>(to - from + 1), '\0');
    sci()->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, buffer.data());
    buffer.truncate(static_cast<qsizetype>(to - from));
    return buffer;
  }

  // The piece of the text at the offset (step 0), the one before it (-1) or after it (1). Lines, and the
  // words and characters inside them, are found from the component's lines: a reader asks at every caret
  // move, and the whole text is not read for it.
  QString around(int offset, QAccessible::TextBoundaryType boundary, int step, int *startOffset,
                 int *endOffset) const {
    *startOffset = *endOffset = -1;
    if (!sci()) return {};
    const int count = characterCount();
    // The readers' words for the caret and for the end of the text.
    if (offset == -2) offset = cursorPosition();
    if (offset == -1) offset = count;
    if (!inRange(offset, count)) return {};
    if (boundary == QAccessible::NoBoundary) {
      if (step != 0 || count == 0) return {};
      *startOffset = 0;
      *endOffset = count;
      return text(0, count);
    }
    std::pair<int, int> at = piece(offset, count, boundary);
    if (step < 0) {
      if (at.first == 0) return {};
      at = piece(at.first - 1, count, boundary);
    } else if (step > 0) {
      if (at.second >= count) return {};
      at = piece(at.second, count, boundary);
    }
    if (at.first >= at.second) return {};
    *startOffset = at.first;
    *endOffset = at.second;
    return text(at.first, at.second);
  }

  // The character, word or line (a sentence and a paragraph of code are its line) the offset lies in, as
  // offsets from … to; empty at the end of the text.
  std::pair<int, int> piece(int offset, int count, QAccessible::TextBoundaryType boundary) const {
    const long position = positionOf(offset, count);
    if (boundary == QAccessible::CharBoundary) {
      if (position >= length()) return {offset, offset};
      const int from = offsetOf(position);
      return {from, from + static_cast<int>(QString::fromUtf8(range(position, position + charLength(position))).size())};
    }
    const long lines = sci()->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long line = sci()->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = sci()->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = line + 1 < lines
                             ? sci()->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
                             : length();
    const int from = offsetOf(lineStart);
    const QString lineText = QString::fromUtf8(range(lineStart, lineEnd));
    if (boundary != QAccessible::WordBoundary) return {from, from + static_cast<int>(lineText.size())};
    const int local = offset - from;
    if (local >= lineText.size()) return {offset, offset};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, lineText);
    finder.setPosition(local);
    const qsizetype start = finder.isAtBoundary() ? local : finder.toPreviousBoundary();
    finder.setPosition(local);
    qsizetype end = finder.toNextBoundary();
    if (end < 0) end = lineText.size();
    return {from + static_cast<int>(std::max<qsizetype>(start, 0)), from + static_cast<int>(end)};
  }

  // The bytes of the UTF-8 character at the position.
  long charLength(long position) const {
    const unsigned char lead = static_cast<unsigned char>(sci()->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(position)));
    const long n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, length() - position);
  }
};

}  // namespace

QAccessibleInterface *makeAccessibleText(Component *component) { return new AccessibleText(component); }

}  // namespace zantro::editorcontrol
