/*
 * Reads and writes jars through libzip, whose functions are looked up at run time and called
 * through the table api. openZip and createZipFile load that table and set myZip, the one handle
 * for both directions; bReadMode says which one, and calls meant for the other answer empty or
 * false. Output goes through createZipFile, any number of adds, then closeZipFile, and libzip
 * writes the file only in that last step. Adds that break the archive set bWriteFailed, which
 * makes the close discard everything instead of writing a jar with gaps.
 */
#include "platform/zip.h"

#include <zip.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zantro::platform {

namespace {

// The largest entry read whole into memory; a larger one is refused instead of exhausting memory.
constexpr uint64_t kMaxEntrySize = uint64_t(1) << 31;
// Entries are read in pieces of this size.
constexpr uint64_t kReadChunk = uint64_t(1) << 16;

// Expanded twice, for the pointers in ZipApi and for their lookup in loadZipApi, so the two cannot
// drift apart. A libzip function must be listed here before it can be called through api.
#define ZANTRO_ZIP_FUNCTIONS(X) \
    X(zip_close) \
    X(zip_discard) \
    X(zip_error_fini) \
    X(zip_error_init) \
    X(zip_error_init_with_code) \
    X(zip_error_strerror) \
    X(zip_fclose) \
    X(zip_file_add) \
    X(zip_file_set_dostime) \
    X(zip_file_strerror) \
    X(zip_fopen_index) \
    X(zip_fread) \
    X(zip_get_name) \
    X(zip_get_num_entries) \
    X(zip_name_locate) \
    X(zip_open) \
    X(zip_open_from_source) \
    X(zip_set_file_compression) \
    X(zip_source_buffer) \
    X(zip_source_file) \
    X(zip_source_file_create) \
    X(zip_source_free) \
    X(zip_stat_index) \
    X(zip_stat_init) \
    X(zip_strerror)

// libzip is loaded when the first archive is opened or made, not at the start of every run: it brings
// the OpenSSL crypto library with it, whose loading (tens of thousands of relocations) cost every
// command-line build several milliseconds, while a build reads its jars (the class library and the
// framework are stored jars) without libzip.
struct ZipApi {
// decltype takes the exact signature from zip.h without evaluating its operand, so the program
// gets no link-time reference to the function.
#define ZANTRO_ZIP_FUNCTION(name) decltype(&::name) name = nullptr;
    ZANTRO_ZIP_FUNCTIONS(ZANTRO_ZIP_FUNCTION)
#undef ZANTRO_ZIP_FUNCTION
};

// The pointers are null until loadZipApi has succeeded. The methods use them only after that check
// or with a non-null myZip, which implies it.
ZipApi api;
// Kept outside the loader because loading is tried once, while every later open must still be able
// to give the reason.
std::string apiError;

bool loadZipApi() {
    // A static local is initialised once, even with several threads. A failure is remembered too:
    // the library is not tried again in this run.
    static const bool loaded = [] {
        // The very library the program was built against (its soname, found when the build was set up).
        void* library = dlopen(ZANTRO_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror forgets its message once it is read and may answer null, so it is called
            // once and its result tested.
            const char* why = dlerror();
            apiError = std::string("The zip library (libzip) cannot be loaded") + (why ? ": " + std::string(why) : "");
            return false;
        }
        bool all = true;
// #name turns the member's name into the text to look up. One missing function makes the whole
// load fail, so no later call can meet a null pointer.
#define ZANTRO_ZIP_FUNCTION(name)                                              \
    api.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    all = all && api.name != nullptr;
        ZANTRO_ZIP_FUNCTIONS(ZANTRO_ZIP_FUNCTION)
#undef ZANTRO_ZIP_FUNCTION
        if (!all) apiError = "The zip library (libzip) lacks functions this program needs";
        return all;
    }();
    return loaded;
}

// "a/b/out.jar" gives "a/b", "out.jar" gives "." and "/out.jar" gives "/".
std::string folderOf(const std::string& path) {
    size_t p = path.find_last_of('/');
    if (p == std::string::npos) return ".";
    if (p == 0) return "/";
    return path.substr(0, p);
}

bool isUsableEntryName(const std::string& name) {
    // The zip format keeps the length of a name in 16 bits.
    if (name.empty() || name.size() > 0xFFFF) return false;
    // Names go to libzip as C strings: a zero byte would cut the name short there, while myAdded
    // kept the full one.
    return name.find('\0') == std::string::npos;
}

}  // namespace

uint32_t dateToDosDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The year has seven bits, 0 to 127 from 1980. The whole date is replaced, not just its year,
    // so 1979-12-31 becomes 1980-01-01 and not 1980-12-31.
    if (year < 1980) {
        year = 1980; month = 1; day = 1; hour = 0; minute = 0; second = 0;
    } else if (year > 2107) {
        year = 2107; month = 12; day = 31; hour = 23; minute = 59; second = 58;
    }
    // A field out of range would spill into the bits of its neighbour when the words are put
    // together. A leap second of 60 becomes 59.
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, 31);
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    // 2024-02-29 gives 44 << 9 | 2 << 5 | 29 = 0x585D, and 23:59:59 gives 23 << 11 | 59 << 5 | 29
    // = 0xBF7D.
    uint32_t date = uint32_t((year - 1980) << 9 | month << 5 | day);
    uint32_t time = uint32_t(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

uint32_t dateToDosDateTime(const std::tm& t) {
    // std::tm counts years from 1900 and months from 0.
    return dateToDosDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

uint32_t dosDateTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateToDosDateTime(local);
}

// The result of this close is lost. A caller that must know whether the jar was written calls
// closeZipFile itself first.
zZipLib::~zZipLib() { closeZipFile(); }

std::string entryTooLarge(const std::string& archive, const std::string& entry, uint64_t size, uint64_t maxSize) {
    return archive + ": " + entry + " holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxSize) +
           " it may have; it was not read.";
}

// Answers false, so that a caller can set the text and return in one statement.
bool zZipLib::fail(const std::string& text) {
    myError = text;
    return false;
}

bool zZipLib::openZip(const std::string& fileName, uint64_t skipPrefix) {
    closeZipFile();
    // Changed only after the close above, which goes by the old mode to choose between finishing
    // an output archive and just releasing an input one.
    bReadMode = true;
    myError.clear();
    myFileName = fileName;
    myNextIndex = 0;
    // Tested first, so that a missing file does not cause libzip to be loaded.
    if (fileName.empty() || access(fileName.c_str(), R_OK) != 0) return fail("Could not open " + fileName);
    if (!loadZipApi()) return fail(apiError);
    zip_error_t error;
    api.zip_error_init(&error);
    // The length -1 means up to the end of the file. Offsets inside the archive then count from
    // skipPrefix.
    zip_source_t* source = api.zip_source_file_create(fileName.c_str(), skipPrefix, -1, &error);
    if (!source) {
        // Copied before zip_error_fini, which may free the text.
        std::string text = api.zip_error_strerror(&error);
        api.zip_error_fini(&error);
        return fail(fileName + ": " + text);
    }
    myZip = api.zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!myZip) {
        std::string text = api.zip_error_strerror(&error);
        api.zip_error_fini(&error);
        // The archive takes over the source only when the open succeeds; after a failure it is
        // still ours to free.
        api.zip_source_free(source);
        return fail(fileName + ": " + text);
    }
    api.zip_error_fini(&error);
    return true;
}

int32_t zZipLib::setToFirstFolder() {
    myNextIndex = 0;
    return 0;
}

std::string zZipLib::getNextFolder() {
    if (!myZip || !bReadMode) return "";
    zip_int64_t count = api.zip_get_num_entries(myZip, 0);
    while (myNextIndex < count) {
        // The index moves on before the name is looked at, so an unnamed entry is passed over once
        // and for all; answering "" for it would look like the end. Raw names are the stored
        // bytes, the same form in which hasEntry and getZippedFile search.
        const char* name = api.zip_get_name(myZip, zip_uint64_t(myNextIndex++), ZIP_FL_ENC_RAW);
        if (name && *name) return name;
    }
    return "";
}

std::vector<std::string> zZipLib::entryNames() const {
    std::vector<std::string> names;
    if (!myZip || !bReadMode) return names;
    zip_int64_t count = api.zip_get_num_entries(myZip, 0);
    // A negative count turned into size_t would ask for an enormous reservation.
    names.reserve(size_t(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = api.zip_get_name(myZip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (name && *name) names.emplace_back(name);
    }
    return names;
}

int64_t zZipLib::entryCount() const {
    if (!myZip || !bReadMode) return 0;
    return std::max<int64_t>(api.zip_get_num_entries(myZip, 0), 0);
}

const char* zZipLib::entryNameAt(int64_t i) const {
    // Unlike entryNames, which drops unnamed entries, this keeps every index in step with the
    // archive.
    if (!myZip || !bReadMode || i < 0 || i >= entryCount()) return "";
    const char* name = api.zip_get_name(myZip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    return name ? name : "";
}

bool zZipLib::hasEntry(const std::string& entryName) const {
    if (!myZip || !bReadMode || entryName.empty()) return false;
    // Index 0 is a valid entry; only a negative answer means not found.
    return api.zip_name_locate(myZip, entryName.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

bool zZipLib::getZippedFile(const std::string& entryName, std::vector<uint8_t>& out, uint64_t maxSize) {
    out.clear();
    if (!myZip || !bReadMode) return fail("No archive is open for reading");
    zip_int64_t index = api.zip_name_locate(myZip, entryName.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return fail(myFileName + ": no entry " + entryName);
    zip_stat_t st;
    api.zip_stat_init(&st);
    // libzip marks in st.valid which fields it filled in; without that bit st.size means nothing.
    if (api.zip_stat_index(myZip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail(myFileName + ": cannot read the size of " + entryName);
    // The fixed limit comes first, so a caller's maxSize can only lower it. An entry of exactly
    // 2^31 bytes still passes.
    if (st.size > kMaxEntrySize) return fail(myFileName + ": entry too large: " + entryName);
    if (st.size > maxSize) return fail(entryTooLarge(myFileName, entryName, st.size, maxSize));
    zip_file_t* file = api.zip_fopen_index(myZip, zip_uint64_t(index), 0);
    if (!file) return fail(myFileName + ": " + api.zip_strerror(myZip));
    // The size in the directory is only the archive's claim: the buffer grows with the data actually read,
    // so a small damaged archive that claims a huge entry cannot make us reserve (and zero) that much.
    uint64_t done = 0;
    // 150000 bytes are read as 65536, 65536 and 18928. If the data ends after 70000, the second
    // read gives 4464, the third gives nothing, and the loop stops with done below st.size.
    while (done < st.size) {
        uint64_t chunk = std::min<uint64_t>(kReadChunk, st.size - done);
        out.resize(size_t(done + chunk));
        zip_int64_t n = api.zip_fread(file, out.data() + done, chunk);
        // Both the end of the data (0) and an error (negative) end the loop; comparing done with
        // st.size then tells whether the entry is whole.
        if (n <= 0) break;
        done += uint64_t(n);
    }
    out.resize(size_t(done));
    bool ok = done == st.size;
    // The text belongs to the open entry, so it is copied before zip_fclose releases it.
    std::string text = ok ? "" : api.zip_file_strerror(file);
    api.zip_fclose(file);
    if (!ok) {
        out.clear();
        return fail(myFileName + ": short read of " + entryName + (text.empty() ? "" : ": " + text));
    }
    return true;
}

bool zZipLib::createZipFile(const std::string& fileName) {
    closeZipFile();
    // As in openZip, the mode may change only after the previous archive was closed under its own.
    bReadMode = false;
    bWriteFailed = false;
    myError.clear();
    myAdded.clear();
    myFileName = fileName;
    if (fileName.empty()) return fail("No archive name given");
    std::string folder = folderOf(fileName);
    // The archive is written only when it is closed; find an unwritable place now, not then.
    if (access(folder.c_str(), W_OK) != 0) return fail("Cannot write to the folder " + folder + ": " + std::strerror(errno));
    if (!loadZipApi()) return fail(apiError);
    int code = 0;
    // Entries of an existing file are ignored, but that file stays in place until the close
    // replaces it.
    myZip = api.zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!myZip) {
        zip_error_t error;
        // zip_open reports only a number, which has to be turned into an error object to get its
        // text.
        api.zip_error_init_with_code(&error, code);
        std::string text = api.zip_error_strerror(&error);
        api.zip_error_fini(&error);
        return fail(fileName + ": " + text);
    }
    return true;
}

// Takes over the source whatever the outcome: libzip owns it once zip_file_add succeeds, and it is
// freed here when that fails. Every failure sets bWriteFailed, since an entry may already be in
// the archive without its right method or date.
bool zZipLib::addSource(const std::string& entryName, void* sourcePtr, uint32_t dosDateTime, bool compress) {
    auto* source = static_cast<zip_source_t*>(sourcePtr);
    zip_int64_t index = api.zip_file_add(myZip, entryName.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        api.zip_source_free(source);
        bWriteFailed = true;
        return fail(myFileName + ": cannot add " + entryName + ": " + api.zip_strerror(myZip));
    }
    myAdded.insert(entryName);
    // Level 0 selects the store method; 1 to 9 are passed on as deflate levels.
    bool stored = myLevel == 0;
    if (compress && api.zip_set_file_compression(myZip, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                             stored ? 0 : zip_uint32_t(myLevel)) != 0) {
        bWriteFailed = true;
        return fail(myFileName + ": cannot compress " + entryName + ": " + api.zip_strerror(myZip));
    }
    // Takes the packed value apart again, time first: 0x3A6F63D6 gives time 0x63D6 and date
    // 0x3A6F.
    if (api.zip_file_set_dostime(myZip, zip_uint64_t(index), uint16_t(dosDateTime & 0xFFFF), uint16_t(dosDateTime >> 16), 0) != 0) {
        bWriteFailed = true;
        return fail(myFileName + ": cannot date " + entryName + ": " + api.zip_strerror(myZip));
    }
    return true;
}

bool zZipLib::addFileToZip(const std::string& entryName, const std::vector<uint8_t>& data, uint32_t dosDateTime) {
    return addFileToZip(entryName, data.data(), data.size(), dosDateTime);
}

bool zZipLib::addFileToZip(const std::string& entryName, const uint8_t* data, size_t size, uint32_t dosDateTime) {
    if (!myZip || bReadMode) return fail("No archive is open for writing");
    // Comes before the name checks, so empty data answers true under any name and leaves nothing
    // in myAdded.
    if (size == 0) return true;
    // An empty name already fails the first test, so back() is not called on an empty string.
    if (!isUsableEntryName(entryName) || entryName.back() == '/') {
        bWriteFailed = true;
        return fail("Unusable entry name: " + entryName);
    }
    // bWriteFailed stays as it is: the first entry of this name is kept and the archive can still
    // be completed.
    if (myAdded.count(entryName)) return fail(myFileName + ": duplicate entry " + entryName);
    // libzip reads the data only when the archive is closed: hand it a copy it owns and frees.
    void* copy = std::malloc(size);
    if (!copy) {
        bWriteFailed = true;
        return fail("Out of memory adding " + entryName);
    }
    std::memcpy(copy, data, size);
    // The final 1 tells libzip to free the buffer. Until the source exists the copy is still ours,
    // hence the free on failure below.
    zip_source_t* source = api.zip_source_buffer(myZip, copy, size, 1);
    if (!source) {
        std::free(copy);
        bWriteFailed = true;
        return fail(myFileName + ": " + api.zip_strerror(myZip));
    }
    return addSource(entryName, source, dosDateTime, true);
}

bool zZipLib::addDiskFileToZip(const std::string& entryName, const std::string& diskPath, uint32_t dosDateTime) {
    if (!myZip || bReadMode) return fail("No archive is open for writing");
    if (!isUsableEntryName(entryName) || entryName.back() == '/') {
        bWriteFailed = true;
        return fail("Unusable entry name: " + entryName);
    }
    if (myAdded.count(entryName)) return fail(myFileName + ": duplicate entry " + entryName);
    // Start 0 and length -1 mean the whole file. It must stay in place, unchanged, until
    // closeZipFile has read it. An empty file does get an entry here, unlike empty data in
    // addFileToZip.
    zip_source_t* source = api.zip_source_file(myZip, diskPath.c_str(), 0, -1);
    if (!source) {
        bWriteFailed = true;
        return fail(diskPath + ": " + api.zip_strerror(myZip));
    }
    return addSource(entryName, source, dosDateTime, true);
}

bool zZipLib::addFileToZipAsString(const std::string& entryName, const std::string& text) {
    // Empty text therefore adds no entry, and containsAdded does not answer true on its account.
    return addFileToZip(entryName, reinterpret_cast<const uint8_t*>(text.data()), text.size(), dosDateTimeNow());
}

bool zZipLib::containsAdded(const std::string& entryName) const { return myAdded.count(entryName) != 0; }

bool zZipLib::writeEmptyArchive() {
    // libzip removes an archive that has no entries; an empty jar is still a valid zip file.
    static const uint8_t kEndRecord[22] = {0x50, 0x4B, 0x05, 0x06};
    FILE* f = std::fopen(myFileName.c_str(), "wb");
    if (!f) return fail("Cannot write " + myFileName);
    bool ok = std::fwrite(kEndRecord, 1, sizeof kEndRecord, f) == sizeof kEndRecord;
    // fclose stands first so that it runs even after a failed write; it can also report an error
    // that shows only when buffered bytes are flushed.
    ok = (std::fclose(f) == 0) && ok;
    return ok ? true : fail("Cannot write " + myFileName);
}

bool zZipLib::closeZipFile() {
    if (!myZip) return true;
    zip_t* archive = myZip;
    // Cleared before anything can fail, so the object counts as closed on every path and a second
    // close answers true.
    myZip = nullptr;
    if (bReadMode) {
        api.zip_close(archive);
        return true;
    }
    // Asked now, because a successful zip_close frees the archive.
    bool empty = api.zip_get_num_entries(archive, 0) == 0;
    if (bWriteFailed) {
        // Nothing is written: a jar with missing entries must not look complete.
        api.zip_discard(archive);
        // No new text is set; lastError() keeps what the last failed call left.
        return false;
    }
    if (api.zip_close(archive) != 0) {
        // A failed zip_close leaves the archive allocated, so its error can still be read, and it
        // must then be discarded to free it.
        std::string text = api.zip_strerror(archive);
        api.zip_discard(archive);
        return fail(myFileName + ": " + text);
    }
    if (empty) return writeEmptyArchive();
    return true;
}

}  // namespace zantro::platform
