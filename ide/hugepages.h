#pragma once
// The C library's heap on huge pages for a command-line build.
//
// A build makes a great many small objects; on 4 KB pages a large project spends about a third of its
// build in page faults. A build therefore reserves a large heap at once and asks the kernel to back it
// with huge pages, in this process: no restart, so the program is loaded only once, and nothing in the
// environment changes, so everything the build starts (the JDK's tools) gets the user's environment.
// The first megabytes of the heap stay on small pages, so a small build, which never grows past them, does
// not pay for clearing huge pages it barely uses; the first four of them are backed in one request to the
// kernel instead of one trap a page. A user who set tunables of the C library
// (GLIBC_TUNABLES) keeps the heap those settings make. The IDE does not do it: it lives long and its
// memory comes and goes.
#include <string>
#include <vector>

namespace zantro::ide {

// True when the tokens of the command line (argv without the program name) ask for a command-line build.
bool isBuildCommandLine(const std::vector<std::string>& tokens);

// On a build command line, when the user set no tunables of their own: backs the heap beyond its first
// megabytes with huge pages. Answers whether it did. Call it first thing in main, before the heap has grown.
bool useHugePagesForBuildHeap(const std::vector<std::string>& tokens);

}  // namespace zantro::ide
