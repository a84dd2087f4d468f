/*
 * Makes the working folder on demand and keeps its path, which is also registered through
 * noteOwnFolder until remove deletes the folder.
 */
#include "ide/window/workfolder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/temporaries.h"

namespace zantro::ide {

std::string WorkFolder::path(const std::string& tempFolder) {
  // Once made, the folder stays the same and tempFolder is ignored. After a failure path_ is still
  // empty, so the next call tries again.
  if (!path_.empty()) return path_;
  std::string base = tempFolder.empty() ? std::string("/tmp/") : tempFolder;
  if (base.back() != '/') base += '/';
  std::string pattern = base + "Zantro-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return {};
  chmod(buffer.data(), S_IRWXU);
  path_ = std::string(buffer.data()) + "/";
  // An IDE told to stop (SIGTERM, a closed session) takes its working folder along.
  zantro::noteOwnFolder(path_);
  return path_;
}

void WorkFolder::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  zantro::forgetOwnFolder(path_);
  path_.clear();
}

}  // namespace zantro::ide
