#include "platform/namehash.h"

namespace zantro::platform {
namespace {

// FNV-1a: cheap, well spread for short identifiers, and the same on every machine.
constexpr uint32_t kOffset = 2166136261u;
constexpr uint32_t kPrime = 16777619u;

template <bool Fold>
int32_t fnv1a(std::string_view text) {
  if (text.empty()) return 0;
  uint32_t h = kOffset;
  for (unsigned char c : text) {
    if (Fold && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
    h ^= c;
    h *= kPrime;
  }
  // 0 is reserved for the empty text.
  if (h == 0) h = 1;
  return static_cast<int32_t>(h);
}

}  // namespace

int32_t hashCode(std::string_view text) { return fnv1a<true>(text); }
int32_t hashCodeSense(std::string_view text) { return fnv1a<false>(text); }

}  // namespace zantro::platform
