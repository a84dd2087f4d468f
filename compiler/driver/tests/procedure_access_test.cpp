// A procedure written without an access word is Public, as classic Visual Basic makes it: a class's or a
// form's Sub, Function and Property Get and Let are reached through an Object, a Variant and CallByName
// as they are typed (they were error 438 late-bound, and skipped without a word under On Error Resume
// Next), and a module's are called from another module. The program is built in the command line's build
// mode and run on the JVM with -Xverify:all, the form on a virtual display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

namespace fs = std::filesystem;
using zantro::corpus::SourceSection;

class ProcedureAccess : public zantro::compilertest::BuildModeTest {
 protected:
  ProcedureAccess() : BuildModeTest("zantro-procedure-access-") {}
};

std::string with(std::string text, const std::string& name) {
  for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, name);
  return text;
}

TEST_F(ProcedureAccess, aProcedureWithoutAnAccessWordIsPublicOnEveryRoad) {
  // Bar is 5 after its Let, 10 after Twice; Plus(1) is then 11.
  const std::string members =
      "Private n As Long\r\n"
      "Property Get Bar() As Long\r\n   Bar = n\r\nEnd Property\r\n"
      "Property Let Bar(ByVal v As Long)\r\n   n = v\r\nEnd Property\r\n"
      "Sub Twice()\r\n   n = n * 2\r\nEnd Sub\r\n"
      "Function Plus(ByVal k As Long) As Long\r\n   Plus = n + k\r\nEnd Function\r\n";
  struct Road {
    const char* name;
    const char* lines;  // % is the object
  } roads[] = {
      {"typed", "%.Bar = 5\r\n   %.Twice\r\n   r = %.Bar & \" \" & %.Plus(1)"},
      {"Object", "Set o = %\r\n   o.Bar = 5\r\n   o.Twice\r\n   r = o.Bar & \" \" & o.Plus(1)"},
      {"Variant", "Set v = %\r\n   v.Bar = 5\r\n   v.Twice\r\n   r = v.Bar & \" \" & v.Plus(1)"},
      {"CallByName",
       "CallByName %, \"Bar\", vbLet, 5\r\n   CallByName %, \"Twice\", vbMethod\r\n"
       "   r = CallByName(%, \"Bar\", vbGet) & \" \" & CallByName(%, \"Plus\", vbMethod, 1)"},
      {"Resume Next", "On Error Resume Next\r\n   Set o = %\r\n   o.Bar = 5\r\n   o.Twice\r\n   r = o.Bar & \" \" & o.Plus(1)"},
  };
  std::string body = "   Dim o As Object, v As Variant, r As String\r\n   Dim c As New Foo, f As New Form1\r\n";
  std::string procedures, expected;
  int tries = 0;
  for (const char* object : {"c", "f"}) {
    for (const Road& road : roads) {
      const std::string name = std::string(road.name) + " " + object;
      const std::string procedure = "Try" + std::to_string(++tries);
      procedures += "Private Sub " + procedure + "(ByVal c As Foo, ByVal f As Form1)\r\n   Dim o As Object, v As Variant, "
                    "r As String\r\n   r = \"skipped\"\r\n   " + with(road.lines, object) +
                    "\r\n   System.out.println(\"" + name + " \" & r)\r\nEnd Sub\r\n";
      body += "   " + procedure + " c, f\r\n";
      expected += name + " 10 11\n";
    }
  }
  body += "   System.out.println(Tools.Half(8) & \" \" & Half(6))\r\n   f.Unload\r\n   System.exit(0)\r\n";
  expected += "4 3\n";
  const std::vector<SourceSection> sources = {
      {"Module", "Main",
       "Import java.lang.System\r\nPublic Sub main(ByJava args() as String)\r\n" + body + "End Sub\r\n" + procedures},
      {"Module", "Tools", "Function Half(ByVal n As Long) As Long\r\n   Half = n \\ 2\r\nEnd Function\r\n"},
      {"Class", "Foo", members},
      {"Form", "Form1", members, "VB/Form"},
  };
  bool built = false;
  const std::string said = build(sources, built);
  ASSERT_TRUE(built) << said;
  const fs::path folder = lastBuildFolder();
  zantro::corpus::runCommandTo("timeout 120 xvfb-run -a java -Xverify:all -cp " +
                                   zantro::corpus::shellQuoted((folder / "out").string() + ":" +
                                                               std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar") +
                                   " Main",
                               folder / "run.txt");
  EXPECT_EQ(zantro::corpus::readText(folder / "run.txt"), expected);
}

}  // namespace
