#pragma once
// The compiler's program corpus as the tests read it: every compiler/<part>/tests/programs/*.bas file.
//   - The text before the first section line is the code module "Main".
//   - A line "'' module Name", "'' class Name" or "'' interface Name" starts a new source file of that kind;
//     "'' class Name extends VB/Usercontrol" gives the class that parent class.
//   - "' expect: text" (anywhere) is the next expected output line; "' expect:" alone an empty line.
//   - "' error: text" means the build must fail, with a logged line that holds the text.
//   - "' exit: n" is the exit status the run must end with (0 when the line is missing).
//   - "' stderr: text" is a text the run's error output must hold (one line each).
//   - "' stderr lacks: text" is a text the run's error output must not hold (one line each).
//   - "' jvm: options" are options for the JVM that runs the program (a small heap, say).
// Shared by the program runner, the verifier run over the corpus and the cached-rebuild run over it.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zantro::corpus {

namespace fs = std::filesystem;

struct SourceSection {
  std::string kind = "Module";
  std::string name = "Main";
  std::string text;  // lines joined with CR LF
  std::string superClass = "java/lang/Object";
};

struct Program {
  fs::path file;
  std::vector<SourceSection> sources;
  std::vector<std::string> expected;
  std::string expectedError;  // empty when the build must succeed
  bool mustFail = false;      // the program has an "' error:" line
  int expectedExit = 0;       // the run's exit status
  std::vector<std::string> expectedStderr;  // texts the run's error output holds
  std::vector<std::string> absentStderr;    // texts it must not hold
  std::string jvmOptions;                    // given to the JVM that runs it
};

// One argument for /bin/sh, whatever it holds.
inline std::string shellQuoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command with both output streams in a file and no input; its exit code, -1 when killed.
inline int runCommandTo(const std::string& command, const fs::path& output) {
  int raw = std::system((command + " >" + shellQuoted(output.string()) + " 2>&1 </dev/null").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string rightTrimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

inline std::string afterMarker(const std::string& line, const std::string& marker) {
  size_t at = line.find(marker);
  if (at == std::string::npos) return {};
  std::string rest = line.substr(at + marker.size());
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  return rightTrimmed(rest);
}

inline Program readProgram(const fs::path& file) {
  Program program;
  program.file = file;
  program.sources.emplace_back();
  std::istringstream in(readText(file));
  std::string line;
  const std::regex section(R"(^''\s*(module|class|interface)\s+(\w+)(?:\s+extends\s+([\w/]+))?\s*$)",
                           std::regex::icase);
  while (std::getline(in, line)) {
    line = rightTrimmed(line);
    std::smatch m;
    if (std::regex_match(line, m, section)) {
      SourceSection next;
      char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(m[1].str()[0])));
      next.kind = kind == 'c' ? "Class" : kind == 'i' ? "Interface" : "Module";
      next.name = m[2].str();
      if (m[3].matched) next.superClass = m[3].str();
      program.sources.push_back(next);
      continue;
    }
    if (line.find("' expect:") != std::string::npos) program.expected.push_back(afterMarker(line, "' expect:"));
    if (line.find("' stderr:") != std::string::npos) program.expectedStderr.push_back(afterMarker(line, "' stderr:"));
    if (line.find("' stderr lacks:") != std::string::npos) program.absentStderr.push_back(afterMarker(line, "' stderr lacks:"));
    if (line.find("' jvm:") != std::string::npos) program.jvmOptions += " " + afterMarker(line, "' jvm:");
    if (line.find("' exit:") != std::string::npos) program.expectedExit = std::atoi(afterMarker(line, "' exit:").c_str());
    if (line.find("' error:") != std::string::npos) {
      program.expectedError = afterMarker(line, "' error:");
      program.mustFail = true;
    }
    program.sources.back().text += line + "\r\n";
  }
  // A file that starts with a section has an empty "Main" before it: drop it.
  if (program.sources.size() > 1 && program.sources.front().text.find_first_not_of("\r\n") == std::string::npos) {
    program.sources.erase(program.sources.begin());
  }
  return program;
}

inline std::vector<fs::path> programFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& part : fs::directory_iterator(fs::path(ZANTRO_SOURCE_DIR) / "compiler", ec)) {
    fs::path folder = part.path() / "tests" / "programs";
    if (!fs::is_directory(folder, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".bas") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// "<part>_<file stem>", letters and digits only: a test parameter's name.
inline std::string testName(const fs::path& file) {
  std::string name = file.parent_path().parent_path().parent_path().filename().string() + "_" + file.stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

inline std::string xmlAttr(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

// A console project of the program's sources in the folder: the project file `projectFile` named
// `projectName`, one source file per section. `debug` asks for a debug build (the build's own line rows);
// a `minimumJre` other than "" sets the project's "JRE (minimum)".
inline void writeProject(const std::vector<SourceSection>& sources, const fs::path& folder,
                         const std::string& projectFile, const std::string& projectName, bool debug,
                         const std::string& minimumJre = {}) {
  fs::create_directories(folder);
  std::ofstream project(folder / projectFile, std::ios::binary);
  project << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n"
          << "  <Param Name=\"(Name)\" Value=\"" << xmlAttr(projectName) << "\"/>\n"
          << "  <Param Name=\"Startup\" Value=\"Console\"/>\n";
  if (debug) project << "  <Param Name=\"Compile\" Value=\"Debug\"/>\n";
  if (!minimumJre.empty()) project << "  <Param Name=\"JRE (minimum)\" Value=\"" << xmlAttr(minimumJre) << "\"/>\n";
  for (const SourceSection& s : sources) project << "  <File Name=\"" << s.name << ".jsrc\"/>\n";
  project << "</Project>\n";
  for (const SourceSection& s : sources) {
    std::string text = s.text;
    // A CDATA section cannot hold its own end marker: split it.
    for (size_t at = 0; (at = text.find("]]>", at)) != std::string::npos; at += 15) {
      text.replace(at, 3, "]]]]><![CDATA[>");
    }
    std::ofstream src(folder / (s.name + ".jsrc"), std::ios::binary);
    src << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[" << text
        << "]]></Source><Param Name=\"(Name)\" Value=\"" << s.name << "\"/>"
        << "<Param Name=\"(SuperClass)\" Value=\"" << xmlAttr(s.superClass) << "\"/><Param Name=\"(NameSpace)\" Value=\"\"/>"
        << "<Param Name=\"(Type)\" Value=\"" << s.kind << "\"/><Param Name=\"(Access)\" Value=\"Public\"/>"
        << "</SourceFile>\n";
  }
}


// Builds one module, the class Main, from folder/project into folder/out with the program and lists its
// code with javap (-c -p). The listing, or "" with what went wrong in failure.
inline std::string buildModuleListing(const std::string& program, const std::string& code, const fs::path& folder,
                                      std::string& failure) {
  writeProject({{"Module", "Main", code}}, folder / "project", "p.zan", "P", false);
  if (runCommandTo(shellQuoted(program) + " " + shellQuoted("-projectpath=" + (folder / "project" / "p.zan").string()) +
                       " " + shellQuoted("-d=" + (folder / "out").string()),
                   folder / "build.txt") != 0) {
    failure = readText(folder / "build.txt") + readText(folder / "out" / "build.log");
    return {};
  }
  if (runCommandTo("javap -c -p -cp " + shellQuoted((folder / "out").string()) + " Main", folder / "javap.txt") != 0) {
    failure = readText(folder / "javap.txt");
    return {};
  }
  return readText(folder / "javap.txt");
}


// An empty folder of the test's own in the temporary folder, removed with everything in it at the end.
struct TemporaryFolder {
  fs::path path;
  explicit TemporaryFolder(const std::string& name)
      : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

}  // namespace zantro::corpus
