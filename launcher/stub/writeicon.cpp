// Writes the launcher's icon as an .ico file: the default icon of projects that name none.
#include "launcher/stub/launchericon.h"

#include <cstdio>

using namespace zantro::launcher;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.ico>\n", argv[0]);
    return 2;
  }
  static constexpr IconImage kIcon = makeLauncherIcon();
  constexpr unsigned kOffset = 6 + 16;
  const unsigned char directory[kOffset] = {
      0,
      0,
      1,
      0,
      1,
      0,  // reserved, type icon, one image
      kIconSide,
      kIconSide,
      0,
      0,
      1,
      0,
      24,
      0,  // 32x32, no palette, one plane, 24 bits
      kIconImageSize & 0xff,
      (kIconImageSize >> 8) & 0xff,
      0,
      0,
      kOffset,
      0,
      0,
      0,
  };
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  bool ok = std::fwrite(directory, 1, sizeof directory, f) == sizeof directory &&
            std::fwrite(kIcon.bytes, 1, sizeof kIcon.bytes, f) == sizeof kIcon.bytes;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::perror(argv[1]);
  return ok ? 0 : 1;
}
