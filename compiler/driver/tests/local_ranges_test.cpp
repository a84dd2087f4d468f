// The local-variable ranges a debugger reads, checked with javap on a real build: a parameter is there
// from the first instruction; a declared local from behind the store that gives it its default at the
// procedure's entry, never before it. (A debugger that asks for every local of the table at the entry,
// as jdb's "locals" right after stepping into a procedure does, failed with JDWP error 35 when one slot
// held no value yet.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <string>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

struct Range {
  int start = 0;
  int slot = 0;
};

// The table of the method whose javap heading holds `heading`: name -> start and slot.
std::map<std::string, Range> localRanges(const std::string& javap, const std::string& heading) {
  std::map<std::string, Range> ranges;
  size_t at = javap.find(heading);
  if (at == std::string::npos) return ranges;
  at = javap.find("LocalVariableTable:", at);
  const size_t end = javap.find("\n\n", at);
  const std::string table = javap.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const std::regex row(R"(\n\s*(\d+)\s+\d+\s+(\d+)\s+([\w$]+)\s)");
  for (std::sregex_iterator it(table.begin(), table.end(), row), stop; it != stop; ++it) {
    ranges[(*it)[3]] = Range{std::stoi((*it)[1]), std::stoi((*it)[2])};
  }
  return ranges;
}

// The instruction that ends right before `pc` in the method's code listing.
std::string instructionBefore(const std::string& javap, const std::string& heading, int pc) {
  size_t at = javap.find(heading);
  if (at == std::string::npos) return {};
  const size_t end = javap.find("LineNumberTable:", at);
  const std::string code = javap.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const std::regex row(R"(\n\s*(\d+): ([^\n]*))");
  std::string previous;
  for (std::sregex_iterator it(code.begin(), code.end(), row), stop; it != stop; ++it) {
    if (std::stoi((*it)[1]) == pc) return previous;
    previous = (*it)[2];
  }
  return {};
}

}  // namespace

TEST(LocalRanges, aLocalIsInTheTableFromItsFirstStoreAParameterFromTheStart) {
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  zantro::corpus::TemporaryFolder work("zantro_local_ranges");
  const std::string source =
      "Import java#lang#System\r\n"
      "Public Sub main(ByJava args() as String)\r\n"
      "   System.out.println(Twice(4))\r\n"
      "End Sub\r\n"
      "Function Twice(ByVal n As Integer) As Integer\r\n"
      "   Dim k As Integer\r\n"
      "   Dim s As String\r\n"
      "   Dim v As Variant\r\n"
      "   k = n * 2\r\n"
      "   Twice = k\r\n"
      "End Function\r\n";
  zantro::corpus::writeProject({{"Module", "Main", source}}, work.path / "project", "test.zan", "ranges", true);
  ASSERT_EQ(runCommandTo(shellQuoted(program.string()) + " " +
                             shellQuoted("-projectpath=" + (work.path / "project" / "test.zan").string()) + " " +
                             shellQuoted("-d=" + (work.path / "out").string()),
                         work.path / "build.txt"),
            0)
      << zantro::corpus::readText(work.path / "build.txt");
  ASSERT_EQ(runCommandTo("javap -c -l -p -cp " + shellQuoted((work.path / "out").string()) + " Main",
                         work.path / "javap.txt"),
            0);
  const std::string javap = zantro::corpus::readText(work.path / "javap.txt");
  const std::string heading = "static int Twice(int)";
  const std::map<std::string, Range> ranges = localRanges(javap, heading);
  ASSERT_EQ(ranges.count("n"), 1u) << javap;
  EXPECT_EQ(ranges.at("n").start, 0) << javap;
  for (const char* local : {"Twice", "$Err", "k", "s", "v"}) {
    ASSERT_EQ(ranges.count(local), 1u) << local << "\n" << javap;
    const Range& r = ranges.at(local);
    EXPECT_GT(r.start, 0) << local << "\n" << javap;
    // The instruction before the range stores into the local's slot (istore_1, astore 4, ...).
    const std::string store = instructionBefore(javap, heading, r.start);
    const std::regex storesSlot("^[ilfda]store(_| +)" + std::to_string(r.slot) + "\\b");
    EXPECT_TRUE(std::regex_search(store, storesSlot)) << local << ": " << store << "\n" << javap;
  }
}
