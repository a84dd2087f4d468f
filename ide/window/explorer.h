#pragma once
// The project explorer: the tree of the current project (its folders, source files and resources), the
// view buttons that choose between designer and code, the Add menu and the context menu of the tree.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "project/project_tree.h"
#include "project/services.h"

class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zantro::ide {

class ClassTreeHandler;

// Explorer command ids.
enum ExplorerCommand : int32_t {
  EXP_DESIGN_VIEW = 300, EXP_CODE_VIEW = 301, EXP_ADD = 302, EXP_COPY_NAME = 303, EXP_DELETE = 304,
  EXP_SAVE_FILE_AS = 305, EXP_ADD_CONTEXT = 306, EXP_ADD_FILE = 310, EXP_ADD_APPLET = 311, EXP_ADD_DIALOG = 312,
  EXP_ADD_FORM = 313, EXP_ADD_INTERFACE = 314, EXP_ADD_CLASS = 315, EXP_ADD_MDICHILD = 316, EXP_ADD_MDIFORM = 317,
  EXP_ADD_MODULE = 318, EXP_ADD_RESOURCE = 319, EXP_ADD_USERCONTROL = 320, EXP_TREE_CONTEXT = 403,
};

// What the explorer asks of the window around it.
struct ExplorerHost {
  // The removal prompt: answers 7 (Yes), 6 (Permanent), 2 (Cancel) or 0.
  std::function<int(bool permanentOffered)> askRemove;
  std::function<std::optional<std::string>(const std::string& title, const std::string& file, const std::string& filter)> askSaveFile;
  std::function<std::optional<std::string>(const std::string& filter)> askOpenFile;
  std::function<void(jSourceFile* file)> showProperties;  // nullptr: the project's properties
  std::function<void()> refreshGUIControls;
};

class ProjectExplorer : public QWidget {
  Q_OBJECT
 public:
  explicit ProjectExplorer(ExplorerHost host, QWidget* parent = nullptr);
  ~ProjectExplorer() override;

  ProjectTreeModel& model() { return model_; }
  QTreeWidget* tree() const { return tree_; }
  QTabWidget* tabs() const { return tabs_; }
  QTreeWidget* classTree() const { return classTree_; }
  QAction* action(int32_t id) const;
  QMenu* contextMenu() const { return context_; }

  // Shows the model again (after the project rebuilt it).
  void rebuild();
  void setLanguage();
  EDITMODE getEditMode() const;
  void setEditMode(EDITMODE mode);
  void refreshProjectState();
  std::string addResource(const std::string& path);
  void changeName(const std::string& name, const std::string& text);
  // The first node from the folder nodes on whose text equals the name exactly; nullptr when none.
  QTreeWidgetItem* getNodeByName(const std::string& name) const;
  std::string getCurrentDocName() const;
  void setSourceFile(jSourceFile* file);
  void refreshClick();
  // Runs an explorer command by id.
  void execute(int32_t id);

 Q_SIGNALS:
  void viewChanged(int mode);
  void changeSourceFile(jSourceFile* file);
  // A double-click on a source file's node: the file is to be shown and its view to take the keys.
  void sourceFileOpened(jSourceFile* file);

 private:
  void nodeClick(QTreeWidgetItem* item);
  void followSelection();
  const ProjectTreeNode* nodeOf(QTreeWidgetItem* item) const;
  jSourceFile* sourceFileOf(QTreeWidgetItem* item) const;
  void fillAddMenu(QMenu* menu);
  void deleteSelected();
  void saveSelectedAs();
  void addFile();
  void newSourceFile(int32_t id);

  ExplorerHost host_;
  ProjectTreeModel model_;
  QToolBar* bar_;
  QTabWidget* tabs_;
  QTreeWidget* tree_;
  QTreeWidget* classTree_;
  std::unique_ptr<ClassTreeHandler> classes_;
  QMenu* context_;
  QMenu* addMenu_;
  QMenu* addContextMenu_;
  std::vector<QTreeWidgetItem*> items_;  // by model index
  bool guard_ = false;
  bool clickPending_ = false;
  bool rebuilding_ = false;
};

}  // namespace zantro::ide
