/*
 * Shows the project as a tree of groups and files, with a class browser on a second page, and
 * carries out the commands on them. The nodes lie in a flat vector in model_; rebuild makes the
 * tree items from it, items_ holds them at the same indexes, and each item stores its index, so
 * tree and model must change together. A selection runs through nodeClick to the changeSourceFile
 * signal, while setSourceFile goes the other way, from a file to its item. The flags rebuilding_
 * and guard_ keep the two from setting each other off. Buttons, menus and the Delete key meet in
 * execute, which reaches dialogs through callbacks in host_.
 */
#include "ide/window/explorer.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/files.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/strings.h"
#include "ide/window/classbrowser.h"
#include "ide/window/icons.h"
#include "ide/window/shown_text.h"
#include "project/project.h"

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

// One command of the pane. The action starts with caption as its text, and setLanguage replaces it
// by the entry that section, key and fallback describe; a null key leaves it alone. In the Add
// menus, group asks for a separator before the command.
struct ExplorerRow {
  int32_t id;
  const char* caption;
  int icon;
  bool group;
  const char* section;
  const char* key;
  const char* fallback;
};

// The pane's commands; the Add submenu in its order.
constexpr ExplorerRow kRows[] = {
    {EXP_DESIGN_VIEW, "", 15, true, nullptr, nullptr, nullptr},
    {EXP_CODE_VIEW, "", 16, true, nullptr, nullptr, nullptr},
    {EXP_ADD, "Add", -1, true, "MainForm", "cmdAddClass", ""},
    {EXP_COPY_NAME, "Copy Filename", 17, true, "Classbrowser", "mnuCopy", ""},
    {EXP_SAVE_FILE_AS, "Save File As", 18, false, "MainForm", "mnuSaveFileAs", "Save As..."},
    {EXP_ADD_CONTEXT, "Add", 19, false, "MainForm", "mnuAddClass", ""},
    {EXP_DELETE, "Delete", 20, true, "MainForm", "mnuDelete", ""},
    {EXP_ADD_FORM, "Form", 6, true, "MainForm", "mnuForm", ""},
    {EXP_ADD_DIALOG, "Dialog", 14, false, "MainForm", "mnuDialog", "Dialog"},
    {EXP_ADD_MDIFORM, "MDIForm", 12, false, "MainForm", "mnuMDIForm", ""},
    {EXP_ADD_MDICHILD, "MDIChild", 13, false, "MainForm", "mnuMDIChild", "MDI Child"},
    {EXP_ADD_APPLET, "Applet", 9, false, "MainForm", "mnuApplet", ""},
    {EXP_ADD_USERCONTROL, "Usercontrol", 8, false, "MainForm", "mnuUsercontrol", ""},
    {EXP_ADD_MODULE, "Module", 5, true, "MainForm", "mnuModul", ""},
    {EXP_ADD_CLASS, "Class", 4, false, "MainForm", "mnuClass", ""},
    {EXP_ADD_INTERFACE, "Interface", 7, false, "MainForm", "mnuInterface", ""},
    {EXP_ADD_FILE, "File", 21, true, "MainForm", "mnuAddFile", "Add File..."},
    {EXP_ADD_RESOURCE, "Resource", 10, true, "MainForm", "mnuResource", ""},
};

// Each id here needs its row in kRows and its action, since fillAddMenu uses what rowOf returns
// without a test for null.
constexpr int32_t kAddOrder[] = {EXP_ADD_FORM,   EXP_ADD_DIALOG, EXP_ADD_MDIFORM,   EXP_ADD_MDICHILD,
                                 EXP_ADD_APPLET, EXP_ADD_USERCONTROL, EXP_ADD_MODULE, EXP_ADD_CLASS,
                                 EXP_ADD_INTERFACE, EXP_ADD_FILE, EXP_ADD_RESOURCE};

const ExplorerRow* rowOf(int32_t id) {
  for (const ExplorerRow& row : kRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// Relies on the window kinds lying side by side in the enumeration. A new kind placed outside this
// range would get neither the designer button nor the switch to the designer on a double click.
bool isWindowKind(SourceFileTypes type) { return type >= GUIClassFile && type <= GUIClassFileComponent; }

// The item data that holds a node's index in model_.nodes; nodeOf turns it back into the node.
constexpr int kModelIndexRole = Qt::UserRole + 1;

}  // namespace

// Defined here, where classbrowser.h is included, because destroying classes_ needs the complete
// ClassTreeHandler.
ProjectExplorer::~ProjectExplorer() = default;

ProjectExplorer::ProjectExplorer(ExplorerHost host, QWidget* parent) : QWidget(parent), host_(std::move(host)) {
  bar_ = new QToolBar("View");
  bar_->setIconSize(QSize(18, 18));
  tabs_ = new QTabWidget;
  tree_ = new QTreeWidget;
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(18, 18));
  // Makes the tree send customContextMenuRequested, which is answered further down, instead of
  // handling the menu itself.
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->setFrameShape(QFrame::NoFrame);
  tabs_->addTab(tree_, "Group View");
  // The classes of the project and of its class path; read when the page is shown, so it never lags
  // behind the project.
  classTree_ = new QTreeWidget;
  classTree_->setHeaderHidden(true);
  classTree_->setIconSize(QSize(18, 18));
  classTree_->setFrameShape(QFrame::NoFrame);
  classes_ = std::make_unique<ClassTreeHandler>(classTree_, nullptr, false);
  tabs_->addTab(classTree_, "Class View");
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1) classes_->fillClassView();
  });
  connect(classTree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const std::string name = classes_->openClass(item);
    // An empty name ends the double click here. A class for which the project has no source file
    // is passed over in the next line.
    if (name.empty() || !isProjectLoaded()) return;
    if (jSourceFile* file = getProject()->getSourceFile(name)) setSourceFile(file);
  });
  tabs_->setDocumentMode(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(bar_);
  layout->addWidget(tabs_, 1);

  // The actions must exist before the menus and the toolbar are filled, because action(id) finds
  // them by searching this widget's own list and gives null for one not yet added.
  for (const ExplorerRow& row : kRows) {
    auto* a = new QAction(explorerIcon(row.icon), row.caption, this);
    a->setData(row.id);
    connect(a, &QAction::triggered, this, [this, id = row.id] { execute(id); });
    addAction(a);
  }
  action(EXP_DESIGN_VIEW)->setCheckable(true);
  action(EXP_CODE_VIEW)->setCheckable(true);
  action(EXP_DESIGN_VIEW)->setToolTip("Designer");
  action(EXP_CODE_VIEW)->setToolTip("Code");

  addMenu_ = new QMenu(this);
  addContextMenu_ = new QMenu(this);
  // The toolbar and the context menu each get a menu of their own, but both hold the same QAction
  // objects, so a new caption or state shows in both.
  fillAddMenu(addMenu_);
  fillAddMenu(addContextMenu_);
  bar_->addAction(action(EXP_CODE_VIEW));
  bar_->addAction(action(EXP_DESIGN_VIEW));
  bar_->addSeparator();
  action(EXP_ADD)->setMenu(addMenu_);
  bar_->addAction(action(EXP_ADD));
  // The button exists only once the action is on the bar. InstantPopup makes a plain click on it
  // open the Add menu.
  if (auto* button = qobject_cast<QToolButton*>(bar_->widgetForAction(action(EXP_ADD)))) {
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }

  context_ = new QMenu(this);
  context_->setObjectName("SourceTreeContext");
  context_->addAction(action(EXP_COPY_NAME));
  context_->addAction(action(EXP_SAVE_FILE_AS));
  action(EXP_ADD_CONTEXT)->setMenu(addContextMenu_);
  context_->addAction(action(EXP_ADD_CONTEXT));
  context_->addSeparator();
  context_->addAction(action(EXP_DELETE));

  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // rebuild and setSourceFile move the current item themselves under rebuilding_ and must not
    // start a click by it. The item is null when the tree is cleared.
    if (!rebuilding_ && item) nodeClick(item);
  });
  // The Delete key on the tree removes the selected file as the menu's Delete does, with its question.
  new QShortcut(QKeySequence::Delete, tree_, this, [this] { execute(EXP_DELETE); }, Qt::WidgetShortcut);
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A tree of one node or none has no file to act on, so no menu opens.
    if (tree_->topLevelItemCount() == 0 || model_.nodes.size() <= 1) return;
    context_->popup(tree_->viewport()->mapToGlobal(at));
  });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const ProjectTreeNode* node = nodeOf(item);
    if (!node) return;
    jSourceFile* file = sourceFileOf(item);
    // In the code view, a double click on a window file goes to the designer first. A resource
    // opens its viewer instead; sourceFileOf gives null for it, so no sourceFileOpened follows.
    if (getEditMode() == EDITMODE_TEXT && file && isWindowKind(file->Typ())) setEditMode(EDITMODE_OBJECTS);
    else if (node->tag == "res" && node->resource) node->resource->OpenViewer();
    if (file) Q_EMIT sourceFileOpened(file);
  });
  // Writes the open state back into the model, so that the next rebuild, which throws the items
  // away, opens the same nodes again. Images 2 and 3 are the closed and the open form of one icon;
  // a node with another image keeps it.
  auto remember = [this](QTreeWidgetItem* item, bool open) {
    QVariant index = item->data(0, kModelIndexRole);
    if (!index.isValid()) return;
    ProjectTreeNode& node = model_.nodes[static_cast<size_t>(index.toInt())];
    node.expanded = open;
    if (node.image == 2 || node.image == 3) {
      node.image = open ? 3 : 2;
      item->setIcon(0, explorerIcon(node.image));
    }
  };
  connect(tree_, &QTreeWidget::itemExpanded, this, [remember](QTreeWidgetItem* item) { remember(item, true); });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [remember](QTreeWidgetItem* item) { remember(item, false); });
}

// Searches the actions for the id stored as their data and gives null if there is none. The
// constructor and setLanguage use the result untested, so the ids they ask for must have a row in
// kRows.
QAction* ProjectExplorer::action(int32_t id) const {
  for (QAction* a : actions()) {
    if (a->data().toInt() == id) return a;
  }
  return nullptr;
}

void ProjectExplorer::fillAddMenu(QMenu* menu) {
  for (int32_t id : kAddOrder) {
    // The test for an empty menu keeps the first entry, Form, from drawing a line at the very top,
    // though its row asks for one.
    if (rowOf(id)->group && !menu->isEmpty()) menu->addSeparator();
    menu->addAction(action(id));
  }
}

// Makes the tree anew from model_. Parents must stand before their children in the vector: a
// child's parent item is taken from items_ while that is still being filled, and would be null the
// other way round.
void ProjectExplorer::rebuild() {
  rebuilding_ = true;
  tree_->clear();
  items_.assign(model_.nodes.size(), nullptr);
  QTreeWidgetItem* selected = nullptr;
  for (size_t i = 0; i < model_.nodes.size(); ++i) {
    const ProjectTreeNode& node = model_.nodes[i];
    QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(tree_)
                                             : new QTreeWidgetItem(items_[static_cast<size_t>(node.parent)]);
    item->setText(0, shownText(node.text, kLabelLimit));
    int image = node.image;
    // For a group, the folder icon is chosen again from its open state, so a node with image 2 and
    // expanded true is drawn with 3. The model's own image is left alone here.
    if ((image == 2 || image == 3) && node.flag) image = node.expanded ? 3 : 2;
    item->setIcon(0, explorerIcon(image));
    item->setData(0, kModelIndexRole, static_cast<int>(i));
    if (node.flag || node.parent < 0) {
      QFont bold = item->font(0);
      bold.setBold(true);
      item->setFont(0, bold);
    }
    if (node.color == kTreeColorNotCompiled) item->setForeground(0, QColor(0x5a, 0x5a, 0x5a));
    items_[i] = item;
    if (node.selected) selected = item;
  }
  // A second pass, when the items have their children. The signals this causes run through
  // remember, which stores the state the model already holds.
  for (size_t i = 0; i < model_.nodes.size(); ++i) items_[i]->setExpanded(model_.nodes[i].expanded);
  if (selected) tree_->setCurrentItem(selected);
  rebuilding_ = false;
  // The selection above was restored under rebuilding_, which skips nodeClick, so the designer
  // button is brought up to date here.
  followSelection();
}

// Null for no item, for an item without an index and for an index past the end of the model. The
// pointer leads into model_.nodes and holds only until that vector changes.
const ProjectTreeNode* ProjectExplorer::nodeOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  QVariant index = item->data(0, kModelIndexRole);
  if (!index.isValid() || index.toInt() >= static_cast<int>(model_.nodes.size())) return nullptr;
  return &model_.nodes[static_cast<size_t>(index.toInt())];
}

jSourceFile* ProjectExplorer::sourceFileOf(QTreeWidgetItem* item) const {
  const ProjectTreeNode* node = nodeOf(item);
  jProject* project = isProjectLoaded() ? getProject() : nullptr;
  // A group (Forms, Modules …) is no file, also when a file bears its name.
  if (!node || !project || node->parent < 0 || node->flag || node->tag == "res") return nullptr;
  // Looks the file up by the model's text and not by the item's label, which has been through
  // shownText.
  return project->getSourceFile(node->text);
}

// On a group or a resource there is no file, and the button keeps the state it had.
void ProjectExplorer::followSelection() {
  // The designer button follows the file selected in the tree, however it came to be selected.
  if (jSourceFile* file = sourceFileOf(tree_->currentItem())) action(EXP_DESIGN_VIEW)->setEnabled(isWindowKind(file->Typ()));
}

// Carries out a selection: the model is marked first, then the project node asks for the
// properties of no file, while a file node emits changeSourceFile. Groups and resources only move
// the mark. If a receiver of the signal selects something else, guard_ turns that into a pending
// click instead of a nested one.
void ProjectExplorer::nodeClick(QTreeWidgetItem* item) {
  if (guard_) {
    // Another file selected while this click is still being shown (a stop of the program the views show
    // meanwhile): it is shown once this one is, so that the tree, the views and the buttons agree.
    clickPending_ = true;
    return;
  }
  const ProjectTreeNode* node = nodeOf(item);
  if (!node) return;
  model_.select(item->data(0, kModelIndexRole).toInt());
  guard_ = true;
  if (node->parent < 0) {
    if (host_.showProperties) host_.showProperties(nullptr);
  } else if (jSourceFile* file = sourceFileOf(item)) {
    action(EXP_DESIGN_VIEW)->setEnabled(isWindowKind(file->Typ()));
    Q_EMIT changeSourceFile(file);
  }
  guard_ = false;
  // Makes up for a selection that came in meanwhile. The tree is asked for its current item, so of
  // several missed clicks only the last is shown, and a return to this item needs nothing. The
  // flag is cleared before the nested call because that call may set it again.
  if (clickPending_) {
    clickPending_ = false;
    if (QTreeWidgetItem* current = tree_->currentItem(); current && current != item) nodeClick(current);
  }
  followSelection();
}

void ProjectExplorer::setLanguage() {
  tree_->setFont(QApplication::font());
  for (const ExplorerRow& row : kRows) {
    // The code and design views have no language key, so their empty captions stay and the
    // tooltips from the constructor name them.
    if (!row.key) continue;
    action(row.id)->setText(QString::fromStdString(langCurrent().getValue(row.section, row.key, row.fallback)));
  }
  tabs_->setTabText(0, "Group View");
}

// The code button alone decides: while it is not checked, the mode counts as EDITMODE_OBJECTS.
EDITMODE ProjectExplorer::getEditMode() const {
  return action(EXP_CODE_VIEW)->isChecked() ? EDITMODE_TEXT : EDITMODE_OBJECTS;
}

// Sets both buttons, so exactly one ends up checked. That also restores the mark when the user
// clicks the button already on, which Qt has just unchecked. viewChanged goes out even if the mode
// is the same as before.
void ProjectExplorer::setEditMode(EDITMODE mode) {
  action(EXP_CODE_VIEW)->setChecked(mode == EDITMODE_TEXT);
  action(EXP_DESIGN_VIEW)->setChecked(mode != EDITMODE_TEXT);
  Q_EMIT viewChanged(getEditMode());
}

// Only empties the tree once no project is loaded; with one loaded it does nothing.
void ProjectExplorer::refreshProjectState() {
  if (isProjectLoaded()) return;
  model_.clear();
  rebuild();
}

// Compares the full texts of the model, letter case included, and returns the first match. With
// fewer than five nodes the loop does not run and the result is null.
QTreeWidgetItem* ProjectExplorer::getNodeByName(const std::string& name) const {
  // From the fifth node on: the folder nodes of the interfaces and resources are compared too.
  for (size_t i = 4; i < items_.size(); ++i) {
    if (model_.nodes[i].text == name) return items_[i];
  }
  return nullptr;
}

// The label gets the shown form and the model the full text, by which sourceFileOf finds the file
// from then on. Changing only one of them would break the match between tree and project. An
// unknown name is ignored.
void ProjectExplorer::changeName(const std::string& name, const std::string& text) {
  QTreeWidgetItem* item = getNodeByName(name);
  if (!item) return;
  item->setText(0, shownText(text, kLabelLimit));
  model_.nodes[static_cast<size_t>(item->data(0, kModelIndexRole).toInt())].text = text;
}

// Gives the label as the tree shows it, not the model's text, and an empty string when nothing is
// current.
std::string ProjectExplorer::getCurrentDocName() const {
  QTreeWidgetItem* item = tree_->currentItem();
  return item ? item->text(0).toStdString() : std::string();
}

void ProjectExplorer::setSourceFile(jSourceFile* file) {
  if (!file) return;
  if (trim(getCurrentDocName()) != trim(file->Name())) {
    QTreeWidgetItem* item = nullptr;
    // The file's own pointer is tried first, which does not depend on how the node is labelled;
    // the name is the second choice.
    for (size_t i = 0; i < items_.size(); ++i) {
      if (model_.nodes[i].file == file) item = items_[i];
    }
    if (!item) item = getNodeByName(file->Name());
    if (!item) return;
    // Keeps the signal of setCurrentItem from running nodeClick, so that the explicit call below
    // is the one that shows the file. That call also works when the item was current already,
    // where Qt sends no signal.
    rebuilding_ = true;
    tree_->setCurrentItem(item);
    rebuilding_ = false;
    nodeClick(item);
    return;
  }
  // Reached when the tree already stands on the file: only its last view mode is restored, and
  // nothing is emitted if that is the present one.
  if (getEditMode() != file->LastViewMode) setEditMode(file->LastViewMode);
}

// Repeats the click on the current item, for views that must be shown again although the selection
// has not moved.
void ProjectExplorer::refreshClick() {
  if (QTreeWidgetItem* item = tree_->currentItem()) nodeClick(item);
}

void ProjectExplorer::execute(int32_t id) {
  switch (id) {
    case EXP_DESIGN_VIEW: setEditMode(EDITMODE_OBJECTS); return;
    case EXP_CODE_VIEW: setEditMode(EDITMODE_TEXT); return;
    case EXP_COPY_NAME: {
      QClipboard* clipboard = QApplication::clipboard();
      clipboard->clear();
      clipboard->setText(QString::fromStdString(getCurrentDocName()));
      return;
    }
    case EXP_DELETE: deleteSelected(); return;
    case EXP_SAVE_FILE_AS: saveSelectedAs(); return;
    case EXP_ADD_FILE: addFile(); return;
    case EXP_ADD_RESOURCE: addResource(""); return;
    default:
      // The range test depends on the order of the ids in their enumeration: those from
      // EXP_ADD_APPLET to EXP_ADD_MODULE must all be kinds that newSourceFile can create.
      if ((id >= EXP_ADD_APPLET && id <= EXP_ADD_MODULE) || id == EXP_ADD_USERCONTROL) newSourceFile(id);
      return;
  }
}

void ProjectExplorer::newSourceFile(int32_t id) {
  if (!isProjectLoaded()) return;
  jProject& project = *getProject();
  switch (id) {
    case EXP_ADD_APPLET: project.createApplet(); break;
    case EXP_ADD_DIALOG: project.createDialog({}, "Dialog"); break;
    case EXP_ADD_FORM: project.createForm({}, "Form"); break;
    case EXP_ADD_INTERFACE: project.createInterface(); break;
    case EXP_ADD_CLASS: project.createClass({}, "Class"); break;
    case EXP_ADD_MDICHILD: project.createMDIChild({}, "MDIChild"); break;
    case EXP_ADD_MDIFORM: project.createMDIForm({}, "MDIForm"); break;
    case EXP_ADD_MODULE: project.createModule({}, "Module"); break;
    case EXP_ADD_USERCONTROL: project.createComponent({}, "Usercontrol"); break;
    default: break;
  }
  // Host callbacks may be left empty, so each is tested before it is called.
  if (host_.refreshGUIControls) host_.refreshGUIControls();
}

// Takes the selected resource or source file out of the project, after asking through host_. The
// answers 7 and 6 are the YES and PERMANENT of RemovePrompt, and 6 also deletes a source file from
// the disk.
void ProjectExplorer::deleteSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  const ProjectTreeNode* node = nodeOf(item);
  if (!node || !isProjectLoaded()) return;
  jProject& project = *getProject();
  jResource* resource = node->tag == "res" ? node->resource : nullptr;
  jSourceFile* file = resource ? nullptr : sourceFileOf(item);
  if (!resource && !file) {
    // The key did something all the same: it says why nothing goes.
    if (node->flag) {
      showMessage("\"" + node->text + "\" is a group of the project's files, not a file: Delete removes the file "
                  "selected in the tree. Select a file of the group to remove it from the project.",
                  MB_ICONINFORMATION, "Delete");
    } else if (node->parent < 0) {
      showMessage("\"" + node->text + "\" is the project itself: Delete removes the file selected in the tree. "
                  "Select one of its files to remove it; File > Close All closes the project.",
                  MB_ICONINFORMATION, "Delete");
    }
    return;
  }
  // Deleting from the disk is offered only if the project has a source folder.
  bool permanentOffered = !project.getSourcePath(true).empty();
  int answer = host_.askRemove ? host_.askRemove(permanentOffered) : 0;
  // Anything else keeps the file: 2 for Cancel, and 0 for a window closed without an answer or a
  // callback that is not set.
  if (answer != 7 && answer != 6) return;
  // The prompt was told that deleting is not offered, so a 6 given all the same removes nothing.
  if (answer == 6 && !permanentOffered) return;
  if (answer == 6 && file) {
    // The file the source was loaded from, not one made up of the project folder and the class name: a
    // class renamed since, or listed in another letter case, would otherwise lose an unrelated file.
    std::string onDisk = project.sourceFileDiskPath(file);
    // Comes before removeSourceFile because the path is obtained through the file object. The
    // error_code forms do not throw, and the path must be a regular file, so a folder is never
    // removed.
    std::error_code ec;
    if (!onDisk.empty() && fs::is_regular_file(onDisk, ec)) fs::remove(onDisk, ec);
  }
  if (resource) {
    project.removeResourceFile(resource);
  } else {
    project.removeSourceFile(file);
    project.clearProjectClasses(false);
  }
  project.refreshGUI(true);
  // The new items must be in place before refreshClick, which shows whatever is current in the
  // rebuilt tree.
  rebuild();
  refreshClick();
}

// Writes a copy under another name and leaves the project's own entry as it is. A resource is
// copied from its file on the disk, while a source file is written from memory with its present
// Source text.
void ProjectExplorer::saveSelectedAs() {
  QTreeWidgetItem* item = tree_->currentItem();
  const ProjectTreeNode* node = nodeOf(item);
  if (!node || !host_.askSaveFile || !isProjectLoaded()) return;
  if (node->tag == "res") {
    if (!node->resource) return;
    auto chosen = host_.askSaveFile("Save File", node->resource->FullPathName(), "All Files (*)");
    if (!chosen) return;
    std::error_code ec;
    // Without overwrite_existing, copy_file would refuse a target that is already there.
    fs::copy_file(node->resource->FullPathName(), *chosen, fs::copy_options::overwrite_existing, ec);
    return;
  }
  jSourceFile* file = sourceFileOf(item);
  if (!file) return;
  auto chosen = host_.askSaveFile("Save File", file->Name() + ".jsrc", "Zantro Source (*.jsrc);;All Files (*)");
  if (!chosen) return;
  // A separate document, so that exchanging the Source node below does not touch the XML the
  // project holds.
  pugi::xml_document copy;
  copy.append_copy(file->XMLMem());
  pugi::xml_node source = copy.child("SourceFile").child("Source");
  if (!source) source = copy.child("SourceFile").append_child("Source");
  while (source.first_child()) source.remove_child(source.first_child());
  // The old children are gone by now, so the code stands as the single CDATA node, where
  // characters such as "<" and "&" need no escaping.
  source.append_child(pugi::node_cdata).set_value(file->Source.c_str());
  copy.save_file(chosen->c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}

// Takes a chosen .jsrc file in as a source file and any other file as a resource, once it is clear
// that the project does not have it yet.
void ProjectExplorer::addFile() {
  if (!isProjectLoaded() || !host_.askOpenFile) return;
  auto chosen = host_.askOpenFile("All files (*)");
  if (!chosen) return;
  jProject& project = *getProject();
  // A file the project has already would come in again as a copy under a new name: it is named instead.
  std::string known;
  const std::string folder = project.getSourcePath(true);
  // Source files are counted from 1. equivalent() compares the files themselves and not the path
  // texts, so another spelling or a link to the same file is recognised; an error, such as a file
  // that does not exist, counts as no match.
  for (int i = 1; i <= project.getSourceFileCount() && known.empty(); ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    std::error_code ec;
    if (file && !folder.empty() && std::filesystem::equivalent(*chosen, folder + file->getFilename(), ec))
      known = file->Name();
  }
  if (known.empty())
    if (jResource* resource = project.resourceOfFile(*chosen)) known = resource->Name();
  if (!known.empty()) {
    showMessage("The file " + *chosen + " is in the project already: it is " + known + ".", MB_ICONINFORMATION,
                "Add File");
    return;
  }
  jSourceFile* added = nullptr;
  // The length test comes first because size() - 5 would wrap round for a shorter path and make
  // substr throw. Letter case does not matter, so "A.JSRC" is a source file too.
  if (chosen->size() >= 5 && equalsNoCase(chosen->substr(chosen->size() - 5), ".jsrc")) {
    // The call tells only whether it worked, so the new file is taken to be the last one, whose
    // number equals the count.
    if (project.addSourceFileByPath(*chosen, false, true)) added = project.getSourceFileIDX(project.getSourceFileCount());
  } else {
    addResource(*chosen);
  }
  project.refreshGUI(true);
  if (host_.refreshGUIControls) host_.refreshGUIControls();
  // The code view shows the added file: the tree selects it, and the grid shows it too.
  if (added) setSourceFile(added);
}

// Returns the key of the resource, or an empty string without a project, after a cancelled dialog
// or when the file cannot be added. An empty argument asks for the file through host_; addFile
// passes the path it already has.
std::string ProjectExplorer::addResource(const std::string& given) {
  if (!isProjectLoaded()) return {};
  std::string path = given;
  if (path.empty() && host_.askOpenFile) {
    auto chosen = host_.askOpenFile(langCurrent().getGeneral("AllFiles") + " (*)");
    if (chosen) path = *chosen;
  }
  if (path.empty()) return {};
  jProject& project = *getProject();
  // A file the project has already is that resource, not another copy of it.
  if (jResource* known = project.resourceOfFile(path)) return known->Key();
  jResource* resource = project.addResourceFileByPath(path, "");
  if (!resource) return {};
  std::string key = project.addResourceFile(resource);
  // Runs only for a resource that was really added; one already known has returned its key above.
  projectServices().compiler->preCompile(false, 0, 3);
  return key;
}

}  // namespace zantro::ide
