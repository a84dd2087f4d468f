// A build whose output cannot be written fails, and leaves nothing behind that the next build of the same
// project reads: after a good build, a failed one (a folder where a class file goes, a jar path that is a
// folder, a package path on a pipe) and then a build into a good place compiles the unchanged project and
// writes what the JVM runs. Both kinds of caller are covered: the IDE, which asks for cached builds, and the
// automation service, which builds everything afresh each time. (A folder named as a class file is no
// class file: a cached build took it for the class written before and answered true.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "compiler/driver/compiler.h"
#include "compiler/driver/package.h"
#include "compiler/driver/tests/compiler_session.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace zantro;

namespace {

using compilertest::run;

// A local variable in the procedure: declaring it twice is what a build that reads stale state reports.
constexpr const char* kMain =
    "Import java#lang#System\r\n\r\nPublic Sub main(ByJava args() as String)\r\n   Dim i As Integer\r\n"
    "   For i = 1 To 3\r\n      System.out.println(i * i)\r\n   Next\r\nEnd Sub\r\n";

class FailedOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zantro_failed_output_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
    compilertest::startCompilerSession();
    std::ofstream(dir_ / "src" / "p.zan") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project>"
                                             "<Param Name=\"(Name)\" Value=\"P\"/><Param Name=\"Startup\" "
                                             "Value=\"Console\"/><File Name=\"Module1.jsrc\"/></Project>";
    std::ofstream(dir_ / "src" / "Module1.jsrc", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" << kMain
        << "]]></Source><Param Name=\"(Name)\" Value=\"Module1\"/><Param Name=\"(SuperClass)\" "
           "Value=\"java/lang/Object\"/><Param Name=\"(Type)\" Value=\"Module\"/></SourceFile>";
    setMessageCapture(&messages_);
    project_ = getProject();
    ASSERT_NE(project_, nullptr);
    ASSERT_TRUE(project_->loadProjectBySource((dir_ / "src" / "p.zan").string()));
  }
  void TearDown() override {
    setMessageCapture(nullptr);
    session().bBuildMode = false;
    dropProject();
    fs::remove_all(dir_);
  }

  bool classes(const fs::path& folder, bool withoutCaching) {
    return theCompiler().compile(*project_, folder.string() + "/", FW_WRITE_CLASS, withoutCaching, false);
  }
  bool package(const fs::path& path) { return compileToPackagePath(theCompiler(), *project_, path.string()); }

  std::string runFrom(const std::string& classPath) {
    return run("java -Xverify:all -cp '" + classPath + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar' Module1");
  }

  std::string said() const {
    std::string text;
    for (const std::string& line : messages_) text += line + "\n";
    return text;
  }

  fs::path dir_;
  jProject* project_ = nullptr;
  std::vector<std::string> messages_;
};

}  // namespace

TEST_F(FailedOutput, aBuildWhoseOutputCannotBeWrittenLeavesNothingTheNextBuildReads) {
  const std::vector<std::pair<const char*, std::function<bool(const fs::path&, bool)>>> spoilers = {
      {"a folder where a class file goes",
       [&](const fs::path& work, bool withoutCaching) {
         fs::create_directories(work / "blocked" / "Module1.class");
         return classes(work / "blocked", withoutCaching);
       }},
      {"a jar path that is a folder",
       [&](const fs::path& work, bool) {
         fs::create_directories(work / "folder.jar");
         return package(work / "folder.jar");
       }},
      {"a package path on a pipe",
       [&](const fs::path& work, bool) {
         ::mkfifo((work / "pipe.jar").c_str(), 0600);
         return package(work / "pipe.jar");
       }},
  };
  // The IDE asks for cached builds; the automation service (in build mode, as the command line) builds
  // everything afresh.
  const struct {
    const char* caller;
    bool buildMode;
    bool withoutCaching;
  } callers[] = {{"IDE", false, false}, {"automation", true, true}};
  for (const auto& caller : callers) {
    session().bBuildMode = caller.buildMode;
    for (const auto& [what, spoil] : spoilers) {
      SCOPED_TRACE(std::string(what) + ", " + caller.caller);
      const fs::path work = dir_ / caller.caller / what;
      fs::create_directories(work);
      messages_.clear();
      ASSERT_TRUE(classes(work / "good", caller.withoutCaching)) << said();
      EXPECT_FALSE(spoil(work, caller.withoutCaching));
      messages_.clear();
      EXPECT_TRUE(classes(work / "next", caller.withoutCaching)) << said();
      EXPECT_EQ(runFrom((work / "next").string()), "1\n4\n9\n");
      EXPECT_TRUE(package(work / "next.jar")) << said();
      EXPECT_EQ(runFrom((work / "next.jar").string()), "1\n4\n9\n");
    }
  }
}

// The automation interface runs the declaration pass and the body pass of one source on their own: the
// build after them declares again instead of compiling the same bodies a second time.
TEST_F(FailedOutput, aBuildAfterTheBodyPassOfOneSourceDeclaresAgain) {
  session().bBuildMode = true;
  ASSERT_TRUE(classes(dir_ / "first", true)) << said();
  theCompiler().PreCompile(true, 0, 3);
  jSourceFile* module = project_->getSourceFile("Module1");
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(theCompiler().compileSourceFile(*module)) << said();
  EXPECT_TRUE(classes(dir_ / "out", true)) << said();
  EXPECT_FALSE(theCompiler().ReusedDeclaration);
  EXPECT_EQ(runFrom((dir_ / "out").string()), "1\n4\n9\n");
}
