/*
 * Keeps the project explorer's content as a flat list of nodes linked by parent index, and
 * rebuilds that list from the project's source files and resources. A rebuild notes the scroll
 * position, the selected text and the open categories, empties the list, adds the project node,
 * the categories and then the files and resources below them, and finally puts the noted state
 * back. The window is notified once the model is complete. Node indices and references taken
 * before a rebuild do not hold after it.
 */
#include "project/project_tree.h"

#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "project/texts.h"

namespace zantro {

// The returned index serves as the parent of later nodes. push_back may move the vector's storage,
// so a reference to a node must not be kept across a call.
int ProjectTreeModel::add(int parent, const std::string& key, const std::string& text, int image) {
  ProjectTreeNode node;
  node.parent = parent;
  node.key = key;
  node.text = text;
  node.image = image;
  nodes.push_back(node);
  return static_cast<int>(nodes.size()) - 1;
}

// File and resource nodes carry an empty key, so an empty search key gives -1 instead of matching
// one of them.
int ProjectTreeModel::findKey(const std::string& key) const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!key.empty() && nodes[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

int ProjectTreeModel::findText(const std::string& text) const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (equalsNoCase(nodes[i].text, text)) return static_cast<int>(i);
  }
  return -1;
}

int ProjectTreeModel::selected() const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].selected) return static_cast<int>(i);
  }
  return -1;
}

// Leaves at most one node selected; -1, or another index outside the list, clears the selection.
void ProjectTreeModel::select(int index) {
  for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i].selected = static_cast<int>(i) == index;
}

bool ProjectTreeModel::hasChildren(int index) const {
  for (const ProjectTreeNode& node : nodes) {
    if (node.parent == index) return true;
  }
  return false;
}

std::vector<int> ProjectTreeModel::children(int index) const {
  std::vector<int> result;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].parent == index) result.push_back(static_cast<int>(i));
  }
  return result;
}

namespace {

struct Category {
  const char* key;
  const char* languageItem;
  const char* fallback;
  bool openByDefault;
};

// The category nodes below the project node, in the order they are shown.
constexpr Category kCategories[] = {
    {"forms", "treeForms", "Forms", true},
    {"modules", "treeModules", "Modules", true},
    {"classes", "treeClasses", "Classes", true},
    {"interfaces", "treeInterfaces", "Interfaces", true},
    {"resources", "treeResources", "Resources", false},
};

constexpr int kProjectImage = 1;
constexpr int kCategoryImage = 2;

// A category's open state: its expanded state when it has children, else its default.
bool expandedState(const ProjectTreeModel& tree, const Category& category) {
  // A category without children reports its default whatever its flag says: an empty "forms"
  // counts as open, an empty "resources" as closed.
  int index = tree.findKey(category.key);
  if (index < 0 || !tree.hasChildren(index)) return category.openByDefault;
  return tree.nodes[static_cast<std::size_t>(index)].expanded;
}

}  // namespace

void jProject::refreshGUI(bool refreshExistingProject) {
  ProjectServices& services = projectServices();
  ProjectTreeModel* tree = services.window->projectTree();
  // refreshRunning_ turns away a nested call, which would empty the nodes while the outer one is
  // still filling them.
  if (session().bBuildMode || !tree || BlockRefresh || services.compiler->isCompiling() || refreshRunning_) return;
  refreshRunning_ = true;

  int scroll = tree->scrollPos;
  int selectedIndex = tree->selected();
  // The selection is remembered by text, because indices do not survive the rebuild.
  std::string selectedText = selectedIndex >= 0 ? tree->nodes[static_cast<std::size_t>(selectedIndex)].text : "";
  bool open[std::size(kCategories)];
  for (std::size_t i = 0; i < std::size(kCategories); ++i) {
    open[i] = tree->nodes.empty() ? kCategories[i].openByDefault : expandedState(*tree, kCategories[i]);
  }

  tree->clear();
  std::string name = Name();
  int root = tree->add(-1, "project", projectLanguageValue("MainForm", name, name), kProjectImage);
  for (const Category& category : kCategories) {
    tree->add(root, category.key, projectLanguageValue("MainForm", category.languageItem, category.fallback),
              kCategoryImage);
  }
  for (const auto& file : sourceFiles_) {
    const SourceFileKind* kind = sourceFileKind(file->Typ());
    if (!kind) {
      showMessage("ERROR ZANTRO (40-1)", MB_ICONCRITICAL);
      continue;
    }
    int node = tree->add(tree->findKey(kind->treeParent), "", file->Name(), kind->treeImage);
    ProjectTreeNode& n = tree->nodes[static_cast<std::size_t>(node)];
    n.file = file.get();
    n.color = file->Handler && file->Handler->hasClass() && file->Handler->classCompiled() ? kTreeColorCompiled
                                                                                            : kTreeColorNotCompiled;
  }
  for (const auto& resource : resources_) {
    int node = tree->add(tree->findKey("resources"), "", resource->DisplayName(), resource->Icon());
    tree->nodes[static_cast<std::size_t>(node)].tag = "res";
    tree->nodes[static_cast<std::size_t>(node)].resource = resource.get();
  }

  tree->nodes[static_cast<std::size_t>(root)].expanded = true;
  tree->nodes[static_cast<std::size_t>(root)].flag = false;
  // findKey cannot return -1 here, as a node was added above for each of these keys.
  for (std::size_t i = 0; i < std::size(kCategories); ++i) {
    ProjectTreeNode& node = tree->nodes[static_cast<std::size_t>(tree->findKey(kCategories[i].key))];
    node.flag = true;
    node.expanded = open[i];
  }

  // Without refreshExistingProject no node ends up selected, since new nodes start unselected.
  // With it, a text that is no longer found, say because the selected file was renamed, moves the
  // selection to the first source file.
  if (refreshExistingProject && !selectedText.empty()) {
    int found = tree->findText(selectedText);
    if (found >= 0) {
      tree->select(found);
    } else if (!sourceFiles_.empty()) {
      for (std::size_t i = 0; i < tree->nodes.size(); ++i) {
        if (tree->nodes[i].file == sourceFiles_.front().get()) tree->select(static_cast<int>(i));
      }
      services.window->treeSelectSourceFile(sourceFiles_.front().get());
    }
  }
  tree->scrollPos = scroll;
  // Reset before the window is notified, so a refresh started from there is not turned away.
  refreshRunning_ = false;
  services.window->treeRefreshed();
}

}  // namespace zantro
