// Lines of converted code that the import keeps as written and the build then refuses: what real Visual
// Basic 6 projects commonly hold and the language does not take, found by the words of each statement.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/strings.h"
#include "vb6import/vb6import.h"

namespace zantro {
namespace {

// A statement's words: names (dots and a closing "$" kept, "Me.cmdGo.Value" is one word), "#", "(", ")",
// "=" and "*";
// texts in quotes and remarks are left out. `lower` holds the same words in lower case.
struct Statement {
  std::vector<std::string> words;
  std::vector<std::string> lower;
  size_t size() const { return words.size(); }
  bool is(size_t i, std::string_view word) const { return i < lower.size() && lower[i] == word; }
};

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The statements of one line (split at ":" outside quotes), up to its remark.
std::vector<Statement> statementsOf(std::string_view line) {
  std::vector<Statement> out(1);
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') {
      for (++i; i < line.size(); ++i) {
        if (line[i] != '"') continue;
        if (i + 1 < line.size() && line[i + 1] == '"') ++i;
        else break;
      }
      ++i;
    } else if (c == '\'') {
      break;
    } else if (c == ':') {
      out.emplace_back();
      ++i;
    } else if (c == '#' || c == '(' || c == ')' || c == '=' || c == '*') {
      out.back().words.emplace_back(1, c);
      ++i;
    } else if (isNameChar(c)) {
      size_t start = i;
      while (i < line.size() && isNameChar(line[i])) ++i;
      // The "$" of a text function belongs to its name (Date$, Input$).
      if (i < line.size() && line[i] == '$') ++i;
      out.back().words.emplace_back(line.substr(start, i - start));
    } else {
      ++i;
    }
  }
  for (Statement& s : out) {
    for (const std::string& w : s.words) s.lower.push_back(toLower(w));
  }
  if (!out.empty() && out.front().is(0, "rem")) out.clear();
  return out;
}

bool isAttribute(const Statement& s, size_t i) {
  return s.is(i, "public") || s.is(i, "private") || s.is(i, "global") || s.is(i, "friend");
}

// The statements that work on files by their number ("Print #1, ...").
constexpr std::string_view kFileStatements[] = {"print", "write", "input", "get", "put", "close",
                                                "seek",  "lock",  "unlock", "width"};

std::string fileStatement(const Statement& s) {
  if (s.is(0, "open") && (s.is(1, "#") || std::find(s.lower.begin(), s.lower.end(), "for") != s.lower.end())) {
    return s.words[0];
  }
  if (s.is(0, "line") && s.is(1, "input") && s.is(2, "#")) return s.words[0] + " " + s.words[1] + " #";
  if (s.is(0, "close") && s.size() == 1) return s.words[0];
  for (std::string_view word : kFileStatements) {
    if (!s.is(0, word) || !s.is(1, "#")) continue;
    // Get, Put and Close are named as the language's own refusal names them.
    return s.words[0] + (word == "get" || word == "put" || word == "close" ? "" : " #");
  }
  return {};
}

bool isDatabaseType(const std::string& lower) {
  // (Database is the language's own class of the Data control.)
  return lower == "recordset" || lower.rfind("adodb.", 0) == 0 || lower.rfind("dao.", 0) == 0;
}

// A property procedure's header: its kind ("let", "set", "get"), name, and whether the value it takes
// (its last parameter) is a Variant, written so or without a type.
struct PropertyHeader {
  std::string kind;
  std::string name;
  bool variantValue = false;
};

bool propertyHeader(const Statement& s, PropertyHeader& header) {
  size_t i = isAttribute(s, 0) ? 1 : 0;
  if (s.is(i, "static")) ++i;
  if (!s.is(i, "property") || i + 2 >= s.size()) return false;
  header.kind = s.lower[i + 1];
  header.name = s.lower[i + 2];
  size_t close = s.size();
  for (size_t k = i + 3; k < s.size(); ++k) {
    if (s.is(k, ")")) close = k;
  }
  if (close == s.size()) return true;
  size_t lastAs = 0;
  for (size_t k = close; k > i + 3; --k) {
    if (s.is(k - 1, "(") || s.lower[k - 1] == ",") break;
    if (s.is(k - 1, "as")) {
      lastAs = k - 1;
      break;
    }
  }
  header.variantValue = lastAs == 0 || s.is(lastAs + 1, "variant");
  return true;
}

std::string atLine(size_t line) { return "(line " + std::to_string(line) + "): "; }

// The functions of files by their number, which the language does not have.
constexpr std::string_view kFileFunctions[] = {"freefile", "eof", "lof", "loc", "input", "input$"};

// The words before a name that declare it rather than use its value.
constexpr std::string_view kDeclaringWords[] = {"as",  "sub",    "function", "get",     "let",   "set", "property",
                                               "dim", "static", "private",  "public",  "const", "global", "friend",
                                               "type", "enum",  "redim",    "preserve", "byval", "byref",  "optional"};

bool declares(const Statement& s, size_t i) {
  if (i == 0) return s.is(1, "as");
  for (std::string_view w : kDeclaringWords) {
    if (s.is(i - 1, w)) return true;
  }
  return s.is(i + 1, "as");
}

// The index of the ")" that closes the "(" at `open`; the statement's size when there is none.
size_t closing(const Statement& s, size_t open) {
  int depth = 0;
  for (size_t k = open; k < s.size(); ++k) {
    if (s.is(k, "(")) ++depth;
    if (s.is(k, ")") && --depth == 0) return k;
  }
  return s.size();
}

// Whether the word names the object itself or through Me ("cmdGo", "Me.cmdGo", "frmMain.cmdGo").
bool namesObject(const std::string& lowerWord, const std::string& lowerName) {
  return lowerWord == lowerName || (lowerWord.size() > lowerName.size() &&
                                    lowerWord.compare(lowerWord.size() - lowerName.size() - 1, lowerName.size() + 1,
                                                      "." + lowerName) == 0);
}

// Whether a word of the statement is, or ends in, one of the names ("Me.Line", "Line", "frm.Line").
bool namesMember(const Statement& s, std::initializer_list<std::string_view> members) {
  for (const std::string& w : s.lower) {
    if (w.rfind("debug.", 0) == 0) continue;  // Debug.Print writes to the Debug pane, as ever
    for (std::string_view m : members) {
      if (w == m || (w.size() > m.size() && w.compare(w.size() - m.size() - 1, m.size() + 1, "." + std::string(m)) == 0))
        return true;
    }
  }
  return false;
}

bool hasWord(const Statement& s, std::initializer_list<std::string_view> words) {
  for (const std::string& w : s.lower) {
    for (std::string_view word : words) {
      if (w == word) return true;
    }
  }
  return false;
}

bool hasPrefix(const Statement& s, std::string_view prefix) {
  for (const std::string& w : s.lower) {
    if (w.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::string refusalAdvice(const std::string& line) {
  const std::string trimmed = trim(line);
  if (!trimmed.empty() && trimmed[0] == '#') {
    return "conditional compilation is classic Visual Basic's: keep the lines meant for this system and take "
           "out the #If, #ElseIf, #Else and #End If lines";
  }
  for (const Statement& s : statementsOf(line)) {
    if (s.size() == 0) continue;
    if (s.size() == 1 && s.is(0, "end")) return "end the program with System.exit(0), close a form with Me.Unload";
    if (s.is(0, "close")) return "use Java's java.io and java.nio.file through Import";
    if (hasPrefix(s, "err.")) {
      return "Err is the error caught: its text is Err.getMessage(); its number, after Import VBA.VBRuntimeError "
             "and with Dim e As VBRuntimeError, If IsClass(Err, VBRuntimeError) Then Set e = Err: n = "
             "e.getNumber(); raise one with Throw New VBRuntimeError(n, \"text\")";
    }
    if (hasWord(s, {"rgb"})) {
      return "write the colour as a number, &H00BBGGRR& (blue, green, red), or compute it: r + 256 * g + 65536 "
             "* b";
    }
    if (namesMember(s, {"line", "circle", "pset", "print", "cls", "point"}) && !s.is(1, "#") &&
        !(s.is(0, "line") && s.is(1, "input"))) {
      return "a window has no drawing statements: show a text in a Label, draw a line, a box or a circle with a "
             "Shape control";
    }
    if (namesMember(s, {"scalewidth", "scaleheight", "scalemode", "scaleleft", "scaletop"})) {
      return "the window measures in pixels: its size is Me.Width and Me.Height";
    }
    if (hasPrefix(s, "screen.")) {
      return "the screen's size is Toolkit.getDefaultToolkit().getScreenSize() (Import java.awt.Toolkit); the "
             "mouse pointer is each window's (Me.setCursor)";
    }
    if (namesMember(s, {"mousepointer"})) {
      return "set the pointer with Java's Cursor: Me.setCursor(Cursor.getPredefinedCursor(3)) for the hourglass, "
             "0 for the arrow (Import java.awt.Cursor)";
    }
    if (hasWord(s, {"forms"}) || hasPrefix(s, "forms.")) {
      return "the program keeps its forms itself, in a variable of each (Dim f As New Form2) or in an array";
    }
    if (s.is(0, "load")) return "a form is made with New and shown with Show (Dim f As New Form2: f.Show)";
    if (hasWord(s, {"savesetting", "getsetting", "deletesetting", "getallsettings"})) {
      return "keep settings with Java's Preferences (Import java.util.prefs.Preferences, then "
             "Preferences.userRoot().node(\"app\").put(key, value) and .get(key, default))";
    }
    if (namesMember(s, {"popupmenu"})) {
      return "show a menu where the mouse is with Java's JPopupMenu (Import javax.swing.JPopupMenu)";
    }
    if (s.is(0, "case") && hasWord(s, {"is"})) {
      return "a Case with Is takes that one condition: give it a Case of its own (Case 1 ... Case Is > 5), or "
             "write If ... ElseIf";
    }
  }
  if (line.find('[') != std::string::npos) {
    return "a name in brackets is classic Visual Basic's: give it a name without blanks or brackets";
  }
  return {};
}

std::vector<std::string> refusedVB6Lines(const std::string& source, const std::vector<std::string>& commandButtons,
                                         const std::vector<std::string>& otherForms) {
  std::vector<std::string> found;
  std::vector<std::string> buttons, buttonValues, forms;
  for (const std::string& b : commandButtons) {
    buttons.push_back(toLower(b));
    buttonValues.push_back(buttons.back() + ".value");
  }
  for (const std::string& f : otherForms) forms.push_back(toLower(f) + ".");
  std::map<std::string, size_t> variantLets;  // property name → its Let line
  std::map<std::string, size_t> variantSets;  // property name → its Set line
  const std::vector<std::string> lines = splitVB6Lines(source);
  bool optionExplicit = false;
  for (const std::string& text : lines) {
    for (const Statement& s : statementsOf(text)) optionExplicit |= s.is(0, "option") && s.is(1, "explicit");
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    const size_t line = n + 1;
    for (const Statement& s : statementsOf(lines[n])) {
      if (s.size() == 0) continue;
      auto note = [&](const std::string& what, const std::string& instead) {
        found.push_back(atLine(line) + what + std::string(kBuildRefusesIt) + instead);
      };
      // A name the language does not know is a new variable without Option Explicit: the program builds,
      // but the name holds nothing.
      auto noteName = [&](const std::string& what, const std::string& instead) {
        if (optionExplicit) return note(what, instead);
        found.push_back(atLine(line) + what + " is kept as written, and the build takes it for a variable of its "
                                          "own, which holds nothing: " + instead);
      };
      size_t first = isAttribute(s, 0) ? 1 : 0;
      if (s.is(first, "declare") &&
          (s.is(first + 1, "sub") || s.is(first + 1, "function") || s.is(first + 1, "ptrsafe"))) {
        note("Declare (a procedure of a Windows library)",
             "the language writes WinApi in its place, but Windows libraries are not on Linux; do its work with "
             "Java's library");
        continue;
      }
      if (const std::string statement = fileStatement(s); !statement.empty()) {
        note("the file statement " + statement, "use Java's java.io and java.nio.file through Import");
        continue;
      }
      if (s.is(0, "unload") && s.size() > 1) {
        const std::string object = s.is(1, "me") ? "Me" : s.words[1];
        note("Unload " + s.words[1], "close the form with " + object + ".Unload");
        continue;
      }
      PropertyHeader header;
      if (propertyHeader(s, header)) {
        if (header.variantValue && header.kind == "let") variantLets.emplace(header.name, line);
        if (header.variantValue && header.kind == "set") variantSets.emplace(header.name, line);
      }
      const bool declaration = s.is(first, "dim") || s.is(first, "static") || s.is(first, "redim") || first == 1;
      for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (!s.is(i, "as")) continue;
        const bool isNew = s.is(i + 1, "new");
        const size_t type = isNew ? i + 2 : i + 1;
        if (type >= s.size()) continue;
        if (s.is(type, "control")) {
          note("the generic type " + s.words[type], "declare the control's own class (Dim c As CommandButton)");
        } else if (s.is(type, "ole_color")) {
          note(s.words[type], "write Long");
        } else if (isDatabaseType(s.lower[type])) {
          note("the database object " + s.words[type],
               "reach a database through Java's java.sql (Import java.sql.DriverManager)");
        } else if (isNew && declaration && i > 0 && s.is(i - 1, ")")) {
          note("an array declared As New " + s.words[type],
               "declare it As " + s.words[type] + " and give each element its object (Set a(i) = New " +
                   s.words[type] + ")");
        } else if (s.is(type, "string") && s.is(type + 1, "*")) {
          // A member of a Type too: the build refuses it as it refuses the variable.
          const std::string length = type + 2 < s.size() ? s.words[type + 2] : "n";
          note("a String of fixed length (String * " + length + ")",
               "declare it As String, which holds any length, and pad it where the length matters (Left$(s & "
               "Space$(" + length + "), " + length + "))");
        }
      }
      for (size_t i = 0; i < s.size(); ++i) {
        const std::string& w = s.lower[i];
        const bool isFileFunction =
            std::find(std::begin(kFileFunctions), std::end(kFileFunctions), w) != std::end(kFileFunctions);
        if (isFileFunction && !declares(s, i) && (s.is(i + 1, "(") || w == "freefile")) {
          const std::string what = "the file function " + s.words[i];
          const std::string instead = "use Java's java.io and java.nio.file through Import";
          s.is(i + 1, "(") ? note(what, instead) : noteName(what, instead);
        }
        // Date$, Time and Time$ give classic's values; Date alone is a word of the language, no value.
        const bool clock = w == "date" || w == "date$" || w == "time" || w == "time$";
        if (clock && i == 0 && s.is(1, "=")) {
          note("the statement " + s.words[i] + " =", "a program does not set the clock");
        } else if (w == "date" && !declares(s, i)) {
          note("the function " + s.words[i], "write Today (the date and time of the moment)");
        }
        if (w.rfind("app.", 0) == 0) {
          noteName(s.words[i] + " (the App object)",
                   "the language has no App object; the folder the program was started in is "
                   "System.getProperty(\"user.dir\")");
        }
        for (const std::string& f : forms) {
          if (w.size() <= f.size() || w.compare(0, f.size(), f) != 0) continue;
          const std::string form = s.words[i].substr(0, f.size() - 1);
          note(s.words[i] + ", a member of the form " + form + " named by its class",
               "the form's controls and properties belong to an object of the form: make one and use it "
               "(Dim f As New " + form + " ... f." + s.words[i].substr(f.size()) + ")");
        }
        for (size_t b = 0; b < buttons.size(); ++b) {
          if (namesObject(w, buttonValues[b])) {
            note(commandButtons[b] + ".Value of a CommandButton",
                 "call its Click procedure (" + commandButtons[b] + "_Click) instead");
            continue;
          }
          if (!namesObject(w, buttons[b])) continue;
          // An element of a button array: cmdNum(i).Value.
          const size_t after = s.is(i + 1, "(") ? closing(s, i + 1) + 1 : i + 1;
          if (after < s.size() && s.lower[after] == ".value") {
            const std::string index = after == i + 4 ? s.words[i + 2] : "Index";
            note(s.words[i] + "(" + index + ").Value of a CommandButton",
                 "call its Click procedure (" + commandButtons[b] + "_Click(" + index + ")) instead");
          }
        }
      }
    }
  }
  // Of a Variant property's Set and Let the build refuses the one declared second.
  for (const auto& [name, setLine] : variantSets) {
    const auto let = variantLets.find(name);
    if (let == variantLets.end()) continue;
    const bool setSecond = setLine > let->second;
    found.push_back(atLine(setSecond ? setLine : let->second) +
                    (setSecond ? "a Property Set of a Variant beside a Property Let of the same name"
                               : "a Property Let of a Variant beside a Property Set of the same name") +
                    std::string(kBuildRefusesIt) + "leave the Set out; the Let takes objects too (tell one by IsObject)");
  }
  return found;
}

}  // namespace zantro
