// The command line used as a careless or hostile user would: damaged, crafted and huge inputs. Whatever
// happens, the exit status keeps its promise (0 built and valid, 1 compile errors, 2 bad command line or
// input, 3 output not written), a failure says why, and nothing of the user's is changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ide/tests/shell_run.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::shelltest;

constexpr const char* kMain = "Public Sub main(ByJava args() as String)\nEnd Sub\n";

// The source file of one module or class; lines joined with CR LF.
std::string sourceText(const std::string& name, const std::string& source, const std::string& nameSpace = "") {
  std::string text;
  for (char c : source) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SourceFile><Source><![CDATA[" + text +
         "]]></Source><Param Name=\"(Name)\" Value=\"" + name +
         "\"/><Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"" +
         nameSpace + "\"/><Param Name=\"(Type)\" Value=\"Module\"/></SourceFile>";
}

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
  // Class.forName with initialisation off loads, links and verifies each class without running it.
  fs::path checker = folder.parent_path() / "VerifyAll.java";
  writeFile(checker,
            "public class VerifyAll { public static void main(String[] a) throws Exception {"
            " for (String n : a) Class.forName(n, false, VerifyAll.class.getClassLoader()); } }");
  std::string cp = folder.string() + ":" + std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  int raw = std::system(("java -Xverify:all -cp " + quote(cp) + " " + quote(checker.string()) + classes +
                         " >/dev/null 2>" + quote((folder.parent_path() / "verify.txt").string()))
                            .c_str());
  EXPECT_EQ(raw, 0) << label << ": " << readFile(folder.parent_path() / "verify.txt");
}

struct FailureCase {
  const char* what;
  std::function<std::vector<std::string>(Robustness&)> arrange;  // the arguments of the run
  int status;
  std::vector<const char*> saying;  // texts standard error must hold
};

TEST_F(Robustness, crashesAndHangsBecomeMessages) {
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
         return std::vector<std::string>{"-projectpath=" + t.project("Object", kMain, "java.lang").string(),
                                         "-d=" + (t.dir_ / "out").string()};
       },
       1,
       {"Object.jsrc (line 1)", "java.lang"}},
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
  };
  for (const FailureCase& c : cases) {
    fs::remove_all(dir_ / "src");
    fs::remove_all(dir_ / "out");
    RunResult r = zantro(c.arrange(*this));
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    for (const char* text : c.saying) EXPECT_NE(r.err.find(text), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find("Continue?"), std::string::npos) << c.what << ": " << r.err;
    if (fs::exists(dir_ / "out")) expectClassesVerify(dir_ / "out", c.what);
  }
}

}  // namespace
