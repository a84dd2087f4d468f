/*
 * Tests names byte by byte against ASCII ranges, without asking the locale. The identifier test
 * carries the others: the namespace test applies it to each part between separators, and the
 * source-file test applies it to what stands before the extension.
 */
#include "project/safe_names.h"

#include "foundation/strings.h"

namespace zantro {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool isValidIdentifier(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (!isAsciiLetter(name[0]) && name[0] != '_') return false;
  for (char c : name) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return false;
  }
  return true;
}

bool isValidNamespace(std::string_view name) {
  if (name.size() > kMaxNameLength) return false;
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = start;
    while (end < name.size() && name[end] != '.' && name[end] != '/' && name[end] != '\\' &&
           name[end] != '#') {
      ++end;
    }
    // Two separators in a row or a leading one leave an empty part, which is refused: "a..b"
    // fails. "a.b/" passes, since start reaches the size (4) and ends the loop.
    if (!isValidIdentifier(name.substr(start, end - start))) return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
  return true;  // empty, or one trailing separator
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name == "." || name == "..") return false;
  for (char c : name) {
    if (isSeparator(c)) return false;
    // Without the cast, a UTF-8 byte such as 0xC3 is negative where char is signed and would count
    // as a control character.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    if (c == ':') return false;  // drive letters and alternate streams of stored Windows paths
  }
  return true;
}

bool isValidSourceFileName(std::string_view fileName) {
  constexpr std::string_view kExt = ".jsrc";
  if (!endsWithNoCase(fileName, kExt)) return false;
  // The size is at least 5 here, so the subtraction cannot wrap.
  return isValidIdentifier(fileName.substr(0, fileName.size() - kExt.size()));
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace zantro
