// The find and replace window over the documents of the code view: list mode with zero-padded lines,
// replace all over the project as one undo step per document, and Replace that only replaces the hit
// it found.
// The component's header spells Qt's keywords plainly; the window library is built without them.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTest>
#include <QTreeWidget>

#include "editor/codeedit.h"
#include "editor/finddialog.h"
#include "editor/scinheader.h"
#include "foundation/language.h"
#include "ide/window/commandtable.h"
#include "ide/window/explorer.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::editor {
namespace {

using editorcontrol::Scin;
using ide::test::projectXml;
using ide::test::sourceXml;
using ide::test::waitFor;
using ide::test::writeFile;
namespace fs = std::filesystem;

std::string linesWithHits(int count, std::initializer_list<int> hitLines) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    bool hit = std::find(hitLines.begin(), hitLines.end(), i) != hitLines.end();
    text += hit ? "   y = total + 1\r\n" : "   x = " + std::to_string(i) + "\r\n";
  }
  return text;
}

class FindDialogTest : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    code_ = std::make_unique<CodeEdit>(*window_);
    window_->setViews(code_.get(), nullptr, nullptr);
    dialog_ = installFindDialog(*window_, *code_);
  }
  void TearDown() override {
    closeProject();
    delete dialog_;
    code_->setParent(nullptr);
    WindowTest::TearDown();
    code_.reset();
  }
  void openTwo(const std::string& a, const std::string& b) {
    writeFile(folder_ / "f" / "Demo.zan", projectXml("Demo", {"A.jsrc", "B.jsrc"}));
    writeFile(folder_ / "f" / "A.jsrc", sourceXml("A", "Module", a));
    writeFile(folder_ / "f" / "B.jsrc", sourceXml("B", "Module", b));
    ASSERT_TRUE(openProject(folder_ / "f" / "Demo.zan"));
    a_ = getProject()->getSourceFile("A");
    b_ = getProject()->getSourceFile("B");
    show(b_);
    show(a_);
  }
  void show(jSourceFile* file) {
    window_->explorer()->setSourceFile(file);
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == file; }, 2000));
  }
  Scin& scin() { return code_->scintilla(); }

  std::unique_ptr<CodeEdit> code_;
  FindDialog* dialog_ = nullptr;
  jSourceFile* a_ = nullptr;
  jSourceFile* b_ = nullptr;
};

TEST_F(FindDialogTest, openingItPutsTheKeyboardInTheSearchFieldWithItsTextSelected) {
  openTwo("Public Sub main()\r\n   x = 1\r\nEnd Sub\r\n", "");
  scin().setFocus();
  dialog_->showFor("main", false);
  QApplication::processEvents();
  // Typing goes into the search field, replacing the word put there, and never into the code.
  EXPECT_EQ(dialog_->focusWidget(), dialog_->searchField());
  EXPECT_EQ(dialog_->searchField()->lineEdit()->selectedText(), "main");
}

TEST_F(FindDialogTest, listModeShowsZeroPaddedLinesOfEveryHitInTheProject) {
  openTwo(linesWithHits(140, {5, 12, 130}), linesWithHits(3, {2}));
  dialog_->showFor("total", false);
  // Before list mode the dialog claims no count of elements found.
  auto countText = [&] {
    for (QLabel* label : dialog_->findChildren<QLabel*>())
      if (label->text() == "Elements found.") return label;
    return static_cast<QLabel*>(nullptr);
  };
  ASSERT_NE(countText(), nullptr);
  EXPECT_FALSE(countText()->isVisibleTo(dialog_));
  EXPECT_FALSE(dialog_->results()->isVisibleTo(dialog_));
  dialog_->setScope(FindDialog::ScopeProject);
  dialog_->setListMode(true);
  dialog_->find();
  EXPECT_TRUE(countText()->isVisibleTo(dialog_));
  QTreeWidget* list = dialog_->results();
  std::vector<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = list->topLevelItem(i);
    rows.push_back(row->text(0).toStdString() + " " + row->text(1).toStdString() + " " + row->text(2).toStdString());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"A 005 y = total + 1", "A 012 y = total + 1",
                                            "A 130 y = total + 1", "B 002 y = total + 1"}));
  // Jump to selects the hit in its file.
  list->setCurrentItem(list->topLevelItem(3));
  dialog_->jumpTo();
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == b_; }, 2000));
  EXPECT_EQ(code_->wordBySelection(), "total");
  EXPECT_EQ(scin().getLineFromPos(scin().getSelStart()), 1);
}

// A listed search of one project, then another project: the dialog, left open or opened again, shows no
// count or hit of the earlier search.
TEST_F(FindDialogTest, anotherProjectShowsNoCountOrHitOfTheEarlierProjectsSearch) {
  for (bool leftOpen : {true, false}) {
    SCOPED_TRACE(leftOpen ? "left open" : "opened again");
    openTwo(linesWithHits(6, {2, 5}), linesWithHits(3, {1}));
    dialog_->showFor("total", false);
    dialog_->setScope(FindDialog::ScopeProject);
    dialog_->setListMode(true);
    dialog_->find();
    ASSERT_EQ(dialog_->countLabel()->text(), "3");
    if (!leftOpen) dialog_->hide();
    closeProject();
    writeFile(folder_ / "g" / "Other.zan", projectXml("Other", {"C.jsrc"}));
    writeFile(folder_ / "g" / "C.jsrc", sourceXml("C", "Module", "Public Sub main()\r\nEnd Sub\r\n"));
    ASSERT_TRUE(openProject(folder_ / "g" / "Other.zan"));
    show(getProject()->getSourceFile("C"));
    if (!leftOpen) dialog_->showFor("", false);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->countLabel()->text(), "");
    EXPECT_EQ(dialog_->results()->topLevelItemCount(), 0);
    dialog_->hide();
    closeProject();
  }
}

TEST_F(FindDialogTest, replaceAllInTheProjectIsOneUndoStepPerDocumentAndEndsWithAGrowingReplacement) {
  openTwo("a b a\r\na\r\n", "x a\r\n");
  dialog_->showFor("a", true);
  dialog_->setScope(FindDialog::ScopeProject);
  dialog_->setWholeWord(true);
  dialog_->setReplaceText("a a");
  dialog_->replaceAll();
  EXPECT_EQ(a_->Source, "a a b a a\r\na a\r\n");
  EXPECT_EQ(b_->Source, "x a a\r\n");
  EXPECT_NE(dialog_->lastMessage().find("4"), std::string::npos) << dialog_->lastMessage();
  code_->undo();
  EXPECT_EQ(scin().getText().toStdString(), "a b a\r\na\r\n");
  EXPECT_FALSE(code_->canUndo());
  show(b_);
  code_->undo();
  EXPECT_EQ(scin().getText().toStdString(), "x a\r\n");
}

TEST_F(FindDialogTest, replaceOnlyReplacesTheHitItFoundElseItSearchesFirst) {
  openTwo("one two one\r\n", "");
  dialog_->showFor("one", true);
  dialog_->setReplaceText("1");
  // A selection that is no hit: Replace only finds.
  scin().setSel(4, 3);  // "two"
  dialog_->replace();
  EXPECT_EQ(scin().getText().toStdString(), "one two one\r\n");
  EXPECT_EQ(code_->wordBySelection(), "one");
  // The search text changed after the hit: the hit no longer counts.
  const int hit = scin().getSelStart();
  dialog_->setSearchText("two");
  dialog_->replace();
  EXPECT_EQ(scin().getText().toStdString(), "one two one\r\n");
  EXPECT_NE(scin().getSelStart(), hit);
  // Now on the hit: replaced.
  dialog_->replace();
  EXPECT_EQ(scin().getText().toStdString(), "one 1 one\r\n");
}

TEST_F(FindDialogTest, aFailedSearchGoesBackToItsStartAndSaysWhatWasNotFound) {
  openTwo("Public Sub main()\r\n   x = 1\r\nEnd Sub\r\n", "   y = 2\r\n");
  dialog_->showFor("nowhere", false);
  dialog_->setScope(FindDialog::ScopeProject);
  scin().setSel(scin().getPosFromLine(1) + 3, 1);  // the "x"
  dialog_->find();
  EXPECT_EQ(dialog_->lastMessage(), "'nowhere' was not found.");
  EXPECT_EQ(code_->currentSourceFile(), a_);
  EXPECT_EQ(scin().getSelStart(), scin().getPosFromLine(1) + 3);
  EXPECT_EQ(scin().getSelEnd(), scin().getPosFromLine(1) + 4);
}

TEST_F(FindDialogTest, replaceAllReportsTheNumberInItsSentence) {
  openTwo("a b a\r\n", "");
  dialog_->showFor("a", true);
  dialog_->setWholeWord(true);
  dialog_->setReplaceText("c");
  dialog_->replaceAll();
  EXPECT_EQ(dialog_->lastMessage(), "The search is complete.\r\n2 occurrence(s) replaced.");
}

TEST_F(FindDialogTest, movingTheCaretToAnotherLineStartsANewSearchFromThere) {
  openTwo(linesWithHits(6, {2, 5}), "");
  dialog_->showFor("total", false);
  dialog_->find();
  EXPECT_EQ(scin().getLineFromPos(scin().getSelStart()), 1);
  QTest::qWait(50);  // the caret line is reported when the view is painted
  dialog_->find();
  EXPECT_EQ(scin().getLineFromPos(scin().getSelStart()), 4);
  QTest::qWait(50);
  // The user puts the caret on the first line: Find Next finds the hit below it, not "complete".
  scin().setSel(0, 0);
  ASSERT_TRUE(waitFor([&] { return dialog_->firstSearchMode(); }, 2000));
  dialog_->find();
  EXPECT_EQ(scin().getLineFromPos(scin().getSelStart()), 1);
  EXPECT_EQ(dialog_->lastMessage(), "");
}

TEST_F(FindDialogTest, findNextSearchesAtOnceWithoutTheDialogAndTheHistoryMovesARepeatUp) {
  openTwo(linesWithHits(6, {2, 5}), "");
  window_->findHook(ide::CMD_FIND_NEXT, "total");
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(code_->wordBySelection(), "total");
  EXPECT_EQ(scin().getLineFromPos(scin().getSelStart()), 1);
  for (const char* text : {"x", "total"}) dialog_->addSearchPattern(text);
  dialog_->addSearchPattern("   ");
  QStringList history;
  for (int i = 0; i < dialog_->searchField()->count(); ++i) history << dialog_->searchField()->itemText(i);
  EXPECT_EQ(history, (QStringList{"total", "x"}));
}

// The dialog closed with a click on its Close button and opened again with Ctrl+F: Return in "Find what"
// finds, and finds the next hit; the dialog stays, and no Return reaches the code.
TEST_F(FindDialogTest, returnInFindWhatFindsHoweverTheDialogWasClosedBefore) {
  openTwo(linesWithHits(6, {2, 5}), "");
  const std::string text = a_->Source;
  QAbstractButton* close = nullptr;
  for (QAbstractButton* b : dialog_->findChildren<QAbstractButton*>())
    if (b->text().remove('&') == "Close") close = b;
  ASSERT_TRUE(close);
  const auto keys = [] { return QApplication::focusWidget(); };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // A click on the first line of the code, Ctrl+F, the word, Return: found; Return: the next.
    QTest::mouseClick(scin().getSCIHandle()->viewport(), Qt::LeftButton, {},
                      QPoint(scin().getPointXFromPos(0) + 1, scin().getPointYFromPos(0) + 3));
    ASSERT_TRUE(waitFor([&] { return keys() == scin().getSCIHandle() && scin().getSelStart() == 0; }, 3000));
    QTest::keyClick(keys(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return dialog_->isActiveWindow() && keys() == dialog_->searchField(); }, 3000));
    QTest::keyClicks(keys(), "total");
    QTest::keyClick(keys(), Qt::Key_Return);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(code_->wordBySelection(), "total");
    EXPECT_EQ(scin().getLineFromPos(scin().getSelStart()), 1);
    QTest::qWait(50);
    ASSERT_TRUE(keys());
    QTest::keyClick(keys(), Qt::Key_Return);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(scin().getLineFromPos(scin().getSelStart()), 4);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !dialog_->isVisible(); }, 3000));
  }
  EXPECT_EQ(a_->Source, text);
}

TEST_F(FindDialogTest, aOneCharacterWordAtTheCaretIsNoSearchTerm) {
  openTwo("   x = total\r\n", "");
  scin().setSel(4, 0);  // after "x"
  EXPECT_EQ(code_->wordBySelection(), "");
  scin().setSel(scin().getPosFromLine(0) + 9, 0);  // inside "total"
  EXPECT_EQ(code_->wordBySelection(), "total");
}

TEST_F(FindDialogTest, theCaptionsFollowTheLanguage) {
  openTwo("", "");
  auto texts = [&] {
    QStringList all{dialog_->windowTitle()};
    for (QAbstractButton* b : dialog_->findChildren<QAbstractButton*>()) all << b->text();
    for (QLabel* l : dialog_->findChildren<QLabel*>()) all << l->text();
    return all;
  };
  EXPECT_TRUE(texts().contains("Find what:"));
  // A new search says "Find", a search that goes on "Find Next".
  EXPECT_TRUE(texts().contains("Find"));
  scin().setText("abc abc\r\n");
  code_->syncText();
  dialog_->showFor("abc", false);
  dialog_->find();
  EXPECT_TRUE(texts().contains("Find Next"));
  // A language without the section shows the item names, so that the gap is seen.
  const fs::path empty = folder_ / "none.xml";
  writeFile(empty, "<?xml version=\"1.0\"?>\n<Zantro><Information/></Zantro>\n");
  langCurrent().loadLanguage(empty.string(), false);
  code_->setLanguage();
  EXPECT_TRUE(texts().contains("lblSearch")) << texts().join(", ").toStdString();
  EXPECT_TRUE(texts().contains("cmdSearchNormal"));  // the search went on
  langCurrent().loadLanguage(std::string(ZANTRO_PROGRAM_DIR) + "/lang/english.xml", false);
  code_->setLanguage();
  EXPECT_TRUE(texts().contains("Find what:"));
}

TEST(FindDialogLines, padsToTheDigitsOfTheLargestLine) {
  EXPECT_EQ(FindDialog::lineNumberWidth(9), 1);
  EXPECT_EQ(FindDialog::lineNumberWidth(130), 3);
  EXPECT_EQ(FindDialog::lineNumberWidth(1234567), 6);
  EXPECT_EQ(FindDialog::padLineNumber(5, 3).toStdString(), "005");
  EXPECT_EQ(FindDialog::padLineNumber(1234, 3).toStdString(), "1234");
}

// The code view the main window gets makes its find window at the first search and keeps it for the next.
class MainWindowFindTest : public ide::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    view_ = makeCodeView(*window_);
    code_ = dynamic_cast<CodeEdit*>(view_.get());
    ASSERT_NE(code_, nullptr);
    window_->setViews(view_.get(), nullptr, nullptr);
  }
  void TearDown() override {
    closeProject();
    qDeleteAll(window_->findChildren<FindDialog*>());
    if (code_) code_->setParent(nullptr);
    WindowTest::TearDown();
    view_.reset();
  }

  std::unique_ptr<ide::ICodeView> view_;
  CodeEdit* code_ = nullptr;
};

TEST_F(MainWindowFindTest, theFindWindowIsMadeAtTheFirstSearchAndServesTheNextOnes) {
  writeFile(folder_ / "f" / "Demo.zan", projectXml("Demo", {"A.jsrc"}));
  writeFile(folder_ / "f" / "A.jsrc", sourceXml("A", "Module", linesWithHits(6, {2, 5})));
  ASSERT_TRUE(openProject(folder_ / "f" / "Demo.zan"));
  jSourceFile* a = getProject()->getSourceFile("A");
  window_->explorer()->setSourceFile(a);
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == a; }, 2000));
  EXPECT_TRUE(window_->findChildren<FindDialog*>().isEmpty());
  window_->findHook(ide::CMD_FIND_NEXT, "total");
  const QList<FindDialog*> made = window_->findChildren<FindDialog*>();
  ASSERT_EQ(made.size(), 1);
  EXPECT_FALSE(made.front()->isVisible());
  EXPECT_EQ(code_->wordBySelection(), "total");
  EXPECT_EQ(code_->scintilla().getLineFromPos(code_->scintilla().getSelStart()), 1);
  window_->findHook(ide::CMD_FIND, "total");
  EXPECT_EQ(window_->findChildren<FindDialog*>(), made);
  EXPECT_TRUE(made.front()->isVisible());
  EXPECT_EQ(made.front()->searchField()->currentText(), "total");
}

}  // namespace
}  // namespace zantro::editor
