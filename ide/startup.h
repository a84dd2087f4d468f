#pragma once
// Start-up of the main program: its command line read, then either the road of a command-line build (no
// window: every message becomes a build-log line, mirrored on standard error) or the IDE.
#include <string>
#include <vector>

#include "shell/commandline.h"

namespace zantro::ide {

// Runs the program with the tokens of its command line and returns the exit status.
int runMain(const std::vector<std::string>& tokens);

}  // namespace zantro::ide
