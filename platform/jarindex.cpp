#include "platform/jarindex.h"

#include <filesystem>
#include <map>

#include "platform/namehash.h"

namespace zantro::platform {

namespace fs = std::filesystem;

namespace {

struct JarStamp {
    uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const JarStamp&) const = default;
};

struct KnownJar {
    JarStamp stamp;
    std::shared_ptr<zSharedJar> jar;
};

std::mutex& knownLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, KnownJar>& knownJars() {
    static std::map<std::string, KnownJar> known;
    return known;
}

// A jar with more entries than this is refused (offsets and positions are kept in 32 bits).
constexpr int64_t kMaxJarEntries = int64_t(1) << 24;

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && sameNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Room for `count` keys at most half full, a power of two.
size_t tableSize(size_t count) {
    size_t size = 16;
    while (size < count * 2) size *= 2;
    return size;
}

bool stampOf(const std::string& jar, JarStamp& stamp) {
    std::error_code ec;
    stamp.size = fs::file_size(jar, ec);
    if (ec) return false;
    stamp.modified = fs::last_write_time(jar, ec);
    return !ec;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zJarTree

std::string_view zJarTree::entryName(size_t entry) const {
    if (entry >= myEntries.size()) return {};
    return std::string_view(myText).substr(myEntries[entry].offset, myEntries[entry].length);
}

std::string_view zJarTree::folderPath(int32_t folder) const {
    if (folder <= kRoot || !validFolder(folder)) return {};
    return entryName(size_t(myFolders[size_t(folder)].entry)).substr(0, myFolders[size_t(folder)].pathLength);
}

std::string_view zJarTree::folderName(int32_t folder) const {
    std::string_view path = folderPath(folder);
    if (path.empty()) return {};
    path.remove_suffix(1);
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int32_t zJarTree::nextFile(int32_t file) const {
    return file >= 0 && size_t(file) < myFiles.size() ? myFiles[size_t(file)].next : kNone;
}

int32_t zJarTree::fileEntry(int32_t file) const {
    return file >= 0 && size_t(file) < myFiles.size() ? myFiles[size_t(file)].entry : kNone;
}

int32_t zJarTree::lookup(const std::vector<int32_t>& table, std::string_view key, bool folders) const {
    if (table.empty() || key.empty()) return kNone;
    size_t mask = table.size() - 1;
    for (size_t at = size_t(uint32_t(hashCode(key))) & mask;; at = (at + 1) & mask) {
        int32_t value = table[at];
        if (value == 0) return kNone;
        int32_t found = value - 1;
        std::string_view name = folders ? folderPath(found) : entryName(size_t(myFiles[size_t(found)].entry));
        if (sameNoCase(name, key)) return found;
    }
}

void zJarTree::insert(std::vector<int32_t>& table, std::string_view key, int32_t value) {
    size_t mask = table.size() - 1;
    size_t at = size_t(uint32_t(hashCode(key))) & mask;
    while (table[at] != 0) at = (at + 1) & mask;
    table[at] = value + 1;
}

int32_t zJarTree::addFolder(std::string_view path, int32_t entry, int32_t parent) {
    int32_t folder = int32_t(myFolders.size());
    Folder f;
    f.pathLength = uint32_t(path.size());
    f.entry = entry;
    myFolders.push_back(f);
    Folder& up = myFolders[size_t(parent)];
    if (up.lastSub == kNone) up.firstSub = folder;
    else myFolders[size_t(up.lastSub)].next = folder;
    up.lastSub = folder;
    insert(myFolderTable, path, folder);
    return folder;
}

int32_t zJarTree::findFile(std::string_view path) const {
    int32_t file = lookup(myFileTable, path, false);
    return file == kNone ? kNone : myFiles[size_t(file)].entry;
}

int32_t zJarTree::findFolder(std::string_view folderPath) const {
    if (folderPath.empty()) return kRoot;
    if (folderPath.back() != '/') return kNone;
    return lookup(myFolderTable, folderPath, true);
}

void zJarTree::build(const zZipLib& zip) {
    int64_t count = std::min(zip.entryCount(), kMaxJarEntries);
    myEntries.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const char* name = zip.entryNameAt(i);
        size_t length = std::char_traits<char>::length(name);
        myEntries.push_back(Entry{uint32_t(myText.size()), uint32_t(length)});
        myText.append(name, length);
    }
    myFolders.assign(1, Folder{});
    myFileTable.assign(tableSize(myEntries.size()), 0);
    myFolderTable.assign(tableSize(myEntries.size() + 1), 0);
    for (size_t i = 0; i < myEntries.size(); ++i) {
        std::string_view name = entryName(i);
        if (name.empty() || name.back() == '/' || name.front() == '/' || endsWithNoCase(name, ".mf")) continue;
        if (name.find("//") != std::string_view::npos || lookup(myFileTable, name, false) != kNone) continue;
        int32_t parent = kRoot;
        for (size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
            std::string_view prefix = name.substr(0, slash + 1);
            int32_t folder = lookup(myFolderTable, prefix, true);
            parent = folder == kNone ? addFolder(prefix, int32_t(i), parent) : folder;
        }
        int32_t file = int32_t(myFiles.size());
        myFiles.push_back(File{int32_t(i), kNone});
        Folder& home = myFolders[size_t(parent)];
        if (home.lastFile == kNone) home.firstFile = file;
        else myFiles[size_t(home.lastFile)].next = file;
        home.lastFile = file;
        insert(myFileTable, name, file);
    }
}

// ---------------------------------------------------------------------------------------------------
// zSharedJar

std::vector<std::string> zSharedJar::names() const {
    std::vector<std::string> list;
    list.reserve(myTree.entryCount());
    for (size_t i = 0; i < myTree.entryCount(); ++i)
        if (!myTree.entryName(i).empty()) list.emplace_back(myTree.entryName(i));
    return list;
}

bool zSharedJar::readEntry(const std::string& entryName, std::vector<uint8_t>& out, std::string* error) {
    std::lock_guard<std::mutex> guard(myLock);
    if (myZip.getZippedFile(entryName, out)) return true;
    if (error) *error = myZip.lastError();
    return false;
}

std::shared_ptr<zSharedJar> openSharedJar(const std::string& jar, std::string* error) {
    // Stamped before opening: a jar rewritten while it is read gets a new stamp and is read again.
    JarStamp stamp;
    bool stamped = stampOf(jar, stamp);
    if (stamped) {
        std::lock_guard<std::mutex> guard(knownLock());
        auto it = knownJars().find(jar);
        if (it != knownJars().end() && it->second.stamp == stamp) return it->second.jar;
    }
    auto opened = std::make_shared<zSharedJar>();
    if (!opened->myZip.openZip(jar)) {
        if (error) *error = opened->myZip.lastError();
        return nullptr;
    }
    if (opened->myZip.entryCount() > kMaxJarEntries) {
        if (error) *error = jar + ": more than " + std::to_string(kMaxJarEntries) + " entries";
        return nullptr;
    }
    opened->myTree.build(opened->myZip);
    if (stamped) {
        std::lock_guard<std::mutex> guard(knownLock());
        knownJars()[jar] = KnownJar{stamp, opened};
    }
    return opened;
}

std::vector<std::string> jarEntryNames(const std::string& jar, std::string* error) {
    std::shared_ptr<zSharedJar> opened = openSharedJar(jar, error);
    return opened ? opened->names() : std::vector<std::string>();
}

}  // namespace zantro::platform
