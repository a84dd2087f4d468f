#pragma once
// A Windows executable with two icon groups, made by the MinGW resource compiler and linker: group 7
// holds images of 16 and 32 pixels, group "MAINICON" one of 48. Every image is 32 bits deep and opaque;
// pixel (x, y) of image i (from 0) is red 0x40 + 0x20 * i, green 7 * y, blue 7 * x, so a drawn image can
// be told apart by its pixels.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/tests/testsupport.h"

namespace zantro::testing {

inline std::uint8_t iconRed(int image) { return static_cast<std::uint8_t>(0x40 + 0x20 * image); }
inline std::uint8_t iconGreen(int y) { return static_cast<std::uint8_t>(7 * y); }
inline std::uint8_t iconBlue(int x) { return static_cast<std::uint8_t>(7 * x); }

// An .ico file of 32-bit images of the given sides.
inline std::string icoOf(const std::vector<int>& sides) {
  std::string ico(6 + 16 * sides.size(), '\0');
  put16(ico, 2, 1);
  put16(ico, 4, static_cast<unsigned>(sides.size()));
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const int w = sides[i];
    std::string img(40 + w * w * 4 + ((w + 31) / 32) * 4 * w, '\0');  // the mask stays 0: opaque
    put32(img, 0, 40);
    put32(img, 4, w);
    put32(img, 8, 2 * w);
    put16(img, 12, 1);
    put16(img, 14, 32);
    for (int row = 0; row < w; ++row) {  // bottom-up rows of blue, green, red, alpha
      const int y = w - 1 - row;
      for (int x = 0; x < w; ++x) {
        const std::size_t at = 40 + (static_cast<std::size_t>(row) * w + x) * 4;
        img[at] = static_cast<char>(iconBlue(x));
        img[at + 1] = static_cast<char>(iconGreen(y));
        img[at + 2] = static_cast<char>(iconRed(static_cast<int>(i)));
        img[at + 3] = static_cast<char>(0xFF);
      }
    }
    std::size_t at = 6 + 16 * i;
    ico[at] = static_cast<char>(w);
    ico[at + 1] = static_cast<char>(w);
    put16(ico, at + 4, 1);
    put16(ico, at + 6, 32);
    put32(ico, at + 8, static_cast<unsigned>(img.size()));
    put32(ico, at + 12, static_cast<unsigned>(ico.size()));
    ico += img;
  }
  return ico;
}

inline bool haveMinGW() {
  return std::system("command -v x86_64-w64-mingw32-windres >/dev/null 2>&1 && command -v x86_64-w64-mingw32-ld "
                     ">/dev/null 2>&1 && command -v cpp >/dev/null 2>&1") == 0;
}

// Writes the icons and builds dir/app.exe; the tools' messages when that fails, else empty.
inline std::string buildIconExecutable(const std::filesystem::path& dir) {
  writeBytes(dir / "two.ico", icoOf({16, 32}));
  writeBytes(dir / "one.ico", icoOf({48}));
  writeBytes(dir / "app.rc", "7 ICON \"two.ico\"\nMAINICON ICON \"one.ico\"\n");
  writeBytes(dir / "start.s", ".globl start\nstart:\n  ret\n");
  const std::string d = "'" + dir.string() + "'";
  const std::string make = "cd " + d +
                           " && x86_64-w64-mingw32-windres --preprocessor=cpp app.rc -O coff -o app.o"
                           " && x86_64-w64-mingw32-as start.s -o start.o"
                           " && x86_64-w64-mingw32-ld --entry=start -o app.exe start.o app.o >make.txt 2>&1";
  if (std::system(make.c_str()) != 0) return "make failed: " + readBytes(dir / "make.txt");
  return {};
}

}  // namespace zantro::testing
