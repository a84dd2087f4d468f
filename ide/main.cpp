#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "ide/startup.h"

namespace {

// A build makes a great many small objects. On 4 KB pages a large project spends about a third of its
// build in page faults; the C library backs its heap with huge pages when told so at start-up (a tunable
// read only then), so the program starts itself once more with that setting. Tunables the user set are
// left as they are, and a failed restart just goes on. The IDE (no build option) is not restarted: its
// windows gain nothing from huge pages and would pay for the second start.
bool asksForBuild(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string option(argv[i]);
    for (char& c : option) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* prefix : {"-d=", "-jar=", "-exe=", "-doc="}) {
      if (option.rfind(prefix, 0) == 0) return true;
    }
  }
  return false;
}

void restartWithHugePages(int argc, char** argv) {
  if (std::getenv("GLIBC_TUNABLES") || !asksForBuild(argc, argv)) return;
  setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
  execv("/proc/self/exe", argv);
  unsetenv("GLIBC_TUNABLES");
}

}  // namespace

int main(int argc, char** argv) {
  restartWithHugePages(argc, argv);
  // Reading a jar converts every entry's date to local time; with TZ unset the C library looks at
  // /etc/localtime again for each one. Naming the same zone once keeps the local time and saves that.
  if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
  std::vector<std::string> tokens(argv + 1, argv + argc);
  return zantro::ide::runMain(tokens);
}
