#pragma once
// cABCLanuageClass: the user-interface texts of one language file (lang/<language>.xml, root "Zantro",
// sections of <Item Name=".." value=".."/>). A missing text answers its default, else its key.
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace zantro {

// The part of a font a language decides.
struct LanguageFont {
  int32_t charset = 0;
  std::string faceName;
};

class cABCLanuageClass {
 public:
  // The display name: the Information item "Name" of the last file loaded.
  std::string LanguageName;

  // Loads a language file; on a parse failure reports it and falls back to english.xml of the same
  // folder (applied). True when the file itself loaded. apply re-applies the texts to the open windows.
  bool loadLanguage(std::string_view path, bool apply);
  // The text of section/key with "{amp}" and "{crlf}" replaced; else the default; else the key.
  std::string getValue(std::string_view section, std::string_view key, std::string_view defaultText) const;
  // A text of the section GeneralText.
  std::string getGeneral(std::string_view key) const;
  // A text of the section Messages with %1..%5 replaced in turn.
  std::string getMessage(std::string_view key, std::string_view p1 = {}, std::string_view p2 = {},
                         std::string_view p3 = {}, std::string_view p4 = {}, std::string_view p5 = {}) const;
  // A compiler diagnostic of the section CompilerMessages; the key itself when missing.
  std::string getCompilerMessage(std::string_view key) const;
  // The font with the language's character set ("Codepage") and face name ("Font") applied.
  LanguageFont getFontWithCharset(LanguageFont font) const;
  // True once a document is loaded.
  bool isLoaded() const { return loaded_; }

 private:
  pugi::xml_document document_;
  bool loaded_ = false;
};

// The one language object of the selected language.
cABCLanuageClass& langCurrent();

}  // namespace zantro
