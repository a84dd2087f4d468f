#pragma once
// The compiler's automation members as an outside client reaches them: open a project, build it into a
// folder, a jar, an executable or documentation, and read why the last call failed. No display and no
// Qt: the D-Bus service and the IDE hand their calls to this class.
#include <functional>
#include <string>
#include <vector>

#include "classfile/filewriter.h"

namespace zantro {
class jProject;
}

namespace zantro::automation {

class CompilerAutomation {
 public:
  // Whether this is the IDE and its start-up has finished (the windowless service answers false).
  bool isIDELoaded() const { return loaded_; }
  void setIDELoaded(bool loaded) { loaded_ = loaded; }
  // The class-path dialog of the IDE, installed by the IDE; the windowless service has none.
  std::function<void()> openReferencesHook;
  bool openReferences();
  // The documentation export with its file dialog, installed by the IDE: it asks the user once the call
  // has returned, writes the file and then calls `done` with "" or why nothing was written. The windowless
  // service has no dialog and refuses.
  using DocumentationDone = std::function<void(const std::string& refusal)>;
  std::function<void(DocumentationDone done)> compileToDocumentationHook;
  // Starts the export: false at once (the reason kept) when it cannot start, else true, and `answer` is
  // called with the outcome once the user has chosen (one dialog at a time).
  bool compileToDocumentation(std::function<void(bool written)> answer);

  // Closes the current project and opens the one at path; false when that failed, and then no project is
  // loaded (unless the current one could not be closed: it has unsaved changes or its program runs).
  bool loadProjectExt(const std::string& path);
  // The current project, named by its file (a converted project by the file it came from); "" when none
  // is loaded or the project has no file yet.
  std::string getProject() const;
  // A build of the current project into path (a folder for class files, else the package file).
  bool compile(const std::string& path, FWWriteType writeType, bool withoutCaching);
  // The Compile command without its dialog: the default package path beside the project file.
  bool compileToPackage();
  // The Compile command for a chosen path; the kind comes from the extension, then "Filetype".
  bool compileToPackagePath(const std::string& path);
  // The documentation XML of the current project into path.
  bool compileToDocumentationExt(const std::string& path);
  // The declaration pass alone, and the body pass of one source file named by its name.
  bool PreCompile(bool withoutCaching);
  bool compileSourceFile(const std::string& name);
  // Why the last call failed; "" after one that succeeded.
  const std::string& getLastError() const { return lastError_; }

  // The compiler's flags as the driver keeps them (what each means: jCompiler). They are read at any
  // time; a write is refused (false, the reason kept for getLastError) while a build runs, whose output
  // would change with them half-way.
  enum class Flag { ErrorRaised, DebugMode, MemDebugMode, IdeMode, CompileProcess };
  bool flag(Flag which) const;
  bool setFlag(Flag which, bool value);
  // Every flag in the interface's order, and the flag of a name ("DebugMode"); false for no flag.
  static std::vector<Flag> flags();
  static std::string flagName(Flag which);
  static bool flagNamed(const std::string& name, Flag& which);

 private:
  bool fail(const std::string& text);
  // True (with the reason) while a build runs: a call arriving while the IDE's build paints its progress
  // must not start another on the same project.
  bool busy();
  // True (the reason kept for getLastError) when path is relative.
  bool relativeRefused(const std::string& path);
  bool inputsRefused(jProject& project);

  bool loaded_ = false;
  bool documentationAsked_ = false;  // its file dialog is open
  std::string lastError_;
};

}  // namespace zantro::automation
