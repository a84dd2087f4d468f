#pragma once
// The jars of one process, each opened and its directory read once. A class library jar holds tens of
// thousands of entries and several parts of one run (the start-up check, every project's class path)
// want its directory and its files; they share one open archive here. A jar is known by its path, size
// and modification time, so a jar that was rewritten since is opened and read again.
//
// The directory is kept compact: every entry name lies in one text buffer, files and folders are found
// by a hash that ignores ASCII letter case, and the folder tree a class path shows is a set of index
// links, not one heap object per entry.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/zip.h"

namespace zantro::platform {

// The folder tree of a jar's files. Left out: folder entries, manifests (names ending in ".mf", any
// case), names with an empty part ("/a.class", "a//b.class") and a file whose path differs from an
// earlier one only in letter case. A folder exists when a file lies below it; its spelling is the one
// of its first appearance. Folders and files keep archive order.
//
// Building the tree sorts the names into their folders only; a folder's files are hashed when the folder
// is first looked into (a build looks into a few dozen of the class library's hundreds of folders). The
// tree may be read by several threads at once.
class zJarTree {
public:
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kRoot = 0;

    zJarTree();
    ~zJarTree();
    zJarTree(const zJarTree&) = delete;
    zJarTree& operator=(const zJarTree&) = delete;

    // Every entry of the archive, in archive order, as stored.
    size_t entryCount() const { return myEntries.size(); }
    std::string_view entryName(size_t entry) const;

    // The file entry of a "/"-path, letter case ignored; kNone when the tree holds no such file.
    int32_t findFile(std::string_view path) const;
    // The folder of a path ending in "/" ("a/b/"), letter case ignored; kRoot for ""; kNone when absent.
    int32_t findFolder(std::string_view folderPath) const;
    // Number of folders below the root.
    int32_t folderCount() const { return int32_t(myFolders.size()) - 1; }

    // A folder's own name (its last part).
    std::string_view folderName(int32_t folder) const;
    // Sub-folders in order: the first, then each one's next sibling; kNone ends the list.
    int32_t firstSubFolder(int32_t folder) const { return validFolder(folder) ? myFolders[size_t(folder)].firstSub : kNone; }
    int32_t nextSibling(int32_t folder) const { return validFolder(folder) ? myFolders[size_t(folder)].next : kNone; }
    // Files in order, as positions in the file list: the first, then each one's successor; kNone ends it.
    int32_t firstFile(int32_t folder) const;
    int32_t nextFile(int32_t file) const;
    // The entry of a file position.
    int32_t fileEntry(int32_t file) const;

    // Adds the next entry name (archive order); buildTree then makes the folder tree of them all.
    // False when the names together outgrow the tree's 32-bit offsets.
    bool addEntryName(std::string_view name);
    void buildTree();
    // Room for this many entries whose names take about this many bytes.
    void reserve(size_t entries, size_t textBytes);

private:
    struct Entry {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    struct Folder {
        uint32_t pathLength = 0;  // of the path prefix of `entry` that names it, with its final "/"
        int32_t entry = 0;        // the entry whose name spells it first
        int32_t firstSub = kNone, lastSub = kNone, next = kNone;
        int32_t firstFile = kNone, lastFile = kNone;
        uint32_t files = 0;  // names filed here, twins in letter case among them until the folder is hashed
    };
    // A folder's files by name (open addressing: entry + 1 in the low bits and a few bits of the name's
    // hash above them, so that most cells met on the way are told apart without comparing names; 0 free).
    // Made once, when the folder is first looked into; the twins in letter case then leave its file list.
    struct FileTable {
        std::atomic<bool> made{false};
        uint32_t mask = 0;
        std::unique_ptr<uint32_t[]> cells;
    };

    static constexpr uint32_t kEntryMask = (uint32_t(1) << 25) - 1;  // entries + 1 fit: at most 2^24 entries
    static constexpr uint32_t kTagMask = ~kEntryMask;
    static uint32_t fileTag(uint32_t hash) { return hash & kTagMask; }  // the table places by the low bits

    bool validFolder(int32_t folder) const { return folder >= 0 && size_t(folder) < myFolders.size(); }
    std::string_view folderPath(int32_t folder) const;
    int32_t addFolder(std::string_view path, int32_t entry, int32_t parent);
    int32_t lookupFolder(std::string_view key, uint32_t hash) const;
    void growFolderTable();
    // Room for `more` bytes of names beyond those held; false when their offsets would outgrow 32 bits.
    bool growText(size_t more);
    // The folder's file table, made first when it is not yet.
    const FileTable& filesOf(int32_t folder) const;
    void makeFileTable(int32_t folder, FileTable& table) const;

    // Every entry name, back to back (filled without clearing first: the class library's names run to
    // most of a megabyte).
    std::unique_ptr<char[]> myText;
    size_t myTextSize = 0;
    size_t myTextRoom = 0;
    std::vector<Entry> myEntries;     // archive order
    std::vector<Folder> myFolders;    // [0] is the root
    // A file's position is its entry: the next file of its folder by entry, kNone for entries that are
    // no file of the tree.
    mutable std::vector<int32_t> myNextFile;
    mutable std::unique_ptr<FileTable[]> myFileTables;  // by folder
    mutable std::mutex myFileTableLock;                  // held while a folder's table is made
    std::vector<int32_t> myFolderTable;  // open addressing: folder + 1, 0 free; grows with the folders
};

// A jar whose entries are all stored uncompressed (the cached class library is written so) is read
// without the zip library: its central directory gives each entry's place and an entry is one read
// from the file. Any other jar is read through zZipLib.
class zSharedJar {
public:
    zSharedJar() = default;
    ~zSharedJar();
    zSharedJar(const zSharedJar&) = delete;
    zSharedJar& operator=(const zSharedJar&) = delete;

    // Every entry name in archive order (as zZipLib::entryNames answers them); made on each call.
    std::vector<std::string> names() const;
    const zJarTree& tree() const { return myTree; }
    // The whole content of one entry; false with *error (zZipLib's text) when it cannot be read.
    // An entry larger than maxSize (by the archive's directory) is not read: false, the sizes in *error.
    bool readEntry(const std::string& entryName, std::vector<uint8_t>& out, std::string* error,
                   uint64_t maxSize = UINT64_MAX);

    // True when the jar is read directly (every entry stored uncompressed).
    bool isReadDirectly() const { return myStoredMode; }
    // True when the jar keeps no descriptor between reads (opened after many others: a class path of
    // thousands of jars would run out of descriptors).
    bool isOpenedPerRead() const { return myOpenedPerRead; }

private:
    friend std::shared_ptr<zSharedJar> openSharedJar(const std::string& jar, std::string* error);
    // Where a stored entry's local header lies, and its size.
    struct StoredEntry {
        uint32_t header = 0;  // a directory read here lies within 4 GB, and so does every header before it
        uint32_t size = 0;
    };
    bool openStored(const std::string& jar);
    bool readStored(size_t entry, std::vector<uint8_t>& out, std::string* error, uint64_t maxSize);
    bool readStoredAtOnce(size_t entry, std::vector<uint8_t>& out);

    std::mutex myLock;  // one archive, read by whichever class path asks
    zZipLib myZip;
    zJarTree myTree;
    std::string myPath;
    int myFile = -1;  // open while the jar is read directly (between reads only when not opened per read)
    bool myStoredMode = false;
    bool myOpenedPerRead = false;
    bool myHoldsDescriptor = false;  // counted among the jars that keep their descriptor
    uint64_t myFileSize = 0;
    std::vector<StoredEntry> myStored;  // by entry, when read directly
};

// The open jar, or nullptr with *error set (as zZipLib::lastError answers it) when it cannot be opened.
// Failures are not kept: a jar that appears later is opened then.
std::shared_ptr<zSharedJar> openSharedJar(const std::string& jar, std::string* error = nullptr);

// The entry names of openSharedJar's jar, or an empty list with *error set.
std::vector<std::string> jarEntryNames(const std::string& jar, std::string* error = nullptr);

}  // namespace zantro::platform
