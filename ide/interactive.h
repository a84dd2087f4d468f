#pragma once
// The interactive road of the program: the IDE's windows are a library of their own in the program folder
// ("libzantro_ide_window.so"), opened only when the program starts without build options.
#include <string>
#include <vector>

namespace zantro::ide {

// The entry point the window library exports (C linkage): takes the command-line tokens, runs the IDE
// until its main window closes and answers the exit status.
using IdeEntryPoint = int (*)(const char* const* tokens, int count);
inline constexpr const char* kIdeEntryPointName = "zantro_ide_main";

// True when a window system can be reached (an X or Wayland display, or a Qt platform named explicitly).
bool displayAvailable();

// Opens the window library beside the program and runs the IDE in it; reports on standard error and
// answers EXIT_BAD_COMMAND_LINE when the library cannot be opened.
int runInteractive(const std::vector<std::string>& tokens);

}  // namespace zantro::ide
