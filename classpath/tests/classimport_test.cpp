#include "classpath/classimport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "classfile/constantpool.h"
#include "classfile/environment.h"
#include "classfile/registry.h"
#include "classpath/classpathhandler.h"
#include "fixtures.h"
#include "foundation/strings.h"
#include "platform/runtimejar.h"
#include "recording_ui.h"

using namespace zantro;
using namespace zantro::testing;

namespace {

std::string runtimeJar() {
    std::string error;
    std::string jar = platform::runtimeClassLibraryJar(ZANTRO_TEST_JAVA_HOME, &error);
    EXPECT_FALSE(jar.empty()) << error;
    return jar;
}

// A project's class path and registry, the registry installed as the current one.
struct Project {
    pugi::xml_document doc;
    zClassPathHandler classPath;
    std::shared_ptr<jClassRegistry> registry = std::make_shared<jClassRegistry>();
    explicit Project(const std::string& extraFolder = "") {
        std::string xml = "<Project>";
        if (!extraFolder.empty()) xml += "<ClassPath Name=\"" + extraFolder + "\"/>";
        doc.load_string((xml + "</Project>").c_str());
        classPath.setBuiltInPaths(programDir() + "/Zantro.jar", runtimeJar());
        classPath.loadClassPathByXML(&doc);
        classfileEnvironment().registry = registry;
        installClassImporter(*registry, classPath);
    }
    ~Project() { classfileEnvironment().registry.reset(); }
    jClassPtr import(const std::string& name) { return jImport::instance().addImportClassByName(name, false, classPath, *registry); }
};

std::set<std::pair<std::string, std::string>> methodsOf(jClass& cls) {
    std::set<std::pair<std::string, std::string>> out;
    for (const auto& pool : cls.getMethodHive().items())
        for (int32_t i = 1; i <= pool->CountInternal(); ++i)
            if (jMethodPtr m = pool->Item(i)) out.emplace(m->CPName(), m->CPDesc());
    return out;
}

jMethodPtr methodNamed(jClass& cls, const std::string& name) {
    jMethodPoolPtr pool = cls.getMetPoolByHash(getHash(name));
    return pool && pool->CountInternal() > 0 ? pool->Item(1) : nullptr;
}

// Every public method and constructor javap lists, as (name, descriptor).
std::set<std::pair<std::string, std::string>> javapMethods(const std::string& className, const std::string& simple) {
    TempFolder t;
    std::string out = t / "javap.txt";
    EXPECT_EQ(run(std::string(ZANTRO_TEST_JAVA_HOME) + "/bin/javap -public -s " + className + " > " + shellQuoted(out)), 0);
    std::ifstream in(out);
    std::set<std::pair<std::string, std::string>> methods;
    std::string line, declaration;
    while (std::getline(in, line)) {
        size_t d = line.find("descriptor: ");
        if (d == std::string::npos) {
            declaration = line;
            continue;
        }
        size_t paren = declaration.find('(');
        if (paren == std::string::npos) continue;  // a field
        std::string head = declaration.substr(0, paren);
        std::string name = head.substr(head.find_last_of(' ') + 1);
        if (name == className) name = "<init>";
        methods.emplace(name, line.substr(d + 12));
    }
    (void)simple;
    return methods;
}

// Compiles one source into its own folder and answers the class file's bytes.
std::vector<uint8_t> compiled(const TempFolder& t, const std::string& file, const std::string& source,
                              const std::string& classFile, const std::string& options = "-g") {
    writeFile(t.dir / "src" / file, source);
    EXPECT_TRUE(javac(t.dir / "src", file, options));
    return readFile(t.dir / "src" / classFile);
}

const char* kSample = R"(package t;
public class P extends java.util.AbstractList<String> implements Runnable {
    public static final long L = 5L;
    public static final double D = 2.5;
    public int a;
    protected int b;
    public static final int C = 7;
    protected void prot() {}
    protected static void ps() {}
    protected native void pn();
    public static void pubs() {}
    public void m(long a, int b) { long c = a + b; }
    public void run() { Runnable r = () -> System.out.println(L); r.run(); }
    public String get(int i) { return "x\u0000\uD83D\uDE00"; }
    public int size() { return 0; }
}
)";

}  // namespace

TEST(ClassImport, stringOfTheJdkImportsWithEveryPublicMethodAndItsSuperClass) {
    Project project;
    jClassPtr cls = project.import("java#lang#String");
    ASSERT_NE(cls, nullptr) << jImport::instance().lastError();
    EXPECT_EQ(cls->CPName(), "java/lang/String");
    EXPECT_EQ(cls->SuperClassName(), "java/lang/Object");
    std::set<std::pair<std::string, std::string>> have = methodsOf(*cls);
    std::set<std::pair<std::string, std::string>> expected = javapMethods("java.lang.String", "String");
    ASSERT_GT(expected.size(), 60u);
    for (const auto& m : expected) EXPECT_TRUE(have.count(m)) << m.first << m.second;
    EXPECT_NE(project.registry->getClassByName("java/lang/Object", true, false, false, true), nullptr);
    EXPECT_NE(project.registry->getClassByName("String", true, false, true, true), nullptr);

    jClassPtr vector = project.import("java#util#Vector.class");
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->CPName(), "java/util/Vector");
    EXPECT_NE(project.registry->getClassByName("java/util/AbstractList", true, false, false, true), nullptr);
}

TEST(ClassImport, keepsPublicMembersPlainProtectedMethodsAndParameterNames) {
    TempFolder t;
    std::vector<uint8_t> bytes = compiled(t, "P.java", kSample, "t/P.class");
    Project project((t / "src"));
    jClassPtr cls = project.import("t/P");
    ASSERT_NE(cls, nullptr) << jImport::instance().lastError();
    EXPECT_EQ(cls->SuperClassName(), "java/util/AbstractList");
    EXPECT_EQ(cls->signatureText(), "Ljava/util/AbstractList<Ljava/lang/String;>;Ljava/lang/Runnable;");
    EXPECT_NE(cls->getFieldByHash(getHash("a")), nullptr);
    EXPECT_EQ(cls->getFieldByHash(getHash("b")), nullptr);
    jVariablePtr c = cls->getFieldByHash(getHash("C"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->bStatic);
    EXPECT_EQ(c->CPDesc(), "I");

    jMethodPtr prot = methodNamed(*cls, "prot");
    ASSERT_NE(prot, nullptr);
    EXPECT_EQ(prot->myAttribute, JFriend);
    EXPECT_EQ(methodNamed(*cls, "ps"), nullptr);
    EXPECT_EQ(methodNamed(*cls, "pn"), nullptr);
    jMethodPtr pubs = methodNamed(*cls, "pubs");
    ASSERT_NE(pubs, nullptr);
    EXPECT_TRUE(pubs->bStatic);
    jMethodPtr m = methodNamed(*cls, "m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->CPDesc(), "(JI)V");
    EXPECT_EQ(m->getParamName(0), "a");
    EXPECT_EQ(m->getParamName(1), "b");
    EXPECT_EQ(m->myAttribute, JPublic);

    // The pool keeps the file's slot numbers: a Long takes two, texts are decoded from modified UTF-8.
    jConstantpool& pool = cls->importedConstantPool();
    bool sawLong = false, sawHandle = false, sawText = false;
    for (int32_t i = 1; i <= pool.Count(); ++i) {
        jCPItem item = pool.getItem(i);
        if (item.Typ == CP_LONG && item.lngValue == 5) sawLong = pool.getItem(i + 1).Typ == CP_NONE;
        sawHandle = sawHandle || item.Typ == CP_METHODHANDLE || item.Typ == CP_INVOKEDYNAMIC;
        sawText = sawText || item.StrValue == std::string("x\0\xF0\x9F\x98\x80", 6);
    }
    EXPECT_TRUE(sawLong);
    EXPECT_TRUE(sawHandle);
    EXPECT_TRUE(sawText);
}

TEST(ClassImport, parameterNamesComeFromTheMethodParametersAttributeWithoutALocalVariableTable) {
    TempFolder t;
    compiled(t, "Q.java",
             "package t;\npublic class Q {\n"
             "    public static int box(Object Prompt, int Buttons, String Title) { return 0; }\n"
             "    public void put(long first, String second) { }\n"
             "    public void bare(int x) { }\n}\n",
             "t/Q.class", "-parameters");
    Project project((t / "src"));
    jClassPtr cls = project.import("t/Q");
    ASSERT_NE(cls, nullptr) << jImport::instance().lastError();
    struct Case { const char* method; std::vector<const char*> names; } cases[] = {
        {"box", {"Prompt", "Buttons", "Title"}},  // static: the names from the first parameter on
        {"put", {"first", "second"}},            // an instance method: "this" has no entry here
        {"bare", {"x"}},
    };
    for (const Case& c : cases) {
        jMethodPtr m = methodNamed(*cls, c.method);
        ASSERT_NE(m, nullptr) << c.method;
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(m->getParamName(int32_t(i)), c.names[i]) << c.method;
    }
    EXPECT_EQ(methodNamed(*cls, "box")->getMetDescAsString(),
              "box(#Prompt As Object#, #Buttons As Integer#, #Title As String#) As Integer");
}

// The registry files the static methods of an imported class at once, in class-file order, while the
// class's own overload sets are made when it is first asked for them: both must give the order of the
// file, the static methods must be the same objects in both, and none may be filed twice.
TEST(ClassImport, staticMethodsAnswerUnqualifiedNamesInFileOrderAndTheClassGetsTheSameOnes) {
    TempFolder t;
    compiled(t, "Q.java", R"(package t;
public class Q {
    public void f(int a) {}
    public static void f(long a) {}
    public void f(String text) {}
    static void hidden(int a) {}
    public static int g() { return 0; }
    public static void f(double d) {}
}
)", "t/Q.class");
    Project project((t / "src"));
    jClassPtr cls = project.import("t/Q");
    ASSERT_NE(cls, nullptr) << jImport::instance().lastError();
    auto descriptors = [](const jMethodPoolPtr& pool) {
        std::vector<std::string> out;
        for (int32_t i = 1; pool && i <= pool->CountInternal(); ++i) out.push_back(pool->Item(i)->CPDesc());
        return out;
    };
    jMethodPoolPtr statics = project.registry->getMetPoolByName("f");
    EXPECT_EQ(descriptors(statics), (std::vector<std::string>{"(J)V", "(D)V"}));
    EXPECT_EQ(descriptors(project.registry->getMetPoolByName("g")), std::vector<std::string>{"()I"});
    EXPECT_EQ(project.registry->getMetPoolByName("hidden"), nullptr);

    jMethodPoolPtr own = cls->getMetPoolByHash(getHash("f"));
    EXPECT_EQ(descriptors(own), (std::vector<std::string>{"(I)V", "(J)V", "(Ljava/lang/String;)V", "(D)V"}));
    ASSERT_EQ(own->CountInternal(), 4);
    EXPECT_EQ(own->Item(2), statics->Item(1));
    EXPECT_EQ(own->Item(4), statics->Item(2));
    EXPECT_TRUE(own->Item(2)->bStatic);
    EXPECT_FALSE(own->Item(3)->bStatic);
    EXPECT_EQ(own->Item(3)->getParamName(0), "text");
    EXPECT_EQ(methodNamed(*cls, "hidden"), nullptr);
    EXPECT_EQ(descriptors(project.registry->getMetPoolByName("f")).size(), 2u);  // nothing filed twice
}

TEST(ClassImport, badClassFilesAreErrorsNeverReadsBeyondTheEnd) {
    TempFolder t;
    std::vector<uint8_t> bytes = compiled(t, "P.java", kSample, "t/P.class");
    ASSERT_GT(bytes.size(), 500u);
    ASSERT_NE(jImport::loadByteClass(bytes), nullptr);
    classfileEnvironment().registry.reset();  // nothing is imported on the side while damaged files are read
    size_t complete = 0;
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        std::string error;
        jClassPtr cls = jImport::loadByteClass(cut, &error);
        if (cls) ++complete;
        else EXPECT_FALSE(error.empty());
    }
    // Only files cut inside their class attributes still give the class.
    EXPECT_LT(complete, 80u);
    EXPECT_EQ(jImport::loadByteClass(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9)), nullptr);
    RecordingUi ui;
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = bytes;
        damaged[8 + random() % (damaged.size() - 8)] = uint8_t(random());
        // Must answer, whatever it answers; so must the methods it reads when first asked.
        if (jClassPtr cls = jImport::loadByteClass(damaged)) {
            cls->getMethodHive();
            cls->importedConstantPool();
        }
    }
}

namespace {

// The pool slot of a text constant and of the first Class constant of a class file (slot 0 when absent).
std::pair<uint32_t, uint32_t> textAndClassSlots(const std::vector<uint8_t>& b, const std::string& text) {
    auto u2 = [&](size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; };
    uint32_t count = u2(8), textSlot = 0, classSlot = 0;
    size_t at = 10;
    for (uint32_t i = 1; i < count; ++i) {
        uint8_t tag = b[at++];
        if (tag == 1) {
            uint32_t length = u2(at);
            if (std::string(b.begin() + long(at + 2), b.begin() + long(at + 2 + length)) == text && !textSlot) textSlot = i;
            at += 2 + length;
        } else if (tag == 7) {
            if (!classSlot) classSlot = i;
            at += 2;
        } else if (tag == 5 || tag == 6) {
            at += 8;
            ++i;
        } else {
            at += (tag == 8 || tag == 16 || tag == 19 || tag == 20) ? 2 : tag == 15 ? 3 : 4;
        }
    }
    return {textSlot, classSlot};
}

}  // namespace

TEST(ClassImport, aMemberOrLocalNamedByANonTextConstantFailsTheImportOfMethodsNotYetMade) {
    // The local-variable names of methods the import does not make yet are still checked, so a bad file
    // fails at once, with the same message as in a method it makes.
    TempFolder t;
    const std::vector<uint8_t> bytes = compiled(t, "P.java", kSample, "t/P.class");
    auto [thisSlot, classSlot] = textAndClassSlots(bytes, "this");
    auto [argsSlot, unused] = textAndClassSlots(bytes, "a");
    ASSERT_NE(thisSlot, 0u);
    ASSERT_NE(argsSlot, 0u);
    ASSERT_NE(classSlot, 0u);
    (void)unused;
    // Local-variable rows name their variable at +4 and its type at +6; the rows of "this" and of "a"
    // (m's first parameter) are the marks: all in instance methods, which the import leaves for later.
    struct Case {
        const char* what;
        uint32_t nameSlot;
        int offset;  // 4: the name, 6: the type
        size_t which;  // the n-th row found
    } cases[] = {{"name of this, first instance method", thisSlot, 4, 0},
                 {"type of this, last instance method", thisSlot, 6, 99},
                 {"name of a parameter", argsSlot, 4, 0}};
    classfileEnvironment().registry.reset();
    for (const Case& c : cases) {
        std::vector<size_t> rows;
        for (size_t at = 0; at + 10 <= bytes.size(); ++at)
            if ((uint32_t(bytes[at + 4]) << 8 | bytes[at + 5]) == c.nameSlot && bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 8] == 0)
                rows.push_back(at);
        ASSERT_FALSE(rows.empty()) << c.what;
        std::vector<uint8_t> damaged = bytes;
        size_t row = rows[std::min(c.which, rows.size() - 1)];
        damaged[row + size_t(c.offset)] = uint8_t(classSlot >> 8);
        damaged[row + size_t(c.offset) + 1] = uint8_t(classSlot);
        std::string error;
        EXPECT_EQ(jImport::loadByteClass(damaged, &error), nullptr) << c.what;
        EXPECT_EQ(error, "constant " + std::to_string(classSlot) + " is no text") << c.what;
    }
    // So are the name and descriptor of such a method (m: public, not static).
    const uint32_t mSlot = textAndClassSlots(bytes, "m").first, mDescSlot = textAndClassSlots(bytes, "(JI)V").first;
    ASSERT_NE(mSlot, 0u);
    ASSERT_NE(mDescSlot, 0u);
    size_t row = 0;
    for (size_t at = 0; at + 6 <= bytes.size() && !row; ++at)
        if (bytes[at] == 0 && bytes[at + 1] == 1 && (uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]) == mSlot &&
            (uint32_t(bytes[at + 4]) << 8 | bytes[at + 5]) == mDescSlot)
            row = at;
    ASSERT_NE(row, 0u);
    for (size_t offset : {2u, 4u}) {
        std::vector<uint8_t> damaged = bytes;
        damaged[row + offset] = uint8_t(classSlot >> 8);
        damaged[row + offset + 1] = uint8_t(classSlot);
        std::string error;
        EXPECT_EQ(jImport::loadByteClass(damaged, &error), nullptr) << offset;
        EXPECT_EQ(error, "constant " + std::to_string(classSlot) + " is no text") << offset;
    }
    std::string error;
    EXPECT_NE(jImport::loadByteClass(bytes, &error), nullptr) << error;
}

TEST(ClassImport, theImportedPoolHoldsEverySlotAsJavapReadsIt) {
    // Every kind of constant a compiled class holds (texts with NUL and a supplementary character,
    // numbers, members, a lambda's method handle, method type and invokedynamic), slot by slot.
    TempFolder t;
    const std::vector<uint8_t> bytes = compiled(t, "P.java", kSample, "t/P.class");
    classfileEnvironment().registry.reset();
    std::string error;
    jClassPtr cls = jImport::loadByteClass(bytes, &error);
    ASSERT_NE(cls, nullptr) << error;
    const jConstantpool& pool = cls->importedConstantPool();
    const std::string listing = t / "javap.txt";
    ASSERT_EQ(run(std::string(ZANTRO_TEST_JAVA_HOME) + "/bin/javap -v " + shellQuoted(t / "src/t/P.class") + " > " + shellQuoted(listing)), 0);
    std::ifstream in(listing);
    const std::regex row(R"(^\s*#(\d+) = (\w+)\s+(.*?)\s*(//.*)?$)");
    const std::regex two(R"(^#?(\d+)[.:]#(\d+)$)");
    std::string line;
    int rows = 0, last = 0;
    std::set<std::string> kinds;
    while (std::getline(in, line)) {
        if (line.find("{") == 0) break;  // the pool ends where the members begin
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const int slot = std::stoi(m[1]);
        const std::string kind = m[2], value = m[3];
        const jCPItem item = pool.getItem(slot);
        kinds.insert(kind);
        ++rows;
        last = slot;
        std::smatch pair;
        const bool paired = std::regex_match(value, pair, two);
        const auto first = [&] { return paired ? std::stoi(pair[1]) : std::stoi(value.substr(value[0] == '#')); };
        const auto second = [&] { return paired ? std::stoi(pair[2]) : -1; };
        SCOPED_TRACE(line);
        if (kind == "Utf8") {
            EXPECT_EQ(item.Typ, CP_UTF);
            if (std::all_of(value.begin(), value.end(), [](char c) { return c > 0x20 && c < 0x7f; })) EXPECT_EQ(item.StrValue, value);
        } else if (kind == "Class") {
            EXPECT_EQ(item.Typ, CP_CLASS);
            EXPECT_EQ(item.IcpClassPointer, first());
        } else if (kind == "String") {
            EXPECT_EQ(item.Typ, CP_STRING);
            EXPECT_EQ(item.IcpString, first());
        } else if (kind == "Methodref" || kind == "Fieldref" || kind == "InterfaceMethodref" || kind == "InvokeDynamic") {
            EXPECT_EQ(item.Typ, kind == "Methodref" ? CP_METHODREF : kind == "Fieldref" ? CP_FIELDREF : kind == "InvokeDynamic" ? CP_INVOKEDYNAMIC : CP_IMETHODREF);
            EXPECT_EQ(item.IcpClassPointer, first());
            EXPECT_EQ(item.IcpNameType, second());
        } else if (kind == "NameAndType") {
            EXPECT_EQ(item.Typ, CP_NAMETYPE);
            EXPECT_EQ(item.IcpName, first());
            EXPECT_EQ(item.IcpType, second());
        } else if (kind == "MethodHandle") {
            EXPECT_EQ(item.Typ, CP_METHODHANDLE);
            EXPECT_EQ(item.IcpName, std::stoi(value));  // the kind, before ":#member"
            EXPECT_EQ(item.IcpClassPointer, std::stoi(value.substr(value.find('#') + 1)));
        } else if (kind == "MethodType") {
            EXPECT_EQ(item.Typ, CP_METHODTYPE);
            EXPECT_EQ(item.IcpType, first());
        } else if (kind == "Long" || kind == "Integer") {
            EXPECT_EQ(item.Typ, kind == "Long" ? CP_LONG : CP_INTEGER);
            EXPECT_EQ(item.lngValue, std::stoll(value));
            if (kind == "Long") EXPECT_EQ(pool.tagAt(slot + 1), CP_NONE);
        } else if (kind == "Double") {
            EXPECT_EQ(item.Typ, CP_DOUBLE);
            EXPECT_EQ(item.dblValue, std::stod(value));
        } else {
            ADD_FAILURE() << "a kind this test does not know";
        }
    }
    for (const char* kind : {"Utf8", "Class", "String", "Methodref", "Fieldref", "NameAndType", "MethodHandle", "MethodType", "InvokeDynamic", "Long", "Double"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_GT(rows, 60);
    EXPECT_EQ(pool.Count(), last);
    // The text of "x\u0000\uD83D\uDE00" decoded from modified UTF-8 (not ASCII: it is not taken as it stands).
    EXPECT_NE(pool.findString(std::string("x\0\xF0\x9F\x98\x80", 6)), 0);
}

namespace {

// A class file made by hand: the pool bytes as given (count = slots + 1), then the class, its super class
// and its interfaces by slot, no members.
std::vector<uint8_t> handMadeClass(const std::vector<uint8_t>& pool, uint32_t count, uint32_t self, uint32_t super,
                                   const std::vector<uint32_t>& interfaces = {}) {
    std::vector<uint8_t> b = {0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 52};
    auto u2 = [&](uint32_t v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    };
    u2(count);
    b.insert(b.end(), pool.begin(), pool.end());
    u2(0x21);
    u2(self);
    u2(super);
    u2(uint32_t(interfaces.size()));
    for (uint32_t i : interfaces) u2(i);
    for (int tables = 0; tables < 3; ++tables) u2(0);  // fields, methods, attributes
    return b;
}

std::vector<uint8_t> text(std::string_view bytes) {
    std::vector<uint8_t> b = {1, uint8_t(bytes.size() >> 8), uint8_t(bytes.size())};
    b.insert(b.end(), bytes.begin(), bytes.end());
    return b;
}

std::vector<uint8_t> classOf(uint32_t slot) { return {7, uint8_t(slot >> 8), uint8_t(slot)}; }

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> b;
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

}  // namespace

// The import reads names straight from the class file and makes no pool; it must refuse what reading the
// pool refused (with the same message), decode names as the pool does, and the pool read later must agree.
TEST(ClassImport, namesAreReadFromTheFileAsThePoolHoldsThemAndBadPoolsAreStillRefusedAtImport) {
    classfileEnvironment().registry.reset();
    // Slots 1-4: "t/C" and its class, "java/lang/Object" and its class.
    const std::vector<uint8_t> base = joined({text("t/C"), classOf(1), text("java/lang/Object"), classOf(3)});
    const std::vector<uint8_t> aLong = {5, 0, 0, 0, 0, 0, 0, 0, 9};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string error;  // "" when the class imports
        std::string name, super;
    };
    const std::vector<Case> cases = {
        {"plain", handMadeClass(base, 5, 2, 4), "", "t/C", "java/lang/Object"},
        {"no super class", handMadeClass(base, 5, 2, 0), "", "t/C", ""},
        {"a name in modified UTF-8", handMadeClass(joined({text("t/\xC3\x84\xC0\x80"), classOf(1), text("java/lang/Object"), classOf(3)}), 5, 2, 4), "",
         std::string("t/\xC3\x84\0", 5), "java/lang/Object"},
        {"a wide constant before the end", handMadeClass(joined({base, aLong, text("x")}), 8, 2, 4), "", "t/C", "java/lang/Object"},
        {"no pool", handMadeClass({}, 0, 2, 4), "constant pool count 0", "", ""},
        {"an unknown tag", handMadeClass(joined({base, {2, 0, 0}}), 6, 2, 4), "unknown constant-pool tag 2 at 5", "", ""},
        {"a malformed text", handMadeClass(joined({base, text("\x80")}), 6, 2, 4), "malformed text constant", "", ""},
        {"a wide constant in the last slot", handMadeClass(joined({base, aLong}), 6, 2, 4), "a wide constant takes the last slot", "", ""},
        {"a text longer than the file", handMadeClass(joined({base, {1, 0x7F, 0xFF, 'x'}}), 6, 2, 4), "class file ends early", "", ""},
        {"a class named by a class", handMadeClass(joined({base, classOf(2)}), 6, 5, 4), "class name is no text", "", ""},
        {"a super class named by a number", handMadeClass(joined({base, {3, 0, 0, 0, 1}, classOf(5)}), 7, 2, 6), "class name is no text", "", ""},
    };
    RecordingUi ui;  // the unknown tag is reported as well
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        jClassPtr cls = jImport::loadByteClass(c.file, &error);
        if (!c.error.empty()) {
            EXPECT_EQ(cls, nullptr);
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_NE(cls, nullptr) << error;
        EXPECT_EQ(cls->CPName(), c.name);
        EXPECT_EQ(cls->SuperClassName(), c.super);
        EXPECT_EQ(cls->ConstantPool->Count(), 0);  // nothing made until asked for
        const jConstantpool& pool = cls->importedConstantPool();
        EXPECT_EQ(pool.getItemClassPointerValueStr(2).StrValue, c.name);
        if (!c.super.empty()) EXPECT_EQ(pool.getItemClassPointerValueStr(4).StrValue, c.super);
    }
    // Texts are checked a word at a time: a bad byte at every place of texts around the word size is
    // found, and a plain text is taken as it stands.
    for (size_t length = 1; length <= 20; ++length) {
        for (size_t bad = 0; bad <= length; ++bad) {
            std::string bytes(length, 'a');
            if (bad < length) bytes[bad] = '\x80';
            std::string error;
            jClassPtr cls = jImport::loadByteClass(handMadeClass(joined({base, text(bytes)}), 6, 2, 4), &error);
            EXPECT_EQ(error, bad < length ? "malformed text constant" : "") << length << " " << bad;
            if (bad == length) EXPECT_EQ(cls->importedConstantPool().getItem(5).StrValue, bytes) << length;
        }
    }
}

TEST(ClassImport, interfacesAreResolvedByTheNamesTheFileGivesAndOnesNamedByNoTextAreLeftOut) {
    Project p;
    // Slots 5-8: Runnable's name and class, a number and a class "named" by it.
    const std::vector<uint8_t> pool = joined({text("t/I"), classOf(1), text("java/lang/Object"), classOf(3), text("java/lang/Runnable"), classOf(5),
                                              {3, 0, 0, 0, 1}, classOf(7)});
    std::string error;
    jClassPtr cls = jImport::loadByteClass(handMadeClass(pool, 9, 2, 4, {8, 6}), &error);
    ASSERT_NE(cls, nullptr) << error;
    std::set<std::string> supertypes;
    for (const auto& name : cls->getClassInterfaces().items()) supertypes.insert(*name);
    EXPECT_EQ(supertypes, (std::set<std::string>{"t/I", "java/lang/Object", "java/lang/Runnable"}));
    EXPECT_NE(p.registry->getClassByName("java/lang/Runnable", true, false, false, true), nullptr);
}

TEST(ClassImport, newerConstantTypesAndVersionsUpToTheNewestJdkImport) {
    TempFolder t;
    std::vector<uint8_t> bytes = compiled(t, "P.java", kSample, "t/P.class");
    for (uint8_t major : {uint8_t(61), uint8_t(69)}) {
        bytes[7] = major;
        EXPECT_NE(jImport::loadByteClass(bytes), nullptr) << int(major);
    }
    bytes[7] = 70;
    std::string error;
    EXPECT_EQ(jImport::loadByteClass(bytes, &error), nullptr);
    EXPECT_NE(error.find("version 70"), std::string::npos);

    bytes[7] = 61;
    bytes[10] = 21;  // the tag of the first constant
    RecordingUi ui;
    EXPECT_EQ(jImport::loadByteClass(bytes, &error), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind("ERROR ZANTRO (21-1)\r\nConstantpool: ", 0), 0u);
}

TEST(ClassImport, frameworkClassesAreMarkedAndReadOncePerRun) {
    TempFolder t;
    std::string jar = programDir() + "/Zantro.jar";
    std::vector<uint8_t> bytes = compiled(t, "E.java", "public class E extends VBA.VBEnumClass {}", "E.class", "-cp " + shellQuoted(jar));
    jClassPtr e = jImport::loadByteClass(bytes);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->bEnumClass);

    jClassPtr first;
    {
        Project project;
        first = project.import("VBA/VBArrayInteger");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->SuperClassName(), "VBA/VBArray");
        EXPECT_NE(jImport::instance().frameworkClassCache().byName("VBA/VBArrayInteger"), nullptr);
        EXPECT_NE(project.registry->getClassByName("VBA/VBArray", true, false, false, true), nullptr);
    }
    {
        Project again;
        EXPECT_EQ(again.import("VBA/VBArrayInteger"), first);  // served from the cache, not read again
        EXPECT_EQ(again.import("VBArrayInteger"), first);  // the cache knows simple names too
        EXPECT_EQ(again.import("no/such/Class"), nullptr);
    }
    // A class served from the cache again files its statics with the new registry and still waits to read
    // the rest of its methods: a build reads only the methods it uses.
    {
        Project before;
        ASSERT_NE(before.import("VBA/Strings"), nullptr);
    }
    {
        Project again;
        jClassPtr strings = again.import("VBA/Strings");
        ASSERT_NE(strings, nullptr);
        EXPECT_TRUE(strings->methodsUnread());
        EXPECT_NE(again.registry->getMetPoolByName("InStrRev"), nullptr);
        ASSERT_NE(strings->getMetPoolByHash(platform::hashCode("Len")), nullptr);
        EXPECT_FALSE(strings->methodsUnread());
    }
    // A class path without the framework jar does not get the cached class either.
    pugi::xml_document doc;
    doc.load_string("<Project/>");
    zClassPathHandler bare;
    bare.setBuiltInPaths("", "");
    bare.loadClassPathByXML(&doc);
    auto registry = std::make_shared<jClassRegistry>();
    classfileEnvironment().registry = registry;
    EXPECT_EQ(jImport::instance().addImportClassByName("VBA/VBArrayInteger", false, bare, *registry), nullptr);
    classfileEnvironment().registry.reset();
}

TEST(ClassImport, synchronisingTheClassPathImportsTheImplementsList) {
    Project project;
    EXPECT_TRUE(project.classPath.syncClassPath(*project.registry));
    for (const char* name : {"java/lang/Thread", "java/util/Iterator", "VBA/VBVariant", "VB/Usercontrol", "java/lang/Comparable"})
        EXPECT_NE(project.registry->getClassByName(name, true, false, false, true), nullptr) << name;
    // Classes read on the way (super classes, interfaces) are listed too: the next call reports that.
    project.classPath.syncClassPath(*project.registry);
    EXPECT_FALSE(project.classPath.syncClassPath(*project.registry));

    // A class whose name left the list is forgotten by the next synchronisation.
    EXPECT_TRUE(project.classPath.removeXMLClassByClassName("/java/lang/Thread"));
    EXPECT_TRUE(project.classPath.syncClassPath(*project.registry));
    EXPECT_EQ(project.registry->getImplementedClasses().byName("java/lang/Thread"), nullptr);
    EXPECT_FALSE(project.classPath.syncClassPath(*project.registry));
}

TEST(ClassImport, aRegistryOutlivingItsClassPathImportsNothingMore) {
    auto registry = std::make_shared<jClassRegistry>();
    classfileEnvironment().registry = registry;
    {
        zClassPathHandler classPath;
        classPath.setBuiltInPaths(programDir() + "/Zantro.jar", runtimeJar());
        pugi::xml_document doc;
        doc.load_string("<Project/>");
        classPath.loadClassPathByXML(&doc);
        installClassImporter(*registry, classPath);
        EXPECT_NE(registry->getClassByName("java/util/HashMap", true, true, false, true), nullptr);
    }
    EXPECT_EQ(registry->getClassByName("java/util/TreeMap", true, true, false, true), nullptr);
    classfileEnvironment().registry.reset();
}
