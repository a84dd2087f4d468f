// A build shared out over worker processes (-jobs=): the shares, the workers' answers, and what the build takes back.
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


// A worker's answer, a line each: the classes it wrote, the minimum runtime, then its import journal
// (static names provided and asked as hashes, class names provided and asked as hash=name).
template <typename T>
void sortUnique(std::vector<T>& items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

std::string workerAnswerText(size_t classes, const std::string& runtime, ImportJournal& journal) {
  sortUnique(journal.staticsProvided);
  sortUnique(journal.staticsAsked);
  sortUnique(journal.classesAsked);
  std::string text = std::to_string(classes) + "\n" + runtime + "\n";
  for (const auto* hashes : {&journal.staticsProvided, &journal.staticsAsked}) {
    for (int32_t hash : *hashes) text += std::to_string(hash) + " ";
    text += "\n";
  }
  // Provided class names keep their order: the first to file a name is the one found by it.
  for (const auto* names : {&journal.classesProvided, &journal.classesAsked}) {
    for (const auto& [hash, name] : *names) text += std::to_string(hash) + "=" + name + " ";
    text += "\n";
  }
  return text;
}

struct WorkerAnswer {
  std::string classes;
  std::string runtime;
  ImportJournal journal;
};

std::optional<WorkerAnswer> parseWorkerAnswer(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (lines.size() != 6) return std::nullopt;
  WorkerAnswer answer{lines[0], lines[1], {}};
  auto words = [](const std::string& line, const std::function<void(const std::string&)>& each) {
    for (size_t at = 0, blank; at < line.size(); at = blank + 1) {
      blank = line.find(' ', at);
      if (blank == std::string::npos) blank = line.size();
      if (blank > at) each(line.substr(at, blank - at));
    }
  };
  auto hashes = [&](const std::string& line, std::vector<int32_t>& into) {
    words(line, [&](const std::string& word) { into.push_back(static_cast<int32_t>(std::stol(word))); });
  };
  auto names = [&](const std::string& line, std::vector<std::pair<int32_t, std::string>>& into) {
    words(line, [&](const std::string& word) {
      const size_t eq = word.find('=');
      into.emplace_back(static_cast<int32_t>(std::stol(word.substr(0, eq))), word.substr(eq + 1));
    });
  };
  try {
    hashes(lines[2], answer.journal.staticsProvided);
    hashes(lines[3], answer.journal.staticsAsked);
    names(lines[4], answer.journal.classesProvided);
    names(lines[5], answer.journal.classesAsked);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return answer;
}

}  // namespace

bool jCompiler::startWorkers(int processes, const std::string& folder, const std::function<void()>& build) {
  stopWorkers();
  if (processes < 2) return false;
  std::optional<OutputFolderListing> present;
  std::string why;
  const fs::path staging = openStaging(fs::path(folder), present, why);
  if (staging.empty()) return false;  // the build in one process says why when it writes
  workerStaging_ = staging.string();
  shareCount_ = processes;
  shareIndex_ = 0;
  workers_ = std::make_unique<WorkerProcesses>();
  const bool started = workers_->start(processes - 1, [&](int index) -> std::optional<std::string> {
    // A worker says nothing itself: the build says it all, in order, when it does that part again.
    std::vector<std::string> messages;
    setMessageCapture(&messages);
    shareIndex_ = index + 1;
    // The copy of the build's list of workers is no worker's to end.
    (void)workers_.release();
    workerAnswer_.reset();
    build();
    if (!messages.empty()) return std::nullopt;
    return workerAnswer_;
  });
  if (!started) stopWorkers();
  return started;
}

void jCompiler::stopWorkers() {
  // A worker leaves the build's workers and staging alone: they are the build's.
  if (shareIndex_ > 0) return;
  if (workers_) workers_->stop();
  workers_.reset();
  shareCount_ = 0;
  shareIndex_ = 0;
  stagedByWorkers_.clear();
  if (!workerStaging_.empty()) {
    std::error_code ec;
    fs::remove_all(workerStaging_, ec);
    workerStaging_.clear();
  }
}

// Runs of about equal lines, in project order: every process declared the same project, so each finds
// the same runs.
std::vector<jCompiler::SourceRun> jCompiler::sourceRuns(jProject& project, const ClassesByReader& classesByReader) {
  const int sourceCount = project.getSourceFileCount();
  std::vector<int64_t> lines(static_cast<size_t>(sourceCount) + 1, 0);
  int64_t total = 0;
  for (int i = 1; i <= sourceCount; ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    if (!context || !context->src || !context->Class() || context->Class()->Compiled) return {};
    lines[i] = std::max<int64_t>(context->src->SrcLineCount(), 0) + 1;
    total += lines[i];
  }
  std::vector<SourceRun> runs(static_cast<size_t>(shareCount_));
  int next = 1;
  int64_t done = 0;
  for (int r = 0; r < shareCount_; ++r) {
    SourceRun& run = runs[r];
    run.first = next;
    const int64_t upTo = total * (r + 1) / shareCount_;
    while (next <= sourceCount && (r == shareCount_ - 1 || done + lines[next] <= upTo || next == run.first)) {
      done += lines[next++];
    }
    run.end = next;
    for (int i = run.first; i < run.end; ++i) {
      for (const jClassPtr& cls : classesOfReader(*project.getSourceFileIDX(i), classesByReader)) {
        if (cls && !cls->bEventConnecterClass) run.classes.push_back(cls);
      }
    }
  }
  return runs;
}

std::optional<std::string> jCompiler::compileWorkerRun(jProject& project, const SourceRun& run,
                                                       const ClassesByReader& classesByReader) {
  jClassRegistry* registry = currentRegistry();
  if (!registry) return std::nullopt;
  const size_t classesBefore = registry->getProjectClasses().size();
  const std::string runtime = minimumRuntime();
  ImportJournal journal;
  JournalScope noting(journal, true);
  for (int i = run.first; i < run.end; ++i) {
    jSourceFile& file = *project.getSourceFileIDX(i);
    if (!compileSourceFile(file) || !checkClassFileLimits(classesOfReader(file, classesByReader))) return std::nullopt;
    releaseReader(file, classesByReader);
  }
  noting.end();
  // A class made by a body would be unknown to the build, and a raised minimum runtime would have changed
  // the code of the runs after this one: such a build is done in one process.
  if (bCompileError || registry->getProjectClasses().size() != classesBefore || minimumRuntime() != runtime) {
    return std::nullopt;
  }
  cFileWriter writer;
  writer.setMode(FW_WRITE_CLASS, workerStaging_ + "/");
  for (const jClassPtr& cls : run.classes) {
    if (!cls->WriteFile(writer)) return std::nullopt;
  }
  return workerAnswerText(run.classes.size(), runtime, journal);
}

bool jCompiler::collectWorkers(jProject& project, const std::vector<SourceRun>& runs, const std::string& runtime,
                               const ImportJournal& ownJournal) {
  std::optional<std::vector<std::string>> answers = workers_ ? workers_->wait() : std::nullopt;
  bool ok = answers && answers->size() + 1 == runs.size() && minimumRuntime() == runtime;
  // Every run must have been compiled as it would have been after the runs before it.
  ImportsBefore before;
  before.add(ownJournal);
  for (size_t r = 1; ok && r < runs.size(); ++r) {
    std::optional<WorkerAnswer> answer = parseWorkerAnswer((*answers)[r - 1]);
    ok = answer && answer->classes == std::to_string(runs[r].classes.size()) && answer->runtime == runtime &&
         before.unchangedFor(answer->journal);
    if (ok) before.add(answer->journal);
  }
  if (!ok) {
    // What the workers staged goes; this process compiles their runs itself.
    std::error_code ec;
    fs::remove_all(workerStaging_, ec);
    workerStaging_.clear();
    return false;
  }
  for (size_t r = 1; r < runs.size(); ++r) {
    for (int i = runs[r].first; i < runs[r].end; ++i) {
      // The body pass names the project's applet (the last source that is one), for the page of a package.
      jSourceFile* file = project.getSourceFileIDX(i);
      if (file->SuperClass() == "VB/Applet") project.MainApplet = file->Name();
    }
    for (const jClassPtr& cls : runs[r].classes) stagedByWorkers_.insert(cls.get());
  }
  sharedProcesses_ = static_cast<int>(runs.size());
  return true;
}

}  // namespace zantro
