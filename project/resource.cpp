/*
 * Manages one resource file of a project: its lookup key, its path and the copy kept in the
 * project's resource folder. Setting a path derives a key when none is given and then saves, which
 * copies a file from outside into the folder under a free name and switches the path to that copy.
 * A path without a separator means a file in the resource folder, and the other methods resolve it
 * on that basis. Path changes are reported to the project through changeResourceFileName.
 */
#include "project/resource.h"

#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "project/safe_names.h"

namespace zantro {
namespace {

// The extension without its dot, "" when the name has none.
std::string extensionOf(const std::string& fileName) {
  // Only the last dot counts, and a leading one does not: "a.tar.gz" gives "gz", ".profile" gives
  // "".
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return fileName.substr(dot + 1);
}

std::string baseOf(const std::string& fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot == 0) return fileName;
  return fileName.substr(0, dot);
}

// Drops dots, hyphens and underscores only, so "my-pic_1" becomes "mypic1"; other characters stay.
std::string withoutKeyPunctuation(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '.' && c != '-' && c != '_') out += c;
  }
  return out;
}

// The limit of the numbered candidates for a key or a free file name.
constexpr int kMaxCandidates = 100000;

}  // namespace

// The path must be set before makeKey, which reads it, and the key made before save, which may
// change the file name. A key passed in is used as it is, without a check for duplicates.
void jResource::setFilePath(const std::string& path, const std::string& key) {
  filePath_ = path;
  key_ = key.empty() ? makeKey() : key;
  save();
}

// The number goes between base and extension: if "LogoPng" is taken, "Logo1Png" is tried next.
// Once the candidates run out, an object ID is appended instead.
std::string jResource::makeKey() const {
  std::string fileName = getFileName(filePath_);
  std::string base = capitalize(baseOf(fileName));
  std::string ext = capitalize(extensionOf(fileName));
  for (int n = 0; n < kMaxCandidates; ++n) {
    std::string candidate = withoutKeyPunctuation(base + (n > 0 ? std::to_string(n) : "") + ext);
    if (!project_ || !project_->getResourceFileByKey(candidate)) return candidate;
  }
  return withoutKeyPunctuation(base + ext) + createObjectID();
}

// The folder must end in a separator, as the name is simply appended. "Logo.PNG" is tried as
// "logo.png", then "logo1.png"; "" means no free name was found.
std::string jResource::freeFileName(const std::string& folder) const {
  std::string fileName = getFileName(filePath_);
  std::string base = toLower(baseOf(fileName));
  std::string ext = toLower(extensionOf(fileName));
  for (int n = 0; n < kMaxCandidates; ++n) {
    std::string candidate = base + (n > 0 ? std::to_string(n) : "") + (ext.empty() ? "" : "." + ext);
    if (!fileExists(folder + candidate)) return candidate;
  }
  return {};
}

void jResource::save() {
  if (isInResourceFolder()) {
    // A full path right into the resource folder is stored as the bare name, the form a project file
    // keeps; a file in a sub-folder, or in a folder named in other letter case, keeps its path.
    if (filePath_ != Name() && project_ && liesDirectlyInResourceFolder()) {
      std::string oldPath = filePath_;
      filePath_ = Name();
      project_->changeResourceFileName(oldPath, filePath_);
    }
    return;
  }
  std::string folder = project_ ? project_->resourceFolder() : std::string();
  if (!folder.empty()) {
    std::string target = freeFileName(folder);
    std::string source = toDiskPath(filePath_);
    if (!target.empty() && isPlainFileName(target) && fileExists(source)) {
      createFolderPath(folder);
      std::error_code ec;
      std::filesystem::copy_file(source, folder + target, std::filesystem::copy_options::overwrite_existing, ec);
      // A failed copy leaves the path on the original file.
      if (ec) {
        showMessage(ec.message(), MB_ICONCRITICAL, "Save Resource");
        return;
      }
    }
    // The path switches only when the copy is really there. With a missing source nothing was
    // copied, so the old path stays.
    if (!target.empty() && fileExists(folder + target)) {
      std::string oldPath = filePath_;
      filePath_ = target;
      project_->changeResourceFileName(oldPath, target);
    }
  }
  if (project_) project_->refreshGUI(true);
}

std::string jResource::Name() const { return getFileName(filePath_); }

std::string jResource::DeployPath() const { return std::string(jProject::ResourceDeployPath) + Name(); }

// A bare name is resolved against the resource folder, so its full path follows the project when
// that folder changes.
std::string jResource::FullPathName() const {
  if (filePath_.find('/') == std::string::npos && filePath_.find('\\') == std::string::npos) {
    return (project_ ? project_->resourceFolder() : std::string()) + filePath_;
  }
  return toDiskPath(filePath_);
}

bool jResource::isInResourceFolder() const {
  if (!project_) return false;
  std::string folder = project_->resourceFolder();
  if (folder.empty()) return false;
  // Compared as normalised paths, so that "Res/../../x" is seen to lie outside; letter case is ignored
  // and a file in a sub-folder of the resource folder lies in it too.
  const std::string full = toLower(std::filesystem::path(FullPathName()).lexically_normal().generic_string());
  std::string res = toLower(std::filesystem::path(folder).lexically_normal().generic_string());
  if (res.empty()) return false;
  // The closing slash keeps a sibling folder out: "/p/res2/x" does not start with "/p/res/".
  if (res.back() != '/') res += '/';
  return full.size() > res.size() && full.compare(0, res.size(), res) == 0;
}

bool jResource::liesDirectlyInResourceFolder() const {
  const std::string folder = project_ ? project_->resourceFolder() : std::string();
  if (folder.empty()) return false;
  std::filesystem::path full = std::filesystem::path(FullPathName()).lexically_normal();
  std::filesystem::path res = std::filesystem::path(folder).lexically_normal();
  // The resource folder ends in "/", so its parent_path is the folder itself: "/p/Res/" gives
  // "/p/Res", the same as for "/p/Res/a.png". Letter case matters here, unlike in
  // isInResourceFolder.
  return isPlainFileName(full.filename().string()) && full.parent_path() == res.parent_path();
}

int jResource::Icon() const {
  if (!fileExists(FullPathName())) return kResourceImageMissing;
  return isInResourceFolder() ? kResourceImageInFolder : kResourceImageOutside;
}

void jResource::OpenViewer() const { projectServices().window->openViewer(FullPathName()); }

// Pins a bare name to the old folder before it would resolve against the new one. Nothing is
// copied here; a later save does that if the file then lies outside the resource folder.
void jResource::relocateFrom(const std::string& oldResourceFolder) {
  if (filePath_ != Name()) return;
  std::string oldName = filePath_;
  filePath_ = oldResourceFolder + oldName;
  if (project_) project_->changeResourceFileName(oldName, filePath_);
}

// Deletes the file only inside the resource folder, sub-folders included; a file elsewhere stays
// on the disk.
void jResource::removeMySelf() {
  if (!isInResourceFolder()) return;
  std::string full = FullPathName();
  if (fileExists(full)) deleteFile(full);
}

}  // namespace zantro
