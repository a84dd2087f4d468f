/*
 * Builds .ico files in memory, feeds them to cIcon through a folder made for each test, and checks
 * what it loads, converts, adds, removes, saves and refuses. Image descriptions become bytes in
 * makeImage and makeIco; the fixture's write puts those on disk and hands back the path for
 * LoadIcon. What GetIconBytes delivers is compared whole with a stored image or sampled through
 * launcherPixel. Image numbers passed to cIcon start at 1.
 */
#include "launcher/exewriter.h"
#include "launcher/iconfile.h"
#include "testsupport.h"

#include <functional>

namespace zantro {
namespace {

using testing::freshFolder;
using testing::put16;
using testing::put32;
using testing::readBytes;
using testing::writeBytes;

struct Rgb {
  std::uint8_t r, g, b;
};

// One icon image: BITMAPINFOHEADER, palette, colour rows and mask rows, bottom-up.
struct ImageDesc {
  int width;
  int height;
  int bits;                                 // 8, 24 or 32
  std::function<Rgb(int x, int y)> colour;  // y counted from the top; 8-bit images use a palette of these
};


std::string makeImage(const ImageDesc& desc) {
  std::size_t palette = desc.bits == 8 ? 256 : 0;
  // Rows are padded to whole 32-bit units: 16 pixels at 24 bits are 384 bits, so 12 units or 48
  // bytes, and their mask row takes 4.
  std::size_t stride = ((desc.width * desc.bits + 31) / 32) * 4;
  std::size_t maskStride = ((desc.width + 31) / 32) * 4;
  // The mask rows are not written below and stay 0, which means opaque. A 16x16 image at 24 bits
  // takes 40 + 16 * (48 + 4) = 872 bytes.
  std::string img(40 + 4 * palette + desc.height * (stride + maskStride), '\0');
  put32(img, 0, 40);
  put32(img, 4, desc.width);
  // The header's height counts colour and mask rows together, hence the doubling.
  put32(img, 8, desc.height * 2);
  put16(img, 12, 1);
  put16(img, 14, desc.bits);
  for (int row = 0; row < desc.height; ++row) {
    int y = desc.height - 1 - row;
    for (int x = 0; x < desc.width; ++x) {
      Rgb c = desc.colour(x, y);
      std::size_t at = 40 + 4 * palette + row * stride;
      // Every pixel rewrites the same palette entry, so the last one visited decides the colour;
      // an 8-bit description makes sense only with one uniform colour.
      if (desc.bits == 8) {  // palette entry 1 holds the colour of every pixel
        img[at + x] = 1;
        img[40 + 4] = static_cast<char>(c.b);
        img[40 + 5] = static_cast<char>(c.g);
        img[40 + 6] = static_cast<char>(c.r);
        continue;
      }
      at += x * (desc.bits / 8);
      img[at] = static_cast<char>(c.b);
      img[at + 1] = static_cast<char>(c.g);
      img[at + 2] = static_cast<char>(c.r);
      if (desc.bits == 32) img[at + 3] = static_cast<char>(0xff);
    }
  }
  return img;
}

std::string makeIco(const std::vector<ImageDesc>& descs) {
  std::string ico(6 + 16 * descs.size(), '\0');
  put16(ico, 2, 1);
  put16(ico, 4, static_cast<unsigned>(descs.size()));
  for (std::size_t i = 0; i < descs.size(); ++i) {
    std::string img = makeImage(descs[i]);
    std::size_t at = 6 + 16 * i;
    ico[at] = static_cast<char>(descs[i].width & 0xff);
    ico[at + 1] = static_cast<char>(descs[i].height & 0xff);
    put16(ico, at + 4, 1);
    put16(ico, at + 6, descs[i].bits);
    put32(ico, at + 8, static_cast<unsigned>(img.size()));
    // The size before appending is this image's offset, so this must run before img is added: with
    // a single entry the image starts at 6 + 16 = 22.
    put32(ico, at + 12, static_cast<unsigned>(ico.size()));
    ico += img;
  }
  return ico;
}

Rgb solid(Rgb c, int, int) {
  return c;
}
auto fill(Rgb c) {
  return [c](int x, int y) { return solid(c, x, y); };
}

// BGR of the output pixel at x, y counted from the top of the 32x32 image.
Rgb launcherPixel(const std::vector<std::uint8_t>& bytes, int x, int y) {
  // Rows of 32 * 3 = 96 bytes need no padding. The top row is stored last: y = 0 starts at 40 + 31
  // * 96 = 3016, y = 31 at 40.
  std::size_t at = 40 + ((31 - y) * 32 + x) * 3;
  return Rgb{bytes[at + 2], bytes[at + 1], bytes[at]};
}

class IconFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) {
    // A file already there under that name is replaced, which lets a test write its cases to one
    // name in turn.
    writeBytes(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  std::filesystem::path dir_;
};

TEST_F(IconFiles, resamplesALarge32BitImageToTheLaunchersImage) {
  // Top half red, bottom half blue: the result must keep that order in its bottom-up rows.
  ImageDesc big{48, 48, 32, [](int, int y) { return y < 24 ? Rgb{200, 0, 0} : Rgb{0, 0, 200}; }};
  cIcon icon;
  ASSERT_TRUE(icon.LoadIcon(write("big.ico", makeIco({big}))));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(icon.GetIconBytes(bytes));
  // 40 header bytes, 32 colour rows of 96 bytes and 32 mask rows of 4 bytes.
  ASSERT_EQ(bytes.size(), 3240u);
  const std::vector<std::uint8_t> header = {0x28, 0, 0, 0, 0x20, 0, 0, 0, 0x40, 0, 0, 0, 1, 0, 24, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  EXPECT_TRUE(std::all_of(bytes.end() - 128, bytes.end(), [](std::uint8_t b) { return b == 0; }));
  // Both samples lie far from the colour change at source row 24, so blending around it would not
  // show in them.
  Rgb top = launcherPixel(bytes, 5, 0), bottom = launcherPixel(bytes, 5, 31);
  EXPECT_EQ(top.r, 200);
  EXPECT_EQ(top.b, 0);
  EXPECT_EQ(bottom.b, 200);
  EXPECT_EQ(bottom.r, 0);
}

TEST_F(IconFiles, takesAn32x32TrueColourImageUnchanged) {
  ImageDesc small{16, 16, 24, fill({1, 2, 3})};
  // Colours that encode their position make a shifted or flipped copy differ from the original.
  ImageDesc exact{32, 32, 24, [](int x, int y) {
                    return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
                  }};
  ImageDesc large{48, 48, 32, fill({9, 9, 9})};
  cIcon icon;
  ASSERT_TRUE(icon.LoadIcon(write("three.ico", makeIco({small, exact, large}))));
  EXPECT_EQ(icon.ImageCount(), 3);
  EXPECT_EQ(icon.ImageColourCount(2), 16777216.0);
  EXPECT_FALSE(icon.ImageHasAlphaChannel(2));
  EXPECT_TRUE(icon.ImageHasAlphaChannel(3));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(icon.GetIconBytes(bytes));
  EXPECT_EQ(bytes, *icon.ImageBytes(2));

  std::vector<std::uint8_t> data;
  EXPECT_TRUE(cFileWriterExe::ReadIconImageData(icon.Filename(), 32, 32, data));
  EXPECT_EQ(data, *icon.ImageBytes(2));
  EXPECT_FALSE(cFileWriterExe::ReadIconImageData(icon.Filename(), 48, 48, data));  // 32 bits, not 24
}

// The first image has the right size but only 8 bits, the second has 24 bits but the wrong size.
// Green in the result shows that the last image was used, not the red one.
TEST_F(IconFiles, resamplesTheLastImageWhenNo32x32TrueColourImageExists) {
  ImageDesc paletted{32, 32, 8, fill({255, 0, 0})};
  ImageDesc last{16, 16, 24, fill({0, 255, 0})};
  cIcon icon;
  ASSERT_TRUE(icon.LoadIcon(write("two.ico", makeIco({paletted, last}))));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(icon.GetIconBytes(bytes));
  Rgb c = launcherPixel(bytes, 31, 31);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.r, 0);
}

TEST_F(IconFiles, refusesDamagedFilesWithTheReason) {
  std::string good = makeIco({ImageDesc{16, 16, 24, fill({1, 1, 1})}});
  std::string wrongType = good;
  wrongType[2] = 2;
  std::string noImages = good;
  noImages[4] = 0;
  std::string tooManyEntries = good;
  // The directory alone would need 6 + 16 * 255 = 4086 bytes, while the file has 22 + 872 = 894.
  tooManyEntries[4] = static_cast<char>(0xff);  // 255 entries do not fit into the file
  std::string offsetBeyondEnd = good;
  // 0xfffffff0 + 872 wraps to 856, which lies inside the 894 bytes, so a check on the 32-bit sum
  // would accept this entry.
  put32(offsetBeyondEnd, 6 + 12, 0xfffffff0u);  // offset plus size wraps around 32 bits
  struct Case {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {good.substr(0, good.size() - 100), "Icon Images Array is Corrupt."},
      {"BM" + good.substr(2), "File is not icon type (reserved member is 0)"},
      {wrongType, "File is not icon type (idType <> IMAGE_ICON)"},
      {noImages, "Icon contains no images."},
      {tooManyEntries, "Icon Directory Array is Corrupt."},
      {offsetBeyondEnd, "Icon Images Array is Corrupt."},
      {good.substr(0, 3), "Icon Directory Array is Corrupt."},
  };
  for (const Case& c : cases) {
    cIcon icon;
    EXPECT_FALSE(icon.LoadIcon(write("bad.ico", c.bytes))) << c.reason;
    EXPECT_EQ(icon.getLastError().number, kIconErrorLoad);
    EXPECT_EQ(icon.getLastError().description, "Failed to load icon: " + c.reason);
    // A refused file must leave no images behind, so the conversion below has nothing to work on
    // either.
    EXPECT_EQ(icon.ImageCount(), 0);
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(icon.GetIconBytes(bytes));
  }
}

TEST_F(IconFiles, aMissingFileIsNoIconWithoutAnError) {
  cIcon icon;
  EXPECT_FALSE(icon.LoadIcon((dir_ / "none.ico").string()));
  // Unlike a damaged file, a missing one is told by the return value alone.
  EXPECT_EQ(icon.getLastError().number, 0u);
}

TEST_F(IconFiles, anImageWhoseHeaderOverstatesItsSizeIsNotReadBeyondItsBytes) {
  // The entry is consistent with the file, but the bitmap header inside claims 256x256 at 32 bits.
  std::string ico = makeIco({ImageDesc{4, 4, 24, fill({1, 1, 1})}});
  // The image starts at 22 and holds 104 bytes, but its changed header asks for 256 * 256 * 4 =
  // 262144 bytes of colour alone. Loading still succeeds; the refusal comes from the conversion.
  put32(ico, 22 + 4, 256);
  put32(ico, 22 + 8, 512);
  put16(ico, 22 + 14, 32);
  cIcon icon;
  ASSERT_TRUE(icon.LoadIcon(write("lying.ico", ico)));
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(icon.GetIconBytes(bytes));
  EXPECT_NE(icon.getLastError().description, "");
}

TEST_F(IconFiles, addsBlankImagesBehindTheDirectory) {
  cIcon icon;
  ASSERT_TRUE(icon.AddImage(32, 32, 256));
  const IconDirEntry* first = icon.Entry(1);
  EXPECT_EQ(first->dwImageOffset, 22u);
  EXPECT_EQ(first->wBitCount, 8);
  // A single byte cannot hold 256, so the entry stores 0.
  EXPECT_EQ(first->bColorCount, 0);
  // 40 header, 256 * 4 palette, 32 * 32 colour and 32 * 4 mask bytes.
  EXPECT_EQ(first->dwBytesInRes, 2216u);

  ASSERT_TRUE(icon.AddImage(16, 16, 2));
  // The second entry lengthens the directory to 6 + 2 * 16 = 38 bytes, so the first image's offset
  // must move by 16 as well.
  EXPECT_EQ(icon.Entry(1)->dwImageOffset, 38u);
  EXPECT_EQ(icon.Entry(2)->dwImageOffset, 38u + 2216u);
  const std::vector<std::uint8_t>& mono = *icon.ImageBytes(2);
  EXPECT_EQ(mono[44], 255);  // palette entry 1 is white
  EXPECT_EQ(mono[40], 0);

  // The same size and colour count a second time is refused, and the count stays as it was.
  EXPECT_FALSE(icon.AddImage(16, 16, 2));
  EXPECT_EQ(icon.getLastError().number, kIconErrorExists);
  EXPECT_EQ(icon.getLastError().description, "Icon already exists.");
  EXPECT_EQ(icon.ImageCount(), 2);
}

TEST_F(IconFiles, savesWhatItLoadedByteForByte) {
  std::string original = makeIco({ImageDesc{16, 16, 24, fill({1, 2, 3})}, ImageDesc{32, 32, 32, fill({4, 5, 6})}});
  cIcon icon;
  ASSERT_TRUE(icon.LoadIcon(write("in.ico", original)));
  ASSERT_TRUE(icon.SaveIcon((dir_ / "out.ico").string()));
  EXPECT_EQ(readBytes(dir_ / "out.ico"), original);

  cIcon empty;
  // This icon was neither loaded nor given a path, so there is no name to fall back on.
  EXPECT_FALSE(empty.SaveIcon());
  EXPECT_EQ(empty.getLastError().description, "No filename specified.");
}

TEST_F(IconFiles, removingTheOnlyImageLeavesAnEmptyIcon) {
  cIcon icon;
  ASSERT_TRUE(icon.AddImage(16, 16, 16));
  // Number 2 is one past the end; refusing it must leave image 1 in place for the next call.
  EXPECT_FALSE(icon.RemoveImage(2));
  EXPECT_TRUE(icon.RemoveImage(1));
  EXPECT_EQ(icon.ImageCount(), 0);
}

}  // namespace
}  // namespace zantro
