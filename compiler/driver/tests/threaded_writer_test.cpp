// A build whose class files are put into their folder by a thread of their own writes what a build that
// writes each file on its own thread writes, byte for byte, and says the same, in the same order:
//   - every corpus program of more than one source (debug and release);
//   - a project whose class files the system refuses to write past a size (a file-size limit stands in
//     for a full disk): the build fails on the first such class, once, with the system's reason, and
//     leaves no class file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compiler/driver/compiler.h"
#include "compiler/driver/tests/compiler_session.h"
#include "compiler/driver/tests/corpus_program.h"
#include "compiler/driver/tests/inprocess_build.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "project/project.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::SourceSection;

using BuildResult = zantro::compilertest::InProcessBuild;

class ThreadedWriter : public zantro::compilertest::BuildModeTest {
 protected:
  ThreadedWriter() : BuildModeTest("zantro-threaded-writer-") {}
  void TearDown() override {
    zantro::theCompiler().WritingThreads = -1;
    BuildModeTest::TearDown();
  }

  // Builds the project into `out` with that many writing threads (0: the build's own thread). The output
  // folder's path is taken out of the messages.
  BuildResult build(const fs::path& project, const fs::path& out, int threads) {
    BuildResult result = zantro::compilertest::buildInProcess(
        project, out, [threads](zantro::jCompiler& compiler) { compiler.WritingThreads = threads; });
    for (std::string& text : result.messages) {
      for (size_t at; (at = text.find(out.string())) != std::string::npos;) text.replace(at, out.string().size(), "OUT");
      // The staging folder has a name of its own in every build.
      for (size_t at = 0; (at = text.find("OUT/.", at)) != std::string::npos;) {
        size_t end = text.find('/', at + 5);
        if (end == std::string::npos) break;
        text.replace(at, end - at, "OUT/STAGING");
        at += 11;
      }
    }
    return result;
  }

  void expectSameBuild(const fs::path& project) {
    BuildResult alone = build(project, work_ / "alone", 0);
    for (int threads : {1, 3}) {
      SCOPED_TRACE(std::to_string(threads) + " writing threads");
      BuildResult threaded = build(project, work_ / ("threads" + std::to_string(threads)), threads);
      EXPECT_EQ(alone.built, threaded.built);
      EXPECT_EQ(alone.outputFailed, threaded.outputFailed);
      EXPECT_EQ(alone.messages, threaded.messages);
      ASSERT_EQ(alone.classes.size(), threaded.classes.size());
      for (const auto& [name, bytes] : alone.classes) {
        auto it = threaded.classes.find(name);
        ASSERT_NE(it, threaded.classes.end()) << name << " is missing";
        EXPECT_TRUE(it->second == bytes) << name << " differs";
      }
    }
  }

};

// Limits the size of every file this process writes, as a full disk would; writes past it fail with
// "File too large" instead of stopping the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    signalBefore_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    ::signal(SIGXFSZ, signalBefore_);
  }

 private:
  rlimit before_{};
  sighandler_t signalBefore_ = SIG_DFL;
};

// Twenty modules; those named in `large` get a long body, whose class file is some tens of kilobytes.
std::vector<SourceSection> twentyModules(const std::vector<int>& large) {
  std::vector<SourceSection> sources;
  for (int k = 1; k <= 20; ++k) {
    std::string text = k == 1 ? "Public Sub main(ByJava args() as String)\r\n   M2.run\r\nEnd Sub\r\n" : "";
    text += "Public Sub run()\r\n   Dim i As Long, s As String\r\n";
    const int lines = std::find(large.begin(), large.end(), k) != large.end() ? 1500 : 3;
    for (int n = 0; n < lines; ++n) text += "   s = s & \"line " + std::to_string(n) + "\" & i\r\n";
    if (k < 20) text += "   M" + std::to_string(k + 1) + ".run\r\n";
    text += "End Sub\r\n";
    sources.push_back({"Module", k == 1 ? "Main" : "M" + std::to_string(k), text});
  }
  return sources;
}

}  // namespace

TEST_F(ThreadedWriter, writesTheCorpusProgramsOfSeveralSourcesAsTheBuildsOwnThreadDoes) {
  int compared = 0;
  for (const fs::path& file : zantro::corpus::programFiles()) {
    const zantro::corpus::Program program = zantro::corpus::readProgram(file);
    if (program.sources.size() < 2) continue;
    for (bool debug : {false, true}) {
      SCOPED_TRACE(file.string() + (debug ? " (debug)" : " (release)"));
      fs::remove_all(work_);
      zantro::corpus::writeProject(program.sources, work_ / "project", "p.zan", "Threads", debug);
      expectSameBuild(work_ / "project" / "p.zan");
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST_F(ThreadedWriter, aClassFileTheSystemRefusesFailsTheBuildOnceWithTheReasonAsWithoutThreads) {
  struct Case {
    const char* name;
    std::vector<int> large;
  };
  const Case cases[] = {
      {"one class too large", {7}},
      {"two, the first one reported", {5, 16}},
      {"the last one", {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    zantro::corpus::writeProject(twentyModules(c.large), work_ / "project", "p.zan", "Refused", false);
    const fs::path project = work_ / "project" / "p.zan";
    BuildResult threaded;
    {
      FileSizeLimit limit(16 * 1024);
      expectSameBuild(project);
      threaded = build(project, work_ / "threaded", 1);
    }
    EXPECT_FALSE(threaded.built);
    EXPECT_TRUE(threaded.outputFailed);
    EXPECT_TRUE(threaded.classes.empty());
    const std::string first = "M" + std::to_string(c.large.front());
    const std::string reason = std::strerror(EFBIG);
    int reasons = 0;
    int refusedClasses = 0;
    for (const std::string& text : threaded.messages) {
      if (text.find(reason) != std::string::npos) {
        ++reasons;
        EXPECT_NE(text.find(first + ".class"), std::string::npos) << text;
      }
      if (text.find("could not be written") != std::string::npos) {
        ++refusedClasses;
        EXPECT_NE(text.find("'" + first + "'"), std::string::npos) << text;
      }
    }
    EXPECT_EQ(reasons, 1);
    EXPECT_EQ(refusedClasses, 1);
  }
}
