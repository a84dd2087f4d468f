#pragma once
// Zip archives (jars) for the class path and the build output, over libzip.
// One zZipLib object holds at most one archive at a time, opened either for reading (list the entry
// names, read one entry whole) or for writing (create, add entries, close). Every failure is answered
// as failure and leaves a readable text in lastError(); nothing is shown from here, the caller reports.
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

struct zip;

namespace zantro::platform {

// Entry date and time as jars store them: the MS-DOS date word (bits 15-9 year - 1980, 8-5 month,
// 4-0 day) in the high half, the MS-DOS time word (bits 15-11 hour, 10-5 minute, 4-0 seconds / 2)
// in the low half. Dates outside 1980..2107 are clamped to the nearest representable day.
uint32_t dateToDosDateTime(int year, int month, int day, int hour, int minute, int second);
uint32_t dateToDosDateTime(const std::tm& localTime);
// The current local date and time, packed as above.
uint32_t dosDateTimeNow();
// The words for an entry left unread because the archive gives it more bytes than its reader takes.
std::string entryTooLarge(const std::string& archive, const std::string& entry, uint64_t size, uint64_t maxSize);

class zZipLib {
public:
    zZipLib() = default;
    ~zZipLib();  // closes whatever is open (an output archive is completed)
    zZipLib(const zZipLib&) = delete;
    zZipLib& operator=(const zZipLib&) = delete;

    // --- reading ---
    // Opens an archive for reading. skipPrefix ignores that many leading bytes (a jmod's "JM" header).
    bool openZip(const std::string& fileName, uint64_t skipPrefix = 0);
    // Restarts the entry enumeration at the first entry; always answers 0.
    int32_t setToFirstFolder();
    // The next entry name (as stored, "/" separators); "" after the last entry.
    std::string getNextFolder();
    // Every entry name in archive order.
    std::vector<std::string> entryNames() const;
    // The number of entries, and the stored name of entry i ("" for an unnamed entry or one outside
    // 0..entryCount-1); the text stays valid while the archive is open. No copies are made.
    int64_t entryCount() const;
    const char* entryNameAt(int64_t i) const;
    // True when the archive holds an entry of exactly this name.
    bool hasEntry(const std::string& entryName) const;
    // The whole content of one entry. False (and out empty) for a missing entry or a failed read.
    // An entry whose size the directory gives as more than maxSize is not read (false, the sizes said).
    bool getZippedFile(const std::string& entryName, std::vector<uint8_t>& out, uint64_t maxSize = UINT64_MAX);

    // --- writing ---
    // Creates (replaces) an archive for writing; false when the file cannot be written.
    bool createZipFile(const std::string& fileName);
    // Adds one deflated entry. An empty buffer adds nothing and answers true. A name already added,
    // an unusable name or any library failure answers false.
    bool addFileToZip(const std::string& entryName, const std::vector<uint8_t>& data, uint32_t dosDateTime);
    bool addFileToZip(const std::string& entryName, const uint8_t* data, size_t size, uint32_t dosDateTime);
    // Adds the text's bytes, dated now.
    bool addFileToZipAsString(const std::string& entryName, const std::string& text);
    // Adds the file at diskPath, read while the archive is closed (never held in memory as a whole);
    // an entry of 4 GB or more is written in the zip64 form.
    bool addDiskFileToZip(const std::string& entryName, const std::string& diskPath, uint32_t dosDateTime);
    // Deflate level of entries added from now on (1 fast .. 9 smallest, 0 stores them uncompressed);
    // 9 unless changed.
    void setCompressionLevel(int level) { myLevel = level < 0 ? 0 : level > 9 ? 9 : level; }
    // True when the output archive already holds an entry of this name.
    bool containsAdded(const std::string& entryName) const;

    // Closes the open archive; for an output archive this writes it, and any failure to add or to
    // write answers false. Closing when nothing is open answers true.
    bool closeZipFile();

    bool isOpen() const { return myZip != nullptr; }
    bool isReadMode() const { return bReadMode; }
    const std::string& lastError() const { return myError; }

private:
    bool fail(const std::string& text);
    bool addSource(const std::string& entryName, void* source, uint32_t dosDateTime, bool compress);
    bool writeEmptyArchive();

    zip* myZip = nullptr;
    bool bReadMode = false;
    bool bWriteFailed = false;
    int64_t myNextIndex = 0;
    int myLevel = 9;
    std::string myFileName;
    std::string myError;
    std::unordered_set<std::string> myAdded;  // names added to the output archive, for the duplicate check
};

}  // namespace zantro::platform
