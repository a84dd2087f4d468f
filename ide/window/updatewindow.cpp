/*
 * Builds and drives the dialog that accompanies a download. The constructor lays out the widgets
 * once, setLanguage fills in fonts and captions, showOffer sets the texts of one offer and
 * setProgress moves the bar while the transfer runs. The dialog knows nothing of the network: the
 * close button reaches the transfer only through onClose, which the owner sets for as long as
 * there is something to cancel.
 */
#include "ide/window/updatewindow.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/language.h"

namespace zantro::ide {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The progress bar counts in hundredths of a percent.
constexpr int kProgressSteps = 10000;

}  // namespace

// The widgets are created without a parent; installing the outer layout on this dialog makes it
// their parent, so they are deleted with it.
UpdateWindow::UpdateWindow(QWidget* owner)
    : QDialog(owner),
      topic_(new QLabel),
      versionCaption_(new QLabel),
      version_(new QLabel("???")),
      history_(new QPlainTextEdit),
      downloadCaption_(new QLabel),
      download_(new QLabel),
      progress_(new QProgressBar),
      percent_(new QLabel("State")),
      close_(new QPushButton) {
  setWindowTitle("Software-Update");
  setModal(false);
  QFont bold = topic_->font();
  bold.setBold(true);
  topic_->setFont(bold);
  history_->setReadOnly(true);
  history_->setMinimumSize(420, 160);
  download_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  progress_->setRange(0, kProgressSteps);
  progress_->setTextVisible(false);

  auto* grid = new QGridLayout;
  grid->addWidget(versionCaption_, 0, 0);
  grid->addWidget(version_, 0, 1);
  grid->addWidget(history_, 1, 0, 1, 2);
  grid->addWidget(downloadCaption_, 2, 0);
  grid->addWidget(download_, 2, 1);
  grid->setColumnStretch(1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(progress_, 1);
  bottom->addWidget(percent_);
  bottom->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(topic_);
  layout->addLayout(grid);
  layout->addLayout(bottom);

  connect(close_, &QPushButton::clicked, this, [this] {
    // onClose is empty outside a transfer, and the button then just hides the window.
    if (onClose) onClose();
    hide();
  });
  setLanguage();
}

void UpdateWindow::showOffer(const std::string& version, const std::string& history, const std::string& download) {
  version_->setText(qs(version));
  // expandPlaceholders delivers "\r\n" line ends, which are reduced to the "\n" the text widget
  // works with. setPlainText shows markup in the history as literal text.
  history_->setPlainText(qs(history).replace("\r\n", "\n"));
  download_->setText(qs(download));
}

void UpdateWindow::setProgress(double share) {
  // Clamping keeps the bar and the label in range. A share of 0.125 sets the bar to 1250 of 10000
  // and the label to "12.50 %".
  share = std::clamp(share, 0.0, 1.0);
  progress_->setValue(static_cast<int>(share * kProgressSteps));
  percent_->setText(QString::number(share * 100.0, 'f', 2) + " %");
  // Repaints at once, but also delivers other waiting events, so a click on the close button can
  // run onClose before this call returns.
  QApplication::processEvents();
}

// Called again before each offer, since the window is reused and the language may have changed in
// between.
void UpdateWindow::setLanguage() {
  LanguageFont chosen = langCurrent().getFontWithCharset({0, QApplication::font().family().toStdString()});
  QFont font = QApplication::font();
  if (!chosen.faceName.empty()) font.setFamily(qs(chosen.faceName));
  for (QWidget* w : std::initializer_list<QWidget*>{topic_, download_, version_, downloadCaption_, versionCaption_,
                                                    history_, close_}) {
    QFont f = font;
    // The same loop serves all the widgets, and only the topic line comes out bold.
    f.setBold(w == topic_);
    w->setFont(f);
  }
  topic_->setText(qs(langCurrent().getValue("Update", "lblTopic", "An update for Zantro is available.")));
  downloadCaption_->setText(qs(langCurrent().getValue("Update", "lblDownloadCaption", "Download:")));
  versionCaption_->setText(qs(langCurrent().getValue("Update", "lblVersionCaption", "Version-History:")));
  close_->setText(qs(langCurrent().getValue("Update", "cmdClose", "Close")));
}

}  // namespace zantro::ide
