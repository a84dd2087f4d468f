#pragma once
// The class-path dialogs: the class-browser tree (the project's classes, the Implements names no entry
// defines, and one branch per class-path entry, filled one level ahead of what the user opened), the
// references dialog "Imports" that edits the class path and the Implements list, and the class finder
// that picks one class.
#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zantro {
class zClasspath;
}

namespace zantro::ide {

// Roles of the tree items: the node's key and tag, and its image number (1 folder, 3 class).
inline constexpr int kNodeKeyRole = 0x0101;
inline constexpr int kNodeTagRole = 0x0102;
inline constexpr int kNodeImageRole = 0x0103;

class ClassTreeHandler {
 public:
  ClassTreeHandler(QTreeWidget* tree, QProgressBar* progress, bool checkBoxes);
  bool bLoadInProcess() const { return loading_ >= 1; }
  void LocalClassesToTree();
  void NonReferenceToTree();
  void ClassPathToTree();
  void ClassPathToTreeNode(QTreeWidgetItem* node);
  zClasspath* getClassPathFromNode(QTreeWidgetItem* node) const;
  // Opens and selects the nodes along a path given last part first (the entry's name last).
  bool selectItem(QTreeWidgetItem* first, const std::vector<std::string>& path, int pointer);
  bool searchClassInClasspath(const std::string& text);
  QTreeWidgetItem* findKey(const std::string& key) const;
  // The class view of the project explorer: the project's classes and the class path, filled anew.
  void fillClassView();
  // Double click in the class view: a class of the project answers its name (the caller shows its
  // source); a class of the class path opens its documentation page and answers "".
  std::string openClass(QTreeWidgetItem* item);

 private:
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const std::string& key, const std::string& text, int image);
  void addRows(QTreeWidgetItem* parent, const std::string& parentTag, zClasspath* entry, const std::string& folderPath);

  QTreeWidget* tree_;
  QProgressBar* progress_;
  bool checkBoxes_;
  int loading_ = 0;
};

class ReferencesDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReferencesDialog(QWidget* parent = nullptr);
  void setLanguage();
  // Empties the tree and fills it again.
  void clearAndResetAll();
  bool addJar(const std::string& path);
  bool addFolder(const std::string& path);
  void deleteSelectedEntry();
  void clean();
  bool findClass(bool reportMissing);
  void copyName(bool full);
  QTreeWidget* tree() const { return tree_; }
  QLineEdit* searchBox() const { return search_; }
  ClassTreeHandler& handler() { return handler_; }

 protected:
  void done(int result) override;

 private:
  void nodeChecked(QTreeWidgetItem* item);
  bool addEntry(const std::string& path, bool folder);

  QLabel* topic_;
  QLabel* className_;
  QTreeWidget* tree_;
  QLineEdit* search_;
  QProgressBar* progress_;
  QPushButton* find_;
  QPushButton* show_;
  QPushButton* addJar_;
  QPushButton* addFolder_;
  QPushButton* delete_;
  QPushButton* clean_;
  QPushButton* close_;
  QMenu* popup_;
  ClassTreeHandler handler_;
};

// The class name handed to and from the class finder (a project class's name or a "/"-path without
// ".class"; "" after Cancel).
std::string& classFinderClassName();

class ClassFinderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ClassFinderDialog(QWidget* parent = nullptr);
  void setLanguage();
  void fill();
  void selectDefault();
  bool selectItem();
  void closeMySelf(bool clear);
  QTreeWidget* tree() const { return tree_; }

 protected:
  void reject() override { closeMySelf(true); }

 private:
  QLabel* topic_;
  QTreeWidget* tree_;
  QLineEdit* path_;
  QPushButton* select_;
  QPushButton* cancel_;
  ClassTreeHandler handler_;
};

}  // namespace zantro::ide
