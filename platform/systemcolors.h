#pragma once
// The system colours a colour value 0x800000nn names, as the standard desktop palette gives them. The
// palette cannot change on Linux, so one constant table serves the compiler's colour conversion, the
// designer and the list box alike. Header-only on purpose: the list box uses it without linking the core.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace zantro::platform {

// The standard system palette (the classic desktop defaults), as 0x00BBGGRR, by system colour index
// (0 scroll bar, 5 window background, 8 window text, 15 button face, 18 button text, 24 tooltip ...).
inline constexpr uint32_t kSystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

// Number of system colour indexes the palette knows.
inline constexpr uint32_t kSystemColorCount = static_cast<uint32_t>(std::size(kSystemColors));

// The colour (0x00BBGGRR) of system colour `index`; false and nothing stored when there is no such colour.
inline bool systemColor(uint32_t index, uint32_t& rgb) {
  if (index >= kSystemColorCount) return false;
  rgb = kSystemColors[index];
  return true;
}

}  // namespace zantro::platform
