#include "ide/window/outputpane.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QScrollBar>

namespace zantro::ide {

OutputPane::OutputPane(bool copyOnDoubleClick, QWidget* parent)
    : QPlainTextEdit(parent), copyOnDoubleClick_(copyOnDoubleClick) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFrameShape(QFrame::NoFrame);
  setLanguage();
}

void OutputPane::setLanguage() {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSize(9);
  setFont(mono);
}

void OutputPane::output(const QString& text) { write(text + "\n"); }

void OutputPane::write(const QString& text) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  setTextCursor(cursor);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void OutputPane::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!copyOnDoubleClick_) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    return;
  }
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(toPlainText());
}

}  // namespace zantro::ide
