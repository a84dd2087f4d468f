/*
 * Takes a command-line build request through its checks and answers an exit status at the first
 * one that fails. Messages go through one reporter, which writes to standard error and, once build
 * mode is entered, also to a log file. The log path lives in state shared by the whole process, so
 * each path through the checks enters build mode before it reports; only the missing output option
 * is printed directly.
 */
#include "ide/buildroad.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ide/programpaths.h"
#include "ide/settings.h"

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

struct BuildModeState {
  bool bBuildMode = false;
  std::string sBuildLogPath;
};

BuildModeState& buildState() {
  static BuildModeState state;
  return state;
}

std::string today() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// Answers the folder with a closing "/", so "out" gives "out/" and callers can append a file name
// directly. Creation errors are not read from ec: the second isFolder test decides, and "" means
// failure.
std::string makeFolder(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  if (!isFolder(folder)) fs::create_directories(folder, ec);
  if (!isFolder(folder)) return {};
  return folder.back() == '/' ? folder : folder + "/";
}

// The build log of a command line whose project could not be used: in the -log folder (or the folder of
// an existing -log file), else in the output folder, made when needed. "" when no folder can be made.
std::string fallbackLogPath(const CommandLineOptions& options) {
  std::string folder;
  if (!options.LogPath.empty()) {
    std::string log = options.LogPath;
    // Keeps the part up to the last slash: "logs/a.log" gives "logs/". A bare "a.log" has no
    // slash, so npos + 1 wraps to 0, the result is empty and the output folder is tried next.
    if (isFile(log)) log = log.substr(0, log.find_last_of('/') + 1);
    folder = makeFolder(log);
  }
  if (folder.empty()) folder = makeFolder(options.OutputFolder);
  return folder.empty() ? std::string() : folder + "build.log";
}

// Must run before the first message meant for the log. It removes the log of an earlier run, since
// messages are only ever appended; an empty path leaves standard error as the only output.
void enterBuildMode(const std::string& logPath) {
  buildState().bBuildMode = true;
  buildState().sBuildLogPath = logPath;
  if (!logPath.empty()) {
    std::error_code ec;
    fs::remove(logPath, ec);
  }
}

// A replacement path given on the command line counts only when the file is there.
std::string existingOrEmpty(const std::string& path) { return isFile(path) ? path : std::string(); }

}  // namespace

// Folds a message into one log line: "a\r\nb" becomes "a => b", because the carriage return turns
// into the arrow and the line feed is dropped.
std::string buildLogLine(const std::string& date, const std::string& message) {
  std::string text;
  for (char c : message) {
    if (c == '\n') continue;
    if (c == '\r') {
      text += " => ";
      continue;
    }
    text += c;
  }
  return date + " " + text;
}

void reportBuildMessage(const std::string& message) {
  std::string line = buildLogLine(today(), message);
  std::fprintf(stderr, "%s\n", line.c_str());
  const std::string& logPath = buildState().sBuildLogPath;
  if (!buildState().bBuildMode || logPath.empty()) return;
  // Opened in append mode and closed again for each message, so earlier lines stay. A log that
  // cannot be opened is passed over, as standard error already has the line.
  std::ofstream out(logPath, std::ios::binary | std::ios::app);
  if (out) out << line << "\r\n";
}

int runBuildMode(CommandLineOptions options) {
  if (!options.bOutputGiven) {
    std::fprintf(stderr,
                 "Zantro: this build has no IDE; give an output folder with -d=<folder> and the project "
                 "with -projectpath=<project.zan> to build from the command line.\n");
    return EXIT_BAD_COMMAND_LINE;
  }
  // Copied before the folders are prepared, because OutputFolder can be empty afterwards and the
  // failure message still has to name what the user typed.
  const std::string outputAsGiven = options.OutputFolder;
  prepareCommandLineFolders(options);

  if (!isFile(options.ProjectPath)) {
    enterBuildMode(fallbackLogPath(options));
    if (options.ProjectPath.empty()) {
      reportBuildMessage("No project given: use -projectpath=<project.zan>.");
    } else {
      reportBuildMessage("Project '" + options.ProjectPath + "' not found!");
    }
    return EXIT_BAD_COMMAND_LINE;
  }
  if (options.OutputFolder.empty()) {
    enterBuildMode(options.LogPath);
    reportBuildMessage("Output folder '" + outputAsGiven + "' cannot be made!");
    return EXIT_OUTPUT_NOT_WRITTEN;
  }
  enterBuildMode(options.LogPath);
  // Each unknown option is reported before the run stops, so the user sees them all at once.
  for (const std::string& unknown : options.unknownOptions) {
    reportBuildMessage("Unknown option '" + unknown + "'.");
  }
  if (!options.unknownOptions.empty()) return EXIT_BAD_COMMAND_LINE;

  ProgramPaths& paths = programPaths();
  detectFolders(paths, executableFolder());
  // Applied after detection so that a given path replaces the detected one. A given path with no
  // file there becomes "", and the detected jar is not used in its place.
  if (!options.ZantroFramework.empty()) paths.FrameworkJar = existingOrEmpty(options.ZantroFramework);
  if (!options.JavaFramework.empty()) paths.JavaClassLibrary = existingOrEmpty(options.JavaFramework);
  std::string missing = firstMissingProgramFile(paths);
  if (!missing.empty()) {
    reportBuildMessage(missing);
    return EXIT_BAD_COMMAND_LINE;
  }

  cSettingsFile settings;
  settings.pInit(paths.SettingsFile);

  reportBuildMessage("The compiler is not part of this build yet; nothing was written.");
  return EXIT_OUTPUT_NOT_WRITTEN;
}

}  // namespace zantro::ide
