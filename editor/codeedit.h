#pragma once
// The code view of the IDE: every source file of the project in a document of its own in the editor
// control, its text kept in step with the project, the view state of each file restored when it is
// shown again, bookmarks across files, breakpoints in the margin handed to the debugger, the debug line,
// End Sub/Function/Property after a header, comments and the documentation template.
#include <memory>
#include <string>

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "classfile/class.h"
#include "editor/debuggerlink.h"
#include "shell/views.h"

namespace zantro {
struct zFlagItem;
class cGUIObject;
}
namespace zantro::editorcontrol {
class Scin;
struct WordBounds;
}

namespace zantro::editor {

class CodeEditCombo;

class CodeEdit : public QWidget, public ide::ICodeView {
  Q_OBJECT
 public:
  explicit CodeEdit(ide::IShellCallbacks& shell, QWidget* parent = nullptr);
  ~CodeEdit() override;

  editorcontrol::Scin& scintilla() { return *scin_; }
  // The object and procedure bar above the editor.
  CodeEditCombo& objectBar() { return *bar_; }
  // The debugger link in use (not owned); nullptr returns to the stand-in.
  void setDebugger(IDebuggerLink* debugger);
  // The account name the documentation template signs with (tests fix it).
  void setUserName(const std::string& name) { userName_ = name; }
  // The text of the caption after "Zantro - ", "" before the first file is shown.
  const std::string& caption() const { return caption_; }

  // --- CodeEditorService
  bool locked() override;
  void setSourceFile(jSourceFile* file) override { showSourceFile(file, true); }
  jSourceFile* currentSourceFile() override { return current_; }
  void removeDocument(jSourceFile* file) override;
  void clearAll() override;
  void setFocus() override;
  std::optional<std::string> textOf(const std::string& nameInternal) override;
  int32_t lineOfBreakpoint(const std::string& nameInternal, int32_t handle) override;

  // --- ICodeView
  QWidget* widget() override { return this; }
  void showSourceFile(jSourceFile* file, bool fromExplorer) override;
  void setLineErr(int line, int offset, int length) override;
  void undo() override;
  void redo() override;
  bool canUndo() override;
  bool canRedo() override;
  void cutText() override;
  void copyText() override;
  void pasteText() override;
  void deleteText() override;
  void printText() override;
  void addDocumentation() override;
  void comment() override;
  void unComment() override;
  void toggleBreakpoint() override;
  void toggleFlag() override;
  void addFlag() override;
  void removeFlag() override;
  void gotoNextFlag() override;
  std::string wordBySelection() override;
  // Shows the declaration of the name at the caret, in its own file when another file declares it, or
  // the documentation page of a class outside the project.
  void gotoDefinition() override;
  void setLocked(bool locked) override;
  bool holdsCommandKey() override;
  void setRedraw(bool redraw) override;
  void setLanguage() override;
  // Fills the object and procedure bar again (after every declaration pass).
  void refreshCodeEditCombo() override;
  // Writes a name as declared where the shown text has it with other letter case only.
  void replaceSense(const std::string& text, int32_t offset) override;

  // --- the pane's own members
  // Copies the shown document's text into its source file.
  void syncText();
  // Reloads the shown document from its source file, the undo history afresh; another document of the
  // file is dropped, to be loaded from the file when shown.
  void refreshSourceFileText(jSourceFile* file) override;
  // Sets a bookmark on the caret line; the number of bookmarks, 0 when nothing was set.
  int addFlagCount();
  // Toggles the bookmark of the caret line: the number of bookmarks after adding, -1 after removing.
  int toggleFlagCount();
  // Toggles the breakpoint of a 0-based line as a margin click does.
  void marginClick(int line);
  // Marks (line >= 1, 1-based) or clears (-1) the debug line.
  void setCurrentDebugLine(int line, int offset = 0);
  void setCurrentDebugLineMEM() { setCurrentDebugLine(debugLine_, 0); }
  // Puts the caret on the marked debug line, before its first word (nothing while none is marked).
  void putCaretOnDebugLine();
  int rememberedDebugLine() const { return debugLine_; }
  // The header of the procedure around the caret, as the procedure bar shows it.
  std::string currentProcedureHeader();
  // Finds or appends a procedure; true when it was appended. preCompile: afterwards the text goes into
  // the source file and the declaration pass runs, so that the class model knows the new procedure.
  bool addMethodDefinition(const std::string& objectName, const std::string& methodAndDesc,
                           const std::string& kind = "Sub", bool preCompile = true);
  // Goes to a designed object's default event procedure, creating it when it is missing.
  void gotoFirstObjEvent(cGUIObject* object) override;
  // Appends an empty procedure for every method the interface declares itself and the text lacks;
  // false when there were no pools or a failure stopped it.
  bool createInterfaceMethods(const std::vector<jMethodPoolPtr>& pools, jClass& iface);
  // The bar's pin: true shows only the procedure at the caret ("Command1_Click()"), false everything.
  void pinMethod(bool pin, const std::string& procedure);
  // The line-feed handling of typed characters: inserts the closing line after a procedure header.
  void insertBlockEnd();
  void setSel(int pos, int length, bool scroll);
  // Asks the shell to show the file that declares the class; false when no project file does.
  bool setSourceFileByClass(const jClassPtr& cls);
  // The text of the last completion list handed to the editor control.
  const QString& lastListText() const { return lastList_; }
  // The pages of the last parameter tip, one per overload.
  const QStringList& lastTipPages() const { return lastTip_; }
  void setLineAndVisible(int firstLine, int caretLine);
  // Asks the debugger again for the value of a shown hover tip, so that it shows the value of now.
  void refreshToolTip() override;

 Q_SIGNALS:
  void changeText();
  void changeLine(int line);
  void listShown(const QString& text);
  // The language of the user interface changed (the find window follows).
  void languageChanged();
  // Every document was dropped (the project was closed).
  void documentsCleared();

 private:
  void forgetCurrentFile();
  // Tells in the status bar that a key meant to edit went nowhere, and how typing comes back.
  void showTypingHeld();
  // The editor hid lines or showed them again (also before a document switch): the pin follows.
  void onHiddenModeChanged(bool active);
  void installInterfaceOffer();
  void removeInterfaceOffer();
  // Hover values: the debugger's value of the word under the resting mouse while the program is
  // suspended.
  void onDwell(bool start, int pos);
  // The word at pos bounded by the operators of an expression (not the dot).
  editorcontrol::WordBounds getWordRangeAt(int pos);
  // Restarts the hide countdown of a shown hover tip.
  void hideDwellTipSoon();
  // Hides a shown hover value at once (the program left the stop it belongs to).
  void hideHoverTipNow();
  void onDwellTimer();
  // The file's text into the shown document, with an empty undo history.
  void loadText(jSourceFile& file);
  void onModified();
  // An insertion or deletion in the shown document, applied to the shown file's text at once.
  void onTextChanged(int type, int position, int length, const char* text);
  bool sourceFollowsDocument();
  void onCharAdded(int character);
  void onCharTimer();
  // The member list of the expression before the word at the caret, else packages and global statics.
  void onCompletionRequest();
  void onChangeLine(int line);
  void onChangeDocument(const QString& name);
  // The completion context of the character typed last (after the text was synchronised).
  void analyseTypedCharacter(int character);
  void showList(const std::string& text, int delay);
  int32_t classHashAtCaret(int tolerance);
  // The parameter tip of the call at the caret, one page per overload, the parameter highlighted;
  // parameter -1: the argument the caret stands in (after a comma).
  void showCallTip(int parameter);
  // Without a call: the index tip of the array whose index list the caret stands in.
  void showArrayIndexTip(bool afterComma);
  zFlagItem* flagAtLine(int line);
  zFlagItem* nextFlagInModule(int afterLine, const std::string& moduleName);
  jSourceFile* nextSourceFileWithFlags(const std::string& afterName);
  void gotoFlag(const zFlagItem& item);
  int findBlockKeyword(int start, const std::string& text, const std::string& keyword);
  // Runs a reader on another document without raising a document change and without moving the
  // shown document's caret or scroll position.
  template <typename Reader>
  auto readInDocument(const std::string& name, Reader reader);

  ide::IShellCallbacks& shell_;
  editorcontrol::Scin* scin_;
  CodeEditCombo* bar_;
  NoDebugger noDebugger_;
  IDebuggerLink* debugger_ = &noDebugger_;
  jSourceFile* current_ = nullptr;
  bool loading_ = false;
  // The shown file's Source holds exactly the shown document's text: every edit since the text was last
  // taken whole has been applied to it, so a synchronisation has nothing to copy.
  bool sourceInStep_ = false;
  bool binding_ = false;
  bool requesting_ = false;
  int debugLine_ = 0;
  int lastChar_ = 0;
  std::string caption_;
  QString lastList_;
  QStringList lastTip_;
  bool hoverShown_ = false;
  int hoverStart_ = 0;
  int hoverAt_ = 0;  // where the mouse rests in the word hoverStart_ begins
  QString hoverText_;
  QString hoverWord_;
  std::string userName_;
  QTimer tmrModified_;
  QTimer tmrCharAdd_;
  QTimer tmrDWell_;
};

// The code view the window library installs (with its find dialog when the shell is the main window).
std::unique_ptr<ide::ICodeView> makeCodeView(ide::IShellCallbacks& shell);
class FindDialog;
// Creates the find and replace window of the main window and routes Find, Find Next and Replace to it.
FindDialog* installFindDialog(ide::IShellCallbacks& shell, CodeEdit& code);

}  // namespace zantro::editor
