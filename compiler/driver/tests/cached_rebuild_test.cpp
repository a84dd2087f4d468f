// Builds through the compiler's caching as the IDE does: one process, a first build, a change of one source
// file, and a second build without a full rebuild request. The second build must write class files the JVM
// accepts and that run the changed program, and a cached declaration pass must keep a class for every source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "compiler/context/context.h"
#include "compiler/driver/compilemessages.h"
#include "compiler/driver/compiler.h"
#include "foundation/javalookup.h"
#include "foundation/session.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace zantro;

namespace {

const std::string& runtimeLibrary() {
  static const std::string path = JavaLookup::fromMachine().detect().classLibrary;
  return path;
}

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Output (stdout and stderr) of a command.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  ::pclose(pipe);
  return out;
}

class CachedRebuild : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zantro_cached_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    session().sRuntimeLibPath = runtimeLibrary();
    session().sFrameworkJarPath = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
    installCompiler();
    installCompileMessages();
    dropProject();
    writeProject();
    project_ = getProject();
    ASSERT_NE(project_, nullptr);
    ASSERT_TRUE(project_->loadProjectBySource((dir_ / "p.zan").string()));
  }
  void TearDown() override {
    dropProject();
    fs::remove_all(dir_);
  }

  // Three modules: Main calls into Helper and Other, so both are used by the class that is built again.
  void writeProject() {
    const std::vector<std::tuple<std::string, std::string>> sources = {
        {"Helper", "Public Function twice(ByVal n As Long) As Long\n   twice = n * 2\nEnd Function\n"},
        {"Other", "Public Function plus(ByVal n As Long) As Long\n   plus = n + 1\nEnd Function\n"},
        {"Main",
         "Import java#lang#System\n\nPublic Sub main(ByJava args() as String)\n"
         "   System.out.println(Helper.twice(20) + Other.plus(1))\nEnd Sub\n"},
    };
    std::ofstream project(dir_ / "p.zan");
    project << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><Param Name=\"(Name)\" Value=\"P\"/>"
            << "<Param Name=\"Startup\" Value=\"Console\"/>";
    for (const auto& [name, text] : sources) {
      project << "<File Name=\"" << name << ".jsrc\"/>";
      std::ofstream(dir_ / (name + ".jsrc"), std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" << crlf(text)
          << "]]></Source><Param Name=\"(Name)\" Value=\"" << name
          << "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(Type)\" Value=\"Module\"/>"
          << "</SourceFile>";
    }
    project << "</Project>";
  }

  // An edit as the editor makes one: Helper's function changed and a new one added.
  void changeHelper() {
    jSourceFile* helper = project_->getSourceFile("Helper");
    ASSERT_NE(helper, nullptr);
    helper->Source = crlf(
        "Public Function twice(ByVal n As Long) As Long\n   twice = n * 3\nEnd Function\n\n"
        "Public Function added(ByVal n As Long) As Long\n   added = n\nEnd Function\n");
    helper->setNotInCache(true);
  }

  bool build(bool withoutCaching) {
    return theCompiler().compile(*project_, (dir_ / "out").string(), FW_WRITE_CLASS, withoutCaching, true);
  }

  std::string runMain() {
    return run("java -Xverify:all -cp '" + (dir_ / "out").string() + ":" + std::string(ZANTRO_PROGRAM_DIR) +
               "/Zantro.jar' Main");
  }

  fs::path dir_;
  jProject* project_ = nullptr;
};

}  // namespace

TEST_F(CachedRebuild, aCachedRebuildAfterAChangeWritesVerifiableClassesThatRunTheChange) {
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  EXPECT_EQ(runMain(), "42\n");

  changeHelper();
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  EXPECT_EQ(runMain(), "62\n");
  EXPECT_NE(run("javap -p -cp '" + (dir_ / "out").string() + "' Helper").find("added"), std::string::npos);

  // And once more without a change: the cached build still writes a working program.
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  EXPECT_EQ(runMain(), "62\n");
}

TEST_F(CachedRebuild, aCachedDeclarationPassKeepsAClassForEverySource) {
  theCompiler().PreCompile(true, 0, 3);
  changeHelper();
  theCompiler().PreCompile(false, 0, 3);
  for (const char* name : {"Helper", "Other", "Main"}) {
    jSourceFile* file = project_->getSourceFile(name);
    ASSERT_NE(file, nullptr) << name;
    cSrcHandler* context = theCompiler().contextOf(*file);
    ASSERT_NE(context, nullptr) << name;
    EXPECT_NE(context->Class(), nullptr) << name;
  }
}
