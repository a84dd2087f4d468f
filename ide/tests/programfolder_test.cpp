// The program folder is the whole installation: copied elsewhere, the program, its shared libraries and
// the IDE's window library start from the copy, and nothing in them leads back into the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ide/tests/shell_run.h"
#include "ide/tests/without_display.h"

namespace fs = std::filesystem;

namespace {

using namespace zantro::shelltest;

// One copy for the suite: the program folder is large (the libraries carry their debug information).
class ProgramFolderCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("zantro_programcopy_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    copy_ = dir_ / "installed" / "zantro";
    fs::create_directories(copy_.parent_path());
    fs::copy(ZANTRO_PROGRAM_DIR, copy_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // The copied program with the given arguments; the test run's pointer to the build's program folder is
  // taken away, so the copy can only find what lies beside it.
  static RunResult runCopy(const std::vector<std::string>& args, const std::string& environment = "") {
    std::string command = "env -u ZANTRO_PROGRAM_DIR -u LD_LIBRARY_PATH XDG_CONFIG_HOME=" +
                          quote((dir_ / "config").string()) + " " + environment + " " +
                          quote((copy_ / "zantro").string());
    for (const std::string& a : args) command += " " + quote(a);
    return runShell(command, dir_);
  }

  // The ELF files of the copy: the programs and the shared libraries.
  static std::vector<fs::path> elfFiles() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(copy_)) {
      if (!entry.is_regular_file()) continue;
      char head[4] = {};
      std::ifstream(entry.path(), std::ios::binary).read(head, sizeof head);
      if (std::string(head, sizeof head) == "\x7f" "ELF") found.push_back(entry.path());
    }
    return found;
  }

  static fs::path dir_;
  static fs::path copy_;
};

fs::path ProgramFolderCopy::dir_;
fs::path ProgramFolderCopy::copy_;

TEST_F(ProgramFolderCopy, itsLibrariesSearchOnlyBesideThemselves) {
  std::vector<fs::path> files = elfFiles();
  ASSERT_FALSE(files.empty());
  bool someLibrary = false;
  for (const fs::path& file : files) {
    if (file.extension() == ".so") someLibrary = true;
    RunResult r = runShell("readelf -d " + quote(file.string()), dir_);
    ASSERT_EQ(r.status, 0) << file << r.err;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("(RUNPATH)") == std::string::npos && line.find("(RPATH)") == std::string::npos) continue;
      // "Library runpath: [$ORIGIN:...]": every entry relative to the file itself.
      const size_t open = line.find('['), close = line.rfind(']');
      ASSERT_NE(open, std::string::npos) << line;
      std::istringstream entries(line.substr(open + 1, close - open - 1));
      for (std::string entry; std::getline(entries, entry, ':');)
        EXPECT_EQ(entry.rfind("$ORIGIN", 0), 0u) << file.filename() << ": " << line;
    }
  }
  EXPECT_TRUE(someLibrary);
  // What the dynamic loader finds for the copy's libraries are the libraries of the copy.
  for (const fs::path& file : files) {
    RunResult r = runShell("env -u LD_LIBRARY_PATH ldd " + quote(file.string()), dir_);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("libzantro") == std::string::npos) continue;
      EXPECT_NE(line.find(copy_.string() + "/"), std::string::npos) << file.filename() << ": " << line;
      EXPECT_EQ(line.find("not found"), std::string::npos) << file.filename() << ": " << line;
    }
  }
}

TEST_F(ProgramFolderCopy, theCopyAnswersItsVersionBuildsAndOpensTheIde) {
  RunResult version = runCopy({"--version"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_NE(version.out.find("Zantro "), std::string::npos) << version.out;

  fs::path project = dir_ / "hello";
  fs::copy(fs::path(ZANTRO_SOURCE_DIR) / "examples" / "hello", project, fs::copy_options::recursive);
  fs::path zan;
  for (const auto& entry : fs::directory_iterator(project))
    if (entry.path().extension() == ".zan") zan = entry.path();
  ASSERT_FALSE(zan.empty());
  RunResult build = runCopy({"-projectpath=" + zan.string(), "-d=" + (dir_ / "out").string()});
  EXPECT_EQ(build.status, 0) << build.err << readFile(dir_ / "out" / "build.log");
  bool someClass = false;
  for (const auto& entry : fs::directory_iterator(dir_ / "out"))
    someClass = someClass || entry.path().extension() == ".class";
  EXPECT_TRUE(someClass);

  // The IDE: the window library and the shared libraries it needs load from the copy.
  RunResult ide = runCopy({zan.string()}, "QT_QPA_PLATFORM=offscreen ZANTRO_IDE_EXIT_WHEN_SHOWN=1");
  EXPECT_EQ(ide.status, 0) << ide.err;
}

}  // namespace
