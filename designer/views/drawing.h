#pragma once
// Painting of designed forms on QPainter: the GDI-style rectangle, ellipse and line routines (right and
// bottom edges exclusive, as the designer's geometry assumes), each object by its paint method into the
// back buffer, the raster dots, the sizing handles, and one whole frame of the surface (Push).
#include <cstdint>
#include <functional>

#include <QColor>
#include <QImage>

#include "designer/guimaster.h"

class QPainter;

namespace zantro::designer {

// 0x00BBGGRR as a QColor.
QColor rgbColor(int32_t rgb);

// fill -1: no fill. The outline covers left .. right-1 and top .. bottom-1, the fill the inside.
void drawRectangle(QPainter& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t line, int32_t fill,
                   int32_t width, bool dotted);
void drawEllipse(QPainter& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t line, int32_t fill,
                 int32_t width, bool dotted);
void drawLine(QPainter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t line, int32_t width, bool dotted);

// Draws a toolbox icon (25 x 25) at the point.
using IconPainter = std::function<void(QPainter&, int32_t icon, int32_t x, int32_t y)>;

// Paints the object into the back buffer at its drawn rectangle; true when a preview that should draw
// itself could not.
bool drawObject(QPainter& buffer, cGUIObject& object, const IconPainter& icons);
// The raster dots of a form: every step from its top-left corner, inside it.
void drawRaster(QPainter& buffer, cGUIObject& form);
// The sizing handles of a selected object, shifted by the offsets.
void drawHandles(QPainter& target, cGUIObject& object, int32_t offsetX, int32_t offsetY);
// One frame: objects into the back buffer and their visible rectangles onto the target, then the drag
// frames inverted, then the handles on top.
void pushForm(cGUIMaster& form, QImage& backBuffer, QImage& target, int32_t offsetX, int32_t offsetY,
              const IconPainter& icons);

}  // namespace zantro::designer
