#pragma once
// Where the Java installation that builds and runs compiled programs lies.
#include <string>

namespace zantro::ide {

struct JavaInstallation {
  std::string jdkHome;       // folder ending in "/", empty when none
  std::string jreHome;       // folder ending in "/", empty when none
  std::string classLibrary;  // the runtime's class library (a jar), empty when none
};

// Finds the Java installation of this machine (JAVA_HOME, the java on PATH, /usr/lib/jvm).
JavaInstallation findJavaInstallation();

}  // namespace zantro::ide
