// A build that ends its process (the command line) lets go of what it will not read again: a source's
// reader keeps the file's own text, and reader, text and words go once the source's bodies are compiled.
// Such a build must make what a build that keeps everything makes, byte for byte, and say the same:
//   - every corpus program, debug and release, those that fail included (the message names the same
//     file and line);
//   - with the declaration made twice before the bodies (as the documentation export and a load that
//     imported classes do): the second declaration reads the text the first reader took;
//   - a compile error in a source after earlier sources let go of their readers, and in the last one.
// A second build in such a process finds the texts gone: it fails with a message, it does not build
// empty classes.
// Each class is written as soon as its bodies are done and lets go of its code, pool and locals: sources
// compiled later that use it (its procedures with omitted Optional arguments, its constants and
// fields, a class of it) come out as in a build that keeps everything, and code that raises the minimum
// runtime after earlier classes were written gives those classes the raised version too. A build that
// keeps its state (the IDE's) still holds the pools and code after writing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "classfile/registry.h"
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

using Built = zantro::compilertest::InProcessBuild;

class OneShotBuild : public zantro::compilertest::BuildModeTest {
 protected:
  OneShotBuild() : BuildModeTest("zantro-oneshot-") {}
  void TearDown() override {
    zantro::theCompiler().setOneShotBuild(false);
    BuildModeTest::TearDown();
  }

  // Loads the project (which declares it) and builds it into `out`; `declareAgain` declares it once
  // more before the build. The work folder's path is taken out of the messages.
  Built build(const fs::path& project, const fs::path& out, bool oneShot, bool declareAgain = false) {
    Built result = zantro::compilertest::buildInProcess(
        project, out, [oneShot](zantro::jCompiler& compiler) { compiler.setOneShotBuild(oneShot); },
        [declareAgain](zantro::jCompiler& compiler) {
          if (declareAgain) compiler.PreCompile(true);
        });
    for (std::string& text : result.messages) {
      for (size_t at; (at = text.find(work_.string())) != std::string::npos;) text.replace(at, work_.string().size(), "WORK");
    }
    return result;
  }

  static std::map<std::string, std::string> classesIn(const fs::path& out) {
    return zantro::compilertest::classFilesIn(out);
  }

  // One-shot builds (declared once and twice) against a build that keeps its state.
  void expectSameAsKeptState(const fs::path& project) {
    const Built kept = build(project, work_ / "kept", false);
    for (bool declareAgain : {false, true}) {
      SCOPED_TRACE(declareAgain ? "declared twice" : "declared once");
      const fs::path out = work_ / (declareAgain ? "twice" : "once");
      const Built oneShot = build(project, out, true, declareAgain);
      EXPECT_EQ(kept.built, oneShot.built);
      EXPECT_EQ(kept.messages, oneShot.messages);
      EXPECT_EQ(kept.classes.size(), oneShot.classes.size());
      for (const auto& [name, bytes] : kept.classes) {
        auto it = oneShot.classes.find(name);
        ASSERT_NE(it, oneShot.classes.end()) << name << " is missing";
        EXPECT_TRUE(it->second == bytes) << name << " differs";
      }
    }
  }

};

// Ten modules, each calling the next; `broken` (1-based) gets the statement `bad` in its body.
std::vector<SourceSection> tenModules(int broken, const std::string& bad) {
  std::vector<SourceSection> sources;
  for (int k = 1; k <= 10; ++k) {
    std::string text = k == 1 ? "Public Sub main(ByJava args() as String)\r\n   M2.run\r\nEnd Sub\r\n" : "";
    text += "Public Sub run()\r\n   Dim i As Long, s As String\r\n   s = \"m\" & i\r\n";
    if (k == broken) text += "   " + bad + "\r\n";
    if (k < 10) text += "   M" + std::to_string(k + 1) + ".run\r\n";
    text += "End Sub\r\n";
    sources.push_back({"Module", k == 1 ? "Main" : "M" + std::to_string(k), text});
  }
  return sources;
}

}  // namespace

// Debug builds too: their line tables show where the reader stood for every instruction (a procedure's
// error support is made with its body in such a build, and must leave the reader where it found it).
TEST_F(OneShotBuild, buildsAndFailsEveryCorpusProgramAsABuildThatKeepsItsState) {
  int compared = 0;
  for (const fs::path& file : zantro::corpus::programFiles()) {
    const zantro::corpus::Program program = zantro::corpus::readProgram(file);
    for (bool debug : {false, true}) {
      SCOPED_TRACE(file.string() + (debug ? " (debug)" : " (release)"));
      fs::remove_all(work_);
      zantro::corpus::writeProject(program.sources, work_ / "project", "p.zan", "OneShot", debug);
      expectSameAsKeptState(work_ / "project" / "p.zan");
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST_F(OneShotBuild, aCompileErrorAfterEarlierReadersWentNamesItsFileAndLine) {
  struct Case {
    const char* name;
    int broken;
    const char* bad;
    const char* where;  // the message's start: file and line
  } cases[] = {
      {"in the body of the first source", 1, "x = nothingLikeIt(", "Compile error in Main.jsrc (line 7):"},
      {"in the body of a middle source", 5, "Dim q As NoSuchType", "Compile error in M5.jsrc (line 4):"},
      {"in the body of the last source", 10, "i = \"text\" +* 2", "Compile error in M10.jsrc (line 4):"},
      {"in a declaration of the last source", 10, "End Sub\r\nPublic Sub run()", "Compile error in M10.jsrc (line 5):"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    zantro::corpus::writeProject(tenModules(c.broken, c.bad), work_ / "project", "p.zan", "Broken", false);
    const fs::path project = work_ / "project" / "p.zan";
    expectSameAsKeptState(project);
    const Built oneShot = build(project, work_ / "out", true);
    EXPECT_FALSE(oneShot.built);
    EXPECT_TRUE(oneShot.classes.empty());
    EXPECT_FALSE(fs::exists(work_ / "out")) << "the failed build left its output folder";
    ASSERT_FALSE(oneShot.messages.empty());
    EXPECT_EQ(oneShot.messages.front().rfind(c.where, 0), 0u) << oneShot.messages.front();
  }
}

TEST_F(OneShotBuild, aSecondBuildInTheProcessFailsInsteadOfBuildingEmptyClasses) {
  zantro::corpus::writeProject(tenModules(0, ""), work_ / "project", "p.zan", "Twice", false);
  zantro::jCompiler& compiler = zantro::theCompiler();
  compiler.setOneShotBuild(true);
  std::vector<std::string> said;
  zantro::setMessageCapture(&said);
  zantro::jProject* loaded = zantro::getProject();
  ASSERT_TRUE(loaded && loaded->loadProjectBySource((work_ / "project" / "p.zan").string()));
  EXPECT_TRUE(compiler.compile(*loaded, (work_ / "first").string() + "/", zantro::FW_WRITE_CLASS, true, false));
  EXPECT_FALSE(classesIn(work_ / "first").empty());
  EXPECT_FALSE(compiler.compile(*loaded, (work_ / "second").string() + "/", zantro::FW_WRITE_CLASS, true, false));
  zantro::setMessageCapture(nullptr);
  EXPECT_TRUE(classesIn(work_ / "second").empty());
  bool named = false;
  for (const std::string& text : said) named = named || text.find("declared again after its build") != std::string::npos;
  EXPECT_TRUE(named);
}

namespace {

// Modules and a class written before the source that uses them; `mainText` is the body of main, in the
// last source.
std::vector<SourceSection> usedByALaterSource(const std::string& mainText) {
  return {
      {"Module", "Tools",
       "Public Const LIMIT As Integer = 3\r\n"
       "Public Counter As Integer\r\n"
       "Public Function add(ByVal a As Integer, Optional ByVal b As Integer = 10, Optional ByVal c As Integer = -1) "
       "As Integer\r\n   add = a + b + c\r\nEnd Function\r\n"
       "Public Sub bump(ByRef n As Integer)\r\n   n = n + LIMIT\r\n   Counter = Counter + 1\r\nEnd Sub\r\n"},
      {"Class", "Shape", "Public Sides As Integer\r\nPublic Function twice() As Integer\r\n   twice = Sides * 2\r\nEnd Function\r\n"},
      {"Module", "Main",
       "Import java#lang#System\r\nPublic Sub main(ByJava args() as String)\r\n" + mainText + "End Sub\r\n"},
  };
}

// The class-file version in the head of a class file's bytes.
int majorVersion(const std::string& bytes) {
  return bytes.size() < 8 ? -1 : (static_cast<unsigned char>(bytes[6]) << 8) | static_cast<unsigned char>(bytes[7]);
}

}  // namespace

TEST_F(OneShotBuild, classesWrittenBeforeTheSourcesThatUseThemComeOutAsInABuildThatKeepsItsState) {
  const std::string uses =
      "   Dim n As Integer\r\n   n = 1\r\n   Tools.bump n\r\n"
      "   System.out.println(add(1) + add(1, 2) + Tools.add(1, 2, 3) + n + Tools.LIMIT + Counter)\r\n"
      "   Dim s As Shape\r\n   s = New Shape\r\n   s.Sides = 4\r\n   System.out.println(s.twice())\r\n";
  struct Case {
    const char* name;
    std::string mainText;
    const char* output;
    int version;  // of every class file
  } cases[] = {
      {"procedures, constants, fields and a class of earlier sources", uses, "23\n8\n", 48},
      {"and a class literal that raises the minimum runtime after them",
       uses + "   System.out.println(Shape.Class.getName())\r\n", "23\n8\nShape\n", 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    zantro::corpus::writeProject(usedByALaterSource(c.mainText), work_ / "project", "p.zan", "Later", false);
    const fs::path project = work_ / "project" / "p.zan";
    expectSameAsKeptState(project);
    const Built oneShot = build(project, work_ / "out", true);
    ASSERT_TRUE(oneShot.built) << (oneShot.messages.empty() ? "" : oneShot.messages.front());
    for (const char* name : {"Tools.class", "Shape.class", "Main.class"}) ASSERT_EQ(oneShot.classes.count(name), 1u) << name;
    for (const auto& [name, bytes] : oneShot.classes) EXPECT_EQ(majorVersion(bytes), c.version) << name;
    const fs::path said = work_ / "said.txt";
    ASSERT_EQ(zantro::corpus::runCommandTo("timeout 60 java -Xverify:all -cp '" + (work_ / "out").string() + ":" +
                                               std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar' Main",
                                           said),
              0)
        << zantro::corpus::readText(said);
    EXPECT_EQ(zantro::corpus::readText(said), c.output);
  }
}

TEST_F(OneShotBuild, aBuildThatKeepsItsStateStillHoldsThePoolsAndCodeOfItsWrittenClasses) {
  zantro::corpus::writeProject(usedByALaterSource("   System.out.println(add(1))\r\n"), work_ / "project", "p.zan",
                               "Kept", false);
  for (bool oneShot : {false, true}) {
    SCOPED_TRACE(oneShot ? "one-shot" : "kept");
    const Built built = build(work_ / "project" / "p.zan", work_ / (oneShot ? "once" : "kept"), oneShot);
    ASSERT_TRUE(built.built);
    zantro::jClassRegistry* registry = zantro::currentRegistry();
    ASSERT_NE(registry, nullptr);
    int classes = 0;
    for (const zantro::jClassPtr& cls : registry->getProjectClasses().items()) {
      if (!cls || !cls->Owner) continue;
      ++classes;
      ASSERT_TRUE(cls->ConstantPool);
      EXPECT_EQ(cls->ConstantPool->Count() > 0, !oneShot) << cls->CPName();
      for (const zantro::jMethodPtr& method : cls->getMethodHiveSimple()) {
        if (method && !method->isImported) EXPECT_EQ(method->getAssembledCode().isDefined, !oneShot) << method->CPName();
      }
    }
    EXPECT_EQ(classes, 3);
  }
}

// Between declaring and the bodies, a build that keeps its state (the IDE's, whose code assistance lists a
// procedure's locals) holds every procedure's Err locals and every default constructor's Me; a build that
// ends the process makes them when it compiles the body, and its classes come out the same.
TEST_F(OneShotBuild, aProceduresErrAndADefaultConstructorsMeWaitForTheBodyOnlyInABuildThatEndsTheProcess) {
  zantro::corpus::writeProject(usedByALaterSource("   System.out.println(add(1))\r\n"), work_ / "project", "p.zan",
                               "Locals", false);
  for (bool oneShot : {false, true}) {
    SCOPED_TRACE(oneShot ? "one-shot" : "kept");
    struct Seen {
      bool err = false;  // Tools.bump has its Err local
      bool me = false;   // Shape's default constructor has its Me
    } declared, built;
    auto look = [](Seen& seen) {
      zantro::jClassRegistry* registry = zantro::currentRegistry();
      if (!registry) return;
      for (const zantro::jClassPtr& cls : registry->getProjectClasses().items()) {
        if (!cls || !cls->Owner) continue;
        for (const zantro::jMethodPtr& method : cls->getMethodHiveSimple()) {
          if (!method) continue;
          if (cls->CPName() == "Tools" && method->CPName() == "bump") seen.err = method->getVarByName("$Err") != nullptr;
          if (cls->CPName() == "Shape" && method->CPName() == "<init>") seen.me = method->getVarByName("Me") != nullptr;
        }
      }
    };
    const Built result = zantro::compilertest::buildInProcess(
        work_ / "project" / "p.zan", work_ / (oneShot ? "once" : "kept"),
        [oneShot](zantro::jCompiler& compiler) { compiler.setOneShotBuild(oneShot); },
        [&](zantro::jCompiler&) { look(declared); });
    ASSERT_TRUE(result.built) << (result.messages.empty() ? "" : result.messages.front());
    EXPECT_EQ(declared.err, !oneShot);
    EXPECT_EQ(declared.me, !oneShot);
    if (!oneShot) {
      look(built);
      EXPECT_TRUE(built.err);
      EXPECT_TRUE(built.me);
    }
  }
  const auto kept = classesIn(work_ / "kept");
  const auto once = classesIn(work_ / "once");
  EXPECT_EQ(kept.size(), once.size());
  for (const auto& [name, bytes] : kept) EXPECT_TRUE(once.count(name) && once.at(name) == bytes) << name;
}

// A build that ends the process makes a module's default constructor with the module's body, not with
// the declarations (a build of many modules would hold one, with its code, for each of them meanwhile);
// a constructor asked for before that (a source compiled before the module looks up its procedures; New of
// a module is refused, a module having no objects) is made when asked. A module with
// lines of its own gets it with the declarations, as a build that keeps its state gives every class. The
// classes and messages are those of a build that keeps its state either way.
TEST_F(OneShotBuild, aModulesDefaultConstructorIsMadeWithItsBodyOrWhenFirstAskedFor) {
  const std::string bump = "Public Sub bump()\r\n   System.out.println(\"bump\")\r\nEnd Sub\r\n";
  auto mainCalling = [](const std::string& body) {
    return SourceSection{"Module", "Main", "Public Sub main(ByJava args() as String)\r\n" + body + "End Sub\r\n"};
  };
  struct Case {
    const char* name;
    std::vector<SourceSection> sources;
    bool waits;  // Tools has no constructor once declared
  } cases[] = {
      {"nothing asks for it before its body", {mainCalling("   Tools.bump\r\n"), {"Module", "Tools", bump}}, true},
      {"asked for by a source compiled before it",
       {mainCalling("   Dim o As Object\r\n   Tools.bump\r\n   Call Tools.bump()\r\n"), {"Module", "Tools", bump}},
       true},
      {"a module with lines of its own",
       {mainCalling("   Tools.bump\r\n"), {"Module", "Tools", "Public Counter As Integer\r\n" + bump}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    zantro::corpus::writeProject(c.sources, work_ / "project", "p.zan", "Modules", false);
    const fs::path project = work_ / "project" / "p.zan";
    expectSameAsKeptState(project);
    bool declaredWithConstructor = false;
    const Built result = zantro::compilertest::buildInProcess(
        project, work_ / "look", [](zantro::jCompiler& compiler) { compiler.setOneShotBuild(true); },
        [&](zantro::jCompiler& compiler) {
          // (A build that ends the process declares the project when it builds, not as it loads: here
          // as the build does, to look at the declaration.)
          compiler.PreCompile(true, 0, 3);
          zantro::jClassRegistry* registry = zantro::currentRegistry();
          zantro::jClassPtr tools = registry ? registry->getProjectClassByName("Tools") : nullptr;
          ASSERT_TRUE(tools);
          EXPECT_EQ(tools->defaultConstructorPending(), c.waits);
          for (const zantro::jMethodPtr& method : tools->getMethodHiveSimple())
            if (method && method->CPName() == "<init>") declaredWithConstructor = true;
        });
    ASSERT_TRUE(result.built) << (result.messages.empty() ? "" : result.messages.front());
    EXPECT_EQ(declaredWithConstructor, !c.waits);
    EXPECT_TRUE(classesIn(work_ / "look").count("Tools.class"));
  }
}
