/*
 * Finds the zip appended to an executable's image, checks that it is whole, and unpacks it into a
 * private folder that is removed later. findJarStart gives the offset from which extractJar copies
 * to the end of the image. extractJar names its folder through runFolderOwner, and
 * removeStaleRunFolders parses such names again to find folders whose process has ended, so the
 * name format must change in both places together. Functions that can fail return false or
 * nothing, and some also fill an error text.
 */
#include "launcher/stub/jarextract.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zantro::launcher {

namespace {

// An end record is 22 fixed bytes followed by a comment whose length is a 16-bit number. Backward
// scans therefore cover at most 22 + 65535 bytes from the end.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxZipComment = 65535;
constexpr char kEndRecordSignature[] = "PK\x05\x06";
constexpr char kLocalHeaderSignature[] = "PK\x03\x04";
constexpr std::size_t kMaxJarFileName = 200;
constexpr char kFallbackJarName[] = "program.jar";
constexpr char kRunFolderPrefix[] = "zantro-run-";

// Reads a little-endian number: the bytes 78 56 34 12 give 0x12345678. Each byte goes through
// unsigned char first, because a signed char of 0x80 or more would spread its sign bit over the
// higher bytes. The caller must make sure that at + 3 lies inside the text.
std::uint32_t readLe32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The start of the zip whose end record closes the image, when it lies at or after `from`.
std::optional<std::size_t> zipStartFromEnd(std::string_view image, std::size_t from) {
  if (image.size() < from + kEndRecordSize) return std::nullopt;
  std::size_t lowest = image.size() - kEndRecordSize;
  std::size_t floor = lowest > kMaxZipComment ? lowest - kMaxZipComment : 0;
  floor = std::max(floor, from);
  // Testing before decrementing visits every position from lowest down to floor, both included,
  // and ends properly at floor 0, where an unsigned counter stepped below zero would wrap.
  for (std::size_t pos = lowest + 1; pos-- > floor;) {
    if (image.compare(pos, 4, kEndRecordSignature) != 0) continue;
    // Two 32-bit values are added as 64-bit numbers, so the sum cannot wrap before it is compared
    // with pos.
    std::uint64_t directorySize = readLe32(image, pos + 12);
    std::uint64_t directoryOffset = readLe32(image, pos + 16);
    if (directorySize + directoryOffset > pos) return std::nullopt;
    // The directory ends where the end record begins, and its offset counts from the start of the
    // zip. With the record at 1000, a directory of 200 bytes and an offset of 700, the zip starts
    // at 1000 - 900 = 100.
    std::size_t start = pos - static_cast<std::size_t>(directorySize + directoryOffset);
    // The computed start counts only when a local file header stands there. Otherwise findJarStart
    // falls back to the byte after the marker.
    if (start < from || image.compare(start, 4, kLocalHeaderSignature) != 0) return std::nullopt;
    return start;
  }
  return std::nullopt;
}

// One write may take only part of the bytes, so the rest is offered again until nothing is left.
// Empty input succeeds without a call.
bool writeAll(int fd, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno. It is reported as EIO, and treating it as a failure
      // keeps the loop from spinning.
      error = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool readWholeFile(const std::string& path, std::size_t limit, std::string& out, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // The size is checked before the buffer is allocated, so a file over the limit costs no memory.
  // Folders, pipes and devices are refused as well.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit) {
    error = path + ": not a readable file of at most " + std::to_string(limit) + " bytes";
    close(fd);
    return false;
  }
  out.assign(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  // Cuts off the zero bytes that were allocated but not filled, for instance when the file shrank
  // after fstat.
  out.resize(done);
  return true;
}

std::optional<std::size_t> findJarStart(std::string_view image, std::string_view marker) {
  if (marker.empty()) return std::nullopt;
  std::size_t at = image.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t afterMarker = at + marker.size();
  if (afterMarker >= image.size()) return std::nullopt;
  // A marker of 10 bytes at 500 gives 510 as the earliest start. The end record may move the start
  // further on, never before 510.
  return zipStartFromEnd(image, afterMarker).value_or(afterMarker);
}

bool isCompleteZip(std::string_view jar) {
  if (jar.size() < kEndRecordSize) return false;
  const std::size_t lowest = jar.size() - kEndRecordSize;
  const std::size_t floor = lowest > kMaxZipComment ? lowest - kMaxZipComment : 0;
  for (std::size_t pos = lowest + 1; pos-- > floor;) {
    if (jar.compare(pos, 4, kEndRecordSignature) != 0) continue;
    const std::size_t comment = static_cast<unsigned char>(jar[pos + 20]) |
                                static_cast<std::size_t>(static_cast<unsigned char>(jar[pos + 21])) << 8;
    // The signature bytes can also occur by chance inside a comment or compressed data, so a match
    // counts only if its comment length fits. In a jar of 1000 bytes, a record at 978 with comment
    // length 0 gives 978 + 22 + 0 = 1000. A mismatch lets the scan go on.
    if (pos + kEndRecordSize + comment == jar.size()) return true;
  }
  return false;
}

std::string safeJarFileName(std::string_view configured) {
  // Both kinds of separator count, so "C:\build\game.jar" becomes "game.jar". A name that ends in
  // a separator leaves nothing and gets the fallback.
  std::size_t slash = configured.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? configured : configured.substr(slash + 1);
  std::string clean;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
    clean.push_back(c);
  }
  // Tested after control characters are dropped, since dropping them can itself leave an empty
  // name, "." or "..".
  if (clean.empty() || clean == "." || clean == ".." || clean.size() > kMaxJarFileName) return kFallbackJarName;
  // Java opens the jar by a path in the encoding of the locale; under the C locale a letter beyond ASCII
  // (an emoji in the program's name) makes the jar unreachable. Such a name gives way to the fixed one.
  for (char c : clean) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_' || c == ' ';
    if (!plain) return kFallbackJarName;
  }
  return clean;
}

std::string temporaryBase() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] == '/') return tmp;
  return "/tmp";
}

std::vector<std::string> temporaryBases() {
  std::vector<std::string> bases{temporaryBase()};
  for (const char* other : {"/tmp", "/var/tmp", "/dev/shm"}) {
    // Keeps a base equal to temporaryBase() from being tried twice.
    if (bases.front() != other) bases.emplace_back(other);
  }
  return bases;
}

bool extractJar(std::string_view image, std::size_t jarStart, const std::string& base, const std::string& fileName,
                ExtractedJar& out, std::string& error) {
  // The "-" after the owner part is the end mark ownerHasEnded expects behind the start time.
  // mkdtemp replaces the six X in place, so pattern then holds the real folder name.
  std::string pattern = base + "/" + runFolderOwner(getpid()) + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {  // mkdtemp makes the folder with mode 0700
    error = "cannot create a private folder in " + base + ": " + std::strerror(errno);
    return false;
  }
  out.folder = pattern;
  out.path = out.folder + "/" + fileName;
  // O_EXCL makes the call fail if anything already has this name, so an existing file is never
  // overwritten.
  int fd = open(out.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = out.path + ": " + std::strerror(errno);
    rmdir(out.folder.c_str());
    return false;
  }
  std::string writeError;
  bool written = writeAll(fd, image.substr(jarStart), writeError);
  // Some file systems report a failed write only on close, so its result counts too. An earlier
  // write error keeps its own text.
  if (close(fd) != 0 && written) {
    written = false;
    writeError = std::strerror(errno);
  }
  if (!written) {
    error = out.path + ": " + writeError;
    removeExtractedJar(out);
    return false;
  }
  return true;
}

std::optional<unsigned long long> processStartTime(pid_t pid) {
  // Files of /proc tell no size: read what is there.
  int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[1024];
  ssize_t n = 0;
  do n = read(fd, buffer, sizeof buffer - 1);
  while (n < 0 && errno == EINTR);
  // Must stay above the local variable named close, which hides the function from there on.
  close(fd);
  if (n <= 0) return std::nullopt;
  const std::string stat(buffer, static_cast<std::size_t>(n));
  // The command name in parentheses may hold blanks and parentheses: the fields count from the last ")".
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Points at the blank before field 3. Each round moves to the blank before the next field, so
  // the 19 rounds end at the one before field 22.
  const char* field = stat.c_str() + close + 1;
  for (int i = 3; i < 22; ++i) {  // field 22 is the start time
    field = std::strchr(field + 1, ' ');
    if (!field) return std::nullopt;
  }
  char* end = nullptr;
  unsigned long long ticks = std::strtoull(field + 1, &end, 10);
  if (end == field + 1) return std::nullopt;
  return ticks;
}

std::string runFolderOwner(pid_t pid) {
  return kRunFolderPrefix + std::to_string(pid) + "." + std::to_string(processStartTime(pid).value_or(0));
}

namespace {

// The launcher that made the run folder `name` is known to have ended: its process is gone, or the
// process of that number started at another time. A name in another form tells nothing.
bool ownerHasEnded(const std::string& name) {
  const std::size_t prefix = sizeof kRunFolderPrefix - 1;
  if (name.compare(0, prefix, kRunFolderPrefix) != 0) return false;
  char* end = nullptr;
  const char* text = name.c_str() + prefix;
  // For "zantro-run-4711.98765-AbC123" this reads 4711 and stops at the dot, then 98765 is read up
  // to the "-". Any other form returns false, which leaves the folder alone.
  long pid = std::strtol(text, &end, 10);
  if (end == text || *end != '.' || pid <= 0) return false;
  text = end + 1;
  unsigned long long started = std::strtoull(text, &end, 10);
  if (end == text || *end != '-') return false;
  std::optional<unsigned long long> now = processStartTime(static_cast<pid_t>(pid));
  return !now || *now != started;
}

}  // namespace

int removeStaleRunFolders(const std::string& base) {
  int baseFd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return 0;
  // The listing gets its own descriptor because closedir closes it, while baseFd is still needed
  // to look up entries relative to the same open folder.
  DIR* listing = fdopendir(dup(baseFd));
  if (!listing) {
    close(baseFd);
    return 0;
  }
  int removed = 0;
  const uid_t me = geteuid();
  while (dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (!ownerHasEnded(name)) continue;
    // Only a real folder of this user is touched; it is opened without following links, so nothing
    // put in its place is ever emptied.
    struct stat st {};
    if (fstatat(baseFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != me)
      continue;
    int folderFd = openat(baseFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) continue;
    // From here inner owns folderFd and closedir closes it. Only when fdopendir fails must it be
    // closed directly.
    if (DIR* inner = fdopendir(folderFd)) {
      while (dirent* file = readdir(inner)) {
        if (std::strcmp(file->d_name, ".") != 0 && std::strcmp(file->d_name, "..") != 0)
          unlinkat(dirfd(inner), file->d_name, 0);
      }
      closedir(inner);
    } else {
      close(folderFd);
    }
    // Removes only an empty folder. The unlinkat calls above do not remove subfolders, so a run
    // folder that holds one stays and is not counted.
    if (unlinkat(baseFd, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
  }
  closedir(listing);
  close(baseFd);
  return removed;
}

void removeExtractedJar(const ExtractedJar& jar) {
  // The file goes first, since rmdir refuses a folder that is not empty. Empty members are
  // skipped, so a default ExtractedJar is accepted.
  if (!jar.path.empty()) unlink(jar.path.c_str());
  if (!jar.folder.empty()) rmdir(jar.folder.c_str());
}

}  // namespace zantro::launcher
