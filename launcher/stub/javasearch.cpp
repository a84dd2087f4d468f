/*
 * Gathers Java installations as candidates, learns the version of each and picks one that meets
 * the minimum. findJava drives the search: inspectHome and inspectPath fill a Candidate,
 * versionAccepted judges it, and compareVersions ranks those from the JVM folder. A version comes
 * from the home's release file first, and only if that gives nothing is the java program run.
 * Reasons for passing over a candidate collect as notes, which are kept only when nothing suitable
 * is found.
 */
#include "launcher/stub/javasearch.h"

#include "launcher/stub/jarextract.h"
#include "launcher/stub/process.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zantro::launcher {

namespace {

constexpr unsigned long kMaxVersionPart = 1000000000UL;  // larger numbers are clamped, never wrapped
constexpr std::size_t kMaxReleaseFileBytes = 64 * 1024;
constexpr std::size_t kMaxProbeOutputBytes = 64 * 1024;
constexpr char kDefaultJvmRoot[] = "/usr/lib/jvm";

bool isDirectory(const std::string& path) {
  struct stat st {};
  // stat follows links, so a linked installation folder counts as a folder. findJava later filters
  // out links to a home it already has.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  // The regular-file test is needed because access with X_OK also succeeds for a folder that may
  // be entered.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string realPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  // A path that cannot be resolved is returned unchanged, so callers always have something to
  // compare.
  if (!resolved) return path;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::string parentFolder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  // "/usr/bin" gives "/usr" and "/java" gives "/". Without the special case the latter would
  // become an empty text.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string folderName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The quoted text after `version "` in the output of `java -version`.
std::string probeVersion(const std::string& java) {
  std::string output;
  int status = 0;
  // Every failure here ends in an empty version, which the callers turn into a problem note. The
  // exit status is not consulted; only the printed text counts.
  if (!captureOutput({java, "-version"}, kMaxProbeOutputBytes, output, status)) return "";
  std::size_t at = output.find("version \"");
  if (at == std::string::npos) return "";
  // Skips the 9 characters of the search text, so a line with version "17.0.15" yields 17.0.15.
  at += 9;
  std::size_t end = output.find('"', at);
  if (end == std::string::npos) return "";
  return output.substr(at, end - at);
}

// When problem is empty, java was found runnable and version is not empty. findJava relies on this
// and looks at the version only after testing problem.
struct Candidate {
  std::string home;
  std::string java;
  std::string version;
  // Worded to follow the home path in a note, as in "/opt/jdk has no runnable bin/java".
  std::string problem;  // empty when usable
};

Candidate inspectHome(const std::string& home) {
  Candidate c;
  c.home = home;
  c.java = home + "/bin/java";
  if (!isExecutableFile(c.java)) {
    c.problem = "has no runnable bin/java";
    return c;
  }
  c.version = readReleaseVersion(home);
  // The release file is tried first because reading it starts no process.
  if (c.version.empty()) c.version = probeVersion(c.java);
  if (c.version.empty()) c.problem = "does not tell its version";
  return c;
}

// The first `java` on PATH; its home is found through the real location of the binary.
bool inspectPath(const std::string& path, Candidate& out) {
  std::size_t start = 0;
  // With "<=" an entry that ends exactly at the end of the text is still handled. After the last
  // entry start is size + 1, which ends the loop. An empty PATH gives one empty entry, which is
  // skipped.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // relative entries would depend on the current folder
    std::string java = dir + "/java";
    if (!isExecutableFile(java)) continue;
    // A link /usr/bin/java to /usr/lib/jvm/jdk-17/bin/java leads to the home /usr/lib/jvm/jdk-17.
    // Without resolving it the home would be /usr, where no matching release file can be expected.
    std::string binDir = parentFolder(realPath(java));
    out.home = folderName(binDir) == "bin" ? parentFolder(binDir) : binDir;
    out.java = java;
    out.version = readReleaseVersion(out.home);
    if (out.version.empty()) out.version = probeVersion(java);
    if (out.version.empty()) out.problem = "does not tell its version";
    // The first runnable java ends the search even if its version is unknown, since that is the
    // one a shell would start.
    return true;
  }
  return false;
}

std::vector<std::string> listInstallations(const std::string& root) {
  std::vector<std::string> homes;
  if (root.empty()) return homes;
  DIR* dir = opendir(root.c_str());
  if (!dir) return homes;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string home = root + "/" + name;
    if (isDirectory(home)) homes.push_back(home);
  }
  closedir(dir);
  // readdir gives no fixed order. Sorting makes the choice repeatable: among equal versions
  // findJava keeps the first, so the lowest name wins.
  std::sort(homes.begin(), homes.end());
  return homes;
}

std::string describe(const Candidate& c) {
  return c.java + (c.version.empty() ? "" : " (version " + c.version + ")");
}

}  // namespace

std::vector<unsigned long> versionParts(std::string_view text) {
  std::vector<unsigned long> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    unsigned long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Clamping after every digit keeps value bounded however long the number is: twenty nines
      // end as 1000000000.
      value = std::min(kMaxVersionPart, value * 10 + static_cast<unsigned long>(text[i] - '0'));
      ++i;
    }
    parts.push_back(value);
  }
  // "1.8.0_292" splits into 1 8 0 292 and becomes 8 0 292. A lone "1" stays, because dropping it
  // would leave no number at all.
  if (parts.size() > 1 && parts[0] == 1) parts.erase(parts.begin());
  return parts;
}

int compareVersions(std::string_view a, std::string_view b) {
  std::vector<unsigned long> pa = versionParts(a);
  std::vector<unsigned long> pb = versionParts(b);
  std::size_t n = std::max(pa.size(), pb.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Missing parts count as 0, so "17" equals "17.0.0". Parts compare as numbers, which puts
    // 17.0.9 below 17.0.15, unlike a comparison of text.
    unsigned long x = i < pa.size() ? pa[i] : 0;
    unsigned long y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool versionStartsWith(std::string_view version, std::string_view minimum) {
  std::vector<unsigned long> pv = versionParts(version);
  std::vector<unsigned long> pm = versionParts(minimum);
  // std::equal reads as many parts from pv as pm has, so this test also keeps it inside pv. "17"
  // therefore does not match the minimum "17.0".
  if (pm.size() > pv.size()) return false;
  return std::equal(pm.begin(), pm.end(), pv.begin());
}

bool versionAccepted(std::string_view version, std::string_view minimum, bool acceptHigher) {
  if (versionParts(minimum).empty()) return true;
  // Without this test a version with no digits would count as 0 in compareVersions and satisfy a
  // minimum of "0".
  if (versionParts(version).empty()) return false;
  // For the minimum "17", version 21.0.2 passes only with acceptHigher, while 17.0.9 passes either
  // way.
  if (acceptHigher) return compareVersions(version, minimum) >= 0;
  return versionStartsWith(version, minimum);
}

std::string readReleaseVersion(const std::string& home) {
  std::string text;
  std::string error;
  // A missing or oversized file gives an empty version, and the inspecting functions then ask the
  // java program itself.
  if (!readWholeFile(home + "/release", kMaxReleaseFileBytes, text, error)) return "";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Matches only at the start of a line. The "=" in the text keeps longer keys such as
    // JAVA_VERSION_DATE from matching, and its 13 characters are what substr skips below.
    if (line.rfind("JAVA_VERSION=", 0) != 0) continue;
    std::string value = line.substr(13);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

JavaSearchEnv javaSearchEnvFromProcess() {
  JavaSearchEnv env;
  if (const char* v = std::getenv("JAVA_HOME")) env.javaHome = v;
  if (const char* v = std::getenv("PATH")) env.path = v;
  const char* root = std::getenv("ZANTRO_JVM_ROOT");
  // A variable that is set but empty stays empty, and listInstallations then returns nothing.
  env.jvmRoot = root ? root : kDefaultJvmRoot;
  return env;
}

JavaSearchResult findJava(const JavaSearchEnv& env, std::string_view minimum, bool acceptHigher) {
  JavaSearchResult result;
  std::vector<Candidate> candidates;  // in order of preference up to the JVM folder
  std::vector<std::string> seenHomes;
  // Tells whether a home was met before and records it if not. Homes compare by resolved path, so
  // several links to one installation count once.
  auto seen = [&](const std::string& home) {
    std::string real = realPath(home);
    if (std::find(seenHomes.begin(), seenHomes.end(), real) != seenHomes.end()) return true;
    seenHomes.push_back(real);
    return false;
  };

  if (!env.javaHome.empty()) {
    if (isDirectory(env.javaHome)) {
      seen(env.javaHome);
      candidates.push_back(inspectHome(env.javaHome));
    } else {
      result.notes.push_back("JAVA_HOME=" + env.javaHome + " names no folder");
    }
  }
  Candidate onPath;
  if (inspectPath(env.path, onPath)) {
    // Called only to record the home, so the JVM folder does not list it again. The candidate is
    // added even when JAVA_HOME names the same home.
    seen(onPath.home);
    candidates.push_back(onPath);
  }
  // Index of the first candidate from the JVM folder. Those below it come from JAVA_HOME and PATH.
  std::size_t preferred = candidates.size();
  for (const std::string& home : listInstallations(env.jvmRoot)) {
    if (!seen(home)) candidates.push_back(inspectHome(home));
  }

  std::size_t chosen = candidates.size();  // none
  bool anyVersion = false;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    if (!c.problem.empty()) {
      result.notes.push_back(c.home + " " + c.problem);
      continue;
    }
    anyVersion = true;
    if (!versionAccepted(c.version, minimum, acceptHigher)) {
      result.notes.push_back(describe(c) + " does not satisfy the minimum version " + std::string(minimum));
      continue;
    }
    // The first accepted candidate is taken, and only one from the JVM folder can be replaced.
    // With preferred = 1 and versions 11, 17 and 21 against a minimum of 17 with higher ones
    // accepted, index 0 fails, index 1 is chosen, then 21 replaces it. If index 0 had passed, it
    // would have stayed.
    if (chosen == candidates.size()) {
      chosen = i;
    } else if (chosen >= preferred && compareVersions(c.version, candidates[chosen].version) > 0) {
      chosen = i;  // below the JVM folder the highest version wins; JAVA_HOME and PATH win by order
    }
  }
  if (chosen < candidates.size()) {
    result.status = JavaSearchStatus::Found;
    result.javaExecutable = candidates[chosen].java;
    result.version = candidates[chosen].version;
    result.notes.clear();
    return result;
  }
  // Reached only when nothing was chosen, so a usable candidate here means that its version was
  // refused. Without acceptHigher that includes versions above the wanted series.
  if (anyVersion)
    result.status = JavaSearchStatus::TooOld;
  else if (!candidates.empty())
    result.status = JavaSearchStatus::Broken;
  else
    result.status = JavaSearchStatus::NoJava;
  return result;
}

}  // namespace zantro::launcher
