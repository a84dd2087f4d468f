/*
 * Rebuilds the process's one language list from a folder, then makes the selected file current.
 * Each file is loaded into a probe just to learn its display name, so the current language changes
 * only after the loop, and only on a match.
 */
#include "ide/languagelist.h"

#include <algorithm>
#include <filesystem>

#include "foundation/language.h"

namespace zantro::ide {

namespace fs = std::filesystem;

LanguageList& languageList() {
  static LanguageList list;
  return list;
}

void loadLanguageList(const std::string& languageFolder, const std::string& languageName) {
  LanguageList& list = languageList();
  list = LanguageList{};
  std::vector<fs::path> files;
  std::error_code ec;
  // The error code keeps an unreadable folder from throwing: the loop then has no entries and the
  // list stays empty with selected at -1.
  for (const auto& entry : fs::directory_iterator(languageFolder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  // Directory order differs between file systems; the menu lists the languages in a stable order.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    cABCLanuageClass probe;
    probe.loadLanguage(file.string(), false);
    list.records.push_back({probe.LanguageName, file.string()});
    if (probe.LanguageName == languageName) list.selected = static_cast<int>(list.records.size()) - 1;
  }
  if (list.selected >= 0) langCurrent().loadLanguage(list.records[static_cast<size_t>(list.selected)].Path, true);
}

}  // namespace zantro::ide
