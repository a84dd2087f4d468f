#pragma once
// A project built into class files inside the test process, as tests that compare two roads of the build
// see it: whether it built, its class files and what it said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "compiler/driver/compiler.h"
#include "compiler/driver/tests/compiler_session.h"
#include "compiler/driver/tests/corpus_program.h"
#include "foundation/session.h"
#include "foundation/messages.h"
#include "project/project.h"

namespace zantro::compilertest {

struct InProcessBuild {
  bool built = false;
  bool outputFailed = false;
  std::map<std::string, std::string> classes;  // path relative to the output folder -> bytes
  std::vector<std::string> messages;           // as said
};

// The class files under `out`, by path relative to it.
inline std::map<std::string, std::string> classFilesIn(const std::filesystem::path& out) {
  std::map<std::string, std::string> classes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out, ec)) {
    if (entry.path().extension() == ".class") {
      classes[std::filesystem::relative(entry.path(), out).generic_string()] = corpus::readText(entry.path());
    }
  }
  return classes;
}

// Drops the open project, runs `beforeLoad`, loads `project` afresh (which declares it, unless the build
// ends the process: that one declares it as it builds), runs `beforeBuild` and builds it into `out`.
inline InProcessBuild buildInProcess(const std::filesystem::path& project, const std::filesystem::path& out,
                                     const std::function<void(jCompiler&)>& beforeLoad = {},
                                     const std::function<void(jCompiler&)>& beforeBuild = {}) {
  jCompiler& compiler = theCompiler();
  dropProject();
  if (beforeLoad) beforeLoad(compiler);
  InProcessBuild result;
  setMessageCapture(&result.messages);
  jProject* loaded = getProject();
  if (loaded && loaded->loadProjectBySource(project.string())) {
    if (beforeBuild) beforeBuild(compiler);
    result.built = compiler.compile(*loaded, out.string() + "/", FW_WRITE_CLASS, true, false);
  }
  setMessageCapture(nullptr);
  result.outputFailed = compiler.outputFailed();
  result.classes = classFilesIn(out);
  return result;
}

// A test that builds projects in the command line's build mode, in a work folder of its own named by
// `folderPrefix` and the process.
class BuildModeTest : public ::testing::Test {
 protected:
  explicit BuildModeTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}
  void SetUp() override {
    startCompilerSession();
    session().bBuildMode = true;
    work_ = std::filesystem::temp_directory_path() / (folderPrefix_ + std::to_string(::getpid()));
    std::filesystem::remove_all(work_);
  }
  void TearDown() override {
    session().bBuildMode = false;
    dropProject();
    std::filesystem::remove_all(work_);
  }

  // Builds the sources as a project of a folder of its own under work_; what the build said, one
  // message a line.
  std::string build(const std::vector<corpus::SourceSection>& sources, bool& built) {
    const std::filesystem::path folder = work_ / std::to_string(++builds_);
    corpus::writeProject(sources, folder, "p.zan", "P", false);
    const InProcessBuild result = buildInProcess(folder / "p.zan", folder / "out");
    built = result.built;
    std::string said;
    for (const std::string& m : result.messages) said += m + "\n";
    return said;
  }
  // The same for a project of one module, Main.
  std::string build(const std::string& moduleText, bool& built) {
    return build({{"Module", "Main", moduleText}}, built);
  }

  // The folder of the last build (its class files under out/).
  std::filesystem::path lastBuildFolder() const { return work_ / std::to_string(builds_); }

  std::filesystem::path work_;

 private:
  std::string folderPrefix_;
  int builds_ = 0;
};

}  // namespace zantro::compilertest
