// A call of one of the runtime's functions whose number of arguments none of its classic forms takes
// fails to build with a message that says how many the function takes, where it used to hear that the
// procedure was not found.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

class RuntimeFunctionArguments : public zantro::compilertest::BuildModeTest {
 protected:
  RuntimeFunctionArguments() : BuildModeTest("zantro-arguments-") {}
};

TEST_F(RuntimeFunctionArguments, aCallWithTooManyOrTooFewSaysHowManyTheFunctionTakes) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"s = Split(\"a\", \",\", -1, 0, 5)", "'Split' takes 1 to 4 arguments."},
      {"s = Format(d, \"ww\", 1, 1, 1)", "'Format' takes 1 to 4 arguments."},
      {"s = VBA.Strings.Replace(\"a\")", "'Replace' takes 3 to 6 arguments."},
      {"n = InStr(\"a\")", "'InStr' takes 2 to 4 arguments."},
      {"n = InStrRev(\"a\", \"b\", 1, 0, 0)", "'InStrRev' takes 2 to 4 arguments."},
      {"n = StrComp(\"a\")", "'StrComp' takes 2 to 3 arguments."},
      {"s = Mid(\"a\", 1, 1, 1)", "'Mid' takes 2 to 3 arguments."},
      {"s = Left(\"abc\")", "'Left' takes 2 arguments."},
      {"s = LTrim(\"a\", 1)", "'LTrim' takes one argument."},
      {"d = Now(1)", "'Now' takes no arguments."},
      {"x = Rnd(1, 2)", "'Rnd' takes one argument or none."},
      {"Randomize 1, 2", "'Randomize' takes one argument or none."},
      {"MsgBox \"a\", 1, \"t\", \"help.hlp\", 5", "'MsgBox' takes 1 to 3 arguments."},
      {"s = InputBox(\"a\", \"t\", \"x\", 1, 2, \"help.hlp\", 5)", "'InputBox' takes 1 to 5 arguments."},
      {"v = CallByName(v)", "'CallByName' takes at least 2 arguments."},
      {"n = DateDiff(\"d\", d)", "'DateDiff' takes 3 to 5 arguments."},
      {"n = DatePart(\"d\")", "'DatePart' takes 2 to 4 arguments."},
      {"n = Weekday(d, 1, 1)", "'Weekday' takes 1 to 2 arguments."},
      {"s = WeekdayName(1, True, 1, 1)", "'WeekdayName' takes 1 to 3 arguments."},
      {"s = MonthName(1, True, 1)", "'MonthName' takes 1 to 2 arguments."},
      {"s = FormatNumber(1, 2, 3, 4, 5, 6)", "'FormatNumber' takes 1 to 5 arguments."},
      {"s = FormatDateTime(d, 1, 1)", "'FormatDateTime' takes 1 to 2 arguments."},
      {"s = Join(v, \",\", 1)", "'Join' takes 1 to 2 arguments."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool built = true;
    const std::string said = build(std::string("Public Sub main(ByJava args() as String)\r\n"
                                               "   Dim n As Long, s As String, d As Date\r\n"
                                               "   Dim x As Double, v As Variant: ") +
                                       c.line + "\r\nEnd Sub\r\n",
                                   built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("Main.jsrc (line 3): " + std::string(c.message)), std::string::npos) << said;
  }
}

// Each of classic's functions that has a form named with "$" (Left$, ChrW$) builds that form as it builds
// the plain one, giving a String; where the plain one is refused, the "$" form is refused as well, by its
// own name. Date$ alone builds where Date is no function: this language's Date is the type.
TEST_F(RuntimeFunctionArguments, everyDollarFormBuildsOrIsRefusedAsItsPlainForm) {
  struct Case {
    const char* name;
    const char* arguments;  // "" for none
  } cases[] = {
      {"Chr", "(65)"},          {"ChrW", "(65)"},        {"ChrB", "(65)"},          {"Left", "(\"abc\", 2)"},
      {"LeftB", "(\"abc\", 2)"}, {"Right", "(\"abc\", 2)"}, {"RightB", "(\"abc\", 2)"}, {"Mid", "(\"abc\", 2, 1)"},
      {"MidB", "(\"abc\", 2)"},  {"Trim", "(\" a \")"},    {"LTrim", "(\" a\")"},     {"RTrim", "(\"a \")"},
      {"UCase", "(\"a\")"},      {"LCase", "(\"A\")"},     {"Space", "(2)"},          {"String", "(2, \"x\")"},
      {"Str", "(12)"},           {"Hex", "(255)"},         {"Oct", "(8)"},            {"Format", "(1.5, \"0.00\")"},
      {"Date", ""},              {"Time", ""},             {"Command", ""},           {"CurDir", ""},
      {"Dir", "(\"*.txt\")"},    {"Environ", "(\"HOME\")"}, {"Error", "(5)"},         {"Input", "(1, 1)"},
      {"InputB", "(1, 1)"},
  };
  for (const Case& c : cases) {
    std::string said[2];
    bool built[2] = {true, true};
    for (int dollar = 0; dollar < 2; ++dollar) {
      const std::string name = std::string(c.name) + (dollar ? "$" : "");
      said[dollar] = build("Public Sub main(ByJava args() as String)\r\n   Dim s As String\r\n   s = " + name +
                               c.arguments + "\r\nEnd Sub\r\n",
                           built[dollar]);
    }
    SCOPED_TRACE(std::string(c.name) + "\n" + said[0] + "\n" + said[1]);
    EXPECT_EQ(built[1], built[0] || std::string(c.name) == "Date");
    if (!built[1]) EXPECT_NE(said[1].find(std::string(c.name) + "$"), std::string::npos);
  }
}

TEST_F(RuntimeFunctionArguments, aProcedureOfTheProgramIsStillOneThatWasNotFound) {
  bool built = true;
  const std::string said = build(
      "Public Sub Tally(a As Long)\r\nEnd Sub\r\n"
      "Public Sub main(ByJava args() as String)\r\n   Tally 1, 2\r\nEnd Sub\r\n",
      built);
  EXPECT_FALSE(built);
  EXPECT_NE(said.find("Main.jsrc (line 4): The procedure 'Tally' was not found."), std::string::npos) << said;
}

}  // namespace
