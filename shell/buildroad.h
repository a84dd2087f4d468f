#pragma once
// The road of a command-line build: checks, build log, loading and compiling the project.
#include <string>

#include "shell/commandline.h"
#include "shell/programpaths.h"

namespace zantro::ide {

// Makes the language the settings name current (english.xml when that one is missing): the messages of a
// build without windows speak it, compile errors among them.
void loadConfiguredLanguage(const ProgramPaths& paths);

// Readies the compiler for builds without windows: the session's program and Java paths from `paths`, the
// compiler and its messages installed, and a main window that shows nothing.
void startHeadlessCompiler(const ProgramPaths& paths);

// Runs command-line build mode for parsed options; returns the exit status.
int runBuildMode(CommandLineOptions options);

// Writes one message as the build mode does: a dated line in the build log (line feeds removed, carriage
// returns written as " => ") and the same line on standard error. Without a build log only standard error.
void reportBuildMessage(const std::string& message);

// The build-log line for a message at the given date ("YYYY-MM-DD").
std::string buildLogLine(const std::string& date, const std::string& message);

}  // namespace zantro::ide
