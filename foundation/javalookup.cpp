/*
 * Picks the Java homes from a list of installations and derives from them the files needed to run
 * programs. Versions are tested first, then what a home contains. detect ties the steps together:
 * it settles the kit, looks for a runtime inside it, tries the other installations, and finally
 * falls back to the kit's own home. The lookups share javaVersion_, which each successful one
 * overwrites, so their order decides the version reported.
 */
#include "foundation/javalookup.h"

#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/runtimejar.h"

namespace zantro {

bool javaVersionQualifies(std::string_view version) {
  std::string text = replaceAll(version, "\r\n", "");
  // Only digits and one "." form the leading number; "1.6.0_20" reads as 1.6.
  size_t end = 0;
  // A second dot ends the number: "17.0.15" stops after "17.0".
  bool dot = false;
  while (end < text.size()) {
    char c = text[end];
    if (c == '.' && !dot) {
      dot = true;
    } else if (c < '0' || c > '9') {
      break;
    }
    ++end;
  }
  if (end == 0) return false;
  return leadingNumber(text.substr(0, end)) >= 1.4;
}

bool hasRuntimeClassLibrary(const std::string& home) {
  if (home.empty()) return false;
  // Homes are joined to the file names without a separator, so they must end in "/".
  return fileExists(home + "lib/rt.jar") || fileExists(home + "lib/modules") || folderExists(home + "jmods");
}

JavaLookup::JavaLookup(std::vector<platform::JavaInstallationInfo> installations)
    : installations_(std::move(installations)) {}

JavaLookup JavaLookup::fromMachine() {
  return JavaLookup(platform::findJavaInstallations(platform::JavaSearchPlaces::fromEnvironment()));
}

std::string JavaLookup::getJDKHome(bool tryKnownVersions) {
  if (installations_.empty()) return "";
  const platform::JavaInstallationInfo& current = installations_.front();
  if (javaVersionQualifies(current.version) && current.isDevelopmentKit) {
    javaVersion_ = current.version;
    return current.home;
  }
  if (!tryKnownVersions) return "";
  // Starts at 1 because the first installation was already turned down above.
  for (size_t i = 1; i < installations_.size(); ++i) {
    const platform::JavaInstallationInfo& other = installations_[i];
    if (!other.isDevelopmentKit || !javaVersionQualifies(other.version)) continue;
    javaVersion_ = other.version;
    return other.home;
  }
  return "";
}

std::string JavaLookup::getJREHome() {
  for (const platform::JavaInstallationInfo& java : installations_) {
    if (!javaVersionQualifies(java.version) || !hasRuntimeClassLibrary(java.home)) continue;
    javaVersion_ = java.version;
    return java.home;
  }
  return "";
}

JavaRuntimePaths JavaLookup::detect() {
  JavaRuntimePaths paths;
  paths.jdkHome = getJDKHome(false);
  // The current kit gets its chance alone first; this second pass lets any other qualifying kit
  // in.
  if (paths.jdkHome.empty()) paths.jdkHome = getJDKHome(true);
  // An old kit carries its runtime in jre/.
  if (!paths.jdkHome.empty() && fileExists(paths.jdkHome + "jre/lib/rt.jar")) paths.jreHome = paths.jdkHome + "jre/";
  if (paths.jreHome.empty()) paths.jreHome = getJREHome();
  if (paths.jreHome.empty()) paths.jreHome = getWebStartHome();
  // Reached with a kit only when no installation passed the class library test, so this home may
  // lack one.
  if (paths.jreHome.empty()) paths.jreHome = paths.jdkHome;
  // Read after the lookups: it is the runtime's version if getJREHome found one, else the kit's.
  paths.javaVersion = javaVersion_;
  // With an empty home the names below would turn into paths relative to the working folder.
  if (paths.jreHome.empty()) return paths;

  // The first library that exists wins, so a server one is preferred to the client one.
  for (const char* library : {"lib/server/libjvm.so", "lib/amd64/server/libjvm.so", "lib/client/libjvm.so"}) {
    if (fileExists(paths.jreHome + library)) {
      paths.jvmLibrary = paths.jreHome + library;
      break;
    }
  }
  if (fileExists(paths.jreHome + "bin/java")) paths.javaLauncher = paths.jreHome + "bin/java";
  paths.classLibrary = platform::runtimeClassLibraryJar(paths.jreHome, &paths.error);
  return paths;
}

}  // namespace zantro
