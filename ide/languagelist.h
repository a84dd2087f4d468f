#pragma once
// The language list that the main window's language menu reads: one record per language file of the
// language folder, and the selected one made the current language.
#include <string>
#include <vector>

namespace zantro::ide {

struct LanguageRecord {
  std::string Name;  // the display name (the file's Information item "Name")
  std::string Path;  // the file's full path
};

struct LanguageList {
  std::vector<LanguageRecord> records;  // in the order of the folder's listing, by file name
  int selected = -1;                    // the record named like the configured language; -1 for none
};

// The process's language list, filled by loadLanguageList.
LanguageList& languageList();

// Lists every "*.xml" file of the folder (a broken one too: its load reports it), selects the last record
// whose display name equals languageName exactly, and makes that file the current language. Without a
// match the current language stays.
void loadLanguageList(const std::string& languageFolder, const std::string& languageName);

}  // namespace zantro::ide
