/*
 * Loads one language file into a pugixml document and answers texts from it by section and key.
 * The other getters go through getValue, which falls back to the default and then to the key, so a
 * caller gets something to show even when nothing is loaded. A file that fails to parse is
 * reported with its line, and the English file beside it is loaded instead.
 */
#include "foundation/language.h"

#include <cmath>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/strings.h"
#include "foundation/ui.h"

namespace zantro {

// The object is made on the first call and shared by every caller after that.
cABCLanuageClass& langCurrent() {
  static cABCLanuageClass current;
  return current;
}

namespace {

// The 1-based line of a byte offset in the file's text.
long lineOfOffset(std::string_view path, ptrdiff_t offset) {
  std::string text;
  if (!readFileText(path, text) || offset < 0) return 0;
  long line = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) {
    if (text[static_cast<size_t>(i)] == '\n') ++line;
  }
  return line;
}

}  // namespace

std::string cABCLanuageClass::getValue(std::string_view section, std::string_view key,
                                       std::string_view defaultText) const {
  std::string text;
  pugi::xml_node root = document_.document_element();
  // Compared in code, never pasted into a query: keys may hold quotes or brackets.
  if (loaded_ && std::string_view(root.name()) == "Zantro") {
    for (pugi::xml_node part : root.children()) {
      // A section name may occur more than once; a later part is searched when an earlier one
      // lacks the key.
      if (part.type() != pugi::node_element || std::string_view(part.name()) != section) continue;
      pugi::xml_node found;
      for (pugi::xml_node item : part.children("Item")) {
        if (std::string_view(item.attribute("Name").value()) == key) {
          // Of several items with the same name the first one counts.
          found = item;
          break;
        }
      }
      if (!found) continue;
      text = found.attribute("value").value();
      text = replaceAll(text, "{amp}", "&");
      text = replaceAll(text, "{crlf}", "\r\n");
      // The first item found ends the search even if its value is empty; the fallbacks below then
      // apply.
      break;
    }
  }
  if (!text.empty()) return text;
  if (!defaultText.empty()) return std::string(defaultText);
  return std::string(key);
}

std::string cABCLanuageClass::getGeneral(std::string_view key) const { return getValue("GeneralText", key, ""); }

std::string cABCLanuageClass::getMessage(std::string_view key, std::string_view p1, std::string_view p2,
                                         std::string_view p3, std::string_view p4, std::string_view p5) const {
  std::string text = getValue("Messages", key, "");
  if (text.empty()) return "INTERNAL ERROR - INVALID LANGUAGEFILE!";
  // A parameter left out is empty, so its mark simply vanishes from the text.
  text = replaceAll(text, "%1", p1);
  text = replaceAll(text, "%2", p2);
  text = replaceAll(text, "%3", p3);
  text = replaceAll(text, "%4", p4);
  return replaceAll(text, "%5", p5);
}

std::string cABCLanuageClass::getCompilerMessage(std::string_view key) const {
  return getValue("CompilerMessages", key, "");
}

LanguageFont cABCLanuageClass::getFontWithCharset(LanguageFont font) const {
  // getValue answers the key for a missing item, so read the stored text as a number only when present.
  std::string codepage = getValue("Information", "Codepage", "");
  if (!codepage.empty() && codepage != "Codepage") {
    double number = std::nearbyint(leadingNumber(codepage));
    // A number outside this range leaves the charset the caller passed in.
    if (number >= 0 && number <= 32767) font.charset = static_cast<int32_t>(number);
  }
  std::string face = trim(getValue("Information", "Font", ""));
  if (!face.empty() && face != "Font") font.faceName = face;
  return font;
}

bool cABCLanuageClass::loadLanguage(std::string_view path, bool apply) {
  // The old texts go before the new file is read, so a failed load never leaves a mix of two
  // languages.
  document_.reset();
  loaded_ = false;
  pugi::xml_parse_result result = document_.load_file(toDiskPath(path).c_str());
  if (result) {
    // Has to be set before the texts are applied or read, because getValue ignores the document
    // until then.
    loaded_ = true;
    if (apply) userInterface().applyLanguage();
    LanguageName = getValue("Information", "Name", "");
    return !LanguageName.empty();
  }
  showMessage("Load '" + std::string(path) + "' failed!\r\n\r\nLine: " + std::to_string(lineOfOffset(path, result.offset)) +
                  "\r\nCode: " + std::to_string(static_cast<int>(result.status)) + "\r\nDesc: " + result.description(),
              MB_ICONEXCLAMATION);
  // The name test ends the recursion: a broken english.xml is reported once and not loaded again.
  if (toLower(getFileName(path)) != "english.xml") loadLanguage(getParentPath(path) + "english.xml", true);
  // Still false when the fallback worked, so the caller learns that the file it asked for is not
  // the one in use.
  return false;
}

}  // namespace zantro
