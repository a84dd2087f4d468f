#pragma once
// The table of designable control types: six window types, the built-in controls of the framework
// ("VB/" + tool name) and, appended behind them, the controls the current project supplies.
#include <cstdint>
#include <string>
#include <string_view>

namespace zantro {

class jProject;
class jClass;

// How the design surface draws an object of a type.
enum PAINTMethod : int32_t {
  OLE_DRAW = 0,     // the preview control draws itself
  USR_CONTROL = 1,  // a control supplied by the project
  FRM_CONTROL = 2,  // a window
  INV_CONTROL = 3,  // invisible at run time (timer, common dialog), drawn as its tool icon
  SHP_CONTROL = 4,  // a shape
  LIN_CONTROL = 5,  // a line (no row uses it)
};

// One row of the table.
struct TObject {
  std::string OName;      // type name, base of new object names ("Command")
  std::string OToolName;  // toolbox caption; empty for the window types
  bool OBaseObject = false;  // a window type (root object of a designed file)
  bool OMove = false;        // objects may be moved
  bool OVisible = false;
  bool OParent = false;      // objects contain others
  PAINTMethod OPaintID = OLE_DRAW;
  std::string OComID;        // the preview control's identifier
  std::string OJavaID;       // the runtime class ("VB/CommandButton" or a project class)
  int32_t OImage = 0;        // toolbox icon; -1 for the window types

  bool empty() const { return OName.empty() && OJavaID.empty(); }
};

// Index of the last built-in row.
constexpr int32_t kLastBuiltInType = 30;
// The most rows the table holds (appended rows beyond it are refused).
constexpr int32_t kMaxObjectTypes = 32767;

// The table is built on first use; these rebuild it from the built-in rows (and the project's controls).
void initObjectTypes(jProject* project = nullptr);
void addProjectObjectTypes(jProject* project);
// Appends a project control; false when the table is full.
bool appendObjectType(const std::string& className, const std::string& toolCaption);
// Appends a class of the class path that is a control (a user control, or a class with the control
// marker interface) unless its row exists; false for any other class.
bool addControlClassType(jClass& cls);

// Index of the last row.
int32_t getTypeCount();
// The row at the index (a copy); the empty row outside the table.
TObject getTypeByIndex(int32_t index);
TObject getTypeByName(std::string_view name);
// Exact, case-sensitive lookups; -1 when no row matches.
int32_t findTypeIndexByName(std::string_view name);
int32_t findTypeIndexByJavaID(std::string_view javaId);

}  // namespace zantro
