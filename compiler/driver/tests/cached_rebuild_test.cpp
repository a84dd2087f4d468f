// Builds through the compiler's caching as the IDE does: one process, a first build, a change of one source
// file, and a second build without a full rebuild request. The second build must write class files the JVM
// accepts and that run the changed program, and a cached declaration pass must keep a class for every source.
// Covered: a changed body, a changed signature that another source calls, a new source, a renamed method
// (a compile error, then the fix), unchanged classes left as written, the declaration made when the project
// was opened serving the build that follows, compilation contexts that do not pile up over rebuilds, and a
// second project opened in place of the first.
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
#include "compiler/driver/tests/compiler_session.h"
#include "foundation/javalookup.h"
#include "foundation/session.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace zantro;

namespace {

using compilertest::run;

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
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
    compilertest::startCompilerSession();
    // As in the IDE: what opening declares serves the builds that run the program there.
    theCompiler().Creator().IdeMode = true;
    writeProject();
    project_ = getProject();
    ASSERT_NE(project_, nullptr);
    ASSERT_TRUE(project_->loadProjectBySource((dir_ / "p.zan").string()));
  }
  void TearDown() override {
    dropProject();
    fs::remove_all(dir_);
  }

  // Three modules: Main calls into Helper and Other (by the bare name of its public function, found through
  // the static members a kept class must bring back), so both are used by the class that is built again.
  void writeProject() {
    writeProject(dir_, {
        {"Helper", "Public Function twice(ByVal n As Long) As Long\n   twice = n * 2\nEnd Function\n"},
        {"Other", "Public Function plus(ByVal n As Long) As Long\n   plus = n + 1\nEnd Function\n"},
        {"Main",
         "Import java#lang#System\n\nPublic Sub main(ByJava args() as String)\n"
         "   System.out.println(Helper.twice(20) + plus(1))\nEnd Sub\n"},
    });
  }
  static void writeProject(const fs::path& dir, const std::vector<std::tuple<std::string, std::string>>& sources) {
    fs::create_directories(dir);
    std::ofstream project(dir / "p.zan");
    project << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><Param Name=\"(Name)\" Value=\"P\"/>"
            << "<Param Name=\"Startup\" Value=\"Console\"/>";
    for (const auto& [name, text] : sources) {
      project << "<File Name=\"" << name << ".jsrc\"/>";
      std::ofstream(dir / (name + ".jsrc"), std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" << crlf(text)
          << "]]></Source><Param Name=\"(Name)\" Value=\"" << name
          << "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(Type)\" Value=\"Module\"/>"
          << "</SourceFile>";
    }
    project << "</Project>";
  }

  // An edit as the editor makes one: the text replaced and the file marked as changed.
  void edit(const std::string& name, const std::string& text) {
    jSourceFile* file = project_->getSourceFile(name);
    ASSERT_NE(file, nullptr) << name;
    file->Source = crlf(text);
    file->setNotInCache(true);
  }

  // Helper's function changed and a new one added.
  void changeHelper() {
    edit("Helper",
         "Public Function twice(ByVal n As Long) As Long\n   twice = n * 3\nEnd Function\n\n"
         "Public Function added(ByVal n As Long) As Long\n   added = n\nEnd Function\n");
  }

  fs::file_time_type writtenAt(const std::string& cls) { return fs::last_write_time(dir_ / "out" / (cls + ".class")); }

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
  const fs::file_time_type otherWritten = writtenAt("Other");

  changeHelper();
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  // Helper changed and Main calls it; Other is neither declared, compiled nor written again.
  EXPECT_EQ(theCompiler().DeclaredSourceCount, 2);
  EXPECT_EQ(runMain(), "62\n");
  EXPECT_NE(run("javap -p -cp '" + (dir_ / "out").string() + "' Helper").find("added"), std::string::npos);
  EXPECT_TRUE(writtenAt("Other") == otherWritten);

  // And once more without a change: nothing is declared or written, and the program still runs.
  const fs::file_time_type helperWritten = writtenAt("Helper");
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  EXPECT_EQ(theCompiler().DeclaredSourceCount, 0);
  EXPECT_TRUE(writtenAt("Helper") == helperWritten);
  EXPECT_EQ(runMain(), "62\n");

  // A class file gone from the output is written again from the kept class.
  fs::remove(dir_ / "out" / "Other.class");
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  EXPECT_EQ(theCompiler().DeclaredSourceCount, 0);
  EXPECT_EQ(runMain(), "62\n");
}

TEST_F(CachedRebuild, aChangedSignatureCompilesItsCallersAgain) {
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  // The parameter becomes an Integer: Main's call must be compiled against the new descriptor, else the
  // JVM finds no such method.
  edit("Helper", "Public Function twice(ByVal n As Integer) As Long\n   twice = n * 3\nEnd Function\n");
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  EXPECT_EQ(runMain(), "62\n");
}

TEST_F(CachedRebuild, aRenamedMethodFailsItsCallerUntilTheCallerIsFixed) {
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  edit("Helper", "Public Function thrice(ByVal n As Long) As Long\n   thrice = n * 3\nEnd Function\n");
  EXPECT_FALSE(build(false));
  EXPECT_FALSE(theCompiler().firstErrorText().empty());
  // A failed build writes nothing: the last program still runs.
  EXPECT_EQ(runMain(), "42\n");

  edit("Main",
       "Import java#lang#System\n\nPublic Sub main(ByJava args() as String)\n"
       "   System.out.println(Helper.thrice(20) + plus(1))\nEnd Sub\n");
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  // Helper compiled in the failed build but was not written then: it must be written now.
  EXPECT_EQ(runMain(), "62\n");
}

TEST_F(CachedRebuild, aNewSourceFileJoinsTheCachedBuild) {
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  std::ofstream(dir_ / "Extra.jsrc", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA["
      << crlf("Public Function more(ByVal n As Long) As Long\n   more = n + 100\nEnd Function\n")
      << "]]></Source><Param Name=\"(Name)\" Value=\"Extra\"/>"
      << "<Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(Type)\" Value=\"Module\"/>"
      << "</SourceFile>";
  ASSERT_TRUE(project_->addSourceFileByPath("Extra.jsrc"));
  edit("Main",
       "Import java#lang#System\n\nPublic Sub main(ByJava args() as String)\n"
       "   System.out.println(Extra.more(Helper.twice(20) + plus(1)))\nEnd Sub\n");
  ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
  EXPECT_EQ(runMain(), "142\n");
}

TEST_F(CachedRebuild, theBuildAfterOpeningReusesTheDeclarationMadeByOpening) {
  // Opening the project declared every source; nothing changed since, so the build compiles at once.
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  EXPECT_TRUE(theCompiler().ReusedDeclaration);
  EXPECT_EQ(runMain(), "42\n");
  // The declaration served one body pass; the next full build declares every source again.
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  EXPECT_FALSE(theCompiler().ReusedDeclaration);
  EXPECT_EQ(theCompiler().DeclaredSourceCount, 3);
  EXPECT_EQ(runMain(), "42\n");
}

// The IDE's runs leave an error the program does not handle to the debugger; every other build gives each
// method a handler that shows it. Switching between the two kinds declares every class again, also when
// nothing changed and the build asks for caching, and also right after opening.
TEST_F(CachedRebuild, aBuildOfTheOtherKindDeclaresAgainWithOrWithoutTheMethodsErrorHandlers) {
  auto helperCode = [&] { return run("javap -c -p -cp '" + (dir_ / "out").string() + "' Helper"); };
  const struct {
    bool ideMode;
    bool reused;
    int declared;
    bool handler;
  } builds[] = {
      {false, false, 3, true},  // after opening, whose declaration serves the IDE's runs
      {false, false, 0, true},  // nothing changed, same kind
      {true, false, 3, false},  // the IDE's run
      {true, false, 0, false},
      {false, false, 3, true},
  };
  for (const auto& b : builds) {
    ASSERT_TRUE(theCompiler().compile(*project_, (dir_ / "out").string(), FW_WRITE_CLASS, false, b.ideMode))
        << theCompiler().firstErrorText();
    EXPECT_EQ(theCompiler().ReusedDeclaration, b.reused) << b.ideMode;
    EXPECT_EQ(theCompiler().DeclaredSourceCount, b.declared) << b.ideMode;
    std::string code = helperCode();
    EXPECT_EQ(code.find("VBA/Interaction.MsgBox") != std::string::npos, b.handler) << code;
    EXPECT_EQ(runMain(), "42\n");
  }
}

TEST_F(CachedRebuild, rebuildsDoNotPileUpCompilationContexts) {
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  const int32_t afterFullBuild = cSrcHandler::liveCount();
  for (int i = 0; i < 3; ++i) {
    changeHelper();
    ASSERT_TRUE(build(false)) << theCompiler().firstErrorText();
    ASSERT_TRUE(build(true)) << theCompiler().firstErrorText();
  }
  // The contexts of the last declarations stay; those of every earlier one are gone (one more method).
  EXPECT_LE(cSrcHandler::liveCount(), afterFullBuild + 1);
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

// A second project opened into the session's project after a first one was built finds the classes its
// Imports name as it does when it is opened first: the classes the first one imported stay behind with it.
TEST_F(CachedRebuild, aSecondProjectOpenedAfterAFirstFindsItsImports) {
  const struct {
    const char* folder;
    const char* text;
    const char* output;
  } projects[] = {
      {"a",
       "Import java#lang#System\nImport java#util#ArrayList\n\nPublic Sub main(ByJava args() as String)\n"
       "   Dim o As ArrayList\n   Set o = New ArrayList\n   o.add(\"x\")\n   System.out.println(o.size())\nEnd Sub\n",
       "1\n"},
      {"b",
       "Import java#lang#System\nImport java#util#HashMap\n\nPublic Sub main(ByJava args() as String)\n"
       "   Dim m As HashMap\n   Set m = New HashMap\n   m.put(\"k\", \"v\")\n   System.out.println(m.get(\"k\"))\nEnd Sub\n",
       "v\n"},
  };
  for (const auto& p : projects) {
    const fs::path folder = dir_ / p.folder;
    writeProject(folder, {{"Main", p.text}});
    // Opened into the session's project, in place of the one open before.
    ASSERT_TRUE(project_->loadProjectBySource((folder / "p.zan").string()));
    ASSERT_TRUE(build(false)) << p.folder << ": " << theCompiler().firstErrorText();
    EXPECT_EQ(runMain(), p.output) << p.folder;
  }
}
