#pragma once
// One class-path entry (a jar or a folder of class files) and the tree of its folders and files.
// A folder's tree is read once when the entry is set up; a jar's comes from the process-wide reading
// of its directory, and its nodes are made only for the folders someone looks into. Every later
// question (is a class defined, which classes match a pattern, what lies below a package) is
// answered from memory. Names in the tree
// ignore letter case, as the class path's lookups do; the files on disk keep their own names.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/jarindex.h"
#include "platform/zip.h"

namespace zantro {

class zClasspath;
class zClassPathItem;
class zClassPathHandler;

// The state of an incremental class search, kept by the caller between calls.
struct Search_Classpath {
    zClasspath* Found_Classpath = nullptr;
    zClassPathItem* Found_Item = nullptr;
    int32_t Found_Index = 0;  // position of the hit among its folder's files, from 1
    // Raised once per sub-folder searched without a hit (the caller's progress display); may be empty.
    std::function<void()> Found_StateControl;
    std::string Found_Item_Selected_GUID;  // key of the previous hit; "" for none
    bool Found_Item_Selected_Done = false;
    bool Found_Item_GotoEnd = false;
    // The hit's path in reverse: file name, its folders upwards, the entry's Name last.
    std::vector<std::string> Found_Item_Path;
};

// The answer of a walk along a reversed package or class path.
struct NamespaceOrClass {
    zClassPathItem* ClassDir = nullptr;  // the package reached
    std::string ClassName;               // the class reached, as java#lang#String
    bool Found = false;
};

// One row a class tree view shows below a folder.
struct ClassTreeNode {
    std::string Key;   // a folder's myGUIID, or myGUIID + "_" + file position for a class
    std::string Text;  // folder name, or class file name with ".class"
    std::string Tag;   // "/java/lang" or "/java/lang/String.class"
    int32_t Image = 0; // 1 folder, 3 class
    bool Checked = false;
    zClassPathItem* Folder = nullptr;  // the folder of a folder row
};

class zClassPathItem {
public:
    zClassPathItem();
    zClassPathItem(const zClassPathItem&) = delete;
    zClassPathItem& operator=(const zClassPathItem&) = delete;

    std::string MyFolderName;  // one path part; for a root, the entry's path
    std::string myGUIID;       // the node's key in tree views
    bool bTreeNodeDone = false;

    int32_t getDirCount() const;
    // Name of sub-folder i (from 1); "" outside the range.
    std::string getDirItem(int32_t i) const;
    // Sub-folder i (from 1); nullptr outside 1..getDirCount.
    zClassPathItem* getDirItemObj(int32_t i) const;
    int32_t getFileCount() const;
    // File name i (from 1); without a final ".class" (any case) when bCutClassExt is set.
    std::string getFileItem(int32_t i, bool bCutClassExt = true) const;
    // The entry-relative path the file was found under (its own letter case).
    std::string getFilePath(int32_t i) const;

    // Follows a "/"-path from here: "a/b/" answers folder b, "a/b/C.class" answers folder b when it
    // holds C.class, a path with a leading "/" answers nullptr. Missing folders are made on request.
    zClassPathItem* getHiveItemByName(std::string_view refName, bool createIfNotExists);
    bool isClassfileDefined(std::string_view refClassName);
    // The stored path of the file a "/"-path names (its real letter case); "" when absent.
    std::string findFilePath(std::string_view refClassName);

    // Walks parts given last-first (item 1 is the last part), starting at part `pointer` (from 1).
    NamespaceOrClass getClassPathItemOrFile(const std::vector<std::string>& reversedParts, int32_t pointer,
                                            const std::string& startItem = "");
    zClassPathItem* getClassPathItem(const std::vector<std::string>& reversedParts, int32_t pointer) {
        return getClassPathItemOrFile(reversedParts, pointer).ClassDir;
    }

    // Continues a search of files matching a Like pattern (letter case ignored) in this subtree.
    bool searchClass(const std::string& pattern, Search_Classpath& search);
    void setTreeNodeNotDone();
    // Every file below this node as addPath + "/" + its path below the node.
    std::vector<std::string> getClassListFromNode(const std::string& addPath) const;
    // The rows a tree view shows below this folder, once (until setTreeNodeNotDone); parentTag is the
    // tag of this folder's own row ("" for an entry's root). Folders named META-INF, inner classes and
    // files that are no class files are not shown.
    std::vector<ClassTreeNode> MySelf2Node(const std::string& parentTag, zClassPathHandler* handler);

    // Adds a file (name without folders) found under the entry-relative path; a name already present
    // in any letter case is not added again.
    void addFile(const std::string& fileName, const std::string& path);
    static std::unique_ptr<zClassPathItem> createFolder(const std::string& name);
    // Attaches a folder; an existing folder of that name (any case) is answered instead.
    zClassPathItem* addFolder(std::unique_ptr<zClassPathItem> folder);
    zClassPathItem* addFolderByName(const std::string& name) { return addFolder(createFolder(name)); }
    // Calls `visit` with prefix + the path below this folder of every file here and below: this folder's
    // files, then each sub-folder's, as getFileItem and getDirItemObj list them (a jar's folders are
    // read from its index, not listed).
    void visitFiles(const std::string& prefix, const std::function<void(const std::string&)>& visit) const;
    // Number of folder nodes below this one.
    int32_t countFolders() const;
    // Makes this node a folder of a jar's shared tree: its folders and files are made from the tree
    // when first asked for, so a large jar costs only the folders a program looks into.
    void attachJarFolder(std::shared_ptr<platform::zSharedJar> jar, int32_t folder);

private:
    struct FileRecord {
        std::string name;
        std::string path;
    };
    zClassPathItem* findFolder(std::string_view name) const;
    int32_t findFile(std::string_view name) const;  // from 1; 0 when absent
    // The file of this name (letter case ignored), without listing a jar folder's files.
    std::optional<FileRecord> fileNamed(std::string_view name) const;
    // Makes the sub-folders of a jar folder once (fill makes them and the files).
    void fillFolders() const;
    // Makes the children of a jar folder once; every reader of the children calls it first.
    void fill() const;

    // Children are made on first use (fill), also from const readers.
    mutable std::shared_ptr<platform::zSharedJar> jar_;
    mutable int32_t jarFolder_ = 0;
    mutable bool foldersMade_ = false;
    std::string jarPath_;  // of a jar folder: its path in the jar with a final "/" ("" for the root)
    mutable std::vector<std::unique_ptr<zClassPathItem>> folders_;
    mutable std::unordered_map<std::string, size_t> folderIndex_;  // lower-case name -> position
    mutable std::vector<FileRecord> files_;
    mutable std::unordered_map<std::string, size_t> fileIndex_;
};

class zClasspath {
public:
    zClasspath();
    zClasspath(const zClasspath&) = delete;
    zClasspath& operator=(const zClasspath&) = delete;

    bool bInternalError = false;
    std::string ErrorNote;  // "Could not open!" is appended when the jar could not be opened
    std::string Name;       // the path as given when the entry was set up
    bool bFramework = false;  // set by the class path for its two built-in entries

    // The framework jar or the Java runtime's class library (their classes are cached by the importer).
    bool isFramework() const;
    zClassPathItem* getFirstItem() { return root_.get(); }
    bool isJar() const { return mode_ == 0; }

    // Sets the entry up from a jar: false (bInternalError set) when it cannot be opened.
    bool setClasspathAsJar(const std::string& jar);
    // Sets the entry up from a folder: only class files and folders holding some are kept.
    bool setClasspathAsDir(const std::string& folder);

    // sClass is an entry-relative path such as java/lang/String.class (letter case ignored); a path
    // ending in "/" asks for a folder.
    bool isClassDefined(std::string_view sClass);
    // Number of folders in the entry (the class search's progress range).
    int32_t folderCount() const;
    // The whole content of a file the tree holds; false (error set) when it is absent or unreadable.
    bool getClass(std::string_view sFilename, std::vector<uint8_t>& out, std::string* error = nullptr);

    // Copies every file of the entry into the output archive (inner classes, resources and names that
    // differ only in letter case included; manifests and jar signatures left out). Files the archive
    // already holds are kept as they are. False with *error on the first failure.
    bool writeToZip(platform::zZipLib& out, std::string* error = nullptr);

private:
    // What a walk of the entry's folder carries from folder to folder (see the definition).
    struct FolderWalk;
    int32_t scanFolder(const std::string& path, const std::string& relative, zClassPathItem& item, FolderWalk& walk);
    // The stored name of the file a path names; "" when absent.
    std::string filePath(std::string_view sFilename);

    int32_t mode_ = 0;  // 0 jar, 1 folder
    std::shared_ptr<platform::zSharedJar> jar_;
    std::unique_ptr<zClassPathItem> root_;
};

// Files that never travel into an output jar: manifests and the signature files of signed jars.
bool isPackingExcluded(std::string_view entryName);

}  // namespace zantro
