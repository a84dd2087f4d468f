// Statements of classic Visual Basic that the language does not have: a program that uses one fails to
// build with a message that names the statement, where it used to hear of an unknown procedure, of a
// missing end of statement or of an Exit that does not fit. A procedure of the program that has the
// name of such a statement is still called.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

// Besides build(), the tests below use two more things from the base class: lastBuildFolder(), to
// run a program that was built, and work_, the folder under which the jar's listings are written.
class ClassicStatements : public zantro::compilertest::BuildModeTest {
 protected:
  ClassicStatements() : BuildModeTest("zantro-classic-") {}
};

// The sentence opens with the statement's name, so a caller can put the file and line directly in
// front of it and compare both in one search. It is shared by the test for statements in a
// procedure and the one for lines at the top of a module.
std::string namedStatement(const std::string& statement) {
  return statement + " is a statement of classic Visual Basic that this language does not have.";
}

// Each row is built as a program of its own. In a shared program a refusal of one statement could
// hide what the build says of the next, and each row would need its own line number.
TEST_F(ClassicStatements, areNamedWhereTheyStandInAProcedure) {
  struct Case {
    const char* line;
    // The words the message must begin with, which are not always those of the source. What varies
    // is left out: On n GoTo here becomes On ... GoTo, and Resume here becomes Resume, while
    // Resume Next keeps both words. Print, Write, Input, Line Input and Width carry a # in their
    // names; Open, Close, Get, Put, Seek, Lock and Unlock do not. Time$ and Date$ keep their $.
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
    // Adds the source line to any failure reported in this round of the loop. The checks below are
    // the same for every row, so without it a failure would not say which statement it was about.
    SCOPED_TRACE(c.line);
    // Starts as the opposite of what is expected, so the check below passes only if build() really
    // reported a failure.
    bool built = true;
    const std::string said = build(std::string("Public Sub main(ByJava args() as String)\r\n"
                                               "   Dim n As Integer, s As String\r\n   ") +
                                       c.line + "\r\nhere:\r\nEnd Sub\r\n",
                                   built);
    EXPECT_FALSE(built);
    // File, line and sentence are searched as one piece, so the right words on the wrong line
    // fail. Because the name is followed at once by " is a statement", the row Resume Next is not
    // satisfied by a message that names only Resume, nor the row Resume by one that names Resume
    // Next.
    EXPECT_NE(said.find("Main.jsrc (line 3): " + namedStatement(c.statement)), std::string::npos) << said;
  }
}

// These lines stand before any procedure, a place where the statements of the table above cannot
// be written. They are expected to be refused with the very same sentence, built by
// namedStatement.
TEST_F(ClassicStatements, areNamedAtTheTopOfAModule) {
  struct Case {
    // The whole first line of the module. For the Def lines only the keyword is named in the
    // message and the letters after it are dropped: DefInt A-Z is reported as DefInt. Option
    // Private Module is named in full.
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
  // The length is repeated three times, in the complaint, in Space$ and in Left$, and must be the
  // one the source wrote. The s in the advice is a fixed example: the rows below declare t and
  // Buffer and still read s.
  const std::string fixed =
      "A String of fixed length (String * 255) is classic Visual Basic's: a String of this language holds any "
      "length. Declare it As String and pad it where the length matters (Left$(s & Space$(255), 255)).";
  // The advice is for Date read as a value. Date on the left of an assignment, as in Date = Now,
  // is the classic statement and gets the other sentence, checked in the table of statements
  // above.
  const std::string date =
      "Date as a value is classic Visual Basic's function of the day: this language writes Today (and Now for the "
      "moment).";
  struct Case {
    // Text placed before main, with its own line end. When it is filled, main moves down by one
    // line.
    const char* top;
    const char* line;
    // A reference to fixed or date above, not a copy, so both strings must be declared before the
    // table and live as long as it does.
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
    // A row that fills only top leaves a line of blanks inside main, which is no statement, so the
    // one thing left to refuse is the declaration above it.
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
  // The sentence without its subject. Each row puts the name in front as the program wrote it, so
  // Command and Command$ share this text and the check still tells them apart.
  const std::string command =
      " is classic Visual Basic's command line: this language hands it to main as its args (Public Sub "
      "main(ByJava args() As String)); Join(args, \" \") is the whole line.";
  // Complete with its subject, unlike the text for the command line, since Erl has one spelling in
  // the rows.
  const std::string erl =
      "Erl is classic Visual Basic's line number of an error, which this language does not keep: note the step a "
      "procedure has reached in a variable (step = 3) and read it in the handler.";
  struct Case {
    const char* line;
    // A std::string and not a pointer like line, because the rows join it from two parts while the
    // table is filled. A pointer into such a joined text would outlive the text it points to.
    std::string message;
  } cases[] = {
      {"v = Command$", "Command$" + command},
      {"v = Command", "Command" + command},
      {"v = Command$()", "Command$" + command},
      {"s = \"at \" & Erl", erl},
  };
  for (const Case& c : cases) {
    // Both rounds are needed, for they reach the name in different ways. Without Option Explicit
    // an unknown name may stand for a new variable, so nothing else would stop the build; with it,
    // the plain complaint of a missing declaration must not take the place of this advice.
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

// Classic's text of an error, Error and Error$, has no value here: in every letter case, bare or given a
// number, with Option Explicit or without (where it was an empty Variant of that name), it says what to
// write instead; the error statement On Error and the caught error's text beside it still build.
TEST_F(ClassicStatements, errorAndErrorDollarAreRefusedByNameWithOrWithoutOptionExplicit) {
  // The expected text, without its subject. In this test said is what should be heard and log is
  // what the build really said, the other way round from the tests around it.
  const std::string said =
      " is classic Visual Basic's text of an error, which this language does not keep: in an error handler Err is "
      "the error caught and Err.getMessage() its text.";
  // The spelling is part of the check, because the message must repeat the name exactly as
  // written: eRROR$ has to come back as eRROR$, not as Error$.
  for (const char* name : {"Error", "error", "ERROR", "Error$", "eRROR$"}) {
    // The places an expression can stand in: alone after the equals sign, as an operand of &, in
    // the condition of an If, and called with a number. The last looks like an array element or a
    // function call, and must still be taken for classic's Error.
    for (const char* form : {"s = %", "s = \"at \" & %", "If % = \"\" Then s = \"none\"", "s = %(5)"}) {
      std::string line = form;
      // Puts the name in place of the %. Just one is replaced, so a form added to the list must
      // contain exactly one %; with none, find would give npos and replace would throw.
      line.replace(line.find('%'), 1, name);
      for (const char* top : {"", "Option Explicit\r\n"}) {
        SCOPED_TRACE(std::string(top) + line);
        bool built = true;
        const std::string log = build(std::string(top) + "Public Sub main(ByJava args() as String)\r\n"
                                                         "   Dim s As String\r\n   " + line + "\r\nEnd Sub\r\n",
                                      built);
        EXPECT_FALSE(built);
        EXPECT_NE(log.find("Main.jsrc (line " + std::to_string(*top ? 4 : 3) + "): " + name + said), std::string::npos)
            << log;
      }
    }
  }
  bool built = false;
  // The other side of the rule: On Error GoTo begins with the same word and must not be caught by
  // it. The handler reads Err.getMessage(), which is what the refusal tells a program to write, so
  // this also shows that the advice builds. The program is only built, not run, and the division
  // by z just gives the handler something to catch.
  const std::string log = build(
      "Option Explicit\r\nPublic Sub main(ByJava args() as String)\r\n   Dim s As String, z As Long\r\n"
      "   On Error GoTo failed\r\n   s = CStr(1 \\ z)\r\n   Exit Sub\r\nfailed:\r\n   s = Err.getMessage()\r\nEnd Sub\r\n",
      built);
  EXPECT_TRUE(built) << log;
}

// A String of fixed length as a member of a Type is refused as the same declaration of a variable is: the
// member would hold any length, where classic cuts and pads it to its length. In every letter case and
// spacing, in a module and in a class, beside members that build, also as an array member.
TEST_F(ClassicStatements, aFixedLengthStringMemberOfATypeIsRefusedAsTheVariableIs) {
  // Makes the sentence for a given length, which goes in three times: 64 gives String * 64,
  // Space$(64) and a final 64. The text matches the one expected above for a variable, where the
  // length was always 255.
  const auto fixed = [](const std::string& n) {
    return "A String of fixed length (String * " + n + ") is classic Visual Basic's: a String of this language "
           "holds any length. Declare it As String and pad it where the length matters (Left$(s & Space$(" + n +
           "), " + n + ")).";
  };
  struct Case {
    const char* kind;     // the source that declares the Type: "Module" (Main) or "Class" (CR)
    const char* members;  // the lines between Type and End Type, the Type being line 1
    int at;               // the refused line, 0 when it builds
    std::string message;
  } cases[] = {
      {"Module", "   s As String * 4\r\n", 2, fixed("4")},
      {"Module", "   n As Long\r\n   s As string*4\r\n   d As Double\r\n", 3, fixed("4")},
      {"Module", "   S AS STRING * 64\r\n", 2, fixed("64")},
      {"Module", "   a(3) As String * 8\r\n", 2, fixed("8")},
      {"Class", "   s As String * 4\r\n", 2, fixed("4")},
      {"Module", "   n As Long Long\r\n", 2, "End of statement expected."},
      {"Module", "   s As String\r\n   a(3) As String\r\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.members);
    const std::string type = std::string("Private Type TR\r\n") + c.members + "End Type\r\n";
    const std::string main = "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n";
    std::vector<SourceSection> sources = {{"Module", "Main", type + main}};
    // For a class the Type moves to CR and Main keeps only its main. The kind is turned into a
    // std::string first, because comparing two character pointers would compare addresses and not
    // letters.
    if (std::string(c.kind) == "Class") sources = {{"Module", "Main", main}, {"Class", "CR", type}};
    bool built = false;
    const std::string log = build(sources, built);
    // One check for both outcomes: at is 0 only in the row that must build, so c.at == 0 is the
    // expected result. That row declares the same members without a length, an array among them,
    // and shows that the refusal comes from the * and not from a String in a Type.
    EXPECT_EQ(built, c.at == 0) << log;
    if (c.at == 0) continue;
    const std::string file = std::string(c.kind) == "Class" ? "CR.jsrc" : "Main.jsrc";
    // The file name is part of the check, so a Type in the class CR must be reported in CR.jsrc
    // even though Main is built along with it.
    EXPECT_NE(log.find(file + " (line " + std::to_string(c.at) + "): " + c.message), std::string::npos) << log;
  }
}

// Classic's named constants of what the language does not have (a modal Show, the mouse pointer, the
// units of a window's scale) are named with what to write instead, with Option Explicit or without (where
// each was an empty Variant of its name); a variable of such a name is the program's own.
TEST_F(ClassicStatements, constantsOfWhatTheLanguageLacksSayWhatToWriteInstead) {
  // This text and the two after it leave out their subject, the constant's name, which each row
  // adds as the program spells it.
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
    // The name in front follows the source and not the usual spelling: the row that writes VBARROW
    // expects VBARROW in the message. The rows also put the name in different places, in an
    // assignment, in a condition and in a sum.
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
      // The Dim declares only v, so the constant is the one name in the program that nothing
      // declares. The row's line is 3, or 4 when Option Explicit stands above.
      const std::string said = build(std::string(top) + "Public Sub main(ByJava args() as String)\r\n"
                                                        "   Dim v As Variant\r\n   " + c.line + "\r\nEnd Sub\r\n",
                                     built);
      EXPECT_FALSE(built);
      EXPECT_NE(said.find("Main.jsrc (line " + std::to_string(*top ? 4 : 3) + "): " + c.message), std::string::npos)
          << said;
    }
  }
  bool built = false;
  // The same names that are refused above are declared here, vbModal as a local variable and
  // vbTwips as a function. The function stands after main, so the build has to know all the
  // module's procedures before it may call a name classic's. Inside it, vbTwips = 15 sets the
  // function's result.
  const std::string said = build(
      "Public Sub main(ByJava args() as String)\r\n   Dim vbModal As Integer, v As Variant\r\n   vbModal = 1\r\n"
      "   v = vbModal + vbTwips\r\nEnd Sub\r\nFunction vbTwips() As Integer\r\n   vbTwips = 15\r\nEnd Function\r\n",
      built);
  EXPECT_TRUE(built) << said;
  // So are the program's own of the names of the Printer's, PaintPicture's and a menu's constants.
  const std::string own = build(
      "Public Sub main(ByJava args() as String)\r\n   Dim vbSrcCopy As Long, v As Variant\r\n   vbSrcCopy = 1\r\n"
      "   v = vbSrcCopy + vbPRPSA4 + vbCtrlA\r\nEnd Sub\r\nFunction vbPRPSA4() As Integer\r\n   vbPRPSA4 = 9\r\n"
      "End Function\r\nFunction VBCTRLA() As Integer\r\n   VBCTRLA = 1\r\nEnd Function\r\n",
      built);
  EXPECT_TRUE(built) << own;
}

// Classic Visual Basic's named constants, each with its value, or, for a feature this language does not have,
// with the part of classic it belongs to (named in the refusal): the VBA constants, the VbVarType, MsgBox,
// date, comparison, StrConv, file attribute, tri-state, CallByName and Shell constants, the colours and system
// colours, QueryUnload's, the mouse's and keys', WindowState's, Alignment's, CheckBox's, BorderStyle's, Shape's,
// FillStyle's and MultiSelect's; Show's, MousePointer's, ScaleMode's, BackStyle's, Align's, ScrollBars',
// Appearance's, dragging's, drawing's, the Clipboard's, RightToLeft's, LoadResPicture's, LogEvent's,
// StartUpPosition's, ZOrder's, PopupMenu's and DDE's; ComboBox's Style, and the enumerations of what the language
// does not have, named by the comment above each. Every enumeration of classic's two libraries of constants (VBA's
// and the one of its forms and controls) stands here whole: a table written from the compiler's own lists let a
// name that neither list held build as an empty variable. A string's value is its character codes.
struct NamedConstant {
  // The usual spelling. The jar's fields are compared with it letter for letter, while the refused
  // constants are written in all capitals or all small letters when they are tried.
  const char* name;
  // A null pointer here marks a refused constant, and the loops below sort the rows by that alone.
  // The text must be exactly what the program prints after the equals sign, so a Long such as
  // vbObjectError is written in decimal with its sign.
  const char* value;    // what CStr of it writes (a string: its codes), when it is defined
  // Each row fills either this or value, never both. It must be set wherever value is null,
  // because the test appends it to a string without asking, and it must repeat the words that
  // follow "classic Visual Basic's" in the message.
  const char* refused;  // the part of classic Visual Basic it belongs to, when it is refused
};
// Used by both tests below. The first builds a program from the rows with a value and one program
// for each row without; the second looks up the framework's own constants here. The order of the
// rows is also the order of the printed lines, and a new row is picked up without any other
// change.
constexpr NamedConstant kClassicConstants[] = {
    {"vbCr", "13", nullptr}, {"vbLf", "10", nullptr}, {"vbCrLf", "13 10", nullptr},
    // The line end of the system the program runs on, not classic's vbCrLf.
    {"vbNewLine", "10", nullptr}, {"vbTab", "9", nullptr},
    {"vbBack", "8", nullptr}, {"vbFormFeed", "12", nullptr}, {"vbVerticalTab", "11", nullptr},
    {"vbNullChar", "0", nullptr}, {"vbNullString", "", nullptr}, {"vbObjectError", "-2147221504", nullptr},
    {"vbEmpty", "0", nullptr}, {"vbNull", "1", nullptr}, {"vbInteger", "2", nullptr}, {"vbLong", "3", nullptr},
    {"vbSingle", "4", nullptr}, {"vbDouble", "5", nullptr}, {"vbCurrency", "6", nullptr}, {"vbDate", "7", nullptr},
    {"vbString", "8", nullptr}, {"vbObject", "9", nullptr}, {"vbError", "10", nullptr}, {"vbBoolean", "11", nullptr},
    {"vbVariant", "12", nullptr}, {"vbDataObject", "13", nullptr}, {"vbDecimal", "14", nullptr},
    {"vbByte", "17", nullptr}, {"vbUserDefinedType", "36", nullptr}, {"vbArray", "8192", nullptr},
    {"vbOKOnly", "0", nullptr}, {"vbOKCancel", "1", nullptr}, {"vbAbortRetryIgnore", "2", nullptr},
    {"vbYesNoCancel", "3", nullptr}, {"vbYesNo", "4", nullptr}, {"vbRetryCancel", "5", nullptr},
    {"vbCritical", "16", nullptr}, {"vbQuestion", "32", nullptr}, {"vbExclamation", "48", nullptr},
    {"vbInformation", "64", nullptr}, {"vbDefaultButton1", "0", nullptr}, {"vbDefaultButton2", "256", nullptr},
    {"vbDefaultButton3", "512", nullptr}, {"vbDefaultButton4", "768", nullptr}, {"vbApplicationModal", "0", nullptr},
    {"vbSystemModal", "4096", nullptr}, {"vbMsgBoxHelpButton", "16384", nullptr},
    {"vbMsgBoxSetForeground", "65536", nullptr}, {"vbMsgBoxRight", "524288", nullptr},
    {"vbMsgBoxRtlReading", "1048576", nullptr}, {"vbOK", "1", nullptr}, {"vbCancel", "2", nullptr},
    {"vbAbort", "3", nullptr}, {"vbRetry", "4", nullptr}, {"vbIgnore", "5", nullptr}, {"vbYes", "6", nullptr},
    {"vbNo", "7", nullptr}, {"vbUseSystemDayOfWeek", "0", nullptr}, {"vbSunday", "1", nullptr},
    {"vbMonday", "2", nullptr}, {"vbTuesday", "3", nullptr}, {"vbWednesday", "4", nullptr},
    {"vbThursday", "5", nullptr}, {"vbFriday", "6", nullptr}, {"vbSaturday", "7", nullptr},
    {"vbUseSystem", "0", nullptr}, {"vbFirstJan1", "1", nullptr}, {"vbFirstFourDays", "2", nullptr},
    {"vbFirstFullWeek", "3", nullptr}, {"vbGeneralDate", "0", nullptr}, {"vbLongDate", "1", nullptr},
    {"vbShortDate", "2", nullptr}, {"vbLongTime", "3", nullptr}, {"vbShortTime", "4", nullptr},
    {"vbBinaryCompare", "0", nullptr}, {"vbTextCompare", "1", nullptr}, {"vbDatabaseCompare", "2", nullptr},
    {"vbUpperCase", "1", nullptr}, {"vbLowerCase", "2", nullptr}, {"vbProperCase", "3", nullptr},
    {"vbWide", "4", nullptr}, {"vbNarrow", "8", nullptr}, {"vbKatakana", "16", nullptr},
    {"vbHiragana", "32", nullptr}, {"vbUnicode", "64", nullptr}, {"vbFromUnicode", "128", nullptr},
    {"vbNormal", "0", nullptr}, {"vbReadOnly", "1", nullptr}, {"vbHidden", "2", nullptr}, {"vbSystem", "4", nullptr},
    {"vbVolume", "8", nullptr}, {"vbDirectory", "16", nullptr}, {"vbArchive", "32", nullptr},
    {"vbAlias", "64", nullptr}, {"vbTrue", "-1", nullptr}, {"vbFalse", "0", nullptr}, {"vbUseDefault", "-2", nullptr},
    {"vbMethod", "1", nullptr}, {"vbGet", "2", nullptr}, {"vbLet", "4", nullptr}, {"vbSet", "8", nullptr},
    {"vbHide", "0", nullptr}, {"vbNormalFocus", "1", nullptr}, {"vbMinimizedFocus", "2", nullptr},
    {"vbMaximizedFocus", "3", nullptr}, {"vbNormalNoFocus", "4", nullptr}, {"vbMinimizedNoFocus", "6", nullptr},
    {"vbBlack", "0", nullptr}, {"vbRed", "255", nullptr}, {"vbGreen", "65280", nullptr},
    {"vbYellow", "65535", nullptr}, {"vbBlue", "16711680", nullptr}, {"vbMagenta", "16711935", nullptr},
    {"vbCyan", "16776960", nullptr}, {"vbWhite", "16777215", nullptr}, {"vbScrollBars", "-2147483648", nullptr},
    {"vbDesktop", "-2147483647", nullptr}, {"vbActiveTitleBar", "-2147483646", nullptr},
    {"vbInactiveTitleBar", "-2147483645", nullptr}, {"vbMenuBar", "-2147483644", nullptr},
    {"vbWindowBackground", "-2147483643", nullptr}, {"vbWindowFrame", "-2147483642", nullptr},
    {"vbMenuText", "-2147483641", nullptr}, {"vbWindowText", "-2147483640", nullptr},
    {"vbTitleBarText", "-2147483639", nullptr}, {"vbActiveBorder", "-2147483638", nullptr},
    {"vbInactiveBorder", "-2147483637", nullptr}, {"vbApplicationWorkspace", "-2147483636", nullptr},
    {"vbHighlight", "-2147483635", nullptr}, {"vbHighlightText", "-2147483634", nullptr},
    {"vbButtonFace", "-2147483633", nullptr}, {"vbButtonShadow", "-2147483632", nullptr},
    {"vbGrayText", "-2147483631", nullptr}, {"vbButtonText", "-2147483630", nullptr},
    {"vbInactiveCaptionText", "-2147483629", nullptr}, {"vb3DHighlight", "-2147483628", nullptr},
    {"vb3DDKShadow", "-2147483627", nullptr}, {"vb3DLight", "-2147483626", nullptr},
    {"vbInfoText", "-2147483625", nullptr}, {"vbInfoBackground", "-2147483624", nullptr},
    {"vb3DFace", "-2147483633", nullptr}, {"vb3DShadow", "-2147483632", nullptr}, {"vbFormControlMenu", "0", nullptr},
    {"vbFormCode", "1", nullptr}, {"vbAppWindows", "2", nullptr}, {"vbAppTaskManager", "3", nullptr},
    {"vbFormMDIForm", "4", nullptr}, {"vbFormOwner", "5", nullptr}, {"vbLeftButton", "1", nullptr},
    {"vbRightButton", "2", nullptr}, {"vbMiddleButton", "4", nullptr}, {"vbShiftMask", "1", nullptr},
    {"vbCtrlMask", "2", nullptr}, {"vbAltMask", "4", nullptr}, {"vbKeyLButton", "1", nullptr},
    {"vbKeyRButton", "2", nullptr}, {"vbKeyCancel", "3", nullptr}, {"vbKeyMButton", "4", nullptr},
    {"vbKeyBack", "8", nullptr}, {"vbKeyTab", "9", nullptr}, {"vbKeyClear", "12", nullptr},
    {"vbKeyReturn", "13", nullptr}, {"vbKeyShift", "16", nullptr}, {"vbKeyControl", "17", nullptr},
    {"vbKeyMenu", "18", nullptr}, {"vbKeyPause", "19", nullptr}, {"vbKeyCapital", "20", nullptr},
    {"vbKeyEscape", "27", nullptr}, {"vbKeySpace", "32", nullptr}, {"vbKeyPageUp", "33", nullptr},
    {"vbKeyPageDown", "34", nullptr}, {"vbKeyEnd", "35", nullptr}, {"vbKeyHome", "36", nullptr},
    {"vbKeyLeft", "37", nullptr}, {"vbKeyUp", "38", nullptr}, {"vbKeyRight", "39", nullptr},
    {"vbKeyDown", "40", nullptr}, {"vbKeySelect", "41", nullptr}, {"vbKeyPrint", "42", nullptr},
    {"vbKeyExecute", "43", nullptr}, {"vbKeySnapshot", "44", nullptr}, {"vbKeyInsert", "45", nullptr},
    {"vbKeyDelete", "46", nullptr}, {"vbKeyHelp", "47", nullptr}, {"vbKeyA", "65", nullptr},
    {"vbKeyB", "66", nullptr}, {"vbKeyC", "67", nullptr}, {"vbKeyD", "68", nullptr}, {"vbKeyE", "69", nullptr},
    {"vbKeyF", "70", nullptr}, {"vbKeyG", "71", nullptr}, {"vbKeyH", "72", nullptr}, {"vbKeyI", "73", nullptr},
    {"vbKeyJ", "74", nullptr}, {"vbKeyK", "75", nullptr}, {"vbKeyL", "76", nullptr}, {"vbKeyM", "77", nullptr},
    {"vbKeyN", "78", nullptr}, {"vbKeyO", "79", nullptr}, {"vbKeyP", "80", nullptr}, {"vbKeyQ", "81", nullptr},
    {"vbKeyR", "82", nullptr}, {"vbKeyS", "83", nullptr}, {"vbKeyT", "84", nullptr}, {"vbKeyU", "85", nullptr},
    {"vbKeyV", "86", nullptr}, {"vbKeyW", "87", nullptr}, {"vbKeyX", "88", nullptr}, {"vbKeyY", "89", nullptr},
    {"vbKeyZ", "90", nullptr}, {"vbKey0", "48", nullptr}, {"vbKey1", "49", nullptr}, {"vbKey2", "50", nullptr},
    {"vbKey3", "51", nullptr}, {"vbKey4", "52", nullptr}, {"vbKey5", "53", nullptr}, {"vbKey6", "54", nullptr},
    {"vbKey7", "55", nullptr}, {"vbKey8", "56", nullptr}, {"vbKey9", "57", nullptr}, {"vbKeyNumpad0", "96", nullptr},
    {"vbKeyNumpad1", "97", nullptr}, {"vbKeyNumpad2", "98", nullptr}, {"vbKeyNumpad3", "99", nullptr},
    {"vbKeyNumpad4", "100", nullptr}, {"vbKeyNumpad5", "101", nullptr}, {"vbKeyNumpad6", "102", nullptr},
    {"vbKeyNumpad7", "103", nullptr}, {"vbKeyNumpad8", "104", nullptr}, {"vbKeyNumpad9", "105", nullptr},
    {"vbKeyMultiply", "106", nullptr}, {"vbKeyAdd", "107", nullptr}, {"vbKeySeparator", "108", nullptr},
    {"vbKeySubtract", "109", nullptr}, {"vbKeyDecimal", "110", nullptr}, {"vbKeyDivide", "111", nullptr},
    {"vbKeyF1", "112", nullptr}, {"vbKeyF2", "113", nullptr}, {"vbKeyF3", "114", nullptr},
    {"vbKeyF4", "115", nullptr}, {"vbKeyF5", "116", nullptr}, {"vbKeyF6", "117", nullptr},
    {"vbKeyF7", "118", nullptr}, {"vbKeyF8", "119", nullptr}, {"vbKeyF9", "120", nullptr},
    {"vbKeyF10", "121", nullptr}, {"vbKeyF11", "122", nullptr}, {"vbKeyF12", "123", nullptr},
    {"vbKeyF13", "124", nullptr}, {"vbKeyF14", "125", nullptr}, {"vbKeyF15", "126", nullptr},
    {"vbKeyF16", "127", nullptr}, {"vbKeyNumlock", "144", nullptr}, {"vbKeyScrollLock", "145", nullptr},
    {"vbMinimized", "1", nullptr}, {"vbMaximized", "2", nullptr}, {"vbLeftJustify", "0", nullptr},
    {"vbRightJustify", "1", nullptr}, {"vbCenter", "2", nullptr}, {"vbUnchecked", "0", nullptr},
    {"vbChecked", "1", nullptr}, {"vbGrayed", "2", nullptr}, {"vbBSNone", "0", nullptr},
    {"vbFixedSingle", "1", nullptr}, {"vbSizable", "2", nullptr}, {"vbFixedDouble", "3", nullptr},
    {"vbFixedToolWindow", "4", nullptr}, {"vbSizableToolWindow", "5", nullptr}, {"vbShapeRectangle", "0", nullptr},
    {"vbShapeSquare", "1", nullptr}, {"vbShapeOval", "2", nullptr}, {"vbShapeCircle", "3", nullptr},
    {"vbShapeRoundedRectangle", "4", nullptr}, {"vbShapeRoundedSquare", "5", nullptr}, {"vbFSSolid", "0", nullptr},
    {"vbFSTransparent", "1", nullptr}, {"vbMultiSelectNone", "0", nullptr}, {"vbMultiSelectSimple", "1", nullptr},
    {"vbMultiSelectExtended", "2", nullptr}, {"vbModal", nullptr, "argument of Show"}, {"vbModeless", nullptr, "argument of Show"},
    {"vbDefault", nullptr, "MousePointer"}, {"vbArrow", nullptr, "MousePointer"},
    {"vbCrosshair", nullptr, "MousePointer"}, {"vbIbeam", nullptr, "MousePointer"},
    {"vbIconPointer", nullptr, "MousePointer"}, {"vbSizePointer", nullptr, "MousePointer"},
    {"vbSizeNESW", nullptr, "MousePointer"}, {"vbSizeNS", nullptr, "MousePointer"},
    {"vbSizeNWSE", nullptr, "MousePointer"}, {"vbSizeWE", nullptr, "MousePointer"},
    {"vbUpArrow", nullptr, "MousePointer"}, {"vbHourglass", nullptr, "MousePointer"},
    {"vbNoDrop", nullptr, "MousePointer"}, {"vbArrowHourglass", nullptr, "MousePointer"},
    {"vbArrowQuestion", nullptr, "MousePointer"}, {"vbSizeAll", nullptr, "MousePointer"},
    {"vbCustom", nullptr, "MousePointer"}, {"vbUser", nullptr, "ScaleMode"}, {"vbTwips", nullptr, "ScaleMode"},
    {"vbPoints", nullptr, "ScaleMode"}, {"vbPixels", nullptr, "ScaleMode"}, {"vbCharacters", nullptr, "ScaleMode"},
    {"vbInches", nullptr, "ScaleMode"}, {"vbMillimeters", nullptr, "ScaleMode"},
    {"vbCentimeters", nullptr, "ScaleMode"}, {"vbHimetric", nullptr, "ScaleMode"},
    {"vbContainerPosition", nullptr, "ScaleMode"}, {"vbContainerSize", nullptr, "ScaleMode"},
    {"vbTransparent", nullptr, "BackStyle"}, {"vbOpaque", nullptr, "BackStyle"}, {"vbAlignNone", nullptr, "Align"},
    {"vbAlignTop", nullptr, "Align"}, {"vbAlignBottom", nullptr, "Align"}, {"vbAlignLeft", nullptr, "Align"},
    {"vbAlignRight", nullptr, "Align"}, {"vbSBNone", nullptr, "ScrollBars"}, {"vbHorizontal", nullptr, "ScrollBars"},
    {"vbVertical", nullptr, "ScrollBars"}, {"vbBoth", nullptr, "ScrollBars"}, {"vbFlat", nullptr, "Appearance"},
    {"vb3D", nullptr, "Appearance"}, {"vbEnter", nullptr, "dragging of controls"},
    {"vbLeave", nullptr, "dragging of controls"}, {"vbOver", nullptr, "dragging of controls"},
    {"vbManual", nullptr, "dragging of controls"}, {"vbAutomatic", nullptr, "dragging of controls"},
    {"vbBeginDrag", nullptr, "dragging of controls"}, {"vbEndDrag", nullptr, "dragging of controls"},
    {"vbOLEDragManual", nullptr, "dragging of controls"}, {"vbOLEDragAutomatic", nullptr, "dragging of controls"},
    {"vbOLEDropNone", nullptr, "dragging of controls"}, {"vbOLEDropManual", nullptr, "dragging of controls"},
    {"vbOLEDropAutomatic", nullptr, "dragging of controls"}, {"vbDropEffectNone", nullptr, "dragging of controls"},
    {"vbDropEffectCopy", nullptr, "dragging of controls"}, {"vbDropEffectMove", nullptr, "dragging of controls"},
    {"vbDropEffectScroll", nullptr, "dragging of controls"}, {"vbSolid", nullptr, "drawing"},
    {"vbDash", nullptr, "drawing"}, {"vbDot", nullptr, "drawing"}, {"vbDashDot", nullptr, "drawing"},
    {"vbDashDotDot", nullptr, "drawing"}, {"vbInvisible", nullptr, "drawing"}, {"vbInsideSolid", nullptr, "drawing"},
    {"vbBSSolid", nullptr, "drawing"}, {"vbBSDash", nullptr, "drawing"}, {"vbBSDot", nullptr, "drawing"},
    {"vbBSDashDot", nullptr, "drawing"}, {"vbBSDashDotDot", nullptr, "drawing"},
    {"vbBSInsideSolid", nullptr, "drawing"}, {"vbHorizontalLine", nullptr, "drawing"},
    {"vbVerticalLine", nullptr, "drawing"}, {"vbUpwardDiagonal", nullptr, "drawing"},
    {"vbDownwardDiagonal", nullptr, "drawing"}, {"vbCross", nullptr, "drawing"},
    {"vbDiagonalCross", nullptr, "drawing"}, {"vbBlackness", nullptr, "drawing"},
    {"vbNotMergePen", nullptr, "drawing"}, {"vbMaskNotPen", nullptr, "drawing"}, {"vbNotCopyPen", nullptr, "drawing"},
    {"vbMaskPenNot", nullptr, "drawing"}, {"vbInvert", nullptr, "drawing"}, {"vbXorPen", nullptr, "drawing"},
    {"vbNotMaskPen", nullptr, "drawing"}, {"vbMaskPen", nullptr, "drawing"}, {"vbNotXorPen", nullptr, "drawing"},
    {"vbNop", nullptr, "drawing"}, {"vbMergeNotPen", nullptr, "drawing"}, {"vbCopyPen", nullptr, "drawing"},
    {"vbMergePenNot", nullptr, "drawing"}, {"vbMergePen", nullptr, "drawing"}, {"vbWhiteness", nullptr, "drawing"},
    {"vbCFLink", nullptr, "Clipboard"}, {"vbCFRTF", nullptr, "Clipboard"}, {"vbCFText", nullptr, "Clipboard"},
    {"vbCFBitmap", nullptr, "Clipboard"}, {"vbCFMetafile", nullptr, "Clipboard"}, {"vbCFDIB", nullptr, "Clipboard"},
    {"vbCFPalette", nullptr, "Clipboard"}, {"vbCFEMetafile", nullptr, "Clipboard"},
    {"vbCFFiles", nullptr, "Clipboard"}, {"vbRightToLeft", nullptr, "RightToLeft"},
    {"vbResBitmap", nullptr, "LoadResPicture"}, {"vbResIcon", nullptr, "LoadResPicture"},
    {"vbResCursor", nullptr, "LoadResPicture"}, {"vbLogEventTypeError", nullptr, "App.LogEvent"},
    {"vbLogEventTypeWarning", nullptr, "App.LogEvent"}, {"vbLogEventTypeInformation", nullptr, "App.LogEvent"},
    {"vbStartUpManual", nullptr, "StartUpPosition"}, {"vbStartUpOwner", nullptr, "StartUpPosition"},
    {"vbStartUpScreen", nullptr, "StartUpPosition"}, {"vbStartUpWindowsDefault", nullptr, "StartUpPosition"},
    {"vbBringToFront", nullptr, "ZOrder"}, {"vbSendToBack", nullptr, "ZOrder"},
    {"vbPopupMenuLeftAlign", nullptr, "PopupMenu"}, {"vbPopupMenuCenterAlign", nullptr, "PopupMenu"},
    {"vbPopupMenuRightAlign", nullptr, "PopupMenu"}, {"vbPopupMenuLeftButton", nullptr, "PopupMenu"},
    {"vbPopupMenuRightButton", nullptr, "PopupMenu"}, {"vbLinkNone", nullptr, "links between programs"},
    {"vbLinkSource", nullptr, "links between programs"}, {"vbLinkAutomatic", nullptr, "links between programs"},
    {"vbLinkManual", nullptr, "links between programs"}, {"vbLinkNotify", nullptr, "links between programs"},
    // ComboBoxConstants.
    {"vbComboDropdown", "0", nullptr}, {"vbComboSimple", "1", nullptr}, {"vbComboDropdownList", "2", nullptr},
    // LinkErrorConstants.
    {"vbWrongFormat", nullptr, "links between programs"}, {"vbDDESourceClosed", nullptr, "links between programs"},
    {"vbTooManyLinks", nullptr, "links between programs"}, {"vbDataTransferFailed", nullptr, "links between programs"},
    // ListBoxConstants.
    {"vbListBoxStandard", nullptr, "Style of a ListBox"}, {"vbListBoxCheckbox", nullptr, "Style of a ListBox"},
    // FormArrangeConstants.
    {"vbCascade", nullptr, "Arrange of an MDI form"}, {"vbTileHorizontal", nullptr, "Arrange of an MDI form"},
    {"vbTileVertical", nullptr, "Arrange of an MDI form"}, {"vbArrangeIcons", nullptr, "Arrange of an MDI form"},
    // RasterOpConstants.
    {"vbDstInvert", nullptr, "PaintPicture"}, {"vbMergeCopy", nullptr, "PaintPicture"},
    {"vbMergePaint", nullptr, "PaintPicture"}, {"vbNotSrcCopy", nullptr, "PaintPicture"},
    {"vbNotSrcErase", nullptr, "PaintPicture"}, {"vbPatCopy", nullptr, "PaintPicture"},
    {"vbPatInvert", nullptr, "PaintPicture"}, {"vbPatPaint", nullptr, "PaintPicture"},
    {"vbSrcAnd", nullptr, "PaintPicture"}, {"vbSrcCopy", nullptr, "PaintPicture"},
    {"vbSrcErase", nullptr, "PaintPicture"}, {"vbSrcInvert", nullptr, "PaintPicture"},
    {"vbSrcPaint", nullptr, "PaintPicture"},
    // PrinterObjectConstants.
    {"vbPRCMMonochrome", nullptr, "Printer object"}, {"vbPRCMColor", nullptr, "Printer object"},
    {"vbPRDPSimplex", nullptr, "Printer object"}, {"vbPRDPHorizontal", nullptr, "Printer object"},
    {"vbPRDPVertical", nullptr, "Printer object"}, {"vbPRORPortrait", nullptr, "Printer object"},
    {"vbPRORLandscape", nullptr, "Printer object"}, {"vbPRPQDraft", nullptr, "Printer object"},
    {"vbPRPQLow", nullptr, "Printer object"}, {"vbPRPQMedium", nullptr, "Printer object"},
    {"vbPRPQHigh", nullptr, "Printer object"}, {"vbPRBNUpper", nullptr, "Printer object"},
    {"vbPRBNLower", nullptr, "Printer object"}, {"vbPRBNMiddle", nullptr, "Printer object"},
    {"vbPRBNManual", nullptr, "Printer object"}, {"vbPRBNEnvelope", nullptr, "Printer object"},
    {"vbPRBNEnvManual", nullptr, "Printer object"}, {"vbPRBNAuto", nullptr, "Printer object"},
    {"vbPRBNTractor", nullptr, "Printer object"}, {"vbPRBNSmallFmt", nullptr, "Printer object"},
    {"vbPRBNLargeFmt", nullptr, "Printer object"}, {"vbPRBNLargeCapacity", nullptr, "Printer object"},
    {"vbPRBNCassette", nullptr, "Printer object"}, {"vbPRPSLetter", nullptr, "Printer object"},
    {"vbPRPSLetterSmall", nullptr, "Printer object"}, {"vbPRPSTabloid", nullptr, "Printer object"},
    {"vbPRPSLedger", nullptr, "Printer object"}, {"vbPRPSLegal", nullptr, "Printer object"},
    {"vbPRPSStatement", nullptr, "Printer object"}, {"vbPRPSExecutive", nullptr, "Printer object"},
    {"vbPRPSA3", nullptr, "Printer object"}, {"vbPRPSA4", nullptr, "Printer object"},
    {"vbPRPSA4Small", nullptr, "Printer object"}, {"vbPRPSA5", nullptr, "Printer object"},
    {"vbPRPSB4", nullptr, "Printer object"}, {"vbPRPSB5", nullptr, "Printer object"},
    {"vbPRPSFolio", nullptr, "Printer object"}, {"vbPRPSQuarto", nullptr, "Printer object"},
    {"vbPRPS10x14", nullptr, "Printer object"}, {"vbPRPS11x17", nullptr, "Printer object"},
    {"vbPRPSNote", nullptr, "Printer object"}, {"vbPRPSEnv9", nullptr, "Printer object"},
    {"vbPRPSEnv10", nullptr, "Printer object"}, {"vbPRPSEnv11", nullptr, "Printer object"},
    {"vbPRPSEnv12", nullptr, "Printer object"}, {"vbPRPSEnv14", nullptr, "Printer object"},
    {"vbPRPSCSheet", nullptr, "Printer object"}, {"vbPRPSDSheet", nullptr, "Printer object"},
    {"vbPRPSESheet", nullptr, "Printer object"}, {"vbPRPSEnvDL", nullptr, "Printer object"},
    {"vbPRPSEnvC3", nullptr, "Printer object"}, {"vbPRPSEnvC4", nullptr, "Printer object"},
    {"vbPRPSEnvC5", nullptr, "Printer object"}, {"vbPRPSEnvC6", nullptr, "Printer object"},
    {"vbPRPSEnvC65", nullptr, "Printer object"}, {"vbPRPSEnvB4", nullptr, "Printer object"},
    {"vbPRPSEnvB5", nullptr, "Printer object"}, {"vbPRPSEnvB6", nullptr, "Printer object"},
    {"vbPRPSEnvItaly", nullptr, "Printer object"}, {"vbPRPSEnvMonarch", nullptr, "Printer object"},
    {"vbPRPSEnvPersonal", nullptr, "Printer object"}, {"vbPRPSFanfoldUS", nullptr, "Printer object"},
    {"vbPRPSFanfoldStdGerman", nullptr, "Printer object"}, {"vbPRPSFanfoldLglGerman", nullptr, "Printer object"},
    {"vbPRPSUser", nullptr, "Printer object"},
    // ApplicationStartConstants, LogModeConstants.
    {"vbSModeStandalone", nullptr, "App object"}, {"vbSModeAutomation", nullptr, "App object"},
    {"vbLogAuto", nullptr, "App object"}, {"vbLogOff", nullptr, "App object"},
    {"vbLogToFile", nullptr, "App object"}, {"vbLogToNT", nullptr, "App object"},
    {"vbLogOverwrite", nullptr, "App object"}, {"vbLogThreadID", nullptr, "App object"},
    // PictureTypeConstants, LoadPictureSizeConstants, LoadPictureColorConstants, PaletteModeConstants.
    {"vbPicTypeNone", nullptr, "pictures"}, {"vbPicTypeBitmap", nullptr, "pictures"},
    {"vbPicTypeMetafile", nullptr, "pictures"}, {"vbPicTypeIcon", nullptr, "pictures"},
    {"vbPicTypeEMetafile", nullptr, "pictures"}, {"vbLPSmall", nullptr, "pictures"},
    {"vbLPLarge", nullptr, "pictures"}, {"vbLPSmallShell", nullptr, "pictures"},
    {"vbLPLargeShell", nullptr, "pictures"}, {"vbLPCustom", nullptr, "pictures"},
    {"vbLPDefault", nullptr, "pictures"}, {"vbLPMonochrome", nullptr, "pictures"},
    {"vbLPVGAColor", nullptr, "pictures"}, {"vbLPColor", nullptr, "pictures"},
    {"vbPaletteModeHalftone", nullptr, "pictures"}, {"vbPaletteModeUseZOrder", nullptr, "pictures"},
    {"vbPaletteModeCustom", nullptr, "pictures"}, {"vbPaletteModeContainer", nullptr, "pictures"},
    {"vbPaletteModeNone", nullptr, "pictures"}, {"vbPaletteModeObject", nullptr, "pictures"},
    // ButtonConstants.
    {"vbButtonStandard", nullptr, "Style of a button"}, {"vbButtonGraphical", nullptr, "Style of a button"},
    // IMEModeConstants, VbIMEStatus.
    {"vbIMENoOp", nullptr, "IMEMode"}, {"vbIMEOn", nullptr, "IMEMode"}, {"vbIMEOff", nullptr, "IMEMode"},
    {"vbIMEDisable", nullptr, "IMEMode"}, {"vbIMEHiragana", nullptr, "IMEMode"},
    {"vbIMEKatakanaDbl", nullptr, "IMEMode"}, {"vbIMEKatakanaSng", nullptr, "IMEMode"},
    {"vbIMEAlphaDbl", nullptr, "IMEMode"}, {"vbIMEAlphaSng", nullptr, "IMEMode"},
    {"vbIMEModeNoControl", nullptr, "IMEMode"}, {"vbIMEModeOn", nullptr, "IMEMode"},
    {"vbIMEModeOff", nullptr, "IMEMode"}, {"vbIMEModeDisable", nullptr, "IMEMode"},
    {"vbIMEModeHiragana", nullptr, "IMEMode"}, {"vbIMEModeKatakana", nullptr, "IMEMode"},
    {"vbIMEModeKatakanaHalf", nullptr, "IMEMode"}, {"vbIMEModeAlphaFull", nullptr, "IMEMode"},
    {"vbIMEModeAlpha", nullptr, "IMEMode"}, {"vbIMEModeHangulFull", nullptr, "IMEMode"},
    {"vbIMEModeHangul", nullptr, "IMEMode"},
    // VbCalendar.
    {"vbCalGreg", nullptr, "Calendar"}, {"vbCalHijri", nullptr, "Calendar"},
    // the Data control's constants.
    {"vbBOFActionMoveFirst", nullptr, "Data control"}, {"vbBOFActionBOF", nullptr, "Data control"},
    {"vbEOFActionMoveLast", nullptr, "Data control"}, {"vbEOFActionEOF", nullptr, "Data control"},
    {"vbEOFActionAddNew", nullptr, "Data control"}, {"vbDataErrContinue", nullptr, "Data control"},
    {"vbDataErrDisplay", nullptr, "Data control"}, {"vbDataActionCancel", nullptr, "Data control"},
    {"vbDataActionMoveFirst", nullptr, "Data control"}, {"vbDataActionMovePrevious", nullptr, "Data control"},
    {"vbDataActionMoveNext", nullptr, "Data control"}, {"vbDataActionMoveLast", nullptr, "Data control"},
    {"vbDataActionAddNew", nullptr, "Data control"}, {"vbDataActionUpdate", nullptr, "Data control"},
    {"vbDataActionDelete", nullptr, "Data control"}, {"vbDataActionFind", nullptr, "Data control"},
    {"vbDataActionBookmark", nullptr, "Data control"}, {"vbDataActionClose", nullptr, "Data control"},
    {"vbDataActionUnload", nullptr, "Data control"}, {"vbRSTypeTable", nullptr, "Data control"},
    {"vbRSTypeDynaset", nullptr, "Data control"}, {"vbRSTypeSnapShot", nullptr, "Data control"},
    {"vbUseDefaultCursor", nullptr, "Data control"}, {"vbUseODBCCursor", nullptr, "Data control"},
    {"vbUseServerSideCursor", nullptr, "Data control"}, {"vbUseJet", nullptr, "Data control"},
    {"vbUseODBC", nullptr, "Data control"},
    // OLEContainerConstants.
    {"vbOLELinked", nullptr, "OLE container"}, {"vbOLEEmbedded", nullptr, "OLE container"},
    {"vbOLEEither", nullptr, "OLE container"}, {"vbOLENone", nullptr, "OLE container"},
    {"vbOLEActivateManual", nullptr, "OLE container"}, {"vbOLEActivateGetFocus", nullptr, "OLE container"},
    {"vbOLEActivateDoubleclick", nullptr, "OLE container"}, {"vbOLEActivateAuto", nullptr, "OLE container"},
    {"vbOLESizeClip", nullptr, "OLE container"}, {"vbOLESizeStretch", nullptr, "OLE container"},
    {"vbOLESizeAutoSize", nullptr, "OLE container"}, {"vbOLESizeZoom", nullptr, "OLE container"},
    {"vbOLEDisplayContent", nullptr, "OLE container"}, {"vbOLEDisplayIcon", nullptr, "OLE container"},
    {"vbOLEUpdateAutomatic", nullptr, "OLE container"}, {"vbOLEUpdateFrozen", nullptr, "OLE container"},
    {"vbOLEUpdateManual", nullptr, "OLE container"}, {"vbOLECreateEmbed", nullptr, "OLE container"},
    {"vbOLECreateLink", nullptr, "OLE container"}, {"vbOLECopy", nullptr, "OLE container"},
    {"vbOLEPaste", nullptr, "OLE container"}, {"vbOLEUpdate", nullptr, "OLE container"},
    {"vbOLEActivate", nullptr, "OLE container"}, {"vbOLEClose", nullptr, "OLE container"},
    {"vbOLEDelete", nullptr, "OLE container"}, {"vbOLESaveToFile", nullptr, "OLE container"},
    {"vbOLEReadFromFile", nullptr, "OLE container"}, {"vbOLEInsertObjDlg", nullptr, "OLE container"},
    {"vbOLEPasteSpecialDlg", nullptr, "OLE container"}, {"vbOLEFetchVerbs", nullptr, "OLE container"},
    {"vbOLESaveToOle1File", nullptr, "OLE container"}, {"vbOLEChanged", nullptr, "OLE container"},
    {"vbOLESaved", nullptr, "OLE container"}, {"vbOLEClosed", nullptr, "OLE container"},
    {"vbOLERenamed", nullptr, "OLE container"}, {"vbOLEPrimary", nullptr, "OLE container"},
    {"vbOLEShow", nullptr, "OLE container"}, {"vbOLEOpen", nullptr, "OLE container"},
    {"vbOLEHide", nullptr, "OLE container"}, {"vbOLEUIActivate", nullptr, "OLE container"},
    {"vbOLEInPlaceActivate", nullptr, "OLE container"}, {"vbOLEDiscardUndoState", nullptr, "OLE container"},
    // AsyncReadConstants, AsyncStatusCodeConstants, AsyncTypeConstants, HitResultConstants, ParentControlsType.
    {"vbAsyncReadSynchronousDownload", nullptr, "UserControl"},
    {"vbAsyncReadOfflineOperation", nullptr, "UserControl"}, {"vbAsyncReadForceUpdate", nullptr, "UserControl"},
    {"vbAsyncReadResynchronize", nullptr, "UserControl"},
    {"vbAsyncReadGetFromCacheIfNetFail", nullptr, "UserControl"},
    {"vbAsyncStatusCodeError", nullptr, "UserControl"},
    {"vbAsyncStatusCodeFindingResource", nullptr, "UserControl"},
    {"vbAsyncStatusCodeConnecting", nullptr, "UserControl"},
    {"vbAsyncStatusCodeRedirecting", nullptr, "UserControl"},
    {"vbAsyncStatusCodeBeginDownloadData", nullptr, "UserControl"},
    {"vbAsyncStatusCodeDownloadingData", nullptr, "UserControl"},
    {"vbAsyncStatusCodeEndDownloadData", nullptr, "UserControl"},
    {"vbAsyncStatusCodeUsingCachedCopy", nullptr, "UserControl"},
    {"vbAsyncStatusCodeSendingRequest", nullptr, "UserControl"},
    {"vbAsyncStatusCodeMIMETypeAvailable", nullptr, "UserControl"},
    {"vbAsyncStatusCodeCacheFileNameAvailable", nullptr, "UserControl"},
    {"vbAsyncStatusCodeBeginSyncOperation", nullptr, "UserControl"},
    {"vbAsyncStatusCodeEndSyncOperation", nullptr, "UserControl"}, {"vbAsyncTypePicture", nullptr, "UserControl"},
    {"vbAsyncTypeFile", nullptr, "UserControl"}, {"vbAsyncTypeByteArray", nullptr, "UserControl"},
    {"vbHitResultOutside", nullptr, "UserControl"}, {"vbHitResultTransparent", nullptr, "UserControl"},
    {"vbHitResultClose", nullptr, "UserControl"}, {"vbHitResultHit", nullptr, "UserControl"},
    {"vbNoExtender", nullptr, "UserControl"}, {"vbExtender", nullptr, "UserControl"},
    // MenuAccelConstants.
    {"vbCtrlA", nullptr, "Shortcut of a menu"}, {"vbCtrlB", nullptr, "Shortcut of a menu"},
    {"vbCtrlC", nullptr, "Shortcut of a menu"}, {"vbCtrlD", nullptr, "Shortcut of a menu"},
    {"vbCtrlE", nullptr, "Shortcut of a menu"}, {"vbCtrlF", nullptr, "Shortcut of a menu"},
    {"vbCtrlG", nullptr, "Shortcut of a menu"}, {"vbCtrlH", nullptr, "Shortcut of a menu"},
    {"vbCtrlI", nullptr, "Shortcut of a menu"}, {"vbCtrlJ", nullptr, "Shortcut of a menu"},
    {"vbCtrlK", nullptr, "Shortcut of a menu"}, {"vbCtrlL", nullptr, "Shortcut of a menu"},
    {"vbCtrlM", nullptr, "Shortcut of a menu"}, {"vbCtrlN", nullptr, "Shortcut of a menu"},
    {"vbCtrlO", nullptr, "Shortcut of a menu"}, {"vbCtrlP", nullptr, "Shortcut of a menu"},
    {"vbCtrlQ", nullptr, "Shortcut of a menu"}, {"vbCtrlR", nullptr, "Shortcut of a menu"},
    {"vbCtrlS", nullptr, "Shortcut of a menu"}, {"vbCtrlT", nullptr, "Shortcut of a menu"},
    {"vbCtrlU", nullptr, "Shortcut of a menu"}, {"vbCtrlV", nullptr, "Shortcut of a menu"},
    {"vbCtrlW", nullptr, "Shortcut of a menu"}, {"vbCtrlX", nullptr, "Shortcut of a menu"},
    {"vbCtrlY", nullptr, "Shortcut of a menu"}, {"vbCtrlZ", nullptr, "Shortcut of a menu"},
    {"vbF1", nullptr, "Shortcut of a menu"}, {"vbF2", nullptr, "Shortcut of a menu"},
    {"vbF3", nullptr, "Shortcut of a menu"}, {"vbF4", nullptr, "Shortcut of a menu"},
    {"vbF5", nullptr, "Shortcut of a menu"}, {"vbF6", nullptr, "Shortcut of a menu"},
    {"vbF7", nullptr, "Shortcut of a menu"}, {"vbF8", nullptr, "Shortcut of a menu"},
    {"vbF9", nullptr, "Shortcut of a menu"}, {"vbF10", nullptr, "Shortcut of a menu"},
    {"vbF11", nullptr, "Shortcut of a menu"}, {"vbF12", nullptr, "Shortcut of a menu"},
    {"vbCtrlF1", nullptr, "Shortcut of a menu"}, {"vbCtrlF2", nullptr, "Shortcut of a menu"},
    {"vbCtrlF3", nullptr, "Shortcut of a menu"}, {"vbCtrlF4", nullptr, "Shortcut of a menu"},
    {"vbCtrlF5", nullptr, "Shortcut of a menu"}, {"vbCtrlF6", nullptr, "Shortcut of a menu"},
    {"vbCtrlF7", nullptr, "Shortcut of a menu"}, {"vbCtrlF8", nullptr, "Shortcut of a menu"},
    {"vbCtrlF9", nullptr, "Shortcut of a menu"}, {"vbCtrlF10", nullptr, "Shortcut of a menu"},
    {"vbCtrlF11", nullptr, "Shortcut of a menu"}, {"vbCtrlF12", nullptr, "Shortcut of a menu"},
    {"vbShiftF1", nullptr, "Shortcut of a menu"}, {"vbShiftF2", nullptr, "Shortcut of a menu"},
    {"vbShiftF3", nullptr, "Shortcut of a menu"}, {"vbShiftF4", nullptr, "Shortcut of a menu"},
    {"vbShiftF5", nullptr, "Shortcut of a menu"}, {"vbShiftF6", nullptr, "Shortcut of a menu"},
    {"vbShiftF7", nullptr, "Shortcut of a menu"}, {"vbShiftF8", nullptr, "Shortcut of a menu"},
    {"vbShiftF9", nullptr, "Shortcut of a menu"}, {"vbShiftF10", nullptr, "Shortcut of a menu"},
    {"vbShiftF11", nullptr, "Shortcut of a menu"}, {"vbShiftF12", nullptr, "Shortcut of a menu"},
    {"vbShiftCtrlF1", nullptr, "Shortcut of a menu"}, {"vbShiftCtrlF2", nullptr, "Shortcut of a menu"},
    {"vbShiftCtrlF3", nullptr, "Shortcut of a menu"}, {"vbShiftCtrlF4", nullptr, "Shortcut of a menu"},
    {"vbShiftCtrlF5", nullptr, "Shortcut of a menu"}, {"vbShiftCtrlF6", nullptr, "Shortcut of a menu"},
    {"vbShiftCtrlF7", nullptr, "Shortcut of a menu"}, {"vbShiftCtrlF8", nullptr, "Shortcut of a menu"},
    {"vbShiftCtrlF9", nullptr, "Shortcut of a menu"}, {"vbShiftCtrlF10", nullptr, "Shortcut of a menu"},
    {"vbShiftCtrlF11", nullptr, "Shortcut of a menu"}, {"vbShiftCtrlF12", nullptr, "Shortcut of a menu"},
    {"vbCtrlIns", nullptr, "Shortcut of a menu"}, {"vbShiftIns", nullptr, "Shortcut of a menu"},
    {"vbShiftDel", nullptr, "Shortcut of a menu"}, {"vbAltBksp", nullptr, "Shortcut of a menu"},
};

// Every named constant of classic Visual Basic either builds and holds classic's value or is refused by its
// name with what to write, with Option Explicit and without (where an unknown name is an empty Variant).
TEST_F(ClassicStatements, everyNamedConstantOfClassicHoldsItsValueOrIsRefusedByName) {
  // The whole table is gone through twice. A wrong name shows itself differently in each round:
  // with Option Explicit it stops the build, without it the program may build and the fault is
  // found only in what it prints.
  for (const char* top : {"", "Option Explicit\r\n"}) {
    SCOPED_TRACE(*top ? "with Option Explicit" : "without Option Explicit");
    // Option Explicit has to come first, before the Import. System is imported for the println in
    // say, which writes the lines that are compared.
    std::string program = std::string(top) + "Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n";
    std::string expected;
    for (const NamedConstant& c : kClassicConstants) {
      // Asks whether the pointer is set, not what the text holds, so a constant whose expected
      // text has no characters is still tried.
      if (!c.value) continue;
      // Gives the name twice, in quotes as a label and bare as the constant itself. For vbRed the
      // program gains the line say("vbRed", vbRed), and expected gains vbRed=255. Both grow in the
      // same round of the loop, which keeps them in the same order.
      program += std::string("   say(\"") + c.name + "\", " + c.name + ")\r\n";
      expected += std::string(c.name) + "=" + c.value + "\n";
    }
    // say prints one line for each constant. A string is turned into its character codes, since a
    // line end printed raw would split the line and upset the comparison. For vbCrLf, Len is 2:
    // the first round gives 13, the second adds a blank and 10, and the line is vbCrLf=13 10.
    // VarType asks for the type of v, not its value, so vbString, a number whose value is 8, goes
    // through CStr and prints 8.
    program +=
        "End Sub\r\n"
        "Sub say(ByVal name As String, ByVal v As Variant)\r\n"
        "   Dim s As String, i As Integer\r\n"
        "   If VarType(v) = 8 Then\r\n"
        "      For i = 1 To Len(v)\r\n"
        "         If i > 1 Then s = s & \" \"\r\n"
        "         s = s & Asc(Mid(v, i, 1))\r\n"
        "      Next\r\n"
        "   Else\r\n"
        "      s = CStr(v)\r\n"
        "   End If\r\n"
        "   System.out.println(name & \"=\" & s)\r\n"
        "End Sub\r\n";
    bool built = false;
    std::string said = build(program, built);
    // Stops the test here, for without a built program there is nothing to run. As all defined
    // constants share this one program, a single name that is refused by mistake fails it, and the
    // build's words in the output say which.
    ASSERT_TRUE(built) << said;
    // Taken straight after this build, because the refused constants further down are built with
    // the same fixture and would become the last build.
    const std::filesystem::path folder = lastBuildFolder();
    // Runs the class Main from the build's out folder with the framework's jar behind it on the
    // class path. -Xverify:all has the JVM check the bytecode of every class it loads, so a badly
    // formed class fails here even if its output would be right. timeout ends a program that hangs
    // after 60 seconds with a status other than 0, which the comparison with 0 turns into a
    // failure.
    ASSERT_EQ(zantro::corpus::runCommandTo("timeout 60 java -Xverify:all -cp " +
                                               zantro::corpus::shellQuoted((folder / "out").string() + ":" +
                                                                           ZANTRO_PROGRAM_DIR + "/Zantro.jar") +
                                               " Main",
                                           folder / "run.txt"),
              0)
        << zantro::corpus::readText(folder / "run.txt");
    const std::string ran = zantro::corpus::readText(folder / "run.txt");
    std::istringstream want(expected), got(ran);
    // Led by the expected lines, so each constant is checked even when the program printed too
    // little. If got runs out, g is left empty or keeps the line before, and neither equals the
    // next name=value. EXPECT lets the loop go on, so one run reports every constant that differs.
    for (std::string w, g; std::getline(want, w);) {
      std::getline(got, g);
      EXPECT_EQ(g, w);
    }

    // The refused ones, each in a program of its own: a build names the first it meets, as it is written, in
    // any letter case (here in capitals without Option Explicit, in small letters with it).
    for (const NamedConstant& c : kClassicConstants) {
      if (c.value) continue;
      std::string written = c.name;
      // Changes the letters only; digits stay as they are. vbCtrlF1 becomes VBCTRLF1 in the round
      // without Option Explicit and vbctrlf1 in the round with it.
      for (char& ch : written) ch = static_cast<char>(*top ? std::tolower(ch) : std::toupper(ch));
      said = build(std::string(top) + "Public Sub main(ByJava args() as String)\r\n   Dim v As Variant\r\n   v = " +
                       written + "\r\nEnd Sub\r\n",
                   built);
      EXPECT_FALSE(built) << written;
      const std::string start = std::string("Main.jsrc (line ") + (*top ? "4" : "3") + "): " + written + " is ";
      const size_t at = said.find(start);
      // Must be an ASSERT, because the position is used next: substr with npos would throw. It
      // ends the whole test, so the constants after the first one without a message are not tried.
      ASSERT_NE(at, std::string::npos) << written << "\n" << said;
      // Cuts out this one message, so that the checks below cannot be met by words from another
      // line. If no line end follows, the length comes out larger than what is left, and substr
      // then simply takes the rest.
      const std::string message = said.substr(at, said.find('\n', at) - at);
      // Looked for anywhere in the message, so both wordings fit: the part of classic may come
      // right after "is" or after "is a value of".
      EXPECT_NE(message.find(std::string("classic Visual Basic's ") + c.refused), std::string::npos) << message;
      // What to write instead follows.
      const size_t lacks = message.find(", which this language does not ");
      ASSERT_NE(lacks, std::string::npos) << message;
      // The search begins at the words found above and not at the start of the message, because
      // the colon after the line number would otherwise satisfy it every time. The advice itself
      // is not compared here, only that a colon introduces something.
      EXPECT_NE(message.find(": ", lacks), std::string::npos) << message;
    }
  }
}

// The table above holds every constant the framework gives a program by name: each vb... field of its runtime
// classes, read from the jar, stands in the table with a value (a new one cannot escape the table).
TEST_F(ClassicStatements, everyNamedConstantOfTheFrameworkStandsInTheTableOfClassicsConstants) {
  // This test builds no program, so it has to make the folder for its listings itself.
  // create_directories also makes the folders above it and does not mind if they exist.
  const std::filesystem::path folder = work_ / "jar";
  std::filesystem::create_directories(folder);
  const std::string jar = zantro::corpus::shellQuoted(std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar");
  // -Z1 lists the entries' bare names, one on each line, which the loop below relies on. The
  // pattern is in single quotes so that unzip matches it against the jar; unquoted, the shell
  // would try it on the files of the current folder first.
  ASSERT_EQ(zantro::corpus::runCommandTo("unzip -Z1 " + jar + " 'VBA/*.class'", folder / "classes.txt"), 0);
  std::string classes;
  std::istringstream entries(zantro::corpus::readText(folder / "classes.txt"));
  for (std::string entry; std::getline(entries, entry);) {
    // An entry with a $ is a nested class and is passed over; the shell would also read the $ as
    // the start of a variable in the command below. An entry shorter than 7 characters cannot hold
    // a name in front of .class, whose 6 characters are cut off next: VBA/X.class has 11
    // characters and becomes VBA/X. The guard also keeps that subtraction from going below zero.
    if (entry.find('$') != std::string::npos || entry.size() < 7) continue;
    classes += " " + entry.substr(0, entry.size() - 6);
  }
  // With no class found, javap would be called without anything to read. Stopping here says
  // plainly that the jar's listing was the trouble.
  ASSERT_FALSE(classes.empty());
  // One javap call takes all the classes, so the JVM starts once. classes begins with a blank and
  // can follow the jar's path directly. Without the option -constants javap prints no values, so a
  // field's line ends in its name and a semicolon.
  ASSERT_EQ(zantro::corpus::runCommandTo("javap -public -cp " + jar + classes, folder / "fields.txt"), 0);
  std::istringstream fields(zantro::corpus::readText(folder / "fields.txt"));
  int seen = 0;
  for (std::string line; std::getline(fields, line);) {
    // Keeps the constant fields: other fields lack one of the three words, and a method is told by
    // its parenthesis, since a static final method carries the same words in front.
    if (line.find("public static final ") == std::string::npos || line.find('(') != std::string::npos) continue;
    const size_t end = line.rfind(';');
    const size_t start = line.rfind(' ', end);
    // The name is what stands between the last blank and the semicolon. In "  public static final
    // int vbRed;" the semicolon is at 31 and the last blank at 25, so 5 characters are taken from
    // 26 on. Both positions are tested before they are used, because a line without a semicolon or
    // a blank gives npos.
    if (end == std::string::npos || start == std::string::npos) continue;
    const std::string name = line.substr(start + 1, end - start - 1);
    // vbCrLf, vb3DFace: "vb" and a capital or a digit.
    if (name.size() < 3 || name.compare(0, 2, "vb") != 0) continue;
    // Made unsigned first, because isupper and isdigit are defined only for values an unsigned
    // char can hold, and a plain char may be negative.
    const unsigned char third = static_cast<unsigned char>(name[2]);
    if (!std::isupper(third) && !std::isdigit(third)) continue;
    ++seen;
    bool listed = false;
    // Asks for the same spelling and for a value in one row. A constant the framework defines but
    // the table lists as refused therefore counts as missing, which catches a row left behind when
    // a feature is added to the framework.
    for (const NamedConstant& c : kClassicConstants) listed |= name == c.name && c.value;
    EXPECT_TRUE(listed) << name << " is given by the framework but not in the table of classic's constants";
  }
  // Guards against a test that checks nothing. If the listing changed its form and no line passed
  // the filters above, the loop would find no fault and the test would pass without this.
  EXPECT_GT(seen, 200);
}

// In a form's code: a CommandButton's Value (which clicks it), of one button or of a button array's element,
// and Unload of a form, whose own Unload takes no form; from a module, a member of a form named by its class.
// Each says what to write, where the build said that the procedure was not found.
TEST_F(ClassicStatements, aButtonsValueUnloadAndAFormByItsClassAreNamed) {
  // Goes between the button as the program names it and the procedure to call. The index is
  // carried over to the call: cmdNum(i + 1) is answered with cmdNum_Click(i + 1). A leading Me. is
  // dropped, since the message must begin with the button's name right after the line number.
  const std::string value = ".Value of a CommandButton is classic Visual Basic's: setting it to True clicks the "
                            "button. Call its Click procedure instead (";
  // The same opening as the plain refusal of Unload in a module, with the form's own procedure
  // added. The object is taken from the statement: Unload Me leads to Me.Unload, and Unload Form1
  // to Form1.Unload.
  const std::string unload = "Unload is a statement of classic Visual Basic that this language does not have: a "
                             "form closes with its own Unload procedure (";
  struct Case {
    // Each row fills either form or module and leaves the other empty. The choice of the expected
    // file below depends on it.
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
    // Picks the place by which of the two fields is filled. The message must follow it at once, so
    // advice given for the right line but in the wrong source does not pass.
    const std::string at = *c.form ? "Form1.jsrc (line 5): " : "Main.jsrc (line 2): ";
    EXPECT_NE(said.find(at + c.message), std::string::npos) << said;
  }
}

// The counterpart of the refusals above: a name is classic's only when the program has not
// declared it. Names refused elsewhere in these tests are used here as variables, as a parameter
// and as procedures, and the program has to build. A new refusal that looks at the word alone,
// without asking what the program declares, fails here.
TEST_F(ClassicStatements, leaveProceduresAndVariablesOfTheirNamesAlone) {
  bool built = false;
  // Reset, Close, Open 2 and Load 2 are calls of procedures declared after main, so they are known
  // only once the whole module has been read. Name, Put, Seek, Lock and Erl are variables, Time is
  // a parameter, and Command is a function called with a number. Stop, Beep and On Error Resume
  // Next have no declaration here: they are statements the language does have, and the last shows
  // that refusing Resume Next leaves it alone.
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
