#pragma once
// What the project model needs of the IDE around it: the main window and its panes, the code editor,
// the form designer, the debugger front end and the compiler driver. Each is a small interface whose
// base class is the headless version (every operation does nothing or answers "nothing there"), so the
// command-line build and the tests run the project model without any window. The IDE installs its own
// implementations with setProjectServices.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zantro {

class jSourceFile;
class ProjectTreeModel;

// The view of a source file the IDE last showed.
enum EDITMODE { EDITMODE_OBJECTS = 0, EDITMODE_TEXT = 1 };

class MainWindowService {
 public:
  virtual ~MainWindowService() = default;
  virtual void setEnabled(bool enabled) {}
  // A status text while a project is loaded or cleared; in command-line build mode a "STATE: " log line.
  virtual void setEmptyText(const std::string& text);
  virtual void setEmptyFrame(bool show) {}
  virtual void showPlaceholder() {}
  virtual void switchView(EDITMODE mode, bool flag) {}
  virtual void showSourceFile(jSourceFile* file) {}
  virtual void setUndoRedo() {}
  virtual void setRunState(int state) {}
  virtual void setProjectButtonsState(bool enabled) {}
  virtual void setCaption(const std::string& caption) {}
  // The per-run working folder ending in "/", created on first use.
  virtual std::string executionPath();
  virtual void addMemProjectFile(const std::string& path) {}
  virtual void mousePointerWait(bool wait) {}
  // The build's progress bar: 0 shows it when a build starts, a positive count advances it, -1 hides it.
  virtual void stepProgress(int steps) {}
  virtual void doEvents() {}
  // The save and open file dialogs; nullopt means the user cancelled (the headless version always does).
  virtual std::optional<std::string> askSaveFile(const std::string& title, const std::string& fileName,
                                                 const std::string& filter) {
    return std::nullopt;
  }
  virtual std::optional<std::string> askOpenFile(const std::string& initialFolder, const std::string& title,
                                                 const std::string& fileName, const std::string& filter) {
    return std::nullopt;
  }
  // The project pane: its tree content (nothing when there is no pane), selection and renames.
  virtual ProjectTreeModel* projectTree() { return nullptr; }
  virtual void treeSelectSourceFile(jSourceFile* file) {}
  virtual void treeChangeName(const std::string& oldName, const std::string& newName) {}
  virtual void treeRefreshProjectState() {}
  // The tree content was rebuilt (the pane shows it again).
  virtual void treeRefreshed() {}
  // Opens a file in the desktop's viewer for its type, passing the path as one argument.
  virtual void openViewer(const std::string& path);
  // The "Samples" folder of the program, "" when it does not exist.
  virtual std::string samplesFolder() { return {}; }
};

class CodeEditorService {
 public:
  virtual ~CodeEditorService() = default;
  // True while the compiled program runs: files are then neither added nor removed.
  virtual bool locked();
  virtual void setSourceFile(jSourceFile* file) {}
  virtual jSourceFile* currentSourceFile() { return nullptr; }
  virtual void removeDocument(jSourceFile* file) {}
  // The file's Source was rewritten outside the editor: its document shows the new text.
  virtual void refreshSourceFileText(jSourceFile* file) {}
  virtual void clearAll() {}
  virtual void setFocus() {}
  // The text of the editor document with that internal name; nullopt when there is no such document.
  virtual std::optional<std::string> textOf(const std::string& nameInternal) { return std::nullopt; }
  // The current line of a breakpoint marker of the document with that internal name (-1 when unknown).
  virtual int32_t lineOfBreakpoint(const std::string& nameInternal, int32_t handle) { return -1; }
  // The class model changed (after a declaration pass): the object and procedure bar is filled again.
  virtual void refreshCodeEditCombo() {}
  // A name written with other letter case than declared: the text at that offset of the shown
  // document becomes the declared spelling when the two differ only in case.
  virtual void replaceSense(const std::string& text, int32_t offset) {}
};

class DesignerService {
 public:
  virtual ~DesignerService() = default;
  virtual void refreshGUIControls(bool afterLoad) {}
  virtual void setSourceFile(jSourceFile* file) {}
  virtual void refreshToolbox() {}
  virtual void clearPropertyGrid() {}
  // Rebuilds the designed objects of a window-type file after it was created or loaded.
  virtual void resetForm(jSourceFile* file) {}
  // Drops the designed objects of a file that leaves the project (they hold on to its property bag).
  virtual void forgetForm(jSourceFile* file) {}
  // False holds the design surface's frames back until true again, which draws one if any was asked.
  virtual void setRedraw(bool redraw) {}
};

// Holds the design surface's frames for the length of a step that asks for several (loading a project,
// binding a file, showing the designer and the panes that come with it): it draws once, at the end.
class DesignerFrameHold {
 public:
  explicit DesignerFrameHold(DesignerService* designer) : designer_(designer) {
    if (designer_) designer_->setRedraw(false);
  }
  ~DesignerFrameHold() {
    if (designer_) designer_->setRedraw(true);
  }
  DesignerFrameHold(const DesignerFrameHold&) = delete;
  DesignerFrameHold& operator=(const DesignerFrameHold&) = delete;

 private:
  DesignerService* designer_;
};

class DebuggerService {
 public:
  virtual ~DebuggerService() = default;
  // 0 when no program runs under the debugger.
  virtual int jvmState() { return 0; }
  virtual void exitVM() {}
};

class CompilerService {
 public:
  virtual ~CompilerService() = default;
  virtual void preCompile(bool withoutCaching, int watchPos, int watchTolerance) {}
  virtual bool isCompiling() { return false; }
  virtual void cacheFrameworkClasses() {}
  // The designed properties of a window-kind file whose values are no values of their kind (a width
  // "abc", a Visible "Perhaps"), each as `Object.Property holds "text", which is no number`.
  virtual std::vector<std::string> designedValuesOfNoKind(jSourceFile& file) { return {}; }
};

struct ProjectServices {
  MainWindowService* window;
  CodeEditorService* editor;
  DesignerService* designer;
  DebuggerService* debugger;
  CompilerService* compiler;
};

// The services in use; every member is set (the headless versions unless the IDE installed others).
ProjectServices& projectServices();
// Installs services; a null member falls back to the headless version. Not owned.
void setProjectServices(const ProjectServices& services);

}  // namespace zantro
