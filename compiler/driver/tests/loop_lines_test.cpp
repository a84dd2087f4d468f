// The line rows a counted loop leaves for the debugger, read back with javap from a real build: the For
// line at the initialisation (the end value on a continuation line adds no row of its own), the body's
// lines, the Next line at the increment, and the For line once more at the test and the exit, which ends
// the For statement for Resume Next. The first pass jumps from the initialisation to the test: that jump
// must land on the For line, or a debugger stepping into the loop stops on Next before the body ran.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

// The source lines of main's line table, in code order.
std::vector<int> mainLines(const std::string& javap) {
  std::vector<int> lines;
  size_t at = javap.find("void main(");
  if (at == std::string::npos) return lines;
  at = javap.find("LineNumberTable:", at);
  size_t end = javap.find("LocalVariableTable", at);
  const std::string table = javap.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const std::regex row(R"(line (\d+): \d+)");
  for (std::sregex_iterator it(table.begin(), table.end(), row), stop; it != stop; ++it) {
    lines.push_back(std::stoi((*it)[1]));
  }
  return lines;
}

// The line of the row that holds the target of main's first goto (the jump from the initialisation to
// the test); 0 when there is none.
int lineOfFirstJumpTarget(const std::string& javap) {
  size_t at = javap.find("void main(");
  if (at == std::string::npos) return 0;
  std::smatch jump;
  const std::string code = javap.substr(at);
  if (!std::regex_search(code, jump, std::regex(R"(\d+: goto\s+(\d+))"))) return 0;
  const int target = std::stoi(jump[1]);
  at = javap.find("LineNumberTable:", at);
  size_t end = javap.find("LocalVariableTable", at);
  const std::string table = javap.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const std::regex row(R"(line (\d+): (\d+))");
  int line = 0;
  int best = -1;
  for (std::sregex_iterator it(table.begin(), table.end(), row), stop; it != stop; ++it) {
    const int pc = std::stoi((*it)[2]);
    if (pc <= target && pc > best) {
      best = pc;
      line = std::stoi((*it)[1]);
    }
  }
  return line;
}

}  // namespace

TEST(CountedLoopLines, forLineAtStartTestAndExitNextLineAtTheIncrement) {
  const fs::path program = fs::path(ZANTRO_PROGRAM_DIR) / "zantro";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  const fs::path work = fs::temp_directory_path() / ("zantro_loop_lines_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const std::string source =
      "Import java#lang#System\r\n"                       // 1
      "\r\n"                                               // 2
      "Public Sub main(ByJava args() as String)\r\n"      // 3
      "   Dim i As Integer\r\n"                            // 4
      "   Dim s As String\r\n"                             // 5
      "   For i = 1 To _\r\n"                              // 6
      "         3\r\n"                                     // 7
      "      s = s & i\r\n"                                // 8
      "   Next\r\n"                                        // 9
      "   System.out.println(s)\r\n"                       // 10
      "End Sub\r\n";                                       // 11
  zantro::corpus::writeProject({{"Module", "Main", source}}, work / "project", "test.zan", "lines", true);
  ASSERT_EQ(runCommandTo(shellQuoted(program.string()) + " " +
                             shellQuoted("-projectpath=" + (work / "project" / "test.zan").string()) + " " +
                             shellQuoted("-d=" + (work / "out").string()),
                         work / "build.txt"),
            0)
      << zantro::corpus::readText(work / "build.txt");
  ASSERT_EQ(runCommandTo("javap -c -l -p -cp " + shellQuoted((work / "out").string()) + " Main", work / "javap.txt"),
            0);
  const std::vector<int> lines = mainLines(zantro::corpus::readText(work / "javap.txt"));
  const std::vector<int> expected = {4, 5, 6, 8, 9, 6, 10, 11};
  EXPECT_EQ(lines, expected) << zantro::corpus::readText(work / "javap.txt");
  EXPECT_EQ(lineOfFirstJumpTarget(zantro::corpus::readText(work / "javap.txt")), 6)
      << zantro::corpus::readText(work / "javap.txt");
  fs::remove_all(work);
}
