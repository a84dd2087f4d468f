// The language's values and keywords cannot be declared as names: a procedure, variable, parameter,
// constant or member so named is refused with a message that names the word, where it used to build (a
// Sub Nothing made a class the JVM refused to load) or to be refused as "A name expected".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

using zantro::corpus::SourceSection;

class ReservedNames : public zantro::compilertest::BuildModeTest {
 protected:
  ReservedNames() : BuildModeTest("zantro-reserved-") {}
};

constexpr const char* kMain = "Public Sub main(ByJava args() as String)\r\nEnd Sub\r\n";

std::string valueMessage(const std::string& word) {
  return "'" + word + "' is a value of the language; it cannot be declared as a name.";
}

std::string keywordMessage(const std::string& word) {
  return "'" + word + "' is a keyword of the language; it cannot be declared as a name.";
}

TEST_F(ReservedNames, areRefusedAsTheNameOfEveryKindOfDeclaration) {
  struct Case {
    const char* kind;  // of the source that holds the text: "Module" or "Class"
    const char* text;  // put before the module's main
    int line;
    std::string message;
  } cases[] = {
      {"Module", "Sub Nothing()\r\nEnd Sub\r\n", 1, valueMessage("Nothing")},
      {"Module", "Function Next() As Integer\r\nEnd Function\r\n", 1, keywordMessage("Next")},
      {"Module", "Property Get New() As Integer\r\nEnd Property\r\n", 1, keywordMessage("New")},
      {"Module", "Dim Next As Integer\r\n", 1, keywordMessage("Next")},
      {"Module", "Public Nothing As Integer\r\n", 1, valueMessage("Nothing")},
      {"Module", "Private Static Me As Integer\r\n", 1, valueMessage("Me")},
      {"Module", "Const Null = 1\r\n", 1, valueMessage("Null")},
      {"Module", "Sub s()\r\n   Dim Next As Integer\r\nEnd Sub\r\n", 2, keywordMessage("Next")},
      {"Module", "Sub s()\r\n   Dim n As Integer, Empty As Integer\r\nEnd Sub\r\n", 2, valueMessage("Empty")},
      {"Module", "Sub s()\r\n   Const Me = 1\r\nEnd Sub\r\n", 2, valueMessage("Me")},
      {"Module", "Sub s()\r\n   Static String As Integer\r\nEnd Sub\r\n", 2, keywordMessage("String")},
      {"Module", "Sub s()\r\n   Dim To As Long\r\nEnd Sub\r\n", 2, keywordMessage("To")},
      {"Module", "Sub s(ByVal Nothing As Integer)\r\nEnd Sub\r\n", 1, valueMessage("Nothing")},
      {"Module", "Sub s(Optional Next = 1)\r\nEnd Sub\r\n", 1, keywordMessage("Next")},
      {"Module", "Type T\r\n   New As Integer\r\nEnd Type\r\n", 2, keywordMessage("New")},
      {"Module", "Enum E\r\n   Empty\r\nEnd Enum\r\n", 2, valueMessage("Empty")},
      {"Class", "Public Me As Integer\r\n", 1, valueMessage("Me")},
      {"Class", "Event Next()\r\n", 1, keywordMessage("Next")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<SourceSection> sources;
    if (std::string(c.kind) == "Class") {
      sources = {{"Module", "Main", kMain}, {"Class", "Holder", c.text}};
    } else {
      sources = {{"Module", "Main", std::string(c.text) + kMain}};
    }
    bool built = true;
    const std::string said = build(sources, built);
    EXPECT_FALSE(built);
    const std::string file = std::string(c.kind) == "Class" ? "Holder.jsrc" : "Main.jsrc";
    EXPECT_NE(said.find(file + " (line " + std::to_string(c.line) + "): " + c.message), std::string::npos) << said;
  }
}

// Compare and Char are names in classic Visual Basic's programs, and a word that only begins like a
// keyword is a name of its own.
TEST_F(ReservedNames, leaveNamesThatOnlyLookLikeThemAlone) {
  bool built = false;
  const std::string said = build(
      {{"Module", "Main",
        "Dim nothingYet As Integer\r\n"
        "Sub nextOne(ByVal compare As Integer, ByVal char As String)\r\nEnd Sub\r\n"
        "Public Sub main(ByJava args() as String)\r\n   Dim newer As Integer, empty2 As Integer, meant As Long\r\n"
        "   nextOne 1, \"a\"\r\nEnd Sub\r\n"}},
      built);
  EXPECT_TRUE(built) << said;
}

}  // namespace
