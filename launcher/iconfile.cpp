/*
 * Reads, edits, writes and decodes Windows icons, held as a directory of entries and, at the same
 * index, the raw bytes of each image. Loading from an .ico file or an executable's resources fills
 * both lists, and they must stay equally long, since one index check serves both. Loading checks
 * only the directory and the sizes; an image's own header is checked by readLayout when its pixels
 * are needed. decodeImage turns those pixels into top-down RGBA, which DrawIconImage hands to a
 * canvas and GetIconBytes scales to the launcher's 32x32 picture. Failing methods leave the reason
 * in lastError_, which even const methods set.
 */
#include "launcher/iconfile.h"

#include "launcher/peresources.h"
#include "launcher/stub/launchconfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace zantro {

namespace {

// Three 16-bit fields: reserved, type and image count.
constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kBitmapHeaderBytes = 40;
// The directory counts its images in 16 bits.
constexpr std::size_t kMaxImages = 0xffff;
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
constexpr std::uint32_t kCompressionNone = 0;

// Little-endian, the low byte first: 0x20 0x01 gives 0x0120. Neither reader checks its range;
// callers compare the size beforehand.
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The first 12 bytes of an icon entry, as an .ico file and an executable's icon group both hold them.
IconDirEntry entryAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The rest of an entry differs between the two sources, a 32-bit file offset or a 16-bit
  // resource number, so the callers read it themselves.
  IconDirEntry e;
  e.bWidth = b[at];
  e.bHeight = b[at + 1];
  e.bColorCount = b[at + 2];
  e.bReserved = b[at + 3];
  e.wPlanes = le16(b, at + 4);
  e.wBitCount = le16(b, at + 6);
  e.dwBytesInRes = le32(b, at + 8);
  return e;
}

// Keeps the low 16 bits of v and drops the rest, which put32 relies on when it writes its lower
// half.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v);
  put16(b, at + 2, v >> 16);
}

// Bitmap rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits or 30 bytes, and
// (240 + 31) / 32 = 8 words make 32 bytes.
std::size_t scanlineBytes(std::size_t bits) {
  return ((bits + 31) / 32) * 4;
}

// 1, 4 and 8 bits give 2, 16 and 256 colours; deeper images hold their colours in the pixels and
// need no palette.
std::size_t paletteColoursForBits(unsigned bits) {
  return bits <= 8 ? std::size_t{1} << bits : 0;
}

// Where the parts of one image lie, all checked against the image's bytes.
struct ImageLayout {
  long width = 0;
  // The height of the picture, half of what the image header states.
  long height = 0;
  unsigned bitCount = 0;
  std::size_t headerSize = 0;
  std::size_t paletteColours = 0;
  // Counted from the start of the image; the pixels follow the header and the palette, and the
  // mask follows the pixels.
  std::size_t colourOffset = 0;
  std::size_t colourStride = 0;
  std::size_t maskOffset = 0;
  std::size_t maskStride = 0;
  // False when the bytes end before a whole mask; the pixels can still be read and maskBit then
  // reports none as masked.
  bool hasMask = false;
};

// Fills out and returns true only when header, palette and colour rows all lie within the image,
// which is what lets maskBit and colourAt index without checks. After false, out may be partly
// filled and why holds the reason.
bool readLayout(const std::vector<std::uint8_t>& img, ImageLayout& out, std::string& why) {
  if (img.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), img.begin())) {
    why = "PNG-compressed icon images cannot be read.";
    return false;
  }
  if (img.size() < kBitmapHeaderBytes) {
    why = "The image header is cut short.";
    return false;
  }
  out.headerSize = le32(img, 0);
  auto width = static_cast<std::int32_t>(le32(img, 4));
  // The stored height counts the colour rows and the mask rows together: 64 for a picture 32 high.
  // A negative height, which marks rows stored from the top, is refused below.
  auto doubledHeight = static_cast<std::int32_t>(le32(img, 8));
  std::uint16_t planes = le16(img, 12);
  out.bitCount = le16(img, 14);
  std::uint32_t compression = le32(img, 16);
  std::uint32_t coloursUsed = le32(img, 32);
  if (out.headerSize < kBitmapHeaderBytes || out.headerSize > img.size()) {
    why = "The image header has a wrong size.";
    return false;
  }
  if (width < 1 || width > kMaxIconSide || doubledHeight < 2 || doubledHeight / 2 > kMaxIconSide) {
    why = "The image size is outside 1 to 256 pixels.";
    return false;
  }
  bool knownDepth =
      out.bitCount == 1 || out.bitCount == 4 || out.bitCount == 8 || out.bitCount == 24 || out.bitCount == 32;
  if (planes != 1 || !knownDepth || compression != kCompressionNone) {
    why = "The image format is not supported (" + std::to_string(out.bitCount) + " bits per pixel, compression " +
          std::to_string(compression) + ").";
    return false;
  }
  out.width = width;
  out.height = doubledHeight / 2;
  // A stored count of 0 means the full palette of the depth.
  out.paletteColours = coloursUsed ? coloursUsed : paletteColoursForBits(out.bitCount);
  // An image deeper than 8 bits may still carry a palette; it is not used for drawing but has to
  // be skipped to find the pixels. The limit also keeps the offsets below small.
  std::size_t maxPalette = out.bitCount <= 8 ? paletteColoursForBits(out.bitCount) : 256;
  if (out.paletteColours > maxPalette) {
    why = "The image palette is too large.";
    return false;
  }
  // For 32x32 at 24 bits with a 40-byte header and no palette: pixels at 40, rows of 96 bytes,
  // mask at 40 + 32 * 96 = 3112, mask rows of 4 bytes.
  out.colourOffset = out.headerSize + 4 * out.paletteColours;
  out.colourStride = scanlineBytes(static_cast<std::size_t>(out.width) * out.bitCount);
  out.maskOffset = out.colourOffset + static_cast<std::size_t>(out.height) * out.colourStride;
  out.maskStride = scanlineBytes(static_cast<std::size_t>(out.width));
  if (out.maskOffset > img.size()) {
    why = "The image pixels are cut short.";
    return false;
  }
  out.hasMask = out.maskOffset + static_cast<std::size_t>(out.height) * out.maskStride <= img.size();
  return true;
}

// A set bit marks a transparent pixel. The leftmost pixel is the highest bit: x = 10 lies in byte
// 1 of the row, shifted right by 5.
bool maskBit(const std::vector<std::uint8_t>& img, const ImageLayout& l, long x, long row) {
  if (!l.hasMask) return false;
  std::uint8_t byte =
      img[l.maskOffset + static_cast<std::size_t>(row) * l.maskStride + static_cast<std::size_t>(x / 8)];
  return (byte >> (7 - x % 8)) & 1;
}

// Red, green, blue and alpha of one pixel; row counts from the bottom as stored.
void colourAt(const std::vector<std::uint8_t>& img, const ImageLayout& l, long x, long row, std::uint8_t* rgba) {
  std::size_t rowStart = l.colourOffset + static_cast<std::size_t>(row) * l.colourStride;
  std::size_t at = 0;
  // The mask decides the alpha first; a 32-bit image replaces it below with the alpha stored in
  // the pixel.
  rgba[3] = maskBit(img, l, x, row) ? 0 : 255;
  if (l.bitCount >= 24) {
    // Pixels are stored blue, green, red, so the order is turned round here, as it is for palette
    // entries.
    at = rowStart + static_cast<std::size_t>(x) * (l.bitCount / 8);
    rgba[0] = img[at + 2];
    rgba[1] = img[at + 1];
    rgba[2] = img[at];
    if (l.bitCount == 32) rgba[3] = img[at + 3];
    return;
  }
  std::size_t bitPos = static_cast<std::size_t>(x) * l.bitCount;
  std::uint8_t byte = img[rowStart + bitPos / 8];
  // The leftmost pixel sits in the high bits. At 4 bits, x = 2 starts at bit 8 and is shifted by
  // 4, x = 3 starts at bit 12 and is shifted by 0.
  unsigned shift = 8 - l.bitCount - static_cast<unsigned>(bitPos % 8);
  std::size_t index = (byte >> shift) & ((1u << l.bitCount) - 1);
  if (index >= l.paletteColours) {  // names no colour of the palette: drawn black
    rgba[0] = rgba[1] = rgba[2] = 0;
    return;
  }
  at = l.headerSize + 4 * index;
  rgba[0] = img[at + 2];
  rgba[1] = img[at + 1];
  rgba[2] = img[at];
}

// A 32x32 image at 24 bits: each target pixel is the average of the source pixels it covers.
std::vector<std::uint8_t> resampleTo32(const IconPixels& src) {
  using zantro::launcher::kIconSide;
  // Starts as zeros, so the header fields not set below and everything behind the pixels stay 0.
  // Source alpha is not looked at: only the three colours are averaged.
  std::vector<std::uint8_t> out(zantro::launcher::kIconImageSize, 0);
  put32(out, 0, kBitmapHeaderBytes);
  put32(out, 4, kIconSide);
  // Doubled, as the header counts the mask rows too.
  put32(out, 8, kIconSide * 2);
  put16(out, 12, 1);
  put16(out, 14, 24);
  put32(out, 20, zantro::launcher::kIconPixelBytes);
  const long side = static_cast<long>(kIconSide);
  for (long ty = 0; ty < side; ++ty) {
    long y0 = ty * src.height / side;
    // Takes at least one source row, also when enlarging. From 48 rows, target row 1 covers rows 1
    // and 2; from 16 rows, it covers just row 0. Without the max the count could be 0 and the
    // division below would fail.
    long y1 = std::max(y0 + 1, (ty + 1) * src.height / side);
    for (long tx = 0; tx < side; ++tx) {
      long x0 = tx * src.width / side;
      long x1 = std::max(x0 + 1, (tx + 1) * src.width / side);
      unsigned long sum[3] = {0, 0, 0};
      for (long y = y0; y < y1; ++y) {
        for (long x = x0; x < x1; ++x) {
          const std::uint8_t* p = &src.rgba[static_cast<std::size_t>(y * src.width + x) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      unsigned long count = static_cast<unsigned long>((y1 - y0) * (x1 - x0));
      // The source runs from the top, the bitmap from the bottom.
      std::size_t row = static_cast<std::size_t>(side - 1 - ty);
      // A row of 32 pixels is 96 bytes, already a multiple of 4, so no padding comes into the
      // offset.
      std::size_t at = kBitmapHeaderBytes + (row * kIconSide + static_cast<std::size_t>(tx)) * 3;
      out[at] = static_cast<std::uint8_t>(sum[2] / count);
      out[at + 1] = static_cast<std::uint8_t>(sum[1] / count);
      out[at + 2] = static_cast<std::uint8_t>(sum[0] / count);
    }
  }
  return out;
}

// Tells whether an image can be used byte for byte. The 40-byte header and the absent palette
// matter because they put the pixels at the same offset as in resampleTo32's result. A missing
// mask is accepted; GetIconBytes fills it up.
bool isLauncherShaped(const std::vector<std::uint8_t>& img) {
  ImageLayout l;
  std::string why;
  return readLayout(img, l, why) && l.headerSize == kBitmapHeaderBytes && l.width == 32 && l.height == 32 &&
         l.bitCount == 24 && l.paletteColours == 0;
}

// False means the file could not be opened or is not a regular one. A file over the limit gives
// true with tooLarge set and out untouched, so callers must test tooLarge before using the bytes.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, bool& tooLarge) {
  tooLarge = false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxIconFileBytes) {
    tooLarge = true;
    close(fd);
    return true;
  }
  out.assign(static_cast<std::size_t>(st.st_size), 0);
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the loop like the end of the file; the parser then gets the shorter bytes
    // and checks its sizes against them.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  out.resize(done);
  return true;
}

}  // namespace

// The target gets its own copies of the image bytes, so later changes to one icon do not reach the
// other. Its last error is not replaced.
void cIcon::CloneTo(cIcon& cThis) const {
  cThis.fileName_ = fileName_;
  cThis.resourceId_ = resourceId_;
  cThis.header_ = header_;
  cThis.entries_ = entries_;
  cThis.images_ = images_;
}

// Indexes count from 1; anything outside gives nullptr. The pointer is valid only until images are
// added, removed or loaded.
const IconDirEntry* cIcon::Entry(long nIndex) const {
  if (nIndex < 1 || nIndex > ImageCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(nIndex - 1)];
}

const std::vector<std::uint8_t>* cIcon::ImageBytes(long nIndex) const {
  if (nIndex < 1 || nIndex > ImageCount()) return nullptr;
  return &images_[static_cast<std::size_t>(nIndex - 1)];
}

// Gives the stored byte, so 0 stands for a width of 256 as well as for an image that does not
// exist.
long cIcon::ImageWidth(long nIndex) const {
  const IconDirEntry* e = Entry(nIndex);
  return e ? e->bWidth : 0;
}

long cIcon::ImageHeight(long nIndex) const {
  const IconDirEntry* e = Entry(nIndex);
  return e ? e->bHeight : 0;
}

// A directory count of 0 means the depth decides: 24 bits give 16777216. The result is a double so
// that high powers of two fit, and the cap of 64 bounds the loop for odd depths.
double cIcon::ImageColourCount(long nIndex) const {
  const IconDirEntry* e = Entry(nIndex);
  if (!e) return 0;
  if (e->bColorCount != 0) return e->bColorCount;
  double count = 1;
  for (unsigned i = 0; i < e->wBitCount && i < 64; ++i) count *= 2;
  return count;
}

// Judged by the depth in the directory entry; the image itself is not examined.
bool cIcon::ImageHasAlphaChannel(long nIndex) const {
  const IconDirEntry* e = Entry(nIndex);
  return e && e->wBitCount > 24;
}

long cIcon::ImageSize(long nIndex) const {
  const IconDirEntry* e = Entry(nIndex);
  return e ? static_cast<long>(e->dwBytesInRes) : 0;
}

// File name, resource id and last error stay; callers reset those themselves.
void cIcon::clear() {
  header_ = IconHeader{};
  entries_.clear();
  images_.clear();
}

// Returns false so that a caller can report and leave in one statement.
bool cIcon::fail(std::uint32_t number, const std::string& description) const {
  lastError_ = IconError{number, description};
  return false;
}

// The images follow the directory one after the other, so that the file the entries describe is the file
// SaveIcon writes, whatever layout the icon was loaded from.
void cIcon::layoutOffsets() {
  // With two images the first starts at 6 + 2 * 16 = 38 and the second at 38 plus the first one's
  // size. This is right only while each entry's dwBytesInRes equals the length of its image.
  std::size_t offset = kHeaderBytes + kEntryBytes * entries_.size();
  for (IconDirEntry& e : entries_) {
    e.dwImageOffset = static_cast<std::uint32_t>(offset);
    offset += e.dwBytesInRes;
  }
  header_.idCount = static_cast<std::uint16_t>(entries_.size());
}

bool cIcon::RemoveImage(long nIndex) {
  lastError_ = IconError{};
  if (!Entry(nIndex)) return fail(kIconErrorBadArgument, "The icon has no image " + std::to_string(nIndex) + ".");
  if (entries_.size() < 2) {
    entries_.clear();
    images_.clear();
  } else {
    // Entry and bytes go together; dropping one alone would pair the later entries with the wrong
    // images.
    entries_.erase(entries_.begin() + (nIndex - 1));
    images_.erase(images_.begin() + (nIndex - 1));
  }
  layoutOffsets();
  return true;
}

// Adds a blank image: pixels and mask are zero. Colour counts other than 2, 16 and 256 give 24
// bits. All refusals come before the first change, so a failed call leaves the images as they
// were.
bool cIcon::AddImage(long nWidth, long nHeight, long nColourCount) {
  lastError_ = IconError{};
  if (nWidth < 1 || nWidth > kMaxIconSide || nHeight < 1 || nHeight > kMaxIconSide)
    return fail(kIconErrorBadArgument, "Icon images are 1 to 256 pixels wide and high.");
  if (entries_.size() >= kMaxImages) return fail(kIconErrorBadArgument, "The icon holds the most images it can.");
  IconDirEntry e;
  switch (nColourCount) {
    case 2:
      e.wBitCount = 1;
      e.bColorCount = 2;
      break;
    case 16:
      e.wBitCount = 4;
      e.bColorCount = 16;
      break;
    // bColorCount stays 0, since 256 does not fit into its byte.
    case 256: e.wBitCount = 8; break;
    default: e.wBitCount = 24; break;
  }
  e.bWidth = static_cast<std::uint8_t>(nWidth);  // 256 is stored as 0
  e.bHeight = static_cast<std::uint8_t>(nHeight);
  e.wPlanes = 1;
  // Lets the new entry's colour count be worked out by the same rule as for the existing ones. It
  // has an entry but no image bytes, so only methods that read the entry may be called on it.
  cIcon probe;
  probe.entries_.push_back(e);
  for (long i = 1; i <= ImageCount(); ++i) {
    // The stored bytes are compared on both sides, so 256 matches 256 as 0 and 0.
    if (ImageWidth(i) == e.bWidth && ImageHeight(i) == e.bHeight && ImageColourCount(i) == probe.ImageColourCount(1))
      return fail(kIconErrorExists, "Icon already exists.");
  }
  std::size_t palette = paletteColoursForBits(e.wBitCount);
  std::size_t colourRows =
      static_cast<std::size_t>(nHeight) * scanlineBytes(static_cast<std::size_t>(nWidth) * e.wBitCount);
  std::size_t maskRows = static_cast<std::size_t>(nHeight) * scanlineBytes(static_cast<std::size_t>(nWidth));
  // For 32x32 with 16 colours: 40 + 4 * 16 + 32 * 16 + 32 * 4 = 744 bytes.
  e.dwBytesInRes = static_cast<std::uint32_t>(kBitmapHeaderBytes + 4 * palette + colourRows + maskRows);

  std::vector<std::uint8_t> image(e.dwBytesInRes, 0);
  put32(image, 0, kBitmapHeaderBytes);
  put32(image, 4, static_cast<std::uint32_t>(nWidth));
  put32(image, 8, static_cast<std::uint32_t>(nHeight * 2));
  put16(image, 12, 1);
  put16(image, 14, e.wBitCount);
  if (e.wBitCount == 1) {  // palette entry 1 white, entry 0 stays black
    image[kBitmapHeaderBytes + 4] = image[kBitmapHeaderBytes + 5] = image[kBitmapHeaderBytes + 6] = 255;
  }
  // An icon built from nothing needs its type set here, because loadFromBytes refuses a file with
  // any type but 1.
  header_.idType = 1;
  entries_.push_back(e);
  images_.push_back(std::move(image));
  layoutOffsets();
  return true;
}

// The old images are gone even when loading fails. False with error number 0 means the file could
// not be read at all; finishExecutable relies on telling this from a refused file.
bool cIcon::LoadIcon(const std::string& sFile) {
  fileName_ = sFile;
  resourceId_.clear();
  clear();
  lastError_ = IconError{};
  std::vector<std::uint8_t> file;
  bool tooLarge = false;
  if (!readFile(sFile, file, tooLarge)) return false;
  if (tooLarge) return fail(kIconErrorLoad, "Failed to load icon: The file is larger than an icon can be.");
  return loadFromBytes(file);
}

bool cIcon::LoadIconFromEXE(const std::string& sFile, long lpID, const std::string& lpName) {
  fileName_ = sFile;
  resourceId_.clear();
  clear();
  lastError_ = IconError{};
  PeResources pe;
  if (!pe.open(sFile)) return fail(kIconErrorLibrary, "Can't load library.");
  // A number takes precedence over the name and is looked up in the form "#12".
  const std::string name = lpID != 0 ? "#" + std::to_string(lpID) : lpName;
  std::vector<std::uint8_t> group;
  if (!pe.find(kResourceTypeGroupIcon, name, group)) return fail(kIconErrorNoResource, "Can't find resource.");
  resourceId_ = lpID != 0 ? std::to_string(lpID) : lpName;
  if (group.size() < kHeaderBytes) return fail(kIconErrorResourceLoad, "Can't load resource.");
  header_.idReserved = le16(group, 0);
  header_.idType = le16(group, 2);
  header_.idCount = le16(group, 4);
  // Reported as false without an error number, unlike the other refusals here.
  if (header_.idCount < 1) return false;
  // Group entries are 14 bytes: an icon entry's first 12 bytes and the image's resource number.
  constexpr std::size_t kGroupEntryBytes = 14;
  bool failed = group.size() < kHeaderBytes + kGroupEntryBytes * header_.idCount;
  std::vector<std::uint16_t> ids;
  for (std::size_t i = 0; !failed && i < header_.idCount; ++i) {
    const std::size_t at = kHeaderBytes + kGroupEntryBytes * i;
    entries_.push_back(entryAt(group, at));
    // Kept apart from the entries, whose offset field layoutOffsets fills with positions in an
    // .ico file.
    ids.push_back(le16(group, at + 12));
  }
  if (!failed) layoutOffsets();
  for (std::size_t i = 0; !failed && i < entries_.size(); ++i) {
    std::vector<std::uint8_t> image;
    if (!pe.find(kResourceTypeIcon, "#" + std::to_string(ids[i]), image)) {
      failed = true;
      break;
    }
    // The sizes must agree, since the offsets just computed and SaveIcon both build on
    // dwBytesInRes.
    if (image.empty() || image.size() != entries_[i].dwBytesInRes) {
      failed = true;
      continue;
    }
    images_.push_back(std::move(image));
  }
  // One missing or wrong image discards the whole icon, so that entries_ and images_ never stay at
  // different lengths.
  if (failed) {
    clear();
    resourceId_.clear();
    return fail(kIconErrorBitmapBits, "Failed to read bitmap bits from resource.");
  }
  return true;
}

// Expects both lists to be empty, as LoadIcon leaves them, because it only appends. Each refusal
// clears what was read so far.
bool cIcon::loadFromBytes(const std::vector<std::uint8_t>& file) {
  auto refuse = [this](const std::string& reason) {
    clear();
    return fail(kIconErrorLoad, "Failed to load icon: " + reason);
  };
  if (file.size() < kHeaderBytes) return refuse("Icon Directory Array is Corrupt.");
  header_.idReserved = le16(file, 0);
  header_.idType = le16(file, 2);
  header_.idCount = le16(file, 4);
  if (header_.idReserved != 0) return refuse("File is not icon type (reserved member is 0)");
  if (header_.idType != 1) return refuse("File is not icon type (idType <> IMAGE_ICON)");
  if (header_.idCount < 1) return refuse("Icon contains no images.");
  if (kHeaderBytes + kEntryBytes * header_.idCount > file.size()) return refuse("Icon Directory Array is Corrupt.");
  for (std::size_t i = 0; i < header_.idCount; ++i) {
    std::size_t at = kHeaderBytes + kEntryBytes * i;
    IconDirEntry e = entryAt(file, at);
    e.dwImageOffset = le32(file, at + 12);
    entries_.push_back(e);
  }
  for (const IconDirEntry& e : entries_) {
    // Added in 64 bits: an offset of 0xFFFFFFF0 and a size of 0x20 would wrap to 0x10 in 32 bits
    // and pass the check.
    if (std::uint64_t{e.dwImageOffset} + e.dwBytesInRes > file.size()) return refuse("Icon Images Array is Corrupt.");
    auto begin = file.begin() + e.dwImageOffset;
    images_.emplace_back(begin, begin + e.dwBytesInRes);
  }
  return true;
}

// An empty name writes to fileName_, the name left by the last load or save. A given name is
// remembered even if the writing then fails.
bool cIcon::SaveIcon(const std::string& sFilename) {
  lastError_ = IconError{};
  if (sFilename.empty() && fileName_.empty()) return fail(kIconErrorNoFilename, "No filename specified.");
  if (entries_.empty()) return fail(kIconErrorSave, "Icon contains no images.");
  if (!sFilename.empty()) fileName_ = sFilename;
  // A loaded file may have had gaps or another image order; the images are written back to back
  // below, so the offsets must be recomputed first.
  layoutOffsets();
  std::vector<std::uint8_t> bytes(kHeaderBytes + kEntryBytes * entries_.size(), 0);
  put16(bytes, 0, header_.idReserved);
  put16(bytes, 2, header_.idType);
  put16(bytes, 4, header_.idCount);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const IconDirEntry& e = entries_[i];
    std::size_t at = kHeaderBytes + kEntryBytes * i;
    bytes[at] = e.bWidth;
    bytes[at + 1] = e.bHeight;
    bytes[at + 2] = e.bColorCount;
    bytes[at + 3] = e.bReserved;
    put16(bytes, at + 4, e.wPlanes);
    put16(bytes, at + 6, e.wBitCount);
    put32(bytes, at + 8, e.dwBytesInRes);
    put32(bytes, at + 12, e.dwImageOffset);
  }
  for (const auto& image : images_) bytes.insert(bytes.end(), image.begin(), image.end());

  std::FILE* f = std::fopen(fileName_.c_str(), "wb");
  if (!f) return fail(kIconErrorSave, "Couldn't open file for writing.");
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered data may reach the disk only at the close, so its result counts too. fclose stands
  // first so that it runs even after a short write.
  written = std::fclose(f) == 0 && written;
  if (!written) return fail(kIconErrorWrite, "General failure writing icon.");
  return true;
}

// Gives the pixels from the top row down, four bytes each. For ecfiMask the picture is white where
// the icon is transparent, black elsewhere, and fully opaque; any other type gives the colours.
bool cIcon::decodeImage(long nIndex, ECFIImageConstants eType, IconPixels& out) const {
  const std::vector<std::uint8_t>* img = ImageBytes(nIndex);
  if (!img) return fail(kIconErrorBadArgument, "The icon has no image " + std::to_string(nIndex) + ".");
  ImageLayout l;
  std::string why;
  if (!readLayout(*img, l, why)) return fail(kIconErrorLoad, "Image " + std::to_string(nIndex) + ": " + why);
  out.width = l.width;
  out.height = l.height;
  out.rgba.assign(static_cast<std::size_t>(l.width * l.height) * 4, 0);
  for (long y = 0; y < l.height; ++y) {
    // Stored rows run from the bottom: in a picture 32 high, y = 0 reads row 31.
    long row = l.height - 1 - y;
    for (long x = 0; x < l.width; ++x) {
      std::uint8_t* p = &out.rgba[static_cast<std::size_t>(y * l.width + x) * 4];
      if (eType == ecfiMask) {
        std::uint8_t v = maskBit(*img, l, x, row) ? 255 : 0;
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      } else {
        colourAt(*img, l, x, row, p);
      }
    }
  }
  return true;
}

// Prefers an image that already has the launcher's form and otherwise scales the last one that can
// be decoded. RetData is set only on success and then has exactly kIconImageSize bytes.
bool cIcon::GetIconBytes(std::vector<std::uint8_t>& RetData) const {
  lastError_ = IconError{};
  long match = 0;
  for (long i = 1; i <= ImageCount(); ++i) {
    const IconDirEntry& e = *Entry(i);
    // The directory's depth may be off while the size fits, so either lets the image through to
    // isLauncherShaped, which reads the real header. With several matches the last one wins.
    bool sized = e.bWidth == 32 && e.bHeight == 32 && (e.wBitCount == 24 || e.dwBytesInRes == launcher::kIconImageSize);
    if (sized && isLauncherShaped(images_[static_cast<std::size_t>(i - 1)])) match = i;
  }
  if (match) {
    RetData = images_[static_cast<std::size_t>(match - 1)];
    // Cuts off trailing bytes, or adds zeros for a mask that is missing, which makes those pixels
    // opaque.
    RetData.resize(launcher::kIconImageSize, 0);
    return true;
  }
  for (long i = ImageCount(); i >= 1; --i) {
    IconPixels pixels;
    if (!decodeImage(i, ecfiImage, pixels)) continue;
    RetData = resampleTo32(pixels);
    // Images skipped before this one have left their errors behind, which a success must not
    // report.
    lastError_ = IconError{};
    return true;
  }
  // No error so far means the loop had nothing to decode; otherwise the reason of the last image
  // tried is kept.
  if (lastError_.number == 0) fail(kIconErrorSave, "Icon contains no images.");
  return false;
}

// A width or height of 0 stands for the image's own: a 32x32 image drawn with 64 and 0 becomes
// 64x32. Scaling and the raster operation are left to the canvas, and its false is reported as an
// unsupported operation.
bool cIcon::DrawIconImage(IIconCanvas& canvas, long nIndex, ECFIImageConstants eType, long X, long Y,
                          long lWidth, long lHeight, std::uint32_t eRasterOp) const {
  if (lWidth < 0 || lHeight < 0) return fail(kIconErrorBadArgument, "A drawn icon image has no negative size.");
  IconPixels pixels;
  if (!decodeImage(nIndex, eType, pixels)) return false;
  long width = lWidth, height = lHeight;
  if (width == 0 && height == 0) {
    width = pixels.width;
    height = pixels.height;
  } else {
    if (width == 0) width = pixels.width;
    if (height == 0) height = pixels.height;
  }
  if (!canvas.drawIconPixels(pixels, X, Y, width, height, eRasterOp)) {
    return fail(kIconErrorBadArgument, "The surface cannot draw with the raster operation " + std::to_string(eRasterOp) + ".");
  }
  return true;
}

}  // namespace zantro
