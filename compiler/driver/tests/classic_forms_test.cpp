// Forms of classic Visual Basic that the language does not take: an argument left out between commas,
// several counters after one Next, several arrays in one ReDim (or a ReDim that declares its array under
// Option Explicit) and a Declare of a Windows library. A program that writes one fails to build with a
// message that names the form and says what to write, where it used to hear of a missing declaration,
// a missing ")" or a missing end of statement.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

// The base class gives the tests build() in two shapes: one text, reported as Main.jsrc, or a list
// of sources with kind, name and text. Either way the result is what the build said, and the bool
// argument tells whether it succeeded.
class ClassicForms : public zantro::compilertest::BuildModeTest {
 protected:
  ClassicForms() : BuildModeTest("zantro-classic-forms-") {}
};

// What the build says about an argument left out of the call of `procedure`.
std::string leftOut(const std::string& procedure) {
  // The whole sentence, ending in its advice. The table in the next test compares only the
  // beginning of it, so the single MsgBox program at that test's end is what holds the rest in
  // place.
  return "An argument of '" + procedure +
         "' is left out between commas: the procedure is chosen by the number of arguments written, so write "
         "every one";
}

TEST_F(ClassicForms, areNamedWithWhatToWriteInAProcedure) {
  struct Case {
    const char* lines;
    // Compared from its first word, though it may stop early. The names in the Next and ReDim
    // advice are fixed examples: Next v, i is still answered with Next j and Next i, and a(3),
    // b(4) with x(3) and y(4).
    const char* message;
  } cases[] = {
      {"MsgBox \"Done\", , \"Title\"", "An argument of 'MsgBox' is left out"},
      {"n = MsgBox(\"Done\", , \"Title\")", "An argument of 'MsgBox' is left out"},
      {"f 7, , 9", "An argument of 'f' is left out"},
      {"f(7, , 9)", "An argument of 'f' is left out"},
      {"s = FormatNumber(-5, 0, , vbTrue)", "An argument of 'FormatNumber' is left out"},
      {"s = Replace(s, \"b\", \"X\", , , vbTextCompare)", "An argument of 'Replace' is left out"},
      {"s = Replace(s, \"b\", \"X\", 1, )", "An argument of 'Replace' is left out"},
      {"For i = 1 To 2\r\n   For j = 1 To 2\r\n   Next j, i",
       "A Next with several counters: Next closes one loop; write a Next for each loop (Next j, then Next i)."},
      {"For i = 1 To 2\r\n   For Each v In a\r\n   Next v, i",
       "A Next with several counters: Next closes one loop; write a Next for each loop (Next j, then Next i)."},
      {"ReDim a(3), b(4)", "A ReDim of several arrays: one ReDim sizes one array; write a ReDim for each (ReDim x(3): ReDim y(4))."},
      {"ReDim a(3) As Integer, b(4)", "A ReDim of several arrays: one ReDim sizes one array; write a ReDim for each (ReDim x(3): ReDim y(4))."},
      {"ReDim v(3), b(4)", "A ReDim of several arrays: one ReDim sizes one array; write a ReDim for each (ReDim x(3): ReDim y(4))."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    bool built = true;
    const std::string said = build(std::string("Public Sub main(ByJava args() as String)\r\n"
                                               "   Dim n As Integer, i As Integer, j As Integer, s As String\r\n"
                                               "   Dim a() As Integer, b() As Integer, v As Variant\r\n   ") +
                                       c.lines + "\r\nEnd Sub\r\n"
                                                 "Sub f(a As Integer, Optional b As Integer = 2, Optional c As "
                                                 "Integer = 3)\r\nEnd Sub\r\n",
                                   built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find(": " + std::string(c.message)), std::string::npos) << said;
  }
  bool built = true;
  const std::string said =
      build("Public Sub main(ByJava args() as String)\r\n   MsgBox \"Done\", , \"Title\"\r\nEnd Sub\r\n", built);
  EXPECT_NE(said.find("Main.jsrc (line 2): " + leftOut("MsgBox")), std::string::npos) << said;
}

TEST_F(ClassicForms, aReDimThatWouldDeclareItsArrayUnderOptionExplicitSaysToDeclareItWithDim) {
  bool built = true;
  const std::string said =
      build("Option Explicit\r\nPublic Sub main(ByJava args() as String)\r\n   ReDim a(3)\r\nEnd Sub\r\n", built);
  EXPECT_FALSE(built);
  EXPECT_NE(said.find("Main.jsrc (line 3): The array 'a' is not declared: under Option Explicit ReDim sizes an "
                      "array declared before; declare it with Dim (Dim a() As Variant, or of its type), then "
                      "ReDim a(...)."),
            std::string::npos)
      << said;
}

TEST_F(ClassicForms, aDeclareOfAWindowsLibrarySaysWhatTheLanguageWritesAndThatLinuxHasNoSuchLibrary) {
  struct Case {
    const char* line;
    const char* name;
    const char* kind;
    const char* library;
  } cases[] = {
      {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "GetTickCount", "Function", "kernel32"},
      {"Declare Function GetTickCount Lib \"kernel32\" () As Long", "GetTickCount", "Function", "kernel32"},
      {"Public Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)", "Sleep", "Sub", "kernel32"},
      {"Public Declare PtrSafe Function GetDC Lib \"user32\" (ByVal h As Long) As Long", "GetDC", "Function",
       "user32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool built = true;
    const std::string said =
        build(std::string(c.line) + "\r\nPublic Sub main(ByJava args() as String)\r\nEnd Sub\r\n", built);
    EXPECT_FALSE(built);
    const std::string name = c.name, kind = c.kind, library = c.library;
    // The advice is put together from the row's kind, name and library, but its access word is
    // fixed: Public Declare Sub Sleep is answered with Private WinApi Sub Sleep Lib "kernel32".
    // PtrSafe is not repeated either.
    EXPECT_NE(said.find("Main.jsrc (line 1): Declare is how classic Visual Basic declares a procedure of a Windows "
                        "library: this language writes WinApi (Private WinApi " +
                        kind + " " + name + " Lib \"" + library +
                        "\" ...), but Windows libraries are not on Linux and a call of " + name +
                        " is run-time error 48: do its work with Java's library instead."),
              std::string::npos)
        << said;
  }
  // A class's own Declare is met the same way; a field or variable named Declare is still one.
  bool built = false;
  // Declare stands here as a module's field, as the target of an assignment and as a field of Box,
  // so recognising the classic statement takes more than its first word.
  const std::string said = build({{"Module", "Main",
                                   "Private Declare As Integer\r\nPublic Sub main(ByJava args() as String)\r\n"
                                   "   Dim c As New Box\r\n   Declare = 2\r\nEnd Sub\r\n"},
                                  {"Class", "Box", "Public Declare As Long\r\n"}},
                                 built);
  EXPECT_TRUE(built) << said;
  const std::string inClass =
      build({{"Module", "Main", "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n"},
             {"Class", "Box", "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"}},
            built);
  EXPECT_FALSE(built);
  // Only the start is compared, since the table above covers the full sentence. What matters here
  // is the file name, Box.jsrc and not Main.jsrc.
  EXPECT_NE(inClass.find("Box.jsrc (line 1): Declare is how classic"), std::string::npos) << inClass;
}

}  // namespace
