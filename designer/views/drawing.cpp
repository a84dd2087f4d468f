/*
 * Paints a designed form object by object into a back buffer and copies each visible part to the
 * target image. pushForm drives the pass: drawObject chooses the renderer by paint kind, then drag
 * frames and handles go straight onto the target. Properties are read as text from each object's
 * bag and converted at every draw. The drawing primitives take colours with red in the low byte,
 * treat a fill of -1 as no fill, and restore the painter state they change.
 */
#include "designer/views/drawing.h"

#include <QPainter>

#include <cctype>
#include <cmath>
#include <iterator>

#include "designer/designtools.h"
#include "designer/views/previews.h"
#include "foundation/strings.h"

namespace zantro::designer {

namespace {

// The same system colour code as Control.Backcolor in the colour popup; it must go through
// oleColorToRGB before it is painted.
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000Fu);

// The width is at least 1 because Qt treats a pen of width 0 as cosmetic. Miter joins and square
// caps keep corners sharp.
QPen makePen(int32_t line, int32_t width, bool dotted) {
  QPen pen(rgbColor(line));
  pen.setWidth(std::max(1, width));
  pen.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

// An object without a property bag counts as 0 here and as empty text in textOf, so callers need
// no test of their own.
double numberOf(cGUIObject& o, const char* name) {
  jPropHandler* bag = o.getProperties();
  return bag ? leadingNumber(bag->Value(name)) : 0;
}

std::string textOf(cGUIObject& o, const char* name) {
  jPropHandler* bag = o.getProperties();
  return bag ? bag->Value(name) : std::string();
}

int32_t colourOf(cGUIObject& o, const char* name) { return oleColorToRGB(colorTextValue(textOf(o, name))); }

// The shape's name for its number as the grid takes it ("2" is "vbShapeOval"); a name stays as it is.
std::string shapeName(const std::string& text) {
  static const char* const kNames[] = {"vbShapeRectangle", "vbShapeSquare", "vbShapeOval",
                                       "vbShapeCircle", "vbShapeRoundedRectangle", "vbShapeRoundedSquare"};
  const std::string t = trim(text);
  if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return t;
  // Only whole numbers from 0 to 5 are translated. Text such as "6" or "2.5" comes back unchanged
  // and ends in drawObject's plain rectangle branch.
  const double n = leadingNumber(t);
  return n >= 0 && n < static_cast<double>(std::size(kNames)) && n == std::trunc(n) ? kNames[static_cast<int>(n)] : t;
}

}  // namespace

// Bits above the low 24 are ignored, so a system colour has to be resolved first: 0x8000000F would
// give red 15, green 0, blue 0.
QColor rgbColor(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Right and bottom are exclusive, and an empty or reversed rectangle draws nothing.
void drawRectangle(QPainter& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t line, int32_t fill,
                   int32_t width, bool dotted) {
  if (right <= left || bottom <= top) return;
  p.save();
  if (fill != -1) p.fillRect(QRect(left, top, right - left, bottom - top), rgbColor(fill));
  if (width <= 1) {
    p.setPen(makePen(line, 1, dotted));
    p.setBrush(Qt::NoBrush);
    // Qt's outline covers one pixel more than the rectangle's size, hence the minus 1: left 10 and
    // right 20 paint columns 10 to 19, the same as the fill.
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  } else {
    // A wide pen grows inwards and outwards around the rectangle's outline, as GDI draws it.
    const int32_t inner = width / 2, outer = width - inner;
    QColor c = rgbColor(line);
    // Four bands that do not overlap, so an inverting frame inverts every pixel once.
    const int32_t w = right - left + width - 1, h = bottom - top + width - 1;
    // With left 10, right 20 and width 2, inner is 1 and w is 11, so the frame covers columns 9 to
    // 19. The side bands leave out the corners, which the top and bottom bands already fill.
    p.fillRect(QRect(left - inner, top - inner, w, width), c);
    p.fillRect(QRect(left - inner, top - inner + h - width, w, width), c);
    p.fillRect(QRect(left - inner, top - inner + width, width, h - 2 * width), c);
    p.fillRect(QRect(left - inner + w - width, top - inner + width, width, h - 2 * width), c);
  }
  p.restore();
}

void drawEllipse(QPainter& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t line, int32_t fill,
                 int32_t width, bool dotted) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(makePen(line, width, dotted));
  p.setBrush(fill == -1 ? QBrush(Qt::NoBrush) : QBrush(rgbColor(fill)));
  // The half-pixel shift puts the outline on pixel centres: from 0 to 10 it runs from 0.5 to 9.5,
  // so a pen one pixel wide stays inside the bounds.
  p.drawEllipse(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
  p.restore();
}

// A rectangle with rounded corners (a Shape's vbShapeRoundedRectangle and vbShapeRoundedSquare), each corner
// a quarter of a circle a third of the shorter side across, as the running shape draws it.
void drawRoundedRectangle(QPainter& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t line,
                          int32_t fill, int32_t width) {
  if (right <= left || bottom <= top) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(makePen(line, width, false));
  p.setBrush(fill == -1 ? QBrush(Qt::NoBrush) : QBrush(rgbColor(fill)));
  // The first division is an integer one: a 100 by 60 shape gives 59 / 3 = 19 and a radius of 9.5.
  const double radius = std::min(right - left - 1, bottom - top - 1) / 3 / 2.0;
  p.drawRoundedRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1), radius, radius);
  p.restore();
}

void drawLine(QPainter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t line, int32_t width, bool dotted) {
  p.save();
  QPen pen = makePen(line, width, dotted);
  // makePen's square cap would lengthen the line by half its width at both ends; the flat cap
  // stops at the end points.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(x1, y1, x2, y2);
  p.restore();
}

void drawRaster(QPainter& buffer, cGUIObject& form) {
  const int32_t sx = designerSettings().RasterX, sy = designerSettings().RasterY;
  // A step of zero or less would keep the loops below from ever ending.
  if (sx <= 0 || sy <= 0) return;
  buffer.save();
  buffer.setPen(Qt::black);
  for (int32_t x = form.sX1(true); x < form.sX2(true); x += sx)
    for (int32_t y = form.sY1(true); y < form.sY2(true); y += sy) buffer.drawPoint(x, y);
  buffer.restore();
}

// Returns true only when a preview could not be rendered, either because the object has no
// PreviewControl or because its render failed. The other paint kinds return false.
bool drawObject(QPainter& buffer, cGUIObject& o, const IconPainter& icons) {
  const TObject row = o.GetTObject();
  auto preview = [&]() {
    auto* control = dynamic_cast<PreviewControl*>(o.IObject());
    if (!control) return false;
    return control->render(buffer, QPoint(o.sX1(true), o.sY1(true)));
  };
  switch (row.OPaintID) {
    case OLE_DRAW: return !preview();
    case FRM_CONTROL: {
      bool failed = !preview();
      // The grid points come after the preview so that its background does not cover them, and
      // they are drawn even if the preview failed.
      if (row.OBaseObject) drawRaster(buffer, o);
      return failed;
    }
    case USR_CONTROL: {
      std::string back = textOf(o, "BackColor");
      int32_t fill = oleColorToRGB(trim(back).empty() ? kButtonFace : colorTextValue(back));
      drawRectangle(buffer, o.sX1(), o.sY1(), o.sX2(), o.sY2(), 0, fill, 1, false);
      int32_t hatch = 0, textColour = 0;
      userControlColours(back, hatch, textColour);
      const int32_t x1 = o.sX1(), y1 = o.sY1(), x2 = o.sX2(), y2 = o.sY2();
      const int32_t w = x2 - x1, h = y2 - y1;
      // Each diagonal runs from the top edge to the left edge and is moved along the right or
      // bottom edge once it passes a corner. With w 40, h 20 and the origin at 0, i = 45 gives
      // (40, 6) to (26, 20).
      for (int32_t i = 15; i <= w + h; i += 15) {
        int32_t ax = x1 + i, ay = y1 + 1, bx = x1 + 1, by = y1 + i;
        if (ax > x2) {
          ay = y1 + 1 + (ax - x2);
          ax = x2;
        }
        if (by > y2) {
          bx = x1 + 1 + (by - y2);
          by = y2;
        }
        drawLine(buffer, ax, ay, bx, by, hatch, 1, false);
      }
      // The hatch crosses the border pixels, so the outline is drawn again, this time without a
      // fill that would cover the hatch.
      drawRectangle(buffer, x1, y1, x2, y2, 0, -1, 1, false);
      buffer.save();
      QFont font("Arial");
      font.setPixelSize(roundHalfEven(10 * 1.3));
      font.setBold(true);
      buffer.setFont(font);
      buffer.setPen(rgbColor(textColour));
      // The lower bound of 0 keeps the text area from turning negative in a control smaller than
      // the 10 pixel margin.
      buffer.drawText(QRect(x1 + 10, y1 + 10, std::max(0, x2 - x1 - 10), std::max(0, y2 - y1 - 10)),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      QString::fromStdString(row.OJavaID + " (Usercontrol)"));
      buffer.restore();
      return false;
    }
    case INV_CONTROL: {
      // Components invisible at run time keep the size they were drawn with: painting changes no property
      // (a size set here marked the form changed and showed up only at the next start).
      const int32_t x1 = o.sX1(), y1 = o.sY1(), x2 = o.sX2(), y2 = o.sY2();
      drawRectangle(buffer, x1, y1, x2, y2, 0, oleColorToRGB(kButtonFace), 0, false);
      if (icons) icons(buffer, row.OImage, x1 + 3, y1 + 3);
      // Two outlines one pixel apart give a raised edge: the dark one lies to the lower right, and
      // the light one is drawn last and wins where they cross.
      drawRectangle(buffer, x1 + 1, y1 + 1, x2, y2, 50 | 50 << 8 | 80 << 16, -1, 1, false);
      drawRectangle(buffer, x1, y1, x2 - 1, y2 - 1, 250 | 250 << 8 | 200 << 16, -1, 1, false);
      return false;
    }
    case SHP_CONTROL: {
      // A pen of no width draws one pixel, as the running shape's outline.
      const double bw = std::max(1.0, numberOf(o, "BorderWidth"));
      const std::string shape = shapeName(textOf(o, "Shape"));
      HandleRect r = shapeRect(o.sX1(), o.sY1(), o.sX2(), o.sY2(), bw, shape);
      int32_t fill = textOf(o, "BackStyle") == "vbSolid" ? colourOf(o, "BackColor") : -1;
      // FillStyle 0 fills it with the FillColor (black when it has none, classic's default), as the running
      // shape does; the other fill styles leave it empty.
      const std::string fillStyle = trim(textOf(o, "FillStyle"));
      // This fill replaces the one taken from BackColor above. vbFSTransparent is excluded by
      // name, not by number.
      if (!fillStyle.empty() && leadingNumber(fillStyle) == 0 && fillStyle != "vbFSTransparent")
        fill = trim(textOf(o, "FillColor")).empty() ? 0x000000 : colourOf(o, "FillColor");
      const int32_t pen = colourOf(o, "BorderColor");
      if (shape == "vbShapeOval" || shape == "vbShapeCircle")
        drawEllipse(buffer, r.left, r.top, r.right, r.bottom, pen, fill, roundHalfEven(bw), false);
      else if (shape == "vbShapeRoundedRectangle" || shape == "vbShapeRoundedSquare")
        drawRoundedRectangle(buffer, r.left, r.top, r.right, r.bottom, pen, fill, roundHalfEven(bw));
      else
        drawRectangle(buffer, r.left, r.top, r.right, r.bottom, pen, fill, roundHalfEven(bw), false);
      return false;
    }
    // A BorderWidth of 0 or a missing one still gives a visible line, because makePen raises the
    // width to 1.
    case LIN_CONTROL:
      drawLine(buffer, o.sX1(), o.sY1(), o.sX2(), o.sY2(), colourOf(o, "BorderColor"),
               roundHalfEven(numberOf(o, "BorderWidth")), false);
      return false;
  }
  return false;
}

// Handle rectangles are in the form's coordinates; the offset moves them to the form's place on
// the target.
void drawHandles(QPainter& target, cGUIObject& o, int32_t offsetX, int32_t offsetY) {
  for (const HandleDraw& d : cGUISel::handlesToDraw(o)) {
    HandleRect r = cGUISel::getHandleRect(o, d.handle);
    drawRectangle(target, r.left + offsetX, r.top + offsetY, r.right + offsetX, r.bottom + offsetY, d.outline, d.fill,
                  1, false);
  }
}

// Objects are painted in list order, so a later one covers an earlier one where they overlap.
void pushForm(cGUIMaster& form, QImage& backBuffer, QImage& target, int32_t offsetX, int32_t offsetY,
              const IconPainter& icons) {
  QPainter buffer(&backBuffer);
  QPainter screen(&target);
  const auto& objects = form.getAllObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    cGUIObject& o = *objects[i];
    drawObject(buffer, o, icons);
    const int32_t cx1 = o.CutedX1(true), cx2 = o.CutedX2(true), cy1 = o.CutedY1(true), cy2 = o.CutedY2(true);
    int32_t x = offsetX + cx1, y = offsetY + cy1, w = cx2 - cx1, h = cy2 - cy1;
    // A level line has a height of 0 and would fail the size test below, so its copy area takes
    // the border width into account. The right and bottom of this result are used as width and
    // height.
    if (o.GetTObject().OPaintID == LIN_CONTROL) {
      HandleRect r = lineCopyRect(x, y, w, h, numberOf(o, "BorderWidth"));
      x = r.left;
      y = r.top;
      w = r.right;
      h = r.bottom;
    }
    if (w <= 0 || h <= 0) continue;
    // The back buffer's painter is ended before its image is read and begun again afterwards. The
    // skip above passes over both calls, so the painter is active at the start of each round.
    buffer.end();
    screen.drawImage(QPoint(x, y), backBuffer, QRect(cx1, cy1, w, h));
    buffer.begin(&backBuffer);
  }
  buffer.end();
  // Drag frames invert what lies under them, so they never hide the objects.
  screen.save();
  // This mode ignores the source colour, so the grey passed below does not affect the result.
  screen.setCompositionMode(QPainter::RasterOp_NotDestination);
  for (const auto& object : objects) {
    cGUIObject& o = *object;
    if (o.myState == GUI_OBJ_Normal || o.ObjLevel == 0) continue;
    const int32_t x1 = offsetX + o.CutedX1(false), y1 = offsetY + o.CutedY1(false);
    const int32_t x2 = offsetX + o.CutedX2(false), y2 = offsetY + o.CutedY2(false);
    if (o.GetTObject().OPaintID == LIN_CONTROL)
      drawLine(screen, x1, y1, x2, y2, 60 | 60 << 8 | 60 << 16, 2, false);
    else
      drawRectangle(screen, x1, y1, x2, y2, 60 | 60 << 8 | 60 << 16, -1, 2, false);
  }
  // The normal mode has to be back before the handles are drawn, or they would invert the picture
  // instead of showing their own colours.
  screen.restore();
  // A separate last loop puts the handles above all objects and frames, including objects later in
  // the list.
  for (const auto& object : objects) drawHandles(screen, *object, offsetX, offsetY);
}

}  // namespace zantro::designer
