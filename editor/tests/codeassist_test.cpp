// What code assistance offers on a form project: the member lists of controls, project classes and
// class-path classes, the call tips of constructors, events and framework procedures, the procedure
// bar's events of a control, and the hover value that goes when the program runs on.
#include <QTest>

#include <algorithm>

#include "compiler/driver/codeassist.h"
#include "compiler/driver/compiler.h"
#include "editor/tests/codeview_fixture.h"
#include "ide/window/commandtable.h"

namespace zantro::editor::test {
namespace {

// Form1's click procedure has an empty line 1; the class C has a property, a constructor, an event,
// a procedure whose empty line 17 lies above a later call and a function returning its object; the
// module has a field with an initialiser that calls, and its main an empty line 5 above a later call.
constexpr const char* kForm = "Private Sub Command1_Click()\r\n   \r\nEnd Sub\r\n";
constexpr const char* kClass =
    "Public Event Done(ByVal code As Integer)\r\n"                        // 0
    "Private mTitle As String\r\n"                                       // 1
    "\r\n"                                                               // 2
    "Public Sub C(ByVal start As Integer)\r\n"                            // 3
    "End Sub\r\n"                                                        // 4
    "\r\n"                                                               // 5
    "Public Property Get Title() As String\r\n"                           // 6
    "   Title = mTitle\r\n"                                              // 7
    "End Property\r\n"                                                   // 8
    "\r\n"                                                               // 9
    "Public Property Let Title(ByVal v As String)\r\n"                    // 10
    "   mTitle = v\r\n"                                                  // 11
    "End Property\r\n"                                                   // 12
    "\r\n"                                                               // 13
    "Public Sub Helper(ByVal first As Integer, ByVal second As String)\r\n"  // 14
    "End Sub\r\n"                                                        // 15
    "Public Sub Fire()\r\n"                                              // 16
    "   \r\n"                                                            // 17
    "   Helper(1, \"x\")\r\n"                                            // 18
    "End Sub\r\n"                                                        // 19
    "Public Function GetSelf() As C\r\n"                                 // 20
    "   GetSelf = Me\r\n"                                                // 21
    "End Function\r\n";
constexpr const char* kModule =
    "Import java#lang#Thread\r\n"                                         // 0
    "Private doubled As Integer = Twice(2)\r\n"                           // 1
    "Public Sub Work(ByVal count As Integer, ByVal label As String)\r\n"  // 2
    "End Sub\r\n"                                                        // 3
    "Public Sub main()\r\n"                                              // 4
    "   \r\n"                                                            // 5
    "   Work(1, \"x\")\r\n"                                              // 6
    "End Sub\r\n"                                                        // 7
    "Public Function Twice(ByVal n As Integer) As Integer\r\n"           // 8
    "   Twice = 2 * n\r\n"                                               // 9
    "End Function\r\n";

class CodeAssistTest : public CodeViewTest {
 protected:
  void SetUp() override {
    CodeViewTest::SetUp();
    openFormProject(kForm, kClass, kModule);
  }
};

TEST_F(CodeAssistTest, memberListsOfControlsAndClassesOfferWholePropertyNames) {
  struct Case {
    const char* file;
    int line;
    const char* text;  // the line, the list opens at its final "."
    std::vector<const char*> present;
  } cases[] = {
      {"Form1", 1, "   Label1", {"Caption?1", "BackColor?1", "Enabled?1", "Visible?1"}},
      {"Form1", 1, "   Text1", {"Text?1", "Locked?1", "SelStart?1", "Enabled?1"}},
      {"Module1", 5, "   Dim c As C\r\n   c", {"Title?1", "Helper?2"}},
      {"Module1", 5, "   Dim t As Thread\r\n   t", {"getName?2", "getPriority?2", "isAlive?2"}},
      // The class of what a call returns, of a cast and of a class literal.
      {"Module1", 5, "   Dim c As New C\r\n   c.GetSelf()", {"Title?1", "Helper?2"}},
      {"Module1", 5, "   Dim o As Object\r\n   cast(o, C)", {"Title?1", "Helper?2"}},
      {"Module1", 5, "   Dim k = String.Class", {"getName?2", "getSimpleName?2"}},
      // A class name before the dot: its members, whether from the class path or the project.
      {"Module1", 5, "   Dim k\r\n   k = String", {"valueOf?2", "format?2"}},
      {"Module1", 5, "   Dim k\r\n   k = C", {"Title?1", "Helper?2"}},
      // A call whose arguments fit no overload, where only one overload returns an object.
      {"Module1", 5, "   Dim c As New C\r\n   c.GetSelf(5)", {"Title?1", "Helper?2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    show(file(c.file));
    const QString original = scin().getText();
    setLine(c.line, c.text);
    const std::optional<std::string> list = typeForList(".");
    ASSERT_TRUE(list.has_value());
    for (const char* item : c.present) EXPECT_TRUE(listHas(*list, item)) << item << " in " << *list;
    // No name of the list lost its first letter.
    for (const char* cut : {"aption?", "ackColor?", "nabled?", "ext?", "itle?"}) EXPECT_FALSE(listHas(*list, cut)) << cut;
    scin().SendMsg(QsciScintillaBase::SCI_AUTOCCANCEL, 0, 0);
    scin().setText(original);
    code_->syncText();
  }
}

TEST_F(CodeAssistTest, choosingAPropertyFromTheListInsertsItsWholeName) {
  show(file("Form1"));
  setLine(1, "   Label1");
  ASSERT_TRUE(typeForList(".").has_value());
  ASSERT_TRUE(waitFor([&] { return scin().isAutolistActive(); }, 2000));
  typeText("Capt");
  QTest::qWait(60);
  QTest::keyClick(scin().hWndSCI()->viewport(), Qt::Key_Tab);
  EXPECT_EQ(scin().getLineText(1).toStdString(), "   Label1.Caption\r\n");
}

TEST_F(CodeAssistTest, theTipOfAConstructorOrEventCallIsItsOwnNotThatOfALaterCall) {
  struct Case {
    const char* file;
    int line;
    const char* before;  // the line, then typed
    const char* typed;
    const char* shown;  // part of the tip
    const char* wrong;  // the later call's parameter, never shown
  } cases[] = {
      {"Module1", 5, "   Dim c As C\r\n   Set c = ", "New C(", "start As Integer", "count As Integer"},
      {"C", 17, "   ", "RaiseEvent Done(", "code As Integer", "first As Integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    show(file(c.file));
    const QString original = scin().getText();
    setLine(c.line, c.before);
    const std::string tip = typeForTip(c.typed);
    EXPECT_NE(tip.find(c.shown), std::string::npos) << tip;
    EXPECT_EQ(tip.find(c.wrong), std::string::npos) << tip;
    scin().SendMsg(QsciScintillaBase::SCI_CALLTIPCANCEL, 0, 0);
    scin().setText(original);
    code_->syncText();
  }
}

TEST_F(CodeAssistTest, theTipOfAFrameworkProcedureNamesItsParameters) {
  show(file("Module1"));
  setLine(5, "   ");
  const std::string tip = typeForTip("MsgBox(");
  EXPECT_NE(tip.find("Prompt As "), std::string::npos) << tip;
  EXPECT_EQ(tip.find("arg0"), std::string::npos) << tip;
  bool threeNamed = false;
  for (const QString& page : code_->lastTipPages())
    threeNamed |= page.contains("#Prompt As Object#, #Buttons As Integer#, #Title As String#");
  EXPECT_TRUE(threeNamed) << code_->lastTipPages().join(" | ").toStdString();
}

TEST_F(CodeAssistTest, theProcedureBarListsTheChangeEventOfATextBox) {
  struct Case { const char* file; const char* object; } cases[] = {
      {"Form1", "Text1"},  // a designed text box
      {"C", "box"},        // one declared WithEvents in a class
  };
  show(file("C"));
  setLine(2, "Private WithEvents box As TextBox");
  theCompiler().PreCompile(false, 0, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    show(file(c.file));
    code_->refreshCodeEditCombo();
    CodeEditCombo& bar = code_->objectBar();
    QTest::qWait(80);
    const int object = bar.objects()->findText(c.object);
    ASSERT_GE(object, 0);
    bar.objects()->setCurrentIndex(object);
    QApplication::processEvents();
    QStringList events;
    for (int i = 0; i < bar.methods()->count(); ++i) events << bar.methods()->itemText(i);
    EXPECT_TRUE(events.contains("Change()")) << events.join(", ").toStdString();
    EXPECT_TRUE(events.contains("KeyPress(KeyAscii As Integer)")) << events.join(", ").toStdString();
  }
}

TEST_F(CodeAssistTest, goToDefinitionWorksOnAModuleLevelDeclarationLine) {
  show(file("Module1"));
  scin().setSel(scin().getPosFromLine(1) + 31, 0);  // inside "Twice" of the initialiser
  window_->execute(ide::CMD_DEFINITION);
  ASSERT_TRUE(waitFor([&] { return scin().getCurrentLine() == 8; }, 3000)) << scin().getCurrentLine();
  EXPECT_EQ(code_->currentSourceFile(), file("Module1"));
}

TEST_F(CodeAssistTest, theNameOnADeclarationLineIsTheVariableDeclaredThere) {
  struct Case {
    const char* file;
    const char* text;   // the file's text
    const char* name;   // the caret stands on its first letter
    JVariableTypes type;
  } cases[] = {
      {"Module1", kModule, "doubled", JInteger},  // a module-level line with an initialiser that calls
      {"C", kClass, "mTitle", JString},           // a class's field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.text;
    const size_t at = text.find(c.name);
    ASSERT_NE(at, std::string::npos);
    const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    const FoundVariable found = getVariableFromChar(*file(c.file), static_cast<int32_t>(at), line, 1);
    ASSERT_TRUE(found.var);
    EXPECT_EQ(found.var->CPName(), c.name);
    EXPECT_EQ(found.var->Typ(), c.type);
    EXPECT_EQ(found.var->SourceOffset, static_cast<int32_t>(at));
  }
}

// A debugger stopped in the program, answering every name with one value.
class StoppedDebugger : public NoDebugger {
 public:
  bool isConnected() override { return true; }
  int jvmState() override { return state; }
  std::optional<std::string> valueOf(const std::string& expression) override { return expression + " = 5"; }
  int state = ide::VMSuspend;
};

TEST_F(CodeAssistTest, aHoverValueGoesWhenTheProgramRunsOnOrEnds) {
  show(file("Module1"));
  StoppedDebugger debugger;
  code_->setDebugger(&debugger);
  const int word = scin().getPosFromLine(6) + 4;  // inside "Work"
  for (bool ended : {false, true}) {
    SCOPED_TRACE(ended);
    debugger.state = ide::VMSuspend;
    code_->setCurrentDebugLine(7);
    Q_EMIT scin().DWellEvent(true, word);
    ASSERT_TRUE(scin().isTooltipActive());
    // Continue (or End): the debugger takes the debug line away; the mouse has not moved.
    debugger.state = ended ? 0 : 2;
    code_->setCurrentDebugLine(-1);
    EXPECT_FALSE(scin().isTooltipActive());
  }
  code_->setDebugger(nullptr);
}

}  // namespace
}  // namespace zantro::editor::test
