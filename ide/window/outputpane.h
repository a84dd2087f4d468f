#pragma once
// The Debug and Console panes: a read-only text that grows line by line until it is cleared. A
// double-click on the Console pane copies its whole text to the clipboard.
#include <QPlainTextEdit>

namespace zantro::ide {

class OutputPane : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit OutputPane(bool copyOnDoubleClick, QWidget* parent = nullptr);
  // Appends the text and a line break and scrolls to the newest line.
  void output(const QString& text);
  // Appends the text as it is (an unfinished line stays open for the next text) and scrolls to the end.
  void write(const QString& text);
  void clearText() { clear(); }
  void setLanguage();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool copyOnDoubleClick_;
};

}  // namespace zantro::ide
