#include "compiler/driver/outputchecks.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

#include "classfile/registry.h"
#include "classpath/classpathentry.h"
#include "classpath/classpathhandler.h"
#include "foundation/files.h"
#include "foundation/session.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro {

namespace fs = std::filesystem;

namespace {

OutsideBuildInputs& outsideInputs() {
  static OutsideBuildInputs inputs;
  return inputs;
}

bool samePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
  fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !left.empty() && left == right;
}

// The folder as the system sees it, links and "." and ".." resolved ("/dev/" read as "/dev").
fs::path realFolder(const std::string& folder) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (!real.has_filename()) real = real.parent_path();
  return real;
}

// A file as the system knows it: its device and inode.
using FileIdentity = std::pair<dev_t, ino_t>;

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat state {};
  if (path.empty() || ::stat(toDiskPath(path).c_str(), &state) != 0) return std::nullopt;
  return FileIdentity{state.st_dev, state.st_ino};
}

// A class folder as the system knows it, named as the build names it (where a "\" is part of a name).
std::optional<FileIdentity> folderIdentity(const std::string& folder) {
  struct stat state {};
  if (folder.empty() || ::stat(folder.c_str(), &state) != 0) return std::nullopt;
  return FileIdentity{state.st_dev, state.st_ino};
}

// Where a resource goes in a class folder.
std::string resourceOutput(const std::string& folder, const jResource& resource) {
  return (fs::path(toDiskPath(folder)) / resource.DeployPath()).string();
}

}  // namespace

void setOutsideBuildInputs(OutsideBuildInputs inputs) { outsideInputs() = std::move(inputs); }

std::vector<std::string> buildInputs(jProject& project, const std::string& projectPath) {
  std::vector<std::string> inputs{projectPath, session().sFrameworkJarPath, session().sRuntimeLibPath};
  if (outsideInputs()) {
    for (std::string& input : outsideInputs()(projectPath)) inputs.push_back(std::move(input));
  }
  // A converted project's sources were made from the files its conversion read; they have no files of
  // their own until the project is saved.
  for (const std::string& read : project.conversion().inputs) inputs.push_back(read);
  const std::string folder = project.getSourcePath(true);
  for (int i = 1; i <= project.getSourceFileCount() && !folder.empty(); ++i) {
    if (jSourceFile* file = project.getSourceFileIDX(i)) inputs.push_back(folder + file->getFilename());
  }
  for (const auto& resource : project.getResources()) {
    if (resource) inputs.push_back(resource->FullPathName());
  }
  for (const std::string& entry : project.classPathEntries()) {
    inputs.push_back(project.ClassPathHandler().projectRelative(entry));
  }
  return inputs;
}

std::string packageFolderOf(const std::string& path) {
  std::string folder = getParentPath(toDiskPath(path));
  return folder.empty() ? std::string("./") : folder;
}

std::string rootFolderRefusal(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || fs::weakly_canonical(fs::absolute(folder, ec), ec) != fs::path("/")) return {};
  return "The root folder '/' cannot be the output folder; give a folder of its own.";
}

std::string deviceFolderRefusal(const std::string& folder) {
  // The memory file systems mounted below it (/dev/shm) are folders like any other.
  if (folder.empty() || realFolder(folder) != "/dev") return {};
  return "'" + folder + "' is the system's folder of devices; give a folder of your own.";
}

std::string makeOutputFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty() && fs::is_directory(folder, ec)) return {};
  std::error_code why;
  if (!folder.empty()) fs::create_directories(folder, why);
  if (!folder.empty() && fs::is_directory(folder, ec)) return {};
  return "Output folder '" + folder + "' cannot be made!" + (why ? " (" + why.message() + ")" : std::string());
}

std::string logFileRefusal(jProject& project, const std::string& projectPath, const std::string& log) {
  if (log.empty()) return {};
  for (const std::string& input : buildInputs(project, projectPath)) {
    if (input.empty() || !samePath(log, input)) continue;
    return "The build log '" + log + "' given with -log= is an input of the build ('" + input +
           "'); give a folder or another file for the log.";
  }
  return {};
}

std::string packageFileRefusal(jProject& project, const std::string& projectPath, const std::string& path) {
  if (path.empty()) return {};
  for (const std::string& input : buildInputs(project, projectPath)) {
    if (input.empty() || !samePath(path, input)) continue;
    return "The output '" + path + "' is an input of the build ('" + input + "'); choose another output file.";
  }
  // A package takes its place with a rename. A symbolic link is replaced, never followed; but one that
  // leads to a device or pipe (/dev/stdout) is the system's, and replacing it broke the system's link.
  std::error_code ec;
  fs::file_status status = fs::symlink_status(toDiskPath(path), ec);
  if (!ec && fs::is_symlink(status)) status = fs::status(toDiskPath(path), ec);
  if (ec || !fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status)) return {};
  return "The output '" + path + "' is a device, pipe or socket, not a file; choose another output file.";
}

std::string relativePathRefusal(const std::string& path) {
  if (path.empty() || toDiskPath(path).front() == '/') return {};
  return "The path '" + path + "' is relative, and the folder it would be taken from is not the caller's; "
         "give a full path.";
}

std::string whyNoFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return ec.message();
  if (fs::is_directory(status)) return "it is a folder";
  if (!fs::is_regular_file(status)) return "it is a device, pipe or socket, not a regular file";
  return {};
}

std::string projectFileRefusal(const std::string& path) {
  std::error_code ec;
  if (fs::status(toDiskPath(path), ec).type() == fs::file_type::not_found) return {};
  const std::string why = whyNoFile(toDiskPath(path));
  return why.empty() ? std::string() : "The project '" + path + "' cannot be loaded: " + why + ".";
}

std::string unreadSourcesRefusal(const jProject& project, const std::string& projectPath) {
  const int listed = project.listedSourceFileCount();
  const int read = project.getSourceFileCount();
  if (read >= listed) return {};
  return "The project '" + projectPath + "' lists " + std::to_string(listed) + " source files, but only " +
         std::to_string(read) + " could be read";
}

std::vector<std::string> inputRefusals(jProject& project) {
  std::vector<std::string> refusals;
  // A converted program that cannot run (a listed file not converted, its start-up form missing) is no
  // build that succeeded.
  const jProject::Conversion& conversion = project.conversion();
  for (std::string failure : conversion.failures) {
    while (!failure.empty() && failure.back() == '.') failure.pop_back();
    refusals.push_back("The Visual Basic 6 project '" + conversion.from + "' was not built: " + failure + ".");
  }
  // Every resource is packed and named by the generated class of resources: each must be a readable
  // regular file of the project's folder tree.
  const std::string folder = project.getSourcePath(true).empty() ? "./" : project.getSourcePath(true);
  const auto& own = project.ownResourceFolders();
  for (const auto& resource : project.getResources()) {
    if (!resource) continue;
    const std::string path = resource->FullPathName();
    std::string why;
    // A link that leads back to itself leads nowhere, inside the folder or out: it is named as what it is.
    std::error_code loop;
    (void)fs::status(toDiskPath(path), loop);
    const bool ours = std::any_of(own.begin(), own.end(), [&](const std::string& f) { return isInsideFolderTree(path, f); });
    if (loop == std::errc::too_many_symbolic_link_levels) {
      why = path + ": " + loop.message();
    } else if (!ours && !isInsideFolderTree(path, folder)) {
      why = path + " leads outside the project's folder";
    } else if (isReadableRegularFile(path, &why)) {
      continue;
    }
    refusals.push_back("The resource '" + resource->Name() + "' cannot be used: " + why);
  }
  // An entry of the class path that cannot be read (a missing or damaged jar, a folder too large to walk)
  // holds no class: the build would say "class not found" for what it was named for, or pack a jar
  // without the library.
  zClassPathHandler& classPath = project.ClassPathHandler();
  for (int32_t i = 1; i <= classPath.getClassPathCount(); ++i) {
    zClasspath* entry = classPath.getClassPathByID(i);
    if (!entry) continue;
    // A device or pipe reads as an empty folder or archive: no error of the entry, and no class either.
    std::error_code ec;
    std::string why;
    if (entry->isJar() || !fs::is_directory(toDiskPath(entry->Name), ec)) why = whyNoFile(entry->Name);
    if (why.empty() && entry->bInternalError) why = entry->isJar() ? "it is no jar file that can be read" : entry->ErrorNote;
    // A built-in entry given on the command line may be some other jar: it holds none of the classes
    // every program needs, and every source would fail on its first line as if it were wrong itself.
    if (why.empty() && entry->bFramework) {
      const bool library = toDiskPath(entry->Name) == toDiskPath(session().sRuntimeLibPath);
      const std::string core = library ? "java/lang/Object.class" : "VBA/VBVariant.class";
      if (!entry->isClassDefined(core))
        why = "it holds no " + core + "; it is no " + (library ? "Java class library" : "Zantro framework");
    }
    if (why.empty()) continue;
    if (why.back() != '.') why += '.';
    refusals.push_back("The class path entry '" + entry->Name + "' cannot be used: " + why);
  }
  return refusals;
}

std::vector<std::string> classFolderOutputs(jProject& project, const std::string& folder) {
  std::vector<std::string> outputs;
  const fs::path output(toDiskPath(folder));
  if (jClassRegistry* registry = currentRegistry()) {
    for (const jClassPtr& cls : registry->getProjectClasses().items()) {
      if (cls) outputs.push_back((output / (cls->CPName() + ".class")).string());
    }
  }
  for (const auto& resource : project.getResources()) {
    if (resource) outputs.push_back(resourceOutput(folder, *resource));
  }
  return outputs;
}

std::string logOverOutputRefusal(const std::string& log, const std::vector<std::string>& outputs) {
  if (log.empty()) return {};
  // The log's file and every folder above it, as the system sees them: the outputs are compared with
  // each, so a folder made for the log in a class file's place counts as much as the file itself.
  std::error_code ec;
  std::set<fs::path> places;
  std::set<std::string> names;
  for (fs::path at = fs::weakly_canonical(fs::absolute(toDiskPath(log), ec), ec); !ec && at.has_relative_path();
       at = at.parent_path()) {
    places.insert(at);
    names.insert(at.filename().string());
  }
  for (const std::string& output : outputs) {
    // Only an output of the same name as one of the places can be it: the others are not looked up.
    if (names.count(fs::path(output).filename().string()) == 0) continue;
    const fs::path real = fs::weakly_canonical(fs::absolute(output, ec), ec);
    if (ec || places.count(real) == 0) continue;
    return "The build log '" + log + "' would take the place of the output '" + output +
           "'; give the log another file or folder.";
  }
  return {};
}

namespace {

// A class folder's files over the build's inputs. Only a file that is there can be written over, and
// one file is one file under every name (links, "..", a folder reached twice): files are compared by
// what the system says they are, each input asked once, each output once.
std::string classFolderRefusal(jProject& project, const std::string& projectPath, const std::string& folder) {
  std::map<FileIdentity, std::string> inputs;
  for (const std::string& input : buildInputs(project, projectPath)) {
    if (std::optional<FileIdentity> id = identityOf(input)) inputs.emplace(*id, input);
  }
  // A resource copied into res/ over its own file (a build into the project's folder) stays as it was.
  std::set<std::string> ownCopies;
  for (const auto& resource : project.getResources()) {
    if (!resource) continue;
    const std::string copy = resourceOutput(folder, *resource);
    const std::optional<FileIdentity> own = identityOf(resource->FullPathName());
    if (own && own == identityOf(copy)) ownCopies.insert(copy);
  }
  for (const std::string& output : classFolderOutputs(project, folder)) {
    const std::optional<FileIdentity> id = identityOf(output);
    auto input = id ? inputs.find(*id) : inputs.end();
    if (input == inputs.end() || ownCopies.count(output) != 0) continue;
    return "The output '" + output + "' is an input of the build ('" + input->second +
           "'); choose another output folder.";
  }
  return {};
}

}  // namespace

std::string outputPlaceRefusal(const std::string& path, FWWriteType kind) {
  const std::string folder = kind == FW_WRITE_CLASS ? path : packageFolderOf(path);
  if (std::string refusal = rootFolderRefusal(folder); !refusal.empty()) return refusal;
  return deviceFolderRefusal(folder);
}

std::string outputFilesRefusal(jProject& project, const std::string& path, FWWriteType kind) {
  // A converted project has no file of its own until it is saved: the file it came from stands for it.
  const std::string projectPath =
      project.getSourcePath(false).empty() ? project.conversion().from : project.getSourcePath(false);
  if (kind != FW_WRITE_CLASS) return packageFileRefusal(project, projectPath, path);
  if (std::string refusal = classFolderRefusal(project, projectPath, path); !refusal.empty()) return refusal;
  return logOverOutputRefusal(session().sBuildLogPath, classFolderOutputs(project, path));
}

std::string outputRefusal(jProject& project, const std::string& path, FWWriteType kind) {
  if (std::string refusal = outputPlaceRefusal(path, kind); !refusal.empty()) return refusal;
  return outputFilesRefusal(project, path, kind);
}

OutputClaim::Outcome OutputClaim::claim(const std::string& path, FWWriteType kind,
                                        const std::function<void()>& waiting) {
  release();
  refusal_ = outputPlaceRefusal(path, kind);
  if (!refusal_.empty()) return Outcome::Refused;
  // A package replaces its file in one rename once it is complete: two builds of one file each leave a
  // whole one. Only a class folder, whose files are moved in one by one, is held.
  if (kind == FW_WRITE_CLASS) {
    std::error_code ec;
    const bool there = fs::is_directory(path, ec);
    refusal_ = makeOutputFolder(path);
    if (!refusal_.empty()) return Outcome::NotWritable;
    madeFolder_ = !there;
    switch (lock_.take(path, static_cast<bool>(waiting), waiting)) {
      case FolderLock::Outcome::Held:
        break;
      case FolderLock::Outcome::HeldByAnother:
        refusal_ = "Another build is writing into '" + path + "'; build again when it has ended.";
        release();
        return Outcome::HeldByAnother;
      case FolderLock::Outcome::CannotBeLocked:
        // Two builds that both went on without the lock wrote a folder of classes of both.
        refusal_ = "The output folder '" + path + "' cannot be held against other builds: it cannot be opened (" +
                   lock_.why() + "); give a folder this user can read.";
        release();
        return Outcome::NotWritable;
    }
    const std::optional<FileIdentity> held = folderIdentity(path);
    if (held) std::tie(device_, inode_) = *held;
  }
  claimed_ = true;
  path_ = path;
  kind_ = kind;
  return Outcome::Claimed;
}

bool OutputClaim::holds(const std::string& path, FWWriteType kind) const {
  if (!claimed_ || kind != kind_) return false;
  if (kind != FW_WRITE_CLASS) return path == path_;
  const std::optional<FileIdentity> named = folderIdentity(path);
  return named && named->first == device_ && named->second == inode_;
}

void OutputClaim::release() {
  lock_.release();
  claimed_ = false;
  madeFolder_ = false;
  path_.clear();
  device_ = 0;
  inode_ = 0;
}

}  // namespace zantro
