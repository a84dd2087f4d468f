#pragma once
// Whether a path names a regular file or a folder on disk, taken as it stands: the command line and the
// program's own folders name paths of this system, so a "\" in them is part of a name.
#include <filesystem>
#include <string>
#include <system_error>

namespace zantro::ide {

inline bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

inline bool isFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace zantro::ide
