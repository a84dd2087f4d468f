// The automation service used as a careless or hostile client would, each session on a bus of its own
// (dbus-run-session or a private dbus-daemon): every output the command line refuses is refused here with
// the same words and leaves the files as they were, a failed build leaves the service ready for the next,
// the log is the user's own, the service ends with its bus, and a call starts it on demand.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/tests/client_session.h"
#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::automationtest;

using namespace zantro::shelltest;

// With a local variable: a build that compiled the same body twice would find it declared twice.
constexpr const char* kMain =
    "Public Sub main(ByJava args() as String)\r\n   Dim s As String\r\n   s = \"hi\"\r\n   System.out.println(s)\r\n"
    "End Sub\r\n";

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The text of a gdbus reply holding one string: ('text',) or ("text with 'quotes'",).
std::string replyText(const std::string& reply) {
  if (reply.size() < 5 || reply.front() != '(' || reply.substr(reply.size() - 2) != ",)") return reply;
  const std::string quoted = reply.substr(1, reply.size() - 3);
  std::string text;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
    text += quoted[i];
  }
  return text;
}

// One call of a client session: its name in the transcript, the method (of the compiler's interface, or
// named in full) and its arguments. A call without a name is a line of the client's shell instead (its
// method).
struct Call {
  std::string name;
  std::string method;
  std::vector<std::string> args;
};

class AutomationService : public ::testing::Test {
 public:
  void SetUp() override {
    if (!haveBusTools(true)) GTEST_SKIP() << "dbus-run-session, dbus-daemon or gdbus is missing";
    dir_ = freshTestFolder("zantro_automation_");
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // The project p.zan in dir_/src: one module and one resource.
  fs::path project() {
    const fs::path folder = dir_ / "src";
    writeFile(folder / "p.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Param Name=\"(Name)\" Value=\"P\"/>"
                                "<Param Name=\"Startup\" Value=\"Console\"/><File Name=\"Main.jsrc\"/>"
                                "<Resource Name=\"a.txt\" Key=\"a\"/></Project>\n");
    writeFile(folder / "Main.jsrc",
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[") + kMain +
                  "]]></Source><Param Name=\"(Name)\" Value=\"Main\"/><Param Name=\"(SuperClass)\" "
                  "Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"\"/><Param Name=\"(Type)\" "
                  "Value=\"Module\"/><Param Name=\"(Access)\" Value=\"Public\"/></SourceFile>\n");
    writeFile(folder / "Res" / "a.txt", "resource text");
    return folder / "p.zan";
  }

  // The shell lines that make a client: the environment of a user whose home is dir_/home, and the
  // client's functions (call, waitForName).
  std::string clientPrelude() const {
    return "set -u\n"
           "export HOME=" + quote((dir_ / "home").string()) + " TMPDIR=" + quote((dir_ / "tmp").string()) + "\n"
           "unset XDG_STATE_HOME XDG_RUNTIME_DIR XDG_DATA_HOME\n" +
           clientFunctions();
  }

  std::string callLines(const std::vector<Call>& calls) const {
    std::string lines;
    for (const Call& c : calls) {
      if (c.name.empty()) {
        lines += c.method + "\n";
        continue;
      }
      const bool ownInterface = c.method.find('.') == std::string::npos;
      lines += (ownInterface ? "call " : "callAny ") + quote(c.name) + " " + quote(c.method);
      for (const std::string& a : c.args) lines += " " + quote(a);
      lines += "\n";
    }
    return lines;
  }

  // Starts `server` (with its arguments) on a bus of its own, makes the calls, ends it with exitZantro
  // and reports how it ended after "== server".
  std::string session(const fs::path& server, const std::string& serverArgs, const std::vector<Call>& calls) {
    writeFile(dir_ / "client.sh",
              clientPrelude() + startServerLines(server, serverArgs, dir_ / "server.err") + callLines(calls) + endServerLines());
    RunResult r = runShell(onOwnBus(dir_ / "client.sh"), dir_);
    return r.out + "\n--- client errors ---\n" + r.err + "\n--- server errors ---\n" + readFile(dir_ / "server.err");
  }

  fs::path dir_;
};

// What a file is, to see that nothing was written over it: its kind and its bytes.
std::string stateOf(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (fs::is_regular_file(status)) return "file:" + readFile(path);
  return "kind " + std::to_string(static_cast<int>(status.type()));
}

// One hostile output: the command line's option, the automation call, the words both must say, and the
// file that must stay as it was.
struct HostileRow {
  const char* what;
  std::string option;
  Call call;
  std::string saying;
  fs::path victim;
};

// The rows run against a copy of the program (with its settings file, so that it uses its own folder):
// a row that failed would replace a file of the copy, not of the build.
TEST_F(AutomationService, refusesEveryOutputTheCommandLineRefusesWithItsWordsAndLeavesTheFiles) {
  const fs::path program = dir_ / "program";
  fs::copy(ZANTRO_PROGRAM_DIR, program, fs::copy_options::recursive);
  const fs::path p = project();
  const std::string src = p.parent_path().string();
  ::mkfifo((dir_ / "pipe.jar").c_str(), 0600);
  writeFile(dir_ / "plain.txt", "a file, not a folder");

  const std::string input = "' is an input of the build";
  const std::vector<HostileRow> rows = {
      {"a jar over the project file", "-jar=" + p.string(), {"projectFile", "compileToPackagePath", {p.string()}},
       "The output '" + p.string() + "' is an input of the build ('" + p.string() + "')", p},
      {"an executable over a source", "-exe=" + src + "/Main.jsrc", {"source", "compile", {src + "/Main.jsrc", "2", "true"}},
       "The output '" + src + "/Main.jsrc" + input, p.parent_path() / "Main.jsrc"},
      {"documentation over a resource", "-doc=" + src + "/Res/a.txt",
       {"resource", "compileToDocumentationExt", {src + "/Res/a.txt"}}, "The output '" + src + "/Res/a.txt" + input,
       p.parent_path() / "Res" / "a.txt"},
      {"a jar over the system's null device", "-jar=/dev/null", {"devNull", "compileToPackagePath", {"/dev/null"}},
       "'/dev/' is the system's folder of devices", "/dev/null"},
      {"a jar over a pipe", "-jar=" + (dir_ / "pipe.jar").string(),
       {"pipe", "compileToPackagePath", {(dir_ / "pipe.jar").string()}},
       "The output '" + (dir_ / "pipe.jar").string() + "' is a device, pipe or socket", dir_ / "pipe.jar"},
      {"class files into the root folder", "-d=/", {"root", "compile", {"/", "0", "true"}},
       "The root folder '/' cannot be the output folder", "/Main.class"},
      {"class files into the system's folder of devices", "-d=/dev", {"dev", "compile", {"/dev", "0", "true"}},
       "'/dev' is the system's folder of devices", "/dev/Main.class"},
      {"class files into a folder that is a file", "-d=" + (dir_ / "plain.txt").string(),
       {"folderIsAFile", "compile", {(dir_ / "plain.txt").string(), "0", "true"}},
       "Output folder '" + (dir_ / "plain.txt").string() + "' cannot be made!", dir_ / "plain.txt"},
      {"a jar over the program's framework", "-jar=" + (program / "Zantro.jar").string(),
       {"framework", "compileToPackagePath", {(program / "Zantro.jar").string()}},
       "The output '" + (program / "Zantro.jar").string() + input, program / "Zantro.jar"},
      {"an executable over the console template", "-exe=" + (program / "TemplateC.app").string(),
       {"template", "compile", {(program / "TemplateC.app").string(), "2", "true"}},
       "The output '" + (program / "TemplateC.app").string() + input, program / "TemplateC.app"},
      {"a jar over the service's own program", "-jar=" + (program / "zantro-automation").string(),
       {"service", "compileToPackagePath", {(program / "zantro-automation").string()}},
       "The output '" + (program / "zantro-automation").string() + input, program / "zantro-automation"},
  };
  std::vector<std::string> before;
  for (const HostileRow& row : rows) before.push_back(stateOf(row.victim));

  std::vector<Call> calls = {{"load", "loadProjectExt", {p.string()}}};
  for (const HostileRow& row : rows) {
    calls.push_back(row.call);
    calls.push_back({row.call.name + "Error", "getLastError", {}});
  }
  // A good build after them all: the refusals left the service ready.
  calls.push_back({"good", "compileToPackagePath", {(dir_ / "out" / "p.jar").string()}});
  const std::string transcript = session(program / "zantro-automation", "-log=" + quote((dir_ / "automation.log").string()), calls);
  ASSERT_EQ(answerOf(transcript, "load"), "(true,)") << transcript;

  for (size_t i = 0; i < rows.size(); ++i) {
    const HostileRow& row = rows[i];
    RunResult cl = runShell("timeout 60 " + quote((program / "zantro").string()) + " " +
                                quote("-projectpath=" + p.string()) + " " + quote(row.option),
                            dir_);
    const std::string error = replyText(answerOf(transcript, row.call.name + "Error"));
    EXPECT_TRUE(cl.status == 2 || cl.status == 3) << row.what << ": " << cl.status << "\n" << cl.err;
    EXPECT_EQ(answerOf(transcript, row.call.name), "(false,)") << row.what << "\n" << transcript;
    EXPECT_EQ(error.rfind(row.saying, 0), 0u) << row.what << ": " << error;
    // The same words on both roads (the command line writes its early refusals after "Zantro: ").
    EXPECT_NE(lower(cl.err).find(lower(error)), std::string::npos) << row.what << "\ncommand line: " << cl.err
                                                                    << "\nautomation: " << error;
    EXPECT_EQ(stateOf(row.victim), before[i]) << row.what;
  }
  EXPECT_EQ(answerOf(transcript, "good"), "(true,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "server"), "exit 0") << transcript;
  EXPECT_FALSE(fs::exists("/Main.class"));
  EXPECT_FALSE(fs::exists("/dev/Main.class"));
  EXPECT_TRUE(fs::exists(program / "zantro"));
}

// A converted Visual Basic 6 project has no files of its own: its sources were made from the files its
// conversion read. The service wrote a jar over the form, an executable over the project file and the
// documentation over the module, and answered true; both roads refuse each with the same words.
TEST_F(AutomationService, refusesOutputsOverTheFilesOfAConvertedVisualBasicProject) {
  const fs::path folder = dir_ / "vb";
  writeFile(folder / "Project1.vbp", "Type=Exe\r\nForm=Form1.frm\r\nModule=Module1; Module1.bas\r\n"
                                     "Startup=\"Form1\"\r\nName=\"Project1\"\r\n");
  writeFile(folder / "Form1.frm", "VERSION 5.00\r\nBegin VB.Form Form1\r\n   ClientHeight = 1500\r\n"
                                  "   ClientWidth = 2400\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n");
  writeFile(folder / "Module1.bas", "Attribute VB_Name = \"Module1\"\r\nPublic Sub Work()\r\nEnd Sub\r\n");
  const std::string vbp = (folder / "Project1.vbp").string();
  struct Row {
    const char* what;
    std::string option;
    Call call;
    fs::path victim;
  };
  const std::vector<Row> rows = {
      {"a jar over the form", "-jar=" + (folder / "Form1.frm").string(),
       {"form", "compile", {(folder / "Form1.frm").string(), "1", "true"}}, folder / "Form1.frm"},
      {"an executable over the project file", "-exe=" + vbp, {"project", "compile", {vbp, "2", "true"}},
       folder / "Project1.vbp"},
      {"documentation over the module", "-doc=" + (folder / "Module1.bas").string(),
       {"module", "compileToDocumentationExt", {(folder / "Module1.bas").string()}}, folder / "Module1.bas"},
  };
  std::vector<std::string> before;
  std::vector<Call> calls = {{"load", "loadProjectExt", {vbp}}, {"loaded", "getProject", {}}};
  for (const Row& row : rows) {
    before.push_back(stateOf(row.victim));
    calls.push_back(row.call);
    calls.push_back({row.call.name + "Error", "getLastError", {}});
  }
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  ASSERT_EQ(answerOf(transcript, "load"), "(true,)") << transcript;
  // The project is the one it was converted from.
  EXPECT_EQ(answerOf(transcript, "loaded"), "('" + vbp + "',)") << transcript;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const std::string output = row.call.args.front();
    const std::string error = replyText(answerOf(transcript, row.call.name + "Error"));
    EXPECT_EQ(answerOf(transcript, row.call.name), "(false,)") << row.what << "\n" << transcript;
    EXPECT_EQ(error.rfind("The output '" + output + "' is an input of the build", 0), 0u) << row.what << ": " << error;
    RunResult cl = runShell("timeout 60 " + zantroCommand({"-projectpath=" + vbp, row.option}), dir_);
    EXPECT_EQ(cl.status, 2) << row.what << "\n" << cl.err;
    EXPECT_NE(cl.err.find(error), std::string::npos) << row.what << "\ncommand line: " << cl.err << "\nautomation: " << error;
    EXPECT_EQ(stateOf(row.victim), before[i]) << row.what;
  }
}

// A project reached through a link to a pipe is no file to load: the service said it did not exist. Both
// roads now say what it is, in the same words.
TEST_F(AutomationService, aProjectLinkedToAPipeIsNoRegularFileOnEitherRoad) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe.zan").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "pipe.zan", dir_ / "link.zan");
  const std::string link = (dir_ / "link.zan").string();
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()),
                                         {{"load", "loadProjectExt", {link}}, {"loadError", "getLastError", {}}});
  EXPECT_EQ(answerOf(transcript, "load"), "(false,)") << transcript;
  const std::string error = replyText(answerOf(transcript, "loadError"));
  EXPECT_EQ(error, "The project '" + link + "' cannot be loaded: it is a device, pipe or socket, not a regular file.")
      << transcript;
  RunResult cl = runShell("timeout 60 " + zantroCommand({"-projectpath=" + link, "-d=" + (dir_ / "out").string()}), dir_);
  EXPECT_EQ(cl.status, 2) << cl.err;
  EXPECT_NE(cl.err.find(error), std::string::npos) << "command line: " << cl.err << "\nautomation: " << error;
}

// An input the command line cannot build from (here a resource whose file is gone) is refused on the
// automation road too, with the same words, for class files and packages alike.
TEST_F(AutomationService, refusesTheInputsTheCommandLineRefusesWithItsWords) {
  const fs::path p = project();
  fs::remove(p.parent_path() / "Res" / "a.txt");
  const std::vector<Call> calls = {
      {"load", "loadProjectExt", {p.string()}},
      {"classes", "compile", {(dir_ / "classes").string(), "0", "true"}}, {"classesError", "getLastError", {}},
      {"jar", "compileToPackagePath", {(dir_ / "p.jar").string()}}, {"jarError", "getLastError", {}},
  };
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  ASSERT_EQ(answerOf(transcript, "load"), "(true,)") << transcript;
  RunResult cl = runShell("timeout 60 " + zantroCommand({"-projectpath=" + p.string(), "-jar=" + (dir_ / "cl.jar").string()}), dir_);
  EXPECT_EQ(cl.status, 2) << cl.err;
  for (const char* name : {"classes", "jar"}) {
    EXPECT_EQ(answerOf(transcript, name), "(false,)") << name << "\n" << transcript;
    const std::string error = replyText(answerOf(transcript, std::string(name) + "Error"));
    EXPECT_EQ(error.rfind("The resource 'a.txt' cannot be used: ", 0), 0u) << name << ": " << error;
    EXPECT_NE(cl.err.find(error), std::string::npos) << "command line: " << cl.err << "\nautomation: " << error;
  }
  EXPECT_FALSE(fs::exists(dir_ / "classes" / "Main.class"));
  EXPECT_FALSE(fs::exists(dir_ / "p.jar"));
}

// A project that lists a source file that is missing was loaded and built (both answered true, with no
// error), where the command line refuses it. Without a person to ask whether to go on without the file,
// the load is refused in the command line's words, and no project is left loaded.
TEST_F(AutomationService, aProjectListingAMissingSourceFileIsRefusedInTheCommandLinesWords) {
  const fs::path p = project();
  std::string text = readFile(p);
  text.replace(text.find("<File Name=\"Main.jsrc\"/>"), 0, "<File Name=\"Gone.jsrc\"/>");
  writeFile(p, text);
  const std::vector<Call> calls = {
      {"load", "loadProjectExt", {p.string()}}, {"loadError", "getLastError", {}},
      {"project", "getProject", {}},
      {"classes", "compile", {(dir_ / "classes").string(), "0", "true"}},
  };
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  const std::string words = "The project '" + p.string() + "' lists 2 source files, but only 1 could be read";
  EXPECT_EQ(answerOf(transcript, "load"), "(false,)") << transcript;
  EXPECT_EQ(replyText(answerOf(transcript, "loadError")).rfind(words, 0), 0u) << transcript;
  EXPECT_EQ(answerOf(transcript, "project"), "('',)") << transcript;
  EXPECT_EQ(answerOf(transcript, "classes"), "(false,)") << transcript;
  EXPECT_FALSE(fs::exists(dir_ / "classes" / "Main.class"));
  RunResult cl = runShell("timeout 60 " + zantroCommand({"-projectpath=" + p.string(), "-d=" + (dir_ / "cl").string()}), dir_);
  EXPECT_EQ(cl.status, 2) << cl.err;
  EXPECT_NE(cl.err.find(words), std::string::npos) << cl.err;
}

// A class folder that another build is writing into (held as every build holds it: a lock on the folder)
// is that build's until it ends: the service answers at once that it is taken, and builds once it is free.
// compileToPackagePath into a folder of class files (a name ending in ".class") built into the held folder
// and answered true: every road claims its output in the same step.
TEST_F(AutomationService, aClassFolderAnotherBuildHoldsIsRefusedOnEveryRoadUntilItIsFree) {
  const fs::path p = project();
  const fs::path out = dir_ / "classes.class";
  fs::create_directories(out);
  const std::vector<Call> roads = {
      {"compile", "compile", {out.string(), "0", "true"}},
      {"package", "compileToPackagePath", {out.string()}},
  };
  std::vector<Call> calls = {{"load", "loadProjectExt", {p.string()}},
                             {"", "exec 9<" + quote(out.string()) + " && flock 9", {}}};
  for (const Call& road : roads) {
    calls.push_back({road.name + "Held", road.method, road.args});
    calls.push_back({road.name + "HeldError", "getLastError", {}});
  }
  calls.push_back({"", "exec 9<&-", {}});
  for (const Call& road : roads) calls.push_back({road.name + "Free", road.method, road.args});
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  EXPECT_EQ(answerOf(transcript, "load"), "(true,)") << transcript;
  for (const Call& road : roads) {
    EXPECT_EQ(answerOf(transcript, road.name + "Held"), "(false,)") << road.name << "\n" << transcript;
    EXPECT_EQ(replyText(answerOf(transcript, road.name + "HeldError")),
              "Another build is writing into '" + out.string() + "'; build again when it has ended.")
        << road.name << "\n" << transcript;
    EXPECT_EQ(answerOf(transcript, road.name + "Free"), "(true,)") << road.name << "\n" << transcript;
  }
  EXPECT_TRUE(fs::is_regular_file(out / "Main.class"));
}

// The service's working folder is not the caller's: a relative path would be taken in the wrong place.
TEST_F(AutomationService, refusesRelativePathsWithAClearError) {
  const fs::path p = project();
  const std::vector<Call> calls = {
      {"loadRelative", "loadProjectExt", {"src/p.zan"}}, {"loadRelativeError", "getLastError", {}},
      {"load", "loadProjectExt", {p.string()}},
      {"jarRelative", "compileToPackagePath", {"out/p.jar"}}, {"jarRelativeError", "getLastError", {}},
      {"classesRelative", "compile", {"classes", "0", "true"}}, {"classesRelativeError", "getLastError", {}},
      {"docRelative", "compileToDocumentationExt", {"p.xml"}}, {"docRelativeError", "getLastError", {}},
  };
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  EXPECT_EQ(answerOf(transcript, "load"), "(true,)") << transcript;
  for (const char* name : {"loadRelative", "jarRelative", "classesRelative", "docRelative"}) {
    EXPECT_EQ(answerOf(transcript, name), "(false,)") << name << "\n" << transcript;
    EXPECT_NE(replyText(answerOf(transcript, std::string(name) + "Error")).find("is relative"), std::string::npos)
        << name << "\n" << transcript;
  }
  EXPECT_EQ(answerOf(transcript, "server"), "exit 0") << transcript;
}

// Builds whose output could not be written (a jar whose folder is a file) crashed the third build.
TEST_F(AutomationService, aFailedBuildLeavesTheServiceReadyForTheNext) {
  const fs::path p = project();
  writeFile(dir_ / "plain.txt", "a file, not a folder");
  const std::string unwritable = (dir_ / "plain.txt" / "p.jar").string();
  const std::vector<Call> calls = {
      {"load", "loadProjectExt", {p.string()}},
      {"first", "compileToPackagePath", {unwritable}},
      {"second", "compileToPackagePath", {unwritable}},
      {"third", "compileToPackagePath", {unwritable}},
      {"classes", "compile", {(dir_ / "classes").string(), "0", "true"}},
      {"jar", "compileToPackagePath", {(dir_ / "p.jar").string()}},
  };
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  for (const char* name : {"first", "second", "third"}) EXPECT_EQ(answerOf(transcript, name), "(false,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "classes"), "(true,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "jar"), "(true,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "server"), "exit 0") << transcript;
  const std::string framework = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  RunResult run = runShell("java -Xverify:all -cp " + quote((dir_ / "p.jar").string() + ":" + framework) + " Main", dir_);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "hi\n");
}

// After a good build, a build whose output could not be written (a folder where a class file goes, a jar
// path that is a folder) made the next build of the unchanged project fail with "The variable 's' is
// already declared": it compiled the bodies of the failed build a second time.
TEST_F(AutomationService, aBuildWhoseOutputWasNotWrittenLeavesNothingTheNextBuildReads) {
  const fs::path p = project();
  fs::create_directories(dir_ / "blocked" / "Main.class");
  fs::create_directories(dir_ / "folder.jar");
  const std::vector<Call> calls = {
      {"load", "loadProjectExt", {p.string()}},
      {"first", "compile", {(dir_ / "first").string(), "0", "true"}},
      {"blocked", "compile", {(dir_ / "blocked").string(), "0", "true"}},
      {"classes", "compile", {(dir_ / "classes").string(), "0", "true"}},
      {"classesError", "getLastError", {}},
      {"folderJar", "compileToPackagePath", {(dir_ / "folder.jar").string()}},
      {"jar", "compileToPackagePath", {(dir_ / "p.jar").string()}},
      {"jarError", "getLastError", {}},
  };
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  EXPECT_EQ(answerOf(transcript, "first"), "(true,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "blocked"), "(false,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "folderJar"), "(false,)") << transcript;
  for (const char* name : {"classes", "jar"}) {
    EXPECT_EQ(answerOf(transcript, name), "(true,)") << name << "\n" << transcript;
    EXPECT_EQ(answerOf(transcript, std::string(name) + "Error"), "('',)") << name << "\n" << transcript;
  }
  const std::string framework = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  for (const fs::path& output : {dir_ / "classes", dir_ / "p.jar"}) {
    RunResult run = runShell("java -Xverify:all -cp " + quote(output.string() + ":" + framework) + " Main", dir_);
    EXPECT_EQ(run.out, "hi\n") << output << "\n" << run.err;
  }
}

// A failed load left its half-made project behind: getProject named it, builds answered true with a jar
// holding no program, the log showed raw message keys, and the documentation was "<zantro/>". Now each
// later call answers as with no project loaded, until a load succeeds.
TEST_F(AutomationService, aFailedLoadLeavesNoProjectLoaded) {
  const fs::path good = project();
  // Without a text the file is not there; a relative path is named as it is.
  struct Broken {
    const char* what;
    const char* file;
    const char* text;
    bool relative = false;
  };
  const Broken broken[] = {
      {"a project group", "group.vbg", "VBGROUP 5.0\r\nStartupProject=Project1.vbp\r\n"},
      {"a project naming a file outside its folder", "outside.zan",
       "<?xml version=\"1.0\"?><Project><Param Name=\"(Name)\" Value=\"B\"/><File Name=\"../x/Main.jsrc\"/></Project>"},
      {"a project file that is no XML", "junk.zan", "not a project"},
      // These kept the project loaded before, and the next compile built it and answered true.
      {"a project file that is not there", "missing.zan", nullptr},
      {"a relative path", "relative.zan", nullptr, true},
  };
  std::vector<Call> calls;
  for (const Broken& b : broken) {
    const std::string name = fs::path(b.file).stem().string();
    const fs::path out = dir_ / "out" / name;
    if (b.text) writeFile(dir_ / "broken" / b.file, b.text);
    const std::string path = b.relative ? std::string(b.file) : (dir_ / "broken" / b.file).string();
    // Each broken load follows a good one: what was loaded before is closed either way.
    calls.push_back({name + "Good", "loadProjectExt", {good.string()}});
    calls.push_back({name + "Load", "loadProjectExt", {path}});
    calls.push_back({name + "Project", "getProject", {}});
    calls.push_back({name + "Classes", "compile", {(out / "classes").string(), "0", "true"}});
    calls.push_back({name + "ClassesError", "getLastError", {}});
    calls.push_back({name + "Jar", "compileToPackagePath", {(out / "p.jar").string()}});
    calls.push_back({name + "Package", "compileToPackage", {}});
    calls.push_back({name + "Doc", "compileToDocumentationExt", {(out / "p.xml").string()}});
    calls.push_back({name + "DocError", "getLastError", {}});
    calls.push_back({name + "Declare", "PreCompile", {"true"}});
  }
  calls.push_back({"again", "loadProjectExt", {good.string()}});
  calls.push_back({"againJar", "compileToPackagePath", {(dir_ / "again.jar").string()}});
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  for (const Broken& b : broken) {
    const std::string name = fs::path(b.file).stem().string();
    SCOPED_TRACE(b.what);
    EXPECT_EQ(answerOf(transcript, name + "Good"), "(true,)") << transcript;
    EXPECT_EQ(answerOf(transcript, name + "Load"), "(false,)") << transcript;
    EXPECT_EQ(answerOf(transcript, name + "Project"), "('',)") << transcript;
    for (const char* call : {"Classes", "Jar", "Package", "Doc", "Declare"}) {
      EXPECT_EQ(answerOf(transcript, name + call), "(false,)") << call << "\n" << transcript;
    }
    for (const char* error : {"ClassesError", "DocError"}) {
      EXPECT_EQ(answerOf(transcript, name + error), "('No project is loaded.',)") << error << "\n" << transcript;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out" / name)) << transcript;
  }
  EXPECT_EQ(answerOf(transcript, "again"), "(true,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "againJar"), "(true,)") << transcript;
  const std::string log = readFile(dir_ / "automation.log");
  EXPECT_EQ(log.find("GLOBAL::"), std::string::npos) << log;
}

// The flags took a write of any type: the text 'no' set CompileProcess true (and every build was refused
// from then on), an array was answered with an internal error. A value that is no Boolean is refused
// with InvalidArgs and the flag stays as it was; a name the interface does not have is refused too.
TEST_F(AutomationService, refusesAFlagWriteThatIsNoBooleanAndKeepsTheFlag) {
  const fs::path p = project();
  // Every kind of value on the flag that stops builds; a text and an array on each of the others.
  const std::vector<std::string> notBooleans = {"<'no'>", "<[1, 2]>", "<int32 1>", "<['true']>", "<<true>>",
                                                "<{'a': 1}>", "<(1, 'x')>", "<objectpath '/x'>"};
  const std::vector<std::pair<std::string, size_t>> flags = {
      {"ErrorRaised", 2}, {"DebugMode", 2}, {"MemDebugMode", 2}, {"IdeMode", 2},
      {"CompileProcess", notBooleans.size()}};
  const std::string set = "org.freedesktop.DBus.Properties.Set";
  const std::string get = "org.freedesktop.DBus.Properties.Get";
  std::vector<Call> calls = {{"load", "loadProjectExt", {p.string()}}};
  for (const auto& [flag, values] : flags) {
    for (size_t i = 0; i < values; ++i) {
      calls.push_back({flag + std::to_string(i), set, {"org.zantro.Compiler", flag, notBooleans[i]}});
    }
    calls.push_back({flag + "After", get, {"org.zantro.Compiler", flag}});
  }
  calls.push_back({"unknown", set, {"org.zantro.Compiler", "Nothing", "<true>"}});
  calls.push_back({"otherInterface", set, {"org.example.Other", "DebugMode", "<true>"}});
  calls.push_back({"boolean", set, {"org.zantro.Compiler", "ErrorRaised", "<true>"}});
  calls.push_back({"booleanAfter", get, {"org.zantro.Compiler", "ErrorRaised"}});
  calls.push_back({"jar", "compileToPackagePath", {(dir_ / "p.jar").string()}});
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  const std::string invalid = "Error: GDBus.Error:org.freedesktop.DBus.Error.InvalidArgs: The property ";
  for (const auto& [flag, values] : flags) {
    for (size_t i = 0; i < values; ++i) {
      EXPECT_EQ(answerOf(transcript, flag + std::to_string(i)).rfind(invalid + flag + " takes a Boolean", 0), 0u)
          << flag << " = " << notBooleans[i] << "\n" << transcript;
    }
    EXPECT_EQ(answerOf(transcript, flag + "After"), "(<false>,)") << flag << "\n" << transcript;
  }
  EXPECT_NE(answerOf(transcript, "unknown").find("org.freedesktop.DBus.Error.UnknownProperty"), std::string::npos)
      << transcript;
  EXPECT_NE(answerOf(transcript, "otherInterface").find("org.freedesktop.DBus.Error.UnknownInterface"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(answerOf(transcript, "boolean"), "()") << transcript;
  EXPECT_EQ(answerOf(transcript, "booleanAfter"), "(<true>,)") << transcript;
  EXPECT_EQ(answerOf(transcript, "jar"), "(true,)") << transcript;
}

// The service never read the language file, as the command line does: a compile error whose words only
// that file holds came back as its key ("CONVERSION::NOT_POSSIBLE").
TEST_F(AutomationService, saysACompileErrorInTheCommandLinesWords) {
  const fs::path p = project();
  writeFile(p.parent_path() / "Main.jsrc",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA["
            "Import java#lang#StringBuilder\r\nImport java#util#ArrayList\r\n\r\n"
            "Public Sub main(ByJava args() as String)\r\n   Dim sb As StringBuilder\r\n   Dim list As ArrayList\r\n"
            "   list = New ArrayList\r\n   sb = list\r\nEnd Sub\r\n]]></Source><Param Name=\"(Name)\" Value=\"Main\"/>"
            "<Param Name=\"(SuperClass)\" Value=\"java/lang/Object\"/><Param Name=\"(Type)\" Value=\"Module\"/>"
            "</SourceFile>\n");
  const std::vector<Call> calls = {
      {"load", "loadProjectExt", {p.string()}},
      {"classes", "compile", {(dir_ / "classes").string(), "0", "true"}},
      {"classesError", "getLastError", {}},
  };
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation",
                                         "-log=" + quote((dir_ / "automation.log").string()), calls);
  EXPECT_EQ(answerOf(transcript, "classes"), "(false,)") << transcript;
  const std::string error = replyText(answerOf(transcript, "classesError"));
  EXPECT_EQ(error, "Compile error in Main.jsrc (line 8): An object of the class ArrayList cannot be converted to "
                   "StringBuilder.")
      << transcript;
  RunResult cl = runShell("timeout 60 " + zantroCommand({"-projectpath=" + p.string(), "-d=" + (dir_ / "cl").string()}), dir_);
  EXPECT_EQ(cl.status, 1) << cl.err;
  EXPECT_NE(cl.err.find(error), std::string::npos) << "command line: " << cl.err << "\nautomation: " << error;
}

// The log was a fixed name in the shared temporary folder: a link planted there made the service append
// to the file it led to.
TEST_F(AutomationService, logsIntoAFileOfTheUsersOwnAndFollowsNoPlantedLink) {
  const fs::path p = project();
  writeFile(dir_ / "victim.txt", "");
  fs::create_symlink(dir_ / "victim.txt", dir_ / "tmp" / "zantro-automation.log");
  const std::vector<Call> calls = {
      {"load", "loadProjectExt", {p.string()}},
      {"failed", "compileToPackagePath", {(dir_ / "victim.txt" / "p.jar").string()}},
  };
  const std::string transcript = session(fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation", "", calls);
  EXPECT_EQ(answerOf(transcript, "failed"), "(false,)") << transcript;
  EXPECT_EQ(readFile(dir_ / "victim.txt"), "");
  const fs::path folder = dir_ / "home" / ".local" / "state" / "zantro";
  const fs::path log = folder / "zantro-automation.log";
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(log))) << transcript;
  struct stat info {};
  ASSERT_EQ(::stat(log.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_NE(readFile(log).find("victim.txt/"), std::string::npos) << readFile(log);
}

// The service ran on after its bus had gone, reachable by nobody.
TEST_F(AutomationService, endsWithItsBus) {
  writeFile(dir_ / "bus.sh",
            clientPrelude() +
                "eval $(dbus-daemon --session --fork --print-address=1 --print-pid=1 | "
                "{ read address; read pid; echo \"export DBUS_SESSION_BUS_ADDRESS='$address'; bus=$pid\"; })\n" +
                // A service that outlived its bus is ended by the time limit (status 124).
                "timeout 120 " + quote((fs::path(ZANTRO_PROGRAM_DIR) / "zantro-automation").string()) + " -log=" +
                quote((dir_ / "automation.log").string()) + " &\nserver=$!\n" +
                "waitForName || echo 'the service did not start'\n"
                "kill $bus\n"
                "wait $server; status=$?; echo \"== server\"; echo \"exit $status\"\n");
  RunResult r = runShell("timeout 300 sh " + quote((dir_ / "bus.sh").string()), dir_);
  EXPECT_EQ(answerOf(r.out, "server"), "exit 0") << r.out << r.err;
}

// The IDE offered no automation interface at all. (A copy of the program: the IDE keeps its recent
// projects in its program folder.)
TEST_F(AutomationService, theRunningIdeSaysItIsLoadedAndEndsOnExitZantro) {
  const fs::path program = dir_ / "program";
  fs::copy(ZANTRO_PROGRAM_DIR, program, fs::copy_options::recursive);
  const fs::path p = project();
  writeFile(dir_ / "client.sh",
            clientPrelude() + "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen " +
                quote((program / "zantro").string()) + " " + quote(p.string()) + " >/dev/null 2>" +
                quote((dir_ / "ide.err").string()) + " &\nide=$!\nwaitForName\n" +
                // Start-up goes on while the interface is offered: asked until it has finished.
                "for i in $(seq 1 300); do gdbus call --session --dest org.zantro.Zantro --object-path /Compiler "
                "--method org.zantro.Compiler.isIDELoaded | grep -q true && break; sleep 0.1; done\n" +
                callLines({{"ready", "isIDELoaded", {}}, {"project", "getProject", {}}, {"exit", "exitZantro", {}}}) +
                "wait $ide; status=$?; echo \"== ide\"; echo \"exit $status\"\n");
  RunResult r = runShell(onOwnBus(dir_ / "client.sh"), dir_);
  const std::string context = r.out + r.err + "\n--- IDE ---\n" + readFile(dir_ / "ide.err");
  EXPECT_EQ(answerOf(r.out, "ready"), "(true,)") << context;
  EXPECT_EQ(answerOf(r.out, "project"), "('" + p.string() + "',)") << context;
  EXPECT_EQ(answerOf(r.out, "ide"), "exit 0") << context;
}

// With the activation file in a services folder of the bus, a call starts the service.
TEST_F(AutomationService, aCallStartsTheServiceThroughItsActivationFile) {
  const fs::path services = dir_ / "share" / "dbus-1" / "services";
  fs::create_directories(services);
  fs::copy_file(fs::path(ZANTRO_PROGRAM_DIR) / "org.zantro.Zantro.service", services / "org.zantro.Zantro.service");
  writeFile(dir_ / "client.sh", "set -u\n"
                                "export HOME=" + quote((dir_ / "home").string()) + " XDG_DATA_HOME=" +
                                    quote((dir_ / "share").string()) + "\nunset XDG_STATE_HOME XDG_RUNTIME_DIR\n"
                                    "echo \"== ready\"\n"
                                    "gdbus call --session --dest org.zantro.Zantro --object-path /Compiler "
                                    "--method org.zantro.Compiler.isIDELoaded 2>&1 | head -1\n"
                                    "gdbus call --session --dest org.zantro.Zantro --object-path /Compiler "
                                    "--method org.zantro.Compiler.exitZantro >/dev/null 2>&1\n");
  // dbus-run-session reads the session configuration, whose service folders include XDG_DATA_HOME's.
  RunResult r = runShell("timeout 300 env -u XDG_STATE_HOME -u XDG_RUNTIME_DIR HOME=" + quote((dir_ / "home").string()) +
                             " XDG_DATA_HOME=" + quote((dir_ / "share").string()) + " dbus-run-session -- sh " +
                             quote((dir_ / "client.sh").string()),
                         dir_);
  // The windowless service is no IDE.
  EXPECT_EQ(answerOf(r.out, "ready"), "(false,)") << r.out << r.err;
  EXPECT_NE(readFile(services / "org.zantro.Zantro.service").find("Exec=" + std::string(ZANTRO_PROGRAM_DIR) + "/zantro-automation"),
            std::string::npos);
}

}  // namespace
