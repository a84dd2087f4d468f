#pragma once
// Checks for names that end up in paths on disk. A project file is outside input: a source-file or
// resource name read from it must never lead a read, write, copy or delete outside the project folder.
#include <cstddef>
#include <string>
#include <string_view>

namespace zantro {

// Longest source, class or resource name accepted; longer names are refused with a message.
inline constexpr std::size_t kMaxNameLength = 200;

// A source or class name: a letter or "_" first, then letters, digits and "_" (ASCII).
bool isValidIdentifier(std::string_view name);
// A package name: empty, or identifiers separated by ".", "/", "\" or "#" (one trailing separator allowed).
bool isValidNamespace(std::string_view name);
// A plain file name: not empty, not "." or "..", no "/" or "\", no control characters.
bool isPlainFileName(std::string_view name);
// The source-file name stored in a project file: an identifier followed by ".jsrc" (any letter case).
bool isValidSourceFileName(std::string_view fileName);

// True when text ends with suffix, letter case ignored (ASCII).
bool endsWithNoCase(std::string_view text, std::string_view suffix);

}  // namespace zantro
