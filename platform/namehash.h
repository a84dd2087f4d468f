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

}  // namespace zantro::platform
