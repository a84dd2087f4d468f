#include "platform/jarindex.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/namehash.h"

namespace zantro::platform {

namespace {

struct JarStamp {
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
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
    // Names are mostly asked for in the spelling they are stored in.
    if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// A manifest's name ends in ".mf" in any letter case.
bool isManifestName(std::string_view name) {
    size_t n = name.size();
    return n >= 3 && (name[n - 1] | 0x20) == 'f' && (name[n - 2] | 0x20) == 'm' && name[n - 3] == '.';
}

// Room for `count` keys at most two thirds full, a power of two.
size_t tableSize(size_t count) {
    size_t size = 16;
    while (size < count + count / 2) size *= 2;
    return size;
}

// The tree's own hash of a name, letter case ignored: eight bytes a step. The class library's directory
// holds some 17,000 names, hashed once each whenever a build starts. Setting bit 5 of every byte makes
// capitals small letters; it also makes a few other bytes alike ('@' and '`', '_' and DEL, ...), which
// only adds collisions the name comparison tells apart.
uint32_t nameHash(std::string_view text) {
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
    const char* p = text.data();
    size_t left = text.size();
    auto mix = [&h](uint64_t word) {
        h = (h ^ (word | 0x2020202020202020ULL)) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    };
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (left > 0) {
        // The last bytes as the low bytes of a word, the rest zero: read as the word that ends the text
        // when the text is that long (a copy of a few bytes would be a call).
        uint64_t word = 0;
        if (text.size() >= 8) {
            std::memcpy(&word, p + left - 8, 8);
            word >>= 8 * (8 - left);
        } else {
            for (size_t i = 0; i < left; ++i) word |= uint64_t(uint8_t(p[i])) << (8 * i);
        }
        mix(word);
    }
    h *= 0xc4ceb9fe1a85ec53ULL;
    return uint32_t(h >> 32);
}

// Size and modification time from one look at the file (a build opens the class library's jar from
// several places, and each asked twice); only a regular file gets a stamp.
bool stampOf(const std::string& jar, JarStamp& stamp) {
    struct stat st {};
    if (::stat(jar.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.size = uint64_t(st.st_size);
    stamp.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zJarTree

zJarTree::zJarTree() = default;
zJarTree::~zJarTree() = default;

std::string_view zJarTree::entryName(size_t entry) const {
    if (entry >= myEntries.size()) return {};
    return std::string_view(myText.get() + myEntries[entry].offset, myEntries[entry].length);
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

int32_t zJarTree::firstFile(int32_t folder) const {
    if (!validFolder(folder)) return kNone;
    filesOf(folder);  // the twins in letter case leave the list first
    return myFolders[size_t(folder)].firstFile;
}

int32_t zJarTree::nextFile(int32_t file) const {
    return file >= 0 && size_t(file) < myNextFile.size() ? myNextFile[size_t(file)] : kNone;
}

int32_t zJarTree::fileEntry(int32_t file) const { return file >= 0 && size_t(file) < myNextFile.size() ? file : kNone; }

int32_t zJarTree::lookupFolder(std::string_view key, uint32_t hash) const {
    if (myFolderTable.empty()) return kNone;
    size_t mask = myFolderTable.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        int32_t value = myFolderTable[at];
        if (value == 0) return kNone;
        if (sameNoCase(folderPath(value - 1), key)) return value - 1;
    }
}

void zJarTree::growFolderTable() {
    myFolderTable.assign(myFolderTable.size() * 2, 0);
    size_t mask = myFolderTable.size() - 1;
    for (int32_t folder = kRoot + 1; size_t(folder) < myFolders.size(); ++folder) {
        size_t at = nameHash(folderPath(folder)) & mask;
        while (myFolderTable[at] != 0) at = (at + 1) & mask;
        myFolderTable[at] = folder + 1;
    }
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
    if (myFolders.size() * 2 > myFolderTable.size()) {
        growFolderTable();  // files the new folder too
    } else {
        size_t mask = myFolderTable.size() - 1;
        size_t at = nameHash(path) & mask;
        while (myFolderTable[at] != 0) at = (at + 1) & mask;
        myFolderTable[at] = folder + 1;
    }
    return folder;
}

const zJarTree::FileTable& zJarTree::filesOf(int32_t folder) const {
    FileTable& table = myFileTables[size_t(folder)];
    if (table.made.load(std::memory_order_acquire)) return table;
    std::lock_guard<std::mutex> guard(myFileTableLock);
    if (!table.made.load(std::memory_order_relaxed)) {
        makeFileTable(folder, table);
        table.made.store(true, std::memory_order_release);
    }
    return table;
}

void zJarTree::makeFileTable(int32_t folder, FileTable& table) const {
    const Folder& home = myFolders[size_t(folder)];
    const size_t size = tableSize(home.files);
    table.cells.reset(new uint32_t[size]());
    table.mask = uint32_t(size - 1);
    // Every file here shares the folder's path up to letter case, and so its length: the names are told
    // apart by what follows it. A name met before in any letter case keeps its first entry.
    const size_t from = home.pathLength;
    int32_t before = kNone;
    for (int32_t file = home.firstFile; file != kNone;) {
        const int32_t next = myNextFile[size_t(file)];
        const std::string_view name = entryName(size_t(file)).substr(from);
        const uint32_t hash = nameHash(name);
        const uint32_t tag = fileTag(hash);
        size_t cell = hash & table.mask;
        bool known = false;
        for (; table.cells[cell] != 0; cell = (cell + 1) & table.mask) {
            const uint32_t value = table.cells[cell];
            if ((value & kTagMask) == tag && sameNoCase(entryName(size_t(value & kEntryMask) - 1).substr(from), name)) {
                known = true;
                break;
            }
        }
        if (known) {
            // Never the folder's first file: that one is met first.
            myNextFile[size_t(before)] = next;
            myNextFile[size_t(file)] = kNone;
        } else {
            table.cells[cell] = uint32_t(file + 1) | tag;
            before = file;
        }
        file = next;
    }
}

int32_t zJarTree::findFile(std::string_view path) const {
    if (myFolders.empty() || path.empty()) return kNone;
    const size_t slash = path.rfind('/');
    int32_t folder = kRoot;
    if (slash != std::string_view::npos) {
        folder = findFolder(path.substr(0, slash + 1));
        if (folder <= kRoot) return kNone;
    }
    const std::string_view name = path.substr(slash + 1);
    if (name.empty()) return kNone;
    const FileTable& table = filesOf(folder);
    const size_t from = myFolders[size_t(folder)].pathLength;
    const uint32_t hash = nameHash(name);
    const uint32_t tag = fileTag(hash);
    for (size_t at = hash & table.mask;; at = (at + 1) & table.mask) {
        const uint32_t value = table.cells[at];
        if (value == 0) return kNone;
        if ((value & kTagMask) == tag && sameNoCase(entryName(size_t(value & kEntryMask) - 1).substr(from), name))
            return int32_t(value & kEntryMask) - 1;
    }
}

int32_t zJarTree::findFolder(std::string_view folderPath) const {
    if (folderPath.empty()) return kRoot;
    if (folderPath.back() != '/') return kNone;
    return lookupFolder(folderPath, nameHash(folderPath));
}

bool zJarTree::growText(size_t more) {
    if (more > UINT32_MAX - myTextSize) return false;
    // Offsets are 32 bits: the room never grows past what they reach.
    const size_t room = std::min<size_t>(std::max(myTextSize + more, myTextRoom * 2), UINT32_MAX);
    std::unique_ptr<char[]> grown(new char[room]);
    if (myTextSize > 0) std::memcpy(grown.get(), myText.get(), myTextSize);
    myText = std::move(grown);
    myTextRoom = room;
    return true;
}

bool zJarTree::addEntryName(std::string_view name) {
    if (name.size() > myTextRoom - myTextSize && !growText(name.size())) return false;
    myEntries.push_back(Entry{uint32_t(myTextSize), uint32_t(name.size())});
    if (!name.empty()) std::memcpy(myText.get() + myTextSize, name.data(), name.size());
    myTextSize += name.size();
    return true;
}

void zJarTree::reserve(size_t entries, size_t textBytes) {
    myEntries.reserve(entries);
    if (textBytes > myTextRoom) growText(std::min<size_t>(textBytes, UINT32_MAX) - myTextSize);
}

void zJarTree::buildTree() {
    myFolders.assign(1, Folder{});
    myFolderTable.assign(64, 0);
    myNextFile.assign(myEntries.size(), kNone);
    const char* text = myText.get();
    int32_t lastFolder = kRoot;
    std::string_view lastPath;  // the path of lastFolder: a file's path checked before, so it holds no "//"
    for (size_t i = 0; i < myEntries.size(); ++i) {
        const std::string_view name(text + myEntries[i].offset, myEntries[i].length);
        if (name.empty() || name.back() == '/' || name.front() == '/' || isManifestName(name)) continue;
        // Neighbouring entries mostly share their folder: a name directly in the last folder needs neither
        // the look for empty parts before its own last part nor a folder lookup.
        int32_t parent = kRoot;
        size_t from = 0;
        if (lastFolder > kRoot && name.size() > lastPath.size() && std::memcmp(name.data(), lastPath.data(), lastPath.size()) == 0) {
            parent = lastFolder;
            from = lastPath.size();
        }
        const std::string_view rest = name.substr(from);
        const bool direct = parent != kRoot && rest.find('/') == std::string_view::npos;
        if (!direct) {
            if (name.find("//") != std::string_view::npos) continue;
            // The deepest folder of the path made already, then the ones below it (a folder's parents are
            // made before it). A twin in letter case of a file filed before finds its whole path made.
            parent = kRoot;
            size_t made = 0;  // where the part after the deepest made folder begins
            for (size_t slash = name.rfind('/'); slash != std::string_view::npos && slash > 0;
                 slash = name.rfind('/', slash - 1)) {
                const std::string_view prefix = name.substr(0, slash + 1);
                const int32_t folder = lookupFolder(prefix, nameHash(prefix));
                if (folder != kNone) {
                    parent = folder;
                    made = slash + 1;
                    break;
                }
            }
            for (size_t slash = name.find('/', made); slash != std::string_view::npos; slash = name.find('/', slash + 1))
                parent = addFolder(name.substr(0, slash + 1), int32_t(i), parent);
            if (parent != lastFolder) {
                lastFolder = parent;
                lastPath = folderPath(parent);
            }
        }
        int32_t file = int32_t(i);
        Folder& home = myFolders[size_t(parent)];
        if (home.lastFile == kNone) home.firstFile = file;
        else myNextFile[size_t(home.lastFile)] = file;
        home.lastFile = file;
        ++home.files;
    }
    myFileTables.reset(new FileTable[myFolders.size()]);
}

// ---------------------------------------------------------------------------------------------------
// zSharedJar

namespace {

constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kMaxCommentSize = 0xFFFF;
// The window the central directory is read through; it grows for a directory entry larger than it (46
// bytes and three texts of at most 65535 bytes).
constexpr size_t kDirectoryWindow = size_t(64) << 10;
// The largest entry read whole into memory (as the zip layer's limit).
constexpr uint64_t kMaxStoredEntry = uint64_t(1) << 31;

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

bool readAt(int file, uint64_t at, uint8_t* to, size_t count) {
    while (count > 0) {
        ssize_t n = pread(file, to, count, off_t(at));
        if (n <= 0) return false;
        to += n;
        at += uint64_t(n);
        count -= size_t(n);
    }
    return true;
}

}  // namespace

namespace {
// Jars that hold a descriptor between reads; a process may have a thousand descriptors or fewer.
constexpr int kMaxJarsHeldOpen = 256;
std::atomic<int>& openJarDescriptors() {
    static std::atomic<int> count{0};
    return count;
}
}  // namespace

zSharedJar::~zSharedJar() {
    if (myFile >= 0) close(myFile);
    if (myHoldsDescriptor) openJarDescriptors().fetch_sub(1);
}

// Reads the central directory; false (nothing kept) when the jar is no plain archive of stored
// entries: then the zip library reads it.
bool zSharedJar::openStored(const std::string& jar) {
    int file = open(jar.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    auto give_up = [&] {
        close(file);
        return false;
    };
    off_t end = lseek(file, 0, SEEK_END);
    if (end < off_t(kEndRecordSize)) return give_up();
    uint64_t size = uint64_t(end);
    size_t tail = size_t(std::min<uint64_t>(size, kEndRecordSize + kMaxCommentSize));
    std::vector<uint8_t> last(tail);
    if (!readAt(file, size - tail, last.data(), tail)) return give_up();
    size_t at = tail - kEndRecordSize;
    while (le32(&last[at]) != kEndOfDirectory || at + kEndRecordSize + le16(&last[at + 20]) != tail) {
        if (at == 0) return give_up();
        --at;
    }
    const uint8_t* record = &last[at];
    uint32_t count = le16(record + 10);
    uint64_t directorySize = le32(record + 12);
    uint64_t directoryAt = le32(record + 16);
    // Split or 64-bit archives are left to the zip library.
    if (le16(record + 4) != 0 || le16(record + 6) != 0 || le16(record + 8) != count || count == 0xFFFF) return give_up();
    if (directoryAt + directorySize > size - tail + at) return give_up();
    // The directory is read through one window that is used again and again: the class library's
    // directory runs to megabytes, and a buffer of that size cost more (fresh pages to fault in and fill)
    // than reading it.
    size_t windowSize = size_t(std::min<uint64_t>(directorySize, kDirectoryWindow));
    std::unique_ptr<uint8_t[]> window(new uint8_t[windowSize]);  // filled by reading, not beforehand
    size_t filled = 0;  // bytes of the window that hold directory data
    size_t pos = 0;     // the next entry's offset in the window
    uint64_t readUpTo = directoryAt;  // file offset after the window's data
    const uint64_t directoryEnd = directoryAt + directorySize;
    // Makes `need` bytes from `pos` available in the window; false when the directory ends first.
    auto available = [&](size_t need) {
        if (filled - pos >= need) return true;
        if (need > windowSize) {
            size_t larger = std::max(need, windowSize * 2);
            std::unique_ptr<uint8_t[]> grown(new uint8_t[larger]);
            std::memcpy(grown.get(), window.get() + pos, filled - pos);
            window = std::move(grown);
            windowSize = larger;
        } else {
            std::memmove(window.get(), window.get() + pos, filled - pos);
        }
        filled -= pos;
        pos = 0;
        size_t more = size_t(std::min<uint64_t>(windowSize - filled, directoryEnd - readUpTo));
        if (more > 0) {
            if (!readAt(file, readUpTo, window.get() + filled, more)) return false;
            filled += more;
            readUpTo += more;
        }
        return filled >= need;
    };
    myStored.reserve(count);
    // The names are what the directory holds beyond the entries' fixed parts.
    myTree.reserve(count, size_t(directorySize - std::min<uint64_t>(directorySize, uint64_t(count) * kDirectoryEntrySize)));
    for (uint32_t i = 0; i < count; ++i) {
        // The window mostly holds the next entry already: the lambda is asked only when it may not.
        if (filled - pos < kDirectoryEntrySize && !available(kDirectoryEntrySize)) return give_up();
        const uint8_t* e = &window[pos];
        if (le32(e) != kDirectoryEntry) return give_up();
        size_t nameLength = le16(e + 28), extraLength = le16(e + 30), commentLength = le16(e + 32);
        size_t entrySize = kDirectoryEntrySize + nameLength + extraLength + commentLength;
        if (filled - pos < entrySize && !available(entrySize)) return give_up();
        e = &window[pos];
        uint32_t flags = le16(e + 8), method = le16(e + 10);
        uint32_t packed = le32(e + 20), plain = le32(e + 24);
        uint32_t header = le32(e + 42);
        if ((flags & 1) || method != 0 || packed != plain || uint64_t(header) + kLocalHeaderSize > directoryAt) return give_up();
        if (!myTree.addEntryName(std::string_view(reinterpret_cast<const char*>(e + kDirectoryEntrySize), nameLength))) return give_up();
        myStored.push_back(StoredEntry{header, plain});
        pos += entrySize;
    }
    myFile = file;
    myFileSize = size;
    myStoredMode = true;
    return true;
}

// The local header lies right before the data and holds the entry's name again, and in nearly every jar
// little or nothing besides: one read takes header and data together (a class library's import read
// each class in two). Anything unexpected answers false, and the entry is read step by step.
bool zSharedJar::readStoredAtOnce(size_t entry, std::vector<uint8_t>& out) {
    constexpr size_t kExtraAllowed = 64;
    // Larger entries are read straight into place rather than moved after the read.
    constexpr uint64_t kLargestAtOnce = uint64_t(1) << 20;
    // The read lands in a buffer of the thread's, kept from read to read up to this size, and only the data
    // is copied out: reading into the entry's own buffer cleared all of it first and moved the data down.
    constexpr size_t kBufferKept = size_t(256) << 10;
    thread_local std::unique_ptr<uint8_t[]> kept;
    const StoredEntry& stored = myStored[entry];
    const size_t nameLength = myTree.entryName(entry).size();
    if (stored.size > kLargestAtOnce || stored.header >= myFileSize) return false;
    const size_t wanted = size_t(std::min<uint64_t>(kLocalHeaderSize + nameLength + kExtraAllowed + stored.size,
                                                    myFileSize - stored.header));
    std::unique_ptr<uint8_t[]> large;
    uint8_t* buffer = nullptr;
    if (wanted <= kBufferKept) {
        if (!kept) kept.reset(new uint8_t[kBufferKept]);
        buffer = kept.get();
    } else {
        large.reset(new uint8_t[wanted]);
        buffer = large.get();
    }
    if (wanted < kLocalHeaderSize || !readAt(myFile, stored.header, buffer, wanted) || le32(buffer) != kLocalHeader) return false;
    const uint64_t data = kLocalHeaderSize + le16(buffer + 26) + le16(buffer + 28);
    if (data > wanted || stored.size > wanted - data) return false;
    out.assign(buffer + data, buffer + data + stored.size);
    return true;
}

bool zSharedJar::readStored(size_t entry, std::vector<uint8_t>& out, std::string* error, uint64_t maxSize) {
    out.clear();
    auto fail = [&](const std::string& text) {
        if (error) *error = myPath + ": " + text + " " + std::string(myTree.entryName(entry));
        return false;
    };
    const StoredEntry& stored = myStored[entry];
    // A jar opened per read gets its descriptor back for this read only.
    struct PerRead {
        zSharedJar& jar;
        bool opened = false;
        ~PerRead() {
            if (opened) {
                close(jar.myFile);
                jar.myFile = -1;
            }
        }
    } perRead{*this};
    if (myOpenedPerRead) {
        myFile = open(myPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (myFile < 0) return fail(std::string("cannot open (") + std::strerror(errno) + "):");
        perRead.opened = true;
    }
    if (stored.size <= maxSize && readStoredAtOnce(entry, out)) return true;
    uint8_t header[kLocalHeaderSize];
    if (!readAt(myFile, stored.header, header, sizeof header) || le32(header) != kLocalHeader) return fail("damaged entry");
    uint64_t data = stored.header + kLocalHeaderSize + le16(header + 26) + le16(header + 28);
    if (stored.size > kMaxStoredEntry) return fail("entry too large:");
    if (stored.size > maxSize) {
        if (error) *error = entryTooLarge(myPath, std::string(myTree.entryName(entry)), stored.size, maxSize);
        return false;
    }
    if (data > myFileSize || stored.size > myFileSize - data) return fail("entry beyond the end of the file:");
    out.resize(stored.size);
    if (!readAt(myFile, data, out.data(), out.size())) {
        out.clear();
        return fail("short read of");
    }
    return true;
}

std::vector<std::string> zSharedJar::names() const {
    std::vector<std::string> list;
    list.reserve(myTree.entryCount());
    for (size_t i = 0; i < myTree.entryCount(); ++i)
        if (!myTree.entryName(i).empty()) list.emplace_back(myTree.entryName(i));
    return list;
}

bool zSharedJar::readEntry(const std::string& entryName, std::vector<uint8_t>& out, std::string* error,
                           uint64_t maxSize) {
    if (myStoredMode) {
        std::unique_lock<std::mutex> perRead(myLock, std::defer_lock);
        if (myOpenedPerRead) perRead.lock();  // the descriptor is the jar's for the read
        int32_t entry = myTree.findFile(entryName);
        if (entry != zJarTree::kNone && myTree.entryName(size_t(entry)) == entryName) return readStored(size_t(entry), out, error, maxSize);
        // Names the tree leaves out (or spells otherwise) are looked for one by one.
        for (size_t i = 0; i < myTree.entryCount(); ++i)
            if (myTree.entryName(i) == entryName) return readStored(i, out, error, maxSize);
        out.clear();
        if (error) *error = myPath + ": no entry " + entryName;
        return false;
    }
    std::lock_guard<std::mutex> guard(myLock);
    if (myOpenedPerRead && !myZip.openZip(myPath)) {
        if (error) *error = myZip.lastError();
        return false;
    }
    const bool read = myZip.getZippedFile(entryName, out, maxSize);
    if (!read && error) *error = myZip.lastError();
    if (myOpenedPerRead) myZip.closeZipFile();
    return read;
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
    opened->myPath = jar;
    if (!opened->openStored(jar)) {
        opened = std::make_shared<zSharedJar>();
        opened->myPath = jar;
        if (!opened->myZip.openZip(jar)) {
            if (error) *error = opened->myZip.lastError();
            return nullptr;
        }
        int64_t count = opened->myZip.entryCount();
        if (count > kMaxJarEntries) {
            if (error) *error = jar + ": more than " + std::to_string(kMaxJarEntries) + " entries";
            return nullptr;
        }
        for (int64_t i = 0; i < count; ++i) {
            if (opened->myTree.addEntryName(opened->myZip.entryNameAt(i))) continue;
            if (error) *error = jar + ": entry names too long";
            return nullptr;
        }
    }
    opened->myTree.buildTree();
    // The first jars keep their descriptor (the class library and the framework among them: read again
    // and again); past a number of them a jar opens its file for each read.
    if (openJarDescriptors().fetch_add(1) < kMaxJarsHeldOpen) {
        opened->myHoldsDescriptor = true;
    } else {
        openJarDescriptors().fetch_sub(1);
        opened->myOpenedPerRead = true;
        if (opened->myFile >= 0) {
            close(opened->myFile);
            opened->myFile = -1;
        }
        opened->myZip.closeZipFile();
    }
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
