#pragma once
// An in-process build session as the command-line build sets one up: program paths from the program folder,
// the session's Java paths, the compiler's hooks and a window that shows nothing. Used by the benchmark
// driver (builds through the driver's caching, as the IDE does) and by the whole-compile fuzz target.
#include <string>

#include "compiler/driver/compiler.h"
#include "foundation/session.h"
#include "project/project.h"
#include "shell/buildroad.h"
#include "shell/programpaths.h"

namespace zantro::bench {

// False (with *error) when the program folder lacks the framework jar or no Java class library is found.
inline bool startBuildSession(const std::string& programFolder, const std::string& logPath, std::string* error) {
  ide::ProgramPaths& paths = ide::programPaths();
  ide::detectFolders(paths, programFolder.back() == '/' ? programFolder : programFolder + "/");
  std::string missing = ide::firstMissingProgramFile(paths);
  if (paths.FrameworkJar.empty() || paths.JavaClassLibrary.empty()) {
    *error = missing.empty() ? "no framework jar or Java class library" : missing;
    return false;
  }
  session().bBuildMode = true;
  session().sBuildLogPath = logPath;
  ide::startHeadlessCompiler(paths);
  return true;
}

}  // namespace zantro::bench
