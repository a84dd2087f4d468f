// Variant locals that only hold numbers, built by the real command-line build and read back with javap: a
// counting search over such locals makes no Variant in its loops (the only Variant is the one it returns)
// and calls nothing of VBVariant but static methods on numbers (comparison, the kind and number of a sum,
// a Long counter's value); a local that is given a text somewhere, and every local of a procedure with
// On Error, stays a Variant. The program runs verified.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::readText;
using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

const char* const kProgram = R"(Import java#lang#System

Private Function search(ByVal n As Long)
   Dim i, j, d, count
   For i = 1 To n
      j = 0
      Do While j < i
         d = i - j
         If d = 3 Or d > 7.5 Then count = count + 1
         j = j + 1
      Loop
   Next i
   search = count
End Function

Private Function withText(ByVal n As Long)
   Dim i, t
   t = 0
   For i = 1 To n
      t = t + i
   Next i
   If n = 0 Then t = "none"
   withText = t
End Function

Private Function guarded(ByVal n As Long)
   Dim i, t
   On Error GoTo failed
   For i = 1 To n
      t = t + i
   Next i
   guarded = t
   Exit Function
failed:
   guarded = 0
End Function

Public Sub main(ByJava args() as String)
   System.out.println(TypeName(search(0)) & " " & TypeName(search(20)) & " " & search(20))
   System.out.println(withText(0) & " " & withText(4))
   System.out.println(guarded(4))
End Sub
)";

// The javap text of one method of the listing.
std::string methodBody(const std::string& javap, const std::string& name) {
  const size_t at = javap.find(" " + name + "(");
  if (at == std::string::npos) return {};
  return javap.substr(at, javap.find("\n\n", at) - at);
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(UnboxedVariantLocalsCode, countingWithVariantLocalsMakesNoVariantInItsLoops) {
  const zantro::corpus::TemporaryFolder folder("zantro_unboxed_locals");
  const fs::path& work = folder.path;
  std::string code;
  for (const char* c = kProgram; *c; ++c) code += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  std::string failure;
  const std::string javap =
      zantro::corpus::buildModuleListing((fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string(), code, work, failure);
  ASSERT_FALSE(javap.empty()) << failure;

  const std::string search = methodBody(javap, "search");
  ASSERT_FALSE(search.empty()) << javap;
  EXPECT_EQ(1, count(search, "VBVariant.box:(DIJ)")) << search;  // the result, made once at the end
  EXPECT_EQ(3, count(search, "VBVariant.compare:(DD)I")) << search;
  std::istringstream lines(search);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("VBA/VBVariant") == std::string::npos) continue;
    // besides: the kind and the number of a sum worked out from the numbers, a Long counter's value
    const bool allowed = line.find("VBVariant.box:(DIJ)") != std::string::npos ||
                         line.find("VBVariant.compare:(DD)I") != std::string::npos ||
                         line.find("VBVariant.kindOf:(IIJIJ)I") != std::string::npos ||
                         line.find("VBVariant.numberOf:(IIDJIDJ)D") != std::string::npos ||
                         line.find("VBVariant.wholeOf:(IIJIJ)J") != std::string::npos ||
                         line.find("VBVariant.toWhole:(DIJ)J") != std::string::npos ||
                         // a counter given a fraction inside the loop: told by its kind, stepped as a number
                         line.find("VBVariant.holdsWholeKind:(I)Z") != std::string::npos ||
                         line.find("VBVariant.countWithin:(DDD)Z") != std::string::npos ||
                         line.find("VBVariant.\"<init>\"") != std::string::npos ||  // the unused Variants' first values
                         line.find("class VBA/VBVariant") != std::string::npos;
    EXPECT_TRUE(allowed) << line << "\n" << search;
  }

  // t stays a Variant, added to through the runtime: in withText the counter is still kept as a number
  // and made a Variant for the sum, in guarded nothing is.
  for (const auto& [name, boxes] : {std::pair{"withText", 1}, std::pair{"guarded", 0}}) {
    const std::string body = methodBody(javap, name);
    EXPECT_EQ(boxes, count(body, "VBVariant.box")) << name << "\n" << body;
    EXPECT_NE(0, count(body, "VBVariant.plus")) << name << "\n" << body;
  }

  ASSERT_EQ(0, runCommandTo("java -Xverify:all -cp " +
                                shellQuoted((work / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") + " Main",
                            work / "run.txt"))
      << readText(work / "run.txt");
  EXPECT_EQ("Empty Integer 109\nnone 10\n10\n", readText(work / "run.txt"));
}

// A counter kept as a number whose end is such a local counts in Double, as the end might hold a fraction;
// stepped from a whole number toward a whole end it stays an Integer, still with no Variant made in the
// loop. Counted by one from a whole literal toward a local that is only given whole numbers and moved by
// one, it cannot hold a fraction: its kind, number and whole number after each step are worked out in the
// generated code, and where only its number is read (a subscript) only that.
const char* const kVariantEnd = R"(Import java#lang#System

Private Function total()
   Dim r, row, t
   row = 5
   t = 0
   For r = 0 To row - 1
      t = t + r
   Next r
   total = t
End Function

Private Function firsts()
   Dim a(9), r, n
   n = 9
   For r = 0 To n - 1
      a(r) = 1
   Next r
   firsts = a(3) + a(8) + a(9)
End Function

Public Sub main(ByJava args() as String)
   System.out.println(TypeName(total()) & " " & total() & " " & TypeName(firsts()) & " " & firsts())
End Sub
)";

TEST(UnboxedVariantLocalsCode, aCounterToAVariantEndStaysAWholeNumberWithoutAVariant) {
  const zantro::corpus::TemporaryFolder folder("zantro_unboxed_variant_end");
  const fs::path& work = folder.path;
  std::string code;
  for (const char* c = kVariantEnd; *c; ++c) code += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  std::string failure;
  const std::string javap =
      zantro::corpus::buildModuleListing((fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string(), code, work, failure);
  ASSERT_FALSE(javap.empty()) << failure;

  const std::string total = methodBody(javap, "total");
  ASSERT_FALSE(total.empty()) << javap;
  EXPECT_EQ(1, count(total, "VBVariant.box:(DIJ)")) << total;  // the result
  EXPECT_EQ(0, count(total, "VBVariant.countKind:(IJDD)I")) << total;
  EXPECT_EQ(1, count(total, "lcmp")) << total;  // whether r's kind is an Integer or a Long after its step
  EXPECT_EQ(0, count(total, "VBVariant.valueOf")) << total;
  EXPECT_EQ(0, count(total, "VBVariant.stepCount")) << total;
  const std::string firsts = methodBody(javap, "firsts");
  ASSERT_FALSE(firsts.empty()) << javap;
  EXPECT_EQ(0, count(firsts, "VBVariant.countKind:(IJDD)I")) << firsts;
  // (the subscript and the step read r's number alone: no kind is worked out)
  EXPECT_EQ(0, count(firsts, "lcmp")) << firsts;
  EXPECT_EQ(0, count(firsts, "VBVariant.box")) << firsts;

  ASSERT_EQ(0, runCommandTo("java -Xverify:all -cp " +
                                shellQuoted((work / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") + " Main",
                            work / "run.txt"))
      << readText(work / "run.txt");
  EXPECT_EQ("Integer 10 Integer 2\n", readText(work / "run.txt"));
}

// Untyped locals used as subscripts of an untyped array, as a search written without declarations uses
// them: each subscript is checked as the number the local holds, with no Variant made for it (every
// subscript made one and took it apart again). The rules stay: a whole number is that element, any other
// number rounds half to even, and one beyond the 32 bits of a subscript is error 9 naming it.
const char* const kSubscripts = R"(Import java#lang#System

Private Function place(ByVal n As Long)
   Dim cols(31), row, r, d
   cols(0) = 5
   For r = 1 To n
      row = r - 1
      cols(r) = cols(row) + r
      d = cols(r) - cols(row)
   Next r
   place = cols(n) & " " & d
End Function

Private Function half(ByVal k)
   Dim a(3), i
   a(2) = "two"
   a(3) = "three"
   i = k / 2
   half = a(i)
End Function

Public Sub main(ByJava args() as String)
   System.out.println(place(10))
   System.out.println(half(3) & " " & half(5) & " " & half(6) & " " & half(-0))
   System.out.println(half(6000000000))
   System.out.println("after")
End Sub
)";

TEST(UnboxedVariantLocalsCode, subscriptsHeldByUntypedLocalsMakeNoVariant) {
  const zantro::corpus::TemporaryFolder folder("zantro_unboxed_subscripts");
  const fs::path& work = folder.path;
  std::string code;
  for (const char* c = kSubscripts; *c; ++c) code += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  std::string failure;
  const std::string javap =
      zantro::corpus::buildModuleListing((fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string(), code, work, failure);
  ASSERT_FALSE(javap.empty()) << failure;

  const std::string place = methodBody(javap, "place");
  ASSERT_FALSE(place.empty()) << javap;
  // cols(r) and cols(row) twice each: checked as numbers; cols(n) of the Long parameter as a Long.
  EXPECT_EQ(4, count(place, "VBArray.subscript:(D)I")) << place;
  EXPECT_EQ(1, count(place, "VBArray.subscript:(J)I")) << place;
  EXPECT_EQ(0, count(place, "VBVariant.getValLng")) << place;
  // d = cols(r) - cols(row): its kind, number and whole number from the two elements, no difference made
  // as a Variant.
  EXPECT_EQ(0, count(place, "VBVariant.minus")) << place;
  EXPECT_EQ(1, count(place, "VBVariant.kindOf:(ILVBA/VBVariant;LVBA/VBVariant;)I")) << place;
  const std::string half = methodBody(javap, "half");
  EXPECT_EQ(1, count(half, "VBArray.subscript:(D)I")) << half;
  EXPECT_EQ(0, count(half, "VBVariant.box")) << half;

  EXPECT_EQ(1, runCommandTo("java -Xverify:all -cp " +
                                shellQuoted((work / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") + " Main",
                            work / "run.txt"))
      << readText(work / "run.txt");
  const std::string run = readText(work / "run.txt");
  EXPECT_EQ(0u, run.find("60 10\ntwo two three \n")) << run;
  EXPECT_NE(std::string::npos, run.find("Subscript out of range: 3000000000\n")) << run;
  EXPECT_NE(std::string::npos, run.find("\nafter\n")) << run;
}

// A typed Integer, Long or Double beside such a local is taken as it is, in a sum stored, compared or used
// as a subscript; and a local that is only compared (a difference of two elements) keeps only its number:
// the kind and whole number no code reads are not worked out at every turn.
const char* const kTypedBeside = R"(Import java#lang#System

Private Function gaps(ByVal n As Long)
   Dim a(31), d, count, v, w
   Dim r As Long
   For r = 0 To n
      a(r) = r * 2
   Next r
   v = 1
   For r = 1 To n
      d = a(r) - a(r - 1)
      w = v + r
      If d = w Or d = r - v Then count = count + 1
   Next r
   gaps = TypeName(count) & " " & count & " " & TypeName(w) & " " & w
End Function

Public Sub main(ByJava args() as String)
   System.out.println(gaps(10))
End Sub
)";

TEST(UnboxedVariantLocalsCode, typedNumbersBesideAreTakenAsTheyAreAndUnreadKindsAreLeftOut) {
  const zantro::corpus::TemporaryFolder folder("zantro_unboxed_typed_beside");
  const fs::path& work = folder.path;
  std::string code;
  for (const char* c = kTypedBeside; *c; ++c) code += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  std::string failure;
  const std::string javap =
      zantro::corpus::buildModuleListing((fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string(), code, work, failure);
  ASSERT_FALSE(javap.empty()) << failure;

  const std::string gaps = methodBody(javap, "gaps");
  ASSERT_FALSE(gaps.empty()) << javap;
  for (const char* made : {"VBVariant.plus", "VBVariant.minus", "VBVariant.valueOf:(J)"}) {
    // (a(r) = r * 2 is a Long stored into an element: one Variant, outside the second loop)
    EXPECT_EQ(std::string(made) == "VBVariant.valueOf:(J)" ? 1 : 0, count(gaps, made)) << made << "\n" << gaps;
  }
  EXPECT_EQ(4, count(gaps, "VBVariant.box:(DIJ)")) << gaps;  // count and w for the text, at the end
  // d: its number only; w = v + r: kind, number and whole number from v's and the Long's; count = count + 1
  // (counted by one) in the generated code
  EXPECT_EQ(1, count(gaps, "VBVariant.numberOf:(ILVBA/VBVariant;LVBA/VBVariant;)D")) << gaps;
  EXPECT_EQ(0, count(gaps, "VBVariant.kindOf:(ILVBA/VBVariant;LVBA/VBVariant;)I")) << gaps;
  EXPECT_EQ(0, count(gaps, "VBVariant.wholeOf:(ILVBA/VBVariant;LVBA/VBVariant;)J")) << gaps;
  EXPECT_EQ(1, count(gaps, "VBVariant.kindOf:(IIJIJ)I")) << gaps;

  ASSERT_EQ(0, runCommandTo("java -Xverify:all -cp " +
                                shellQuoted((work / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") + " Main",
                            work / "run.txt"))
      << readText(work / "run.txt");
  EXPECT_EQ("Integer 2 Long 11\n", readText(work / "run.txt"));
}

}  // namespace
