#pragma once
// Paths, folders and whole-file input and output. Forgiving: results say whether the wanted state was
// reached; only the reading and byte-writing calls hand an error text back.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zantro {

// The system temporary folder ($TMPDIR or /tmp), ending in "/".
std::string getTempPath();
// The text after the last "/" or "\" (the whole text when there is none).
std::string getFileName(std::string_view path);
// The text after the last "." (the whole text when there is none); folders are not considered.
std::string getFileExtension(std::string_view path);
// The file name without its extension and dot; the file name itself when it has no ".".
std::string getFileBaseName(std::string_view path);
// Up to and including the last "/" when the path has one, else the last "\"; "" when neither.
std::string getParentPath(std::string_view path);
// A stored path ("\" or "/" separators) as an on-disk path with "/".
std::string toDiskPath(std::string_view path);

// True when something exists at the path (a folder, or a file); false for "" or blanks.
bool folderExists(std::string_view path);
// True when a file (not a folder) exists at the path; false for "" and for a path ending in a separator.
bool fileExists(std::string_view path);
// True when at least one file in the folder matches the wildcard pattern ("*", "?").
bool fileExistsMatching(std::string_view folder, std::string_view pattern);

// Creates one folder (its parent must exist); true when it exists afterwards or the path is "".
bool makeFolder(std::string_view path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool createFolderPath(std::string_view path);
// Removes an empty folder; true when it is gone (or was never there).
bool removeFolder(std::string_view path);
// Deletes everything inside the folder (entries that cannot be deleted stay); removes it when asked.
void clearFolder(std::string_view path, bool removeFolderToo);
// Deletes the folder with everything in it; true when it is gone.
bool deleteFolderTree(std::string_view path);
// Deletes exactly one file (no wildcards: "*" and "?" are legal in names); true when it is gone.
bool deleteFile(std::string_view path);
// Deletes every file in the folder whose name matches the wildcard pattern; true when none is left.
bool deleteFilesMatching(std::string_view folder, std::string_view pattern);

// Appends the text and CR LF (creating the file); reports a failure as a message unless quiet.
// The reason of a failure (the system's words) goes to `error` when given.
bool appendLine(std::string_view text, std::string_view path, bool quiet = false, std::string* error = nullptr);
// Writes the bytes as the file's whole content, creating its folders. The content goes to a temporary
// file in the same folder first and is then renamed over the target, so no half-written file remains.
bool writeFileBytes(std::string_view path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// The same for a text written as it is (UTF-8, no line end added).
bool writeFileText(std::string_view path, std::string_view text, std::string* error = nullptr);
// The file a save of the path replaces: the path with its symbolic links followed to their last target,
// so that the save goes through a link to the file it names instead of putting a copy where the link was;
// the path itself when it is no link (or a chain of links too long to follow).
std::string saveTargetOf(std::string_view path);
// Replaces a file's content by the text; false when it cannot be written.
bool replaceFileText(std::string_view path, std::string_view text);
// Reads the whole file; an empty file leaves `bytes` as it was. False when it cannot be read.
bool readFileBytes(std::string_view path, std::vector<uint8_t>& bytes);
// Reads the whole file as text; false with the reason in `error` when it cannot be read.
bool readFileText(std::string_view path, std::string& text, std::string* error = nullptr);
// Reads a regular file whole; anything else (a folder, a FIFO, a device) is refused at once, never waited
// on. False with the reason (the system's words) in `error`. Given `nulAt`, the reading stops at the first
// NUL byte, which no text document holds: `content` is what came before it and *nulAt its offset (npos
// when there is none), so a file of zeros as large as the disk is not read into memory whole.
bool readRegularFile(std::string_view path, std::string& content, std::string* error = nullptr,
                     size_t* nulAt = nullptr);
// A fresh name for a temporary file or folder in the folder (which ends in "/" or is ""): a short fixed
// prefix, the process id and six random characters (".zt1234-a8Kq0Z"), so it fits wherever the final
// name fits and a later build can tell whose it was.
std::string temporaryNameIn(const std::string& folder);
// True when the file name is one temporaryNameIn makes.
bool isTemporaryName(std::string_view fileName);
// Removes from the folder the temporary files and folders of processes that no longer run (left by a
// build that was killed).
void removeStaleTemporaries(const std::string& folder);
// Forces the file's data to the disk; false with the system's reason.
bool syncFileToDisk(const std::string& path, std::string* error = nullptr);

// Holds a folder for this process alone while it lives (a lock on the folder itself, so nothing is added
// to it): another process that asks for the same folder, under any of its names, waits or is told it is
// taken. The system lets go when the holder ends, however it ends; processes forked while it is held
// share it.
class FolderLock {
 public:
  enum class Outcome {
    Held,            // the folder is this process's now
    HeldByAnother,   // another process holds it (asked without waiting)
    CannotBeLocked,  // the folder cannot be opened or locked (why() says why): nothing holds it
  };
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Takes the folder (made when a holder that made it removed it meanwhile). When another process holds
  // it: with `wait`, `waiting` is called once and the holder waited for; without, HeldByAnother at once.
  // A folder this process cannot open (one it may write but not read, a missing one) cannot be locked:
  // a lock only a reader can take would let two writers in, so that is never counted as held.
  Outcome take(const std::string& folder, bool wait, const std::function<void()>& waiting = {});
  // The system's reason of the last CannotBeLocked.
  const std::string& why() const { return why_; }
  // Lets go of the folder (the destructor does too).
  void release();

 private:
  int fd_ = -1;
  std::string why_;
};

// True when the path names a regular file this process can read; else false with the reason.
bool isReadableRegularFile(std::string_view path, std::string* error = nullptr);
// True when the file's mode says this user may not write it (a file its owner made read-only). The mode
// bits, not the system's answer: the super-user may write any file, but a read-only file is still meant
// to stay as it is. False for a path that is no file.
bool isWriteProtected(std::string_view path);
// True when the path, with every symbolic link and ".." resolved, lies inside the folder's tree.
bool isInsideFolderTree(std::string_view path, std::string_view folder);

}  // namespace zantro
