#pragma once
// What the tests that run the compiler inside the test process share: the session's class library and
// framework jar, the compiler and its messages installed, no project open; and the output of a command.
#include <array>
#include <cstdio>
#include <string>

#include "compiler/driver/compilemessages.h"
#include "compiler/driver/compiler.h"
#include "foundation/javalookup.h"
#include "foundation/session.h"
#include "project/project.h"

namespace zantro::compilertest {

// Looked up once per test process: the machine's Java does not change between tests.
inline const std::string& runtimeLibrary() {
  static const std::string path = JavaLookup::fromMachine().detect().classLibrary;
  return path;
}

inline void startCompilerSession() {
  session().sRuntimeLibPath = runtimeLibrary();
  session().sFrameworkJarPath = std::string(ZANTRO_PROGRAM_DIR) + "/Zantro.jar";
  installCompiler();
  installCompileMessages();
  dropProject();
}

// Output (stdout and stderr) of a command; it reads no input.
inline std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  ::pclose(pipe);
  return out;
}

}  // namespace zantro::compilertest
