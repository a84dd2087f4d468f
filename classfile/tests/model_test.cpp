// The class model in memory: variables, methods, overload sets, classes and the registries.
#include <gtest/gtest.h>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/registry.h"
#include "platform/namehash.h"

namespace zantro {
namespace {

using platform::hashCode;

// Gives each model test a fresh global environment with an empty registry, and records what the
// model reports through its hooks instead of showing it. Tests build classes with addClass and
// variables with var, then compare the messages and errors lists with exact expected texts. Tests
// that need other hooks or another registry replace those in classfileEnvironment() themselves.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment is global and outlives a test, so it is replaced as a whole before the
        // hooks go in; a hook set by an earlier test cannot leak into this one.
        classfileEnvironment() = ClassfileEnvironment();
        registry = std::make_shared<jClassRegistry>();
        classfileEnvironment().registry = registry;
        // The text is kept and the question is answered with 0. A test that needs a yes installs
        // its own hook returning kMsgAnswerYes.
        classfileEnvironment().showMessage = [this](const std::string& text, int) {
            messages.push_back(text);
            return 0;
        };
        // Just the key and the first parameter are kept, joined by a colon: a missing base class
        // "Nowhere" is recorded as "GLOBAL::MISSING_BASECLASS:Nowhere", and a key without
        // parameters stays as it is.
        classfileEnvironment().pushCompileError = [this](jClass&, std::string_view key,
                                                          const std::vector<std::string>& params) {
            errors.push_back(std::string(key) + (params.empty() ? "" : ":" + params[0]));
        };
    }
    // The hooks capture this fixture by pointer, so they have to go before the fixture object is
    // destroyed.
    void TearDown() override { classfileEnvironment() = ClassfileEnvironment(); }

    // The name is set before the class is registered, because the registry files classes by name.
    // The imported flag is passed twice: once to the class itself and once to the registry, which
    // keeps project and imported classes apart.
    jClassPtr addClass(const std::string& name, bool imported = false) {
        auto cls = jClass::createNewJClass(imported);
        cls->setName(name);
        registry->addClass(cls, imported);
        return cls;
    }

    // Makes a variable with a complete type in one step. A dims of -1 means no array, the same
    // value a new jVariable reports; the slot test passes 0 to get an array. The dimension goes
    // into the type before setVarStruct, since the variable takes its type from that struct.
    static jVariablePtr var(const std::string& name, JVariableTypes type, int16_t dims = -1, bool byJava = false) {
        auto v = std::make_shared<jVariable>();
        v->setCPName(name);
        JVarType t = makeVarType(type);
        t.iAryDim = dims;
        v->setVarStruct(t);
        v->setByJava(byJava);
        return v;
    }

    // The same object as classfileEnvironment().registry. A test that swaps the registry in the
    // environment has to put this one back, or the two no longer agree.
    std::shared_ptr<jClassRegistry> registry;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

// --- variables ---

TEST_F(ModelTest, importedVariableWorksOutItsTypeOnFirstUse) {
    jVariable v;
    EXPECT_EQ(v.Typ(), JVariant);
    EXPECT_EQ(v.iAryDim(), -1);
    EXPECT_EQ(v.Index, -1);
    EXPECT_EQ(v.iWithEventsIndex, -1);
    jVariable count;
    // Reading from a class file just stores name and descriptor. bDissolved must be checked before
    // Typ() is called, because that call is what turns "I" into JInteger and sets the flag.
    count.setByBinary("count", "I");
    EXPECT_FALSE(count.bDissolved);
    EXPECT_EQ(count.Typ(), JInteger);
    EXPECT_TRUE(count.bDissolved);
    EXPECT_EQ(count.CPDesc(), "I");
}

TEST_F(ModelTest, descriptorIsRecomputedOnlyWhenTheTypeCodeChanges) {
    auto v = var("x", JInteger);
    // This first call works out "I" and keeps it. The next lines therefore test whether the kept
    // text is dropped, not just whether a descriptor can be made.
    EXPECT_EQ(v->CPDesc(), "I");
    v->setTyp(JDouble);
    EXPECT_EQ(v->CPDesc(), "D");
    v->setVarStruct(makeVarType(JLong));
    EXPECT_EQ(v->CPDesc(), "D");  // kept: only a change of Typ clears it
}

TEST_F(ModelTest, fieldAccessFlagsFollowAttributeAndModifiers) {
    struct Case {
        jAttributeTypes attr;
        bool isStatic, isConst;
        int32_t flags;
    };
    // The numbers are the access bits of the class file format: public 1, private 2, protected 4,
    // static 8, final 16. Public static const gives 1 + 8 + 16 = 25, and JFriend with static gives
    // 4 + 8 = 12. JNothing keeps the static bit but drops final, so it yields 8 although bConst is
    // set; JFinal and JNative yield 0 whatever the modifiers.
    const Case cases[] = {{JPublic, true, true, 25}, {JPrivate, false, false, 2}, {JNothing, true, true, 8},
                          {JFinal, true, true, 0},   {JFriend, true, false, 12}, {JNative, false, true, 0}};
    for (const auto& c : cases) {
        jVariable v;
        v.myAttribute = c.attr;
        v.bStatic = c.isStatic;
        v.bConst = c.isConst;
        // The attribute is added to the failure text, since the loop would otherwise not tell
        // which row failed.
        EXPECT_EQ(v.getCPAccess(), c.flags) << c.attr;
    }
}

TEST_F(ModelTest, cloneCopiesTypeAndFlagsButNotSlotOrUse) {
    auto h = var("h1", JInteger);
    h->bHilfsVariable = true;
    // The fields set here all differ from their defaults, so the checks below can tell a copied
    // value from one that was left at its default.
    h->bHilfsVariable_InUse = true;
    h->setInternType(StaticClassMember);
    h->Index = 4;
    h->myAttribute = JPublic;
    auto c = h->clone();
    EXPECT_TRUE(c->bHilfsVariable);
    // A clone begins unused and without a slot. If it took over Index 4, two variables would claim
    // the same local slot; it gets its own when it is added to a method.
    EXPECT_FALSE(c->bHilfsVariable_InUse);
    EXPECT_EQ(c->iInternType(), StaticClassMember);
    EXPECT_EQ(c->Index, -1);
    EXPECT_EQ(c->myAttribute, JNothing);
    EXPECT_EQ(c->CPName(), "h1");
    // Name hashes ignore letter case, so the hash of "H1" matches the variable named "h1".
    EXPECT_TRUE(c->equalsVar(hashCode("H1")));
}

// --- methods ---

TEST_F(ModelTest, localSlotsFollowTypesAndStaticness) {
    auto cls = addClass("A");
    // An instance method keeps slot 0 for its own object and a static one does not, though
    // createThisVariable is called for both. A double takes two slots. Static: p at 0, d at 1,
    // next free 3. Instance: p at 1, d at 2, next free 4.
    for (bool isStatic : {false, true}) {
        auto m = std::make_shared<jMethod>();
        m->createInstances(cls);
        m->bStatic = isStatic;
        m->createThisVariable();
        auto p = var("p", JInteger);
        auto d = var("d", JDouble);
        m->addVariable(p);
        m->addVariable(d);
        EXPECT_EQ(p->Index, isStatic ? 0 : 1);
        EXPECT_EQ(d->Index, isStatic ? 1 : 2);
        EXPECT_EQ(m->VarCount, isStatic ? 3 : 4);
    }
    jMethod m;
    // A plain long would take two slots, so these arrays show that the array dimension decides
    // before the element type does. Both kinds of array, with byJava false and true, add one slot.
    auto dialectArray = var("a", JLong, 0, false);
    auto javaArray = var("b", JLong, 0, true);
    m.addVariable(dialectArray);
    EXPECT_EQ(m.VarCount, 1);
    m.addVariable(javaArray);
    EXPECT_EQ(m.VarCount, 2);  // a long[] is a reference: one slot
    EXPECT_FALSE(m.addVariable(var("A", JInteger)));  // names ignore letter case
}

// A method's locals are given room in one go once there are two: one, two, as many as that room, one
// more and many (with names that outgrow the text kept for them) keep their slots, order and lookups.
TEST_F(ModelTest, localsKeepSlotsOrderAndLookupsWhateverTheirNumber) {
    // With every third local a double, the expected slots drift away from the index. For eight
    // locals they are 0, 1, 2, 4, 5, 6, 8 and 9, because the doubles at index 2 and 5 take two
    // each, and VarCount ends at 10.
    for (int count : {1, 2, 8, 9, 20}) {
        SCOPED_TRACE(count);
        jMethod m;
        std::vector<jVariablePtr> locals;
        auto twoSlots = [](int i) { return i % 3 == 2; };
        for (int i = 0; i < count; ++i) {
            locals.push_back(var("aRatherLongLocalName" + std::to_string(i), twoSlots(i) ? JDouble : JInteger));
            EXPECT_TRUE(m.addVariable(locals.back()));
        }
        // The static local is added last and must change neither VarCount nor getVarCount, which
        // are compared below with the ordinary locals alone.
        auto kept = var("ALocalKeptStatic", JInteger);
        kept->bStatic = true;
        EXPECT_TRUE(m.addVariable(kept));
        // Counts the slots independently of the method, moving on by two after a double, so that
        // each Index is checked against a sum made here.
        int slot = 0;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(locals[i]->Index, slot);
            slot += twoSlots(i) ? 2 : 1;
            // The names were added in mixed case and are looked up in capitals, so both the name
            // and the hash lookup have to ignore case however many locals there are.
            const std::string name = "ARATHERLONGLOCALNAME" + std::to_string(i);
            EXPECT_EQ(m.getVarByName(name), locals[i]);
            EXPECT_EQ(m.getVarByHash(hashCode(name)), locals[i]);
            // getVar counts from 1, while the loop and the vector count from 0.
            EXPECT_EQ(m.getVar(static_cast<size_t>(i) + 1), locals[i]);
        }
        EXPECT_EQ(m.VarCount, slot);
        EXPECT_EQ(m.getVarCount(), static_cast<size_t>(count));
        // The static local cannot be found by its name, yet the name stays taken: the next line is
        // refused for a spelling that differs just in case. The line after that checks the same
        // for the last ordinary local, the one most likely to be missed if the lookup structure
        // lags behind.
        EXPECT_EQ(m.getVarByName("alocalkeptstatic"), nullptr);
        EXPECT_FALSE(m.addVariable(var("ALOCALKEPTSTATIC", JInteger)));
        EXPECT_FALSE(m.addVariable(var("aratherlonglocalname" + std::to_string(count - 1), JInteger)));
    }
}

TEST_F(ModelTest, staticLocalsTakeNoSlotAndAreNotFoundByName) {
    jMethod m;
    auto s = var("counter", JInteger);
    s->bStatic = true;
    EXPECT_TRUE(m.addVariable(s));
    // A static local is entered twice. addVariable blocks its name within the method, and
    // addStaticVariable files it under a separate key, "m.counter" here, which is the key that
    // getStaticVarByHash answers to.
    EXPECT_TRUE(m.addStaticVariable(s, "m.counter"));
    EXPECT_EQ(m.VarCount, 0);
    EXPECT_EQ(m.getVarByName("counter"), nullptr);
    EXPECT_FALSE(m.addVariable(var("counter", JInteger)));
    EXPECT_EQ(m.getStaticVarByHash(hashCode("m.counter")), s);
}

TEST_F(ModelTest, labelsAndBlockEndLevels) {
    jMethod m;
    // Asking for the next free label also uses it up, which is why the first named label gets 2
    // and not 1.
    EXPECT_EQ(m.getNextFreeLabel(), 1);
    EXPECT_EQ(m.addLabel("Again"), 2);
    // A label that exists already, in whatever letter case, gives -1, whereas looking up an
    // unknown label gives 0. Callers have to test for different values in the two cases.
    EXPECT_EQ(m.addLabel("again"), -1);
    EXPECT_EQ(m.getLabelIndex(hashCode("AGAIN")), 2);
    EXPECT_EQ(m.getLabelIndex(hashCode("none")), 0);
    // setOffCodes stores the three codes as a new level and returns the level that was current
    // before, -1 when there was none. The caller keeps that number and hands it to resetOffCodes
    // when its block ends.
    EXPECT_EQ(m.setOffCodes(1, 2, 3), -1);
    EXPECT_EQ(m.setOffCodes(4, 5, 6), 0);
    // Going back to level 0 brings back the codes 1, 2, 3 and drops the view of 4, 5, 6.
    EXPECT_TRUE(m.resetOffCodes(0));
    EXPECT_EQ(m.blocks().OffCode3, 3);
    // Level -1 stands for being outside all blocks, so the three codes read as 0 again. A level
    // that was not set, such as 11, is refused with false.
    m.resetOffCodes(-1);
    EXPECT_EQ(m.blocks().OffCode + m.blocks().OffCode2 + m.blocks().OffCode3, 0);
    EXPECT_FALSE(m.resetOffCodes(11));
}

TEST_F(ModelTest, helperLocalsAreReusedOnceGivenBack) {
    jMethod m;
    std::string first, second;
    // A helper is handed out already marked as in use, so the second request for the same type has
    // to make a new one.
    auto a = m.getHelpVariable(makeVarType(JInteger), &first);
    auto b = m.getHelpVariable(makeVarType(JInteger), &second);
    EXPECT_EQ(first, "$h0");
    EXPECT_EQ(second, "$h1");
    EXPECT_NE(a, b);
    // Giving a helper back means clearing this flag by hand; the variable stays in the method with
    // its slot. The next request for a JInteger then gets the same object again instead of a third
    // one.
    a->bHilfsVariable_InUse = false;
    EXPECT_EQ(m.getHelpVariable(makeVarType(JInteger)), a);
    EXPECT_NE(m.getHelpVariable(makeVarType(JDouble)), a);
}

TEST_F(ModelTest, meAndBaseVariables) {
    addClass("Parent");
    auto cls = addClass("Child");
    // The superclass name has to be known before the base variable is asked for, since that
    // variable refers to the class by the hash of this name.
    cls->setSuperClassName("Parent");
    auto m = cls->createMethod("run", "()V");
    auto base = m->getBaseVarByHash(hashCode("Base"));
    ASSERT_NE(base, nullptr);
    // "Base" is kept apart from the ordinary locals: neither the hash nor the name lookup returns
    // it, just getBaseVarByHash. "Me" in contrast is an ordinary local in slot 0, made by
    // createMethod without a further call.
    EXPECT_EQ(m->getVarByHash(hashCode("Base")), nullptr);
    EXPECT_EQ(base->objRefClassHash(), hashCode("Parent"));
    EXPECT_EQ(m->getVarByName("Base"), nullptr);
    EXPECT_EQ(m->getVarByName("Me")->Index, 0);
}

TEST_F(ModelTest, readableSignatures) {
    auto cls = addClass("A");
    auto foo = cls->createMethod("Foo", "(IJ)D");
    // The return type shown in the signature comes from the return variable, which is set here
    // explicitly.
    foo->myReturnValue()->setTyp(JDouble);
    foo->addVariable(var("a", JInteger));
    auto b = var("b", JLong);
    b->bByOptional = true;
    b->setByOptionalValue("5");
    foo->addVariable(b);
    // Parameters are framed by "#", and an optional one also stands in square brackets with its
    // default value. The first flag puts the kind of procedure in front; the third adds an Index
    // parameter before the others, as the next checks show.
    EXPECT_EQ(foo->getMetDescAsString(), "Foo(#a As Integer#, #[b As Long = 5]#) As Double");
    EXPECT_EQ(foo->getMetDescAsString(true), "Function Foo(#a As Integer#, #[b As Long = 5]#) As Double");
    EXPECT_EQ(foo->getMetDescAsString(false, false, true),
              "Foo(#Index As Integer#, #a As Integer#, #[b As Long = 5]#) As Double");
    auto click = cls->createMethod("Click", "()V");
    click->myReturnValue()->setTyp(JVOID);
    EXPECT_EQ(click->getMetDescAsString(), "Click()");
    // With Index as the sole parameter the "#" frame is left out. The JVOID result leaves out the
    // " As ..." part.
    EXPECT_EQ(click->getMetDescAsString(false, false, true), "Click(Index As Integer)");
}

TEST_F(ModelTest, methodAccessFlagsAndImportedKinds) {
    jMethod m;
    m.myAttribute = JPublic;
    m.bStatic = true;
    // Public 1 plus static 8 gives 9. Below, JFriend gives 4 and abstract adds 1024, which makes
    // 1028. JNative yields 0 even though bAbstract is still set.
    EXPECT_EQ(m.getCPAccess(), 9);
    m.myAttribute = JFriend;
    m.bStatic = false;
    m.bAbstract = true;
    EXPECT_EQ(m.getCPAccess(), 1028);
    m.myAttribute = JNative;
    EXPECT_EQ(m.getCPAccess(), 0);
    jMethod ctor, prop;
    // setByBinary sorts the method by its name: "<init>" is marked as a constructor and "$Value"
    // as a property. The return variable of the property gets its type from the part after the
    // closing bracket, "I".
    ctor.setByBinary("<init>", "(I)V");
    prop.setByBinary("$Value", "()I");
    EXPECT_TRUE(ctor.isConstructor);
    EXPECT_TRUE(prop.isProperty);
    EXPECT_EQ(prop.myReturnValue()->Typ(), JInteger);
    // The numbers are local slots, not parameter positions. Slot 0 holds the object itself, so the
    // first parameter is in slot 1 and getParamName(0) answers "size".
    ctor.addVarNameByBinary("this", "", 0);
    ctor.addVarNameByBinary("size", "", 1);
    EXPECT_EQ(ctor.getParamName(0), "size");
    EXPECT_EQ(ctor.getParamAsVarType().size(), 1u);
}

TEST_F(ModelTest, importedMethodMakesItsResultFromTheDescriptorItWasReadWith) {
    jMethod m;
    m.setByBinary("getSize", "(Ljava/lang/String;)I");
    EXPECT_TRUE(m.hasReturnValue());
    // Name and descriptor are changed before the result variable is first asked for. It must still
    // come out as "getSize" of type JInteger, from the values that were read in, while
    // CPDescParamOnly already follows the new descriptor.
    m.setCPName("size");
    m.setCPDesc("()D");
    EXPECT_EQ(m.myReturnValue()->CPName(), "getSize");
    EXPECT_EQ(m.myReturnValue()->Typ(), JInteger);
    EXPECT_EQ(m.CPDescParamOnly(), "()");
    jMethod fresh;
    EXPECT_FALSE(fresh.hasReturnValue());
    // Rows of a local-variable table: the first row of a number stays, rows may come in any order.
    jMethod ctor;
    // Two int parameters occupy slots 1 and 2 behind the object. Slot 2 is named first, and "twin"
    // comes too late for slot 1. Position 2 lies past the last parameter and gets the made-up name
    // "arg2".
    ctor.setByBinary("<init>", "(II)V");
    ctor.addVarNameByBinary("second", "", 2);
    ctor.addVarNameByBinary("first", "", 1);
    ctor.addVarNameByBinary("twin", "", 1);
    EXPECT_EQ(ctor.getParamName(0), "first");
    EXPECT_EQ(ctor.getParamName(1), "second");
    EXPECT_EQ(ctor.getParamName(2), "arg2");
}

TEST_F(ModelTest, keyedListsFindKeysWithoutCaseInShortAndLongLists) {
    // One list is short and one is long, so that a direct search and a lookup table both have to
    // pass the same checks.
    for (int size : {3, 200}) {
        NamedList<std::string> list;
        for (int i = 0; i < size; ++i)
            EXPECT_TRUE(list.add("Key" + std::to_string(i), std::make_shared<std::string>(std::to_string(i))));
        std::string last = std::to_string(size - 1);
        EXPECT_EQ(*list.byName("KEY" + last), last);
        EXPECT_EQ(*list.byHash(hashCode("key" + last)), last);
        // The key exists already as "Key1"; a refused add leaves the list unchanged, which the
        // size check below confirms.
        EXPECT_FALSE(list.add("kEy1", std::make_shared<std::string>("again")));
        EXPECT_EQ(list.byName("Key" + std::to_string(size)), nullptr);
        EXPECT_EQ(list.byName(""), nullptr);
        // An item without a key is accepted and counted, but the empty name does not find it. It
        // can be reached by its position.
        EXPECT_TRUE(list.add("", std::make_shared<std::string>("keyless")));
        EXPECT_EQ(list.size(), static_cast<size_t>(size) + 1);
        // Reserving blocks a name without storing an item: contains says yes, byName gives null,
        // and a later add under that name is refused.
        EXPECT_TRUE(list.reserveKey("Blocked"));
        EXPECT_TRUE(list.contains("BLOCKED"));
        EXPECT_EQ(list.byName("blocked"), nullptr);
        EXPECT_FALSE(list.add("blocked", std::make_shared<std::string>("late")));
        // Positions count from 1, so item(1) is the item that was added first, with the text "0".
        EXPECT_EQ(*list.item(1), "0");
    }
    // Descriptors compare exactly; a hash lookup answers the first of the keys that share the hash.
    NamedList<std::string, true> descriptors;
    // Twenty entries make the list long enough that the checks below do not run on a handful of
    // keys. The second template argument turns on exact comparison of keys.
    for (int i = 0; i < 20; ++i) descriptors.add("(I" + std::to_string(i) + ")V", std::make_shared<std::string>("x"));
    EXPECT_TRUE(descriptors.add("(La;)V", std::make_shared<std::string>("lower")));
    EXPECT_TRUE(descriptors.add("(LA;)V", std::make_shared<std::string>("upper")));
    // The hash ignores letter case, so "(La;)V" and "(LA;)V" share one. The name lookup still
    // tells them apart, while the hash lookup gives the one added first. "(la;)v" has that hash
    // too but matches neither text.
    EXPECT_EQ(*descriptors.byName("(LA;)V"), "upper");
    EXPECT_EQ(*descriptors.byHash(hashCode("(LA;)V")), "lower");
    EXPECT_EQ(descriptors.byName("(la;)v"), nullptr);
}

// A list keeps its first item in place of its storage: lists of none, one, two and many items (the
// last past the size where keys get a table) answer alike, also when copied while one of them grows on.
TEST_F(ModelTest, keyedListsOfNoneOneTwoAndManyItemsAnswerAlikeAndCopyApart) {
    for (int size : {0, 1, 2, 3, 17, 40}) {
        SCOPED_TRACE(size);
        NamedList<std::string> list;
        for (int i = 0; i < size; ++i)
            EXPECT_TRUE(list.add("Name" + std::to_string(i), std::make_shared<std::string>(std::to_string(i))));
        // The copy is taken before either list changes. "Extra" then goes into the copy alone and
        // "Taken" into the original alone, so storage shared between the two would show up in the
        // checks below.
        NamedList<std::string> copy(list);
        EXPECT_TRUE(copy.add("Extra", std::make_shared<std::string>("extra")));
        EXPECT_TRUE(list.reserveKey("Taken"));
        // The reserved key does not count as an item, so the size is still the number of added
        // items. These are ASSERTs because the loop below indexes the collected vectors up to that
        // size.
        ASSERT_EQ(list.size(), static_cast<size_t>(size));
        ASSERT_EQ(copy.size(), static_cast<size_t>(size) + 1);
        EXPECT_EQ(list.empty(), size == 0);
        std::vector<std::string> order;
        for (const auto& item : list.items()) order.push_back(*item);
        std::vector<std::string> copied;
        for (const auto& item : copy.items()) copied.push_back(*item);
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(order[i], std::to_string(i));
            EXPECT_EQ(copied[i], std::to_string(i));
            EXPECT_EQ(*list.byName("NAME" + std::to_string(i)), std::to_string(i));
            EXPECT_EQ(*list.item(i + 1), std::to_string(i));
            // positionOf counts from 0 while item counts from 1: "name0" is at position 0 and is
            // returned by item(1).
            EXPECT_EQ(list.positionOf("name" + std::to_string(i)), static_cast<size_t>(i));
        }
        EXPECT_EQ(copied.back(), "extra");
        EXPECT_EQ(list.byName("Extra"), nullptr);
        EXPECT_TRUE(list.contains("TAKEN"));
        EXPECT_FALSE(copy.contains("Taken"));
        // Positions outside 1 to size give null, on both ends. For the empty list this means that
        // item(1) is null as well.
        EXPECT_EQ(list.item(size + 1), nullptr);
        EXPECT_EQ(list.item(0), nullptr);
        std::vector<std::shared_ptr<std::string>> kept = list.items();
        EXPECT_EQ(kept.size(), static_cast<size_t>(size));
        // Moved and assigned lists carry their items with them, the source is left empty.
        NamedList<std::string> moved(std::move(copy));
        EXPECT_EQ(*moved.byName("extra"), "extra");
        // Assignment replaces the whole list, the reserved keys included, so "Taken" is free again
        // afterwards.
        list = moved;
        EXPECT_EQ(list.size(), static_cast<size_t>(size) + 1);
        EXPECT_FALSE(list.contains("Taken"));
        EXPECT_EQ(*moved.item(moved.size()), "extra");
    }
}

// --- overload sets ---

jMethodPtr method(const std::string& desc, JVariableTypes ret = JVOID) {
    // Makes a static overload of "f" that differs from the others just by its descriptor. The
    // result type is set separately on the return variable, so a test that wants one has to pass
    // it beside the descriptor.
    auto m = std::make_shared<jMethod>();
    m->setCPName("f");
    m->setCPDesc(desc);
    m->bStatic = true;
    m->myReturnValue()->setTyp(ret);
    return m;
}

TEST_F(ModelTest, linkedPoolsCountAlongTheChain) {
    auto p = std::make_shared<jMethodPool>();
    auto q = std::make_shared<jMethodPool>();
    auto r = std::make_shared<jMethodPool>();
    p->addMethod(method("()V"));
    p->addMethod(method("(I)V"));
    // A descriptor can occur once among the pool's own methods; the second "(I)V" is refused and
    // does not count.
    EXPECT_FALSE(p->addMethod(method("(I)V")));
    auto q1 = method("(J)V");
    q->addMethod(q1);
    q->addMethod(method("(D)V"));
    q->addMethod(method("(Z)V"));
    r->addMethod(method("(C)V"));
    p->addMethodPool(q);
    // Two own overloads plus three from q make 5. Positions run on through the link, so Item(3) is
    // the first method of q and Item(6) is past the end.
    EXPECT_EQ(p->Count(), 5);
    EXPECT_EQ(p->Item(3), q1);
    EXPECT_EQ(p->Item(6), nullptr);
    // Linking a pool to itself or linking the same pool twice changes nothing. Otherwise the count
    // would include q again, or the walk along the chain would not end.
    p->addMethodPool(p);
    p->addMethodPool(q);
    EXPECT_EQ(p->Count(), 5);
    p->addMethodPool(r);
    EXPECT_EQ(p->Count(), 6);
    EXPECT_EQ(p->Item(6), r->Item(1));
    // The linked pools are other classes' and stay as they were.
    EXPECT_EQ(q->Count(), 3);
    // q comes before r in p's chain, but q itself must not lead on to r. If it did, the class that
    // owns q would suddenly see foreign overloads.
    EXPECT_EQ(q->Item(4), nullptr);
    // A pool whose chain holds this one is not linked: the two would make a ring.
    auto s = std::make_shared<jMethodPool>();
    s->addMethod(method("(B)V"));
    s->addMethodPool(p);
    p->addMethodPool(s);
    EXPECT_EQ(p->Count(), 6);
    // One overload of its own plus the two that belong to p. What p has linked from q and r is not
    // counted through s.
    EXPECT_EQ(s->Count(), 3);
    // Descriptors differing only in letter case are different overloads.
    EXPECT_TRUE(p->addMethod(method("(LA;)V")));
    EXPECT_TRUE(p->addMethod(method("(La;)V")));
}

TEST_F(ModelTest, overloadQueries) {
    addClass("java/lang/Object");
    addClass("VBA/VBVariant");
    jMethodPool pool;
    // This call on the empty pool matters for the check further down: its null answer is kept, so
    // the "()V" added later is not reported.
    EXPECT_EQ(pool.getMethodWithOutParam(), nullptr);
    pool.addMethod(method("(Ljava/lang/Object;)V"));
    auto variant = method("(LVBA/VBVariant;)V");
    pool.addMethod(variant);
    pool.addMethod(method("()V"));
    EXPECT_EQ(pool.getMethodWithOutParam(), nullptr);  // remembered from the first search
    // Both the Object and the variant overload take one general parameter. The variant one wins
    // although the Object one was added first.
    EXPECT_EQ(pool.getMethodWithJustObjectParam(), variant);
    EXPECT_TRUE(pool.isMethodWithParamAvail());

    jMethodPool boxing;
    auto i = method("(I)V");
    boxing.addMethod(i);
    boxing.addMethod(method("(D)V"));
    auto s = method("(Ljava/lang/String;)V");
    boxing.addMethod(s);
    // Without a wanted type the String overload ranks above the int and double ones, whatever the
    // order in which they were added. With a wanted type, JInteger here, the matching overload is
    // taken instead.
    EXPECT_EQ(boxing.getHighestBoxingConstructor(), s);
    EXPECT_EQ(boxing.getHighestBoxingConstructor(true, JInteger), i);

    jMethodPool args;
    args.addMethod(method("(I)V"));
    args.addMethod(method("(II)V"));
    args.addMethod(method("(III)V"));
    EXPECT_EQ(args.getMethodIDWithMinParam(1), 1);
}

TEST_F(ModelTest, propertyPoolListsTheGetterOnly) {
    jMethodPool pool;
    auto get = method("()I", JInteger);
    // The flag is set by hand because these methods are not read with setByBinary, which would set
    // it from the leading "$". The "$" is missing again in the text that is shown to the user.
    get->isProperty = true;
    get->setCPName("$Size");
    auto let = method("(I)V", JVOID);
    let->isProperty = true;
    let->setCPName("$Size");
    pool.addMethod(get);
    pool.addMethod(let);
    auto texts = pool.getMetDescAsString();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Size() As Integer");
}

// --- classes ---

TEST_F(ModelTest, initialiserNameAvoidsInheritedPools) {
    auto parent = addClass("P");
    parent->createMethod("initVars", "()V");
    auto child = addClass("C");
    child->setSuperClassName("P");
    // "initVars" is already taken in the parent, so an "I" is appended until the name is free.
    // Asking also creates the method in C, which is why G, one level further down, has to go on to
    // "initVarsII".
    EXPECT_EQ(child->getInitVarMethod()->CPName(), "initVarsI");
    auto grandChild = addClass("G");
    grandChild->setSuperClassName("C");
    EXPECT_EQ(grandChild->getInitVarMethod()->CPName(), "initVarsII");
    auto module = addClass("M");
    module->bStatic = true;
    // A static class has no instances to initialise, so there is no such method; its variables are
    // set up in "<clinit>", the class initialiser of the class file format.
    EXPECT_EQ(module->getInitVarMethod(), nullptr);
    EXPECT_EQ(module->getVarInitMethod()->CPName(), "<clinit>");
}

// A class extending an imported class looks the inherited overload sets up there; a class extending a
// project class files them into its own list. Both must answer every lookup alike, in the same order on
// a shared name hash ("mbxfrw"/"mxkexa" and "mbxfrt"/"mxkexb" hash alike), before and after the list is
// asked for as a whole.
TEST_F(ModelTest, setsInheritedFromAnImportedClassAnswerAsFiledOnes) {
    // The rest of the test depends on these collisions. Should the hash function change, it stops
    // here instead of passing without testing anything.
    ASSERT_EQ(hashCode("mbxfrw"), hashCode("mxkexa"));
    ASSERT_EQ(hashCode("mbxfrt"), hashCode("mxkexb"));
    // Files a method directly through addMethod, without createMethod. The constructor mark is
    // therefore derived here from the leading "<".
    auto add = [](jClass& cls, const std::string& name, const std::string& desc) {
        auto m = std::make_shared<jMethod>();
        m->setCPName(name);
        m->setCPDesc(desc);
        m->isConstructor = name.front() == '<';
        cls.addMethod(m);
    };
    // Turns a pool into text, its name followed by the descriptors in order, such as "beta (J)V
    // (I)V". Comparing texts checks spelling, content and order at once, and works across the two
    // class trees, whose objects differ.
    auto describe = [](const jMethodPoolPtr& pool) {
        if (!pool) return std::string("none");
        std::string text(pool->Name());
        for (int32_t i = 1; i <= pool->Count(); ++i) text += " " + pool->Item(i)->CPDesc();
        return text;
    };
    const std::vector<std::string> names = {"<init>", "mbxfrw", "mxkexa", "alpha", "BETA", "mbxfrt",
                                            "mxkexb", "gamma", "toString", "missing"};
    auto answers = [&](jClass& cls) {
        std::vector<std::string> found;
        for (const auto& n : names) found.push_back(describe(cls.getMetPoolByHash(hashCode(n))));
        found.push_back(describe(cls.getConstructorMethods()));
        return found;
    };
    // In each of these, entry 0 is from the tree with imported parents and entry 1 from the one
    // with project parents.
    std::vector<std::vector<std::string>> before, after, hive;
    for (bool imported : {true, false}) {
        // Both trees live in one registry, so the suffix keeps their class names apart.
        std::string suffix = imported ? "I" : "P";
        auto object = addClass("java/lang/Object" + suffix, imported);
        add(*object, "toString", "()Ljava/lang/String;");
        add(*object, "<init>", "()V");
        auto super = addClass("S" + suffix, imported);
        super->setSuperClassName("java/lang/Object" + suffix);
        for (auto [n, d] : std::vector<std::pair<std::string, std::string>>{
                 {"<init>", "()V"}, {"mbxfrw", "()V"}, {"Alpha", "()V"}, {"Beta", "(I)V"}, {"mbxfrt", "()V"}})
            add(*super, n, d);
        auto child = addClass("C" + suffix);
        child->setSuperClassName("S" + suffix);
        add(*child, "beta", "(J)V");    // before the sets are inherited: the inherited set is linked to it
        add(*child, "mxkexa", "()V");  // its hash is an inherited name's
        // The result is not needed; the lookup makes the child take up its inherited sets at this
        // moment. Methods added above and below this line must end up in a different order, so
        // moving it changes what is tested.
        child->getMetPoolByHash(hashCode("alpha"));
        add(*child, "alpha", "(I)V");  // afterwards: goes into the inherited set
        add(*child, "mxkexb", "()V");
        add(*child, "<init>", "()V");
        add(*child, "Gamma", "()V");
        // These answers have to be taken before getMethodHive is called, since asking for the
        // whole list may change how the sets are held.
        before.push_back(answers(*child));
        std::vector<std::string> listed;
        for (const auto& pool : child->getMethodHive().items()) listed.push_back(describe(pool));
        hive.push_back(listed);
        after.push_back(answers(*child));
    }
    EXPECT_EQ(before[0], before[1]);
    EXPECT_EQ(hive[0], hive[1]);
    EXPECT_EQ(after[0], after[1]);
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[0][2], "mxkexa ()V");  // the own set from before comes first on the shared hash
    EXPECT_EQ(before[0][6], "mbxfrt ()V");  // the inherited set before an own set from after
    // The inherited set was there first, so its spelling "Alpha" and its overload lead, and the
    // child's own "(I)V" follows. For "beta" it is the other way round, because the child's method
    // existed before the sets were inherited.
    EXPECT_EQ(before[0][3], "Alpha ()V (I)V");
    EXPECT_EQ(before[0][4], "beta (J)V (I)V");
    // Each class in the tree has a constructor "()V", but a single one is listed: constructors are
    // not inherited.
    EXPECT_EQ(before[0][0], "<init> ()V");
}

TEST_F(ModelTest, helpFieldsAreNumberedAndReused) {
    auto cls = addClass("A");
    auto h1 = cls->getHelpVariable(makeVarType(JInteger));
    auto h2 = cls->getHelpVariable(makeVarType(JInteger));
    // Helper fields of a class are numbered from 1, unlike the helper locals of a method, which
    // begin with "$h0". Reuse works the same way, by clearing the in-use flag.
    EXPECT_EQ(h1->CPName(), "$h1");
    EXPECT_EQ(h2->CPName(), "$h2");
    h1->bHilfsVariable_InUse = false;
    EXPECT_EQ(cls->getHelpVariable(makeVarType(JInteger)), h1);
}

TEST_F(ModelTest, eventMethodsGoIntoNoPool) {
    auto cls = addClass("A");
    auto click = cls->createMethod("_Click", "()V");
    // The leading underscore makes this an event method. It is left out of the overload sets and
    // has its own lookup, but still counts in the simple list of the class's methods.
    EXPECT_TRUE(click->isEvent);
    EXPECT_EQ(cls->getMetPoolByHash(hashCode("_Click")), nullptr);
    EXPECT_EQ(cls->getEventMethodByHash(hashCode("_click")), click);
    EXPECT_EQ(cls->getMethodHiveSimple().size(), 1u);
}

TEST_F(ModelTest, interfaceMethodTakesTheInterfaceSpelling) {
    auto iface = addClass("I");
    iface->bInterface = true;
    iface->createMethod("getValue", "()I");
    auto cls = addClass("A");
    cls->addInterface("I");
    auto impl = cls->createMethod("GetValue", "()I");
    // The check also changes the class: "GetValue" is matched without regard to case and then
    // renamed. The Java platform compares method names exactly, so with the old spelling the
    // interface method would have no implementation.
    EXPECT_TRUE(cls->checkInterfaces());
    EXPECT_EQ(impl->CPName(), "getValue");
    auto lazy = addClass("B");
    lazy->addInterface("I");
    EXPECT_FALSE(lazy->checkInterfaces());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "CHECKINTERFACE::MISSING_METHODS:I");
    // Nothing could add the procedures (no code editor offers them): nobody is asked.
    EXPECT_TRUE(messages.empty());
}

TEST_F(ModelTest, theQuestionToAddInterfaceProceduresComesOnlyWithAnEditorToAddThem) {
    auto iface = addClass("I");
    iface->bInterface = true;
    iface->createMethod("getValue", "()I");
    auto lazy = addClass("B");
    lazy->addInterface("I");
    bool offered = false;
    // The assignment is also the return value, so the hook reports true for having offered the
    // methods. It refers to a local variable of this test and is therefore cleared again after the
    // call.
    classfileEnvironment().offerInterfaceMethods = [&offered](jClass&, jClass&) { return offered = true; };
    classfileEnvironment().showMessage = [this](const std::string& text, int) {
        messages.push_back(text);
        return kMsgAnswerYes;
    };
    // Even after a yes the check fails for this run. The error asks for a restart, as the new
    // procedures have to be compiled first.
    EXPECT_FALSE(lazy->checkInterfaces());
    classfileEnvironment().offerInterfaceMethods = nullptr;
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(offered);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "CHECKINTERFACE::NEW_METHODS_FOUND_RESTART");
}

TEST_F(ModelTest, propertyLookupFindsGetAndLet) {
    auto cls = addClass("A");
    auto get = cls->createMethod("$Item", "(I)Ljava/lang/String;");
    get->myReturnValue()->setTyp(JString);
    auto let = cls->createMethod("$Item", "(ILjava/lang/String;)V");
    let->myReturnValue()->setTyp(JVOID);
    // Accessors read from class files carry a "$"; the property is found by the name as written.
    ReturnProperty r = cls->getPropertyByHash(hashCode("item"));
    EXPECT_TRUE(r.bFound);
    // Both accessors share the name and the pool; they are told apart as the one with a result and
    // the one without.
    EXPECT_EQ(r.PropGet, get);
    EXPECT_EQ(r.PropLet, let);
    EXPECT_TRUE(r.PropParam);
    EXPECT_EQ(cls->getMetPoolByHash(hashCode("Item"))->Name(), "Item");
    EXPECT_FALSE(cls->getPropertyByHash(hashCode("none")).bFound);
    // A subclass sees the inherited accessors under the same name beside its own.
    auto sub = addClass("S");
    sub->setSuperClassName("A");
    auto own = sub->createMethod("$Item", "(ILjava/lang/String;Z)V");
    own->myReturnValue()->setTyp(JVOID);
    ReturnProperty inherited = sub->getPropertyByHash(hashCode("ITEM"));
    EXPECT_TRUE(inherited.bFound);
    // The subclass's own accessor plus the two inherited ones.
    EXPECT_EQ(sub->getMetPoolByHash(hashCode("item"))->Count(), 3);
}

TEST_F(ModelTest, missingSuperClassIsReportedAndAbsentOneIsNot) {
    auto cls = addClass("A");
    cls->Handler = std::make_shared<jCompileState>();
    cls->setSuperClassName("Nowhere");
    // The superclass is looked up when it is asked for, and this call is what reports the error.
    // Class B also has a Handler but no superclass name, so it gets null without a report.
    EXPECT_EQ(cls->SuperClass(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "GLOBAL::MISSING_BASECLASS:Nowhere");
    auto plain = addClass("B");
    plain->Handler = std::make_shared<jCompileState>();
    EXPECT_EQ(plain->SuperClass(), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ModelTest, supertypesAndInheritedPublicFields) {
    auto iface = addClass("Runnable");
    iface->bInterface = true;
    auto parent = addClass("P");
    parent->addInterface("Runnable");
    auto pub = var("shown", JInteger);
    pub->myAttribute = JPublic;
    auto priv = var("hidden", JInteger);
    priv->myAttribute = JPrivate;
    parent->addVariable(pub);
    parent->addVariable(priv);
    auto child = addClass("C");
    child->setSuperClassName("P");
    const auto& s = child->getClassInterfaces();
    // The set holds the class itself, its superclass and the interface that just the superclass
    // names, so a subtype test needs a single lookup.
    EXPECT_TRUE(s.contains("C"));
    EXPECT_TRUE(s.contains("P"));
    EXPECT_TRUE(s.contains("Runnable"));
    EXPECT_EQ(child->getFieldByHash(hashCode("shown")), pub);
    EXPECT_EQ(child->getFieldByHash(hashCode("hidden")), nullptr);
}

// --- registries ---

TEST_F(ModelTest, registryFindsProjectClassesBeforeImportedOnes) {
    auto project = addClass("pkg/Form1");
    auto imported = addClass("pkg/Form1", true);
    // The flags after the hash mean, as the checks show: leave out project classes, accept the
    // short name without its package, and include imported classes. Leaving out project classes
    // and not including imported ones finds nothing.
    EXPECT_EQ(registry->getClassByHash(hashCode("pkg/Form1"), false, true, true), project);
    EXPECT_EQ(registry->getClassByHash(hashCode("pkg/Form1"), true, true, true), imported);
    EXPECT_EQ(registry->getClassByHash(hashCode("pkg/Form1"), true, true, false), nullptr);
    EXPECT_EQ(registry->getClassByHash(hashCode("Form1"), false, true, false), project);
    EXPECT_EQ(registry->getClassByHash(hashCode("Form1"), false, false, false), nullptr);
    // The name differs from the first class just in letter case. The class that was registered
    // first keeps the name.
    auto twin = jClass::createNewJClass();
    twin->setName("PKG/FORM1");
    registry->addClass(twin, false);
    EXPECT_EQ(registry->getClassByName("pkg/form1", false), project);
}

TEST_F(ModelTest, registryImportsUnknownClassesOnlyWhenAskedToSearch) {
    int imports = 0;
    // The importer registers the class itself and returns it. The counter shows that a lookup
    // without the search flag does not reach the importer.
    registry->setClassImporter([&](std::string_view name) -> jClassPtr {
        ++imports;
        auto cls = jClass::createNewJClass(true);
        cls->setName(name);
        registry->addClass(cls, true);
        return cls;
    });
    EXPECT_EQ(registry->getClassByName("java/util/List", false, false, true, true), nullptr);
    EXPECT_EQ(imports, 0);
    auto found = registry->getClassByName("java/util/List", false, true, true, true);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isImported);
    EXPECT_EQ(imports, 1);
}

TEST_F(ModelTest, staticMembersShareOnePoolPerName) {
    auto a = addClass("ModA");
    a->bStatic = true;
    auto b = addClass("ModB");
    b->bStatic = true;
    auto fa = method("(I)V");
    auto fb = method("()V");
    a->addMethod(fa);
    b->addMethod(fb);
    // The methods were added to the two static classes, not to the registry; addMethod passes them
    // on. Both are called "f", so they meet in one pool, where a further "()V" is refused because
    // ModB already supplied that descriptor.
    auto pool = registry->getMetPoolByName("F");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), 2);
    EXPECT_FALSE(registry->addStaticMethod(method("()V"), false));
    auto field = var("Total", JInteger);
    field->myAttribute = JPublic;
    field->bStatic = true;
    a->addVariable(field);
    EXPECT_EQ(registry->getStaticFieldByName("total"), field);
}

TEST_F(ModelTest, poolNamesTheProjectClassesItRefersTo) {
    auto a = addClass("pkg/A");
    auto b = addClass("pkg/B");
    addClass("java/lang/String", true);
    auto& pool = *a->ConstantPool;
    pool.addItemClass("pkg/A");
    pool.addItemMethod("run", "()V", "pkg/b");  // names are looked up without regard to letter case
    pool.addItemClass("java/lang/String");
    pool.addItemClass("pkg/B");
    auto refs = pool.getReferedLocalClassFiles();
    // A is listed because its own pool names it. B is named twice, by the method entry in lower
    // case and by the class entry, but appears once. String is an imported class and is left out.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0], a);
    EXPECT_EQ(refs[1], b);
}

TEST_F(ModelTest, eventConnectorsAreSharedPerOwnerAndKind) {
    auto owner = addClass("app/Form1");
    auto button = addClass("VB/Button");
    auto first = registry->addEventClass(nullptr, owner, button, "cmdOk", false);
    auto second = registry->addEventClass(nullptr, owner, button, "cmdCancel", false);
    // The two buttons share one connector class and are told apart by their event number. A
    // control array needs a connector of its own, with "$Array" at the end of the name.
    EXPECT_EQ(first.EventClass, second.EventClass);
    EXPECT_NE(first.EventID, second.EventID);
    auto array = registry->addEventClass(nullptr, owner, button, "cmdArray", true);
    EXPECT_NE(array.EventClass, first.EventClass);
    auto connector = registry->getClassByHash(array.EventClass, false);
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->CPName(), "app/Form1$Button$Array");
    EXPECT_EQ(connector->getField(1)->CPName(), "$ID");
    // The connector holds a reference to the form that owns the control, written as a field
    // descriptor. Its superclass is the control's class.
    EXPECT_EQ(connector->getField(2)->CPDesc(), "Lapp/Form1;");
    EXPECT_EQ(connector->SuperClassName(), "VB/Button");
    // Without an owner no connector can be made, which is reported as class hash 0.
    EXPECT_EQ(registry->addEventClass(nullptr, nullptr, button, "x", false).EventClass, 0);
}

TEST_F(ModelTest, importJournalTellsWhenARunCompiledApartFoundWhatTheRunsBeforeWouldHaveChanged) {
    // Each run compiles in a registry of its own (a process of its own), starting from the same classes.
    auto importInto = [](jClassRegistry& into, const std::string& name, bool withStatic) {
        auto cls = jClass::createNewJClass(true);
        cls->setName(name);
        into.addClass(cls, true);
        // Files the static method directly in the registry, as an import that brings static
        // members along would do.
        if (withStatic) {
            auto m = std::make_shared<jMethod>();
            m->setCPName("f");
            m->setCPDesc("()V");
            m->bStatic = true;
            m->setOwnerClass(*cls);
            into.addStaticMethod(m, true);
        }
        return cls;
    };
    auto freshRegistry = [&](ImportJournal& journal) {
        auto fresh = std::make_shared<jClassRegistry>();
        // The global registry is replaced as well, so that code which reaches the registry through
        // the environment works on the same one as the run.
        classfileEnvironment().registry = fresh;
        fresh->setClassImporter([fresh, importInto](std::string_view name) {
            return importInto(*fresh, std::string(name), false);
        });
        fresh->setImportJournal(&journal);
        return fresh;
    };
    // The first run imports java/util/List by its name and pkg/Util, which files a static "f".
    ImportJournal first;
    // This run stays the reference for the whole table: its journal records the import of List and
    // the static name "f".
    auto one = freshRegistry(first);
    one->getClassByName("java/util/List", false, true, true, true);
    importInto(*one, "pkg/Util", true);
    ImportsBefore before;
    before.add(first);

    struct Case {
        const char* name;
        std::function<void(jClassRegistry&)> run;
        // True when the run would have got the same answers had the first run's imports already
        // been there.
        bool unchanged;
    };
    const Case cases[] = {
        {"the same class read again by its name",
         [](jClassRegistry& r) { r.getClassByName("java/util/List", false, true, true, true); }, true},
        {"its short name, after reading it", [](jClassRegistry& r) {
             // Having read the class by its full name, the run gets java/util/List for "List" with
             // or without the first run. Without this line the short name finds nothing alone, but
             // would find the class after the first run, which is the next case.
             r.getClassByName("java/util/List", false, true, true, true);
             r.getClassByHash(platform::hashCode("List"), false, true, true);
         }, true},
        {"its short name, not read yet", [](jClassRegistry& r) { r.getClassByHash(platform::hashCode("List"), false, true, true); },
         false},
        {"another class of the same short name", [&](jClassRegistry& r) {
             // Alone, "List" means java/awt/List here. After the first run java/util/List would be
             // there too and the short name could mean that one.
             importInto(r, "java/awt/List", false);
             r.getClassByHash(platform::hashCode("List"), false, true, true);
         }, false},
        {"a static name the first run's import filed", [](jClassRegistry& r) { r.getMetPoolByName("f"); }, false},
        {"a name nobody imported", [](jClassRegistry& r) { r.getMetPoolByName("g"); r.getClassByHash(platform::hashCode("Map"), false, true, true); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportJournal later;
        auto other = freshRegistry(later);
        c.run(*other);
        // The journal is detached before it is judged, so that nothing more is written into it; it
        // lives for one turn of the loop.
        other->setImportJournal(nullptr);
        EXPECT_EQ(before.unchangedFor(later), c.unchanged);
    }
    // freshRegistry left the last run's registry in the environment; the fixture's own is put
    // back.
    classfileEnvironment().registry = registry;
}

}  // namespace
}  // namespace zantro
