// The entry point of the window library, which the program opens on its interactive road.
#include <string>
#include <vector>

#include "ide/window/shell.h"
#ifdef ZANTRO_WITH_EDITOR
#include "editor/codeedit.h"
#endif
#ifdef ZANTRO_WITH_DEBUGGER
#include "debugger/zdebugger.h"
#endif

extern "C" __attribute__((visibility("default"))) int zantro_ide_main(const char* const* tokens, int count) {
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.emplace_back(tokens[i]);
#if defined(ZANTRO_WITH_EDITOR) && defined(ZANTRO_WITH_DEBUGGER)
  return zantro::ide::runIde(list, &zantro::editor::makeCodeView, &zantro::debugger::makeDebugger);
#elif defined(ZANTRO_WITH_EDITOR)
  return zantro::ide::runIde(list, &zantro::editor::makeCodeView);
#else
  return zantro::ide::runIde(list);
#endif
}
