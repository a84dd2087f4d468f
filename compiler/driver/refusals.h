#pragma once
// Every line of a project's sources that its build refuses, in the build's own words. A build stops at
// its first refusal; here the project is built again and again, each refused line taken out of a copy of
// its text before the next try, until the project builds or nothing more can be learnt. The sources are
// left as they were, and nothing is written.
#include <cstddef>
#include <string>
#include <vector>

namespace zantro {

class jProject;
class jSourceFile;

struct BuildRefusal {
  jSourceFile* file = nullptr;
  int line = 0;         // 1-based, in the file's text
  std::string message;  // the build's message, without the frame that names the file and line
};

// A line of a source known to be refused without building it (by what it holds).
struct KnownRefusal {
  jSourceFile* file = nullptr;
  int line = 0;  // 1-based
};

// At most `limit` refusals, in the order the builds met them. A line taken out so that the build can go
// on may leave lines after it that only its absence makes wrong (a Next whose For was taken out): those
// are taken out as well, but not named. The `known` lines are taken out before the first build, as if the
// build had refused them, and are not named: each refusal at a module's level costs a declaration of the
// whole project, and real projects hold such lines by the dozen (Declare).
std::vector<BuildRefusal> findBuildRefusals(jProject& project, const std::vector<KnownRefusal>& known = {},
                                            size_t limit = 10000);

}  // namespace zantro
