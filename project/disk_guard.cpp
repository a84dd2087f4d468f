#include "project/disk_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/temporaries.h"

namespace zantro {

FileSnapshot::Digest FileSnapshot::digestOf(std::string_view content) {
  return Digest{content.size(), std::hash<std::string_view>{}(content)};
}

void FileSnapshot::take(const std::string& path, std::string_view content) {
  path_ = path;
  read_ = digestOf(content);
  unedited_ = read_;
}

WriteCheck checkBeforeWriting(const FileSnapshot& last, const std::string& path, std::string_view text) {
  std::string onDisk;
  // A file that went is written again; what is no file (a folder in its place) fails the write, which says
  // why.
  if (last.isOf(path) && readRegularFile(path, onDisk)) {
    if (onDisk == text) return WriteCheck::AlreadyThere;
    // Nothing edited, nothing changed outside: the file stays as it is, however a save would write it.
    if (last.holds(onDisk) && last.isUnedited(text)) return WriteCheck::KeepTheirs;
    if (!last.holds(onDisk)) {
      if (last.isUnedited(text)) return WriteCheck::KeepTheirs;
      const int answer = showMessage("The file " + path +
                                         " was changed by another program after Zantro read it.\r\n"
                                         "Write over it with the text in Zantro? (No leaves the file as it is.)",
                                     MB_YESNO | MB_ICONQUESTION, "Save");
      if (answer != ID_YES) return WriteCheck::Declined;
    }
  }
  if (isWriteProtected(path)) {
    const int answer = showMessage("The file " + path +
                                       " is read-only.\r\n"
                                       "Write over it with the text in Zantro? (No leaves the file as it is, and "
                                       "the edit unsaved.)",
                                   MB_YESNO | MB_ICONQUESTION, "Save");
    if (answer != ID_YES) return WriteCheck::Declined;
  }
  return WriteCheck::Write;
}

std::string linkOutOfFolderText(const std::string& path) {
  std::error_code ec;
  std::filesystem::path leads = std::filesystem::weakly_canonical(toDiskPath(path), ec);
  return path + " is a link to " + (ec ? saveTargetOf(path) : leads.string()) + ", outside the project's folder";
}

// ---- the marker of an open project ----

namespace {

struct Holder {
  long pid = 0;
  unsigned long long start = 0;  // clock ticks after boot; 0 when unknown
  std::string boot;
  std::string host;
};

std::string firstLine(const std::string& path) {
  std::string text;
  if (!readRegularFile(path, text)) return {};
  return text.substr(0, text.find('\n'));
}

// What the system says of a process: its state letter and when it started, in clock ticks after boot
// (the 3rd and the 22nd field of its stat line; the name, the 2nd, may hold blanks and parentheses, so
// the fields are counted after its last ')').
struct ProcessStat {
  char state = '?';
  unsigned long long start = 0;
};
std::optional<ProcessStat> processStat(long pid) {
  std::string stat;
  if (!readRegularFile("/proc/" + std::to_string(pid) + "/stat", stat)) return std::nullopt;
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  ProcessStat result;
  std::string field;
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return std::nullopt;
    if (i == 3) result.state = field[0];
  }
  try {
    result.start = std::stoull(field);
  } catch (...) {
    return std::nullopt;
  }
  return result;
}

std::string hostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

const Holder& self() {
  static const Holder holder = [] {
    Holder h;
    h.pid = static_cast<long>(::getpid());
    h.start = processStat(h.pid).value_or(ProcessStat{}).start;
    h.boot = firstLine("/proc/sys/kernel/random/boot_id");
    h.host = hostName();
    return h;
  }();
  return holder;
}

std::string markerText(const Holder& h) {
  return "Zantro\npid=" + std::to_string(h.pid) + "\nstart=" + std::to_string(h.start) + "\nboot=" + h.boot +
         "\nhost=" + h.host + "\n";
}

// The holder a marker names; nullopt for no marker or one that names no process.
std::optional<Holder> readMarker(const std::string& path) {
  std::string text;
  if (!readRegularFile(path, text)) return std::nullopt;
  Holder h;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    try {
      if (key == "pid") h.pid = std::stol(value);
      if (key == "start") h.start = std::stoull(value);
    } catch (...) {
      return std::nullopt;
    }
    if (key == "boot") h.boot = value;
    if (key == "host") h.host = value;
  }
  if (h.pid <= 0) return std::nullopt;
  return h;
}

bool isSelf(const Holder& h) {
  const Holder& me = self();
  return h.pid == me.pid && h.start == me.start && h.boot == me.boot && h.host == me.host;
}

// Whether the holder still runs. A process of another host cannot be asked: it is taken as running.
bool runs(const Holder& h) {
  const Holder& me = self();
  if (h.host != me.host) return true;
  if (!h.boot.empty() && !me.boot.empty() && h.boot != me.boot) return false;
  if (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH) return false;
  const std::optional<ProcessStat> stat = processStat(h.pid);
  if (!stat) return true;
  // An ended process its parent has not waited for yet, or the number gone to another process since.
  if (stat->state == 'Z' || stat->state == 'X') return false;
  return h.start == 0 || stat->start == h.start;
}

std::string describe(const Holder& h) {
  return "process " + std::to_string(h.pid) + (h.host.empty() ? "" : " on " + h.host);
}

// Makes the marker with its whole text in one step (linked from a temporary file), so that another IDE
// never reads a marker half written; false with errno set (EEXIST when there is one).
bool createMarker(const std::string& path, const std::string& text) {
  const std::string temp = temporaryNameIn(getParentPath(path));
  if (!writeFileText(temp, text)) return false;
  int result = ::link(temp.c_str(), path.c_str());
  int saved = errno;
  ::unlink(temp.c_str());
  if (result == 0) return true;
  if (saved != EPERM && saved != ENOTSUP && saved != EOPNOTSUPP && saved != EXDEV) {
    errno = saved;
    return false;
  }
  // A file system without hard links: made exclusively, then written.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

}  // namespace

std::string OpenMarker::markerPath(const std::string& projectFile) {
  // Beside the file itself: two links to one project find the same marker. The path is a full one, for
  // a project named relative to the folder the IDE started in: the removal when the IDE is told to stop
  // takes only full paths, and the folder the process stands in may change meanwhile.
  std::string target = saveTargetOf(toDiskPath(projectFile));
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(target, ec);
  if (!ec) target = full.lexically_normal().string();
  return getParentPath(target) + "." + getFileName(target) + ".lock";
}

std::string OpenMarker::otherHolder(const std::string& projectFile) {
  const std::optional<Holder> h = readMarker(markerPath(projectFile));
  if (!h || isSelf(*h) || !runs(*h)) return {};
  return describe(*h);
}

OpenMarker::Claim OpenMarker::claim(const std::string& projectFile) {
  release();
  const std::string path = markerPath(projectFile);
  const std::string text = markerText(self());
  for (int attempt = 0; attempt < 3; ++attempt) {
    // An IDE told to stop, or one that lost its display, takes its marker along, also one told so as the
    // marker is being made.
    if (makeOwnFile([&] { return createMarker(path, text) && (noteOwnFile(path), true); })) {
      projectFile_ = projectFile;
      path_ = path;
      return Claim::Claimed;
    }
    if (errno != EEXIST) return Claim::NotWritten;
    const std::optional<Holder> h = readMarker(path);
    if (h && isSelf(*h)) {
      projectFile_ = projectFile;
      path_ = path;
      noteOwnFile(path_);
      return Claim::Claimed;
    }
    if (h && runs(*h)) return Claim::HeldElsewhere;
    // Left by a process that ended without removing it (or no marker of ours at all): it goes.
    ::unlink(path.c_str());
  }
  return Claim::NotWritten;
}

void OpenMarker::release() {
  if (path_.empty()) return;
  forgetOwnFile(path_);
  const std::optional<Holder> h = readMarker(path_);
  if (h && isSelf(*h)) ::unlink(path_.c_str());
  path_.clear();
  projectFile_.clear();
}

}  // namespace zantro
