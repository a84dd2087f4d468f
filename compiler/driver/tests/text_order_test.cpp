// The order of texts under Option Compare Text (and StrComp's vbTextCompare): letter case does not count, a
// letter with an accent stands beside its letter (a < ä < b), symbols and punctuation come before digits and
// digits before letters (~ < 0 < a), on every road the order decides: StrComp, the comparison operators on
// Strings, on Variants, on texts written out and on Consts, Select Case's values, Is and ranges, and Like's
// ranges. (Every character of the order's table is compared with every other in the framework's own tests.)
// Equality is not widened ("ä" = "a" stays False, as do InStr and Replace there); binary compare stays by
// character codes. Each program runs on the real JVM.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

class TextOrder : public zantro::compilertest::BuildModeTest {
 protected:
  TextOrder() : BuildModeTest("zantro-textorder-") {}

  // Builds the modules (Main first) and runs Main; what it printed.
  std::string run(const std::vector<zantro::corpus::SourceSection>& modules) {
    bool built = false;
    const std::string said = build(modules, built);
    EXPECT_TRUE(built) << said;
    if (!built) return {};
    const std::filesystem::path folder = lastBuildFolder();
    const int status = zantro::corpus::runCommandTo(
        "timeout 60 java -Xverify:all -cp " +
            zantro::corpus::shellQuoted((folder / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") +
            " Main",
        folder / "run.txt");
    const std::string ran = zantro::corpus::readText(folder / "run.txt");
    EXPECT_EQ(status, 0) << ran;
    return ran;
  }
};

// Two texts and classic's order of them: as text (vbTextCompare, Option Compare Text) and by character codes.
struct Ordered {
  const char* a;
  const char* b;
  int text;
  int binary;
};
constexpr Ordered kOrdered[] = {
    {"ä", "b", -1, 1},          {"ä", "a", 1, 1},          {"a", "ä", -1, -1},       {"Ä", "a", 1, 1},
    {"ä", "Ä", 0, 1},           {"École", "Ferme", -1, 1}, {"école", "Ecole", 1, 1}, {"ñ", "o", -1, 1},
    {"ñ", "n", 1, 1},           {"Ñandú", "nube", -1, 1},  {"ß", "t", -1, 1},        {"Øl", "Om", -1, 1},
    {"zebra", "Äpfel", 1, -1},  {"cote", "côte", -1, -1},  {"côte", "coter", -1, 1}, {"ü", "v", -1, 1},
    {"u", "ü", -1, -1},         {"Ç", "D", -1, 1},         {"æble", "afgang", -1, 1}, {"Œuvre", "ovale", -1, 1},
    // Plain ASCII, the usual case, by its own shorter road.
    {"abc", "ABD", -1, 1},      {"ABC", "abc", 0, -1},     {"abc", "abcd", -1, -1},  {"b_", "B-", 1, 1},
    {"", "a", -1, -1},          {"a", "", 1, 1},           {"", "", 0, 0},           {"x1", "X1", 0, 1},
    // Symbols and punctuation before digits, digits before letters; the letters of no accent beside theirs.
    {"~", "a", -1, 1},          {"a1", "a_", 1, -1},       {"#", "0", -1, -1},       {"9", "a", -1, -1},
    {"ŧ", "u", -1, 1},          {"Ŀ", "m", -1, 1},         {"ĳ", "ik", -1, 1},       {"Ĳ", "ij", 1, 1},
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

const char* sign(int v) { return v < 0 ? "-1" : v > 0 ? "1" : "0"; }
const char* truth(bool v) { return v ? "True" : "False"; }

// What a module's roads print for two texts in the given order: StrComp with and without its compare argument,
// < = > <= >= <> of Strings, < = > of Variants, Select Case by Is and value, Select Case by ranges, and InStr and
// Replace (which find only what is equal).
std::string roadsLine(int order, int textOrder, int binaryOrder) {
  std::string line = std::string(sign(order)) + " " + sign(textOrder) + " " + sign(binaryOrder);
  line += std::string(" ") + truth(order < 0) + " " + truth(order == 0) + " " + truth(order > 0) + " " +
          truth(order <= 0) + " " + truth(order >= 0) + " " + truth(order != 0);
  line += std::string(" ") + truth(order < 0) + " " + truth(order == 0) + " " + truth(order > 0);
  line += std::string(" ") + sign(order) + " " + sign(order);
  line += std::string(" ") + truth(textOrder == 0) + " " + truth(textOrder == 0);
  return line;
}

const char* kRoads =
    "Public Function roads(ByVal a As String, ByVal b As String) As String\r\n"
    "   Dim va As Variant, vb As Variant, s As String, k As String\r\n"
    "   va = a\r\n   vb = b\r\n"
    "   s = StrComp(a, b) & \" \" & StrComp(a, b, vbTextCompare) & \" \" & StrComp(a, b, vbBinaryCompare)\r\n"
    "   s = s & \" \" & (a < b) & \" \" & (a = b) & \" \" & (a > b) & \" \" & (a <= b) & \" \" & (a >= b) & \" \" & "
    "(a <> b)\r\n"
    "   s = s & \" \" & (va < vb) & \" \" & (va = vb) & \" \" & (va > vb)\r\n"
    "   Select Case a\r\n   Case Is < b\r\n      k = \"-1\"\r\n   Case b\r\n      k = \"0\"\r\n"
    "   Case Else\r\n      k = \"1\"\r\n   End Select\r\n"
    "   s = s & \" \" & k\r\n"
    "   Select Case a\r\n   Case b To b\r\n      k = \"0\"\r\n   Case \"\" To b\r\n      k = \"-1\"\r\n"
    "   Case Else\r\n      k = \"1\"\r\n   End Select\r\n"
    "   s = s & \" \" & k\r\n"
    "   s = s & \" \" & (Len(a) = Len(b) And InStr(1, a & \"#\", b & \"#\", vbTextCompare) = 1)\r\n"
    "   s = s & \" \" & (Len(a) = Len(b) And Replace(a & \"#\", b & \"#\", \"\", 1, -1, vbTextCompare) = \"\")\r\n"
    "   roads = s\r\n"
    "End Function\r\n";

// The texts written out in the module and named by Consts: < = > of the literals, of the Consts and StrComp of
// them, as the build may work them out itself.
std::string writtenOut(size_t i, const Ordered& c) {
  const std::string n = std::to_string(i), a = quoted(c.a), b = quoted(c.b);
  return "Const A" + n + " = " + a + ", B" + n + " = " + b + "\r\n"
         "Public Function written" + n + "() As String\r\n"
         "   written" + n + " = (" + a + " < " + b + ") & \" \" & (" + a + " = " + b + ") & \" \" & (" + a + " > " + b +
         ") & \" \" & (A" + n + " < B" + n + ") & \" \" & (A" + n + " = B" + n + ") & \" \" & (A" + n + " > B" + n +
         ") & \" \" & StrComp(A" + n + ", B" + n + ")\r\n"
         "End Function\r\n";
}

std::string writtenLine(int order) {
  const std::string three = std::string(truth(order < 0)) + " " + truth(order == 0) + " " + truth(order > 0);
  return three + " " + three + " " + sign(order);
}

TEST_F(TextOrder, accentedLettersStandBesideTheirLetterOnEveryRoadAndBinaryStaysByCodes) {
  std::string main = "Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n";
  std::string expected, written;
  for (size_t i = 0; i < std::size(kOrdered); ++i) {
    const Ordered& c = kOrdered[i];
    const std::string n = std::to_string(i);
    main += "   System.out.println(TextRoads.roads(" + quoted(c.a) + ", " + quoted(c.b) + ") & \" | \" & TextRoads.written" +
            n + "())\r\n";
    main += "   System.out.println(BinaryRoads.roads(" + quoted(c.a) + ", " + quoted(c.b) + ") & \" | \" & "
            "BinaryRoads.written" + n + "())\r\n";
    expected += roadsLine(c.text, c.text, c.binary) + " | " + writtenLine(c.text) + "\n";
    expected += roadsLine(c.binary, c.text, c.binary) + " | " + writtenLine(c.binary) + "\n";
    written += writtenOut(i, c);
  }
  main += "End Sub\r\n";
  const std::string ran = run({{"Module", "Main", main},
                               {"Module", "TextRoads", std::string("Option Compare Text\r\n") + kRoads + written},
                               {"Module", "BinaryRoads", std::string("Option Compare Binary\r\n") + kRoads + written}});
  std::istringstream want(expected), got(ran);
  size_t row = 0;
  for (std::string w, g; std::getline(want, w); ++row) {
    std::getline(got, g);
    const Ordered& c = kOrdered[row / 2];
    EXPECT_EQ(g, w) << c.a << " / " << c.b << (row % 2 ? " binary" : " text");
  }
}

// Like's ranges take the letters that the module's order puts between their ends; a single letter matches
// itself in either letter case under Option Compare Text, never its accented neighbour.
TEST_F(TextOrder, likeRangesFollowTheOrderOfTheModule) {
  struct Case {
    const char* text;
    const char* pattern;
    bool underText;
    bool underBinary;
  } cases[] = {
      {"ä", "[a-c]", true, false},   {"Ä", "[a-c]", true, false},   {"é", "[d-f]", true, false},
      {"ñ", "[a-o]", true, false},   {"ñ", "[a-n]", false, false},  {"ñ", "[o-z]", false, false},
      {"o", "[a-ñ]", false, true},
      {"ä", "a", false, false},      {"Ä", "ä", true, false},       {"B", "[a-c]", true, false},
      {"é", "[!a-z]", false, true},  {"Ü", "[!u]", true, true},     {"_", "[A-z]", false, true},
      {"Ärger", "[a-b]rger", true, false}, {"zoë", "zo[d-f]", true, false}, {"ABC", "a*c", true, false},
  };
  std::string main = "Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n";
  std::string expected;
  for (const Case& c : cases) {
    main += "   System.out.println(TextLike.fits(" + quoted(c.text) + ", " + quoted(c.pattern) + ") & \" \" & "
            "BinaryLike.fits(" + quoted(c.text) + ", " + quoted(c.pattern) + "))\r\n";
    // Each as a String and as a Variant holding it.
    expected += std::string(truth(c.underText)) + "/" + truth(c.underText) + " " + truth(c.underBinary) + "/" +
                truth(c.underBinary) + "\n";
  }
  main += "End Sub\r\n";
  const char* fits =
      "Public Function fits(ByVal t As String, ByVal p As String) As String\r\n"
      "   Dim v As Variant\r\n   v = t\r\n"
      "   fits = (t Like p) & \"/\" & (v Like p)\r\n"
      "End Function\r\n";
  const std::string ran = run({{"Module", "Main", main},
                               {"Module", "TextLike", std::string("Option Compare Text\r\n") + fits},
                               {"Module", "BinaryLike", std::string("Option Compare Binary\r\n") + fits}});
  std::istringstream want(expected), got(ran);
  size_t row = 0;
  for (std::string w, g; std::getline(want, w); ++row) {
    std::getline(got, g);
    EXPECT_EQ(g, w) << cases[row].text << " Like " << cases[row].pattern;
  }
}

}  // namespace
