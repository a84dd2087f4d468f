#pragma once
// What the compiler's own files share: its hold on a source file, the staging of a build's class files,
// and a few helpers. Internal to the compiler driver.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "classfile/filequeue.h"
#include "classfile/registry.h"
#include "compiler/context/context.h"
#include "compiler/context/source.h"
#include "compiler/driver/compiler.h"
#include "foundation/files.h"
#include "project/project.h"

namespace zantro {

namespace fs = std::filesystem;

// The source file as the class model and the compilation context see it, and the compiler's hold on it.
class SourceFileLink : public jClassSource, public SourceCompileLink {
 public:
  explicit SourceFileLink(jSourceFile& file) : file_(file) {}

  std::string PackageName() const override { return file_.PackageName(); }
  std::string Name() const override { return const_cast<jSourceFile&>(file_).Name(); }
  std::string SuperClass() const override { return file_.SuperClass(); }
  std::string SourceFileName() const override { return const_cast<jSourceFile&>(file_).getFilename(); }

  bool hasClass() const override { return cls() != nullptr; }
  bool classCompiled() const override { return cls() && cls()->Compiled; }
  void setClassNotInCache(bool value) override {
    if (jClassPtr c = cls()) c->NotInCache = value;
  }
  void setClassCompiled(bool value) override {
    if (jClassPtr c = cls()) c->Compiled = value;
  }

  jClassPtr cls() const { return context ? context->Class() : nullptr; }
  jSourceFile& file() { return file_; }
  // The file's address, for lookups only: the file may be gone while an old class still names the link.
  jSourceFile* filePointer() const { return &file_; }

  cSrcHandlerPtr context;
  // The reader keeps the file's own text, taken from it (one-shot builds).
  bool textInReader = false;

 private:
  jSourceFile& file_;
};

inline int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline bool isDesignedKind(SourceFileTypes type) { return type >= GUIClassFile && type <= GUIClassFileComponent; }

// Code that needs a newer runtime raises the project's minimum, and every later class is compiled and
// written for it: runs compiled apart match one after the other only while nobody raised it.
std::string minimumRuntime();

// The local slots the parameters of a descriptor take (long and double two each), and "this".
inline int parameterSlots(const std::string& descriptor, bool isStatic) {
  int slots = isStatic ? 0 : 1;
  size_t i = descriptor.find('(');
  if (i == std::string::npos) return slots;
  for (++i; i < descriptor.size() && descriptor[i] != ')'; ++i) {
    char c = descriptor[i];
    if (c == '[') {
      while (i < descriptor.size() && descriptor[i] == '[') ++i;
      if (i < descriptor.size() && descriptor[i] == 'L') i = descriptor.find(';', i);
      ++slots;
    } else if (c == 'L') {
      i = descriptor.find(';', i);
      ++slots;
    } else {
      slots += (c == 'J' || c == 'D') ? 2 : 1;
    }
    if (i == std::string::npos) break;
  }
  return slots;
}

// A class-file limit broken by a method: reported at the method's first line.
inline void reportAtMethod(jMethod& method, cSrc& src, const std::string& key, const std::string& param1,
                    const std::string& param2) {
  src.setLineIndex(method.StartSrcLine);
  src.pushErr(key, param1, param2);
}

// Keeps the registry's import journal while it lives (and not after: the journal goes with the scope).
class JournalScope {
 public:
  JournalScope(ImportJournal& journal, bool on) : registry_(on ? currentRegistry() : nullptr) {
    if (registry_) registry_->setImportJournal(&journal);
  }
  ~JournalScope() { end(); }
  JournalScope(const JournalScope&) = delete;
  JournalScope& operator=(const JournalScope&) = delete;
  void end() {
    if (registry_) registry_->setImportJournal(nullptr);
    registry_ = nullptr;
  }

 private:
  jClassRegistry* registry_;
};


// The names in the output folder and its sub-folders, each folder read once when first asked about:
// one listing instead of a look at the disk per class.
class OutputFolderListing {
 public:
  explicit OutputFolderListing(const fs::path& output) : output_(output) { names(output_); }

  bool hasTemporaries() const {
    auto it = folders_.find(output_);
    if (it == folders_.end()) return false;
    for (const auto& entry : it->second) {
      if (isTemporaryName(entry.first)) return true;
    }
    return false;
  }
  // Whether anything of that name is there, and whether it is a file (a folder of a class file's name
  // holds no class).
  bool holds(const fs::path& file) { return names(file.parent_path()).count(file.filename().string()) != 0; }
  bool holdsFile(const fs::path& file) {
    const std::map<std::string, bool>& in = names(file.parent_path());
    auto it = in.find(file.filename().string());
    return it != in.end() && it->second;
  }

 private:
  // The names of a folder, each with whether it is a file.
  const std::map<std::string, bool>& names(const fs::path& folder) {
    auto [it, fresh] = folders_.try_emplace(folder);
    if (fresh) {
      std::error_code ec;
      for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        std::error_code kind;
        it->second.emplace(entry->path().filename().string(), entry->is_regular_file(kind));
      }
    }
    return it->second;
  }

  fs::path output_;
  std::map<fs::path, std::map<std::string, bool>> folders_;
};

// The classes of a build staged so far: the staging folder in the output folder, the writer with its
// queue of files, and the classes staged while the bodies were still being compiled.
struct jCompiler::ClassStage {
  fs::path output;
  bool outputMade = false;  // the output folder was made for this build
  fs::path staging;
  std::optional<OutputFolderListing> present;
  cFileWriter writer;
  std::optional<cFileQueue> queue;
  std::vector<jClassPtr> queued;  // by the queue's file numbers
  // Staged before the last body was compiled, with the runtime their files were made for: code compiled
  // later may still raise the project's minimum runtime, which every class file of the build names.
  // (The class and the major version its file was made for: a path for every class of a large project
  // would wait with the rest until the end, and few files need the change.)
  std::unordered_set<const jClass*> early;
  std::vector<std::pair<jClassPtr, int>> earlyFiles;
};

// Makes the output folder ready for a new set of classes (what killed builds left there is finished or
// removed) and a fresh staging folder in it. Empty, with the reason, when the folder cannot be written.
fs::path openStaging(const fs::path& output, std::optional<OutputFolderListing>& present, std::string& why);

}  // namespace zantro
