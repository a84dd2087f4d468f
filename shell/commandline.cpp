#include "shell/commandline.h"

#include <filesystem>
#include <system_error>

#include "foundation/strings.h"
#include "project/safe_names.h"
#include "shell/diskchecks.h"

#ifndef ZANTRO_VERSION
#define ZANTRO_VERSION "0.0.0"
#endif

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

std::string unquote(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = trimWhitespace(value.substr(1, value.size() - 2));
  }
  return value;
}

// One row per option: its name (compared in lower case) and the field it fills.
struct OptionRow {
  const char* name;
  std::string CommandLineOptions::*field;
};

constexpr OptionRow kOptions[] = {
    {"-projectpath", &CommandLineOptions::ProjectPath},
    {"-d", &CommandLineOptions::OutputFolder},
    {"-log", &CommandLineOptions::LogPath},
    {"-zantroframework", &CommandLineOptions::ZantroFramework},
    {"-javaframework", &CommandLineOptions::JavaFramework},
    {"-jar", &CommandLineOptions::JarPath},
    {"-exe", &CommandLineOptions::ExePath},
    {"-doc", &CommandLineOptions::DocPath},
    {"-jobs", &CommandLineOptions::Jobs},
    {"-threads", &CommandLineOptions::Threads},
};

// An existing folder, or one made now with its missing parents (each noted in `made`); "" when neither.
// Ends in "/".
std::string makeFolder(const std::string& folder, std::vector<std::string>& made) {
  std::string path = trimWhitespace(folder);
  if (path.empty()) return {};
  std::error_code ec;
  if (!isFolder(path)) {
    std::vector<std::string> missing;
    for (fs::path at = fs::path(path).lexically_normal(); !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
      if (at.has_filename()) missing.push_back(at.string());
      if (at == at.parent_path()) break;
    }
    fs::create_directories(path, ec);
    for (const std::string& folderMade : missing) {
      if (isFolder(folderMade)) made.push_back(folderMade);
    }
  }
  if (!isFolder(path)) return {};
  if (path.back() != '/') path += '/';
  return path;
}

std::string parentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Applies one token; returns false when the token started the bare project path (parsing stops).
bool applyToken(CommandLineOptions& options, const std::vector<std::string>& tokens, size_t index, bool joinRest) {
  const std::string& token = tokens[index];
  std::string name = token;
  std::string value;
  size_t eq = token.find('=');
  if (eq != std::string::npos) {
    name = token.substr(0, eq);
    // The value is everything after the first "=": a folder such as "/tmp/a=b" stays whole.
    value = unquote(trimWhitespace(token.substr(eq + 1)));
  }
  std::string key = toLower(name);
  for (const OptionRow& row : kOptions) {
    if (key == row.name) {
      // Given twice with two values, either could be the one meant: "-d=a -d=b" built into b alone.
      const std::string& before = options.*row.field;
      if (!before.empty() && !value.empty() && before != value) options.repeatedOptions.push_back(std::string(row.name) + "=");
      options.*row.field = value;
      if (row.field == &CommandLineOptions::OutputFolder) options.bOutputGiven = !value.empty();
      // An output option left empty still asks for a build (a script whose variable was unset): it is
      // refused with its name rather than taken for a wish to open the IDE.
      const bool output = row.field == &CommandLineOptions::OutputFolder || row.field == &CommandLineOptions::JarPath ||
                          row.field == &CommandLineOptions::ExePath || row.field == &CommandLineOptions::DocPath;
      if (output && value.empty()) options.emptyOutputOptions.push_back(name + "=");
      return true;
    }
  }
  if (key == "--version" || key == "-version") {
    options.bShowVersion = true;
    return true;
  }
  if (key == "--help" || key == "-help" || key == "-?" || key == "-h") {
    options.bShowHelp = true;
    return true;
  }
  if (key.empty() || key == "-embedding") return true;
  if (key[0] == '-') {
    options.unknownOptions.push_back(token);
    return true;
  }
  if (!options.ProjectPath.empty()) return true;
  // Tokens from the runtime arrive whole (the shell keeps a quoted path with blanks together), so a bare
  // path is that token alone and the options after it still count.
  if (!joinRest) {
    options.ProjectPath = unquote(trimWhitespace(token));
    return true;
  }
  std::string path;
  for (size_t i = index; i < tokens.size(); ++i) {
    if (!path.empty()) path += ' ';
    path += tokens[i];
  }
  options.ProjectPath = path;
  return false;
}

}  // namespace

const char* programVersion() { return ZANTRO_VERSION; }

namespace {

CommandLineOptions parseTokens(const std::vector<std::string>& tokens, bool joinRest) {
  CommandLineOptions options;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!applyToken(options, tokens, i, joinRest)) break;
  }
  return options;
}

}  // namespace

CommandLineOptions parseCommandLineTokens(const std::vector<std::string>& tokens) { return parseTokens(tokens, false); }

CommandLineOptions parseCommandLine(const std::string& commandLine) {
  std::vector<std::string> tokens;
  size_t start = 0;
  while (true) {
    size_t blank = commandLine.find(' ', start);
    tokens.push_back(commandLine.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return parseTokens(tokens, true);
}

bool namesLogFile(const std::string& log) {
  const std::string value = trimWhitespace(log);
  return !isFolder(value) && value.size() > 4 && value.back() != '/' && endsWithNoCase(value, ".log") &&
         value[value.size() - 5] != '/';
}

std::string logFolderOf(const std::string& log) {
  const std::string value = trimWhitespace(log);
  if (!namesLogFile(value) && !isFile(value)) return value;
  return parentFolder(value).empty() ? std::string("./") : parentFolder(value);
}

void prepareCommandLineFolders(CommandLineOptions& options) {
  if (!isFile(options.ProjectPath)) return;
  if (!options.OutputFolder.empty()) options.OutputFolder = makeFolder(options.OutputFolder, options.madeFolders);
  options.LogAsGiven = options.LogPath;
  if (!options.LogPath.empty()) {
    const bool ownName = namesLogFile(options.LogPath);
    std::string log = logFolderOf(options.LogPath);
    // A log folder that cannot be made stays the one asked for: its first line then says why the log
    // cannot be written there, where the log had gone into the output folder without a word.
    const std::string made = makeFolder(log, options.madeFolders);
    options.LogPath = made.empty() && !log.empty() ? (log.back() == '/' ? log : log + "/") : made;
    if (ownName) {
      options.LogPath += fs::path(trimWhitespace(options.LogAsGiven)).filename().string();
      return;
    }
  }
  if (options.LogPath.empty()) options.LogPath = options.OutputFolder;
  if (!options.LogPath.empty()) options.LogPath += "build.log";
}

bool asksForBuildMode(const CommandLineOptions& options) {
  return options.bOutputGiven || !options.emptyOutputOptions.empty() || !options.JarPath.empty() || !options.ExePath.empty() || !options.DocPath.empty();
}

}  // namespace zantro::ide
