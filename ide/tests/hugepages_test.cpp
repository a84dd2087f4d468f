// The huge-page heap of a command-line build: only a build asks for it, the build itself runs on it, and
// what the build starts gets the user's environment.
#include "ide/hugepages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;
using namespace zantro::shelltest;

TEST(HugePageHeap, onlyABuildCommandLineAsksForHugePages) {
  struct Case {
    std::vector<std::string> tokens;
    bool build;
  };
  const std::vector<Case> cases = {
      {{"-projectpath=/p/a.zan", "-d=/out"}, true},
      {{"/p/a.zan", "-d=/out"}, true},
      {{"-projectpath=/p/a.zan", "-jar=/out/a.jar"}, true},
      {{"-projectpath=/p/a.zan", "-exe=/out/a"}, true},
      {{"-projectpath=/p/a.zan", "-doc=/out/a.xml"}, true},
      {{}, false},                          // the IDE with no project
      {{"/p/a.zan"}, false},                // the IDE opening a project
      {{"-projectpath=/p/a.zan"}, false},
      {{"--version"}, false},
      {{"--help", "-d=/out"}, false},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& t : c.tokens) line += t + " ";
    EXPECT_EQ(zantro::ide::isBuildCommandLine(c.tokens), c.build) << line;
  }
}

// A Java kit whose class library must be extracted with its jimage: the build starts that tool as a child.
// The fake tool writes down its own GLIBC_TUNABLES and whether its parent's heap is advised for huge pages
// (the "hg" flag of the [heap] mapping in /proc/<parent>/smaps) and whether the heap's first mapping is not.
class HugePageChild : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshTestFolder("zantro_hugepages_");
    fs::path jdk = dir_ / "jdk";
    writeFile(jdk / "release", "JAVA_VERSION=\"17.0.9\"\n");
    writeFile(jdk / "lib" / "modules", "");
    for (const char* tool : {"java", "javac"}) writeExecutable(jdk / "bin" / tool, "#!/bin/sh\nexit 1\n");
    writeExecutable(jdk / "bin" / "jimage",
                    "#!/bin/sh\n"
                    "echo \"child=${GLIBC_TUNABLES-unset}\" >" + quote((dir_ / "seen.txt").string()) + "\n"
                    "if awk '/\\[heap\\]/ { heap = 1; next } /^[0-9a-f]+-/ { heap = 0 } "
                    "heap && /^VmFlags:/ && / hg/ { found = 1 } END { exit !found }' /proc/$PPID/smaps; then\n"
                    "  echo parent=huge >>" + quote((dir_ / "seen.txt").string()) + "\n"
                    "fi\n"
                    // The heap's first mapping (where it starts) is left on small pages.
                    "if awk '/\\[heap\\]/ && !seen { first = 1; seen = 1; next } /^[0-9a-f]+-/ { first = 0 } "
                    "first && /^VmFlags:/ && !/ hg/ { small = 1 } END { exit !small }' /proc/$PPID/smaps; then\n"
                    "  echo parent=small-first >>" + quote((dir_ / "seen.txt").string()) + "\n"
                    "fi\n"
                    "exit 1\n");
    writeFile(dir_ / "p" / "p.zan", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project></Project>");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void writeExecutable(const fs::path& path, const std::string& text) {
    writeFile(path, text);
    ::chmod(path.c_str(), 0755);
  }

  // Builds the project with the fake kit as the only Java; `tunables` is the user's GLIBC_TUNABLES
  // (empty: not set). Answers what the child saw.
  std::string buildAndReadChild(const std::string& tunables) {
    std::string env = "env -u GLIBC_TUNABLES JAVA_HOME=" + quote((dir_ / "jdk").string()) +
                      " PATH=/usr/bin:/bin XDG_CACHE_HOME=" + quote((dir_ / "cache").string());
    if (!tunables.empty()) env += " GLIBC_TUNABLES=" + quote(tunables);
    runShell(env + " " + zantroCommand({"-projectpath=" + (dir_ / "p" / "p.zan").string(), "-d=" + (dir_ / "out").string()}),
             dir_);
    return readFile(dir_ / "seen.txt");
  }

  fs::path dir_;
};

TEST_F(HugePageChild, theBuildRunsOnHugePagesBeyondItsFirstPartAndItsChildGetsTheUsersEnvironment) {
  EXPECT_EQ(buildAndReadChild(""), "child=unset\nparent=huge\nparent=small-first\n");
}

TEST_F(HugePageChild, tunablesOfTheUserAreLeftAsTheyAreAndTheHeapIsTheirs) {
  EXPECT_EQ(buildAndReadChild("glibc.malloc.arena_max=2"), "child=glibc.malloc.arena_max=2\nparent=small-first\n");
}
