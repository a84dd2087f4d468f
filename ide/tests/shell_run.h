#pragma once
// What the tests that drive the program from a shell share: a fresh folder per test, running a command
// with its output caught in files of that folder, reading and writing files, quoting for the shell.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zantro::shelltest {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// One shell word, whatever the text holds.
inline std::string quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// An empty folder in the temporary folder named after the running test and this process.
inline fs::path freshTestFolder(const std::string& prefix) {
  fs::path dir = fs::temp_directory_path() /
                 (prefix + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs a shell command without input; its standard output and error are kept in files of `folder`.
inline RunResult runShell(const std::string& command, const fs::path& folder) {
  std::string cmd = command + " >" + quote((folder / "stdout.txt").string()) + " 2>" +
                    quote((folder / "stderr.txt").string()) + " </dev/null";
  int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(folder / "stdout.txt");
  r.err = readFile(folder / "stderr.txt");
  return r;
}

// The built program with the given arguments, each one shell word.
inline std::string zantroCommand(const std::vector<std::string>& args) {
  std::string cmd = quote(std::string(ZANTRO_PROGRAM_DIR) + "/zantro");
  for (const std::string& a : args) cmd += " " + quote(a);
  return cmd;
}

}  // namespace zantro::shelltest
