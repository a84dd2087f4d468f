#pragma once
// The launcher's own icon image, computed at build time: a white "Z" on blue, 32x32 at 24 bits per
// pixel with an all-opaque mask. It stands in the launcher's data (where the executable writer replaces
// it with the project's icon) and is the program folder's default icon file.
#include "launcher/stub/launchconfig.h"

namespace zantro::launcher {

struct IconImage {
  unsigned char bytes[kIconImageSize];
};

namespace detail {

constexpr void put32(IconImage& icon, std::size_t at, unsigned value) {
  for (int i = 0; i < 4; ++i) icon.bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

constexpr bool isLetterPixel(int x, int y) {  // y counted from the top
  if (x < 8 || x > 23) return false;
  if ((y >= 7 && y <= 9) || (y >= 22 && y <= 24)) return true;
  if (y < 10 || y > 21) return false;
  int centre = 23 - (y - 10) * 15 / 11;
  return x >= centre - 2 && x <= centre + 1;
}

}  // namespace detail

// Header (height doubled for the mask), bottom-up BGR rows, then the mask.
constexpr IconImage makeLauncherIcon() {
  IconImage icon{};
  detail::put32(icon, 0, kIconHeaderSize);
  detail::put32(icon, 4, kIconSide);
  detail::put32(icon, 8, kIconSide * 2);
  icon.bytes[12] = 1;   // planes
  icon.bytes[14] = 24;  // bits per pixel
  detail::put32(icon, 20, kIconPixelBytes);
  for (int row = 0; row < static_cast<int>(kIconSide); ++row) {
    int y = static_cast<int>(kIconSide) - 1 - row;
    for (int x = 0; x < static_cast<int>(kIconSide); ++x) {
      std::size_t at = kIconHeaderSize + (static_cast<std::size_t>(row) * kIconSide + x) * 3;
      bool letter = detail::isLetterPixel(x, y);
      icon.bytes[at] = letter ? 0xff : 0x9a;      // blue
      icon.bytes[at + 1] = letter ? 0xff : 0x4c;  // green
      icon.bytes[at + 2] = letter ? 0xff : 0x1e;  // red
    }
  }
  return icon;
}

}  // namespace zantro::launcher
