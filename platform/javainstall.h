#pragma once
// The Java installations of this machine, in the order they are preferred: the one JAVA_HOME names, the
// one whose bin/java is first on PATH, then every JDK or runtime under /usr/lib/jvm (by folder name).
// Each home is listed once (links resolved); its version comes from the home's "release" file.
#include <string>
#include <vector>

namespace zantro::platform {

enum class JavaSource { JavaHome, Path, JvmFolder };

struct JavaInstallationInfo {
  std::string home;        // the home folder, ending in "/"
  std::string version;     // JAVA_VERSION of the release file ("17.0.15", "1.8.0_392"); "" when unknown
  JavaSource source = JavaSource::JvmFolder;
  bool isDevelopmentKit = false;  // has bin/javac
};

// Where to look; the defaults read this process's environment.
struct JavaSearchPlaces {
  std::string javaHome;                      // JAVA_HOME ("" = not set)
  std::string path;                          // PATH
  std::string jvmFolder = "/usr/lib/jvm";    // folder of installed JDKs
  static JavaSearchPlaces fromEnvironment();
};

// Every installation found (a home counts when it has bin/java).
std::vector<JavaInstallationInfo> findJavaInstallations(const JavaSearchPlaces& places);
// The JAVA_VERSION value of a home's release file; "" when the file or the value is missing.
std::string readJavaReleaseVersion(const std::string& home);

}  // namespace zantro::platform
