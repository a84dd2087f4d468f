#include "foundation/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/messages.h"
#include "foundation/strings.h"
#include "foundation/temporaries.h"

namespace fs = std::filesystem;

namespace zantro {

std::string getTempPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir && *dir) ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

std::string getFileName(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  if (p == std::string_view::npos) return std::string(path);
  return std::string(path.substr(p + 1));
}

std::string getFileExtension(std::string_view path) {
  size_t p = path.rfind('.');
  if (p == std::string_view::npos) return std::string(path);
  return std::string(path.substr(p + 1));
}

std::string getFileBaseName(std::string_view path) {
  std::string name = getFileName(path);
  size_t p = name.rfind('.');
  if (p == std::string::npos) return name;
  return name.substr(0, p);
}

std::string getParentPath(std::string_view path) {
  size_t p = path.rfind('/');
  if (p == std::string_view::npos) p = path.rfind('\\');
  if (p == std::string_view::npos) return "";
  return std::string(path.substr(0, p + 1));
}

std::string toDiskPath(std::string_view path) { return replaceAll(path, "\\", "/"); }

namespace {

bool isBlankText(std::string_view text) { return trim(text).empty(); }

fs::path diskPath(std::string_view path) { return fs::path(toDiskPath(path)); }

bool endsWithSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// A unique sibling of the target for whole-file writes: same folder, so the rename cannot cross devices.
std::string tempSibling(const std::string& target) { return temporaryNameIn(getParentPath(target)); }

constexpr std::string_view kTemporaryPrefix = ".zt";

bool writeWhole(std::string_view path, const char* data, size_t size, std::string* error) {
  std::string target = toDiskPath(path);
  std::string parent = getParentPath(target);
  if (!parent.empty() && !createFolderPath(parent)) {
    if (error) *error = "cannot create the folder " + parent;
    return false;
  }
  std::string temp = tempSibling(target);
  {
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
      if (error) *error = "cannot write " + target + ": " + std::strerror(errno);
      return false;
    }
    // The data must be on the disk before the rename makes it the file: otherwise a power loss right
    // after the save could leave an empty file where the old one was whole.
    bool ok = (size == 0 || std::fwrite(data, 1, size, out) == size) && std::fflush(out) == 0 &&
              ::fsync(::fileno(out)) == 0;
    int savedErrno = errno;
    ok = (std::fclose(out) == 0) && ok;
    if (!ok) {
      if (error) *error = "cannot write " + target + ": " + std::strerror(savedErrno);
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  // A replaced file keeps its permissions (an executable stays executable).
  auto existing = fs::status(target, ec);
  if (!ec && fs::exists(existing)) fs::permissions(temp, existing.permissions(), ec);
  ec.clear();
  fs::rename(temp, target, ec);
  if (ec) {
    std::remove(temp.c_str());
    if (error) *error = "cannot replace " + target + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

std::string saveTargetOf(std::string_view path) {
  // The limit the system itself puts on a chain of links (ELOOP).
  constexpr int kMostLinks = 40;
  fs::path current = diskPath(path);
  for (int i = 0; i < kMostLinks; ++i) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
    fs::path next = fs::read_symlink(current, ec);
    if (ec) return current.string();
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return toDiskPath(path);
}

std::string temporaryNameIn(const std::string& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string guid = createGUID();
  std::string tail;
  for (size_t i = 0; tail.size() < 6 && i < guid.size(); ++i) {
    if (guid[i] != '-') tail += kLetters[static_cast<unsigned char>(guid[i] * 7 + i) % (sizeof kLetters - 1)];
  }
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  noteTemporaryFolder(folder);
  return prefix + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" + tail;
}

bool isTemporaryName(std::string_view fileName) {
  if (fileName.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return false;
  size_t dash = fileName.find('-', kTemporaryPrefix.size());
  if (dash == std::string_view::npos || dash == kTemporaryPrefix.size()) return false;
  for (size_t i = kTemporaryPrefix.size(); i < dash; ++i) {
    if (fileName[i] < '0' || fileName[i] > '9') return false;
  }
  return fileName.size() - dash - 1 >= 6;
}

void removeStaleTemporaries(const std::string& folder) {
  // The packagers make their temporaries where they clear the stale ones.
  noteTemporaryFolder(folder);
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : diskPath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isTemporaryName(name)) continue;
    const long pid = std::strtol(name.c_str() + kTemporaryPrefix.size(), nullptr, 10);
    // A process that still runs (or that we may not signal) owns its files.
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    stale.push_back(it->path());
  }
  for (const fs::path& path : stale) fs::remove_all(path, ec);
}

bool syncFileToDisk(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::fsync(fd) == 0;
  if (!ok && error) *error = "cannot write " + path + " to the disk: " + std::strerror(errno);
  if (fd >= 0) ::close(fd);
  return ok;
}

bool folderExists(std::string_view path) {
  if (isBlankText(path)) return false;
  std::error_code ec;
  return fs::exists(diskPath(path), ec);
}

bool fileExists(std::string_view path) {
  if (path.empty() || endsWithSeparator(path)) return false;
  std::error_code ec;
  return fs::is_regular_file(diskPath(path), ec);
}

bool fileExistsMatching(std::string_view folder, std::string_view pattern) {
  std::error_code ec;
  std::string pat(pattern);
  for (fs::directory_iterator it(diskPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (::fnmatch(pat.c_str(), it->path().filename().c_str(), 0) == 0) return true;
  }
  return false;
}

// A file in the way is not a folder, although folderExists answers True for it.
bool isFolder(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(diskPath(path), ec);
}

bool makeFolder(std::string_view path) {
  if (path.empty() || isFolder(path)) return true;
  std::error_code ec;
  fs::create_directory(diskPath(path), ec);
  return isFolder(path);
}

bool createFolderPath(std::string_view path) {
  if (isFolder(path)) return true;
  std::error_code ec;
  fs::create_directories(diskPath(path), ec);
  return isFolder(path);
}

bool removeFolder(std::string_view path) {
  if (!folderExists(path)) return true;
  std::string p = toDiskPath(path);
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return false;
  fs::remove(p, ec);
  return !folderExists(p);
}

void clearFolder(std::string_view path, bool removeFolderToo) {
  if (path.empty() || !folderExists(path)) return;
  std::error_code ec;
  // Collect first, so that deleting does not disturb the listing.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(diskPath(path), ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back(it->path());
  }
  for (const fs::path& entry : entries) {
    std::error_code ec2;
    if (fs::is_directory(fs::symlink_status(entry, ec2))) {
      clearFolder(entry.string(), true);
    } else {
      fs::remove(entry, ec2);
    }
  }
  if (removeFolderToo) removeFolder(path);
}

bool deleteFolderTree(std::string_view path) {
  if (!folderExists(path)) return true;
  std::error_code ec;
  fs::remove_all(diskPath(path), ec);
  return !folderExists(path);
}

bool deleteFile(std::string_view path) {
  if (path.empty()) return true;
  fs::path p = diskPath(path);
  std::error_code ec;
  // fs::remove takes a file (or link), or a folder only when it is empty.
  fs::remove(p, ec);
  return !fileExists(path);
}

bool deleteFilesMatching(std::string_view folder, std::string_view pattern) {
  std::error_code ec;
  std::string pat(pattern);
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(diskPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (::fnmatch(pat.c_str(), it->path().filename().c_str(), 0) == 0) matches.push_back(it->path());
  }
  for (const fs::path& match : matches) {
    std::error_code ec2;
    fs::remove(match, ec2);
  }
  return !fileExistsMatching(folder, pattern);
}

bool appendLine(std::string_view text, std::string_view path, bool quiet, std::string* error) {
  std::string target = toDiskPath(path);
  std::FILE* file = target.empty() ? nullptr : std::fopen(target.c_str(), "ab");
  bool ok = file != nullptr;
  std::string reason = ok ? "" : std::strerror(errno);
  if (ok) {
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fwrite("\r\n", 1, 2, file) == 2;
    if (!ok) reason = std::strerror(errno);
    if (std::fclose(file) != 0 && ok) {
      ok = false;
      reason = std::strerror(errno);
    }
  }
  if (!ok && error) *error = target.empty() ? std::string("no file named") : reason;
  if (!ok && !quiet) showMessage("Cannot write " + target + ": " + reason, MB_OK);
  return ok;
}

bool writeFileBytes(std::string_view path, const std::vector<uint8_t>& bytes, std::string* error) {
  return writeWhole(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), error);
}

bool writeFileText(std::string_view path, std::string_view text, std::string* error) {
  return writeWhole(path, text.data(), text.size(), error);
}

bool replaceFileText(std::string_view path, std::string_view text) { return writeFileText(path, text); }

bool readFileBytes(std::string_view path, std::vector<uint8_t>& bytes) {
  std::string text;
  if (!readFileText(path, text)) return false;
  if (!text.empty()) bytes.assign(text.begin(), text.end());
  return true;
}

bool readFileText(std::string_view path, std::string& text, std::string* error) {
  return readRegularFile(path, text, error);
}

namespace {

// Opens a regular file for reading, without waiting: a FIFO or device named like an input would
// otherwise block the read for ever. -1 (with the reason) for anything else.
int openRegularFile(const std::string& target, off_t* size, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return -1;
  };
  int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + target + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int saved = errno;
    ::close(fd);
    return fail("cannot read " + target + ": " + std::strerror(saved));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(target + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a regular file"));
  }
  if (size) *size = info.st_size;
  return fd;
}

}  // namespace

bool isReadableRegularFile(std::string_view path, std::string* error) {
  int fd = openRegularFile(toDiskPath(path), nullptr, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool readRegularFile(std::string_view path, std::string& content, std::string* error, size_t* nulAt) {
  std::string target = toDiskPath(path);
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  off_t size = 0;
  int fd = openRegularFile(target, &size, error);
  if (fd < 0) return false;
  std::string data;
  if (nulAt) *nulAt = std::string::npos;
  // A file that may end at its first NUL byte is not given its whole size before it is read.
  data.reserve(nulAt ? std::min(static_cast<size_t>(size), size_t{1} << 26) : static_cast<size_t>(size));
  char buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      return fail("cannot read " + target + ": " + std::strerror(saved));
    }
    if (nulAt) {
      if (const void* nul = std::memchr(buffer, 0, static_cast<size_t>(n))) {
        const size_t before = static_cast<size_t>(static_cast<const char*>(nul) - buffer);
        data.append(buffer, before);
        *nulAt = data.size();
        break;
      }
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  content = std::move(data);
  return true;
}

bool isWriteProtected(std::string_view path) {
  struct stat info {};
  if (::stat(toDiskPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const uid_t user = ::geteuid();
  if (user == 0 || user == info.st_uid) return (info.st_mode & S_IWUSR) == 0;
  bool inGroup = ::getegid() == info.st_gid;
  if (!inGroup) {
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    for (int i = 0; i < got && !inGroup; ++i) inGroup = groups[static_cast<size_t>(i)] == info.st_gid;
  }
  return (info.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) == 0;
}

bool isInsideFolderTree(std::string_view path, std::string_view folder) {
  std::error_code ec;
  const fs::path given = diskPath(path);
  // A file named directly in the folder that is no link lies where the folder's own real path leads, so
  // neither needs resolving (a project checks each of its sources so). A folder that cannot be walked
  // fails the look at the file and takes the full way below.
  std::string folderText = diskPath(folder).string();
  while (folderText.size() > 1 && folderText.back() == '/') folderText.pop_back();
  const std::string name = given.filename().string();
  if (!name.empty() && name != "." && name != ".." && given.parent_path().string() == folderText) {
    // What is no link is itself: the one look tells whether it is a folder too.
    const fs::file_status own = fs::symlink_status(given, ec);
    if (!ec && !fs::is_symlink(own) && !fs::is_directory(own)) return true;
  }
  ec.clear();
  fs::path root = fs::weakly_canonical(diskPath(folder), ec);
  if (ec) return false;
  fs::path real = fs::weakly_canonical(given, ec);
  if (ec) return false;
  std::string inside = root.string();
  if (inside.empty() || inside.back() != '/') inside += '/';
  std::string candidate = real.string() + (fs::is_directory(real, ec) ? "/" : "");
  return candidate.compare(0, inside.size(), inside) == 0;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FolderLock::Outcome FolderLock::take(const std::string& folder, bool wait, const std::function<void()>& waiting) {
  bool told = false;
  why_.clear();
  for (;;) {
    // Only an open folder can be locked, and a folder opens for reading alone (a lock on the folder's
    // path, O_PATH, is refused by the system).
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      why_ = std::strerror(errno);
      return Outcome::CannotBeLocked;
    }
    int done = ::flock(fd, LOCK_EX | LOCK_NB);
    if (done != 0 && errno == EWOULDBLOCK) {
      if (!wait) {
        ::close(fd);
        return Outcome::HeldByAnother;
      }
      if (!told && waiting) waiting();
      told = true;
      while ((done = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
      }
    }
    if (done != 0) {
      why_ = std::strerror(errno);
      ::close(fd);
      return Outcome::CannotBeLocked;
    }
    // The holder may have removed a folder it made (a failed build) and another process made it anew:
    // the lock then holds a folder that no longer has the name, and the one under the name is taken.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(folder.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      release();
      fd_ = fd;
      return Outcome::Held;
    }
    ::close(fd);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
}

}  // namespace zantro
