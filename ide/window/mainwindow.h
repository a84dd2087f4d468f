#pragma once
// The main window of the IDE: command bars built from the command table with one dispatcher, the five
// dock panes (toolbox, project explorer, properties, Debug and Console output), the designer and code
// views, the status panes, the run states, and the road of Start and Stop with the private working folder.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include "foundation/ui.h"
#include "ide/window/workfolder.h"
#include "project/services.h"
#include "shell/views.h"

class QAction;
class QDockWidget;
class QFileDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QToolBar;

namespace zantro::ide {

class cSettingsFile;
class OutputPane;
class ProjectExplorer;

struct LanguageEntry {
  std::string name;
  std::string path;
};

class MainWindow : public QMainWindow, public IUserInterface, public MainWindowService, public IShellCallbacks {
  Q_OBJECT
 public:
  MainWindow(cSettingsFile& settings, std::vector<LanguageEntry> languages, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Installs the window as the user interface and the project model's window, editor, designer and
  // debugger services (the views set so far).
  void install();
  // Gives the window its code view and debugger front end, or replaces them or the designer it makes itself
  // (null keeps what is there). Not owned: they outlive the window. Until the code view is given the window
  // shows none, and without a debugger front end Start runs nothing.
  void setViews(ICodeView* code, IDesignerView* designer, IDebuggerFrontEnd* debugger);
  // Marks start-up as finished: the gated state routines work from now on.
  void setReady(bool ready) { ready_ = ready; }

  // --- command table
  QAction* action(int32_t id) const;
  QMenu* contextMenu(int32_t id) const;  // 401 or 402
  void setMenuEnable(int32_t id, bool enabled);
  void setMenuVisible(int32_t id, bool visible);
  void setMenuCaption(int32_t id, const QString& text);
  // The one dispatcher: every menu entry, toolbar button, key binding and context entry arrives here.
  void execute(int32_t id);

  // --- views and states
  void printStatusBar(const std::string& text, int index);
  QString statusText(int pane) const;
  void MousePointerWait(bool wait);
  int waitCount() const { return waitCount_; }
  // The build's progress bar on the tool bar and the host that shows it.
  QProgressBar* progressBar() const { return progress_; }
  QAction* progressHost() const { return progressHost_; }
  bool Locked();
  int runState() const { return runState_; }
  void setEnableBearbeiten(bool enabled);
  void setSaveButtonState();
  EDITMODE CurrentEditMode() const;
  void SwitchView(EDITMODE mode, bool remember);
  jSourceFile* getPreviousSourceFile(jSourceFile* file);
  jSourceFile* getNextSourceFile(jSourceFile* file);
  void buildLanguageMenu();
  void checkLanguageMenuEntry(const std::string& name);
  void setLanguage();

  // --- run, stop and shutdown
  std::string ExecutionPath();
  const WorkFolder& workFolder() const { return workFolder_; }
  void clearTempFiles();
  bool EndZantro();
  // True once a shutdown was confirmed (Exit, or the window closed).
  bool shuttingDown() const { return shuttingDown_; }
  void startProject(bool withoutCaching);
  bool startGuard() const { return startGuard_; }
  QTimer& closeConsoleTimer() { return tmrCloseConsole_; }
  // The commands of the running state are shown a moment after it is entered (a step is back in break mode
  // long before): active while that update waits.
  const QTimer& runStateTimer() const { return tmrRunState_; }

  // --- parts for tests and the start-up
  ProjectExplorer* explorer() const { return explorer_; }
  OutputPane* debugPane() const { return debugPane_; }
  OutputPane* consolePane() const { return consolePane_; }
  QDockWidget* dock(int id) const;
  ICodeView& codeView() const { return *code_; }
  IDesignerView& designer() const { return *designer_; }
  IDebuggerFrontEnd& debugger() const { return *debugger_; }
  QStackedWidget* views() const { return views_; }
  QLabel* emptyLabel() const { return emptyLabel_; }
  // Answers message boxes instead of showing them (tests); unset shows the real box.
  std::function<int(std::string_view prompt, int style, std::string_view title)> messageHook;
  // Answers the file dialogs instead of showing them (tests).
  std::function<std::optional<std::string>(const std::string& title, const std::string& filter, bool save)> fileHook;
  // Runs instead of the file dialog's own loop (tests look at the real dialog, then answer for it).
  std::function<std::optional<std::string>(QFileDialog& dialog)> dialogHook;
  // Answers the removal prompt instead of showing it (tests).
  std::function<int(bool permanentOffered)> removeHook;
  // The find dialog, the references dialog and the update check, installed by their owners.
  std::function<void(int32_t id, const std::string& word)> findHook;
  std::function<void()> referencesHook;
  std::function<void(bool snapshot)> updateHook;
  // The documentation export of the automation interface: asks for the XML file (proposing the last
  // package's name as an XML file) and writes it for the project open when it was asked for. Answers ""
  // once the file is written, else why not; a failure is also shown, once this has returned.
  std::string compileToDocumentation();
  // While a client's automation call runs nobody at the IDE is asked anything: a message is not shown (the
  // call answers with its reason), a question gets the answer that changes nothing, a file dialog counts
  // as cancelled. Calls nest.
  void setUnattended(bool unattended) { unattended_ += unattended ? 1 : -1; }
  bool unattended() const { return unattended_ > 0; }
  // Runs instead of ending the process after a confirmed shutdown (tests, and the start-up's event loop).
  std::function<void()> onShutdown;

  // --- IUserInterface
  int messageBox(std::string_view prompt, int style, std::string_view title) override;
  void setEmptyText(std::string_view text) override;
  void setSplashText(std::string_view) override {}
  void printStatusBar(std::string_view text) override { printStatusBar(std::string(text), 1); }
  bool isEmptyFrameShown() override;
  void setSettingsChanged() override {}
  bool isEditorLocked() override;
  void applyLanguage() override { setLanguage(); }
  std::string browseForFolder(std::string_view title) override;
  void openUrl(std::string_view url) override;

  // --- MainWindowService
  void setEnabled(bool enabled) override { QMainWindow::setEnabled(enabled); }
  void setEmptyText(const std::string& text) override { setEmptyText(std::string_view(text)); }
  void setEmptyFrame(bool empty) override;
  void switchView(EDITMODE mode, bool remember) override { SwitchView(mode, remember); }
  void showSourceFile(jSourceFile* file) override;
  void setUndoRedo() override;
  void setProjectButtonsState(bool enabled) override;
  void setCaption(const std::string& caption) override;
  std::string executionPath() override { return ExecutionPath(); }
  void addMemProjectFile(const std::string& path) override;
  void mousePointerWait(bool wait) override { MousePointerWait(wait); }
  void stepProgress(int steps) override;
  void doEvents() override;
  std::optional<std::string> askSaveFile(const std::string& title, const std::string& fileName,
                                         const std::string& filter) override;
  std::optional<std::string> askOpenFile(const std::string& initialFolder, const std::string& title,
                                         const std::string& fileName, const std::string& filter) override;
  ProjectTreeModel* projectTree() override;
  void treeSelectSourceFile(jSourceFile* file) override;
  void treeChangeName(const std::string& oldName, const std::string& newName) override;
  void treeRefreshProjectState() override;
  void treeRefreshed() override;
  void openViewer(const std::string& path) override;

  // --- IShellCallbacks (and MainWindowService::setRunState)
  void setRunState(int state) override;
  void printConsole(const std::string& text, bool debug) override;
  void writeConsole(const std::string& text) override;
  void showDebugStatus(const std::string& text) override { printStatusBar(text, 2); }
  void showTypingNote(const std::string& text) override;
  void sourceFileRequested(jSourceFile* file) override;
  void showCompileError() override { selectCompileError(); }
  void caretLineChanged(int line) override;
  void textSynchronised() override {}
  QWidget* shellWindow() override { return this; }
  void popupContextMenu(int32_t id) override;
  void setFindHandler(std::function<void(FindCommand, const std::string& word)> handler) override;
  void setWindowFront(std::function<void(QWidget& window)> front) override { windowFront_ = std::move(front); }
  void setKeyboardOnClick(std::function<void(QWidget& window)> take) override { keyboardOnClick_ = std::move(take); }

 Q_SIGNALS:
  // A shutdown was confirmed: whatever waits (the start-up update check) stops waiting.
  void shutdownStarted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildCommandBars();
  void showRunStateCommands(int state);
  void createDockPanes();
  QAction* makeAction(int32_t id, const QString& caption, int icon);
  void CodeTree_ChangeSourceFile(jSourceFile* file);
  void CodeTree_View(EDITMODE mode);
  void switchLanguage(int index);
  void walkPages(bool forward);
  jSourceFile* neighbourByStamp(jSourceFile* file, bool forward);
  void selectCompileError();
  // Says in the status bar where the last build failed, until the user's next key or click.
  void showBuildFailure();
  void compileToPackage(jProject& project);
  void onCloseConsole();
  void showOutputPanes();
  void noteProgramOutput(const std::string& text);
  std::optional<std::string> runFileDialog(QFileDialog& dialog);
  bool gated() const;

  cSettingsFile& settings_;
  std::vector<LanguageEntry> languages_;
  std::map<int32_t, QAction*> actions_;
  std::function<void(QWidget& window)> windowFront_;
  std::function<void(QWidget& window)> keyboardOnClick_;
  // The About box (Help › Info): it has the keyboard while open, the main window again once it closes.
  void showAboutBox();
  std::vector<QAction*> languageActions_;
  QMenu* languageMenu_ = nullptr;
  QMenu* sourceContext_ = nullptr;
  QMenu* designContext_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QAction* progressHost_ = nullptr;
  QLabel* statusPane0_ = nullptr;
  QLabel* statusPane1_ = nullptr;
  // The code view's note on held typing as shown, and the debugger's words it covers.
  QString typingNote_, coveredByNote_;
  QStackedWidget* views_ = nullptr;
  QLabel* emptyLabel_ = nullptr;
  // When the busy text was last painted at once: a long task that names each of its steps (a form's
  // thousands of controls converted) repaints a few times a second, not once per step.
  QElapsedTimer busyTextPainted_;
  // The page a busy text covered, shown again when the text goes (an import while placing a control
  // must leave the designer in front, not switch to the code).
  int pageUnderBusyText_ = 0;
  // A console program's output has no window of its own here: the panes keep it after the run, until the
  // next start, instead of closing when the program ends.
  bool keepConsole_ = false;
  std::string closingLine_;  // the Debug pane's line that the panes close, as last written
  std::map<int, QDockWidget*> docks_;
  ProjectExplorer* explorer_ = nullptr;
  OutputPane* debugPane_ = nullptr;
  OutputPane* consolePane_ = nullptr;

  std::unique_ptr<IDesignerView> ownDesigner_;
  ICodeView* code_ = nullptr;
  IDesignerView* designer_ = nullptr;
  IDebuggerFrontEnd* debugger_ = nullptr;

  WorkFolder workFolder_;
  QTimer tmrCloseConsole_;
  QTimer tmrCloseConsoleWatch_;
  QTimer tmrRunState_;
  int runState_ = 0;
  int waitCount_ = 0;
  int unattended_ = 0;
  // The time message boxes have waited for the user: a build's time does not count it.
  qint64 userWaitMs_ = 0;
  // Projects closed so far: a dialog tells by it that the project it was opened for is gone.
  int closedProjects_ = 0;
  int progressCounter_ = 0;  // the build's steps so far; the bar shows every fourth
  bool ready_ = false;
  bool startGuard_ = false;
  bool layoutLock_ = false;
  bool shuttingDown_ = false;
  bool failureShown_ = false;  // the status bar says where the last build failed
};

// The character sets of the languages written from right to left (the Windows charset numbers a
// language file's "Codepage" gives).
inline constexpr int32_t kHebrewCharset = 177;
inline constexpr int32_t kArabicCharset = 178;
bool isRightToLeftCharset(int32_t charset);
// Mirrors a window, its children and the top-level windows it owns (on), or puts them back.
void setRTLLayout(QWidget* window, bool on);

// The main window of the process (nullptr before it is made).
MainWindow* mainWindow();

}  // namespace zantro::ide
