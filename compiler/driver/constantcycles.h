#pragma once
// Constants whose values are made from each other ("Const A = B + 1" and "Const B = A + 1") have no
// value at all: the declaration pass finds them before any constant is given its value.
#include <cstdint>
#include <utility>
#include <vector>

namespace zantro {

class cSrc;
class jClass;

// The class-level constant lines of one source (the reader's line indexes, as the class keeps them).
struct ConstantSource {
  cSrc* src = nullptr;
  jClass* cls = nullptr;
  std::vector<int32_t> lines;
};

// Reports the first circle of constants met, in the order of the sources and of their lines, at the line
// of the constant it starts with; true when one was reported.
bool reportConstantCircle(const std::vector<ConstantSource>& sources);

// The sources' constant lines in the order their values can be made: a line after the lines declaring the
// constants its values name, also of another module ("Const W = Sizes.WIDTH * 2" above Sizes), else in the
// order written.
std::vector<std::pair<jClass*, int32_t>> constantLinesInOrder(const std::vector<ConstantSource>& sources);

}  // namespace zantro
