#include "shell/commandline.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "foundation/strings.h"
#include "project/safe_names.h"

#ifndef ZANTRO_VERSION
#define ZANTRO_VERSION "0.0.0"
#endif

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

std::string unquote(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = trim(value.substr(1, value.size() - 2));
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

bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// An existing folder, or one made now with its missing parents; "" when neither. Ends in "/".
std::string makeFolder(const std::string& folder) {
  std::string path = trim(folder);
  if (path.empty()) return {};
  std::error_code ec;
  if (!isFolder(path)) fs::create_directories(path, ec);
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
    value = unquote(trim(token.substr(eq + 1)));
  }
  std::string key = lower(name);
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
    options.ProjectPath = unquote(trim(token));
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
  const std::string value = trim(log);
  return !isFolder(value) && value.size() > 4 && value.back() != '/' && endsWithNoCase(value, ".log") &&
         value[value.size() - 5] != '/';
}

std::string logFolderOf(const std::string& log) {
  const std::string value = trim(log);
  if (!namesLogFile(value) && !isFile(value)) return value;
  return parentFolder(value).empty() ? std::string("./") : parentFolder(value);
}

void prepareCommandLineFolders(CommandLineOptions& options) {
  if (!isFile(options.ProjectPath)) return;
  if (!options.OutputFolder.empty()) options.OutputFolder = makeFolder(options.OutputFolder);
  options.LogAsGiven = options.LogPath;
  if (!options.LogPath.empty()) {
    const bool ownName = namesLogFile(options.LogPath);
    std::string log = logFolderOf(options.LogPath);
    // A log folder that cannot be made stays the one asked for: its first line then says why the log
    // cannot be written there, where the log had gone into the output folder without a word.
    const std::string made = makeFolder(log);
    options.LogPath = made.empty() && !log.empty() ? (log.back() == '/' ? log : log + "/") : made;
    if (ownName) {
      options.LogPath += fs::path(trim(options.LogAsGiven)).filename().string();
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
