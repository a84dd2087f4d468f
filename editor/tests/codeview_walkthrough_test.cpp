// The code view's acceptance: a user opens a form project, double-clicks a button, writes its click
// procedure with the member lists and a call tip, goes to a procedure's definition, replaces a name in
// the whole project and builds it; the sources then hold exactly the whole names and the build passes.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "designer/guimaster.h"
#include "designer/guiobject.h"
#include "designer/views/designerhost.h"
#include "designer/views/propertygrid.h"
#include "designer/views/toolbox.h"
#include "editor/finddialog.h"
#include "editor/tests/codeview_fixture.h"
#include "ide/window/commandtable.h"
#include "ide/window/designerview.h"
#include "ide/window/dialogs.h"

namespace zantro::editor::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModule =
    "Public Form1 As New Form1\r\n"
    "\r\n"
    "Public Sub main(ByJava args() As String)\r\n"
    "   Form1.Show()\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Sub Greet(ByVal who As String)\r\n"
    "   MsgBox(who)\r\n"
    "End Sub\r\n";

class CodeViewWalkthrough : public CodeViewTest {
 protected:
  void SetUp() override {
    CodeViewTest::SetUp();
    find_ = installFindDialog(*window_, *code_);
  }
  void TearDown() override {
    delete find_;
    CodeViewTest::TearDown();
  }
  // Types the start of a member after the list opened and takes the chosen entry with Tab.
  void chooseFromList(const char* start) {
    ASSERT_TRUE(waitFor([&] { return scin().isAutolistActive(); }, 3000));
    QTest::keyClicks(keys(), start);
    QTest::qWait(60);
    QTest::keyClick(keys(), Qt::Key_Tab);
    QTest::qWait(30);
  }
  std::string lineAtCaret() { return scin().getLineText(scin().getCurrentLine()).toStdString(); }

  FindDialog* find_ = nullptr;
};

TEST_F(CodeViewWalkthrough, aUserWritesAClickProcedureWithListsAndTipsFindsReplacesAndBuilds) {
  openFormProject("", "Public Sub Work()\r\nEnd Sub\r\n", kModule);
  jSourceFile* form = file("Form1");
  jSourceFile* module = file("Module1");
  window_->explorer()->setSourceFile(form);

  // A double click on the button opens its click procedure, the caret inside it.
  auto& designer = static_cast<ide::DesignerView&>(window_->designer());
  cGUIMaster* master = designer.host()->designerOf(form);
  ASSERT_NE(master, nullptr);
  cGUIObject* button = nullptr;
  for (int i = 1; i <= master->getObjCount(); ++i)
    if (master->getObjByID(i) && master->getObjByID(i)->Name() == "Command1") button = master->getObjByID(i);
  ASSERT_NE(button, nullptr);
  Q_EMIT designer.host()->DblKlick(button);
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == form; }, 3000));
  EXPECT_EQ(scin().getLineText(scin().getCurrentLine() - 1).toStdString(), "Public Sub Command1_Click()\r\n");
  scin().setFocus();

  // Label1. offers Caption, Text1. offers Text: chosen, both are written whole.
  const std::optional<std::string> labelList = typeForList("Label1.");
  ASSERT_TRUE(labelList.has_value());
  EXPECT_TRUE(listHas(*labelList, "Caption?1")) << *labelList;
  chooseFromList("Capt");
  const std::optional<std::string> textList = typeForList(" = Text1.");
  ASSERT_TRUE(textList.has_value());
  EXPECT_TRUE(listHas(*textList, "Text?1")) << *textList;
  chooseFromList("Tex");
  EXPECT_EQ(lineAtCaret(), "   Label1.Caption = Text1.Text\r\n");

  // MsgBox( shows its parameters by name.
  QTest::keyClick(keys(), Qt::Key_Return);
  const std::string tip = typeForTip("MsgBox(");
  EXPECT_NE(tip.find("Prompt As "), std::string::npos) << tip;
  scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
  QTest::keyClicks(keys(), "\"Saved\")");
  QTest::keyClick(keys(), Qt::Key_Return);
  typeText("Greet(\"Ann\")");
  scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
  code_->syncText();

  // Go to definition on Greet: the module, at the procedure's first line.
  scin().setSel(scin().getPosFromLine(scin().getCurrentLine()) + 5, 0);
  window_->execute(ide::CMD_DEFINITION);
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == module; }, 3000));
  EXPECT_EQ(scin().getLineText(scin().getCurrentLine()).toStdString(), "Public Sub Greet(ByVal who As String)\r\n");

  // Replace Greet by Welcome in the whole project.
  window_->findHook(ide::CMD_REPLACE, code_->wordBySelection());
  ASSERT_TRUE(find_->isVisible());
  find_->setSearchText("Greet");
  find_->setReplaceText("Welcome");
  find_->setScope(FindDialog::ScopeProject);
  find_->setWholeWord(true);
  find_->replaceAll();
  EXPECT_EQ(find_->lastMessage(), "The search is complete.\r\n2 occurrence(s) replaced.");
  find_->hide();

  // The sources hold exactly the whole names, and the project builds.
  EXPECT_NE(form->Source.find("   Label1.Caption = Text1.Text\r\n   MsgBox(\"Saved\")\r\n   Welcome(\"Ann\")\r\n"),
            std::string::npos)
      << form->Source;
  EXPECT_NE(module->Source.find("Public Sub Welcome(ByVal who As String)"), std::string::npos) << module->Source;
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  ASSERT_TRUE(getProject()->saveProject(false));
  const fs::path out = folder_ / "out";
  const fs::path log = folder_ / "build.log";
  const std::string command = "'" + program.string() + "' '-projectpath=" + (folder_ / "p" / "Demo.zan").string() +
                              "' '-d=" + out.string() + "' >'" + log.string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ide::test::readFile(log);
  EXPECT_TRUE(fs::exists(out / "Form1.class"));
}

// A user opens a module of a few megabytes, goes to its end, types a line and saves at once with
// Ctrl+S, before any of the view's timers has run: the one save writes the edit to the disk.
TEST_F(CodeViewWalkthrough, aUserTypesAtTheEndOfABigModuleAndOneSaveWritesIt) {
  std::string big = kModule;
  for (int i = 0; big.size() < 2'500'000; ++i) {
    const std::string n = std::to_string(i);
    big += "\r\nPublic Function F" + n + "(ByVal a As Long) As Long\r\n   F" + n + " = a * " + n + "\r\nEnd Function\r\n";
  }
  openFormProject("", "", big);
  jSourceFile* module = file("Module1");
  showAtTheEnd(module);
  QTest::keyClicks(keys(), "' typed last");
  QTest::keyClick(keys(), Qt::Key_S, Qt::ControlModifier);
  const std::string onDisk = ide::test::readFile(folder_ / "p" / "Module1.jsrc");
  EXPECT_NE(onDisk.find("End Function\r\n' typed last]]>"), std::string::npos) << onDisk.substr(onDisk.size() - 300);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_FALSE(getProject()->isChanged());
  // Typing on after the save keeps the file's text in step with what is shown.
  QTest::keyClicks(keys(), " and more");
  QTest::qWait(50);
  EXPECT_EQ(module->Source.substr(module->Source.size() - 21), "' typed last and more");
  EXPECT_TRUE(getProject()->isChanged());
}

// Keys as a keyboard gives them: they queue up at their own pace, whatever the view is busy with, and a
// key may wait in the queue while a timer's work runs. QTest's clicks are sent one by one between waits
// and never meet the view in the middle of its work.
struct Stroke {
  Qt::Key key;
  QString text;
  int delay;  // ms after the key before
};

void typeLikeAKeyboard(QWidget* target, const std::vector<Stroke>& keys) {
  std::atomic<bool> done{false};
  QPointer<QWidget> receiver(target);
  std::thread keyboard([&] {
    for (const auto& [key, text, delay] : keys) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      QCoreApplication::postEvent(receiver.data(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
      QCoreApplication::postEvent(receiver.data(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    done = true;
  });
  while (!done) QTest::qWait(2);
  keyboard.join();
  QTest::qWait(100);
}

void addKeys(std::vector<Stroke>& keys, const char* text, int delay) {
  for (const char* c = text; *c; ++c) keys.push_back({QTest::asciiToKey(*c), QString(QChar(*c)), delay});
}

// A user types member expressions into a form's code as fast as a keyboard repeats (8 ms a key): each
// "Me." opens the member list, its selection follows a moment later, and the next key or Escape may close
// the list before that moment. Every key lands, nothing else is written, and the view keeps going.
TEST_F(CodeViewWalkthrough, aUserTypesMemberExpressionsFastInAFormsCodeAndEveryKeyLands) {
  openFormProject("", "", kModule);
  jSourceFile* form = file("Form1");
  showAtTheEnd(form);
  const char* statement = "Me.Caption = Me.Caption & Me.Tag & Me.Caption";
  constexpr int kLines = 20;
  QTest::keyClicks(keys(), "Private Sub Stress()");
  QTest::keyClick(keys(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return form->Source.find("Private Sub Stress()\r\n") != std::string::npos &&
                                   form->Source.find("End Sub", form->Source.find("Stress()")) != std::string::npos; }, 3000))
      << form->Source;
  std::vector<Stroke> typed;
  for (int i = 0; i < kLines; ++i) {
    // 8 ms a key, a little slower on some lines: a list opens only after a short pause in the typing.
    const int delay = 8 + i % 8;
    addKeys(typed, statement, delay);
    typed.push_back({Qt::Key_Escape, QString(QChar(27)), delay});
    typed.push_back({Qt::Key_Return, "\r", delay});
  }
  int lists = 0;
  const auto counting = QObject::connect(code_.get(), &CodeEdit::listShown, [&] { ++lists; });
  typeLikeAKeyboard(keys(), typed);
  QObject::disconnect(counting);
  EXPECT_GT(lists, 0) << "no member list opened while typing";
  scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  QTest::qWait(50);
  code_->syncText();
  int lines = 0;
  for (int line = 0; line < scin().getLineCount(); ++line) {
    const QString text = scin().getLineText(line).trimmed();
    if (!text.startsWith("Me.")) continue;
    EXPECT_EQ(text.toStdString(), statement) << "line " << line + 1;
    ++lines;
  }
  EXPECT_EQ(lines, kLines) << form->Source;
  EXPECT_NE(form->Source.find("Private Sub Stress()\r\n"), std::string::npos) << form->Source;
  EXPECT_EQ(form->Source, scin().getText().toStdString());
}

// How much one Undo step took back: the line breaks in the part of the longer text that differs from the
// shorter one (a step inside one line has none, a whole typed line one).
int lineBreaksBetween(const std::string& a, const std::string& b) {
  const std::string& longer = a.size() >= b.size() ? a : b;
  const std::string& shorter = a.size() >= b.size() ? b : a;
  size_t head = 0;
  while (head < shorter.size() && shorter[head] == longer[head]) ++head;
  size_t tail = 0;
  while (tail < shorter.size() - head && shorter[shorter.size() - 1 - tail] == longer[longer.size() - 1 - tail]) ++tail;
  const std::string changed = longer.substr(head, longer.size() - head - tail);
  return static_cast<int>(std::count(changed.begin(), changed.end(), '\n'));
}

// A user writes a procedure of twenty lines as fast as a keyboard repeats, keywords and declared names in
// small letters, and takes it all back with Ctrl+Z: every step changes the text shown, none takes back
// more than a line, and the last leaves the module as it was.
TEST_F(CodeViewWalkthrough, undoTakesFastTypingBackAtMostALineAStepAndEveryStepShows) {
  openFormProject("", "", kModule);
  jSourceFile* module = file("Module1");
  showAtTheEnd(module);
  const std::string before = scin().getText().toLower().toStdString();
  QTest::keyClicks(keys(), "public sub Typed()");
  QTest::keyClick(keys(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return module->Source.find("End Sub", module->Source.find("Typed()")) != std::string::npos; }, 3000))
      << module->Source;
  std::vector<Stroke> typed;
  for (int i = 0; i < 20; ++i) {
    const std::string line = i % 2 ? "greet(\"n" + std::to_string(i) + "\")" : "dim n" + std::to_string(i) + " as integer";
    addKeys(typed, line.c_str(), 8 + i % 8);
    typed.push_back({Qt::Key_Return, "\r", 8 + i % 8});
  }
  typeLikeAKeyboard(keys(), typed);
  scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
  scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
  QTest::qWait(50);
  // The names are corrected to their declared spelling as they are typed, and a keyword shows capitalised
  // whatever its letters: a step that only changed letter case changed nothing to be seen.
  const auto seen = [&] { return scin().getText().toLower().toStdString(); };
  std::string shown = seen();
  ASSERT_NE(shown.find("greet(\"n19\")\r\n"), std::string::npos) << shown;
  int steps = 0;
  for (; scin().canUndo() && steps < 200; ++steps) {
    QTest::keyClick(keys(), Qt::Key_Z, Qt::ControlModifier);
    const std::string now = seen();
    EXPECT_NE(now, shown) << "Undo step " << steps + 1 << " changed nothing to be seen:\n" << now;
    EXPECT_LE(lineBreaksBetween(shown, now), 1) << "Undo step " << steps + 1 << " took back more than a line:\n"
                                               << shown << "\n-- became --\n" << now;
    shown = now;
  }
  EXPECT_GE(steps, 21);
  EXPECT_EQ(shown, before);
}

// A build stopped by a compile error shows a box; once it is closed the keys go on where they were: the
// window has the activation back and the editor the focus, so Ctrl+F and Ctrl+S work without a click into
// the editor first (without a window manager nothing else gives the activation back).
TEST_F(CodeViewWalkthrough, afterTheCompileErrorBoxTheEditorHasTheKeysAndTheShortcutsWork) {
  openFormProject("", "", std::string(kModule) + "\r\nPublic Sub Broken()\r\n   x = \r\nEnd Sub\r\n");
  jSourceFile* module = file("Module1");
  showAtTheEnd(module);
  QTest::keyClicks(keys(), "' edited");
  ASSERT_TRUE(getProject()->isChanged());
  // The real box, closed as a user closes it: Enter on its button.
  window_->messageHook = nullptr;
  QString shownBox;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    shownBox = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  closer.start(20);
  QTest::keyClick(keys(), Qt::Key_F5);
  closer.stop();
  ASSERT_FALSE(shownBox.isEmpty()) << "no compile-error box";
  ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 3000));
  EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window_.get(); }, 2000))
      << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
  EXPECT_TRUE(waitFor([&] { return scin().isAncestorOf(QApplication::focusWidget()); }, 2000))
      << "focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  // The keys as a user presses them reach the active window's focus.
  QWindow* keyboard = window_->windowHandle();
  QTest::keyClick(keyboard, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(waitFor([&] { return find_->isVisible(); }, 2000)) << "Ctrl+F opened nothing";
  QTest::keyClick(find_, Qt::Key_Escape);
  EXPECT_TRUE(waitFor([&] { return !find_->isVisible() && QApplication::activeWindow() == window_.get(); }, 2000));
  QTest::keyClick(keyboard, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(waitFor([&] { return !getProject()->isChanged(); }, 2000)) << "Ctrl+S saved nothing";
}

// Replace All in the Replace dialog, OK on the box that says the search is complete, then Close: the
// keys are the main window's again at once, and F5 builds the program (it did nothing until a click into
// the code view). The boxes are the real ones, closed as a user closes them.
TEST_F(CodeViewWalkthrough, afterReplaceAllItsBoxAndCloseTheNextF5Builds) {
  openFormProject("", "", std::string(kModule) + "\r\nPublic Sub Broken()\r\n   x = \r\nEnd Sub\r\n");
  jSourceFile* module = file("Module1");
  showAtTheEnd(module);
  window_->messageHook = nullptr;
  std::vector<std::string> boxes;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes.push_back(box->text().toStdString());
    QTest::keyClick(box, Qt::Key_Return);
  });
  closer.start(20);
  QWindow* keyboard = window_->windowHandle();
  QTest::keyClick(keyboard, Qt::Key_H, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return find_->isVisible() && QApplication::activeWindow() == find_; }, 2000));
  QTest::keyClicks(QApplication::focusWidget(), "Greet");
  find_->setReplaceText("Welcome");
  auto button = [&](const char* text) {
    for (QPushButton* b : find_->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  ASSERT_TRUE(button("Replace All") && button("Close"));
  QTest::mouseClick(button("Replace All"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !boxes.empty() && QApplication::activeModalWidget() == nullptr; }, 3000));
  EXPECT_EQ(boxes[0], "The search is complete.\n1 occurrence(s) replaced.");
  QTest::mouseClick(button("Close"), Qt::LeftButton);
  ASSERT_FALSE(find_->isVisible());
  EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window_.get(); }, 2000))
      << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
  EXPECT_TRUE(waitFor([&] { return scin().isAncestorOf(QApplication::focusWidget()); }, 2000))
      << "focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  boxes.clear();
  QTest::keyClick(keyboard, Qt::Key_F5);
  EXPECT_TRUE(waitFor([&] { return !boxes.empty(); }, 5000)) << "F5 built nothing";
  closer.stop();
  window_->messageHook = [this](std::string_view prompt, int, std::string_view) {
    messages_.emplace_back(prompt);
    return answer_;
  };
  if (!boxes.empty()) {
    EXPECT_NE(boxes[0].find("Module1"), std::string::npos) << boxes[0];
  }
}

// A build stopped by a compile error says in the status bar where it failed, not how long its phases
// took; the next thing the user does clears it, in the code as in the designer.
TEST_F(CodeViewWalkthrough, aFailedBuildNamesThePlaceOfTheErrorInTheStatusBarUntilTheNextAction) {
  openFormProject("", "", std::string(kModule) + "\r\nPublic Sub Broken()\r\n   x = \r\nEnd Sub\r\n");
  jSourceFile* module = file("Module1");
  showAtTheEnd(module);
  const auto statusShown = [&] { return window_->statusText(1).trimmed().toStdString(); };
  const auto failAndCheck = [&] {
    messages_.clear();
    QTest::keyClick(keys(), Qt::Key_F5);
    ASSERT_EQ(messages_.size(), 1u);
    const std::string status = statusShown();
    EXPECT_EQ(status.find("Elapsed"), std::string::npos) << status;
    EXPECT_NE(status.find("Module1"), std::string::npos) << status;
    EXPECT_NE(status.find("line 12"), std::string::npos) << status;
    ASSERT_TRUE(waitFor([&] { return scin().isAncestorOf(QApplication::focusWidget()); }, 2000));
  };

  // Editing: the first key clears it.
  failAndCheck();
  QTest::qWait(100);
  EXPECT_FALSE(statusShown().empty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(statusShown().find("Module1"), std::string::npos) << statusShown();

  // Designing: a click on the form in the designer clears it.
  failAndCheck();
  window_->explorer()->setSourceFile(file("Form1"));
  window_->SwitchView(EDITMODE_OBJECTS, true);
  QWidget* page = window_->views()->currentWidget();
  ASSERT_TRUE(waitFor([&] { return page->isVisible(); }, 2000));
  EXPECT_NE(statusShown().find("Module1"), std::string::npos) << "cleared with no action of the user";
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() - 5, page->height() - 5));
  EXPECT_EQ(statusShown().find("Module1"), std::string::npos) << statusShown();
}

// The form's code is shown; a double-click in the project tree on the module, not opened so far, opens
// its code, and the keys typed next go into it, where the caret shows.
TEST_F(CodeViewWalkthrough, aDoubleClickOnAModuleInTheProjectTreeOpensItsCodeAndTakesTheKeys) {
  openFormProject("", "", kModule);
  jSourceFile* form = file("Form1");
  jSourceFile* module = file("Module1");
  showAtTheEnd(form);
  const std::string formBefore = form->Source;
  QTreeWidget* tree = window_->explorer()->tree();
  const auto found = tree->findItems("Module1", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_FALSE(found.isEmpty());
  tree->scrollToItem(found.front());
  const QPoint at = tree->visualItemRect(found.front()).center();
  // Through the window, as the mouse gives it: press, release, press, double-click, release.
  QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {}, tree->viewport()->mapTo(window_.get(), at));
  // The keys as a user presses them reach the active window's focus, the first of them at once.
  EXPECT_EQ(code_->currentSourceFile(), module);
  EXPECT_TRUE(code_->isVisible());
  EXPECT_TRUE(scin().isAncestorOf(QApplication::focusWidget()))
      << "focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  for (const char c : std::string("' typed here")) QTest::keyClick(window_->windowHandle(), c);
  code_->syncText();
  EXPECT_NE(module->Source.find("' typed here"), std::string::npos) << module->Source;
  EXPECT_EQ(form->Source, formBefore);
}

// A user starts a windowed project with New Project, adds a class and a form with the explorer's Add
// menu, types an event into the class and a WithEvents variable of that class into the form: once the
// variable is chosen in the object list the procedure list offers the event, again after File > Save and
// after the project is closed and opened again.
TEST_F(CodeViewWalkthrough, aWithEventsVariableTypedIntoANewProjectListsTheEventsOfItsClass) {
  // File > New Project, the windowed template clicked, Open.
  newProjectFromTemplate("win");
  ASSERT_TRUE(isProjectLoaded() && file("Form1")) << "no windowed project was made";
  window_->explorer()->action(ide::EXP_ADD_CLASS)->trigger();
  window_->explorer()->action(ide::EXP_ADD_FORM)->trigger();
  jSourceFile* cls = file("Class1");
  jSourceFile* form = file("Form2");
  ASSERT_TRUE(cls && form);

  // Keys at a person's pace: the view's analysis runs between them, as it does for a user.
  const auto typeSlowly = [&](const char* text) {
    for (const char* k = text; *k; ++k) {
      QTest::keyClicks(keys(), QString(QChar(*k)));
      QTest::qWait(40);
    }
  };
  showAtTheEnd(cls);
  typeSlowly("Public Event Tick(n As Integer)");
  QTest::keyClick(keys(), Qt::Key_Return);
  showAtTheEnd(form);
  QTest::keyClick(keys(), Qt::Key_Home, Qt::ControlModifier);
  typeSlowly("Dim WithEvents d As Class1");
  QTest::keyClick(keys(), Qt::Key_Return);
  scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);

  CodeEditCombo& bar = code_->objectBar();
  // The procedure list once d is chosen in the object list: the list opened with the mouse, the pointer
  // resting on d, which the list marks, and Enter.
  const auto eventsOfD = [&] {
    QComboBox* objects = bar.objects();
    QTest::mouseClick(objects, Qt::LeftButton);
    QStringList shown;
    if (!waitFor([&] { return objects->view()->isVisible(); }, 2000)) return QString("the object list did not open");
    const int i = objects->findText("d");
    if (i < 0) {
      for (int k = 0; k < objects->count(); ++k) shown << objects->itemText(k);
      objects->hidePopup();
      return "no d among the objects " + shown.join(", ");
    }
    QAbstractItemView* list = objects->view();
    QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(i, 0)).center());
    list->setCurrentIndex(list->model()->index(i, 0));
    QTest::keyClick(list, Qt::Key_Return);
    if (!waitFor([&] { return !list->isVisible() && objects->currentIndex() == i; }, 2000)) return QString("d was not taken");
    // The list is settled when its entry is selected.
    waitFor([&] { return bar.methods()->currentIndex() >= 0; }, 2000);
    for (int k = 0; k < bar.methods()->count(); ++k) shown << bar.methods()->itemText(k);
    return shown.join(", ");
  };
  EXPECT_EQ(eventsOfD().toStdString(), "Tick(n As Integer)") << form->Source;

  const fs::path saved = folder_ / "new" / "Ticks.zan";
  window_->fileHook = [&](const std::string&, const std::string&, bool) { return std::optional<std::string>(saved.string()); };
  window_->action(ide::CMD_SAVE)->trigger();
  ASSERT_TRUE(fs::exists(saved));
  show(form);
  EXPECT_EQ(eventsOfD().toStdString(), "Tick(n As Integer)") << "after the save";

  window_->action(ide::CMD_CLOSE_ALL)->trigger();
  window_->action(ide::CMD_OPEN)->trigger();
  ASSERT_TRUE(isProjectLoaded() && file("Form2")) << "the saved project did not open";
  show(file("Form2"));
  EXPECT_EQ(eventsOfD().toStdString(), "Tick(n As Integer)") << "after opening again";
}

// In a new windowed project, "Form" chosen in the object list shows Load() in the procedure list; the
// list opened with a click and Load() clicked writes Form_Load, and in a second form the list opened with
// the keyboard and Enter writes it too. A word typed on the line first makes the opening list declare the
// code anew and fill itself again while it opens: the opened list still marks the entry the bar showed
// (Resize() in Form_Resize, not the first entry), so Enter takes that one.
TEST_F(CodeViewWalkthrough, pickingLoadWhichTheProcedureListShowsWritesFormLoadByMouseAndByKeyboard) {
  newProjectFromTemplate("win");
  ASSERT_TRUE(isProjectLoaded() && file("Form1")) << "no windowed project was made";
  window_->explorer()->action(ide::EXP_ADD_FORM)->trigger();
  ASSERT_TRUE(file("Form2"));

  CodeEditCombo& bar = code_->objectBar();
  // Opens the list (a click, or Alt+Down) and takes the entry (a click on it, or Enter on the entry the
  // list marks); answers what went wrong, "" when the list closed.
  const auto pick = [&](QComboBox* box, const QString& text, bool keyboard) -> std::string {
    if (keyboard) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    } else {
      QTest::mouseClick(box, Qt::LeftButton);
    }
    QAbstractItemView* list = box->view();
    if (!waitFor([&] { return list->isVisible(); }, 2000)) return "the list did not open";
    // The list ignores a release that comes within a double click's time of its opening.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const int i = box->findText(text);
    if (i < 0) return text.toStdString() + " is not listed";
    if (keyboard) {
      if (list->currentIndex().row() != i) return "the list marks " + list->currentIndex().data().toString().toStdString();
      QTest::keyClick(list, Qt::Key_Return);
    } else {
      const QRect entry = list->visualRect(box->model()->index(i, 0));
      // No move over the list first: the entry the list opened under the pointer is clicked as it lies.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    }
    return waitFor([&] { return !list->isVisible(); }, 2000) ? "" : "the list stayed open";
  };
  for (const char* name : {"Form1", "Form2"}) {
    SCOPED_TRACE(name);
    const bool keyboard = std::string(name) == "Form2";
    jSourceFile* form = file(name);
    showAtTheEnd(form);
    ASSERT_EQ(pick(bar.objects(), "Form", false), "");
    ASSERT_TRUE(waitFor([&] { return bar.methods()->currentText() == "Load()"; }, 2000))
        << bar.methods()->currentText().toStdString();
    scin().setFocus();
    QTest::keyClicks(keys(), "Dim x");
    ASSERT_EQ(pick(bar.methods(), "Load()", keyboard), "");
    EXPECT_TRUE(waitFor([&] { return form->Source.find("Public Sub Form_Load()\r\n") != std::string::npos; }, 2000))
        << form->Source;
  }
  // In Form2's new Resize procedure the list shows Resize(); a word typed on its line, the list opened with
  // the keyboard marks Resize(), not the first entry, and Enter keeps the caret in Form_Resize.
  jSourceFile* form2 = file("Form2");
  ASSERT_EQ(pick(bar.methods(), "Resize()", false), "");
  ASSERT_TRUE(waitFor([&] { return form2->Source.find("Public Sub Form_Resize()\r\n") != std::string::npos; }, 2000));
  ASSERT_TRUE(waitFor([&] { return bar.methods()->currentText() == "Resize()"; }, 2000))
      << bar.methods()->currentText().toStdString();
  scin().setFocus();
  QTest::keyClicks(keys(), "Dim y");
  EXPECT_EQ(pick(bar.methods(), "Resize()", true), "");
  const auto times = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = form2->Source.find(what); at != std::string::npos; at = form2->Source.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(times("Sub Form_Resize()"), 1u) << form2->Source;
  EXPECT_EQ(times("Sub Form_Load()"), 1u) << form2->Source;
}

// A form with a button, a module with an error: after builds that fail, one that passes and another
// that fails, the object list still holds the button and follows the caret into its click procedure
// and into the form's Resize.
TEST_F(CodeViewWalkthrough, afterFailedBuildsTheObjectListHoldsTheFormsControlsAndFollowsTheCaret) {
  const std::string broken = std::string(kModule) + "\r\nPublic Sub Broken(ByVal a As Missing)\r\nEnd Sub\r\n";
  openFormProject("Public Sub Command1_Click()\r\n   Greet(\"a\")\r\nEnd Sub\r\n\r\nPublic Sub Form_Resize()\r\n   Greet(\"b\")\r\nEnd Sub\r\n",
                  "", broken);
  jSourceFile* form = file("Form1");
  jSourceFile* module = file("Module1");
  CodeEditCombo& bar = code_->objectBar();
  const auto shownAt = [&](int line) {
    scin().setSel(scin().getPosFromLine(line) + 3, 0);
    QTest::keyClick(keys(), Qt::Key_Right);
    waitFor([&] { return bar.methods()->currentIndex() >= 0; }, 2000);
    QTest::qWait(80);
    return bar.objects()->currentText().toStdString() + " / " + bar.methods()->currentText().toStdString();
  };
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    showAtTheEnd(form);
    EXPECT_EQ(shownAt(1), "Command1 / Click()");
    EXPECT_EQ(shownAt(5), "Form / Resize()");
    std::vector<std::string> objects;
    for (int i = 0; i < bar.objects()->count(); ++i) objects.push_back(bar.objects()->itemText(i).toStdString());
    EXPECT_NE(std::find(objects.begin(), objects.end(), "Command1"), objects.end());
  };
  const auto build = [&] {
    showAtTheEnd(module);
    messages_.clear();
    QTest::keyClick(keys(), Qt::Key_F6);
    waitFor([&] { return !messages_.empty(); }, 5000);
  };
  check("at the start");
  build();
  check("after a failed build");
  build();
  check("after a second failed build");
}

// Code pasted with tab characters: a tab is drawn as wide as the indent the Tab key types, and Enter
// after such a line indents the next one as far as the tab reached.
TEST_F(CodeViewWalkthrough, aPastedTabIsDrawnAndCountedAsWideAsTheIndent) {
  openFormProject("", "", kModule);
  showAtTheEnd(file("Module1"));
  QApplication::clipboard()->setText("\tDim n As Integer");
  QTest::keyClick(keys(), Qt::Key_V, Qt::ControlModifier);
  const int line = scin().getCurrentLine();
  ASSERT_EQ(scin().getLineText(line).toStdString(), "\tDim n As Integer");
  const int start = scin().getPosFromLine(line);
  const auto x = [&](int pos) { return scin().SendMsg(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos); };
  const long indent = scin().SendMsg(QsciScintillaBase::SCI_TEXTWIDTH, 0, reinterpret_cast<intptr_t>("   "));
  ASSERT_GT(indent, 0);
  EXPECT_EQ(x(start + 1) - x(start), indent);
  QTest::keyClick(keys(), Qt::Key_Return);
  EXPECT_EQ(scin().getLineText(line + 1).toStdString(), "   ");
  // The member list keeps its own font, not the code's.
  scin().setSel(scin().getPosFromLine(7) + scin().getLineTextLen(7) - 2, 0);
  QTest::keyClick(keys(), Qt::Key_Return);
  ASSERT_TRUE(typeForList("Form1.").has_value());
  QListWidget* list = nullptr;
  waitFor([&] {
    for (QListWidget* l : scin().hWndSCI()->findChildren<QListWidget*>())
      if (l->isVisible()) list = l;
    return list != nullptr;
  }, 2000);
  ASSERT_NE(list, nullptr) << scin().hWndSCI()->findChildren<QListWidget*>().size();
  EXPECT_EQ(list->font().family().toStdString(), "Arial");
}

// The members a control offers after its name and a dot are the language's: its own properties and
// procedures, nothing of Java's (also where its class overrides Java's, as addNotify or setText) or of the
// runtime's that its class has for its own use.
TEST_F(CodeViewWalkthrough, aControlsMemberListOffersItsOwnMembersAndNoneOfJava) {
  openFormProject("Public Sub Command1_Click()\r\nEnd Sub\r\n", "", kModule);
  showAtTheEnd(file("Form1"));
  scin().setSel(scin().getPosFromLine(1), 0);
  QTest::keyClick(keys(), Qt::Key_Return);
  QTest::keyClick(keys(), Qt::Key_Up);
  struct Case {
    const char* typed;
    std::vector<const char*> own;
  } cases[] = {
      {"Command1.", {"BackColor?1", "Caption?1", "Default?1", "Enabled?1", "Move?2", "SetFocus?2"}},
      {"Text1.", {"Text?1", "Locked?1", "SetFocus?2"}},
      {"Label1.", {"Caption?1", "Visible?1", "Move?2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> list = typeForList(c.typed);
    ASSERT_TRUE(list.has_value());
    for (const char* own : c.own) EXPECT_TRUE(listHas(*list, own)) << own << " in " << *list;
    for (const char* java : {"addNotify?2", "setText?2", "setFont?2", "setBackground?2", "reshape?2",
                             "changedUpdate?2", "insertUpdate?2", "removeUpdate?2", "actionPerformed?2", "class?1",
                             "zantroBind?2", "zantroName?2"})
      EXPECT_FALSE(listHas(*list, java)) << java << " in " << *list;
    // The line is typed anew for the next control.
    QTest::keyClick(keys(), Qt::Key_Escape);
    QTest::keyClick(keys(), Qt::Key_Home);
    QTest::keyClick(keys(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(keys(), Qt::Key_Delete);
  }
}

// Return typed into the member list that "c." opened, its first member marked, takes that member (and then
// breaks the line, as Return on a chosen member does).
TEST_F(CodeViewWalkthrough, returnIntoTheMemberListOpenedByTheDotTakesTheMarkedMember) {
  openFormProject("Public Sub Command1_Click()\r\n   Dim c As New C\r\nEnd Sub\r\n",
                  "Public Count As Long\r\nPublic Sub Bump()\r\nEnd Sub\r\n", kModule);
  showAtTheEnd(file("Form1"));
  scin().setSel(scin().getPosFromLine(2), 0);
  QTest::keyClick(keys(), Qt::Key_Return);
  QTest::keyClick(keys(), Qt::Key_Up);
  QTest::keyClicks(keys(), "   ");
  const std::optional<std::string> list = typeForList("c.");
  ASSERT_TRUE(list.has_value());
  ASSERT_TRUE(listHas(*list, "Bump?2")) << *list;
  // The member the list marks as it opens, as the user sees it.
  QString marked;
  ASSERT_TRUE(waitFor([&] {
    for (QListWidget* shown : scin().findChildren<QListWidget*>())
      if (shown->isVisible() && shown->currentItem()) marked = shown->currentItem()->text();
    return !marked.isEmpty();
  }, 3000));
  const int line = scin().getCurrentLine();
  QTest::keyClick(keys(), Qt::Key_Return);
  EXPECT_FALSE(scin().isAutolistActive());
  EXPECT_EQ(scin().getLineText(line).toStdString(), "   c." + marked.toStdString() + "\r\n");
  EXPECT_EQ(scin().getCurrentLine(), line + 1);
}

// Add › Add File with a source file from elsewhere: the code view shows the added file, and so do the
// project tree (its entry selected) and the property grid.
TEST_F(CodeViewWalkthrough, afterAddFileTheTreeAndTheGridShowTheFileTheCodeViewShows) {
  openFormProject("", "", "Public Sub main(ByJava args() As String)\r\nEnd Sub\r\n");
  show(file("Module1"));
  const fs::path extra = folder_ / "elsewhere" / "Extra.jsrc";
  writeFile(extra, sourceXml("Extra", "Class", "Public Function Six() As Long\r\n   Six = 6\r\nEnd Function\r\n"));
  window_->fileHook = [&](const std::string&, const std::string&, bool) { return std::optional<std::string>(extra.string()); };
  window_->explorer()->action(ide::EXP_ADD_FILE)->trigger();
  jSourceFile* added = file("Extra");
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == added; }, 2000));
  EXPECT_NE(scin().getText().toStdString().find("Six = 6"), std::string::npos);
  QTreeWidgetItem* current = window_->explorer()->tree()->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0).toStdString(), "Extra");
  EXPECT_EQ(window_->designer().propertiesSourceFile(), added);
}

}  // namespace
}  // namespace zantro::editor::test
