#pragma once
// The one child process of the transport with its piped console output, watched by a reader thread
// that hands data and the process's end to the owning connection through queued calls.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transport/process.h"

namespace zantro {
class Connection;
}

namespace zantro::transport {

class ChildProcessLink {
 public:
  ~ChildProcessLink();
  // Ends any earlier process (telling its target), then starts argv; true when the process runs.
  bool start(const std::vector<std::string>& argv, bool pipe, Connection* target);
  // Ends the process and its watcher; the target hears `terminated` once per start.
  void stop();
  bool alive() const;
  long long handle() const;
  long long pid() const;

 private:
  void watch();
  void postOutput(const char* data, long count);
  void finishFromWatcher();

  mutable std::mutex mutex_;  // the process record and the target, shared with the watcher
  SpawnedProcess process_;
  int pipeRead_ = -1;
  int wake_ = -1;  // eventfd that tells the watcher to end
  bool piped_ = false;
  Connection* target_ = nullptr;
  std::thread watcher_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> outputInFlight_{0};
};

ChildProcessLink& childProcessLink();

}  // namespace zantro::transport
