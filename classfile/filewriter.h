#pragma once
// cFileWriter: the one byte sink of the compiler. Class files, attributes and the constant pool are
// assembled in writers of this class (big-endian integers, raw bytes, text), and writers are appended
// to one another so that a length can precede its block. The master writer of a build also carries the
// output target: class files under a folder, entries of a jar, or a jar handed to the executable
// packaging.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/zip.h"

namespace zantro {

enum FWWriteType : int {
    FW_WRITE_CLASS = 0,
    FW_WRITE_JAR = 1,
    FW_WRITE_EXE = 2,
    FW_WRITE_DOC = 3,
};

// The executable packaging: (jar folder, jar file name, executable path) -> success. Its result is not
// part of finishFile's answer.
using ExePackager = std::function<bool(const std::string& jarFolder, const std::string& jarName,
                                       const std::string& exePath)>;

// Installed by the build driver; without it an executable build ends with its jar only.
void setExePackager(ExePackager packager);

// True when the "/"-separated name is a relative class-file path made only of Java identifier parts
// (package segments, then the class name and ".class"): nothing of it can point outside the folder.
bool isSafeClassFilePath(std::string_view name);

class cFileQueue;

// The message of a class file a queue could not write (as a file written at once reports it).
void reportQueuedFileFailure(const std::string& path, int error);

class cFileWriter {
public:
    cFileWriter();
    ~cFileWriter();
    cFileWriter(const cFileWriter&) = delete;
    cFileWriter& operator=(const cFileWriter&) = delete;

    // Whether debug information is to be written: the IDE's build, or the project's "Compile" is "Debug".
    bool DebugMode() const;

    size_t getBufferLen() const { return buffer_.size(); }
    const std::vector<uint8_t>& getBuffer() const { return buffer_; }

    void addFileWriter(const cFileWriter& other);
    // One byte from two hexadecimal digits ("CA"); false (nothing appended) for anything else.
    bool addBufferHex(std::string_view hexDigits);
    // value as `fields` bytes, most significant first, in two's complement (low-order bytes kept).
    void addBufferInteger(int64_t value, int fields = 1);
    void addU1(uint32_t v) { buffer_.push_back(static_cast<uint8_t>(v)); }
    // Byte by byte: a range insert costs more than the few bytes it appends (the writer calls these
    // for nearly every field of a class file).
    void addU2(uint32_t v) {
        buffer_.push_back(static_cast<uint8_t>(v >> 8));
        buffer_.push_back(static_cast<uint8_t>(v));
    }
    void addU4(uint32_t v) {
        buffer_.push_back(static_cast<uint8_t>(v >> 24));
        buffer_.push_back(static_cast<uint8_t>(v >> 16));
        buffer_.push_back(static_cast<uint8_t>(v >> 8));
        buffer_.push_back(static_cast<uint8_t>(v));
    }
    // A length that precedes its block: write a placeholder, then patch it once the block is complete.
    size_t position() const { return buffer_.size(); }
    void patchU2(size_t at, uint32_t v);
    void patchU4(size_t at, uint32_t v);
    // Drops everything after the first `length` bytes (a block that turned out not to be written).
    void truncate(size_t length) {
        if (length < buffer_.size()) buffer_.resize(length);
    }
    // Room for `count` more bytes, so that a large block is appended without repeated growth.
    // Grows at least by half the capacity: a class writes one such step per method, and growing by just
    // what the step needs copied the whole buffer each time.
    void reserveMore(size_t count) {
        const size_t needed = buffer_.size() + count;
        if (needed > buffer_.capacity()) buffer_.reserve(std::max(needed, buffer_.capacity() + buffer_.capacity() / 2));
    }
    // Text in the class file's modified UTF-8 (no length in front).
    void addModifiedUtf8(std::string_view text);
    // One byte per character; false (nothing appended) when a character does not fit one byte.
    bool addBufferStringASCII(std::string_view text);
    // Plain UTF-8 text (std::string already is UTF-8): its byte count, and the append of `length` bytes.
    static size_t getBufferStringLengthUTF8(std::string_view text) { return text.size(); }
    void addBufferStringUTF8(std::string_view text, size_t length);
    void AddBuffer(const uint8_t* data, size_t count);
    void AddBuffer(const std::vector<uint8_t>& data) { AddBuffer(data.data(), data.size()); }

    // Output of a build (called on the master writer).
    bool setMode(FWWriteType mode, const std::string& path = "");
    // The name messages give the archive when it is written under a temporary name ("" : its own).
    void setShownArchiveName(const std::string& name) { shownArchive_ = name; }
    FWWriteType getMode() const { return mode_; }
    const std::string& getFilename() const { return path_; }
    // Output folder of class mode, always ending in "/": the path, or the folder of an existing file.
    std::string getPathName() const;
    bool isFileExisting(std::string_view className) const;
    // The output jar of jar and executable mode (entries such as the manifest are added directly).
    platform::zZipLib* getZIPTool() { return jar_.get(); }

    // Hands this writer's bytes to the master's output as the file sFilename ("/"-separated). False,
    // with a message through the message routine, when nothing could be written.
    bool WriteFile(const std::string& sFilename, cFileWriter& master) const;
    // The same, giving the bytes up: with a queue on the master (class mode) the file is written by the
    // queue's threads, and a failure to write it is found by waiting for the queue.
    bool handOverFile(const std::string& sFilename, cFileWriter& master);
    // Class files handed over to this master go through the queue (nullptr: written at once).
    void setQueue(cFileQueue* queue);
    // Ends a build's output: closes the jar and, for an executable, runs the packaging.
    bool finishFile();

private:
    bool writeClassModeFile(const std::string& sFilename, const cFileWriter& master) const;
    // The path of the class file sFilename under the master's folder, whose folder exists; empty (after
    // the message) when the name is refused or the folder cannot be made.
    std::string classModePath(const std::string& sFilename) const;

    std::vector<uint8_t> buffer_;
    FWWriteType mode_ = FW_WRITE_CLASS;
    void reportArchiveFailure(const std::string& jarPath, std::string reason) const;
    std::string path_;
    std::string shownArchive_;
    std::unique_ptr<platform::zZipLib> jar_;
    cFileQueue* queue_ = nullptr;
    // The output folder and the folders known to exist under it, while a queue is set.
    std::string queueFolder_;
    mutable std::vector<std::string> madeFolders_;
};

}  // namespace zantro
