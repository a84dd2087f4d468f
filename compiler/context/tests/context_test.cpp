#include <gtest/gtest.h>

#include <string>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/registry.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/context.h"
#include "compiler/context/vartypes.h"
#include "foundation/strings.h"
#include "compiler/context/opcodes.h"

using namespace zantro;

namespace {

class CompilationContext : public ::testing::Test {
protected:
    void SetUp() override {
        classfileEnvironment() = ClassfileEnvironment();
        installCompilationContext();
        cls = jClass::createNewJClass();
        cls->setName("T");
        method = std::make_shared<jMethod>();
        method->createInstances(cls);
        ctx = contextOf(*method);
        ASSERT_NE(ctx, nullptr);
        reader = std::make_shared<cSrc>();
        reader->setSource("\r\n\r\n\r\n\r\n\r\n\r\n\r\nx = 1", "T");  // the statement is on editor line 8
        ASSERT_TRUE(reader->getNextLine());
        ctx->src = reader;
    }
    void TearDown() override { classfileEnvironment() = ClassfileEnvironment(); }

    std::vector<std::tuple<int32_t, int32_t, int32_t>> items() const {
        std::vector<std::tuple<int32_t, int32_t, int32_t>> out;  // code, line, state
        for (const ASMItem& i : ctx->getAsm().ASMItems) out.emplace_back(i.Code, i.LineNr, i.State);
        return out;
    }

    jClassPtr cls;
    jMethodPtr method;
    cSrcHandler* ctx = nullptr;
    std::shared_ptr<cSrc> reader;
};

using Items = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

ASMItem item(int32_t code, int32_t line = -1, int32_t state = 0) { return makeAsmItem(code, state, 0, 0, line, 0); }

}  // namespace

TEST_F(CompilationContext, labelIsFollowedByANopOnTheCursorLine) {
    EXPECT_EQ(reader->RealLineIndex(), 7);
    ctx->addOpCode(OWNCODE_LABEL, 4);
    ctx->setState(SRC_NOLINE);
    ctx->addOpCode(OWNCODE_LABEL, 5);
    ctx->setState(SRC_NORMAL);
    EXPECT_EQ(ctx->addOpCode(ICONST_1, 0, 0, 0), 0);  // an explicit line is kept
    EXPECT_EQ(items(), (Items{{OWNCODE_LABEL, 8, 0}, {OWNCODE_NOP, 8, 0}, {OWNCODE_LABEL, -1, 2},
                              {OWNCODE_NOP, -1, 2}, {ICONST_1, 0, 0}}));
    EXPECT_EQ(ctx->getAsm().ASMItems[0].offset, 14);  // source offset of "x"
}

TEST_F(CompilationContext, stateBracketsNest) {
    ctx->setState(SRC_NOLINE);
    ctx->setState(SRC_NOTEXCEPTABLE);
    ctx->setState(SRC_NORMAL);
    EXPECT_EQ(ctx->State(), SRC_NOLINE);
    ctx->setState(SRC_NORMAL);
    EXPECT_EQ(ctx->State(), SRC_NORMAL);
    ctx->setState(SRC_NORMAL);
    EXPECT_EQ(ctx->State(), SRC_NORMAL);
    for (int i = 0; i < 20; ++i) ctx->setState(i % 2 ? SRC_NOLINE : SRC_NOTEXCEPTABLE);  // deeper than 11
    for (int i = 19; i >= 1; --i) {
        ctx->setState(SRC_NORMAL);
        EXPECT_EQ(ctx->State(), (i - 1) % 2 ? SRC_NOLINE : SRC_NOTEXCEPTABLE) << i;
    }
}

TEST_F(CompilationContext, addAsmWithALineTakesTheLinesAway) {
    AsmList list{{item(ICONST_1, 5), item(ISTORE_1, 5)}};
    ctx->addAsm(list, 0);
    EXPECT_EQ(items(), (Items{{ICONST_1, -1, 0}, {ISTORE_1, -1, 0}}));
    EXPECT_EQ(list.ASMItems[0].LineNr, -1);  // the caller's list changed too
    AsmList kept{{item(IRETURN, 9)}};
    ctx->addAsm(kept);
    EXPECT_EQ(ctx->getLastLineNr(), 9);
}

TEST_F(CompilationContext, switchHandlerPlacesTheTopListFirst) {
    ctx->addAsm(AsmList{{item(ICONST_1), item(ICONST_2)}});
    ctx->addHandler();
    ctx->addAsm(AsmList{{item(ICONST_5)}});
    ctx->switchHandler();
    EXPECT_EQ(items(), (Items{{ICONST_5, -1, 0}, {ICONST_1, -1, 0}, {ICONST_2, -1, 0}}));
    EXPECT_EQ(asmOf(*method)->depth(), 1);
}

TEST_F(CompilationContext, takeAsmClosesTheListAndHandsOverItsItems) {
    ctx->addOpCode(ICONST_1);
    ctx->addHandler();
    ctx->addOpCode(ICONST_4);
    ctx->addOpCode(ICONST_5);
    const AsmList aside = ctx->takeAsm();
    EXPECT_EQ(asmOf(*method)->depth(), 1);
    ASSERT_EQ(aside.ASMItems.size(), 2u);
    EXPECT_EQ(aside.ASMItems[1].Code, ICONST_5);
    EXPECT_EQ(items(), (Items{{ICONST_1, 8, 0}}));
    ctx->addAsm(aside);
    EXPECT_EQ(items(), (Items{{ICONST_1, 8, 0}, {ICONST_4, 8, 0}, {ICONST_5, 8, 0}}));
}

TEST_F(CompilationContext, unhandledConstructorCodeHasNoLinesAndNoRanges) {
    method->isConstructor = true;
    ctx->addOpCode(ALOAD_0);
    ctx->addOpCode(RETURN, 0, 0, 12);
    EXPECT_EQ(items(), (Items{{ALOAD_0, -1, 3}, {RETURN, -1, 3}}));
}

TEST_F(CompilationContext, editorAnalysisEmitsNothing) {
    ctx->addOpCode(ICONST_1);
    classfileEnvironment().editorAnalysis = true;
    ctx->addOpCode(ICONST_2);
    ctx->addAsm(AsmList{{item(ICONST_3)}});
    EXPECT_TRUE(ctx->getAsm().empty());
    classfileEnvironment().editorAnalysis = false;
    EXPECT_EQ(items(), (Items{{ICONST_1, 8, 0}}));
}

TEST(InstructionLists, stackOfListsKeepsCopiesIndependent) {
    cAsmHandler lists;
    EXPECT_FALSE(lists.isAsmHandled());
    lists.addAsm(AsmList{{item(NOP)}});  // no open list: nothing
    lists.removeHandler();              // no open list: nothing
    lists.addHandler();
    lists.addHandler();
    lists.addAsm(AsmList{{item(ICONST_1), item(ICONST_2, 12)}});
    AsmList copy = lists.getAsm();
    lists.addAsm(AsmList{{item(ICONST_3)}});
    EXPECT_EQ(copy.ASMItems.size(), 2u);
    EXPECT_EQ(cAsmHandler::getLastLineNrByAsm(copy), 12);
    EXPECT_EQ(cAsmHandler::getLastLineNrByAsm(AsmList{}), -1);
    lists.removeHandler();
    lists.addAsm(copy);
    EXPECT_EQ(lists.getAsm().ASMItems, copy.ASMItems);
    lists.addHandler();
    EXPECT_TRUE(lists.getAsm().empty());  // a reopened list does not bring back dropped items
    lists.removeHandler();

    cAsmHandler states;
    states.addHandler();
    states.addAsm(AsmList{{item(NOP, 1, 0), item(NOP, 1, 1), item(NOP, -1, 2), item(NOP, -1, 3)}});
    states.setAsmLineNr(7);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const ASMItem& i : states.getAsm().ASMItems) got.emplace_back(i.LineNr, i.State);
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{7, 0}, {7, 1}, {7, 0}, {7, 1}}));
}

// A body given room keeps what the declaration placed in it, and never shows items of a body let go
// before it, whatever the sizes of the bodies before.
TEST(InstructionLists, bodiesGetRoomWithTheirOwnItemsOnly) {
    const size_t kSizes[] = {300, 100, 1500, 100, 5000, 80, 300, 2000};
    int32_t line = 0;
    for (size_t room : kSizes) {
        cAsmHandler body;
        body.addHandler();
        const int32_t first = ++line;
        body.addAsm(AsmList{{item(ICONST_1, first), item(ICONST_2, first)}});
        body.reserveBody(room);
        std::vector<ASMItem>* items = body.currentItems();
        ASSERT_NE(items, nullptr);
        EXPECT_GE(items->capacity(), room);
        EXPECT_EQ(*items, (std::vector<ASMItem>{item(ICONST_1, first), item(ICONST_2, first)})) << room;
        for (size_t i = 2; i < room; ++i) body.addItem(item(NOP, first));
        EXPECT_EQ(body.getAsm().ASMItems.size(), room);
        body.releaseLists();
        EXPECT_FALSE(body.isAsmHandled());
    }
}

TEST_F(CompilationContext, assemblyStoresTheCodeAndHandsOnStopPoints) {
    method->setCPName("run");
    method->setCPDesc("()V");
    std::vector<std::tuple<int32_t, int32_t, std::string>> stops;
    setStopPointSink([&](const jClassSource*, int32_t bytecode, int32_t srcOffset, const std::string& name) {
        stops.emplace_back(bytecode, srcOffset, name);
    });
    ctx->addOpCode(ICONST_0, 0, 0, 3);
    ctx->addOpCode(POP, 0, 0, 3);
    ctx->addOpCode(OWNCODE_STOP, 0, 0, 4);
    ctx->addOpCode(RETURN, 0, 0, 5);
    const AssembledCode& code = method->getAssembledCode();
    setStopPointSink(nullptr);
    ASSERT_TRUE(code.isDefined);
    EXPECT_EQ(code.code, (std::vector<uint8_t>{0x03, 0x57, 0x00, 0xB1}));
    EXPECT_EQ(stops, (std::vector<std::tuple<int32_t, int32_t, std::string>>{{2, 14, "run()V"}}));
    EXPECT_EQ(code.maxStack, 1);  // what the code needs
    EXPECT_EQ(asmOf(*method)->depth(), 0);  // the lists are given back once the code is stored
    EXPECT_EQ(&method->getAssembledCode(), &code);
    EXPECT_EQ(method->getAssembledCode().code.size(), 4u);
}

TEST_F(CompilationContext, assemblyFailureIsACompileErrorOfTheFile) {
    bCompileError = false;
    method->setCPName("run");
    ctx->addOpCode(OWNCODE_GOTO, 42, 0, 3);
    EXPECT_FALSE(method->getAssembledCode().isDefined);
    EXPECT_TRUE(bCompileError);
    EXPECT_TRUE(classfileEnvironment().compileError);  // one flag for the whole build
    EXPECT_NE(reader->sFirstErr.find(std::string(kErrUndefinedLabel)), std::string::npos) << reader->sFirstErr;
    bCompileError = false;
}

TEST(SharedTypes, differOnlyWhereTheyShould) {
    EXPECT_EQ(JVT_VARIANT_ARRAY.iAryDim, 0);
    EXPECT_EQ(JVT_VARIANT.iAryDim, -1);
    JVarType v = JVT_VARIANT_ARRAY;
    v.iAryDim = -1;
    EXPECT_EQ(v, JVT_VARIANT);
    EXPECT_EQ(JVT_EXCEPTION.Typ, JObject);
    EXPECT_EQ(JVT_EXCEPTION.objRefClass, getHash("JAVA/LANG/EXCEPTION"));
    EXPECT_EQ(JVT_STRING.Typ, JString);
}

// Between the passes of a command-line build a method's context is let go and made again on demand: what
// comes back must be the context that was let go (owner, pool, resting state), and the code the method
// had made before stays with it.
TEST_F(CompilationContext, aContextAtRestIsLetGoAndMadeAgainTheSame) {
    auto other = std::make_shared<jMethod>();
    other->createInstances(cls);
    cSrcHandler* first = contextOf(*other);
    ASSERT_NE(first, nullptr);
    first->addOpCode(ICONST_1, 0, 0, 3);
    first->setState(SRC_NOLINE);  // something stacked: not at rest
    parkMethodContext(*other);
    EXPECT_EQ(other->handlerState(), first);
    first->setState(SRC_NORMAL);
    first->restState(SRC_NOTEXCEPTABLE);
    parkMethodContext(*other);
    EXPECT_EQ(other->handlerState(), nullptr);
    EXPECT_TRUE(other->handlerParked());

    cSrcHandler* again = contextOf(*other);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(other->handlerParked());
    EXPECT_EQ(again->Method, other.get());
    EXPECT_TRUE(again->bMethod);
    EXPECT_FALSE(again->bClass);
    EXPECT_EQ(again->Class(), cls);
    EXPECT_EQ(again->ClassHash, cls->hash());
    EXPECT_EQ(again->ConstantPool, cls->ConstantPool.get());
    EXPECT_EQ(again->src, nullptr);
    EXPECT_EQ(again->State(), SRC_NOTEXCEPTABLE);
    EXPECT_EQ(again->StateDepth(), 0);
    ASSERT_EQ(again->getAsm().ASMItems.size(), 1u);
    EXPECT_EQ(again->getAsm().ASMItems[0].Code, ICONST_1);
}

TEST_F(CompilationContext, aContextHeldElsewhereOrReadingItsOwnReaderStays) {
    parkMethodContext(*method);  // its reader is not its source file's
    EXPECT_EQ(contextOf(*method), ctx);
    EXPECT_FALSE(method->handlerParked());

    auto other = std::make_shared<jMethod>();
    other->createInstances(cls);
    std::shared_ptr<jCompileState> held = other->handles().Handler;
    parkMethodContext(*other);
    EXPECT_EQ(other->handlerState(), held.get());
    EXPECT_FALSE(other->handlerParked());
}

// A method only declared has emitted nothing: its lists go with its context and are made again, one open
// list, for the first emission, whether through its own context or through asmOf. Lists that hold code (or
// room for it) stay.
TEST_F(CompilationContext, untouchedInstructionListsWaitWithTheContextAndComeBackOpen) {
    struct Case {
        const char* what;
        std::function<void(jMethod&)> before;  // what the method did before it was let go
        bool listsGo;
    };
    const Case cases[] = {
        {"nothing emitted", [](jMethod&) {}, true},
        {"code emitted", [](jMethod& m) { contextOf(m)->addOpCode(ICONST_1, 0, 0, 3); }, false},
        {"room for the body", [](jMethod& m) { asmOf(m)->reserveBody(8); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto other = std::make_shared<jMethod>();
        other->createInstances(cls);
        c.before(*other);
        const size_t itemsBefore = asmOf(*other)->getAsm().ASMItems.size();
        parkMethodContext(*other);
        EXPECT_TRUE(other->handlerParked());
        EXPECT_EQ(other->asmParked(), c.listsGo);
        EXPECT_EQ(other->asmState() == nullptr, c.listsGo);

        // Asked straight for its lists (no context made), and through the context made again.
        cAsmHandler* lists = asmOf(*other);
        ASSERT_NE(lists, nullptr);
        EXPECT_FALSE(other->asmParked());
        EXPECT_EQ(lists->depth(), 1);
        EXPECT_EQ(lists->getAsm().ASMItems.size(), itemsBefore);
        cSrcHandler* again = contextOf(*other);
        ASSERT_NE(again, nullptr);
        again->addOpCode(RETURN, 0, 0, 4);
        EXPECT_EQ(asmOf(*other), lists);
        ASSERT_EQ(again->getAsm().ASMItems.size(), itemsBefore + 1);
        EXPECT_EQ(again->getAsm().ASMItems.back().Code, RETURN);
    }
    // Emitting through the context first makes the lists as well.
    auto emitted = std::make_shared<jMethod>();
    emitted->createInstances(cls);
    parkMethodContext(*emitted);
    ASSERT_TRUE(emitted->asmParked());
    contextOf(*emitted)->addOpCode(ICONST_0, 0, 0, 3);
    EXPECT_FALSE(emitted->asmParked());
    ASSERT_EQ(asmOf(*emitted)->getAsm().ASMItems.size(), 1u);
    EXPECT_EQ(asmOf(*emitted)->getAsm().ASMItems[0].Code, ICONST_0);
}

// A method let go in each resting state: its handles go too when the context and lists were all they held,
// and stay with what else they hold (the error handler's variables); the state comes back as it was, and a
// method whose written state goes keeps nothing parked.
TEST_F(CompilationContext, aParkedMethodKeepsItsStateAndOnlyTheHandlesItStillNeeds) {
    struct Case {
        SRC_HANDLER_STATE state;
        bool withErrorVariable;
        bool emitted;      // code in its lists: they stay, and the handles with them
        bool handlesStay;
    };
    const Case cases[] = {
        {SRC_NORMAL, false, false, false},
        {SRC_NOTEXCEPTABLE, false, false, false},
        {SRC_NOLINE, false, false, false},
        {SRC_NOLINEANDNOEXCEPTABLE, false, false, false},
        {SRC_NOLINE, true, false, true},
        {SRC_NOTEXCEPTABLE, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " error variable " << c.withErrorVariable
                                        << " emitted " << c.emitted);
        auto other = std::make_shared<jMethod>();
        other->createInstances(cls);
        auto errorVar = std::make_shared<jVariable>();
        if (c.withErrorVariable) other->handles().myExceptionVar = errorVar;
        if (c.emitted) contextOf(*other)->addOpCode(ICONST_1, 0, 0, 3);
        contextOf(*other)->restState(c.state);
        parkMethodContext(*other);
        ASSERT_TRUE(other->handlerParked());
        EXPECT_EQ(other->asmParked(), !c.emitted);
        EXPECT_EQ(other->holdsHandles(), c.handlesStay);
        EXPECT_EQ(other->exceptionVar(), c.withErrorVariable ? errorVar : nullptr);

        cSrcHandler* again = contextOf(*other);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->State(), c.state);
        EXPECT_EQ(other->exceptionVar(), c.withErrorVariable ? errorVar : nullptr);
        EXPECT_EQ(asmOf(*other)->getAsm().ASMItems.size(), c.emitted ? 1u : 0u);

        parkMethodContext(*other);
        other->releaseWrittenState();
        EXPECT_FALSE(other->handlerParked());
        EXPECT_FALSE(other->asmParked());
        EXPECT_EQ(contextOf(*other), nullptr);
        EXPECT_EQ(asmOf(*other), nullptr);
    }
}

// The bound class is the registry's answer at the moment it is asked, however the registry changed since
// the last time (the answer is kept between asks).
TEST_F(CompilationContext, boundClassFollowsEveryChangeOfTheRegistry) {
    auto named = [](const char* name) {
        jClassPtr c = jClass::createNewJClass();
        c->setName(name);
        return c;
    };
    // The class in hand (asked first, while the binding may be out of date) is the shared answer's.
    auto bound = [&] {
        jClass* inHand = ctx->classInHand();
        jClassPtr shared = ctx->Class();
        EXPECT_EQ(inHand, shared.get());
        return shared;
    };
    ctx->setClass(cls);
    EXPECT_EQ(bound(), cls) << "no registry: the class bound last";

    auto registry = std::make_shared<jClassRegistry>();
    classfileEnvironment().registry = registry;
    EXPECT_EQ(bound(), cls) << "the registry has no such class";

    jClassPtr imported = named("T");
    registry->addClass(imported, true);
    EXPECT_EQ(bound(), imported);
    EXPECT_EQ(bound(), imported) << "asked again";

    jClassPtr own = named("T");
    registry->addClass(own, false);
    EXPECT_EQ(bound(), own) << "the project's class comes before an imported one";

    registry->clearProjectClasses();
    EXPECT_EQ(bound(), imported);

    registry->setImplementedClasses(NamedList<jClass>(), NamedList<jClass>());
    EXPECT_EQ(bound(), cls);

    jClassPtr handedOut = named("T");
    registry->getProjectClasses().add("T", handedOut);
    EXPECT_EQ(bound(), handedOut) << "added through the list handed out";

    auto other = std::make_shared<jClassRegistry>(*registry);
    jClassPtr inCopy = named("T");
    other->getImplementedClasses().add("T", inCopy);
    classfileEnvironment().registry = other;
    EXPECT_EQ(bound(), handedOut) << "a copy of the registry answers as it does";
    other->clearProjectClasses();
    EXPECT_EQ(bound(), inCopy);
    classfileEnvironment().registry = registry;
    EXPECT_EQ(bound(), handedOut) << "the first registry again";

    jClassPtr shortName = named("pkg/T");
    ctx->setClass(shortName);
    EXPECT_EQ(bound(), shortName) << "another hash";
    registry->addClass(shortName, false);
    ctx->ClassHash = cls->hash();
    EXPECT_EQ(bound(), handedOut) << "the simple name T is filed after the full name T";

    ImportJournal journal;
    registry->setImportJournal(&journal);
    ctx->Class();
    ctx->Class();
    ctx->classInHand();
    registry->setImportJournal(nullptr);
    ASSERT_EQ(journal.classesAsked.size(), 3u) << "every ask is noted while a journal is kept";
    EXPECT_EQ(journal.classesAsked[0].first, cls->hash());
    EXPECT_EQ(journal.classesAsked[1].second, handedOut->CPName());
}

// States bracket to any depth and come back in reverse order, also well past the depth kept in place.
TEST_F(CompilationContext, statesNestToAnyDepthAndUnwindInOrder) {
    const SRC_HANDLER_STATE kinds[] = {SRC_NOTEXCEPTABLE, SRC_NOLINE, SRC_NOLINEANDNOEXCEPTABLE};
    std::vector<SRC_HANDLER_STATE> set;
    for (int i = 0; i < 40; ++i) {
        set.push_back(kinds[(i * 7) % 3]);
        ctx->setState(set.back());
        EXPECT_EQ(ctx->State(), set.back());
        EXPECT_EQ(ctx->StateDepth(), i + 1);
    }
    for (int i = 39; i >= 0; --i) {
        EXPECT_EQ(ctx->State(), set[static_cast<size_t>(i)]) << i;
        ctx->setState(SRC_NORMAL);
    }
    EXPECT_EQ(ctx->State(), SRC_NORMAL);
    EXPECT_EQ(ctx->StateDepth(), 0);
    ctx->setState(SRC_NORMAL);  // more ends than brackets: stays normal
    EXPECT_EQ(ctx->State(), SRC_NORMAL);
}
