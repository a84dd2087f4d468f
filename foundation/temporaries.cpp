#include "foundation/temporaries.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zantro {

namespace {

// Fixed storage: the signal handler may only read memory that is never reallocated.
constexpr int kMaxFolders = 32;
constexpr size_t kMaxPath = 4096;
char gFolders[kMaxFolders][kMaxPath];
std::atomic<int> gFolderCount{0};
// ".zt<pid>-": the names of this process's temporaries, made once before a handler can run.
char gOwnPrefix[32];
// The process's own folders, without a trailing "/"; a slot is in use while its flag is set, and the
// flag is set only after the path is written, so the handler never reads half a path.
constexpr int kMaxOwnFolders = 8;
char gOwnFolders[kMaxOwnFolders][kMaxPath];
std::atomic<bool> gOwnFolderUsed[kMaxOwnFolders];

// The process's own files (the same way as its folders) and the process groups of the programs it leads;
// a group slot holds 0 when free.
constexpr int kMaxOwnFiles = 4;
char gOwnFiles[kMaxOwnFiles][kMaxPath];
std::atomic<bool> gOwnFileUsed[kMaxOwnFiles];
constexpr int kMaxOwnGroups = 4;
std::atomic<int> gOwnGroups[kMaxOwnGroups];

// The record getdents64 fills (the C library does not declare it).
struct linux_dirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// The list a staged class set carries once it is complete (see the compiler's publishing).
constexpr char kPublishList[] = ".publish";

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The entries of an open folder, read with the system call itself: opendir and readdir may allocate,
// which a signal handler must not do. Calls `visit(name)` for each name but "." and "..".
template <class Visit>
void forEachEntry(int folder, Visit visit) {
  alignas(8) char buffer[4096];
  for (;;) {
    long length = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
    if (length <= 0) return;
    for (long at = 0; at < length;) {
      auto* entry = reinterpret_cast<linux_dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      visit(entry->d_name);
    }
  }
}

// Removes the entry below the open folder, a folder with everything in it.
void removeEntry(int parent, const char* name, int depth) {
  if (::unlinkat(parent, name, 0) == 0 || errno != EISDIR || depth > 32) return;
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  // Removing while reading may skip entries: read again until nothing is left.
  for (int round = 0; round < 64; ++round) {
    bool any = false;
    ::lseek(fd, 0, SEEK_SET);
    forEachEntry(fd, [&](const char* child) {
      any = true;
      removeEntry(fd, child, depth + 1);
    });
    if (!any) break;
  }
  ::close(fd);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

void removeOwnTemporaries() {
  const size_t prefixLength = std::strlen(gOwnPrefix);
  const int count = gFolderCount.load();
  for (int i = 0; i < count && i < kMaxFolders; ++i) {
    int fd = ::open(gFolders[i], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    for (int round = 0; round < 8; ++round) {
      bool any = false;
      ::lseek(fd, 0, SEEK_SET);
      forEachEntry(fd, [&](const char* name) {
        if (std::strncmp(name, gOwnPrefix, prefixLength) != 0) return;
        // A staged set whose list is written is being published: the next build finishes the moves.
        char list[300];
        if (std::strlen(name) + sizeof kPublishList + 1 > sizeof list) return;
        std::strcpy(list, name);
        std::strcat(list, "/");
        std::strcat(list, kPublishList);
        if (::faccessat(fd, list, F_OK, 0) == 0) return;
        any = true;
        removeEntry(fd, name, 0);
      });
      if (!any) break;
    }
    ::close(fd);
  }
}

void removeOwnFolders() {
  for (int i = 0; i < kMaxOwnFolders; ++i) {
    if (!gOwnFolderUsed[i].load()) continue;
    const char* path = gOwnFolders[i];
    const char* slash = std::strrchr(path, '/');
    if (!slash || slash[1] == '\0') continue;
    char parent[kMaxPath];
    const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    std::memcpy(parent, path, length);
    parent[length] = '\0';
    int fd = ::open(parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    removeEntry(fd, slash + 1, 0);
    ::close(fd);
  }
}

// Only system calls that may run in a signal handler.
void endOwnGroupsAndFiles() {
  for (std::atomic<int>& group : gOwnGroups) {
    const int g = group.exchange(0);
    if (g > 0) ::kill(-g, SIGKILL);
  }
  for (int i = 0; i < kMaxOwnFiles; ++i) {
    if (gOwnFileUsed[i].exchange(false)) ::unlink(gOwnFiles[i]);
  }
}

// How many threads are between making a file of their own and noting it (makeOwnFile).
std::atomic<int> gMakingOwnFile{0};

void onStopSignal(int signal) {
  const int saved = errno;
  // A file being made is noted in a moment: removed with the others, not left behind. The thread making it
  // holds these signals meanwhile, so this never waits on that thread itself.
  while (gMakingOwnFile.load() > 0) ::sched_yield();
  endOwnGroupsAndFiles();
  removeOwnTemporaries();
  removeOwnFolders();
  errno = saved;
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void noteTemporaryFolder(const std::string& folder) {
  const std::string path = folder.empty() ? std::string(".") : folder;
  if (path.size() >= kMaxPath) return;
  const int count = gFolderCount.load();
  for (int i = 0; i < count; ++i) {
    if (path == gFolders[i]) return;
  }
  if (count >= kMaxFolders) return;
  std::memcpy(gFolders[count], path.c_str(), path.size() + 1);
  gFolderCount.store(count + 1);
}

namespace {

std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void noteOwnFolder(const std::string& folder) {
  const std::string path = withoutTrailingSlash(folder);
  // Only an absolute path: the handler cannot know the folder a relative one was meant from.
  if (path.empty() || path.front() != '/' || path.size() >= kMaxPath) return;
  for (int i = 0; i < kMaxOwnFolders; ++i) {
    if (gOwnFolderUsed[i].load() && path == gOwnFolders[i]) return;
  }
  for (int i = 0; i < kMaxOwnFolders; ++i) {
    if (gOwnFolderUsed[i].load()) continue;
    std::memcpy(gOwnFolders[i], path.c_str(), path.size() + 1);
    gOwnFolderUsed[i].store(true);
    return;
  }
}

void forgetOwnFolder(const std::string& folder) {
  const std::string path = withoutTrailingSlash(folder);
  for (int i = 0; i < kMaxOwnFolders; ++i) {
    if (gOwnFolderUsed[i].load() && path == gOwnFolders[i]) gOwnFolderUsed[i].store(false);
  }
}

void noteOwnFile(const std::string& path) {
  if (path.empty() || path.front() != '/' || path.size() >= kMaxPath) return;
  for (int i = 0; i < kMaxOwnFiles; ++i) {
    if (gOwnFileUsed[i].load() && path == gOwnFiles[i]) return;
  }
  for (int i = 0; i < kMaxOwnFiles; ++i) {
    if (gOwnFileUsed[i].load()) continue;
    std::memcpy(gOwnFiles[i], path.c_str(), path.size() + 1);
    gOwnFileUsed[i].store(true);
    return;
  }
}

bool makeOwnFile(const std::function<bool()>& make) {
  sigset_t stops, previous;
  sigemptyset(&stops);
  for (int signal : kStopSignals) sigaddset(&stops, signal);
  ::pthread_sigmask(SIG_BLOCK, &stops, &previous);
  gMakingOwnFile.fetch_add(1);
  const bool made = make();
  const int saved = errno;
  gMakingOwnFile.fetch_sub(1);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = saved;
  return made;
}

void forgetOwnFile(const std::string& path) {
  for (int i = 0; i < kMaxOwnFiles; ++i) {
    if (gOwnFileUsed[i].load() && path == gOwnFiles[i]) gOwnFileUsed[i].store(false);
  }
}

void noteOwnProcessGroup(int group) {
  if (group <= 0) return;
  for (std::atomic<int>& slot : gOwnGroups) {
    int free = 0;
    if (slot.load() == group || slot.compare_exchange_strong(free, group)) return;
  }
}

void forgetOwnProcessGroup(int group) {
  if (group <= 0) return;
  for (std::atomic<int>& slot : gOwnGroups) {
    int held = group;
    slot.compare_exchange_strong(held, 0);
  }
}

void removeTemporariesOnStopSignals() {
  // The window system's library ends the process with exit() when the display is lost.
  static const bool atExit = std::atexit(endOwnGroupsAndFiles) == 0;
  (void)atExit;
  std::snprintf(gOwnPrefix, sizeof gOwnPrefix, ".zt%ld-", static_cast<long>(::getpid()));
  for (int signal : kStopSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace zantro
