/*
 * Chooses a folder for the service's log, makes and checks it, then does the same for the file,
 * and hands back only the path. The first step that fails ends the work with an empty path and the
 * reason in error. The folder is checked before the file is opened, because the file's place is
 * only as private as the folder around it.
 */
#include "automation/servicelog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zantro::automation {

namespace {

constexpr const char* kLogName = "zantro-automation.log";

// A relative value counts as unset, so the log cannot land in the working folder.
std::string absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

// Every missing folder of the path made, the new ones private to the user.
bool makeFolders(const std::string& path, std::string& error) {
  // Starts behind the leading slash: "/home/u" gives "/home" at 5 and "/home/u" at 7, the end.
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string folder = path.substr(0, at);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "'" + folder + "' cannot be made: " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// The folder must be a folder of the user's own (no link to one), open to nobody else.
bool isPrivateFolder(const std::string& folder, std::string& error) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    error = "'" + folder + "' cannot be read: " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    error = "'" + folder + "' is no folder of the user's own";
    return false;
  }
  // Mode 0755 leaves 055 under the mask, so the folder is narrowed to 0700.
  if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    error = "'" + folder + "' cannot be made private: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string makeServiceLog(std::string& error) {
  std::string base = absoluteVariable("XDG_STATE_HOME");
  if (base.empty() && !absoluteVariable("HOME").empty()) base = absoluteVariable("HOME") + "/.local/state";
  if (base.empty()) base = absoluteVariable("XDG_RUNTIME_DIR");
  if (base.empty()) {
    error = "neither a state folder ($XDG_STATE_HOME, $HOME) nor a runtime folder ($XDG_RUNTIME_DIR) is set";
    return {};
  }
  const std::string folder = base + "/zantro";
  if (!makeFolders(folder, error) || !isPrivateFolder(folder, error)) return {};
  const std::string path = folder + "/" + kLogName;
  // Without O_TRUNC an earlier log is kept. O_NONBLOCK keeps the open from hanging on a pipe of
  // that name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "'" + path + "' cannot be made: " + std::strerror(errno);
    return {};
  }
  struct stat info {};
  // Checked through the descriptor, so it is the opened file that is judged. The 0600 above
  // applies to a new file only; an old one is narrowed here.
  const bool own = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                   ((info.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0);
  ::close(fd);
  if (!own) {
    error = "'" + path + "' is no file of the user's own";
    return {};
  }
  return path;
}

}  // namespace zantro::automation
