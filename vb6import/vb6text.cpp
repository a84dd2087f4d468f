// Reading the Visual Basic 6 text formats: Windows-1252 text with CR LF, Windows file names, the lines of
// a project description and of a source file, and the values of a form description.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/strings.h"
#include "project/project.h"
#include "vb6import/vb6import.h"

namespace zantro {
namespace {

namespace fs = std::filesystem;

// The length test comes first, so a text shorter than the prefix is simply no match; an empty
// prefix matches every text.
bool beginsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// Two characters are enough, so "C:form.frm" counts as a drive name just as "C:\form.frm" does.
bool isDriveName(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The entry of the folder whose name equals the wanted one without regard to letter case (an exact
// match first); the wanted name itself when none does.
std::string matchEntry(const fs::path& folder, const std::string& wanted) {
  std::error_code ec;
  if (fs::exists(folder / wanted, ec)) return wanted;
  // A folder that is missing or cannot be listed sets ec and ends the loop quietly, so the caller
  // gets the wanted name back and not an error.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (equalsNoCase(name, wanted)) return name;
  }
  return wanted;
}

// "Hello ""you""" → Hello "you"; the rest after the closing quote (a remark) is dropped.
std::string unquote(std::string_view value) {
  // Expects value[0] to be the opening quote and starts after it. Without a closing quote,
  // everything up to the end is taken.
  std::string out;
  for (size_t i = 1; i < value.size(); ++i) {
    if (value[i] != '"') {
      out += value[i];
      continue;
    }
    if (i + 1 < value.size() && value[i + 1] == '"') {
      out += '"';
      ++i;
      continue;
    }
    break;
  }
  return out;
}

// Cuts at the first apostrophe without looking for quotes, so it suits numbers and bare words
// only; a quoted text such as "Don't" has to go through unquote instead.
std::string withoutRemark(std::string_view value) {
  size_t quote = value.find('\'');
  return trim(quote == std::string_view::npos ? value : value.substr(0, quote));
}

// Reads the number at the start and ignores what follows it, so "120 abc" gives 120. Text without
// a leading number, infinities and NaN give no value.
std::optional<double> parseDecimal(std::string_view text) {
  std::string s = trim(text);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The shortest text of a double with at most 15 significant digits, as the language prints numbers.
std::string numberText15(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

}  // namespace

// A lone LF gets a CR before it and a lone CR gets an LF after it, while existing pairs stay, so a
// second pass changes nothing. extractVB6Code and vb6CodeLines look for CR LF only and depend on
// this form.
std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
  }
  return out;
}

// CR LF, a lone CR and a lone LF each end one line. The rest after the last break is always added,
// so "a\r\nb\n" gives "a", "b" and "", and an empty text gives one empty line.
std::vector<std::string> splitVB6Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

// Works on a stack of folder names below the root: it starts with the parts of base, then each
// segment of the name pushes an entry or, for "..", pops one. The file need not exist; a refusal
// returns no value and writes the reason to error if that is not null.
std::optional<std::string> resolveVB6Path(const std::string& root, const std::string& base, std::string_view name,
                                          std::string* error) {
  std::string given = trim(name);
  if (given.size() >= 2 && given.front() == '"' && given.back() == '"') given = given.substr(1, given.size() - 2);
  auto refuse = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = "The file \"" + given + "\" " + why + "; it was not read.";
    return std::nullopt;
  };
  if (given.empty()) return refuse("has no name");
  // Refuses network paths (two leading backslashes), a leading slash and drive names before the
  // name is split, because splitting would turn them into ordinary relative segments.
  if (given.rfind("\\\\", 0) == 0 || given.front() == '/' || isDriveName(given)) {
    return refuse("is given with an absolute path, and only files inside the project's folder are read");
  }
  // A single leading backslash is read as the project folder itself.
  if (given.front() == '\\') given.erase(0, 1);

  const fs::path rootPath = fs::path(root).lexically_normal();
  // This comparison is purely textual and does not touch the disk; a base outside the root shows
  // up as a ".." part, which the loop refuses.
  fs::path relative = fs::path(base).lexically_normal().lexically_relative(rootPath);
  std::vector<std::string> parts;
  for (const auto& p : relative) {
    std::string s = p.string();
    if (s.empty() || s == ".") continue;
    if (s == "..") return refuse("lies outside the project's folder");
    parts.push_back(s);
  }
  size_t start = 0;
  // Runs one step past the end so that the last segment, which has no separator after it, is
  // handled like the others.
  for (size_t i = 0; i <= given.size(); ++i) {
    if (i < given.size() && given[i] != '\\' && given[i] != '/') continue;
    std::string part = given.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // With base "sub", "..\a.frm" empties the stack and reaches a.frm in the root, while
      // "..\..\a.frm" finds nothing left to pop and is refused.
      if (parts.empty()) return refuse("lies outside the project's folder");
      parts.pop_back();
      continue;
    }
    // The folder is rebuilt from the parts found so far, which already carry their spelling on
    // disk, so letter case is settled level by level even on a case-sensitive file system.
    fs::path folder = rootPath;
    for (const auto& p : parts) folder /= p;
    parts.push_back(matchEntry(folder, part));
  }
  if (parts.empty()) return refuse("names the project's folder, not a file");
  fs::path full = rootPath;
  for (const auto& p : parts) full /= p;
  // A link inside the project may still point elsewhere: what it reaches must lie inside as well.
  std::error_code ec;
  if (fs::exists(full, ec)) {
    fs::path real = fs::canonical(full, ec);
    fs::path realRoot = fs::canonical(rootPath, ec);
    if (ec) return refuse("cannot be reached");
    std::string r = real.string(), rr = realRoot.string();
    // The closing slash makes the prefix test stop at a folder boundary; without it
    // "/work/app2/a.frm" would count as lying inside "/work/app".
    if (rr.back() != '/') rr += '/';
    if (r.compare(0, rr.size(), rr) != 0) return refuse("lies outside the project's folder (through a link)");
  }
  return full.string();
}

// The partition is stable, so the order within the user control lines and within all other lines
// stays as it was.
void moveUserControlsFirst(std::vector<std::string>& lines) {
  std::stable_partition(lines.begin(), lines.end(),
                        [](const std::string& line) { return beginsNoCase(trim(line), "UserControl"); });
}

// Takes the first line from index first on that starts with the key, in any letter case, and
// returns its value without quotes or remark. A missing key and a line without "=" both give an
// empty text.
std::string readVB6Setting(const std::vector<std::string>& lines, size_t first, std::string_view key) {
  for (size_t i = first; i < lines.size(); ++i) {
    std::string t = trim(lines[i]);
    if (beginsNoCase(t, key)) {
      size_t eq = t.find('=');
      if (eq == std::string::npos) return {};
      return convertVB6PlainValue(key, t.substr(eq + 1), false);
    }
    // A nested block starts here, and its settings belong to another object, so the search ends
    // before one of them could be taken for the outer value.
    if (beginsNoCase(t, "begin")) return {};
  }
  return {};
}

std::string makeVBLoaderSource(const std::string& formName) { return formStarterSource(formName); }

std::string makeVBMainLoaderSource(const std::string& moduleName) {
  return "\r\nPublic Sub main(ByJava args() as String)\r\n   Call " + moduleName + ".Main()\r\nEnd Sub\r\n";
}

std::optional<std::string> extractVB6Code(const std::string& text) {
  size_t lineStart = 0;
  // The last such line is wanted, since the code begins after the whole attribute block. Procedure
  // attributes have a name before ".VB_" and do not match.
  size_t p = text.rfind("\r\nAttribute VB_");
  if (p != std::string::npos) {
    lineStart = p + 2;
  } else if (text.rfind("Attribute VB_", 0) != 0) {
    return std::nullopt;
  }
  size_t codeStart = text.find("\r\n", lineStart);
  if (codeStart == std::string::npos) return std::nullopt;
  // The code keeps the line break that ends the last attribute line, so its first line is empty;
  // vb6CodeLines counts that line too.
  std::string code = text.substr(codeStart);
  // Joins continued lines by removing the underscore, at most one blank or tab, and the break: "a
  // = 1 + _", then "2", becomes "a = 1 + 2". vb6CodeLines must recognise exactly the same endings
  // or its line numbers drift.
  code = replaceAll(code, "_\r\n", "");
  code = replaceAll(code, "_ \r\n", "");
  code = replaceAll(code, "_\t\r\n", "");
  // Attributes of single procedures ("Attribute Value.VB_UserMemId = 0") describe the class to Visual
  // Basic and are no statements: their lines stay, empty.
  std::string out;
  out.reserve(code.size());
  size_t start = 0;
  while (start <= code.size()) {
    size_t end = code.find("\r\n", start);
    std::string_view line(code.data() + start, (end == std::string::npos ? code.size() : end) - start);
    std::string t = trim(line);
    if (!beginsNoCase(t, "Attribute ")) out.append(line);
    if (end == std::string::npos) break;
    out += "\r\n";
    start = end + 2;
  }
  return out;
}

std::vector<int> vb6CodeLines(const std::string& text) {
  std::vector<int> lines;
  size_t lineStart = 0;
  size_t p = text.rfind("\r\nAttribute VB_");
  if (p != std::string::npos) {
    lineStart = p + 2;
  } else if (text.rfind("Attribute VB_", 0) != 0) {
    return lines;
  }
  size_t codeStart = text.find("\r\n", lineStart);
  if (codeStart == std::string::npos) return lines;
  int line = 1;
  // Counts the line breaks before codeStart, so line becomes the number of the last attribute
  // line.
  for (size_t i = text.find("\r\n"); i < codeStart; i = text.find("\r\n", i + 2)) ++line;
  // The code's first line is the rest of the last attribute line; a line ending in "_" (with at most one
  // blank after it) goes on in the next, as extractVB6Code joins them.
  bool continued = false;
  size_t start = codeStart;
  while (true) {
    if (!continued) lines.push_back(line);
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    std::string_view physical(text.data() + start, end - start);
    if (!physical.empty() && (physical.back() == ' ' || physical.back() == '\t')) physical.remove_suffix(1);
    continued = !physical.empty() && physical.back() == '_';
    start = end + 2;
    ++line;
  }
  return lines;
}

// Copies the code piece by piece and replaces the form's name by Me only where it stands as a
// whole word before a dot, outside texts and remarks: for Form1, Form1.Caption = "Form1.x" becomes
// Me.Caption = "Form1.x". A bare Form1 stays as it is.
std::string qualifyOwnFormAsMe(const std::string& code, const std::string& formName) {
  auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::string out;
  out.reserve(code.size());
  size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    if (c == '"') {  // a text, "" inside it a quote
      size_t end = i + 1;
      // Stopping at the line end keeps an unclosed quote from swallowing the lines after it.
      while (end < code.size() && code[end] != '\r' && code[end] != '\n') {
        if (code[end] == '"' && (end + 1 >= code.size() || code[end + 1] != '"')) break;
        end += code[end] == '"' ? 2 : 1;
      }
      end = std::min(end + 1, code.size());
      out.append(code, i, end - i);
      i = end;
      continue;
    }
    if (c == '\'') {  // a remark, to the end of its line
      size_t end = code.find_first_of("\r\n", i);
      if (end == std::string::npos) end = code.size();
      out.append(code, i, end - i);
      i = end;
      continue;
    }
    if (!isNamePart(c)) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < code.size() && isNamePart(code[end])) ++end;
    const std::string_view word(code.data() + i, end - i);
    // A word right after a dot is a member of something else, so it is neither the form's own name
    // nor the start of a Rem remark.
    const bool member = !out.empty() && out.back() == '.';
    if (!member && end < code.size() && code[end] == '.' && equalsNoCase(word, formName)) {
      out += "Me";
    } else {
      out.append(word);
    }
    if (equalsNoCase(word, "Rem") && !member) {  // a remark of the other kind
      size_t stop = code.find_first_of("\r\n", end);
      if (stop == std::string::npos) stop = code.size();
      out.append(code, end, stop - end);
      end = stop;
    }
    i = end;
  }
  return out;
}

std::string readVB6Name(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.rfind("Attribute VB_Name", 0) != 0) continue;
    std::string name;
    // 17 is the length of "Attribute VB_Name"; dropping blanks, "=" and quotes from the rest
    // leaves the bare name.
    for (char c : line.substr(17)) {
      if (c != ' ' && c != '\t' && c != '=' && c != '"') name += c;
    }
    return name;
  }
  return {};
}

// Reads &H and &O numbers as well as decimals, which are rounded to the nearest whole number with
// halves away from zero, so "2.5" gives 3.
std::optional<int64_t> parseVB6Number(std::string_view text) {
  std::string s = trim(text);
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const int radix = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    // A closing "&" marks a 32-bit Long, whose top bit is the sign: "&H80000005&" gives
    // -2147483643, while "&H80000005" without it gives 2147483653.
    bool long32 = s.back() == '&' && s.size() > 2;
    std::string digits = s.substr(2, s.size() - 2 - (long32 ? 1 : 0));
    // Sixteen hexadecimal digits fill 64 bits exactly, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : digits) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
      if (d >= radix) return std::nullopt;
      v = v * radix + d;
    }
    if (long32) {
      if (v > 0xFFFFFFFFull) return std::nullopt;
      return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    return static_cast<int64_t>(v);
  }
  auto d = parseDecimal(s);
  // The limit lies below the largest int64_t, which keeps the result of llround representable.
  if (!d || std::fabs(*d) > 9e18) return std::nullopt;
  return static_cast<int64_t>(std::llround(*d));
}

// Rounds to whole twips first and then divides, so the result may have a fraction: with 15 twips
// per unit, "1455" gives "97" and "100" gives "6.66666666666667". A unit of 1 or less returns the
// twips themselves and so avoids dividing by zero.
std::optional<std::string> twipsToPixels(std::string_view value, int twipsPerUnit) {
  auto v = parseDecimal(withoutRemark(value));
  if (!v || std::fabs(*v) > 1e12) return std::nullopt;
  double whole = std::round(*v);
  if (twipsPerUnit <= 1) return numberText15(whole);
  return numberText15(whole / twipsPerUnit);
}

std::string convertVB6PlainValue(std::string_view key, std::string_view value, bool booleanProperty) {
  std::string v = trim(value);
  if (booleanProperty) {
    std::string low = toLower(v);
    // Visual Basic writes the word as a remark after the number, as in "-1  'True", so the end of
    // the value is tested before any number is read.
    if (low.size() >= 4 && low.compare(low.size() - 4, 4, "true") == 0) return "True";
    if (low.size() >= 5 && low.compare(low.size() - 5, 5, "false") == 0) return "False";
    if (auto n = parseVB6Number(withoutRemark(v))) return *n != 0 ? "True" : "False";
    return v;
  }
  // Quoted texts must be handled before remarks are cut, or an apostrophe inside the text would
  // end it.
  if (!v.empty() && v.front() == '"') return unquote(v);
  v = withoutRemark(v);
  std::string lowKey = toLower(key);
  // Only keys containing "icon" or "color" have their & numbers turned into decimals, such as
  // "&H8000000F&" into "-2147483633"; other keys keep the text as written, and so does a number
  // that cannot be read.
  if ((lowKey.find("icon") != std::string::npos || lowKey.find("color") != std::string::npos) && !v.empty() &&
      v.front() == '&') {
    if (auto n = parseVB6Number(v)) return std::to_string(*n);
  }
  return v;
}

// The number in the value is a zero-based index into the choices, which are separated by "|": "1
// 'Fixed" with "None|Fixed|Sizable" gives "Fixed". An unreadable number or one outside the list
// gives an empty text.
std::string convertVB6ComboValue(std::string_view propertyName, std::string_view value, std::string_view choices,
                                 bool booleanProperty) {
  std::string v = trim(value);
  if (choices.empty()) return {};
  std::vector<std::string> list;
  size_t start = 0;
  for (;;) {
    size_t bar = choices.find('|', start);
    list.emplace_back(choices.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  size_t blank = v.find_first_of(" \t'");
  auto n = parseVB6Number(blank == std::string::npos ? v : v.substr(0, blank));
  if (!n) return {};
  if (booleanProperty) return *n != 0 ? "True" : "False";
  std::string name = toLower(trim(propertyName));
  // Here the number is not an index: 1 and 2 both select the second choice, anything else the
  // first. The remainder falls back to the first when the list has only one entry.
  if (name == "startupposition") return (*n == 1 || *n == 2) ? list[1 % list.size()] : list[0];
  if (name == "startuppositionx") return {};
  if (*n < 0 || *n >= static_cast<int64_t>(list.size())) return {};
  return list[static_cast<size_t>(*n)];
}

// Splits a value such as $"Form1.frx":000A into the file Form1.frx and the offset 000A; the "$"
// sets the text flag. The offset stays hexadecimal text and must have one to eight digits,
// otherwise there is no reference.
std::optional<FrxReference> parseFrxReference(std::string_view value) {
  std::string v = trim(value);
  if (toLower(v).find(".frx") == std::string::npos) return std::nullopt;
  // The last colon is taken because the file name before it may contain one of its own, as after a
  // drive letter.
  size_t colon = v.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  FrxReference ref;
  std::string name = v.substr(0, colon);
  ref.text = name.find('$') != std::string::npos;
  for (char c : name) {
    if (c != '"' && c != '$') ref.file += c;
  }
  ref.file = trim(ref.file);
  ref.offset = withoutRemark(v.substr(colon + 1));
  if (ref.file.empty() || ref.offset.empty() || ref.offset.size() > 8) return std::nullopt;
  for (char c : ref.offset) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return ref;
}

}  // namespace zantro
