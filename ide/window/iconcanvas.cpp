/*
 * Paints a block of RGBA pixels into the caller's image, turning a raster operation code into a
 * painter composition mode and reporting false, with the image untouched, when the code or the
 * input is unusable.
 */
#include "ide/window/iconcanvas.h"

#include <QPainter>

namespace zantro::ide {

bool QImageIconCanvas::drawIconPixels(const IconPixels& pixels, long x, long y, long width, long height,
                                      std::uint32_t rasterOp) {
  QPainter::CompositionMode mode;
  switch (rasterOp) {
    case kIconRopSourceCopy: mode = QPainter::CompositionMode_Source; break;
    case kIconRopSourceAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
    case kIconRopSourcePaint: mode = QPainter::RasterOp_SourceOrDestination; break;
    case kIconRopSourceInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
    default: return false;
  }
  // Rows are read without padding, so a 16 by 16 icon needs at least 16 * 16 * 4 = 1024 bytes; a
  // shorter buffer would be read past its end.
  if (target_.isNull() || pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<size_t>(pixels.width * pixels.height * 4)) {
    return false;
  }
  // The pixel buffer outlives the wrapping image, which only reads it.
  const QImage source(pixels.rgba.data(), static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                      static_cast<int>(pixels.width * 4), QImage::Format_RGBA8888);
  QPainter painter(&target_);
  painter.setCompositionMode(mode);
  // Blended neighbours would give in-between colour bits, which would spoil the bitwise modes when
  // the icon is scaled.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)),
                    source);
  return true;
}

}  // namespace zantro::ide
