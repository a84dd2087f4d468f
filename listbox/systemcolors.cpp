/*
 * Resolves an OLE colour by its top byte; the low 24 bits give the RGB value or the palette index.
 */
#include "listbox/systemcolors.h"

#include "platform/systemcolors.h"

namespace zantro::listbox {

int32_t translateOleColor(int32_t color) {
  // Unsigned, so the shift below brings in zeros and 0x8000000D matches 0x80.
  const uint32_t bits = static_cast<uint32_t>(color);
  switch (bits >> 24) {
    case 0x00:
      return color;
    case 0x02:
      return static_cast<int32_t>(bits & 0x00FFFFFFu);
    case 0x80: {
      uint32_t rgb = 0;
      if (!platform::systemColor(bits & 0x00FFFFFFu, rgb)) return -1;
      return static_cast<int32_t>(rgb);
    }
    default:
      return -1;
  }
}

}  // namespace zantro::listbox
