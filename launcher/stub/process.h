#pragma once
// Starting other programs from the launcher: always with an argument vector, never through a shell.
#include <sys/types.h>
#include <string>
#include <vector>

namespace zantro::launcher {

// The exit status the launcher reports for its own failures (the Java program's status is passed on).
inline constexpr int kLauncherFailureStatus = 1;

// Starts argv[0] (a path, or a name looked up on PATH when searchPath is set) with the given arguments
// and the launcher's environment. outputFd, when not -1, receives the child's stdout and stderr.
// The child starts with default signal dispositions and an empty signal mask.
bool spawnProgram(const std::vector<std::string>& argv, bool searchPath, int outputFd, pid_t& pid, std::string& error);

// Like spawnProgram (argv[0] a path, the launcher's standard handles), but the child is killed when the
// launcher ends, however it ends: a killed launcher must not leave its Java program running.
bool spawnTiedToLauncher(const std::vector<std::string>& argv, pid_t& pid, std::string& error);

// Waits for the child and returns its exit code, or 128 + the signal that ended it.
int waitForExit(pid_t pid);

// Runs a program, collects at most limit bytes of its stdout and stderr and waits for it.
// False when it could not be started.
bool captureOutput(const std::vector<std::string>& argv, std::size_t limit, std::string& output, int& exitStatus);

}  // namespace zantro::launcher
