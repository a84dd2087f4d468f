// What a For Each may run over: a variable, a field (also one reached through fields) or one element of
// an array. Any other source (a call, a property of another object, an expression) fails to build with a
// message that says so, where the loop used to run over the name the source begins with.
#include <gtest/gtest.h>

#include <string>

#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"

namespace {

class ForEachSources : public zantro::compilertest::BuildModeTest {
 protected:
  ForEachSources() : BuildModeTest("zantro-foreach-") {}

  // Builds a module whose loop runs over `source`; what the build said, one message a line.
  std::string buildLoopOver(const std::string& source, bool& built) {
    const std::filesystem::path folder = work_ / std::to_string(++builds_);
    const std::string text =
        "Public shared As Variant\r\n"
        "Public Sub main(ByJava args() as String)\r\n"
        "   Dim rows(2) As Variant, x As Variant, h As New Holder\r\n"
        "   rows(1) = Array(\"a\", \"b\")\r\n"
        "   With h\r\n"
        "      For Each x In " + source + "\r\n"
        "      Next\r\n"
        "   End With\r\n"
        "End Sub\r\n"
        "Function Items() As Variant\r\n   Items = Array(1, 2)\r\nEnd Function\r\n";
    zantro::corpus::writeProject({{"Module", "Main", text},
                                  {"Class", "Holder",
                                   "Public list As Variant\r\nPublic inner As Holder\r\n"
                                   "Public Property Get Count() As Variant\r\nEnd Property\r\n"}},
                                 folder, "p.zan", "P", false);
    const zantro::compilertest::InProcessBuild result =
        zantro::compilertest::buildInProcess(folder / "p.zan", folder / "out");
    built = result.built;
    std::string said;
    for (const std::string& m : result.messages) said += m + "\n";
    return said;
  }

 private:
  int builds_ = 0;
};

TEST_F(ForEachSources, otherThanAVariableAFieldOrAnElementAreRefusedByName) {
  const char* sources[] = {
      "Items()", "Items", "Array(1, 2)", "h.Count", "h.inner.Count", "h.list.x", "rows(1) & \"\"",
      "rows(1)(0)", "rows(1).x", "Main.Items",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    bool built = true;
    const std::string said = buildLoopOver(source, built);
    EXPECT_FALSE(built);
    EXPECT_NE(said.find("Main.jsrc (line 6): For Each runs over a variable, a field or an element of an array"),
              std::string::npos)
        << said;
  }
}

TEST_F(ForEachSources, aVariableAFieldAndAnElementBuild) {
  for (const char* source : {"rows", "rows(1)", "x", "h.list", ".list", "h.inner.list", "Main.shared"}) {
    SCOPED_TRACE(source);
    bool built = false;
    const std::string said = buildLoopOver(source, built);
    EXPECT_TRUE(built) << said;
  }
  bool built = true;
  EXPECT_NE(buildLoopOver("unknown", built).find("The variable 'unknown' is not declared."), std::string::npos);
  EXPECT_FALSE(built);
}

}  // namespace
