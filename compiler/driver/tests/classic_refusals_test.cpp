// What classic Visual Basic refuses when a program is built, the build refuses in the language's words,
// naming what it found: Set of a value into a variable that holds no object, a Private Enum's member
// named outside the source that declares it, and a block end or Exit with no block of its kind open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

class ClassicRefusals : public zantro::compilertest::BuildModeTest {
 protected:
  ClassicRefusals() : BuildModeTest("zantro-refusals-") {}
};

constexpr const char* kClassWithPrivateEnum =
    "Private Enum Sizes\r\n   Small = 1\r\n   Big = 100\r\nEnd Enum\r\n"
    "Public Pub As Integer\r\n"
    "Public Function Total() As Integer\r\n   Dim s As Sizes\r\n   s = Sizes.Big\r\n"
    "   Total = Big + Small + s\r\nEnd Function\r\n";

TEST_F(ClassicRefusals, refusesWhatClassicRefusesNamingWhatItFound) {
  struct Case {
    const char* body;     // the lines of main, the third line of the module on
    const char* refusal;  // nullptr: it builds
  } cases[] = {
      {"Dim k As New CK\r\n   Set k.Pub = 5", "(line 4): Object required: 'Pub' holds no object; store its value without Set."},
      {"Dim z As Integer\r\n   Set z = New CK", "(line 4): Object required: 'z' holds no object; store its value without Set."},
      {"Dim n(2) As Long\r\n   Set n(1) = 5", "(line 4): Object required: 'n' holds no object; store its value without Set."},
      {"Dim v As Variant\r\n   Set v = New CK", nullptr},
      {"Dim k As New CK\r\n   k.Pub = 5", nullptr},
      {"System.out.println(Big)", "(line 3): 'Big' is Private to the class 'CK'."},
      {"System.out.println(Sizes.Small)", "(line 3): 'Small' is Private to the class 'CK'."},
      {"Dim k As New CK\r\n   System.out.println(k.Total())", nullptr},
      {"Exit For", "(line 3): Exit For not within For ... Next."},
      {"Exit Do", "(line 3): Exit Do not within Do ... Loop."},
      {"Next", "(line 3): Next without For."},
      {"Loop", "(line 3): Loop without Do."},
      {"Wend", "(line 3): Wend without While."},
      {"End If", "(line 3): End If without If."},
      {"Case 1", "(line 3): Case without Select Case."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::vector<SourceSection> sources = {
        {"Module", "Main",
         std::string("Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n   ") + c.body +
             "\r\nEnd Sub\r\n"},
        {"Class", "CK", kClassWithPrivateEnum},
    };
    bool built = false;
    const std::string said = build(sources, built);
    EXPECT_EQ(built, c.refusal == nullptr) << said;
    if (c.refusal) EXPECT_NE(said.find(std::string("Main.jsrc ") + c.refusal), std::string::npos) << said;
  }
}

}  // namespace
