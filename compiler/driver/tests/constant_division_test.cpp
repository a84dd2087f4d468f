// A constant's value is worked out when the program is built, and so is a whole-number division (\, or
// Mod of whole numbers) in it whose divisor the build knows: a number written out, True or False, or a
// conversion function of such a value. One that is zero is refused with its line, where it used to build
// and then stop the program as the module was loaded.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

class ConstantDivision : public zantro::compilertest::BuildModeTest {
 protected:
  ConstantDivision() : BuildModeTest("zantro-constdiv-") {}
};

TEST_F(ConstantDivision, refusesEveryDivisorTheBuildKnowsToBeZero) {
  const char* const refused = "Main.jsrc (line 2): Division by zero in the value of a constant.";
  struct Case {
    const char* value;
    bool builds;
  } cases[] = {
      {"1 \\ False", false},
      {"1 \\ CByte(0)", false},
      {"CLng(1) \\ CLng(0)", false},
      {"7 Mod CInt(0.5)", false},   // rounds to the even 0
      {"1 \\ CDbl(0.25)", false},   // \ rounds the divisor to 0
      {"1 \\ clng((-0.4))", false},
      {"1 \\ CSng(False)", false},
      {"1.5 \\ 0", false},
      {"1 \\ True", true},
      {"1 \\ CInt(True)", true},
      {"1 \\ CInt(1.5)", true},     // rounds to the even 2
      {"7.5 Mod CDbl(0)", false},   // Mod of Doubles divides whole numbers too
      {"7 Mod 0.4", false},         // a fractional divisor rounds to 0
      {"7 Mod 0.6", true},
      {"1 \\ 0.6", true},
      {"1 / CLng(0)", true},        // nor does /
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<SourceSection> sources = {
        {"Module", "Main",
         std::string("Import java#lang#System\r\nConst C = ") + c.value +
             "\r\nPublic Sub main(ByJava args() as String)\r\n   System.out.println(C)\r\nEnd Sub\r\n"},
    };
    const std::filesystem::path folder = work_ / std::to_string(++n);
    zantro::corpus::writeProject(sources, folder, "p.zan", "P", false);
    const zantro::compilertest::InProcessBuild built =
        zantro::compilertest::buildInProcess(folder / "p.zan", folder / "out");
    std::string said;
    for (const std::string& m : built.messages) said += m + "\n";
    EXPECT_EQ(built.built, c.builds) << said;
    EXPECT_EQ(said.find(refused) != std::string::npos, !c.builds) << said;
  }
}

}  // namespace
