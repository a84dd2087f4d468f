// The entry point of the window library, which the program opens on its interactive road.
#include <string>
#include <vector>

#include "ide/window/shell.h"

extern "C" __attribute__((visibility("default"))) int zantro_ide_main(const char* const* tokens, int count) {
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.emplace_back(tokens[i]);
  return zantro::ide::runIde(list);
}
