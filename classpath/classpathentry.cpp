#include "classpath/classpathentry.h"
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "classpath/classpathhandler.h"
#include "classpath/like.h"
#include "platform/jarindex.h"
#include "foundation/session.h"
#include "foundation/strings.h"

namespace zantro {

namespace fs = std::filesystem;

namespace {

// Folder entries deeper than this are not walked (a link cycle must not run forever).
constexpr int32_t kMaxFolderDepth = 64;
// The files and folders a class-path folder may hold in all: a folder named by mistake (the root, a home
// folder) would otherwise be walked for minutes. A class library of the size of the Java runtime's
// holds about a tenth of it.
constexpr int64_t kMaxFolderEntries = 200000;
// The largest class file read: far beyond what compilers write (a few megabytes at most), far below what
// a damaged or crafted library may claim for an entry (read whole, that took hundreds of megabytes).
constexpr uint64_t kMaxClassFileSize = uint64_t(64) << 20;

// The system's folders of processes, devices and kernel state hold no classes, and walking them never
// ends well (files without end, links into the whole tree).
bool isSystemFolder(const fs::path& real) {
    for (const char* system : {"/proc", "/sys", "/dev"}) {
        if (real == system) return true;
    }
    return false;
}

// True when `inner` (a real path) is `outer` or lies below it.
bool isWithin(const fs::path& inner, const fs::path& outer) {
    auto [rest, at] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return rest == outer.end() || (std::next(rest) == outer.end() && rest->empty());
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string withoutClassExt(const std::string& name) {
    return endsWithNoCase(name, ".class") ? name.substr(0, name.size() - 6) : name;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool setError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool isPackingExcluded(std::string_view name) {
    if (name.empty() || name.back() == '/') return true;
    if (endsWithNoCase(name, ".mf")) return true;
    std::string lower = toLower(name);
    if (lower.rfind("meta-inf/", 0) != 0) return false;
    return lower.ends_with(".sf") || lower.ends_with(".rsa") || lower.ends_with(".dsa") || lower.ends_with(".ec");
}

// ---------------------------------------------------------------------------------------------------
// zClassPathItem

zClassPathItem::zClassPathItem() : myGUIID(createGUID()) {}

std::string zClassPathItem::getDirItem(int32_t i) const {
    zClassPathItem* folder = getDirItemObj(i);
    return folder ? folder->MyFolderName : "";
}

void zClassPathItem::attachJarFolder(std::shared_ptr<platform::zSharedJar> jar, int32_t folder) {
    jar_ = std::move(jar);
    jarFolder_ = folder;
}

void zClassPathItem::fillFolders() const {
    if (!jar_ || foldersMade_) return;
    foldersMade_ = true;
    auto* self = const_cast<zClassPathItem*>(this);
    const platform::zJarTree& tree = jar_->tree();
    for (int32_t f = tree.firstSubFolder(jarFolder_); f != platform::zJarTree::kNone; f = tree.nextSibling(f)) {
        auto sub = createFolder(std::string(tree.folderName(f)));
        sub->attachJarFolder(jar_, f);
        sub->jarPath_ = jarPath_ + sub->MyFolderName + "/";
        self->addFolder(std::move(sub));
    }
}

void zClassPathItem::fill() const {
    if (!jar_) return;
    fillFolders();
    std::shared_ptr<platform::zSharedJar> jar = std::move(jar_);
    jar_.reset();
    auto* self = const_cast<zClassPathItem*>(this);
    const platform::zJarTree& tree = jar->tree();
    for (int32_t f = tree.firstFile(jarFolder_); f != platform::zJarTree::kNone; f = tree.nextFile(f)) {
        std::string_view path = tree.entryName(size_t(tree.fileEntry(f)));
        size_t slash = path.rfind('/');
        self->addFile(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), std::string(path));
    }
}

int32_t zClassPathItem::getDirCount() const {
    fill();
    return int32_t(folders_.size());
}

int32_t zClassPathItem::getFileCount() const {
    fill();
    return int32_t(files_.size());
}

zClassPathItem* zClassPathItem::getDirItemObj(int32_t i) const {
    fill();
    if (i < 1 || i > getDirCount()) return nullptr;
    return folders_[size_t(i - 1)].get();
}

std::string zClassPathItem::getFileItem(int32_t i, bool bCutClassExt) const {
    fill();
    if (i < 1 || i > getFileCount()) return "";
    const std::string& name = files_[size_t(i - 1)].name;
    return bCutClassExt ? withoutClassExt(name) : name;
}

std::string zClassPathItem::getFilePath(int32_t i) const {
    fill();
    if (i < 1 || i > getFileCount()) return "";
    return files_[size_t(i - 1)].path;
}

zClassPathItem* zClassPathItem::findFolder(std::string_view name) const {
    fillFolders();
    auto found = folderIndex_.find(toLower(name));
    return found == folderIndex_.end() ? nullptr : folders_[found->second].get();
}

int32_t zClassPathItem::findFile(std::string_view name) const {
    fill();
    auto found = fileIndex_.find(toLower(name));
    return found == fileIndex_.end() ? 0 : int32_t(found->second + 1);
}

namespace {

// The files of one jar folder, as listing them would give them.
void visitTreeFolderFiles(const platform::zJarTree& tree, int32_t folder, const std::string& prefix,
                          const std::function<void(const std::string&)>& visit) {
    for (int32_t f = tree.firstFile(folder); f != platform::zJarTree::kNone; f = tree.nextFile(f)) {
        std::string_view path = tree.entryName(size_t(tree.fileEntry(f)));
        size_t slash = path.rfind('/');
        visit(prefix + std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    }
}

// The files of a jar folder and of the folders below it.
void visitTreeFiles(const platform::zJarTree& tree, int32_t folder, const std::string& prefix,
                    const std::function<void(const std::string&)>& visit) {
    visitTreeFolderFiles(tree, folder, prefix, visit);
    for (int32_t f = tree.firstSubFolder(folder); f != platform::zJarTree::kNone; f = tree.nextSibling(f))
        visitTreeFiles(tree, f, prefix + std::string(tree.folderName(f)) + "/", visit);
}

}  // namespace

void zClassPathItem::visitFiles(const std::string& prefix, const std::function<void(const std::string&)>& visit) const {
    // What is not listed yet is read from the jar's index: a folder whose files are unlisted holds no
    // other file (addFile lists them first), one whose folders are unmade has no other folder.
    if (jar_ && !foldersMade_) {
        visitTreeFiles(jar_->tree(), jarFolder_, prefix, visit);
        return;
    }
    if (jar_) {
        visitTreeFolderFiles(jar_->tree(), jarFolder_, prefix, visit);
    } else {
        for (const FileRecord& file : files_) visit(prefix + file.name);
    }
    for (const auto& folder : folders_) folder->visitFiles(prefix + folder->MyFolderName + "/", visit);
}

std::optional<zClassPathItem::FileRecord> zClassPathItem::fileNamed(std::string_view name) const {
    // A jar folder whose files were not listed yet is answered by the jar's own index, which holds the
    // same files under the same first spelling: a look-up of one class (an Import of java#lang#System)
    // then lists none of the hundreds beside it.
    if (jar_) {
        if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
        const platform::zJarTree& tree = jar_->tree();
        const int32_t entry = tree.findFile(jarPath_ + std::string(name));
        if (entry == platform::zJarTree::kNone) return std::nullopt;
        const std::string_view path = tree.entryName(size_t(entry));
        return FileRecord{std::string(path.substr(path.rfind('/') + 1)), std::string(path)};
    }
    const int32_t i = findFile(name);
    if (!i) return std::nullopt;
    return files_[size_t(i - 1)];
}

void zClassPathItem::addFile(const std::string& fileName, const std::string& path) {
    fill();
    if (fileName.empty()) return;
    if (!fileIndex_.emplace(toLower(fileName), files_.size()).second) return;
    files_.push_back({fileName, path});
}

std::unique_ptr<zClassPathItem> zClassPathItem::createFolder(const std::string& name) {
    auto folder = std::make_unique<zClassPathItem>();
    folder->MyFolderName = name;
    return folder;
}

zClassPathItem* zClassPathItem::addFolder(std::unique_ptr<zClassPathItem> folder) {
    if (!folder) return nullptr;
    if (zClassPathItem* existing = findFolder(folder->MyFolderName)) return existing;
    folderIndex_.emplace(toLower(folder->MyFolderName), folders_.size());
    folders_.push_back(std::move(folder));
    return folders_.back().get();
}

int32_t zClassPathItem::countFolders() const {
    fill();
    int32_t n = 0;
    for (const auto& f : folders_) n += 1 + f->countFolders();
    return n;
}

zClassPathItem* zClassPathItem::getHiveItemByName(std::string_view refName, bool createIfNotExists) {
    zClassPathItem* node = this;
    while (true) {
        size_t slash = refName.find('/');
        if (slash == std::string_view::npos) return node->fileNamed(refName) ? node : nullptr;
        std::string_view head = refName.substr(0, slash);
        if (head.empty()) return nullptr;
        zClassPathItem* sub = node->findFolder(head);
        if (!sub && createIfNotExists) sub = node->addFolderByName(std::string(head));
        if (!sub) return nullptr;
        if (slash + 1 == refName.size()) return sub;
        node = sub;
        refName = refName.substr(slash + 1);
    }
}

bool zClassPathItem::isClassfileDefined(std::string_view refClassName) {
    return getHiveItemByName(refClassName, false) != nullptr;
}

std::string zClassPathItem::findFilePath(std::string_view refClassName) {
    size_t slash = refClassName.rfind('/');
    std::string_view fileName = slash == std::string_view::npos ? refClassName : refClassName.substr(slash + 1);
    if (fileName.empty()) return "";
    zClassPathItem* folder = getHiveItemByName(refClassName, false);
    if (!folder) return "";
    const std::optional<FileRecord> file = folder->fileNamed(fileName);
    return file ? file->path : "";
}

NamespaceOrClass zClassPathItem::getClassPathItemOrFile(const std::vector<std::string>& parts, int32_t pointer,
                                                        const std::string& startItem) {
    NamespaceOrClass answer;
    zClassPathItem* node = this;
    std::string prefix = startItem;
    while (pointer >= 1 && pointer <= int32_t(parts.size())) {
        const std::string& part = parts[size_t(pointer - 1)];
        if (part.empty()) return answer;
        zClassPathItem* sub = node->findFolder(part);
        if (sub) {
            if (pointer == 1) {
                // Folders are found in any letter case, but Java tells the package java/util/random from
                // the class java/util/Random by case alone: a class spelt exactly as asked wins over a
                // folder spelt otherwise.
                if (sub->MyFolderName != part) {
                    const std::optional<FileRecord> file = node->fileNamed(part + ".class");
                    if (file && withoutClassExt(file->name) == part) {
                        answer.ClassName = prefix + part;
                        answer.Found = true;
                        return answer;
                    }
                }
                answer.ClassDir = sub;
                answer.Found = true;
                return answer;
            }
            prefix += part + "#";
            node = sub;
            --pointer;
            continue;
        }
        if (pointer != 1) return answer;
        const std::optional<FileRecord> file = node->fileNamed(part + ".class");
        if (!file) return answer;
        answer.ClassName = prefix + withoutClassExt(file->name);
        answer.Found = true;
        return answer;
    }
    return answer;
}

bool zClassPathItem::searchClass(const std::string& pattern, Search_Classpath& search) {
    fill();
    if (myGUIID == search.Found_Item_Selected_GUID) search.Found_Item_Selected_Done = true;
    std::string lowerPattern = toLower(pattern);
    for (int32_t i = 1; i <= getFileCount(); ++i) {
        const std::string& name = files_[size_t(i - 1)].name;
        if (search.Found_Item_Selected_Done && likeMatch(toLower(name), lowerPattern)) {
            search.Found_Item = this;
            search.Found_Index = i;
            search.Found_Item_Path.push_back(name);
            search.Found_Item_Path.push_back(MyFolderName);
            return true;
        }
        if (myGUIID + "_" + std::to_string(i) == search.Found_Item_Selected_GUID) search.Found_Item_Selected_Done = true;
    }
    for (const auto& sub : folders_) {
        if (sub->searchClass(pattern, search)) {
            search.Found_Item_Path.push_back(MyFolderName);
            return true;
        }
        if (search.Found_StateControl) search.Found_StateControl();
    }
    return false;
}

void zClassPathItem::setTreeNodeNotDone() {
    if (!bTreeNodeDone) return;
    bTreeNodeDone = false;
    for (const auto& sub : folders_) sub->setTreeNodeNotDone();
}

std::vector<std::string> zClassPathItem::getClassListFromNode(const std::string& addPath) const {
    fill();
    std::vector<std::string> list;
    for (const FileRecord& f : files_) list.push_back(addPath + "/" + f.name);
    for (const auto& sub : folders_) {
        std::vector<std::string> below = sub->getClassListFromNode(addPath + "/" + sub->MyFolderName);
        list.insert(list.end(), below.begin(), below.end());
    }
    return list;
}

std::vector<ClassTreeNode> zClassPathItem::MySelf2Node(const std::string& parentTag, zClassPathHandler* handler) {
    std::vector<ClassTreeNode> rows;
    if (bTreeNodeDone) return rows;
    bTreeNodeDone = true;
    fill();
    for (const auto& sub : folders_) {
        if (toLower(sub->MyFolderName) == "meta-inf") continue;
        ClassTreeNode row;
        row.Key = sub->myGUIID;
        row.Text = sub->MyFolderName;
        row.Tag = parentTag + "/" + sub->MyFolderName;
        row.Image = 1;
        row.Folder = sub.get();
        row.Checked = handler && handler->getXMLImplementClassNameByLeftSubStr(row.Tag);
        rows.push_back(std::move(row));
    }
    for (int32_t i = 1; i <= getFileCount(); ++i) {
        const std::string& name = files_[size_t(i - 1)].name;
        if (!endsWithNoCase(name, ".class") || name.find('$') != std::string::npos) continue;
        ClassTreeNode row;
        row.Key = myGUIID + "_" + std::to_string(i);
        row.Text = name;
        row.Tag = parentTag + "/" + name;
        row.Image = 3;
        row.Checked = handler && handler->getXMLImplementClassNameByStr(row.Tag.substr(0, row.Tag.size() - 6));
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------------
// zClasspath

zClasspath::zClasspath() : root_(std::make_unique<zClassPathItem>()) {}

bool zClasspath::isFramework() const {
    if (bFramework) return true;
    const Session& s = session();
    return (!s.sRuntimeLibPath.empty() && Name == s.sRuntimeLibPath) || (!s.sFrameworkJarPath.empty() && Name == s.sFrameworkJarPath);
}

bool zClasspath::setClasspathAsJar(const std::string& jar) {
    mode_ = 0;
    Name = jar;
    root_->MyFolderName = jar;
    // Shared with every other entry of the same jar in this process: its directory is read once.
    jar_ = platform::openSharedJar(slashes(jar));
    if (!jar_) {
        bInternalError = true;
        ErrorNote += "Could not open!";
        return false;
    }
    root_->attachJarFolder(jar_, platform::zJarTree::kRoot);
    return true;
}

struct zClasspath::FolderWalk {
    fs::path root;  // the real path of the entry's folder: no link is followed to a folder above it
    // The identities (device, inode) of the folders above, so that a link back up is not followed
    // round and round.
    std::vector<std::pair<uint64_t, uint64_t>> ancestors;
    int64_t entries = 0;  // files and folders met so far
};

bool zClasspath::setClasspathAsDir(const std::string& folder) {
    mode_ = 1;
    Name = folder;
    root_->MyFolderName = folder;
    FolderWalk walk;
    std::error_code ec;
    walk.root = fs::canonical(slashes(folder), ec);
    scanFolder(slashes(folder), "", *root_, walk);
    if (walk.entries > kMaxFolderEntries) {
        // Half a tree would answer "class not found" for classes that are there: the entry holds nothing.
        root_ = std::make_unique<zClassPathItem>();
        root_->MyFolderName = folder;
        bInternalError = true;
        ErrorNote += "The folder holds more than " + std::to_string(kMaxFolderEntries) +
                     " files and folders; name the folder the classes lie in.";
        return false;
    }
    return true;
}

int32_t zClasspath::scanFolder(const std::string& path, const std::string& relative, zClassPathItem& item,
                               FolderWalk& walk) {
    if (std::count(relative.begin(), relative.end(), '/') >= kMaxFolderDepth) return 0;
    if (walk.entries > kMaxFolderEntries) return 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    const std::pair<uint64_t, uint64_t> self{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    std::vector<std::pair<uint64_t, uint64_t>>& ancestors = walk.ancestors;
    if (std::find(ancestors.begin(), ancestors.end(), self) != ancestors.end()) return 0;
    ancestors.push_back(self);
    struct Leave {
        std::vector<std::pair<uint64_t, uint64_t>>& list;
        ~Leave() { list.pop_back(); }
    } leave{ancestors};
    std::error_code ec;
    std::vector<fs::directory_entry> found;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (++walk.entries > kMaxFolderEntries) return 0;
        found.push_back(*it);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    int32_t count = 0;
    for (const fs::directory_entry& e : found) {
        std::string name = e.path().filename().string();
        if (e.is_directory(ec)) {
            // A link may lead to classes kept elsewhere, but never up to a folder that holds the entry
            // (a link to the root would walk the whole system and then the entry again); no walk enters
            // the system's folders of processes and devices.
            if (e.is_symlink(ec)) {
                fs::path real = fs::canonical(e.path(), ec);
                if (ec || isWithin(walk.root, real) || isSystemFolder(real)) continue;
            } else if (relative.empty() && isSystemFolder(walk.root / name)) {
                continue;
            }
            auto sub = zClassPathItem::createFolder(name);
            int32_t n = scanFolder(e.path().string(), relative + name + "/", *sub, walk);
            if (n >= 1) {
                // Two folders whose names differ only in letter case share one node.
                zClassPathItem* attached = item.addFolder(std::move(sub));
                if (attached && attached->MyFolderName != name)
                    scanFolder(e.path().string(), relative + name + "/", *attached, walk);
                count += n;
            }
        } else if (name.size() > 6 && endsWithNoCase(name, ".class")) {
            // Inner classes stay in the tree as they do for jars: they are read and searched by name;
            // tree views leave them out.
            item.addFile(name, relative + name);
            count += 1;
        }
    }
    return count;
}

bool zClasspath::isClassDefined(std::string_view sClass) {
    if (mode_ != 0) return root_->isClassfileDefined(sClass);
    if (!jar_ || sClass.empty()) return false;
    if (sClass.back() == '/') return jar_->tree().findFolder(sClass) > platform::zJarTree::kRoot;
    return jar_->tree().findFile(sClass) != platform::zJarTree::kNone;
}

int32_t zClasspath::folderCount() const {
    if (mode_ == 0) return jar_ ? jar_->tree().folderCount() : 0;
    return root_->countFolders();
}

std::string zClasspath::filePath(std::string_view sFilename) {
    if (mode_ != 0) return root_->findFilePath(sFilename);
    if (!jar_) return "";
    int32_t entry = jar_->tree().findFile(sFilename);
    return entry == platform::zJarTree::kNone ? "" : std::string(jar_->tree().entryName(size_t(entry)));
}

bool zClasspath::getClass(std::string_view sFilename, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    std::string path = filePath(sFilename);
    if (path.empty()) return setError(error, Name + " does not hold " + std::string(sFilename));
    if (mode_ == 0) {
        if (!jar_) return setError(error, Name + ": not open");
        return jar_->readEntry(path, out, error, kMaxClassFileSize);
    }
    std::error_code ec;
    const uint64_t size = fs::file_size(slashes(Name) + "/" + path, ec);
    if (!ec && size > kMaxClassFileSize) return setError(error, platform::entryTooLarge(Name, path, size, kMaxClassFileSize));
    if (!readWholeFile(slashes(Name) + "/" + path, out)) return setError(error, "Cannot read " + Name + "/" + path);
    return true;
}

bool zClasspath::writeToZip(platform::zZipLib& out, std::string* error) {
    uint32_t now = platform::dosDateTimeNow();
    std::vector<uint8_t> data;
    if (mode_ == 0) {
        if (!jar_) return true;  // a jar that could not be opened holds nothing to copy
        for (const std::string& name : jar_->names()) {
            if (isPackingExcluded(name) || out.containsAdded(name)) continue;
            if (!jar_->readEntry(name, data, error)) return false;
            if (!out.addFileToZip(name, data, now)) return setError(error, out.lastError());
        }
        return true;
    }
    std::string base = slashes(Name);
    std::vector<std::string> names;
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() > kMaxFolderDepth || isSystemFolder(it->path())) it.disable_recursion_pending();
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), base, ec).generic_string());
    }
    if (ec) return setError(error, "Cannot list " + Name + ": " + ec.message());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (isPackingExcluded(name) || out.containsAdded(name)) continue;
        if (!readWholeFile(base + "/" + name, data)) return setError(error, "Cannot read " + base + "/" + name);
        if (!out.addFileToZip(name, data, now)) return setError(error, out.lastError());
    }
    return true;
}

}  // namespace zantro
