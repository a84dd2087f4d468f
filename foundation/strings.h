#pragma once
// Name hashes, identifiers, loose value conversions and small text utilities.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

// Case-insensitive 32-bit name hash (the one every registry keys names by); 0 for "".
int32_t getHash(std::string_view text);
// Case-sensitive 32-bit name hash; 0 for "".
int32_t getHashSense(std::string_view text);
// ASCII letter-case-insensitive equality (the same folding the name hash uses).
bool equalsNoCase(std::string_view a, std::string_view b);
// ASCII lower / upper case of a text.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

// A new GUID from 16 random bytes: 36 characters, upper-case hex in groups 8-4-4-4-12.
std::string createGUID();
// "obj" + the 32 hex digits of a new GUID: 35 characters, unique per call.
std::string createObjectID();
// The text with "-" inserted after its first n characters (unchanged when n is outside the text).
std::string insertDash(std::string_view text, int32_t n);

// "true" or "wahr" in any letter case is True; every other text is False.
bool toBoolean(std::string_view text);
// A number is True when it is not 0.
bool toBoolean(double value);
// The leading number of a text ("." as decimal point, blanks skipped, reading stops at the first
// character that does not belong to a number); 0 when it does not begin with a number.
double leadingNumber(std::string_view text);
// The text as a number when the whole text (blanks aside) reads as one, a finite one; else nothing.
std::optional<double> readWholeNumberText(std::string_view text);
// The text as a number when the whole text (blanks aside) reads as one; else 0.
double toDouble(std::string_view text);
// The integer part cut toward zero; 0 for NaN and infinities.
double fixDouble(double value);
// A number in its shortest decimal text form ("1.5", "12", "-0.25").
std::string numberText(double value);

// Repeatedly drops the prefix and then leading blanks (at most 100 passes).
std::string stripLeft(std::string_view text, std::string_view prefix);
// Repeatedly drops the suffix and then trailing blanks (at most 100 passes).
std::string stripRight(std::string_view text, std::string_view suffix);
// Blanks (and tabs) removed from both ends.
std::string trim(std::string_view text);
// Blanks, tabs and line ends ("\r", "\n") removed from both ends: for values read from files and lines.
std::string trimWhitespace(std::string_view text);
// Every occurrence of `from` replaced by `to` (nothing happens for an empty `from`).
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
// The text in lower case with its first character raised.
std::string capitalize(std::string_view text);
// Elements from `start` to the end, each followed by one blank.
std::string joinFrom(const std::vector<std::string>& words, int32_t start);
// The upper bound of a 0-based list: size - 1, -1 when empty.
template <class T>
int32_t getUBound(const std::vector<T>& list) {
  return static_cast<int32_t>(list.size()) - 1;
}

// An OLE colour as RGB: values >= 0 unchanged, a system colour (high bit) from the standard palette.
int32_t oleColorToRGB(int32_t color);
// The English name of the system's language ("German", "English"); "" when unknown.
std::string getSystemLanguageName();

// The local time now in a strftime format such as "%Y-%m-%d %H:%M:%S" (at most 63 characters).
std::string localTimeText(const char* format);

// Milliseconds of a steady clock folded to a non-negative 32-bit count.
int32_t getTickCountAbs();
// The folding rule on its own: t >= 0 stays, otherwise |t + 2147483647|.
int32_t foldTickCount(uint32_t rawTicks);

// True when a method with this descriptor is a listener callback hidden on the framework's controls.
bool isListenerCallbackDescriptor(std::string_view descriptor);
// Whether a member is listed in completion lists and documentation (control classes hide plumbing).
bool isListedMethod(bool classIsControl, bool ownerIsControl, std::string_view ownerInternalName,
                    std::string_view methodName, std::string_view descriptor);

// The bytes of a text as one part of a web address: letters, digits, "-", "_", ".", "~" and the
// characters in `keep` stay, every other byte (UTF-8 of non-ASCII letters included) becomes "%XX".
std::string percentEncode(std::string_view text, std::string_view keep = {});

}  // namespace zantro
