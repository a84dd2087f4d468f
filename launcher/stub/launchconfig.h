#pragma once
// Layout of the configuration block that the executable writer patches into a copy of the launcher and
// that the launcher reads back at run time. Both sides address the fields by these offsets only.
//
// The launcher itself must not use the marker texts below: each of them has to stand exactly once in its
// image (in the block, the jar marker constant and the icon image), or the writer patches the wrong bytes.
#include <cstddef>

namespace zantro::launcher {

inline constexpr std::size_t kConfigBlockSize = 256;
inline constexpr std::size_t kJarFileNameOffset = 0;
inline constexpr std::size_t kJarFileNameSize = 199;  // byte 199 keeps its template value
inline constexpr std::size_t kMinJavaVersionOffset = 200;
inline constexpr std::size_t kMinJavaVersionSize = 51;  // up to offset 250
inline constexpr std::size_t kDeleteJarAfterRunOffset = 251;
inline constexpr std::size_t kAcceptHigherVersionOffset = 252;
inline constexpr std::size_t kConsoleModeOffset = 253;
inline constexpr char kFlagSet = '1';

// The block's leading text in an unpatched template.
inline constexpr char kConfigMarker[] = "%REPLACE%";
inline constexpr std::size_t kConfigMarkerLength = sizeof(kConfigMarker) - 1;
inline constexpr char kConfigFiller = 'x';

// What precedes the appended jar inside the launcher's image.
inline constexpr std::size_t kJarMarkerLength = 10;

// The launcher's one 32x32 icon image at 24 bits per pixel: header, pixels, mask.
inline constexpr std::size_t kIconHeaderSize = 40;
inline constexpr std::size_t kIconSide = 32;
inline constexpr std::size_t kIconPixelBytes = kIconSide * kIconSide * 3;   // rows of 96 bytes, no padding
inline constexpr std::size_t kIconMaskBytes = kIconSide * (kIconSide / 8);  // rows of 4 bytes
inline constexpr std::size_t kIconImageSize = kIconHeaderSize + kIconPixelBytes + kIconMaskBytes;  // 3240
// Start of its BITMAPINFOHEADER: biSize 40, biWidth 32, low byte of biHeight 64.
inline constexpr unsigned char kIconPattern[] = {0x28, 0, 0, 0, 0x20, 0, 0, 0, 0x40};

}  // namespace zantro::launcher
