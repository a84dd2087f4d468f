// The declaration pass on real projects: sources are written to disk, opened by the project model and
// declared against the real class path (the JDK's class library and the framework jar).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "classfile/registry.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/context.h"
#include "compiler/driver/compilemessages.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/tests/compiler_session.h"
#include "compiler/driver/framework.h"
#include "foundation/javalookup.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace zantro;

namespace {

// Writes small Basic sources to a temporary folder as a project, runs the declaration pass over
// them and checks the classes, methods, fields and errors it leaves in the registry. A test calls
// declare() first and then reads the outcome through cls(), methodsNamed() and firstError(), or
// straight from the project and the global bCompileError. The project, the session and the
// compiler are shared state outside the fixture, so SetUp starts a session and TearDown drops the
// project again. A test may call declare() several times; what it looks up afterwards belongs to
// the latest project.
class Declarations : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and the process id keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("zantro_decl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    // A run that ended before its TearDown may have left a folder with the same name, since
    // process ids come round again.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    compilertest::startCompilerSession();
  }
  void TearDown() override {
    dropProject();
    // The compiler outlives the test, so IdeMode is reset here rather than in the test that sets
    // it; otherwise the tests after it in the same process would declare in IDE mode.
    theCompiler().Creator().IdeMode = false;
    fs::remove_all(dir_);
  }

  // Writes the sources (name, kind, text) as a project, opens it and runs the declaration pass.
  void declare(const std::vector<std::tuple<std::string, std::string, std::string>>& sources) {
    // Opening the stream empties the p.zan of an earlier call, so the project lists only the
    // sources of this call, even though older .jsrc files may still lie in the folder.
    std::ofstream project(dir_ / "p.zan");
    project << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project>";
    for (const auto& [name, kind, text] : sources) {
      project << "<File Name=\"" << name << ".jsrc\"/>";
      std::string crlf;
      for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      // The text goes into the CDATA section unescaped, so a test source must not contain "]]>",
      // and a name must not need XML escaping. The stream is a temporary: it is flushed and closed
      // at the end of the statement.
      std::ofstream(dir_ / (name + ".jsrc"), std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" << crlf
          << "]]></Source><Param Name=\"(Name)\" Value=\"" << name
          << "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(Type)\" Value=\"" << kind
          << "\"/></SourceFile>";
    }
    project << "</Project>";
    // This stream is still in scope when the project is loaded; without the close, the end of the
    // XML could still sit in its buffer.
    project.close();
    jProject* p = getProject();
    // A failed ASSERT leaves only declare(), not the test that called it, so further failures may
    // follow from this one.
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->loadProjectBySource((dir_ / "p.zan").string()));
    theCompiler().PreCompile(true, 0, 3);
  }

  jClassPtr cls(const std::string& name) { return currentRegistry()->getProjectClassByName(name); }

  // Gives every overload whose name matches exactly, case included. An unknown class gives an
  // empty list, on which the tests' at(0) throws and fails the test instead of reading past the
  // end.
  std::vector<jMethodPtr> methodsNamed(const std::string& className, const std::string& method) {
    std::vector<jMethodPtr> found;
    jClassPtr c = cls(className);
    if (!c) return found;
    for (const jMethodPtr& m : c->getMethodHiveSimple()) {
      if (m && m->CPName() == method) found.push_back(m);
    }
    return found;
  }

  // An empty result means that the class exists, has a source handler and reported no error. A
  // missing class gives "<no class>", so comparing with "" also catches a source that was never
  // declared.
  std::string firstError(const std::string& className) {
    jClassPtr c = cls(className);
    auto context = c ? std::dynamic_pointer_cast<cSrcHandler>(c->Handler) : nullptr;
    return context && context->src ? context->src->sFirstErr : std::string("<no class>");
  }

  fs::path dir_;
};

}  // namespace

TEST_F(Declarations, aSubNamedLikeItsClassIsTheConstructorOnlyInAClass) {
  declare({{"Shape", "Class", "Public Sub SHAPE(ByVal n As Integer)\nEnd Sub\nPublic Function shape2() As Long\nEnd Function\n"},
           {"Tool", "Module", "Public Sub Tool()\nEnd Sub\n"}});
  ASSERT_EQ(firstError("Shape"), "");
  std::vector<jMethodPtr> ctors = methodsNamed("Shape", "<init>");
  ASSERT_FALSE(ctors.empty());
  bool declared = false;
  // The class may have more than one <init>, so one match is enough: it must come from the
  // source's SHAPE, whose ByVal Integer gives (I)V. The different case of SHAPE and Shape is part
  // of the check.
  for (const jMethodPtr& m : ctors) declared |= m->isConstructor && m->isHandledConstructor && m->CPDesc() == "(I)V";
  EXPECT_TRUE(declared);
  EXPECT_EQ(methodsNamed("Tool", "Tool").size(), 1u);
  // A module may have an <init> or none, but its Sub Tool must not have become it.
  EXPECT_TRUE(methodsNamed("Tool", "<init>").empty() || !methodsNamed("Tool", "<init>")[0]->isHandledConstructor);
}

// A procedure without an access word is Public, as in classic Visual Basic.
TEST_F(Declarations, accessFollowsTheNameRules) {
  declare({{"Form", "Class",
            "Private Sub cmd_Click()\nEnd Sub\nPublic Sub Class_Initialize()\nEnd Sub\nSub plain()\nEnd Sub\n"
            "Property Get Size() As Long\nEnd Property\nFriend Sub near()\nEnd Sub\n"}});
  ASSERT_EQ(firstError("Form"), "");
  // For these two the name outweighs the written word: cmd_Click is declared Private and comes out
  // public, Class_Initialize is declared Public and comes out private.
  EXPECT_EQ(methodsNamed("Form", "cmd_Click").at(0)->myAttribute, JPublic);
  EXPECT_EQ(methodsNamed("Form", "Class_Initialize").at(0)->myAttribute, JPrivate);
  EXPECT_EQ(methodsNamed("Form", "plain").at(0)->myAttribute, JPublic);
  EXPECT_EQ(methodsNamed("Form", "Size").at(0)->myAttribute, JPublic);
  EXPECT_EQ(methodsNamed("Form", "near").at(0)->myAttribute, JFriend);
}

TEST_F(Declarations, onlyALowerCaseMainNamesTheMainClass) {
  declare({{"Starter", "Module", "Public Sub Main()\nEnd Sub\n"}});
  EXPECT_EQ(getProject()->MainClass, "");
  declare({{"Runner", "Module", "Public Sub main(ByJava args() As String)\nEnd Sub\n"}});
  EXPECT_EQ(getProject()->MainClass, "Runner");
  jMethodPtr main = methodsNamed("Runner", "main").at(0);
  EXPECT_EQ(main->CPDesc(), "([Ljava/lang/String;)V");
  EXPECT_TRUE(main->bStatic);
}

// A class's or a form's main is a procedure of each of its objects, which the Java launcher cannot start:
// only a module's main names the class the program starts with, whichever source is read last.
TEST_F(Declarations, onlyAModulesMainNamesTheMainClass) {
  const std::string main = "Public Sub main()\nEnd Sub\n";
  declare({{"Thing", "Class", main}, {"Window", "Form", main}});
  EXPECT_EQ(getProject()->MainClass, "");
  declare({{"Runner", "Module", "Public Sub main(ByJava args() As String)\nEnd Sub\n"}, {"Thing", "Class", main},
           {"Window", "Form", main}});
  EXPECT_EQ(getProject()->MainClass, "Runner");
  // The module stands between classes here, so neither the first nor the last source read can be
  // the one that decides.
  declare({{"Thing", "Class", main}, {"Window", "Form", main},
           {"Starter", "Module", "Public Sub main(ByJava args() As String)\nEnd Sub\n"}, {"Other", "Class", main}});
  EXPECT_EQ(getProject()->MainClass, "Starter");
}

TEST_F(Declarations, optionalParametersGetOneOverloadPerOmittableTail) {
  declare({{"Calc", "Module",
            "Function f(ByVal a As Integer, Optional ByVal b As Integer = 1, Optional c As Long = -1) As Long\n"
            "End Function\nSub g(Optional ByVal x As Double)\nEnd Sub\n"}});
  ASSERT_EQ(firstError("Calc"), "");
  std::vector<std::string> descs;
  for (const jMethodPtr& m : methodsNamed("Calc", "f")) descs.push_back(m->CPDesc());
  std::sort(descs.begin(), descs.end());
  // Parameters can be left out only from the end: f(a, b, c) gives (I)J, (II)J and (IIJ)J, but no
  // (IJ)J that would skip b and keep c. The list is sorted first, so the order in which overloads
  // are declared does not matter.
  EXPECT_EQ(descs, (std::vector<std::string>{"(I)J", "(II)J", "(IIJ)J"}));
  EXPECT_EQ(methodsNamed("Calc", "g").size(), 2u);
  for (const jMethodPtr& m : methodsNamed("Calc", "f")) {
    // Only the full overload has c as a parameter, and its default is kept as source text, sign
    // included.
    if (m->CPDesc() != "(IIJ)J") continue;
    jVariablePtr c = m->getVarByName("c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->byOptionalValue(), "-1");
  }
}

TEST_F(Declarations, resultTypesOfFunctionsAndProperties) {
  declare({{"Kinds", "Class",
            "Function v()\nEnd Function\nFunction arr() As Long()\nEnd Function\n"
            "Property Get P()\nEnd Property\nProperty Let P(ByVal x As Variant)\nEnd Property\n"
            "Event Changed(ByVal n As Integer)\n"}});
  ASSERT_EQ(firstError("Kinds"), "");
  EXPECT_EQ(methodsNamed("Kinds", "v").at(0)->myReturnValue()->Typ(), JVariant);
  // The function has a variable of its own name, the one a body assigns its result to.
  EXPECT_TRUE(methodsNamed("Kinds", "v").at(0)->getVarByName("v"));
  EXPECT_EQ(methodsNamed("Kinds", "arr").at(0)->myReturnValue()->iAryDim(), 0);
  std::vector<jMethodPtr> property = methodsNamed("Kinds", "P");
  // Get and Let are two methods under one name, told apart by bPropertyGET.
  ASSERT_EQ(property.size(), 2u);
  for (const jMethodPtr& m : property) {
    EXPECT_TRUE(m->isProperty);
    if (m->bPropertyGET) {
      EXPECT_EQ(m->myReturnValue()->Typ(), JVariant);
      EXPECT_EQ(m->myReturnValue()->objRefClassHash(), getHash("VBA/VBVariant"));
    }
  }
  // An event becomes a method with an underscore before its name, so Changed is looked up as
  // _Changed.
  std::vector<jMethodPtr> event = methodsNamed("Kinds", "_Changed");
  ASSERT_EQ(event.size(), 1u);
  EXPECT_EQ(event[0]->myAttribute, JPublic);
  EXPECT_EQ(event[0]->CPDesc(), "(I)V");
}

TEST_F(Declarations, onlyTheLastNameOfADimListTakesItsType) {
  declare({{"Holder", "Class", "Dim a, b As Integer\nPublic s$\n"}});
  ASSERT_EQ(firstError("Holder"), "");
  jClassPtr c = cls("Holder");
  ASSERT_TRUE(c);
  // In "Dim a, b As Integer" the As belongs to b alone, which leaves a a Variant; the $ suffix
  // makes s a String without any As.
  EXPECT_EQ(c->getFieldByHash(getHash("a"))->Typ(), JVariant);
  EXPECT_EQ(c->getFieldByHash(getHash("b"))->Typ(), JInteger);
  EXPECT_EQ(c->getFieldByHash(getHash("s"))->Typ(), JString);
}

TEST_F(Declarations, reportsBrokenHeadsAndBlocks) {
  struct Case {
    const char* source;
    const char* message;  // a part of the first error's text
  };
  // Labels and line numbers follow the same rule: a second "x:" or a second "10" in one procedure
  // is an error that names it. A body without its End is reported by the End it lacks, so an
  // unclosed Function asks for End Function.
  const Case cases[] = {
      {"Sub a()\nEnd Function\nEnd Sub\n", "End Sub"},
      {"Sub a()\n", "End Sub is missing"},
      {"Sub a(ByVal x As Integer\nEnd Sub\n", "')'"},
      {"Sub a() extra\nEnd Sub\n", "End of statement expected"},
      {"Sub a(Optional x As Integer, y As Integer)\nEnd Sub\n", "'Optional'"},
      {"Sub a()\nx:\nx:\nEnd Sub\n", "'x'"},
      {"Sub a()\nx = 1\ny = 2\nEnd Function\nEnd Sub\n", "End Sub"},
      {"Sub a()\n10 x = 1\ny = 2\n\n10 z = 3\nEnd Sub\n", "'10'"},
      {"Function f() As Long\nx = 1\n' only a comment\ny = 2\n", "End Function is missing"},
      {"Dim v As NoSuchClassAnywhere\n", "NoSuchClassAnywhere"},
      {"Const c As Integer\n", "'='"},
      {"Property Value()\nEnd Property\n", "Get, Let or Set"},
      {"Implements java#lang#String\n", "'Interface'"},
  };
  for (const Case& c : cases) {
    // Each case declares the same class name again, so the error read below must come from this
    // case's source and not from the one before.
    declare({{"Broken", "Class", c.source}});
    EXPECT_NE(firstError("Broken").find(c.message), std::string::npos) << c.source << " -> " << firstError("Broken");
    EXPECT_TRUE(bCompileError) << c.source;
  }
}

// A body ends at the first End of its own kind, wherever it stands: after plain lines, blank lines and
// comments, or behind a line label.
TEST_F(Declarations, aBodyEndsAtItsOwnEndLine) {
  declare({{"Lines", "Module",
            "Sub a()\nx = 1\n\n' note\nl: y = 2\n20 End Sub\nFunction b() As Long\nq = 1\nEnd Function\n"
            "Sub c()\nEnd Sub\n"}});
  ASSERT_EQ(firstError("Lines"), "");
  const struct {
    const char* method;
    int32_t endLine;      // logical line
    int32_t endRealLine;  // editor line, from 0
  } ends[] = {{"a", 5, 5}, {"b", 8, 8}, {"c", 10, 10}};
  for (const auto& e : ends) {
    const std::vector<jMethodPtr> found = methodsNamed("Lines", e.method);
    ASSERT_EQ(found.size(), 1u) << e.method;
    EXPECT_EQ(found[0]->EndSrcLine, e.endLine) << e.method;
    EXPECT_EQ(found[0]->EndRealSrcLine, e.endRealLine) << e.method;
  }
}

// A record holds its record members by value (its constructor makes them). A member whose Type is
// declared further down, or in another source, was refused ("No constructor of 'B' fits"); a record that
// holds itself was built with 0 and overflowed the stack when the program declared one.
TEST_F(Declarations, recordsHoldRecordsDeclaredAnywhereButNeverThemselves) {
  struct Case {
    const char* what;
    const char* main;
    const char* other;   // a second module, or empty
    const char* error;   // a part of the first error's text, or empty
  };
  // Bounds decide whether an array counts as holding its element type: x(2) As A inside A is
  // refused, x() As A is not. So A with y(1 To 2) As B is accepted when B has only z() As A,
  // because the chain stops at z. The ring over two sources checks only the common part of the
  // message, leaving open which Type and member are named.
  const Case cases[] = {
      {"a member of a Type declared further down", "Type A\nx As B\nEnd Type\nType B\ny As Integer\nEnd Type\n", "", ""},
      {"a member of a Type declared in another source", "Type A\nx As B\nEnd Type\n", "Type B\ny As Integer\nEnd Type\n", ""},
      {"a Type holding an array of itself", "Type A\nx() As A\nn As Integer\nEnd Type\n", "", ""},
      {"a Type holding an array of itself with bounds", "Type A\nn As Integer\nx(2) As A\nEnd Type\n", "",
       "The Type 'A' holds itself through its member 'x'"},
      {"two Types holding arrays of each other with bounds",
       "Type A\ny(1 To 2) As B\nEnd Type\nType B\nz(3, 1 To 2) As A\nEnd Type\n", "",
       "The Type 'A' holds itself through its member 'y'"},
      {"a Type holding an array with bounds of one that holds it in an array without",
       "Type A\nx() As A\ny(1 To 2) As B\nEnd Type\nType B\nz() As A\nEnd Type\n", "", ""},
      {"a Type holding itself", "Type A\nn As Integer\nx As A\nEnd Type\n", "", "The Type 'A' holds itself through its member 'x'"},
      {"two Types holding each other", "Type A\nx As B\nEnd Type\nType B\ny As A\nEnd Type\n", "",
       "The Type 'A' holds itself through its member 'x'"},
      {"three Types in a ring over two sources", "Type A\nx As B\nEnd Type\nType C\nz As A\nEnd Type\n",
       "Type B\ny As C\nEnd Type\n", "holds itself through its member"},
  };
  for (const Case& c : cases) {
    std::vector<std::tuple<std::string, std::string, std::string>> sources{{"Main", "Module", c.main}};
    if (*c.other) sources.emplace_back("Other", "Module", c.other);
    declare(sources);
    // Without a second source, firstError("Other") adds "<no class>". That does no harm to the
    // search for a part of the text, but it is why the cases without an error check bCompileError
    // instead of an empty string.
    const std::string error = firstError("Main") + firstError("Other");
    if (*c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << " -> " << error;
      EXPECT_TRUE(bCompileError) << c.what;
    } else {
      // Cases without an error also come after failing ones, so this holds only if a new
      // declaration clears the global flag.
      EXPECT_FALSE(bCompileError) << c.what << " -> " << error;
    }
  }
}

TEST_F(Declarations, anIdeBuildGivesProceduresNoHandlerEntry) {
  declare({{"Plain", "Module", "Sub a()\nEnd Sub\n"}});
  jMethodPtr normal = methodsNamed("Plain", "a").at(0);
  EXPECT_GT(normal->GlobalExceptionLabel, 0);
  EXPECT_TRUE(normal->exceptionVar());
  // The mode has to be set before declare(), since the pass reads it while it sets up the
  // procedures.
  theCompiler().Creator().IdeMode = true;
  declare({{"Plain", "Module", "Sub a()\nEnd Sub\n"}});
  jMethodPtr ide = methodsNamed("Plain", "a").at(0);
  // Label 0 stands for no handler entry; the exception variables are still declared in IDE mode.
  EXPECT_EQ(ide->GlobalExceptionLabel, 0);
  EXPECT_TRUE(ide->exceptionVar());
  EXPECT_TRUE(ide->exceptionReturnAddressVar());
}

TEST_F(Declarations, fillsEveryFrameworkSlotFromTheClassPath) {
  // The source hardly matters: any project that declares without trouble makes the pass look up
  // the framework classes.
  declare({{"Any", "Module", "Sub a()\nEnd Sub\n"}});
  for (int slot = 0; slot < FW_SLOT_COUNT; ++slot) {
    EXPECT_TRUE(frameworkClass(static_cast<FrameworkClassSlot>(slot)))
        << frameworkClassName(static_cast<FrameworkClassSlot>(slot));
  }
  EXPECT_TRUE(frameworkCompareTo());
  // Filling the slots must not mark a freshly loaded project as changed.
  EXPECT_FALSE(getProject()->InternalChanged());
}
