#include "ide/hugepages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "ide/startup.h"

namespace zantro::ide {

namespace {
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
// The heap reserved at once: address space only, a page is taken when it is first written. The large
// bench project peaks below a fifth of it; a heap that grows further goes on in small pages.
constexpr size_t kHeapReserve = size_t(256) << 20;
// Blocks up to this size are taken from the heap (the C library's default maps blocks from 128 KB on).
constexpr size_t kLargeBlock = size_t(32) << 20;
// Below the size the C library serves from mmap instead of the heap.
constexpr size_t kProbeSize = size_t(96) << 10;
constexpr int kMaxProbes = 64;

// Cleared ahead of the build: what the program itself needs plus about ten times the project's sources
// (the bench project's heap is eleven times its sources), at most a quarter of the reserve.
constexpr size_t kBaseHeap = size_t(6) << 20;
constexpr size_t kHeapPerSourceByte = 10;
constexpr size_t kMaxPrefault = size_t(64) << 20;

// Held for the whole run (see skipToHugePages); volatile, or the compiler drops the block nobody reads.
void* volatile heapFiller = nullptr;

// The heap below the first huge-page boundary stays on small pages, each one a fault of its own when it is
// first written; the next blocks (the class library's jar directory, a megabyte or more) would land there.
// One block that reaches up to the boundary takes that room instead. It is never written nor freed, so
// it costs address space only, and every later block lies on huge pages.
void skipToHugePages(uintptr_t boundary) {
  void* probe = std::malloc(kProbeSize);
  if (!probe) return;
  const uintptr_t at = reinterpret_cast<uintptr_t>(probe);
  std::free(probe);
  if (at >= boundary || boundary - at <= kProbeSize) return;
  // The block's header lies just before it, and the next block's header just after it.
  heapFiller = std::malloc(boundary - at - 4 * sizeof(size_t));
}

// The sources of a project lie mostly beside its project file; a look at that folder alone is enough
// for an estimate (subfolders and sources elsewhere only make it low).
size_t projectSourceBytes(const std::string& projectPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  size_t total = 0;
  const fs::path folder = fs::path(projectPath).parent_path();
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    if (it->is_regular_file(sec)) total += size_t(it->file_size(sec));
    if (total >= kMaxPrefault) break;
  }
  return total;
}

// The kernel clears every page the heap touches first, and on a virtual machine that can take a
// millisecond per megabyte: a large build spent a sixth of its time waiting for it. Two other cores clear
// the part of the heap the build is about to need instead, each every other huge page (the build uses
// its heap from the bottom up, so both keep ahead of it). Populating leaves the contents alone (a page the
// build has already written stays as it is), so they may meet at any point; the threads end with the
// process.
void prefaultHeap(uintptr_t from, uintptr_t to, std::string projectPath) {
#ifdef MADV_POPULATE_WRITE
  constexpr int kThreads = 2;
  // How far to go is known once the sources are counted; until then each clears the program's own part.
  auto want = std::make_shared<std::atomic<size_t>>(0);
  for (int t = 0; t < kThreads; ++t) {
    std::thread([from, to, t, want, projectPath] {
      const auto populate = [to, t](uintptr_t at, uintptr_t end) {
        at += uintptr_t(t) * kHugePage;
        for (end = std::min(end, to); at < end; at += kThreads * kHugePage)
          if (madvise(reinterpret_cast<void*>(at), kHugePage, MADV_POPULATE_WRITE) != 0) return false;
        return true;
      };
      // The build takes its first page itself before a thread could clear it: they start above it.
      const uintptr_t ahead = from + kHugePage;
      const bool ok = populate(ahead, from + kBaseHeap);
      if (t == 0) {
        *want = std::max(kBaseHeap, std::min(kBaseHeap + kHeapPerSourceByte * projectSourceBytes(projectPath),
                                             kMaxPrefault));
        want->notify_all();
      } else {
        want->wait(0);
      }
      if (ok) populate(from + kBaseHeap, from + *want);
    }).detach();
  }
#else
  (void)from;
  (void)to;
  (void)projectPath;
#endif
}

}  // namespace

namespace {
bool isBuildCommandLine(const CommandLineOptions& options) {
  if (options.bShowVersion || options.bShowHelp) return false;
  return options.bOutputGiven || !options.JarPath.empty() || !options.ExePath.empty() || !options.DocPath.empty();
}

// A limit on address space or data (ulimit -v, -d) that a few reserves would exhaust: every growth of the
// heap asks for the reserve, and under such a limit even a small build ran out of memory.
bool heapIsLimited() {
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit limit {};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 4 * kHeapReserve) return true;
  }
  return false;
}
}  // namespace

bool isBuildCommandLine(const std::vector<std::string>& tokens) {
  return isBuildCommandLine(parseCommandLineTokens(tokens));
}

bool useHugePagesForBuildHeap(const std::vector<std::string>& tokens) {
  if (std::getenv("GLIBC_TUNABLES") || heapIsLimited()) return false;
  CommandLineOptions options = parseCommandLineTokens(tokens);
  if (!isBuildCommandLine(options)) return false;
  // Every growth of the heap takes the reserve with it; the first one is made here, while the heap is
  // small, and the whole reserve is advised. (Growing the heap later makes a new mapping that keeps
  // small pages, so the advice must cover the reserve now.)
  if (mallopt(M_TOP_PAD, int(kHeapReserve)) != 1) return false;
  // Large blocks (a jar's directory, a long source) come from the heap too, not from mappings of their
  // own that would fault in small pages.
  mallopt(M_MMAP_THRESHOLD, int(kLargeBlock));
  const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
  void* probes[kMaxProbes];
  int count = 0;
  while (count < kMaxProbes && reinterpret_cast<uintptr_t>(sbrk(0)) == before) {
    probes[count] = std::malloc(kProbeSize);
    if (!probes[count]) break;
    ++count;
  }
  const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
  for (int i = 0; i < count; ++i) std::free(probes[i]);
  const uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = after & ~(kHugePage - 1);
  if (before == uintptr_t(-1) || to <= from) return false;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return false;
  skipToHugePages(from);
  // A build shared out over processes forks them from here: pages made resident after the fork would be
  // copied from the children's shared ones, and the children clear their own.
  if (options.Jobs.empty() || options.Jobs == "1") prefaultHeap(from, to, options.ProjectPath);
  return true;
}

}  // namespace zantro::ide
