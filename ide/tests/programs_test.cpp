// The one runner of the compiler's program tests. Each program is a text file "*.bas" in a folder
// "tests/programs" of the compiler's subsystems (compiler/<part>/tests/programs). The runner makes a console
// project of it, builds it with the command-line build of the real program, runs the result on the JVM
// with the verifier on and compares the output.
//
// The format of a program file:
//   - The text before the first section line is the code module "Main".
//   - A line "'' module Name", "'' class Name" or "'' interface Name" starts a new source file of that kind;
//     "'' class Name extends VB/Usercontrol" gives the class that parent class.
//   - "' expect: text" (anywhere) is the next expected output line; "' expect:" alone an empty line.
//   - "' error: text" means the build must fail with exit status 1, write no class file, and log one dated
//     line that holds the text.
//   - "' stderr: text" is a text the run's error output must hold; "' stderr lacks: text" one it must not.
//   - "' exit: n" is the exit status the run must end with (0 when the line is missing): a program that
//     reported an error no handler of its own caught ends with a failure status.
//   - "' jvm: options" are options for the JVM that runs the program (a small heap, say).
//   - The program starts in the module whose text has "Sub main(".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "compiler/driver/tests/corpus_program.h"
#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::programFiles;
using zantro::corpus::readProgram;
using zantro::corpus::rightTrimmed;
using zantro::corpus::SourceSection;
using zantro::corpus::testName;
using Program = zantro::corpus::Program;
using zantro::corpus::readText;
using zantro::shelltest::quote;

int runCommand(const std::string& command, const fs::path& out, const fs::path& err) {
  std::string cmd = command + " >" + quote(out.string()) + " 2>" + quote(err.string()) + " </dev/null";
  int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) result.push_back(rightTrimmed(line));
  return result;
}

bool hasClassFile(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".class") return true;
  }
  return false;
}

// Every class file below the folder: its relative path and its bytes.
std::map<std::string, std::string> classFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".class") files[fs::relative(entry.path(), folder).string()] = readText(entry.path());
  }
  return files;
}

std::string mainClassOf(const Program& program) {
  for (const SourceSection& s : program.sources) {
    if (s.text.find("Sub main(") != std::string::npos) return s.name;
  }
  return program.sources.front().name;
}

class Programs : public ::testing::TestWithParam<fs::path> {};

// The longest a program may run, far beyond what any of them needs; the status `timeout` ends with; and
// the most a program may write, in the shell's 512-byte blocks (100 MB).
constexpr int kRunSeconds = 60;
constexpr int kTimedOut = 124;
constexpr int kOutputBlocks = 200000;

}  // namespace

TEST_P(Programs, buildAndRunAsExpected) {
  Program program = readProgram(GetParam());
  fs::path work = fs::temp_directory_path() / ("zantro_program_" + testName(GetParam()) + "_" + std::to_string(::getpid()));
  fs::remove_all(work);
  zantro::corpus::writeProject(program.sources, work / "project", "test.zan", program.file.stem().string(), true);
  fs::path out = work / "out";
  const std::string program_dir = ZANTRO_PROGRAM_DIR;

  int status = runCommand(quote(program_dir + "/zantro") + " " + quote("-projectpath=" + (work / "project" / "test.zan").string()) +
                              " " + quote("-d=" + out.string()),
                          work / "build.out", work / "build.err");
  std::string log = readText(out / "build.log");
  if (log.find("The compiler is not part of this build yet") != std::string::npos) {
    fs::remove_all(work);
    GTEST_SKIP() << "the compiler is not wired into the program yet";
  }

  if (!program.expectedError.empty()) {
    EXPECT_EQ(status, 1) << log;
    EXPECT_FALSE(hasClassFile(out)) << "a failed build wrote class files";
    std::vector<std::string> logLines = lines(log);
    const std::regex dated(R"(^\d{4}-\d{2}-\d{2} .*)");
    int matching = 0;
    for (const std::string& l : logLines) {
      if (l.find(program.expectedError) != std::string::npos && std::regex_match(l, dated)) ++matching;
    }
    EXPECT_EQ(matching, 1) << log;
    fs::remove_all(work);
    return;
  }

  ASSERT_EQ(status, 0) << log << readText(work / "build.err");
  // The same project built again gives the same class files, byte for byte.
  fs::path again = work / "again";
  ASSERT_EQ(runCommand(quote(program_dir + "/zantro") + " " + quote("-projectpath=" + (work / "project" / "test.zan").string()) +
                           " " + quote("-d=" + again.string()),
                       work / "again.out", work / "again.err"),
            0);
  const std::map<std::string, std::string> first = classFiles(out);
  const std::map<std::string, std::string> second = classFiles(again);
  std::vector<std::string> differing;
  for (const auto& [name, bytes] : first) {
    auto other = second.find(name);
    if (other == second.end() || other->second != bytes) differing.push_back(name);
  }
  EXPECT_EQ(second.size(), first.size());
  EXPECT_TRUE(differing.empty()) << "differ between two builds: " << differing.front();
  // A program that does not end (a handler that catches its own error again and again, printing each
  // time) is stopped, and what it writes is limited: the test fails instead of holding the suite or
  // filling the disk.
  int run = runCommand("ulimit -f " + std::to_string(kOutputBlocks) + "; exec timeout -k 10 " + std::to_string(kRunSeconds) +
                           " java -Xverify:all" + program.jvmOptions + " -cp " + quote(out.string() + ":" + program_dir + "/Zantro.jar") + " " +
                           mainClassOf(program),
                       work / "run.out", work / "run.err");
  std::string runErr = readText(work / "run.err");
  EXPECT_NE(run, kTimedOut) << "the program did not end within " << kRunSeconds << " s";
  EXPECT_EQ(run, program.expectedExit) << runErr;
  EXPECT_EQ(lines(readText(work / "run.out")), program.expected) << runErr;
  for (const std::string& text : program.expectedStderr) EXPECT_NE(runErr.find(text), std::string::npos) << runErr;
  for (const std::string& text : program.absentStderr) EXPECT_EQ(runErr.find(text), std::string::npos) << runErr;
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Compiler, Programs, ::testing::ValuesIn(programFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return testName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Programs);
