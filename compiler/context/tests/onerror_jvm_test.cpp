// Methods assembled here, written through the class writer and judged by the real JVM:
// `java -Xverify:all` must load and run them, `javap -c -v` shows jsr, ret and the exception rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/filewriter.h"
#include "classfile/registry.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"

using namespace zantro;

namespace {

// Hands back the exit code, or -1 when the pipe cannot be opened or the process did not exit
// normally. stderr is merged into out, so a verifier error appears in the failure text, but a JVM
// warning would also break an exact comparison of the output.
int run(const std::string& command, std::string& out) {
    out.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Name() agrees with setName in SetUp and with the class named in the method references. The
// package is empty, so java finds the class directly in dir.
class DemoSource : public jClassSource {
public:
    std::string PackageName() const override { return ""; }
    std::string Name() const override { return "OnErrorDemo"; }
    std::string SuperClass() const override { return ""; }
    std::string SourceFileName() const override { return "OnErrorDemo.jsrc"; }
};

class OnErrorOnTheJvm : public ::testing::Test {
protected:
    void SetUp() override {
        auto& env = classfileEnvironment();
        // env refers to the shared environment, so this assignment drops whatever an earlier test
        // left there; TearDown does the same for later ones.
        env = ClassfileEnvironment();
        registry = std::make_shared<jClassRegistry>();
        env.registry = registry;
        // A minimum JRE of 1.4 fits the code under test: class files of version 51 and up may not
        // contain jsr and ret. Any other property reads as an empty string.
        env.projectProperty = [](std::string_view name) {
            if (name == "JRE (minimum)") return std::string("1.4");
            if (name == "Compile") return std::string("Debug");
            return std::string();
        };
        installCompilationContext();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zantro-context-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        cls = jClass::createNewJClass();
        cls->Owner = std::make_shared<DemoSource>();
        cls->setName("OnErrorDemo");
        registry->addClass(cls, false);
        pool = cls->ConstantPool.get();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        classfileEnvironment() = ClassfileEnvironment();
    }

    jVariablePtr local(jMethod& m, const char* name, JVariableTypes type) {
        auto v = std::make_shared<jVariable>();
        v->setCPName(name);
        v->setVarStruct(makeVarType(type));
        m.addVariable(v);
        return v;
    }

    // A public static method; with errVars its exception variables are the two next locals.
    cSrcHandler& method(const char* name, const char* desc, JVariableTypes result,
                        std::initializer_list<std::pair<const char*, JVariableTypes>> locals, bool errVars) {
        auto m = std::make_shared<jMethod>();
        m->createInstances(cls);
        m->setCPName(name);
        m->setCPDesc(desc);
        m->myAttribute = JPublic;
        m->bStatic = true;
        m->myReturnValue()->setTyp(result);
        // Slots follow the order of these calls, and a static method has no this, so the first
        // entry lands in slot 0. Parameters must therefore come first, in the order of the
        // descriptor.
        for (const auto& [n, t] : locals) local(*m, n, t);
        if (errVars) {
            // In example, p and x take slots 0 and 1, so the return address gets slot 2 and the
            // exception value slot 3. The expected "ret 2" and "astore_3" depend on this order.
            m->handles().myExceptionVarReturnAddress = local(*m, "ErrReturn", JReturnAddress);
            m->handles().myExceptionVar = local(*m, "Err", JString);
        }
        cls->addMethod(m);
        return *contextOf(*m);
    }

    // Emits println(name()) or println(name(arg)). The stream must be pushed before the call,
    // because println expects its receiver below the int. A negative arg means no argument, and
    // bipush limits the others to 127.
    void printInt(cSrcHandler& c, const char* name, const char* desc, int32_t arg = -1) {
        c.addOpCode(GETSTATIC, pool->addItemFieldRef("out", "Ljava/io/PrintStream;", "java/lang/System"), 0, 1);
        if (arg >= 0) c.addOpCode(BIPUSH, arg, 0, 1);
        c.addOpCode(INVOKESTATIC, pool->addItemMethod(name, desc, "OnErrorDemo"), 0, 1);
        c.addOpCode(INVOKEVIRTUAL, pool->addItemMethod("println", "(I)V", "java/io/PrintStream"), 0, 1);
    }

    std::string dir;
    std::shared_ptr<jClassRegistry> registry;
    jClassPtr cls;
    jConstantpool* pool = nullptr;
};

}  // namespace

TEST_F(OnErrorOnTheJvm, resumeNextAndGoToRowsVerifyAndRun) {
    // sink(p): 1 / (p - 1), so sink(1) throws.
    cSrcHandler& sink = method("sink", "(I)V", JVOID, {{"p", JInteger}}, false);
    for (int32_t op : {ICONST_1, ILOAD_0, ICONST_1, ISUB, IDIV, POP, RETURN}) sink.addOpCode(op, 0, 0, 20);

    // The worked example: line 5 x = 1, line 6 sink(x), then the not-exceptable end. x is a parameter so
    // that it holds a value on every path the verifier follows (the translator's prologue does that for
    // locals).
    cSrcHandler& example = method("example", "(II)V", JVOID, {{"p", JInteger}, {"x", JInteger}}, true);
    // The pseudo instruction takes no byte in the finished code: the expected offsets put iconst_1
    // at 0, istore_1 at 1, iload_1 at 2 and the call at 3.
    example.addOpCode(OWNCODE_ONERRNXT, 0, 0, 5);
    example.addOpCode(ICONST_1, 0, 0, 5);
    example.addOpCode(ISTORE_1, 0, 0, 5);
    example.addOpCode(ILOAD_1, 0, 0, 6);
    const int32_t sinkRef = pool->addItemMethod("sink", "(I)V", "OnErrorDemo");
    example.addOpCode(INVOKESTATIC, sinkRef, 0, 6);
    example.setState(SRC_NOLINEANDNOEXCEPTABLE);
    example.addOpCode(OWNCODE_LABEL, 1);
    example.addOpCode(RETURN);
    example.setState(SRC_NORMAL);

    // x = 5 on line 5; line 6 divides by zero and is resumed; the result is still 5.
    cSrcHandler& resume = method("resume", "()I", JInteger, {{"x", JInteger}}, true);
    resume.setState(SRC_NOLINEANDNOEXCEPTABLE);  // prologue: x starts as 0
    resume.addOpCode(ICONST_0);
    resume.addOpCode(ISTORE_0);
    resume.setState(SRC_NORMAL);
    resume.addOpCode(OWNCODE_ONERRNXT, 0, 0, 5);
    for (int32_t op : {ICONST_5, ISTORE_0}) resume.addOpCode(op, 0, 0, 5);
    // The division throws before ISTORE_0 is reached, so x is not overwritten and execution
    // resumes at the ILOAD_0 below.
    for (int32_t op : {ICONST_1, ICONST_0, IDIV, ISTORE_0}) resume.addOpCode(op, 0, 0, 6);
    resume.setState(SRC_NOLINEANDNOEXCEPTABLE);
    resume.addOpCode(ILOAD_0);
    resume.addOpCode(IRETURN);
    resume.setState(SRC_NORMAL);

    // On Error GoTo 9: the division fails and the handler returns 3.
    cSrcHandler& handler = method("handler", "()I", JInteger, {}, true);
    // The 9 is a label number, not an offset; it pairs with the OWNCODE_LABEL 9 further down.
    handler.addOpCode(OWNCODE_ONERRGO, 9, 0, 2);
    // POP never runs, but the verifier also follows the path on which IDIV succeeds, and that path
    // needs its result removed.
    for (int32_t op : {ICONST_1, ICONST_0, IDIV, POP}) handler.addOpCode(op, 0, 0, 3);
    // From here on the code is not covered by the handler, so an exception inside the handler
    // cannot lead back into it. Returning 0 on the normal path makes a missed jump visible, as the
    // handler returns 3.
    handler.setState(SRC_NOTEXCEPTABLE);
    handler.addOpCode(ICONST_0, 0, 0, 4);
    handler.addOpCode(IRETURN, 0, 0, 4);
    handler.addOpCode(OWNCODE_LABEL, 9, 0, 5);
    handler.addOpCode(ICONST_3, 0, 0, 6);
    handler.addOpCode(IRETURN, 0, 0, 6);
    handler.setState(SRC_NORMAL);

    // 130 values on the stack: deeper than the 120 of a method whose depth is not known.
    cSrcHandler& deep = method("deep", "()I", JInteger, {}, false);
    // Each IADD turns two values into one, so 129 of them reduce the 130 ones to the single int
    // 130.
    for (int i = 0; i < 130; ++i) deep.addOpCode(ICONST_1, 0, 0, 7);
    for (int i = 0; i < 129; ++i) deep.addOpCode(IADD, 0, 0, 7);
    deep.addOpCode(IRETURN, 0, 0, 7);

    // A conditional jump over 33000 bytes: lowered to an inverted branch and goto_w.
    cSrcHandler& far = method("far", "(I)I", JInteger, {{"p", JInteger}}, false);
    far.addOpCode(ILOAD_0, 0, 0, 8);
    // Taken when p is 0: far(0) returns 2 from the label, far(1) falls through the NOPs and
    // returns 1. A plain conditional branch has a signed 16-bit offset, at most 32767, so it
    // cannot cross the 33000 bytes.
    far.addOpCode(OWNCODE_IF_GL_0, 1, 0, 8);
    for (int i = 0; i < 33000; ++i) far.addOpCode(NOP, 0, 0, 9);
    for (int32_t op : {ICONST_1, IRETURN}) far.addOpCode(op, 0, 0, 10);
    far.addOpCode(OWNCODE_LABEL, 1, 0, 11);
    for (int32_t op : {ICONST_2, IRETURN}) far.addOpCode(op, 0, 0, 11);

    // A local in slot 280: wide istore, iinc and iload.
    cSrcHandler& wide = method("wide", "()I", JInteger, {}, false);
    // No variable is declared for slot 280, so the frame size is raised by hand to cover it.
    wide.Method->VarCount = 300;
    wide.addOpCode(BIPUSH, 7, 0, 12);
    wide.addOpCode(ISTORE, 280, 0, 12);
    // Both operands need the wide form: the slot is above 255 and the increment above 127. The
    // result is 7 + 200 = 207.
    wide.addOpCode(IINC, 280, 200, 13);
    wide.addOpCode(ILOAD, 280, 0, 14);
    wide.addOpCode(IRETURN, 0, 0, 14);

    cSrcHandler& main = method("main", "([Ljava/lang/String;)V", JVOID, {{"args", JObject}}, false);
    printInt(main, "resume", "()I");
    printInt(main, "handler", "()I");
    printInt(main, "deep", "()I");
    printInt(main, "far", "(I)I", 0);
    printInt(main, "far", "(I)I", 1);
    printInt(main, "wide", "()I");
    // example(1, 1) prints nothing. It calls sink(1), which throws, so an exception that was not
    // resumed would end java with a nonzero exit code.
    main.addOpCode(ICONST_1, 0, 0, 15);
    main.addOpCode(ICONST_1, 0, 0, 15);
    main.addOpCode(INVOKESTATIC, pool->addItemMethod("example", "(II)V", "OnErrorDemo"), 0, 15);
    main.addOpCode(RETURN, 0, 0, 16);

    cFileWriter master;
    ASSERT_TRUE(master.setMode(FW_WRITE_CLASS, dir));
    ASSERT_TRUE(cls->WriteFile(master));

    std::string out;
    // The catch subroutine hands every caught exception to the runtime (VBRuntimeError.caught).
    const std::string classPath = dir + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
    ASSERT_EQ(run("java -Xverify:all -cp " + classPath + " OnErrorDemo", out), 0) << out;
    // One line per printInt call, in the order main makes them: resume, handler, deep, far(0),
    // far(1), wide.
    EXPECT_EQ(out, "5\n3\n130\n2\n1\n207\n");

    ASSERT_EQ(run("javap -c -v -p -cp " + dir + " OnErrorDemo", out), 0) << out;
    const size_t at = out.find("void example(int, int)");
    ASSERT_NE(at, std::string::npos) << out;
    // Cuts out the listing of example alone, since other methods could contain the same offsets.
    // This relies on resume being added right after it.
    const std::string text = out.substr(at, out.find("int resume()") - at);
    for (const char* expected :
         {"stack=2,", "15: jsr           8", "13: ret           2", "8: astore_2", "9: invokestatic", "12: astore_3",
          "18: goto          2", "24: goto          6", "0     2    15   any", "2     6    21   any",
          "line 5: 0", "line 6: 2"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The computed depth of deep must reach the class file, not a fixed default.
    EXPECT_NE(out.find("stack=130"), std::string::npos);
    EXPECT_NE(out.find("goto_w"), std::string::npos);
    EXPECT_NE(out.find("wide"), std::string::npos);
}
