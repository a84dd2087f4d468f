/*
 * Finds Java homes by probing the file system, without running any Java binary. Candidates from
 * the environment and the JVM folder pass through one canonicalising check, so a home has a single
 * spelling however it was reached. The search then drops repeats by comparing those strings and
 * fills in version and kit details for each home it keeps.
 */
#include "platform/javainstall.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zantro::platform {

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing; links are followed.
bool hasFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The canonical home folder ending in "/", or "" when the folder holds no bin/java.
std::string canonicalHome(const fs::path& folder) {
  if (folder.empty() || !hasFile(folder / "bin" / "java")) return "";
  std::error_code ec;
  fs::path real = fs::canonical(folder, ec);
  if (ec) return "";
  std::string home = real.string();
  // A canonical path ends in "/" only when it is the root, so the slash is never doubled.
  if (home.back() != '/') home += '/';
  return home;
}

// The home of the first bin/java on the search path (links resolved, two levels above the binary).
std::string homeOnPath(const std::string& searchPath) {
  size_t start = 0;
  // With "/a:/b" (size 5) start goes 0, 3, 6 and the loop ends; an empty path gives one empty
  // part, which is skipped.
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    std::string dir = searchPath.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    fs::path candidate = fs::path(dir) / "java";
    if (!hasFile(candidate)) continue;
    std::error_code ec;
    fs::path binary = fs::canonical(candidate, ec);
    if (ec) continue;
    // A link /usr/bin/java to /opt/jdk/bin/java gives /opt/jdk. If the resolved binary does not
    // lie in a bin folder as "java", the search moves on.
    std::string home = canonicalHome(binary.parent_path().parent_path());
    if (!home.empty()) return home;
  }
  return "";
}

}  // namespace

JavaSearchPlaces JavaSearchPlaces::fromEnvironment() {
  JavaSearchPlaces places;
  if (const char* home = std::getenv("JAVA_HOME")) places.javaHome = home;
  if (const char* path = std::getenv("PATH")) places.path = path;
  return places;
}

std::string readJavaReleaseVersion(const std::string& home) {
  std::ifstream in(fs::path(home) / "release");
  std::string line;
  const std::string key = "JAVA_VERSION=";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    // The size test keeps a lone quote from counting as both opening and closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

std::vector<JavaInstallationInfo> findJavaInstallations(const JavaSearchPlaces& places) {
  std::vector<JavaInstallationInfo> found;
  auto add = [&](const std::string& home, JavaSource source) {
    if (home.empty()) return;
    // The first source to name a home keeps it, so the order of the add calls sets the preference.
    for (const JavaInstallationInfo& known : found) {
      if (known.home == home) return;
    }
    JavaInstallationInfo info;
    info.home = home;
    info.version = readJavaReleaseVersion(home);
    info.source = source;
    info.isDevelopmentKit = hasFile(fs::path(home) / "bin" / "javac");
    found.push_back(info);
  };
  if (!places.javaHome.empty()) add(canonicalHome(places.javaHome), JavaSource::JavaHome);
  add(homeOnPath(places.path), JavaSource::Path);
  std::vector<fs::path> folders;
  std::error_code ec;
  // A missing folder sets ec and yields no entries.
  for (fs::directory_iterator it(places.jvmFolder, ec), end; !ec && it != end; it.increment(ec)) {
    folders.push_back(it->path());
  }
  // Directory iteration order is unspecified; sorting makes the result repeatable.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) add(canonicalHome(folder), JavaSource::JvmFolder);
  return found;
}

}  // namespace zantro::platform
