#include "platform/namehash.h"

#include <array>

namespace zantro::platform {
namespace {

// FNV-1a: cheap, well spread for short identifiers, and the same on every machine.
constexpr uint32_t kOffset = 2166136261u;
constexpr uint32_t kPrime = 16777619u;

// Each byte as the case-insensitive hash reads it: ASCII capitals as small letters, all else unchanged.
constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return t;
}();

// Every name of every lookup is hashed: four bytes a round, with folding a table read instead of a test.
template <bool Fold>
int32_t fnv1a(std::string_view text) {
  if (text.empty()) return 0;
  uint32_t h = kOffset;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  auto byte = [](unsigned char c) -> uint32_t { return Fold ? kFolded[c] : c; };
  for (; end - p >= 4; p += 4) {
    h = (h ^ byte(p[0])) * kPrime;
    h = (h ^ byte(p[1])) * kPrime;
    h = (h ^ byte(p[2])) * kPrime;
    h = (h ^ byte(p[3])) * kPrime;
  }
  for (; p < end; ++p) h = (h ^ byte(*p)) * kPrime;
  // 0 is reserved for the empty text.
  if (h == 0) h = 1;
  return static_cast<int32_t>(h);
}

}  // namespace

int32_t hashCode(std::string_view text) { return fnv1a<true>(text); }
int32_t hashCodeSense(std::string_view text) { return fnv1a<false>(text); }

}  // namespace zantro::platform
