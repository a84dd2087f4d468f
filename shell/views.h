#pragma once
// What the shell calls of the views it hosts: the code editor, the form designer and the debugger front
// end. Each is an interface over the project model's service of the same role; the main window makes the
// designer itself and is given the editor host and the debugger front end through MainWindow::setViews.
#include <cstdint>
#include <functional>
#include <string>

#include <QWidget>

#include "project/services.h"

namespace zantro {
class cGUIObject;
class jProject;
class jSourceFile;
}

namespace zantro::ide {

class ICodeView : public CodeEditorService {
 public:
  virtual QWidget* widget() = 0;
  // fromExplorer: show the file's document (made on first use) and stamp the file's LastSelTimeStamp;
  // otherwise only ask the shell to select the file (sourceFileRequested).
  virtual void showSourceFile(jSourceFile* file, bool fromExplorer) = 0;
  // Selects the place of a compile error in a line (1-based) and makes it visible.
  virtual void setLineErr(int line, int offset, int length) = 0;
  virtual void undo() = 0;
  virtual void redo() = 0;
  virtual bool canUndo() = 0;
  virtual bool canRedo() = 0;
  virtual void cutText() = 0;
  virtual void copyText() = 0;
  virtual void pasteText() = 0;
  virtual void deleteText() = 0;
  virtual void printText() {}
  virtual void addDocumentation() {}
  virtual void comment() = 0;
  virtual void unComment() = 0;
  virtual void toggleBreakpoint() {}
  virtual void toggleFlag() {}
  virtual void addFlag() {}
  virtual void removeFlag() {}
  virtual void gotoNextFlag() {}
  virtual std::string wordBySelection() = 0;
  virtual void gotoDefinition() {}
  // Shows a designed object's default event procedure (made when missing) in the shown form's code.
  virtual void gotoFirstObjEvent(cGUIObject* object) {}
  // Brings a shown hover value up to date (the debugged program stopped again).
  virtual void refreshToolTip() {}
  virtual void setLanguage() {}
  virtual void setLocked(bool locked) = 0;
  virtual void setRedraw(bool redraw) {}
  // A command key that would change the code (Ctrl+Z, Ctrl+Shift+C ...) came while the view takes no
  // typing (held for the program, or read-only while it runs): true after the user is told so, and the
  // command is not to run.
  virtual bool holdsCommandKey() { return false; }
};

class IDesignerView : public DesignerService {
 public:
  virtual QWidget* widget() = 0;
  virtual void goDraw() {}
  virtual void refresh() {}
  virtual void cutObjects() {}
  virtual void copyObjects() {}
  virtual void pasteObjects() {}
  virtual void deleteObjects() {}
  // The designer offers no undo.
  bool canUndo() { return false; }
  bool canRedo() { return false; }
  virtual void setLanguage() {}
  virtual bool locked() = 0;
  virtual void setLocked(bool locked) = 0;
  // The toolbox pane's content.
  virtual QWidget* toolbox() = 0;
  // The properties pane's content: shows a source file's properties, or the project's.
  virtual QWidget* propertyPane() = 0;
  virtual void showProperties(jSourceFile* file, jProject* project) = 0;
  // The source file whose properties are shown; none while the project's are.
  virtual jSourceFile* propertiesSourceFile() const { return nullptr; }
  // Selects the designed object of the form shown (by its name with its index) alone, and marks its
  // property in the property pane, which takes the keys.
  virtual void showDesignedProperty(const std::string& object, const std::string& property) {}
};

// The machine states the debugger reports (and their run states 0, 1, 2, 2).
enum VMState { VMDead = 0, VMSuspend = 1, VMRunning = 2, VMLoading = 3 };

class IDebuggerFrontEnd : public DebuggerService {
 public:
  virtual bool isConnected() = 0;
  // Starts the compiled program of the project from the execution folder.
  virtual void startVM(jProject& project, const std::string& executionFolder) = 0;
  virtual void resumeVM() = 0;
  virtual void suspendVM() = 0;
  virtual void exitVM() override = 0;
  virtual void resumeVMNextStep() {}
  virtual void resumeVMNextStepOverProc() {}
  virtual void resumeVMNextStepOutProc() {}
  virtual void popFrame() {}
  virtual void showStackTrace() {}
  virtual void bringMySelfToTop() {}
  virtual void bringJProjectToTop() {}
};

// What the views tell the shell. The main window implements it; the views get it when installed.
class IShellCallbacks {
 public:
  virtual ~IShellCallbacks() = default;
  // The shell's window: the parent of the views' own windows and boxes (none in a test without one).
  virtual QWidget* shellWindow() { return nullptr; }
  // Shows one of the shell's context menus at the mouse (402: the code editor's).
  virtual void popupContextMenu(int32_t id) {}
  // The shell's Find, Find Next and Replace commands, handed to the view that searches, with the word at the caret.
  enum class FindCommand { Find, FindNext, Replace };
  virtual void setFindHandler(std::function<void(FindCommand, const std::string& word)> handler) {}
  // How the shell's window takes the keyboard back when a window of its own closes (the code view gives
  // the way that also works on a display without a window manager).
  virtual void setWindowFront(std::function<void(QWidget& window)> front) {}
  // How a click into the shell's window takes the keyboard where no window manager hands it over.
  virtual void setKeyboardOnClick(std::function<void(QWidget& window)> take) {}
  virtual void setRunState(int state) = 0;
  // debug: a debugger status line for the Debug pane; otherwise program output for the Console pane.
  virtual void printConsole(const std::string& text, bool debug) = 0;
  // Program output as the program wrote it, its line ends included: shown at once, an unfinished line too.
  virtual void writeConsole(const std::string& text) { printConsole(text, false); }
  // What a debugger command did or where it left the program, for the status bar.
  virtual void showDebugStatus(const std::string& text) { (void)text; }
  // The code view held back keys typed for the program: these words take the debugger's place in the
  // status bar; empty words, once the code takes typing again, give back what they covered.
  virtual void showTypingNote(const std::string& text) { (void)text; }
  virtual void sourceFileRequested(jSourceFile* file) = 0;
  // After a failed build has shown its box: the first error's source in the code view, its place selected.
  virtual void showCompileError() {}
  virtual void caretLineChanged(int line) = 0;
  virtual void textSynchronised() = 0;
};

}  // namespace zantro::ide
