#include "ide/hugepages.h"

#include <unistd.h>

#include <cstdlib>

#include "ide/startup.h"

namespace zantro::ide {

namespace {
const char* const kTunables = "GLIBC_TUNABLES";
const char* const kHugePageTunable = "glibc.malloc.hugetlb=1";
}  // namespace

bool isBuildCommandLine(const std::vector<std::string>& tokens) {
  CommandLineOptions options = parseCommandLineTokens(tokens);
  if (options.bShowVersion || options.bShowHelp) return false;
  return options.bOutputGiven || !options.JarPath.empty() || !options.ExePath.empty() || !options.DocPath.empty();
}

void restartBuildWithHugePages(char** argv, const std::vector<std::string>& tokens) {
  // Tunables the user set stay as they are (and a restarted program has its mark: never a second time).
  if (std::getenv(kTunables) || std::getenv(kHugePageRestartMark)) return;
  if (!isBuildCommandLine(tokens)) return;
  setenv(kTunables, kHugePageTunable, 1);
  setenv(kHugePageRestartMark, "1", 1);
  execv("/proc/self/exe", argv);
  unsetenv(kTunables);
  unsetenv(kHugePageRestartMark);
}

void dropHugePageRestartEnvironment() {
  if (!std::getenv(kHugePageRestartMark)) return;
  unsetenv(kHugePageRestartMark);
  // Only the tunable we added: the restart happens only when the user had none.
  const char* tunables = std::getenv(kTunables);
  if (tunables && std::string(tunables) == kHugePageTunable) unsetenv(kTunables);
}

}  // namespace zantro::ide
