// A build's class files staged in the output folder and moved in whole once every one is written.
#include "compiler/driver/compiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "classfile/code.h"
#include "classfile/environment.h"
#include "classfile/filequeue.h"
#include "classfile/mutf8.h"
#include "classfile/registry.h"
#include "classpath/classpathhandler.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/context.h"
#include "compiler/context/keywords.h"
#include "compiler/context/opcodes.h"
#include "compiler/context/source.h"
#include "compiler/driver/eventdispatch.h"
#include "compiler/driver/formcode.h"
#include "compiler/driver/outputchecks.h"
#include "compiler/driver/framework.h"
#include "compiler/translator/events.h"
#include "compiler/driver/package.h"
#include "compiler/driver/resourceenum.h"
#include "compiler/driver/workerprocesses.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/runtimejar.h"
#include "project/project.h"
#include "project/safe_names.h"
#include "project/services.h"

#include "compiler/driver/driverinternal.h"

namespace zantro {

namespace fs = std::filesystem;

namespace {

// The list a build writes into its staging folder once every class is staged: from then on the new set
// is complete, and a build that is killed while it moves the classes in is finished by the next one.
constexpr char kPublishList[] = ".publish";

// Finishes the moves of builds into the folder that were killed after their list was written.
void finishInterruptedPublishing(const fs::path& output) {
  std::error_code ec;
  std::vector<fs::path> staged;
  for (fs::directory_iterator it(output, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isTemporaryName(name) || !fs::is_regular_file(it->path() / kPublishList, ec)) continue;
    const long pid = std::strtol(name.c_str() + 3, nullptr, 10);
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    staged.push_back(it->path());
  }
  for (const fs::path& staging : staged) {
    std::string list;
    if (!readRegularFile((staging / kPublishList).string(), list)) continue;
    size_t start = 0;
    for (size_t end; (end = list.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string relative = list.substr(start, end - start);
      if (relative.empty() || !fs::exists(staging / relative, ec)) continue;
      fs::create_directories((output / relative).parent_path(), ec);
      fs::rename(staging / relative, output / relative, ec);
    }
    fs::remove_all(staging, ec);
  }
}

// While it lives, the messages of the routine go into the list (when one is given) instead of out.
class HeldMessages {
 public:
  explicit HeldMessages(std::vector<std::string>* held) : outer_(messageCapture()), held_(held) {
    if (held_) setMessageCapture(held_);
  }
  ~HeldMessages() {
    if (held_) setMessageCapture(outer_);
  }
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

 private:
  std::vector<std::string>* outer_;
  std::vector<std::string>* held_;
};

// A writing thread pays off from a few dozen classes on, and only with a processor to spare. One keeps up
// with the making of the bytes; a second one only added wake-ups (measured on the large bench project).
int writingThreadsFor(int asked, size_t classes) {
  if (asked >= 0) return asked;
  constexpr size_t kClassesForThreads = 16;
  return classes >= kClassesForThreads && std::thread::hardware_concurrency() > 1 ? 1 : 0;
}

bool writeListFile(const fs::path& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace

// Makes the output folder ready for a new set of classes (what killed builds left there is finished or
// removed) and a fresh staging folder in it. Empty, with the reason, when the folder cannot be written.
fs::path openStaging(const fs::path& output, std::optional<OutputFolderListing>& present, std::string& why) {
  std::error_code ec;
  fs::create_directories(output, ec);
  present.emplace(output);
  // Leftovers of killed builds carry temporary names; only then is there anything to finish or remove.
  if (present->hasTemporaries()) {
    finishInterruptedPublishing(output);
    removeStaleTemporaries(output.string());
    present.emplace(output);
  }
  fs::path staging = temporaryNameIn(output.string());
  fs::create_directories(staging, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  return staging;
}

std::string minimumRuntime() {
  const ClassfileEnvironment& env = classfileEnvironment();
  return env.projectProperty ? env.projectProperty("JRE (minimum)") : std::string();
}

bool jCompiler::openClassStage(const std::string& folder, size_t classCount, bool quiet) {
  auto stage = std::make_unique<ClassStage>();
  stage->output = fs::path(folder);
  // The workers of the build may have staged the classes of the sources already.
  stage->staging = fs::path(std::exchange(workerStaging_, std::string()));
  if (stage->staging.empty()) {
    std::error_code ec;
    stage->outputMade = !fs::exists(stage->output, ec);
    std::string why;
    stage->staging = openStaging(stage->output, stage->present, why);
    if (stage->staging.empty()) {
      if (!quiet) showMessage("The output folder '" + folder + "' cannot be written: " + why, MB_ICONCRITICAL);
      return false;
    }
  } else {
    stage->present.emplace(stage->output);
  }
  stage->writer.setMode(FW_WRITE_CLASS, stage->staging.string() + "/");
  // The bytes of a class are made on the build's thread (they read the class model, which fills itself
  // on first use); the queue's threads only put them into files.
  const int threads = writingThreadsFor(WritingThreads, classCount);
  try {
    if (threads > 0) stage->queue.emplace(threads);
  } catch (const std::system_error&) {
    stage->queue.reset();  // the build's thread writes the files itself
  }
  stage->writer.setQueue(stage->queue ? &*stage->queue : nullptr);
  stage_ = std::move(stage);
  return true;
}

void jCompiler::dropClassStage() {
  if (!stage_) return;
  std::error_code ec;
  fs::remove_all(stage_->staging, ec);
  // A failed build leaves no output folder where there was none (it is staged into before the bodies).
  if (stage_->outputMade) fs::remove(stage_->output, ec);
  stage_.reset();
}

bool jCompiler::failClassStage(const std::string& text) {
  showMessage(text, MB_ICONCRITICAL);
  dropClassStage();
  return false;
}

std::optional<std::string> jCompiler::queuedFailure() {
  ClassStage& stage = *stage_;
  std::optional<cFileQueue::Failure> failure = stage.queue->waitAll();
  if (!failure) return std::nullopt;
  reportQueuedFileFailure(failure->path, failure->error);
  return stage.queued[failure->number]->CPName();
}

// A build stops at its first failure, so what the making of a class says is held until the files before
// it are known to be written.
bool jCompiler::stageClass(const jClassPtr& cls) {
  ClassStage& stage = *stage_;
  std::vector<std::string> said;
  bool made = false;
  {
    HeldMessages holding(stage.queue ? &said : nullptr);
    made = cls->WriteFile(stage.writer);
  }
  if (stage.queue) {
    if (made && stage.queue->added() > stage.queued.size()) stage.queued.push_back(cls);
    if (!made || !said.empty()) {
      if (std::optional<std::string> earlier = queuedFailure()) {
        return failClassStage("The class '" + *earlier + "' could not be written.");
      }
      for (const std::string& text : said) showMessage(text, MB_ICONCRITICAL);
    }
  }
  if (!made) return failClassStage("The class '" + cls->CPName() + "' could not be written.");
  if (oneShotBuild_) cls->releaseWrittenState();
  else if (session().bBuildMode && cls->ConstantPool) cls->ConstantPool->compact();
  return true;
}

bool jCompiler::stagedEarly(const jClass& cls) const {
  // The dispatch methods of event connectors are made after every body.
  return stage_ && !cls.bEventConnecterClass && !cls.Compiled && stage_->early.count(&cls) == 0;
}

bool jCompiler::stageEarly(const std::vector<jClassPtr>& classes) {
  for (const jClassPtr& cls : classes) {
    if (!cls || !stagedEarly(*cls)) continue;
    if (!stageClass(cls)) return false;
    stage_->early.insert(cls.get());
    stage_->earlyFiles.emplace_back(cls, classFileMajorVersion(minimumRuntime()));
  }
  return true;
}

// A class staged before code of a later class raised the minimum runtime gets the version the build
// ends with: only the version number in its head depends on it.
bool jCompiler::settleEarlyVersions() {
  const std::string runtime = minimumRuntime();
  const int major = classFileMajorVersion(runtime);
  for (const auto& [cls, writtenFor] : stage_->earlyFiles) {
    if (writtenFor == major) continue;
    const fs::path path = stage_->staging / (cls->CPName() + ".class");
    const uint8_t bytes[2] = {static_cast<uint8_t>(major >> 8), static_cast<uint8_t>(major & 0xff)};
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::pwrite(fd, bytes, 2, 6) == 2;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) {
      return failClassStage("The class file '" + path.string() + "' could not be written: " + std::strerror(error));
    }
  }
  return true;
}

// Every class is written into a staging folder first; only when all of them were written are they
// moved into the output folder, so a failed build leaves the previous output as it was. Before the moves
// the list of the new set is written: a build killed during the moves is completed by the next build into
// the folder, so the folder then holds the new set whole.
bool jCompiler::writeClasses(jProject& project, const std::string& folder) {
  std::error_code ec;
  const std::unordered_set<const jClass*> staged = std::exchange(stagedByWorkers_, {});
  std::vector<jClassPtr> classes = currentRegistry()->getProjectClasses().items();
  if (!stage_ && !openClassStage(folder, classes.size())) return false;
  ClassStage& stage = *stage_;
  const fs::path output = stage.output;
  const fs::path staging = stage.staging;
  std::vector<jClassPtr> written;
  for (const jClassPtr& cls : classes) {
    if (!cls) continue;
    if (staged.count(cls.get()) != 0 || stage.early.count(cls.get()) != 0) {
      written.push_back(cls);
      continue;
    }
    fs::path target = output / (cls->CPName() + ".class");
    if (cls->Compiled && stage.present->holdsFile(target)) continue;
    if (!stageClass(cls)) return false;
    written.push_back(cls);
    projectServices().window->stepProgress(1);
  }
  if (stage.queue) {
    if (std::optional<std::string> failedClass = queuedFailure()) {
      return failClassStage("The class '" + *failedClass + "' could not be written.");
    }
    stage.queue->stop();
  }
  if (!settleEarlyVersions()) return false;
  // Every target folder must exist before the first file moves, and nothing a rename cannot replace may
  // stand where a class goes (a folder of its name, a folder on another file system): such a build fails
  // without touching the output, which keeps the old set instead of half of the new one.
  std::string list;
  std::set<fs::path> targetFolders;
  struct stat stagingState {};
  const bool stagingKnown = ::stat(staging.c_str(), &stagingState) == 0;
  for (const jClassPtr& cls : written) {
    fs::path to = output / (cls->CPName() + ".class");
    if (targetFolders.insert(to.parent_path()).second) {
      fs::create_directories(to.parent_path(), ec);
      if (!fs::is_directory(to.parent_path(), ec)) {
        return failClassStage("The folder '" + to.parent_path().string() + "' cannot be made for the class '" +
                              cls->CPName() + "'.");
      }
      struct stat folderState {};
      if (stagingKnown && ::stat(to.parent_path().c_str(), &folderState) == 0 &&
          folderState.st_dev != stagingState.st_dev) {
        return failClassStage("The class file '" + to.string() + "' could not be written: its folder lies on another file system than '" +
                      output.string() + "'.");
      }
    }
    if (stage.present->holds(to) && fs::is_directory(fs::symlink_status(to, ec))) {
      return failClassStage("The class file '" + to.string() + "' could not be written: a folder of that name is in the way.");
    }
    list += cls->CPName() + ".class\n";
  }
  // The list marks the staged set complete. Nothing waits for the disk here: a killed build leaves its
  // files in the system's cache, where the next build finds them, and class files are made again by every
  // command-line build. (A sync of the file system waited for every file any program had written, tens
  // of milliseconds on a quiet machine and seconds on a busy disk.)
  if (!writeListFile(staging / kPublishList, list)) {
    return failClassStage("The list of classes in '" + staging.string() + "' could not be written: " +
                          std::strerror(errno));
  }
  // Moved by names relative to the two folders: the system walks the folders' paths once, not twice per
  // class.
  const int fromFolder = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int toFolder = fromFolder < 0 ? -1 : ::open(output.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool byFolder = fromFolder >= 0 && toFolder >= 0;
  std::string relative;
  for (const jClassPtr& cls : written) {
    relative = cls->CPName() + ".class";
    ec.clear();
    if (byFolder) {
      if (::renameat(fromFolder, relative.c_str(), toFolder, relative.c_str()) != 0) ec.assign(errno, std::generic_category());
    } else {
      fs::rename(staging / relative, output / relative, ec);
    }
    if (ec) break;
    cls->Compiled = true;
  }
  if (fromFolder >= 0) ::close(fromFolder);
  if (toFolder >= 0) ::close(toFolder);
  if (ec) {
    return failClassStage("The class file '" + (output / relative).string() + "' could not be written: " + ec.message());
  }
  fs::remove_all(staging, ec);
  stage_.reset();
  (void)project;
  return true;
}

}  // namespace zantro
