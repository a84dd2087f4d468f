/*
 * Holds small helpers for text, numbers, identifiers, colours and clock values. Letter case
 * changes for ASCII letters only, so the bytes of other UTF-8 characters pass through as they are.
 * The number readers share one scanner, numberPrefixLength, which decides what strtod gets to see.
 * Identifiers draw on a per-thread pool of kernel random bytes, the only changing state kept
 * between calls. The last functions pick the Java methods to list and percent-encode text.
 */
#include "foundation/strings.h"

#include <pthread.h>
#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/namehash.h"
#include "platform/systemcolors.h"

namespace zantro {

int32_t getHash(std::string_view text) { return platform::hashCode(text); }
int32_t getHashSense(std::string_view text) { return platform::hashCodeSense(text); }

namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
char raiseAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isBlankOrLineEnd(char c) { return isBlank(c) || c == '\r' || c == '\n'; }

// The text without the leading and trailing characters `strip` accepts.
std::string trimmedBy(std::string_view text, bool (*strip)(char)) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && strip(text[b])) ++b;
  while (e > b && strip(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// How many characters from the start form a number: sign, digits, one ".", an exponent.
size_t numberPrefixLength(std::string_view text, size_t from) {
  // "-12.5e3x" gives 7 and "5." gives 2, while "+", "." and "abc" give 0 because a digit is
  // required before or after the point.
  size_t p = from;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
  size_t digitsStart = p;
  while (p < text.size() && isDigit(text[p])) ++p;
  size_t intDigits = p - digitsStart;
  size_t fracDigits = 0;
  if (p < text.size() && text[p] == '.') {
    size_t q = p + 1;
    while (q < text.size() && isDigit(text[q])) ++q;
    fracDigits = q - p - 1;
    if (intDigits + fracDigits > 0) p = q;
  }
  if (intDigits + fracDigits == 0) return 0;
  if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    size_t q = p + 1;
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
    size_t expStart = q;
    while (q < text.size() && isDigit(text[q])) ++q;
    // An e counts only with digits behind it, so "3em" gives 1 and leaves the rest.
    if (q > expStart) p = q;
  }
  return p - from;
}

// Callers pass only text numberPrefixLength has accepted, which keeps strtod from taking "inf",
// "nan" or hex: "0x10" stops after its 0. The copy supplies the ending zero byte strtod needs.
double parseNumber(std::string_view text) {
  std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

}  // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  }
  return true;
}

std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = foldAscii(c);
  return out;
}

std::string toUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = raiseAscii(c);
  return out;
}

std::string localTimeText(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

namespace {

// The kernel's random bytes, fetched a few hundred at a time: a project makes an identifier for every
// source while it loads, and each was a system call of its own.
struct RandomPool {
  unsigned char bytes[512];
  size_t used = sizeof bytes;  // nothing fetched yet
};
thread_local RandomPool randomPool;

// A forked process starts with a pool of its own: it must not hand out the bytes its parent hands out.
void emptyRandomPool() { randomPool.used = sizeof randomPool.bytes; }
// Registers the hook at start-up for the child side of fork only. The child has just the forking
// thread, so emptying that thread's pool is enough.
[[maybe_unused]] const int randomPoolForkHook = pthread_atfork(nullptr, nullptr, emptyRandomPool);

bool takeRandomBytes(unsigned char* out, size_t count) {
  RandomPool& pool = randomPool;
  // A rest too small for the request is given up and the pool is filled anew. count must not
  // exceed 512; at 16 bytes an identifier, one fill serves 32.
  if (sizeof pool.bytes - pool.used < count) {
    size_t filled = 0;
    while (filled < sizeof pool.bytes) {
      // getrandom may deliver less than asked or be interrupted by a signal, so the loop goes on
      // until the pool is full.
      ssize_t n = getrandom(pool.bytes + filled, sizeof pool.bytes - filled, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      filled += size_t(n);
    }
    pool.used = 0;
  }
  std::memcpy(out, pool.bytes + pool.used, count);
  // Bytes handed out are not kept.
  std::memset(pool.bytes + pool.used, 0, count);
  pool.used += count;
  return true;
}

}  // namespace

std::string createGUID() {
  // The kernel's random source: the same quality as a crypto library's generator, without setting one up
  // at the program's start (every project makes identifiers while it loads).
  unsigned char bytes[16];
  if (!takeRandomBytes(bytes, sizeof bytes)) return "Error_In_CreateID" + localTimeText("%Y-%m-%d %H:%M:%S");
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (unsigned char b : bytes) {
    digits += kHex[b >> 4];
    digits += kHex[b & 15];
  }
  // Each position counts the dashes already put in, so the order must stay ascending: 32 digits
  // become groups of 8, 4, 4, 4 and 12.
  for (int at : {8, 13, 18, 23}) digits = insertDash(digits, at);
  return digits;
}

std::string createObjectID() { return "obj" + replaceAll(createGUID(), "-", ""); }

std::string insertDash(std::string_view text, int32_t n) {
  if (n < 0 || static_cast<size_t>(n) > text.size()) return std::string(text);
  std::string out(text.substr(0, n));
  out += '-';
  out += text.substr(n);
  return out;
}

bool toBoolean(std::string_view text) {
  std::string lower = toLower(text);
  return lower == "true" || lower == "wahr";
}

bool toBoolean(double value) { return value != 0; }

// The lenient reader: "  12 apples" gives 12, and text without a number gives 0, which the result
// cannot tell from a real 0.
double leadingNumber(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && isBlank(text[p])) ++p;
  size_t len = numberPrefixLength(text, p);
  if (len == 0) return 0;
  return parseNumber(text.substr(p, len));
}

std::optional<double> readWholeNumberText(std::string_view text) {
  std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  size_t len = numberPrefixLength(t, 0);
  // The strict reader wants the number to fill the trimmed text: " 12 " passes, "12 apples" does
  // not.
  if (len != t.size()) return std::nullopt;
  double value = parseNumber(t);
  // "1e999" has the right form but overflows to infinity, so it counts as no number.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double toDouble(std::string_view text) { return readWholeNumberText(text).value_or(0); }

double fixDouble(double value) {
  if (!std::isfinite(value)) return 0;
  return std::trunc(value);
}

std::string numberText(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";
  char buf[40];
  // Finds the shortest text that reads back as the same double; 17 digits are enough for that. 0.1
  // is done at one digit.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  std::string out(buf);
  // Plain notation for the everyday range, as a user types numbers.
  if (out.find('e') != std::string::npos && std::fabs(value) < 1e15 && std::fabs(value) >= 1e-5) {
    // 1000 first comes out as "1e+03"; here it becomes "1000.000000000000000" and then loses its
    // zeros and the point. Below 1e15 this takes at most 32 characters, so buf holds it.
    std::snprintf(buf, sizeof buf, "%.15f", value);
    out = buf;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
  }
  return out;
}

// Removes prefixes and spaces in turn: with prefix "'" the text "' ' x" becomes "x". Leading
// spaces go even when the prefix is absent. The limit of 100 passes ends the loop for an empty
// prefix, which always matches.
std::string stripLeft(std::string_view text, std::string_view prefix) {
  std::string t(text);
  int passes = 0;
  do {
    if (t.compare(0, prefix.size(), prefix) == 0) t.erase(0, prefix.size());
    size_t p = 0;
    while (p < t.size() && t[p] == ' ') ++p;
    t.erase(0, p);
    ++passes;
  } while (!t.empty() && t.compare(0, prefix.size(), prefix) == 0 && passes < 100);
  return t;
}

std::string stripRight(std::string_view text, std::string_view suffix) {
  std::string t(text);
  auto endsWith = [&]() {
    // The length test must come first: the unsigned difference would wrap for a text shorter than
    // the suffix.
    return t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  int passes = 0;
  do {
    if (endsWith()) t.erase(t.size() - suffix.size());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    ++passes;
  } while (!t.empty() && endsWith() && passes < 100);
  return t;
}

std::string trim(std::string_view text) { return trimmedBy(text, isBlank); }

std::string trimWhitespace(std::string_view text) { return trimmedBy(text, isBlankOrLineEnd); }

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text would be found again and again without moving start on, so the loop would
  // not end.
  if (from.empty()) return std::string(text);
  // One pass into a new string: replacing in place moves the whole tail once per match (a 50 MB source
  // with LF line ends took minutes to become CR LF).
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  // The search goes on behind the match in the old text, so inserted text is not searched again:
  // turning LF into CR LF ends normally, and replacing "aa" by "b" in "aaa" gives "ba".
  for (size_t p; (p = text.find(from, start)) != std::string_view::npos; start = p + from.size()) {
    out.append(text, start, p - start);
    out.append(to);
  }
  out.append(text, start);
  return out;
}

std::string capitalize(std::string_view text) {
  std::string out = toLower(text);
  if (!out.empty()) out[0] = raiseAscii(out[0]);
  return out;
}

std::string joinFrom(const std::vector<std::string>& words, int32_t start) {
  std::string out;
  if (start < 0) start = 0;
  for (size_t i = static_cast<size_t>(start); i < words.size(); ++i) {
    out += words[i];
    out += ' ';
  }
  return out;
}

int32_t oleColorToRGB(int32_t color) {
  // A set top bit makes the number negative and marks a system colour; the other bits are its
  // index, so 0x80000005 looks up 5. An unknown index gives 0.
  if (color >= 0) return color;
  uint32_t rgb = 0;
  if (!platform::systemColor(static_cast<uint32_t>(color) & 0x7FFFFFFFu, rgb)) return 0;
  return static_cast<int32_t>(rgb);
}

std::string getSystemLanguageName() {
  static const struct {
    const char* code;
    const char* name;
  } kLanguages[] = {
      {"de", "German"},  {"en", "English"},   {"fr", "French"},     {"es", "Spanish"}, {"it", "Italian"},
      {"nl", "Dutch"},   {"pt", "Portuguese"}, {"pl", "Polish"},    {"ru", "Russian"}, {"cs", "Czech"},
      {"da", "Danish"},  {"sv", "Swedish"},   {"fi", "Finnish"},    {"nb", "Norwegian"}, {"tr", "Turkish"},
      {"hu", "Hungarian"}, {"el", "Greek"},   {"ja", "Japanese"},   {"zh", "Chinese"}, {"ko", "Korean"},
      {"ar", "Arabic"},  {"he", "Hebrew"},
  };
  const char* value = nullptr;
  // The first variable that is set and not empty decides. "de_DE.UTF-8" is cut to "de" and gives
  // German; "C" is too short and gives an empty name.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = std::getenv(var);
    if (value && *value) break;
  }
  if (!value || std::string_view(value).size() < 2) return "";
  std::string code = toLower(std::string_view(value).substr(0, 2));
  for (const auto& language : kLanguages) {
    if (code == language.code) return language.name;
  }
  return "";
}

int32_t foldTickCount(uint32_t rawTicks) {
  int32_t t = static_cast<int32_t>(rawTicks);
  if (t >= 0) return t;
  // Moves the negative half up to results from 0. 0xFFFFFFFF is -1 and becomes 2147483646;
  // 0x80000000 gives -1 and then 1, which is why the sign is tested once more.
  int64_t folded = static_cast<int64_t>(t) + 2147483647;
  return static_cast<int32_t>(folded < 0 ? -folded : folded);
}

int32_t getTickCountAbs() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // The cast keeps the low 32 bits and folding halves that range, so the count starts over about
  // every 24.8 days and a difference across that point is no duration.
  return foldTickCount(static_cast<uint32_t>(ms.count()));
}

bool isListenerCallbackDescriptor(std::string_view descriptor) {
  static constexpr std::string_view kCallbacks[] = {
      "(Ljava/awt/event/ActionEvent;)V",
      "(Ljava/awt/event/KeyEvent;)V",
      "(Ljava/awt/event/ComponentEvent;)V",
      "(Ljava/awt/event/MouseEvent;)V",
      "(Ljava/awt/event/FocusEvent;)V",
      "(Ljavax/swing/event/ListSelectionEvent;)V",
      "(Ljavax/swing/event/DocumentEvent;)V",
      "(Ljava/awt/datatransfer/Clipboard;Ljava/awt/datatransfer/Transferable;)V",
  };
  for (std::string_view callback : kCallbacks) {
    if (descriptor == callback) return true;
  }
  return false;
}

bool isListedMethod(bool classIsControl, bool ownerIsControl, std::string_view ownerInternalName,
                    std::string_view methodName, std::string_view descriptor) {
  // The filter is for controls only; for other classes each method is listed. A control leaves out
  // listener callbacks, methods of owners that are not controls or are nested classes, and the
  // plumbing names.
  if (!classIsControl) return true;
  if (isListenerCallbackDescriptor(descriptor)) return false;
  if (!ownerIsControl) return false;
  if (ownerInternalName.find('$') != std::string_view::npos) return false;
  // The runtime's own plumbing: how a window announces it is loaded and how a control is bound to the
  // form whose procedures handle its events.
  static constexpr std::string_view kPlumbing[] = {"fireLoaded", "zantroBind", "zantroOwner", "zantroName",
                                                   "zantroIndex"};
  for (std::string_view plumbing : kPlumbing) {
    if (methodName == plumbing) return false;
  }
  return true;
}

// Works byte by byte on UTF-8: a space becomes %20 and ä becomes %C3%A4. keep names further
// characters to leave alone, such as "/" in a path; a zero byte is escaped even if keep has it.
std::string percentEncode(std::string_view text, std::string_view keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : text) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                       ch == '-' || ch == '_' || ch == '.' || ch == '~' ||
                       (ch != 0 && keep.find(static_cast<char>(ch)) != std::string_view::npos);
    if (plain) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

}  // namespace zantro
