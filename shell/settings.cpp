/*
 * Keeps the user's settings as an XML document in memory: "Param" elements hold named values,
 * "Projectfile" elements the recent projects. pInit has to run first, as it creates the root that
 * the other methods search, fills gaps from the installation's defaults and lends the root to the
 * designer. Changing the language or the recent list writes the whole document through save, while
 * setValue alone changes only memory.
 */
#include "shell/settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sstream>

#include "designer/guiobject.h"
#include "foundation/files.h"
#include "foundation/strings.h"

namespace zantro::ide {

namespace {

// Holds the bare root element, without which XMLMem would return an empty node and nothing could
// be appended.
constexpr const char* kEmptySettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Zantro></Zantro>";

// Setting names match in either case, so a "language" entry in the file is found as "Language" and
// not added twice.
bool sameName(const char* a, const std::string& b) {
  return equalsNoCase(a, b);
}

// Language codes of the locale and the English names their language files carry.
struct LanguageCode {
  const char* code;
  const char* name;
};
constexpr LanguageCode kLanguageCodes[] = {
    {"en", "English"}, {"de", "German"},  {"fr", "French"},     {"es", "Spanish"}, {"it", "Italian"},
    {"nl", "Dutch"},   {"pt", "Portuguese"}, {"pl", "Polish"},  {"ru", "Russian"}, {"cs", "Czech"},
    {"sv", "Swedish"}, {"da", "Danish"},  {"fi", "Finnish"},    {"no", "Norwegian"}, {"nb", "Norwegian"},
    {"hu", "Hungarian"}, {"tr", "Turkish"}, {"el", "Greek"},    {"ja", "Japanese"}, {"zh", "Chinese"},
    {"ko", "Korean"},
};

// A file that parses but has no "Zantro" root is turned down too. The document may then hold
// foreign or partial content, which the caller must reset.
bool loadSettings(pugi::xml_document& doc, const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  return doc.load_file(path.c_str()) && doc.child("Zantro");
}

// Copies into the user's document what the installation's defaults give and the user's file does not
// hold: a setting without a value, and whole sections (the designer's defaults). The recent list is the
// user's own and is never taken over.
void addDefaults(pugi::xml_node root, pugi::xml_node defaults) {
  for (pugi::xml_node node : defaults.children()) {
    if (node.type() != pugi::node_element) continue;
    std::string name = node.name();
    if (name == "Projectfile") continue;
    if (name != "Param") {
      // Sections are taken whole or not at all: one the user already has is not merged, even when
      // it lacks parts the defaults hold.
      if (!root.child(node.name())) root.append_copy(node);
      continue;
    }
    const char* param = node.attribute("Name").value();
    pugi::xml_node own;
    for (pugi::xml_node p : root.children("Param")) {
      if (sameName(p.attribute("Name").value(), param)) {
        own = p;
        break;
      }
    }
    if (!own) {
      root.append_copy(node);
    } else if (!*own.attribute("Value").value()) {
      // An empty value cannot be told from one never set, so a setting the user emptied gets its
      // default again at the next load. A value such as "0" is kept.
      pugi::xml_attribute value = own.attribute("Value");
      if (!value) value = own.append_attribute("Value");
      value = node.attribute("Value").value();
    }
  }
}

}  // namespace

std::string systemLanguageName() {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* var : vars) {
    const char* value = std::getenv(var);
    // The first variable that is set decides, even when its language is unlisted: LC_ALL=C gives
    // English although LANG is de_DE.UTF-8, which alone would give "de" and so German.
    if (!value || !*value) continue;
    std::string code = toLower(std::string_view(value).substr(0, 2));
    for (const LanguageCode& row : kLanguageCodes) {
      if (code == row.code) return row.name;
    }
    return "English";
  }
  return "English";
}

void cSettingsFile::pInit(const std::string& path, const std::string& defaultsPath) {
  path_ = path;
  doc_.reset();
  // A missing or broken file starts from the empty document; the next save overwrites a broken one.
  if (!loadSettings(doc_, path)) {
    doc_.reset();
    doc_.load_string(kEmptySettings);
  }
  if (!defaultsPath.empty() && defaultsPath != path) {
    pugi::xml_document defaults;
    if (loadSettings(defaults, defaultsPath)) addDefaults(XMLMem(), defaults.child("Zantro"));
  }
  // Both entries exist from here on, with an empty value when neither file gives one; an empty
  // "Language" lets Language() choose by the locale.
  registerParam("Language");
  registerParam("CheckVersion");
  // The designer reads its defaults (GUIDefault/Object) and its grid (GUIDefault/Config/Raster) here.
  DesignerSettings& designer = designerSettings();
  // This is a handle into doc_, not a copy, so it is valid only while this document lives; a
  // repeated pInit replaces it after the reset.
  designer.Settings = XMLMem();
  pugi::xml_node raster = XMLMem().child("GUIDefault").child("Config").child("Raster");
  if (raster) {
    designer.RasterX = raster.attribute("X").as_int();
    designer.RasterY = raster.attribute("Y").as_int();
    designer.RasterStart = raster.attribute("Start").as_int();
  }
}

cSettingsFile::~cSettingsFile() {
  // Clears the handle only if it is still this object's, so that a settings object initialised
  // later keeps its own.
  if (designerSettings().Settings == XMLMem()) designerSettings().Settings = pugi::xml_node();
}

pugi::xml_node cSettingsFile::XMLMem() { return doc_.child("Zantro"); }

// Returns an empty node when the name is unknown. pugixml reads such a node as empty text, so
// value() needs no check but cannot tell missing from empty.
pugi::xml_node cSettingsFile::paramNode(const std::string& name) const {
  for (pugi::xml_node node : doc_.child("Zantro").children("Param")) {
    if (sameName(node.attribute("Name").value(), name)) return node;
  }
  return {};
}

// Finds or creates, so calling it again for a name adds no second entry.
pugi::xml_node cSettingsFile::registerParam(const std::string& name) {
  pugi::xml_node node = paramNode(name);
  if (node) return node;
  node = XMLMem().append_child("Param");
  node.append_attribute("Name") = name.c_str();
  node.append_attribute("Value") = "";
  return node;
}

std::string cSettingsFile::value(const std::string& name) const {
  return paramNode(name).attribute("Value").value();
}

void cSettingsFile::setValue(const std::string& name, const std::string& value) {
  pugi::xml_node node = registerParam(name);
  pugi::xml_attribute attr = node.attribute("Value");
  // An entry read from a file may have a name but no "Value" attribute.
  if (!attr) attr = node.append_attribute("Value");
  attr = value.c_str();
}

std::string cSettingsFile::Language(const std::string& languageFolder) const {
  std::string stored = value("Language");
  // A stored name is returned without checking for its file; only the locale's guess must have
  // one, so "German" needs German.xml in the folder.
  if (!stored.empty()) return stored;
  std::string system = systemLanguageName();
  std::error_code ec;
  if (std::filesystem::is_regular_file(languageFolder + system + ".xml", ec)) return system;
  return "English";
}

bool cSettingsFile::setLanguage(const std::string& name) {
  // An empty name is stored as "English", after which the locale no longer plays a part.
  setValue("Language", name.empty() ? "English" : name);
  return save();
}

bool cSettingsFile::checkVersion() const {
  std::string text = trimWhitespace(value("CheckVersion"));
  if (text.empty()) return false;
  std::string low = toLower(text);
  if (low == "true") return true;
  if (low == "false") return false;
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "2" means true, "0.0" false, and "1x" or "yes" also false.
  if (end == text.c_str() || *end != '\0') return false;
  return number != 0.0;
}

// The recent list is matched by comparing the attribute in code: a project path is outside text and is
// never pasted into a query.
bool cSettingsFile::removeMemProjectFile(const std::string& projectFile) {
  for (pugi::xml_node node : XMLMem().children("Projectfile")) {
    if (projectFile == node.attribute("Name").value()) {
      // Returning at once matters, because the loop must not step on from a removed node. A path
      // that is not listed counts as success and writes nothing.
      XMLMem().remove_child(node);
      return save();
    }
  }
  return true;
}

bool cSettingsFile::addMemProjectFile(const std::string& projectFile, bool buildMode) {
  // Builds without windows leave the recent list and the settings file untouched.
  if (buildMode) return true;
  for (pugi::xml_node node : XMLMem().children("Projectfile")) {
    if (projectFile == node.attribute("Name").value()) {
      XMLMem().remove_child(node);
      break;
    }
  }
  // Removing the old entry and appending a new one keeps paths unique and puts the latest last: A,
  // B becomes B, A when A is opened again.
  pugi::xml_node node = XMLMem().append_child("Projectfile");
  node.append_attribute("Name") = projectFile.c_str();
  node.append_attribute("Lastchange") = localTimeText("%Y-%m-%d %H:%M:%S").c_str();
  return save();
}

std::vector<RecentProject> cSettingsFile::recentProjects() const {
  std::vector<RecentProject> list;
  for (pugi::xml_node node : doc_.child("Zantro").children("Projectfile")) {
    list.push_back({node.attribute("Name").value(), node.attribute("Lastchange").value()});
  }
  return list;
}

bool cSettingsFile::save() {
  if (path_.empty()) return false;
  std::ostringstream text;
  // Defaults merged by pInit are written too, so they become the user's own values and later
  // changes to the installation's file no longer replace them.
  doc_.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return writeFileText(path_, text.str());
}

}  // namespace zantro::ide
