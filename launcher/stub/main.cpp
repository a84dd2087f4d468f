// The launcher at the front of every executable the compiler writes. The executable writer patches the
// configuration block below in a copy of this program and appends the program's jar; at run time the
// launcher finds a Java runtime, extracts the jar into a private folder, runs it with the user's
// arguments and ends with the Java program's exit status.
#include "launcher/stub/jarextract.h"
#include "launcher/stub/javastack.h"
#include "launcher/stub/javasearch.h"
#include "launcher/stub/launchconfig.h"
#include "launcher/stub/launchericon.h"
#include "launcher/stub/process.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zantro::launcher;

// ---- Data the executable writer finds by content. Each must stand exactly once in this program. ----

#define ZANTRO_X10 "xxxxxxxxxx"
#define ZANTRO_X60 ZANTRO_X10 ZANTRO_X10 ZANTRO_X10 ZANTRO_X10 ZANTRO_X10 ZANTRO_X10
// The block: its marker, 246 filler bytes, NUL. volatile so that no read of it is folded at build time:
// the writer changes these bytes after the program is linked.
extern "C" {
[[gnu::used]] volatile unsigned char zantroLaunchConfig[kConfigBlockSize] =
    "%REPLACE%" ZANTRO_X60 ZANTRO_X60 ZANTRO_X60 ZANTRO_X60 "xxxxxx";
// What stands before the appended jar: the launcher looks for the first occurrence in its own image, so
// the text must be stored as these plain bytes, never built from immediates.
extern volatile const char zantroJarMarker[kJarMarkerLength + 1];
[[gnu::used]] volatile const char zantroJarMarker[kJarMarkerLength + 1] = "STARTOFJAR";
// The launcher's icon image; the writer overwrites it with the project's.
extern const IconImage zantroLaunchIcon;
[[gnu::used]] const IconImage zantroLaunchIcon = makeLauncherIcon();
}

namespace {

#ifdef ZANTRO_LAUNCHER_WINDOWED
constexpr bool kWindowedBuild = true;
#else
constexpr bool kWindowedBuild = false;
#endif

constexpr char kJavaDownloadAddress[] = "https://www.java.com/";
constexpr char kSelfImage[] = "/proc/self/exe";

struct LaunchSettings {
  bool configured = false;
  std::string jarFileName;
  std::string minJavaVersion;
  bool acceptHigherVersion = false;
  bool consoleMode = true;
};

std::string readField(std::size_t offset, std::size_t size) {
  std::string text;
  for (std::size_t i = offset; i < offset + size; ++i) {
    char c = static_cast<char>(zantroLaunchConfig[i]);
    if (c == '\0') break;
    text.push_back(c);
  }
  return text;
}

LaunchSettings readSettings() {
  LaunchSettings s;
  // The writer always writes '0' or '1' here; the template's filler means nothing was attached.
  s.configured = zantroLaunchConfig[kDeleteJarAfterRunOffset] != static_cast<unsigned char>(kConfigFiller);
  s.jarFileName = readField(kJarFileNameOffset, kJarFileNameSize);
  s.minJavaVersion = readField(kMinJavaVersionOffset, kMinJavaVersionSize);
  s.acceptHigherVersion = zantroLaunchConfig[kAcceptHigherVersionOffset] == kFlagSet;
  s.consoleMode = zantroLaunchConfig[kConsoleModeOffset] == kFlagSet;
  return s;
}

std::string jarMarker() {
  std::string marker;
  for (std::size_t i = 0; i < kJarMarkerLength; ++i) marker.push_back(zantroJarMarker[i]);
  return marker;
}

// ---- Telling the user. Every message goes to stderr; a windowed program without a terminal also shows
// it in a dialog when one can be shown. ----

bool dialogsWanted(const LaunchSettings& s) {
  if (!kWindowedBuild && s.consoleMode) return false;
  if (isatty(STDERR_FILENO)) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int runQuietly(const std::vector<std::string>& argv) {
  pid_t pid = 0;
  std::string error;
  if (!spawnProgram(argv, true, -1, pid, error)) return -1;
  return waitForExit(pid);
}

std::string fullText(const std::string& message, const std::vector<std::string>& details) {
  std::string text = message;
  for (const std::string& d : details) text += "\n" + d;
  return text;
}

void showError(const LaunchSettings& s, const std::string& message, const std::vector<std::string>& details = {}) {
  std::string text = fullText(message, details);
  std::fprintf(stderr, "%s\n", text.c_str());
  if (dialogsWanted(s)) runQuietly({"zenity", "--error", "--no-markup", "--text=" + text});
}

// The messages that offer the Java download: a Yes opens the page in the user's browser.
void offerJavaDownload(const LaunchSettings& s, const std::string& message, const std::vector<std::string>& details) {
  std::string text = fullText(message, details);
  std::fprintf(stderr, "%s\n", text.c_str());
  bool yes = false;
  if (dialogsWanted(s)) {
    yes = runQuietly({"zenity", "--question", "--no-markup", "--text=" + text}) == 0;
  } else if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
    std::fprintf(stderr, "[y/N] ");
    std::fflush(stderr);
    char answer[16] = {};
    yes = std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
  }
  if (yes) runQuietly({"xdg-open", kJavaDownloadAddress});
}

std::string installQuestion() {
  return std::string("Would you like to install the newest version from ") + kJavaDownloadAddress + "?";
}

void reportJavaSearch(const LaunchSettings& s, const JavaSearchResult& java) {
  switch (java.status) {
    case JavaSearchStatus::NoJava:
      offerJavaDownload(s, "This Software requires the Java Runtime Environment! \n" + installQuestion(), java.notes);
      break;
    case JavaSearchStatus::TooOld:
      offerJavaDownload(
          s, "This Software requires a higher Version of the Java Runtime Environment! \n" + installQuestion(),
          java.notes);
      break;
    case JavaSearchStatus::Broken:
      offerJavaDownload(s, "Your Java Runtime Environments are corrupt! \n" + installQuestion(), java.notes);
      break;
    case JavaSearchStatus::Found: break;
  }
}

void reportCorrupt(const LaunchSettings& s, const std::string& why) {
  showError(s, "This file is corrupt!\nPlease reinstall this Software!", {why});
}

// ---- Running Java. While it runs the launcher leaves interrupts from the terminal to it (they reach
// the whole process group) and passes termination requests on, so that it can clean up afterwards. ----

volatile sig_atomic_t gJavaPid = 0;

void forwardSignal(int sig) {
  if (gJavaPid > 0) kill(static_cast<pid_t>(gJavaPid), sig);
}

int runJava(const std::vector<std::string>& argv, std::string& error) {
  sigset_t forwarded, previous;
  sigemptyset(&forwarded);
  sigaddset(&forwarded, SIGTERM);
  sigaddset(&forwarded, SIGHUP);
  sigprocmask(SIG_BLOCK, &forwarded, &previous);
  struct sigaction forward {};
  forward.sa_handler = forwardSignal;
  sigemptyset(&forward.sa_mask);
  sigaction(SIGTERM, &forward, nullptr);
  sigaction(SIGHUP, &forward, nullptr);
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);

  pid_t pid = 0;
  if (!spawnTiedToLauncher(argv, pid, error)) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return -1;
  }
  gJavaPid = pid;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  int status = waitForExit(pid);
  gJavaPid = 0;
  return status;
}

// A standard handle the caller left closed would be taken by the next file opened here or in Java (the
// launcher's image, the jar): System.in would read the program's own jar, System.out write into it.
void openClosedStandardHandles() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  openClosedStandardHandles();
  LaunchSettings settings = readSettings();
  if (!settings.configured) {
    reportCorrupt(settings, "No program is attached to this launcher.");
    return kLauncherFailureStatus;
  }

  JavaSearchResult java = findJava(javaSearchEnvFromProcess(), settings.minJavaVersion, settings.acceptHigherVersion);
  if (java.status != JavaSearchStatus::Found) {
    reportJavaSearch(settings, java);
    return kLauncherFailureStatus;
  }

  std::string image;
  std::string error;
  if (!readWholeFile(kSelfImage, kMaxImageBytes, image, error)) {
    reportCorrupt(settings, error);
    return kLauncherFailureStatus;
  }
  std::optional<std::size_t> jarStart = findJarStart(image, jarMarker());
  if (!jarStart) {
    reportCorrupt(settings, "No jar follows the launcher.");
    return kLauncherFailureStatus;
  }
  if (!isCompleteZip(std::string_view(image).substr(*jarStart))) {
    reportCorrupt(settings, "The jar attached to the launcher is cut short (it has no end record).");
    return kLauncherFailureStatus;
  }
  // Folders left by launchers that were killed before they could clean up go now.
  for (const std::string& base : temporaryBases()) removeStaleRunFolders(base);
  ExtractedJar jar;
  // An unusable TMPDIR (missing, full, read-only) is no damaged file: the next private place is tried.
  bool extracted = false;
  std::string firstError;
  for (const std::string& base : temporaryBases()) {
    extracted = extractJar(image, *jarStart, base, safeJarFileName(settings.jarFileName), jar, error);
    if (extracted) break;
    if (firstError.empty()) firstError = error;
  }
  if (!extracted) error = firstError;
  image.clear();
  image.shrink_to_fit();
  if (!extracted) {
    reportCorrupt(settings, error);
    return kLauncherFailureStatus;
  }
  if (access(jar.path.c_str(), R_OK) != 0) {
    showError(settings, "Embedded Jarfile not found!", {jar.path});
    removeExtractedJar(jar);
    return kLauncherFailureStatus;
  }

  std::vector<std::string> command = {java.javaExecutable, kJavaStackOption, "-jar", jar.path};
  for (int i = 1; i < argc; ++i) command.emplace_back(argv[i]);
  int status = runJava(command, error);
  removeExtractedJar(jar);
  if (status < 0) {
    showError(settings, "Java could not be started: " + error);
    return kLauncherFailureStatus;
  }
  return status;
}
