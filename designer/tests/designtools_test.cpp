// The designer's display-free arithmetic as tables: raster snapping, handle rectangles and their hit
// areas, line hit tests, insets, placeholder colours, clipboard placement, number texts and the
// documentation address.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "designer/designtools.h"

namespace zantro {
namespace {

// Starts from a fresh DesignerSettings, so a field set by an earlier test cannot leak into the
// case. The values stay in the shared settings after the call, so each case has to call this
// before it measures.
void raster(int32_t x, int32_t y, int32_t start) {
  designerSettings() = DesignerSettings{};
  designerSettings().RasterX = x;
  designerSettings().RasterY = y;
  designerSettings().RasterStart = start;
}

// Step 8 from origin 7 puts lines at -1, 7, 15 and 23. To the right, 10 is 3 past a line and goes
// back to 7, while 11 is exactly half way and goes up to 15. Left of the origin the table is not
// symmetric: 1 lies 6 left of 7 and still snaps to 7, and only from a full step away, as with -2,
// is -1 reached. With snapping requested, the point functions give the line plus one, even for
// step 0, where 13 stays 13 but the point is 14.
TEST(Raster, snapsToTheNearestLineFromTheOriginWithHalvesUpAndTowardsTheOriginOnTheLeft) {
  struct Case {
    int32_t step, origin, x;
    bool snap;
    int32_t snapped, point;
  } cases[] = {
      {8, 7, 10, true, 7, 8},    {8, 7, 11, true, 15, 16},  {8, 7, 15, true, 15, 16},
      {8, 7, 1, true, 7, 8},     {8, 7, -2, true, -1, 0},   {8, 7, 20, true, 23, 24},
      {8, 7, 20, false, 20, 20}, {5, 7, 9, true, 7, 8},     {5, 7, 10, true, 12, 13},
      {0, 7, 13, true, 13, 14},
  };
  for (const Case& c : cases) {
    raster(c.step, c.step, c.origin);
    EXPECT_EQ(snapToRasterX(c.x, c.snap), c.snapped) << c.step << "/" << c.origin << " x=" << c.x;
    EXPECT_EQ(snapToRasterY(c.x, c.snap), c.snapped);
    EXPECT_EQ(snapPointX(c.x, c.snap), c.point) << c.x;
    EXPECT_EQ(snapPointY(c.x, c.snap), c.point);
  }
}

// A missing attribute and an unreadable one differ: no Start gives 7, but Y='abc' gives 0. The
// third case also shows that a missing Start takes the default instead of keeping the 3 read by
// the case before it. Fractions round half to even, so 12.5 becomes 12 and 13.5 becomes 14.
TEST(Raster, isReadFromTheSettingsWithDefaultsForMissingValuesAndZeroForNonNumbers) {
  struct Case {
    const char* xml;
    int32_t x, y, start;
  } cases[] = {
      {"<Zantro/>", 8, 8, 7},
      {"<Zantro><GUIDefault><Config><Raster X='10' Y='4' Start='3'/></Config></GUIDefault></Zantro>", 10, 4, 3},
      {"<Zantro><GUIDefault><Config><Raster X='0' Y='abc'/></Config></GUIDefault></Zantro>", 0, 0, 7},
      {"<Zantro><GUIDefault><Config><Raster X='12.5' Y='13.5' Start='5'/></Config></GUIDefault></Zantro>", 12, 14, 5},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml));
    loadRasterSettings(doc.child("Zantro"));
    EXPECT_EQ(designerSettings().RasterX, c.x) << c.xml;
    EXPECT_EQ(designerSettings().RasterY, c.y) << c.xml;
    EXPECT_EQ(designerSettings().RasterStart, c.start) << c.xml;
  }
  // The settings are shared by the whole test program, so the last case's 12, 14 and 5 are cleared
  // here.
  designerSettings() = DesignerSettings{};
}

// Handles are 7 wide and numbered row by row without a centre: 0 to 2 above, 3 and 4 at the sides,
// 5 to 7 below. The near ones end at x1 or y1, and the far ones start one past x2 or y2, so x2 =
// 60 gives 61 to 68. Rounding has to follow the addition of x1: 16.5 rounded first would give 16 +
// 21 = 37, not the expected 38.
TEST(Handles, rectanglesSitOutsideTheObjectWithMiddlesRoundedHalfToEven) {
  // Middle: (60 - 20 - 7) / 2 + 20 = 36.5 gives 36; (61 - 21 - 7) / 2 + 21 = 37.5 gives 38.
  struct Case {
    int32_t x1, y1, x2, y2, n;
    HandleRect r;
  } cases[] = {
      {20, 30, 60, 51, 0, {13, 23, 20, 30}}, {20, 30, 60, 51, 1, {36, 23, 43, 30}},
      {20, 30, 60, 51, 2, {61, 23, 68, 30}}, {20, 30, 60, 51, 3, {13, 37, 20, 44}},
      {20, 30, 60, 51, 4, {61, 37, 68, 44}}, {20, 30, 60, 51, 5, {13, 52, 20, 59}},
      {20, 30, 60, 51, 6, {36, 52, 43, 59}}, {20, 30, 60, 51, 7, {61, 52, 68, 59}},
      {21, 30, 61, 67, 1, {38, 23, 45, 30}}, {21, 30, 61, 67, 3, {14, 45, 21, 52}},
  };
  for (const Case& c : cases) EXPECT_EQ(cGUISel::getHandleRect(c.x1, c.y1, c.x2, c.y2, c.n), c.r) << c.n;
}

TEST(LinePainting, copyRectangleAndShapeInsetsRoundHalfToEven) {
  // Width 3 moves each coordinate inwards by 1.5 before rounding: 11.5 to 12, 21.5 to 22, 18.5 to
  // 18 and 3.5 to 4. The second y is smaller than the first and stays so, because the rectangle
  // keeps the line's direction.
  EXPECT_EQ(lineCopyRect(10, 20, 20, 5, 3), (HandleRect{12, 22, 18, 4}));
  // A circle in a wide rectangle: its diameter is the height, centred horizontally.
  EXPECT_EQ(shapeRect(0, 0, 101, 41, 1, "vbShapeCircle"), (HandleRect{30, 0, 71, 41}));
  // The tall counterpart: the side is the width 41, and (101 - 41) / 2 = 30 centres it vertically.
  EXPECT_EQ(shapeRect(0, 0, 41, 101, 1, "vbShapeSquare"), (HandleRect{0, 30, 41, 71}));
  EXPECT_EQ(shapeRect(0, 0, 101, 41, 1, "vbShapeRectangle"), (HandleRect{0, 0, 101, 41}));
  // With border width 3 the near edges move in by 2 and the far edges by 1, whereas width 1 above
  // leaves the rectangle unchanged.
  EXPECT_EQ(shapeRect(0, 0, 100, 40, 3, "vbShapeOval"), (HandleRect{2, 2, 99, 39}));
}

TEST(UserControlPlaceholder, hatchAndCaptionColoursFollowTheBackground) {
  struct Case {
    const char* back;
    int32_t hatch, text;
  } cases[] = {
      {"", 162 | 162 << 8 | 160 << 16, 0xFFFFFF},
      {"16777215", 160 | 160 << 8 | 159 << 16, 0},
      {"&HFFFFFF", 160 | 160 << 8 | 159 << 16, 0},
  };
  for (const Case& c : cases) {
    // Neither result can be -1, so an output the function failed to write would show up as a
    // mismatch.
    int32_t hatch = -1, text = -1;
    userControlColours(c.back, hatch, text);
    EXPECT_EQ(hatch, c.hatch) << c.back;
    EXPECT_EQ(text, c.text) << c.back;
  }
  // Values above the signed 32-bit maximum keep their bit pattern, so the hexadecimal form and its
  // negative decimal form give the same number. Text that is no number gives 0.
  EXPECT_EQ(colorTextValue("&H80000005"), static_cast<int32_t>(0x80000005u));
  EXPECT_EQ(colorTextValue("-2147483643"), static_cast<int32_t>(0x80000005u));
  EXPECT_EQ(colorTextValue("red"), 0);
}

// One reader for a designed number, the build's and the grid's: every form of a colour the file holds, and
// whether the grid takes it as a colour.
TEST(DesignedNumbers, everyFormOfAColourTheFileHoldsIsReadOnceAndNoColourIsRefused) {
  // With the Integer flag, values from 2^31 up wrap to negative: 2147483663 - 4294967296 =
  // -2147483633, the same as &H8000000F&. Four hex digits are not sign-extended, so &HFFFF is
  // 65535 and not -1. Being a number is not enough for a colour: 1.5, -1, &H1000000 (one above the
  // largest 24-bit value) and &H8000001F& are read but refused.
  const struct {
    const char* text;
    std::optional<double> forInteger;
    bool colour;
  } cases[] = {
      {"&H0000FFFF&", 65535, true},      {"&HFF&", 255, true},
      {"&HFFFF", 65535, true},            {"&hff00&", 65280, true},
      {"&H8000000F&", -2147483633, true}, {"2147483663", -2147483633, true},
      {"-2147483633", -2147483633, true}, {" 255 ", 255, true},
      {"+255", 255, true},                {"255.0", 255, true},
      {"1e2", 100, true},                 {"0", 0, true},
      {"&H00FFFFFF&", 16777215, true},    {"&H1000000", 16777216, false},
      {"&H8000001F&", -2147483617, false}, {"&HFFFFFFFF", -1, false},
      {"-1", -1, false},                  {"1.5", 1.5, false},
      {"yellow", std::nullopt, false},    {"12px", std::nullopt, false},
      {"&H", std::nullopt, false},        {"&H&", std::nullopt, false},
      {"&H123456789", std::nullopt, false}, {"&HFF00G&", std::nullopt, false},
      {"1e999", std::nullopt, false},     {"&HFF&&", std::nullopt, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readDesignedNumber(c.text, true), c.forInteger) << c.text;
    EXPECT_EQ(colourTextTakes(c.text), c.colour) << c.text;
  }
  // Not for an Integer, a decimal beyond its range keeps its value.
  EXPECT_EQ(readDesignedNumber("2147483663", false), 2147483663.0);
  // Empty text is the exception to the table's pattern: it holds no number, yet the grid accepts
  // it as a colour.
  EXPECT_EQ(readDesignedNumber("", true), std::nullopt);
  EXPECT_TRUE(colourTextTakes(""));
}

TEST(Clipboard, pastedGroupKeepsItsArrangementFromLeftAndTopZero) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      "<Clipboard><Object><Param Name='Left' Value='120'/><Param Name='Top' Value='80'/></Object>"
      "<Object><Param Name='Left' Value='200'/><Param Name='Top' Value='40'/></Object>"
      "<Object><Param Name='Top' Value='60.5'/></Object></Clipboard>"));
  // The vector holds pugixml handles, not copies of the elements, so changes made through the
  // copied handles below are visible in nodes and in doc.
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node o : doc.child("Clipboard").children("Object")) nodes.push_back(o);
  // The smallest Left (120) and the smallest Top (40) are found separately and subtracted from
  // both objects, even though they come from different ones. Thus 120/80 becomes 0/40 and 200/40
  // becomes 80/0.
  placePastedObjects({nodes[0], nodes[1]});
  EXPECT_EQ(getParamLong(nodes[0], "Left"), 0);
  EXPECT_EQ(getParamLong(nodes[0], "Top"), 40);
  EXPECT_EQ(getParamLong(nodes[1], "Left"), 80);
  EXPECT_EQ(getParamLong(nodes[1], "Top"), 0);
  // Without a Left the object counts as left 0, and its element gets no Left.
  EXPECT_EQ(getParamLong(nodes[2], "Top"), 60);
  // The group's minima are already 0 and 0 after the first paste, the missing Left counting as 0,
  // so nothing shifts.
  placePastedObjects(nodes);
  EXPECT_FALSE(nodes[2].find_child_by_attribute("Param", "Name", "Left"));
  EXPECT_EQ(getParamLong(nodes[2], "Top"), 60);
  // Setting a parameter the element does not have reports false.
  EXPECT_FALSE(setParamValue(nodes[2], "Left", "5"));
}

TEST(PropertyNumbers, areWrittenWithAPointAndReadWithEitherSeparator) {
  EXPECT_EQ(formatPropertyNumber(8.25), "8.25");
  EXPECT_EQ(formatPropertyNumber(12), "12");
  EXPECT_EQ(formatPropertyNumber(9.75), "9.75");
  EXPECT_DOUBLE_EQ(readPropertyNumber("8,25"), 8.25);
  EXPECT_DOUBLE_EQ(readPropertyNumber("8.25"), 8.25);
  // Leading blanks are skipped and reading stops at the first character that is not part of the
  // number, unlike readDesignedNumber, which refuses "12px" outright.
  EXPECT_DOUBLE_EQ(readPropertyNumber(" 10pt"), 10);
  EXPECT_DOUBLE_EQ(readPropertyNumber("x"), 0);
}

}  // namespace
}  // namespace zantro

namespace zantro {
namespace {

// The first object of the type that has the parameter decides, even when its Param lacks a Value:
// Tag in the first Command object ends the search, so "late" is not used. Caption is absent there,
// so the search goes on to the second object, where an empty Value still counts as found. The odd
// type name would break out of a quoted XPath string, so it matches only if compared as plain
// text. Type names are case-sensitive.
TEST(DesignerDefaults, namesWithQuotesAreComparedAsTextAndTheFirstParamInDocumentOrderDecides) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      "<Zantro><GUIDefault>"
      "<Object Type=\"Command\"><Param Name=\"BackColor\" Value=\"255\"/><Param Name=\"Tag\"/></Object>"
      "<Object Type=\"Command\"><Param Name=\"Caption\" Value=\"\"/><Param Name=\"BackColor\" Value=\"1\"/>"
      "<Param Name=\"Tag\" Value=\"late\"/></Object>"
      "<Object Type=\"Odd']/x|//*[@Type='\"><Param Name=\"It's\" Value=\"quoted\"/></Object>"
      "</GUIDefault></Zantro>"));
  designerSettings() = DesignerSettings{};
  // Settings is a handle into doc and does not keep it alive, so it is cleared before doc goes out
  // of scope.
  designerSettings().Settings = doc.child("Zantro");
  struct Case {
    const char *type, *name;
    bool found;
    const char* value;
  } cases[] = {
      {"Command", "BackColor", true, "255"},
      {"Command", "Caption", true, ""},
      {"Command", "Tag", false, "unchanged"},
      {"command", "BackColor", false, "unchanged"},
      {"Odd']/x|//*[@Type='", "It's", true, "quoted"},
      {"Command", "It's", false, "unchanged"},
  };
  for (const Case& c : cases) {
    // A failed lookup must leave the caller's string untouched, which this starting text reveals.
    std::string value = "unchanged";
    EXPECT_EQ(getPredefinedValue(c.type, c.name, value), c.found) << c.type << "." << c.name;
    EXPECT_EQ(value, c.value) << c.type << "." << c.name;
  }
  designerSettings() = DesignerSettings{};
}

}  // namespace
}  // namespace zantro
