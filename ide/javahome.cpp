/*
 * The first candidate folder that holds a regular file bin/java wins, and both homes of the result
 * are that one folder. The search order decides which installation is used when a machine has
 * several. When no candidate passes, the result keeps its empty strings and no class library is
 * asked for.
 */
#include "ide/javahome.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/runtimejar.h"

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool isJavaHome(const fs::path& home) {
  std::error_code ec;
  return fs::is_regular_file(home / "bin" / "java", ec);
}

// The home of the java on PATH: bin/java resolved through its links, two levels up.
std::string homeOfJavaOnPath() {
  const char* pathEnv = std::getenv("PATH");
  if (!pathEnv) return {};
  std::string path = pathEnv;
  size_t start = 0;
  // An empty entry gives the plain name "java", looked up in the current folder. With "/a:/b" the
  // entries start at 0 and 3, and start 6 ends the loop.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    fs::path candidate = fs::path(path.substr(start, end - start)) / "java";
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      fs::path real = fs::canonical(candidate, ec);
      if (!ec) {
        fs::path home = real.parent_path().parent_path();
        // A java that does not lie in a bin folder fails here, and the search goes on:
        // /opt/tools/java gives the home /opt, which needs its own bin/java.
        if (isJavaHome(home)) return home.string();
      }
    }
    start = end + 1;
  }
  return {};
}

std::string findHome() {
  const char* env = std::getenv("JAVA_HOME");
  if (env && *env && isJavaHome(env)) return env;
  std::string onPath = homeOfJavaOnPath();
  if (!onPath.empty()) return onPath;
  for (const char* candidate : {"/usr/lib/jvm/default-java", "/usr/lib/jvm/java-17-openjdk-amd64"}) {
    if (isJavaHome(candidate)) return candidate;
  }
  return {};
}

}  // namespace

JavaInstallation findJavaInstallation() {
  JavaInstallation java;
  std::string home = findHome();
  if (home.empty()) return java;
  java.jdkHome = withSlash(home);
  java.jreHome = java.jdkHome;
  // Newer runtimes keep their classes in modules: the class library is a jar made once from them.
  java.classLibrary = platform::runtimeClassLibraryJar(home, nullptr);
  return java;
}

}  // namespace zantro::ide
