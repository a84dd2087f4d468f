// Comparisons on Variants built by the real command-line build and read back with javap: a number (or a
// typed Boolean) beside a Variant reaches the runtime's VBVariant.compare as it is (no Variant is made of
// it), two Variants go through the same static comparison, and Is still compares references.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

using zantro::corpus::readText;

struct Case {
  const char* expression;  // over v, w (Variants), n (Integer), l (Long), d (Double), b (Boolean)
  const char* call;        // the comparison the code must call ("" for none)
  const char* absent;      // what the code must not hold
};

const Case kCases[] = {
    {"v = 0", "VBVariant.compare:(LVBA/VBVariant;I)I", "valueOf"},
    {"0 < v", "VBVariant.compare:(ILVBA/VBVariant;)I", "valueOf"},
    {"v >= n", "VBVariant.compare:(LVBA/VBVariant;I)I", "valueOf"},
    {"v > l", "VBVariant.compare:(LVBA/VBVariant;J)I", "valueOf"},
    {"d <= v", "VBVariant.compare:(DLVBA/VBVariant;)I", "valueOf"},
    {"v <> 2.5", "VBVariant.compare:(LVBA/VBVariant;D)I", "valueOf"},
    // Arithmetic of a Variant with a whole number is a Variant, whose kind the values held decide.
    {"v = w - 1", "VBVariant.compare:(LVBA/VBVariant;LVBA/VBVariant;)I", "compareTo"},
    {"v = w - 1.5", "VBVariant.compare:(LVBA/VBVariant;D)I", "compareTo"},
    {"v < w", "VBVariant.compare:(LVBA/VBVariant;LVBA/VBVariant;)I", "compareTo"},
    // A Boolean goes as it is too: the runtime compares it as 1 for True beside a number, as a Boolean
    // beside a Boolean held.
    {"v = b", "VBVariant.compare:(LVBA/VBVariant;Z)I", "valueOf"},
    {"b < v", "VBVariant.compare:(ZLVBA/VBVariant;)I", "valueOf"},
    {"v Is w", "", "compare"},
};

TEST(VariantCompareCode, numbersBesideVariantsAreComparedUnboxed) {
  const zantro::corpus::TemporaryFolder folder("zantro_variant_compare");
  const fs::path& work = folder.path;
  std::string code = "Import java#lang#System\r\n\r\nPublic Sub main(ByJava args() as String)\r\nEnd Sub\r\n";
  for (size_t k = 0; k < std::size(kCases); ++k) {
    const std::string name = "f" + std::to_string(k);
    code += "\r\nPrivate Function " + name +
            "(ByVal v As Variant, ByVal w As Variant, ByVal n As Integer, ByVal l As Long, ByVal d As Double, "
            "ByVal b As Boolean) As Boolean\r\n   If " + kCases[k].expression + " Then " + name +
            " = True\r\nEnd Function\r\n";
  }
  std::string failure;
  const std::string javap =
      zantro::corpus::buildModuleListing((fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string(), code, work, failure);
  ASSERT_FALSE(javap.empty()) << failure;
  for (size_t k = 0; k < std::size(kCases); ++k) {
    const Case& c = kCases[k];
    const std::string head = " f" + std::to_string(k) + "(";
    const size_t at = javap.find(head);
    ASSERT_NE(std::string::npos, at) << c.expression;
    const std::string body = javap.substr(at, javap.find("\n\n", at) - at);
    if (*c.call) {
      EXPECT_NE(std::string::npos, body.find(c.call)) << c.expression << "\n" << body;
    }
    EXPECT_EQ(std::string::npos, body.find(c.absent)) << c.expression << "\n" << body;
  }
  // Every class the build wrote is one the verifier accepts.
  EXPECT_EQ(0,
            runCommandTo("java -Xverify:all -cp " +
                             shellQuoted((work / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") + " Main",
                         work / "run.txt"))
      << readText(work / "run.txt");
}

}  // namespace
