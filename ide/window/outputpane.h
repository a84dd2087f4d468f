#pragma once
// The Debug and Console panes: a read-only text that grows line by line until it is cleared. It keeps
// only the newest lines (a program may print without end), and a flood of output is gathered and shown
// a few times a second, so that the window keeps answering while a program prints. A double-click on the
// Console pane copies its whole text to the clipboard.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

namespace zantro::ide {

class OutputPane : public QPlainTextEdit {
  Q_OBJECT
 public:
  // The newest lines the pane keeps; older ones go as new ones come.
  static constexpr int kScrollbackLines = 20000;

  explicit OutputPane(bool copyOnDoubleClick, QWidget* parent = nullptr);
  // Appends the text and a line break and scrolls to the newest line; during a flood of output the text
  // waits for the next batch (at most kBatchMs).
  void output(const QString& text);
  // Appends the text as it is (an unfinished line stays open for the next text), batched like output.
  void write(const QString& text);
  // Shows what waits for the next batch now.
  void flush();
  void clearText();
  // Removes the newest line that reads `line` (a line said too soon), if the pane still shows one.
  void takeBackLine(const QString& line);
  // Shows what waits and hands memory no longer used back to the system (after a run).
  void releaseMemory();
  void setLanguage();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr int kBatchMs = 50;

  // Scrolls the newest line of text to the bottom of the pane (or as far as the text allows).
  void scrollToNewest();

  bool copyOnDoubleClick_;
  QString pending_;
  QTimer batchTimer_;
  // Appends shown at once in the current stretch of kBatchMs; past a few, output waits for the batch.
  QElapsedTimer stretch_;
  int appendsInStretch_ = 0;
  qsizetype bytesInStretch_ = 0;
  // Text came while the pane was hidden: it scrolls to the newest line once it has its size.
  bool scrollWhenShown_ = false;
};

}  // namespace zantro::ide
