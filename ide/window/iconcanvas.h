#pragma once
// Icons drawn into a QImage: the window layer's side of cIcon's drawing surface.
#include <QImage>

#include "launcher/iconfile.h"

namespace zantro::ide {

class QImageIconCanvas : public IIconCanvas {
 public:
  explicit QImageIconCanvas(QImage& target) : target_(target) {}
  // Source copy replaces the pixels (alpha included); and, or and exclusive or combine the colour
  // bits with what the image holds. Other raster operations are refused.
  bool drawIconPixels(const IconPixels& pixels, long x, long y, long width, long height,
                      std::uint32_t rasterOp) override;

 private:
  QImage& target_;
};

}  // namespace zantro::ide
