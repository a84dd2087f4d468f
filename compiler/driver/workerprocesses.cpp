#include "compiler/driver/workerprocesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zantro {

namespace {

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// True when the worker ended by itself with status 0.
bool reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The worker's life: it must never come back into the caller's code, whatever the work does.
[[noreturn]] void runWorker(int index, int answer, pid_t builder,
                            const std::function<std::optional<std::string>(int)>& work) {
  // A worker whose build is gone (killed hard) has nobody to answer: it goes too.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != builder) ::_exit(3);
  // Stopping the build is the builder's to clean up after: the worker just ends.
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(stop, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) ::signal(stop, SIG_DFL);
  }
  bool ok = false;
  try {
    std::optional<std::string> text = work(index);
    ok = text && writeAll(answer, *text);
  } catch (...) {
    ok = false;
  }
  ::_exit(ok ? 0 : 1);
}

}  // namespace

bool WorkerProcesses::start(int count, const std::function<std::optional<std::string>(int index)>& work) {
  stop();
  // Whatever the caller has buffered is written once, by the caller, not again by every copy.
  std::fflush(nullptr);
  const pid_t builder = ::getpid();
  workers_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      stop();
      return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(ends[0]);
      ::close(ends[1]);
      stop();
      return false;
    }
    if (pid == 0) {
      ::close(ends[0]);
      for (const Worker& other : workers_) ::close(other.answer);
      runWorker(i, ends[1], builder, work);
    }
    ::close(ends[1]);
    workers_.push_back({pid, ends[0]});
  }
  return true;
}

std::optional<std::vector<std::string>> WorkerProcesses::wait() {
  std::vector<std::string> answers;
  answers.reserve(workers_.size());
  for (const Worker& worker : workers_) {
    answers.push_back(readAll(worker.answer));
    ::close(worker.answer);
  }
  bool ok = true;
  for (const Worker& worker : workers_) ok = reap(worker.pid) && ok;
  workers_.clear();
  if (!ok) return std::nullopt;
  return answers;
}

void WorkerProcesses::stop() {
  for (const Worker& worker : workers_) {
    ::kill(worker.pid, SIGKILL);
    ::close(worker.answer);
    reap(worker.pid);
  }
  workers_.clear();
}

}  // namespace zantro
