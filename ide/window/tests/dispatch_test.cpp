// The dispatcher and the interactive start-up's project opening.
#include <cstdlib>

#include <QAction>
#include <QTest>
#include <QPlainTextEdit>

#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "ide/window/commandtable.h"
#include "ide/window/dialogs.h"
#include "ide/window/explorer.h"
#include "ide/window/tests/fakeviews.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::ide::test {
namespace {

class DispatchTest : public WindowTest {
 protected:
  void openThreeFiles() {
    writeFile(folder_ / "p" / "Shop.zan", projectXml("Shop", {"Module1.jsrc", "Class1.jsrc", "Class2.jsrc"}));
    writeFile(folder_ / "p" / "Module1.jsrc", sourceXml("Module1", "Module", "' one\r\n"));
    writeFile(folder_ / "p" / "Class1.jsrc", sourceXml("Class1", "Class", "' two\r\n"));
    writeFile(folder_ / "p" / "Class2.jsrc", sourceXml("Class2", "Class", "' three\r\n"));
    ASSERT_TRUE(openProject(folder_ / "p" / "Shop.zan"));
  }
};

TEST_F(DispatchTest, projectButtonsNeverEnableTheRunCommands) {
  openThreeFiles();
  window_->setProjectButtonsState(true);
  EXPECT_TRUE(window_->action(CMD_SAVE_AS)->isEnabled());
  for (int id : std::initializer_list<int>{CMD_STOP, CMD_SINGLE_STEP}) EXPECT_FALSE(window_->action(id)->isEnabled()) << id;
  window_->setProjectButtonsState(false);
  for (int id : std::initializer_list<int>{CMD_UNDO, CMD_REDO, CMD_START, CMD_START_FULL, CMD_STOP, CMD_CANCEL, CMD_STACKTRACE}) {
    EXPECT_FALSE(window_->action(id)->isEnabled()) << id;
  }
}

TEST_F(DispatchTest, lastAndNextPageWalkTheOrderFilesWereShownIn) {
  openThreeFiles();
  jProject& project = *getProject();
  jSourceFile* files[] = {project.getSourceFile("Module1"), project.getSourceFile("Class1"), project.getSourceFile("Class2")};
  // Shown in the order Class2, Module1, Class1 (stamps rising).
  int32_t stamp = 100;
  for (jSourceFile* f : {files[2], files[0], files[1]}) f->LastSelTimeStamp = stamp += 10;
  window_->showSourceFile(files[1]);
  files[1]->LastSelTimeStamp = 130;
  ASSERT_EQ(window_->codeView().currentSourceFile(), files[1]);
  window_->execute(CMD_LAST_PAGE);
  EXPECT_EQ(window_->codeView().currentSourceFile(), files[0]);
  EXPECT_EQ(files[0]->LastSelTimeStamp, 120);  // the recorded order stays
  window_->execute(CMD_LAST_PAGE);
  EXPECT_EQ(window_->codeView().currentSourceFile(), files[2]);
  window_->execute(CMD_LAST_PAGE);  // the first one shown: nothing before it
  EXPECT_EQ(window_->codeView().currentSourceFile(), files[2]);
  window_->execute(CMD_NEXT_PAGE);
  EXPECT_EQ(window_->codeView().currentSourceFile(), files[0]);
}

TEST_F(DispatchTest, idsOutsideTheTableAndUnknownLanguagesDoNothing) {
  openThreeFiles();
  std::string caption = window_->action(CMD_FILE)->text().toStdString();
  for (int id : std::initializer_list<int>{CMD_PREVIEW, CMD_FILE, CMD_EDIT, CMD_LANGUAGE, 209, 561, CMD_LANGUAGE_FIRST + 60}) {
    window_->execute(id);
  }
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(window_->action(CMD_FILE)->text().toStdString(), caption);
  window_->setMenuEnable(209, false);  // an id no bar holds changes nothing
  window_->setMenuCaption(CMD_ADD_BOOKMARK, "Mark");
  EXPECT_EQ(window_->action(CMD_ADD_BOOKMARK)->toolTip(), "Mark");
}

TEST_F(DispatchTest, editCommandsFollowTheViewAndCommentMarksTheSelectedLines) {
  openThreeFiles();
  window_->showSourceFile(getProject()->getSourceFile("Module1"));
  auto* code = dynamic_cast<PlainCodeView&>(window_->codeView()).editor();
  code->setPlainText("a\nb\nc");
  QTextCursor cursor(code->document());
  cursor.setPosition(0);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  code->setTextCursor(cursor);
  window_->execute(CMD_COMMENT);
  EXPECT_EQ(code->toPlainText(), "'a\n'b\nc");
  window_->execute(CMD_UNCOMMENT);
  EXPECT_EQ(code->toPlainText(), "a\nb\nc");
  EXPECT_EQ(getProject()->getSourceFile("Module1")->Source, "a\r\nb\r\nc");
  window_->execute(CMD_UNDO);
  EXPECT_EQ(code->toPlainText(), "'a\n'b\nc");
}

// While the code view holds typing, the key of every command of the table that changes the code is asked
// of the view and does nothing; the same command from the menu (by the mouse) runs, and so does its key
// once the view takes typing again.
TEST_F(DispatchTest, theKeyOfEveryCommandThatChangesTheCodeIsHeldWhileTheViewHoldsTyping) {
  openThreeFiles();
  window_->showSourceFile(getProject()->getSourceFile("Module1"));
  auto& view = dynamic_cast<PlainCodeView&>(window_->codeView());
  QPlainTextEdit* code = view.editor();
  code->setPlainText("a\nb\nc");
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  // The keys from the project tree: the plain text stand-in of the view would take Ctrl+Z and Ctrl+Y itself.
  window_->explorer()->tree()->setFocus();
  view.holdKeys = true;
  int asked = 0;
  for (const CommandRow& row : menuRows()) {
    if (!*row.keys || !editsTheCode(row.id)) continue;
    SCOPED_TRACE(row.keys);
    // Offered, as Undo and Redo are after an edit.
    window_->setMenuEnable(row.id, true);
    QTest::keySequence(window_.get(), QKeySequence(row.keys));
    EXPECT_EQ(view.heldCommandKeys, ++asked);
    EXPECT_EQ(code->toPlainText(), "a\nb\nc");
  }
  EXPECT_GE(asked, 5);  // Undo, Redo, Add Documentation, Comment, Uncomment
  window_->action(CMD_COMMENT)->trigger();
  EXPECT_EQ(code->toPlainText(), "'a\nb\nc");
  view.holdKeys = false;
  QTest::keySequence(window_.get(), QKeySequence(findMenuRow(CMD_UNCOMMENT)->keys));
  EXPECT_EQ(code->toPlainText(), "a\nb\nc");
  EXPECT_EQ(view.heldCommandKeys, asked);
}

TEST_F(WindowTest, theStartProjectReportsAMissingOrBrokenProject) {
  struct Case {
    std::string path;
    const char* messageStart;
  };
  writeFile(folder_ / "broken.zan", "<Project><File Name=\"../../etc/passwd\"/></Project>");
  const Case cases[] = {
      {(folder_ / "none.zan").string(), "The project '"},
      {"\"" + (folder_ / "none.zan").string() + "\" ", "The project '"},
  };
  for (const Case& c : cases) {
    messages_.clear();
    openStartProject(*window_, settings_, c.path);
    ASSERT_EQ(messages_.size(), 1u) << c.path;
    EXPECT_EQ(messages_[0].rfind(c.messageStart, 0), 0u) << messages_[0];
    EXPECT_NE(messages_[0].find((folder_ / "none.zan").string() + "'"), std::string::npos) << messages_[0];
  }
  messages_.clear();
  openStartProject(*window_, settings_, (folder_ / "broken.zan").string());
  ASSERT_FALSE(messages_.empty());
  EXPECT_FALSE(isProjectLoaded() && getProject()->getSourceFileCount() > 0);
}

// The program itself opens the IDE through its window library when no build option is given. The
// program folder belongs to the installation: the recent list goes to the user's configuration folder.
TEST(InteractiveRoad, theProgramOpensTheIdeWithAProjectAndEnds) {
  fs::path folder = makeTempFolder("road");
  fs::copy(fs::path(ZANTRO_SOURCE_DIR) / "examples" / "hello", folder / "hello", fs::copy_options::recursive);
  fs::path defaults = fs::path(ZANTRO_PROGRAM_DIR) / "Zantro.xml";
  std::string kept = readFile(defaults);
  std::string command = "cd '" + folder.string() + "' && QT_QPA_PLATFORM=offscreen ZANTRO_IDE_EXIT_WHEN_SHOWN=1 " +
                        "XDG_CONFIG_HOME='" + (folder / "config").string() + "' '" +
                        std::string(ZANTRO_PROGRAM_DIR) + "/zantro' '" + (folder / "hello" / "hello.zan").string() +
                        "' >/dev/null 2>&1";
  int status = std::system(command.c_str());
  std::string after = readFile(defaults);
  writeFile(defaults, kept);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(after, kept);
  // Opening the project registered it among the recent projects of the user's own settings.
  std::string own = readFile(folder / "config" / "zantro" / "Zantro.xml");
  EXPECT_NE(own.find((folder / "hello" / "hello.zan").string()), std::string::npos) << own;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zantro::ide::test

namespace zantro::ide::test {
namespace {

TEST_F(WindowTest, theNewProjectDialogCreatesFromATemplateAndAMissingRecentProjectKeepsTheOpenOneAndGoesWhenAsked) {
  NewProjectDialog dialog(settings_, window_.get());
  dialog.templates()->setCurrentRow(3);  // console application
  dialog.templates()->currentItem()->setSelected(true);
  dialog.confirmChoice(false);
  ASSERT_TRUE(isProjectLoaded());
  EXPECT_EQ(getProject()->getSourceFileCount(), 1);
  EXPECT_TRUE(getProject()->getSourceFile("Module1"));
  EXPECT_TRUE(window_->action(CMD_SAVE_AS)->isEnabled());

  // A recent project whose folder is gone: the open project stays open, and the entry goes when the user
  // says so, for good (the settings read anew no longer list it); kept, it stays listed.
  std::string gone = (folder_ / "gone" / "Gone.zan").string();
  settings_.addMemProjectFile(gone, false);
  const auto listed = [&] {
    cSettingsFile read;
    read.pInit((folder_ / "Zantro.xml").string());
    for (const RecentProject& r : read.recentProjects())
      if (r.Name == gone) return true;
    return false;
  };
  ASSERT_TRUE(listed());
  for (int answer : {ID_NO, ID_YES}) {
    SCOPED_TRACE(answer == ID_YES ? "removed" : "kept");
    answer_ = answer;
    dialog.loadMemProjects();
    dialog.tabs()->setCurrentIndex(1);
    ASSERT_GT(dialog.recent()->topLevelItemCount(), 0);
    dialog.recent()->setCurrentItem(dialog.recent()->topLevelItem(0));
    messages_.clear();
    dialog.confirmChoice(false);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(gone), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("Remove it from the recent projects?"), std::string::npos) << messages_[0];
    ASSERT_TRUE(isProjectLoaded());
    EXPECT_TRUE(getProject()->getSourceFile("Module1"));
    EXPECT_EQ(listed(), answer == ID_NO);
    EXPECT_EQ(dialog.recent()->findItems("Gone", Qt::MatchExactly).isEmpty(), answer == ID_YES);
  }
  answer_ = ID_NO;  // do not save the new project
}

TEST_F(WindowTest, openOnTheNewPageWithoutATemplateAsksForOne) {
  NewProjectDialog dialog(settings_, window_.get());
  dialog.templates()->clearSelection();
  dialog.confirmChoice(false);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Select a project template first.");
  EXPECT_FALSE(isProjectLoaded() && getProject()->getSourceFileCount() > 0);
}

}  // namespace
}  // namespace zantro::ide::test
