// Method bodies compiled by the translator over the real source reader, compilation context and class
// model; the instruction lists and the first diagnostic are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/registry.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/translator.h"

using namespace zantro;

namespace {

// Diagnostics come back as their message keys.
class KeysAsMessages : public CompileMessageSource {
public:
    // Answers the key itself, so a test can compare the reader's sFirstErr with a key such as
    // GLOBAL::MISSING_FOR, whatever wording a real message table would give.
    std::string compilerMessage(const std::string& key) override { return key; }
    // Drops the first two arguments and hands back the bare text, so nothing is wrapped around the
    // key and sFirstErr equals it exactly.
    std::string compilerErrorFrame(const std::string&, const std::string&, const std::string& text) override {
        return text;
    }
    void showCritical(const std::string&) override {}
};

// Fixture that compiles one small method at a time into class T. The environment, the message
// source and bCompileError are global, so SetUp gives them a known state and TearDown clears them
// again. Tests that compile several bodies call the two by hand between bodies.
class TranslatorBody : public ::testing::Test {
protected:
    // Can run more than once in one test: it replaces the registry and the class instead of adding
    // to them, so a class T that already holds an m from an earlier body is left behind.
    void SetUp() override {
        classfileEnvironment() = ClassfileEnvironment();
        registry = std::make_shared<jClassRegistry>();
        classfileEnvironment().registry = registry;
        installCompilationContext();
        setCompileMessageSource(&messages);
        // An error flag left set by an earlier body would make every later check of it
        // meaningless.
        bCompileError = false;
        cls = jClass::createNewJClass();
        cls->setName("T");
        registry->addClass(cls, false);
        // One Sub for each access kind. They have signatures but no source; a body under test can
        // call them, and the access decides the invoke instruction.
        addSub("p", JPrivate);
        addSub("q", JPublic);
        addSub("f", JFriend);
    }
    void TearDown() override {
        // The message source is a member of this fixture, so the global pointer must be cleared
        // before the fixture is destroyed.
        setCompileMessageSource(nullptr);
        bCompileError = false;
        classfileEnvironment() = ClassfileEnvironment();
    }

    void addSub(const char* name, jAttributeTypes access) {
        jMethodPtr m = cls->createMethod(name, "()V");
        m->myAttribute = access;
        m->myReturnValue()->setTyp(JVOID);
    }

    // Slots follow the order in which variables are added, so the order of the calls to this
    // helper matters to tests that look for numbered load instructions.
    void local(jMethod& m, const char* name, JVarType type) {
        auto v = std::make_shared<jVariable>();
        v->setCPName(name);
        v->setVarStruct(type);
        m.addVariable(v);
    }

    // Compiles "Sub m()", the body lines and "End Sub" as an instance method with the locals
    // o (a T), n (Integer) and x (Double); answers the method's instruction codes.
    std::vector<int32_t> compile(const std::string& body) {
        method = cls->createMethod("m", "()V");
        method->myReturnValue()->setTyp(JVOID);
        // Has to come before the locals: Me and Base take slots 0 and 1, which puts o in 2, n in 3
        // and x in 4 and 5, a Double filling two slots.
        method->createThisVariable();
        local(*method, "o", makeVarType(JObject, cls->hash()));
        local(*method, "n", makeVarType(JInteger));
        local(*method, "x", makeVarType(JDouble));
        std::string text = "Sub m()\r\n" + body + "\r\nEnd Sub\r\n";
        reader = std::make_shared<cSrc>();
        reader->setSource(text, "T");
        cSrcHandler* ctx = contextOf(*method);
        ctx->src = reader;
        // The method spans the whole source text, from the Sub line at index 0 to the last line
        // the reader counted.
        method->StartSrcLine = 0;
        method->EndSrcLine = reader->SrcLineCount() - 1;
        ex.initMethod(*ctx);
        std::vector<int32_t> codes;
        // Keeps the instruction codes and leaves out their operands, so tests compare the choice
        // and order of instructions, not slots or jump distances.
        for (const ASMItem& i : ctx->getAsm().ASMItems) codes.push_back(i.Code);
        return codes;
    }

    // True when the run stands in the codes without a gap; the same instructions with another one
    // between them do not count.
    static bool contains(const std::vector<int32_t>& codes, std::vector<int32_t> run) {
        return std::search(codes.begin(), codes.end(), run.begin(), run.end()) != codes.end();
    }

    KeysAsMessages messages;
    std::shared_ptr<jClassRegistry> registry;
    jClassPtr cls;
    jMethodPtr method;
    std::shared_ptr<cSrc> reader;
    jExpression ex;
};

}  // namespace

TEST_F(TranslatorBody, invokesFriendAndPublicMethodsThroughTheObjectsClass) {
    std::vector<int32_t> codes = compile("o.f\r\np\r\nq");
    EXPECT_FALSE(bCompileError) << reader->sFirstErr;
    std::vector<int32_t> invokes;
    // Keeps the invokes in statement order, so each place in the expected list belongs to one of
    // the three statements.
    for (int32_t c : codes) {
        if (c == INVOKEVIRTUAL || c == INVOKESPECIAL || c == INVOKESTATIC) invokes.push_back(c);
    }
    // o.f (Friend, another object): virtual; p (own private): special; q (own public): virtual
    EXPECT_EQ(invokes, (std::vector<int32_t>{INVOKEVIRTUAL, INVOKESPECIAL, INVOKEVIRTUAL}));
}

TEST_F(TranslatorBody, testsAConditionForNonZeroInItsOwnType) {
    std::vector<int32_t> codes = compile("If x Then n = 1");
    EXPECT_FALSE(bCompileError) << reader->sFirstErr;
    // x starts at slot 4, beyond the short forms for slots 0 to 3, hence the plain DLOAD.
    EXPECT_TRUE(contains(codes, {DLOAD, DCONST_0, DCMPL, OWNCODE_IF_UG_0}));
    // Cutting the condition to an Integer would turn 0.5 into 0 and make a true condition false.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), D2I), 0);
}

// After End With the enclosing block must be the open one again: End If has to find its If, and
// Exit Do its Do, although a With was opened and closed in between.
TEST_F(TranslatorBody, withInsideABlockGivesTheBlockItsEndBack) {
    compile("If n Then\r\nWith o\r\nEnd With\r\nn = 2\r\nEnd If\r\nDo\r\nWith o\r\nEnd With\r\nExit Do\r\nLoop");
    EXPECT_FALSE(bCompileError) << reader->sFirstErr;
}

// Is tests with IF_ACMPEQ and <> with IF_ACMPNE, and the operands are loaded in the order written,
// so Nothing may stand on either side.
TEST_F(TranslatorBody, comparesObjectsWithNothingByReference) {
    std::vector<int32_t> codes = compile("If o Is Nothing Then n = 1\r\nIf Nothing <> o Then n = 2");
    EXPECT_FALSE(bCompileError) << reader->sFirstErr;
    // o lives in slot 2 (behind Me and Base)
    EXPECT_TRUE(contains(codes, {ALOAD_2, ACONST_NULL, IF_ACMPEQ}));
    EXPECT_TRUE(contains(codes, {ACONST_NULL, ALOAD_2, IF_ACMPNE}));
}

TEST_F(TranslatorBody, reportsMisplacedStatements) {
    struct Case { const char* body; const char* key; };
    const Case cases[] = {
        {"Exit For", "GLOBAL::EXIT_FOR_OUTSIDE_LOOP"},
        {"Exit Do", "GLOBAL::EXIT_DO_OUTSIDE_LOOP"},
        {"Do\r\nExit Wend\r\nLoop", "GLOBAL::EXIT_WEND_OUTSIDE_LOOP"},
        {"Exit While", "GLOBAL::UNEXPECTED_EXITCODE"},
        {"Next", "GLOBAL::MISSING_FOR"},
        {"Loop", "GLOBAL::MISSING_DO"},
        {"Wend", "GLOBAL::MISSING_WEND"},
        {"While n\r\nNext\r\nWend", "GLOBAL::MISSING_FOR"},
        {"End If", "GLOBAL::BLOCKEND_WITHOUT_BLOCK"},
        {"Case 1", "GLOBAL::BLOCKEND_WITHOUT_BLOCK"},
        {"Do\r\nElse\r\nLoop", "GLOBAL::EXPECTED"},
        {"GoTo nowhere", "GLOBAL::EXPECTED_GOTO_LABEL"},
        {"On Error Resume", "GLOBAL::EXPECTED"},
        {"On Error", "GLOBAL::EXPECTED_GOTO_OR_RESUME"},
        {"Throw 5", "GLOBAL::EXPECTED_THROWABLE"},
        {"n = 1 2", "GLOBAL::EXPECTED_INSTRUCTIONEND"},
        {"n = (1 + 2", "GLOBAL::EXPECTED"},
        {"For n = 1 To 3\r\nn = 0", "GLOBAL::EXPECTED"},
        {"If n Then\r\nn = 0\r\nLoop", "GLOBAL::EXPECTED"},
    };
    // Each body gets a fresh class, reader and error flag. The framework's own SetUp and TearDown
    // run around the whole loop as well, which does no harm as both merely assign the state anew.
    for (const Case& c : cases) {
        SetUp();
        compile(c.body);
        EXPECT_TRUE(bCompileError) << c.body;
        EXPECT_EQ(reader->sFirstErr, c.key) << c.body;
        TearDown();
    }
}

// Blocks and parentheses each have a nesting limit, and 300 levels exceed both. The source must
// end in a diagnostic instead of using up the call stack.
TEST_F(TranslatorBody, refusesBlocksNestedBeyondTheLimit) {
    std::string body;
    for (int i = 0; i < 300; ++i) body += "If n Then\r\n";
    for (int i = 0; i < 300; ++i) body += "End If\r\n";
    compile(body);
    EXPECT_EQ(reader->sFirstErr, "GLOBAL::NESTING_TOO_DEEP");

    SetUp();
    std::string call = "n = ";
    for (int i = 0; i < 300; ++i) call += "(";
    call += "1";
    for (int i = 0; i < 300; ++i) call += ")";
    compile(call);
    EXPECT_EQ(reader->sFirstErr, "GLOBAL::EXPRESSION_TOO_COMPLEX");
}

// Checks no diagnostics: a line passes when compile returns at all, so a crash or an endless loop
// is what would fail here.
TEST_F(TranslatorBody, survivesMalformedStatements) {
    const char* lines[] = {
        "x = ", ". = 5", ".x = 1", "With", "With 5", "End", "Next = 3", "Exit", "On", "On Error GoTo", "GoTo",
        "For", "For x", "For x =", "For x = 1 To", "For x = 1 To 2 Step", "For Each", "For Each x In",
        "Select", "Select Case", "Case 5", "If", "If x", "If x Then", "If x Then Else Else", "Do Until",
        "Loop While", "n = n.", "o.", "o..q", "New", "n = New", "n = cast(", "n = IsClass(o", "n = (((",
        "n = )", "Throw", "Option stackcount", "Call", "Set", "o.f = 5", "p = 1", "Me = 1", "Base.x", "1 = 1",
        "\"s\" = 1", "n = o + o", "n = Not", "n = - -", "x = 1 +* 2", "n = o.q()", "q(1, 2)", "n = UBound(",
        "Do\r\nLoop Until", "While\r\nWend", "Select Case n\r\nCase Else\r\nCase 1\r\nEnd Select",
        "If n Then\r\nElse\r\nElseIf n Then\r\nEnd If", "For n = 1 To 2\r\nNext x", "End With", "End Select",
    };
    for (const char* line : lines) {
        SetUp();
        compile(line);
        TearDown();
    }
    SUCCEED();
}

// The framework's classes are found by name however the registry changes between two asks, and a
// registry that notes its lookups sees every ask.
TEST(FrameworkClassLookup, answersWhatTheRegistryHoldsAtEachAsk) {
    // There is no fixture here, so the test resets the global environment itself, at the start and
    // at the end.
    classfileEnvironment() = ClassfileEnvironment();
    auto named = [](const char* name) {
        jClassPtr c = jClass::createNewJClass();
        c->setName(name);
        return c;
    };
    EXPECT_EQ(frameworkClass("VBA/Interaction"), nullptr) << "no registry";
    auto registry = std::make_shared<jClassRegistry>();
    classfileEnvironment().registry = registry;
    // Asked before the class exists on purpose: if this miss were remembered, the asks after
    // addClass would still answer null.
    EXPECT_EQ(frameworkClass("VBA/Interaction"), nullptr);

    jClassPtr imported = named("VBA/Interaction");
    jClassPtr strings = named("VBA/Strings");
    registry->addClass(imported, true);
    registry->addClass(strings, true);
    // The first round meets a changed registry, the later ones an unchanged one, and both must
    // answer alike. Letter case does not matter, and a dot may stand for the slash.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frameworkClass("VBA/Interaction"), imported) << i;
        EXPECT_EQ(frameworkClass("vba/interaction"), imported) << "letter case " << i;
        EXPECT_EQ(frameworkClass("VBA.Strings"), strings) << "written form " << i;
        EXPECT_EQ(frameworkClass("VBA/Conversion"), nullptr) << i;
    }
    jClassPtr own = named("VBA/Interaction");
    registry->addClass(own, false);
    EXPECT_EQ(frameworkClass("VBA/Interaction"), own) << "a project class of that name comes first";
    // Removes the project class and leaves the imported one of the same name, which becomes
    // visible again.
    registry->clearProjectClasses();
    EXPECT_EQ(frameworkClass("VBA/Interaction"), imported);

    // Both registries hold a class of this name, so an answer remembered by name alone would
    // return the wrong object after the switch, in either direction.
    auto other = std::make_shared<jClassRegistry>();
    jClassPtr elsewhere = named("VBA/Interaction");
    other->addClass(elsewhere, true);
    classfileEnvironment().registry = other;
    EXPECT_EQ(frameworkClass("VBA/Interaction"), elsewhere) << "another registry";
    classfileEnvironment().registry = registry;
    EXPECT_EQ(frameworkClass("VBA/Interaction"), imported);

    ImportJournal journal;
    registry->setImportJournal(&journal);
    frameworkClass("VBA/Interaction");
    frameworkClass("VBA/Interaction");
    registry->setImportJournal(nullptr);
    EXPECT_EQ(journal.classesAsked.size(), 2u) << "every ask is noted while a journal is kept";
    classfileEnvironment() = ClassfileEnvironment();
}
