// A number written out with a type character is a number of that type, and the build refuses one the type
// cannot hold: an Integer ("%") beyond its range, where only the smallest Integer is written with its
// minus, and a fraction given "%" or "&", which take whole numbers; a Currency ("@") beyond its range.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

class LiteralTypeCharacters : public zantro::compilertest::BuildModeTest {
 protected:
  LiteralTypeCharacters() : BuildModeTest("zantro-literals-") {}
};

TEST_F(LiteralTypeCharacters, refusesANumberItsTypeCharacterCannotHold) {
  struct Case {
    const char* value;
    const char* refusal;  // nullptr: it builds
  } cases[] = {
      {"2147483648%", "The number 2147483648% lies beyond the range of its type, Integer (overflow)."},
      {"&H100000000%", "The number &H100000000% lies beyond the range of its type, Integer (overflow)."},
      {"1 - 2147483648%", "The number 2147483648% lies beyond the range of its type, Integer (overflow)."},
      {"-2147483648%", nullptr},
      {"2147483647%", nullptr},
      {"&H7FFFFFFF%", nullptr},
      {"1.5&", "The number 1.5& has a fraction: the type characters % and & take whole numbers."},
      {"1.5%", "The number 1.5% has a fraction: the type characters % and & take whole numbers."},
      {"2.0%", nullptr},
      {"2.0&", nullptr},
      {"1.5#", nullptr},
      {"1.5!", nullptr},
      {"922337203685478@", "The number 922337203685478@ lies beyond the range of its type, Currency (overflow)."},
      {"1E+20@", "The number 1E+20@ lies beyond the range of its type, Currency (overflow)."},
      {"922337203685477@", nullptr},
      {"-922337203685477@", nullptr},
      {"1.5@", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<SourceSection> sources = {
        {"Module", "Main",
         std::string("Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n   System.out.println(") +
             c.value + ")\r\nEnd Sub\r\n"},
    };
    bool built = false;
    const std::string said = build(sources, built);
    EXPECT_EQ(built, c.refusal == nullptr) << said;
    if (c.refusal) EXPECT_NE(said.find(std::string("Main.jsrc (line 3): ") + c.refusal), std::string::npos) << said;
  }
}

}  // namespace
