// A process told to stop (SIGTERM, SIGINT, SIGHUP) takes along what only it made: the temporaries of a
// save or build under way, its private working folder, the picture folder of a conversion.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/files.h"
#include "foundation/temporaries.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

std::string privateFolder(const fs::path& in) {
  std::string pattern = (in / "own-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

TEST(StopSignals, removeTheProcesssOwnFoldersAndTemporariesAndNothingElse) {
  const fs::path base = fs::temp_directory_path() / ("zantro-stop-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "project");
  std::ofstream(base / "project" / ".zt1-zzzzzz") << "a save of a process that still runs (init)";
  std::ofstream(base / "project" / "Module1.jsrc") << "the project's own file";
  const fs::path list = base / "made";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      removeTemporariesOnStopSignals();
      std::ofstream names(list);
      // A working folder with the compiled program in a package folder.
      std::string work = privateFolder(base);
      fs::create_directories(work + "/org/example");
      std::ofstream(work + "/org/example/Main.class") << "class";
      noteOwnFolder(work + "/");
      // A picture folder; and one the process removed itself and forgot, whose name a new folder took.
      std::string pictures = privateFolder(base);
      std::ofstream(pictures + "/Form1.bmp") << "picture";
      noteOwnFolder(pictures);
      std::string forgotten = privateFolder(base);
      noteOwnFolder(forgotten);
      forgetOwnFolder(forgotten + "/");
      // A save under way in the project folder.
      std::string temporary = temporaryNameIn((base / "project").string() + "/");
      std::ofstream(temporary) << "half a module";
      names << work << "\n" << pictures << "\n" << temporary << "\n" << forgotten << "\n";
      names.close();
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    std::ifstream names(list);
    std::string work, pictures, temporary, forgotten;
    std::getline(names, work);
    std::getline(names, pictures);
    std::getline(names, temporary);
    std::getline(names, forgotten);
    EXPECT_FALSE(fs::exists(work)) << signal;
    EXPECT_FALSE(fs::exists(pictures)) << signal;
    EXPECT_FALSE(fs::exists(temporary)) << signal;
    EXPECT_TRUE(fs::exists(forgotten)) << signal;
    EXPECT_TRUE(fs::exists(base / "project" / ".zt1-zzzzzz"));
    EXPECT_TRUE(fs::exists(base / "project" / "Module1.jsrc"));
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace zantro
