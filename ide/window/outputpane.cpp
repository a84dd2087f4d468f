#include "ide/window/outputpane.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <malloc.h>

namespace zantro::ide {

namespace {

// Appends in one stretch that are shown at once (a prompt and its answer, a line now and then); beyond them
// the output is a stream and waits to be batched. Lines that come a few milliseconds apart (Debug.Print in a
// loop, each read at a stop of its own) were laid out and painted one by one, which cost more per line
// than the rest of the line's way, and more as the pane filled.
constexpr int kImmediateAppends = 3;
constexpr qsizetype kImmediateBytes = 64 * 1024;

// Keeps the last `lines` lines of text (each ended by a line break): a batch larger than the scrollback
// would only be laid out to be dropped again.
void keepNewestLines(QString& text, int lines) {
  qsizetype at = text.size() - 1;  // the final line break
  for (int seen = 0; at > 0; --at) {
    if (text[at - 1] == QLatin1Char('\n') && ++seen == lines) break;
  }
  if (at > 0) text.remove(0, at);
}

}  // namespace

OutputPane::OutputPane(bool copyOnDoubleClick, QWidget* parent)
    : QPlainTextEdit(parent), copyOnDoubleClick_(copyOnDoubleClick) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFrameShape(QFrame::NoFrame);
  setUndoRedoEnabled(false);
  // One more block than lines: the text always ends with a line break, which opens an empty last block.
  setMaximumBlockCount(kScrollbackLines + 1);
  batchTimer_.setSingleShot(true);
  batchTimer_.setInterval(kBatchMs);
  connect(&batchTimer_, &QTimer::timeout, this, &OutputPane::flush);
  setLanguage();
}

void OutputPane::setLanguage() {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSize(9);
  setFont(mono);
}

void OutputPane::output(const QString& text) { write(text + QLatin1Char('\n')); }

void OutputPane::write(const QString& text) {
  pending_ += text;
  if (batchTimer_.isActive()) return;
  if (!stretch_.isValid() || stretch_.elapsed() >= kBatchMs) {
    stretch_.start();
    appendsInStretch_ = 0;
    bytesInStretch_ = 0;
  }
  bytesInStretch_ += text.size();
  if (++appendsInStretch_ > kImmediateAppends || bytesInStretch_ > kImmediateBytes) {
    batchTimer_.start();
    return;
  }
  flush();
}

void OutputPane::flush() {
  batchTimer_.stop();
  if (pending_.isEmpty()) return;
  keepNewestLines(pending_, kScrollbackLines);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(pending_);
  pending_.clear();
  setTextCursor(cursor);
  scrollToNewest();
}

void OutputPane::scrollToNewest() {
  // The text ends with a line break, which opens an empty last block: it is no line to bring into view, and
  // scrolled to the bottom it pushed the first line out of a pane just tall enough for the text. A hidden
  // text edit counts every line but one as scrolled past, so a pane opened for its first lines scrolls
  // again once it is shown with its size.
  QScrollBar* bar = verticalScrollBar();
  const bool emptyLast = document()->lastBlock().length() <= 1 && document()->blockCount() > 1;
  bar->setValue(std::max(bar->minimum(), bar->maximum() - (emptyLast ? 1 : 0)));
  if (!isVisible()) scrollWhenShown_ = true;
}

void OutputPane::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  if (scrollWhenShown_) scrollToNewest();
}

void OutputPane::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  // The pane opened takes its size after it is shown, as the window lays its docks out.
  if (!scrollWhenShown_ || !isVisible()) return;
  scrollWhenShown_ = false;
  scrollToNewest();
}

void OutputPane::clearText() {
  batchTimer_.stop();
  pending_ = QString();
  clear();
}

void OutputPane::takeBackLine(const QString& line) {
  flush();
  for (QTextBlock block = document()->lastBlock(); block.isValid(); block = block.previous()) {
    if (block.text() != line) continue;
    // The block and the line break that ends it.
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return;
  }
}

void OutputPane::releaseMemory() {
  flush();
  pending_ = QString();
  // A flood leaves the heap full of freed pieces (its chunks, the lines that scrolled away): give them back.
  malloc_trim(0);
}

void OutputPane::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!copyOnDoubleClick_) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    return;
  }
  flush();
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(toPlainText());
}

}  // namespace zantro::ide
