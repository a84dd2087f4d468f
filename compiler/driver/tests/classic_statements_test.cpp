// Statements of classic Visual Basic that the language does not have: a program that uses one fails to
// build with a message that names the statement, where it used to hear of an unknown procedure, of a
// missing end of statement or of an Exit that does not fit. A procedure of the program that has the
// name of such a statement is still called.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

class ClassicStatements : public zantro::compilertest::BuildModeTest {
 protected:
  ClassicStatements() : BuildModeTest("zantro-classic-") {}
};

std::string namedStatement(const std::string& statement) {
  return statement + " is a statement of classic Visual Basic that this language does not have.";
}

TEST_F(ClassicStatements, areNamedWhereTheyStandInAProcedure) {
  struct Case {
    const char* line;
    const char* statement;
  } cases[] = {
      {"End", "End"},
      {"If n = 0 Then End", "End"},
      {"Resume", "Resume"},
      {"Resume Next", "Resume Next"},
      {"Resume here", "Resume"},
      {"Error 380", "Error"},
      {"GoSub here", "GoSub"},
      {"Return", "Return"},
      {"On n GoTo here", "On ... GoTo"},
      {"On n GoSub here", "On ... GoSub"},
      {"Open \"f.txt\" For Input As #1", "Open"},
      {"Close #1", "Close"},
      {"Close", "Close"},
      {"Reset", "Reset"},
      {"Print #1, \"x\"", "Print #"},
      {"Write #1, s", "Write #"},
      {"Input #1, s", "Input #"},
      {"Line Input #1, s", "Line Input #"},
      {"Get #1, , s", "Get"},
      {"Put #1, , s", "Put"},
      {"Seek #1, 1", "Seek"},
      {"Lock #1", "Lock"},
      {"Unlock #1", "Unlock"},
      {"Width #1, 80", "Width #"},
      {"LSet s = \"a\"", "LSet"},
      {"RSet s = \"a\"", "RSet"},
      {"Kill \"f.txt\"", "Kill"},
      {"Name \"a\" As \"b\"", "Name"},
      {"MkDir \"d\"", "MkDir"},
      {"RmDir \"d\"", "RmDir"},
      {"ChDir \"d\"", "ChDir"},
      {"ChDrive \"d\"", "ChDrive"},
      {"FileCopy \"a\", \"b\"", "FileCopy"},
      {"SetAttr \"a\", 0", "SetAttr"},
      {"SendKeys \"a\"", "SendKeys"},
      {"AppActivate \"a\"", "AppActivate"},
      {"SaveSetting \"a\", \"b\", \"c\", \"d\"", "SaveSetting"},
      {"DeleteSetting \"a\"", "DeleteSetting"},
      {"Unload Me", "Unload"},
      {"Load Me", "Load"},
      {"Load s", "Load"},
      {"Load Command1(2)", "Load"},
      {"Err.Raise 5", "Err.Raise"},
      {"Err.Raise 5, \"here\", \"text\"", "Err.Raise"},
      {"Get 1, , s", "Get"},
      {"Date = Now", "Date"},
      {"Time = Now", "Time"},
      {"Time$ = \"10:00:00\"", "Time$"},
      {"Date$ = \"01-01-2000\"", "Date$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool built = true;
    const std::string said = build(std::string("Public Sub main(ByJava args() as String)\r\n"
                                               "   Dim n As Integer, s As String\r\n   ") +
                                       c.line + "\r\nhere:\r\nEnd Sub\r\n",
                                   built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("Main.jsrc (line 3): " + namedStatement(c.statement)), std::string::npos) << said;
  }
}

TEST_F(ClassicStatements, areNamedAtTheTopOfAModule) {
  struct Case {
    const char* line;
    const char* statement;
  } cases[] = {
      {"DefInt A-Z", "DefInt"},
      {"DefStr S", "DefStr"},
      {"Option Private Module", "Option Private Module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool built = true;
    const std::string said =
        build(std::string(c.line) + "\r\nPublic Sub main(ByJava args() as String)\r\nEnd Sub\r\n", built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("Main.jsrc (line 1): " + namedStatement(c.statement)), std::string::npos) << said;
  }
}

// A String of fixed length and Date as a value, in a procedure and at the top of a module, are told in
// classic Visual Basic's words, where they used to hear that the statement should have ended.
TEST_F(ClassicStatements, aFixedLengthStringAndDateAsAValueAreNamed) {
  const std::string fixed =
      "A String of fixed length (String * 255) is classic Visual Basic's: a String of this language holds any "
      "length. Declare it As String and pad it where the length matters (Left$(s & Space$(255), 255)).";
  const std::string date =
      "Date as a value is classic Visual Basic's function of the day: this language writes Today (and Now for the "
      "moment).";
  struct Case {
    const char* top;
    const char* line;
    const std::string& message;
    int at;
  } cases[] = {
      {"", "Dim t As String * 255", fixed, 3},
      {"Private Buffer As String * 255\r\n", "", fixed, 1},
      {"", "s = Date", date, 3},
      {"", "s = \"Today: \" & Date", date, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.top) + c.line);
    bool built = true;
    const std::string said = build(std::string(c.top) + "Public Sub main(ByJava args() as String)\r\n"
                                                        "   Dim s As String\r\n   " + c.line + "\r\nEnd Sub\r\n",
                                   built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("Main.jsrc (line " + std::to_string(c.at) + "): " + c.message), std::string::npos) << said;
  }
}

// Classic's command line and the line number of an error have no value here: each says what to write
// instead, with Option Explicit or without (where it was an empty Variant of that name), also called with
// parentheses.
TEST_F(ClassicStatements, commandAndErlSayWhatToWriteInstead) {
  const std::string command =
      " is classic Visual Basic's command line: this language hands it to main as its args (Public Sub "
      "main(ByJava args() As String)); Join(args, \" \") is the whole line.";
  const std::string erl =
      "Erl is classic Visual Basic's line number of an error, which this language does not keep: note the step a "
      "procedure has reached in a variable (step = 3) and read it in the handler.";
  struct Case {
    const char* line;
    std::string message;
  } cases[] = {
      {"v = Command$", "Command$" + command},
      {"v = Command", "Command" + command},
      {"v = Command$()", "Command$" + command},
      {"s = \"at \" & Erl", erl},
  };
  for (const Case& c : cases) {
    for (const char* top : {"", "Option Explicit\r\n"}) {
      SCOPED_TRACE(std::string(top) + c.line);
      bool built = true;
      const std::string said = build(std::string(top) + "Public Sub main(ByJava args() as String)\r\n"
                                                        "   Dim v As Variant, s As String\r\n   " + c.line +
                                         "\r\nEnd Sub\r\n",
                                     built);
      EXPECT_FALSE(built);
      EXPECT_NE(said.find("Main.jsrc (line " + std::to_string(*top ? 4 : 3) + "): " + c.message), std::string::npos)
          << said;
    }
  }
}

// Classic's named constants of what the language does not have (a modal Show, the mouse pointer, the
// units of a window's scale) are named with what to write instead, with Option Explicit or without (where
// each was an empty Variant of its name); a variable of such a name is the program's own.
TEST_F(ClassicStatements, constantsOfWhatTheLanguageLacksSayWhatToWriteInstead) {
  const std::string modal =
      " is classic Visual Basic's argument of Show, which this language does not take: a Dialog is modal (its "
      "Modal property), a Form is not.";
  const std::string pointer =
      " is a value of classic Visual Basic's MousePointer, which this language does not have: set the pointer with "
      "Java's Cursor, Me.setCursor(Cursor.getPredefinedCursor(3)) for the hourglass, 0 for the arrow (Import "
      "java.awt.Cursor).";
  const std::string scale =
      " is a value of classic Visual Basic's ScaleMode, which this language does not have: a window measures in "
      "pixels (its size is Me.Width and Me.Height).";
  struct Case {
    const char* line;
    std::string message;
  } cases[] = {
      {"v = vbModal", "vbModal" + modal},
      {"If v = vbModeless Then v = 1", "vbModeless" + modal},
      {"v = vbHourglass", "vbHourglass" + pointer},
      {"v = VBARROW + 1", "VBARROW" + pointer},
      {"v = vbDefault", "vbDefault" + pointer},
      {"v = vbTwips", "vbTwips" + scale},
      {"v = vbPixels", "vbPixels" + scale},
  };
  for (const Case& c : cases) {
    for (const char* top : {"", "Option Explicit\r\n"}) {
      SCOPED_TRACE(std::string(top) + c.line);
      bool built = true;
      const std::string said = build(std::string(top) + "Public Sub main(ByJava args() as String)\r\n"
                                                        "   Dim v As Variant\r\n   " + c.line + "\r\nEnd Sub\r\n",
                                     built);
      EXPECT_FALSE(built);
      EXPECT_NE(said.find("Main.jsrc (line " + std::to_string(*top ? 4 : 3) + "): " + c.message), std::string::npos)
          << said;
    }
  }
  bool built = false;
  const std::string said = build(
      "Public Sub main(ByJava args() as String)\r\n   Dim vbModal As Integer, v As Variant\r\n   vbModal = 1\r\n"
      "   v = vbModal + vbTwips\r\nEnd Sub\r\nFunction vbTwips() As Integer\r\n   vbTwips = 15\r\nEnd Function\r\n",
      built);
  EXPECT_TRUE(built) << said;
}

// In a form's code: a CommandButton's Value (which clicks it), of one button or of a button array's element,
// and Unload of a form, whose own Unload takes no form; from a module, a member of a form named by its class.
// Each says what to write, where the build said that the procedure was not found.
TEST_F(ClassicStatements, aButtonsValueUnloadAndAFormByItsClassAreNamed) {
  const std::string value = ".Value of a CommandButton is classic Visual Basic's: setting it to True clicks the "
                            "button. Call its Click procedure instead (";
  const std::string unload = "Unload is a statement of classic Visual Basic that this language does not have: a "
                             "form closes with its own Unload procedure (";
  struct Case {
    const char* form;    // a line of the form's procedure
    const char* module;  // a line of the module's
    std::string message;
  } cases[] = {
      {"cmdGo.Value = True", "", "cmdGo" + value + "cmdGo_Click)."},
      {"cmdNum(i).Value = True", "", "cmdNum(i)" + value + "cmdNum_Click(i))."},
      {"Me.cmdNum(i + 1).Value = True", "", "cmdNum(i + 1)" + value + "cmdNum_Click(i + 1))."},
      {"If cmdGo.Value Then i = 1", "", "cmdGo" + value + "cmdGo_Click)."},
      {"Unload Me", "", unload + "Me.Unload)."},
      {"Unload Form1", "", unload + "Form1.Unload)."},
      {"", "Form1.Visible = True",
       "'Visible' belongs to each object of the class 'Form1', not to the class: use it through an object (Dim f "
       "As New Form1 ... f.Visible)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + c.module);
    bool built = true;
    const std::string said = build(
        {{"Class", "Form1",
          "Public cmdGo As CommandButton\r\nPublic cmdNum(1) As CommandButton\r\n"
          "Public Sub Go()\r\n   Dim i As Integer\r\n   " + std::string(c.form) + "\r\nEnd Sub\r\n",
          "VB/Form"},
         {"Module", "Main",
          "Public Sub main(ByJava args() as String)\r\n   " + std::string(c.module) + "\r\nEnd Sub\r\n"}},
        built);
    EXPECT_FALSE(built);
    const std::string at = *c.form ? "Form1.jsrc (line 5): " : "Main.jsrc (line 2): ";
    EXPECT_NE(said.find(at + c.message), std::string::npos) << said;
  }
}

TEST_F(ClassicStatements, leaveProceduresAndVariablesOfTheirNamesAlone) {
  bool built = false;
  const std::string said = build(
      "Public Sub main(ByJava args() as String)\r\n   Dim Name As String\r\n   Name = \"n\"\r\n   Reset\r\n"
      "   Close\r\n   Open 2\r\n   Stop\r\n   Beep\r\n   On Error Resume Next\r\n"
      "   Dim Put As Long, Seek As Long, Lock As Long\r\n   Put = 5\r\n"
      "   Seek = Put + 1\r\n   Lock = Seek\r\n   Load 2\r\nEnd Sub\r\n"
      "Sub Reset()\r\nEnd Sub\r\nSub Close()\r\nEnd Sub\r\nSub Open(ByVal n As Integer)\r\nEnd Sub\r\n"
      "Sub Load(ByVal n As Integer)\r\nEnd Sub\r\n"
      "Sub Clock(ByVal Time As String)\r\n   Time = \"t\"\r\n   Dim Erl As Integer\r\n   Erl = Command(Erl)\r\nEnd Sub\r\n"
      "Function Command(ByVal n As Integer) As Integer\r\n   Command = n\r\nEnd Function\r\n",
      built);
  EXPECT_TRUE(built) << said;
}

}  // namespace
