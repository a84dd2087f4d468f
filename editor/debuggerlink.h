#pragma once
// What the code view needs of the debugger: whether a program is connected, breakpoints added and
// removed while it is, where it last stopped, and the value of an expression while it is suspended.
// The run-and-debug side installs the real link; until then the code view uses NoDebugger.
#include <optional>
#include <string>

namespace zantro::editor {

class IDebuggerLink {
 public:
  virtual ~IDebuggerLink() = default;
  virtual bool isConnected() = 0;
  // False when the debugger refuses; className is the package path followed by the class name.
  virtual bool addBreakpoint(const std::string& className, int line) = 0;
  virtual bool removeBreakpoint(const std::string& className, int line) = 0;
  // 1 while the program is suspended.
  virtual int jvmState() = 0;
  virtual std::string lastDebugClassName() = 0;
  virtual int lastDebugLine() = 0;
  // The value shown in a hover tip; nullopt when the debugger has none.
  virtual std::optional<std::string> valueOf(const std::string& expression) = 0;
};

// No program runs under a debugger: breakpoints only go into the source files' lists.
class NoDebugger : public IDebuggerLink {
 public:
  bool isConnected() override { return false; }
  bool addBreakpoint(const std::string&, int) override { return false; }
  bool removeBreakpoint(const std::string&, int) override { return false; }
  int jvmState() override { return 0; }
  std::string lastDebugClassName() override { return {}; }
  int lastDebugLine() override { return 0; }
  std::optional<std::string> valueOf(const std::string&) override { return std::nullopt; }
};

}  // namespace zantro::editor
