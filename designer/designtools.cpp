/*
 * Holds the arithmetic behind the design surface: rounding and grid points, the selection handles
 * and hit tests of objects, shape and colour values, the placing of pasted objects, and the
 * reading and checking of property texts. Most pixel results pass through roundHalfEven, so
 * painting and hit testing round alike. handlesToDraw says which handles are shown, and
 * SeppHitTest finds the one under the pointer from the rectangles of getHandleRect. Number texts
 * are read in two ways: lenient readers take a leading number, while propertyRangeTakes,
 * readDesignedNumber and colourTextTakes judge the text as a whole.
 */
#include "designer/designtools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/strings.h"
#include "platform/systemcolors.h"

namespace zantro {

// 2.5 gives 2 and 3.5 gives 4. Infinity and NaN give 0, and values outside the 32-bit range are
// clamped before the cast, because converting them directly would be undefined behaviour.
int32_t roundHalfEven(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::nearbyint(v);  // the default rounding mode rounds halves to even
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(r);
}

namespace {

// The fallback stands in only for a missing element or attribute; a text that is present is always
// read as a number.
int32_t rasterAttribute(pugi::xml_node raster, const char* name, int32_t fallback) {
  pugi::xml_attribute a = raster.attribute(name);
  if (!raster || !a) return fallback;
  return roundHalfEven(leadingNumber(a.value()));
}

}  // namespace

void loadRasterSettings(pugi::xml_node zantroRoot) {
  // In pugixml, child() of a missing node is again a missing node, so a gap at any level ends in
  // the defaults 8, 8 and 7.
  pugi::xml_node raster = zantroRoot.child("GUIDefault").child("Config").child("Raster");
  DesignerSettings& s = designerSettings();
  s.RasterX = std::max(0, rasterAttribute(raster, "X", 8));
  s.RasterY = std::max(0, rasterAttribute(raster, "Y", 8));
  s.RasterStart = rasterAttribute(raster, "Start", 7);
  // A pugixml node only refers to its document, so that document must stay loaded while Settings
  // is in use.
  s.Settings = zantroRoot;
}

// A snapped point lies one pixel past the raster position: where snapToRasterX gives 16, the
// result is 17. Without snapping nothing is added.
int32_t snapPointX(int32_t x, bool bSnap) { return snapToRasterX(x, bSnap) + (bSnap ? 1 : 0); }
int32_t snapPointY(int32_t y, bool bSnap) { return snapToRasterY(y, bSnap) + (bSnap ? 1 : 0); }

// ---------------------------------------------------------------- handles

HandleRect cGUISel::getHandleRect(int32_t sX1, int32_t sY1, int32_t sX2, int32_t sY2, int32_t n) {
  constexpr int32_t s = kHandleSize;
  // Centres the middle handles on the edge: half of what the handle leaves free goes before it,
  // and halves round to even.
  const int32_t mx = roundHalfEven((sX2 - sX1 - s) / 2.0 + sX1);
  const int32_t my = roundHalfEven((sY2 - sY1 - s) / 2.0 + sY1);
  switch (n) {
    case p_ObenLinks: return {sX1 - s, sY1 - s, sX1, sY1};
    case p_ObenMitte: return {mx, sY1 - s, mx + s, sY1};
    // Handles right of or below the object start one pixel outside the edge, so with sX2 = 100
    // they span 101 to 108. Those on the left and top end on the edge coordinate itself.
    case p_ObenRechts: return {sX2 + 1, sY1 - s, sX2 + 8, sY1};
    case p_MitteLinks: return {sX1 - s, my, sX1, my + s};
    case p_MitteRechts: return {sX2 + 1, my, sX2 + 8, my + s};
    case p_UntenLinks: return {sX1 - s, sY2 + 1, sX1, sY2 + 8};
    case p_UntenMitte: return {mx, sY2 + 1, mx + s, sY2 + 8};
    // Serves p_UntenRechts and also any number that is no handle.
    default: return {sX2 + 1, sY2 + 1, sX2 + 8, sY2 + 8};
  }
}

HandleRect cGUISel::getHandleRect(const cGUIObject& o, int32_t n) {
  return getHandleRect(o.sX1(true), o.sY1(true), o.sX2(true), o.sY2(true), n);
}

std::vector<HandleDraw> cGUISel::handlesToDraw(cGUIObject& o) {
  std::vector<HandleDraw> out;
  if (!o.Selected || !o.ShowSepp) return out;
  HandleDraw a{0, o.HitObj ? kHandleWhite : kHandleDarkBlue, o.HitObj ? kHandleDarkBlue : kHandleWhite};
  HandleDraw b = a;
  const TObject row = o.GetTObject();
  // Types that cannot be moved get fixed colours in scheme a whether or not HitObj is set; for
  // these types SeppHitTest leaves out five of the eight handles.
  if (!row.OMove) {
    a.outline = kHandleDarkBlue;
    a.fill = kHandleWhite;
  }
  auto add = [&out](const HandleDraw& scheme, int32_t n) {
    HandleDraw d = scheme;
    d.handle = n;
    out.push_back(d);
  };
  // A line has handles only at its two ends, the same two that SeppHitTest tries.
  if (row.OPaintID == LIN_CONTROL) {
    add(a, p_ObenLinks);
    add(b, p_UntenRechts);
    return out;
  }
  for (int32_t n : {0, 3, 5, 1, 2}) add(a, n);
  for (int32_t n : {7, 4, 6}) add(b, n);
  return out;
}

bool cGUISel::HitTest(int32_t X, int32_t Y, cGUIObject& o) {
  if (o.GetTObject().OPaintID == LIN_CONTROL) return HitTestLine(X, Y, o);
  const int32_t cx1 = o.CutedX1(true), cy1 = o.CutedY1(true);
  if (cx1 <= X && X <= o.CutedX2(true) && cy1 <= Y && Y <= o.CutedY2(true)) {
    // The distance from the pointer back to the object's corner, so it is 0 or negative: left edge
    // 40 and X 55 give -15, and pointer plus HitX is the left edge again. On a miss the old values
    // stay.
    o.HitX = cx1 - X;
    o.HitY = cy1 - Y;
    return true;
  }
  return false;
}

// The angle is in radians. Both results are computed before x and y are overwritten, since each
// needs both old values.
void cGUISel::rotatePoint(double angle, int32_t& x, int32_t& y) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double nx = x * c - y * s;
  const double ny = x * s + y * c;
  x = roundHalfEven(nx);
  y = roundHalfEven(ny);
}

// Turns the line and the pointer together until the line is vertical, so that the distance test
// becomes a plain rectangle test with a margin of 8 pixels. A line from (0,0) to (30,40) has the
// angle atan(0.75), and its end lands on (0,50).
bool cGUISel::HitTestLine(int32_t X, int32_t Y, cGUIObject& o) {
  int32_t ax = o.X1(), ay = o.Y1(), bx = o.X2(), by = o.Y2();
  // The ends are put in order from left to right, keeping each x with its y, so dx cannot be
  // negative.
  if (bx < ax) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  int32_t px = X, py = Y;
  // A line that rises to the right is mirrored at the x axis, and the pointer with it. After that
  // dy is not negative either, and one rotation formula fits both slopes.
  if (by < ay) {
    ay = -ay;
    by = -by;
    py = -py;
  }
  double dx = bx - ax, dy = by - ay;
  // When both ends coincide, 0/0 would make the angle NaN and every comparison below false; the
  // tiny values prevent that.
  if (dx == 0) dx = 0.00001;
  if (dy == 0) dy = 0.00001;
  const double a = std::atan(dx / dy);
  rotatePoint(a, px, py);
  rotatePoint(a, ax, ay);
  rotatePoint(a, bx, by);
  if (ax - 8 < px && px < bx + 8 && ay - 8 < py && py < by + 8) {
    // Uses the pointer as it was passed in, not the mirrored and rotated copy.
    o.HitX = o.CutedX1(true) - X;
    o.HitY = o.CutedY1(true) - Y;
    return true;
  }
  return false;
}

// For an unselected object pointer is left as it was, while a miss on a selected one resets it to
// PointerDefault. ObjSepp changes only on a hit.
bool cGUISel::SeppHitTest(int32_t X, int32_t Y, cGUIObject& o, int32_t& pointer) {
  if (!o.Selected) return false;
  bool hit = false;
  // A quick rejection: the handles are tried only when the pointer is within 8 pixels of the
  // object.
  if (o.X1() - 8 <= X && X <= o.X2() + 8 && o.Y1() - 8 <= Y && Y <= o.Y2() + 8) {
    // Each hit overwrites the one before. Where handles of a small object overlap, the last one
    // tested wins, so the order of the calls below decides, with p_MitteRechts strongest.
    auto test = [&](int32_t n, int32_t kind) {
      HandleRect r = getHandleRect(o, n);
      if (r.left <= X && X <= r.right && r.top <= Y && Y <= r.bottom) {
        o.ObjSepp = static_cast<eSepp>(n);
        pointer = kind;
        hit = true;
      }
    };
    const TObject row = o.GetTObject();
    if (row.OPaintID == LIN_CONTROL) {
      test(p_ObenLinks, PointerSizeAll);
      test(p_UntenRechts, PointerSizeAll);
    } else {
      if (row.OMove) {
        test(p_ObenLinks, PointerSizeNWSE);
        test(p_ObenRechts, PointerSizeNESW);
        test(p_UntenLinks, PointerSizeNESW);
        test(p_MitteLinks, PointerSizeWE);
        test(p_ObenMitte, PointerSizeNS);
      }
      test(p_UntenRechts, PointerSizeNWSE);
      test(p_UntenMitte, PointerSizeNS);
      test(p_MitteRechts, PointerSizeWE);
    }
  }
  if (!hit) pointer = PointerDefault;
  return hit;
}

// ---------------------------------------------------------------- painting helpers

HandleRect lineCopyRect(int32_t x, int32_t y, int32_t width, int32_t height, double b) {
  // The last two values come from width and height, not from a right and bottom edge: x 10, y 10,
  // width 50, height 30 and b 2 give 11, 11, 49, 29.
  return {roundHalfEven(x + b / 2), roundHalfEven(y + b / 2), roundHalfEven(width - b / 2),
          roundHalfEven(height - b / 2)};
}

HandleRect shapeRect(int32_t sX1, int32_t sY1, int32_t sX2, int32_t sY2, double bw, std::string_view shape) {
  HandleRect r{roundHalfEven(sX1 + bw / 2), roundHalfEven(sY1 + bw / 2), roundHalfEven(sX2 - (bw - 1) / 2),
               roundHalfEven(sY2 - (bw - 1) / 2)};
  // Equal-sided shapes use the shorter side and are centred in the longer one: 100 by 60 loses 20
  // at the left and at the right. An odd surplus leaves a difference of one pixel.
  if (shape == "vbShapeSquare" || shape == "vbShapeCircle" || shape == "vbShapeRoundedSquare") {
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    const int32_t side = std::min(w, h);
    const int32_t ix = roundHalfEven((w - side) / 2.0), iy = roundHalfEven((h - side) / 2.0);
    r.left += ix;
    r.right -= ix;
    r.top += iy;
    r.bottom -= iy;
  }
  return r;
}

int32_t colorTextValue(std::string_view text) {
  std::string t = trim(text);
  if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
    // strtoul stops at the first character that is no hex digit, so a closing "&" does no harm.
    // "&H80000005" becomes -2147483643.
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoul(t.c_str() + 2, nullptr, 16)));
  }
  double v = leadingNumber(t);
  // The decimal form of the same 32 bits: 2147483653 also gives -2147483643, where roundHalfEven
  // would clamp it.
  if (v >= 2147483648.0 && v <= 4294967295.0) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return roundHalfEven(v);
}

void userControlColours(std::string_view backColor, int32_t& hatch, int32_t& text) {
  // Without a colour, a grey of 100 per channel is assumed. Red is the lowest byte, blue the
  // third.
  int32_t c = trim(backColor).empty() ? (100 | 100 << 8 | 100 << 16) : oleColorToRGB(colorTextValue(backColor));
  const double r = (c & 0xFF) + 1, g = ((c >> 8) & 0xFF) + 1, b = (c >> 16) & 0xFF;
  const bool dark = (r + g + b) / 3 < 127;
  const double f = dark ? 1.6 : 1 / 1.6;
  // The remainder keeps a brightened channel within its byte, so it cannot spill into the next
  // one. Pure red counts as dark: 256 * 1.6 rounds to 410 and becomes 155.
  auto part = [f](double v) { return roundHalfEven(v * f) % 255; };
  hatch = part(r) | part(g) << 8 | part(b) << 16;
  text = dark ? 0xFFFFFF : 0;
}

// ---------------------------------------------------------------- clipboard

int32_t getParamLong(pugi::xml_node element, std::string_view name) {
  // The first Param of that name decides. A missing one, an empty value or a text without a
  // leading number gives 0, while "12px" gives 12.
  for (pugi::xml_node p : element.children("Param")) {
    if (name != p.attribute("Name").value()) continue;
    std::string v = trim(p.attribute("Value").value());
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || end == v.c_str()) return 0;
    return roundHalfEven(d);
  }
  return 0;
}

// Changes only a Param that exists and adds no new one; false means there was none or the value
// could not be set.
bool setParamValue(pugi::xml_node element, std::string_view name, const std::string& value) {
  for (pugi::xml_node p : element.children("Param")) {
    if (name != p.attribute("Name").value()) continue;
    pugi::xml_attribute a = p.attribute("Value");
    if (!a) a = p.append_attribute("Value");
    return a.set_value(value.c_str());
  }
  return false;
}

// Moves the group to the container's corner with its inner distances kept: Left 40 and 100 become
// 0 and 60. The smallest Left and Top may come from different objects. Places are expected to be 0
// or more, because -1 means that no minimum is known yet.
void placePastedObjects(const std::vector<pugi::xml_node>& objects) {
  int32_t minLeft = -1, minTop = -1;
  for (pugi::xml_node o : objects) {
    const int32_t l = getParamLong(o, "Left"), t = getParamLong(o, "Top");
    if (minLeft == -1 || minLeft > l) minLeft = l;
    if (minTop == -1 || minTop > t) minTop = t;
  }
  minLeft = std::abs(minLeft);
  minTop = std::abs(minTop);
  for (pugi::xml_node o : objects) {
    setParamValue(o, "Left", std::to_string(getParamLong(o, "Left") - minLeft));
    setParamValue(o, "Top", std::to_string(getParamLong(o, "Top") - minTop));
  }
}

// ---------------------------------------------------------------- numbers and addresses

std::string formatPropertyNumber(double v) {
  if (!std::isfinite(v)) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);  // "%f" with the "C" numeric locale of the program
  std::string s = buffer;
  for (char& ch : s)
    if (ch == ',') ch = '.';
  while (!s.empty() && s.back() == '0') s.pop_back();
  // "%.4f" always writes a point, so stripping zeros stops there at the latest: 100 goes from
  // "100.0000" through "100." to "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative number such as -0.00001 rounds to "-0.0000" and would otherwise be shown with
  // a sign.
  if (s == "-0") s = "0";
  return s;
}

// Takes the longest leading number and ignores the rest: "1,5" gives 1.5, "1.2.3" gives 1.2, "1e3"
// gives 1 and "abc" gives 0. Code that must refuse such texts checks them first, as
// propertyRangeTakes does.
double readPropertyNumber(std::string_view text) {
  std::string t = trim(text);
  std::string number;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) number += t[i++];
  bool point = false;
  for (; i < t.size(); ++i) {
    char ch = t[i];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      number += ch;
    } else if ((ch == '.' || ch == ',') && !point) {
      point = true;
      number += '.';
    } else {
      break;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

// For a name without limits it returns false and leaves range untouched.
bool propertyRange(std::string_view name, PropertyRange& range) {
  // Places start at the container's edge (the designer floors them there); a size keeps at least a pixel.
  // An interval or a length below 0 means nothing to the program (a timer with one never fires).
  static constexpr struct {
    std::string_view name;
    PropertyRange range;
  } kRanges[] = {
      {"Left", {0, kMaxDesignCoordinate, true}},  {"Top", {0, kMaxDesignCoordinate, true}},
      {"Width", {1, kMaxDesignCoordinate, true}}, {"Height", {1, kMaxDesignCoordinate, true}},
      {"FontSize", {1, kMaxFontSize, false}},     {"MaxLength", {0, kMaxWholeProperty, true}},
      {"Interval", {0, kMaxWholeProperty, true}},
  };
  for (const auto& r : kRanges) {
    if (r.name != name) continue;
    range = r.range;
    return true;
  }
  return false;
}

bool propertyRangeTakes(const PropertyRange& range, std::string_view text) {
  const std::string t = trim(text);
  // An empty text is accepted whatever the range.
  if (t.empty()) return true;
  size_t i = 0;
  if (t[i] == '-' || t[i] == '+') ++i;
  size_t digits = 0;
  bool point = false;
  bool fraction = false;
  for (; i < t.size(); ++i) {
    const char ch = t[i];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      ++digits;
      // Only a digit other than 0 after the point makes a fraction, so a whole property takes
      // "12.0" but not "12.5".
      if (point && ch != '0') fraction = true;
    } else if ((ch == '.' || ch == ',') && !point) {
      point = true;
    } else {
      return false;  // "12px", "1e3", "abc": no number
    }
  }
  if (digits == 0 || (range.whole && fraction)) return false;
  const double value = readPropertyNumber(t);
  return value >= range.min && value <= range.max;
}

uint32_t maxSystemColour() { return 0x80000000u + platform::kSystemColorCount - 1; }

std::optional<double> readDesignedNumber(std::string_view text, bool forInteger) {
  const std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
    // A closing "&" is not counted as a digit: "&HFF&" has the two digits FF and gives 255, "&H&"
    // has none and is refused. More than 8 digits would not fit into 32 bits.
    const size_t end = t.back() == '&' ? t.size() - 1 : t.size();
    if (end <= 2 || end - 2 > 8 || t.find_first_not_of("0123456789abcdefABCDEF", 2) < end) return std::nullopt;
    return colorTextValue(t);
  }
  // The whole text is the number, and a finite one: "12px", "1e999" and "zzz" are none.
  const std::optional<double> read = readWholeNumberText(t);
  if (!read) return std::nullopt;
  const double number = *read;
  // For an Integer, 4294967295 becomes -1, the same bits read with a sign. Fractions and numbers
  // beyond 32 bits are still returned unchanged, so the caller has to check for them.
  if (forInteger && number >= 2147483648.0 && number <= 4294967295.0 && number == std::trunc(number))
    return static_cast<int32_t>(static_cast<uint32_t>(number));
  return number;
}

bool colourTextTakes(std::string_view text) {
  if (trim(text).empty()) return true;
  const std::optional<double> value = readDesignedNumber(text, true);
  if (!value || *value != std::trunc(*value)) return false;
  if (*value >= 0 && *value <= kMaxRgbColour) return true;
  // A system colour reads as the negative Integer of its 32 bits.
  const double first = -2147483648.0, last = first + (maxSystemColour() - 0x80000000u);
  return *value >= first && *value <= last;
}

}  // namespace zantro
