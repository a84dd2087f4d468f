#pragma once
// The update window: shows the offered version, its history and the download address, and the progress
// of the download while the main window is disabled. Shown without being modal, owned by the main window,
// and hidden (not destroyed) after each update, so its last state stays readable.
#include <functional>
#include <string>

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zantro::ide {

class UpdateWindow : public QDialog {
  Q_OBJECT
 public:
  explicit UpdateWindow(QWidget* owner);

  // The offer: its version, its history (placeholders already expanded) and the download address.
  void showOffer(const std::string& version, const std::string& history, const std::string& download);
  // The share of the download received, from 0 to 1; shown as a bar and as "12.50 %".
  void setProgress(double share);
  void setLanguage();

  // Runs when the user closes the window during a download (the download is cancelled).
  std::function<void()> onClose;

  QLabel* topic() const { return topic_; }
  QLabel* version() const { return version_; }
  QPlainTextEdit* history() const { return history_; }
  QLabel* download() const { return download_; }
  QLabel* percent() const { return percent_; }
  QProgressBar* progress() const { return progress_; }
  QPushButton* closeButton() const { return close_; }

 private:
  QLabel* topic_;
  QLabel* versionCaption_;
  QLabel* version_;
  QPlainTextEdit* history_;
  QLabel* downloadCaption_;
  QLabel* download_;
  QProgressBar* progress_;
  QLabel* percent_;
  QPushButton* close_;
};

}  // namespace zantro::ide
