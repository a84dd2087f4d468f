// Calls choose their overload for the argument types; a choice made before is used
// again only while it would still be made: the same overloads, the same registry, no journal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/registry.h"
#include "compiler/context/context.h"
#include "compiler/translator/framework.h"
#include "compiler/translator/translator.h"

using namespace zantro;

namespace {

class OneValueCall : public ::testing::Test {
protected:
    void SetUp() override {
        classfileEnvironment() = ClassfileEnvironment();
        registry = std::make_shared<jClassRegistry>();
        classfileEnvironment().registry = registry;
        installCompilationContext();
        cls = jClass::createNewJClass();
        cls->setName("T");
        registry->addClass(cls, false);
        for (const char* name : {"java/lang/Object", "java/lang/String"}) {
            jClassPtr known = jClass::createNewJClass();
            known->setName(name);
            registry->addClass(known, true);
        }
        method = cls->createMethod("m", "()V");
        method->myReturnValue()->setTyp(JVOID);
        reader = std::make_shared<cSrc>();
        reader->setSource("Sub m()\r\nEnd Sub\r\n", "T");
        handler = contextOf(*method);
        handler->src = reader;
        runtime = runtimeClass();
    }
    void TearDown() override { classfileEnvironment() = ClassfileEnvironment(); }

    // A runtime class read from a class file; each overload of Show answers its own type, so the answer
    // tells which one was chosen.
    jClassPtr runtimeClass() {
        jClassPtr c = jClass::createNewJClass();
        c->setName("VBA/Shown");
        for (const char* desc : {"(Ljava/lang/Object;)I", "(D)J", "(Z)F"}) overload(*c, desc);
        registry->addClass(c, true);
        return c;
    }
    static void overload(jClass& c, const char* desc) {
        jMethodPtr m = c.createMethod("Show", desc);
        m->isImported = true;
        m->bStatic = true;
    }

    // The answer type of the overload chosen for a value of this type (Undefined when none fits).
    JVarType chosenFor(const JVarType& arg) {
        JVarType answer;
        if (!ex.myMetCall.callMethodSingleParam(*handler, "VBA/Shown", "Show", arg, &answer)) return JVarType{};
        return answer;
    }
    // The choice made afresh from every overload (a registry that notes its lookups keeps no choice), with
    // the argument types as the choice leaves them.
    std::pair<jMethodPtr, std::vector<JVarType>> choice(std::vector<JVarType> types, bool blockCasting, bool afresh) {
        std::vector<MethodParam> args(types.size());
        for (size_t i = 0; i < types.size(); ++i) args[i].VarTyp = types[i];
        ImportJournal journal;
        if (afresh) registry->setImportJournal(&journal);
        jMethodPtr m = ex.myMetCall.getMethodFromPool(
            *handler, frameworkClass("VBA/Shown")->getMetPoolByHash(getHash("Show")), args, blockCasting);
        if (afresh) registry->setImportJournal(nullptr);
        std::vector<JVarType> after;
        for (const MethodParam& a : args) after.push_back(a.VarTyp);
        return {m, after};
    }
    JVarType chosenAfresh(const JVarType& arg) {
        jMethodPtr m = choice({arg}, false, true).first;
        if (!m) return JVarType{};
        return m->hasReturnValue() ? m->returnVarStruct() : makeVarType(JVOID);
    }

    std::shared_ptr<jClassRegistry> registry;
    jClassPtr cls;
    jClassPtr runtime;
    jMethodPtr method;
    std::shared_ptr<cSrc> reader;
    cSrcHandler* handler = nullptr;
    jExpression ex;
};

const JVariableTypes kArgs[] = {JDouble, JBoolean, JInteger, JLong, JString, JVariant, JByte};

}  // namespace

TEST_F(OneValueCall, answersTheFreshChoiceForEveryTypeAskedInAnyOrder) {
    overload(*runtime, "([I)Z");
    overload(*runtime, "([Ljava/lang/String;)B");
    // More types than kept choices: some share a place and must still be told apart.
    std::vector<JVarType> types;
    for (JVariableTypes t : kArgs) {
        for (int16_t dim : {-1, 0, 1}) {
            for (bool byJava : {false, true}) {
                JVarType v = makeVarType(t);
                v.iAryDim = dim;
                v.bByJava = byJava;
                types.push_back(v);
            }
        }
    }
    std::vector<JVarType> first;
    for (const JVarType& t : types) first.push_back(chosenAfresh(t));
    for (int round = 0; round < 3; ++round) {
        for (size_t i = types.size(); i-- > 0;) {
            EXPECT_EQ(chosenFor(types[i]), first[i]) << "type " << types[i].Typ << " dim " << types[i].iAryDim
                                                     << " round " << round;
        }
    }
    EXPECT_EQ(chosenFor(makeVarType(JDouble)).Typ, JLong);
    EXPECT_EQ(chosenFor(makeVarType(JBoolean)).Typ, JSingle);
    EXPECT_EQ(chosenFor(makeVarType(JObject, cls->hash())).Typ, JInteger);
}

TEST_F(OneValueCall, choosesAgainWhenTheOverloadsOrTheRegistryChange) {
    EXPECT_EQ(chosenFor(makeVarType(JInteger)).Typ, JLong) << "Integer widens to Double";
    overload(*runtime, "(I)C");
    EXPECT_EQ(chosenFor(makeVarType(JInteger)).Typ, JChar) << "an overload added to the same class";

    jClassPtr replaced = jClass::createNewJClass();
    replaced->setName("VBA/Shown");
    overload(*replaced, "(I)Z");
    registry->clearProjectClasses();
    registry->addClass(cls, false);
    auto fresh = std::make_shared<jClassRegistry>();
    fresh->addClass(cls, false);
    fresh->addClass(replaced, true);
    classfileEnvironment().registry = fresh;
    EXPECT_EQ(chosenFor(makeVarType(JInteger)).Typ, JBoolean) << "another registry";
    classfileEnvironment().registry = registry;
    EXPECT_EQ(chosenFor(makeVarType(JInteger)).Typ, JChar) << "the first registry again";
}

TEST_F(OneValueCall, choosesAgainWhenTheValuesClassComesToTheRegistry) {
    jClassPtr shape = jClass::createNewJClass();
    shape->setName("VBA/Shape");
    shape->bInterface = true;
    registry->addClass(shape, true);
    jClassPtr painter = jClass::createNewJClass();
    painter->setName("VBA/Painter");
    for (const char* desc : {"(LVBA/VBVariant;)I", "(LVBA/Shape;)D"}) {
        jMethodPtr m = painter->createMethod("Paint", desc);
        m->isImported = true;
        m->bStatic = true;
    }
    registry->addClass(painter, true);
    const JVarType square = makeVarType(JObject, getHash("VBA/Square"));
    auto painted = [&] {
        JVarType answer;
        ex.myMetCall.callMethodSingleParam(*handler, "VBA/Painter", "Paint", square, &answer);
        return answer.Typ;
    };
    EXPECT_EQ(painted(), JInteger) << "a value of an unknown class goes as a Variant";
    EXPECT_EQ(painted(), JInteger);
    jClassPtr known = jClass::createNewJClass();
    known->setName("VBA/Square");
    known->addClassInterfaceByClass(shape);
    registry->addClass(known, true);
    EXPECT_EQ(painted(), JDouble) << "a Square is a Shape";
}

TEST_F(OneValueCall, overloadsOfAProgramClassAreChosenAfreshEachTime) {
    // A class being compiled may still change its methods' parameter lists in place.
    jClassPtr own = jClass::createNewJClass();
    own->setName("VBA/Shown");
    jMethodPtr wide = own->createMethod("Show", "(D)J");
    wide->bStatic = true;
    wide->myReturnValue()->setTyp(JLong);
    jMethodPtr other = own->createMethod("Show", "(Z)F");
    other->bStatic = true;
    other->myReturnValue()->setTyp(JSingle);
    registry->addClass(own, false);
    EXPECT_EQ(chosenFor(makeVarType(JInteger)).Typ, JLong);
    other->setCPDesc("(I)F");
    other->bDisolvedParam = false;
    EXPECT_EQ(chosenFor(makeVarType(JInteger)).Typ, JSingle) << "the other overload now takes an Integer";
}

// Choices with two values (a static method of both, or without casting) and the types a choice notes in
// its arguments (a String given for an Object knows its class afterwards) come back as made afresh.
TEST_F(OneValueCall, keptChoicesGiveBackWhatTheChoiceNotedInTheArguments) {
    overload(*runtime, "(Ljava/lang/Object;Ljava/lang/Object;)I");
    overload(*runtime, "(DD)J");
    overload(*runtime, "(ID)Z");
    const std::vector<std::vector<JVarType>> asks = {
        {makeVarType(JString)},
        {makeVarType(JString), makeVarType(JString)},
        {makeVarType(JInteger), makeVarType(JDouble)},
        {makeVarType(JDouble), makeVarType(JInteger)},
        {makeVarType(JVariant), makeVarType(JString)},
        {makeVarType(JObject, cls->hash()), makeVarType(JString)},
    };
    for (bool blockCasting : {false, true}) {
        for (int round = 0; round < 3; ++round) {
            for (const std::vector<JVarType>& ask : asks) {
                const auto fresh = choice(ask, blockCasting, true);
                const auto kept = choice(ask, blockCasting, false);
                EXPECT_EQ(kept.first, fresh.first) << ask.size() << " values, casting " << !blockCasting;
                EXPECT_EQ(kept.second, fresh.second) << ask.size() << " values, casting " << !blockCasting;
            }
        }
    }
    EXPECT_NE(choice({makeVarType(JString)}, false, false).second[0].objRefClass, 0) << "the String's class";
}

TEST_F(OneValueCall, everyLookupIsNotedWhileAJournalIsKept) {
    const JVarType text = makeVarType(JString);
    chosenFor(text);
    chosenFor(text);  // kept from now on
    ImportJournal journal;
    registry->setImportJournal(&journal);
    frameworkClass("VBA/Shown");
    const size_t lookup = journal.classesAsked.size();
    chosenFor(text);
    const size_t once = journal.classesAsked.size() - lookup;
    chosenFor(text);
    registry->setImportJournal(nullptr);
    EXPECT_GT(once, lookup) << "the choice itself asks the registry";
    EXPECT_EQ(journal.classesAsked.size(), lookup + 2 * once);
}

// A value goes to the overload that holds it whole: its own type, else the nearest wider one (an Integer to
// a Long before a Double), and a narrowing only where nothing holds it; a Variant to the widest number.
TEST_F(OneValueCall, takesTheNearestWiderOverloadBeforeANarrowerOne) {
    jClassPtr picked = jClass::createNewJClass();
    picked->setName("VBA/Picked");
    for (const char* desc : {"(I)C", "(J)Z", "(D)F"}) {
        jMethodPtr m = picked->createMethod("Pick", desc);
        m->isImported = true;
        m->bStatic = true;
    }
    registry->addClass(picked, true);
    const std::pair<JVariableTypes, JVariableTypes> cases[] = {
        {JInteger, JChar}, {JByte, JChar},      {JChar, JChar},     {JLong, JBoolean},
        {JSingle, JSingle}, {JDouble, JSingle}, {JVariant, JSingle}, {JBoolean, JChar},
    };
    for (const auto& [arg, answer] : cases) {
        JVarType got;
        ASSERT_TRUE(ex.myMetCall.callMethodSingleParam(*handler, "VBA/Picked", "Pick", makeVarType(arg), &got)) << arg;
        EXPECT_EQ(got.Typ, answer) << "argument type " << arg;
    }
    // Listed with the Double first: an Integer still goes to the Long, the nearer wider type.
    jClassPtr wider = jClass::createNewJClass();
    wider->setName("VBA/Wider");
    for (const char* desc : {"(D)F", "(J)Z"}) {
        jMethodPtr m = wider->createMethod("Pick", desc);
        m->isImported = true;
        m->bStatic = true;
    }
    registry->addClass(wider, true);
    for (JVariableTypes arg : {JInteger, JChar, JByte}) {
        JVarType got;
        ASSERT_TRUE(ex.myMetCall.callMethodSingleParam(*handler, "VBA/Wider", "Pick", makeVarType(arg), &got)) << arg;
        EXPECT_EQ(got.Typ, JBoolean) << "argument type " << arg;
    }
}
