#pragma once
// Package builds from the command line (-jar=, -exe=, -doc=) and the executable packaging the IDE
// installs for the compiler driver (the executable writer lives in a layer above the driver).
#include <string>

#include "classfile/filewriter.h"
#include "shell/commandline.h"
#include "shell/programpaths.h"

namespace zantro {
class jCompiler;
class jProject;
}  // namespace zantro

namespace zantro::ide {

// How many of -jar, -exe and -doc the command line gives, and the path of the one given ("" for none).
int packageOptionCount(const CommandLineOptions& options);
std::string packageOutputPath(const CommandLineOptions& options);
// The output kind of the one given (a jar, an executable or documentation).
FWWriteType packageKind(const CommandLineOptions& options);
// The folder of that path ("./" for a bare file name).
std::string packageFolder(const CommandLineOptions& options);

// Lets the compiler driver make executables: the jar beside exePath becomes an executable from the
// launcher templates of the program folder, with the current project's minimum Java version, icon (the
// resource whose key "Symbol" holds) and console or windowed start.
void installExecutablePackaging(const ProgramPaths& paths);

// Builds the loaded project into the package the command line names; returns the exit status.
int buildPackage(jCompiler& compiler, jProject& project, const CommandLineOptions& options);

}  // namespace zantro::ide
