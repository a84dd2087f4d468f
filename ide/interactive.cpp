#include "ide/interactive.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "shell/commandline.h"
#include "shell/programpaths.h"

namespace zantro::ide {

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool displayAvailable() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"); }

int runInteractive(const std::vector<std::string>& tokens) {
  std::string library = executableFolder() + kIdeLibraryName;
  // The library carries its own copy of the core, bound locally: nothing of this program's state is shared.
  // Its calls are bound as they are first made: binding every call of it and of the toolkit's libraries
  // at the opening took about 4% of the instructions of the IDE's start. (It is linked with no reference
  // left open, so no call can fail to bind later.)
  void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "Zantro: the IDE cannot be opened: %s\n", dlerror());
    return EXIT_BAD_COMMAND_LINE;
  }
  auto entry = reinterpret_cast<IdeEntryPoint>(dlsym(handle, kIdeEntryPointName));
  if (!entry) {
    std::fprintf(stderr, "Zantro: %s has no entry point %s.\n", library.c_str(), kIdeEntryPointName);
    return EXIT_BAD_COMMAND_LINE;
  }
  std::vector<const char*> argv;
  for (const std::string& token : tokens) argv.push_back(token.c_str());
  return entry(argv.data(), static_cast<int>(argv.size()));
}

}  // namespace zantro::ide
