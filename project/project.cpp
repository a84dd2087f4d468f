#include "project/project.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "classfile/environment.h"
#include "classfile/registry.h"
#include "classpath/classpathhandler.h"
#include "foundation/encoding.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/strings.h"
#include "project/safe_names.h"
#include "project/texts.h"

namespace zantro {
namespace {

// The current project. The holder is never destroyed: a project still open when the program ends is
// not torn down after the services and the session it would talk to are gone.
std::unique_ptr<jProject>& currentProject() {
  static auto* holder = new std::unique_ptr<jProject>();
  return *holder;
}

// Everything of a project file is kept, comments and a lone blank text included, so that it is
// written back as it was read.
constexpr unsigned kProjectParseFlags = pugi::parse_full | pugi::parse_ws_pcdata_single;

constexpr const char* kEmptyProject = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project></Project>";

struct ProjectProperty {
  const char* name;
  const char* defaultValue;  // "(C) " for "Copyright" gets the year
  const char* combo;
  bool fileOpen;
};

// The project's properties in creation order (also the order of their Param elements in a new file).
constexpr ProjectProperty kProjectProperties[] = {
    {"(Name)", "Project", "", false},
    {"Author", "", "", false},
    {"Copyright", "(C) ", "", false},
    {"Description", "", "", false},
    {"Company", "", "", false},
    {"Comment", "", "", false},
    {"JRE (minimum)", "1.4", "1.4|1.5|1.6|1.7", false},
    {"Version", "01.00.000", "", false},
    {"Symbol", "", "", true},
    {"Package", "References", "Nothing|References", false},
    {"Startup", "Console", "Console|Window", false},
    {"Filetype", "Exe", "Exe|Jar|Class", false},
    {"Compile", "Debug", "Bytecode|Debug", false},
    {"JVM Options", "", "", false},
    {"Debug Start", "Default", "Default|Application|Nothing", false},
    {"Debug App", "", "", true},
    {"Debug Param", "", "", false},
    {"Debug Type", "Local", "Local|Remote", false},
    {"Debug Host", "", "", false},
    {"Debug Port", "", "", false},
};

std::string currentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900);
}

std::string serialize(pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

// A stored source-file name: an identifier + ".jsrc", optionally after a relative folder that is
// ignored (files are always taken from the project folder). "..", absolute paths and drive letters
// are refused.
bool isAcceptableStoredSourceName(const std::string& stored) {
  if (stored.empty() || stored.size() > 4 * kMaxNameLength) return false;
  if (stored[0] == '/' || stored[0] == '\\' || stored.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= stored.size()) {
    std::size_t end = stored.find_first_of("/\\", start);
    if (end == std::string::npos) end = stored.size();
    std::string_view part(stored.data() + start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  return isValidSourceFileName(getFileName(stored));
}

// How many names a message lists before it only counts the rest.
constexpr size_t kListedNames = 20;

// The names, one a line after a line break, the count of the rest after the first kListedNames.
std::string nameList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size() && i < kListedNames; ++i) list += "\r\n" + names[i];
  if (names.size() > kListedNames) list += "\r\n... and " + std::to_string(names.size() - kListedNames) + " more";
  return list;
}

bool fileContentsEqual(const std::string& a, const std::string& b) {
  std::vector<uint8_t> left, right;
  if (!readFileBytes(a, left) || !readFileBytes(b, right)) return false;
  return left == right;
}

}  // namespace

jProject* getProject() {
  std::unique_ptr<jProject>& current = currentProject();
  if (current) return current.get();
  if (session().sRuntimeLibPath.empty()) return nullptr;
  current = std::make_unique<jProject>();
  // The class model resolves names against the current project's registry and reads its properties.
  classfileEnvironment().registry = current->registry();
  classfileEnvironment().projectProperty = [](std::string_view name) {
    jProject* project = currentProject().get();
    return project ? project->getProperties().Value(name) : std::string();
  };
  classfileEnvironment().setProjectProperty = [](std::string_view name, const std::string& value) {
    if (jProject* project = currentProject().get()) project->getProperties().setValue(name, value);
  };
  ProjectServices& services = projectServices();
  services.window->setEnabled(false);
  current->Initialize();
  current->newProject(false);
  current->refreshGUI(false);
  services.window->setRunState(0);
  services.window->setProjectButtonsState(true);
  return current.get();
}

bool isProjectLoaded() { return currentProject() != nullptr; }

void dropProject() {
  std::unique_ptr<jProject>& current = currentProject();
  if (current && classfileEnvironment().registry == current->registry()) {
    classfileEnvironment().registry.reset();
    classfileEnvironment().projectProperty = nullptr;
    classfileEnvironment().setProjectProperty = nullptr;
  }
  current.reset();
  projectServices().window->setProjectButtonsState(false);
}

// What the property bag needs of the project.
class ProjectOwner : public IPropertyOwner {
 public:
  explicit ProjectOwner(jProject* project) : project_(project) {}
  pugi::xml_node propertyNode() override { return project_->XMLMem(); }
  void setInternalChanged() override { project_->setInternalChanged(true); }
  void refreshProjectTree() override { project_->refreshGUI(true); }

 private:
  jProject* project_;
};

jProject::jProject() : registry_(std::make_shared<jClassRegistry>()) {
  registry_->resourceEnumName = [] { return std::string(ResourceDeployEnum); };
  owner_ = std::make_unique<ProjectOwner>(this);
  props_.setProjectFile(owner_.get());
}

jProject::~jProject() {
  clearProject();
  clearProjectClasses(true);
  classPath_.reset();
}

zClassPathHandler& jProject::ClassPathHandler() {
  if (!classPath_) {
    classPath_ = std::make_unique<zClassPathHandler>();
    classPath_->setProjectFolder(getSourcePath(true));
  }
  return *classPath_;
}

bool jProject::syncClassPath() { return ClassPathHandler().syncClassPath(*registry_); }

void jProject::clearProjectClasses(bool ignoreChanges) { registry_->clearProjectClasses(); }

void jProject::Initialize() {
  XMLDocument.load_string(kEmptyProject, pugi::parse_full);
  std::string year = currentYear();
  for (const ProjectProperty& property : kProjectProperties) {
    PropertyOptions options;
    options.combo = property.combo;
    options.fileOpen = property.fileOpen;
    options.setValue = true;
    options.canEdit = true;
    std::string value = property.defaultValue;
    if (std::string_view(property.name) == "Copyright") value += year;
    props_.addProperty(property.name, value, options);
  }
  SomeFilesNotInCache = true;
}

pugi::xml_node jProject::XMLMem() { return XMLDocument.child("Project"); }

void jProject::setInternalChanged(bool value) {
  internalChanged_ = value;
  projectServices().window->setUndoRedo();
}

bool jProject::isChanged() {
  if (sourceFiles_.empty()) return false;
  if (internalChanged_) return true;
  for (const auto& file : sourceFiles_) {
    if (file->InternalChanged()) return true;
  }
  // A file taken from the disk while the project is open lives on only here: saving writes it again.
  if (projectSnapshot_.isOf(toDiskPath(projectFile_)) && !fileExists(projectFile_)) return true;
  for (const auto& file : sourceFiles_) {
    if (!file->DiskPath.empty() && !fileExists(file->DiskPath)) return true;
  }
  return false;
}

void jProject::setSourceFilesChanged() {
  for (const auto& file : sourceFiles_) file->setInternalChanged(true);
}

bool jProject::clearProject() {
  ProjectServices& services = projectServices();
  conversion_ = {};
  readFromCodePage_.clear();
  services.window->setEnabled(false);
  bDistroyMyself = true;
  std::vector<std::shared_ptr<jSourceFile>> files = sourceFiles_;
  for (const auto& file : files) {
    services.window->setEmptyText("Remove " + file->Name() + "...");
    removeSourceFile(file.get());
  }
  for (const auto& file : files) file->setProject(nullptr);
  sourceFiles_.clear();
  reindexSourceFiles();
  resources_.clear();
  classPath_.reset();
  services.window->setEmptyText("");
  const Session& s = session();
  services.window->setCaption(s.programTitle + " " + std::to_string(s.programVersion.major) + "." +
                              std::to_string(s.programVersion.minor) + "." +
                              std::to_string(s.programVersion.revision));
  bDistroyMyself = false;
  services.window->setEnabled(true);
  return true;
}

void jProject::newProject(bool finish) {
  if (!clearProject()) return;
  // A project opened in place of another must not find the classes that one imported: they were read
  // for its class path and carry what its builds made of them.
  registry_->clearAllClasses();
  ClassPathHandler().loadClassPathByXML(&XMLDocument);
  syncClassPath();
  props_.laterBindingXMLByMySelf();
  ProjectServices& services = projectServices();
  services.compiler->cacheFrameworkClasses();
  services.window->treeRefreshProjectState();
  services.window->treeSelectSourceFile(sourceFiles_.empty() ? nullptr : sourceFiles_.front().get());
  if (finish) finishProjectLoad();
}

void jProject::finishProjectLoad() {
  ProjectServices& services = projectServices();
  if (!session().bBuildMode) {
    services.window->setEmptyText("Load Framework");
    services.designer->refreshGUIControls(true);
    tellDesignedValuesOfNoKind();
    services.window->setEmptyText("");
    services.window->setEmptyFrame(false);
    services.window->setEnabled(true);
  }
  bLoaded = true;
  if (session().bBuildMode) return;
  jSourceFile* current = services.editor->currentSourceFile();
  EDITMODE mode = current ? current->LastViewMode : EDITMODE_TEXT;
  services.window->switchView(EDITMODE_TEXT, false);
  services.editor->setFocus();
  services.window->switchView(mode, false);
  services.window->doEvents();
}

std::string jProject::getSourcePath(bool cutPath) const {
  if (!cutPath) return projectFile_;
  return toDiskPath(getParentPath(projectFile_));
}

std::string jProject::resourceFolder() const {
  // A project without a file has no folder of resources; one whose file is named without a folder
  // ("p.zan") lies in the current folder, and so do its resources.
  if (projectFile_.empty()) return {};
  std::string folder = getSourcePath(true);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "Res/";
}

std::string jProject::ExecutionPath() { return projectServices().window->executionPath(); }

void jProject::prepareCompileFolder() {
  std::string target = ExecutionPath();
  if (target.empty()) return;
  if (target.back() != '/') target += '/';
  if (LastCompileTimeStamp == 0) clearFolder(target, false);
  for (const auto& resource : resources_) {
    std::string name = resource->DeployPath();
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    std::string source = resource->FullPathName();
    std::string destination = target + name;
    if (!fileExists(source)) continue;
    // Copied when anything about the file may have changed: its length, its time or its content.
    std::error_code ec;
    bool same = fileExists(destination) &&
                std::filesystem::file_size(source, ec) == std::filesystem::file_size(destination, ec) &&
                std::filesystem::last_write_time(source, ec) == std::filesystem::last_write_time(destination, ec) &&
                fileContentsEqual(source, destination);
    if (same) continue;
    createFolderPath(getParentPath(destination));
    std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) continue;
    std::filesystem::last_write_time(destination, std::filesystem::last_write_time(source, ec), ec);
  }
}

// ---- source files ----

jSourceFile* jProject::getSourceFile(std::string_view name) {
  std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  // Looked up by name on every file added: with a scan that made loading a project of many sources
  // quadratic. The index follows the hive; a name that changed behind it is found by the scan.
  bool filed = false;
  jSourceFile* found = byName_.find(projectKeyHash(name, true),
                                    [name](jSourceFile* file) { return equalsNoCase(file->Name(), name); }, &filed);
  if (found) return found;
  if (byName_.size() == sourceFiles_.size() && !filed) return nullptr;
  for (const auto& file : sourceFiles_) {
    if (equalsNoCase(file->Name(), name)) return file.get();
  }
  return nullptr;
}

jSourceFile* jProject::getSourceFileByNameInternal(std::string_view nameInternal) {
  return byInternalName_.find(projectKeyHash(nameInternal, false),
                              [nameInternal](jSourceFile* file) { return file->NameInternal() == nameInternal; });
}

void jProject::fileNames(jSourceFile& file) {
  byName_.add(projectKeyHash(file.Name(), true), &file);
  byInternalName_.add(projectKeyHash(file.NameInternal(), false), &file);
}

void jProject::reindexSourceFiles() {
  byName_.clear();
  byInternalName_.clear();
  for (const auto& file : sourceFiles_) {
    fileNames(*file);
  }
}

jSourceFile* jProject::getSourceFileIDX(int index) {
  if (index < 1 || index > getSourceFileCount()) return nullptr;
  return sourceFiles_[static_cast<std::size_t>(index - 1)].get();
}

pugi::xml_node jProject::findElement(const char* element, std::string_view name) {
  // Compared in code: a name from a file or from the user is never pasted into a query.
  for (pugi::xml_node child = XMLMem().child(element); child; child = child.next_sibling(element)) {
    if (name == child.attribute("Name").value()) return child;
  }
  return {};
}

bool jProject::addToSourceHive(const std::shared_ptr<jSourceFile>& file) {
  if (getSourceFile(file->Name())) return false;
  sourceFiles_.push_back(file);
  file->setProject(this);
  fileNames(*file);
  return true;
}

bool jProject::removeFromSourceHive(jSourceFile* file) {
  if (!file) return false;
  std::size_t before = sourceFiles_.size();
  const std::string& internal = file->NameInternal();
  std::erase_if(sourceFiles_, [&internal](const std::shared_ptr<jSourceFile>& f) {
    return f->NameInternal() == internal;
  });
  if (sourceFiles_.size() == before) return false;
  reindexSourceFiles();
  return true;
}

void jProject::addSourceFile(const std::shared_ptr<jSourceFile>& file, bool precompile) {
  ProjectServices& services = projectServices();
  if (services.editor->locked()) return;
  addToSourceHive(file);
  std::string fileName = file->getFilename();
  // The files the project file lists have their element already (looking for it per file was quadratic).
  if (loadingListedFiles_ || findElement("File", fileName)) return;
  XMLMem().append_child("File").append_attribute("Name").set_value(fileName.c_str());
  if (precompile && !declarationDeferred_) services.compiler->preCompile(false, 0, 3);
}

bool jProject::loadClass(const std::string& sourceFile, bool loadFromExtern) {
  std::string path = loadFromExtern ? toDiskPath(sourceFile) : getSourcePath(true) + getFileName(sourceFile);
  // A source listed by the project is one of its files: a symbolic link that leads out of the project's
  // folder would bring in a file the project does not own (its name already cannot climb with "../").
  if (!loadFromExtern && !isInsideFolderTree(path, getSourcePath(true).empty() ? "./" : getSourcePath(true))) {
    // A link that leads nowhere it can be followed (one to itself) is no way out: the system says why.
    std::error_code linkError;
    (void)std::filesystem::canonical(toDiskPath(path), linkError);
    lastLoadError_ = linkError ? "cannot open " + path + ": " + linkError.message()
                               : linkOutOfFolderText(path);
    return false;
  }
  auto file = std::make_shared<jSourceFile>(this, jSourceFile::ForLoad{});
  std::string error;
  if (!file->load(path, &error)) {
    lastLoadError_ = error;
    return false;
  }
  // A file without a stored name takes its file name's. (Only a rename needs the file's property bag: a
  // command-line build makes none for a plain source.)
  if (file->Name().empty() || loadFromExtern) {
    jPropHandler& props = file->getProperties();
    bool noNotify = props.getNoNotify();
    props.setNoNotify(true);
    if (file->Name().empty()) file->setName(getFileBaseName(getFileName(path)));
    if (loadFromExtern) file->setName(findFreeName(file->Name(), 1, true));
    props.setNoNotify(noNotify);
  }
  if (!isValidIdentifier(file->Name())) {
    lastLoadError_ = path + ": the name \"" + file->Name() + "\" is not a valid identifier";
    return false;
  }
  if (jSourceFile* other = getSourceFile(file->Name())) {
    // Names are one whatever their case: the one the project has is named as it is written.
    const bool sameSpelling = other->Name() == file->Name();
    lastLoadError_ = path + ": the project has a source file named \"" + other->Name() + "\" already " +
                     (sameSpelling ? "(a file listed twice, or two files of one name)"
                                   : "(names that differ only in case are one name)");
    return false;
  }
  addSourceFile(file, false);
  if (!getSourceFileByNameInternal(file->NameInternal())) return false;
  if (file->readFromCodePage()) {
    readFromCodePage_.push_back(getFileName(path));
    // The files a project lists are named together once they are all loaded.
    if (!loadingListedFiles_) tellReadFromCodePage();
  }
  return true;
}

void jProject::tellReadFromCodePage() {
  std::vector<std::string> names;
  names.swap(readFromCodePage_);
  // Only a person can be surprised by the text a save will write; a build just reads it.
  if (names.empty() || session().bBuildMode) return;
  showMessage("These files are not UTF-8 text: they were read in the Windows-1252 code page, and a save "
              "writes them as UTF-8." + nameList(names),
              MB_ICONINFORMATION, "Zantro");
}

void jProject::tellDesignedValuesOfNoKind() {
  // A value the designer and the build could only replace by one of their own choosing is named, file
  // by file: it stays as written, and the build refuses it until it is given a value.
  std::string named;
  for (const auto& file : sourceFiles_) {
    if (file->Typ() < GUIClassFile || file->Typ() > GUIClassFileComponent) continue;
    for (const std::string& value : projectServices().compiler->designedValuesOfNoKind(*file)) {
      named += "\r\n- " + file->getFilename() + ": " + value;
    }
  }
  if (named.empty()) return;
  showMessage("Designed properties hold values that are no values of their kind. They stay as written, and the "
              "build refuses them until each is given a value in the property grid:" + named,
              MB_ICONEXCLAMATION, "Zantro");
}

bool jProject::addSourceFileByPath(const std::string& path, bool refresh, bool loadFromExtern) {
  if (!loadClass(path, loadFromExtern)) return false;
  projectServices().editor->setSourceFile(sourceFiles_.back().get());
  if (refresh) refreshGUI(false);
  return true;
}

void jProject::removeSourceFile(jSourceFile* file) {
  ProjectServices& services = projectServices();
  if (!file || services.editor->locked()) return;
  file->setNotInCache(true);
  pugi::xml_node element = findElement("File", file->getFilename());
  if (element) XMLMem().remove_child(element);
  services.designer->clearPropertyGrid();
  services.designer->forgetForm(file);
  services.editor->removeDocument(file);
  bool userControl = file->Typ() == GUIClassFileComponent;
  std::shared_ptr<jSourceFile> keep;
  for (const auto& f : sourceFiles_) {
    if (f.get() == file) keep = f;
  }
  removeFromSourceHive(file);
  file->setProject(nullptr);
  // Its class files may lie in the working folder, and sources that use it were compiled against it: the
  // next run's build starts anew.
  if (!bDistroyMyself) LastCompileTimeStamp = 0;
  if (!bDistroyMyself && userControl) services.designer->refreshGUIControls(false);
}

std::string jProject::sourceFileDiskPath(jSourceFile* file) {
  if (!file || file->DiskPath.empty()) return {};
  if (file->DiskPath.front() == '/') return file->DiskPath;
  std::string folder = getSourcePath(true);
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + getFileName(file->DiskPath);
}

void jProject::changeSourceFileName(const std::string& fromFile, const std::string& toFile,
                                   const std::string& fromClass, const std::string& toClass) {
  // A file being made gets its first name before it is listed: nothing is filed under it yet (indexing
  // every file again for each new one made a conversion of thousands of files quadratic).
  if (fromClass.empty()) return;
  // The class files of the old name may lie in the working folder, and sources that use the old name were
  // compiled against it: the next run's build starts anew.
  if (fromClass != toClass) LastCompileTimeStamp = 0;
  reindexSourceFiles();  // the file carries its new name already
  pugi::xml_node element = findElement("File", fromFile);
  if (!element) return;
  pugi::xml_attribute name = element.attribute("Name");
  if (name) name.set_value(toFile.c_str());
  jSourceFile* file = getSourceFile(fromClass);
  if (!file) return;
  std::shared_ptr<jSourceFile> keep;
  for (const auto& f : sourceFiles_) {
    if (f.get() == file) keep = f;
  }
  if (!removeFromSourceHive(file)) {
    showMessage("ERROR ZANTRO (50-1)", MB_ICONCRITICAL);
    return;
  }
  if (!addToSourceHive(keep)) showMessage("ERROR ZANTRO (50-2)", MB_ICONCRITICAL);
}

// ---- resources ----

jResource* jProject::getResourceFileByKey(std::string_view key) {
  for (const auto& resource : resources_) {
    if (resource->Key() == key) return resource.get();
  }
  return nullptr;
}

jResource* jProject::addResourceFileByPath(const std::string& path, const std::string& key) {
  auto resource = std::make_shared<jResource>(this);
  resources_.push_back(resource);
  resource->setFilePath(path, key);
  ResourcesCompiled = false;
  return resource.get();
}

namespace {

// Whether a resource's file name is one the project gives a copy of the file named so: the name in lower
// case, with a number before its extension when that name was taken ("pic.png", "pic1.png").
bool isCopyName(const std::string& copy, const std::string& original) {
  const std::string name = toLower(original);
  const size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  if (copy.size() < base.size() + ext.size() || copy.compare(0, base.size(), base) != 0 ||
      copy.compare(copy.size() - ext.size(), ext.size(), ext) != 0) {
    return false;
  }
  const std::string number = copy.substr(base.size(), copy.size() - base.size() - ext.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

jResource* jProject::resourceOfFile(const std::string& path) {
  const std::string chosen = toDiskPath(path);
  std::string bytes;
  bool read = false;
  for (const auto& resource : resources_) {
    const std::string full = resource->FullPathName();
    std::error_code ec;
    if (std::filesystem::equivalent(chosen, full, ec)) return resource.get();
    if (!isCopyName(resource->Name(), getFileName(chosen))) continue;
    if (!read && !readRegularFile(chosen, bytes)) return nullptr;
    read = true;
    std::string copy;
    if (readRegularFile(full, copy) && copy == bytes) return resource.get();
  }
  return nullptr;
}

std::string jProject::addResourceFile(jResource* resource) {
  if (!resource) return {};
  // The element names the file as the resource holds it: a file outside the project (a picture an import
  // wrote aside) by its path until a save copies it into Res and renames the element after the copy.
  if (!findElement("Resource", resource->filePath())) {
    pugi::xml_node element = XMLMem().append_child("Resource");
    element.append_attribute("Name").set_value(resource->filePath().c_str());
    element.append_attribute("Key").set_value(resource->Key().c_str());
  }
  ResourcesCompiled = false;
  setInternalChanged(true);
  refreshGUI(true);
  return resource->Key();
}

void jProject::removeResourceFile(jResource* resource) {
  if (!resource) return;
  pugi::xml_node element = findElement("Resource", resource->filePath());
  if (element) XMLMem().remove_child(element);
  resource->removeMySelf();
  std::string key = resource->Key();
  std::erase_if(resources_, [&key](const std::shared_ptr<jResource>& r) { return r->Key() == key; });
  ResourcesCompiled = false;
}

void jProject::changeResourceFileName(const std::string& fromName, const std::string& toName) {
  pugi::xml_node element = findElement("Resource", fromName);
  if (!element) return;
  pugi::xml_attribute name = element.attribute("Name");
  if (name) name.set_value(toName.c_str());
}

std::vector<std::string> jProject::classPathEntries() {
  std::vector<std::string> entries;
  for (pugi::xml_node e = XMLMem().child("ClassPath"); e; e = e.next_sibling("ClassPath")) {
    entries.push_back(e.attribute("Name").value());
  }
  return entries;
}

std::vector<std::string> jProject::implementsEntries() {
  std::vector<std::string> entries;
  for (pugi::xml_node e = XMLMem().child("Implements"); e; e = e.next_sibling("Implements")) {
    entries.push_back(e.attribute("Name").value());
  }
  return entries;
}

// ---- opening and saving ----

bool jProject::loadProjectBySource(const std::string& path) {
  // Loading binds, converts and shows the first form step by step, each step asking the designer for a
  // frame that draws every control: it draws one, when the project is open.
  DesignerFrameHold hold(projectServices().designer);
  if (endsWithNoCase(path, ".vbg")) return refuseVB6Group(path);
  if (endsWithNoCase(path, ".vbp")) return loadVB6Project(path);
  // A save that was killed half-way left its temporary beside the file it was to replace.
  if (folderExists(getParentPath(toDiskPath(path)))) removeStaleTemporaries(getParentPath(toDiskPath(path)));
  openMarker_.release();
  projectSnapshot_.forget();
  projectFile_ = path;
  lastLoadError_.clear();
  openedFromSourceFile_ = false;
  projectServices().window->setEmptyText("Load ...");
  newProject(false);
  if (!endsWithNoCase(path, ".zan")) return loadSingleSourceFile(path);
  if (!mayOpenHere(path)) {
    clearProject();
    return false;
  }
  const bool loaded = loadProjectFile(path);
  if (!loaded) openMarker_.release();
  return loaded;
}

bool jProject::mayOpenHere(const std::string& path) {
  // A build reads the files as they are and writes none of them: it neither marks nor asks.
  if (session().bBuildMode || !fileExists(path)) return true;
  if (openMarker_.claim(path) != OpenMarker::Claim::HeldElsewhere) return true;
  const std::string holder = OpenMarker::otherHolder(path);
  if (holder.empty()) {  // it ended in the meantime
    openMarker_.claim(path);
    return true;
  }
  projectServices().window->setEmptyText("");
  const int answer = showMessage("The project " + path + " is open in another Zantro (" + holder +
                                     ").\r\nOpen it here too? Each of the two then asks before it saves over "
                                     "a file the other changed.",
                                 MB_YESNO | MB_ICONQUESTION, "Zantro");
  if (answer == ID_YES) return true;
  lastLoadError_ = "It is open in another Zantro (" + holder + ").";
  return false;
}

namespace {
VB6ProjectConverter gVB6Converter = nullptr;

// The projects a Visual Basic 6 group file lists (its "Project=" and "StartupProject=" lines), in its
// order and once each: a name relative to the group as a path beside it in this system's separators, an
// absolute Windows name as given.
std::vector<std::string> vb6GroupProjects(const std::string& groupPath, const std::string& text) {
  std::vector<std::string> projects;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = trimWhitespace(line.substr(0, eq));
    if (!equalsNoCase(key, "Project") && !equalsNoCase(key, "StartupProject")) continue;
    std::string name = trimWhitespace(line.substr(eq + 1));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (name.empty()) continue;
    const bool absolute = name.rfind("\\\\", 0) == 0 || (name.size() > 1 && name[1] == ':');
    if (!absolute) {
      name = replaceAll(name, "\\", "/");
      while (!name.empty() && name.front() == '/') name.erase(0, 1);
      name = (std::filesystem::path(getParentPath(groupPath)) / name).lexically_normal().string();
    }
    if (std::find(projects.begin(), projects.end(), name) == projects.end()) projects.push_back(name);
  }
  return projects;
}

}  // namespace

bool jProject::refuseVB6Group(const std::string& path) {
  std::string text;
  std::string why;
  if (!readRegularFile(toDiskPath(path), text, &why)) {
    lastLoadError_ = why;
    return false;
  }
  // Each project of a group is a program of its own; a project here is one program.
  std::string listed;
  for (const std::string& project : vb6GroupProjects(path, text)) {
    listed += (listed.empty() ? "'" : ", '") + project + "'";
  }
  lastLoadError_ = "'" + path + "' is a Visual Basic 6 project group, which cannot be opened as one project; " +
                   (listed.empty() ? std::string("it lists no project.")
                                   : "open one of the projects it lists: " + listed + ".");
  if (!session().bBuildMode) showMessage(lastLoadError_, MB_ICONCRITICAL, "Zantro");
  return false;
}

void setVB6ProjectConverter(VB6ProjectConverter converter) { gVB6Converter = converter; }

bool jProject::loadVB6Project(const std::string& path) {
  if (!fileExists(path)) return false;
  if (!gVB6Converter) {
    showMessage("Visual Basic 6 projects cannot be opened by this version: " + path, MB_ICONCRITICAL, "Zantro");
    return false;
  }
  ProjectServices& services = projectServices();
  services.window->setEmptyText("Convert VB6 Project to Zantro ...");
  // The converted project has no file of its own until the user saves it.
  projectFile_.clear();
  openedFromSourceFile_ = false;
  newProject(false);
  declarationDeferred_ = true;
  const bool converted = gVB6Converter(*this, path);
  declarationDeferred_ = false;
  if (!converted) {
    clearProject();
    services.window->setEmptyText("");
    return false;
  }
  // A build declares the project itself; the IDE's views need it now.
  if (!session().bBuildMode) services.compiler->preCompile(false, 0, 3);
  refreshGUI(false);
  services.window->showSourceFile(sourceFiles_.empty() ? nullptr : sourceFiles_.front().get());
  finishProjectLoad();
  // Converted, not edited: leaving it loses nothing the Visual Basic files do not hold. Its first save
  // writes every file all the same (a project without a file of its own has none on the disk).
  for (const auto& file : sourceFiles_) file->setInternalChanged(false);
  setInternalChanged(false);
  return true;
}

bool jProject::loadSingleSourceFile(const std::string& path) {
  if (!addSourceFileByPath(path, true, false)) {
    // A build says the load's reason (lastLoadError) itself, once.
    if (!session().bBuildMode) showMessage("Load failed: " + path, MB_ICONCRITICAL, "Zantro");
    return false;
  }
  openedFromSourceFile_ = true;
  sourceFiles_.front()->finalSourceFile();
  projectServices().window->showSourceFile(sourceFiles_.front().get());
  finishProjectLoad();
  return true;
}

bool jProject::checkStoredNames(std::string* error) {
  for (pugi::xml_node e = XMLMem().child("File"); e; e = e.next_sibling("File")) {
    pugi::xml_attribute name = e.attribute("Name");
    if (!name || !isAcceptableStoredSourceName(name.value())) {
      *error = std::string("The project names the source file \"") + name.value() +
               "\", which is not a valid source file name (an identifier followed by .jsrc in the project "
               "folder). The project was not opened.";
      return false;
    }
  }
  for (pugi::xml_node e = XMLMem().child("Resource"); e; e = e.next_sibling("Resource")) {
    pugi::xml_attribute name = e.attribute("Name");
    if (!name || !isPlainFileName(name.value())) {
      *error = std::string("The project names the resource \"") + name.value() +
               "\", which is not a plain file name in the project's Res folder. The project was not opened.";
      return false;
    }
    if (!e.attribute("Key")) {
      *error = std::string("The resource \"") + name.value() + "\" of the project has no key. The project was "
               "not opened.";
      return false;
    }
  }
  return true;
}

bool jProject::loadProjectFile(const std::string& path) {
  ProjectServices& services = projectServices();
  services.window->setEmptyText("Load Projectfile: " + path);
  std::string content;
  std::string why;
  pugi::xml_document loaded;
  size_t nul = std::string::npos;
  if (!readRegularFile(path, content, &why, &nul) || nul != std::string::npos) {
    lastLoadError_ = nul != std::string::npos ? nulByteText(content) : why;
    clearProject();
    return false;
  }
  FileSnapshot read;
  if (!session().bBuildMode) read.take(toDiskPath(path), content);
  const bool converted = decodeFileText(content);
  pugi::xml_parse_result parsed = loaded.load_buffer(content.data(), content.size(), kProjectParseFlags, pugi::encoding_utf8);
  if (!parsed || !loaded.child("Project")) {
    lastLoadError_ = parsed ? std::string("no Project element") : xmlErrorText(content, parsed);
    clearProject();
    return false;
  }
  declareUtf8(loaded);
  // Messages about a resource name the line that lists it: the lines are known only from the text.
  resourceLines_.clear();
  for (pugi::xml_node e = loaded.child("Project").child("Resource"); e; e = e.next_sibling("Resource")) {
    const ptrdiff_t offset = e.offset_debug();
    const size_t upTo = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), content.size());
    resourceLines_.push_back(offset < 0 ? 0 : 1 + static_cast<int>(std::count(content.begin(), content.begin() + upTo, '\n')));
  }
  XMLDocument.reset(loaded);
  // A save asks before it writes over what another program made of the file since.
  projectSnapshot_ = read;
  projectFileLeadsTo_ = saveTargetOf(path);
  // The project keeps its own copy: the parsed text goes before the sources are loaded and declared.
  loaded.reset();
  std::string().swap(content);
  std::string error;
  if (!checkStoredNames(&error)) {
    services.window->setEmptyText("");
    // Without a person the reason is the load's answer (lastLoadError), which the build prints once.
    if (!session().bBuildMode) showMessage(error, MB_ICONCRITICAL, "Zantro");
    Initialize();
    projectFile_.clear();
    clearProject();
    lastLoadError_ = error;
    return false;
  }
  services.window->addMemProjectFile(path);
  ClassPathHandler().setProjectFolder(getSourcePath(true));
  ClassPathHandler().loadClassPathByXML(&XMLDocument);
  props_.laterBindingXMLByMySelf();

  std::vector<std::string> fileNames;
  for (pugi::xml_node e = XMLMem().child("File"); e; e = e.next_sibling("File")) {
    fileNames.push_back(e.attribute("Name").value());
  }
  loadingListedFiles_ = true;
  for (const std::string& name : fileNames) {
    services.window->setEmptyText("Load Sourcefile: " + name);
    if (addSourceFileByPath(name, false, false)) continue;
    std::string onDisk = getSourcePath(true) + getFileName(name);
    // Whatever lies under the name (a link to itself or to nothing too) is no "file not found": the
    // loader's reason says what it is.
    std::error_code linkError;
    const std::filesystem::file_type there = std::filesystem::symlink_status(toDiskPath(onDisk), linkError).type();
    std::string question = there != std::filesystem::file_type::not_found && there != std::filesystem::file_type::none
                               ? "The source file " + name + " cannot be loaded: " + lastLoadError_
                               : projectMessageText("FILE_NOT_FOUND", name);
    // A build without a person has nobody to answer: the reason is the line, and the rest loads (the
    // build then refuses a project with a source missing).
    if (session().bBuildMode) {
      showMessage(question, MB_ICONCRITICAL, "Zantro");
      continue;
    }
    int answer = showMessage(question + "\r\nContinue?", MB_YESNO | MB_ICONINFORMATION, "Zantro");
    if (answer == ID_NO) {
      loadingListedFiles_ = false;
      clearProject();
      return false;
    }
  }

  loadingListedFiles_ = false;
  listedSourceFiles_ = static_cast<int>(fileNames.size());
  std::vector<std::string>().swap(fileNames);
  if (fileListReadOnce_) {
    while (pugi::xml_node e = XMLMem().child("File")) XMLMem().remove_child(e);
  }
  std::vector<std::pair<std::string, std::string>> resources;
  for (pugi::xml_node e = XMLMem().child("Resource"); e; e = e.next_sibling("Resource")) {
    resources.emplace_back(e.attribute("Name").value(), e.attribute("Key").value());
  }
  for (size_t i = 0; i < resources.size(); ++i) {
    const auto& [name, key] = resources[i];
    services.window->setEmptyText("Load Resourcefile: " + name);
    jResource* added = addResourceFileByPath(name, key);
    if (added && resources.size() == resourceLines_.size()) added->setProjectFileLine(resourceLines_[i]);
  }
  std::vector<int>().swap(resourceLines_);
  std::vector<std::shared_ptr<jSourceFile>> files = sourceFiles_;
  for (const auto& file : files) {
    services.window->setEmptyText("Load XML-View: " + file->Name());
    file->finalSourceFile();
  }
  services.window->setEmptyText("Init GUI-Editor...");
  refreshGUI(false);
  services.window->showSourceFile(sourceFiles_.empty() ? nullptr : sourceFiles_.front().get());
  finishProjectLoad();
  services.compiler->preCompile(true, 0, 3);
  internalChanged_ = false;
  if (converted) readFromCodePage_.insert(readFromCodePage_.begin(), getFileName(path));
  tellReadFromCodePage();
  // What a save writes while nothing is edited (the missing properties added, the layout made ours): a
  // project file another program changed is left to it then.
  if (!session().bBuildMode) projectSnapshot_.setUnedited(serialize(XMLDocument));
  return true;
}

namespace {

bool sameFile(const std::string& one, const std::string& other) {
  std::error_code ec;
  return !other.empty() && std::filesystem::equivalent(toDiskPath(one), toDiskPath(other), ec);
}

// The text of the project file as it is on the disk, "" when there is none.
std::string textOnDisk(const std::string& path) {
  std::string text;
  return readRegularFile(path, text) ? text : std::string();
}

}  // namespace

std::string jProject::projectFileTrouble() const {
  const std::string path = toDiskPath(projectFile_);
  if (path.empty() || !projectSnapshot_.isOf(path)) return {};
  // A file that went counts as unsaved (isChanged); one that is there must still read as a project.
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return {};
  std::string content;
  std::string why;
  size_t nul = std::string::npos;
  if (!readRegularFile(path, content, &why, &nul)) return why;
  if (nul != std::string::npos) return nulByteText(content);
  if (projectSnapshot_.holds(content)) return {};
  decodeFileText(content);
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size(), kProjectParseFlags, pugi::encoding_utf8);
  if (!parsed) return xmlErrorText(content, parsed);
  if (!document.child("Project")) return "no Project element";
  return {};
}

std::string jProject::brokenProjectFileText(const std::string& trouble) const {
  return "The project file " + toDiskPath(projectFile_) + " can no longer be read as a project (" + trouble +
         "): another program changed it. Zantro holds the last good copy of the project.";
}

std::vector<std::string> jProject::filesASaveWouldReplace(const std::string& folder, bool allFiles) const {
  std::vector<std::string> replaced;
  for (const auto& file : sourceFiles_) {
    if (!allFiles && !file->InternalChanged()) continue;
    const std::string target = folder + file->getFilename();
    if (fileExists(target) && !sameFile(target, file->DiskPath)) replaced.push_back(target);
  }
  return replaced;
}

bool jProject::mayReplace(const std::vector<std::string>& replaced) const {
  if (replaced.empty()) return true;
  std::vector<std::string> names;
  for (const std::string& path : replaced) names.push_back(getFileName(path));
  const std::string list = nameList(names);
  std::string question = "These files in " + getParentPath(replaced.front()) +
                         " are not the project's own and would be replaced:" + list + "\r\n\r\nReplace them?";
  return showMessage(question, MB_YESNO | MB_ICONQUESTION, "Save") == ID_YES;
}

bool jProject::saveProject(bool showDialog, const std::string& path, bool overBrokenFile) {
  ProjectServices& services = projectServices();
  services.window->mousePointerWait(true);
  auto done = [&services](bool result) {
    services.window->mousePointerWait(false);
    return result;
  };
  // What was typed a moment ago may still wait in the editor: every open document hands its text over
  // first, or the save would write the project without the latest edit.
  for (const auto& file : sourceFiles_) file->syncWithScintilla();
  const bool firstSave = projectFile_.empty();
  if (projectFile_.empty()) projectFile_ = path;
  const std::string oldFile = projectFile_;
  const bool oldOpenedFromSourceFile = openedFromSourceFile_;
  std::string oldFolder = getSourcePath(true);
  // A project opened from one source file names that source file: it needs a project file of its own.
  if (openedFromSourceFile_) {
    std::string derived = getParentPath(projectFile_) + getFileBaseName(getFileName(projectFile_)) + ".zan";
    if (session().bBuildMode) {
      projectFile_ = derived;
      openedFromSourceFile_ = false;
    } else {
      showDialog = true;
      projectFile_ = derived;
    }
  }
  // The project's folder was renamed or removed while it was open: a save under the old names would make
  // a new folder there, holding only what the IDE writes, and nothing would say so.
  const std::string projectFolder = getParentPath(toDiskPath(projectFile_));
  if (!showDialog && !firstSave && !session().bBuildMode && !projectFolder.empty() && !folderExists(projectFolder)) {
    if (showMessage("The project's folder " + projectFolder + " is gone: it was renamed or removed while the "
                    "project was open.\r\nSave the project into another folder (Save As)? (No saves nothing, and "
                    "the project stays unsaved.)",
                    MB_YESNO | MB_ICONQUESTION, "Save") != ID_YES) {
      return done(false);
    }
    showDialog = true;
  }
  if (showDialog || projectFile_.empty()) {
    std::optional<std::string> chosen =
        services.window->askSaveFile("Save", projectFile_, "Zantro Project|*.zan|All Files|*");
    if (!chosen || chosen->empty()) return done(false);
    projectFile_ = *chosen;
    if (!endsWithNoCase(projectFile_, ".zan")) projectFile_ += ".zan";
    openedFromSourceFile_ = false;
  }
  projectFile_ = toDiskPath(projectFile_);
  std::string folder = getSourcePath(true);
  const bool moved = !oldFolder.empty() && folder != oldFolder;
  // The dialog confirmed the project file; a source file of the same name as another file there (one not
  // loaded from it) is replaced only when the user says so.
  if (!mayReplace(filesASaveWouldReplace(folder, moved || firstSave))) {
    projectFile_ = oldFile;
    openedFromSourceFile_ = oldOpenedFromSourceFile;
    return done(false);
  }
  // A project saved for the first time has nothing on the disk yet: every source file is written.
  if (firstSave) setSourceFilesChanged();
  if (moved) {
    // Saved into another folder: every source file and resource must follow the project there.
    setSourceFilesChanged();
    std::string oldResources = (oldFolder.back() == '/' ? oldFolder : oldFolder + "/") + "Res/";
    for (const auto& resource : resources_) resource->relocateFrom(oldResources);
  }
  if (classPath_) classPath_->setProjectFolder(folder);
  // Resources first: copying one into Res renames its element, and the project file must hold the new name.
  for (const auto& resource : resources_) resource->save();
  // A source that was not written (its own save said why, or the user kept another program's change)
  // does not stop the others; the save as a whole then failed, and the file stays changed.
  bool sourcesWritten = true;
  for (const auto& file : sourceFiles_) sourcesWritten = file->save(folder) && sourcesWritten;
  std::string error;
  // Another program put a link in the project file's place that leads out of the project: writing through
  // it would change a file that is none of the project's. (A project opened through such a link writes
  // through it, as it did when it was read.)
  if (projectSnapshot_.isOf(projectFile_) && saveTargetOf(projectFile_) != projectFileLeadsTo_ &&
      !isInsideFolderTree(projectFile_, folder.empty() ? "./" : folder)) {
    showMessage("The project file cannot be saved: " + linkOutOfFolderText(projectFile_) +
                    ": nothing is written through it, and the project stays unsaved.",
                MB_ICONCRITICAL, "Zantro");
    return done(false);
  }
  // A project file that already says what it would say is left as it is (no edit, no rewrite).
  const std::string text = serialize(XMLDocument);
  // Another program left the project file unreadable: the copy here may be the only good one left.
  const std::string trouble = projectFileTrouble();
  if (!trouble.empty() && !overBrokenFile &&
      showMessage(brokenProjectFileText(trouble) + "\r\nWrite Zantro's copy of the project over it? (No leaves the "
                  "file as it is.)",
                  MB_YESNO | MB_ICONQUESTION, "Save") != ID_YES) {
    return done(false);
  }
  switch (trouble.empty() ? checkBeforeWriting(projectSnapshot_, projectFile_, text) : WriteCheck::Write) {
    case WriteCheck::Declined:
      return done(false);
    case WriteCheck::KeepTheirs:
      break;
    case WriteCheck::AlreadyThere:
      projectSnapshot_.take(projectFile_, text);
      projectFileLeadsTo_ = saveTargetOf(projectFile_);
      break;
    case WriteCheck::Write:
      if (text != textOnDisk(projectFile_) && !writeFileText(saveTargetOf(projectFile_), text, &error)) {
        showMessage("The project file cannot be saved: " + error, MB_ICONCRITICAL, "Zantro");
        return done(false);
      }
      if (!trouble.empty()) {
        // The copy takes the rights of the file it replaces: one made unreadable is made readable again.
        std::error_code ec;
        std::filesystem::permissions(saveTargetOf(projectFile_),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
      }
      projectSnapshot_.take(projectFile_, text);
      projectFileLeadsTo_ = saveTargetOf(projectFile_);
      break;
  }
  // Saved under a new name (or the instance that had it open has ended): the project is marked open here.
  if (!session().bBuildMode && openMarker_.projectFile() != projectFile_) openMarker_.claim(projectFile_);
  services.window->addMemProjectFile(projectFile_);
  setInternalChanged(false);
  return done(sourcesWritten);
}

}  // namespace zantro
