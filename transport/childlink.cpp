#include "transport/childlink.h"

#include <QByteArray>
#include <QMetaObject>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "transport/connection.h"

namespace zantro::transport {
namespace {

constexpr size_t kPipeChunk = 65536;
constexpr int kPipeCapacity = 1 << 20;
// Output handed over but not yet taken by the owner's thread; past this the pipe is left to fill, so a
// program that prints without end waits for the IDE instead of filling its memory and event queue.
constexpr long kMaxOutputInFlight = 4L << 20;
constexpr int kBackloggedPollMs = 5;

// Counts handed-over bytes until their delivery has run or was dropped (its target went away).
// A constructor of its own, not an aggregate: make_shared builds it from parentheses, which only newer
// compilers accept for aggregates.
struct OutputCredit {
  OutputCredit(std::atomic<long>& counter, long count) : inFlight(counter), bytes(count) {}
  OutputCredit(const OutputCredit&) = delete;
  OutputCredit& operator=(const OutputCredit&) = delete;
  ~OutputCredit() { inFlight -= bytes; }
  std::atomic<long>& inFlight;
  long bytes;
};

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void postTerminated(Connection* target) {
  QMetaObject::invokeMethod(target, [target] { emit target->terminated(); }, Qt::QueuedConnection);
}

}  // namespace

ChildProcessLink& childProcessLink() {
  static ChildProcessLink link;
  return link;
}

ChildProcessLink::~ChildProcessLink() {
  // At program exit nobody listens any more; the process must not outlive its debugger.
  {
    std::lock_guard lock(mutex_);
    target_ = nullptr;
  }
  stop();
}

bool ChildProcessLink::start(const std::vector<std::string>& argv, bool pipe, Connection* target) {
  stop();
  std::lock_guard lock(mutex_);
  piped_ = pipe;
  target_ = target;
  int fds[2] = {-1, -1};
  int devNull = -1;
  ChildStdio stdio;
  if (pipe) {
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // A roomy pipe keeps a chatty program from stalling on its output between two reads.
    ::fcntl(fds[0], F_SETPIPE_SZ, kPipeCapacity);
    // The debugged program gets no input: it must not read the IDE's terminal.
    devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    stdio = {devNull, fds[1], fds[1]};
  }
  // The program leads a group of its own: ending a run ends whatever the program started, too.
  int error = spawnProcess(argv, stdio, process_, true);
  closeFd(fds[1]);
  closeFd(devNull);
  if (error != 0) {
    closeFd(fds[0]);
    return false;
  }
  pipeRead_ = fds[0];
  if (pipeRead_ >= 0) ::fcntl(pipeRead_, F_SETFL, O_NONBLOCK);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  watcher_ = std::thread([this] { watch(); });
  return true;
}

void ChildProcessLink::postOutput(const char* data, long count) {
  std::lock_guard lock(mutex_);
  if (!target_) return;
  Connection* target = target_;
  QByteArray bytes(data, count);
  outputInFlight_ += count;
  auto credit = std::make_shared<OutputCredit>(outputInFlight_, count);
  QMetaObject::invokeMethod(
      target, [target, bytes, credit] { emit target->pipestream(bytes); }, Qt::QueuedConnection);
}

void ChildProcessLink::watch() {
  std::vector<char> buffer(kPipeChunk);
  bool pipeOpen = pipeRead_ >= 0;
  for (;;) {
    const bool backlogged = outputInFlight_ > kMaxOutputInFlight;
    pollfd fds[3] = {{wake_, POLLIN, 0},
                     {process_.pidfd, POLLIN, 0},
                     {pipeOpen && !backlogged ? pipeRead_ : -1, POLLIN, 0}};
    if (::poll(fds, 3, backlogged ? kBackloggedPollMs : -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) {
      // The owner stops the process itself; what the program wrote before that still reaches the console
      // (a program that ends at once is stopped as its link closes, with its last lines in the pipe).
      for (long taken = 0; pipeOpen && taken < 2L * kPipeCapacity;) {
        ssize_t n = ::read(pipeRead_, buffer.data(), buffer.size());
        if (n > 0) {
          postOutput(buffer.data(), n);
          taken += n;
        } else if (n < 0 && errno == EINTR) {
          continue;
        } else {
          break;
        }
      }
      return;
    }
    if (fds[2].revents) {
      ssize_t n = ::read(pipeRead_, buffer.data(), buffer.size());
      if (n > 0) {
        postOutput(buffer.data(), n);
      } else if (n == 0) {
        pipeOpen = false;  // every writer closed it; keep watching the process
      } else if (errno != EAGAIN && errno != EINTR) {
        break;
      }
    }
    if (fds[1].revents) {
      // The process has ended, so everything it wrote is in the pipe already: hand all of it over
      // before the end is reported (descendants that still hold the pipe are not waited for).
      while (pipeOpen) {
        ssize_t n = ::read(pipeRead_, buffer.data(), buffer.size());
        if (n > 0) {
          postOutput(buffer.data(), n);
        } else if (n < 0 && errno == EINTR) {
          continue;
        } else {
          pipeOpen = false;
        }
      }
      break;
    }
  }
  finishFromWatcher();
}

void ChildProcessLink::finishFromWatcher() {
  std::lock_guard lock(mutex_);
  if (target_) postTerminated(target_);
  target_ = nullptr;
  terminateAndReap(process_);
  closeFd(pipeRead_);
}

void ChildProcessLink::stop() {
  if (stopping_.exchange(true)) return;
  {
    // A run ended here (Cancel, the IDE closing) takes the processes it started along. The watcher
    // reaps the program only under this lock, so its group cannot be another's by now. A program that
    // ended by itself leaves what it started alone.
    std::lock_guard lock(mutex_);
    if (!processEnded(process_)) endGroup(process_);
  }
  // The watcher never stops the process through here; it finishes by itself (finishFromWatcher).
  if (watcher_.joinable()) {
    uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) {
    }
    watcher_.join();
  }
  {
    std::lock_guard lock(mutex_);
    if (target_) postTerminated(target_);
    target_ = nullptr;
    terminateAndReap(process_);
    closeFd(pipeRead_);
    closeFd(wake_);
    piped_ = false;
  }
  stopping_ = false;
}

bool ChildProcessLink::alive() const {
  std::lock_guard lock(mutex_);
  return process_.running() && !processEnded(process_);
}

long long ChildProcessLink::handle() const {
  std::lock_guard lock(mutex_);
  return process_.running() ? process_.pidfd : 0;
}

long long ChildProcessLink::pid() const {
  std::lock_guard lock(mutex_);
  return process_.pid;
}

}  // namespace zantro::transport
