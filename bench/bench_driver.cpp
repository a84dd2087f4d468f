// zantro_bench <program folder> <project.zan> <output folder> <source name> <repetitions>
// Builds the project in one process (the first build, then full builds again), and after each change of one
// source file an incremental build through the compiler's caching. Prints one line per build:
//   first <ms> reused <1 when the declaration made at loading served> | full <ms> | incremental <ms> declared <sources declared again>
// then "resident <MB>" after the first and after the last build, and exits 1 when a build fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/build_session.h"

using namespace zantro;

namespace {

double buildMs(jProject& project, const std::string& out, bool withoutCaching) {
  auto start = std::chrono::steady_clock::now();
  bool ok = theCompiler().compile(project, out, FW_WRITE_CLASS, withoutCaching, true);
  auto end = std::chrono::steady_clock::now();
  if (!ok) {
    std::fprintf(stderr, "build failed: %s\n", theCompiler().firstErrorText().c_str());
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Resident memory of the process in MB (0 where /proc is missing).
double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: zantro_bench <program folder> <project.zan> <output folder> <source name> <repetitions>\n");
    return 2;
  }
  const std::string out = argv[3];
  const int repetitions = std::atoi(argv[5]);
  std::string error;
  if (!bench::startBuildSession(argv[1], out + "/bench.log", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  jProject* project = getProject();
  if (!project || !project->loadProjectBySource(argv[2])) {
    std::fprintf(stderr, "cannot load %s\n", argv[2]);
    return 2;
  }
  jSourceFile* changed = project->getSourceFile(argv[4]);
  if (!changed) {
    std::fprintf(stderr, "no source file %s\n", argv[4]);
    return 2;
  }
  double first = buildMs(*project, out, true);
  std::printf("first %.1f reused %d\n", first, theCompiler().ReusedDeclaration ? 1 : 0);
  std::printf("resident %.1f\n", residentMb());
  for (int r = 1; r <= repetitions; ++r) {
    std::printf("full %.1f\n", buildMs(*project, out, true));
    // An edit as the editor makes one: a new Function at the end of the file.
    changed->Source += "\r\nPublic Function touched" + std::to_string(r) + "(ByVal n As Long) As Long\r\n   touched" +
                       std::to_string(r) + " = n * " + std::to_string(r) + "\r\nEnd Function\r\n";
    changed->setNotInCache(true);
    double ms = buildMs(*project, out, false);
    std::printf("incremental %.1f declared %d\n", ms, theCompiler().DeclaredSourceCount);
    std::fflush(stdout);
  }
  std::printf("resident %.1f\n", residentMb());
  return 0;
}
