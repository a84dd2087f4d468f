// A build into class files shared out over worker processes, or over threads, writes what a build in one
// process on one thread writes, byte for byte, and says the same:
//   - every corpus program of more than one source, built by the real command line with -jobs=1 and
//     -jobs=4 (class files, exit status and messages compared);
//   - every corpus program built on one thread and on four (in this process, every batch of methods shared
//     out), and programs with methods too large for a class file among good ones built by the real command
//     line with -threads=1 and -threads=4 (the same first error, the same exit);
//   - projects made to reach each road of the shared build inside the test process, where it can be seen
//     whether the workers' runs were used or the build went on alone (a compile error in a worker's run, a
//     raised minimum runtime).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "compiler/context/context.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/tests/compiler_session.h"
#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"
#include "compiler/driver/workerprocesses.h"
#include "foundation/buildthreads.h"
#include "foundation/session.h"
#include "project/project.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::readText;
using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;
using zantro::corpus::SourceSection;

struct BuildResult {
  int status = 0;
  std::map<std::string, std::string> classes;  // relative path -> bytes
  std::string messages;                        // dates and the output folder taken out
};

std::map<std::string, std::string> classFilesIn(const fs::path& folder) {
  std::map<std::string, std::string> classes;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".class") {
      classes[fs::relative(entry.path(), folder).generic_string()] = readText(entry.path());
    }
  }
  return classes;
}

std::string normalised(std::string text, const fs::path& out) {
  text = std::regex_replace(text, std::regex(R"(\d{4}-\d{2}-\d{2} )"), "");
  for (size_t at; (at = text.find(out.string())) != std::string::npos;) text.replace(at, out.string().size(), "OUT");
  return text;
}

void expectSameBuild(const BuildResult& alone, const BuildResult& shared) {
  EXPECT_EQ(alone.status, shared.status);
  EXPECT_EQ(alone.messages, shared.messages);
  ASSERT_EQ(alone.classes.size(), shared.classes.size());
  for (const auto& [name, bytes] : alone.classes) {
    auto it = shared.classes.find(name);
    ASSERT_NE(it, shared.classes.end()) << name << " is missing from the shared build";
    EXPECT_TRUE(it->second == bytes) << name << " differs";
  }
}

class SharedCommandLineBuild : public ::testing::TestWithParam<fs::path> {};

// `option`: "-jobs=<n>" or "-threads=<n>".
BuildResult commandLineBuild(const fs::path& project, const fs::path& out, const std::string& option) {
  BuildResult result;
  const fs::path messages = out.parent_path() / (out.filename().string() + ".messages");
  result.status = runCommandTo(shellQuoted(std::string(ZANTRO_PROGRAM_DIR) + "/zantro") + " " +
                                   shellQuoted("-projectpath=" + project.string()) + " " +
                                   shellQuoted("-d=" + out.string()) + " " + option,
                               messages);
  result.classes = classFilesIn(out);
  result.messages = normalised(readText(messages), out);
  return result;
}

std::vector<fs::path> programsOfSeveralSources() {
  std::vector<fs::path> files;
  for (const fs::path& file : zantro::corpus::programFiles()) {
    if (zantro::corpus::readProgram(file).sources.size() > 1) files.push_back(file);
  }
  return files;
}

}  // namespace

TEST_P(SharedCommandLineBuild, writesAndSaysWhatABuildInOneProcessDoes) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  const fs::path file = GetParam();
  const fs::path work = fs::temp_directory_path() /
                        ("zantro-shared-" + zantro::corpus::testName(file) + "-" + std::to_string(::getpid()));
  fs::remove_all(work);
  zantro::corpus::writeProject(zantro::corpus::readProgram(file).sources, work / "project", "p.zan", "Shared", true);
  BuildResult alone = commandLineBuild(work / "project" / "p.zan", work / "out", "-jobs=1");
  BuildResult shared = commandLineBuild(work / "project" / "p.zan", work / "out", "-jobs=4");
  expectSameBuild(alone, shared);
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Corpus, SharedCommandLineBuild, ::testing::ValuesIn(programsOfSeveralSources()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           return zantro::corpus::testName(info.param);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SharedCommandLineBuild);

namespace {

// A module of eight methods; those named in `large` hold more code than a method of a class file may, the
// others enough that the module's methods are assembled on the build's threads even as users build.
SourceSection eightMethods(const std::string& name, const std::vector<int>& large) {
  std::string text;
  for (int k = 1; k <= 8; ++k) {
    text += "Public Sub m" + std::to_string(k) + "()\r\n   Dim i As Long, s As String\r\n";
    // Eleven bytes of code and five instructions a line.
    const int lines = std::find(large.begin(), large.end(), k) != large.end() ? 7000 : 3000;
    for (int n = 0; n < lines; ++n) text += "   s = s & \"line\" & i\r\n";
    text += "End Sub\r\n";
  }
  return {"Module", name, text};
}

// Builds in this process on one thread and on four, each batch of methods shared out however small.
class ThreadedBuild : public zantro::compilertest::BuildModeTest {
 protected:
  ThreadedBuild() : BuildModeTest("zantro-threaded-build-") {}
  void SetUp() override {
    BuildModeTest::SetUp();
    minimum_ = zantro::MethodAssemblies::setParallelMinimum(0);
  }
  void TearDown() override {
    zantro::MethodAssemblies::setParallelMinimum(minimum_);
    zantro::setBuildThreads(0);
    BuildModeTest::TearDown();
  }
  void expectSameOnThreads(const fs::path& project) {
    zantro::setBuildThreads(1);
    const zantro::compilertest::InProcessBuild one = zantro::compilertest::buildInProcess(project, work_ / "one");
    zantro::setBuildThreads(4);
    const zantro::compilertest::InProcessBuild four = zantro::compilertest::buildInProcess(project, work_ / "four");
    EXPECT_EQ(one.built, four.built);
    EXPECT_EQ(withoutFolder(one.messages, work_ / "one"), withoutFolder(four.messages, work_ / "four"));
    EXPECT_EQ(one.classes.size(), four.classes.size());
    EXPECT_TRUE(one.classes == four.classes) << "the class files differ";
  }
  static std::vector<std::string> withoutFolder(std::vector<std::string> messages, const fs::path& out) {
    for (std::string& text : messages) text = normalised(text, out);
    return messages;
  }
  size_t minimum_ = 0;
};

}  // namespace

TEST_F(ThreadedBuild, writesAndSaysWhatABuildOnOneThreadDoesOverTheCorpus) {
  int compared = 0;
  for (const fs::path& file : zantro::corpus::programFiles()) {
    for (bool debug : {false, true}) {
      SCOPED_TRACE(file.string() + (debug ? " (debug)" : " (release)"));
      fs::remove_all(work_);
      zantro::corpus::writeProject(zantro::corpus::readProgram(file).sources, work_ / "project", "p.zan", "Threads",
                                   debug);
      expectSameOnThreads(work_ / "project" / "p.zan");
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(ThreadedCommandLineBuildErrors, reportTheFirstMethodTooLargeAsABuildOnOneThreadDoes) {
  if (!fs::exists(std::string(ZANTRO_PROGRAM_DIR) + "/zantro")) GTEST_SKIP() << "the program is not built";
  struct Case {
    const char* name;
    std::vector<int> largeInFirst;   // methods of the first module too large
    std::vector<int> largeInSecond;  // and of the second
    const char* reported;            // the method the message names
  };
  const Case cases[] = {
      {"first method", {1}, {}, "m1"},
      {"among good ones", {5}, {}, "m5"},
      {"last method", {8}, {}, "m8"},
      {"two, the earlier one reported", {6, 3}, {}, "m3"},
      {"second module only", {}, {2}, "m2"},
      {"both modules, the first module's", {7}, {1}, "m7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SourceSection> sources = {
        {"Module", "Main", "Public Sub main(ByJava args() as String)\r\n   First.m1\r\nEnd Sub\r\n"},
        eightMethods("First", c.largeInFirst), eightMethods("Second", c.largeInSecond)};
    const fs::path work = fs::temp_directory_path() / ("zantro-threads-large-" + std::to_string(::getpid()));
    fs::remove_all(work);
    zantro::corpus::writeProject(sources, work / "project", "p.zan", "Large", false);
    BuildResult alone = commandLineBuild(work / "project" / "p.zan", work / "alone", "-threads=1");
    BuildResult threaded = commandLineBuild(work / "project" / "p.zan", work / "threaded", "-threads=4");
    expectSameBuild(alone, threaded);
    EXPECT_NE(threaded.status, 0);
    EXPECT_NE(threaded.messages.find("The method " + std::string(c.reported) + " is too large"), std::string::npos)
        << threaded.messages;
    fs::remove_all(work);
  }
}

namespace {

// Six modules; module k calls module k+1 and prints lines through System.out (read from the class path
// by the first body that names it, and found by the others as that import filed it).
std::vector<SourceSection> sixModules(const std::string& lastModuleExtra) {
  std::vector<SourceSection> sources;
  for (int k = 1; k <= 6; ++k) {
    std::string text = k == 1 ? "Public Sub main(ByJava args() as String)\r\n   M2.run\r\nEnd Sub\r\n" : "";
    text += "Public Sub run()\r\n   Dim i As Long\r\n   For i = 1 To 3\r\n      System.out.println(\"module " +
            std::to_string(k) + " \" & i)\r\n   Next\r\n";
    if (k < 6) text += "   M" + std::to_string(k + 1) + ".run\r\n";
    text += "End Sub\r\n";
    if (k == 6) text += lastModuleExtra;
    sources.push_back({"Module", k == 1 ? "Main" : "M" + std::to_string(k), text});
  }
  return sources;
}

class SharedBuildRoads : public zantro::compilertest::BuildModeTest {
 protected:
  SharedBuildRoads() : BuildModeTest("zantro-shared-roads-") {}

  // Builds the project in this process, shared out over `processes` (1: alone); the class files, and how
  // many processes shared the build in the end.
  std::pair<BuildResult, int> build(const fs::path& project, const fs::path& out, int processes) {
    zantro::jCompiler& compiler = zantro::theCompiler();
    BuildResult result;
    auto run = [&] {
      zantro::dropProject();
      zantro::jProject* loaded = zantro::getProject();
      result.status = loaded && loaded->loadProjectBySource(project.string()) &&
                              compiler.compile(*loaded, out.string() + "/", zantro::FW_WRITE_CLASS, true, false)
                          ? 0
                          : 1;
    };
    if (processes > 1) EXPECT_TRUE(compiler.startWorkers(processes, out.string() + "/", run));
    run();
    compiler.stopWorkers();
    result.classes = classFilesIn(out);
    return {result, compiler.sharedProcesses()};
  }

};

}  // namespace

TEST_F(SharedBuildRoads, usesTheWorkersRunsOnlyWhereTheyMatchABuildInOneProcess) {
  struct Case {
    const char* name;
    std::string lastModuleExtra;
    bool workersUsed;
  };
  const Case cases[] = {
      // Every module finds System as the first one's import filed it.
      {"plain", "", true},
      // The last module's class literal raises the minimum runtime, which changes every class file.
      {"raised runtime", "Public Function kind() As Object\r\n   kind = String.Class\r\nEnd Function\r\n", false},
      // A compile error in a worker's run: the build says it as alone, from its own process.
      {"compile error", "Public Sub broken()\r\n   undefinedThing 1, 2\r\nEnd Sub\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SourceSection> sources = sixModules(c.lastModuleExtra);
    const fs::path folder = work_ / "project";
    fs::remove_all(work_);
    zantro::corpus::writeProject(sources, folder, "p.zan", "Roads", false);
    auto [alone, aloneProcesses] = build(folder / "p.zan", work_ / "alone", 1);
    auto [shared, sharedProcesses] = build(folder / "p.zan", work_ / "shared", 3);
    EXPECT_EQ(aloneProcesses, 0);
    EXPECT_EQ(sharedProcesses, c.workersUsed ? 3 : 0);
    expectSameBuild(alone, shared);
    if (c.workersUsed) EXPECT_GE(shared.classes.size(), 6u);
  }
}

TEST(WorkerProcesses, answersInOrderAndFailsWhenAnyWorkerFails) {
  zantro::WorkerProcesses workers;
  ASSERT_TRUE(workers.start(3, [](int index) -> std::optional<std::string> { return "worker " + std::to_string(index); }));
  auto answers = workers.wait();
  ASSERT_TRUE(answers);
  EXPECT_EQ(*answers, (std::vector<std::string>{"worker 0", "worker 1", "worker 2"}));

  struct Case {
    const char* name;
    std::function<std::optional<std::string>(int)> work;
  };
  const Case failures[] = {
      {"no answer", [](int index) -> std::optional<std::string> {
         if (index == 1) return std::nullopt;
         return "fine";
       }},
      {"ends by a signal", [](int index) -> std::optional<std::string> {
         if (index == 2) ::abort();
         return "fine";
       }},
      {"throws", [](int index) -> std::optional<std::string> {
         if (index == 0) throw std::runtime_error("lost");
         return "fine";
       }},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(workers.start(3, c.work));
    EXPECT_FALSE(workers.wait());
  }
}
