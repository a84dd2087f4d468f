#pragma once
// Taking the appended jar out of the launcher's own image into a private folder.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zantro::launcher {

// Largest launcher image (stub and jar) the launcher reads.
inline constexpr std::size_t kMaxImageBytes = std::size_t{2} * 1024 * 1024 * 1024;

bool readWholeFile(const std::string& path, std::size_t limit, std::string& out, std::string& error);

// Where the appended jar starts: after the first occurrence of the marker. When the jar's end record
// shows that its first entry lies further on (the rest of the launcher stands between), the jar starts
// there, so the extracted file is the jar alone. Nothing when the marker is missing or nothing follows.
std::optional<std::size_t> findJarStart(std::string_view image, std::string_view marker);

// Whether the jar ends with a zip end record whose comment reaches exactly to its end: a jar cut short
// (a copy or download that stopped) has none, and Java would only say it is invalid.
bool isCompleteZip(std::string_view jar);

// The configured jar name reduced to a plain file name (no folders, no control characters); "program.jar"
// when nothing usable is left or the name holds more than ASCII letters, digits, blanks, ".", "-" and "_".
std::string safeJarFileName(std::string_view configured);

// TMPDIR when it is an absolute path, else /tmp.
std::string temporaryBase();
// Where a private folder for the jar is tried, in order: temporaryBase(), then /tmp, /var/tmp and /dev/shm.
std::vector<std::string> temporaryBases();

struct ExtractedJar {
  std::string folder;  // created by this run, mode 0700
  std::string path;    // created by this run, never a file that was there before
};

// When the process pid started, in clock ticks after boot; nothing when there is no such process.
std::optional<unsigned long long> processStartTime(pid_t pid);
// The leading part of the name of a run folder made by the launcher pid: "zantro-run-<pid>.<start time>".
// Number and start time together name that one process, even once its number is used again.
std::string runFolderOwner(pid_t pid);
// Removes the run folders below base (this user's, with the jar they hold) whose launcher has ended
// without removing them (it was killed); returns how many went.
int removeStaleRunFolders(const std::string& base);

// Creates a fresh private folder below base, named after this launcher, and writes image[jarStart..] into fileName there.
bool extractJar(std::string_view image, std::size_t jarStart, const std::string& base, const std::string& fileName,
                ExtractedJar& out, std::string& error);

// Removes the jar and its folder.
void removeExtractedJar(const ExtractedJar& jar);

}  // namespace zantro::launcher
