#pragma once
// The class file's own text form ("modified UTF-8"): NUL is C0 80 and characters beyond U+FFFF are two
// surrogate halves of three bytes each. Writers of constant pools and readers of class files share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

// The largest CONSTANT_Utf8 payload a class file can carry.
constexpr size_t kMaxClassFileTextBytes = 65535;

// UTF-8 text to modified UTF-8. A malformed UTF-8 byte becomes U+FFFD.
std::vector<uint8_t> toModifiedUtf8(std::string_view utf8);
// The same, appended to out without a copy of its own.
void appendModifiedUtf8(std::string_view utf8, std::vector<uint8_t>& out);
// The byte count of the modified UTF-8 form of the text.
size_t modifiedUtf8Length(std::string_view utf8);
// Whether the modified UTF-8 form is longer than a class file's text may be. No byte grows into more than
// three, so only a text longer than a third of the limit is measured.
inline bool tooLongForClassFile(std::string_view utf8) {
    return utf8.size() > kMaxClassFileTextBytes / 3 && modifiedUtf8Length(utf8) > kMaxClassFileTextBytes;
}
// Modified UTF-8 bytes to UTF-8 text; false for malformed input (out is then unspecified).
bool fromModifiedUtf8(const uint8_t* bytes, size_t count, std::string& out);

}  // namespace zantro
