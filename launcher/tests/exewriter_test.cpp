/*
 * Builds launcher executables from the two templates and a small Java program, then checks them
 * byte by byte and by running them. The suite compiles the program into a jar once; before each
 * test a copy goes into a fresh output folder, where the build takes it up. Some tests drive
 * cFileWriterExe directly, others go through finishExecutable, which also settles the icon and the
 * minimum Java version. Runs get a TMPDIR inside the test's folder, so what a launcher leaves
 * behind can be counted. The last test checks the padding of configuration fields and needs
 * neither jar nor template.
 */
#include "launcher/exewriter.h"
#include "launcher/iconfile.h"
#include "launcher/stub/launchconfig.h"
#include "testsupport.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zantro {
namespace {

namespace fs = std::filesystem;
using testing::countOf;
using testing::environmentWith;
using testing::freshFolder;
using testing::readBytes;
using testing::runProgram;
using testing::writeBytes;

const fs::path kProgramDir = ZANTRO_PROGRAM_DIR;
const std::string kConsoleTemplate = (kProgramDir / "TemplateC.app").string();
const std::string kWindowedTemplate = (kProgramDir / "TemplateW.app").string();
// The configuration block as a template carries it: 9 marker bytes, 246 filler bytes and a final
// zero make 256, the same end the field checks below reach with 251 + 5.
const std::string kUnpatchedBlock = std::string("%REPLACE%") + std::string(246, 'x') + std::string(1, '\0');

// A program that shows what reached it: its arguments one by one, the permissions of the folder its
// jar was extracted to and the jar's name; it ends with 40 + the number of arguments. Called with "fds"
// it tells on both its outputs what its standard handles are; with "stack" the stack size its JVM gives
// a thread; with "wait" it tells its process number and waits a long time.
const char* kHelloSource = R"(
import java.nio.file.*;
import java.nio.file.attribute.PosixFilePermissions;
public class Hello {
    public static void main(String[] args) throws Exception {
        if (args.length == 1 && args[0].equals("fds")) {
            for (int fd = 0; fd <= 2; fd++) {
                String line = "fd" + fd + " " + Files.readSymbolicLink(Paths.get("/proc/self/fd/" + fd));
                System.out.println(line);
                System.err.println(line);
            }
            return;
        }
        if (args.length == 1 && args[0].equals("stack")) {
            com.sun.management.HotSpotDiagnosticMXBean vm = java.lang.management.ManagementFactory
                .getPlatformMXBean(com.sun.management.HotSpotDiagnosticMXBean.class);
            System.out.println("thread stack " + vm.getVMOption("ThreadStackSize").getValue() + "K");
            return;
        }
        if (args.length == 1 && args[0].equals("wait")) {
            System.out.println("pid " + ProcessHandle.current().pid());
            System.out.flush();
            Thread.sleep(120000);
            return;
        }
        System.out.println("Hello from the jar");
        for (String a : args) System.out.println("arg<" + a + ">");
        Path jar = Paths.get(Hello.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        System.out.println("folder " + PosixFilePermissions.toString(Files.getPosixFilePermissions(jar.getParent())));
        System.out.println("jarname " + jar.getFileName());
        System.exit(40 + args.length);
    }
}
)";

// A successful build deletes the jar it packed, so the fixture keeps the jar's bytes in memory and
// tests write them back before building again. dir_ belongs to one test, jarDir_ to the whole
// suite.
class Executables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    jarDir_ = new fs::path(freshFolder("hello-jar"));
    writeBytes(*jarDir_ / "Hello.java", kHelloSource);
    auto env = environmentWith({});
    auto javac = runProgram({ZANTRO_JAVAC, "-d", jarDir_->string(), (*jarDir_ / "Hello.java").string()}, env);
    ASSERT_EQ(javac.status, 0) << javac.output;
    // The e in cfe records Hello as the main class, so java can start the jar without being given
    // a class name; -C puts the class file at the top level of the jar.
    auto jar = runProgram(
        {ZANTRO_JAR, "cfe", (*jarDir_ / "Hello.jar").string(), "Hello", "-C", jarDir_->string(), "Hello.class"}, env);
    ASSERT_EQ(jar.status, 0) << jar.output;
  }
  static void TearDownTestSuite() {
    fs::remove_all(*jarDir_);
    delete jarDir_;
  }
  void SetUp() override {
    dir_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "out");
    fs::create_directories(dir_ / "tmp");
    jarBytes_ = readBytes(*jarDir_ / "Hello.jar");
    ASSERT_FALSE(jarBytes_.empty());
    writeBytes(dir_ / "out" / "Hello.exe.jar", jarBytes_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string outFolder() const { return (dir_ / "out").string(); }
  std::string exePath() const { return (dir_ / "out" / "Hello.exe").string(); }
  std::string jarPath() const { return (dir_ / "out" / "Hello.exe.jar").string(); }

  static fs::path* jarDir_;
  fs::path dir_;
  std::string jarBytes_;
};
fs::path* Executables::jarDir_ = nullptr;

TEST_F(Executables, eachTemplateHoldsItsBlockMarkerAndIconOnce) {
  for (const std::string& path : {kConsoleTemplate, kWindowedTemplate}) {
    std::string bytes = readBytes(path);
    EXPECT_EQ(countOf(bytes, kUnpatchedBlock), 1u) << path;
    EXPECT_EQ(countOf(bytes, "%REPLACE%"), 1u) << path;
    EXPECT_EQ(countOf(bytes, "STARTOFJAR"), 1u) << path;
    std::string pattern(reinterpret_cast<const char*>(launcher::kIconPattern), sizeof launcher::kIconPattern);
    ASSERT_EQ(countOf(bytes, pattern), 1u) << path;
    std::size_t icon = bytes.find(pattern);
    ASSERT_LE(icon + launcher::kIconImageSize, bytes.size());
    // Offset 14 is the bit count in the 40-byte bitmap header that opens the image. The 3240 bytes
    // used further down are that header, 32 * 32 * 3 = 3072 bytes of colour and 32 * 4 = 128 bytes
    // of mask.
    EXPECT_EQ(bytes[icon + 14], 24);  // bits per pixel
    std::string mask =
        bytes.substr(icon + launcher::kIconImageSize - launcher::kIconMaskBytes, launcher::kIconMaskBytes);
    EXPECT_EQ(mask, std::string(launcher::kIconMaskBytes, '\0')) << path;

    // The default icon file of the program folder is the same image.
    cIcon defaultIcon;
    ASSERT_TRUE(defaultIcon.LoadIcon((kProgramDir / "Template.icx").string()));
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(defaultIcon.GetIconBytes(image));
    EXPECT_EQ(std::string(image.begin(), image.end()), bytes.substr(icon, launcher::kIconImageSize));
  }
}

TEST_F(Executables, runsTheCarriedJarWithWholeArgumentsAndItsExitStatus) {
  cIcon icon;
  ASSERT_TRUE(icon.AddImage(48, 48, 0));  // a 24-bit image that must be resampled into the executable
  struct Case {
    bool console;
    std::string templatePath;
    const cIcon* icon;
  } cases[] = {{true, kConsoleTemplate, &icon}, {false, kWindowedTemplate, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templatePath);
    writeBytes(jarPath(), jarBytes_);
    // A variable rather than a temporary, because the writer changes it: the check after the build
    // expects an added slash.
    std::string folder = outFolder();
    cFileWriterExe writer(kConsoleTemplate, kWindowedTemplate);
    ASSERT_TRUE(writer.CreateExeFile(folder, "Hello.exe.jar", exePath(), "1.4", c.icon, c.console))
        << writer.getLastError();
    EXPECT_EQ(folder, outFolder() + "/");

    // Template, then the jar; the block patched, the template's icon replaced only when an icon was given.
    std::string exe = readBytes(exePath());
    std::string templ = readBytes(c.templatePath);
    ASSERT_EQ(exe.size(), templ.size() + jarBytes_.size());
    EXPECT_EQ(exe.substr(templ.size()), jarBytes_);
    // The patches replace bytes in place, so an offset found in the template also holds in the
    // executable.
    std::size_t at = templ.find(kUnpatchedBlock);
    std::string block = exe.substr(at, launcher::kConfigBlockSize);
    // The name's 13 letters and a zero are 14 bytes, and 185 blanks fill its field to 199. The
    // version field starts at 200 and is filled the same way, 4 + 47 = 51; the flags start at 251.
    // The x at 199 and at 254 and the last zero equal what the template has there.
    EXPECT_EQ(block.substr(0, 14), std::string("Hello.exe.jar") + '\0');
    EXPECT_EQ(block.substr(14, 185), std::string(185, ' '));
    EXPECT_EQ(block[199], 'x');
    EXPECT_EQ(block.substr(200, 51), std::string("1.4") + '\0' + std::string(47, ' '));
    EXPECT_EQ(block.substr(251, 5), std::string(c.console ? "011x" : "010x") + '\0');
    std::string pattern(reinterpret_cast<const char*>(launcher::kIconPattern), sizeof launcher::kIconPattern);
    std::size_t iconAt = templ.find(pattern);
    std::vector<std::uint8_t> expectedIcon;
    if (c.icon) {
      ASSERT_TRUE(c.icon->GetIconBytes(expectedIcon));
    }
    std::string iconBytes = c.icon ? std::string(expectedIcon.begin(), expectedIcon.end()) : templ.substr(iconAt, 3240);
    EXPECT_EQ(exe.substr(iconAt, 3240), iconBytes);
    // Applies the two expected changes to a copy of the template, so that a change to any other
    // byte shows up as a difference.
    std::string expected = templ;
    expected.replace(iconAt, 3240, iconBytes);
    expected.replace(at, launcher::kConfigBlockSize, block);
    EXPECT_TRUE(exe.compare(0, templ.size(), expected) == 0) << "bytes outside the block and the icon changed";
    EXPECT_FALSE(fs::exists(jarPath()));
    // The executable is the sole entry left; a temporary file of the writer would be counted here.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator{}), 1);

    auto run = runProgram({exePath(), "plain", "with blank"}, environmentWith({"TMPDIR=" + (dir_ / "tmp").string()}));
    // Hello ends with 40 + 2 arguments, so 42 shows that the launcher passes on Java's status and
    // that "with blank" stayed one argument.
    EXPECT_EQ(run.status, 42) << run.output;
    EXPECT_NE(run.output.find("Hello from the jar\narg<plain>\narg<with blank>\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("folder rwx------\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("jarname Hello.exe.jar\n"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));  // the private copy is gone after the run
  }
}

TEST_F(Executables, opensAClosedStandardHandleOnTheNullDevice) {
  writeBytes(jarPath(), jarBytes_);
  std::string folder = outFolder();
  cFileWriterExe writer(kConsoleTemplate, kWindowedTemplate);
  ASSERT_TRUE(writer.CreateExeFile(folder, "Hello.exe.jar", exePath(), "1.4", nullptr, true));
  // An open takes the lowest free descriptor, so with handle 1 closed the next file opened, such
  // as the jar, could become stdout and receive the program's output. Hello writes each line to
  // both outputs, so its report still arrives when one of them is the null device.
  for (int closed : {0, 1, 2}) {
    SCOPED_TRACE(closed);
    auto run = runProgram({exePath(), "fds"}, environmentWith({"TMPDIR=" + (dir_ / "tmp").string()}), closed);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("fd" + std::to_string(closed) + " /dev/null\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(".jar"), std::string::npos) << run.output;
  }
}

// Event procedures run on Swing's thread, which the program cannot make itself: the JVM gives every
// thread a stack with room for deep recursion.
TEST_F(Executables, givesEveryThreadOfTheProgramALargeStack) {
  writeBytes(jarPath(), jarBytes_);
  std::string folder = outFolder();
  cFileWriterExe writer(kConsoleTemplate, kWindowedTemplate);
  ASSERT_TRUE(writer.CreateExeFile(folder, "Hello.exe.jar", exePath(), "1.4", nullptr, false));
  auto run = runProgram({exePath(), "stack"}, environmentWith({"TMPDIR=" + (dir_ / "tmp").string()}));
  EXPECT_EQ(run.status, 0) << run.output;
  // ThreadStackSize is counted in kilobytes: 16384K is 16 MiB.
  EXPECT_NE(run.output.find("thread stack 16384K\n"), std::string::npos) << run.output;
}

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool processGone(pid_t pid) {
  // The state letter follows the name in parentheses. The name may itself contain a parenthesis,
  // so the last one is looked for: in "812 (java) Z 1" it is at 9 and the state at 11. Text
  // without one, as for a process that is gone, counts as ended.
  std::string stat = readBytes("/proc/" + std::to_string(pid) + "/stat");
  std::size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

TEST_F(Executables, aKilledLauncherTakesJavaWithItAndItsFolderGoesOnTheNextRun) {
  writeBytes(jarPath(), jarBytes_);
  std::string folder = outFolder();
  cFileWriterExe writer(kConsoleTemplate, kWindowedTemplate);
  ASSERT_TRUE(writer.CreateExeFile(folder, "Hello.exe.jar", exePath(), "1.4", nullptr, true));
  auto env = environmentWith({"TMPDIR=" + (dir_ / "tmp").string()});
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = exePath();
  std::string mode = "wait";
  char* args[] = {exe.data(), mode.data(), nullptr};
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t launcher = 0;
  // Spawned directly because the test needs the launcher's pid while it is still running, whereas
  // runProgram hands back a finished run.
  ASSERT_EQ(posix_spawn(&launcher, args[0], &actions, nullptr, args, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // If this process kept its write end, the read below would wait forever when the launcher and
  // Java ended without printing a line.
  close(fds[1]);
  std::string output;
  char buffer[256];
  // A read may deliver part of the line; the newline shows that the process number is complete.
  while (output.find('\n') == std::string::npos) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  ASSERT_EQ(output.rfind("pid ", 0), 0u) << output;
  const pid_t java = static_cast<pid_t>(std::stol(output.substr(4)));
  // Launcher and Java have to be two processes: if they were one, killing the launcher would prove
  // nothing about Java following it.
  ASSERT_NE(java, launcher);

  ::kill(launcher, SIGKILL);
  ::waitpid(launcher, nullptr, 0);
  bool ended = false;
  // Java is no child of this test, so waitpid cannot wait for it. Its state is polled instead, at
  // most 200 times with 50 ms between, about 10 seconds.
  for (int i = 0; i < 200 && !ended; ++i) {
    ended = processGone(java);
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended) << "Java outlived its killed launcher";
  if (!ended) ::kill(java, SIGKILL);
  // SIGKILL gives the launcher no chance to clean up, so its folder is still there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "tmp"), fs::directory_iterator{}), 1);

  // The next run removes the folder of the dead launcher along with its own.
  auto run = runProgram({exePath(), "plain"}, env);
  EXPECT_EQ(run.status, 41) << run.output;
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_F(Executables, saysWhyItCannotStartAndFails) {
  const std::string question = "Would you like to install the newest version from ";
  // The first case points JAVA_HOME and PATH at folders that do not exist and expects the message
  // for no Java at all. The second keeps the usual environment but asks for version 99, so a Java
  // is found and turned down as too old.
  struct Case {
    std::string minimum;
    std::vector<std::string> env;
    std::string message;
  } cases[] = {
      {"1.4",
       {"JAVA_HOME=/nonexistent", "PATH=/nonexistent", "ZANTRO_JVM_ROOT="},
       "This Software requires the Java Runtime Environment! \n" + question},
      {"99", {}, "This Software requires a higher Version of the Java Runtime Environment! \n" + question},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    writeBytes(jarPath(), jarBytes_);
    std::string folder = outFolder();
    cFileWriterExe writer(kConsoleTemplate, kWindowedTemplate);
    ASSERT_TRUE(writer.CreateExeFile(folder, "Hello.exe.jar", exePath(), c.minimum, nullptr, true));
    auto env = c.env;
    env.push_back("TMPDIR=" + (dir_ / "tmp").string());
    auto run = runProgram({exePath()}, environmentWith(env));
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("Hello from the jar"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
  }
}

TEST_F(Executables, aFailedBuildKeepsTheJarAndTheLastExecutable) {
  fs::path noBlock = dir_ / "NoBlock.app";
  writeBytes(noBlock, "a file that is no launcher");
  struct Case {
    std::string consoleTemplate;
    std::string jarName;
    std::string error;
  } cases[] = {
      {(dir_ / "missing.app").string(), "Hello.exe.jar", "Error: Template is missing!"},
      {noBlock.string(), "Hello.exe.jar", "holds no configuration block"},
      {kConsoleTemplate, "Missing.jar", "Cannot read the jar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Plays the result of an earlier build, which a failing one must neither truncate nor replace.
    // The jar is deliberately not written back between cases: a failure that consumed it would
    // show in the checks below.
    writeBytes(exePath(), "the last good executable");
    std::string folder = outFolder();
    cFileWriterExe writer(c.consoleTemplate, kWindowedTemplate);
    EXPECT_FALSE(writer.CreateExeFile(folder, c.jarName, exePath(), "1.4", nullptr, true));
    EXPECT_NE(writer.getLastError().find(c.error), std::string::npos) << writer.getLastError();
    EXPECT_EQ(readBytes(jarPath()), jarBytes_);
    EXPECT_EQ(readBytes(exePath()), "the last good executable");
    // The two entries are the jar and the old executable, so no half-written file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator{}), 2);
  }
}

TEST_F(Executables, finishingABuildTakesTheProjectIconOrTheDefaultOne) {
  std::string templ = readBytes(kConsoleTemplate);
  std::string pattern(reinterpret_cast<const char*>(launcher::kIconPattern), sizeof launcher::kIconPattern);
  std::size_t iconAt = templ.find(pattern);
  cIcon projectIcon;
  ASSERT_TRUE(projectIcon.AddImage(16, 16, 0));
  ASSERT_TRUE(projectIcon.SaveIcon((dir_ / "project.ico").string()));
  std::vector<std::uint8_t> projectImage;
  ASSERT_TRUE(projectIcon.GetIconBytes(projectImage));
  // An icon file with one image starts with 6 + 16 = 22 bytes of directory. Cutting at 100 keeps
  // these whole and breaks off inside the image, so the damage is found in the image data.
  writeBytes(dir_ / "damaged.ico", readBytes(dir_ / "project.ico").substr(0, 100));

  struct Case {
    std::string iconPath;
    bool built;
    std::string icon;  // the icon image expected in the executable
  } cases[] = {
      {"", true, templ.substr(iconAt, 3240)},  // Template.icx holds the launcher's own image
      {(dir_ / "project.ico").string(), true, std::string(projectImage.begin(), projectImage.end())},
      {(dir_ / "damaged.ico").string(), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconPath);
    writeBytes(jarPath(), jarBytes_);
    // An executable left by the previous case would spoil the check that a failed build creates
    // none.
    fs::remove(exePath());
    std::string error;
    // The request names no jar: the one packed is the file beside the executable that has its name
    // plus .jar.
    ExeBuildRequest request{exePath(), "", c.iconPath, kProgramDir.string(), true};
    ASSERT_EQ(finishExecutable(request, error), c.built) << error;
    if (!c.built) {
      EXPECT_EQ(error, c.iconPath + ": Failed to load icon: Icon Images Array is Corrupt.");
      EXPECT_TRUE(fs::exists(jarPath()));
      EXPECT_FALSE(fs::exists(exePath()));
      continue;
    }
    std::string exe = readBytes(exePath());
    EXPECT_EQ(exe.substr(iconAt, 3240), c.icon);
    // Offset 200 is the start of the version field; comparing the zero as well rules out a longer
    // text such as 1.8.0.
    EXPECT_EQ(exe.substr(templ.find(kUnpatchedBlock) + 200, 4), std::string("1.8") + '\0');
    EXPECT_FALSE(fs::exists(jarPath()));
  }
}

// The runtime classes in every jar need Java 8: the executable never asks for less, whatever the project
// names, so an older Java gets the launcher's own message rather than a failure inside the JVM.
TEST_F(Executables, asksForTheJavaItsRuntimeNeedsAtLeast) {
  std::string templ = readBytes(kConsoleTemplate);
  // 1.4 and 1.7 lie below Java 8 and are raised to 1.8. From there on the project's own text is
  // kept: 1.8 and 8 name the same Java, yet neither is rewritten into the other.
  struct Case {
    std::string projectMinimum;
    std::string asked;
  } cases[] = {
      {"", "1.8"}, {"1.4", "1.8"}, {"1.7", "1.8"}, {"1.8", "1.8"}, {"8", "8"}, {"11", "11"}, {"17.0.2", "17.0.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projectMinimum);
    writeBytes(jarPath(), jarBytes_);
    std::string error;
    ExeBuildRequest request{exePath(), c.projectMinimum, "", kProgramDir.string(), true};
    ASSERT_TRUE(finishExecutable(request, error)) << error;
    EXPECT_EQ(readBytes(exePath()).substr(templ.find(kUnpatchedBlock) + 200, c.asked.size() + 1), c.asked + '\0');
  }

  // A project left at 1.4, on a machine whose only Java is 1.7.
  fs::path home = dir_ / "jvm" / "jdk-7";
  fs::create_directories(home / "bin");
  writeBytes(home / "release", "JAVA_VERSION=\"1.7.0_80\"\n");
  // Prints a text of its own, so the output shows whether the launcher ran the program with this
  // Java. Version 1.7 would satisfy the project's 1.4 and is refused only because the executable
  // asks for 1.8.
  writeBytes(home / "bin" / "java", "#!/bin/sh\necho the old Java ran\nexit 3\n");
  chmod((home / "bin" / "java").c_str(), 0755);
  writeBytes(jarPath(), jarBytes_);
  std::string error;
  ExeBuildRequest request{exePath(), "1.4", "", kProgramDir.string(), true};
  ASSERT_TRUE(finishExecutable(request, error)) << error;
  auto run = runProgram({exePath()}, environmentWith({"JAVA_HOME=" + home.string(), "PATH=/nonexistent",
                                                      "ZANTRO_JVM_ROOT=", "TMPDIR=" + (dir_ / "tmp").string()}));
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.output.rfind("This Software requires a higher Version of the Java Runtime Environment! \n", 0), 0u)
      << run.output;
  EXPECT_EQ(run.output.find("the old Java ran"), std::string::npos) << run.output;
}

TEST(ConfigBlockFields, areCutAndPaddedToTheirSize) {
  // The text gets at most size - 1 bytes, then a zero, then blanks up to size: 13 + 1 + 185 = 199.
  // A name of 198 letters just fits, and one of 250 is cut to 198. In the last case 3 bytes are
  // free for text, which would split the two-byte letter; it is dropped whole and a blank fills
  // the spare byte.
  struct Case {
    std::string text;
    std::size_t size;
    std::string expected;
  } cases[] = {
      {"Hello.exe.jar", 199, "Hello.exe.jar" + std::string(1, '\0') + std::string(185, ' ')},
      {std::string(60, '9'), 51, std::string(50, '9') + std::string(1, '\0')},
      {std::string(198, 'n'), 199, std::string(198, 'n') + std::string(1, '\0')},
      {std::string(250, 'n'), 199, std::string(198, 'n') + std::string(1, '\0')},
      {"ab\xc3\xa4", 4, "ab" + std::string(1, '\0') + " "},  // never half a UTF-8 character
  };
  for (const Case& c : cases) EXPECT_EQ(padWithNul(c.text, c.size), c.expected) << c.text;
}

}  // namespace
}  // namespace zantro
