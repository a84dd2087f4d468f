#pragma once
// Values that start-up finds once and keeps for the whole run. Start-up (the IDE shell or the command-line
// build) fills them before the first message; everything else only reads them.
#include <string>

namespace zantro {

struct ProgramVersion {
  int major = 0;
  int minor = 1;
  int revision = 0;
};

struct Session {
  bool bBuildMode = false;        // command-line build: no window, messages become build-log lines
  std::string sBuildLogPath;      // full path of build.log (in the -d folder, or as given by -log)
  std::string sJavaVersion;       // the qualifying version text of the Java installation in use
  std::string sProgramPath;       // the program folder, ending in "/"
  std::string sTempPath;          // the system temporary folder, ending in "/"
  std::string sRuntimeLibPath;    // the Java runtime's class library (a jar); empty when none was found
  std::string sFrameworkJarPath;  // the framework jar Zantro.jar
  std::string programTitle = "Zantro";
  ProgramVersion programVersion;
};

// The one session of this process.
Session& session();

}  // namespace zantro
