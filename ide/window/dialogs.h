#pragma once
// The small windows of the IDE: the new-and-open-project dialog, the about box and the file-removal
// prompt.
#include <ctime>
#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zantro::ide {

class cSettingsFile;

// A file-dialog filter in the toolkit's form ("Name (*.a *.b);;All (*)"). The project model writes its
// filters in the pipe form "Name|*.a;*.b|All|*" of its origin; a filter already in the toolkit's form
// comes back as it is. Each name-and-patterns pair becomes its own entry of the dialog's type box.
std::string toolkitFilter(const std::string& filter);

// Asks whether a file is removed from the project (Yes, 7), also deleted from the disk (Permanent, 6) or
// kept (Cancel, 2). Closing the window otherwise leaves the answer 0.
class RemovePrompt : public QDialog {
  Q_OBJECT
 public:
  enum Answer { NONE = 0, CANCEL = 2, PERMANENT = 6, YES = 7 };
  explicit RemovePrompt(QWidget* parent = nullptr);
  void setPermRemove(bool enabled);
  void setLanguage();
  int answer() const { return answer_; }
  QPushButton* yesButton() const { return yes_; }
  QPushButton* permanentButton() const { return permanent_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* message() const { return message_; }

 private:
  void finishWith(int answer);

  QLabel* message_;
  QPushButton* yes_;
  QPushButton* permanent_;
  QPushButton* cancel_;
  int answer_ = NONE;
};

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);
  void setLanguage();
  QString versionText() const;
  QPushButton* closeButton() const { return close_; }

 private:
  QLabel* version_;
  QPushButton* close_;
};

// "Version " and the program's major, minor and revision numbers.
QString programVersionText();
// The product's home page, user forum and update server.
inline constexpr const char* kHomePage = "https://zantro.org/";
inline constexpr const char* kUserForum = "https://zantro.org/forum/";

struct RecentEntry {
  std::string path;
  std::time_t lastChange = 0;
};

// The recent projects of the settings, newest first; entries without a name are skipped and an
// unreadable date counts as time 0 (listed last).
std::vector<RecentEntry> readRecentProjects(const cSettingsFile& settings);
// The list's display name of a project path: the file name before its first ".", first letter raised.
std::string recentDisplayName(const std::string& path);

// Where work on a project begins: a template for a new project, a recent project, or any project file.
class NewProjectDialog : public QDialog {
  Q_OBJECT
 public:
  NewProjectDialog(cSettingsFile& settings, QWidget* parent = nullptr);
  void setLanguage();
  void loadMemProjects();

  QTabWidget* tabs() const { return tabs_; }
  QListWidget* templates() const { return templates_; }
  QTreeWidget* recent() const { return recent_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* openProjectButton() const { return openProject_; }
  const std::vector<RecentEntry>& recentList() const { return recentList_; }
  // The common handler of the buttons and double-clicks.
  void confirmChoice(bool useOpenDialog);

 private:
  bool openOrCreate(bool isNew, bool useOpenDialog, const std::string& templateKey, int recentIndex);

  cSettingsFile& settings_;
  QLabel* banner_;
  QTabWidget* tabs_;
  QListWidget* templates_;
  QTreeWidget* recent_;
  QPushButton* open_;
  QPushButton* openProject_;
  QPushButton* cancel_;
  std::vector<RecentEntry> recentList_;
};

}  // namespace zantro::ide
