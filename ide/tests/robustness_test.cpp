// The command line used as a careless or hostile user would: damaged, crafted and huge inputs. Whatever
// happens, the exit status keeps its promise (0 built and valid, 1 compile errors, 2 bad command line or
// input, 3 output not written), a failure says why, and nothing of the user's is changed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::shelltest;

constexpr const char* kMain = "Public Sub main(ByJava args() as String)\nEnd Sub\n";

// The source file of one module or class; lines joined with CR LF.
std::string sourceText(const std::string& name, const std::string& source, const std::string& nameSpace = "",
                       const std::string& superClass = "java/lang/Object", const std::string& type = "Module") {
  std::string text;
  for (char c : source) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" + text +
         "]]></Source><Param Name=\"(Name)\" Value=\"" + name +
         "\"/><Param Name=\"(SuperClass)\" Value=\"" + superClass + "\"/><Param Name=\"(NameSpace)\" Value=\"" +
         nameSpace + "\"/><Param Name=\"(Type)\" Value=\"" + type + "\"/></SourceFile>";
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class Robustness;

struct FailureCase {
  const char* what;
  std::function<std::vector<std::string>(Robustness&)> arrange;  // the arguments of the run
  int status;
  std::vector<const char*> saying;  // texts standard error must hold
};

class Robustness : public ::testing::Test {
 public:
  void SetUp() override { dir_ = freshTestFolder("zantro_robust_"); }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // A project p.zan in dir_/src holding one source; `extra` goes into the Project element.
  fs::path project(const std::string& name, const std::string& source, const std::string& nameSpace = "",
                   const std::string& extra = "") {
    fs::path folder = dir_ / "src";
    fs::create_directories(folder);
    writeFile(folder / "p.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><File Name=\"" + name +
                                    ".jsrc\"/>" + extra + "</Project>");
    writeFile(folder / (name + ".jsrc"), sourceText(name, source, nameSpace));
    return folder / "p.zan";
  }

  // The program with a time limit: a build that hangs fails the case instead of the whole test run.
  RunResult zantro(const std::vector<std::string>& args) {
    return runShell("timeout 60 " + zantroCommand(args), dir_);
  }

  // Runs one case in fresh folders; the status and the texts are as the case says, no message is a raw
  // key or asks a question nobody can answer, and none is said twice.
  void runFailureCase(const FailureCase& c) {
    fs::remove_all(dir_ / "src");
    fs::remove_all(dir_ / "out");
    RunResult r = zantro(c.arrange(*this));
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    for (const char* text : c.saying) EXPECT_NE(r.err.find(text), std::string::npos) << c.what << ": " << r.err;
    for (const char* raw : {"ASSEMBLER::", "CLASSFILE::", "GLOBAL::", "Continue?", "Add the missing procedures?",
                            "Remove it from the form?", "\x1b"})
      EXPECT_EQ(r.err.find(raw), std::string::npos) << c.what << ": " << r.err;
    // The project was declared as it loaded and again by the build, and what a declaration says came
    // twice, into the log and onto standard error.
    for (const std::string& said : {r.err, readFile(dir_ / "out" / "build.log")}) {
      std::set<std::string> lines;
      std::istringstream in(said);
      for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(lines.insert(line).second) << c.what << ": said twice: " << line << "\n" << said;
      }
    }
  }

  fs::path dir_;
};

// Every class file under the folder loads on the real JVM with full verification.
void expectClassesVerify(const fs::path& folder, const std::string& label) {
  std::string classes;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".class") continue;
    std::string name = fs::relative(entry.path(), folder).replace_extension().string();
    for (char& c : name) c = c == '/' ? '.' : c;
    classes += " " + quote(name);
  }
  if (classes.empty()) return;
  // Class.forName with initialisation off loads each class without running it; asking for its methods
  // links it, and linking is when the verifier looks at the code.
  fs::path checker = folder.parent_path() / "VerifyAll.java";
  writeFile(checker,
            "public class VerifyAll { public static void main(String[] a) throws Exception {"
            " for (String n : a) Class.forName(n, false, VerifyAll.class.getClassLoader()).getDeclaredMethods(); } }");
  std::string cp = folder.string() + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  int raw = std::system(("java -Xverify:all -cp " + quote(cp) + " " + quote(checker.string()) + classes +
                         " >/dev/null 2>" + quote((folder.parent_path() / "verify.txt").string()))
                            .c_str());
  EXPECT_EQ(raw, 0) << label << ": " << readFile(folder.parent_path() / "verify.txt");
}


// Builds the project into dir/out, checks every class under full verification and runs Main the same way:
// what it printed, or "" (with the failure recorded) when the build failed.
std::string buildAndRunMain(const fs::path& project, const std::string& label) {
  const fs::path dir = project.parent_path().parent_path();
  RunResult built = runShell("timeout 60 " + zantroCommand({"-projectpath=" + project.string(), "-d=" + (dir / "out").string()}), dir);
  EXPECT_EQ(built.status, 0) << label << "\n" << built.err;
  if (built.status != 0) return {};
  expectClassesVerify(dir / "out", label);
  RunResult run = runShell("java -Xverify:all -cp " + quote((dir / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") +
                               " Main",
                           dir);
  EXPECT_EQ(run.err, "") << label;
  return run.out;
}

TEST_F(Robustness, crashesAndHangsBecomeMessages) {
  // A build of a main procedure holding one statement on an object variable o.
  auto objectStatement = [](const std::string& statement) {
    return [=](Robustness& t) {
      const std::string source = "Public Sub main(ByJava args() as String)\nDim o As Object\n" + statement + "\nEnd Sub\n";
      return std::vector<std::string>{"-projectpath=" + t.project("Main", source).string(), "-d=" + (t.dir_ / "out").string()};
    };
  };
  const FailureCase cases[] = {
      {"a source named like the generated class of resources",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Resources", kMain).string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       1,
       {"Resources.jsrc (line 1)", "generated class of resources"}},
      {"a source that is a FIFO",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain);
         fs::remove(p.parent_path() / "Main.jsrc");
         ::mkfifo((p.parent_path() / "Main.jsrc").c_str(), 0600);
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"Main.jsrc", "not a regular file"}},
      {"a source in the class library's package",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Thing", kMain, "java.lang").string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       1,
       {"Thing.jsrc (line 1)", "java.lang"}},
      // Object is the language's type word, also in the class library's package.
      {"a source named Object in the class library's package",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Object", kMain, "java.lang").string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       1,
       {"Object.jsrc (line 1)", "'Object' is a keyword of the language"}},
      {"a project file that is no XML",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain);
         writeFile(p, "<?xml version=\"1.0\"?>\n<Project>\n  <File Name=\"Main.jsrc\"\n</Project>");
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"could not be loaded", "line 4, column 1"}},
      {"a source file that is no XML",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain);
         writeFile(p.parent_path() / "Main.jsrc", "<SourceFile><Source>");
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"Main.jsrc", "line 1, column"}},
      // Each & of the chain compiled the whole join before it: minutes for 100,000 texts.
      {"a join of 100,000 texts",
       [](Robustness& t) {
         std::string chain = "Public Sub main(ByJava args() as String)\nDim s As String\ns = \"a\"";
         for (int i = 0; i < 100000; ++i) chain += " & \"b\"";
         return std::vector<std::string>{"-projectpath=" + t.project("Main", chain + "\nEnd Sub\n").string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       1,
       {"Main.jsrc (line 1)", "too large"}},
      // Each member of a dotted chain was read one call deeper than the one before: the stack overflowed.
      {"a chain of 100,000 members read", objectStatement("o = o" + repeated(".x", 100000)), 1,
       {"Main.jsrc (line 1)", "too large"}},
      {"a chain of 100,000 members called as a statement", objectStatement("o" + repeated(".x()", 100000)), 1,
       {"Main.jsrc (line 1)", "too large"}},
  };
  for (const FailureCase& c : cases) {
    runFailureCase(c);
    if (fs::exists(dir_ / "out")) expectClassesVerify(dir_ / "out", c.what);
  }
}

// A project of classes each derived from the one before. Every level gave each class below it one more
// inherited initialiser set, named one letter longer: 2,000 levels took 12 s and 1.5 GB, 5,000 levels
// more than 20 GB; and the JVM cannot load 200 levels with its default stack. Up to the limit the chain
// builds classes the JVM loads; past it the first class too deep is a compile error.
TEST_F(Robustness, aChainOfBaseClassesBuildsUpToItsLimitAndIsRefusedPastIt) {
  struct Case {
    int classes;  // C0 derives from java/lang/Object, every other one from the one before
    int status;
  };
  const Case cases[] = {{100, 0}, {1000, 1}};
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "chain");
    fs::remove_all(dir_ / "out");
    std::string list = "<File Name=\"Main.jsrc\"/>";
    writeFile(dir_ / "chain" / "Main.jsrc", sourceText("Main", kMain));
    for (int i = 0; i < c.classes; ++i) {
      const std::string name = "C" + std::to_string(i);
      list += "<File Name=\"" + name + ".jsrc\"/>";
      writeFile(dir_ / "chain" / (name + ".jsrc"),
                sourceText(name, "Public Sub f()\nEnd Sub\n", "", i == 0 ? "java/lang/Object" : "C" + std::to_string(i - 1),
                           "Class"));
    }
    writeFile(dir_ / "chain" / "p.zan", "<?xml version=\"1.0\"?><Project>" + list + "</Project>");
    RunResult r = zantro({"-projectpath=" + (dir_ / "chain" / "p.zan").string(), "-d=" + (dir_ / "out").string()});
    ASSERT_EQ(r.status, c.status) << c.classes << " classes\n" << r.err;
    if (c.status == 0) {
      EXPECT_TRUE(fs::exists(dir_ / "out" / "C99.class"));
      expectClassesVerify(dir_ / "out", "a chain of 100 classes");
    } else {
      EXPECT_NE(r.err.find("C100.jsrc (line 1): The class has more than 100 levels of base classes."), std::string::npos)
          << r.err;
      EXPECT_FALSE(fs::exists(dir_ / "out" / "C0.class"));
    }
  }
}

// Command lines a careless script makes: each is refused with its reason, and nothing named is touched.
TEST_F(Robustness, carelessCommandLinesAreRefusedWithTheirReason) {
  const FailureCase cases[] = {
      {"a jar written over a pipe",
       [](Robustness& t) {
         ::mkfifo((t.dir_ / "pipe.jar").c_str(), 0600);
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-jar=" + (t.dir_ / "pipe.jar").string()};
       },
       2,
       {"pipe.jar", "not a file"}},
      {"documentation written over a pipe",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-doc=" + (t.dir_ / "pipe.jar").string()};
       },
       2,
       {"pipe.jar", "not a file"}},
      {"a source listed twice",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain, "", "<File Name=\"Main.jsrc\"/>").string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"Main.jsrc: the project has a source file named \"Main\" already"}},
      // It said the project had a source "MAIN" already: the one it has is "Main".
      {"two sources whose names differ only in case",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain, "", "<File Name=\"MAIN.jsrc\"/>");
         writeFile(p.parent_path() / "MAIN.jsrc", sourceText("MAIN", "Public Sub f()\nEnd Sub\n"));
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"MAIN.jsrc: the project has a source file named \"Main\" already (names that differ only in case"}},
      // Printed raw, the name cleared the terminal the message was to be read on.
      {"a source whose name holds a control character",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain);
         writeFile(p.parent_path() / "Main.jsrc", sourceText("Ma\x1b[2Jin", kMain));
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"name \"Ma\\x1B[2Jin\" is not a valid identifier"}},
      {"a source named by its absolute path",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain, "", "<File Name=\"/etc/hostname\"/>").string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"could not be loaded. => The project names the source file \"/etc/hostname\""}},
      {"a project file given as the framework jar",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain);
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string(),
                                         "-zantroframework=" + p.string()};
       },
       2,
       {"-zantroframework= is no jar file"}},
      {"a folder given as the project",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).parent_path().string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"src' cannot be loaded: it is a folder"}},
      {"a device given as the project",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=/dev/null", "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"'/dev/null' cannot be loaded: it is a device, pipe or socket"}},
      {"a class library that is not there",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-d=" + (t.dir_ / "out").string(), "-javaframework=/no/such/rt.jar"};
       },
       2,
       {"'/no/such/rt.jar' given with -javaframework= cannot be read: No such file or directory"}},
      {"a framework jar that is a folder",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-d=" + (t.dir_ / "out").string(), "-zantroframework=" + t.dir_.string()};
       },
       2,
       {"given with -zantroframework= cannot be read: it is a folder"}},
      // As root the log was made there, /dev/build.log beside the system's nodes.
      {"a build log into the system's folder of devices",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-d=" + (t.dir_ / "out").string(), "-log=/dev/"};
       },
       2,
       {"is the system's folder of devices"}},
      {"a build log beside a device",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-d=" + (t.dir_ / "out").string(), "-log=/dev/full"};
       },
       2,
       {"is the system's folder of devices"}},
      // The system's own link /dev/stdout was replaced by the jar so.
      {"a jar into the system's folder of devices",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-jar=/dev/zantro-robustness-" + std::to_string(::getpid()) + ".jar"};
       },
       2,
       {"is the system's folder of devices"}},
      {"a jar over a link to a pipe",
       [](Robustness& t) {
         ::mkfifo((t.dir_ / "pipe.jar").c_str(), 0600);
         fs::create_symlink(t.dir_ / "pipe.jar", t.dir_ / "link.jar");
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-jar=" + (t.dir_ / "link.jar").string()};
       },
       2,
       {"link.jar' is a device, pipe or socket"}},
      {"a jar option left empty beside an output folder",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-d=" + (t.dir_ / "out").string(), "-jar="};
       },
       2,
       {"'-jar='", "needs a value"}},
      // It said "this build has no IDE", as if no output had been asked for.
      {"an output folder option left empty",
       [](Robustness& t) { return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(), "-d="}; },
       2,
       {"'-d='", "needs a value"}},
      {"an output folder option without its value",
       [](Robustness& t) { return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(), "-d"}; },
       2,
       {"'-d='", "needs a value"}},
      // The last one won: the classes went into one folder of the two without a word.
      {"two output folders",
       [](Robustness& t) {
         return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(),
                                         "-d=" + (t.dir_ / "elsewhere").string(), "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"'-d=' is given more than once with different values"}},
      {"two projects",
       [](Robustness& t) {
         const std::string p = t.project("Main", kMain).string();
         return std::vector<std::string>{"-projectpath=" + p, "-projectpath=" + p + ".old", "-d=" + (t.dir_ / "out").string()};
       },
       2,
       {"'-projectpath=' is given more than once with different values"}},
  };
  for (const FailureCase& c : cases) runFailureCase(c);
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "Main.class"));
  // A source name the project may not hold is said once (it was printed, and then again as the reason).
  for (const char* name : {"/etc/hostname", "../Main.jsrc", ""}) {
    RunResult r = zantro({"-projectpath=" + project("Main", kMain, "", std::string("<File Name=\"") + name + "\"/>").string(),
                          "-d=" + (dir_ / "out").string()});
    EXPECT_EQ(r.status, 2) << name << "\n" << r.err;
    const std::string saying = std::string("The project names the source file \"") + name + "\"";
    const size_t at = r.err.find(saying);
    EXPECT_NE(at, std::string::npos) << name << ": " << r.err;
    if (at != std::string::npos) EXPECT_EQ(r.err.find(saying, at + 1), std::string::npos) << name << ": said twice: " << r.err;
  }
  // A project given as one source file that cannot be loaded: the reason, said once ("Load failed: <path>"
  // came first, without it).
  writeFile(dir_ / "broken.jsrc", "<SourceFile>");
  RunResult single = zantro({"-projectpath=" + (dir_ / "broken.jsrc").string(), "-d=" + (dir_ / "out").string()});
  EXPECT_EQ(single.status, 2) << single.err;
  EXPECT_NE(single.err.find("broken.jsrc' could not be loaded. => " + (dir_ / "broken.jsrc").string() + ": line 1"),
            std::string::npos) << single.err;
  EXPECT_EQ(std::count(single.err.begin(), single.err.end(), '\n'), 1) << single.err;
  // The same value twice is one wish.
  RunResult twice = zantro({"-projectpath=" + project("Main", kMain).string(), "-d=" + (dir_ / "out").string(),
                            "-D=" + (dir_ / "out").string()});
  EXPECT_EQ(twice.status, 0) << twice.err;
  fs::remove_all(dir_ / "out");
  const fs::path device = "/dev/zantro-robustness-" + std::to_string(::getpid()) + ".jar";
  EXPECT_FALSE(fs::exists(device));
  fs::remove(device);
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.jar"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.jar"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Main.class"));
}

// A project file that is a symbolic link to the real one builds the real project.
TEST_F(Robustness, aLinkedProjectFileBuildsTheProjectItLeadsTo) {
  fs::path real = project("Main", kMain);
  fs::create_directories(dir_ / "links");
  fs::create_symlink(real, dir_ / "links" / "p.zan");
  RunResult r = zantro({"-projectpath=" + (dir_ / "links" / "p.zan").string(), "-d=" + (dir_ / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  expectClassesVerify(dir_ / "out", "linked project");
}

// A build told to stop (Ctrl+C, kill, a closed terminal) takes its temporary files and folders with it.
// Only a staged class set whose list is written stays: the next build finishes moving it in.
TEST_F(Robustness, aStoppedBuildLeavesNoTemporaries) {
  fs::path folder = dir_ / "many";
  std::string list;
  for (int i = 0; i < 1500; ++i) {
    const std::string name = "M" + std::to_string(i);
    list += "<File Name=\"" + name + ".jsrc\"/>";
    writeFile(folder / (name + ".jsrc"), sourceText(name, i == 0 ? kMain : "Public Sub f()\nEnd Sub\n"));
  }
  writeFile(folder / "p.zan", "<?xml version=\"1.0\"?><Project>" + list + "</Project>");
  const std::string project = (folder / "p.zan").string();
  struct Case {
    const char* signal;
    const char* output;
  };
  const Case cases[] = {{"TERM", "-d="}, {"INT", "-jar="}, {"HUP", "-exe="}, {"INT", "-d="}};
  for (const Case& c : cases) {
    for (const char* delay : {"0.2", "0.4", "0.6"}) {
      fs::path out = dir_ / "out";
      fs::remove_all(out);
      fs::create_directories(out);
      const std::string target = std::string(c.output) == "-d=" ? out.string() : (out / "program").string();
      // Its own process group with the signals at their defaults (a background job ignores Ctrl+C), so
      // the signal reaches the build as it would from a terminal.
      runShell("setsid env --default-signal=INT " + zantroCommand({"-projectpath=" + project, c.output + target}) +
                   " >/dev/null 2>&1 & sleep " + delay + "; kill -" + c.signal + " -- -$! 2>/dev/null; wait",
               dir_);
      for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".zt", 0) != 0) continue;
        EXPECT_TRUE(fs::exists(entry.path() / ".publish")) << c.signal << " after " << delay << " s: " << name;
      }
    }
  }
}

std::string repeatedDims(int count, const std::string& type) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "Dim v" + std::to_string(i) + " As " + type + "\n";
  return lines;
}

std::string parameters(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? ", ByVal p" : "ByVal p") + std::to_string(i) + " As Double";
  return list;
}

// A build that says 0 must leave classes the JVM loads; everything it cannot make is a compile error with
// the file, the line and words, or a missing input named.
TEST_F(Robustness, neverExitsZeroWithClassesTheJvmRefuses) {
  auto classBuild = [](const std::string& source, const std::string& nameSpace = "", const std::string& extra = "") {
    return [=](Robustness& t) {
      return std::vector<std::string>{"-projectpath=" + t.project("Main", source, nameSpace, extra).string(),
                                      "-d=" + (t.dir_ / "out").string()};
    };
  };
  auto derivedFrom = [](const std::string& superClass) {
    return [=](Robustness& t) {
      fs::path p = t.project("Main", kMain);
      writeFile(p.parent_path() / "Main.jsrc", sourceText("Main", kMain, "", superClass));
      return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
    };
  };
  const std::string head = "Public Sub main(ByJava args() as String)\n";
  const FailureCase cases[] = {
      {"a method of 20,000 statements", classBuild(head + "Dim x As Integer\n" + repeated("x = x + 1\n", 20000) + "End Sub\n"),
       1, {"Main.jsrc (line 1)", "too large"}},
      {"an expression of 100,000 terms",
       classBuild(head + "Dim x As Integer\nx = 1" + repeated(" + 1", 100000) + "\nEnd Sub\n"), 1,
       {"Main.jsrc (line 1)", "too large"}},
      {"more than 255 parameter slots", classBuild(head + "End Sub\nPublic Sub f(" + parameters(128) + ")\nEnd Sub\n"),
       1, {"Main.jsrc (line 3)", "parameters"}},
      {"a text constant over 65,535 bytes",
       classBuild(head + "Dim s As String\ns = \"" + std::string(70000, 'x') + "\"\nEnd Sub\n"), 1,
       {"Main.jsrc (line 3)", "65535"}},
      // The slots of the locals are counted in the instructions that read and write them.
      {"more than 65,535 local slots", classBuild(head + repeatedDims(40000, "Double") + "End Sub\n"), 1,
       {"Main.jsrc (line 1)", "more local variables"}},
      // A nameless procedure was a method with an empty name (a class no JVM loads) built with 0.
      {"a Sub without a name", classBuild(head + "End Sub\nPublic Sub\nEnd Sub\n"), 1,
       {"Main.jsrc (line 3)", "Identifier expected"}},
      {"a Function without a name", classBuild(head + "End Sub\nFunction\nEnd Function\n"), 1,
       {"Main.jsrc (line 3)", "Identifier expected"}},
      {"a Property without a name", classBuild(head + "End Sub\nPublic Property Get\nEnd Property\n"), 1,
       {"Main.jsrc (line 3)", "Identifier expected"}},
      // The record was pushed for its field and left on the stack: a class the verifier refuses.
      {"a record's field assigned nothing",
       classBuild("Type Cell\nx As Integer\nEnd Type\n" + head + "Dim c As Cell\nc.x =\nEnd Sub\n"), 1,
       {"Main.jsrc (line 6)", "An expression expected"}},
      {"a Case without its value",
       classBuild(head + "Select Case 3\nCase 1, 2\nCase\nEnd Select\nEnd Sub\n"), 1,
       {"Main.jsrc (line 4)", "An expression expected"}},
      {"a Mid statement with nothing after =",
       classBuild(head + "Dim s As String\ns = \"ab\"\nMid(s, 1, 1) =\nEnd Sub\n"), 1,
       {"Main.jsrc (line 4)", "An expression expected"}},
      {"a Case range without its upper end",
       classBuild(head + "Select Case 3\nCase 1 To\nEnd Select\nEnd Sub\n"), 1,
       {"Main.jsrc (line 3)", "An expression expected"}},
      {"a constant without its value", classBuild(head + "Const k =\nEnd Sub\n"), 1,
       {"Main.jsrc (line 2)", "An expression expected"}},
      {"a name with a character Java does not take in names",
       classBuild(head + "End Sub\nPublic Sub a\u2027b()\nEnd Sub\n"), 1, {"Main.jsrc (line 3)"}},
      {"a name with a middle dot", classBuild(head + "Dim a\u00b7b As Integer\nEnd Sub\n"), 1, {"Main.jsrc (line 2)"}},
      {"a resource key that is no field name",
       [](Robustness& t) {
         // On the project file's fourth line: the message names that line, not the first.
         fs::path p = t.project("Main", kMain, "", "\n<Resource Name=\"b.txt\" Key=\"good\"/>\n\n"
                                                   "<Resource Name=\"a.txt\" Key=\"a.b\"/>");
         writeFile(p.parent_path() / "Res" / "a.txt", "text");
         writeFile(p.parent_path() / "Res" / "b.txt", "text");
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       1, {"p.zan (line 4)", "'a.b'"}},
      // One object per key in the static initialiser of that class: about 5,400 fit in 64 KB of code.
      {"more resources than the generated class of resources holds",
       [](Robustness& t) {
         std::string keys;
         for (int i = 0; i < 6000; ++i) keys += "<Resource Name=\"a.txt\" Key=\"k" + std::to_string(i) + "\"/>";
         fs::path p = t.project("Main", kMain, "", keys);
         writeFile(p.parent_path() / "Res" / "a.txt", "text");
         return std::vector<std::string>{"-projectpath=" + p.string(), "-jar=" + (t.dir_ / "out" / "x.jar").string()};
       },
       1, {"p.zan (line 1)", "6000 resources"}},
      {"a base class that is final", derivedFrom("java/lang/String"), 1, {"Main.jsrc (line 1)", "is final"}},
      {"a base class of another package that is not public", derivedFrom("java/lang/AbstractStringBuilder"), 1,
       {"Main.jsrc (line 1)", "is not public"}},
      {"a base class whose constructors are all private", derivedFrom("java/util/Collections"), 1,
       {"Main.jsrc (line 1)", "No constructor of 'java/util/Collections'"}},
      {"a class that is its own base class", derivedFrom("Main"), 1, {"Main.jsrc (line 1)", "its own base class"}},
      // The build asked the designer's question whether to remove the object, in a log nobody can answer.
      {"a form object of a type no one knows",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain);
         std::string form = sourceText("Main", kMain, "", "VB/Form", "Form");
         form.insert(form.rfind("</SourceFile>"),
                     "<Object Type=\"VB/NoSuchControl\"><Param Name=\"(Name)\" Value=\"x1\"/></Object>");
         writeFile(p.parent_path() / "Main.jsrc", form);
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       1, {"Main.jsrc (line 1)", "The class of the form object 'x1' was not found"}},
      // The build asked the IDE's question whether to add the procedures, in a log nobody can answer.
      {"a class without a procedure of its interface",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain, "", "<File Name=\"Task.jsrc\"/>");
         writeFile(p.parent_path() / "Task.jsrc",
                   sourceText("Task", "Implements java#lang#Runnable\n", "", "java/lang/Object", "Class"));
         return std::vector<std::string>{"-projectpath=" + p.string(), "-d=" + (t.dir_ / "out").string()};
       },
       1,
       {"Task.jsrc (line 1)", "does not implement every procedure of the interface 'Runnable': it lacks Public Sub run()"}},
      // Each record made its member record anew in its constructor: a stack overflow when one was declared.
      {"a Type that holds itself", classBuild("Type Node\nn As Integer\nchild As Node\nEnd Type\n" + head +
                                              "Dim a As Node\nEnd Sub\n"),
       1, {"Main.jsrc (line 1)", "The Type 'Node' holds itself through its member 'child'"}},
      {"a Type that holds an array of itself with its bounds",
       classBuild("Type Node\nn As Integer\nkids(2) As Node\nEnd Type\n" + head + "Dim a As Node\nEnd Sub\n"), 1,
       {"Main.jsrc (line 1)", "The Type 'Node' holds itself through its member 'kids'"}},
      {"an enumeration named like its module", classBuild("Enum Main\nA\nEnd Enum\n" + std::string(kMain)), 1,
       {"Main.jsrc (line 1)", "'Main' is already taken"}},
      {"two record types of one name", classBuild("Type A\nx As Integer\nEnd Type\nType A\ny As Integer\nEnd Type\n" +
                                                  std::string(kMain)),
       1, {"Main.jsrc (line 4)", "'A' is already taken"}},
      {"a number beyond the range of Double (was read as 0)",
       classBuild(head + "Dim d As Double\nd = 1E400\nEnd Sub\n"), 1, {"Main.jsrc (line 3)", "1E400 is too large"}},
      {"an enumeration value beyond 32 bits (was wrapped)", classBuild("Enum Big\nA = 3000000000\nEnd Enum\n" + std::string(kMain)),
       1, {"Main.jsrc (line 2)", "3000000000 is outside"}},
      {"an enumeration counting past 32 bits", classBuild("Enum Big\nA = 2147483647\nB\nEnd Enum\n" + std::string(kMain)),
       1, {"Main.jsrc (line 3)", "2147483648 is outside"}},
      {"documentation of a project whose declarations do not compile (was written with 0)",
       [](Robustness& t) {
         return std::vector<std::string>{
             "-projectpath=" + t.project("Main", "Public Sub f(ByVal a As NoSuchType)\n", "com.example").string(),
             "-doc=" + (t.dir_ / "out" / "api.xml").string()};
       },
       1, {"Main.jsrc (line 1)", "End Sub is missing"}},
      {"an enumeration named like the generated class of resources",
       classBuild("Enum Resources\nA\nEnd Enum\n" + std::string(kMain)), 1,
       {"Main.jsrc (line 1)", "generated class of resources"}},
      {"a resource whose file is missing", classBuild(kMain, "", "<Resource Name=\"gone.txt\" Key=\"gone\"/>"), 2,
       {"gone.txt", "No such file or directory"}},
      {"a resource that links out of the project",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain, "", "<Resource Name=\"h.txt\" Key=\"host\"/>");
         fs::create_directories(p.parent_path() / "Res");
         fs::create_symlink("/etc/hostname", p.parent_path() / "Res" / "h.txt");
         return std::vector<std::string>{"-projectpath=" + p.string(), "-jar=" + (t.dir_ / "out" / "x.jar").string()};
       },
       2, {"h.txt", "outside the project's folder"}},
      {"a resource that links to itself (was said to lead outside the project's folder)",
       [](Robustness& t) {
         fs::path p = t.project("Main", kMain, "", "<Resource Name=\"loop.txt\" Key=\"loop\"/>");
         fs::create_directories(p.parent_path() / "Res");
         fs::create_symlink("loop.txt", p.parent_path() / "Res" / "loop.txt");
         return std::vector<std::string>{"-projectpath=" + p.string(), "-jar=" + (t.dir_ / "out" / "x.jar").string()};
       },
       2, {"The resource 'loop.txt' cannot be used: ", "loop.txt: Too many levels of symbolic links"}},
  };
  for (const FailureCase& c : cases) {
    runFailureCase(c);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "Main.class")) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "x.jar")) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "api.xml")) << c.what;
  }
}

// Names used without a declaration, with the type suffixes of the dialect: the local is the typed name
// without its suffix. Kept with the suffix, the name was one the JVM refuses in a class file of the
// version the build writes ("Illegal field name").
TEST_F(Robustness, undeclaredNamesWithTypeSuffixesBuildClassesTheJvmLoads) {
  fs::path p = project("Main",
                       "Public Sub main(ByJava args() as String)\n"
                       "x% = 7\nz& = 2147483647\nz& = z& + 1\nFor k# = 1 To 1.5 Step 0.5\nNext\n"
                       "ReDim a%(3)\na%(2) = 5\n"
                       "System.out.println(x% / 2 & \" \" & z & \" \" & k# & \" \" & a(2) & \" \" & n%)\nEnd Sub\n");
  EXPECT_EQ(buildAndRunMain(p, "suffixed names"), "3.5 2147483648 2 5 0\n");
}

// A record whose member is a record declared further down: it was refused with "No constructor of 'B'
// fits" and now runs.
TEST_F(Robustness, aRecordHoldingARecordDeclaredFurtherDownRuns) {
  fs::path p = project("Main",
                       "Type Outer\ninner As Inner\nEnd Type\nType Inner\nv As Integer\nEnd Type\n"
                       "Public Sub main(ByJava args() as String)\nDim o As Outer\no.inner.v = 5\n"
                       "System.out.println(o.inner.v)\nEnd Sub\n");
  EXPECT_EQ(buildAndRunMain(p, "records"), "5\n");
}

// Inputs at the edges of what a class file holds that are still sound programs: each builds with 0 and
// every class loads under full verification.
TEST_F(Robustness, inputsAtTheClassFileLimitsBuildClassesTheJvmLoads) {
  const std::string head = "Public Sub main(ByJava args() as String)\n";
  struct Case {
    const char* what;
    std::string source;
  };
  const Case cases[] = {
      // Local names live only in the debug table, which has no room for them; the program does not need it.
      {"a local variable with a name over 65,535 bytes",
       head + "Dim " + std::string(70000, 'v') + " As Integer\n" + std::string(70000, 'v') + " = 1\nEnd Sub\n"},
      {"a parameter with a name over 65,535 bytes",
       head + "End Sub\nPublic Sub f(ByVal " + std::string(70000, 'p') + " As Integer)\nEnd Sub\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "out");
    RunResult r = zantro({"-projectpath=" + project("Main", c.source).string(), "-d=" + (dir_ / "out").string()});
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "out" / "Main.class")) << c.what;
    expectClassesVerify(dir_ / "out", c.what);
  }
}

// Resources the jar must carry as they are: an empty file (the program finds it by its key's path), and
// one file named by two keys (packed once; a second entry of one name made the build fail).
TEST_F(Robustness, aJarCarriesEmptyResourcesAndFilesNamedByTwoKeys) {
  fs::path p = project("Main", kMain, "",
                       "<Resource Name=\"empty.txt\" Key=\"empty\"/><Resource Name=\"a.txt\" Key=\"first\"/>"
                       "<Resource Name=\"a.txt\" Key=\"second\"/>");
  writeFile(p.parent_path() / "Res" / "empty.txt", "");
  writeFile(p.parent_path() / "Res" / "a.txt", "text");
  fs::path jar = dir_ / "out" / "app.jar";
  RunResult r = zantro({"-projectpath=" + p.string(), "-jar=" + jar.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  RunResult entries = runShell("unzip -Z1 " + quote(jar.string()), dir_);
  EXPECT_EQ(entries.status, 0) << entries.err;
  EXPECT_NE(entries.out.find("res/empty.txt\n"), std::string::npos) << entries.out;
  EXPECT_NE(entries.out.find("res/a.txt\n"), std::string::npos) << entries.out;
  EXPECT_EQ(runShell("unzip -t " + quote(jar.string()), dir_).status, 0);
}

// Built from its own folder as "p.zan": the resources lie in Res beside it as for any other name of the
// project (they were looked for in the current folder, and every build with a resource failed).
TEST_F(Robustness, aProjectNamedWithoutItsFolderFindsItsResources) {
  fs::path p = project("Main", kMain, "", "<Resource Name=\"a.txt\" Key=\"a\"/>");
  writeFile(p.parent_path() / "Res" / "a.txt", "resource text");
  for (const char* output : {"-d=out", "-jar=out/app.jar"}) {
    fs::remove_all(p.parent_path() / "out");
    RunResult r = runShell("cd " + quote(p.parent_path().string()) + " && timeout 60 " +
                               zantroCommand({"-projectpath=p.zan", output}),
                           dir_);
    EXPECT_EQ(r.status, 0) << output << "\n" << r.err;
  }
  EXPECT_EQ(runShell("unzip -p " + quote((p.parent_path() / "out" / "app.jar").string()) + " res/a.txt", dir_).out,
            "resource text");
}

TEST_F(Robustness, aPackageWrittenWithDotsBuildsAWorkingProgramInEveryOutput) {
  fs::path p = project("Main", "Public Sub main(ByJava args() as String)\nSystem.out.println(\"hi\")\nEnd Sub\n",
                       "com.example");
  RunResult classes = zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string()});
  ASSERT_EQ(classes.status, 0) << classes.err;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "com" / "example" / "Main.class"));
  expectClassesVerify(dir_ / "out", "class files");

  fs::path jar = dir_ / "jar" / "app.jar";
  RunResult packed = zantro({"-projectpath=" + p.string(), "-jar=" + jar.string()});
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(runShell("java -Xverify:all -jar " + quote(jar.string()), dir_).out, "hi\n");

  // Written twice: the second replaces the first.
  fs::path doc = dir_ / "doc" / "api.xml";
  for (int round = 0; round < 2; ++round) {
    RunResult documented = zantro({"-projectpath=" + p.string(), "-doc=" + doc.string()});
    ASSERT_EQ(documented.status, 0) << round << ": " << documented.err;
  }
  EXPECT_NE(readFile(doc).find("fulltype=\"com.example.Main\""), std::string::npos) << readFile(doc);
}

// Files in the folder (names only), the build's log aside.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "build.log") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Robustness, neverWritesOverTheBuildsOwnInputs) {
  struct Case {
    const char* what;
    const char* option;
    const char* file;  // in the project's folder
  };
  const Case cases[] = {
      {"a jar over the project file", "-jar=", "p.zan"},
      {"an executable over a source", "-exe=", "Main.jsrc"},
      {"documentation over a source", "-doc=", "Main.jsrc"},
      {"a jar over a resource", "-jar=", "Res/a.txt"},
      {"a build log named after the project file", "-log=", "p.zan"},
      {"a build log named after a source", "-log=", "Main.jsrc"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "src");
    fs::path p = project("Main", kMain, "", "<Resource Name=\"a.txt\" Key=\"a\"/>");
    writeFile(p.parent_path() / "Res" / "a.txt", "resource text");
    fs::path victim = p.parent_path() / c.file;
    const std::string before = readFile(victim);
    std::vector<std::string> args{"-projectpath=" + p.string(), std::string(c.option) + victim.string()};
    if (std::string(c.option) == "-log=") args.push_back("-d=" + (dir_ / "out").string());
    RunResult r = zantro(args);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("is an input of the build"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(readFile(victim), before) << c.what;
  }
  RunResult root = zantro({"-projectpath=" + project("Main", kMain).string(), "-d=/"});
  EXPECT_EQ(root.status, 2) << root.err;
  EXPECT_NE(root.err.find("root folder"), std::string::npos) << root.err;
}

// A jar is written under a temporary name beside it; a jar that cannot be written is named as the user
// gave it, never by that temporary name.
TEST_F(Robustness, aJarThatCannotBeWrittenIsNamedAsGiven) {
  RunResult r = zantro({"-projectpath=" + project("Main", kMain).string(), "-jar=/proc/zantro-test.jar",
                        "-log=" + (dir_ / "logs").string()});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("'/proc/zantro-test.jar'"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(".zt"), std::string::npos) << r.err;
}

// The program's own files are inputs of every build: -exe= over the executable's template replaced it
// with 0, and every later executable was made from the program written there. (A copy of the program
// with its settings file, which makes it use its own folder, so that a failure harms no other test.)
TEST_F(Robustness, neverWritesOverTheProgramsOwnFiles) {
  const fs::path program = dir_ / "program";
  fs::create_directories(program);
  for (const char* name : {"zantro", "Zantro.jar", "Zantro.xml", "TemplateC.app", "TemplateW.app", "Template.icx"}) {
    fs::copy_file(fs::path(ZANTRO_PROGRAM_DIR) / name, program / name);
  }
  fs::copy(fs::path(ZANTRO_PROGRAM_DIR) / "lang", program / "lang", fs::copy_options::recursive);
  struct Case {
    const char* option;
    const char* file;  // in the program's folder
  };
  const Case cases[] = {{"-exe=", "TemplateC.app"}, {"-jar=", "TemplateW.app"}, {"-doc=", "Template.icx"},
                        {"-exe=", "zantro"}, {"-jar=", "Zantro.xml"}};
  const fs::path p = project("Main", kMain);
  for (const Case& c : cases) {
    const fs::path victim = program / c.file;
    const std::string before = readFile(victim);
    RunResult r = runShell("timeout 60 " + quote((program / "zantro").string()) + " " + quote("-projectpath=" + p.string()) +
                               " " + quote(c.option + victim.string()),
                           dir_);
    EXPECT_EQ(r.status, 2) << c.option << c.file << "\n" << r.err;
    EXPECT_NE(r.err.find("is an input of the build"), std::string::npos) << c.option << c.file << ": " << r.err;
    EXPECT_TRUE(readFile(victim) == before) << c.option << c.file << " was replaced";
  }
}

// A Visual Basic project is converted in memory: its own files are the inputs, and a package named like
// one of them replaced it with 0.
TEST_F(Robustness, neverWritesOverTheFilesOfAVisualBasicProject) {
  struct Case {
    const char* option;
    const char* file;  // in the project's folder
  };
  const Case cases[] = {{"-jar=", "helpers.bas"}, {"-exe=", "Counter.cls"}, {"-doc=", "helpers.bas"}, {"-jar=", "Sample.vbp"},
                        {"-log=", "helpers.bas"}};
  for (const Case& c : cases) {
    fs::path folder = dir_ / "vb";
    fs::remove_all(folder);
    writeFile(folder / "Sample.vbp", "Type=Exe\r\nModule=Helpers; helpers.bas\r\nClass=Counter; Counter.cls\r\nName=\"Sample\"\r\n");
    writeFile(folder / "helpers.bas", "Attribute VB_Name = \"Helpers\"\r\nPublic Sub Main()\r\nEnd Sub\r\n");
    writeFile(folder / "Counter.cls", "VERSION 1.0 CLASS\r\nAttribute VB_Name = \"Counter\"\r\nPublic Count As Integer\r\n");
    fs::path victim = folder / c.file;
    const std::string before = readFile(victim);
    std::vector<std::string> args{"-projectpath=" + (folder / "Sample.vbp").string(), std::string(c.option) + victim.string()};
    if (std::string(c.option) == "-log=") args.push_back("-d=" + (folder / "out").string());
    RunResult r = zantro(args);
    EXPECT_EQ(r.status, 2) << c.option << c.file << "\n" << r.err;
    EXPECT_NE(r.err.find("is an input of the build"), std::string::npos) << c.option << c.file << ": " << r.err;
    EXPECT_EQ(readFile(victim), before) << c.option << c.file;
  }
}

// A build into class files writes a class file for every class and the resources under res/. One that
// lay on an input replaced it and the build said it was built: a resource named like a class in the
// output folder, a Visual Basic module whose file bears its class's name built into its own folder, a
// resource named like a source of a project folder called "res". Each is refused and the input stays.
TEST_F(Robustness, aBuildIntoClassFilesNeverWritesOverItsInputs) {
  struct Case {
    const char* what;
    fs::path project;
    fs::path output;
    fs::path victim;
  };
  const fs::path zan = project("Main", kMain, "", "<Resource Name=\"Main.class\" Key=\"m\"/>");
  writeFile(zan.parent_path() / "Res" / "Main.class", "a resource of the user's");
  const fs::path vb = dir_ / "vb";
  writeFile(vb / "P.vbp", "Type=Exe\r\nModule=Module1; Module1.class\r\nStartup=\"Sub Main\"\r\nName=\"P\"\r\n");
  writeFile(vb / "Module1.class", "Attribute VB_Name = \"Module1\"\r\nPublic Sub Main()\r\nEnd Sub\r\n");
  const fs::path res = dir_ / "res";
  writeFile(res / "p.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><File Name=\"Main.jsrc\"/>"
                           "<Resource Name=\"Main.jsrc\" Key=\"s\"/></Project>");
  writeFile(res / "Main.jsrc", sourceText("Main", kMain));
  writeFile(res / "Res" / "Main.jsrc", "a resource named like the source");
  const Case cases[] = {
      {"a class over a resource", zan, zan.parent_path() / "Res", zan.parent_path() / "Res" / "Main.class"},
      {"a class over a Visual Basic module", vb / "P.vbp", vb, vb / "Module1.class"},
      {"a resource over a source", res / "p.zan", dir_, res / "Main.jsrc"},
  };
  for (const Case& c : cases) {
    const std::string before = readFile(c.victim);
    RunResult r = zantro({"-projectpath=" + c.project.string(), "-d=" + c.output.string()});
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("The output '" + c.victim.string() + "' is an input of the build"), std::string::npos)
        << c.what << ": " << r.err;
    EXPECT_EQ(readFile(c.victim), before) << c.what;
  }
  // A resource copied onto its own file (res/ leads to the project's Res folder) stays as it was.
  fs::create_directory_symlink("Res", zan.parent_path() / "res");
  RunResult own = zantro({"-projectpath=" + zan.string(), "-d=" + zan.parent_path().string()});
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(readFile(zan.parent_path() / "Res" / "Main.class"), "a resource of the user's");
}

// A -d folder whose res/ leads to the project's own resource folder holds the resources already: the
// build put a plain copy where the project kept a link to its file, in another folder or the project's
// own. The project's files, links included, stay as they were, and the output still reads the resource.
TEST_F(Robustness, aResourceFolderReachedThroughALinkKeepsTheProjectsLinks) {
  const fs::path zan = project("Main", kMain, "", "<Resource Name=\"data.bin\" Key=\"d\"/>");
  const fs::path src = zan.parent_path();
  writeFile(src / "assets" / "data.bin", "the user's data");
  fs::create_directories(src / "Res");
  fs::create_symlink("../assets/data.bin", src / "Res" / "data.bin");
  fs::create_directories(dir_ / "out");
  fs::create_directory_symlink("../src/Res", dir_ / "out" / "res");
  fs::create_directory_symlink("Res", src / "res");
  for (const fs::path& output : {dir_ / "out", src}) {
    RunResult r = zantro({"-projectpath=" + zan.string(), "-d=" + output.string()});
    EXPECT_EQ(r.status, 0) << output << "\n" << r.err;
    std::error_code noLink;
    EXPECT_EQ(fs::read_symlink(src / "Res" / "data.bin", noLink), "../assets/data.bin") << output;
    EXPECT_EQ(readFile(src / "assets" / "data.bin"), "the user's data") << output;
    EXPECT_EQ(readFile(output / "res" / "data.bin"), "the user's data") << output;
    EXPECT_TRUE(fs::is_regular_file(output / "Main.class")) << output;
  }
}

// A -log= that names a class file or resource of -d made a folder (or the log file) there, and the build
// then failed for it with status 3. It is refused with status 2 and leaves nothing behind: the folders
// the build made for it go again, what was there stays.
TEST_F(Robustness, aBuildLogInThePlaceOfAClassOrResourceIsRefusedAndLeavesNothing) {
  const fs::path p = project("Main", kMain, "", "<Resource Name=\"a.log\" Key=\"a\"/>");
  writeFile(p.parent_path() / "Res" / "a.log", "resource");
  const fs::path out = dir_ / "out";
  struct Case {
    const char* what;
    fs::path log;
    fs::path output;  // the output the log would take the place of
    std::vector<std::string> more;
  };
  const Case cases[] = {
      {"a class file", out / "Main.class", out / "Main.class", {}},
      {"a folder below a class file", out / "Main.class" / "logs" / "", out / "Main.class", {}},
      {"a resource", out / "res" / "a.log", out / "res" / "a.log", {}},
      {"a class file, in processes", out / "Main.class", out / "Main.class", {"-jobs=2"}},
  };
  for (const bool outputThere : {false, true}) {
    for (const Case& c : cases) {
      fs::remove_all(out);
      if (outputThere) writeFile(out / "keep.txt", "the user's");
      std::vector<std::string> args{"-projectpath=" + p.string(), "-d=" + out.string(), "-log=" + c.log.string()};
      args.insert(args.end(), c.more.begin(), c.more.end());
      RunResult r = zantro(args);
      EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
      EXPECT_NE(r.err.find("would take the place of the output '" + c.output.string() + "'"), std::string::npos)
          << c.what << ": " << r.err;
      EXPECT_FALSE(fs::exists(c.output)) << c.what;
      EXPECT_EQ(fs::exists(out), outputThere) << c.what;
      if (outputThere) EXPECT_EQ(readFile(out / "keep.txt"), "the user's") << c.what;
    }
  }
  RunResult built = zantro({"-projectpath=" + p.string(), "-d=" + out.string()});
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_TRUE(fs::is_regular_file(out / "Main.class"));
}

// The build log and an output were one file: -log= naming the jar appended the log to the old jar, and a
// jar named build.log in the log's folder replaced the log. Both are refused and the file stays as it was.
// A -log= name ending in ".log" is the log file itself, made when it is not there (it became a folder).
TEST_F(Robustness, theBuildLogIsNeverAnOutputAndALogFileNamedIsMade) {
  const fs::path p = project("Main", "Public Sub main(ByJava args() as String)\n");
  struct Case {
    const char* what;
    std::vector<std::string> options;
    fs::path victim;
  };
  const Case cases[] = {
      {"a log named like the jar", {"-jar=" + (dir_ / "x.log").string(), "-log=" + (dir_ / "x.log").string()}, dir_ / "x.log"},
      {"a jar named like the log in the log's folder",
       {"-jar=" + (dir_ / "d" / "build.log").string(), "-d=" + (dir_ / "d").string()}, dir_ / "d" / "build.log"},
      {"documentation named like the log in the log's folder",
       {"-doc=" + (dir_ / "logs" / "build.log").string(), "-log=" + (dir_ / "logs").string() + "/"},
       dir_ / "logs" / "build.log"},
  };
  for (const Case& c : cases) {
    writeFile(c.victim, "the user's file");
    std::vector<std::string> args{"-projectpath=" + p.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult r = zantro(args);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("The build log '" + c.victim.string() + "' would be the output"), std::string::npos)
        << c.what << ": " << r.err;
    EXPECT_EQ(readFile(c.victim), "the user's file") << c.what;
  }
  // -log= naming the jar to be: the log's folder was made under the jar's name.
  RunResult folder = zantro({"-projectpath=" + p.string(), "-jar=" + (dir_ / "y.jar").string(), "-log=" + (dir_ / "y.jar").string()});
  EXPECT_EQ(folder.status, 2) << folder.err;
  EXPECT_NE(folder.err.find("would go into a folder made over the output '" + (dir_ / "y.jar").string() + "'"),
            std::string::npos)
      << folder.err;
  EXPECT_FALSE(fs::exists(dir_ / "y.jar"));

  // A log file named that is not there yet is made, with its folder; the next build replaces it.
  const fs::path log = dir_ / "new" / "zantro.log";
  for (int run = 1; run <= 2; ++run) {
    RunResult r = zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string(), "-log=" + log.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_TRUE(fs::is_regular_file(log)) << run << ": " << r.err;
    const std::string written = readFile(log);
    EXPECT_NE(written.find("End Sub"), std::string::npos) << written;
    EXPECT_EQ(written.find("End Sub"), written.rfind("End Sub")) << "the second build appended: " << written;
    EXPECT_FALSE(fs::exists(dir_ / "new" / "build.log"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "build.log"));
  }
}

// A source that is a link is refused unless it leads to a file of the project's folder, each with what the
// link is and where it leads: a link to itself was called "outside the project's folder" (and before that
// "not found").
TEST_F(Robustness, aSourceLinkingOutOfTheProjectIsRefused) {
  writeFile(dir_ / "elsewhere" / "Main.jsrc", sourceText("Main", kMain));
  struct Case {
    fs::path target;  // relative to the source's folder, or absolute
    std::string saying;
  };
  const Case cases[] = {
      {dir_ / "elsewhere" / "Main.jsrc", "Main.jsrc is a link to " +
                                             fs::weakly_canonical(dir_ / "elsewhere" / "Main.jsrc").string() +
                                             ", outside the project's folder"},
      {"Main.jsrc", "Main.jsrc: Too many levels of symbolic links"},
      {"Gone.jsrc", "Main.jsrc: No such file or directory"},
  };
  for (const Case& c : cases) {
    fs::path p = project("Main", kMain);
    fs::remove(p.parent_path() / "Main.jsrc");
    fs::create_symlink(c.target, p.parent_path() / "Main.jsrc");
    RunResult r = zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string()});
    EXPECT_EQ(r.status, 2) << c.saying << "\n" << r.err;
    EXPECT_NE(r.err.find(c.saying), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "Main.class"));
    fs::remove_all(dir_ / "src");
  }
}

// A module of a classic program, written in the Windows-1252 code page, builds with the characters it was
// written with (the text the IDE shows for it): each was a replacement character in the program.
TEST_F(Robustness, aModuleInTheClassicCodePageBuildsWithItsCharacters) {
  const std::string source =
      "Public Sub main(ByJava args() as String)\nSystem.out.println(\"\xE9 \x80 \xEF \x93\x94\")\nEnd Sub\n";
  fs::path p = project("Main", source);
  RunResult built = zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string()});
  ASSERT_EQ(built.status, 0) << built.err;
  RunResult run = runShell("java -Xverify:all -Dfile.encoding=UTF-8 -Dstdout.encoding=UTF-8 -cp " +
                               quote((dir_ / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar") + " Main",
                           dir_);
  EXPECT_EQ(run.out, "\u00e9 \u20ac \u00ef \u201c\u201d\n") << run.err;
}

// A build killed after it staged its classes and wrote their list leaves a temporary folder of a process
// that is gone: the next build into the folder moves the listed classes in and removes what is left.
TEST_F(Robustness, theNextBuildFinishesAKilledPublishingAndClearsStaleTemporaries) {
  fs::path out = dir_ / "out";
  pid_t gone = 0;
  // A process id that is surely free: a child that has exited and been waited for.
  if (pid_t child = ::fork(); child == 0) {
    ::_exit(0);
  } else {
    ::waitpid(child, nullptr, 0);
    gone = child;
  }
  const std::string dead = ".zt" + std::to_string(gone);
  writeFile(out / (dead + "-a1b2c3") / "Extra.class", "staged by the killed build");
  writeFile(out / (dead + "-a1b2c3") / ".publish", "Extra.class\n");
  writeFile(out / (dead + "-d4e5f6") / "Main.class", "staged, but never listed");
  writeFile(out / (dead + "-0a0b0c"), "a half-written jar");
  writeFile(out / ".zt1-zzzzzz", "a temporary file of a process that still runs (init)");
  RunResult r = zantro({"-projectpath=" + project("Main", kMain).string(), "-d=" + out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(out / "Extra.class"), "staged by the killed build");
  EXPECT_EQ(namesIn(out), (std::vector<std::string>{".zt1-zzzzzz", "Extra.class", "Main.class", "Resources.class"}));
}

// Class-path entries that hold no class to read: each is named with its reason and nothing is built (a
// build went on with 0, and a jar went out without the library).
TEST_F(Robustness, aClassPathEntryThatCannotBeReadIsRefused) {
  auto withClassPath = [](const std::string& entry, const std::string& output = "-d=") {
    return [=](Robustness& t) {
      ::mkfifo((t.dir_ / "pipe.jar").c_str(), 0600);
      writeFile(t.dir_ / "notes.txt", "no jar");
      const std::string named = entry[0] == '/' ? entry : (t.dir_ / entry).string();
      fs::path p = t.project("Main", kMain, "", "<ClassPath Name=\"" + named + "\"/>");
      return std::vector<std::string>{"-projectpath=" + p.string(),
                                      output + (t.dir_ / "out" / (output == "-d=" ? "" : "x.jar")).string()};
    };
  };
  const FailureCase cases[] = {
      {"a jar that is not there", withClassPath("/no/such/lib.jar"), 2, {"'/no/such/lib.jar' cannot be used", "No such file"}},
      {"a jar that is a pipe", withClassPath("pipe.jar"), 2, {"pipe.jar' cannot be used", "device, pipe or socket"}},
      {"a jar that is no archive", withClassPath("notes.txt", "-jar="), 2, {"notes.txt' cannot be used", "no jar file"}},
      {"a device", withClassPath("/dev/zero"), 2, {"'/dev/zero' cannot be used"}},
  };
  for (const FailureCase& c : cases) {
    runFailureCase(c);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "Main.class")) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "x.jar")) << c.what;
  }
}

// A class-path folder is walked within bounds: links up to a folder holding it (the root) are not
// followed, the system's folders of processes and devices are not entered, and a folder too large to be
// a class library (the root) is refused with the reason instead of being walked for minutes.
TEST_F(Robustness, aClassPathFolderIsWalkedOnlyWithinItselfAndWithinALimit) {
  fs::path lib = dir_ / "lib";
  writeFile(lib / "com" / "example" / "Helper.class", "not read unless asked for");
  fs::create_directory_symlink("/", lib / "everything");
  fs::create_directory_symlink(dir_, lib / "com" / "up");
  fs::create_directory_symlink(lib / "com", lib / "alias");
  RunResult linked = zantro({"-projectpath=" + project("Main", kMain, "", "<ClassPath Name=\"" + lib.string() + "\"/>").string(),
                             "-d=" + (dir_ / "out").string()});
  EXPECT_EQ(linked.status, 0) << linked.err;
  expectClassesVerify(dir_ / "out", "a class-path folder linking to the root");

  fs::remove_all(dir_ / "out");
  RunResult root = zantro({"-projectpath=" + project("Main", kMain, "", "<ClassPath Name=\"/\"/>").string(),
                           "-d=" + (dir_ / "out").string()});
  // A system with fewer files than the limit builds; any other is refused with the reason.
  if (root.status != 0) {
    EXPECT_EQ(root.status, 2) << root.err;
    EXPECT_NE(root.err.find("The class path entry '/' cannot be used: The folder holds more than"), std::string::npos)
        << root.err;
  }
}

// A package named like a folder (a slash at the end, or a folder that is there) gets one answer from
// every kind of package; documentation said "cannot replace x/: Not a directory".
TEST_F(Robustness, aPackageNamedLikeAFolderIsRefusedAlikeByEveryKind) {
  fs::path p = project("Main", kMain);
  fs::create_directories(dir_ / "folder");
  for (const char* option : {"-jar=", "-exe=", "-doc="}) {
    for (const std::string& name : {std::string("x/"), (dir_ / "folder").string()}) {
      // Started in the test's folder, so that "x/" names a place there.
      RunResult r = runShell("cd " + quote(dir_.string()) + " && timeout 60 " +
                                 zantroCommand({"-projectpath=" + p.string(), option + name}),
                             dir_);
      EXPECT_EQ(r.status, 3) << option << name << "\n" << r.err;
      EXPECT_NE(r.err.find("The output '" + name + "' is no file name."), std::string::npos) << option << name << ": " << r.err;
      EXPECT_EQ(r.err.find("Error: "), std::string::npos) << option << name << ": " << r.err;
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

// Something in the output folder a rename cannot replace: the build fails before the first class moves
// in, and the folder keeps the old set (it took Resources.class from the new one and then stopped).
TEST_F(Robustness, aPublishingThatCannotFinishLeavesTheOldClasses) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& out)> arrange;
    const char* saying;
  };
  const fs::path elsewhere = fs::path("/dev/shm") / dir_.filename();
  struct stat here {}, there {};
  const bool otherDevice = ::stat(dir_.c_str(), &here) == 0 && ::stat("/dev/shm", &there) == 0 && here.st_dev != there.st_dev;
  const Case cases[] = {
      {"a folder named like a class", [](const fs::path& out) { fs::create_directories(out / "com" / "example" / "Main.class"); },
       "a folder of that name is in the way"},
      {"a package folder on another file system",
       [&](const fs::path& out) {
         fs::create_directories(elsewhere);
         fs::create_symlink(elsewhere, out / "com");
       },
       "on another file system"},
  };
  fs::path p = project("Main", kMain, "com.example");
  for (const Case& c : cases) {
    if (!otherDevice && std::string(c.saying) == "on another file system") continue;
    fs::path out = dir_ / "out";
    fs::remove_all(out);
    fs::remove_all(elsewhere);
    writeFile(out / "Resources.class", "old");
    c.arrange(out);
    RunResult r = zantro({"-projectpath=" + p.string(), "-d=" + out.string()});
    EXPECT_EQ(r.status, 3) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(c.saying), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(readFile(out / "Resources.class"), "old") << c.what;
    EXPECT_FALSE(fs::is_regular_file(out / "com" / "example" / "Main.class")) << c.what;
  }
  fs::remove_all(elsewhere);
}

TEST_F(Robustness, outputNamesAsLongAsTheFileSystemAllowsAreWritten) {
  fs::path p = project("Main", "Public Sub main(ByJava args() as String)\nSystem.out.println(\"ok\")\nEnd Sub\n");
  const std::string longName(251, 'n');
  struct Case {
    const char* option;
    std::string name;
  };
  const Case cases[] = {{"-jar=", longName + ".jar"}, {"-exe=", longName}, {"-exe=", "party\xF0\x9F\x8E\x89"}};
  for (const Case& c : cases) {
    fs::path folder = dir_ / "out";
    fs::remove_all(folder);
    fs::path target = folder / c.name;
    RunResult r = zantro({"-projectpath=" + p.string(), std::string(c.option) + target.string()});
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{c.name});
    std::string run = c.option == std::string("-jar=") ? "java -jar " + quote(target.string()) : quote(target.string());
    EXPECT_EQ(runShell("LC_ALL=C " + run, dir_).out, "ok\n") << c.name;
  }
}

TEST_F(Robustness, everyFailureSaysWhyOnStandardErrorEvenWithoutABuildLog) {
  fs::path p = project("Main", "Public Sub main(ByJava args() as String)\n");
  RunResult unlogged = zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string(), "-log=/proc/1/"});
  EXPECT_EQ(unlogged.status, 1) << unlogged.err;
  EXPECT_NE(unlogged.err.find("cannot be written"), std::string::npos) << unlogged.err;
  EXPECT_NE(unlogged.err.find("End Sub"), std::string::npos) << unlogged.err;
  // A log folder that cannot be made is named with the system's reason; the log went into the output
  // folder without a word.
  writeFile(dir_ / "plain", "mine");
  for (const std::string& log : {(dir_ / "plain" / "logs").string(), std::string("/proc/1/logs")}) {
    fs::remove_all(dir_ / "out");
    RunResult r = zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string(), "-log=" + log});
    EXPECT_EQ(r.status, 1) << log << "\n" << r.err;
    EXPECT_NE(r.err.find("The build log '" + log + "/build.log' cannot be written: No"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("End Sub"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "build.log")) << log;
  }
  EXPECT_EQ(readFile(dir_ / "plain"), "mine");

  RunResult tooLong = zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / std::string(300, 'd')).string()});
  EXPECT_EQ(tooLong.status, 3) << tooLong.err;
  EXPECT_NE(tooLong.err.find("File name too long"), std::string::npos) << tooLong.err;

  // A folder of the system where nobody may make files, not even the superuser: the reason follows, said
  // once (an output folder was named twice: by the staging before the bodies and again by the writing).
  struct Case {
    const char* option;
    const char* saying;
  };
  const Case unwritable[] = {
      {"-jar=/proc/1/a.jar", "could not be created. (Cannot write to the folder /proc/1: "},
      {"-exe=/proc/1/a", "The folder beside '/proc/1/a' cannot be written: "},
      {"-d=/proc/1", "The output folder '/proc/1/' cannot be written: "},
  };
  for (const Case& c : unwritable) {
    for (const char* jobs : {"-jobs=1", "-jobs=3"}) {
      RunResult r = zantro({"-projectpath=" + project("Main", kMain).string(), c.option, jobs});
      EXPECT_EQ(r.status, 3) << c.option << "\n" << r.err;
      const size_t at = r.err.find(c.saying);
      ASSERT_NE(at, std::string::npos) << c.option << ": " << r.err;
      EXPECT_GT(r.err.size(), at + std::string(c.saying).size() + 2) << c.option << ": the reason is missing: " << r.err;
      EXPECT_EQ(r.err.find(c.saying, at + 1), std::string::npos) << c.option << " " << jobs << ": said twice: " << r.err;
    }
  }
  // With compile errors the errors are the answer, as when the folder is only written at the end.
  RunResult both = zantro({"-projectpath=" + project("Main", "Public Sub main(ByJava args() as String)\n").string(), "-d=/proc/1"});
  EXPECT_EQ(both.status, 1) << both.err;
  EXPECT_NE(both.err.find("End Sub"), std::string::npos) << both.err;
  EXPECT_EQ(both.err.find("The output folder"), std::string::npos) << both.err;
}

// Past a file-size limit each output fails with the system's reason and takes its temporaries with it
// (the limit's signal ended the build with 153, no word and a temporary left).
TEST_F(Robustness, aFileSizeLimitIsAFailureWithItsReason) {
  fs::path p = project("Main", kMain);
  for (const char* output : {"-d=", "-jar=", "-exe="}) {
    fs::path out = dir_ / "out";
    fs::remove_all(out);
    const std::string target = std::string(output) == "-d=" ? out.string() : (out / "program").string();
    RunResult r = runShell("(ulimit -f 1; exec " + zantroCommand({"-projectpath=" + p.string(), output + target}) + ")", dir_);
    EXPECT_EQ(r.status, 3) << output << "\n" << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << output << ": " << r.err;
    EXPECT_EQ(namesIn(out), std::vector<std::string>{}) << output;
  }
}

// A package refused because it would replace an input writes no build log beside it either: not in the
// program's own folder (-jar= over its framework jar) nor in the project's resource folder, where an old
// log stays as it was. The reason is on standard error. (A copy of the program with its settings file, so
// that a failure leaves nothing in the program folder of the other tests.)
TEST_F(Robustness, aRefusedPackageWritesNoBuildLogWhereItWasRefused) {
  const fs::path program = dir_ / "program";
  fs::create_directories(program);
  for (const char* name : {"zantro", "Zantro.jar", "Zantro.xml", "TemplateC.app", "TemplateW.app", "Template.icx"}) {
    fs::copy_file(fs::path(ZANTRO_PROGRAM_DIR) / name, program / name);
  }
  fs::copy(fs::path(ZANTRO_PROGRAM_DIR) / "lang", program / "lang", fs::copy_options::recursive);
  const fs::path p = project("Main", kMain, "", "<Resource Name=\"a.txt\" Key=\"a\"/>");
  const fs::path resources = p.parent_path() / "Res";
  writeFile(resources / "a.txt", "resource text");
  struct Case {
    const char* option;
    fs::path victim;
    bool oldLog;  // a log of an earlier build lies beside it
  };
  const Case cases[] = {{"-jar=", program / "Zantro.jar", false},
                        {"-exe=", program / "Zantro.jar", false},
                        {"-jar=", resources / "a.txt", false},
                        {"-doc=", resources / "a.txt", true}};
  for (const Case& c : cases) {
    const fs::path log = c.victim.parent_path() / "build.log";
    fs::remove(log);
    if (c.oldLog) writeFile(log, "an earlier build's log");
    const std::string before = readFile(c.victim);
    RunResult r = runShell("timeout 60 " + quote((program / "zantro").string()) + " " + quote("-projectpath=" + p.string()) +
                               " " + quote(c.option + c.victim.string()),
                           dir_);
    EXPECT_EQ(r.status, 2) << c.option << c.victim << "\n" << r.err;
    EXPECT_NE(r.err.find("is an input of the build"), std::string::npos) << c.option << c.victim << ": " << r.err;
    EXPECT_TRUE(readFile(c.victim) == before) << c.option << c.victim;
    if (c.oldLog) {
      EXPECT_EQ(readFile(log), "an earlier build's log") << c.option << c.victim;
    } else {
      EXPECT_FALSE(fs::exists(log)) << c.option << c.victim << "\n" << readFile(log);
    }
  }
  // A log asked for elsewhere is written: it is not where the output was refused.
  RunResult elsewhere = runShell("timeout 60 " + quote((program / "zantro").string()) + " " +
                                     quote("-projectpath=" + p.string()) + " " +
                                     quote("-jar=" + (resources / "a.txt").string()) + " " +
                                     quote("-log=" + (dir_ / "logs").string()),
                                 dir_);
  EXPECT_EQ(elsewhere.status, 2) << elsewhere.err;
  EXPECT_NE(readFile(dir_ / "logs" / "build.log").find("is an input of the build"), std::string::npos) << elsewhere.err;
}

// On a full disk (a file-size limit of nothing stands for it: the system makes the file and takes none of
// its bytes) a package fails and leaves no empty build log beside it.
TEST_F(Robustness, aPackageThatFailsOnAFullDiskLeavesNoEmptyBuildLog) {
  const fs::path p = project("Main", kMain);
  for (const char* option : {"-jar=", "-exe=", "-doc="}) {
    const fs::path out = dir_ / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    // (Its standard error, a file under the same limit, takes none of the reason either: the reason on
    // standard error is shown under a limit of one block above.)
    RunResult r = runShell("(ulimit -f 0; trap '' XFSZ; exec " +
                               zantroCommand({"-projectpath=" + p.string(), option + (out / "program").string()}) + ")",
                           dir_);
    EXPECT_EQ(r.status, 3) << option;
    EXPECT_FALSE(fs::exists(out / "build.log")) << option;
  }
}

// Under a limit of address space far above what a build needs (ulimit -v): a heap that reserved room
// for its growth at once ran out of memory even for one module, with status 70.
TEST_F(Robustness, aBuildUnderAMemoryLimitBuilds) {
  fs::path p = project("Main", kMain);
  for (const char* output : {"-d=", "-jar="}) {
    fs::path out = dir_ / "out";
    fs::remove_all(out);
    const std::string target = std::string(output) == "-d=" ? out.string() : (out / "program.jar").string();
    RunResult r = runShell("(ulimit -v 150000; exec " + zantroCommand({"-projectpath=" + p.string(), output + target}) + ")", dir_);
    EXPECT_EQ(r.status, 0) << output << "\n" << r.err;
    if (std::string(output) == "-d=") expectClassesVerify(out, "class files built under a memory limit");
    else EXPECT_EQ(runShell("unzip -t " + quote(target), dir_).status, 0);
  }
}

// A NUL byte ends what an XML document can be: the project or source file is refused at its place, and a
// file of zeros as large as a disk (a sparse file, a copy gone wrong) is not read whole first: one of
// 4 GB took 40 s and 6 GB of memory, and under a limit of memory the build died without a word.
TEST_F(Robustness, aNulByteEndsAProjectOrSourceFileAtItsPlace) {
  struct Case {
    const char* what;
    const char* file;       // in dir_/src
    bool huge;              // the file becomes 4 GB of zeros; else a NUL follows the second line's "End"
    const char* saying;
  };
  const Case cases[] = {
      {"a project file of zeros", "p.zan", true, "could not be loaded. => line 1, column 1: a NUL byte"},
      {"a source file of zeros", "Main.jsrc", true, "Main.jsrc: line 1, column 1: a NUL byte"},
      {"a NUL in a source", "Main.jsrc", false, "Main.jsrc: line 2, column 4: a NUL byte"},
  };
  for (const Case& c : cases) {
    const fs::path p = project("Main", kMain);
    const fs::path file = p.parent_path() / c.file;
    if (c.huge) {
      writeFile(file, "");
      fs::resize_file(file, std::uintmax_t{4} << 30);
    } else {
      std::string text = readFile(file);
      text.insert(text.find("End Sub") + 3, 1, '\0');
      writeFile(file, text);
    }
    RunResult r = runShell("(ulimit -v 400000; exec timeout 60 " +
                               zantroCommand({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string()}) + ")",
                           dir_);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(c.saying), std::string::npos) << c.what << ": " << r.err;
    fs::remove_all(dir_ / "src");
  }
}

// Two builds into one folder at once: each prints its own lines, never the other's.
TEST_F(Robustness, concurrentBuildsIntoOneFolderPrintOnlyTheirOwnLines) {
  const char* names[] = {"Alpha", "Beta"};
  std::string command;
  for (const char* name : names) {
    fs::path folder = dir_ / name;
    writeFile(folder / "p.zan", std::string("<?xml version=\"1.0\"?><Project><File Name=\"") + name +
                                    ".jsrc\"/></Project>");
    writeFile(folder / (std::string(name) + ".jsrc"),
              sourceText(name, "Option Explicit\nPublic Sub main(ByJava args() as String)\nDim x As Integer\nx = undefined" +
                                   std::string(name) + "\nEnd Sub\n"));
    command += zantroCommand({"-projectpath=" + (folder / "p.zan").string(), "-d=" + (dir_ / "out").string()}) +
               " 2>" + quote((dir_ / (std::string(name) + ".err")).string()) + " & ";
  }
  runShell(command + "wait", dir_);
  for (const char* name : names) {
    const std::string err = readFile(dir_ / (std::string(name) + ".err"));
    const char* other = name == names[0] ? names[1] : names[0];
    EXPECT_NE(err.find(std::string(name) + ".jsrc"), std::string::npos) << err;
    EXPECT_EQ(err.find(std::string(other) + ".jsrc"), std::string::npos) << err;
  }
}

// A build started in the background, its standard error in a file: its process and, once it has ended,
// its exit status.
class BackgroundBuild {
 public:
  BackgroundBuild(const std::vector<std::string>& args, const fs::path& errors) {
    const std::string command =
        "exec " + zantroCommand(args) + " >/dev/null 2>" + quote(errors.string()) + " </dev/null";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~BackgroundBuild() {
    if (ended()) return;
    ::kill(pid_, SIGKILL);
    wait();
  }
  BackgroundBuild(const BackgroundBuild&) = delete;
  BackgroundBuild& operator=(const BackgroundBuild&) = delete;
  pid_t pid() const { return pid_; }
  bool ended() { return take(WNOHANG); }
  int wait() {
    take(0);
    return status_;
  }

 private:
  bool take(int options) {
    int raw = 0;
    if (!done_ && ::waitpid(pid_, &raw, options) == pid_) {
      done_ = true;
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return done_;
  }
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = -1;
};

// Waits until the condition holds (checked every millisecond) or a generous time has passed; whether it
// holds. The time is only a safety net for a build that hangs: the waiting is for what the test reads.
bool waitUntil(const std::function<bool()>& holds) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    ::usleep(1000);
  }
  return true;
}

// Two versions of one project built into one folder at the same time moved their classes in at the same
// time, and the folder held classes of both. A build holds its class folder until it has ended: another
// waits, says so, and the folder holds one whole build.
TEST_F(Robustness, buildsIntoOneFolderTakeTurnsAndLeaveOneWholeBuild) {
  constexpr int kClasses = 150;
  const std::string versions[] = {"A", "B"};
  for (const std::string& v : versions) {
    std::string list;
    for (int i = 0; i < kClasses; ++i) {
      const std::string name = "M" + std::to_string(i);
      list += "<File Name=\"" + name + ".jsrc\"/>";
      writeFile(dir_ / v / (name + ".jsrc"),
                sourceText(name, std::string(i == 0 ? kMain : "") + "Public Function Which() As String\nWhich = \"version" +
                                     v + "\"\nEnd Function\n"));
    }
    writeFile(dir_ / v / "p.zan", "<?xml version=\"1.0\"?><Project>" + list + "</Project>");
  }
  const fs::path out = dir_ / "out";
  auto args = [&](const std::string& v) {
    return std::vector<std::string>{"-projectpath=" + (dir_ / v / "p.zan").string(), "-d=" + out.string()};
  };
  // "A" or "B" when every class of the folder is of that version, else how many are of each.
  auto versionInFolder = [&] {
    int counts[2] = {0, 0};
    for (int i = 0; i < kClasses; ++i) {
      const std::string bytes = readFile(out / ("M" + std::to_string(i) + ".class"));
      for (int v = 0; v < 2; ++v) counts[v] += bytes.find("version" + versions[v]) != std::string::npos;
    }
    for (int v = 0; v < 2; ++v) {
      if (counts[v] == kClasses && counts[1 - v] == 0) return versions[v];
    }
    return "A " + std::to_string(counts[0]) + ", B " + std::to_string(counts[1]) + " of " + std::to_string(kClasses);
  };
  for (int round = 1; round <= 4; ++round) {
    BackgroundBuild a(args("A"), dir_ / "a.err");
    BackgroundBuild b(args("B"), dir_ / "b.err");
    EXPECT_EQ(a.wait(), 0) << readFile(dir_ / "a.err");
    EXPECT_EQ(b.wait(), 0) << readFile(dir_ / "b.err");
    const std::string held = versionInFolder();
    EXPECT_TRUE(held == "A" || held == "B") << "round " << round << ": " << held;
  }

  // A build stopped while it holds the folder (the lock every build takes, asked for without waiting):
  // the next one says it waits and does, and only then builds, so the folder ends with the later build.
  fs::remove_all(out);
  BackgroundBuild a(args("A"), dir_ / "held-a.err");
  auto heldByAnother = [&] {
    const int fd = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
  };
  ASSERT_TRUE(waitUntil([&] { return heldByAnother() || a.ended(); }));
  ASSERT_FALSE(a.ended()) << "the build never held its output folder\n" << readFile(dir_ / "held-a.err");
  ::kill(a.pid(), SIGSTOP);
  BackgroundBuild b(args("B"), dir_ / "held-b.err");
  const std::string waits = "Another build is writing into '" + out.string() + "'; this one waits";
  EXPECT_TRUE(waitUntil([&] { return readFile(dir_ / "held-b.err").find(waits) != std::string::npos || b.ended(); }));
  EXPECT_FALSE(b.ended()) << readFile(dir_ / "held-b.err");
  ::kill(a.pid(), SIGCONT);
  EXPECT_EQ(a.wait(), 0) << readFile(dir_ / "held-a.err");
  EXPECT_EQ(b.wait(), 0) << readFile(dir_ / "held-b.err");
  EXPECT_NE(readFile(dir_ / "held-b.err").find(waits), std::string::npos) << readFile(dir_ / "held-b.err");
  EXPECT_EQ(versionInFolder(), "B");
  for (const std::string& name : namesIn(out)) EXPECT_NE(name.rfind(".zt", 0), 0u) << name;
}

// A folder its user may write but not read cannot be opened, and so cannot be locked: the build went on
// without the lock, and eight builds of two versions into such a folder all ended well and left classes of
// both. A lock that cannot be taken is never counted as taken: the build is refused with the reason (the
// folder could be held by no build) and writes no class there. Run as a user the folder's mode binds.
TEST_F(Robustness, aBuildIntoAFolderItCannotLockIsRefusedWithTheReason) {
  const fs::path p = project("Main", kMain);
  const fs::path out = dir_ / "out";
  const fs::path home = dir_ / "home";
  fs::create_directories(out);
  fs::create_directories(home);
  std::string asUser;
  if (::geteuid() == 0) {
    // The user nobody, owning the folder and a home of its own (its class library cache goes there).
    ASSERT_EQ(std::system("command -v setpriv >/dev/null 2>&1"), 0) << "setpriv is missing";
    for (const fs::path& folder : {out, home}) ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=" + quote(home.string()) + " ";
  }
  fs::permissions(out, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                           fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
  RunResult r = runShell("timeout 60 " + asUser + zantroCommand({"-projectpath=" + p.string(), "-d=" + out.string()}), dir_);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("The output folder '" + out.string() + "' cannot be held against other builds: it cannot be "
                       "opened (Permission denied)"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(out / "Main.class")) << r.err;
  // Nor a build log: the refused build writes nothing there.
  EXPECT_FALSE(fs::exists(out / "build.log")) << r.err;
}

TEST_F(Robustness, theClassLibraryCacheWithoutAHomeIsPrivateToTheUser) {
  fs::path p = project("Main", kMain);
  fs::path shared = dir_ / "tmp" / ("zantro-cache-" + std::to_string(::getuid()));
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all);
  const std::string env = "env -u HOME -u XDG_CACHE_HOME TMPDIR=" + quote((dir_ / "tmp").string()) + " ";
  const std::string args = " -projectpath=" + quote(p.string()) + " -d=" + quote((dir_ / "out").string());
  RunResult open = runShell(env + zantroCommand({}) + args, dir_);
  EXPECT_EQ(open.status, 2) << open.err;
  EXPECT_NE(open.err.find("not a private folder"), std::string::npos) << open.err;

  fs::remove_all(shared);
  RunResult own = runShell(env + zantroCommand({}) + args, dir_);
  EXPECT_EQ(own.status, 0) << own.err;
  if (fs::exists(shared)) EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all, fs::perms::owner_all);
}


// Under Option Explicit a name that nothing declares is named with its file and line wherever it stands: in
// a constant or field of the module it said "Unexpected statement.".
TEST_F(Robustness, anUndeclaredNameUnderOptionExplicitIsNamedWhereverItStands) {
  auto build = [](const std::string& source) {
    return [=](Robustness& t) {
      return std::vector<std::string>{"-projectpath=" + t.project("Main", "Option Explicit\n" + source).string(),
                                      "-d=" + (t.dir_ / "out").string()};
    };
  };
  const std::string sub = "Public Sub main(ByJava args() as String)\n";
  const FailureCase cases[] = {
      {"a module constant", build("Const X = Y + 1\n" + sub + "End Sub\n"), 1,
       {"Main.jsrc (line 2): The variable 'Y' is not declared."}},
      {"a public constant of a list", build("Public Const X = 1, Z = Q\n" + sub + "End Sub\n"), 1,
       {"Main.jsrc (line 2): The variable 'Q' is not declared."}},
      {"a field's first value", build("Private X As Integer = Y\n" + sub + "End Sub\n"), 1,
       {"Main.jsrc (line 2): The variable 'Y' is not declared."}},
      {"a local constant", build(sub + "Const X = 2 * Y\nEnd Sub\n"), 1,
       {"Main.jsrc (line 3): The variable 'Y' is not declared."}},
      {"an assignment", build(sub + "Dim x As Integer\nx = Y\nEnd Sub\n"), 1,
       {"Main.jsrc (line 4): The variable 'Y' is not declared."}},
      {"a new array", build(sub + "ReDim b(5)\nEnd Sub\n"), 1, {"Main.jsrc (line 3): The array 'b' is not declared"}},
  };
  for (const FailureCase& c : cases) runFailureCase(c);
}


// A relative class-path entry of the project file lies in the project's folder, wherever the build is
// started from: the build read it from the current folder (a folder entry was "not there", a folder of
// that name in the current folder was read instead) while the check of inputs looked in the project's.
TEST_F(Robustness, aRelativeClassPathEntryLiesInTheProjectsFolderWhereverTheBuildStarts) {
  auto library = [&](const fs::path& folder, int factor) {
    writeFile(dir_ / "Helper.java", "package com.ex; public class Helper { public static int twice(int x) { return " +
                                        std::to_string(factor) + " * x; } }");
    ASSERT_EQ(runShell("javac -d " + quote(folder.string()) + " " + quote((dir_ / "Helper.java").string()), dir_).status, 0);
  };
  library(dir_ / "src" / "lib", 2);
  ASSERT_EQ(runShell("cd " + quote((dir_ / "src" / "lib").string()) + " && jar cf ../helper.jar com", dir_).status, 0);
  fs::create_directories(dir_ / "src" / "jars");
  fs::rename(dir_ / "src" / "helper.jar", dir_ / "src" / "jars" / "helper.jar");
  library(dir_ / "elsewhere" / "lib", 3);  // a folder of the same name where the build starts: not the project's
  const std::string source = "Import com#ex#Helper\nPublic Sub main(ByJava args() as String)\nSystem.out.println(Helper.twice(21))\nEnd Sub\n";
  for (const char* entry : {"lib", "jars/helper.jar", "./lib/"}) {
    fs::path p = project("Main", source, "", std::string("<ClassPath Name=\"") + entry + "\"/>");
    fs::remove_all(dir_ / "out");
    RunResult built = runShell("cd " + quote((dir_ / "elsewhere").string()) + " && " +
                                   zantroCommand({"-projectpath=../src/p.zan", "-d=" + (dir_ / "out").string()}),
                               dir_);
    ASSERT_EQ(built.status, 0) << entry << "\n" << built.err;
    RunResult run = runShell("java -Xverify:all -cp " +
                                 quote((dir_ / "out").string() + ":" + (dir_ / "src" / "lib").string() + ":" +
                                       ZANTRO_PROGRAM_DIR + "/Zantro.jar") + " Main",
                             dir_);
    EXPECT_EQ(run.out, "42\n") << entry << "\n" << run.err;
    if (std::string(entry) != "jars/helper.jar") continue;
    // The same rule names it as an input: a jar written over it is refused.
    RunResult over = runShell("cd " + quote((dir_ / "elsewhere").string()) + " && " +
                                  zantroCommand({"-projectpath=../src/p.zan", "-jar=../src/jars/helper.jar"}),
                              dir_);
    EXPECT_EQ(over.status, 2) << over.err;
    EXPECT_NE(over.err.find("is an input of the build"), std::string::npos) << over.err;
  }
}


// An executable that cannot be written after its jar was (the disk full, a size limit) leaves the jar
// beside it and says where, or leaves nothing when a file of the user's has that name: it stayed in a
// hidden folder nobody was told about.
TEST_F(Robustness, aFailedExecutableLeavesItsJarOnlyWhereTheUserIsToldAndTheUsersFilesAlone) {
  // (Without the references packed: the framework would make the jar larger than the limit too.)
  fs::path p = project("Main", kMain, "", "<Param Name=\"Package\" Value=\"Nothing\"/>");
  fs::path out = dir_ / "out";
  for (bool taken : {false, true}) {
    fs::remove_all(out);
    if (taken) writeFile(out / "program.jar", "the user's own file");
    // The template alone is larger than the limit; the jar of one module is far smaller.
    RunResult r = runShell("(ulimit -f 100; exec " +
                               zantroCommand({"-projectpath=" + p.string(), "-exe=" + (out / "program").string()}) + ")",
                           dir_);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(namesIn(out), std::vector<std::string>{"program.jar"}) << taken;
    if (taken) {
      EXPECT_EQ(readFile(out / "program.jar"), "the user's own file");
      EXPECT_EQ(r.err.find("kept"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find("The jar is kept as '" + (out / "program.jar").string() + "'."), std::string::npos) << r.err;
      EXPECT_EQ(runShell("unzip -t " + quote((out / "program.jar").string()), dir_).status, 0);
    }
  }
}


// A package of one of the runtime's modules (not only "java"): the JVM looks for its classes in that
// module, so the program built with 0 and its main class was never found. The JDK's modules beyond Java
// SE's ("sun.misc" of jdk.unsupported, "jdk.jfr") are loaded too, though the build reads none of their
// classes. Names beside them still build.
TEST_F(Robustness, aPackageOfTheClassLibraryIsRefusedAndItsNeighboursRun) {
  for (const char* package : {"javax.swing", "org.w3c.dom", "sun.awt", "sun.misc", "jdk.jfr", "com.sun.net.httpserver"}) {
    RunResult r = zantro({"-projectpath=" + project("Main", kMain, package).string(), "-d=" + (dir_ / "out").string()});
    EXPECT_EQ(r.status, 1) << package << "\n" << r.err;
    EXPECT_NE(r.err.find(std::string("Main.jsrc (line 1): The package '") + package + "' belongs to the Java class library"),
              std::string::npos) << r.err;
  }
  const std::string printing = "Public Sub main(ByJava args() as String)\nSystem.out.println(\"ran\")\nEnd Sub\n";
  for (const char* package : {"Javax.Swing", "javax.swing.mine", "org.xml", "com.sun.mine", "jdk"}) {
    fs::remove_all(dir_ / "out");
    const fs::path p = project("Main", printing, package);
    RunResult built = zantro({"-projectpath=" + p.string(), "-jar=" + (dir_ / "out" / "x.jar").string()});
    ASSERT_EQ(built.status, 0) << package << "\n" << built.err;
    RunResult run = runShell("java -Xverify:all -jar " + quote((dir_ / "out" / "x.jar").string()), dir_);
    EXPECT_EQ(run.out, "ran\n") << package << "\n" << run.err;
  }
}


// A referenced library packed into the jar may hold a class named like one of the project's (a "Main"
// of its own): the jar failed with 3 ("duplicate entry Main.class"); the project's class hides it, as it
// does on the class path.
TEST_F(Robustness, aPackedLibraryHoldingAClassOfTheProjectsNameLeavesTheProjectsClass) {
  writeFile(dir_ / "lib" / "Main.java", "public class Main { public static void main(String[] a) { System.out.println(\"library\"); } }");
  ASSERT_EQ(runShell("cd " + quote((dir_ / "lib").string()) + " && javac Main.java && jar cf ../lib.jar Main.class", dir_).status, 0);
  const std::string printing = "Public Sub main(ByJava args() as String)\nSystem.out.println(\"project\")\nEnd Sub\n";
  fs::path p = project("Main", printing, "",
                       "<Param Name=\"Package\" Value=\"References\"/><ClassPath Name=\"" + (dir_ / "lib.jar").string() + "\"/>");
  RunResult built = zantro({"-projectpath=" + p.string(), "-jar=" + (dir_ / "out" / "x.jar").string()});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(runShell("unzip -t " + quote((dir_ / "out" / "x.jar").string()), dir_).status, 0);
  RunResult run = runShell("java -Xverify:all -jar " + quote((dir_ / "out" / "x.jar").string()), dir_);
  EXPECT_EQ(run.out, "project\n") << run.err;
}


// Frames within frames: each level of a form's objects was read one call deeper, and 20,000 levels
// crashed the build (SIGSEGV). Forms up to the limit still build classes the JVM loads.
TEST_F(Robustness, formObjectsNestedPastTheirLimitAreACompileError) {
  auto nestedFrames = [&](int levels) {
    fs::path p = project("Main", kMain);
    std::string form = sourceText("Main", kMain, "", "VB/Form", "Form");
    std::string objects;
    for (int i = 0; i < levels; ++i)
      objects += "<Object Type=\"VB/Frame\"><Param Name=\"(Name)\" Value=\"F" + std::to_string(i) + "\"/>";
    objects += repeated("</Object>", levels);
    form.insert(form.rfind("</SourceFile>"), objects);
    writeFile(p.parent_path() / "Main.jsrc", form);
    fs::remove_all(dir_ / "out");
    return zantro({"-projectpath=" + p.string(), "-d=" + (dir_ / "out").string()});
  };
  RunResult deepest = nestedFrames(100);
  EXPECT_EQ(deepest.status, 0) << deepest.err;
  expectClassesVerify(dir_ / "out", "a form of 100 levels of frames");
  for (int levels : {101, 20000}) {
    RunResult r = nestedFrames(levels);
    EXPECT_EQ(r.status, 1) << levels << "\n" << r.err;
    EXPECT_NE(r.err.find("Main.jsrc (line 1): The form object 'F100' lies inside more than 100 levels of containers."),
              std::string::npos) << r.err;
  }
}


// A jar given for the class library or the framework that is some other jar: every source failed on its
// first line with 1 ("The base class 'java/lang/Object' was not found"), as if the sources were wrong.
TEST_F(Robustness, aClassLibraryOrFrameworkThatIsSomeOtherJarIsRefused) {
  auto withOption = [](const std::string& option, bool ownJar) {
    return [=](Robustness& t) {
      writeFile(t.dir_ / "notes" / "a.txt", "no classes");
      runShell("cd " + quote((t.dir_ / "notes").string()) + " && jar cf ../other.jar a.txt", t.dir_);
      const std::string jar = ownJar ? (t.dir_ / "other.jar").string() : std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
      return std::vector<std::string>{"-projectpath=" + t.project("Main", kMain).string(), "-d=" + (t.dir_ / "out").string(),
                                      option + jar};
    };
  };
  const FailureCase cases[] = {
      {"the framework as the class library", withOption("-javaframework=", false), 2,
       {"Zantro.jar' cannot be used: it holds no java/lang/Object.class; it is no Java class library."}},
      {"a jar of text as the class library", withOption("-javaframework=", true), 2, {"it is no Java class library."}},
      {"a jar of text as the framework", withOption("-zantroframework=", true), 2,
       {"other.jar' cannot be used: it holds no VBA/VBVariant.class; it is no Zantro framework."}},
  };
  for (const FailureCase& c : cases) {
    runFailureCase(c);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "Main.class")) << c.what;
  }
}

}  // namespace
