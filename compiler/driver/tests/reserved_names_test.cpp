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

std::string keywordLabelMessage(const std::string& word) {
  return "'" + word + "' is a keyword of the language; it cannot be a label.";
}

std::string valueLabelMessage(const std::string& word) {
  return "'" + word + "' is a value of the language; it cannot be a label.";
}

TEST_F(ReservedNames, areRefusedAsTheNameOfEveryKindOfDeclaration) {
  struct Case {
    const char* kind;  // of the source that holds the text: "Module" or "Class"
    const char* text;  // put before the module's main
    int line;
    std::string message;
  } cases[] = {
      {"Module", "Sub Nothing()\r\nEnd Sub\r\n", 1, valueMessage("Nothing")},
      {"Module", "Function Loop() As Integer\r\nEnd Function\r\n", 1, keywordMessage("Loop")},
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
      // With a type character, the name is the word before it.
      {"Module", "Sub s()\r\n   Dim Empty$\r\nEnd Sub\r\n", 2, valueMessage("Empty")},
      {"Module", "Sub s(ByVal Next%)\r\nEnd Sub\r\n", 1, keywordMessage("Next")},
      {"Module", "Dim Nothing&\r\n", 1, valueMessage("Nothing")},
      // Names that are declared by being used, labels, Types and Enums.
      {"Module", "Sub s()\r\n   For Empty = 1 To 3\r\n   Next\r\nEnd Sub\r\n", 2, valueMessage("Empty")},
      {"Module", "Sub s()\r\n   Me = 1\r\nEnd Sub\r\n", 2, valueMessage("Me")},
      {"Module", "Sub s()\r\nNext:\r\nEnd Sub\r\n", 2, keywordLabelMessage("Next")},
      {"Module", "Sub s()\r\nMe: s\r\nEnd Sub\r\n", 2, valueLabelMessage("Me")},
      {"Module", "Sub s()\r\nTrue:\r\nEnd Sub\r\n", 2, valueLabelMessage("True")},
      // Keywords that begin a statement, and the type word Object, before a colon are labels too.
      {"Module", "Sub s()\r\nSet:\r\nEnd Sub\r\n", 2, keywordLabelMessage("Set")},
      {"Module", "Sub s()\r\nCall:\r\nEnd Sub\r\n", 2, keywordLabelMessage("Call")},
      {"Module", "Sub s()\r\nConst:\r\nEnd Sub\r\n", 2, keywordLabelMessage("Const")},
      {"Module", "Sub s()\r\nStatic:\r\nEnd Sub\r\n", 2, keywordLabelMessage("Static")},
      {"Module", "Sub s()\r\nErase:\r\nEnd Sub\r\n", 2, keywordLabelMessage("Erase")},
      {"Module", "Sub s()\r\nObject:\r\nEnd Sub\r\n", 2, keywordLabelMessage("Object")},
      {"Module", "Sub s()\r\n   Dim Object As Integer\r\nEnd Sub\r\n", 2, keywordMessage("Object")},
      // A parameter's words where a Dim's name belongs.
      {"Module", "Sub s()\r\n   Dim Optional\r\nEnd Sub\r\n", 2, keywordMessage("Optional")},
      {"Module", "Sub s()\r\n   Dim ParamArray\r\nEnd Sub\r\n", 2, keywordMessage("ParamArray")},
      {"Module", "Sub s()\r\n   Dim ByVal\r\nEnd Sub\r\n", 2, keywordMessage("ByVal")},
      {"Module", "Sub s()\r\n   Dim WithEvents As Integer\r\nEnd Sub\r\n", 2, keywordMessage("WithEvents")},
      {"Module", "Type Null\r\n   a As Integer\r\nEnd Type\r\n", 1, valueMessage("Null")},
      {"Module", "Enum Me\r\n   a\r\nEnd Enum\r\n", 1, valueMessage("Me")},
      // Procedures may take the keywords Java's methods are named by; variables, constants, parameters
      // and events may not.
      {"Module", "Sub s(ByVal Get As Integer)\r\nEnd Sub\r\n", 1, keywordMessage("Get")},
      {"Module", "Const End = 1\r\n", 1, keywordMessage("End")},
      {"Class", "Public Error As Integer\r\n", 1, keywordMessage("Error")},
      {"Class", "Event Get()\r\n", 1, keywordMessage("Get")},
      {"Class", "Public Sub Dim()\r\nEnd Sub\r\n", 1, keywordMessage("Dim")},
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

// A class or module is named as any other declaration: by its source file's name.
TEST_F(ReservedNames, areRefusedAsTheNameOfAClassOrModule) {
  const struct {
    const char* kind;
    const char* name;
    std::string message;
  } cases[] = {
      {"Class", "Nothing", valueMessage("Nothing")},
      {"Module", "Empty", valueMessage("Empty")},
      {"Class", "Next", keywordMessage("Next")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool built = true;
    const std::string said = build({{"Module", "Main", kMain}, {c.kind, c.name, "Public a As Integer\r\n"}}, built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find(std::string(c.name) + ".jsrc (line 1): " + c.message), std::string::npos) << said;
  }
}

// A Java class whose name is a keyword cannot be named by it: the message names the class and says what
// to write instead, and that advice builds.
TEST_F(ReservedNames, aJavaClassNamedLikeAKeywordIsNamedAndTheWayAroundIt) {
  bool built = true;
  std::string said = build({{"Module", "Main", "Import java#util#Set\r\n" + std::string(kMain) +
                                                   "Sub s()\r\n   Dim ks As Set\r\nEnd Sub\r\n"}},
                           built);
  EXPECT_FALSE(built);
  EXPECT_NE(said.find("Main.jsrc (line 5): 'Set' is a keyword of the language; it cannot name the class "
                      "java#util#Set. Hold its objects As Object, or as a class or interface of theirs of "
                      "another name."),
            std::string::npos)
      << said;
  said = build({{"Module", "Main", "Import java#util#function#Function\r\n" + std::string(kMain) +
                                       "Sub s()\r\n   Dim f As Function\r\nEnd Sub\r\n"}},
               built);
  EXPECT_FALSE(built);
  EXPECT_NE(said.find("'Function' is a keyword of the language; it cannot name the class "
                      "java#util#function#Function."),
            std::string::npos)
      << said;
  said = build({{"Module", "Main",
                 "Import java#util#Set\r\nImport java#util#HashSet\r\nImport java#util#Collection\r\n" +
                     std::string(kMain) +
                     "Sub s()\r\n   Dim ks As Object, c As Collection\r\n   Set ks = New HashSet\r\n"
                     "   Set c = ks\r\nEnd Sub\r\n"}},
               built);
  EXPECT_TRUE(built) << said;
}

// Compare and Char are names in classic Visual Basic's programs, and a word that only begins like a
// keyword is a name of its own.
TEST_F(ReservedNames, leaveNamesThatOnlyLookLikeThemAlone) {
  bool built = false;
  const std::string said = build(
      {{"Module", "Main",
        "Dim nothingYet As Integer\r\n"
        "Sub nextOne(ByVal compare As Integer, ByVal char As String)\r\nEnd Sub\r\n"
        "Function Next() As Integer\r\n   Next = 1\r\nEnd Function\r\nSub Set(ByVal emptied$)\r\nEnd Sub\r\n"
        "Public Sub main(ByJava args() as String)\r\n   Dim newer As Integer, empty2 As Integer, meant As Long\r\n"
        "   nextOne 1, \"a\"\r\nEnd Sub\r\n"}},
      built);
  EXPECT_TRUE(built) << said;
}

}  // namespace
