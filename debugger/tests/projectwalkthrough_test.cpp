// The project pane, code assistance and the Visual Basic 6 import as a user meets them in the real main
// window, on a windowed project of two forms, a class that raises an event and a module: the Delete key
// acts on the tree whichever view a click in it opened, the member list of a variable of the program's
// own class lists that class's members, the designer button follows the file selected in the tree, also
// after runs; an imported project's report shows in a box that fits the screen and lies beside the
// project as a text file.
#include <map>

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QFileDialog>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "debugger/tests/debugger_views.h"
#include "debugger/tests/virtual_display.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "editor/objectbar.h"
#include "editor/scinheader.h"
#include "ide/window/commandtable.h"
#include "designer/guimaster.h"
#include "designer/views/designerhost.h"
#include "designer/views/propertygrid.h"
#include "designer/views/surface.h"
#include "designer/views/toolbox.h"
#include "ide/window/designerview.h"
#include "ide/window/dialogs.h"
#include "ide/window/explorer.h"
#include "ide/window/outputpane.h"
#include "ide/window/tests/gui_fixture.h"

namespace zantro::debugger {
namespace {

using editorcontrol::Scin;
using ide::test::readFile;
using ide::test::waitFor;
using ide::test::writeFile;
namespace fs = std::filesystem;

const char* kModule =
    "Public Form1 As New Form1\r\n"
    "\r\n"
    "Public Sub main(ByJava args() As String)\r\n"
    "   Form1.SetDefaultClose()\r\n"
    "   Form1.Show()\r\n"
    "End Sub\r\n";

const char* kCounter =
    "Public Event Tick(ByVal n As Long)\r\n"
    "Public Count As Long\r\n"
    "\r\n"
    "Public Sub Bump()\r\n"
    "   Count = Count + 1\r\n"
    "   RaiseEvent Tick(Count)\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Function Twice(ByVal n As Long) As Long\r\n"
    "   Twice = 2 * n\r\n"
    "End Function\r\n";

// The button bumps the counter, whose event the form shows and prints.
const char* kForm1 =
    "Private WithEvents counter As Counter\r\n"      // 1
    "\r\n"                                           // 2
    "Private Sub Form_Load()\r\n"                    // 3
    "   Set counter = New Counter\r\n"               // 4
    "End Sub\r\n"                                    // 5
    "\r\n"                                           // 6
    "Private Sub Command1_Click()\r\n"               // 7
    "   counter.Bump()\r\n"                          // 8
    "End Sub\r\n"                                    // 9
    "\r\n"                                           // 10
    "Private Sub counter_Tick(ByVal n As Long)\r\n"  // 11
    "   Label1.Caption = \"Count \" & n\r\n"         // 12
    "   System.out.println(\"count=\" & n)\r\n"      // 13
    "End Sub\r\n";                                   // 14
constexpr int kBumpLine = 8;

const char* kForm2 =
    "Private Sub Command1_Click()\r\n"
    "   Me.Hide()\r\n"
    "End Sub\r\n";

std::string param(const std::string& name, const std::string& value) {
  return "<Param Name=\"" + name + "\" Value=\"" + value + "\"/>";
}

std::string control(const std::string& type, const std::string& name, const std::string& extra, int top) {
  return "<Object Type=\"" + type + "\">" + param("(Name)", name) + extra + param("Width", "120") +
         param("Height", "24") + param("Top", std::to_string(top)) + param("Left", "10") + "</Object>";
}

std::string designed(const std::string& name, const std::string& code, const std::string& controls,
                     const std::string& width = "320") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" + code + "]]></Source>" +
         param("(Name)", name) + param("(SuperClass)", "VB/Form") + param("(NameSpace)", "") +
         param("(Type)", "Form") + param("(Access)", "Public") + param("Caption", name) + param("Index", "") +
         param("Width", width) + param("Height", "240") + param("Top", "0") + param("Left", "0") + controls +
         "</SourceFile>\n";
}

class ProjectWalkthrough : public test::DebuggerWindowTest {
 protected:
  void writeProject(const fs::path& dir) {
    writeFile(dir / "Walk.zan",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + param("(Name)", "Walk") +
                  param("Startup", "Window") + param("Compile", "Debug") +
                  param("JVM Options", "-Dzantro.test.click=Command1") +
                  "<File Name=\"Module1.jsrc\"/><File Name=\"Form1.jsrc\"/><File Name=\"Form2.jsrc\"/>"
                  "<File Name=\"Counter.jsrc\"/></Project>\n");
    writeFile(dir / "Module1.jsrc", ide::test::sourceXml("Module1", "Module", kModule));
    writeFile(dir / "Counter.jsrc", ide::test::sourceXml("Counter", "Class", kCounter));
    writeFile(dir / "Form1.jsrc", designed("Form1", kForm1,
                                           control("VB/Label", "Label1", param("Caption", "Count"), 10) +
                                               control("VB/CommandButton", "Command1", param("Caption", "Bump"), 40)));
    writeFile(dir / "Form2.jsrc", designed("Form2", kForm2,
                                           control("VB/CommandButton", "Command1", param("Caption", "OK"), 10)));
  }

  QTreeWidget* tree() { return window_->explorer()->tree(); }
  QTreeWidgetItem* item(const std::string& text) {
    auto found = tree()->findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  // One click with the mouse on the entry of the tree, as a user selects a file.
  void click(const std::string& text) {
    QTreeWidgetItem* entry = item(text);
    ASSERT_TRUE(entry) << text;
    tree()->scrollToItem(entry);
    const QPoint at = tree()->visualItemRect(entry).center();
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitFor([&] { return tree()->currentItem() == entry; }, 3000)) << text;
  }
  // Runs the step; the modal box it shows is answered with a mouse click on the button of that caption.
  // Says what the box said ("" when none showed).
  template <typename Step>
  std::string answerTheBox(const QString& button, Step step) {
    std::string said;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      for (QLabel* label : modal->findChildren<QLabel*>()) said += label->text().toStdString();
      for (QPushButton* b : modal->findChildren<QPushButton*>()) {
        if (b->text().remove('&') != button) continue;
        reader.stop();
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    });
    reader.start(20);
    step();
    reader.stop();
    return said;
  }
  // A key as the user presses it: it goes where the keyboard focus is.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
    QTest::keyClick(target, Qt::Key(key), modifiers);
  }
  Scin& scin() { return code_->scintilla(); }
  QAction* designButton() { return window_->explorer()->action(ide::EXP_DESIGN_VIEW); }
};

// With one file's code shown, a click on another file in the tree shows that file's code, and Delete then
// asks whether to remove the file, as the menu's Delete does: it deletes nothing in the code shown. So it
// does after a click that shows a form in the designer. On a group (Forms) it says why it removes nothing.
TEST_F(ProjectWalkthrough, theDeleteKeyAfterAClickInTheTreeActsOnTheTreeWhicheverViewTheClickOpened) {
  const fs::path dir = folder_ / "walk";
  writeProject(dir);
  ASSERT_TRUE(openProject(dir / "Walk.zan"));
  jSourceFile* counter = getProject()->getSourceFile("Counter");
  jSourceFile* module = getProject()->getSourceFile("Module1");
  jSourceFile* form2 = getProject()->getSourceFile("Form2");
  ASSERT_TRUE(counter && module && form2);
  int asked = 0;
  window_->removeHook = [&](bool) {
    ++asked;
    return int(ide::RemovePrompt::CANCEL);
  };

  // Module1's code is shown; one click on Counter shows Counter's code.
  click("Module1");
  window_->explorer()->action(ide::EXP_CODE_VIEW)->trigger();
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == module && code_->isVisible(); }, 3000));
  const std::string counterText = counter->Source;
  click("Counter");
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == counter && code_->isVisible(); }, 3000));
  press(Qt::Key_Delete);
  EXPECT_EQ(asked, 1) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  QTest::qWait(50);
  code_->syncText();
  EXPECT_EQ(counter->Source, counterText);
  EXPECT_FALSE(counter->InternalChanged());
  EXPECT_TRUE(getProject()->getSourceFile("Counter"));

  // A click on a form whose last view was the designer: Delete asks again.
  form2->LastViewMode = EDITMODE_OBJECTS;
  click("Form2");
  ASSERT_TRUE(waitFor([&] { return window_->CurrentEditMode() == EDITMODE_OBJECTS; }, 3000));
  press(Qt::Key_Delete);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(getProject()->getSourceFile("Form2"));

  // Back to the code, and Yes: the file leaves the project; its code is as it was.
  window_->removeHook = [&](bool) {
    ++asked;
    return int(ide::RemovePrompt::YES);
  };
  click("Counter");
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == counter; }, 3000));
  press(Qt::Key_Delete);
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(getProject()->getSourceFile("Counter"));
  EXPECT_EQ(module->Source, std::string(kModule));

  // A group is no file: Delete says so, and asks nothing.
  messages_.clear();
  click("Forms");
  press(Qt::Key_Delete);
  EXPECT_EQ(asked, 3);
  ASSERT_EQ(messages_.size(), 1u) << story();
  EXPECT_NE(messages_[0].find("Forms"), std::string::npos) << messages_[0];
  EXPECT_TRUE(getProject()->getSourceFile("Form1"));
  EXPECT_TRUE(getProject()->getSourceFile("Form2"));
}

// With one file's code taking the keys, a single mouse click on another file in the tree shows that
// file's code and leaves the keys in the tree, also once the view has settled: Delete shows the question
// whether to remove the file, and no byte of any source changes, neither in the views nor, after
// Ctrl+S, on the disk. So for a module, a class and a form.
TEST_F(ProjectWalkthrough, aSingleClickOnAFileThenDeleteAsksToRemoveItAndChangesNoSource) {
  const fs::path dir = folder_ / "walk";
  writeProject(dir);
  ASSERT_TRUE(openProject(dir / "Walk.zan"));
  const char* names[] = {"Module1", "Form1", "Form2", "Counter"};
  std::map<std::string, std::string> onDisk, inViews;
  for (const char* name : names) {
    onDisk[name] = readFile(dir / (std::string(name) + ".jsrc"));
    inViews[name] = getProject()->getSourceFile(name)->Source;
  }
  struct Case {
    const char* typedIn;
    const char* clicked;
  };
  for (const Case& c : {Case{"Form1", "Module1"}, Case{"Module1", "Counter"}, Case{"Counter", "Form1"}}) {
    SCOPED_TRACE(c.clicked);
    jSourceFile* typedIn = getProject()->getSourceFile(c.typedIn);
    jSourceFile* clicked = getProject()->getSourceFile(c.clicked);
    ASSERT_TRUE(typedIn && clicked);
    typedIn->LastViewMode = EDITMODE_TEXT;
    clicked->LastViewMode = EDITMODE_TEXT;
    // The file's code shown with a click in the tree, and a click into the code, where the user types.
    click(c.typedIn);
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == typedIn && code_->isVisible(); }, 3000));
    QWidget* page = scin().hWndSCI()->viewport();
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, 5));
    ASSERT_TRUE(waitFor([&] { return scin().isAncestorOf(QApplication::focusWidget()); }, 3000));
    const QPoint at = tree()->visualItemRect(item(c.clicked)).center();
    QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, at);
    // The clicked file's code is shown with its procedure list filled.
    ASSERT_TRUE(waitFor([&] {
      return code_->currentSourceFile() == clicked && code_->isVisible() &&
             code_->objectBar().methods()->currentIndex() >= 0;
    }, 3000));
    const std::string asked =
        answerTheBox("Cancel", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete); });
    EXPECT_NE(asked.find("remove this file"), std::string::npos)
        << "no question; the keys were in "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no widget");
    EXPECT_TRUE(getProject()->getSourceFile(c.clicked));
    code_->syncText();
    for (const char* name : names) EXPECT_EQ(getProject()->getSourceFile(name)->Source, inViews[name]) << name;
  }
  press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return !getProject()->isChanged(); }, 5000)) << story();
  for (const char* name : names) EXPECT_EQ(readFile(dir / (std::string(name) + ".jsrc")), onDisk[name]) << name;
}

// After the dot of a variable of the program's own class the list offers that class's members, not those
// every Java object has.
TEST_F(ProjectWalkthrough, theMemberListOfAVariableOfTheProgramsOwnClassListsThatClassesMembers) {
  const fs::path dir = folder_ / "walk";
  writeProject(dir);
  ASSERT_TRUE(openProject(dir / "Walk.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  ASSERT_TRUE(form);
  click("Form1");
  window_->explorer()->action(ide::EXP_CODE_VIEW)->trigger();
  ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == form && code_->isVisible(); }, 3000));
  // A new line after the counter's call, typed as a user types it.
  scin().gotoLine(kBumpLine - 1);
  scin().setFocus();
  ASSERT_TRUE(waitFor([&] { return scin().hasFocus() || scin().isAncestorOf(QApplication::focusWidget()); }, 3000));
  press(Qt::Key_End);
  press(Qt::Key_Return);
  std::optional<std::string> shown;
  QObject::connect(code_.get(), &editor::CodeEdit::listShown, [&](const QString& list) { shown = list.toStdString(); });
  const auto typed = [&](const QString& text) {
    for (QChar c : text) {
      QTest::keyClicks(QApplication::focusWidget(), QString(c));
      QTest::qWait(5);
    }
  };
  // The form's WithEvents variable, and a local variable of the class.
  for (const char* variable : {"counter", "other"}) {
    SCOPED_TRACE(variable);
    if (std::string(variable) == "other") {
      typed("Dim other As New Counter");
      press(Qt::Key_Return);
    }
    shown.reset();
    typed(QString(variable) + ".");
    ASSERT_TRUE(waitFor([&] { return shown.has_value(); }, 5000)) << form->Source;
    const std::string list = " " + *shown + " ";
    for (const char* own : {"Bump?2", "Twice?2", "Count?1"}) {
      EXPECT_NE(list.find(std::string(" ") + own + " "), std::string::npos) << own << " in" << list;
    }
    for (const char* object : {"class", "equals", "getClass", "hashCode", "notify", "notifyAll", "toString", "wait",
                               "setOwner"}) {
      EXPECT_EQ(list.find(std::string(" ") + object + "?"), std::string::npos) << object << " in" << list;
    }
    press(Qt::Key_Escape);
    press(Qt::Key_Return);
  }
}

// The designer button follows the file selected in the tree: greyed for a class, enabled for a form, also
// after the program ran, and when a file is shown while a click in the tree is still being handled (a
// stop of the program that comes meanwhile): the tree, the view and the button then show that file.
TEST_F(ProjectWalkthrough, theDesignerButtonFollowsTheSelectedFileAlsoAfterRuns) {
  if (!fs::exists(ZANTRO_PROGRAM_DIR "/Zantro.jar")) GTEST_SKIP() << "the framework is not built";
  VirtualDisplay display;
  if (!display.start()) GTEST_SKIP() << "no virtual display (Xvfb)";
  const fs::path dir = folder_ / "walk";
  writeProject(dir);
  ASSERT_TRUE(openProject(dir / "Walk.zan"));
  jSourceFile* form = getProject()->getSourceFile("Form1");
  jSourceFile* counter = getProject()->getSourceFile("Counter");
  ASSERT_TRUE(form && counter);
  click("Counter");
  EXPECT_FALSE(designButton()->isEnabled());
  click("Form1");
  EXPECT_TRUE(designButton()->isEnabled());
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    console_.clear();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return console_.find("count=1") != std::string::npos; })) << story();
    window_->execute(ide::CMD_CANCEL);
    ASSERT_TRUE(waitFor([&] { return window_->runState() == 0 && !debugger_->isConnected(); })) << story();
    ASSERT_TRUE(tree()->currentItem());
    EXPECT_EQ(tree()->currentItem()->text(0).toStdString(), "Form1");
    EXPECT_TRUE(designButton()->isEnabled()) << story();
  }

  form->LastViewMode = EDITMODE_TEXT;
  bool stopComes = true;
  auto meanwhile = QObject::connect(window_->explorer(), &ide::ProjectExplorer::changeSourceFile, [&](jSourceFile* f) {
    if (!stopComes || f != counter) return;
    stopComes = false;
    window_->showSourceFile(form);
  });
  QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item("Counter")).center());
  QObject::disconnect(meanwhile);
  EXPECT_FALSE(stopComes);
  ASSERT_TRUE(tree()->currentItem());
  EXPECT_EQ(tree()->currentItem()->text(0).toStdString(), "Form1");
  EXPECT_TRUE(waitFor([&] { return code_->currentSourceFile() == form; }, 3000));
  EXPECT_TRUE(designButton()->isEnabled());
  window_->explorer()->action(ide::EXP_DESIGN_VIEW)->trigger();
  EXPECT_EQ(window_->CurrentEditMode(), EDITMODE_OBJECTS);
  click("Counter");
  EXPECT_FALSE(designButton()->isEnabled());
}

// A Visual Basic 6 project whose report is longer than the screen is tall, opened with Ctrl+O: the report
// shows in a box no taller than the screen whose text scrolls, its OK button within the screen, and the
// same report lies beside the project as a text file. (A picture of the box is kept in the build folder.)
TEST_F(ProjectWalkthrough, anImportReportLongerThanTheScreenShowsInAScrollingBoxAndLiesBesideTheProject) {
  const fs::path vb = folder_ / "vb";
  std::string form = "VERSION 5.00\r\nBegin VB.Form frmMain\r\n   Caption = \"Main\"\r\nEnd\r\n"
                     "Attribute VB_Name = \"frmMain\"\r\nOption Explicit\r\n";
  for (int i = 1; i <= 80; ++i) {
    form += "Private Sub Work" + std::to_string(i) + "()\r\n   Debug.Print Screen.Width\r\n   End\r\nEnd Sub\r\n";
  }
  writeFile(vb / "Main.frm", form);
  writeFile(vb / "Big.vbp", "Type=Exe\r\nForm=Main.frm\r\nStartup=\"frmMain\"\r\nName=\"Big\"\r\n");
  window_->dialogHook = [&](QFileDialog&) -> std::optional<std::string> { return (vb / "Big.vbp").string(); };
  window_->messageHook = nullptr;
  QRect box, screen, ok;
  bool scrolls = false;
  QString shown;
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != "ScrollingMessageBox" || !modal->isVisible()) return;
    reader.stop();
    box = modal->frameGeometry();
    screen = modal->screen()->availableGeometry();
    auto* text = modal->findChild<QPlainTextEdit*>("MessageText");
    if (text) {
      shown = text->toPlainText();
      scrolls = text->verticalScrollBar()->maximum() > 0;
    }
    QPushButton* button = nullptr;
    for (QPushButton* b : modal->findChildren<QPushButton*>()) {
      if (b->text().remove('&') == "OK") button = b;
    }
    modal->grab().save(QString::fromStdString((fs::path(ZANTRO_BINARY_DIR) / "import-report-box.png").string()));
    if (!button) return;
    ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    QTest::mouseClick(button, Qt::LeftButton);
  });
  reader.start(20);
  press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return isProjectLoaded() && getProject()->getSourceFile("frmMain"); }, 60000));
  reader.stop();
  ASSERT_FALSE(box.isEmpty()) << "no scrolling box was shown";
  EXPECT_TRUE(screen.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " on "
                                    << screen.width() << "x" << screen.height();
  EXPECT_TRUE(screen.contains(ok)) << ok.y();
  EXPECT_TRUE(scrolls);
  // Every refused line is in the box, the last one too.
  EXPECT_EQ(shown.count("the build refuses it: End is a statement"), 80) << shown.toStdString();
  EXPECT_TRUE(shown.contains("The variable 'Screen' is not declared."));
  const std::string written = readFile(vb / "Big.import.txt");
  EXPECT_NE(written.find("frmMain (line 321, Main.frm line 325): the build refuses it: End is a statement"), std::string::npos)
      << written;
  EXPECT_NE(shown.toStdString().find("This report is also in \"" + (vb / "Big.import.txt").string() + "\"."),
            std::string::npos);
}

// A form file whose property values are no values (a width "abc", a Visible "Perhaps", a colour "zzz"):
// opening the project names each (file, property, value); an edit of the form and Ctrl+S keep them as
// they were written, and Start refuses to build, naming them, instead of running with values of its own.
// A check box's or a scroll bar's Value as the designer writes it (0) or once wrote it (False, True) is
// named by none.
TEST_F(ProjectWalkthrough, propertyValuesThatAreNoValuesAreNamedAtOpenAndAtBuildAndKeptBySave) {
  const fs::path dir = folder_ / "walk";
  writeProject(dir);
  std::string form2 = designed("Form2", kForm2,
                               control("VB/CommandButton", "Command1",
                                       param("Caption", "OK") + param("Visible", "Perhaps") + param("BackColor", "zzz"),
                                       10) +
                                   control("VB/CheckBox", "Check1", param("Value", "False"), 40) +
                                   control("VB/ScrollBar", "Scroll1", param("Value", "True"), 70) +
                                   control("VB/CheckBox", "Check2", param("Value", "0"), 100),
                               "abc");
  writeFile(dir / "Form2.jsrc", form2);
  messages_.clear();
  ASSERT_TRUE(openProject(dir / "Walk.zan"));
  std::string said;
  for (const std::string& m : messages_) said += m + "\n";
  for (const char* named : {"Form2.jsrc", "Form2.Width", "\"abc\"", "Command1.Visible", "\"Perhaps\"",
                            "Command1.BackColor", "\"zzz\""}) {
    EXPECT_NE(said.find(named), std::string::npos) << named << " in " << said;
  }
  for (const char* taken : {"Check1", "Scroll1", "Check2"}) EXPECT_EQ(said.find(taken), std::string::npos) << said;

  // The form shown in the designer, its caption edited in the grid, then Ctrl+S: the values stay as written.
  jSourceFile* form = getProject()->getSourceFile("Form2");
  ASSERT_TRUE(form);
  form->LastViewMode = EDITMODE_OBJECTS;
  click("Form2");
  ASSERT_TRUE(waitFor([&] { return window_->CurrentEditMode() == EDITMODE_OBJECTS; }, 3000));
  // The button selected with a click on the surface, so that the grid shows it.
  auto* designer = static_cast<ide::DesignerView&>(window_->designer()).host();
  ASSERT_TRUE(designer && designer->globalGUIMaster());
  cGUIObject* button = nullptr;
  for (const auto& o : designer->globalGUIMaster()->getAllObjects()) {
    if (o->Name() == "Command1") button = o.get();
  }
  ASSERT_TRUE(button);
  QTest::mouseClick(designer->getGUI(), Qt::LeftButton, {}, QPoint(button->X1() + 6, button->Y1() + 6));
  QApplication::processEvents();
  form->getProperties().setValue("Caption", "Second");
  ASSERT_TRUE(form->InternalChanged());
  press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(waitFor([&] { return !getProject()->isChanged(); }, 5000)) << story();
  const std::string saved = readFile(dir / "Form2.jsrc");
  EXPECT_NE(saved.find("Value=\"Second\""), std::string::npos) << saved;
  for (const char* kept : {"<Param Name=\"Width\" Value=\"abc\" />", "<Param Name=\"Visible\" Value=\"Perhaps\" />",
                           "<Param Name=\"BackColor\" Value=\"zzz\" />"}) {
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in " << saved;
  }

  // Start builds nothing: it names the first value, file and property.
  messages_.clear();
  press(Qt::Key_F5);
  ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 20000)) << story();
  EXPECT_NE(messages_[0].find("Form2.jsrc"), std::string::npos) << messages_[0];
  EXPECT_NE(messages_[0].find("\"abc\""), std::string::npos) << messages_[0];
  EXPECT_EQ(window_->runState(), 0);
}

// Start refuses a designed value that is no value of its kind, and shows where to give it one: the form in
// the designer with the object selected and the property marked in the grid, not a line of its code. So
// for a control's property and for the form's own.
TEST_F(ProjectWalkthrough, aDesignedValueTheBuildRefusesIsShownAtItsObjectAndPropertyInTheDesigner) {
  struct Case {
    const char* object;
    const char* property;
    std::string controls;
    std::string width;
  };
  const Case cases[] = {
      {"Command1", "Visible",
       control("VB/Label", "Label1", param("Caption", "Count"), 10) +
           control("VB/CommandButton", "Command1", param("Caption", "OK") + param("Visible", "Perhaps"), 40),
       "320"},
      {"Form2", "Width", control("VB/CommandButton", "Command1", param("Caption", "OK"), 10), "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    const fs::path dir = folder_ / c.property;
    writeProject(dir);
    writeFile(dir / "Form2.jsrc", designed("Form2", kForm2, c.controls, c.width));
    ASSERT_TRUE(openProject(dir / "Walk.zan"));
    jSourceFile* form = getProject()->getSourceFile("Form2");
    ASSERT_TRUE(form);
    // The form's code is shown, its caret on the first line.
    form->LastViewMode = EDITMODE_TEXT;
    click("Form2");
    ASSERT_TRUE(waitFor([&] { return code_->currentSourceFile() == form && code_->isVisible(); }, 3000));
    messages_.clear();
    press(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return !messages_.empty(); }, 20000)) << story();
    EXPECT_NE(messages_[0].find(std::string(c.object) + "." + c.property), std::string::npos) << messages_[0];
    ASSERT_TRUE(waitFor([&] { return window_->CurrentEditMode() == EDITMODE_OBJECTS; }, 3000)) << story();
    auto* designer = static_cast<ide::DesignerView&>(window_->designer()).host();
    ASSERT_TRUE(designer && designer->globalGUIMaster());
    EXPECT_EQ(designer->sourceFile(), form);
    EXPECT_TRUE(designer->isVisible());
    std::string selected;
    for (cGUIObject* o : designer->globalGUIMaster()->getSelected()) selected += o->Name() + " ";
    EXPECT_EQ(selected, std::string(c.object) + " ");
    designer::PropertyGrid* grid = designer->propertyGrid();
    EXPECT_TRUE(grid->objectList()->currentText().startsWith(c.object)) << grid->objectList()->currentText().toStdString();
    const QModelIndex marked = grid->view()->currentIndex();
    EXPECT_EQ(grid->captionOf(grid->model()->itemFromIndex(marked)).toStdString(), c.property);
    EXPECT_TRUE(grid->view()->selectionModel()->isRowSelected(marked.row(), marked.parent()));
    closeProject();
  }
}

}  // namespace
}  // namespace zantro::debugger
