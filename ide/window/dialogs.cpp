/*
 * Builds the small dialogs of the IDE in code, with helpers that turn filter strings, language
 * entries, fonts and the saved list of recent projects into what the widgets show. Each dialog
 * creates its widgets first and ends its set-up with setLanguage, which fills in the real texts.
 * The main flow is in NewProjectDialog: a button or double click reaches confirmChoice, which
 * hides the dialog and passes the choice to openOrCreate. That closes the open project, then
 * builds one from a template, opens a recent one or asks for a file, and a false result brings the
 * dialog back.
 */
#include "ide/window/dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/files.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "ide/window/icons.h"
#include "project/project.h"
#include "project/services.h"
#include "shell/commandline.h"
#include "shell/settings.h"

namespace zantro::ide {

std::string toolkitFilter(const std::string& filter) {
  if (filter.find('|') == std::string::npos) return filter;
  std::vector<std::string> parts;
  size_t start = 0;
  // The loop has no condition because the last piece has no bar after it: it is pushed first, and
  // then the break ends the loop. "A|*.a;*.b|All|*" gives the four parts "A", "*.a;*.b", "All" and
  // "*".
  for (size_t bar = filter.find('|'); ; bar = filter.find('|', start)) {
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::string result;
  // Steps through name and pattern pairs. An odd last part, such as the empty one after a trailing
  // bar, has no partner and is dropped. The four parts above become "A (*.a *.b);;All (*)".
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns = parts[i + 1];
    for (char& c : patterns) {
      if (c == ';') c = ' ';
    }
    if (!result.empty()) result += ";;";
    result += parts[i] + " (" + patterns + ")";
  }
  return result;
}

namespace {

// Asks the current language at each call and keeps nothing, so running a dialog's setLanguage
// again is enough to pick up another language.
QString text(const char* section, const char* key, const char* fallback) {
  return QString::fromStdString(langCurrent().getValue(section, key, fallback));
}

// Qt marks accelerators with "&" as the language files do.
QString caption(const char* section, const char* key, const char* fallback) { return text(section, key, fallback); }

// Only the family changes, so size and weight stay as the widget had them. An empty face name
// leaves the font as it came.
QFont languageFont(QFont font) {
  LanguageFont chosen = langCurrent().getFontWithCharset({0, font.family().toStdString()});
  if (!chosen.faceName.empty()) font.setFamily(QString::fromStdString(chosen.faceName));
  return font;
}

// A banner across the top of a dialog: the product name on a gradient.
class Banner : public QLabel {
 public:
  // The subtitle's box in paintEvent ends at 58 (38 + 20), so a fixed height of 64 leaves 6 pixels
  // below it. Move those boxes and this height together.
  Banner(const QString& title, const QString& subtitle) : title_(title), subtitle_(subtitle) { setFixedHeight(64); }

 protected:
  // Paints everything itself without QLabel's own painting, so a text set on the label would not
  // appear. The gradient and the text boxes are worked out from width() at each paint and so
  // follow the dialog's size.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    gradient.setColorAt(1, QColor(0x3c, 0x8d, 0xd8));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    QFont big = font();
    big.setPixelSize(24);
    big.setBold(true);
    painter.setFont(big);
    painter.drawText(QRect(18, 6, width() - 36, 34), Qt::AlignLeft | Qt::AlignVCenter, title_);
    // Starts from the widget's own font again, so the bold face of the title does not carry over.
    QFont small = font();
    small.setPixelSize(12);
    painter.setFont(small);
    painter.setPen(QColor(255, 255, 255, 210));
    painter.drawText(QRect(20, 38, width() - 40, 20), Qt::AlignLeft | Qt::AlignVCenter, subtitle_);
  }

 private:
  QString title_;
  QString subtitle_;
};

}  // namespace

QString programVersionText() {
  const ProgramVersion& v = session().programVersion;
  return QString("Version %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

// ---------------------------------------------------------------- remove prompt

RemovePrompt::RemovePrompt(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Zantro");
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(40, 40));
  icon->setAlignment(Qt::AlignTop);
  message_ = new QLabel("Question");
  message_->setWordWrap(true);
  message_->setMinimumWidth(300);
  yes_ = new QPushButton("&OK");
  permanent_ = new QPushButton("&Permanent");
  cancel_ = new QPushButton("&Cancel");
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(message_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(yes_);
  buttons->addWidget(permanent_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  connect(yes_, &QPushButton::clicked, this, [this] { finishWith(YES); });
  connect(permanent_, &QPushButton::clicked, this, [this] { finishWith(PERMANENT); });
  connect(cancel_, &QPushButton::clicked, this, [this] { finishWith(CANCEL); });
  // Enter on the untouched prompt means Cancel, the answer that keeps the file.
  cancel_->setDefault(true);
  // Has to come after the widgets are made, since it touches all four; the texts given to them
  // above are replaced here.
  setLanguage();
}

// Switches off just the button that also deletes from the disk; removing from the project and
// cancelling stay possible.
void RemovePrompt::setPermRemove(bool enabled) { permanent_->setEnabled(enabled); }

void RemovePrompt::setLanguage() {
  // The list type is spelled out because the entries mix button and label pointers, from which no
  // common type would be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{yes_, permanent_, cancel_, message_}) w->setFont(languageFont(w->font()));
  yes_->setText(caption("MainForm", "cmdDialogYes", "Yes"));
  permanent_->setText(caption("MainForm", "cmdDialogPerm", "Permanent"));
  cancel_->setText(caption("MainForm", "cmdDialogCancel", "Cancel"));
  message_->setText(text("MainForm", "lblRemoveMessage", "Would you really like to remove this file from the project?"));
}

// Keeps the answer in two places: in answer_, and as the dialog's result code, so that exec()
// returns the same 7, 6 or 2. The member is set before done(), which emits the finished signals,
// so their handlers already read the new answer.
void RemovePrompt::finishWith(int answer) {
  answer_ = answer;
  hide();
  done(answer);
}

// ---------------------------------------------------------------- about box

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  // The box deletes itself once closed, so it must be created with new, and its pointer must not
  // be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* banner = new Banner("Zantro", "BASIC to Java development environment");
  version_ = new QLabel(programVersionText());
  auto* credit = new QLabel(QString("<a href=\"%1\">%1</a>").arg(kHomePage));
  // Makes the anchor clickable. The label does not open addresses by itself, so linkActivated
  // hands the address to the desktop.
  credit->setTextInteractionFlags(Qt::TextBrowserInteraction);
  connect(credit, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
  close_ = new QPushButton("Close");
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->addWidget(banner);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(18, 8, 18, 0);
  body->addWidget(version_);
  body->addWidget(credit);
  layout->addLayout(body);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close_);
  buttons->setContentsMargins(18, 0, 18, 0);
  layout->addLayout(buttons);
  setMinimumWidth(380);
  setLanguage();
}

void AboutBox::setLanguage() {
  close_->setFont(languageFont(close_->font()));
  close_->setText(caption("InfoForm", "cmdClose", "Close"));
  setWindowTitle(text("InfoForm", "Caption", "Info"));
}

QString AboutBox::versionText() const { return version_->text(); }

// ---------------------------------------------------------------- recent projects

std::vector<RecentEntry> readRecentProjects(const cSettingsFile& settings) {
  std::vector<RecentEntry> list;
  for (const RecentProject& project : settings.recentProjects()) {
    if (project.Name.empty()) continue;
    RecentEntry entry{project.Name, 0};
    // Reads the time with a blank between date and clock first and tries Qt's ISO form only when
    // that fails. If neither fits, lastChange stays 0.
    QDateTime when = QDateTime::fromString(QString::fromStdString(project.Lastchange), "yyyy-MM-dd HH:mm:ss");
    if (!when.isValid()) when = QDateTime::fromString(QString::fromStdString(project.Lastchange), Qt::ISODate);
    if (when.isValid()) entry.lastChange = when.toSecsSinceEpoch();
    list.push_back(entry);
  }
  // The stable sort keeps entries with equal times in the order of the settings, which matters for
  // several unreadable dates that all count as 0.
  std::stable_sort(list.begin(), list.end(),
                   [](const RecentEntry& a, const RecentEntry& b) { return a.lastChange > b.lastChange; });
  return list;
}

std::string recentDisplayName(const std::string& path) {
  std::string name = getFileName(path);
  size_t dot = name.find('.');
  // Stops at the first dot, so "shop.v2.prj" becomes "shop" and is shown as "Shop". A name that
  // begins with a dot ends up empty, hence the test before name[0] is touched. The cast to
  // unsigned char is needed because toupper is undefined for negative values, which bytes above
  // 127 can be.
  if (dot != std::string::npos) name = name.substr(0, dot);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// ---------------------------------------------------------------- new and open project

namespace {

// One template of the New page: its language entry, its icon, the key stored with the list item
// and the jProject method that builds the project. A null create marks the console project, which
// openOrCreate makes through createConsoleProject.
struct TemplateRow {
  const char* languageKey;
  const char* fallback;
  int icon;
  const char* key;
  void (jProject::*create)();
};

void createConsoleProject(jProject& project) { project.createConsole(); }

constexpr TemplateRow kTemplates[] = {
    {"optWinProject", "Windows Application", 6, "win", &jProject::createFormProject},
    {"optMDIProject", "MDI Application", 12, "mdi", &jProject::createMDIProject},
    {"optWebProject", "Applet", 9, "web", &jProject::createAppletProject},
    {"optDOSProject", "Console Application", 5, "dos", nullptr},
    {"optComponent", "User Control", 8, "cls", &jProject::createComponentProject},
};

}  // namespace

NewProjectDialog::NewProjectDialog(cSettingsFile& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
  // Unlike the about box, this dialog survives being closed, so its owner can read it or show it
  // again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  banner_ = new Banner("Zantro", "Create a new project or continue where you left off");
  tabs_ = new QTabWidget;
  templates_ = new QListWidget;
  templates_->setViewMode(QListView::IconMode);
  templates_->setIconSize(QSize(40, 40));
  templates_->setGridSize(QSize(132, 92));
  templates_->setMovement(QListView::Static);
  templates_->setResizeMode(QListView::Adjust);
  templates_->setWordWrap(true);
  templates_->setSpacing(6);
  recent_ = new QTreeWidget;
  recent_->setColumnCount(2);
  recent_->setRootIsDecorated(false);
  recent_->setAlternatingRowColors(true);
  recent_->setIconSize(QSize(20, 20));
  // The order of the tabs counts: confirmChoice takes index 0 for the New page, and setLanguage
  // names the tabs by index.
  tabs_->addTab(templates_, "New");
  tabs_->addTab(recent_, "Recent");
  open_ = new QPushButton("&Open");
  openProject_ = new QPushButton("&Open Existing Project...");
  cancel_ = new QPushButton("&Cancel");
  open_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(openProject_);
  buttons->addStretch();
  buttons->addWidget(open_);
  buttons->addWidget(cancel_);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(14, 10, 14, 14);
  body->addWidget(tabs_, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(banner_);
  layout->addLayout(body, 1);
  resize(640, 440);

  // Open and the double clicks act on the page in front; the existing-project button passes true
  // and goes to the file dialog whichever page is shown.
  connect(open_, &QPushButton::clicked, this, [this] { confirmChoice(false); });
  connect(openProject_, &QPushButton::clicked, this, [this] { confirmChoice(true); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(templates_, &QListWidget::itemDoubleClicked, this, [this] { confirmChoice(false); });
  connect(recent_, &QTreeWidget::itemDoubleClicked, this, [this] { confirmChoice(false); });
  // Also fills the template list, which is empty until this call.
  setLanguage();
  loadMemProjects();
}

// Rebuilds the template list along with the captions, since the item texts are translated too. A
// template picked before the call gives way to the first one.
void NewProjectDialog::setLanguage() {
  for (QWidget* w : std::initializer_list<QWidget*>{tabs_, openProject_, open_, cancel_, templates_, recent_}) {
    w->setFont(languageFont(w->font()));
  }
  // These items have no built-in default: a language file without them shows the item name.
  setWindowTitle(text("NewProject", "lblCaption", ""));
  tabs_->setTabText(0, text("NewProject", "tabNew", ""));
  tabs_->setTabText(1, text("NewProject", "tabCurrent", ""));
  openProject_->setText(caption("NewProject", "cmdOpenProject", ""));
  open_->setText(caption("NewProject", "cmdOpen", ""));
  cancel_->setText(caption("NewProject", "cmdCancel", ""));
  templates_->clear();
  for (const TemplateRow& row : kTemplates) {
    auto* item = new QListWidgetItem(explorerIcon(row.icon), text("NewProject", row.languageKey, ""));
    // The key goes with the item, so confirmChoice knows the template by "win" or "dos" and not by
    // its row or its translated text.
    item->setData(Qt::UserRole, QString(row.key));
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    templates_->addItem(item);
  }
  // clear() left no current item; choosing the first row lets Open work at once.
  templates_->setCurrentRow(0);
  recent_->setHeaderLabels({text("NewProject", "lblFile", "File"), text("NewProject", "lblPath", "Path")});
}

// Fills the tree in the order of recentList_, so that row n shows recentList_[n]. confirmChoice
// turns the selected row into an index on that footing, so the tree must not be sorted or filtered
// by itself.
void NewProjectDialog::loadMemProjects() {
  recentList_ = readRecentProjects(settings_);
  recent_->clear();
  for (const RecentEntry& entry : recentList_) {
    auto* item = new QTreeWidgetItem(recent_, {QString::fromStdString(recentDisplayName(entry.path)),
                                               QString::fromStdString(entry.path)});
    item->setIcon(0, explorerIcon(1));
  }
  recent_->header()->resizeSection(0, 160);
  // Fits the path column to its entries but keeps it at least 100 pixels wide, as with an empty
  // list.
  recent_->resizeColumnToContents(1);
  if (recent_->columnWidth(1) < 100) recent_->setColumnWidth(1, 100);
}

void NewProjectDialog::confirmChoice(bool useOpenDialog) {
  QListWidgetItem* chosen = templates_->currentItem();
  // An item can be current without being selected, so both are asked. An empty key stands for no
  // template, and -1 below for no recent project.
  std::string templateKey = chosen && chosen->isSelected() ? chosen->data(Qt::UserRole).toString().toStdString() : "";
  bool isNew = tabs_->currentIndex() == 0;
  QTreeWidgetItem* recentItem = recent_->currentItem();
  int recentIndex = recentItem && recentItem->isSelected() ? recent_->indexOfTopLevelItem(recentItem) : -1;
  // The file dialog overrides the page in front, so a missing template choice does not hold it up.
  if (useOpenDialog) isNew = false;
  if (isNew && templateKey.empty()) {
    showMessage(langCurrent().getMessage("PROJECT_SELECT_PROJECT"), MB_ICONCRITICAL, "Create New Project");
    return;
  }
  // Out of the way while openOrCreate shows messages and dialogs of its own; the selection
  // survives for the case that the dialog comes back.
  hide();
  if (openOrCreate(isNew, useOpenDialog, templateKey, recentIndex)) {
    accept();
    return;
  }
  show();
}

// True means that the dialog is done with, not that a project is open: a failed load, reported by
// its own message, also gives true. False comes from a recent file that is gone, a closeProject
// that did not succeed, or no choice at all.
bool NewProjectDialog::openOrCreate(bool isNew, bool useOpenDialog, const std::string& templateKey, int recentIndex) {
  // A recent project whose file is gone (it or its folder was renamed or removed) cannot replace the open
  // one: that stays open, and the entry leaves the list, for good, when the user says so.
  if (!isNew && !useOpenDialog && recentIndex >= 0 && recentIndex < static_cast<int>(recentList_.size())) {
    // A copy, because loadMemProjects replaces recentList_ and would leave a reference dangling.
    const std::string path = recentList_[static_cast<size_t>(recentIndex)].path;
    if (!fileExists(path)) {
      if (showMessage("The project " + path + " is gone: it or its folder was renamed or removed.\r\n"
                      "Remove it from the recent projects?",
                      MB_YESNO | MB_ICONQUESTION, "Zantro") == ID_YES) {
        settings_.removeMemProjectFile(path);
        loadMemProjects();
      }
      return false;
    }
  }
  if (!closeProject()) return false;
  MainWindowService& window = *projectServices().window;
  bool result = true;
  // Each branch below runs on to the matching call with false; a return added in between would
  // leave the wait pointer on.
  window.mousePointerWait(true);
  if (isNew) {
    window.setEmptyText("Create Project ...");
    jProject* project = getProject();
    for (const TemplateRow& row : kTemplates) {
      if (!project || templateKey != row.key) continue;
      // Only the "dos" row has a null create; the others are called through their member pointer.
      if (row.create) {
        (project->*row.create)();
      } else {
        createConsoleProject(*project);
      }
    }
    window.setEmptyText("");
    window.setEmptyFrame(false);
    if (project) project->setSourceFilesChanged();
  } else if (!recentList_.empty() && recentIndex >= 0 && recentIndex < static_cast<int>(recentList_.size())) {
    // Also reached with the file dialog when a recent entry is selected, whose path then goes
    // along. A failure is reported only when the entry was to be opened directly.
    const std::string& path = recentList_[static_cast<size_t>(recentIndex)].path;
    if (!openProjectDialog(useOpenDialog, path) && !useOpenDialog) {
      jProject* project = getProject();
      showMessage(langCurrent().getMessage("PROJECT_LOAD_ERROR", path, project ? project->lastLoadError() : ""),
                  MB_ICONCRITICAL, "Zantro");
      // Closes only after the message, whose text reads lastLoadError from the project.
      closeProject();
    }
  } else if (useOpenDialog) {
    openProjectDialog(true, "");
  } else {
    result = false;
  }
  window.mousePointerWait(false);
  return result;
}

}  // namespace zantro::ide
