#pragma once
// cIcon: one icon with all its images, read from and written to .ico files, and turned into the one
// 32x32 image at 24 bits per pixel that replaces the launcher's icon in a generated executable.
//
// Everything read from a file is checked against the file before use: a damaged icon is an error with
// a reason, never a read outside the data. The class draws through IIconCanvas, which a window layer
// implements on its own drawing surface; the class itself knows no window system.
#include <cstdint>
#include <string>
#include <vector>

namespace zantro {

// Error numbers of the icon operations (the object-defined error range of the original automation
// interface, kept so that messages and logs stay comparable).
inline constexpr std::uint32_t kIconErrorExists = 0x80040419;
inline constexpr std::uint32_t kIconErrorLoad = 0x8004041A;
inline constexpr std::uint32_t kIconErrorNoFilename = 0x8004041B;
inline constexpr std::uint32_t kIconErrorSave = 0x8004041C;
inline constexpr std::uint32_t kIconErrorWrite = 0x8004041D;
inline constexpr std::uint32_t kIconErrorLibrary = 0x8004041E;
inline constexpr std::uint32_t kIconErrorNoResource = 0x8004041F;
inline constexpr std::uint32_t kIconErrorResourceLoad = 0x80040420;
inline constexpr std::uint32_t kIconErrorBitmapBits = 0x80040421;
inline constexpr std::uint32_t kIconErrorBadArgument = 0x80040422;  // index or size outside what an icon holds

// Largest .ico file that is read.
inline constexpr std::size_t kMaxIconFileBytes = 16 * 1024 * 1024;
// Largest image side in pixels an icon entry can name.
inline constexpr long kMaxIconSide = 256;

enum ECFIImageConstants { ecfiImage = 0, ecfiMask = 1 };

struct IconHeader {
  std::uint16_t idReserved = 0;
  std::uint16_t idType = 0;
  std::uint16_t idCount = 0;
};

struct IconDirEntry {
  std::uint8_t bWidth = 0;  // 0 stands for 256
  std::uint8_t bHeight = 0;
  std::uint8_t bColorCount = 0;
  std::uint8_t bReserved = 0;
  std::uint16_t wPlanes = 0;
  std::uint16_t wBitCount = 0;
  std::uint32_t dwBytesInRes = 0;
  std::uint32_t dwImageOffset = 0;
};

struct IconError {
  std::uint32_t number = 0;  // 0: no error
  std::string description;
};

// Pixels of one image, top row first, 4 bytes per pixel: red, green, blue, alpha (255 = opaque).
struct IconPixels {
  long width = 0;
  long height = 0;
  std::vector<std::uint8_t> rgba;
};

// Raster operations of DrawIconImage (the values the original device-context interface used).
inline constexpr std::uint32_t kIconRopSourceCopy = 0x00CC0020;
inline constexpr std::uint32_t kIconRopSourceAnd = 0x008800C6;
inline constexpr std::uint32_t kIconRopSourcePaint = 0x00EE0086;  // or
inline constexpr std::uint32_t kIconRopSourceInvert = 0x00660046;  // exclusive or

// A surface an icon image is drawn onto: the pixels go to x, y, stretched to width × height (nearest
// pixel) and combined with what is there by the raster operation. False when the surface cannot do the
// operation.
class IIconCanvas {
 public:
  virtual ~IIconCanvas() = default;
  virtual bool drawIconPixels(const IconPixels& pixels, long x, long y, long width, long height,
                              std::uint32_t rasterOp) = 0;
};

class cIcon {
 public:
  // Replaces cThis's file name, resource identifier, header, entries and images by copies of these.
  void CloneTo(cIcon& cThis) const;

  const std::string& Filename() const { return fileName_; }
  const std::string& ResourceID() const { return resourceId_; }

  // Images are numbered from 1. Out-of-range indexes answer 0 (or False).
  long ImageCount() const { return static_cast<long>(entries_.size()); }
  long ImageWidth(long nIndex) const;
  long ImageHeight(long nIndex) const;
  double ImageColourCount(long nIndex) const;
  bool ImageHasAlphaChannel(long nIndex) const;
  long ImageSize(long nIndex) const;
  const IconDirEntry* Entry(long nIndex) const;
  const std::vector<std::uint8_t>* ImageBytes(long nIndex) const;

  // Removes image nIndex and moves the offsets of the others; an index outside the images is an error.
  bool RemoveImage(long nIndex);
  // Appends a blank image; an image of the same width, height and colour count is an error.
  bool AddImage(long nWidth, long nHeight, long nColourCount);

  // False without an error when the file cannot be opened; false with an error when it is no icon or
  // is damaged (the icon is then empty). True when every image was read.
  bool LoadIcon(const std::string& sFile);
  // The icon group of a Windows executable or library: "#" + lpID when lpID is not 0, else the group
  // named lpName (letter case ignored), with the images of its icon resources. False with an error when
  // the file is no PE file with resources, the group is missing, or an image is missing or of the wrong
  // size (the icon is then empty); false without an error for a group without images.
  bool LoadIconFromEXE(const std::string& sFile, long lpID = 0, const std::string& lpName = "");
  // Writes the header, the entries as held and the images one after the other.
  bool SaveIcon(const std::string& sFilename = "");

  // The 3240-byte image for the launcher: a 32x32 image at 24 bits when the icon has one, else the last
  // image that can be read resampled to 32x32 (box filter when shrinking, nearest pixel when growing;
  // a fully opaque mask). False when the icon has no usable image.
  bool GetIconBytes(std::vector<std::uint8_t>& RetData) const;

  // The colour part (ecfiImage) or the mask (ecfiMask, white where transparent) of image nIndex.
  // False with an error for images that cannot be read (PNG-compressed ones included).
  bool decodeImage(long nIndex, ECFIImageConstants eType, IconPixels& out) const;

  // Draws the colour part or the mask of image nIndex onto the canvas at X, Y: in its own size when
  // lWidth and lHeight are both 0, else stretched, a zero side taking the image's own. False with an
  // error when the image cannot be read, the size is negative or the canvas refuses the operation.
  bool DrawIconImage(IIconCanvas& canvas, long nIndex, ECFIImageConstants eType = ecfiImage, long X = 0,
                     long Y = 0, long lWidth = 0, long lHeight = 0, std::uint32_t eRasterOp = kIconRopSourceCopy) const;

  const IconError& getLastError() const { return lastError_; }

 private:
  void clear();
  bool fail(std::uint32_t number, const std::string& description) const;
  bool loadFromBytes(const std::vector<std::uint8_t>& file);
  void layoutOffsets();

  std::string fileName_;
  std::string resourceId_;
  IconHeader header_;
  std::vector<IconDirEntry> entries_;
  std::vector<std::vector<std::uint8_t>> images_;
  mutable IconError lastError_;
};

}  // namespace zantro
