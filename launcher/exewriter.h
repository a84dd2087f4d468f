#pragma once
// cFileWriterExe: turns a finished jar into an executable that carries it. The executable is a copy of
// a launcher template (TemplateC.app for console programs, TemplateW.app for the others) whose
// configuration block names the jar and the minimum Java version, whose icon image is the project's,
// and after whose last byte the jar is appended.
//
// The executable is written under a temporary name beside it and renamed when complete, so a failed
// build never replaces the last good executable; the jar is deleted only after that success.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

class cIcon;

// The message when the chosen template does not exist.
inline constexpr char kTemplateMissingMessage[] = "Error: Template is missing!";
// Largest template or jar the writer reads.
inline constexpr std::size_t kMaxExePartBytes = std::size_t{1} * 1024 * 1024 * 1024;

// A text of exactly n bytes: the text cut to at most n - 1 bytes (never inside a UTF-8 character), one
// NUL, then blanks.
std::string padWithNul(std::string_view text, std::size_t n);

class cFileWriterExe {
 public:
  // The bytes of the first image of an .ico file that is width x height at 24 bits per pixel.
  // False when the file has none or cannot be read.
  static bool ReadIconImageData(const std::string& path, std::uint8_t width, std::uint8_t height,
                                std::vector<std::uint8_t>& data);

  cFileWriterExe(std::string consoleTemplatePath, std::string windowedTemplatePath);

  // outputFolder: folder of the jar ("/" is appended when it ends in neither "/" nor "\");
  // jarName: the jar's file name in that folder, also written into the configuration block;
  // exePath: the executable to create (replaced when it exists); minVersion: the minimum Java version;
  // icon: the source of the icon image, or nullptr to keep the launcher's; console: the template and
  // the console flag. False with getLastError() when no executable was made; the jar is then kept.
  bool CreateExeFile(std::string& outputFolder, const std::string& jarName, const std::string& exePath,
                     const std::string& minVersion, const cIcon* icon, bool console);

  // The reason of the last failure; after a success, a note when the jar could not be removed.
  const std::string& getLastError() const { return lastError_; }

 private:
  bool fail(std::string message);

  std::string consoleTemplate_;
  std::string windowedTemplate_;
  std::string lastError_;
};

// What a finished executable build does with its jar (written at exePath + ".jar"): picks the template
// in the program folder, the minimum Java version (the project's, raised to kRuntimeJavaVersion when lower
// or empty) and the icon (the project's icon
// file when it exists, else the program folder's Template.icx) and calls CreateExeFile. A damaged icon
// file is an error like any other; the jar is then kept.
struct ExeBuildRequest {
  std::string exePath;
  std::string minJavaVersion;  // project property "JRE (minimum)"
  std::string iconPath;        // the project's icon file (property "Symbol"); may be empty
  std::string programDir;      // holds TemplateC.app, TemplateW.app and Template.icx
  bool console = false;        // project property "Startup" is "Console"
  std::string jarFolder;       // where the jar lies; empty: beside the executable
  std::string jarName;         // the jar's file name; empty: "<exe name>.jar"
};
// The Java the runtime classes packed into every jar are built for (javac --release 8 in framework/): an
// older Java cannot load them, so the launcher asks for at least this one.
inline constexpr char kRuntimeJavaVersion[] = "1.8";
bool finishExecutable(const ExeBuildRequest& request, std::string& error);

}  // namespace zantro
