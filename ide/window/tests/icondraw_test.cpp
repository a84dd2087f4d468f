// Icons of a Windows executable (made by the MinGW tools in the set-up) drawn into QImages through the
// window layer's canvas: placement, the image's own size, stretching by nearest pixel, the mask, and the
// raster operations that combine with what the image holds.
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "ide/window/iconcanvas.h"
#include "launcher/iconfile.h"
#include "launcher/tests/mingw_icons.h"

namespace zantro::ide {
namespace {

using zantro::testing::iconBlue;
using zantro::testing::iconGreen;
using zantro::testing::iconRed;

class IconDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zantro::testing::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!zantro::testing::haveMinGW()) GTEST_SKIP() << "the MinGW resource compiler and linker are missing";
    const std::string failed = zantro::testing::buildIconExecutable(dir_);
    ASSERT_TRUE(failed.empty()) << failed;
    ASSERT_TRUE(icon_.LoadIconFromEXE((dir_ / "app.exe").string(), 7)) << icon_.getLastError().description;
    ASSERT_EQ(icon_.ImageCount(), 2);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static QImage filled(QRgb colour) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
  }

  std::filesystem::path dir_;
  cIcon icon_;
};

TEST_F(IconDrawing, imagesLandInPlaceInTheirOwnSizeOrStretched) {
  QImage image = filled(qRgb(255, 255, 255));
  QImageIconCanvas canvas(image);
  // Image 2 (32 pixels, the second of the group) at 4, 4 in its own size.
  ASSERT_TRUE(icon_.DrawIconImage(canvas, 2, ecfiImage, 4, 4)) << icon_.getLastError().description;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(image.pixel(4 + x, 4 + y), qRgb(iconRed(1), iconGreen(y), iconBlue(x))) << x << "," << y;
    }
  }
  EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(36, 36), qRgb(255, 255, 255));

  // Image 1 (16 pixels) stretched to 32 wide at 0, 40; a zero height keeps its own 16: every source pixel
  // becomes two across.
  QImage stretched = filled(qRgb(255, 255, 255));
  QImageIconCanvas wide(stretched);
  ASSERT_TRUE(icon_.DrawIconImage(wide, 1, ecfiImage, 0, 40, 32, 0));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(stretched.pixel(x, 40 + y), qRgb(iconRed(0), iconGreen(y), iconBlue(x / 2))) << x << "," << y;
    }
  }
  EXPECT_EQ(stretched.pixel(0, 56), qRgb(255, 255, 255));
  image.save(QString::fromStdString((dir_ / "drawn.png").string()));
}

TEST_F(IconDrawing, theMaskAndTheRasterOperationsCombineWithTheImage) {
  const QRgb magenta = qRgb(255, 0, 255);
  const struct {
    std::uint32_t rop;
    ECFIImageConstants part;
    int red, green, blue;  // at image pixel (3, 5): red 0x60, green 35, blue 21 against magenta
  } cases[] = {
      {kIconRopSourceCopy, ecfiImage, 0x60, 35, 21},
      {kIconRopSourceAnd, ecfiImage, 0x60 & 255, 35 & 0, 21 & 255},
      {kIconRopSourcePaint, ecfiImage, 0x60 | 255, 35 | 0, 21 | 255},
      {kIconRopSourceInvert, ecfiImage, 0x60 ^ 255, 35 ^ 0, 21 ^ 255},
      {kIconRopSourceCopy, ecfiMask, 0, 0, 0},  // an opaque image's mask is black throughout
  };
  for (const auto& c : cases) {
    QImage image = filled(magenta);
    QImageIconCanvas canvas(image);
    ASSERT_TRUE(icon_.DrawIconImage(canvas, 2, c.part, 0, 0, 0, 0, c.rop)) << c.rop;
    EXPECT_EQ(QColor(image.pixel(3, 5)), QColor(c.red, c.green, c.blue)) << std::hex << c.rop << " part " << c.part;
    EXPECT_EQ(image.pixel(40, 40), magenta) << std::hex << c.rop;
  }

  QImage image = filled(magenta);
  QImageIconCanvas canvas(image);
  EXPECT_FALSE(icon_.DrawIconImage(canvas, 2, ecfiImage, 0, 0, 0, 0, 0x00BB0226));  // merge paint: not offered
  EXPECT_EQ(icon_.getLastError().number, kIconErrorBadArgument);
  EXPECT_FALSE(icon_.DrawIconImage(canvas, 3));
  EXPECT_FALSE(icon_.DrawIconImage(canvas, 1, ecfiImage, 0, 0, -1, 4));
  EXPECT_EQ(image.pixel(0, 0), magenta);
}

}  // namespace
}  // namespace zantro::ide
