#pragma once
// The folders and files the program depends on, found once at start-up. Every folder path ends in "/";
// a file path is empty when the file does not exist (the settings file, download folder and fallback work
// folder excepted).
#include <string>

namespace zantro::ide {

// The IDE's windows: a library of their own in the program folder, opened only when the program shows them.
inline constexpr const char* kIdeLibraryName = "libzantro_ide_window.so";

struct ProgramPaths {
  std::string ProgramFolder;       // folder of the running program (or the development fallback)
  std::string TempFolder;          // the system's temporary folder
  std::string DownloadFolder;      // TempFolder + "download/" (not tested)
  std::string LanguageFolder;      // ProgramFolder + "lang/"
  std::string DefaultSettingsFile;  // ProgramFolder + "Zantro.xml": the installation's defaults (not tested)
  std::string SettingsFile;        // the user's settings file (userSettingsFile), "" when there is no home
  std::string FallbackWorkFolder;  // TempFolder + "Temp/" (not tested)
  std::string JDKHome;
  std::string JREHome;
  std::string JavaVersion;        // the version text of the Java installation in use
  std::string JavaDll;             // JREHome + "lib/server/libjvm.so"
  std::string JavaClassLibrary;    // the runtime's class library jar; -javaframework overrides it
  std::string JavaClassLibraryError;  // why the class library could not be found or made ("" when found)
  std::string JavaLauncher;        // JREHome + "bin/java"
  std::string FrameworkJar;        // ProgramFolder + "Zantro.jar"; -zantroframework overrides it
  std::string ConsoleTemplate;     // ProgramFolder + "TemplateC.app"
  std::string WindowedTemplate;    // ProgramFolder + "TemplateW.app"
  std::string DefaultIcon;         // ProgramFolder + "Template.icx"
};

// The one set of program paths of the process, filled by detectFolders.
ProgramPaths& programPaths();

// Fills the paths. exeFolder is the folder of the running program; when it holds no "Zantro.xml" the
// program folder falls back to the development program folder of the build.
void detectFolders(ProgramPaths& paths, const std::string& exeFolder);

// The user's settings file: $XDG_CONFIG_HOME (or ~/.config) + "/zantro/Zantro.xml"; "" when neither
// names an absolute folder.
std::string userSettingsFile();

// The folder of the running executable, ending in "/".
std::string executableFolder();

// The first empty path of the start-up check, in the order of the check, with its message; an empty
// message when every path is there.
std::string firstMissingProgramFile(const ProgramPaths& paths);

}  // namespace zantro::ide
