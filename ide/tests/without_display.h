#pragma once
// The programs the command-line tests build and run are started without a display, whether or not the
// test run has one: a console program's message box (its handler of a run-time error) would wait for a
// click that never comes. A test that needs a display makes its own (xvfb-run). Included by the test
// programs that run such programs, not by the window tests, which may be run on a display of their own
// (scripts/screenshots.sh).
#include <cstdlib>

namespace zantro::shelltest {

inline const bool kWithoutDisplay = [] {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  return true;
}();

}  // namespace zantro::shelltest
