// Classes built through the class model, written as class files and checked by the real JDK:
// `java -Xverify:all` loads and runs them, `javap -v` shows their structure.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/filewriter.h"
#include "classfile/registry.h"
#include "testsupport.h"

namespace zantro {
namespace {

// Builds small classes by hand, writes them into a temporary folder and compares the result with
// what the JVM prints, what the disassembler shows or bytes worked out in advance. A test pairs a
// TestSource with a class, appends instructions to a Code buffer while adding their operands to
// that class's constant pool, hands the buffer to a method and calls WriteFile. The fixture
// installs a registry and callbacks in the process-wide environment before a test and clears them
// after it. Tests of single attributes skip the class file and write one method into a cFileWriter
// of their own.
class TestSource : public jClassSource {
public:
    TestSource(std::string package, std::string name) : package_(std::move(package)), name_(std::move(name)) {}
    std::string PackageName() const override { return package_; }
    std::string Name() const override { return name_; }
    std::string SuperClass() const override { return super_; }
    std::string SourceFileName() const override { return name_ + ".jsrc"; }
    // Public, so a test can name a superclass after newClass has already attached the source;
    // SuperClass() returns whatever stands here when it is called.
    std::string super_;

private:
    std::string package_, name_;
};

// Opcodes with their pool operands, appended to a code buffer.
struct Code {
    std::vector<uint8_t> bytes;
    // Appends one raw byte, so it also serves for operand bytes, such as the two that end an
    // invokeinterface. Returning the buffer lets calls be chained in instruction order.
    Code& op(uint8_t code) {
        bytes.push_back(code);
        return *this;
    }
    // Writes the pool index high byte first, as class files require: index 0x0102 becomes 01 02.
    // Only the low 16 bits are kept, so the index must not exceed 65535.
    Code& op2(uint8_t code, int32_t index) {
        bytes.push_back(code);
        bytes.push_back(static_cast<uint8_t>(index >> 8));
        bytes.push_back(static_cast<uint8_t>(index));
        return *this;
    }
};

// The wide forms ldc_w and ldc2_w take a two-byte index, so op2 fits them wherever the constant
// lands in the pool. Longs and doubles need ldc2_w, the other constants loaded here ldc_w.
constexpr uint8_t kAload0 = 0x2A, kReturn = 0xB1, kGetstatic = 0xB2, kInvokevirtual = 0xB6,
                  kInvokespecial = 0xB7, kLdcW = 0x13, kLdc2W = 0x14;

class ClassFileTest : public ::testing::Test {
protected:
    // The environment is global, so it is first overwritten with a fresh one, which drops flags
    // such as ideMode or compileError left by an earlier test. The registry and callbacks must be
    // set after that, or the reset would wipe them.
    void SetUp() override {
        auto& env = classfileEnvironment();
        env = ClassfileEnvironment();
        registry = std::make_shared<jClassRegistry>();
        env.registry = registry;
        // The callback reads jre and compile through the captured fixture at the moment it is
        // asked, so a test may change either one after SetUp and still influence the next write.
        env.projectProperty = [this](std::string_view name) {
            if (name == "JRE (minimum)") return jre;
            if (name == "Compile") return compile;
            return std::string();
        };
        env.showMessage = [this](const std::string& text, int) {
            messages.push_back(text);
            return 0;
        };
        master.setMode(FW_WRITE_CLASS, out.str());
    }
    // The installed callbacks hold a pointer to this fixture, so they must leave the global
    // environment before the fixture is destroyed.
    void TearDown() override { classfileEnvironment() = ClassfileEnvironment(); }

    // The source is attached before the class is registered, so the registry receives a class
    // whose package and name can already be asked for. The test must use the fixture's current
    // registry, because later lookups go through the environment's pointer to the same object.
    jClassPtr newClass(const std::string& package, const std::string& name) {
        auto cls = jClass::createNewJClass();
        auto source = std::make_shared<TestSource>(package, name);
        cls->Owner = source;
        registry->addClass(cls, false);
        return cls;
    }

    jMethodPtr newStaticMain(const jClassPtr& cls) {
        auto m = std::make_shared<jMethod>();
        m->createInstances(cls);
        m->setCPName("main");
        m->setCPDesc("([Ljava/lang/String;)V");
        m->myAttribute = JPublic;
        m->bStatic = true;
        m->myReturnValue()->setTyp(JVOID);
        auto args = std::make_shared<jVariable>();
        args->setCPName("args");
        JVarType t = makeVarType(JString);
        // Dimensions count from zero: 0 means one dimension and -1 means no array. Together with
        // the Java flag this gives [Ljava/lang/String; instead of one of the VBA array classes.
        t.iAryDim = 0;
        t.bByJava = true;
        args->setVarStruct(t);
        args->setByJava(true);
        // The argument has to be a variable of the method as well as part of its descriptor: it
        // supplies the one local slot and the LocalVariableTable row that the Hello test looks
        // for.
        m->addVariable(args);
        cls->addMethod(m);
        return m;
    }

    // getstatic System.out; <push>; invokevirtual println(descriptor)
    void println(jConstantpool& pool, Code& code, const std::function<void()>& push, const char* descriptor) {
        // The receiver must lie below the argument on the operand stack, so the field is fetched
        // before push runs. The push callback must append to this same buffer and leave exactly
        // one value of the type that the descriptor names.
        code.op2(kGetstatic, pool.addItemFieldRef("out", "Ljava/io/PrintStream;", "java/lang/System"));
        push();
        code.op2(kInvokevirtual, pool.addItemMethod("println", descriptor, "java/io/PrintStream"));
    }

    jClassPtr buildHello() {
        auto cls = newClass("", "Hello");
        auto main = newStaticMain(cls);
        auto& pool = *cls->ConstantPool;
        Code code;
        println(pool, code, [&] { code.op2(kLdcW, pool.addItemStringString("hi")); }, "(Ljava/lang/String;)V");
        code.op(kReturn);
        AssembledCode assembled;
        assembled.code = code.bytes;
        // Each row pairs a code offset with a source line. The getstatic, ldc_w and invokevirtual
        // take three bytes each, so the return sits at offset 9 and the code is 10 bytes long.
        assembled.lines = {{0, 3}, {9, 4}, {99, 5}};  // the last row lies outside the code
        // The deepest point is the call to println, with the PrintStream and the string on the
        // stack.
        assembled.maxStack = 2;
        assembled.isDefined = true;
        main->setAssembledCode(assembled);
        return cls;
    }

    std::string javap(const std::string& className) {
        std::string text;
        // The quotes keep a shell from expanding the dollar sign in names such as Base$Gen. EXPECT
        // is used because gtest's fatal ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_EQ(testing::run("javap -v -p -cp " + out.str() + " '" + className + "'", text), 0) << text;
        return text;
    }

    std::string java(const std::string& className) {
        std::string text;
        EXPECT_EQ(testing::run("java -Xverify:all -cp " + out.str() + " " + className, text), 0) << text;
        return text;
    }

    testing::TempDir out;
    cFileWriter master;
    std::shared_ptr<jClassRegistry> registry;
    // Leads to major version 48 unless a test sets another value before writing.
    std::string jre = "1.4";
    // With "Release" the LineNumberTable is left out, while the LocalVariableTable is written all
    // the same.
    std::string compile = "Release";
    std::vector<std::string> messages;
};

TEST_F(ClassFileTest, helloRunsOnTheVerifyingJvm) {
    auto hello = buildHello();
    ASSERT_TRUE(hello->WriteFile(master));
    EXPECT_EQ(java("Hello"), "hi\n");
    std::string v = javap("Hello");
    EXPECT_NE(v.find("major version: 48"), std::string::npos) << v;
    EXPECT_NE(v.find("stack=2, locals=1"), std::string::npos) << v;
    EXPECT_NE(v.find("SourceFile: \"Hello.jsrc\""), std::string::npos) << v;
    EXPECT_NE(v.find("LocalVariableTable"), std::string::npos) << v;
    EXPECT_NE(v.find("args   [Ljava/lang/String;"), std::string::npos) << v;
    EXPECT_EQ(v.find("LineNumberTable"), std::string::npos) << v;
    // 0x0021 is ACC_PUBLIC (0x0001) plus ACC_SUPER (0x0020).
    EXPECT_NE(v.find("flags: (0x0021) ACC_PUBLIC, ACC_SUPER"), std::string::npos) << v;
    EXPECT_TRUE(messages.empty());
}

TEST_F(ClassFileTest, debugBuildAddsTheLineNumberTable) {
    compile = "Debug";
    ASSERT_TRUE(buildHello()->WriteFile(master));
    std::string v = javap("Hello");
    EXPECT_NE(v.find("LineNumberTable:\n        line 3: 0\n        line 4: 9\n"), std::string::npos) << v;
    EXPECT_EQ(v.find("line 5"), std::string::npos) << v;
    EXPECT_EQ(java("Hello"), "hi\n");
}

TEST_F(ClassFileTest, ideBuildAlwaysWritesDebugInformation) {
    // The compile property stays at "Release" here, so the line table can only come from the IDE
    // flag.
    classfileEnvironment().ideMode = true;
    ASSERT_TRUE(buildHello()->WriteFile(master));
    EXPECT_NE(javap("Hello").find("LineNumberTable"), std::string::npos);
}

TEST_F(ClassFileTest, classFileVersionStaysAtMostFifty) {
    // Known versions above 1.6 are held at 50, and text that is not recognised exactly, such as
    // "1.10" or a leading space, falls back to 48. From version 51 on a JVM no longer falls back
    // to the older inferring verifier, and code with branches needs stack map frames.
    const std::pair<const char*, const char*> cases[] = {
        {"1.4", "major version: 48"}, {"1.5", "major version: 49"}, {"1.6", "major version: 50"},
        {"1.7", "major version: 50"}, {"1.8", "major version: 50"}, {"1.9", "major version: 50"},
        {"", "major version: 48"},    {"1.10", "major version: 48"}, {" 1.8", "major version: 48"},
    };
    for (const auto& [version, expected] : cases) {
        jre = version;
        // Each round builds another class called Hello, so it gets an empty registry. Both the
        // fixture's pointer and the environment's must change, because newClass registers through
        // the first and the environment serves lookups from the second.
        registry = std::make_shared<jClassRegistry>();
        classfileEnvironment().registry = registry;
        ASSERT_TRUE(buildHello()->WriteFile(master));
        EXPECT_NE(javap("Hello").find(expected), std::string::npos) << version;
        if (std::string(version) == "1.8") {
            EXPECT_EQ(java("Hello"), "hi\n");
        }
    }
}

TEST_F(ClassFileTest, awkwardConstantsAndAnInterfaceLoadUnderVerification) {
    jre = "1.6";
    auto greeter = newClass("pkg", "Greeter");
    greeter->bInterface = true;
    auto greet = greeter->createMethod("greet", "()V");
    // An abstract method is given no assembled code; the interface must still be written as a file
    // of its own, because the JVM loads it when it links Consts.
    greet->bAbstract = true;
    greet->myReturnValue()->setTyp(JVOID);

    auto cls = newClass("pkg", "Consts");
    cls->addInterface("pkg/Greeter");
    auto& pool = *cls->ConstantPool;

    auto ctor = cls->createMethod("<init>", "()V");
    Code init;
    // The verifier rejects a constructor that returns without having called another constructor on
    // this, hence the call to Object's constructor. Only this is ever pushed, so a stack of 1 is
    // enough.
    init.op(kAload0).op2(kInvokespecial, pool.addItemMethod("<init>", "()V", "java/lang/Object")).op(kReturn);
    ctor->setAssembledCode({init.bytes, {}, {}, {}, 1, true});

    auto impl = cls->createMethod("greet", "()V");
    Code body;
    println(pool, body, [&] { body.op2(kLdcW, pool.addItemStringString("greet")); }, "(Ljava/lang/String;)V");
    body.op(kReturn);
    impl->setAssembledCode({body.bytes, {}, {}, {}, 2, true});

    auto main = newStaticMain(cls);
    Code code;
    // The explicit length 3 keeps the zero byte and the b after it. Class files store neither a
    // zero character nor a four-byte UTF-8 sequence as plain UTF-8. Read back correctly, the text
    // has length 5, three characters plus a surrogate pair, and charAt(1) is 0.
    std::string text = std::string("a\0b", 3) + "\xF0\x9F\x98\x80";
    println(pool, code, [&] {
        code.op2(kLdcW, pool.addItemStringString(text));
        code.op2(kInvokevirtual, pool.addItemMethod("length", "()I", "java/lang/String"));
    }, "(I)V");
    println(pool, code, [&] {
        code.op2(kLdcW, pool.addItemStringString(text));
        code.op(0x04);  // iconst_1
        code.op2(kInvokevirtual, pool.addItemMethod("charAt", "(I)C", "java/lang/String"));
    }, "(I)V");
    // A subnormal, a negative zero, NaN, the largest finite value and an infinity: values whose
    // sign or bits are easily lost if a constant is compared or converted by value instead of by
    // its bit pattern.
    for (double d : {1e-310, -0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::infinity()})
        println(pool, code, [&] { code.op2(kLdc2W, pool.addItemDouble(d)); }, "(D)V");
    // This is -(2^53 + 1), which a double cannot hold, so a detour through floating point would
    // print a different last digit.
    println(pool, code, [&] { code.op2(kLdc2W, pool.addItemLong(-9007199254740993LL)); }, "(J)V");
    // The dup leaves two references: the constructor call consumes one, and the interface call
    // uses the other as its receiver.
    code.op2(0xBB, pool.addItemClass("pkg/Consts")).op(0x59);  // new, dup
    code.op2(kInvokespecial, pool.addItemMethod("<init>", "()V", "pkg/Consts"));
    // The instruction carries two more bytes after the index: the number of argument slots, 1 for
    // the receiver alone, and a byte that must be zero.
    code.op2(0xB9, pool.addItemInterfaceMethod("greet", "()V", "pkg/Greeter")).op(1).op(0);  // invokeinterface
    code.op(kReturn);
    // The deepest use is three slots, for example the PrintStream plus a two-slot double, so 4 is
    // a sufficient upper bound.
    main->setAssembledCode({code.bytes, {}, {}, {}, 4, true});

    ASSERT_TRUE(greeter->WriteFile(master));
    ASSERT_TRUE(cls->WriteFile(master));
    EXPECT_TRUE(std::filesystem::exists(out.path() / "pkg/Consts.class"));
    EXPECT_EQ(java("pkg.Consts"),
              "5\n0\n1.0E-310\n-0.0\nNaN\n1.7976931348623157E308\n-Infinity\n-9007199254740993\ngreet\n");
    std::string v = javap("pkg.Greeter");
    EXPECT_NE(v.find("flags: (0x0601) ACC_PUBLIC, ACC_INTERFACE, ACC_ABSTRACT"), std::string::npos) << v;
    std::string c = javap("pkg.Consts");
    EXPECT_NE(c.find("Me   Lpkg/Consts;"), std::string::npos) << c;
    EXPECT_NE(c.find("interfaces: 1"), std::string::npos) << c;
}

TEST_F(ClassFileTest, codeAttributeHasTheWorkedBytes) {
    auto cls = newClass("", "A");
    auto m = std::make_shared<jMethod>();
    m->createInstances(cls);
    m->bStatic = true;
    m->setCPName("m");
    m->setCPDesc("()V");
    m->setAssembledCode({{0xB1}, {}, {}, {}, 0, true});
    cFileWriter w;
    ASSERT_TRUE(m->addCodeAttributeToFileWriter(w));
    int32_t codeIndex = cls->ConstantPool->findString("Code");
    int32_t lvtIndex = cls->ConstantPool->findString("LocalVariableTable");
    // The length 0x15 counts the 21 bytes after it: stack 2, locals 2, code length 4, code 1,
    // exception count 2, attribute count 2, and 8 for an empty LocalVariableTable (name 2, length
    // 4, row count 2). A static method without variables has no local slots and no rows.
    std::vector<uint8_t> expected = {static_cast<uint8_t>(codeIndex >> 8), static_cast<uint8_t>(codeIndex),
                                     0, 0, 0, 0x15, 0x00, 0x00, 0, 0, 0, 0, 0, 1, 0xB1, 0, 0, 0, 1,
                                     static_cast<uint8_t>(lvtIndex >> 8), static_cast<uint8_t>(lvtIndex),
                                     0, 0, 0, 2, 0, 0};
    EXPECT_EQ(testing::hex(w.getBuffer()), testing::hex(expected));
    // Writing must leave the method and its pool slots as they were, so a second pass gives
    // identical bytes.
    cFileWriter again;
    m->addCodeAttributeToFileWriter(again);
    EXPECT_EQ(again.getBuffer(), w.getBuffer());
}

// The names a class's Code attributes share are looked up once; methods of another class (another pool)
// must still get the slots of their own pool, and every method the bytes it gets when written alone.
TEST_F(ClassFileTest, sharedAttributeNamesGiveEachMethodTheSlotsOfItsOwnPool) {
    auto a = newClass("", "A");
    auto b = newClass("", "B");
    b->ConstantPool->addItemString("taken first");  // B's names lie in other slots than A's
    auto method = [](const jClassPtr& cls, const char* name) {
        auto m = cls->createMethod(name, "()V");
        m->setAssembledCode({{0xB1}, {}, {{0, 7}}, {}, 0, true});
        return m;
    };
    // The order goes from A to B and back to A, so names remembered for one pool would show up as
    // wrong slots both at m3 and at m4.
    const jMethodPtr methods[] = {method(a, "m1"), method(a, "m2"), method(b, "m3"), method(a, "m4")};
    // The run without debug information has to come first: the check at the end expects
    // LineNumberTable to be missing from A's pool until a debug run has put it there.
    for (bool debug : {false, true}) {
        jMethod::CodeAttributeNames names;
        names.debug = debug;
        for (const jMethodPtr& m : methods) {
            cFileWriter shared;
            ASSERT_TRUE(m->addCodeAttributeToFileWriter(shared, names));
            cFileWriter alone;
            jMethod::CodeAttributeNames own;
            own.debug = debug;
            ASSERT_TRUE(m->addCodeAttributeToFileWriter(alone, own));
            EXPECT_EQ(testing::hex(shared.getBuffer()), testing::hex(alone.getBuffer())) << m->CPName() << debug;
            const jConstantpool& pool = *m->OwnerClass()->ConstantPool;
            const std::vector<uint8_t>& bytes = shared.getBuffer();
            EXPECT_EQ((bytes[0] << 8) | bytes[1], pool.findString("Code")) << m->CPName();
        }
        // The shared names refer to the pool of the method written last, which is m4 of class A.
        EXPECT_EQ(names.pool, a->ConstantPool.get());
        EXPECT_NE(a->ConstantPool->findString("Code"), b->ConstantPool->findString("Code"));
        EXPECT_EQ(a->ConstantPool->findString("LineNumberTable") != 0, debug);
    }
}

// Locals of one type share their descriptor and its pool slot across the methods of a class file; a local
// that keeps an older descriptor than its type gives (its class set after it was asked) keeps its own,
// types that differ in class, array kind or dimension do not share, and another pool shares nothing.
TEST_F(ClassFileTest, localsOfOneTypeShareTheirDescriptorAcrossTheMethodsOfAClassFile) {
    auto a = newClass("", "A");
    auto b = newClass("", "B");
    b->ConstantPool->addItemString("taken first");  // B's texts lie in other slots than A's
    auto type = [](JVariableTypes t, int32_t refClass = 0, int16_t dims = -1, bool byJava = false) {
        JVarType v = makeVarType(t, refClass);
        v.iAryDim = dims;
        v.bByJava = byJava;
        return v;
    };
    struct Local {
        const char* name;
        JVarType type;
        const char* desc;
        int32_t laterClass = 0;  // set after the descriptor was asked for
    };
    const JVarType ofA = type(JObject, a->hash()), ofB = type(JObject, b->hash());
    struct Method {
        jClassPtr owner;
        std::vector<Local> locals;
    };
    // The stale local comes first in its method: its type already names B while its descriptor is
    // still LA;. If that descriptor were shared under its type, q, a true local of type B, would
    // wrongly get LA; as well.
    const Method methods[] = {
        {a, {{"i", type(JInteger), "I"}, {"o", ofA, "LA;"}, {"arr", type(JInteger, 0, 0), "LVBA/VBArrayInteger;"}}},
        {a, {{"stale", ofA, "LA;", b->hash()}, {"j", type(JInteger), "I"}, {"q", ofB, "LB;"}, {"p", ofA, "LA;"},
             {"raw", type(JInteger, 0, 0, true), "[I"}, {"raw2", type(JInteger, 0, 1, true), "[[I"},
             {"arr2", type(JInteger, 0, 0), "LVBA/VBArrayInteger;"}}},
        {b, {{"k", type(JInteger), "I"}, {"o", ofA, "LA;"}}},
        {a, {{"q2", ofB, "LB;"}, {"i", type(JInteger), "I"}}},
    };
    jMethod::CodeAttributeNames names;
    int number = 0;
    for (const Method& spec : methods) {
        auto m = spec.owner->createMethod("m" + std::to_string(++number), "()V");
        m->setAssembledCode({{0xB1}, {}, {}, {}, 0, true});
        for (const Local& l : spec.locals) {
            auto v = std::make_shared<jVariable>();
            v->setCPName(l.name);
            v->setVarStruct(l.type);
            v->setByJava(l.type.bByJava);
            if (l.laterClass != 0) {
                // Asking for the descriptor fixes it while the type still names A; the class set
                // next must not change it any more.
                v->CPDesc();
                v->setRefClass(l.laterClass);
            }
            ASSERT_TRUE(m->addVariable(v));
        }
        cFileWriter shared;
        ASSERT_TRUE(m->addCodeAttributeToFileWriter(shared, names));
        // Rows after the attribute's head, the one code byte, no exception rows, one attribute's head;
        // "Me" (of the owner's type) comes first.
        std::vector<std::pair<std::string, std::string>> rows = {{"Me", "L" + spec.owner->CPName() + ";"}};
        for (const Local& l : spec.locals) rows.emplace_back(l.name, l.desc);
        const std::vector<uint8_t>& bytes = shared.getBuffer();
        auto u2 = [&bytes](size_t at) { return (bytes[at] << 8) | bytes[at + 1]; };
        const jConstantpool& pool = *spec.owner->ConstantPool;
        // The row count sits at 25: name 2, length 4, stack 2, locals 2, code length 4, code 1,
        // exception count 2, attribute count 2, then the table's own name 2 and length 4. Rows
        // start at 27 and take 10 bytes each, with the name index at offset 4 and the descriptor
        // index at 6.
        ASSERT_EQ(u2(25), static_cast<int>(rows.size())) << m->CPName();
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto& [name, desc] = rows[r];
            EXPECT_EQ(u2(27 + 10 * r + 4), pool.findString(name)) << m->CPName() << " " << name;
            EXPECT_EQ(u2(27 + 10 * r + 6), pool.findString(desc)) << m->CPName() << " " << name;
            EXPECT_EQ(m->getVarByName(name)->CPDesc(), desc) << m->CPName() << " " << name;
        }
        cFileWriter alone;
        jMethod::CodeAttributeNames own;
        ASSERT_TRUE(m->addCodeAttributeToFileWriter(alone, own));
        EXPECT_EQ(testing::hex(shared.getBuffer()), testing::hex(alone.getBuffer())) << m->CPName();
    }
}

TEST_F(ClassFileTest, exceptionRowsCatchEverythingAndReturnAddressesHaveNoRow) {
    auto cls = newClass("", "A");
    auto m = cls->createMethod("m", "()V");
    auto ret = std::make_shared<jVariable>();
    ret->setCPName("ra");
    ret->setTyp(JReturnAddress);
    m->addVariable(ret);
    ExceptionRow row;
    row.start_pc = 1;
    row.end_pc = 2;
    row.catch_pc = 3;
    m->setAssembledCode({{0, 0, 0, 0xB1}, {row}, {}, {}, 0, true});
    cFileWriter table;
    m->addExceptionTableToFileWriter(table);
    // Read as two-byte numbers: one row, start 1, end 2, handler 3, and catch type 0, which
    // catches every exception.
    EXPECT_EQ(testing::hex(table.getBuffer()), "00 01 00 01 00 02 00 03 00 00");
    cFileWriter w;
    ASSERT_TRUE(m->addCodeAttributeToFileWriter(w));
    // name u2, length u4, stack, locals 2, code 4 bytes, table, 1 attribute, LVT with only "Me".
    EXPECT_EQ(w.getBufferLen(), 2 + 4 + 2 + 2 + 4 + 4 + 10 + 2 + 2 + 4 + 2 + 10u);
    // The return address still occupies local slot 1 beside the instance in slot 0, although it
    // gets no table row.
    EXPECT_EQ(m->VarCount, 2);
}

TEST_F(ClassFileTest, anUnresolvedSuperClassOrInterfaceWritesNoFile) {
    auto cls = newClass("", "Orphan");
    // The cast holds because newClass gave the class a TestSource as its owner.
    std::static_pointer_cast<TestSource>(cls->Owner)->super_ = "no/such/Base";
    EXPECT_FALSE(cls->WriteFile(master));
    EXPECT_TRUE(classfileEnvironment().compileError);
    auto other = newClass("", "Lonely");
    other->addInterface("no/such/Iface");
    EXPECT_FALSE(other->WriteFile(master));
    EXPECT_FALSE(std::filesystem::exists(out.path() / "Orphan.class"));
    EXPECT_FALSE(std::filesystem::exists(out.path() / "Lonely.class"));
}

TEST_F(ClassFileTest, aFieldOfAnUnknownClassFailsTheBuildInsteadOfTheClassLoader) {
    auto cls = newClass("", "Holder");
    auto field = std::make_shared<jVariable>();
    field->setCPName("thing");
    field->setTyp(JObject);
    // Class references are resolved by name hash while writing; a miss must report one message and
    // stop before a file appears.
    field->setRefClass(12345);  // no class has this name hash
    cls->addVariable(field);
    EXPECT_FALSE(cls->WriteFile(master));
    EXPECT_TRUE(classfileEnvironment().compileError);
    EXPECT_FALSE(std::filesystem::exists(out.path() / "Holder.class"));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ClassFileTest, generatedClassIsWrittenAsInternalWithAResolvedSuperClass) {
    auto base = newClass("", "Base");
    auto ctor = base->createMethod("<init>", "()V");
    auto& bp = *base->ConstantPool;
    Code init;
    init.op(kAload0).op2(kInvokespecial, bp.addItemMethod("<init>", "()V", "java/lang/Object")).op(kReturn);
    ctor->setAssembledCode({init.bytes, {}, {}, {}, 1, true});
    // No owner is attached, unlike in newClass, so there is no source to ask and the name and
    // superclass are set directly. The SourceFile entry then reads "Internal".
    auto generated = jClass::createNewJClass();
    generated->setName("Base$Gen");
    generated->setSuperClassName("base");  // registry lookups ignore letter case; the file carries "Base"
    registry->addClass(generated, false, false);
    ASSERT_TRUE(base->WriteFile(master));
    ASSERT_TRUE(generated->WriteFile(master));
    std::string v = javap("Base$Gen");
    EXPECT_NE(v.find("SourceFile: \"Internal\""), std::string::npos) << v;
    EXPECT_NE(v.find("extends Base"), std::string::npos) << v;
}

}  // namespace
}  // namespace zantro
