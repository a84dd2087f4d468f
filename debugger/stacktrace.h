#pragma once
// The stack-trace window: the call stack of the suspended thread as the program's own procedures, one
// line each with its class and procedure in source form; opening an entry shows its line.
#include <string>
#include <vector>

#include <QDialog>

#include "classfile/class.h"

class QLabel;
class QListWidget;

namespace zantro::ide {
class IShellCallbacks;
}
namespace zantro::editor {
class CodeEdit;
}

namespace zantro::debugger {

class zDebugger;

struct StackTraceEntry {
  int CodeIndex = 0;
  jClassPtr RefClass;
  std::string ClassName;
  jMethodPtr RefMethod;
  std::string MethodName;
  std::string MethodSignature;
  std::string DisplayText;
  int LineNr = 0;
};

class StackTraceWindow : public QDialog {
  Q_OBJECT
 public:
  StackTraceWindow(zDebugger& debugger, ide::IShellCallbacks& shell, editor::CodeEdit* code, QWidget* owner);
  // Fetches the trace of the suspended thread and fills the list (done on the first tick after showing).
  void load();
  // Lists the frames of the program's own procedures; false when the trace has no rows.
  bool setBuffer(const std::vector<std::vector<std::string>>& buf);
  void showItem();
  std::vector<std::string> lines() const;
  const std::vector<StackTraceEntry>& entries() const { return entries_; }

 private:
  zDebugger& debugger_;
  ide::IShellCallbacks& shell_;
  editor::CodeEdit* code_;
  QListWidget* list_;
  std::vector<StackTraceEntry> entries_;
  bool loaded_ = false;
};

}  // namespace zantro::debugger
