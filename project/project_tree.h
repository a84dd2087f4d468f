#pragma once
// The content of the project explorer: the project node, five category nodes and a node per source file
// and resource. The project rebuilds it whole (jProject::refreshGUI) and keeps what the user sees: which
// categories are open and which node is selected. The IDE's tree widget shows this model.
#include <cstdint>
#include <string>
#include <vector>

namespace zantro {

class jSourceFile;
class jResource;

// Text colours of a source file's node: compiled (the system's window-text colour) or not.
inline constexpr int32_t kTreeColorCompiled = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t kTreeColorNotCompiled = 0x5A5A5A;  // red 90, green 90, blue 90

struct ProjectTreeNode {
  int parent = -1;  // index of the parent node, -1 for a root
  std::string key;
  std::string text;
  std::string tag;
  int image = 0;
  int32_t color = kTreeColorCompiled;
  bool expanded = false;
  bool selected = false;
  bool flag = false;  // shown bold: set for the five categories
  jSourceFile* file = nullptr;
  jResource* resource = nullptr;
};

class ProjectTreeModel {
 public:
  std::vector<ProjectTreeNode> nodes;
  int scrollPos = 0;  // kept by the widget; the model only carries it across a rebuild

  void clear() { nodes.clear(); }
  int add(int parent, const std::string& key, const std::string& text, int image);
  int findKey(const std::string& key) const;
  // The first node whose text equals text, letter case ignored; -1 when none.
  int findText(const std::string& text) const;
  int selected() const;
  void select(int index);
  bool hasChildren(int index) const;
  std::vector<int> children(int index) const;
};

}  // namespace zantro
