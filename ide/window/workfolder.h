#pragma once
// The IDE's private working folder: made once per session with mkdtemp (mode 0700, a name no other user
// can guess or take over) under the temporary folder, compiled into and run from, and removed at shutdown
// or by a stop signal.
#include <string>

namespace zantro::ide {

class WorkFolder {
 public:
  WorkFolder() = default;
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  ~WorkFolder() = default;

  // The folder, ending in "/", made on the first call under tempFolder (a fallback when "" or when it
  // cannot be made there: the folder stays "" and the caller uses its fallback).
  std::string path(const std::string& tempFolder);
  // Removes the folder with its content; later calls of path make a new one.
  void remove();
  bool made() const { return !path_.empty(); }

 private:
  std::string path_;
};

}  // namespace zantro::ide
