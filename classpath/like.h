#pragma once
// The language's Like patterns, as the class search uses them: * any run of characters, ? one character,
// # one digit, [abc] one of a list, [!abc] none of a list, [a-z] a range.
#include <string_view>

namespace zantro {

// True when the whole text matches the pattern (letters compared exactly).
bool likeMatch(std::string_view text, std::string_view pattern);

}  // namespace zantro
