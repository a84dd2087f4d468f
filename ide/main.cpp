#include <cstdlib>
#include <string>
#include <vector>

#include "ide/hugepages.h"
#include "ide/startup.h"
#include "ide/unexpectederror.h"

int main(int argc, char** argv) {
  std::vector<std::string> tokens(argv + 1, argv + argc);
  zantro::ide::useHugePagesForBuildHeap(tokens);
  // Reading a jar converts every entry's date to local time; with TZ unset the C library looks at
  // /etc/localtime again for each one. Naming the same zone once keeps the local time and saves that.
  if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 0);
  return zantro::ide::runGuarded([&] { return zantro::ide::runMain(tokens); });
}
