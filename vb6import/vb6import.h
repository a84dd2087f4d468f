#pragma once
// Conversion of Visual Basic 6 projects (".vbp" with the form, module, class and user-control files it
// lists, and the ".frx" side files of the forms) into the current project: one source file per listed
// file with its code carried over, the form descriptions turned into designed objects, menus into code,
// list items into code, and pictures into project resources. The Visual Basic files are only read.
//
// Typical use: the program calls installVB6Import() once; jProject::loadProjectBySource then converts
// any ".vbp" it is given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/encoding.h"

namespace zantro {

class jProject;
class jSourceFile;

// A line of a source of the project that its build refuses, with the build's words for it.
struct RefusedSourceLine {
  jSourceFile* file = nullptr;
  int line = 0;  // 1-based
  std::string message;
};
// What builds the converted project to learn every line its build refuses (the compiler, which lies
// above the import, gives it); the project's sources are as they were afterwards. The `known` lines (their
// messages empty) are refused by what they hold, which the report names itself: they are taken out before
// the first build and not named again.
using RefusedLineFinder =
    std::function<std::vector<RefusedSourceLine>(jProject& project, const std::vector<RefusedSourceLine>& known)>;

// Makes jProject::loadProjectBySource convert ".vbp" files. The project keeps what the conversion read
// (the ".vbp", the files it lists, their side files) and why its program cannot be built (a listed file
// missing, outside the project's folder or not convertible, the start-up form not converted, a user
// control that contains itself): jProject::conversion. The project opens all the same; a build stops.
// With a finder, the import's report names every line the build of the converted project refuses, in
// the build's words; without, the lines of what real projects commonly hold that the build refuses.
void installVB6Import(RefusedLineFinder finder = {});

// ---- reading the Visual Basic files ----

// Windows-1252 bytes as UTF-8: decodeWindows1252 of foundation/encoding.h.
// The lines of a text split at CR LF; a lone line feed (files checked out with LF) or carriage return
// (files saved with the line ends of old Macintosh editors) also ends a line.
std::vector<std::string> splitVB6Lines(std::string_view text);
// Every line break of the text (CR LF, a lone LF or a lone CR) written as CR LF.
std::string withCrLf(std::string_view text);

// A Windows file name of a ".vbp" or ".frm" ("..\Forms\Main.frm", any letter case) resolved inside the
// folder tree whose root is `root` (ending in "/"), relative to the folder `base` inside it. Matching
// ignores letter case. Absolute names and names leaving the tree are refused: nullopt and `error` says
// why, naming the file.
std::optional<std::string> resolveVB6Path(const std::string& root, const std::string& base, std::string_view name,
                                          std::string* error);

// The user-control lines of a project description moved in front, both groups in their order.
void moveUserControlsFirst(std::vector<std::string>& lines);
// The value of the first line at or after `first` whose trimmed text begins with the key (letter case
// ignored), trimmed and without enclosing quotes; "" when a "Begin" line or the end comes first.
std::string readVB6Setting(const std::vector<std::string>& lines, size_t first, std::string_view key);
// The source text of the module that starts the program with the form.
std::string makeVBLoaderSource(const std::string& formName);
// The source text of the module that starts the program through the "Sub Main" of a module.
std::string makeVBMainLoaderSource(const std::string& moduleName);
// Where the code of a Visual Basic source file begins (after its last "Attribute VB_" line), with continued
// lines joined and attribute lines of procedures blanked; nullopt when the file has no such line.
std::optional<std::string> extractVB6Code(const std::string& text);
// A form's code with its own name as a qualifier ("frmMain.Caption", any letter case) written "Me.": the
// program's form is built, and its Load code run, before the loader's variable of that name holds it.
// Texts in quotes, remarks and members of other objects ("x.frmMain.") stay as they are.
std::string qualifyOwnFormAsMe(const std::string& code, const std::string& formName);
// The class or module name of the first "Attribute VB_Name" line; "" when there is none.
std::string readVB6Name(const std::vector<std::string>& lines);
// The lines of a converted source that hold what the import keeps as written and the build refuses
// (Declare, the generic Control type, OLE_COLOR, a String of fixed length, the file statements and
// functions, database objects, Date and Time as values, the App object, Unload, the Value of one of the
// form's `commandButtons` or of an element of their arrays, a member of one of `otherForms` named by the
// form's class, a Variant Property Set beside a Property Let, an array declared As New), each as
// "(line n): " and what it holds, with what to write instead.
std::vector<std::string> refusedVB6Lines(const std::string& source, const std::vector<std::string>& commandButtons,
                                         const std::vector<std::string>& otherForms = {});
// What a line refusedVB6Lines names says when the build refuses the line (of a name that the build takes
// for a variable of its own without Option Explicit, it says so instead).
inline constexpr std::string_view kBuildRefusesIt = " is kept as written, and the build refuses it: ";
// What to write instead of a line of classic Visual Basic that the build refuses (End, Err.Number, RGB,
// a form's Line or Print, ScaleWidth, MousePointer, Screen, Forms, Load, SaveSetting, PopupMenu, a Case
// with Is in a list, #If, a name in brackets …); "" when there is nothing to say beyond the build's words.
std::string refusalAdvice(const std::string& line);
// The line of the Visual Basic file (1-based) each line of the code extractVB6Code takes out of its text
// starts on: continued lines are one line of the code.
std::vector<int> vb6CodeLines(const std::string& text);

// ---- values of the form descriptions ----

// A number of the form files: decimal, or "&H" hexadecimal (a trailing "&" marks a 32-bit value, whose
// top bit is its sign). nullopt when the text is no number.
std::optional<int64_t> parseVB6Number(std::string_view text);
// A position or size in twips as pixels ("1200" → "80", "1000" → "66.6666666666667"); nullopt for a value
// that is no number. `twipsPerUnit` is 15 for twips and 1 when the container measures in pixels.
std::optional<std::string> twipsToPixels(std::string_view value, int twipsPerUnit = 15);
// A property value with its remark, quotes and number syntax taken off. Booleans become "True"/"False";
// colour and icon values in "&H" syntax become decimal numbers. Side-file values are not handled here.
std::string convertVB6PlainValue(std::string_view key, std::string_view value, bool booleanProperty);
// The value of a property with choices ("1 'Fixed Single" with "0 - None|1 - Fixed Single") as its
// choice; "" when none fits.
std::string convertVB6ComboValue(std::string_view propertyName, std::string_view value, std::string_view choices,
                                 bool booleanProperty);

// ---- the ".frx" side file ----

// One record of a side file at the offset. Every offset and length is checked against the file's size.
struct FrxRecord {
  bool found = false;
  std::vector<uint8_t> bytes;  // a text's bytes, or the image
};
// A text record ("$" values): a 32-bit length and the text.
FrxRecord readFrxText(const std::vector<uint8_t>& file, uint64_t offset);
// A picture record: a 32-bit length, two header words, the image.
FrxRecord readFrxPicture(const std::vector<uint8_t>& file, uint64_t offset);
// A list record: a 16-bit count, a 16-bit word with the longest item's length, then each item as a 16-bit
// length and its text (Windows-1252), decoded; an empty list is the count 0 alone. A list without the
// word (count, then the items) is read too when its items hold no control characters; none when the
// bytes fit neither.
std::optional<std::vector<std::string>> readFrxList(const std::vector<uint8_t>& file, uint64_t offset);
// The extension of an image by its first bytes: "jpg", "gif", "bmp", "ico" or "unknown".
std::string frxPictureExtension(const std::vector<uint8_t>& image);
// The resource key of a picture taken out of a side file: its name (side file's base name and offset)
// without dots, "r" and the extension capitalised ("Form10A2B", "jpg" → "Form10A2BrJpg"). Whatever the
// file is called, the key is a valid name: other characters become "_", a name that does not begin with
// a letter gets "Frx" in front, and a long name is cut.
std::string frxResourceKey(std::string_view name, std::string_view extension);

// The parts of a ".frm" value that name a side-file record ("Form1.frx":0A2B, $"Form1.frx":0A2B).
struct FrxReference {
  std::string file;    // the side file's name as the form gives it
  std::string offset;  // the hexadecimal digits
  bool text = false;   // "$": a text record
};
std::optional<FrxReference> parseFrxReference(std::string_view value);

}  // namespace zantro
