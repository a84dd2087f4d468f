#pragma once
// Finding a Java runtime for the launcher: JAVA_HOME, the `java` on PATH, then the installations below
// the JVM folder (/usr/lib/jvm), each with the version its `release` file names.
#include <string>
#include <string_view>
#include <vector>

namespace zantro::launcher {

// The numbers of a version text in order ("17.0.15+6" gives 17 0 15 6). The old scheme "1.N..." is read
// as "N..." so that 1.8 and 8, 1.4 and 17 compare as users expect. Empty when the text holds no digit.
std::vector<unsigned long> versionParts(std::string_view text);
// Compares by numeric parts; missing trailing parts count as 0. Negative, zero or positive.
int compareVersions(std::string_view a, std::string_view b);
// True when every numeric part of the minimum equals the version's part at the same place.
bool versionStartsWith(std::string_view version, std::string_view minimum);
// Whether an installed version satisfies the configured minimum. A minimum without any number asks for
// nothing. acceptHigher accepts every version from the minimum on, otherwise the minimum's series only.
bool versionAccepted(std::string_view version, std::string_view minimum, bool acceptHigher);

// The JAVA_VERSION of a Java home's `release` file; empty when there is none.
std::string readReleaseVersion(const std::string& home);

struct JavaSearchEnv {
  std::string javaHome;  // JAVA_HOME
  std::string path;      // PATH
  std::string jvmRoot;   // folder of installations; empty skips it
};

// The search inputs of this process: JAVA_HOME, PATH and /usr/lib/jvm, where the variable
// ZANTRO_JVM_ROOT, when set, names another folder of installations (empty: none).
JavaSearchEnv javaSearchEnvFromProcess();

enum class JavaSearchStatus {
  Found,   // javaExecutable is set
  NoJava,  // no Java installation at all
  TooOld,  // installations exist, none satisfies the minimum
  Broken,  // installations exist but none is usable (no runnable bin/java, no readable version)
};

struct JavaSearchResult {
  JavaSearchStatus status = JavaSearchStatus::NoJava;
  std::string javaExecutable;
  std::string version;
  std::vector<std::string> notes;  // one line per installation that was passed over, and why
};

// JAVA_HOME when it satisfies the minimum, else the `java` on PATH when it does, else the highest
// satisfying installation below the JVM folder.
JavaSearchResult findJava(const JavaSearchEnv& env, std::string_view minimum, bool acceptHigher);

}  // namespace zantro::launcher
