/*
 * Builds mappings, mutexes and events on files in /dev/shm. Opening and creating go through
 * openObject, which checks the descriptor it obtained rather than the path, so owner and type
 * belong to the very file in use. A mutex lives in the bytes of a mapping; an event keeps a FIFO
 * descriptor that waitForEvent polls beside a pidfd and a shutdown descriptor. Closing an object
 * leaves its name in place; removeNamedObject takes that away.
 */
#include "transport/namedobjects.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zantro::transport {
namespace {

constexpr const char* kNamedObjectFolder = "/dev/shm/";
constexpr uint32_t kMutexMagic = 0x5A4D5458;  // "ZMTX": the file really holds one of our mutexes
// A mutex wait that may be stopped looks at its stop flag this often; a stream mutex is held only for
// a copy, so the slices matter only when a peer misbehaves.
constexpr long kMutexSliceNs = 20'000'000;

// Lies in shared memory, so all processes that open the mutex must agree on this layout.
struct SharedMutex {
  uint32_t magic;
  pthread_mutex_t mutex;
};

// Opens a named object file; refuses links, other users' objects and objects of the wrong kind.
int openObject(std::string_view name, bool create, mode_t kind, int& fd) {
  fd = -1;
  std::string path = namedObjectPath(name);
  if (path.empty()) return EINVAL;
  // mkfifo fails with EEXIST when the name is taken, which gives FIFOs the exclusive creation that
  // O_CREAT | O_EXCL gives regular files below.
  if (kind == S_IFIFO && create && ::mkfifo(path.c_str(), 0600) != 0) return errno;
  // O_RDWR lets a FIFO open without waiting for another process and keeps a writer present, so
  // poll reports no hang-up when the peer closes its end. O_NONBLOCK lets the draining loop in
  // consume end instead of blocking on an empty FIFO.
  int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (kind == S_IFIFO ? O_NONBLOCK : 0);
  if (create && kind != S_IFIFO) flags |= O_CREAT | O_EXCL;
  fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return errno;
  struct stat st{};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (st.st_uid != ::geteuid()) {
    error = EACCES;
  } else if ((st.st_mode & S_IFMT) != kind) {
    error = EINVAL;
  }
  if (error != 0) {
    ::close(fd);
    fd = -1;
  }
  return error;
}

}  // namespace

std::string randomSharedName(std::string_view prefix) {
  unsigned char bytes[8] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string name(prefix);
  for (unsigned char b : bytes) {
    // High half first: the byte 0xA3 becomes "a3", so 8 bytes give 16 digits.
    name += digits[b >> 4];
    name += digits[b & 15];
  }
  return name;
}

std::string nameFromField(const char* field, size_t size) {
  // Without this test size - 1 would wrap around to a huge length.
  if (size == 0) return {};
  // The last byte is never read: a field without a NUL still ends inside its record.
  return std::string(field, ::strnlen(field, size - 1));
}

bool validObjectName(std::string_view name) {
  // A slash would let the name lead out of the folder, and an embedded NUL would cut the path
  // short once it is passed on as a C string.
  return !name.empty() && name.size() <= 255 && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

std::string namedObjectPath(std::string_view name) {
  if (!validObjectName(name)) return {};
  return std::string(kNamedObjectFolder) + std::string(name);
}

void removeNamedObject(std::string_view name) {
  std::string path = namedObjectPath(name);
  if (!path.empty()) ::unlink(path.c_str());
}

NamedMapping::~NamedMapping() { close(); }

void NamedMapping::close() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

int NamedMapping::open(std::string_view name, size_t minSize) {
  close();
  int fd = -1;
  if (int error = openObject(name, false, S_IFREG, fd)) return error;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(minSize)) {
    ::close(fd);
    return EINVAL;  // a short object would fault when the block is read
  }
  void* p = ::mmap(nullptr, minSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int error = p == MAP_FAILED ? errno : 0;
  ::close(fd);
  if (error) return error;
  data_ = p;
  // Only minSize bytes are mapped even when the file is larger, so size() reports the requested
  // size and not the file's.
  size_ = minSize;
  return 0;
}

int NamedMapping::create(std::string_view name, size_t size) {
  close();
  int fd = -1;
  if (int error = openObject(name, true, S_IFREG, fd)) return error;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    int error = errno;
    ::close(fd);
    // From here on the file exists under its name, so a failure has to remove it again, or the
    // next create would meet EEXIST.
    removeNamedObject(name);
    return error;
  }
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int error = p == MAP_FAILED ? errno : 0;
  ::close(fd);
  if (error) {
    removeNamedObject(name);
    return error;
  }
  data_ = p;
  size_ = size;
  return 0;
}

int NamedMutex::open(std::string_view name) {
  if (int error = mapping_.open(name, sizeof(SharedMutex))) return error;
  // create sets the magic only after pthread_mutex_init has succeeded, so an object whose
  // initialisation failed is refused before its bytes are used as a mutex.
  if (static_cast<SharedMutex*>(mapping_.data())->magic != kMutexMagic) {
    mapping_.close();
    return EINVAL;
  }
  return 0;
}

int NamedMutex::create(std::string_view name) {
  if (int error = mapping_.create(name, sizeof(SharedMutex))) return error;
  auto* shared = static_cast<SharedMutex*>(mapping_.data());
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
  // Without the robust attribute, a process that dies holding the mutex would leave the others
  // waiting; with it the next locker gets EOWNERDEAD.
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  int error = pthread_mutex_init(&shared->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  if (error) return error;
  shared->magic = kMutexMagic;
  return 0;
}

NamedMutex::Lock NamedMutex::lock(const std::atomic<bool>* stop) {
  if (!isOpen()) return Lock::Failed;
  auto* shared = static_cast<SharedMutex*>(mapping_.data());
  for (;;) {
    int rc;
    if (!stop) {
      rc = pthread_mutex_lock(&shared->mutex);
    } else {
      if (stop->load()) return Lock::Stopped;
      // pthread_mutex_timedlock takes an absolute CLOCK_REALTIME time whose nanoseconds must stay
      // below one second: 990,000,000 + 20,000,000 = 1,010,000,000 becomes one more second and
      // 10,000,000.
      timespec until{};
      ::clock_gettime(CLOCK_REALTIME, &until);
      until.tv_nsec += kMutexSliceNs;
      if (until.tv_nsec >= 1'000'000'000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1'000'000'000;
      }
      rc = pthread_mutex_timedlock(&shared->mutex, &until);
      if (rc == ETIMEDOUT) continue;
    }
    if (rc == 0) return Lock::Taken;
    if (rc == EOWNERDEAD) {
      // EOWNERDEAD already grants the lock. Unlocking without this call would make the mutex
      // permanently unusable. The data it guards may be half written, which is why the caller is
      // told Abandoned and not Taken.
      pthread_mutex_consistent(&shared->mutex);
      return Lock::Abandoned;
    }
    return Lock::Failed;
  }
}

void NamedMutex::unlock() {
  if (isOpen()) pthread_mutex_unlock(&static_cast<SharedMutex*>(mapping_.data())->mutex);
}

int NamedEvent::open(std::string_view name) {
  close();
  return openObject(name, false, S_IFIFO, fd_);
}

int NamedEvent::create(std::string_view name) {
  close();
  int error = openObject(name, true, S_IFIFO, fd_);
  // EEXIST means the FIFO was there before this call, so its name must stay.
  if (error && error != EEXIST) removeNamedObject(name);
  return error;
}

void NamedEvent::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void NamedEvent::signal() {
  const char byte = 1;
  // A full FIFO already holds a pending signal; nothing is lost by dropping this one.
  while (::write(fd_, &byte, 1) < 0 && errno == EINTR) {
  }
}

// Reads until the FIFO is empty: 300 pending bytes come as 256 and 44, the next read fails, and
// the caller still sees a single true.
bool NamedEvent::consume() {
  char bytes[256];
  bool any = false;
  for (;;) {
    ssize_t n = ::read(fd_, bytes, sizeof bytes);
    if (n > 0) {
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return any;
  }
}

WaitResult waitForEvent(NamedEvent& event, int pidfd, int shutdownFd, int timeoutMs) {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    // poll ignores negative descriptors and reports no events for them, which is how -1 comes to
    // mean none.
    pollfd fds[3] = {{event.fd(), POLLIN, 0}, {pidfd, POLLIN, 0}, {shutdownFd, POLLIN, 0}};
    int wait = timeoutMs;
    if (timeoutMs >= 0) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      // Counting from the start keeps interrupted or lost rounds from extending the timeout: of
      // 1000 ms with 300 spent, 700 remain. The nanosecond part may be negative: from 1.9 s to 2.1
      // s gives 1000 - 800 = 200.
      long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
      wait = spent >= timeoutMs ? 0 : timeoutMs - static_cast<int>(spent);
    }
    int n = ::poll(fds, 3, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return WaitResult::Failed;
    }
    if (n == 0) return WaitResult::Timeout;
    // The order of these tests is the priority: shutdown comes before a pending event, and an
    // event before the end of the process, so a signal sent just before the process died is still
    // reported.
    if (fds[2].revents) return WaitResult::Shutdown;
    if (fds[0].revents & POLLIN) {
      if (event.consume()) return WaitResult::Event;
      continue;  // another reader took it first
    }
    if (fds[1].revents) return WaitResult::ProcessEnded;
    if (fds[0].revents) return WaitResult::Failed;
  }
}

}  // namespace zantro::transport
