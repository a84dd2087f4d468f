#pragma once
// The one 32-bit name hash of the whole system. Registries, overload sets, the constant pool, the keyed
// collection and the tokenizer all key names by it, so a word's hash always equals the hash of its text.
#include <cstdint>
#include <string_view>

namespace zantro::platform {

// Case-insensitive hash (ASCII letters folded); 0 for the empty text.
int32_t hashCode(std::string_view text);
// Case-sensitive hash; 0 for the empty text.
int32_t hashCodeSense(std::string_view text);

// hashCode built a byte at a time, for a reader that hashes a word while it reads it: start with
// kNameHashStart, take every byte of the text in order, and nameHashOf the result of a text that is not
// empty equals hashCode of that text.
inline constexpr uint32_t kNameHashStart = 2166136261u;
inline constexpr uint32_t kNameHashPrime = 16777619u;  // a folded byte c is taken as (h ^ c) * kNameHashPrime
inline constexpr uint32_t nameHashTake(uint32_t h, unsigned char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
  return (h ^ c) * kNameHashPrime;
}
inline constexpr int32_t nameHashOf(uint32_t h) { return static_cast<int32_t>(h == 0 ? 1 : h); }

}  // namespace zantro::platform
