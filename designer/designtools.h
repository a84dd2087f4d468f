#pragma once
// The designer's arithmetic that needs no display: rounding, the raster settings, the far-edge snap,
// the geometry and hit tests of the sizing handles (cGUISel), the insets of lines and shapes, the
// clipboard's Left/Top rewriting and the number texts of property values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "designer/guiobject.h"

namespace zantro {

// Nearest whole number, halves to the even neighbour (as the designer rounds everywhere).
int32_t roundHalfEven(double v);

// Reads the raster from the settings root "Zantro" (/GUIDefault/Config/Raster, attributes X, Y, Start)
// into the designer settings: a missing element or attribute gives 8, 8 and 7; a text without a leading
// number counts as 0, which switches that raster step off.
void loadRasterSettings(pugi::xml_node zantroRoot);
// The far edge of a frame: the snapped value plus 1 when snapping.
int32_t snapPointX(int32_t x, bool bSnap);
int32_t snapPointY(int32_t y, bool bSnap);

struct HandleRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const HandleRect&) const = default;
};

// RGB values 0x00BBGGRR.
constexpr int32_t kHandleDarkBlue = 100 << 16;
constexpr int32_t kHandleWhite = 0xFFFFFF;

// One handle to draw: its number and its outline and fill colours.
struct HandleDraw {
  int32_t handle = 0;
  int32_t outline = 0;
  int32_t fill = 0;
};

// The mouse pointers the handles ask for.
enum DesignPointer : int32_t {
  PointerDefault = 0,
  PointerSizeNESW = 6,
  PointerSizeNS = 7,
  PointerSizeNWSE = 8,
  PointerSizeWE = 9,
  PointerSizeAll = 15,
};

// Draws and tests the sizing handles of designed objects. It keeps no state.
class cGUISel {
 public:
  static constexpr int32_t kHandleSize = 7;
  // Handle n (eSepp) of a rectangle given by its drawn edges; the handles sit just outside it.
  static HandleRect getHandleRect(int32_t sX1, int32_t sY1, int32_t sX2, int32_t sY2, int32_t n);
  static HandleRect getHandleRect(const cGUIObject& object, int32_t n);
  // The handles of the object in drawing order with their colours; empty unless it is selected and
  // shows its handles.
  static std::vector<HandleDraw> handlesToDraw(cGUIObject& object);
  // The point lies on the object (its clipped rectangle, or near its segment for a line); records the
  // grab offset.
  static bool HitTest(int32_t X, int32_t Y, cGUIObject& object);
  static bool HitTestLine(int32_t X, int32_t Y, cGUIObject& object);
  // The point lies on one of the object's handles; sets ObjSepp and the pointer kind to show.
  static bool SeppHitTest(int32_t X, int32_t Y, cGUIObject& object, int32_t& pointer);
  // A point rotated by the angle, each coordinate rounded halves to even.
  static void rotatePoint(double angle, int32_t& x, int32_t& y);
};

// Where a line object is copied to from the back buffer: position grown and size shrunk by half its
// border width, each rounded halves to even.
HandleRect lineCopyRect(int32_t x, int32_t y, int32_t width, int32_t height, double borderWidth);
// The drawn rectangle of a shape: inset by its pen, and squared (centred) for squares and circles.
HandleRect shapeRect(int32_t sX1, int32_t sY1, int32_t sX2, int32_t sY2, double borderWidth, std::string_view shape);
// Hatch and caption colours of a project control's placeholder for its BackColor text.
void userControlColours(std::string_view backColor, int32_t& hatch, int32_t& text);
// The leading number of a colour text: decimal, or hexadecimal after "&H"; 0 when there is none.
int32_t colorTextValue(std::string_view text);

// Clipboard elements: the Value of the first Param child of that Name as a whole number (halves to
// even); 0 when missing or not a number.
int32_t getParamLong(pugi::xml_node element, std::string_view name);
// Replaces that Param's Value; false when the element has no such Param.
bool setParamValue(pugi::xml_node element, std::string_view name, const std::string& value);
// Moves the clipboard's Object elements so that the leftmost lands at left 0 and the topmost at top 0.
void placePastedObjects(const std::vector<pugi::xml_node>& objects);

// A number as a property text: always "." as decimal point, no trailing zeros ("8.25", "8").
std::string formatPropertyNumber(double v);
// The leading number of a property text, read with "." or "," as decimal point; 0 when there is none.
double readPropertyNumber(std::string_view text);

// The values a property may take where the designer limits them: a size or place beyond the surface, a
// negative size, a font size of nothing, a fraction of a pixel, a negative interval or length, or a colour
// that is no colour are refused where they are typed.
struct PropertyRange {
  double min = 0;
  double max = 0;
  bool whole = false;  // only whole numbers
};
constexpr int32_t kMaxDesignCoordinate = 32767;
constexpr double kMaxFontSize = 2048;
constexpr double kMaxWholeProperty = 2147483647;
// The range of the property `name` (exact letter case, as the property list names it); false when the
// property has none.
bool propertyRange(std::string_view name, PropertyRange& range);
// Whether the typed text is a number (with "." or "," as decimal point) the range takes; empty text is
// taken (the property then has no value of its own).
bool propertyRangeTakes(const PropertyRange& range, std::string_view text);
constexpr uint32_t kMaxRgbColour = 0xFFFFFF;
// The last system colour the palette knows (&H80000000 is the first).
uint32_t maxSystemColour();
// A number of a designed form as its file holds it and the build reads it: decimal (a sign, a point and an
// exponent allowed), or hexadecimal of 1 to 8 digits after "&H", with or without the trailing "&" as the grid
// writes colours ("&H0000FFFF&"); blanks around it allowed. A colour is 32 bits: a hexadecimal one is read
// as such (&H8000000F& is the negative Integer -2147483633), and so is a decimal one of 2147483648 to
// 4294967295 read for an Integer (`forInteger`), as a system colour typed in decimal (2147483663). Nothing
// when the text is empty or no such number.
std::optional<double> readDesignedNumber(std::string_view text, bool forInteger);
// Whether the typed text names a colour: a whole number of readDesignedNumber that is an RGB value up to
// kMaxRgbColour or a system colour; empty text is taken.
bool colourTextTakes(std::string_view text);

}  // namespace zantro
