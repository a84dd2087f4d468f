#pragma once
// Small helpers of the launcher tests: fresh folders, whole files, and running a program with an
// argument vector and an environment of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zantro::testing {

namespace fs = std::filesystem;

inline fs::path freshFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("zantro-launcher-test-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian numbers written into a byte string.
inline void put16(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xff);
  s[at + 1] = static_cast<char>((v >> 8) & 0xff);
}
inline void put32(std::string& s, std::size_t at, unsigned v) {
  put16(s, at, v & 0xffff);
  put16(s, at + 2, v >> 16);
}

inline std::size_t countOf(const std::string& haystack, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
  return count;
}

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs argv[0] with the given environment ("NAME=value" entries), stdin from /dev/null; closedFd, when
// 0, 1 or 2, is closed in the program instead.
RunResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int closedFd = -1);
// This process's environment with some variables replaced or added.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides);

}  // namespace zantro::testing
