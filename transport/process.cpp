/*
 * Starts child processes, watches them, and kills them singly, as a group or by executable name.
 * spawnProcess fills a SpawnedProcess with a pid and a pidfd; processEnded polls that pidfd, and
 * terminateAndReap signals through it, reaps the child and empties the record. Order matters:
 * endGroup addresses the group by its leader's pid, so it has to come before terminateAndReap.
 * killProcessesNamed needs no record and finds its targets in /proc.
 */
#include "transport/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zantro::transport {
namespace {

int openPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

std::string baseName(const std::string& path) {
  auto slash = path.rfind('/');
  // "/usr/bin/java" gives "java", a bare "java" stays as it is, and "bin/" gives an empty string,
  // for which killProcessesNamed returns 0.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int spawnProcess(const std::vector<std::string>& argv, const ChildStdio& stdio, SpawnedProcess& process,
                 bool ownGroup) {
  process = {};
  if (argv.empty() || argv[0].empty()) return ENOENT;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's descriptors 0-2 are set here; everything above is closed so no pipe end or socket of
  // the IDE is held open by the debugged program.
  if (stdio.in >= 0) posix_spawn_file_actions_adddup2(&actions, stdio.in, 0);
  if (stdio.out >= 0) posix_spawn_file_actions_adddup2(&actions, stdio.out, 1);
  if (stdio.err >= 0) posix_spawn_file_actions_adddup2(&actions, stdio.err, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals survive an exec, so the child gets an empty mask and default
  // handling instead of this process's settings.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (ownGroup) {
    // Group 0 makes the child's group number equal to its pid, which is what lets endGroup signal
    // -pid.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return rc;
  process.pid = pid;
  process.pidfd = openPidfd(pid);
  if (process.pidfd < 0) {
    // kill and waitpid may overwrite errno, so it is saved first. The child is ended because a
    // record without a pidfd could not be polled or signalled by the other functions.
    int error = errno;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    process = {};
    return error;
  }
  ::fcntl(process.pidfd, F_SETFD, FD_CLOEXEC);
  return 0;
}

bool processEnded(const SpawnedProcess& process) {
  if (!process.running()) return true;
  pollfd p{process.pidfd, POLLIN, 0};
  // The timeout of 0 makes this return at once. Polling does not reap, so the pid stays reserved
  // until terminateAndReap.
  return ::poll(&p, 1, 0) > 0;
}

void endGroup(const SpawnedProcess& process) {
  // An unreaped leader keeps its number from being given to another process, so the group is its own.
  if (process.running()) ::kill(-process.pid, SIGKILL);
}

void terminateAndReap(SpawnedProcess& process) {
  if (!process.running()) return;
  if (!processEnded(process)) ::syscall(SYS_pidfd_send_signal, process.pidfd, SIGKILL, nullptr, 0);
  while (::waitpid(process.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  ::close(process.pidfd);
  process = {};
}

int killProcessesNamed(const std::string& executable) {
  const std::string wanted = baseName(executable);
  if (wanted.empty()) return 0;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  const uid_t me = ::geteuid();
  const pid_t self = ::getpid();
  int killed = 0;
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    // Names that are not whole positive numbers, such as "meminfo", are not processes.
    if (pid <= 0 || *end != '\0' || pid == self) continue;
    std::string dir = std::string("/proc/") + entry->d_name;
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0 || st.st_uid != me) continue;
    char target[4096];
    ssize_t n = ::readlink((dir + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    std::string exe(target, static_cast<size_t>(n));
    // The kernel adds this suffix once the binary was removed or replaced: "/opt/jdk/bin/java
    // (deleted)" must still match "java".
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
      exe.resize(exe.size() - deleted.size());
    if (baseName(exe) != wanted) continue;
    int fd = openPidfd(static_cast<pid_t>(pid));
    if (fd < 0) continue;
    if (::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0) == 0) ++killed;
    ::close(fd);
  }
  ::closedir(proc);
  return killed;
}

}  // namespace zantro::transport
