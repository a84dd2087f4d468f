/*
 * Turns the parsed command line into one of four outcomes and returns its exit status: version,
 * help, a build, or the IDE. They are tested in that order, so the version and help flags win over
 * build options.
 */
#include "ide/startup.h"

#include <cstdio>

#include "ide/interactive.h"
#include "shell/buildroad.h"

namespace zantro::ide {

namespace {

// Help that was asked for goes to standard output; the case without a display passes stderr, so
// that the text follows its error message there.
void printUsage(std::FILE* out = stdout) {
  std::fprintf(out, "Zantro %s\n", programVersion());
  std::fprintf(out, 
      "usage: zantro [<project.zan>]      opens the IDE (with the project)\n"
      "       zantro -projectpath=<project.zan> -d=<output folder> [-log=<folder or file>] [-jobs=<n>] [-threads=<n>]\n"
      "              [-zantroframework=<Zantro.jar>] [-javaframework=<class library jar>]\n"
      "       zantro -projectpath=<project.zan> -jar=<file.jar> | -exe=<file> | -doc=<file.xml> [-d=<log folder>]\n"
      "With -d, -jar, -exe or -doc the project is built without a window: into class files in the output\n"
      "folder, or into one jar, executable or documentation file (build.log then lies beside it unless -d or\n"
      "-log names a folder); messages go to build.log and to standard error. Exit status: 0 built, 1 compile\n"
      "errors, 2 bad command line or missing project, files or Java, 3 output not written. -jobs=<n> shares\n"
      "a build into class files out over n processes, -threads=<n> the work of each process over n threads (the\n"
      "default is the processors up to four; the output is the same either way).\n");
}

}  // namespace

int runMain(const std::vector<std::string>& tokens) {
  CommandLineOptions options = parseCommandLineTokens(tokens);
  if (options.bShowVersion) {
    std::printf("Zantro %s\n", programVersion());
    return EXIT_BUILT;
  }
  if (options.bShowHelp) {
    printUsage();
    return EXIT_BUILT;
  }
  // This stands before the display check, so a build also runs on a machine that has no display.
  if (asksForBuildMode(options)) return runBuildMode(options);
  // Without build options the program is the IDE. Its windows live in a library of their own, opened only
  // here, so that a command-line build never loads the window system.
  if (!displayAvailable()) {
    std::fprintf(stderr, "Zantro: no display to open the IDE on (DISPLAY and WAYLAND_DISPLAY are unset).\n\n");
    printUsage(stderr);
    return EXIT_BAD_COMMAND_LINE;
  }
  // The IDE gets the raw tokens, not the options parsed above.
  return runInteractive(tokens);
}

}  // namespace zantro::ide
