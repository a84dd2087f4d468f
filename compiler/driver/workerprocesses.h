#pragma once
// Work shared out over worker processes forked from the build. A worker starts as a copy of the build at
// that moment and changes only its own copy, so the class model needs no locks: what a worker must hand
// back (a short text) comes through a pipe, and files it writes are the caller's to use.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zantro {

class WorkerProcesses {
 public:
  WorkerProcesses() = default;
  ~WorkerProcesses() { stop(); }
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  // Starts work(0) … work(count - 1), each in a worker process of its own that goes on from here while
  // the caller goes on too. A worker ends with its work: it never returns into the caller's code, runs no
  // exit handlers, flushes nothing of the caller's, and ends when the caller's process does. False (no
  // worker left running) when one could not be started.
  bool start(int count, const std::function<std::optional<std::string>(int index)>& work);
  // Waits for every worker and returns their texts in order; nullopt when any failed (answered nullopt,
  // threw, or ended by a signal). No worker runs after it.
  std::optional<std::vector<std::string>> wait();
  // Ends the workers at once.
  void stop();

 private:
  struct Worker {
    pid_t pid = -1;
    int answer = -1;  // the read end of the worker's pipe
  };
  std::vector<Worker> workers_;
};

}  // namespace zantro
