#pragma once
// The Java runtime's class library as one jar. A JDK 8 home has it as lib/rt.jar; newer JDKs keep their
// classes in modules (jmods/*.jmod, or the lib/modules image), so the classes of the Java SE modules
// ("java.*") are gathered once per JDK into a jar in the user's cache folder and reused afterwards.
#include <string>
#include <vector>

namespace zantro::platform {

// The path of the class-library jar of the JDK at javaHome: its lib/rt.jar when it has one, else the
// cached jar (built on first use, keyed on the home path and the version of its "release" file).
// Answers "" and sets *error (when given) when the jar cannot be found or made.
std::string runtimeClassLibraryJar(const std::string& javaHome, std::string* error);

// The packages ("a/b/") of the JDK's modules beyond Java SE's (jdk.*, such as sun/misc/ of jdk.unsupported), listed
// beside a cached jar when it was made; none for any other jar. The JVM defines no class of the class path in them.
std::vector<std::string> otherModulePackages(const std::string& libraryJar);

// The folder that holds the cached jars: $XDG_CACHE_HOME/zantro, else ~/.cache/zantro.
std::string runtimeJarCacheFolder();

}  // namespace zantro::platform
