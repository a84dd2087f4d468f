#pragma once
// The IDE's settings file "Zantro.xml": the settings ("Language", "CheckVersion"), the recently used
// projects and the designer's defaults, in one XML document kept for the whole run. The program folder
// belongs to the installation: the file there only holds defaults, and the user's own file lives in the
// user's configuration folder.
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace zantro::ide {

struct RecentProject {
  std::string Name;        // full path of the project file
  std::string Lastchange;  // date and time of its last registration
};

class cSettingsFile {
 public:
  cSettingsFile() = default;
  cSettingsFile(const cSettingsFile&) = delete;
  cSettingsFile& operator=(const cSettingsFile&) = delete;
  // Takes the document back from the designer when it was handed there.
  ~cSettingsFile();

  // Loads the document from path, or starts an empty one when the file is missing or not well-formed;
  // what it lacks is taken from the defaults file (settings it holds no value for, the designer's
  // defaults; never the recent list). Registers the two settings (a missing Param element is created
  // with an empty value) and hands the document to the form designer, whose defaults and grid it holds.
  // Writes nothing.
  void pInit(const std::string& path, const std::string& defaultsPath = "");
  // The root element "Zantro".
  pugi::xml_node XMLMem();

  // The language to load: the stored name; when none is stored, the system's language when the language
  // folder holds its file, else "English".
  std::string Language(const std::string& languageFolder) const;
  // Stores the language ("English" for an empty name) and saves the file.
  bool setLanguage(const std::string& name);
  // "CheckVersion" as a Boolean: "True"/"False" in any letter case or a number (non-zero is True).
  bool checkVersion() const;

  // Moves or adds the project file to the end of the recent list with the current date and saves the file.
  // Does nothing in command-line build mode.
  bool addMemProjectFile(const std::string& projectFile, bool buildMode);
  // Removes the project file from the recent list; saves only when it was listed.
  bool removeMemProjectFile(const std::string& projectFile);
  std::vector<RecentProject> recentProjects() const;

  std::string value(const std::string& name) const;
  void setValue(const std::string& name, const std::string& value);
  // Writes the whole document to a temporary file beside the settings file and renames it over that
  // file: a save cut short leaves the old file whole. Makes the settings folder when it is missing.
  bool save();

 private:
  pugi::xml_node paramNode(const std::string& name) const;
  pugi::xml_node registerParam(const std::string& name);

  std::string path_;
  pugi::xml_document doc_;
};

// The English name of the system's language (from LC_ALL, LC_MESSAGES or LANG), "English" when unknown.
std::string systemLanguageName();

}  // namespace zantro::ide
