#pragma once
// Our stand-ins for the named kernel objects a JDWP shared-memory link is built from, on POSIX: every
// named object is a file of this user in /dev/shm. A named mapping is a shared-memory file; a named mutex
// is a process-shared robust mutex inside a small shared-memory file (a dead owner leaves it
// "abandoned"); a named event is a FIFO, so a wait can watch an event, a process (its pidfd) and a
// shutdown eventfd together with poll(). Signalling an event writes a byte; a wait takes every byte
// that is there, so repeated signals before one wait count once, as with an auto-reset event.
//
// Objects owned by another user, or of the wrong kind, are refused. Functions return 0 or an errno.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace zantro::transport {

// A name made of the prefix and 16 random hexadecimal digits, so that nobody can create the object
// before its owner does.
std::string randomSharedName(std::string_view prefix);
// A name field of a shared block: at most size - 1 characters, up to the first NUL.
std::string nameFromField(const char* field, size_t size);
// True for a usable object name: 1 to 255 characters without "/" and other than "." and "..".
bool validObjectName(std::string_view name);
// The file behind a named object; "" for an invalid name.
std::string namedObjectPath(std::string_view name);
// Removes the named object of that name (the owner does this when it ends).
void removeNamedObject(std::string_view name);

class NamedMapping {
 public:
  NamedMapping() = default;
  NamedMapping(const NamedMapping&) = delete;
  NamedMapping& operator=(const NamedMapping&) = delete;
  ~NamedMapping();
  // Maps an existing object of at least minSize bytes, read and write.
  int open(std::string_view name, size_t minSize);
  // Creates a new object of size zeroed bytes; fails when the name exists.
  int create(std::string_view name, size_t size);
  void* data() const { return data_; }
  size_t size() const { return size_; }
  void close();

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

class NamedMutex {
 public:
  enum class Lock { Taken, Abandoned, Stopped, Failed };
  NamedMutex() = default;
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  int open(std::string_view name);
  int create(std::string_view name);
  // Waits for the mutex; Abandoned means it was taken from a dead owner (and is now held). With a stop
  // flag the wait gives up (Stopped) soon after the flag is set.
  Lock lock(const std::atomic<bool>* stop = nullptr);
  void unlock();
  void close() { mapping_.close(); }
  bool isOpen() const { return mapping_.data() != nullptr; }

 private:
  NamedMapping mapping_;
};

class NamedEvent {
 public:
  NamedEvent() = default;
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;
  ~NamedEvent() { close(); }
  int open(std::string_view name);
  int create(std::string_view name);
  void signal();
  // Takes every pending signal; true when there was one.
  bool consume();
  int fd() const { return fd_; }
  void close();

 private:
  int fd_ = -1;
};

enum class WaitResult { Event, ProcessEnded, Shutdown, Timeout, Failed };
// Waits for the event, the end of the process behind pidfd (-1: none) or the shutdown eventfd (-1: none);
// timeoutMs -1 waits without limit. A signalled event is consumed.
WaitResult waitForEvent(NamedEvent& event, int pidfd, int shutdownFd, int timeoutMs);

}  // namespace zantro::transport
