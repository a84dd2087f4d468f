/*
 * Collects the bytes of one output file in memory and writes them to a folder as a class file or
 * into a jar as an entry. A writer plays one of two roles: content writers fill buffer_, while a
 * master holds the output path, the mode, the open archive and the optional queue. The master's
 * setMode comes first, then content writers call WriteFile or handOverFile against it, and
 * finishFile closes an archive and runs the packager for an executable. A failed write is shown as
 * a message and answered with false; a queued file's failure arrives later, through
 * reportQueuedFileFailure.
 */
#include "classfile/filewriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "classfile/environment.h"
#include "classfile/filequeue.h"
#include "classfile/mutf8.h"

namespace zantro {
namespace fs = std::filesystem;

namespace {

ExePackager& exePackager() {
    static ExePackager packager;
    return packager;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isAsciiIdentifierPart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// A segment of identifier parts: ASCII letters, digits, "_" and "$", or any non-ASCII character of
// well-formed UTF-8 (none of which is a separator on the file system).
bool isIdentifierSegment(std::string_view seg) {
    // An empty segment comes from a leading, trailing or doubled slash, so "/A" and "a//B" fail
    // here.
    if (seg.empty()) return false;
    size_t i = 0;
    while (i < seg.size()) {
        unsigned char c = static_cast<unsigned char>(seg[i]);
        if (c < 0x80) {
            if (!isAsciiIdentifierPart(c)) return false;
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes: 0xC3 needs one, 0xE2 two, 0xF0
        // three. A stray continuation byte such as 0x80 gets -1 and is refused.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII characters. The size test refuses
        // a sequence cut off by the end of the segment, which also keeps the loop below inside
        // seg.
        if (extra < 0 || c == 0xC0 || c == 0xC1 || i + extra >= seg.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(seg[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// The message of the key with the system's reason behind it ("No space left on device").
void reportWriteFailure(const std::string& key, const std::string& what, const std::string& reason = {}) {
    std::string text = classfileMessageText(key, {what});
    if (!reason.empty()) text += " (" + reason + ")";
    classfileShowMessage(text, kMsgCritical);
}

}  // namespace

void setExePackager(ExePackager packager) { exePackager() = std::move(packager); }

// Strips the suffix and checks the rest segment by segment: "a/B$1.class" passes as "a" and "B$1".
// A dot is no identifier part, so "../B.class" fails, as do backslashes and colons; a bare
// ".class" fails on its length.
bool isSafeClassFilePath(std::string_view name) {
    constexpr std::string_view kSuffix = ".class";
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    std::string_view rest = name.substr(0, name.size() - kSuffix.size());
    while (true) {
        size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        if (!isIdentifierSegment(seg)) return false;
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(slash + 1);
    }
}

cFileWriter::cFileWriter() = default;
cFileWriter::~cFileWriter() = default;

// A build from the IDE counts as debug whatever the project says; otherwise an unset property hook
// means false.
bool cFileWriter::DebugMode() const {
    const auto& env = classfileEnvironment();
    if (env.ideMode) return true;
    return env.projectProperty && env.projectProperty("Compile") == "Debug";
}

void cFileWriter::addFileWriter(const cFileWriter& other) {
    buffer_.insert(buffer_.end(), other.buffer_.begin(), other.buffer_.end());
}

// Appends one byte from one or two digits: "F" gives 15, "1F" gives 31. On false the buffer is
// unchanged.
bool cFileWriter::addBufferHex(std::string_view hexDigits) {
    if (hexDigits.empty() || hexDigits.size() > 2) return false;
    int value = 0;
    for (char c : hexDigits) {
        int v = hexValue(c);
        if (v < 0) return false;
        value = value * 16 + v;
    }
    buffer_.push_back(static_cast<uint8_t>(value));
    return true;
}

// Writes the low `fields` bytes, highest first: 258 in two fields gives 01 02. Higher bits are
// dropped without notice, so 65537 in two fields gives 00 01.
void cFileWriter::addBufferInteger(int64_t value, int fields) {
    uint64_t bits = static_cast<uint64_t>(value);
    for (int i = fields - 1; i >= 0; --i) {
        uint8_t b = 0;
        // Shifting a 64-bit value by 64 or more is undefined, so fields beyond the eighth are
        // filled from the sign instead.
        if (i < 8) b = static_cast<uint8_t>(bits >> (8 * i));
        else if (value < 0) b = 0xFF;
        buffer_.push_back(b);
    }
}

bool cFileWriter::addBufferStringASCII(std::string_view text) {
    // Gathered apart from buffer_, so that a character that does not fit leaves no half-written
    // text behind.
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            bytes.push_back(c);
            continue;
        }
        // A two-byte UTF-8 sequence for U+0080..U+00FF fits one byte; anything else does not.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // The lead byte's low two bits become the top two of the result: C3 A9 gives 0xC0 |
            // 0x29 = 0xE9.
            bytes.push_back(static_cast<uint8_t>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
            ++i;
            continue;
        }
        return false;
    }
    AddBuffer(bytes);
    return true;
}

// Overwrites two bytes already in the buffer, high byte first, and does nothing when they are not
// both there. Testing `at` against the size first keeps the unsigned subtraction from wrapping.
void cFileWriter::patchU2(size_t at, uint32_t v) {
    if (at > buffer_.size() || buffer_.size() - at < 2) return;
    buffer_[at] = static_cast<uint8_t>(v >> 8);
    buffer_[at + 1] = static_cast<uint8_t>(v);
}

void cFileWriter::patchU4(size_t at, uint32_t v) {
    if (at > buffer_.size() || buffer_.size() - at < 4) return;
    buffer_[at] = static_cast<uint8_t>(v >> 24);
    buffer_[at + 1] = static_cast<uint8_t>(v >> 16);
    buffer_[at + 2] = static_cast<uint8_t>(v >> 8);
    buffer_[at + 3] = static_cast<uint8_t>(v);
}

void cFileWriter::addModifiedUtf8(std::string_view text) { appendModifiedUtf8(text, buffer_); }

// `length` counts bytes, not characters, and is cut to the text's size. The bytes are copied as
// they are, without the conversion of addModifiedUtf8.
void cFileWriter::addBufferStringUTF8(std::string_view text, size_t length) {
    if (length == 0 || text.empty()) return;
    if (length > text.size()) length = text.size();
    AddBuffer(reinterpret_cast<const uint8_t*>(text.data()), length);
}

void cFileWriter::AddBuffer(const uint8_t* data, size_t count) {
    if (!data || count == 0) return;
    buffer_.insert(buffer_.end(), data, data + count);
}

// Makes this writer a master. For an executable the archive is first built beside the target as
// path + ".jar"; finishFile passes it to the packager. When the archive cannot be created jar_
// stays empty, and later WriteFile calls report a failure.
bool cFileWriter::setMode(FWWriteType mode, const std::string& path) {
    path_ = path;
    jar_.reset();
    mode_ = mode;
    switch (mode) {
    case FW_WRITE_CLASS:
        return true;
    case FW_WRITE_JAR:
    case FW_WRITE_EXE: {
        std::string jarPath = mode == FW_WRITE_EXE ? path + ".jar" : path;
        jar_ = std::make_unique<platform::zZipLib>();
        if (!jar_->createZipFile(jarPath)) {
            reportArchiveFailure(jarPath, jar_->lastError());
            jar_.reset();
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// An archive written under a temporary name is named as the user gave it, also in the reason.
void cFileWriter::reportArchiveFailure(const std::string& jarPath, std::string reason) const {
    if (shownArchive_.empty()) {
        reportWriteFailure("PROJECT_CREATEFILE_ERROR", jarPath, reason);
        return;
    }
    // An empty jarPath would match at every position, hence the test. Moving past the inserted
    // name keeps the loop from finding jarPath again inside shownArchive_.
    for (size_t at = 0; !jarPath.empty() && (at = reason.find(jarPath, at)) != std::string::npos;) {
        reason.replace(at, jarPath.size(), shownArchive_);
        at += shownArchive_.size();
    }
    reportWriteFailure("PROJECT_CREATEFILE_ERROR", shownArchive_, reason);
}

// Answers the output folder with forward slashes and a slash at the end: "out\classes" becomes
// "out/classes/". If the path names an existing file, its folder is used; an empty path gives "/".
std::string cFileWriter::getPathName() const {
    std::string p = path_;
    for (char& c : p)
        if (c == '\\') c = '/';
    std::error_code ec;
    if (!p.empty() && fs::is_regular_file(p, ec)) p = fs::path(p).parent_path().string();
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

bool cFileWriter::isFileExisting(std::string_view className) const {
    if (className.empty()) return false;
    std::error_code ec;
    return fs::exists(getPathName() + std::string(className) + ".class", ec);
}

// The bytes come from this writer; mode, archive and folder come from `master`.
bool cFileWriter::WriteFile(const std::string& sFilename, cFileWriter& master) const {
    switch (master.mode_) {
    case FW_WRITE_JAR:
    case FW_WRITE_EXE:
        if (!master.jar_) {
            reportWriteFailure("PROJECT_CREATEFILE_ERROR", sFilename);
            return false;
        }
        if (!master.jar_->addFileToZip(sFilename, buffer_, platform::dosDateTimeNow())) {
            reportWriteFailure("PROJECT_CREATEFILE_ERROR", sFilename, master.jar_->lastError());
            return false;
        }
        return true;
    case FW_WRITE_CLASS:
        return writeClassModeFile(sFilename, master);
    default:
        return true;  // documentation builds write no class output
    }
}

// Runs on the master and makes the file's folder when needed. An empty answer means the failure
// has already been shown, so callers just return false.
std::string cFileWriter::classModePath(const std::string& sFilename) const {
    // Without an output folder the path would start at the file-system root.
    if (path_.empty() || !isSafeClassFilePath(sFilename)) {
        reportWriteFailure("PROJECT_CREATEFILE_ERROR", sFilename);
        return {};
    }
    // A queue's folder was looked at once; without one the folder may have changed since the last file.
    fs::path file = fs::path(queue_ ? queueFolder_ : getPathName()) / sFilename;
    std::string folderText = file.parent_path().string();
    // With a queue, a folder is created and checked once and then remembered, which spares the
    // file-system calls for further classes of the same package.
    if (queue_ && std::find(madeFolders_.begin(), madeFolders_.end(), folderText) != madeFolders_.end()) {
        return file.string();
    }
    fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        reportWriteFailure("PROJECT_CREATEFILE_ERROR", folder.string(), ec ? ec.message() : "not a folder");
        return {};
    }
    if (queue_) madeFolders_.push_back(std::move(folderText));
    return file.string();
}

bool cFileWriter::writeClassModeFile(const std::string& sFilename, const cFileWriter& master) const {
    std::string file = master.classModePath(sFilename);
    if (file.empty()) return false;
    if (int error = writeWholeFile(file.c_str(), buffer_.data(), buffer_.size())) {
        reportWriteFailure("PROJECT_CREATEFILE_ERROR", file, std::strerror(error));
        return false;
    }
    return true;
}

// Both caches belong to one queue and one output folder. setMode leaves them alone, so changing
// the path after the first handover needs another setQueue.
void cFileWriter::setQueue(cFileQueue* queue) {
    queue_ = queue;
    queueFolder_.clear();
    madeFolders_.clear();
}

// True means handed over, not written. The bytes move into the queue and this writer ends up
// empty, whereas the direct route through WriteFile keeps them. If the path is refused, the buffer
// stays too.
bool cFileWriter::handOverFile(const std::string& sFilename, cFileWriter& master) {
    if (!master.queue_ || master.mode_ != FW_WRITE_CLASS) return WriteFile(sFilename, master);
    if (master.queueFolder_.empty()) master.queueFolder_ = master.getPathName();
    std::string file = master.classModePath(sFilename);
    if (file.empty()) return false;
    master.queue_->add(std::move(file), std::move(buffer_));
    buffer_.clear();
    return true;
}

void reportQueuedFileFailure(const std::string& path, int error) {
    reportWriteFailure("PROJECT_CREATEFILE_ERROR", path, std::strerror(error));
}

// False also when no archive is open, as in class mode or after a failed setMode.
bool cFileWriter::finishFile() {
    if (!jar_) return false;
    bool ok = jar_->closeZipFile();
    // The error text has to be fetched before the reset destroys the archive object, and the reset
    // comes before the packager gets the file.
    const std::string zipError = jar_->lastError();
    jar_.reset();
    if (!ok) {
        std::string jarPath = mode_ == FW_WRITE_EXE ? path_ + ".jar" : path_;
        reportArchiveFailure(jarPath, zipError);
        return false;
    }
    // Without an installed packager the jar simply remains. For path_ "out/app" the packager
    // receives "out", "app.jar" and "out/app".
    if (mode_ == FW_WRITE_EXE && exePackager()) {
        fs::path jarPath(path_ + ".jar");
        exePackager()(jarPath.parent_path().string(), jarPath.filename().string(), path_);
    }
    return ok;
}

}  // namespace zantro
