/*
 * Fills trees with the open project's own classes and the contents of its class path entries, and
 * runs the two dialogs built on them: one that edits the imports and one that picks a class.
 * ClassTreeHandler makes the rows and stores a key, a tag and an image number in each; the dialogs
 * decide from these what a row stands for. Folder rows are loaded step by step as their parents
 * are expanded, and searching relies on that too. Ticks and new entries go to the project's class
 * path handler, and closing the references dialog syncs the project. The class finder passes its
 * result through one shared string.
 */
#include "ide/window/classbrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "classfile/registry.h"
#include "classpath/classpathentry.h"
#include "classpath/classpathhandler.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/strings.h"
#include "foundation/ui.h"
#include "ide/window/icons.h"
#include "project/project.h"
#include "project/services.h"

namespace zantro::ide {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Null while no project is loaded, which the callers test for. It is asked for again at each use
// and not kept, as the handler belongs to the project.
zClassPathHandler* classPath() { return isProjectLoaded() ? &getProject()->ClassPathHandler() : nullptr; }

// A null item gives an empty tag, and imageOf gives 0, so slots can pass on the null current item
// of an emptied tree.
std::string tagOf(QTreeWidgetItem* item) { return item ? item->data(0, kNodeTagRole).toString().toStdString() : ""; }
int imageOf(QTreeWidgetItem* item) { return item ? item->data(0, kNodeImageRole).toInt() : 0; }

// The case of the extension does not matter: "String.class" has 12 characters and is cut to the 6
// of "String". A text without the extension comes back unchanged.
std::string cutClassExtension(std::string text) {
  if (text.size() >= 6 && equalsNoCase(text.substr(text.size() - 6), ".class")) text.resize(text.size() - 6);
  return text;
}

// Image 1 marks rows that hold others (an entry or a folder) and 3 marks a class; the rest of this
// code tests for these numbers. Other values, such as the 0 of an error note, get no icon.
QIcon treeIcon(int image) {
  if (image == 1) return explorerIcon(2);
  if (image == 3) return explorerIcon(4);
  return QIcon();
}

QString classbrowserText(const char* key) { return qs(langCurrent().getValue("Classbrowser", key, "")); }

}  // namespace

// ---------------------------------------------------------------- the tree handler

ClassTreeHandler::ClassTreeHandler(QTreeWidget* tree, QProgressBar* progress, bool checkBoxes)
    : tree_(tree), progress_(progress), checkBoxes_(checkBoxes) {
  // Expanding a row is what loads the level below its children, whether the user does it or
  // selectItem.
  QObject::connect(tree_, &QTreeWidget::itemExpanded, tree_, [this](QTreeWidgetItem* item) { ClassPathToTreeNode(item); });
}

// The item is in the tree from its construction, so each value set here already sends itemChanged.
// Without check boxes the check state is never set and stays invalid, which is how nodeChecked
// tells rows that cannot be ticked.
QTreeWidgetItem* ClassTreeHandler::addNode(QTreeWidgetItem* parent, const std::string& key, const std::string& text, int image) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  item->setText(0, qs(text));
  item->setData(0, kNodeKeyRole, qs(key));
  item->setData(0, kNodeImageRole, image);
  item->setIcon(0, treeIcon(image));
  if (checkBoxes_) item->setCheckState(0, Qt::Unchecked);
  return item;
}

// Looks through the rows loaded so far, collapsed ones included, and returns the first with this
// key. A class in a folder that is not loaded yet is not found.
QTreeWidgetItem* ClassTreeHandler::findKey(const std::string& key) const {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if ((*it)->data(0, kNodeKeyRole).toString().toStdString() == key) return *it;
  }
  return nullptr;
}

// The project's source files count from 1. The branch is added even without a project, then empty.
// Its rows carry the bare class name as tag, without the leading character that tags of class path
// rows have, so the two kinds must be told apart before a tag is cut.
void ClassTreeHandler::LocalClassesToTree() {
  QTreeWidgetItem* root = addNode(nullptr, "LocalReference", "Internal", 1);
  if (!isProjectLoaded()) return;
  jProject& project = *getProject();
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    std::string name = project.getSourceFileIDX(i)->Name();
    QTreeWidgetItem* item = addNode(root, "local/" + name, name, 3);
    item->setData(0, kNodeTagRole, qs(name));
  }
  root->setExpanded(true);
}

void ClassTreeHandler::fillClassView() {
  tree_->clear();
  LocalClassesToTree();
  ClassPathToTree();
}

// Returns the name of a class of the project, for the caller to open. For a class from the class
// path it opens the documentation itself and returns an empty string, as it does for rows that are
// no class.
std::string ClassTreeHandler::openClass(QTreeWidgetItem* item) {
  if (!item || imageOf(item) != 3) return {};
  const std::string key = item->data(0, kNodeKeyRole).toString().toStdString();
  if (key.rfind("local/", 0) == 0) return tagOf(item);
  const std::string tag = tagOf(item);
  if (tag.size() > 1) openClassDocumentation(cutClassExtension(tag.substr(1)), "", "");
  return {};
}

// Lists in red the imported names that no class path entry defines. The handler looks classes up
// by file name, so ".class" is added to each name for the test.
void ClassTreeHandler::NonReferenceToTree() {
  QTreeWidgetItem* root = addNode(nullptr, "NonReference", langCurrent().getValue("Classbrowser", "lblMissingClasspath", ""), 1);
  zClassPathHandler* handler = classPath();
  if (!handler) return;
  for (const std::string& name : handler->getXMLImplementClassNameList()) {
    if (name.empty() || handler->isClassDefined(name + ".class")) continue;
    QTreeWidgetItem* item = addNode(root, "", name, 3);
    item->setForeground(0, QColor(Qt::red));
    // A name no entry defines has no class behind it to tick.
    if (checkBoxes_) item->setData(0, Qt::CheckStateRole, QVariant());
  }
  root->setExpanded(true);
}

// Adds the rows for one folder of an entry below parent; an empty folderPath means the entry's top
// level. Folders are looked up with a closing slash, so "java/lang" is asked for as "java/lang/".
void ClassTreeHandler::addRows(QTreeWidgetItem* parent, const std::string& parentTag, zClasspath* entry,
                               const std::string& folderPath) {
  zClassPathHandler* handler = classPath();
  zClassPathItem* folder = folderPath.empty() ? entry->getFirstItem()
                                              : entry->getFirstItem()->getHiveItemByName(folderPath + "/", false);
  if (!folder || !handler) return;
  for (const ClassTreeNode& row : folder->MySelf2Node(parentTag, handler)) {
    QTreeWidgetItem* item = addNode(parent, row.Key, row.Text, row.Image);
    item->setData(0, kNodeTagRole, qs(row.Tag));
    // This sets a state already recorded and must not pass for a click by the user, so both
    // callers keep loading_ raised meanwhile.
    if (checkBoxes_) item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
  }
}

void ClassTreeHandler::ClassPathToTree() {
  zClassPathHandler* handler = classPath();
  if (!handler) return;
  // Raised while rows are filled in and lowered at the end. A return added between the two would
  // leave it raised for good; the loop uses continue for that reason.
  ++loading_;
  for (int32_t i = 1; i <= handler->getClassPathCount(); ++i) {
    zClasspath* entry = handler->getClassPathByID(i);
    if (!entry) continue;
    QTreeWidgetItem* root = addNode(nullptr, entry->Name, entry->Name, 1);
    root->setData(0, kNodeTagRole, QString());
    // An entry without contents still shows its own row, so it can be selected and deleted.
    if (!entry->getFirstItem()) continue;
    entry->getFirstItem()->setTreeNodeNotDone();
    // The error note becomes a red child row with neither key nor tag; whatever the entry could
    // still read is listed after it.
    if (entry->bInternalError) {
      root->setForeground(0, QColor(Qt::red));
      addNode(root, "", entry->ErrorNote, 0)->setForeground(0, QColor(Qt::red));
    }
    addRows(root, "", entry, "");
  }
  --loading_;
}

// Loads one level ahead: when a row is expanded, its child folders get their rows. A tree item
// without children shows no expand arrow, so waiting until a folder itself is expanded would leave
// it looking empty.
void ClassTreeHandler::ClassPathToTreeNode(QTreeWidgetItem* node) {
  if (!node || node->data(0, kNodeKeyRole).toString() == "NonReference") return;
  zClasspath* entry = getClassPathFromNode(node);
  if (!entry) return;
  ++loading_;
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem* child = node->child(i);
    std::string tag = tagOf(child);
    // Classes and error notes have nothing below them, and a tag of one character or less holds no
    // folder path.
    if (tag.size() <= 1 || imageOf(child) != 1) continue;
    addRows(child, tag, entry, tag.substr(1));
  }
  --loading_;
}

// Climbs from the row towards the top until a row's text is the name of a class path entry. Rows
// of the project's own branch normally end in null, which the class finder uses to recognise them.
zClasspath* ClassTreeHandler::getClassPathFromNode(QTreeWidgetItem* node) const {
  zClassPathHandler* handler = classPath();
  for (; node && handler; node = node->parent()) {
    if (zClasspath* entry = handler->getClasspath(node->text(0).toStdString())) return entry;
  }
  return nullptr;
}

// Walks down the tree along path, which is stored with the innermost name first; pointer counts
// down from its size. With {"String.class", "lang", "java", "rt.jar"} and 4 it looks for "rt.jar"
// among the siblings from first on, then "java" among its children, and at 1 makes "String.class"
// the current row.
bool ClassTreeHandler::selectItem(QTreeWidgetItem* first, const std::vector<std::string>& path, int pointer) {
  if (pointer == 0) return true;
  if (!first) return false;
  // A top-level item has no parent item, so its siblings must be asked of the tree.
  QTreeWidgetItem* parent = first->parent();
  int count = parent ? parent->childCount() : tree_->topLevelItemCount();
  int start = parent ? parent->indexOfChild(first) : tree_->indexOfTopLevelItem(first);
  QTreeWidgetItem* node = nullptr;
  for (int i = start; i < count && !node; ++i) {
    QTreeWidgetItem* sibling = parent ? parent->child(i) : tree_->topLevelItem(i);
    if (sibling->text(0).toStdString() == path[static_cast<size_t>(pointer - 1)]) node = sibling;
  }
  if (!node) return true;
  // Expanding has to come before the step down: it triggers ClassPathToTreeNode, which loads the
  // rows the next steps look through.
  node->setExpanded(true);
  if (pointer == 1) {
    tree_->setCurrentItem(node);
    node->setSelected(true);
  }
  return selectItem(node->childCount() ? node->child(0) : nullptr, path, pointer - 1);
}

bool ClassTreeHandler::searchClassInClasspath(const std::string& text) {
  zClassPathHandler* handler = classPath();
  if (!handler) return false;
  if (progress_) {
    // The range only estimates the work, so the callback below stops at the maximum however often
    // the search calls it.
    progress_->setRange(0, handler->ImportClassesCount + 1);
    progress_->setValue(0);
  }
  Search_Classpath search;
  QTreeWidgetItem* selected = tree_->currentItem();
  // The key of the selected row is handed to the search. With no selection, or with a top-level
  // row, there is no such row to give and the search is told that this part is done.
  if (selected && selected->parent()) {
    search.Found_Item_Selected_GUID = selected->data(0, kNodeKeyRole).toString().toStdString();
  } else {
    search.Found_Item_Selected_Done = true;
  }
  if (progress_) {
    search.Found_StateControl = [this] { progress_->setValue(std::min(progress_->value() + 1, progress_->maximum())); };
  }
  bool found = handler->searchClass(text, search);
  // The last part of the path is the entry's name, which ClassPathToTree also uses as the key of
  // the entry's row.
  if (found && !search.Found_Item_Path.empty()) {
    QTreeWidgetItem* root = findKey(search.Found_Item_Path.back());
    selectItem(root, search.Found_Item_Path, static_cast<int>(search.Found_Item_Path.size()));
    tree_->setFocus();
  }
  if (progress_) progress_->setValue(0);
  return found;
}

// ---------------------------------------------------------------- the references dialog

namespace {

// F3 in the tree searches like the Find button, without its message.
class KeyFilter : public QObject {
 public:
  KeyFilter(QObject* parent, std::function<void()> onF3) : QObject(parent), onF3_(std::move(onF3)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
      onF3_();
      // Swallows the key press, so the tree does not handle it as well.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onF3_;
};

}  // namespace

// Widgets made without a parent are adopted by the layout; the popup menu is in no layout and so
// needs its parent here. The handler takes tree_ and progress_, and members are initialised in the
// order of their declaration, so both must stay declared before handler_.
ReferencesDialog::ReferencesDialog(QWidget* parent)
    : QDialog(parent),
      topic_(new QLabel),
      className_(new QLabel),
      tree_(new QTreeWidget),
      search_(new QLineEdit),
      progress_(new QProgressBar),
      find_(new QPushButton),
      show_(new QPushButton),
      addJar_(new QPushButton),
      addFolder_(new QPushButton),
      delete_(new QPushButton),
      clean_(new QPushButton),
      close_(new QPushButton),
      popup_(new QMenu(this)),
      handler_(tree_, progress_, true) {
  setWindowTitle("Imports");
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(18, 18));
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->setUniformRowHeights(true);
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(6);
  QFont heading = topic_->font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * 1.15);
  topic_->setFont(heading);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(className_);
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(find_);
  auto* left = new QVBoxLayout;
  left->addWidget(topic_);
  left->addLayout(searchRow);
  left->addWidget(progress_);
  left->addWidget(tree_, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {addJar_, addFolder_, delete_, clean_}) buttons->addWidget(b);
  buttons->addSpacing(12);
  buttons->addWidget(show_);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
  resize(720, 520);

  // The object names set below double as the keys under which setLanguage finds the captions.
  QAction* copy = popup_->addAction("mnuCopy", [this] { copyName(false); });
  QAction* copyFull = popup_->addAction("mnuCopyFull", [this] { copyName(true); });
  copy->setObjectName("mnuCopy");
  copyFull->setObjectName("mnuCopyFull");
  show_->setEnabled(false);

  // The signal comes for every change to a row, its text or colour too, not just for ticks;
  // nodeChecked sorts them out.
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { nodeChecked(item); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { show_->setEnabled(imageOf(item) == 3); });
  connect(tree_, &QTreeWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(tree_->viewport()->mapToGlobal(at)); });
  auto showClass = [this] {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!show_->isEnabled() || !item) return;
    openClassDocumentation(cutClassExtension(tagOf(item).substr(1)), "", "");
  };
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, showClass);
  connect(show_, &QPushButton::clicked, this, showClass);
  // Only the button reports a class that is not found; Return in the search field and F3 in the
  // tree stay silent.
  connect(find_, &QPushButton::clicked, this, [this] { findClass(true); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { findClass(false); });
  tree_->installEventFilter(new KeyFilter(this, [this] { findClass(false); }));
  connect(addJar_, &QPushButton::clicked, this, [this] {
    auto chosen = projectServices().window->askOpenFile("", "Add Jar", "", "Jar-Archiv (*.jar *.zip);;All Files (*)");
    if (chosen && !trim(*chosen).empty()) addJar(*chosen);
  });
  connect(addFolder_, &QPushButton::clicked, this, [this] {
    std::string folder = userInterface().browseForFolder("Add Folder");
    if (!trim(folder).empty()) addFolder(folder);
  });
  connect(delete_, &QPushButton::clicked, this, &ReferencesDialog::deleteSelectedEntry);
  connect(clean_, &QPushButton::clicked, this, &ReferencesDialog::clean);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  setLanguage();
  // The tree is filled once the window shows, so a large class library never delays its opening.
  QTimer::singleShot(10, this, [this] {
    // If an entry was added before the timer fires, the tree is filled already and is left alone.
    if (tree_->topLevelItemCount() == 0) clearAndResetAll();
  });
}

// The buttons and labels are created without text, so a new one stays blank until it has a line in
// this table.
void ReferencesDialog::setLanguage() {
  const std::pair<QWidget*, const char*> captions[] = {
      {topic_, "lblTopic"},        {className_, "lblClassName"}, {addJar_, "cmdAddJar"},
      {addFolder_, "cmdAddFolder"}, {delete_, "cmdDeleteClasspath"}, {find_, "cmdFindClass"},
      {show_, "cmdShowClass"},     {close_, "cmdClose"},         {clean_, "cmdClean"},
  };
  for (const auto& [widget, key] : captions) {
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(classbrowserText(key));
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(classbrowserText(key));
  }
  for (QAction* a : popup_->actions()) a->setText(classbrowserText(a->objectName().toLatin1().constData()));
}

// Rebuilds the tree from the handler's current state; the selection and the expanded rows are
// lost.
void ReferencesDialog::clearAndResetAll() {
  tree_->clear();
  handler_.NonReferenceToTree();
  handler_.ClassPathToTree();
}

bool ReferencesDialog::addJar(const std::string& path) { return addEntry(path, false); }
bool ReferencesDialog::addFolder(const std::string& path) { return addEntry(path, true); }

// The entry is added to the class path first and recorded in the project's XML only if that
// worked, so an invalid path leaves no record.
bool ReferencesDialog::addEntry(const std::string& path, bool folder) {
  zClassPathHandler* handler = classPath();
  if (!handler) return false;
  zClasspath* entry = folder ? handler->addClasspathAsFolder(path) : handler->addClasspathAsJar(path);
  if (!entry) {
    showMessage("Invalid Classpath!", MB_ICONINFORMATION);
    return false;
  }
  handler->addXMLClassPathByClassPathName(path);
  clearAndResetAll();
  return true;
}

void ReferencesDialog::deleteSelectedEntry() {
  zClassPathHandler* handler = classPath();
  // The selection may be anywhere inside an entry; the whole entry above it is what gets deleted.
  zClasspath* entry = handler_.getClassPathFromNode(tree_->currentItem());
  if (!handler || !entry) {
    showMessage(langCurrent().getMessage("CLASSBROWSER_NOSEL"), MB_ICONINFORMATION);
    return;
  }
  if (entry->isFramework()) {
    showMessage(langCurrent().getMessage("CLASSBROWSER_CORESEL"), MB_ICONEXCLAMATION, "Zantro");
    return;
  }
  // A copy, because the name is still needed after removeClasspath, when the entry may be gone.
  std::string name = entry->Name;
  if (showMessage(langCurrent().getMessage("CLASSBROWSER_CONFIRMDELETE", name), MB_YESNO | MB_ICONQUESTION, "Delete") != ID_YES) return;
  if (handler->removeClasspath(name) && handler->removeXMLClassPathByClassPathName(name)) {
    clearAndResetAll();
    return;
  }
  showMessage(langCurrent().getMessage("CLASSBROWSER_DELETE_ERROR"), MB_ICONINFORMATION);
}

// Drops the imported names that NonReferenceToTree shows in red, by the same test and without
// asking.
void ReferencesDialog::clean() {
  zClassPathHandler* handler = classPath();
  if (!handler) return;
  for (const std::string& name : handler->getXMLImplementClassNameList()) {
    if (!handler->isClassDefined(name + ".class")) handler->removeXMLClassByClassName(name);
  }
  clearAndResetAll();
}

bool ReferencesDialog::findClass(bool reportMissing) {
  bool found = handler_.searchClassInClasspath(search_->text().toStdString());
  if (!found && reportMissing) {
    showMessage("Class not found!", MB_ICONINFORMATION);
    search_->setFocus();
  }
  return found;
}

// The clipboard is cleared first, so it ends up empty when no row is selected.
void ReferencesDialog::copyName(bool full) {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  if (!full) {
    clipboard->setText(qs(cutClassExtension(item->text(0).toStdString())));
    return;
  }
  // The path below the entry with "#" between the parts, the form Import paths accept.
  std::vector<std::string> parts;
  // Stops below the top-level row, so the entry's name is left out, and inserts at the front
  // because it climbs from the inside out. The rows java, lang and String.class become
  // "java#lang#String". A top-level row gives no parts.
  for (QTreeWidgetItem* node = item; node && node->parent(); node = node->parent()) parts.insert(parts.begin(), node->text(0).toStdString());
  if (parts.empty()) return;
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "#") + part;
  clipboard->setText(qs(cutClassExtension(text)));
}

// Turns a tick into a change of the project's imports: a class row adds or removes its own name, a
// folder row those of the classes the handler lists for it.
void ReferencesDialog::nodeChecked(QTreeWidgetItem* item) {
  if (handler_.bLoadInProcess() || !item || !item->data(0, Qt::CheckStateRole).isValid()) return;
  zClassPathHandler* handler = classPath();
  if (!handler) return;
  bool checked = item->checkState(0) == Qt::Checked;
  std::string tag = tagOf(item);
  if (imageOf(item) == 3) {
    if (checked) {
      handler->addXMLClassByClassName(tag);
    } else {
      handler->removeXMLClassByClassName(tag);
    }
    return;
  }
  if (imageOf(item) != 1) return;
  zClasspath* entry = handler_.getClassPathFromNode(item);
  // The tag's leading character is dropped and a slash added, as for loading rows. The row of an
  // entry itself has an empty tag, so it yields no folder and its tick is taken back below.
  zClassPathItem* folder = entry && tag.size() > 1 ? entry->getFirstItem()->getHiveItemByName(tag.substr(1) + "/", false) : nullptr;
  std::vector<std::string> names = folder ? folder->getClassListFromNode(tag) : std::vector<std::string>{};
  if (names.empty()) {
    // Taking the tick back would send itemChanged and call this method again, so the tree's
    // signals are held.
    QSignalBlocker block(tree_);
    item->setCheckState(0, Qt::Unchecked);
    return;
  }
  // The names come from the class path and not from the rows, so folders whose rows are not loaded
  // yet work as well.
  for (const std::string& name : names) {
    if (checked) {
      handler->addXMLClassByClassName(name);
    } else {
      handler->removeXMLClassByClassName(name);
    }
  }
  // The listed nodes below show the package's new state.
  QSignalBlocker block(tree_);
  // It calls itself through its own name, which a plain lambda cannot do. With signals blocked,
  // the child rows do not come back to nodeChecked one by one.
  std::function<void(QTreeWidgetItem*)> follow = [&](QTreeWidgetItem* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      node->child(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
      follow(node->child(i));
    }
  };
  follow(item);
}

// Accepting, rejecting and closing the window all lead here, so the class path is synced however
// the dialog ends. The project is marked as changed only when the sync reports a change.
void ReferencesDialog::done(int result) {
  hide();
  if (isProjectLoaded() && getProject()->syncClassPath()) getProject()->setInternalChanged(true);
  QDialog::done(result);
}

// ---------------------------------------------------------------- the class finder

std::string& classFinderClassName() {
  // One string for the whole run of the program. It carries the name to preselect into the dialog
  // and the chosen one out; Cancel empties it.
  static std::string name;
  return name;
}

ClassFinderDialog::ClassFinderDialog(QWidget* parent)
    : QDialog(parent),
      topic_(new QLabel),
      tree_(new QTreeWidget),
      path_(new QLineEdit),
      select_(new QPushButton),
      cancel_(new QPushButton),
      handler_(tree_, nullptr, false) {
  setWindowTitle("Classfinder");
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(18, 18));
  path_->setReadOnly(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(path_, 1);
  buttons->addWidget(select_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(topic_);
  layout->addWidget(tree_, 1);
  layout->addLayout(buttons);
  resize(520, 520);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { path_->setText(qs(tagOf(item))); });
  // The dialog stays open when selectItem finds no class to take.
  auto take = [this] {
    if (selectItem()) closeMySelf(false);
  };
  connect(select_, &QPushButton::clicked, this, take);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [take](QTreeWidgetItem* item) {
    if (imageOf(item) == 3) take();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { closeMySelf(true); });
  setLanguage();
  QTimer::singleShot(10, this, [this] {
    if (tree_->topLevelItemCount() == 0) fill();
  });
}

void ClassFinderDialog::setLanguage() {
  topic_->setText(qs(langCurrent().getValue("Classfinder", "lblTopic", "")));
  select_->setText(qs(langCurrent().getValue("Classfinder", "cmdSelect", "")));
  cancel_->setText(qs(langCurrent().getValue("Classfinder", "cmdClose", "")));
}

// Both groups of rows must be in place before selectDefault looks for the name.
void ClassFinderDialog::fill() {
  tree_->clear();
  handler_.LocalClassesToTree();
  handler_.ClassPathToTree();
  selectDefault();
}

void ClassFinderDialog::selectDefault() {
  const std::string& name = classFinderClassName();
  // A class of the project wins over one of the same name in the class path.
  if (QTreeWidgetItem* local = handler_.findKey("local/" + name)) {
    tree_->setCurrentItem(local);
  } else if (zClassPathHandler* handler = classPath(); handler && !name.empty()) {
    std::vector<std::string> path = handler->getHiveFromPath(name + ".class");
    // The walk starts at the first top-level row, so every entry is among the siblings searched.
    handler_.selectItem(tree_->topLevelItem(0), path, static_cast<int>(path.size()));
  }
  if (QTreeWidgetItem* item = tree_->currentItem()) path_->setText(qs(tagOf(item)));
  tree_->setFocus();
}

// Stores the chosen class name and returns true; in the other cases the shared name stays as it
// was.
bool ClassFinderDialog::selectItem() {
  QTreeWidgetItem* node = tree_->currentItem();
  if (!node || imageOf(node) != 3) return false;
  zClasspath* entry = handler_.getClassPathFromNode(node);
  if (!entry) {
    // Without a class path entry, only a row directly below the project's own branch counts as a
    // class.
    if (!node->parent() || node->parent()->data(0, kNodeKeyRole).toString() != "LocalReference") return false;
    jProject* project = isProjectLoaded() ? getProject() : nullptr;
    if (!project || !project->registry()) return false;
    // The row holds just the source file's name; the name handed out is the one the registry's
    // class reports.
    jClassPtr cls = project->registry()->getClassByName(node->text(0).toStdString(), false, true, true, true);
    if (!cls) return false;
    classFinderClassName() = cls->CPName();
    return true;
  }
  std::string tag = tagOf(node);
  classFinderClassName() = cutClassExtension(tag.empty() ? tag : tag.substr(1));
  return true;
}

// The result code matches the string: Rejected goes with an emptied name, Accepted with the one
// selectItem stored.
void ClassFinderDialog::closeMySelf(bool clear) {
  if (clear) classFinderClassName().clear();
  hide();
  QDialog::done(clear ? QDialog::Rejected : QDialog::Accepted);
}

}  // namespace zantro::ide
