#pragma once
// Child processes on Linux: started with posix_spawn from an argument vector (no shell), watched and
// ended through a pidfd, so a process identifier is never used after its process was reaped.
#include <string>
#include <sys/types.h>
#include <vector>

namespace zantro::transport {

struct SpawnedProcess {
  pid_t pid = 0;
  int pidfd = -1;  // readable once the process has ended
  bool running() const { return pid > 0; }
};

// Standard handles of the child: -1 keeps the parent's, any other descriptor is given as is.
struct ChildStdio {
  int in = -1;
  int out = -1;
  int err = -1;
};

// Starts argv[0] (looked up on PATH when it holds no "/") with the arguments argv; no other descriptor of
// this process reaches the child. With ownGroup the child leads a process group of its own, so that
// everything it starts can be ended with it (endGroup). Returns 0 or the error number of the failed step.
int spawnProcess(const std::vector<std::string>& argv, const ChildStdio& stdio, SpawnedProcess& process,
                 bool ownGroup = false);
// Kills every process of the group that the running (not yet reaped) process leads, itself included.
void endGroup(const SpawnedProcess& process);
// True once the process has ended (it may not have been reaped yet).
bool processEnded(const SpawnedProcess& process);
// Kills the process unless it has ended, reaps it and closes its pidfd; the record becomes empty.
void terminateAndReap(SpawnedProcess& process);
// Kills every process of this user (other than this one) whose executable has exactly the base name of
// `executable` (a path or a bare name); returns how many were killed.
int killProcessesNamed(const std::string& executable);

}  // namespace zantro::transport
