#pragma once
// How the bytes of a file of the program's own formats become text: UTF-8, or else the classic code page.
#include <string>
#include <string_view>

namespace zantro {

// True when the bytes are UTF-8 throughout (no stray byte, no overlong form, no surrogate).
bool isValidUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8 (a byte-order mark marks text that is UTF-8 already and is dropped).
std::string decodeWindows1252(std::string_view bytes);
// Makes the bytes of a file of the program's own formats the text that is read from it everywhere (the
// IDE and the build alike): UTF-8 stays as it is; anything else was written in the classic code page,
// Windows-1252, and is converted. True when it was converted.
bool decodeFileText(std::string& bytes);

}  // namespace zantro
