// The Visual Basic 6 text formats as the importer reads them: Windows-1252 with CR LF, Windows file
// names kept inside the project's folder, the lines of a project description and of a source file, and
// the values of a form description.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "vb6import/vb6import.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

// The results are compared as raw bytes. In the row for ö and ß the literal is split before the
// "e" because a hex escape takes every hex digit that follows it: "\xDFe" would be read as one
// number too big for a char.
TEST(VB6Text, windows1252BytesBecomeUtf8) {
  struct Case {
    std::string bytes, utf8;
  } cases[] = {
      {"plain", "plain"},
      {"\x80", "\xE2\x82\xAC"},             // euro sign
      {"Caf\xE9", "Caf\xC3\xA9"},           // é
      {"Gr\xF6\xDF" "e", "Gr\xC3\xB6\xC3\x9F" "e"},  // ö ß
      {"\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},    // curly quotes
      {"\x81", "\xC2\x81"},                 // undefined in the code page: kept as its control character
      {"\xEF\xBB\xBFUTF-8 \xC3\xA9", "UTF-8 \xC3\xA9"},  // a byte-order mark: already UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(decodeWindows1252(c.bytes), c.utf8) << c.bytes;
}

TEST(VB6Text, linesSplitAtCrLfAndLoneLineFeedsBecomeCrLf) {
  // CR LF counts as one break, and a lone LF also ends a line.
  EXPECT_EQ(splitVB6Lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // A break at the very end still opens one more line, so text ending in CR LF yields an empty
  // last element. Code that counts or rejoins lines must allow for it.
  EXPECT_EQ(splitVB6Lines("a\r\n"), (std::vector<std::string>{"a", ""}));
  // An existing CR LF passes through unchanged. Replacing each LF without looking at the character
  // before it would turn "b\r\n" into "b\r\r\n".
  EXPECT_EQ(withCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  // Saved with carriage returns alone (old Macintosh editors), too.
  EXPECT_EQ(splitVB6Lines("a\rb\r\nc\r"), (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(withCrLf("a\rb\r\nc\r"), "a\r\nb\r\nc\r\n");
}

// Builds a real folder tree for each test, because resolving a name depends on the spelling found
// on disk and on links. The project folder lies one level below the temporary folder, so there is
// room for a file that exists but is outside the project.
class VB6Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/zantro-vb6-paths-XXXXXX";
    top = mkdtemp(pattern);
    // The closing slash matters: the tests append bases such as "Forms/" and expected paths
    // directly to this string.
    root = top + "/proj/";
    fs::create_directories(root + "Forms");
    fs::create_directories(root + "Common");
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before a test looks for it.
    std::ofstream(root + "Forms/Main.frm") << "x";
    std::ofstream(root + "Common/Util.bas") << "x";
    // This file really exists, so a name leading to it has to be refused for its location and not
    // because nothing is there.
    std::ofstream(top + "/outside.bas") << "secret";
    fs::create_symlink(top + "/outside.bas", root + "Link.bas");
  }
  // remove_all deletes a symbolic link itself without following it. It runs after each test, even
  // one that an ASSERT ended early.
  void TearDown() override { fs::remove_all(top); }
  std::string top, root;
};

TEST_F(VB6Paths, namesResolveInsideTheProjectIgnoringLetterCase) {
  struct Case {
    std::string base, name, expected;
  } cases[] = {
      {"", "forms\\MAIN.FRM", "Forms/Main.frm"},
      {"", "\\Forms\\Main.frm", "Forms/Main.frm"},  // a leading backslash: the project folder itself
      {"Forms/", "..\\common\\util.BAS", "Common/Util.bas"},
      {"Forms/", "Main.frm", "Forms/Main.frm"},
      {"", "\"Forms\\Main.frm\"", "Forms/Main.frm"},
      {"", "New.bas", "New.bas"},  // missing files resolve; reading them fails later
  };
  for (const auto& c : cases) {
    std::string error;
    auto path = resolveVB6Path(root, root + c.base, c.name, &error);
    // ASSERT leaves the test at the first failure, since the next line dereferences the result and
    // an empty optional has no value to read.
    ASSERT_TRUE(path) << c.name << ": " << error;
    EXPECT_EQ(*path, root + c.expected) << c.name;
  }
}

// What counts is where the whole path ends up, not how it starts: "Forms\..\..\outside.bas" goes
// down one folder and up two, so it leaves the project. A drive letter is refused even without a
// backslash after it, and so are two leading backslashes, whereas a single one means the project
// folder.
TEST_F(VB6Paths, namesLeavingTheProjectOrAbsoluteAreRefusedWithTheirName) {
  struct Case {
    std::string base, name, says;
  } cases[] = {
      {"", "..\\outside.bas", "outside the project's folder"},
      {"", "..\\..\\outside.bas", "outside the project's folder"},
      {"Forms/", "..\\..\\outside.bas", "outside the project's folder"},
      {"", "Forms\\..\\..\\outside.bas", "outside the project's folder"},
      {"", "C:\\Windows\\win.ini", "absolute path"},
      {"", "c:outside.bas", "absolute path"},
      {"", "\\\\server\\share\\x.bas", "absolute path"},
      {"", "/etc/passwd", "absolute path"},
      {"", "Link.bas", "through a link"},
      {"", "", "has no name"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(resolveVB6Path(root, root + c.base, c.name, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The message must quote the name exactly as it was given, backslashes included. For the empty
    // name this looks for a bare pair of quotes.
    EXPECT_NE(error.find("\"" + c.name + "\""), std::string::npos) << error;
  }
}

// The move is stable and happens in place: U1 stays ahead of U2, and the other lines keep their
// order behind them. The key is matched without regard to letter case, so "usercontrol" moves too
// and keeps its spelling.
TEST(VB6Text, userControlLinesMoveFirstInTheirOrder) {
  std::vector<std::string> lines = {"Type=Exe",       "Form=A.frm", "UserControl=U1.ctl", "Module=M; M.bas",
                                    "usercontrol=U2.ctl", "Name=\"P\""};
  moveUserControlsFirst(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"UserControl=U1.ctl", "usercontrol=U2.ctl", "Type=Exe", "Form=A.frm",
                                             "Module=M; M.bas", "Name=\"P\""}));
}

TEST(VB6Text, settingsAreReadFromTheSecondLineAndStopAtABlock) {
  std::vector<std::string> lines = {"StartUp=\"First\"", "Type=Exe", "  startup = \"frmMain\" ", "Name=\"Proj\""};
  EXPECT_EQ(readVB6Setting(lines, 1, "StartUp"), "frmMain");
  EXPECT_EQ(readVB6Setting(lines, 1, "Name"), "Proj");
  EXPECT_EQ(readVB6Setting({"StartUp=\"Form1\"", "Type=Exe"}, 1, "StartUp"), "");  // the first line is not read
  // The search ends at a Begin line, so a property of a nested block is not mistaken for a setting
  // of the outer one. Not found is reported as an empty string.
  EXPECT_EQ(readVB6Setting({"x", "Begin VB.Menu m", "Caption = \"c\""}, 1, "Caption"), "");
  // Only the first equals sign separates key and value.
  EXPECT_EQ(readVB6Setting({"x", "Caption = \"a=b\""}, 1, "Caption"), "a=b");
}

// The generated source is compared as a whole, so its leading empty line, its indents and its CR
// LF breaks are all part of what is expected.
TEST(VB6Text, loaderModulesShowTheFormOrHandOverToSubMain) {
  EXPECT_EQ(makeVBLoaderSource("frmMain"),
            "\r\nPublic frmMain as New frmMain\r\n\r\nPublic Sub main(ByJava args() as String)\r\n"
            "   Dim myArgs() As String\r\n   myArgs = args\r\n   frmMain.SetDefaultClose()\r\n   frmMain.Show()\r\n"
            "End Sub\r\n");
  EXPECT_EQ(makeVBMainLoaderSource("Startup"),
            "\r\nPublic Sub main(ByJava args() as String)\r\n   Call Startup.Main()\r\nEnd Sub\r\n");
}

// The code starts with the line break that ends the header's last attribute line, hence the
// leading CR LF. An attribute line further down does not move that start. When joining, "a _" and
// "  + b" give three blanks, one from before the underscore and two from the indent; blanks after
// the underscore are dropped.
TEST(VB6Text, codeBeginsAfterTheLastAttributeLine) {
  struct Case {
    std::string text;
    std::optional<std::string> code;
  } cases[] = {
      // A module whose only attribute line is its first keeps everything after it.
      {"Attribute VB_Name = \"M\"\r\nSub A()\r\nEnd Sub\r\n", "\r\nSub A()\r\nEnd Sub\r\n"},
      {"VERSION 1.0 CLASS\r\nAttribute VB_Name = \"C\"\r\nAttribute VB_Exposed = False\r\nDim x\r\n", "\r\nDim x\r\n"},
      // Continued lines are joined; the blank before the underscore stays.
      {"Attribute VB_Name = \"M\"\r\nx = a _\r\n  + b\r\ny = c _ \r\n+ d\r\n", "\r\nx = a   + b\r\ny = c + d\r\n"},
      // Attributes of procedures are no statements: their lines stay, empty.
      {"Attribute VB_Name = \"C\"\r\nProperty Get V()\r\nAttribute V.VB_UserMemId = 0\r\nEnd Property\r\n",
       "\r\nProperty Get V()\r\n\r\nEnd Property\r\n"},
      {"Sub A()\r\nEnd Sub\r\n", std::nullopt},      // no attribute line
      {"Attribute VB_Name = \"M\"", std::nullopt},  // no line after it
  };
  for (const auto& c : cases) EXPECT_EQ(extractVB6Code(c.text), c.code) << c.text;
  // The blank inside the quoted name is removed, and the attribute need not be on the first line.
  EXPECT_EQ(readVB6Name({"VERSION 5.00", "Attribute VB_Name = \"frm Main\""}), "frmMain");
  EXPECT_EQ(readVB6Name({"attribute VB_Name = \"x\""}), "");  // letter case counts
}

// The name is replaced only as a whole word, in any letter case, with a dot after it and none
// before it. Strings and remarks stay as they are; a doubled quote does not end a string, so in
// the third row only the last Main.Tag changes.
TEST(VB6Text, aFormsOwnNameAsQualifierBecomesMe) {
  struct Case {
    std::string code, expected;
  } cases[] = {
      {"Main.Caption = \"x\"\r\n", "Me.Caption = \"x\"\r\n"},
      {"MAIN.lst.AddItem Main.Tag\r\n", "Me.lst.AddItem Me.Tag\r\n"},
      {"s = \"Main.Caption \"\"Main.x\"\"\" & Main.Tag\r\n", "s = \"Main.Caption \"\"Main.x\"\"\" & Me.Tag\r\n"},
      {"' Main.Caption\r\nMain.Show\r\n", "' Main.Caption\r\nMe.Show\r\n"},
      {"Rem Main.Caption\r\nx = Remain.Caption\r\n", "Rem Main.Caption\r\nx = Remain.Caption\r\n"},
      {"other.Main.Caption = MainForm.Caption\r\n", "other.Main.Caption = MainForm.Caption\r\n"},
      {"Unload Main\r\nSub Main()\r\n", "Unload Main\r\nSub Main()\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(qualifyOwnFormAsMe(c.code, "Main"), c.expected) << c.code;
}

TEST(VB6Text, numbersAndTwips) {
  // Hex values are read as signed 32-bit numbers: 0x8000000F is 2147483663, and subtracting
  // 4294967296 gives -2147483633.
  EXPECT_EQ(parseVB6Number("&H8000000F&"), -2147483633);
  EXPECT_EQ(parseVB6Number("&H000000FF&"), 255);
  EXPECT_EQ(parseVB6Number("&H00FF0000&"), 16711680);
  EXPECT_EQ(parseVB6Number("&HFF"), 255);
  EXPECT_EQ(parseVB6Number("&O17"), 15);
  EXPECT_EQ(parseVB6Number("-1"), -1);
  // Nine hex digits do not fit in 32 bits; the result is empty instead of being cut short.
  EXPECT_EQ(parseVB6Number("&H1FFFFFFFF&"), std::nullopt);
  EXPECT_EQ(parseVB6Number("&HXYZ"), std::nullopt);
  EXPECT_EQ(parseVB6Number("abc"), std::nullopt);
  // Pixels are twips divided by the scale: 1200 / 15 = 80. A fraction is kept to 15 significant
  // digits, not rounded to a whole pixel. Text that is no number gives no value, which differs
  // from "0".
  struct Case {
    std::string twips;
    int scale;
    std::optional<std::string> pixels;
  } cases[] = {{"1200", 15, "80"},  {"1000", 15, "66.6666666666667"}, {"120", 15, "8"}, {"4680", 15, "312"},
               {"-300", 15, "-20"}, {"37", 1, "37"}, {"600  'remark", 15, "40"}, {"wide", 15, std::nullopt},
               {"", 15, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips, c.scale), c.pixels) << c.twips;
}

// The flag decides whether 0 and -1 become False and True, so a caption containing "true" stays
// text. Hex is converted depending on the key: BackColor becomes decimal while Tag keeps "&H10".
TEST(VB6Text, valuesLoseQuotesRemarksAndHexAndOnlyBooleansBecomeTrueOrFalse) {
  struct Case {
    std::string key, value;
    bool boolean;
    std::string expected;
  } cases[] = {
      {"Caption", " \"Form1\" ", false, "Form1"},
      {"Caption", "\"This is true\"", false, "This is true"},  // a text is never taken for a Boolean
      {"Text", "\"It is FALSE\"", false, "It is FALSE"},
      {"Caption", "\"Say \"\"hi\"\"\"", false, "Say \"hi\""},
      {"Enabled", "0   'False", true, "False"},
      {"Visible", "-1  'True", true, "True"},
      {"AutoSize", "-1", true, "True"},
      {"AutoSize", "0", true, "False"},
      {"TabIndex", "3", false, "3"},
      {"ScaleMode", "3  'Pixel", false, "3"},
      {"BackColor", "&H8000000F&", false, "-2147483633"},
      {"ForeColor", "&H000000FF&", false, "255"},
      {"Tag", "&H10", false, "&H10"},  // only colours and icons are numbers
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convertVB6PlainValue(c.key, c.value, c.boolean), c.expected) << c.key << " = " << c.value;
  }
}

// A choice is found by the number it begins with, not by its place in the list: StartUpPositionX
// with 1 gives nothing, though the list has a second entry. StartUpPosition has its own mapping,
// where 1 and 2 share one result and 0 and 3 another. No match, or an empty list, gives an empty
// string.
TEST(VB6Text, valuesWithChoicesPickByNumber) {
  const std::string border = "0 - None|1 - Fixed Single";
  const std::string position = "Manual|CenterOwner|CenterScreen|WindowsDefault";
  struct Case {
    std::string name, value, choices;
    bool boolean;
    std::string expected;
  } cases[] = {
      {"BorderStyle", "1  'Fixed Single", border, false, "1 - Fixed Single"},
      {"BorderStyle", "0", border, false, "0 - None"},
      {"BorderStyle", "7", border, false, ""},
      {"BorderStyle", "x", border, false, ""},
      {"BorderStyle", "1", "", false, ""},
      {"StartUpPosition", "2  'CenterScreen", position, false, "CenterOwner"},
      {"StartUpPosition", "1", position, false, "CenterOwner"},
      {"StartUpPosition", "0", position, false, "Manual"},
      {"StartUpPosition", "3  'Windows Default", position, false, "Manual"},
      {"StartUpPositionX", "1", position, false, ""},
      {"Enabled", "-1 'True", "True|False", true, "True"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convertVB6ComboValue(c.name, c.value, c.choices, c.boolean), c.expected) << c.name << " " << c.value;
  }
}

// A reference is a quoted file name, a colon and a hex offset, with a leading dollar sign marking
// text. The offset stays a string of hex digits, so its leading zero survives and it may be longer
// than four digits.
TEST(VB6Text, sideFileReferences) {
  auto ref = parseFrxReference("\"Form1.frx\":0A2B");
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->file, "Form1.frx");
  EXPECT_EQ(ref->offset, "0A2B");
  EXPECT_FALSE(ref->text);
  ref = parseFrxReference("$\"Form1.frx\":10A2B");
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->text);
  EXPECT_EQ(ref->offset, "10A2B");
  // Without a colon and at least one hex digit after it, the value is no reference; a plain quoted
  // string must not be taken for one.
  EXPECT_FALSE(parseFrxReference("\"Form1\""));
  EXPECT_FALSE(parseFrxReference("\"Form1.frx\":zz"));
  EXPECT_FALSE(parseFrxReference("\"Form1.frx\":"));
}

}  // namespace
}  // namespace zantro
