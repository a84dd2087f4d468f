#pragma once
// The restart of a command-line build with the C library's heap on huge pages.
//
// A build makes a great many small objects; on 4 KB pages a large project spends about a third of its
// build in page faults. The C library backs its heap with huge pages when the tunable
// "glibc.malloc.hugetlb=1" is in GLIBC_TUNABLES at start-up (it is read only then), so a build starts the
// program once more with that setting. The restarted program takes the setting out of its environment
// again at once: everything it starts (the JDK's tools) gets the user's environment, not ours. The IDE
// does not restart: it lives long, and the Java runtime and the user's programs it starts must see the
// user's environment exactly.
#include <string>
#include <vector>

namespace zantro::ide {

// The variable that marks the restarted program (set together with the tunable, removed with it).
inline constexpr const char* kHugePageRestartMark = "ZANTRO_HUGE_PAGE_RESTART";

// True when the tokens of the command line (argv without the program name) ask for a command-line build.
bool isBuildCommandLine(const std::vector<std::string>& tokens);

// On a build command line, when the user set no tunables of their own: starts the program again with the
// huge-page tunable and does not return. A failed restart goes on in this process.
void restartBuildWithHugePages(char** argv, const std::vector<std::string>& tokens);

// In the restarted program: removes the tunable and the mark from the environment, so children get the
// user's environment. Does nothing in a program that was not restarted.
void dropHugePageRestartEnvironment();

}  // namespace zantro::ide
