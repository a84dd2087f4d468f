#include "ide/window/mainwindow.h"

#include "ide/window/designerview.h"

#include <array>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "compiler/context/context.h"
#include "compiler/context/source.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/docexport.h"
#include "compiler/driver/package.h"
#include "foundation/files.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "ide/window/classbrowser.h"
#include "ide/window/commandtable.h"
#include "ide/window/dialogs.h"
#include "ide/window/explorer.h"
#include "ide/window/icons.h"
#include "ide/window/outputpane.h"
#include "ide/window/shown_text.h"
#include "project/project.h"
#include "shell/programpaths.h"
#include "shell/settings.h"

namespace zantro::ide {

namespace {

MainWindow* gMainWindow = nullptr;

// Dock pane ids.
enum PaneId { PANE_PROJECT = 0, PANE_PROPERTIES = 1, PANE_DEBUG = 2, PANE_CONSOLE = 3, PANE_TOOLS = 4 };
enum ViewPage { PAGE_EMPTY = 0, PAGE_DESIGNER = 1, PAGE_CODE = 2 };

QString qs(const std::string& text) { return QString::fromStdString(text); }

// A modal box or dialog of the window, for as long as it runs: when it closes, the window (or the dialog
// it was opened from) takes the activation back and the focus goes back where it was. Without a window
// manager nothing else gives the activation back, and the window's shortcuts (Ctrl+S, Ctrl+F) and the keys
// went nowhere until a click.
class ModalReturn {
 public:
  explicit ModalReturn(QWidget& window) : window_(&window), focus_(QApplication::focusWidget()) {}
  ~ModalReturn() {
    QWidget* back = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window_.data();
    if (!back || !back->isVisible()) return;
    back->activateWindow();
    if (focus_ && focus_->isVisible() && focus_->window() == back) focus_->setFocus(Qt::ActiveWindowFocusReason);
  }
  ModalReturn(const ModalReturn&) = delete;
  ModalReturn& operator=(const ModalReturn&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};

// A status pane of a fixed share of the bar: its text changes often (the caret line, every debugger step),
// and a label placed in the bar itself would have the whole window laid out again on each change, every
// dock pane placed anew. Here the label fills a holder that has no layout, so a new text repaints the label
// alone; a text longer than the pane is cut at its end.
class StatusPane : public QWidget {
 public:
  StatusPane(QLabel* label, int minimumWidth) : label_(label) {
    label_->setParent(this);
    setMinimumWidth(minimumWidth);
  }
  QSize sizeHint() const override { return {minimumWidth(), label_->sizeHint().height()}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent*) override { label_->setGeometry(rect()); }

 private:
  QLabel* label_;
};

// Seconds in the shortest form of the number rounded to `decimals` places, with the locale's separator.
QString seconds(double value, int decimals) {
  double factor = std::pow(10.0, decimals);
  double rounded = std::round(value * factor) / factor;
  return QLocale().toString(rounded, 'g', 15);
}

}  // namespace

MainWindow* mainWindow() { return gMainWindow; }

MainWindow::MainWindow(cSettingsFile& settings, std::vector<LanguageEntry> languages, QWidget* parent)
    : QMainWindow(parent), settings_(settings), languages_(std::move(languages)) {
  gMainWindow = this;
  setWindowTitle("Zantro");
  setWindowIcon(explorerIcon(1));
  resize(1180, 760);
  setDockNestingEnabled(true);

  auto designer = std::make_unique<DesignerView>(&settings_);
  designer->objectDoubleClicked = [this](cGUIObject* object) {
    if (!code_) return;
    SwitchView(EDITMODE_TEXT, true);
    code_->gotoFirstObjEvent(object);
    code_->setFocus();
  };
  designer->setPropertyButtons([this] { return explorer_->addResource(""); },
                               [this](const std::string& preset) {
                                 classFinderClassName() = preset;
                                 ClassFinderDialog finder(this);
                                 finder.fill();
                                 ModalReturn back(*this);
                                 finder.exec();
                                 return classFinderClassName();
                               });
  designer_ = designer.get();
  ownDesigner_ = std::move(designer);

  views_ = new QStackedWidget;
  emptyLabel_ = new QLabel;
  emptyLabel_->setAlignment(Qt::AlignCenter);
  emptyLabel_->setAutoFillBackground(true);
  emptyLabel_->setStyleSheet("QLabel { color: palette(mid); font-size: 15px; }");
  views_->addWidget(emptyLabel_);
  views_->addWidget(designer_->widget());
  setCentralWidget(views_);

  tmrCloseConsole_.setInterval(10);
  tmrCloseConsole_.setSingleShot(false);
  tmrCloseConsoleWatch_.setInterval(5000);
  connect(&tmrCloseConsole_, &QTimer::timeout, this, &MainWindow::onCloseConsole);
  connect(&tmrCloseConsoleWatch_, &QTimer::timeout, this, [this] { tmrCloseConsole_.setInterval(10); });
  // Every step of the debugger passes through the running state for a millisecond or so; showing its
  // commands at once would repaint the menus and relayout the tool bar twice per step (inside the debugger's
  // waits for the machine's replies). They are shown when the state has lasted this long.
  tmrRunState_.setSingleShot(true);
  tmrRunState_.setInterval(30);
  connect(&tmrRunState_, &QTimer::timeout, this, [this] {
    if (runState_ == 2) showRunStateCommands(2);
  });

  referencesHook = [this] {
    ReferencesDialog dialog(this);
    ModalReturn back(*this);
    dialog.exec();
  };
  buildCommandBars();
  createDockPanes();
  setMenuVisible(CMD_ASSEMBLER, false);
  setEmptyFrame(true);
  setLanguage();
}

MainWindow::~MainWindow() {
  if (gMainWindow == this) gMainWindow = nullptr;
  ProjectServices services = projectServices();
  if (services.window == this) {
    setProjectServices({nullptr, nullptr, nullptr, nullptr, nullptr});
    ProjectServices restored = projectServices();
    restored.compiler = services.compiler;
    setProjectServices(restored);
  }
  if (&userInterface() == this) setUserInterface(nullptr);
  workFolder_.remove();
}

void MainWindow::install() {
  setUserInterface(this);
  ProjectServices services = projectServices();
  services.window = this;
  services.editor = code_;
  services.designer = designer_;
  services.debugger = debugger_;
  setProjectServices(services);
}

void MainWindow::setViews(ICodeView* code, IDesignerView* designer, IDebuggerFrontEnd* debugger) {
  if (code && code != code_) {
    if (code_) views_->removeWidget(code_->widget());
    code_ = code;
    views_->insertWidget(PAGE_CODE, code_->widget());
  }
  if (designer && designer != designer_) {
    views_->removeWidget(designer_->widget());
    designer_ = designer;
    views_->insertWidget(PAGE_DESIGNER, designer_->widget());
    dock(PANE_TOOLS)->setWidget(designer_->toolbox());
    dock(PANE_PROPERTIES)->setWidget(designer_->propertyPane());
  }
  if (debugger) debugger_ = debugger;
  if (gMainWindow == this && projectServices().window == this) install();
}

bool MainWindow::gated() const { return !ready_ || session().bBuildMode; }

// ---------------------------------------------------------------- command bars

QAction* MainWindow::makeAction(int32_t id, const QString& caption, int icon) {
  auto found = actions_.find(id);
  if (found != actions_.end()) return found->second;
  auto* a = new QAction(commandIcon(icon), caption, this);
  a->setData(id);
  a->setIconVisibleInMenu(true);
  connect(a, &QAction::triggered, this, [this, id] { execute(id); });
  actions_[id] = a;
  return a;
}

void MainWindow::buildCommandBars() {
  std::map<int32_t, QMenu*> popups;
  for (const CommandRow& row : menuRows()) {
    QMenu* parent = row.parent ? popups[row.parent] : nullptr;
    if (row.popup) {
      QMenu* menu = parent ? parent->addMenu(commandIcon(row.icon), row.caption) : menuBar()->addMenu(row.caption);
      popups[row.id] = menu;
      QAction* a = menu->menuAction();
      a->setData(row.id);
      actions_[row.id] = a;
      continue;
    }
    if (row.group && parent && !parent->isEmpty()) parent->addSeparator();
    QAction* a = makeAction(row.id, row.caption, row.icon);
    if (parent) parent->addAction(a);
    if (row.hidden) a->setVisible(false);
  }
  languageMenu_ = popups[CMD_LANGUAGE];
  // Cut, Copy and Paste show the keyboard's own shortcut text; the focused editor takes the keys.
  action(CMD_CUT)->setShortcut(QKeySequence::Cut);
  action(CMD_COPY)->setShortcut(QKeySequence::Copy);
  action(CMD_PASTE)->setShortcut(QKeySequence::Paste);
  for (QAction* a : {action(CMD_CUT), action(CMD_COPY), action(CMD_PASTE)}) a->setShortcutContext(Qt::WidgetShortcut);

  toolbar_ = addToolBar("ToolBar");
  toolbar_->setObjectName("ToolBar");
  toolbar_->setIconSize(QSize(20, 20));
  toolbar_->setMovable(false);
  for (const ToolbarRow& row : toolbarRows()) {
    if (row.group) toolbar_->addSeparator();
    QAction* a = makeAction(row.id, row.tip, row.icon);
    if (a->icon().isNull()) a->setIcon(commandIcon(row.icon));
    if (*row.tip) a->setToolTip(row.tip);
    toolbar_->addAction(a);
  }
  toolbar_->addSeparator();
  progress_ = new QProgressBar;
  progress_->setMaximumWidth(160);
  progress_->setTextVisible(false);
  progressHost_ = toolbar_->addWidget(progress_);
  progressHost_->setVisible(false);

  for (int32_t id : keyBindingOrder()) {
    const CommandRow* row = findMenuRow(id);
    if (row && *row->keys) action(id)->setShortcut(QKeySequence(row->keys));
  }
  // The key of a command that changes the code is asked of the code view first (see eventFilter).
  for (auto& [id, a] : actions_)
    if (editsTheCode(id)) a->installEventFilter(this);
  addActions(actions().isEmpty() ? QList<QAction*>{} : QList<QAction*>{});
  for (auto& [id, a] : actions_) addAction(a);  // key bindings work while any child has the focus

  sourceContext_ = new QMenu(this);
  sourceContext_->setObjectName("SourceContext");
  designContext_ = new QMenu(this);
  designContext_->setObjectName("DesignContext");
  auto fill = [this](QMenu* menu, std::span<const ContextRow> rows) {
    for (const ContextRow& row : rows) {
      if (row.group && !menu->isEmpty()) menu->addSeparator();
      QAction* a = makeAction(row.id, row.caption, row.icon);
      menu->addAction(a);
      if (row.hidden) a->setVisible(false);
    }
  };
  fill(sourceContext_, sourceContextRows());
  fill(designContext_, designContextRows());
  designer_->widget()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(designer_->widget(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { sourceContext_->popup(designer_->widget()->mapToGlobal(at)); });

  statusPane0_ = new QLabel(" ");
  statusPane1_ = new QLabel(" ");
  statusBar()->addWidget(new StatusPane(statusPane0_, 100), 1);
  statusBar()->addWidget(new StatusPane(statusPane1_, 0), 3);
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(indicator);
    label->setEnabled(false);
    statusBar()->addPermanentWidget(label);
  }
}

QAction* MainWindow::action(int32_t id) const {
  auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

QMenu* MainWindow::contextMenu(int32_t id) const {
  return id == CMD_SOURCE_CONTEXT ? sourceContext_ : id == CMD_DESIGN_CONTEXT ? designContext_ : nullptr;
}

void MainWindow::popupContextMenu(int32_t id) {
  if (QMenu* menu = contextMenu(id)) menu->popup(QCursor::pos());
}

void MainWindow::setFindHandler(std::function<void(FindCommand, const std::string& word)> handler) {
  findHook = [handler = std::move(handler)](int32_t id, const std::string& word) {
    handler(id == CMD_FIND_NEXT ? FindCommand::FindNext : id == CMD_REPLACE ? FindCommand::Replace : FindCommand::Find,
            word);
  };
}

void MainWindow::showAboutBox() {
  auto* box = new AboutBox(this);
  QPointer<QWidget> focus = QApplication::focusWidget();
  connect(box, &QDialog::finished, this, [this, focus] {
    if (windowFront_) {
      windowFront_(*this);
    } else {
      raise();
      activateWindow();
    }
    if (focus && focus->window() == this) focus->setFocus();
  });
  box->show();
  box->raise();
  box->activateWindow();
}

void MainWindow::setMenuEnable(int32_t id, bool enabled) {
  if (QAction* a = action(id)) a->setEnabled(enabled);
}

void MainWindow::setMenuVisible(int32_t id, bool visible) {
  if (QAction* a = action(id)) a->setVisible(visible);
}

void MainWindow::setMenuCaption(int32_t id, const QString& text) {
  QAction* a = action(id);
  if (!a) return;
  a->setText(text);
  a->setToolTip(QString(text).remove('&'));
}

void MainWindow::createDockPanes() {
  ExplorerHost host;
  host.askRemove = [this](bool permanentOffered) {
    if (removeHook) return removeHook(permanentOffered);
    RemovePrompt prompt(this);
    prompt.setPermRemove(permanentOffered);
    ModalReturn back(*this);
    prompt.exec();
    return prompt.answer();
  };
  host.askSaveFile = [this](const std::string& title, const std::string& file, const std::string& filter) {
    return askSaveFile(title, file, filter);
  };
  host.askOpenFile = [this](const std::string& filter) { return askOpenFile("", "Open", "", filter); };
  host.showProperties = [this](jSourceFile* file) {
    designer_->showProperties(file, isProjectLoaded() ? getProject() : nullptr);
  };
  host.refreshGUIControls = [this] { designer_->refreshGUIControls(false); };
  explorer_ = new ProjectExplorer(std::move(host));
  connect(explorer_, &ProjectExplorer::changeSourceFile, this, [this](jSourceFile* file) { CodeTree_ChangeSourceFile(file); });
  connect(explorer_, &ProjectExplorer::viewChanged, this, [this](int mode) { CodeTree_View(static_cast<EDITMODE>(mode)); });
  // A click leaves the keys in the tree, whose arrow keys walk the files; a double-click opens the file, and
  // the view that shows it takes the keys: else the next letter typed would pick another file in the tree.
  connect(explorer_, &ProjectExplorer::sourceFileOpened, this, [this](jSourceFile* file) {
    if (code_->currentSourceFile() != file) CodeTree_ChangeSourceFile(file);
    if (CurrentEditMode() == EDITMODE_TEXT) {
      code_->setFocus();
    } else {
      designer_->widget()->setFocus();
    }
  });
  debugPane_ = new OutputPane(false);
  consolePane_ = new OutputPane(true);

  auto makeDock = [this](int id, const char* title, QWidget* content, Qt::DockWidgetArea area, QSize size) {
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(QString("pane%1").arg(id));
    dock->setWidget(content);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(area, dock);
    resizeDocks({dock}, {area == Qt::BottomDockWidgetArea ? size.height() : size.width()},
                area == Qt::BottomDockWidgetArea ? Qt::Vertical : Qt::Horizontal);
    docks_[id] = dock;
    return dock;
  };
  makeDock(PANE_TOOLS, "Tools", designer_->toolbox(), Qt::LeftDockWidgetArea, {130, 600});
  QDockWidget* project = makeDock(PANE_PROJECT, "Project", explorer_, Qt::RightDockWidgetArea, {260, 140});
  QDockWidget* properties = makeDock(PANE_PROPERTIES, "Properties", designer_->propertyPane(), Qt::RightDockWidgetArea, {260, 200});
  splitDockWidget(project, properties, Qt::Vertical);
  QDockWidget* debug = makeDock(PANE_DEBUG, "Debug", debugPane_, Qt::BottomDockWidgetArea, {300, 160});
  QDockWidget* console = makeDock(PANE_CONSOLE, "Console", consolePane_, Qt::BottomDockWidgetArea, {500, 160});
  splitDockWidget(debug, console, Qt::Horizontal);
  resizeDocks({debug, console}, {300, 1000}, Qt::Horizontal);
  for (int id : {PANE_PROJECT, PANE_PROPERTIES, PANE_DEBUG, PANE_CONSOLE}) docks_[id]->hide();
}

QDockWidget* MainWindow::dock(int id) const {
  auto found = docks_.find(id);
  return found == docks_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------- the dispatcher

void MainWindow::execute(int32_t id) {
  // While the running state's commands are not shown yet, the ones it disables already do nothing.
  if (tmrRunState_.isActive()) {
    for (const RunStateRow& row : runStateRows())
      if (row.id == id && !row.enabled[2]) return;
  }
  jProject* project = isProjectLoaded() ? getProject() : nullptr;
  EDITMODE mode = CurrentEditMode();
  switch (id) {
    case CMD_NEW: {
      NewProjectDialog dialog(settings_, this);
      ModalReturn back(*this);
      dialog.exec();
      return;
    }
    case CMD_OPEN: openProjectDialog(true, ""); return;
    case CMD_SAVE: if (project) project->saveProject(false); setSaveButtonState(); return;
    case CMD_SAVE_AS: if (project) project->saveProject(true); setSaveButtonState(); return;
    case CMD_CLOSE_ALL: closeProject(); return;
    case CMD_CREATE_DOC: showMessage("soon...", MB_ICONINFORMATION); return;
    case CMD_COMPILE: if (project) compileToPackage(*project); return;
    case CMD_EXIT: EndZantro(); return;
    case CMD_UNDO: code_->undo(); setUndoRedo(); return;
    case CMD_REDO: code_->redo(); setUndoRedo(); return;
    case CMD_CUT: mode == EDITMODE_OBJECTS ? designer_->cutObjects() : code_->cutText(); return;
    case CMD_COPY: mode == EDITMODE_OBJECTS ? designer_->copyObjects() : code_->copyText(); return;
    case CMD_PASTE: mode == EDITMODE_OBJECTS ? designer_->pasteObjects() : code_->pasteText(); return;
    case CMD_DELETE: mode == EDITMODE_OBJECTS ? designer_->deleteObjects() : code_->deleteText(); return;
    case CMD_SELECT_ALL: showMessage("coming soon ...", MB_ICONINFORMATION); return;
    case CMD_PRINT: code_->printText(); return;
    case CMD_REFRESH_AC:
      projectServices().compiler->preCompile(false, 0, 3);
      designer_->refreshGUIControls(false);
      return;
    case CMD_ADD_DOC: code_->addDocumentation(); return;
    case CMD_FIND: case CMD_FIND_NEXT: case CMD_REPLACE:
      if (findHook) findHook(id, code_->wordBySelection());
      return;
    case CMD_COMMENT: code_->comment(); return;
    case CMD_UNCOMMENT: code_->unComment(); return;
    case CMD_DEFINITION: code_->gotoDefinition(); return;
    case CMD_START: startProject(false); return;
    case CMD_START_FULL: startProject(true); return;
    case CMD_STOP: if (debugger_) debugger_->suspendVM(); return;
    case CMD_CANCEL: if (debugger_) debugger_->exitVM(); return;
    case CMD_SINGLE_STEP: if (debugger_) debugger_->resumeVMNextStep(); return;
    case CMD_PROCEDURE_STEP: if (debugger_) debugger_->resumeVMNextStepOutProc(); return;
    case CMD_BLOCK_STEP: if (debugger_) debugger_->resumeVMNextStepOverProc(); return;
    case CMD_STEP_RETURN: if (debugger_) debugger_->popFrame(); return;
    case CMD_STACKTRACE: if (debugger_) debugger_->showStackTrace(); return;
    case CMD_TOGGLE_BREAKPOINT: code_->toggleBreakpoint(); return;
    case CMD_TOGGLE_BOOKMARK: code_->toggleFlag(); return;
    case CMD_NEXT_BOOKMARK: code_->gotoNextFlag(); return;
    case CMD_ADD_BOOKMARK: code_->addFlag(); return;
    case CMD_REMOVE_BOOKMARK: code_->removeFlag(); return;
    case CMD_EXEC_FOLDER: if (project) openViewer(project->ExecutionPath()); return;
    case CMD_REFERENCES: if (referencesHook) referencesHook(); return;
    case CMD_LAST_PAGE: walkPages(false); return;
    case CMD_NEXT_PAGE: walkPages(true); return;
    case CMD_OPTIONS: showMessage("soon...", MB_ICONINFORMATION); return;
    case CMD_HOMEPAGE: openUrl(kHomePage); return;
    case CMD_FORUM: openUrl(kUserForum); return;
    case CMD_SNAPSHOT: if (updateHook) updateHook(true); return;
    case CMD_UPDATE: if (updateHook) updateHook(false); return;
    case CMD_ASSEMBLER: showMessage("coming soon", MB_ICONINFORMATION); return;
    case CMD_INFO: showAboutBox(); return;
    default:
      if (id >= CMD_LANGUAGE_FIRST && id <= CMD_LANGUAGE_LAST) switchLanguage(id - CMD_LANGUAGE_FIRST);
      return;
  }
}

void MainWindow::walkPages(bool forward) {
  jSourceFile* current = code_->currentSourceFile();
  if (!current) return;
  jSourceFile* target = forward ? getNextSourceFile(current) : getPreviousSourceFile(current);
  if (!target) return;
  int32_t stamp = target->LastSelTimeStamp;
  showSourceFile(target);
  target->LastSelTimeStamp = stamp;
}

void MainWindow::switchLanguage(int index) {
  if (index < 0 || index >= static_cast<int>(languages_.size())) return;
  const LanguageEntry& entry = languages_[static_cast<size_t>(index)];
  bool loaded = langCurrent().loadLanguage(entry.path, true);
  setLanguage();
  if (!loaded) return;
  checkLanguageMenuEntry(langCurrent().LanguageName);
  settings_.setLanguage(langCurrent().LanguageName);
}

// ---------------------------------------------------------------- states

void MainWindow::setRunState(int state) {
  if (gated()) return;
  runState_ = state;
  if (state < 0 || state > 2) return;
  // The views are locked at once (cheap, and no key may reach them while the program runs).
  code_->setLocked(state == 2);
  designer_->setLocked(state == 2);
  if (state == 2) {
    tmrRunState_.start();
  } else {
    tmrRunState_.stop();
    showRunStateCommands(state);
  }
  if (state == 0) {
    // A run that printed much leaves its memory behind unless it is handed back now.
    consolePane_->releaseMemory();
    // With the output panes closed there is nothing to close: a new project (which also enters the design
    // state) must not open them just to say so.
    if (!keepConsole_ && !tmrCloseConsole_.isActive() && !docks_[PANE_CONSOLE]->isHidden()) {
      closingLine_ = " --- Console closed in " + seconds(tmrCloseConsole_.interval() / 1000.0, 2).toStdString() + " sec.";
      printConsole(closingLine_, true);
      tmrCloseConsole_.start();
    }
  } else if (state == 1) {
    tmrCloseConsole_.stop();
  }
}

void MainWindow::showRunStateCommands(int state) {
  // An action whose state does not change sends nothing to its menus and buttons.
  for (const RunStateRow& row : runStateRows()) setMenuEnable(row.id, row.enabled[state]);
}

void MainWindow::setProjectButtonsState(bool enabled) {
  if (gated()) return;
  setEnableBearbeiten(enabled);
  for (int32_t id : {203, 204, 205, 223, 214, 215, 213, 217, 220, 207, 206}) setMenuEnable(id, enabled);
  if (!enabled) {
    for (int32_t id : {224, 225, 247, 248, 230}) setMenuEnable(id, false);
  }
  for (int32_t id : {233, 251, 252, 210, 250, 249, 219, 218, 253, 254}) setMenuEnable(id, enabled);
  if (enabled) {
    setUndoRedo();
  } else {
    setMenuEnable(CMD_UNDO, false);
    setMenuEnable(CMD_REDO, false);
  }
}

void MainWindow::setEnableBearbeiten(bool enabled) {
  if (gated()) return;
  for (int32_t id : {211, 212, 213, 214, 215, 216, 217, 220, 221, 222}) setMenuEnable(id, enabled);
  if (!enabled) setUndoRedo();
}

void MainWindow::setUndoRedo() {
  if (gated()) return;
  if (debugger_ && debugger_->jvmState() == VMRunning) return;
  setSaveButtonState();
  if (CurrentEditMode() == EDITMODE_TEXT) {
    setMenuEnable(CMD_UNDO, code_->canUndo());
    setMenuEnable(CMD_REDO, code_->canRedo());
  } else {
    setMenuEnable(CMD_UNDO, designer_->canUndo());
    setMenuEnable(CMD_REDO, designer_->canRedo());
  }
}

void MainWindow::setSaveButtonState() {
  if (!isProjectLoaded()) return;
  bool changed = getProject()->isChanged();
  if (action(CMD_SAVE)->isEnabled() != changed) setMenuEnable(CMD_SAVE, changed);
}

void MainWindow::printStatusBar(const std::string& text, int index) {
  QLabel* pane = index == 1 ? statusPane0_ : statusPane1_;
  if (pane) pane->setText(shownText(text, kLabelLimit));
}

void MainWindow::showTypingNote(const std::string& text) {
  if (!statusPane1_) return;
  const QString shown = statusPane1_->text();
  const bool noteShown = !typingNote_.isEmpty() && shown == typingNote_;
  if (text.empty()) {
    // The debugger's words since the note stay; only the note itself goes.
    if (noteShown) statusPane1_->setText(coveredByNote_);
    typingNote_.clear();
    return;
  }
  if (!noteShown) coveredByNote_ = shown;
  printStatusBar(text, 2);
  typingNote_ = statusPane1_->text();
}

QString MainWindow::statusText(int pane) const { return pane == 0 ? statusPane0_->text() : statusPane1_->text(); }

void MainWindow::MousePointerWait(bool wait) {
  waitCount_ = wait ? waitCount_ + 1 : std::max(0, waitCount_ - 1);
  if (waitCount_ >= 1) {
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

void MainWindow::stepProgress(int steps) {
  const int sources = isProjectLoaded() ? getProject()->getSourceFileCount() : 0;
  if (sources == 0) return;
  progress_->setMaximum(sources * 7);
  // The bar is laid out and painted at once, without running the event loop: a timer or a call that ran
  // inside the build (the editor's analysis, a second build) would pull the project from under it.
  if (steps == -1 || steps == 0) {
    progressHost_->setVisible(steps == 0);
    if (steps == 0) {
      progressCounter_ = 0;
      progress_->setValue(1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (steps == 0) toolbar_->repaint();
    return;
  }
  if (!progressHost_->isVisible() || progress_->value() + steps > progress_->maximum()) return;
  progressCounter_ += steps;
  if (progressCounter_ % 4 == 0) progress_->setValue(progressCounter_);
}

bool MainWindow::Locked() { return code_->locked() || designer_->locked(); }
bool MainWindow::isEditorLocked() { return code_->locked(); }

void MainWindow::setEmptyText(std::string_view text) {
  if (session().bBuildMode) {
    if (!text.empty()) writeBuildLog("STATE: " + std::string(text));
    return;
  }
  if (text.empty()) {
    QMainWindow::setEnabled(true);
    if (views_->currentIndex() == PAGE_EMPTY && isProjectLoaded())
      views_->setCurrentIndex(pageUnderBusyText_ != PAGE_EMPTY ? pageUnderBusyText_ : PAGE_CODE);
    pageUnderBusyText_ = PAGE_EMPTY;
    emptyLabel_->setText({});
    tmrCloseConsoleWatch_.stop();
    return;
  }
  emptyLabel_->setText(shownText(text, kLabelLimit));
  if (views_->currentIndex() != PAGE_EMPTY) pageUnderBusyText_ = views_->currentIndex();
  views_->setCurrentIndex(PAGE_EMPTY);
  QMainWindow::setEnabled(false);
  tmrCloseConsole_.setInterval(10);
  // Only the message is painted at once: the rest of the window is disabled and waits for the next paint.
  constexpr qint64 kBusyTextRepaintMs = 100;
  if (busyTextPainted_.isValid() && !busyTextPainted_.hasExpired(kBusyTextRepaintMs)) return;
  emptyLabel_->repaint();
  busyTextPainted_.start();
}

bool MainWindow::isEmptyFrameShown() { return views_->currentIndex() == PAGE_EMPTY; }

void MainWindow::setEmptyFrame(bool empty) {
  layoutLock_ = true;
  if (empty) {
    ++closedProjects_;
    views_->setCurrentIndex(PAGE_EMPTY);
    emptyLabel_->setText(QString());
    // What the bar said (the caret line, a package written, the end of a run) was the closed project's.
    printStatusBar(" ", 1);
    printStatusBar(" ", 2);
    for (int id : {PANE_PROJECT, PANE_PROPERTIES, PANE_DEBUG, PANE_CONSOLE}) docks_[id]->hide();
    debugPane_->clearText();
    consolePane_->clearText();
    keepConsole_ = false;
  } else {
    docks_[PANE_PROJECT]->show();
    docks_[PANE_PROPERTIES]->show();
    if (views_->currentIndex() == PAGE_EMPTY) views_->setCurrentIndex(CurrentEditMode() == EDITMODE_TEXT ? PAGE_CODE : PAGE_DESIGNER);
  }
  layoutLock_ = false;
}

EDITMODE MainWindow::CurrentEditMode() const { return explorer_->getEditMode(); }

void MainWindow::SwitchView(EDITMODE mode, bool remember) {
  DesignerFrameHold hold(designer_);
  if (explorer_->getEditMode() != mode) {
    explorer_->setEditMode(mode);
    return;
  }
  // The file of the properties pane is the one being switched: the tree shows its properties before it
  // switches the view, while the code view still holds the file shown before.
  jSourceFile* file = designer_->propertiesSourceFile();
  if (mode == EDITMODE_OBJECTS) {
    views_->setCurrentIndex(PAGE_DESIGNER);
    designer_->goDraw();
    docks_[PANE_TOOLS]->show();
    designer_->refresh();
  } else if (mode == EDITMODE_TEXT) {
    views_->setCurrentIndex(PAGE_CODE);
    code_->setFocus();
    docks_[PANE_TOOLS]->hide();
  }
  if (remember && file) file->LastViewMode = mode;
}

void MainWindow::CodeTree_ChangeSourceFile(jSourceFile* file) {
  if (!file) return;
  // A click in the tree shows the file and leaves the keys in the tree, whichever view shows it: its
  // arrow keys walk the files and its Delete removes one. (A double-click gives them to the view.)
  QWidget* keys = QApplication::focusWidget();
  const bool keysInTree = keys && (keys == explorer_->tree() || explorer_->tree()->isAncestorOf(keys));
  struct KeysStay {
    QTreeWidget* tree;
    bool stay;
    ~KeysStay() {
      if (stay && QApplication::focusWidget() != tree) tree->setFocus(Qt::OtherFocusReason);
    }
  } keysStay{explorer_->tree(), keysInTree};
  DesignerFrameHold hold(designer_);
  designer_->showProperties(file, nullptr);
  EDITMODE mode = file->LastViewMode;
  if (mode != EDITMODE_OBJECTS) {
    SwitchView(mode, false);
    designer_->setSourceFile(file);
  } else {
    designer_->setSourceFile(file);
    SwitchView(mode, false);
  }
  // The code view may set its own caption while it binds the file, so the shell's comes first.
  setWindowTitle(shownText("Zantro - " + (isProjectLoaded() ? getProject()->Name() + " - " : std::string()) + file->Name(),
                            kTitleLimit));
  code_->showSourceFile(file, true);
  setUndoRedo();
}

void MainWindow::CodeTree_View(EDITMODE mode) {
  SwitchView(mode, true);
  setUndoRedo();
  printStatusBar(" ", 1);
}

void MainWindow::showSourceFile(jSourceFile* file) { explorer_->setSourceFile(file); }
void MainWindow::sourceFileRequested(jSourceFile* file) { explorer_->setSourceFile(file); }

void MainWindow::caretLineChanged(int line) { printStatusBar("Line " + std::to_string(line), 1); }

// The file shown just before (forward false) or just after the given one, by the stamps of their last
// showing; a file never shown (stamp 0) is never the one before. On equal stamps the lower index wins.
jSourceFile* MainWindow::neighbourByStamp(jSourceFile* file, bool forward) {
  if (!file || !isProjectLoaded()) return nullptr;
  jProject& project = *getProject();
  const int32_t given = file->LastSelTimeStamp;
  jSourceFile* best = nullptr;
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    jSourceFile* f = project.getSourceFileIDX(i);
    int32_t s = f->LastSelTimeStamp;
    bool candidate = forward ? s > given : (s < given && s > 0);
    bool better = !best || (forward ? s < best->LastSelTimeStamp : s > best->LastSelTimeStamp);
    if (candidate && better) best = f;
  }
  return best;
}

jSourceFile* MainWindow::getPreviousSourceFile(jSourceFile* file) { return neighbourByStamp(file, false); }
jSourceFile* MainWindow::getNextSourceFile(jSourceFile* file) { return neighbourByStamp(file, true); }

void MainWindow::buildLanguageMenu() {
  if (!languageMenu_) return;
  if (static_cast<size_t>(languageMenu_->actions().size()) >= languages_.size() && !languages_.empty()) {
    checkLanguageMenuEntry(langCurrent().LanguageName);
    return;
  }
  languageMenu_->clear();
  languageActions_.clear();
  for (size_t i = 0; i < languages_.size(); ++i) {
    int32_t id = CMD_LANGUAGE_FIRST + static_cast<int32_t>(i);
    auto* a = new QAction(qs(languages_[i].name), languageMenu_);
    a->setData(id);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, id] { execute(id); });
    languageMenu_->addAction(a);
    languageActions_.push_back(a);
  }
  checkLanguageMenuEntry(langCurrent().LanguageName);
}

void MainWindow::checkLanguageMenuEntry(const std::string& name) {
  for (size_t i = 0; i < languageActions_.size(); ++i) languageActions_[i]->setChecked(languages_[i].name == name);
}

bool isRightToLeftCharset(int32_t charset) { return charset == kHebrewCharset || charset == kArabicCharset; }

void setRTLLayout(QWidget* window, bool on) {
  Qt::LayoutDirection direction = on ? Qt::RightToLeft : Qt::LeftToRight;
  window->setLayoutDirection(direction);
  // The windows it owns follow it (dialogs and floating panes are top-level windows of their own).
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QWidget* owner = top->parentWidget(); owner; owner = owner->parentWidget()) {
      if (owner == window) top->setLayoutDirection(direction);
    }
  }
}

void MainWindow::setLanguage() {
  QFont font = QApplication::font();
  LanguageFont chosen = langCurrent().getFontWithCharset({0, font.family().toStdString()});
  // Hebrew and Arabic read from the right: the whole window is mirrored for them.
  bool rightToLeft = isRightToLeftCharset(chosen.charset);
  QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  setRTLLayout(this, rightToLeft);
  if (!chosen.faceName.empty()) font.setFamily(qs(chosen.faceName));
  if (font.pointSizeF() > 0 && font.pointSizeF() < 5) font.setPointSizeF(8.25);
  menuBar()->setFont(font);
  emptyLabel_->setFont(font);
  for (const CaptionRow& row : captionRows()) {
    setMenuCaption(row.id, qs(langCurrent().getValue("MainForm", row.key, row.defaultText)));
  }
  explorer_->setLanguage();
  docks_[PANE_PROJECT]->setWindowTitle(qs(langCurrent().getValue("MainForm", "lblProjectExplorerTitle", "Project")));
  if (code_) code_->setLanguage();
  designer_->setLanguage();
  debugPane_->setLanguage();
  consolePane_->setLanguage();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    buildLanguageMenu();
    // A file of the project removed on the disk meanwhile is unsaved: Save writes it again.
    if (!gated()) setSaveButtonState();
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  // The window's clicks are seen before its widgets take them (see eventFilter).
  if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
  QMainWindow::showEvent(event);
}

// ---------------------------------------------------------------- run, stop and shutdown

std::string MainWindow::ExecutionPath() {
  std::string folder = workFolder_.path(session().sTempPath);
  if (!folder.empty()) return folder;
  std::string fallback = programPaths().FallbackWorkFolder;
  if (fallback.empty()) fallback = session().sTempPath + "Temp/";
  return fallback;
}

void MainWindow::clearTempFiles() { workFolder_.remove(); }

bool MainWindow::EndZantro() {
  if (!closeProject()) return false;
  clearTempFiles();
  shuttingDown_ = true;
  Q_EMIT shutdownStarted();
  if (onShutdown) {
    onShutdown();
  } else {
    QApplication::exit(0);
  }
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (shuttingDown_ || EndZantro()) {
    event->accept();
    return;
  }
  event->ignore();
}

void MainWindow::startProject(bool withoutCaching) {
  // Without a debugger front end (a benchmark of the editor alone) there is nothing to run the program.
  if (startGuard_ || !debugger_) return;
  startGuard_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{startGuard_};
  if (debugger_->isConnected()) {
    debugger_->resumeVM();
    return;
  }
  if (!isProjectLoaded() || !QMainWindow::isEnabled() || !getProject()->bLoaded) return;
  jProject& project = *getProject();
  BuildTimings& timings = buildTimings();
  timings = BuildTimings{};
  // A build into a folder that starts empty (the first, and the first after a class was renamed or removed)
  // checks every source again, as a full compile does: no class of an old name is left to run, and a
  // source that still uses the old name fails.
  const bool anew = project.LastCompileTimeStamp == 0;
  project.prepareCompileFolder();
  QElapsedTimer clock;
  clock.start();
  const qint64 waitedBefore = userWaitMs_;
  bool built = theCompiler().compile(project, project.ExecutionPath(), FW_WRITE_CLASS, withoutCaching || anew, true);
  // An error box of the build waits for the user; that time is not the build's.
  double total = (clock.elapsed() - (userWaitMs_ - waitedBefore)) / 1000.0;
  const std::string figures = ("Elapsed - Total Compilation: " + seconds(total, 5) +
                               " - Dissolve Sourcefile: " + seconds(timings.DissolveSourceTime / 1000.0, 5) +
                               " - Process Methods: " + seconds(timings.ProcessMethodsTime / 1000.0, 5) +
                               " - Search Methods: " + seconds(timings.SearchMethodsTime / 1000.0, 5) +
                               " - Parse Source: " + seconds(timings.ParseSourceTime / 1000.0, 5))
                                  .toStdString();
  explorer_->rebuild();
  // A failed build (a compile error, or classes that could not be written) starts nothing.
  if (!built) {
    selectCompileError();
    return;
  }
  if (keepConsole_) {
    keepConsole_ = false;
    debugPane_->clearText();
    consolePane_->clearText();
  }
  // The build's figures go to the run's log in the Debug pane, beside the debugger's lines: in the status
  // bar they only flashed before the words of the run that followed at once. The bar says what holds
  // from the debugger's start on; until then it keeps no words of an earlier run.
  printConsole(" *** " + figures, true);
  printStatusBar(" ", 2);
  debugger_->startVM(project, project.ExecutionPath());
}

namespace {

// The language's text for a general key, or ours when the language has none.
std::string generalText(const char* key, const char* fallback) {
  std::string text = langCurrent().getGeneral(key);
  return text.empty() ? fallback : text;
}

}  // namespace

void MainWindow::compileToPackage(jProject& project) {
  // The dialog starts in the project's folder with the project's name; the kind follows the name chosen
  // (by its extension, then the project's "Filetype"; ".class" is a folder of class files).
  const std::string filter =
      project.MainApplet.empty()
          ? generalText("ExeFile", "Executable") + " (*.exe);;" + generalText("JarFile", "Java Archive") + " (*.jar);;" +
                generalText("AllFiles", "All Files") + " (*)"
          : generalText("JarFileWithHTML", "Java Archive with HTML Page") + " (*.jar)";
  auto chosen = askSaveFile("Compile", defaultPackagePath(project), filter);
  if (!chosen) return;
  jCompiler& compiler = theCompiler();
  if (compileToPackagePath(compiler, project, *chosen)) {
    printStatusBar("Written: " + *chosen, 2);
  } else if (!compiler.firstErrorText().empty()) {
    selectCompileError();
  }
}

std::string MainWindow::compileToDocumentation() {
  jProject* project = isProjectLoaded() ? getProject() : nullptr;
  if (!project) return "No project is loaded.";
  const int closedBefore = closedProjects_;
  const std::string proposed = project->CompiledFilename.empty() ? defaultPackagePath(*project) : project->CompiledFilename;
  auto chosen = askSaveFile("Compile", getParentPath(proposed) + getFileBaseName(proposed) + ".xml", "ZantroDoc (*.xml)");
  if (!chosen) return "The file dialog was cancelled; nothing was written.";
  // Another client may have loaded a project while the dialog was open.
  if (closedProjects_ != closedBefore) return "The project was closed while the file dialog was open; nothing was written.";
  std::string error;
  if (zantro::compileToDocumentationExt(theCompiler(), *chosen, error)) {
    printStatusBar("Written: " + *chosen, 2);
    return {};
  }
  if (error.empty()) error = "the documentation could not be written.";
  // Shown once the client has its answer: the answer does not wait for the box.
  QTimer::singleShot(0, this, [error] { showMessage("Error: " + error, MB_ICONCRITICAL, "ZantaDoc"); });
  return error;
}

void MainWindow::selectCompileError() {
  jProject& project = *getProject();
  jCompiler& compiler = theCompiler();
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    cSrcHandler* context = compiler.contextOf(*file);
    if (!context || !context->src || context->src->sFirstErr.empty()) continue;
    if (!context->src->sFirstErrObject.empty()) {
      // A designed value the build refused: its place is its object and property in the designer, where
      // it is given a value, and no line of the code.
      file->LastViewMode = EDITMODE_OBJECTS;
      explorer_->setSourceFile(file);
      if (explorer_->getEditMode() != EDITMODE_OBJECTS) explorer_->setEditMode(EDITMODE_OBJECTS);
      designer_->showDesignedProperty(context->src->sFirstErrObject, context->src->sFirstErrProperty);
      break;
    }
    file->LastViewMode = EDITMODE_TEXT;
    explorer_->setSourceFile(file);
    if (explorer_->getEditMode() != EDITMODE_TEXT) explorer_->setEditMode(EDITMODE_TEXT);
    if (code_->currentSourceFile() != file) code_->showSourceFile(file, true);
    code_->setLineErr(context->src->iFirstErrLine, context->src->iFirstErrOffset, context->src->iFirstErrLength);
    // The line to mend takes the keys, also when the build was started from the tree.
    code_->setFocus();
    break;
  }
  showBuildFailure();
}

void MainWindow::showBuildFailure() {
  // In place of the build's phase times, which mean nothing to a user whose build failed: the first error,
  // which names the file and the line.
  std::string text = theCompiler().firstErrorText();
  if (text.empty()) text = theCompiler().outputFailed() ? "The build failed: its output could not be written." : "The build failed.";
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  printStatusBar(text, 2);
  // The text stays until the user's next key or click in the IDE; a timer or a late repaint does not take it.
  failureShown_ = true;
  QApplication::instance()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A key that would change the code while the code view holds typing (keys typed for the program at a
  // stop, or while it runs) changes nothing, as a typed letter does not; the view says so. The same
  // command from the menu or the toolbar, by the mouse, is the user's own and runs.
  if (type == QEvent::Shortcut && code_ && !watched->isWidgetType()) {
    auto* a = qobject_cast<QAction*>(watched);
    if (a && editsTheCode(a->data().toInt()) && code_->holdsCommandKey()) return true;
  }
  // A click into the window takes the keyboard with it, as a window manager would hand it over; without
  // one the keys stayed with the window that had them (the running program's), so that what the user typed
  // into the code they had clicked into went to the program.
  if (type == QEvent::MouseButtonPress && watched == windowHandle() && keyboardOnClick_) keyboardOnClick_(*this);
  if (failureShown_ && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWidgetType()) {
    failureShown_ = false;
    QApplication::instance()->removeEventFilter(this);
    printStatusBar(" ", 2);
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showOutputPanes() {
  if (!docks_[PANE_CONSOLE]->isHidden()) return;
  layoutLock_ = true;
  docks_[PANE_DEBUG]->show();
  docks_[PANE_CONSOLE]->show();
  layoutLock_ = false;
}

void MainWindow::noteProgramOutput(const std::string& text) {
  if (text.find("exception") != std::string::npos) {
    tmrCloseConsole_.setInterval(6000);
    tmrCloseConsoleWatch_.setInterval(3000);
    tmrCloseConsoleWatch_.start();
  }
  if (isProjectLoaded() && getProject()->IsConsoleApp()) {
    keepConsole_ = true;
    // The program's last lines can come through its pipe after the run has ended and the close has begun:
    // a console program's output stays all the same, and the line that said the panes close goes again.
    if (tmrCloseConsole_.isActive()) {
      tmrCloseConsole_.stop();
      tmrCloseConsoleWatch_.stop();
      debugPane_->takeBackLine(qs(closingLine_));
    }
  }
}

void MainWindow::printConsole(const std::string& text, bool debug) {
  if (text.empty()) return;
  showOutputPanes();
  if (debug) {
    debugPane_->output(qs(text));
    return;
  }
  noteProgramOutput(text);
  consolePane_->output(qs(text));
}

void MainWindow::writeConsole(const std::string& text) {
  if (text.empty()) return;
  showOutputPanes();
  noteProgramOutput(text);
  consolePane_->write(qs(text));
}

void MainWindow::onCloseConsole() {
  keepConsole_ = false;
  tmrCloseConsole_.stop();
  tmrCloseConsoleWatch_.stop();
  docks_[PANE_DEBUG]->hide();
  docks_[PANE_CONSOLE]->hide();
  debugPane_->clearText();
  consolePane_->clearText();
}

// ---------------------------------------------------------------- the project model's window

void MainWindow::setCaption(const std::string& caption) {
  setWindowTitle(shownText(caption.empty() ? "Zantro" : "Zantro - " + caption, kTitleLimit));
}

void MainWindow::addMemProjectFile(const std::string& path) { settings_.addMemProjectFile(path, session().bBuildMode); }

void MainWindow::doEvents() { QApplication::processEvents(); }

std::optional<std::string> MainWindow::runFileDialog(QFileDialog& dialog) {
  if (dialogHook) return dialogHook(dialog);
  ModalReturn back(*this);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  QString chosen = dialog.selectedFiles().first();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

std::optional<std::string> MainWindow::askSaveFile(const std::string& title, const std::string& fileName,
                                                   const std::string& filter) {
  if (unattended()) return std::nullopt;
  const std::string filters = toolkitFilter(filter);
  if (fileHook) return fileHook(title, filters, true);
  QFileDialog dialog(this, qs(title), qs(fileName), qs(filters));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  return runFileDialog(dialog);
}

std::optional<std::string> MainWindow::askOpenFile(const std::string& initialFolder, const std::string& title,
                                                   const std::string& fileName, const std::string& filter) {
  if (unattended()) return std::nullopt;
  const std::string filters = toolkitFilter(filter);
  if (fileHook) return fileHook(title, filters, false);
  QFileDialog dialog(this, qs(title), qs(initialFolder + fileName), qs(filters));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return runFileDialog(dialog);
}

ProjectTreeModel* MainWindow::projectTree() { return &explorer_->model(); }
void MainWindow::treeSelectSourceFile(jSourceFile* file) {
  explorer_->rebuild();
  explorer_->setSourceFile(file);
}
void MainWindow::treeChangeName(const std::string& oldName, const std::string& newName) { explorer_->changeName(oldName, newName); }
void MainWindow::treeRefreshProjectState() { explorer_->refreshProjectState(); }
void MainWindow::treeRefreshed() { explorer_->rebuild(); }

// Without a program that opens folders or web pages (no xdg-open, no desktop) nothing would happen at all.
void MainWindow::openViewer(const std::string& path) {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path)))) return;
  showMessage("No program on this machine opens \"" + path + "\".", MB_ICONEXCLAMATION);
}
void MainWindow::openUrl(std::string_view url) {
  if (QDesktopServices::openUrl(QUrl(qs(std::string(url))))) return;
  showMessage("No program on this machine opens web pages: the page is " + std::string(url) + ".", MB_ICONEXCLAMATION);
}

std::string MainWindow::browseForFolder(std::string_view title) {
  if (unattended()) return {};
  if (fileHook) return fileHook(std::string(title), "", false).value_or("");
  return QFileDialog::getExistingDirectory(this, qs(std::string(title))).toStdString();
}

namespace {

// The buttons of each message-box style and the answer that changes nothing, given when nobody is there
// to choose (and when the box closes without a button).
struct BoxButton {
  QMessageBox::StandardButton button;
  int answer;
};
struct BoxStyle {
  int style;
  std::array<BoxButton, 3> buttons;
  int count;
  int refusal;
};
constexpr BoxStyle kBoxStyles[] = {
    {MB_OK, {{{QMessageBox::Ok, ID_OK}}}, 1, ID_OK},
    {MB_OKCANCEL, {{{QMessageBox::Ok, ID_OK}, {QMessageBox::Cancel, ID_CANCEL}}}, 2, ID_CANCEL},
    {MB_ABORTRETRYIGNORE,
     {{{QMessageBox::Abort, ID_ABORT}, {QMessageBox::Retry, ID_RETRY}, {QMessageBox::Ignore, ID_IGNORE}}}, 3, ID_ABORT},
    {MB_YESNOCANCEL, {{{QMessageBox::Yes, ID_YES}, {QMessageBox::No, ID_NO}, {QMessageBox::Cancel, ID_CANCEL}}}, 3, ID_CANCEL},
    {MB_YESNO, {{{QMessageBox::Yes, ID_YES}, {QMessageBox::No, ID_NO}}}, 2, ID_NO},
    {MB_RETRYCANCEL, {{{QMessageBox::Retry, ID_RETRY}, {QMessageBox::Cancel, ID_CANCEL}}}, 2, ID_CANCEL},
};

const BoxStyle& boxStyle(int style) {
  for (const BoxStyle& entry : kBoxStyles) {
    if (entry.style == (style & 0x0f)) return entry;
  }
  return kBoxStyles[0];
}

QMessageBox::Icon boxIcon(int style) {
  switch (style & 0x70) {
    case MB_ICONCRITICAL: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A text taller than half the screen (an import's report of hundreds of lines) would make a message box
// taller than the screen, its buttons out of reach: it is shown in a box of its own whose text scrolls, no
// taller than the screen, with the same buttons.
bool needsScrollingBox(QWidget* parent, const QString& text) {
  if (text.size() > static_cast<int>(kMessageLimit)) return true;
  QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  const int height = metrics.boundingRect(QRect(0, 0, 500, 1 << 24), Qt::TextWordWrap, text).height();
  return height > screen->availableGeometry().height() / 2;
}

int showScrollingBox(QWidget* parent, std::string_view prompt, int style, std::string_view title) {
  const BoxStyle& kind = boxStyle(style);
  QDialog box(parent);
  box.setObjectName("ScrollingMessageBox");
  box.setWindowTitle(shownText(title.empty() ? "Zantro" : title, kTitleLimit));
  auto* layout = new QVBoxLayout(&box);
  auto* row = new QHBoxLayout;
  if (boxIcon(style) != QMessageBox::NoIcon) {
    auto* icon = new QLabel;
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(QMessageBox::standardIcon(boxIcon(style)).scaled(side, side, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation));
    row->addWidget(icon, 0, Qt::AlignTop);
  }
  auto* text = new QPlainTextEdit;
  text->setObjectName("MessageText");
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text->setPlainText(shownText(prompt, kLongMessageLimit).replace("\r\n", "\n"));
  row->addWidget(text, 1);
  layout->addLayout(row, 1);
  auto* buttons = new QDialogButtonBox;
  int answer = kind.refusal;
  for (int i = 0; i < kind.count; ++i) {
    QPushButton* button = buttons->addButton(static_cast<QDialogButtonBox::StandardButton>(kind.buttons[i].button));
    QObject::connect(button, &QPushButton::clicked, &box, [&box, &answer, value = kind.buttons[i].answer] {
      answer = value;
      box.accept();
    });
    if (i == 0) button->setDefault(true);
  }
  layout->addWidget(buttons);
  // As wide as a long line reads well, as tall as the text needs, within the screen's free room.
  QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const QFontMetrics metrics(text->font());
  const int width = std::min(room.width() * 9 / 10, metrics.averageCharWidth() * 100 + 120);
  const int needed = metrics.boundingRect(QRect(0, 0, width - 120, 1 << 24), Qt::TextWordWrap, text->toPlainText())
                         .height() + buttons->sizeHint().height() + 80;
  // The frame the window system puts around the box takes room too.
  const int height = std::min(room.height() * 17 / 20, needed);
  box.resize(width, height);
  box.move(room.x() + (room.width() - width) / 2, room.y() + (room.height() - height) / 2);
  ModalReturn back(*parent);
  box.exec();
  return answer;
}

int showBox(QWidget* parent, std::string_view prompt, int style, std::string_view title) {
  const BoxStyle& kind = boxStyle(style);
  if (needsScrollingBox(parent, QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size()))))
    return showScrollingBox(parent, prompt, style, title);
  QMessageBox box(parent);
  box.setWindowTitle(shownText(title.empty() ? "Zantro" : title, kTitleLimit));
  box.setText(shownText(prompt, kMessageLimit).replace("\r\n", "\n"));
  box.setIcon(boxIcon(style));
  QMessageBox::StandardButtons all;
  for (int i = 0; i < kind.count; ++i) all |= kind.buttons[i].button;
  box.setStandardButtons(all);
  ModalReturn back(*parent);
  const int pressed = box.exec();
  for (int i = 0; i < kind.count; ++i) {
    if (pressed == kind.buttons[i].button) return kind.buttons[i].answer;
  }
  return kind.refusal;
}

}  // namespace

int MainWindow::messageBox(std::string_view prompt, int style, std::string_view title) {
  if (unattended()) return boxStyle(style).refusal;
  QElapsedTimer waited;
  waited.start();
  const int answer = messageHook ? messageHook(prompt, style, title) : showBox(this, prompt, style, title);
  userWaitMs_ += waited.elapsed();
  return answer;
}

}  // namespace zantro::ide
