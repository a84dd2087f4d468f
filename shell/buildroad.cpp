#include "shell/buildroad.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "classpath/classpathentry.h"
#include "classpath/classpathhandler.h"
#include "compiler/context/compileerror.h"
#include "compiler/driver/compilemessages.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/outputchecks.h"
#include "compiler/driver/refusals.h"
#include "foundation/buildthreads.h"
#include "foundation/files.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "foundation/temporaries.h"
#include "project/project.h"
#include "project/safe_names.h"
#include "project/services.h"
#include "shell/diskchecks.h"
#include "shell/packagebuild.h"
#include "shell/programpaths.h"
#include "shell/settings.h"
#include "vb6import/vb6import.h"

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

Session& buildState() { return session(); }

std::string today() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

// Whether two paths name one file, whether it is there yet or not (links and "." and ".." resolved).
bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !left.empty() && left == right;
}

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
    folder = makeFolder(logFolderOf(options.LogPath));
    if (!folder.empty() && namesLogFile(options.LogPath)) {
      return folder + fs::path(trim(options.LogPath)).filename().string();
    }
  }
  if (folder.empty()) folder = makeFolder(options.OutputFolder);
  return folder.empty() ? std::string() : folder + "build.log";
}

// The folder of an output this build was refused: a refused build writes nothing there, its log neither.
std::string& refusedOutputFolder() {
  static std::string folder;
  return folder;
}

// The log's lines are held until the build ends (each is on standard error at once): only then is it
// known whether the output, and so the log beside it, was refused. The old log goes when the new one is
// written.
void enterBuildMode(const std::string& logPath) {
  buildState().bBuildMode = true;
  buildState().sBuildLogPath = logPath;
  holdBuildLog();
}

// Writes the held log, or drops it when it would lie where the build's output was refused.
void settleBuildLog() {
  const std::string& refused = refusedOutputFolder();
  const std::string& log = buildState().sBuildLogPath;
  releaseBuildLog(refused.empty() || log.empty() || !isInsideFolderTree(log, refused));
}

// A replacement path given on the command line counts only when the file is there.
std::string existingOrEmpty(const std::string& path) { return isFile(path) ? path : std::string(); }

// True when the file starts as a zip archive does (a local file header, or the end record of an empty one).
bool looksLikeJar(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  if (!in.read(magic, sizeof magic)) return false;
  return magic[0] == 'P' && magic[1] == 'K' && ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

// A class library named on the command line that is no jar would fail every class lookup, one line each:
// said once, as a bad command line.
bool reportNoJar(const std::string& option, const std::string& path) {
  if (path.empty() || !isFile(path) || looksLikeJar(path)) return false;
  reportBuildMessage("The file '" + path + "' given with " + option + " is no jar file.");
  return true;
}

// A replacement that cannot be read leaves that program file missing, which the build then says; this
// names the file given and why it cannot be used.
void reportUnreadable(const std::string& option, const std::string& path) {
  if (path.empty()) return;
  if (const std::string why = whyNoFile(path); !why.empty()) {
    reportBuildMessage("The file '" + path + "' given with " + option + " cannot be read: " + why + ".");
  }
}

}  // namespace

std::string buildLogLine(const std::string& date, const std::string& message) {
  std::string text;
  appendLogText(text, message);
  return date + " " + text;
}

void reportBuildMessage(const std::string& message) {
  // In build mode the message routine writes the log line and the same line on standard error.
  if (buildState().bBuildMode) {
    showMessage(message, MB_ICONCRITICAL);
    return;
  }
  std::fprintf(stderr, "%s\n", buildLogLine(today(), message).c_str());
}

namespace {

// The main window of a build without windows. Status texts of loading stay out of the build log: the log
// holds what the user must act on, one line per message.
class BuildModeWindow : public MainWindowService {
 public:
  void setEmptyText(const std::string&) override {}
};

// Makes the named language current: the file of that display name in the language folder, else
// english.xml.
void loadLanguage(const std::string& folder, const std::string& name) {
  std::error_code ec;
  // The file of the chosen language is taken as its probe read it, not read and parsed a second time.
  std::optional<cABCLanuageClass> chosen;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    cABCLanuageClass probe;
    if (probe.loadLanguage(entry.path().string(), false) && probe.LanguageName == name) chosen = std::move(probe);
  }
  if (chosen) {
    langCurrent() = std::move(*chosen);
    return;
  }
  const std::string english = folder + "english.xml";
  if (isFile(english)) langCurrent().loadLanguage(english, false);
}

// A resource or class path entry that cannot be used is reported, each on its line: false when one is.
bool checkBuildInputs(jProject& project) {
  const std::vector<std::string> refusals = inputRefusals(project);
  for (const std::string& refusal : refusals) reportBuildMessage(refusal);
  return refusals.empty();
}

// A -log= that names an input of the build is refused: the log would go beside it, where nobody looks
// for it, as if the input were a log. (What an output would write over the build itself refuses.)
bool logOverInputRefused(jProject& project, const CommandLineOptions& options) {
  const std::string refusal = logFileRefusal(project, options.ProjectPath, options.LogAsGiven);
  if (refusal.empty()) return false;
  reportBuildMessage(refusal);
  return true;
}

// A refusal of the command line before anything is made: on standard error alone, after the program's name.
void sayRefused(std::string reason) {
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  std::fprintf(stderr, "Zantro: %s\n", reason.c_str());
}

// The count an option such as -jobs= asks for: `unset` when it is not given, -1 when it is no number
// from 1 to 64.
int askedCount(const std::string& value, int unset) {
  if (value.empty()) return unset;
  if (value.size() > 2 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  const int count = std::stoi(value);
  return count >= 1 && count <= 64 ? count : -1;
}

// The processes -jobs= asks for: 1 when it is not given.
int askedWorkerProcesses(const CommandLineOptions& options) { return askedCount(options.Jobs, 1); }

int buildProject(const CommandLineOptions& options) {
  jProject* project = getProject();
  if (!project) {
    reportBuildMessage("Java-Framework (JRE) is missing!");
    return EXIT_BAD_COMMAND_LINE;
  }
  // The process ends with this build (the project is declared while it loads).
  theCompiler().setOneShotBuild(true);
  project->setFileListReadOnce(true);
  // A project file reached through a symbolic link is read where it really lies: its sources are there.
  std::string projectPath = options.ProjectPath;
  std::error_code linkError;
  if (fs::is_symlink(projectPath, linkError)) {
    fs::path real = fs::canonical(projectPath, linkError);
    if (!linkError) projectPath = real.string();
  }
  if (!project->loadProjectBySource(projectPath)) {
    reportBuildMessage(langCurrent().getMessage("PROJECT_LOAD_ERROR", options.ProjectPath, project->lastLoadError()));
    return EXIT_BAD_COMMAND_LINE;
  }
  if (const std::string refusal = unreadSourcesRefusal(*project, options.ProjectPath); !refusal.empty()) {
    reportBuildMessage(refusal + "; nothing was built.");
    return EXIT_BAD_COMMAND_LINE;
  }
  if (!checkBuildInputs(*project) || logOverInputRefused(*project, options)) {
    return EXIT_BAD_COMMAND_LINE;
  }
  jCompiler& compiler = theCompiler();
  if (packageOptionCount(options) > 0) {
    // (Each refusal of a package's output is this status; nothing else of the package road gives it.)
    const int status = buildPackage(compiler, *project, options);
    if (status == EXIT_BAD_COMMAND_LINE) refusedOutputFolder() = packageFolder(options);
    return status;
  }
  bool built = compiler.compile(*project, options.OutputFolder, FW_WRITE_CLASS, true, false);
  if (built) return EXIT_BUILT;
  if (compiler.outputRefused()) {
    refusedOutputFolder() = options.OutputFolder;
    return EXIT_BAD_COMMAND_LINE;
  }
  return compiler.outputFailed() ? EXIT_OUTPUT_NOT_WRITTEN : EXIT_COMPILE_ERRORS;
}

}  // namespace

void loadConfiguredLanguage(const ProgramPaths& paths) {
  cSettingsFile settings;
  settings.pInit(paths.SettingsFile, paths.DefaultSettingsFile);
  loadLanguage(paths.LanguageFolder, settings.Language(paths.LanguageFolder));
}

void startHeadlessCompiler(const ProgramPaths& paths) {
  Session& state = session();
  state.sProgramPath = paths.ProgramFolder;
  state.sTempPath = paths.TempFolder;
  state.sRuntimeLibPath = paths.JavaClassLibrary;
  state.sFrameworkJarPath = paths.FrameworkJar;
  state.sJavaVersion = paths.JavaVersion;
  installCompiler();
  installCompileMessages();
  // The import's report names every line the build of a converted project refuses, as the build does.
  installVB6Import([](jProject& project, const std::vector<RefusedSourceLine>& known) {
    std::vector<KnownRefusal> knownLines;
    for (const RefusedSourceLine& k : known) knownLines.push_back({k.file, k.line});
    std::vector<RefusedSourceLine> lines;
    for (BuildRefusal& r : findBuildRefusals(project, knownLines)) lines.push_back({r.file, r.line, std::move(r.message)});
    return lines;
  });
  // The program's own files are inputs of every build: -exe= over a launcher template replaced it for
  // every later build. (A converted project names the files its conversion read itself.)
  std::error_code ec;
  std::vector<std::string> programFiles{fs::read_symlink("/proc/self/exe", ec).string(), paths.DefaultSettingsFile,
                                        paths.SettingsFile,
                                        paths.ConsoleTemplate, paths.WindowedTemplate, paths.DefaultIcon};
  for (const char* program : {"zantro", "zantro-automation", kIdeLibraryName}) {
    programFiles.push_back(paths.ProgramFolder + program);
  }
  setOutsideBuildInputs([programFiles](const std::string&) { return programFiles; });
  static BuildModeWindow window;
  ProjectServices services = projectServices();
  services.window = &window;
  setProjectServices(services);
}

namespace {

// A command line that cannot be what was meant (no project, an option unknown, given twice with two
// values, left without its value, or a count out of range) is refused before anything is made: no output
// folder, no log, no build. The reasons go to standard error alone. False when the command line can be used.
bool refuseCommandLine(const CommandLineOptions& options) {
  std::vector<std::string> reasons;
  // Which of two values was meant is unknown: the project of the last one need not even be there.
  for (const std::string& repeated : options.repeatedOptions) {
    reasons.push_back("The option '" + repeated + "' is given more than once with different values; give it once.");
  }
  if (reasons.empty() && options.ProjectPath.empty()) reasons.push_back("No project given: use -projectpath=<project.zan>.");
  if (reasons.empty()) {
    for (const std::string& empty : options.emptyOutputOptions) {
      reasons.push_back("The option '" + empty + "' needs a value (a folder for -d=, a file for the others).");
    }
  }
  if (reasons.empty()) {
    for (const std::string& unknown : options.unknownOptions) reasons.push_back("Unknown option '" + unknown + "'.");
  }
  if (reasons.empty() && askedWorkerProcesses(options) < 0) {
    reasons.push_back("The option '-jobs=" + options.Jobs + "' needs a number of processes from 1 to 64.");
  }
  if (reasons.empty() && askedCount(options.Threads, 0) < 0) {
    reasons.push_back("The option '-threads=" + options.Threads + "' needs a number of threads from 1 to 64.");
  }
  if (reasons.empty()) return false;
  enterBuildMode("");
  for (const std::string& reason : reasons) reportBuildMessage(reason);
  return true;
}

// The log is written from the start and a package replaces its file at the end: one file for both
// appended the log to the old package, or left the package where the log was asked for; a log folder made
// under the package's name left no place for the package. Refused before any folder is made and before the
// log's first line, which would replace the file. True when refused.
bool refuseLogOverPackage(const CommandLineOptions& options) {
  const std::string package = packageOutputPath(options);
  if (package.empty() || !isFile(options.ProjectPath)) return false;
  std::string log;
  if (namesLogFile(options.LogPath)) {
    log = trim(options.LogPath);
  } else {
    std::string folder = options.LogPath.empty() ? options.OutputFolder : logFolderOf(options.LogPath);
    if (folder.empty()) return false;
    log = folder + (folder.back() == '/' ? "" : "/") + "build.log";
  }
  std::string refusal;
  if (sameFile(package, log)) {
    refusal = "The build log '" + log + "' would be the output '" + package + "' itself; give the log another file with -log=.";
  } else if (sameFile(package, fs::path(log).parent_path().string())) {
    refusal = "The build log '" + log + "' would go into a folder made over the output '" + package +
              "'; give the log another file or folder with -log=.";
  }
  if (refusal.empty()) return false;
  enterBuildMode("");
  reportBuildMessage(refusal);
  return true;
}

// The folders made for a build that was refused go again, inner ones first: a folder goes only when it
// is empty.
void withdrawMadeFolders(const CommandLineOptions& options) {
  std::vector<std::string> made = options.madeFolders;
  std::sort(made.begin(), made.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::error_code ec;
  for (const std::string& folder : made) fs::remove(folder, ec);
}

// A build log that would take the place of a class file or resource is known only once the project is
// declared, after its folder was made: the log goes (its lines were on standard error too), and so do
// the folders made for this build that stayed empty, so that the refused build leaves nothing behind.
void withdrawLogOverOutput(const CommandLineOptions& options) {
  jProject* project = getProject();
  const std::string& log = buildState().sBuildLogPath;
  if (!project || logOverOutputRefusal(log, classFolderOutputs(*project, options.OutputFolder)).empty()) return;
  // (Its lines are still held: none was written.)
  releaseBuildLog(false);
  withdrawMadeFolders(options);
}

int buildFromHere(const CommandLineOptions& options, bool projectExists, const std::string& outputAsGiven) {
  // The program's own files first: the messages below speak the configured language.
  ProgramPaths& paths = programPaths();
  detectFolders(paths, executableFolder());
  loadConfiguredLanguage(paths);

  if (!projectExists) {
    // There, but no file to read (a folder, a device): "not found" would send the user looking for it.
    if (const std::string refusal = projectFileRefusal(options.ProjectPath); !refusal.empty()) {
      reportBuildMessage(refusal);
    } else {
      reportBuildMessage(langCurrent().getMessage("PROJECT_NOTFOUND", options.ProjectPath));
    }
    return EXIT_BAD_COMMAND_LINE;
  }
  if (options.OutputFolder.empty()) {
    const std::string refusal = makeOutputFolder(outputAsGiven);
    reportBuildMessage(refusal.empty() ? "Output folder '" + outputAsGiven + "' cannot be made!" : refusal);
    return EXIT_OUTPUT_NOT_WRITTEN;
  }
  setBuildThreads(askedCount(options.Threads, 0));

  if (reportNoJar("-zantroframework=", options.ZantroFramework) || reportNoJar("-javaframework=", options.JavaFramework)) {
    return EXIT_BAD_COMMAND_LINE;
  }
  reportUnreadable("-zantroframework=", options.ZantroFramework);
  reportUnreadable("-javaframework=", options.JavaFramework);
  if (!options.ZantroFramework.empty()) paths.FrameworkJar = existingOrEmpty(options.ZantroFramework);
  if (!options.JavaFramework.empty()) paths.JavaClassLibrary = existingOrEmpty(options.JavaFramework);
  std::string missing = firstMissingProgramFile(paths);
  if (!missing.empty()) {
    reportBuildMessage(missing);
    return EXIT_BAD_COMMAND_LINE;
  }

  startHeadlessCompiler(paths);
  installExecutablePackaging(paths);

  return buildProject(options);
}

}  // namespace

namespace {

int runBuildRoad(CommandLineOptions options) {
  removeTemporariesOnStopSignals();
  // Past a file-size limit (ulimit -f) a write fails with "File too large", which the build reports with
  // status 3; left at its default, the signal ended the build without a word.
  ::signal(SIGXFSZ, SIG_IGN);
  if (packageOptionCount(options) > 1) {
    std::fprintf(stderr, "Zantro: give only one of -jar=, -exe= and -doc=.\n");
    return EXIT_BAD_COMMAND_LINE;
  }
  // A package build keeps its build log beside the package unless a folder is named.
  if (packageOptionCount(options) == 1 && options.OutputFolder.empty()) {
    options.OutputFolder = packageFolder(options);
    options.bOutputGiven = true;
  }
  // "-d=" or "-d" alone asks for a build as much as "-jar=" does: refused by its name, not as a wish for the IDE.
  if (!options.bOutputGiven && !options.emptyOutputOptions.empty()) {
    for (const std::string& empty : options.emptyOutputOptions) {
      std::fprintf(stderr, "Zantro: the option '%s' needs a value (a folder for -d=, a file for the others).\n",
                   empty.c_str());
    }
    return EXIT_BAD_COMMAND_LINE;
  }
  if (!options.bOutputGiven) {
    std::fprintf(stderr,
                 "Zantro: this build has no IDE; give an output folder with -d=<folder> and the project "
                 "with -projectpath=<project.zan> to build from the command line.\n");
    return EXIT_BAD_COMMAND_LINE;
  }
  // Nor are the root folder and the system's folder of devices places for the build log, which goes into
  // the folder -log= names, or beside the file it names, or into -d's folder beside a package. (The
  // output's own place is checked when it is claimed, below.)
  const bool package = packageOptionCount(options) == 1;
  std::string logFolder = options.LogPath.empty() ? std::string() : logFolderOf(options.LogPath);
  if (std::error_code ec; !logFolder.empty() && fs::exists(logFolder, ec) && !fs::is_directory(logFolder, ec)) {
    logFolder = fs::absolute(logFolder, ec).parent_path().string();
  }
  if (package && options.OutputFolder != packageFolder(options)) {
    if (const std::string refusal = rootFolderRefusal(options.OutputFolder); !refusal.empty()) {
      sayRefused(refusal);
      return EXIT_BAD_COMMAND_LINE;
    }
    if (const std::string refusal = deviceFolderRefusal(options.OutputFolder); !refusal.empty()) {
      sayRefused(refusal);
      return EXIT_BAD_COMMAND_LINE;
    }
  }
  if (const std::string refusal = deviceFolderRefusal(logFolder); !refusal.empty()) {
    sayRefused(refusal);
    return EXIT_BAD_COMMAND_LINE;
  }
  if (refuseCommandLine(options)) return EXIT_BAD_COMMAND_LINE;
  // A package named like a folder ("x/", or a folder that is there) is refused before any folder is made
  // for it or its build log.
  if (packageOptionCount(options) == 1) {
    const std::string package = packageOutputPath(options);
    std::error_code ec;
    if (!package.empty() && (package.back() == '/' || package.back() == '\\' || fs::is_directory(package, ec))) {
      enterBuildMode("");
      reportBuildMessage("The output '" + package + "' is no file name.");
      return EXIT_OUTPUT_NOT_WRITTEN;
    }
  }
  if (refuseLogOverPackage(options)) return EXIT_BAD_COMMAND_LINE;
  const std::string outputAsGiven = options.OutputFolder;
  prepareCommandLineFolders(options);
  const bool projectExists = isFile(options.ProjectPath);
  // The output is claimed as every build claims its own: its place checked and a class folder held until
  // the build ends (two builds into one class folder moved their classes in at the same time, and the
  // folder held classes of both). Claimed before the build log's first line and the worker processes,
  // which are inside the hold; another build into the folder waits.
  jCompiler& compiler = theCompiler();
  if (package || !options.OutputFolder.empty()) {
    const std::string output = package ? packageOutputPath(options) : outputAsGiven;
    const std::string refusal = compiler.claimOutput(output, package ? packageKind(options) : FW_WRITE_CLASS, [&] {
      std::fprintf(stderr, "%s\n",
                   buildLogLine(today(), "Another build is writing into '" + outputAsGiven +
                                             "'; this one waits until it has ended.").c_str());
    });
    if (compiler.outputRefused()) {
      withdrawMadeFolders(options);
      sayRefused(refusal);
      return EXIT_BAD_COMMAND_LINE;
    }
    // (Without a project nothing is built: the missing project is what the build says.)
    if (!refusal.empty() && projectExists) {
      refusedOutputFolder() = package ? packageFolder(options) : outputAsGiven;
      enterBuildMode(options.LogPath);
      reportBuildMessage(refusal);
      return EXIT_OUTPUT_NOT_WRITTEN;
    }
  }
  if (!projectExists) {
    enterBuildMode(fallbackLogPath(options));
  } else {
    enterBuildMode(options.LogPath);
  }

  // A build into class files asked to use several processes is shared out over processes that all start
  // from here, while the heap is small: memory written before the split is copied at its first write in
  // each process. (It is not the default: on the machines measured, where a first write to memory is
  // slow, the processes slowed each other down about as much as the sharing saved.)
  if (projectExists && !package && !options.OutputFolder.empty()) {
    const int processes = askedWorkerProcesses(options);
    if (processes > 1) {
      compiler.startWorkers(processes, options.OutputFolder,
                            [&] { buildFromHere(options, projectExists, outputAsGiven); });
    }
  }
  const int status = buildFromHere(options, projectExists, outputAsGiven);
  compiler.stopWorkers();
  if (status == EXIT_BAD_COMMAND_LINE && compiler.outputRefused()) withdrawLogOverOutput(options);
  return status;
}

}  // namespace

int runBuildMode(CommandLineOptions options) {
  refusedOutputFolder().clear();
  // Also when the build ends by an unexpected error: its report is then written after the held lines.
  struct Settle {
    ~Settle() { settleBuildLog(); }
  } settle;
  return runBuildRoad(std::move(options));
}

}  // namespace zantro::ide
