// The import of a Visual Basic 6 project: the project description, each listed source file, the form
// descriptions with their controls, fonts, menus and lists, and the pictures and texts of the side files.
#include "vb6import/vb6import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "compiler/context/keywords.h"
#include "designer/controltypes.h"
#include "designer/guimaster.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "foundation/temporaries.h"
#include "project/project.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

// The deepest nesting of blocks converted: Visual Basic's own forms nest a few levels; a deeper block
// (a damaged or hostile file) is skipped whole.
constexpr int kMaxVB6Nesting = 100;

// The largest Visual Basic file or side file read; a project's files are far smaller.
constexpr uint64_t kMaxVB6FileSize = 64ull * 1024 * 1024;

// The highest index of a menu array (Visual Basic's own limit): its menus are the elements of an array
// of the form that reaches at least as far.
constexpr long kMaxVB6MenuIndex = 32767;

// Visual Basic control classes and the designer classes they become; the form and the user control
// describe the container itself and make no object.
struct ControlClass {
  const char* vbClass;
  const char* designerClass;
};
constexpr ControlClass kControlClasses[] = {
    {"VB.CommandButton", "VB/CommandButton"},
    {"VB.PictureBox", "VB/PictureBox"},
    {"VB.Image", "VB/PictureBox"},
    {"VB.Timer", "VB/Timer"},
    {"VB.VScrollBar", "VB/ScrollBar"},
    {"VB.HScrollBar", "VB/ScrollBar"},
    {"VB.ListBox", "VB/ListBox"},
    {"VB.ComboBox", "VB/ComboBox"},
    {"VB.OptionButton", "VB/OptionButton"},
    {"VB.Frame", "VB/Frame"},
    {"VB.CheckBox", "VB/CheckBox"},
    {"VB.TextBox", "VB/TextBox"},
    {"VB.Label", "VB/Label"},
    {"MSComctlLib.TabStrip", "VB/TabStrip"},
    {"MSComDlg.CommonDialog", "VB/CommonDialog"},
    {"VB.Shape", "VB/Shape"},
    {"MSComctlLib.ProgressBar", "VB/ProgressBar"},
    {"MSComctlLib.TreeView", "VB/TreeView"},
    {"MSComctlLib.Slider", "VB/Slider"},
    {"MSWinsockLib.Winsock", "VB/Winsock"},
    {"MSFlexGridLib.MSFlexGrid", "VB/ZTGrid"},
    {"VSFlex7DAOCtl.VSFlexGrid", "VB/ZTGrid"},
};

// What a form description leaves out because Visual Basic's default holds: without a preview control the
// designer knows no default of these and would store False.
constexpr std::pair<const char*, const char*> kVB6Defaults[] = {{"Enabled", "True"}, {"Resizable", "True"}};

const char* designerClassOf(std::string_view vbClass) {
  for (const auto& c : kControlClasses) {
    if (vbClass == c.vbClass) return c.designerClass;
  }
  return nullptr;
}

// The kinds of source files a project description lists, in the order each line is tested.
enum class VB6Kind { Form, Class, UserControl, Module };
struct KindLine {
  const char* key;
  VB6Kind kind;
};
constexpr KindLine kKindLines[] = {
    {"Form", VB6Kind::Form}, {"Class", VB6Kind::Class}, {"UserControl", VB6Kind::UserControl}, {"Module", VB6Kind::Module}};
// Listed parts that have no counterpart here: named in the report.
constexpr const char* kUnsupportedLines[] = {"PropertyPage", "UserDocument", "Designer", "ResFile32"};

// A word the language keeps for itself (a module named Global) names no class: the file takes the word
// behind the prefix Visual Basic's naming custom gives its kind.
std::string usableClassName(const std::string& name, VB6Kind kind) {
  const VBKeywords code = keywordCode(name);
  if (reservedName(code == BK_UNDEFINED ? -1 : code, name) == ReservedName::None) return name;
  switch (kind) {
    case VB6Kind::Form: return "frm" + name;
    case VB6Kind::Class: return "cls" + name;
    case VB6Kind::UserControl: return "ctl" + name;
    case VB6Kind::Module: return "mod" + name;
  }
  return name;
}

bool beginsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// A text as a string literal of the language.
std::string literalText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += "\"\"";
    else if (c == '\r' || c == '\n') out += ' ';
    else out += c;
  }
  return out + "\"";
}

// The pictures of an unsaved project are needed until the program ends (saving copies them into the
// project's resource folder); then their folders go.
void removeAtExit(const std::string& folder) {
  static std::vector<std::string>* folders = [] {
    auto* list = new std::vector<std::string>();
    std::atexit([] {
      for (const std::string& f : *folders) {
        std::error_code ignored;
        fs::remove_all(f, ignored);
      }
    });
    return list;
  }();
  folders->push_back(folder);
}

// Whether the code declares a procedure "Sub Main" (public, private or plain). The loader module calls it
// from outside: a private one is made public (Visual Basic starts it whatever its scope).
bool declaresSubMain(std::string& code) {
  size_t start = 0;
  while (start <= code.size()) {
    size_t end = code.find("\r\n", start);
    if (end == std::string::npos) end = code.size();
    const std::string line = code.substr(start, end - start);
    std::vector<std::string> w = words(toLower(line));
    size_t at = (!w.empty() && (w[0] == "public" || w[0] == "private")) ? 1 : 0;
    if (w.size() > at + 1 && w[at] == "sub" && (w[at + 1] == "main" || w[at + 1].rfind("main(", 0) == 0)) {
      if (w[0] == "private") {
        const size_t word = start + line.find_first_not_of(" \t");
        code.replace(word, 7, "Public");
      }
      return true;
    }
    start = end + 2;
  }
  return false;
}

std::vector<std::string>& filesReadByImport() {
  static std::vector<std::string> files;
  return files;
}

// Reads a regular file of at most kMaxVB6FileSize bytes; false with the reason otherwise.
bool readVB6File(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
  filesReadByImport().push_back(path);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = "The file \"" + path + "\" cannot be read: " + std::strerror(errno) + ".";
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = "\"" + path + "\" is not a regular file.";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxVB6FileSize) {
    ::close(fd);
    *error = "The file \"" + path + "\" is larger than " + std::to_string(kMaxVB6FileSize >> 20) + " MiB.";
    return false;
  }
  bytes.assign(static_cast<size_t>(st.st_size), 0);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return true;
}

// The line of the Visual Basic file each line of a converted source came from: the source holds the code
// it was given (whose lines came from `codeLines`) in its order, with lines the import wrote around and
// between them (0).
std::vector<int> alignedLines(const std::string& source, const std::string& given, const std::vector<int>& codeLines) {
  const std::vector<std::string> out = splitVB6Lines(source);
  const std::vector<std::string> in = splitVB6Lines(given);
  std::vector<int> lines(out.size(), 0);
  size_t j = 0;
  for (size_t i = 0; i < out.size() && j < in.size(); ++i) {
    if (out[i] != in[j]) continue;
    lines[i] = j < codeLines.size() ? codeLines[j] : 0;
    ++j;
  }
  return lines;
}

RefusedLineFinder& refusedLineFinder() {
  static RefusedLineFinder finder;
  return finder;
}

struct FormRun;
int interiorScale(const FormRun& run, cGUIObject* container);
bool hasNestedBegin(const std::vector<std::string>& lines, size_t first);

// The state of one form description's conversion.
struct FormRun {
  jSourceFile* file = nullptr;
  std::unique_ptr<cGUIMaster> master;
  std::vector<std::string> lines;
  std::string folder;      // the form file's folder, where its side file lies
  std::string menuText;
  int16_t menuDepth = 0;
  std::vector<std::string> menuItems;  // menu names that get a click case
  // The elements of menu arrays, each with its Index: a click on one raises its array's Click with it.
  std::vector<std::pair<std::string, long>> menuElements;
  // The form's variables of its menus, in their order: the name, its class, and for a menu array its
  // highest index (-1 for a single menu).
  struct MenuField {
    std::string name;
    std::string type;
    long highest = -1;
  };
  std::vector<MenuField> menuFields;
  std::vector<std::pair<cGUIObject*, std::vector<std::string>>> lists;
  std::map<cGUIObject*, int> scale;  // twips per unit of the positions inside each container
  // The font each object was given, also where its own class keeps no font (the form): its controls
  // take it over, as Visual Basic gives new controls their container's font.
  std::map<cGUIObject*, std::map<std::string, std::string>> fonts;
};

class VB6Converter {
 public:
  VB6Converter(jProject& project, std::string vbpPath) : project_(project), vbpPath_(std::move(vbpPath)) {}
  bool run();

 private:
  bool convertFile(const std::string& entry, VB6Kind kind);
  void convertForm(FormRun& run, VB6Kind kind);
  size_t convertBlock(FormRun& run, size_t first, cGUIObject* container, int positionScale, std::string& menuParent,
                      bool topLevel, int nesting = 0);
  size_t skipBlock(const FormRun& run, size_t first);
  void setProperty(FormRun& run, cGUIObject* object, std::string key, std::string value, int positionScale);
  void readFont(FormRun& run, cGUIObject* object, size_t& i);
  static void inheritFont(FormRun& run, cGUIObject* container, cGUIObject* made);
  void menuStatement(FormRun& run, size_t i, const std::string& name, std::string& childParent);
  std::string blockSetting(const FormRun& run, size_t first, std::string_view key) const;
  std::string extractFrxResource(const FormRun& run, const FrxReference& ref);
  const std::vector<uint8_t>* sideFile(const FormRun& run, const std::string& name, std::string* path);
  std::string pictureFolder();
  void wrapSource(FormRun& run, VB6Kind kind);
  static std::vector<std::string> commandButtonsOf(const FormRun& run);
  void noteRefusedLines();
  void note(const std::string& text) {
    if (noted_.insert(text).second) notConverted_.push_back(text);
  }
  // What leaves a program that cannot run: the project still opens, but a build stops.
  void fail(const std::string& text) {
    note(text);
    failures_.push_back(text);
  }
  static std::string objectCaption(cGUIObject* object);
  static void applyVB6Defaults(cGUIObject* object);

  jProject& project_;
  std::string vbpPath_;
  std::string root_;         // the project's folder, ending in "/"
  std::string projectName_;  // the ".vbp" name, the prefix of the project's own controls
  std::vector<std::string> notConverted_;
  std::unordered_set<std::string> noted_;
  std::vector<std::string> failures_;
  std::set<std::string> convertedPaths_;  // each file is converted once, however often it is listed
  std::vector<std::string> convertedForms_;
  // Each converted file with the command buttons of its form, read for the lines the build refuses once
  // every file is converted (a module names forms listed after it), the Visual Basic file it came from
  // and the line of that file each of its lines came from (0 for a line the import wrote).
  struct Converted {
    jSourceFile* file;
    std::vector<std::string> commandButtons;
    std::string from;
    std::vector<int> lines;
  };
  std::vector<Converted> converted_;
  std::string mainModule_;  // the first converted module with a "Sub Main"
  std::string startUpForm_;  // the form the loader holds in a variable of its name, "" for none
  std::string pictureFolder_;
  std::map<std::string, std::vector<uint8_t>> sideFiles_;
  std::map<std::string, std::string> pictureOrigins_;  // resource key → side file and offset
  std::string currentFile_;
};

bool VB6Converter::run() {
  filesReadByImport().clear();
  ProjectServices& services = projectServices();
  std::vector<uint8_t> bytes;
  std::string error;
  if (!readVB6File(vbpPath_, bytes, &error)) {
    showMessage("The Visual Basic 6 project was not converted. " + error, MB_ICONCRITICAL, "Zantro");
    return false;
  }
  std::vector<std::string> lines =
      splitVB6Lines(decodeWindows1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  moveUserControlsFirst(lines);
  root_ = getParentPath(vbpPath_);
  if (root_.empty()) root_ = "./";
  if (root_.back() != '/') root_ += '/';

  std::string startUp = readVB6Setting(lines, 1, "StartUp");
  // Visual Basic writes "(None)" for a project that starts nothing of its own (a control or library).
  if (startUp == "(None)") startUp.clear();
  projectName_ = readVB6Setting(lines, 1, "Name");
  if (!projectName_.empty()) project_.setName(projectName_);

  size_t listed = 0;
  try {
    for (const std::string& raw : lines) {
      std::string line = trim(raw);
      for (const KindLine& k : kKindLines) {
        if (!beginsNoCase(line, k.key)) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        ++listed;
        convertFile(trim(line.substr(eq + 1)), k.kind);
      }
      for (const char* key : kUnsupportedLines) {
        if (beginsNoCase(line, key) && line.find('=') != std::string::npos) {
          note(line + ": this kind of file has no counterpart and was not converted");
        }
      }
    }
  } catch (const std::exception& e) {
    showMessage("The Visual Basic 6 project \"" + vbpPath_ + "\" was not converted: " +
                    (currentFile_.empty() ? std::string() : "\"" + currentFile_ + "\": ") + e.what(),
                MB_ICONCRITICAL, "Zantro");
    return false;
  }

  // A file that lists nothing to convert (an empty file, one of another kind) yields no program: the
  // project opens empty, but a build stops and says why instead of writing a program of no code.
  if (listed == 0) {
    if (bytes.empty()) {
      fail("the file is empty; a Visual Basic 6 project file lists its forms, modules, classes and user controls");
    } else if (std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end()) {
      fail("it holds NUL bytes (UTF-16 text, or no text at all) where a Visual Basic 6 project file is ANSI "
           "text, and lists no form, module, class or user control");
    } else {
      fail("it lists no form, module, class or user control (lines such as \"Form=Form1.frm\" or "
           "\"Module=Module1; Module1.bas\"), so there is nothing to build");
    }
  }
  // A start-up form gets a loader that shows it. "Sub Main" names the module procedure that starts the
  // program: the loader only hands over to it (the program's entry takes the command line's arguments,
  // which Main does not). Anything else starts nothing.
  if (equalsNoCase(startUp, "Sub Main")) {
    if (!mainModule_.empty()) project_.createModule(makeVBMainLoaderSource(mainModule_), "VBLoader", true);
    else fail("the start-up object is Sub Main, but no converted module has one; the program cannot start");
  } else if (!startUp.empty()) {
    auto form = std::find_if(convertedForms_.begin(), convertedForms_.end(),
                             [&](const std::string& f) { return equalsNoCase(f, startUp); });
    if (form != convertedForms_.end()) {
      project_.createModule(makeVBLoaderSource(*form), "VBLoader", true);
      startUpForm_ = *form;
    } else {
      fail("the start-up form \"" + startUp + "\" was not converted; the program cannot start");
    }
  }
  noteRefusedLines();
  project_.setConversion({vbpPath_, filesReadByImport(), failures_});
  if (!notConverted_.empty()) {
    std::string report = "Visual Basic 6 import of \"" + vbpPath_ + "\": what was not converted, and the lines "
                         "kept as written that the build refuses:";
    for (const std::string& item : notConverted_) report += "\r\n- " + item;
    // The report outlives its box: it is written beside the project it came from (a build from the command
    // line has it in its log).
    std::string where;
    if (!session().bBuildMode) {
      const std::string path = root_ + getFileBaseName(vbpPath_) + ".import.txt";
      std::string error;
      where = writeFileText(path, report + "\r\n", &error)
                  ? "\r\n\r\nThis report is also in \"" + path + "\"."
                  : "\r\n\r\nThis report could not be written to \"" + path + "\": " + error;
    }
    showMessage(report + where, MB_ICONEXCLAMATION, "Zantro");
  }
  services.window->setEmptyText("");
  return true;
}

bool VB6Converter::convertFile(const std::string& entry, VB6Kind kind) {
  size_t semi = entry.rfind(';');
  std::string name = trim(semi == std::string::npos ? entry : entry.substr(semi + 1));
  std::string error;
  auto path = resolveVB6Path(root_, root_, name, &error);
  // A listed file the conversion cannot reach leaves a program without its code: it opens, but a build
  // stops and names the file.
  if (!path) {
    fail(error);
    return false;
  }
  // A file listed again (by mistake, or under another kind) is the same file: converted once.
  if (!convertedPaths_.insert(*path).second) return false;
  currentFile_ = *path;
  projectServices().window->setEmptyText("Convert from VB6: " + *path);
  std::vector<uint8_t> bytes;
  if (!readVB6File(*path, bytes, &error)) {
    fail(error);
    return false;
  }
  std::string text =
      withCrLf(decodeWindows1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  auto code = extractVB6Code(text);
  // A listed file that is there but cannot be converted leaves the program without its code, as a
  // missing one does: the project opens, but a build stops and names the file.
  if (!code && std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end()) {
    fail("\"" + name + "\" holds NUL bytes (UTF-16 text, or no text at all) where a Visual Basic 6 file is "
         "ANSI text, and was not converted");
    return false;
  }
  if (!code) {
    fail("\"" + name + "\" has no \"Attribute VB_\" line followed by a line break and was not converted");
    return false;
  }
  FormRun run;
  run.lines = splitVB6Lines(text);
  std::string className = readVB6Name(run.lines);
  if (className.empty()) {
    fail("\"" + name + "\" has no \"Attribute VB_Name\" and was not converted");
    return false;
  }
  if (std::string usable = usableClassName(className, kind); usable != className) {
    note("\"" + name + "\": \"" + className + "\" is a word of the language and names no module, form or class; it "
         "became \"" + usable + "\"");
    className = usable;
  }
  const bool startsProgram = kind == VB6Kind::Module && mainModule_.empty() && declaresSubMain(*code);
  if (kind == VB6Kind::Form) *code = qualifyOwnFormAsMe(*code, className);
  std::shared_ptr<jSourceFile> file;
  switch (kind) {
    case VB6Kind::Form: file = project_.createForm(*code, className, true); break;
    case VB6Kind::Class: file = project_.createClass(*code, className, true); break;
    case VB6Kind::UserControl: file = project_.createComponent(*code, className, true); break;
    case VB6Kind::Module: file = project_.createModule(*code, className, true); break;
  }
  if (!file) {
    fail("\"" + name + "\": the name \"" + className + "\" cannot be given to a source file");
    return false;
  }
  if (!equalsNoCase(file->Name(), className)) {
    note("\"" + name + "\": \"" + className + "\" was taken and became \"" + file->Name() + "\"");
  }
  if (startsProgram) mainModule_ = file->Name();
  if (kind == VB6Kind::Form || kind == VB6Kind::UserControl) {
    run.file = file.get();
    run.folder = getParentPath(*path);
    if (run.folder.empty() || run.folder.back() != '/') run.folder += '/';
    convertForm(run, kind);
    // The designer may already hold the form as it was before its controls were converted into it, and
    // the code view its code before the list filler and the menus were added.
    projectServices().designer->resetForm(file.get());
    projectServices().editor->refreshSourceFileText(file.get());
    if (kind == VB6Kind::Form) convertedForms_.push_back(file->Name());
  }
  converted_.push_back({file.get(), commandButtonsOf(run), name, alignedLines(file->Source, *code, vb6CodeLines(text))});
  file->setInternalChanged(true);
  currentFile_.clear();
  return true;
}

std::vector<std::string> VB6Converter::commandButtonsOf(const FormRun& run) {
  std::vector<std::string> commandButtons;
  for (const std::string& line : run.lines) {
    std::vector<std::string> w = words(line);
    if (w.size() > 2 && w[0] == "Begin" && w[1] == "VB.CommandButton") commandButtons.push_back(w[2]);
  }
  return commandButtons;
}

// What the code holds that the build will refuse is named now, so that a user learns it before the build:
// what real projects commonly hold, with what to write instead, and every other line the build refuses,
// in the build's words (and what to write where there is a way). Each is named by the converted file and
// its line, which the build names, and by the Visual Basic file and its line.
void VB6Converter::noteRefusedLines() {
  struct Refused {
    size_t file;  // in converted_
    int line;
    std::string text;
  };
  std::vector<Refused> refused;
  std::set<std::pair<jSourceFile*, int>> named;
  // The lines named here that the build refuses: the finder takes them out before its first build, which
  // saves it a build of the project for each (a Declare is refused where the project is declared).
  std::vector<RefusedSourceLine> known;
  for (size_t i = 0; i < converted_.size(); ++i) {
    const Converted& c = converted_[i];
    std::vector<std::string> otherForms;
    // The start-up form named by its class is the loader's variable of that name, which the build takes.
    for (const std::string& form : convertedForms_) {
      if (!equalsNoCase(form, c.file->Name()) && !equalsNoCase(form, startUpForm_)) otherForms.push_back(form);
    }
    for (const std::string& found : refusedVB6Lines(c.file->Source, c.commandButtons, otherForms)) {
      // "(line n): what"
      const int line = std::atoi(found.c_str() + 6);
      const size_t text = found.find("): ");
      if (line <= 0 || text == std::string::npos) continue;
      refused.push_back({i, line, found.substr(text + 3)});
      // (A name the build takes for a variable of its own is no refusal: its line stays for the build.)
      if (named.emplace(c.file, line).second && found.find(kBuildRefusesIt) != std::string::npos) {
        known.push_back({c.file, line, {}});
      }
    }
  }
  if (refusedLineFinder()) {
    for (const RefusedSourceLine& r : refusedLineFinder()(project_, known)) {
      if (named.count({r.file, r.line})) continue;
      auto c = std::find_if(converted_.begin(), converted_.end(), [&](const Converted& x) { return x.file == r.file; });
      if (c == converted_.end()) {
        // A file the import wrote itself (the loader): named by its own line.
        note(r.file->Name() + " (line " + std::to_string(r.line) + "): the build refuses it: " + r.message);
        continue;
      }
      const std::vector<std::string> lines = splitVB6Lines(r.file->Source);
      const std::string text = r.line >= 1 && static_cast<size_t>(r.line) <= lines.size() ? lines[r.line - 1] : "";
      const std::string advice = refusalAdvice(text);
      refused.push_back({static_cast<size_t>(c - converted_.begin()), r.line,
                         "the build refuses it: " + r.message + (advice.empty() ? "" : " What to write: " + advice + ".")});
      named.emplace(r.file, r.line);
    }
  }
  std::stable_sort(refused.begin(), refused.end(), [](const Refused& a, const Refused& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  for (const Refused& r : refused) {
    const Converted& c = converted_[r.file];
    const int from = r.line >= 1 && static_cast<size_t>(r.line) <= c.lines.size() ? c.lines[r.line - 1] : 0;
    note(c.file->Name() + " (line " + std::to_string(r.line) +
         (from > 0 ? ", " + c.from + " line " + std::to_string(from) : std::string()) + "): " + r.text);
  }
}

void VB6Converter::convertForm(FormRun& run, VB6Kind kind) {
  run.master = std::make_unique<cGUIMaster>();
  run.master->setSourceFile(run.file);
  run.master->refreshXML();
  cGUIObject* form = run.master->getObjByID(1);
  if (!form) {
    note(run.file->Name() + ": the form could not be designed");
    return;
  }
  std::string menuParent;
  applyVB6Defaults(form);
  run.scale[form] = 15;
  run.master->holdControlArrayChecks(true);
  convertBlock(run, 0, form, 15, menuParent, true);
  run.master->holdControlArrayChecks(false);
  run.master->validateControlArray();
  wrapSource(run, kind);
}

void VB6Converter::applyVB6Defaults(cGUIObject* object) {
  jPropHandler* bag = object->getProperties();
  if (!bag) return;
  for (const auto& [name, value] : kVB6Defaults) {
    if (bag->isProperty(name)) bag->setValue(name, value);
  }
}

std::string VB6Converter::objectCaption(cGUIObject* object) {
  return object->Name() + (object->hasIndex() ? "(" + object->Index() + ")" : "");
}

size_t VB6Converter::skipBlock(const FormRun& run, size_t first) {
  int open = 1;
  for (size_t i = first; i < run.lines.size(); ++i) {
    const std::string t = trim(run.lines[i]);
    if (t == "End" && --open == 0) return i;
    if (t.rfind("Begin ", 0) == 0) ++open;
  }
  return run.lines.empty() ? 0 : run.lines.size() - 1;
}

size_t VB6Converter::convertBlock(FormRun& run, size_t first, cGUIObject* container, int positionScale,
                                  std::string& menuParent, bool topLevel, int nesting) {
  const std::vector<std::string>& lines = run.lines;
  cGUIObject* current = container;
  const std::string parentOnEntry = menuParent;
  for (size_t i = first; i < lines.size(); ++i) {
    const std::string t = trim(lines[i]);
    if (t == "End") {
      menuParent = parentOnEntry;
      if (run.menuDepth > 0) --run.menuDepth;
      return i;
    }
    if (t.rfind("Begin ", 0) == 0 && nesting >= kMaxVB6Nesting) {
      note(run.file->Name() + ": blocks nested deeper than " + std::to_string(kMaxVB6Nesting) +
           " levels were not converted");
      i = skipBlock(run, i + 1);
      continue;
    }
    if (t.rfind("Begin ", 0) == 0) {
      std::vector<std::string> w = words(t);
      const std::string vbClass = w.size() > 1 ? w[1] : "";
      const std::string name = w.size() > 2 ? w[2] : "";
      std::string childParent = menuParent;
      cGUIObject* made = nullptr;
      bool isContainerItself = false;
      if (!name.empty()) {
        size_t dot = vbClass.find('.');
        if (vbClass == "VB.UserControl" || vbClass == "VB.Form") {
          made = current;
          isContainerItself = true;
        } else if (vbClass == "VB.Menu") {
          menuStatement(run, i, name, childParent);
        } else if (const char* designer = designerClassOf(vbClass)) {
          // Visual Basic writes no size for a component invisible at run time (a Timer, a CommonDialog): it
          // gets the box its icon shows in.
          const int32_t type = findTypeIndexByJavaID(designer);
          const float side = type >= 0 && getTypeByIndex(type).OPaintID == INV_CONTROL ? 32 : 9;
          made = run.master->CreateObj(designer, container, 1, 1, 1 + side, 1 + side, name);
          // The scroll bar's Orientation is a number: 1 stands upright, empty or 0 lies (an HScrollBar).
          if (made && vbClass == "VB.VScrollBar") {
            if (jPropHandler* bag = made->getProperties(); bag && bag->isProperty("Orientation"))
              bag->setValue("Orientation", "1");
          }
        } else if (dot != std::string::npos && !projectName_.empty() &&
                   equalsNoCase(vbClass.substr(0, dot), projectName_) &&
                   project_.getSourceFile(vbClass.substr(dot + 1)) &&
                   project_.getSourceFile(vbClass.substr(dot + 1))->Typ() == GUIClassFileComponent) {
          jSourceFile* control = project_.getSourceFile(vbClass.substr(dot + 1));
          if (control == run.file) {
            // Each instance would make another inside itself, until the program's stack runs out.
            fail(run.file->Name() + ": the user control contains itself (" + name + "); the program cannot start");
            i = skipBlock(run, i + 1);
            continue;
          }
          // The project's controls join the designer's types once the project has loaded; the form
          // needs this one now.
          if (findTypeIndexByJavaID(control->Name()) < 0) appendObjectType(control->Name(), control->Name());
          made = run.master->CreateObj(control->Name(), container, 1, 1, 10, 10, name);
        }
        if (!made && vbClass != "VB.Menu") {
          note(run.file->Name() + ": " + name + " of class " + vbClass + (topLevel ? " (the form itself)" : "") +
               " has no counterpart; its properties were not converted");
        }
      }
      if (made && !isContainerItself) {
        applyVB6Defaults(made);
        if (container) inheritFont(run, container, made);
        projectServices().window->setEmptyText("Convert (" + std::to_string(i) + ") from VB6: " + run.file->Name() +
                                               "." + objectCaption(made));
        if (made->GetTObject().OJavaID == "VB/Label") {
          if (jPropHandler* bag = made->getProperties(); bag && bag->isProperty("BackStyle"))
            bag->setValue("BackStyle", "vbSolid");
        }
      }
      // A control's position counts in the units of its container's inside: twips, unless a form or
      // picture box chose pixels; a frame measures its inside as its own container does.
      const int childScale = isContainerItself ? positionScale : interiorScale(run, container);
      if (made && !isContainerItself) {
        run.scale[made] = made->GetTObject().OJavaID == "VB/PictureBox" ? 15 : childScale;
      }
      size_t r = convertBlock(run, i + 1, made, childScale, childParent, false, nesting + 1);
      if (!isContainerItself) current = made;
      i = r;
      // The form's description ends with its block; what follows is code, not design.
      if (topLevel) break;
      continue;
    }
    if (!current) continue;
    if (toLower(t).find("beginproperty font") != std::string::npos) {
      readFont(run, current, i);
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    setProperty(run, current, trim(t.substr(0, eq)), t.substr(eq + 1), positionScale);
  }
  return lines.empty() ? 0 : lines.size() - 1;
}

void VB6Converter::setProperty(FormRun& run, cGUIObject* object, std::string key, std::string value,
                               int positionScale) {
  const bool window = object->GetTObject().OBaseObject;
  if (window && key == "ClientHeight") key = "Height";
  if (window && key == "ClientWidth") key = "Width";
  if (key == "ScaleMode") {
    auto n = parseVB6Number(value.substr(0, value.find('\'')));
    if (n && *n == 3) run.scale[object] = 1;
    if (n && *n == 1) run.scale[object] = 15;
  }
  auto ref = parseFrxReference(value);
  const std::string javaId = object->GetTObject().OJavaID;
  if (ref && equalsNoCase(key, "List") && (javaId == "VB/ListBox" || javaId == "VB/ComboBox")) {
    std::string path;
    const std::vector<uint8_t>* frx = sideFile(run, ref->file, &path);
    auto items = frx ? readFrxList(*frx, std::strtoull(ref->offset.c_str(), nullptr, 16)) : std::nullopt;
    if (items) run.lists.emplace_back(object, *items);
    else note(run.file->Name() + "." + objectCaption(object) + ": the list in \"" + ref->file + "\" was not read");
    return;
  }
  if (ref && equalsNoCase(key, "ItemData")) {
    note(run.file->Name() + "." + objectCaption(object) + ": ItemData has no counterpart");
    return;
  }
  jPropHandler* bag = object->getProperties();
  if (window && equalsNoCase(key, "Picture") && bag && !bag->isProperty(key)) {
    // The window's own background picture has nothing to go to: the report says what the form lost.
    note(run.file->Name() + ": the form's own Picture (" + trim(value) + ") has no counterpart and was left out");
    return;
  }
  if (!bag || !bag->isProperty(key)) return;
  jPropItem* item = bag->ValueObj(key);
  if (!item) return;
  projectServices().window->setEmptyText("Convert " + run.file->Name() + "." + objectCaption(object) + "." + key);
  if (!item->Combo.empty()) {
    std::string choice = convertVB6ComboValue(item->Name(), value, item->Combo, item->bBoolValue);
    if (!choice.empty()) bag->setValue(key, choice);
    return;
  }
  if (ref) {
    bag->setValue(key, extractFrxResource(run, *ref));
    return;
  }
  if (key == "Top" || key == "Left" || key == "Height" || key == "Width") {
    // The window's own size is given in twips whatever its scale.
    auto pixels = twipsToPixels(value, window ? 15 : positionScale);
    if (pixels) bag->setValue(key, *pixels);
    else note(run.file->Name() + "." + objectCaption(object) + "." + key + ": \"" + trim(value) + "\" is no number");
    return;
  }
  bag->setValue(key, convertVB6PlainValue(key, value, item->bBoolValue));
}

void VB6Converter::readFont(FormRun& run, cGUIObject* object, size_t& i) {
  jPropHandler* bag = object->getProperties();
  for (++i; i < run.lines.size(); ++i) {
    const std::string& line = run.lines[i];
    if (toLower(line).find("endproperty") != std::string::npos) return;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq < 1) continue;
    std::string key = trim(line.substr(0, eq));
    std::string value;
    for (char c : line.substr(std::min(eq + 2, line.size()))) {
      if (c != '"') value += c;
    }
    value = trim(value);
    if (key == "Name") key = "FontName";
    else if (key == "Size") key = "FontSize";
    else if (key == "Italic") key = "FontItalic";
    else if (key == "Weight") {
      key = "FontBold";
      auto weight = parseVB6Number(value.substr(0, value.find('\'')));
      value = weight && *weight > 500 ? "True" : "False";
    } else {
      continue;
    }
    const bool boolean = key == "FontBold" || key == "FontItalic";
    const std::string converted = convertVB6PlainValue(key, value, boolean);
    run.fonts[object][key] = converted;
    if (bag && bag->isProperty(key)) bag->setValue(key, converted);
  }
}

void VB6Converter::inheritFont(FormRun& run, cGUIObject* container, cGUIObject* made) {
  jPropHandler* from = container->getProperties();
  jPropHandler* to = made->getProperties();
  const auto& given = run.fonts[container];
  for (const char* font : {"FontName", "FontSize", "FontBold", "FontItalic"}) {
    std::string value;
    if (from && from->isProperty(font)) value = from->Value(font);
    else if (auto it = given.find(font); it != given.end()) value = it->second;
    else continue;
    run.fonts[made][font] = value;
    if (to && to->isProperty(font)) to->setValue(font, value);
  }
}

std::string VB6Converter::blockSetting(const FormRun& run, size_t first, std::string_view key) const {
  // Only the block's own lines: a menu without the setting must not take its next sibling's.
  for (size_t i = first; i < run.lines.size(); ++i) {
    std::string t = trim(run.lines[i]);
    if (t == "End" || beginsNoCase(t, "begin")) return {};
    size_t eq = t.find('=');
    if (eq == std::string::npos || !equalsNoCase(trim(t.substr(0, eq)), key)) continue;
    return convertVB6PlainValue(key, t.substr(eq + 1), false);
  }
  return {};
}

int interiorScale(const FormRun& run, cGUIObject* container) {
  auto it = run.scale.find(container);
  return it == run.scale.end() ? 15 : it->second;
}

bool hasNestedBegin(const std::vector<std::string>& lines, size_t first) {
  for (size_t i = first; i < lines.size(); ++i) {
    std::string t = toLower(trim(lines[i]));
    if (t.rfind("end", 0) == 0) return false;
    if (t.rfind("begin", 0) == 0) return true;
  }
  return false;
}

void VB6Converter::menuStatement(FormRun& run, size_t i, const std::string& name, std::string& childParent) {
  const std::string caption = blockSetting(run, i + 1, "Caption");
  const std::string index = blockSetting(run, i + 1, "Index");
  const std::string shortcut = blockSetting(run, i + 1, "Shortcut");
  // Visual Basic writes Enabled and Visible only when they are off (hidden menus are the pop-up menus),
  // and Checked only when it is on.
  const bool enabled = convertVB6PlainValue("Enabled", blockSetting(run, i + 1, "Enabled"), true) != "False";
  const bool visible = convertVB6PlainValue("Visible", blockSetting(run, i + 1, "Visible"), true) != "False";
  const bool checked = convertVB6PlainValue("Checked", blockSetting(run, i + 1, "Checked"), true) == "True";
  const bool group = hasNestedBegin(run.lines, i + 1);
  const bool separator = !group && caption == "-";
  // Each menu is a variable of the form, so that the form's code reaches it by its name as in Visual Basic
  // (mnuSave.Enabled = False); the members of a menu array are the elements of an array of that name.
  char* end = nullptr;
  const long element = index.empty() ? -1 : std::strtol(index.c_str(), &end, 10);
  const bool inArray = element >= 0 && end && *end == '\0' && element <= kMaxVB6MenuIndex;
  const std::string variable = inArray ? name + "(" + std::to_string(element) + ")" : name;
  // An element of a menu array is told from its siblings by its Index, which its id carries.
  const std::string id = inArray ? variable : name;
  if (!separator) {
    auto field = std::find_if(run.menuFields.begin(), run.menuFields.end(),
                              [&](const FormRun::MenuField& f) { return equalsNoCase(f.name, name); });
    if (field == run.menuFields.end()) {
      run.menuFields.push_back({name, group ? "VBMenuGroup" : "VBMenuItem", inArray ? element : -1});
    } else if (inArray) {
      field->highest = std::max(field->highest, element);
    }
  }
  const std::string indent(3 * (run.menuDepth + 1), ' ');
  const std::string parent = childParent.empty() ? "Nothing" : childParent;
  std::string& m = run.menuText;
  if (group) {
    m += indent + "Set " + variable + " = Me.MenuBar.createMenuGroup(" + parent + ", " + literalText(name) + ", " +
         literalText(caption) + ")\r\n";
    childParent = variable;
  } else if (!separator) {
    m += indent + "Set " + variable + " = Me.MenuBar.createMenu(" + parent + ", " + literalText(id) + ", " +
         literalText(caption) + (enabled ? ", True)\r\n" : ", False)\r\n");
    if (!shortcut.empty()) m += indent + "Call " + variable + ".SetShortcut(" + literalText(shortcut) + ")\r\n";
    if (checked) m += indent + variable + ".Checked = True\r\n";
    if (index.empty()) run.menuItems.push_back(name);
    else if (inArray) run.menuElements.emplace_back(name, element);
  } else {
    m += indent + "Call Me.MenuBar.AddSeperator(" + parent + ")\r\n";
  }
  if (!visible && !separator) m += indent + variable + ".Visible = False\r\n";
  ++run.menuDepth;
}

void VB6Converter::wrapSource(FormRun& run, VB6Kind kind) {
  jSourceFile& file = *run.file;
  const std::string word = kind == VB6Kind::Form ? "Form" : "Usercontrol";
  if (!run.lists.empty()) {
    std::string fill = "\r\n\r\nPrivate Sub FillVBLists() ' Convert VB6-List to Zantro-List\r\n";
    for (const auto& [object, items] : run.lists) {
      for (const std::string& item : items) fill += "   " + objectCaption(object) + ".AddItem " + literalText(item) + "\r\n";
    }
    fill += "End Sub\r\n";
    // The lists are filled when the window has loaded, before its own Load code runs.
    const std::string load = toLower(word + "_Load");
    std::vector<std::string> lines = splitVB6Lines(file.Source);
    bool called = false;
    std::string source;
    for (size_t i = 0; i < lines.size(); ++i) {
      source += lines[i];
      if (i + 1 < lines.size()) source += "\r\n";
      std::vector<std::string> w = words(toLower(lines[i]));
      size_t sub = (w.size() > 1 && (w[0] == "private" || w[0] == "public")) ? 1 : 0;
      if (!called && w.size() > sub + 1 && w[sub] == "sub" && w[sub + 1].rfind(load, 0) == 0) {
        source += "   Call FillVBLists()\r\n";
        called = true;
      }
    }
    if (!called) source += "\r\n\r\nPrivate Sub " + word + "_Load()\r\n   Call FillVBLists()\r\nEnd Sub";
    file.Source = source + fill;
  }
  if (run.menuText.empty()) return;
  std::string cases;
  const std::string lowSource = toLower(file.Source);
  for (const std::string& item : run.menuItems) {
    if (lowSource.find("sub " + toLower(item) + "_click(") == std::string::npos) continue;
    cases += "      Case " + literalText(item) + ": Call " + item + "_Click()\r\n";
  }
  // A menu array's Click takes the Index of the element clicked, as Visual Basic gives it.
  for (const auto& [item, element] : run.menuElements) {
    if (lowSource.find("sub " + toLower(item) + "_click(") == std::string::npos) continue;
    const std::string index = std::to_string(element);
    cases += "      Case " + literalText(item + "(" + index + ")") + ": Call " + item + "_Click(" + index + ")\r\n";
  }
  // The menus' variables come first: the line that makes the menus fills them as the form is made.
  std::string fields;
  for (const FormRun::MenuField& f : run.menuFields) {
    fields += "Public " + f.name + (f.highest >= 0 ? "(0 To " + std::to_string(f.highest) + ")" : "") + " As " +
              f.type + "\r\n";
  }
  file.Source = fields + "Dim bVBMenu As Boolean = CreateVBMenu() ' Convert VB6-Menu to Zantro-Menu\r\n\r\n" +
                file.Source +
                "\r\n\r\nPrivate Function CreateVBMenu() As Boolean\r\n" + run.menuText + "\r\nEnd Function\r\n\r\n" +
                "Public Sub " + word + "_MenuClick(MenuItem As IMenuItem)\r\n" +
                "   Select Case MenuItem.ControlID\r\n" + "      Case \"Sample\": 'Call Sample_Click()\r\n" + cases +
                "   End Select\r\nEnd Sub\r\n";
}

const std::vector<uint8_t>* VB6Converter::sideFile(const FormRun& run, const std::string& name, std::string* path) {
  std::string error;
  auto resolved = resolveVB6Path(root_, run.folder, name, &error);
  if (resolved && !fileExists(*resolved)) {
    // Older projects name the side file from the project's folder.
    std::string fromRoot;
    if (auto other = resolveVB6Path(root_, root_, name, &fromRoot); other && fileExists(*other)) resolved = other;
  }
  if (!resolved) {
    note(run.file->Name() + ": " + error);
    return nullptr;
  }
  *path = *resolved;
  auto it = sideFiles_.find(*resolved);
  if (it != sideFiles_.end()) return &it->second;
  std::vector<uint8_t> bytes;
  if (!readVB6File(*resolved, bytes, &error)) {
    note(run.file->Name() + ": " + error);
    return nullptr;
  }
  return &sideFiles_.emplace(*resolved, std::move(bytes)).first->second;
}

std::string VB6Converter::pictureFolder() {
  std::string folder = project_.resourceFolder();
  if (!folder.empty()) return folder;
  if (pictureFolder_.empty()) {
    // A folder of our own (mode 0700, a name nobody can foresee): nothing planted in the shared temporary
    // folder can redirect the pictures written into it.
    std::string pattern = (fs::temp_directory_path() / "zantro-vb6-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no private folder for the pictures");
    pictureFolder_ = pattern + "/";
    removeAtExit(pictureFolder_);
    // A conversion that is told to stop (Ctrl+C during a build) takes the folder along too.
    noteOwnFolder(pictureFolder_);
    project_.addOwnResourceFolder(pictureFolder_);
  }
  return pictureFolder_;
}

std::string VB6Converter::extractFrxResource(const FormRun& run, const FrxReference& ref) {
  std::string path;
  const std::vector<uint8_t>* frx = sideFile(run, ref.file, &path);
  if (!frx) return {};
  const uint64_t offset = std::strtoull(ref.offset.c_str(), nullptr, 16);
  if (ref.text) {
    FrxRecord record = readFrxText(*frx, offset);
    if (!record.found) return {};
    return withCrLf(decodeWindows1252(std::string_view(reinterpret_cast<const char*>(record.bytes.data()),
                                                       record.bytes.size())));
  }
  FrxRecord record = readFrxPicture(*frx, offset);
  if (!record.found) return {};
  const std::string extension = frxPictureExtension(record.bytes);
  // The same record met again (a control array, a second reference) is the same resource; a record of
  // another side file of the same name (forms in two folders) gets a number.
  const std::string origin = path + ":" + ref.offset;
  std::string name = getFileBaseName(path) + ref.offset;
  std::string key = frxResourceKey(name, extension);
  for (int n = 2; project_.getResourceFileByKey(key); ++n) {
    if (pictureOrigins_[key] == origin) return key;
    name = getFileBaseName(path) + ref.offset + "_" + std::to_string(n);
    key = frxResourceKey(name, extension);
  }
  pictureOrigins_[key] = origin;
  const std::string target = pictureFolder() + name + "." + extension;
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    note(run.file->Name() + ": the picture \"" + target + "\" was not written: " + std::strerror(errno));
    return {};
  }
  size_t done = 0;
  while (done < record.bytes.size()) {
    ssize_t n = ::write(fd, record.bytes.data() + done, record.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != record.bytes.size()) {
    note(run.file->Name() + ": the picture \"" + target + "\" was not written");
    return {};
  }
  jResource* resource = project_.addResourceFileByPath(target, key);
  return project_.addResourceFile(resource);
}

bool importVB6Project(jProject& project, const std::string& path) { return VB6Converter(project, path).run(); }

}  // namespace

void installVB6Import(RefusedLineFinder finder) {
  refusedLineFinder() = std::move(finder);
  setVB6ProjectConverter(&importVB6Project);
}



}  // namespace zantro
