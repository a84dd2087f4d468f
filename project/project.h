#pragma once
// The one current project: its project file (".zan", an XML document with root "Project"), its
// properties, its source files and resource files, and the operations that open, edit and save it.
//
// Typical use by the compiler driver:
//   jProject* p = getProject();                  // nullptr when no Java class library is known
//   if (p && p->loadProjectBySource(path)) {
//     for (int i = 1; i <= p->getSourceFileCount(); ++i) {
//       jSourceFile* f = p->getSourceFileIDX(i);  // f->Typ(), f->Name(), f->Source, f->PackageName()
//     }
//     p->getProperties().Value("JRE (minimum)");
//     p->classPathEntries();
//   }
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "foundation/propbag.h"
#include "project/disk_guard.h"
#include "project/hashedindex.h"
#include "project/resource.h"
#include "project/source_file.h"

namespace zantro {

class jClassRegistry;
class zClassPathHandler;

// One bookmark of the code editor; the editor creates them, the project only keeps the list.
struct zFlagItem {
  std::string ModuleName;  // NameInternal of the source file
  std::string ModuleNameExternal;
  int32_t FlagID = 0;      // the editor's marker handle of the line
  std::time_t TimeStamp = 0;
};

class jProject {
 public:
  jProject();
  ~jProject();
  jProject(const jProject&) = delete;
  jProject& operator=(const jProject&) = delete;

  bool bLoaded = false;              // set by the finishing step of every load and template, never reset
  bool SomeFilesNotInCache = false;  // some source files must be compiled again
  std::string CompiledFilename;
  bool BlockRefresh = false;         // while true refreshGUI does nothing
  pugi::xml_document XMLDocument;
  std::string MainClass;
  std::string MainApplet;
  bool ResourcesCompiled = false;    // the generated resource enumeration is up to date
  bool bDistroyMyself = false;       // true while clearProject runs
  int32_t LastCompileTimeStamp = 0;  // 0 = not compiled since the object was created

  static constexpr const char* ResourceDeployPath = "res/";
  static constexpr const char* ResourceDeployEnum = "Resources";

  // Binds the properties, creates the empty project document and the twenty properties.
  void Initialize();
  // Clears the project and binds it to its current document again (finishing when asked).
  void newProject(bool finish = false);
  // Removes every source file and resource; the document and the properties stay.
  bool clearProject();

  // Opens a project file, or a single source file as a one-file project.
  bool loadProjectBySource(const std::string& path);
  // Why the last project or source file did not load ("" when nothing failed): the system's or the
  // parser's words, with the file's path.
  const std::string& lastLoadError() const { return lastLoadError_; }
  // Saves the project file, every changed source file and every resource. The dialog is shown when asked,
  // when the project has no file yet, and for a project opened from a single source file. False when a
  // file was not written (it failed, or the user kept another program's change on the disk): the files
  // that were written stay written, and what was not stays changed in the project. A project file that
  // can no longer be read as a project is written over only when the user agrees (asked here unless
  // overBrokenFile says the user agreed already).
  bool saveProject(bool showDialog, const std::string& path = {}, bool overBrokenFile = false);
  // Why the project file on the disk, read or written here before, can no longer be read as a project
  // (another program broke it); "" when it can, or when it is gone (which counts as unsaved).
  std::string projectFileTrouble() const;
  // The words telling the user so, with the reason.
  std::string brokenProjectFileText(const std::string& trouble) const;
  // Takes away the marker that tells other instances the project is open here (the program ends).
  void releaseOpenMarker() { openMarker_.release(); }
  // The files in the folder (ending in "/") a save would replace that are not the sources' own: of the
  // changed sources, or of all when allFiles.
  std::vector<std::string> filesASaveWouldReplace(const std::string& folder, bool allFiles) const;

  pugi::xml_node XMLMem();
  jPropHandler& getProperties() { return props_; }
  std::string Name() { return props_.Value("(Name)"); }
  void setName(const std::string& name) { props_.setValue("(Name)", name); }
  bool IsConsoleApp() { return props_.Value("Startup") == "Console"; }
  uint8_t getClsID() const { return 1; }
  bool InternalChanged() const { return internalChanged_; }
  void setInternalChanged(bool value);
  // False without source files; else whether the project or any source file has unsaved changes. A file
  // that was read or written and is missing on the disk now counts as unsaved.
  bool isChanged();
  void setSourceFilesChanged();

  // The project file's path; with cutPath its folder, ending in "/".
  std::string getSourcePath(bool cutPath = false) const;
  // The project's folder followed by "Res/" ("" while the project has no folder).
  std::string resourceFolder() const;
  // Private folders the program made for this project's files (pictures taken out of an imported
  // project): resources inside them belong to the project although they lie outside its folder.
  void addOwnResourceFolder(const std::string& folder) { ownResourceFolders_.push_back(folder); }
  const std::vector<std::string>& ownResourceFolders() const { return ownResourceFolders_; }
  // A project converted from another format (a Visual Basic 6 project) on opening: the file it came
  // from, every file the conversion read or tried to read (its sources are made from them, so no output
  // may be written over one), and why the program it made cannot be built (a listed file that could not
  // be converted, a start-up form missing), one sentence each. Empty for a project of our own.
  struct Conversion {
    std::string from;
    std::vector<std::string> inputs;
    std::vector<std::string> failures;
  };
  void setConversion(Conversion conversion) { conversion_ = std::move(conversion); }
  const Conversion& conversion() const { return conversion_; }
  std::string ExecutionPath();
  // Clears the execution folder on the first build and copies changed resources into it.
  void prepareCompileFolder();

  // Source files, in project order (1-based index). Names compare without regard to letter case; a name
  // with a package path in front ("a/b/Form1") is looked up by its last part.
  jSourceFile* getSourceFile(std::string_view name);
  jSourceFile* getSourceFileByNameInternal(std::string_view nameInternal);
  jSourceFile* getSourceFileIDX(int index);
  int getSourceFileCount() const { return static_cast<int>(sourceFiles_.size()); }
  bool isNameFree(std::string_view name) { return getSourceFile(name) == nullptr; }

  bool loadClass(const std::string& file, bool loadFromExtern = false);
  bool addSourceFileByPath(const std::string& path, bool refreshGUI = false, bool loadFromExtern = false);
  void removeSourceFile(jSourceFile* file);
  // The file on disk the source was loaded from or last saved to; "" when it has none.
  std::string sourceFileDiskPath(jSourceFile* file);
  void changeSourceFileName(const std::string& fromFile, const std::string& toFile,
                            const std::string& fromClass, const std::string& toClass);

  const std::vector<std::shared_ptr<jResource>>& getResources() const { return resources_; }
  jResource* getResourceFileByKey(std::string_view key);
  jResource* addResourceFileByPath(const std::string& path, const std::string& key = {});
  // The resource that is the file already: the file itself, or the copy of it the project keeps in its
  // resource folder (its name, in lower case and perhaps numbered, and the same bytes); nullptr if none.
  jResource* resourceOfFile(const std::string& path);
  std::string addResourceFile(jResource* resource);
  void removeResourceFile(jResource* resource);
  void changeResourceFileName(const std::string& fromName, const std::string& toName);

  // The class-path entries and implemented classes listed in the project file, in document order.
  std::vector<std::string> classPathEntries();
  std::vector<std::string> implementsEntries();
  // The class path (built-in entries first) and its Implements list; created on first use.
  zClassPathHandler& ClassPathHandler();
  // Brings the imported classes in line with the Implements list; true when that changed them. The list
  // grows by itself as a build imports classes: that is no edit, so it does not mark the project changed
  // (a change the user made, in the References dialog, is marked there).
  bool syncClassPath();
  // The project's class and static-member registries (installed for the class model while current).
  const std::shared_ptr<jClassRegistry>& registry() const { return registry_; }
  // Forgets the project's compiled classes before a new declaration pass.
  void clearProjectClasses(bool ignoreChanges);

  // New items and templates.
  std::shared_ptr<jSourceFile> createModule(const std::string& source = {}, const std::string& base = "Module",
                                            bool checkWithoutNumber = false);
  std::shared_ptr<jSourceFile> createClass(const std::string& source = {}, const std::string& base = "Class",
                                           bool checkWithoutNumber = false);
  std::shared_ptr<jSourceFile> createInterface();
  std::shared_ptr<jSourceFile> createForm(const std::string& source = {}, const std::string& base = "Form",
                                          bool checkWithoutNumber = false);
  std::shared_ptr<jSourceFile> createDialog(const std::string& source = {}, const std::string& base = "Dialog",
                                            bool checkWithoutNumber = false);
  // nullptr when the project already has an MDI form.
  std::shared_ptr<jSourceFile> createMDIForm(const std::string& source = {}, const std::string& base = "MDIForm",
                                             bool checkWithoutNumber = false);
  std::shared_ptr<jSourceFile> createMDIChild(const std::string& source = {},
                                              const std::string& base = "MDIChild",
                                              bool checkWithoutNumber = false);
  std::shared_ptr<jSourceFile> createApplet();
  std::shared_ptr<jSourceFile> createComponent(const std::string& source = {},
                                               const std::string& base = "Usercontrol",
                                               bool checkWithoutNumber = false);
  bool isMDIFormInProject();
  std::shared_ptr<jSourceFile> createConsole();
  void createFormProject();
  void createMDIProject();
  void createAppletProject();
  void createComponentProject();

  // The code editor's bookmarks, each under the key "Mod:" + ModuleName + ";ID:" + FlagID.
  std::vector<std::pair<std::string, zFlagItem>>& FlagListCollection() { return flags_; }

  // A build that ends the process reads the project's list of source files once and never saves the
  // project: loadProjectFile then lets the list's elements go once the files are loaded (tens of
  // thousands of them would wait through the build). listedSourceFileCount stays.
  void setFileListReadOnce(bool value) { fileListReadOnce_ = value; }
  // The number of File elements of the project file last loaded.
  int listedSourceFileCount() const { return listedSourceFiles_; }

  // Rebuilds the project tree's content (when the IDE has a project pane).
  void refreshGUI(bool refreshExistingProject);

 private:
  // Asks whether the listed files may be replaced; true when there are none or the user agrees.
  bool mayReplace(const std::vector<std::string>& replaced) const;
  std::vector<std::string> ownResourceFolders_;
  Conversion conversion_;
  void finishProjectLoad();
  void addSourceFile(const std::shared_ptr<jSourceFile>& file, bool precompile);
  bool addToSourceHive(const std::shared_ptr<jSourceFile>& file);
  bool removeFromSourceHive(jSourceFile* file);
  void reindexSourceFiles();
  void fileNames(jSourceFile& file);
  pugi::xml_node findElement(const char* element, std::string_view name);
  bool checkStoredNames(std::string* error);
  bool loadProjectFile(const std::string& path);
  // Marks the project file as open here; when another running instance has it open, asks whether to open
  // it here too (false when not, the reason in lastLoadError).
  bool mayOpenHere(const std::string& path);
  bool loadVB6Project(const std::string& path);
  // A Visual Basic 6 group file is refused, naming the projects it lists; false.
  bool refuseVB6Group(const std::string& path);
  bool loadSingleSourceFile(const std::string& path);
  std::string findFreeName(const std::string& base, int n, bool checkWithoutNumber);
  std::shared_ptr<jSourceFile> createItem(SourceFileTypes type, const std::string& base,
                                          const std::string& source, bool checkWithoutNumber);

  std::unique_ptr<IPropertyOwner> owner_;
  jPropHandler props_;
  std::unique_ptr<zClassPathHandler> classPath_;
  std::vector<std::pair<std::string, zFlagItem>> flags_;
  std::shared_ptr<jClassRegistry> registry_;
  std::vector<std::shared_ptr<jSourceFile>> sourceFiles_;
  // sourceFiles_ by name (without letter case, as named when filed) and by internal name (the file's
  // own NameInternal, made once and kept as long as the file is listed here).
  HashedIndex<jSourceFile> byName_;
  HashedIndex<jSourceFile> byInternalName_;
  bool loadingListedFiles_ = false;  // the files being added are those the project file lists
  // The files read in the classic code page and not yet named to the user.
  std::vector<std::string> readFromCodePage_;
  void tellReadFromCodePage();
  // Names the designed property values that are no values of their kind (after loading).
  void tellDesignedValuesOfNoKind();
  // A conversion adds its files one by one: each would declare the whole project again (its cost growing
  // with the files before it); the project is declared once, after the conversion.
  bool declarationDeferred_ = false;
  bool fileListReadOnce_ = false;
  int listedSourceFiles_ = 0;
  std::vector<std::shared_ptr<jResource>> resources_;
  std::string projectFile_;
  std::string lastLoadError_;
  // The project-file lines of the Resource elements, in their order, while the file is being loaded.
  std::vector<int> resourceLines_;
  bool openedFromSourceFile_ = false;  // the path is a source file, never to be overwritten by the project
  FileSnapshot projectSnapshot_;       // the project file as last read or written
  std::string projectFileLeadsTo_;     // where its links led then (its own path when it is no link)
  OpenMarker openMarker_;
  bool internalChanged_ = false;
  bool refreshRunning_ = false;
};

// The source of the module that starts a program with the form: it declares the form and shows it.
std::string formStarterSource(const std::string& form);

// Converts a Visual Basic 6 project (".vbp") into the project, which is empty and unsaved on entry;
// false (after telling the user why) when the project could not be converted. The converter needs the
// form designer, which builds on the project model, so the program installs it; until then a ".vbp"
// is refused.
using VB6ProjectConverter = bool (*)(jProject& project, const std::string& path);
void setVB6ProjectConverter(VB6ProjectConverter converter);

// The current project, created (empty) on first use; nullptr when no Java class library is known.
jProject* getProject();
bool isProjectLoaded();
// Drops the current project (the next getProject creates a fresh one).
void dropProject();

// Closes the current project, asking to stop a running program and to save changes; false when the user
// cancelled or saving failed (the project then stays open).
bool closeProject();
// Closes the current project and opens another (chosen in the open dialog when asked or when no path).
bool openProjectDialog(bool showDialog, const std::string& path);

}  // namespace zantro
