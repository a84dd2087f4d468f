#pragma once
// The user-facing texts the project model looks up in the selected language.
#include <string>
#include <vector>

namespace zantro {

// The language message for key with %1 replaced by arg.
std::string projectMessageText(const std::string& key, const std::string& arg = {});
// Every message key that has an English text of our own.
std::vector<std::string> projectMessageKeys();
// An item of the language's section, or fallback when the language has none.
std::string projectLanguageValue(const std::string& section, const std::string& item, const std::string& fallback);

}  // namespace zantro
