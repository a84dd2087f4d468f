// Every program of the compiler's corpus (compiler/<part>/tests/programs/*.bas) that is made of several
// sources and builds, built in one process as the IDE builds: a full build, then for each source in turn a
// change of that source and a build through the compiler's caching. Each cached build must write classes
// that verify and print what the full build's classes print: kept classes, classes declared again and
// their users (events, interfaces, inheritance, statics) must fit together.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/compilemessages.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/tests/compiler_session.h"
#include "foundation/javalookup.h"
#include "foundation/session.h"
#include "compiler/driver/tests/corpus_program.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace zantro;

namespace {

using compilertest::run;

using corpus::testName;
using Section = corpus::SourceSection;

// The programs made of several sources that are meant to build.
std::vector<fs::path> multiSourcePrograms() {
  std::vector<fs::path> files;
  for (const fs::path& file : corpus::programFiles()) {
    corpus::Program program = corpus::readProgram(file);
    if (!program.mustFail && program.sources.size() > 1) files.push_back(file);
  }
  return files;
}

class CachedCorpus : public ::testing::TestWithParam<fs::path> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zantro_cached_corpus_" + testName(GetParam()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    compilertest::startCompilerSession();
  }
  void TearDown() override {
    dropProject();
    fs::remove_all(dir_);
  }

  bool build(jProject& project, bool withoutCaching) {
    return theCompiler().compile(project, (dir_ / "out").string(), FW_WRITE_CLASS, withoutCaching, true);
  }

  std::string runMain(const std::string& mainClass) {
    return run("timeout 60 java -Xverify:all -cp '" + (dir_ / "out").string() + ":" + std::string(ZANTRO_PROGRAM_DIR) +
               "/Zantro.jar' " + mainClass);
  }

  fs::path dir_;
};

}  // namespace

TEST_P(CachedCorpus, eachSourceChangedInTurnRebuildsToTheSameProgram) {
  std::vector<Section> sections = corpus::readProgram(GetParam()).sources;
  corpus::writeProject(sections, dir_, "corpus.zan", "Corpus", false);
  jProject* project = getProject();
  ASSERT_NE(project, nullptr);
  ASSERT_TRUE(project->loadProjectBySource((dir_ / "corpus.zan").string()));
  if (!build(*project, true)) GTEST_SKIP() << "the program does not build: " << theCompiler().firstErrorText();
  const std::string mainClass = project->MainClass.empty() ? sections.front().name : project->MainClass;
  const std::string expected = runMain(mainClass);

  for (const Section& changed : sections) {
    jSourceFile* file = project->getSourceFile(changed.name);
    ASSERT_NE(file, nullptr) << changed.name;
    file->setNotInCache(true);
    ASSERT_TRUE(build(*project, false)) << changed.name << " changed: " << theCompiler().firstErrorText();
    EXPECT_EQ(runMain(mainClass), expected) << changed.name << " changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CachedCorpus, ::testing::ValuesIn(multiSourcePrograms()),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return testName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CachedCorpus);
