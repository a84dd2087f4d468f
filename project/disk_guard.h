#pragma once
// What keeps a save from writing over work it has not seen: the content of each file as the project last
// read or wrote it, checked before the file is written again, and the marker beside a project file that
// tells another instance of the IDE that the project is open here.
#include <cstdint>
#include <string>
#include <string_view>

namespace zantro {

// A file's content when the project last read or wrote it (its length and a hash of its bytes), and the
// text a save would write for it while nothing of it is edited (another serialisation of what was read).
class FileSnapshot {
 public:
  void take(const std::string& path, std::string_view content);
  // The text the file's owner makes of what it read, before any edit.
  void setUnedited(std::string_view text) { unedited_ = digestOf(text); }
  void forget() { path_.clear(); }
  // Whether the snapshot was taken of the file at that path.
  bool isOf(const std::string& path) const { return !path_.empty() && path_ == path; }
  bool holds(std::string_view content) const { return !path_.empty() && digestOf(content) == read_; }
  bool isUnedited(std::string_view text) const { return !path_.empty() && digestOf(text) == unedited_; }

 private:
  struct Digest {
    uint64_t size = 0;
    uint64_t hash = 0;
    bool operator==(const Digest&) const = default;
  };
  static Digest digestOf(std::string_view content);
  std::string path_;  // "" when nothing was read or written
  Digest read_;
  Digest unedited_;
};

enum class WriteCheck {
  Write,         // the file is as it was last read or written, is missing, or the user agreed to replace it
  AlreadyThere,  // the file already holds the text
  KeepTheirs,    // nothing of the file was edited here (another program may have changed it): nothing to write
  Declined,      // the file was changed by another program or is read-only, and the user keeps it as it is
};
// Before a save writes `text` to `path`: whether another program changed the file since the snapshot was
// taken of it, or the file is read-only, and if so whether the user wants it written over (asked through
// the message routine; where nobody can answer, the answer keeps the file). Whether a file of a path the
// snapshot is not of (a first save, a save into another folder) may be replaced is the caller's to check.
WriteCheck checkBeforeWriting(const FileSnapshot& last, const std::string& path, std::string_view text);

// The words for a file of the project that is a symbolic link leading out of the project's folder:
// "<path> is a link to <where it leads>, outside the project's folder".
std::string linkOutOfFolderText(const std::string& path);

// The marker ".<project file name>.lock" beside a project file: the process id, its start time, the boot
// and the host of the IDE that has the project open. A marker of a process that no longer runs (on this
// host, since this boot) counts as none.
class OpenMarker {
 public:
  OpenMarker() = default;
  ~OpenMarker() { release(); }
  OpenMarker(const OpenMarker&) = delete;
  OpenMarker& operator=(const OpenMarker&) = delete;

  static std::string markerPath(const std::string& projectFile);
  // Who else has the project open ("process 1234 on host"); "" when nobody does.
  static std::string otherHolder(const std::string& projectFile);

  enum class Claim { Claimed, HeldElsewhere, NotWritten };
  // Puts this process's marker beside the project file (releasing one it holds for another file). A
  // running process's marker is left as it is (HeldElsewhere); one that cannot be written (a folder the
  // user may not write to) is no reason to refuse the project (NotWritten).
  Claim claim(const std::string& projectFile);
  // Removes the marker this process put there (if it still is this process's).
  void release();
  // The project file of the marker held, "" when none.
  const std::string& projectFile() const { return projectFile_; }

 private:
  std::string projectFile_;
  std::string path_;
};

}  // namespace zantro
