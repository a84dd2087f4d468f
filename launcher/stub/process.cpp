/*
 * Starts child programs without a shell and turns their wait status into one exit number. An
 * ordinary child goes through posix_spawn, and captureOutput adds a pipe to that path; a child
 * that must die with the launcher needs its own code between fork and exec. After a successful
 * spawnProgram or spawnTiedToLauncher the caller owns the pid and reaps it with waitForExit.
 */
#include "launcher/stub/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace zantro::launcher {

namespace {

// Destroys both spawn objects on every return path; a copy would destroy them twice, so copying is
// deleted.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// The arguments as exec takes them: the texts' own characters, ended by a null pointer.
std::vector<char*> execArguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings' storage, so argv must stay unchanged until the child is
  // started.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

}  // namespace

bool spawnProgram(const std::vector<std::string>& argv, bool searchPath, int outputFd, pid_t& pid, std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return false;
  }
  std::vector<char*> args = execArguments(argv);

  SpawnSetup setup;
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&setup.actions_, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions_, outputFd, STDERR_FILENO);
  }
  sigset_t defaults;
  sigemptyset(&defaults);
  // Exec resets caught signals but keeps ignored ones ignored, so these are set back explicitly.
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, sig);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&setup.attr_, &defaults);
  posix_spawnattr_setsigmask(&setup.attr_, &noneBlocked);
  posix_spawnattr_setflags(&setup.attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  int rc = searchPath ? posix_spawnp(&pid, args[0], &setup.actions_, &setup.attr_, args.data(), environ)
                      : posix_spawn(&pid, args[0], &setup.actions_, &setup.attr_, args.data(), environ);
  // The spawn calls return the error number instead of setting errno.
  if (rc != 0) {
    error = argv[0] + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

bool spawnTiedToLauncher(const std::vector<std::string>& argv, pid_t& pid, std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return false;
  }
  std::vector<char*> args = execArguments(argv);
  // The child tells a failed exec through this pipe; a successful one closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Taken before the fork, so the child can compare it with its current parent.
  const pid_t launcher = getpid();
  pid = fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (pid == 0) {
    close(report[0]);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The kernel sends the signal when the launcher ends; a launcher gone before this line is seen by
    // the changed parent.
    int failure = 0;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) failure = errno;
    else if (getppid() != launcher) failure = ESRCH;
    if (failure == 0) {
      execv(args[0], args.data());
      failure = errno;
    }
    ssize_t ignored = write(report[1], &failure, sizeof failure);
    (void)ignored;
    // Unlike exit, this runs no exit handlers and flushes no stdio buffers copied from the
    // launcher.
    _exit(127);
  }
  // With this write end open, the read below would never see the end of the pipe after a
  // successful exec.
  close(report[1]);
  int failure = 0;
  ssize_t n = 0;
  do n = read(report[0], &failure, sizeof failure);
  while (n < 0 && errno == EINTR);
  close(report[0]);
  // A whole errno value means the child never became the program; it is reaped here, so the caller
  // has nothing left to wait for.
  if (n == static_cast<ssize_t>(sizeof failure)) {
    waitForExit(pid);
    error = argv[0] + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

int waitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kLauncherFailureStatus;
  }
  // Exit code 3 gives 3; death by SIGKILL, signal 9, gives 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kLauncherFailureStatus;
}

bool captureOutput(const std::vector<std::string>& argv, std::size_t limit, std::string& output, int& exitStatus) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid = 0;
  std::string error;
  bool started = spawnProgram(argv, false, fds[1], pid, error);
  close(fds[1]);
  if (!started) {
    close(fds[0]);
    return false;
  }
  output.clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Reading goes on past the limit so that the child does not block on a full pipe. With a limit
    // of 5000, two full reads store 4096 and 904 bytes and later ones none.
    std::size_t room = limit > output.size() ? limit - output.size() : 0;
    output.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
  }
  close(fds[0]);
  exitStatus = waitForExit(pid);
  return true;
}

}  // namespace zantro::launcher
