/*
 * Keeps one list of designable types for the whole program and answers lookups in it by index,
 * type name or runtime class. The built-in rows come first, so their indexes are fixed.
 * initObjectTypes drops whatever a project added and then appends the controls of the given
 * project, first from its source files, then from the registry's implemented classes. Additions
 * all end in appendObjectType, and lookups go through table(), which fills an empty list first.
 * The list has no lock, so it must not be changed on one thread while another reads it.
 */
#include "designer/controltypes.h"

#include <vector>

#include "classfile/class.h"
#include "classfile/registry.h"
#include "platform/namehash.h"
#include "project/project.h"

namespace zantro {
namespace {

// A row's position is its type index: Form is 0, Label 6, CommonDialog 30. The last value is the
// toolbox icon and is independent of the position (Password is row 7 with icon 21). The values
// follow the field order of TObject, so that order cannot change without changing each row.
const TObject kBuiltIn[] = {
    {"Form", "", true, false, false, true, FRM_CONTROL, "Forms.Image.1", "VB/Form", -1},
    {"Dialog", "", true, false, false, true, FRM_CONTROL, "Forms.Image.1", "VB/Dialog", -1},
    {"MDIForm", "", true, false, false, true, FRM_CONTROL, "Forms.Image.1", "VB/MDIForm", -1},
    {"MDIChild", "", true, false, false, true, FRM_CONTROL, "Forms.Image.1", "VB/MDIChild", -1},
    {"Applet", "", true, false, false, true, FRM_CONTROL, "Forms.Image.1", "VB/Applet", -1},
    {"Usercontrol", "", true, false, false, true, FRM_CONTROL, "Forms.Image.1", "VB/Usercontrol", -1},
    {"Label", "Label", false, true, false, false, OLE_DRAW, "Forms.Label.1", "VB/Label", 6},
    {"Password", "PasswordField", false, true, false, false, OLE_DRAW, "Forms.TextBox.1", "VB/PasswordField", 21},
    {"Text", "TextBox", false, true, false, false, OLE_DRAW, "Forms.TextBox.1", "VB/TextBox", 14},
    {"Spinner", "Spinner", false, true, false, false, OLE_DRAW, "Forms.TextBox.1", "VB/Spinner", 29},
    {"RichTextBox", "RichTextBox", false, true, false, false, OLE_DRAW, "Forms.TextBox.1", "VB/RichTextBox", 20},
    {"ToggleButton", "ToggleButton", false, true, false, false, OLE_DRAW, "Forms.ToggleButton.1", "VB/ToggleButton",
     19},
    {"Command", "CommandButton", false, true, false, false, OLE_DRAW, "Forms.CommandButton.1", "VB/CommandButton", 3},
    {"CheckBox", "CheckBox", false, true, false, false, OLE_DRAW, "Forms.CheckBox.1", "VB/CheckBox", 4},
    {"OptionBox", "OptionBox", false, true, false, false, OLE_DRAW, "Forms.OptionButton.1", "VB/OptionButton", 8},
    {"List", "ListBox", false, true, false, false, OLE_DRAW, "Forms.Image.1", "VB/ListBox", 7},
    {"ComboBox", "ComboBox", false, true, false, false, OLE_DRAW, "Forms.ComboBox.1", "VB/ComboBox", 18},
    {"Picture", "PictureBox", false, true, false, true, OLE_DRAW, "Forms.Image.1", "VB/PictureBox", 9},
    {"ProgressBar", "ProgressBar", false, true, false, false, OLE_DRAW, "Forms.Image.1", "VB/ProgressBar", 10},
    {"Slider", "Slider", false, true, false, false, OLE_DRAW, "MSComctlLib.Slider", "VB/Slider", 12},
    {"ScrollBar", "ScrollBar", false, true, false, false, OLE_DRAW, "Forms.ScrollBar.1", "VB/ScrollBar", 11},
    {"ZTGrid", "ZTGrid", false, true, false, false, OLE_DRAW, "Forms.TextBox.1", "VB/ZTGrid", 24},
    {"Tree", "TreeView", false, true, false, false, OLE_DRAW, "Forms.TextBox.1", "VB/TreeView", 2},
    {"Frame", "Frame", false, true, false, true, OLE_DRAW, "Forms.Frame.1", "VB/Frame", 5},
    {"TabStrip", "TabStrip", false, true, false, false, OLE_DRAW, "Forms.TabStrip.1", "VB/TabStrip", 13},
    {"SplitPane", "SplitPane", false, true, false, false, OLE_DRAW, "Forms.Image.1", "VB/SplitPane", 25},
    {"Shape", "Shape", false, true, false, false, SHP_CONTROL, "Forms.Image.1", "VB/Shape", 26},
    {"Timer", "Timer", false, true, false, false, INV_CONTROL, "Forms.Image.1", "VB/Timer", 15},
    {"Database", "Database", false, true, false, false, INV_CONTROL, "Forms.Image.1", "VB/Database", 23},
    {"Winsock", "Winsock", false, true, false, false, INV_CONTROL, "Forms.Image.1", "VB/Winsock", 16},
    {"CommonDialog", "CommonDialog", false, true, false, true, INV_CONTROL, "Forms.Image.1", "VB/CommonDialog", 22},
};
// Stops the build when a row is added or removed without adjusting kLastBuiltInType: 31 rows need
// the value 30.
static_assert(sizeof(kBuiltIn) / sizeof(kBuiltIn[0]) == kLastBuiltInType + 1);

// The bare list, which may still be empty. initObjectTypes uses it because it overwrites the rows
// anyway; code that reads rows goes through table().
std::vector<TObject>& rows() {
  static std::vector<TObject> table;
  return table;
}

// The table is never consulted empty: the first lookup builds the built-in rows.
std::vector<TObject>& table() {
  auto& t = rows();
  if (t.empty()) t.assign(std::begin(kBuiltIn), std::end(kBuiltIn));
  return t;
}

// Names are compared by hash code, and null entries in the interface list are passed over.
bool implementsControlMarker(jClass& cls) {
  const auto& interfaces = cls.getClassInterfaces();
  for (const auto& name : interfaces.items())
    if (name && platform::hashCode(*name) == platform::hashCode("VB/IZantroControl")) return true;
  return false;
}

// The framework's own controls are the built-in rows: a class of its package never becomes a row of its own.
bool isFrameworkClass(jClass& cls) { return cls.CPName().compare(0, 3, "VB/") == 0; }

// Appends without looking for an existing row; addControlClassType makes that check itself before
// it calls this.
void addClassObjectType(jClass& cls) {
  if (isFrameworkClass(cls)) return;
  std::string name = cls.CPName();
  appendObjectType(name, name);
}

}  // namespace

bool addControlClassType(jClass& cls) {
  // The super class is tested first, so the interfaces are read only for a class that does not
  // directly extend VB/Usercontrol.
  const bool userControl = cls.getSuperClassHash() == platform::hashCode("VB/Usercontrol");
  if (!userControl && !implementsControlMarker(cls)) return false;
  if (findTypeIndexByJavaID(cls.CPName()) < 0) addClassObjectType(cls);
  // Looks the row up again instead of returning true: it is still missing when the table was full,
  // or when a framework class has no built-in row.
  return findTypeIndexByJavaID(cls.CPName()) >= 0;
}

// Indexes of project controls kept from before this call are no longer valid after it, while 0 to
// 30 stay the same. With a null project only the built-in rows remain.
void initObjectTypes(jProject* project) {
  rows().assign(std::begin(kBuiltIn), std::end(kBuiltIn));
  addProjectObjectTypes(project);
}

void addProjectObjectTypes(jProject* project) {
  // Called while a project finishes loading too (before it counts as loaded): the caller decides.
  if (!project) return;
  const int32_t usercontrol = platform::hashCode("VB/Usercontrol");
  jClassRegistry* registry = project->registry().get();
  const int count = project->getSourceFileCount();
  // Source files are numbered from 1, so the loop includes count itself.
  for (int i = 1; i <= count; ++i) {
    jSourceFile* file = project->getSourceFileIDX(i);
    if (!file) continue;
    // The super class named by the source is enough here, so a user control gets its row even when
    // there is no registry.
    if (platform::hashCode(file->SuperClass()) == usercontrol) {
      appendObjectType(file->Name(), file->Name());
      continue;
    }
    if (!registry) continue;
    auto cls = registry->getClassByName(file->Name(), false, false, true, true);
    if (cls && implementsControlMarker(*cls)) addClassObjectType(*cls);
  }
  if (!registry) return;
  // A copy: looking for the marker reads super classes, which may add to the list while it is walked.
  const std::vector<jClassPtr> implemented = registry->getImplementedClasses().items();
  for (const auto& cls : implemented) {
    // Looking for the marker reads every super class: the framework's classes, which would be left out
    // anyway, are passed first (reading theirs was a twenty-fifth of the IDE's start with a small project).
    if (!cls || isFrameworkClass(*cls)) continue;
    if (cls->getSuperClassHash() == usercontrol || implementsControlMarker(*cls)) addClassObjectType(*cls);
  }
}

// The class name becomes both type name and runtime class, so either lookup finds the row by it.
// Adding a row can move the whole list in memory, so no reference to a row may be kept across this
// call.
bool appendObjectType(const std::string& className, const std::string& toolCaption) {
  auto& t = table();
  if (static_cast<int32_t>(t.size()) >= kMaxObjectTypes) return false;
  TObject row{className, toolCaption, false, true, false, false, USR_CONTROL, "Forms.Image.1", className, 17};
  t.push_back(row);
  return true;
}

// One less than the number of rows (30 with the built-in rows alone), so a loop over the types
// includes this value.
int32_t getTypeCount() { return static_cast<int32_t>(table().size()) - 1; }

TObject getTypeByIndex(int32_t index) {
  auto& t = table();
  if (index < 0 || index >= static_cast<int32_t>(t.size())) return {};
  return t[index];
}

// An unknown name gives index -1, which getTypeByIndex answers with the empty row; callers can
// test for it with empty().
TObject getTypeByName(std::string_view name) { return getTypeByIndex(findTypeIndexByName(name)); }

// The first match wins, so a project control named "Label" does not hide built-in row 6.
int32_t findTypeIndexByName(std::string_view name) {
  auto& t = table();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].OName == name) return static_cast<int32_t>(i);
  return -1;
}

// Rows without a runtime class are skipped, so an empty javaId finds nothing.
int32_t findTypeIndexByJavaID(std::string_view javaId) {
  auto& t = table();
  for (size_t i = 0; i < t.size(); ++i)
    if (!t[i].OJavaID.empty() && t[i].OJavaID == javaId) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace zantro
