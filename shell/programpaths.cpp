/*
 * Works out where the program's folders, Java and template files are, and reports the first one
 * that start-up lacks. detectFolders settles the program folder first, because most other paths
 * are built from it, and then asks JavaLookup for the runtime. Files that must exist are stored
 * only when they are on disk, so an empty path means missing. firstMissingProgramFile relies on
 * that and therefore needs a filled ProgramPaths.
 */
#include "shell/programpaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/javalookup.h"
#include "shell/diskchecks.h"

#ifndef ZANTRO_DEV_PROGRAM_DIR
#define ZANTRO_DEV_PROGRAM_DIR ""
#endif

namespace zantro::ide {

namespace fs = std::filesystem;

namespace {

// An empty folder stays empty, since a slash added to it would name the root folder.
std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string existingFile(const std::string& path) { return isFile(path) ? path : std::string(); }

// TMPDIR is taken as it stands, without a look at the disk; set but empty, it counts as unset.
std::string systemTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp) return withSlash(tmp);
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  return withSlash(ec ? std::string("/tmp") : p.string());
}

// One row per program file that start-up requires, in the order they are checked.
struct RequiredPath {
  std::string ProgramPaths::*path;
  const char* message;
};

// Without a Java runtime both Java rows are empty, but the check stops at the first, so only the
// class library message appears.
constexpr RequiredPath kRequiredPaths[] = {
    {&ProgramPaths::JavaClassLibrary, "Java-Framework (JRE) is missing!"},
    {&ProgramPaths::JavaDll, "Java DLL (JRE) is missing!"},
    {&ProgramPaths::FrameworkJar, "Zantro-Framework is missing!"},
    {&ProgramPaths::ConsoleTemplate, "Zantro-Template 'TemplateC.app' is missing!"},
    {&ProgramPaths::WindowedTemplate, "Zantro-Template 'TemplateW.app' is missing!"},
    {&ProgramPaths::DefaultIcon, "Zantro-Template 'Template.icx' is missing!"},
};

}  // namespace

// A relative XDG_CONFIG_HOME is passed over in favour of HOME: with HOME=/home/u the result is
// /home/u/.config/zantro/Zantro.xml. The file need not exist.
std::string userSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && *config == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  if (folder.back() != '/') folder += '/';
  return folder + "zantro/Zantro.xml";
}

ProgramPaths& programPaths() {
  static ProgramPaths paths;
  return paths;
}

std::string executableFolder() {
  std::error_code ec;
  // On Linux this link leads to the running executable; when it cannot be read, the current folder
  // stands in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return withSlash(fs::current_path(ec).string());
  return withSlash(exe.parent_path().string());
}

void detectFolders(ProgramPaths& paths, const std::string& exeFolder) {
  // Starting blank keeps nothing from an earlier call, so paths overridden from the command line
  // have to be set after this function.
  paths = ProgramPaths{};
  paths.TempFolder = systemTempFolder();
  paths.ProgramFolder = withSlash(exeFolder);
  // A program started from somewhere without its settings file (a test binary, a copied executable) uses
  // the program folder of the build it belongs to.
  if (!isFile(paths.ProgramFolder + "Zantro.xml")) {
    // The environment wins over the folder built in; when neither is a folder, exeFolder stays
    // although it has no settings file.
    const char* env = std::getenv("ZANTRO_PROGRAM_DIR");
    if (env && isFolder(env)) {
      paths.ProgramFolder = withSlash(env);
    } else if (isFolder(ZANTRO_DEV_PROGRAM_DIR)) {
      paths.ProgramFolder = withSlash(ZANTRO_DEV_PROGRAM_DIR);
    }
  }
  // These wait until the fallback above has settled ProgramFolder, or they would point into the
  // wrong folder.
  paths.LanguageFolder = paths.ProgramFolder + "lang/";
  paths.DownloadFolder = paths.TempFolder + "download/";
  paths.DefaultSettingsFile = paths.ProgramFolder + "Zantro.xml";
  paths.SettingsFile = userSettingsFile();
  paths.FallbackWorkFolder = paths.TempFolder + "Temp/";

  JavaRuntimePaths java = JavaLookup::fromMachine().detect();
  paths.JDKHome = java.jdkHome;
  paths.JREHome = java.jreHome;
  paths.JavaVersion = java.javaVersion;
  if (!paths.JREHome.empty()) {
    paths.JavaDll = existingFile(paths.JREHome + "lib/server/libjvm.so");
    paths.JavaClassLibrary = existingFile(java.classLibrary);
    // The reason is kept only when the library file is absent, which lets firstMissingProgramFile
    // tell a failed preparation from a missing Java.
    if (paths.JavaClassLibrary.empty()) paths.JavaClassLibraryError = java.error;
    paths.JavaLauncher = existingFile(java.javaLauncher);
  }

  paths.FrameworkJar = existingFile(paths.ProgramFolder + "Zantro.jar");
  paths.ConsoleTemplate = existingFile(paths.ProgramFolder + "TemplateC.app");
  paths.WindowedTemplate = existingFile(paths.ProgramFolder + "TemplateW.app");
  paths.DefaultIcon = existingFile(paths.ProgramFolder + "Template.icx");
}

std::string firstMissingProgramFile(const ProgramPaths& paths) {
  for (const RequiredPath& row : kRequiredPaths) {
    // A Java that is there, whose class library could not be made (a cache that cannot be written), is
    // named with that reason.
    if (row.path == &ProgramPaths::JavaClassLibrary && paths.JavaClassLibrary.empty() &&
        !paths.JavaClassLibraryError.empty())
      return "The Java class library cannot be prepared: " + paths.JavaClassLibraryError;
    if ((paths.*row.path).empty()) return row.message;
  }
  return {};
}

}  // namespace zantro::ide
