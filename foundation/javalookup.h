#pragma once
// Which Java installation builds and runs programs: the development kit, the runtime home, and in it
// the JVM library, the launcher and the runtime class library (a jar, made from the modules when the
// runtime has no lib/rt.jar).
#include <string>
#include <string_view>
#include <vector>

#include "platform/javainstall.h"

namespace zantro {

// What start-up keeps of the Java installation in use; every path is "" when not found.
struct JavaRuntimePaths {
  std::string jdkHome;       // ending in "/"
  std::string jreHome;       // ending in "/"
  std::string jvmLibrary;    // lib/server/libjvm.so
  std::string classLibrary;  // the runtime class library jar
  std::string javaLauncher;  // bin/java
  std::string javaVersion;   // the qualifying version text
  std::string error;         // why the class library could not be made, if so
};

// True when the version's leading decimal number is at least 1.4 ("1.6.0_20" -> 1.6, "17.0.15" -> 17.0).
bool javaVersionQualifies(std::string_view version);
// True when the home holds a runtime class library (lib/rt.jar, jmods/ or the lib/modules image).
bool hasRuntimeClassLibrary(const std::string& home);

class JavaLookup {
 public:
  // Looks at the given installations; the first is the current one (JAVA_HOME, else the java on PATH).
  explicit JavaLookup(std::vector<platform::JavaInstallationInfo> installations);
  // Looks at this machine's installations.
  static JavaLookup fromMachine();

  // The development kit's home: the current one when its version qualifies; else, when asked, the
  // first other kit found. "" when none.
  std::string getJDKHome(bool tryKnownVersions);
  // The runtime's home holding a class library: the current one when it qualifies, else the first
  // other one found. "" when none.
  std::string getJREHome();
  // Java Web Start does not exist here: always "".
  std::string getWebStartHome() { return ""; }
  // The version text of the last installation that passed the version test.
  const std::string& javaVersion() const { return javaVersion_; }
  // Start-up's combination: kit first, then runtime, then the files inside the runtime home.
  JavaRuntimePaths detect();

 private:
  std::vector<platform::JavaInstallationInfo> installations_;
  std::string javaVersion_;
};

// Whether the program runs inside its own development environment (never, for this build).
inline bool isRunningInDevEnvironment() { return false; }

}  // namespace zantro
