#include "project/sourcereadahead.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/files.h"
#include "project/source_file.h"

namespace zantro {
namespace {

class ReadAhead {
 public:
  explicit ReadAhead(const std::string& projectPath) : thread_([this, projectPath] { run(projectPath); }) {}
  ~ReadAhead() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    thread_.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  bool take(const std::string& path, pugi::xml_document& document) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The loader asks in the order listed: the search starts where the last answer was.
    const size_t count = entries_.size();
    for (size_t step = 0; step < count; ++step) {
      const size_t at = (hint_ + step) % count;
      Entry& entry = *entries_[at];
      if (entry.state == Entry::Taken || entry.path != path) continue;
      hint_ = at + 1;
      // Not started: the loader reads it now, and the thread skips it.
      if (entry.state == Entry::Waiting) {
        entry.state = Entry::Taken;
        return false;
      }
      changed_.wait(lock, [&] { return entry.state != Entry::Reading; });
      const bool ready = entry.state == Entry::Ready;
      entry.state = Entry::Taken;
      if (!ready) return false;
      document = std::move(entry.document);
      return true;
    }
    return false;
  }

 private:
  struct Entry {
    enum State { Waiting, Reading, Ready, Failed, Taken };
    std::string path;
    State state = Waiting;
    pugi::xml_document document;
  };

  void run(const std::string& projectPath) {
    // The files as the project's loader names them: the project file's folder and each listed file name.
    std::vector<std::unique_ptr<Entry>> listed;
    {
      std::string content;
      pugi::xml_document project;
      if (!readRegularFile(projectPath, content, nullptr) ||
          !project.load_buffer(content.data(), content.size(), pugi::parse_full | pugi::parse_ws_pcdata_single)) {
        return;
      }
      const std::string folder = toDiskPath(getParentPath(projectPath));
      // A file outside the project's folder is refused by the loader: it is not read here either.
      const std::string tree = folder.empty() ? "./" : folder;
      for (pugi::xml_node file = project.child("Project").child("File"); file; file = file.next_sibling("File")) {
        std::string path = folder + getFileName(file.attribute("Name").value());
        if (!isInsideFolderTree(path, tree)) continue;
        listed.push_back(std::make_unique<Entry>());
        listed.back()->path = std::move(path);
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    entries_ = std::move(listed);
    for (const std::unique_ptr<Entry>& entry : entries_) {
      if (stopping_) return;
      if (entry->state != Entry::Waiting) continue;
      entry->state = Entry::Reading;
      lock.unlock();
      pugi::xml_document document;
      const bool read = jSourceFile::readDocument(entry->path, document, nullptr);
      lock.lock();
      entry->state = read ? Entry::Ready : Entry::Failed;
      if (read) entry->document = std::move(document);
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Entry>> entries_;
  size_t hint_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything it uses is made
};

std::unique_ptr<ReadAhead>& current() {
  static std::unique_ptr<ReadAhead> readAhead;
  return readAhead;
}

}  // namespace

void startSourceReadAhead(const std::string& projectPath) {
  if (current()) return;
  try {
    current() = std::make_unique<ReadAhead>(projectPath);
  } catch (const std::system_error&) {
    // No thread: every source is read by the loader.
  }
}

bool takeReadAheadSource(const std::string& path, pugi::xml_document& document) {
  return current() && current()->take(path, document);
}

void stopSourceReadAhead() { current().reset(); }

}  // namespace zantro
