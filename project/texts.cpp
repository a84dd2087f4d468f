/*
 * Looks up user-facing texts in the current language, read anew on each call. Messages fall back
 * to a built-in English table and then to the key itself, while other items fall back to the
 * caller's own text.
 */
#include "project/texts.h"

#include "foundation/language.h"
#include "foundation/strings.h"

namespace zantro {
namespace {

struct FallbackText {
  const char* key;
  const char* text;
};

// English texts used while no language file provides them.
constexpr FallbackText kFallbacks[] = {
    {"FILE_NOT_FOUND", "FILE_NOT_FOUND: The file %1 was not found."},
    {"PROJECT_END_WHILERUNNING", "The program is still running. Stop it and close the project?"},
    {"PROJECT_END_SAVECHANGES", "The project has changed. Save the changes?"},
};

}  // namespace

std::string projectMessageText(const std::string& key, const std::string& arg) {
  const cABCLanuageClass& language = langCurrent();
  if (language.isLoaded()) {
    std::string text = language.getValue("Messages", key, "");
    // A text that is empty or merely repeats the key counts as missing, so the English table gets
    // its turn.
    if (!text.empty() && text != key) return language.getMessage(key, arg);
  }
  for (const FallbackText& fallback : kFallbacks) {
    if (key == fallback.key) return replaceAll(fallback.text, "%1", arg);
  }
  // An unknown key "X" with arg "a.zan" gives "X a.zan"; without arg, just "X".
  return key + (arg.empty() ? "" : " " + arg);
}

std::vector<std::string> projectMessageKeys() {
  std::vector<std::string> keys;
  for (const FallbackText& fallback : kFallbacks) keys.push_back(fallback.key);
  return keys;
}

std::string projectLanguageValue(const std::string& section, const std::string& item, const std::string& fallback) {
  const cABCLanuageClass& language = langCurrent();
  if (!language.isLoaded()) return fallback;
  return language.getValue(section, item, fallback);
}

}  // namespace zantro
