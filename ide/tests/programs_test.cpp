// The one runner of the compiler's program tests. Each program is a text file "*.bas" in a folder
// "tests/programs" of the compiler's subsystems (compiler/<part>/tests/programs). The runner makes a console
// project of it, builds it with the command-line build of the real program, runs the result on the JVM
// with the verifier on and compares the output.
//
// The format of a program file:
//   - The text before the first section line is the code module "Main".
//   - A line "'' module Name", "'' class Name" or "'' interface Name" starts a new source file of that kind.
//   - "' expect: text" (anywhere) is the next expected output line; "' expect:" alone an empty line.
//   - "' error: text" means the build must fail with exit status 1, write no class file, and log one dated
//     line that holds the text.
//   - The program starts in the module whose text has "Sub main(".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::programFiles;
using zantro::corpus::readProgram;
using zantro::corpus::rightTrimmed;
using zantro::corpus::SourceSection;
using zantro::corpus::testName;
using Program = zantro::corpus::Program;
using zantro::corpus::readText;

std::string xmlAttr(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

void writeProject(const Program& program, const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream project(folder / "test.zan", std::ios::binary);
  project << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n"
          << "  <Param Name=\"(Name)\" Value=\"" << xmlAttr(program.file.stem().string()) << "\"/>\n"
          << "  <Param Name=\"Startup\" Value=\"Console\"/>\n"
          << "  <Param Name=\"Compile\" Value=\"Debug\"/>\n";
  for (const SourceSection& s : program.sources) project << "  <File Name=\"" << s.name << ".jsrc\"/>\n";
  project << "</Project>\n";
  for (const SourceSection& s : program.sources) {
    std::string text = s.text;
    // A CDATA section cannot hold its own end marker: split it.
    size_t at = 0;
    while ((at = text.find("]]>", at)) != std::string::npos) {
      text.replace(at, 3, "]]]]><![CDATA[>");
      at += 15;
    }
    std::ofstream src(folder / (s.name + ".jsrc"), std::ios::binary);
    src << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" << text
        << "]]></Source><Param Name=\"(Name)\" Value=\"" << s.name << "\"/>"
        << "<Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"\"/>"
        << "<Param Name=\"(Type)\" Value=\"" << s.kind << "\"/><Param Name=\"(Access)\" Value=\"Public\"/>"
        << "</SourceFile>\n";
  }
}

std::string quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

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

std::string mainClassOf(const Program& program) {
  for (const SourceSection& s : program.sources) {
    if (s.text.find("Sub main(") != std::string::npos) return s.name;
  }
  return program.sources.front().name;
}

class Programs : public ::testing::TestWithParam<fs::path> {};

}  // namespace

TEST_P(Programs, buildAndRunAsExpected) {
  Program program = readProgram(GetParam());
  fs::path work = fs::temp_directory_path() / ("zantro_program_" + testName(GetParam()) + "_" + std::to_string(::getpid()));
  fs::remove_all(work);
  writeProject(program, work / "project");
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
  int run = runCommand("java -Xverify:all -cp " + quote(out.string() + ":" + program_dir + "/Zantro.jar") + " " +
                           mainClassOf(program),
                       work / "run.out", work / "run.err");
  std::string runErr = readText(work / "run.err");
  EXPECT_EQ(run, 0) << runErr;
  EXPECT_EQ(lines(readText(work / "run.out")), program.expected) << runErr;
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Compiler, Programs, ::testing::ValuesIn(programFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return testName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Programs);
