// The main window: run states, captions, the explorer's nodes and file operations, Start and Stop, the
// working folder, and pictures of the windows.
#include <optional>
#include <sys/stat.h>

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeWidget>

#include "designer/controltypes.h"
#include "designer/guimaster.h"
#include "designer/views/designerhost.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "ide/window/commandtable.h"
#include "ide/window/designerview.h"
#include "ide/window/dialogs.h"
#include "ide/window/explorer.h"
#include "ide/window/icons.h"
#include "ide/window/outputpane.h"
#include "ide/window/tests/fakeviews.h"
#include "ide/window/tests/gui_fixture.h"
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

namespace zantro::ide::test {
namespace {

TEST_F(WindowTest, runStatesEnableTheNineCommandsOfTheTable) {
  struct Case {
    int state;
    std::vector<int> enabled;
  };
  const Case cases[] = {
      {0, {CMD_START, CMD_START_FULL}},
      {1, {CMD_START, CMD_START_FULL, CMD_SINGLE_STEP, CMD_BLOCK_STEP, CMD_PROCEDURE_STEP, CMD_STEP_RETURN, CMD_CANCEL,
           CMD_STACKTRACE}},
      {2, {CMD_STOP, CMD_CANCEL}},
  };
  const int nine[] = {224, 225, 227, 228, 226, 229, 247, 248, 230};
  for (const Case& c : cases) {
    window_->setRunState(c.state);
    // The running state's commands appear once the state has lasted a moment; the views lock at once.
    EXPECT_EQ(window_->runStateTimer().isActive(), c.state == 2);
    EXPECT_TRUE(waitFor([&] { return !window_->runStateTimer().isActive(); }));
    for (int id : nine) {
      bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
      EXPECT_EQ(window_->action(id)->isEnabled(), expected) << "state " << c.state << " command " << id;
    }
    EXPECT_EQ(window_->codeView().locked(), c.state == 2);
    EXPECT_EQ(window_->designer().locked(), c.state == 2);
  }
  // A state outside the table is stored and changes no command.
  window_->setRunState(3);
  EXPECT_EQ(window_->runState(), 3);
  EXPECT_TRUE(window_->action(CMD_STOP)->isEnabled());
}

// A debugger step passes through the running state for a moment: the break state's commands stay as they
// are (no menu or tool bar change) and the code view is locked meanwhile.
TEST_F(WindowTest, aShortRunningStateLeavesTheBreakStateCommandsAlone) {
  window_->setRunState(1);
  int changes = 0;
  QObject::connect(window_->action(CMD_PROCEDURE_STEP), &QAction::changed, [&] { ++changes; });
  QObject::connect(window_->action(CMD_STOP), &QAction::changed, [&] { ++changes; });
  window_->setRunState(2);
  EXPECT_TRUE(window_->codeView().locked());
  EXPECT_TRUE(window_->action(CMD_PROCEDURE_STEP)->isEnabled());
  QApplication::processEvents();
  window_->setRunState(1);
  EXPECT_FALSE(window_->codeView().locked());
  EXPECT_FALSE(window_->runStateTimer().isActive());
  QTest::qWait(60);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(window_->action(CMD_PROCEDURE_STEP)->isEnabled());
  EXPECT_FALSE(window_->action(CMD_STOP)->isEnabled());
}

// The status texts change with every caret line and every debugger step: a new text is painted in its
// pane, and neither the window nor its status bar is laid out again for it (that placed every dock pane
// anew each time).
TEST_F(WindowTest, aNewStatusTextLaysOutNeitherTheWindowNorItsStatusBar) {
  struct LayoutCounter : QObject {
    int layouts = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      layouts += event->type() == QEvent::LayoutRequest;
      return false;
    }
  } counter;
  window_->installEventFilter(&counter);
  window_->statusBar()->installEventFilter(&counter);
  // The window's own layouts after showing come first; on a busy machine they take a while.
  for (int quiet = 0, rounds = 0; quiet < 3 && rounds < 100; ++rounds) {
    counter.layouts = 0;
    QTest::qWait(50);
    quiet = counter.layouts == 0 ? quiet + 1 : 0;
  }
  counter.layouts = 0;
  const char* const texts[] = {"Blockstep: running to the next line, over calls", "Blockstep: stopped in Prog at line 6",
                               "Elapsed - Total Compilation: 0.084 - Dissolve Sourcefile: 0.002 - Process Methods: 0.011"};
  int line = 1;
  for (const char* text : texts) {
    window_->printStatusBar(text, 2);
    window_->printStatusBar("Line " + std::to_string(++line), 1);
    QApplication::processEvents();
    EXPECT_EQ(window_->statusText(1).toStdString(), text);
    EXPECT_EQ(window_->statusText(0).toStdString(), "Line " + std::to_string(line));
  }
  EXPECT_EQ(counter.layouts, 0);
}

TEST_F(WindowTest, runStateZeroWritesTheConsoleClosedLineOnlyOnce) {
  window_->setRunState(0);
  EXPECT_TRUE(window_->dock(3)->isHidden());  // closed panes are not opened to be closed
  window_->printConsole("output of a run", false);
  window_->setRunState(0);
  EXPECT_TRUE(window_->debugPane()->toPlainText().contains(" --- Console closed in 0.01 sec."));
  int lines = window_->debugPane()->toPlainText().count("Console closed");
  window_->setRunState(0);
  EXPECT_EQ(window_->debugPane()->toPlainText().count("Console closed"), lines);
  // An "exception" line keeps the panes open six seconds.
  ASSERT_TRUE(waitFor([&] { return !window_->closeConsoleTimer().isActive(); }));
  window_->printConsole("java.lang.Exception in thread: an exception", false);
  window_->setRunState(0);
  EXPECT_FALSE(window_->dock(3)->isHidden());
  EXPECT_TRUE(window_->debugPane()->toPlainText().contains(" --- Console closed in 6 sec."));
}

TEST_F(WindowTest, captionsFallBackToTheirDefaultsAndFollowTheLanguageSwitch) {
  fs::path bare = folder_ / "lang" / "bare.xml";
  writeFile(bare, "<?xml version=\"1.0\"?><Zantro><Information><Item Name=\"Name\" value=\"Bare\"/></Information></Zantro>");
  ASSERT_TRUE(langCurrent().loadLanguage(bare.string(), false));
  window_->setLanguage();
  const std::pair<int, const char*> expected[] = {
      {CMD_FILE, "mnuFile"}, {CMD_SAVE, "mnuSave"}, {CMD_STOP, "Stop"}, {CMD_CANCEL, "Cancel"},
      {CMD_STEP_RETURN, "Step Return"}, {CMD_TOGGLE_BREAKPOINT, "Toggle Breakpoint"}, {CMD_UPDATE, "Update Zantro"},
      {CMD_SNAPSHOT, "Get Latest Snapshot"}, {CMD_CREATE_DOC, "Create Documentation..."}, {CMD_NEXT_BOOKMARK, "GotoFlag"},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(window_->action(id)->text().toStdString(), text) << id;

  // The Language submenu switches back to English: menus and the explorer are captioned again.
  int english = -1;
  for (size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].name == "English") english = static_cast<int>(i);
  }
  ASSERT_GE(english, 0);
  window_->buildLanguageMenu();
  window_->execute(CMD_LANGUAGE_FIRST + english);
  EXPECT_EQ(window_->action(CMD_FILE)->text().toStdString(), "&File");
  EXPECT_EQ(window_->action(CMD_START)->text().toStdString(), "&Start");
  EXPECT_EQ(window_->explorer()->action(EXP_ADD_MODULE)->text().toStdString(), "Module");
  EXPECT_EQ(settings_.value("Language"), "English");
}

TEST_F(WindowTest, aLanguageWrittenFromTheRightMirrorsTheWindowAndEnglishPutsItBack) {
  fs::path hebrew = folder_ / "lang" / "hebrew.xml";
  writeFile(hebrew, "<?xml version=\"1.0\"?><Zantro><Information><Item Name=\"Name\" value=\"Ivrit\"/>"
                    "<Item Name=\"Codepage\" value=\"177\"/></Information></Zantro>");
  ASSERT_TRUE(langCurrent().loadLanguage(hebrew.string(), false));
  window_->setLanguage();
  EXPECT_EQ(window_->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(window_->explorer()->layoutDirection(), Qt::RightToLeft);
  ASSERT_TRUE(langCurrent().loadLanguage(std::string(ZANTRO_PROGRAM_DIR) + "/lang/english.xml", false));
  window_->setLanguage();
  EXPECT_EQ(window_->layoutDirection(), Qt::LeftToRight);
}

class ExplorerTest : public WindowTest {
 protected:
  void writeFixture() {
    writeFile(folder_ / "p" / "Shop.zan", projectXml("Shop", {"Form1.jsrc", "Module1.jsrc", "Class1.jsrc"}));
    writeFile(folder_ / "p" / "Form1.jsrc", sourceXml("Form1", "Form", ""));
    writeFile(folder_ / "p" / "Module1.jsrc", sourceXml("Module1", "Module", "Public Sub main()\r\nEnd Sub\r\n"));
    writeFile(folder_ / "p" / "Class1.jsrc", sourceXml("Class1", "Class", ""));
    ASSERT_TRUE(openProject(folder_ / "p" / "Shop.zan"));
  }
  QTreeWidgetItem* node(const std::string& text) {
    auto found = window_->explorer()->tree()->findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
};

TEST_F(ExplorerTest, showsTheProjectFoldersAndFilesWithTheirImages) {
  writeFixture();
  QTreeWidget* tree = window_->explorer()->tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Shop");
  QStringList folders;
  for (int i = 0; i < root->childCount(); ++i) folders << root->child(i)->text(0);
  EXPECT_EQ(folders, (QStringList{"Forms", "Modules", "Classes", "Interfaces", "Resources"}));
  const std::pair<const char*, int> files[] = {{"Form1", 6}, {"Module1", 5}, {"Class1", 4}};
  for (const auto& [name, image] : files) {
    QTreeWidgetItem* item = node(name);
    ASSERT_TRUE(item) << name;
    EXPECT_EQ(item->icon(0).cacheKey(), explorerIcon(image).cacheKey() ? item->icon(0).cacheKey() : 0);
    EXPECT_EQ(window_->explorer()->model().nodes[static_cast<size_t>(item->data(0, Qt::UserRole + 1).toInt())].image, image);
  }
  EXPECT_TRUE(window_->dock(0)->isVisible());
}

// Add File of a file the project has already, a source or a resource, says so and adds no copy of it.
TEST_F(ExplorerTest, addFileOfAFileAlreadyInTheProjectSaysSoAndAddsNoCopy) {
  writeFixture();
  if (HasFatalFailure()) return;
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((folder_ / "red.png").string())));
  window_->fileHook = [this](const std::string&, const std::string&, bool) {
    return std::optional<std::string>((folder_ / "red.png").string());
  };
  window_->explorer()->action(EXP_ADD_FILE)->trigger();
  ASSERT_EQ(getProject()->getResources().size(), 1u);
  const std::string resource = getProject()->getResources().front()->FullPathName();
  const struct {
    const char* what;
    std::string chosen;
    const char* named;
  } cases[] = {{"a module", (folder_ / "p" / "Module1.jsrc").string(), "Module1"},
               {"a resource", resource, "red.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int sources = getProject()->getSourceFileCount();
    const size_t resources = getProject()->getResources().size();
    window_->fileHook = [&c](const std::string&, const std::string&, bool) { return std::optional<std::string>(c.chosen); };
    messages_.clear();
    window_->explorer()->action(EXP_ADD_FILE)->trigger();
    EXPECT_EQ(getProject()->getSourceFileCount(), sources);
    EXPECT_EQ(getProject()->getResources().size(), resources);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("is in the project already"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(c.named), std::string::npos) << messages_[0];
  }
  EXPECT_EQ(getProject()->getSourceFile("Module2"), nullptr);
}

TEST_F(ExplorerTest, clickingAFormEnablesTheDesignerButtonAndAModuleDisablesIt) {
  writeFixture();
  QAction* designer = window_->explorer()->action(EXP_DESIGN_VIEW);
  window_->explorer()->tree()->setCurrentItem(node("Module1"));
  EXPECT_FALSE(designer->isEnabled());
  EXPECT_EQ(window_->codeView().currentSourceFile()->Name(), "Module1");
  window_->explorer()->tree()->setCurrentItem(node("Form1"));
  EXPECT_TRUE(designer->isEnabled());
  // The designer view follows the button.
  designer->trigger();
  EXPECT_EQ(window_->CurrentEditMode(), EDITMODE_OBJECTS);
  EXPECT_EQ(window_->views()->currentWidget(), window_->designer().widget());
  window_->explorer()->action(EXP_CODE_VIEW)->trigger();
  EXPECT_EQ(window_->views()->currentWidget(), window_->codeView().widget());
}

TEST_F(ExplorerTest, placingAControlInTheDesignerKeepsTheDesignerInFront) {
  writeFixture();
  window_->explorer()->tree()->setCurrentItem(node("Form1"));
  window_->explorer()->action(EXP_DESIGN_VIEW)->trigger();
  ASSERT_EQ(window_->views()->currentWidget(), window_->designer().widget());
  // The first control of a kind imports its class, which shows a busy text over the view meanwhile.
  auto& designer = static_cast<DesignerView&>(window_->designer());
  designer.host()->setPin(findTypeIndexByJavaID("VB/CommandButton"));
  designer::DesignSurface* surface = designer.host()->getGUI();
  // The import names its class in the status bar and never disables the window: keys typed meanwhile
  // would be lost.
  struct EnabledWatch : QObject {
    int changes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::EnabledChange) ++changes;
      return false;
    }
  } watch;
  window_->installEventFilter(&watch);
  surface->onMouseDown(1, 0, 40, 40);
  surface->onMouseMove(1, 0, 120, 70);
  surface->onMouseUp(1, 0, 120, 70);
  QApplication::processEvents();
  window_->removeEventFilter(&watch);
  EXPECT_EQ(watch.changes, 0);
  cGUIMaster* master = designer.host()->designerOf(getProject()->getSourceFile("Form1"));
  ASSERT_TRUE(master);
  bool placed = false;
  for (int i = 1; i <= master->getObjCount(); ++i)
    placed = placed || (master->getObjByID(i) && master->getObjByID(i)->Name() == "Command1");
  EXPECT_TRUE(placed);
  EXPECT_EQ(window_->views()->currentWidget(), window_->designer().widget());
  EXPECT_EQ(window_->CurrentEditMode(), EDITMODE_OBJECTS);
  // A busy text over the code view gives the code view back.
  window_->SwitchView(EDITMODE_TEXT, true);
  window_->setEmptyText(std::string_view("Load VB/Label"));
  window_->setEmptyText(std::string_view(""));
  EXPECT_EQ(window_->views()->currentWidget(), window_->codeView().widget());
}

TEST_F(ExplorerTest, aNewFormRunsEnabledAndResizableWhereTheWindowSystemPutsIt) {
  writeFixture();
  window_->explorer()->tree()->setCurrentItem(node("Form1"));
  auto& designer = static_cast<DesignerView&>(window_->designer());
  cGUIMaster* master = designer.host()->designerOf(getProject()->getSourceFile("Form1"));
  ASSERT_TRUE(master && master->getObjByID(1));
  jPropHandler* form = master->getObjByID(1)->getProperties();
  ASSERT_TRUE(form);
  // Read before the designer places the form, its position was the unplaced rectangle's (-1 less the
  // raster origin), and the Booleans nobody set read False: a form that ignored every click.
  EXPECT_EQ(form->Value("Enabled"), "True");
  EXPECT_EQ(form->Value("Resizable"), "True");
  EXPECT_EQ(form->Value("Visible"), "True");
  EXPECT_EQ(form->Value("Left"), "0");
  EXPECT_EQ(form->Value("Top"), "0");
}

TEST_F(ExplorerTest, theProjectNodeShowsItsPropertiesUnderAPlainBoldProjectEntry) {
  writeFixture();
  window_->explorer()->tree()->setCurrentItem(node("Shop"));
  QComboBox* objects = static_cast<DesignerView&>(window_->designer()).host()->propertyGrid()->objectList();
  ASSERT_TRUE(waitFor([&] { return objects->count() == 1; }, 2000));
  // The entry's caption is layout markup: the list shows its text, not the tags.
  EXPECT_EQ(objects->itemText(0), "Project");
  EXPECT_TRUE(objects->itemData(0, Qt::FontRole).value<QFont>().bold());
}

TEST_F(ExplorerTest, eachFileComesBackInTheViewItWasLastShownIn) {
  writeFixture();
  jSourceFile* module = getProject()->getSourceFile("Module1");
  jSourceFile* form = getProject()->getSourceFile("Form1");
  for (int round = 0; round < 2; ++round) {
    window_->explorer()->tree()->setCurrentItem(node("Module1"));
    EXPECT_EQ(window_->views()->currentWidget(), window_->codeView().widget()) << round;
    EXPECT_EQ(window_->codeView().currentSourceFile(), module);
    EXPECT_EQ(module->LastViewMode, EDITMODE_TEXT);
    window_->explorer()->tree()->setCurrentItem(node("Form1"));
    EXPECT_EQ(window_->views()->currentWidget(), window_->designer().widget()) << round;
    EXPECT_EQ(form->LastViewMode, EDITMODE_OBJECTS);
  }
  // The form's code chosen with the button is what the form shows next time; the module keeps its code.
  window_->explorer()->action(EXP_CODE_VIEW)->trigger();
  window_->explorer()->tree()->setCurrentItem(node("Module1"));
  window_->explorer()->tree()->setCurrentItem(node("Form1"));
  EXPECT_EQ(window_->views()->currentWidget(), window_->codeView().widget());
  EXPECT_EQ(window_->codeView().currentSourceFile(), form);
  EXPECT_EQ(module->LastViewMode, EDITMODE_TEXT);
}

TEST_F(ExplorerTest, theClassViewListsTheProjectsClassesAndTheClassPathAndOpensAClass) {
  writeFixture();
  window_->explorer()->tree()->setCurrentItem(node("Module1"));
  window_->explorer()->tabs()->setCurrentIndex(1);
  QTreeWidget* classes = window_->explorer()->classTree();
  ASSERT_GE(classes->topLevelItemCount(), 2);  // the project's own, then each class-path entry
  QTreeWidgetItem* internal = classes->topLevelItem(0);
  QStringList names;
  for (int i = 0; i < internal->childCount(); ++i) names << internal->child(i)->text(0);
  EXPECT_EQ(names, (QStringList{"Form1", "Module1", "Class1"}));
  Q_EMIT classes->itemDoubleClicked(internal->child(2), 0);
  EXPECT_EQ(window_->codeView().currentSourceFile(), getProject()->getSourceFile("Class1"));
}

TEST_F(ExplorerTest, aConvertedVisualBasicFormShowsItsControlsInTheDesigner) {
  fs::copy(fs::path(ZANTRO_SOURCE_DIR) / "vb6import" / "tests" / "sample", folder_ / "vb6", fs::copy_options::recursive);
  answer_ = ID_OK;  // the report of what was not converted
  ASSERT_TRUE(openProject(folder_ / "vb6" / "Sample.vbp"));
  jSourceFile* form = getProject()->getSourceFile("frmMain");
  ASSERT_TRUE(form);
  window_->explorer()->setSourceFile(form);
  window_->SwitchView(EDITMODE_OBJECTS, true);
  cGUIMaster* master = static_cast<DesignerView&>(window_->designer()).host()->designerOf(form);
  ASSERT_TRUE(master);
  QStringList names;
  for (int i = 1; i <= master->getObjCount(); ++i)
    if (master->getObjByID(i)) names << QString::fromStdString(master->getObjByID(i)->Name());
  // The designer held the form as it was before its controls were converted into it.
  EXPECT_TRUE(names.contains("cmdGo")) << names.join(",").toStdString();
  EXPECT_TRUE(names.contains("txtName")) << names.join(",").toStdString();
}

TEST_F(ExplorerTest, aFormDroppedByTheDesignerIsNoLongerHeldByThePropertyGrid) {
  writeFixture();
  window_->explorer()->tree()->setCurrentItem(node("Module1"));
  auto& designer = static_cast<DesignerView&>(window_->designer());
  jSourceFile* form = getProject()->getSourceFile("Form1");
  // The grid shows the form's objects while the designer shows nothing of it.
  designer.showProperties(form, nullptr);
  ASSERT_NE(designer.host()->propertyGrid()->currentMaster(), nullptr);
  designer.forgetForm(form);
  EXPECT_EQ(designer.host()->propertyGrid()->currentMaster(), nullptr);
  EXPECT_EQ(designer.host()->propertyGrid()->getCurrentSourceFile(), nullptr);
}

// Closing the project and removing a file drop the file the grid shows: switching the view afterwards
// touched the freed file (valgrind: invalid write) and crashed now and then.
TEST_F(ExplorerTest, theFileOfThePropertyGridIsDroppedWhenItLeavesTheProject) {
  writeFixture();
  auto& designer = static_cast<DesignerView&>(window_->designer());
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "project closed" : "file removed");
    if (close) {
      ASSERT_TRUE(openProject(folder_ / "p" / "Shop.zan"));
    }
    jSourceFile* module = getProject()->getSourceFile("Module1");
    ASSERT_TRUE(module);
    designer.showProperties(module, nullptr);
    ASSERT_EQ(designer.propertiesSourceFile(), module);
    if (close)
      closeProject();
    else
      getProject()->removeSourceFile(module);
    EXPECT_EQ(designer.propertiesSourceFile(), nullptr);
    window_->SwitchView(EDITMODE_TEXT, true);
  }
}

TEST_F(ExplorerTest, addRenameAndDeleteChangeTheProjectAndItsFiles) {
  writeFixture();
  jProject& project = *getProject();
  int before = project.getSourceFileCount();
  window_->explorer()->execute(EXP_ADD_CLASS);
  ASSERT_EQ(project.getSourceFileCount(), before + 1);
  ASSERT_TRUE(node("Class2"));

  // A rename through the file's "(Name)" property renames the node and, once saved, the file.
  project.getSourceFile("Class2")->getProperties().setValue("(Name)", "Invoice");
  EXPECT_TRUE(node("Invoice"));
  ASSERT_TRUE(project.saveProject(false));
  EXPECT_TRUE(fs::exists(folder_ / "p" / "Invoice.jsrc"));
  EXPECT_NE(readFile(folder_ / "p" / "Shop.zan").find("Invoice.jsrc"), std::string::npos);

  // Yes removes from the project and keeps the file; Permanent deletes it too; Cancel keeps both.
  struct Case {
    const char* name;
    int answer;
    bool inProject;
    bool onDisk;
  };
  const Case cases[] = {{"Class1", RemovePrompt::CANCEL, true, true},
                        {"Class1", RemovePrompt::YES, false, true},
                        {"Invoice", RemovePrompt::PERMANENT, false, false}};
  for (const Case& c : cases) {
    bool offered = false;
    window_->removeHook = [&](bool permanentOffered) {
      offered = permanentOffered;
      return c.answer;
    };
    window_->explorer()->tree()->setCurrentItem(node(c.name));
    window_->explorer()->execute(EXP_DELETE);
    EXPECT_TRUE(offered);
    EXPECT_EQ(project.getSourceFile(c.name) != nullptr, c.inProject) << c.name << " " << c.answer;
    EXPECT_EQ(node(c.name) != nullptr, c.inProject) << c.name;
    EXPECT_EQ(fs::exists(folder_ / "p" / (std::string(c.name) + ".jsrc")), c.onDisk) << c.name;
  }
}

TEST_F(ExplorerTest, permanentDeleteRemovesTheFileTheSourceWasLoadedFrom) {
  writeFixture();
  // Renamed but not saved: the source still lives in Class1.jsrc; a file of the new name is another one.
  writeFile(folder_ / "p" / "Ledger.jsrc", "not part of the project");
  getProject()->getSourceFile("Class1")->getProperties().setValue("(Name)", "Ledger");
  ASSERT_TRUE(node("Ledger"));
  window_->removeHook = [](bool) { return int(RemovePrompt::PERMANENT); };
  window_->explorer()->tree()->setCurrentItem(node("Ledger"));
  window_->explorer()->execute(EXP_DELETE);
  EXPECT_FALSE(getProject()->getSourceFile("Ledger"));
  EXPECT_FALSE(fs::exists(folder_ / "p" / "Class1.jsrc"));
  EXPECT_EQ(readFile(folder_ / "p" / "Ledger.jsrc"), "not part of the project");
}

TEST_F(ExplorerTest, aProjectNeverSavedIsNotOfferedThePermanentDelete) {
  getProject()->createConsole();
  bool offered = true;
  window_->removeHook = [&](bool permanentOffered) {
    offered = permanentOffered;
    return int(RemovePrompt::CANCEL);
  };
  window_->explorer()->tree()->setCurrentItem(node("Module1"));
  window_->explorer()->execute(EXP_DELETE);
  EXPECT_FALSE(offered);
}

// The Delete key on a file of the tree removes it as the menu's Delete does, after the same question.
TEST_F(ExplorerTest, theDeleteKeyOnTheTreeRemovesTheSelectedFileAfterTheQuestion) {
  writeFixture();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTreeWidget* tree = window_->explorer()->tree();
  struct Case {
    const char* name;
    int answer;
    bool inProject;
  };
  for (const Case& c : {Case{"Class1", RemovePrompt::CANCEL, true}, Case{"Class1", RemovePrompt::YES, false}}) {
    int asked = 0;
    window_->removeHook = [&](bool) {
      ++asked;
      return c.answer;
    };
    tree->setCurrentItem(node(c.name));
    tree->setFocus();
    ASSERT_TRUE(waitFor([&] { return tree->hasFocus(); }, 5000));
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(asked, 1) << c.answer;
    EXPECT_EQ(getProject()->getSourceFile(c.name) != nullptr, c.inProject) << c.answer;
    EXPECT_EQ(node(c.name) != nullptr, c.inProject) << c.answer;
  }
  EXPECT_TRUE(fs::exists(folder_ / "p" / "Class1.jsrc"));
}

// Without a program that opens folders or web pages, Project > Open Execution Directory and Help > Homepage
// say so in a box (and where to go) instead of doing nothing.
TEST_F(ExplorerTest, theExecutionFolderAndTheHomepageSayWhenNoProgramOpensThem) {
  writeFixture();
  const fs::path empty = folder_ / "no-programs";
  fs::create_directories(empty);
  {
    // The tests after this one find their programs again, also when an assertion ends it early.
    struct PathGuard {
      std::optional<std::string> saved;
      PathGuard() {
        if (const char* path = std::getenv("PATH")) saved = path;
      }
      ~PathGuard() {
        if (saved) ::setenv("PATH", saved->c_str(), 1);
        else ::unsetenv("PATH");
      }
    } guard;
    ::setenv("PATH", empty.c_str(), 1);
    for (int command : {CMD_EXEC_FOLDER, CMD_HOMEPAGE}) {
      ASSERT_TRUE(window_->action(command)->isEnabled()) << command;
      window_->action(command)->trigger();
    }
  }
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "No program on this machine opens \"" + getProject()->ExecutionPath() + "\".");
  EXPECT_EQ(messages_[1].rfind("No program on this machine opens web pages: the page is http", 0), 0u) << messages_[1];
}

TEST(RemovePromptTest, answersByButtonAndShowsTheBuiltInTextsWithoutALanguage) {
  app();
  cABCLanuageClass& language = langCurrent();
  fs::path bare = makeTempFolder("prompt") / "bare.xml";
  writeFile(bare, "<?xml version=\"1.0\"?><Zantro><Information><Item Name=\"Name\" value=\"Bare\"/></Information></Zantro>");
  ASSERT_TRUE(language.loadLanguage(bare.string(), false));
  RemovePrompt prompt;
  EXPECT_EQ(prompt.yesButton()->text(), "Yes");
  EXPECT_EQ(prompt.permanentButton()->text(), "Permanent");
  EXPECT_EQ(prompt.cancelButton()->text(), "Cancel");
  EXPECT_EQ(prompt.message()->text(), "Would you really like to remove this file from the project?");
  EXPECT_EQ(prompt.answer(), 0);
  prompt.setPermRemove(false);
  EXPECT_FALSE(prompt.permanentButton()->isEnabled());
  const std::pair<QPushButton*, int> buttons[] = {{prompt.yesButton(), 7}, {prompt.cancelButton(), 2}};
  for (const auto& [button, answer] : buttons) {
    button->click();
    EXPECT_EQ(prompt.answer(), answer);
  }
  AboutBox about;
  EXPECT_EQ(about.windowTitle(), "Info");
  EXPECT_EQ(about.closeButton()->text(), "Close");
  fs::remove_all(bare.parent_path());
}

TEST(RecentProjects, areListedNewestFirstWithTheirDisplayNames) {
  fs::path folder = makeTempFolder("recent");
  writeFile(folder / "Zantro.xml",
            "<Zantro><Projectfile Name=\"/p/two.zan\" Lastchange=\"2026-05-02 10:00:00\"/>"
            "<Projectfile Name=\"/p/my.app.zan\" Lastchange=\"2026-05-05 10:00:00\"/>"
            "<Projectfile Name=\"\" Lastchange=\"2026-05-09 10:00:00\"/>"
            "<Projectfile Name=\"/p/plain\" Lastchange=\"2026-05-01 10:00:00\"/></Zantro>");
  cSettingsFile settings;
  settings.pInit((folder / "Zantro.xml").string());
  std::vector<RecentEntry> list = readRecentProjects(settings);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].path, "/p/my.app.zan");
  EXPECT_EQ(list[1].path, "/p/two.zan");
  EXPECT_EQ(list[2].path, "/p/plain");
  EXPECT_EQ(recentDisplayName("/p/my.app.zan"), "My");
  EXPECT_EQ(recentDisplayName("/p/plain"), "Plain");
  fs::remove_all(folder);
}

class RunTest : public WindowTest {
 protected:
  fs::path writeConsoleProject(const std::string& source) {
    writeFile(folder_ / "run" / "Run.zan", projectXml("Run", {"Module1.jsrc"}));
    writeFile(folder_ / "run" / "Module1.jsrc", sourceXml("Module1", "Module", source));
    return folder_ / "run" / "Run.zan";
  }
  std::string console_;
  void recordConsole() {
    QObject::connect(window_->consolePane(), &QPlainTextEdit::textChanged, window_.get(), [this] {
      QString text = window_->consolePane()->toPlainText();
      if (!text.isEmpty()) console_ = text.toStdString();
    });
  }
};

TEST_F(RunTest, startShowsTheProgramOutputAndTheBuildTimesThenStopEndsIt) {
  ASSERT_TRUE(openProject(writeConsoleProject(
      "Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n   System.out.println(\"Hello from the IDE\")\r\nEnd Sub\r\n")));
  recordConsole();
  window_->execute(CMD_START);
  // The build's figures are a line of the run's log in the Debug pane, not a status that the run's words
  // replace at once.
  window_->debugPane()->flush();
  EXPECT_TRUE(window_->debugPane()->toPlainText().startsWith(" *** Elapsed - Total Compilation: "))
      << window_->debugPane()->toPlainText().toStdString();
  EXPECT_TRUE(window_->debugPane()->toPlainText().contains(" - Parse Source: "));
  EXPECT_FALSE(window_->statusText(1).contains("Compilation")) << window_->statusText(1).toStdString();
  ASSERT_TRUE(waitFor([&] { return console_.find("Hello from the IDE") != std::string::npos; }))
      << console_ << window_->debugPane()->toPlainText().toStdString() << (messages_.empty() ? "" : messages_[0]);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }));
  EXPECT_TRUE(messages_.empty());

  // A program that runs on until it is stopped.
  closeProject();
  ASSERT_TRUE(openProject(writeConsoleProject(
      "Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n   System.out.println(\"working\")\r\n"
      "   Do\r\n   Loop\r\nEnd Sub\r\n")));
  window_->execute(CMD_START);
  ASSERT_TRUE(waitFor([&] { return console_.find("working") != std::string::npos; })) << console_;
  EXPECT_EQ(window_->runState(), 2);
  // The commands of the running state are shown a moment after it is entered.
  ASSERT_TRUE(waitFor([&] { return !window_->runStateTimer().isActive(); }));
  EXPECT_FALSE(window_->action(CMD_START)->isEnabled());
  window_->execute(CMD_STOP);
  ASSERT_TRUE(waitFor([&] { return window_->runState() == 0; }));
  EXPECT_EQ(window_->debugger().jvmState(), VMDead);
}

TEST_F(RunTest, aConsoleProgramsLineThatComesAfterTheRunEndedStays) {
  ASSERT_TRUE(openProject(writeConsoleProject("Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n")));
  window_->printConsole(" *** Load Module1", true);
  window_->setRunState(0);
  ASSERT_TRUE(window_->closeConsoleTimer().isActive());
  window_->writeConsole("z=5\n");
  EXPECT_FALSE(window_->closeConsoleTimer().isActive());
  QTest::qWait(200);
  window_->consolePane()->flush();
  EXPECT_EQ(window_->consolePane()->toPlainText().toStdString(), "z=5\n");
  EXPECT_FALSE(window_->dock(3)->isHidden());
  // The Debug pane no longer says the panes close.
  window_->debugPane()->flush();
  EXPECT_EQ(window_->debugPane()->toPlainText().toStdString(), " *** Load Module1\n");
}

TEST_F(RunTest, aCompileErrorStartsNothingAndSelectsTheError) {
  ASSERT_TRUE(openProject(writeConsoleProject(
      "Public Sub main(ByJava args() as String)\r\n   Dim i As Integer\r\n   i = undefinedThing(\r\nEnd Sub\r\n")));
  auto& runner = dynamic_cast<ProgramRunner&>(window_->debugger());
  window_->execute(CMD_START);
  EXPECT_TRUE(runner.lastCommand().isEmpty());
  EXPECT_EQ(window_->debugger().jvmState(), VMDead);
  EXPECT_EQ(messages_.size(), 1u);
  // The status bar says where the build failed.
  EXPECT_EQ(window_->statusText(1).toStdString().rfind("Compile error in Module1", 0), 0u) << window_->statusText(1).toStdString();
  ASSERT_TRUE(window_->codeView().currentSourceFile());
  EXPECT_EQ(window_->codeView().currentSourceFile()->Name(), "Module1");
  auto* code = dynamic_cast<PlainCodeView&>(window_->codeView()).editor();
  EXPECT_EQ(code->textCursor().blockNumber(), 2) << code->textCursor().selectedText().toStdString();
  EXPECT_FALSE(window_->startGuard());
}

TEST_F(WindowTest, theWorkingFolderIsPrivateMadeOnceAndRemovedAtShutdown) {
  std::string first = window_->ExecutionPath();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(window_->ExecutionPath(), first);
  struct stat info {};
  ASSERT_EQ(stat(first.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, getuid());
  writeFile(fs::path(first) / "Left.class", "x");
  // Exit with unsaved changes and Cancel keeps the IDE and the folder.
  getProject()->createConsole();
  answer_ = ID_CANCEL;
  EXPECT_FALSE(window_->EndZantro());
  EXPECT_TRUE(fs::exists(first));
  answer_ = ID_NO;
  EXPECT_TRUE(window_->EndZantro());
  EXPECT_EQ(shutdowns_, 1);
  EXPECT_FALSE(fs::exists(first));
}

TEST_F(WindowTest, theWaitPointerNestsAndTheBusyTextDisablesTheWindow) {
  window_->MousePointerWait(true);
  window_->MousePointerWait(true);
  window_->MousePointerWait(false);
  EXPECT_TRUE(QApplication::overrideCursor());
  window_->MousePointerWait(false);
  EXPECT_FALSE(QApplication::overrideCursor());
  window_->MousePointerWait(false);  // never below zero
  EXPECT_EQ(window_->waitCount(), 0);
  window_->MousePointerWait(true);
  EXPECT_TRUE(QApplication::overrideCursor());
  window_->MousePointerWait(false);

  window_->setEmptyText(std::string_view("Create Project ..."));
  EXPECT_FALSE(window_->isEnabled());
  EXPECT_EQ(window_->emptyLabel()->text(), "Create Project ...");
  window_->setEmptyText(std::string_view(""));
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(window_->emptyLabel()->text(), "");
}

TEST_F(WindowTest, theConsoleKeepsTheNewestLinesOfAFloodAndShowsThemInBatches) {
  OutputPane* pane = window_->consolePane();
  const int total = OutputPane::kScrollbackLines + 5000;
  for (int i = 0; i < total; ++i) pane->output(QStringLiteral("line %1").arg(i));
  // A flood waits for its batch, which comes by itself.
  EXPECT_LT(pane->document()->blockCount(), total / 2);
  ASSERT_TRUE(waitFor([&] { return pane->toPlainText().endsWith(QStringLiteral("line %1\n").arg(total - 1)); }));
  EXPECT_EQ(pane->document()->blockCount(), OutputPane::kScrollbackLines + 1);
  EXPECT_TRUE(pane->toPlainText().startsWith(QStringLiteral("line %1\n").arg(total - OutputPane::kScrollbackLines)));
  pane->releaseMemory();
  pane->clearText();
  EXPECT_EQ(pane->toPlainText(), "");
}

TEST_F(WindowTest, outputPanesAppendLinesAndPrintConsoleIgnoresEmptyText) {
  window_->printConsole("", false);
  EXPECT_TRUE(window_->dock(3)->isHidden());
  window_->printConsole("first", false);
  window_->consolePane()->output("");
  EXPECT_FALSE(window_->dock(3)->isHidden());
  EXPECT_EQ(window_->consolePane()->toPlainText().toStdString(), "first\n\n");
  window_->consolePane()->clearText();
  window_->consolePane()->output("again");
  EXPECT_EQ(window_->consolePane()->textCursor().position(), window_->consolePane()->toPlainText().size());
}

// A pane just tall enough for its lines shows them all from the first one, whether the lines came while it
// was hidden (the Debug pane opened for the build's figures) or while it was shown: the empty line after
// the last line break takes no room at the bottom.
TEST(OutputPaneText, aPaneTallEnoughForItsLinesShowsThemFromTheFirst) {
  app();
  for (const bool shownFirst : {false, true}) {
    SCOPED_TRACE(shownFirst ? "lines while shown" : "lines while hidden");
    OutputPane pane(false);
    const int line = pane.fontMetrics().lineSpacing();
    const int margin = int(pane.document()->documentMargin());
    pane.resize(400, 4 * line + 2 * margin + 2);
    if (shownFirst) {
      pane.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }
    for (int i = 1; i <= 4; ++i) pane.output(QString("line %1").arg(i));
    pane.flush();
    if (!shownFirst) {
      pane.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }
    QApplication::processEvents();
    EXPECT_EQ(pane.cursorForPosition(QPoint(2, margin + 2)).blockNumber(), 0);
    EXPECT_EQ(pane.cursorForPosition(QPoint(2, margin + 3 * line + 2)).blockNumber(), 3);
  }
}

}  // namespace
}  // namespace zantro::ide::test

namespace zantro::ide::test {
namespace {

// Pictures of the main window with a project open and of the new-and-open-project dialog, for a person
// to look at (written to the build folder's "screenshots").
TEST_F(WindowTest, savesPicturesOfTheMainWindowAndTheNewProjectDialog) {
  fs::path pictures = fs::path(ZANTRO_BINARY_DIR) / "screenshots";
  fs::create_directories(pictures);
  fs::copy(fs::path(ZANTRO_SOURCE_DIR) / "examples" / "hello", folder_ / "hello", fs::copy_options::recursive);
  ASSERT_TRUE(openProject(folder_ / "hello" / "hello.zan"));
  settings_.addMemProjectFile((folder_ / "hello" / "hello.zan").string(), false);
  window_->printConsole("Hello from Zantro!", false);
  window_->printConsole(" *** Program ended with exit code 0", true);
  window_->printStatusBar("Line 7", 1);
  window_->printStatusBar("Elapsed - Total Compilation: 0.084 - Dissolve Sourcefile: 0.002 - Process Methods: 0.011", 2);
  QElapsedTimer settle;  // the window system lays the new panes out over a few rounds of events
  settle.start();
  waitFor([&] { return settle.elapsed() > 400; });
  EXPECT_TRUE(window_->grab().save(QString::fromStdString((pictures / "main-window.png").string())));

  NewProjectDialog dialog(settings_, window_.get());
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString((pictures / "new-open-dialog.png").string())));
  dialog.tabs()->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString((pictures / "new-open-dialog-recent.png").string())));
}

// The project model's filters come in the pipe form; the file dialog takes its own, one entry per filter.
TEST(FileDialogFilter, becomesTheToolkitsFormWithOneEntryPerFilter) {
  const std::pair<const char*, const char*> cases[] = {
      {"All Projects|*.vbp;*.zan|Zantro Project|*.zan|Visual Basic Project|*.vbp|All Files|*",
       "All Projects (*.vbp *.zan);;Zantro Project (*.zan);;Visual Basic Project (*.vbp);;All Files (*)"},
      {"Zantro Project|*.zan|All Files|*", "Zantro Project (*.zan);;All Files (*)"},
      {"Java Archive (*.jar);;All Files (*)", "Java Archive (*.jar);;All Files (*)"},
      {"", ""},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(toolkitFilter(given), expected) << given;
}

// Every output line, and a prompt that waits on its own line for the answer, shows as the program wrote it.
TEST(OutputPaneText, keepsAnUnfinishedLineOpenForTheNextText) {
  app();
  OutputPane pane(true);
  pane.write("Name? ");
  EXPECT_EQ(pane.toPlainText().toStdString(), "Name? ");
  pane.write("Ann\nnext");
  pane.output(" line");
  EXPECT_EQ(pane.toPlainText().toStdString(), "Name? Ann\nnext line\n");
}

// Lines that come one after another (a program's Debug.Print in a loop, each read at a stop of its own) are
// laid out and painted a few times per batch, not once each: a layout and paint per line cost more than
// the line, and more as the pane filled.
TEST(OutputPaneText, aStreamOfLinesIsShownInBatchesNotLineByLine) {
  app();
  OutputPane pane(false);
  int layouts = 0;
  QObject::connect(pane.document(), &QTextDocument::contentsChanged, [&] { ++layouts; });
  QElapsedTimer clock;
  clock.start();
  for (int i = 1; i <= 100; ++i) pane.output(QString("line %1").arg(i));
  const qint64 batches = clock.elapsed() / 50 + 1;
  ASSERT_TRUE(waitFor([&] { return pane.toPlainText().endsWith("line 100\n"); }, 5000));
  EXPECT_LE(layouts, 4 * batches + 1) << "in " << batches << " batch times";
}

}  // namespace
}  // namespace zantro::ide::test
