#pragma once
// The program's command line: its options read, its output and log folders made, and the exit status
// every road of the program ends with.
#include <string>
#include <vector>

namespace zantro::ide {

// Exit status of the program. The build-mode road always ends with one of these.
enum ExitStatus : int {
  EXIT_BUILT = 0,               // the project was built (or nothing needed building)
  EXIT_COMPILE_ERRORS = 1,      // the project has compile errors; nothing was written
  EXIT_BAD_COMMAND_LINE = 2,    // bad command line, missing project, source files, Java or program files
  EXIT_OUTPUT_NOT_WRITTEN = 3,  // the output (folder or class files) could not be written
};

// The options of one command line; every field is empty when the option was not given.
struct CommandLineOptions {
  std::string ProjectPath;      // -projectpath, or a bare path
  std::string OutputFolder;     // -d; after preparation a folder path ending in "/" (empty when it cannot be made)
  std::string LogPath;          // -log; after preparation the full path of "build.log"
  std::string LogAsGiven;       // -log as the command line gave it (set by the preparation)
  std::string ZantroFramework;  // -zantroframework
  std::string JavaFramework;    // -javaframework
  std::string JarPath;          // -jar: build a jar instead of class files
  std::string ExePath;          // -exe: build an executable
  std::string DocPath;          // -doc: write the documentation XML
  std::string Jobs;             // -jobs: worker processes of a build into class files ("" chooses)
  std::string Threads;          // -threads: threads of one build process ("" chooses)
  // The folders the preparation made for the output and the log (each one that was missing), so that a
  // build refused after them can leave the disk as it found it.
  std::vector<std::string> madeFolders;
  // What the parser noticed beyond the fields (the original program ignores both; we refuse them).
  bool bOutputGiven = false;              // -d was given with a value (build mode was asked for)
  std::vector<std::string> unknownOptions;  // "-name" tokens that match no option
  std::vector<std::string> emptyOutputOptions;  // "-d=", "-jar=", "-exe=", "-doc=" given without a value
  std::vector<std::string> repeatedOptions;  // "-d=" and the like given again with another value
  bool bShowVersion = false;               // --version / -version
  bool bShowHelp = false;                  // --help / -help / -?
};

// Splits a command line at blanks and reads the options. A value is everything after the first "=",
// trimmed and without enclosing double quotes. A bare word that is no option starts the project path,
// which takes every following token too (a path with blanks survives the split).
CommandLineOptions parseCommandLine(const std::string& commandLine);
// The same for the tokens the runtime hands over (argv without the program name): each token is one word,
// so a quoted path with blanks arrives whole, and a bare path is one token (options may follow it).
CommandLineOptions parseCommandLineTokens(const std::vector<std::string>& tokens);

// Whether -log= names the log file itself: a name ending in ".log" that is no folder. Any other -log= is
// a folder for "build.log" (made when missing), or an existing file beside which "build.log" goes.
bool namesLogFile(const std::string& log);
// The folder the log of -log= goes into, as given (not made).
std::string logFolderOf(const std::string& log);

// When the project file exists: makes the output folder and the log folder (with their parents) and sets
// LogPath to the full path of the log: the file -log= names (see namesLogFile), else "build.log" in the
// -log folder, the folder of an existing -log file, or the output folder. A log folder that cannot be made
// stays as asked (its first line then says why). Does nothing when the project file does not exist.
void prepareCommandLineFolders(CommandLineOptions& options);

// True when the options ask for a build without windows (-d, -jar, -exe or -doc given).
bool asksForBuildMode(const CommandLineOptions& options);

// The program's version text, such as "0.1.0".
const char* programVersion();

}  // namespace zantro::ide
