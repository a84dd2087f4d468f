#include "ide/hugepages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "shell/commandline.h"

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

// The first part of the heap stays on small pages: a huge page is cleared whole by the kernel when it is
// first written, and a one-module build (a heap of about 3 MB) wrote three of them, 6 MB cleared where it
// used less than half, four tenths of the whole build on a virtual machine that backs memory as it is
// first touched. A build that grows past this part is large enough for the huge pages to pay.
constexpr size_t kSmallPagePart = size_t(8) << 20;
// The part of the heap every build writes (a one-module build peaks at about 4 MB), backed at once. On a
// virtual machine the first write to each page traps into the kernel and often into the host (10 to 30
// microseconds a page, a thousand pages for a one-module build); one request for all of them costs less
// than half. Kernels before 5.14 refuse the request, and the pages are then taken as they are written.
constexpr size_t kPopulatedPart = size_t(4) << 20;

}  // namespace

bool isBuildCommandLine(const std::vector<std::string>& tokens) {
  CommandLineOptions options = parseCommandLineTokens(tokens);
  if (options.bShowVersion || options.bShowHelp) return false;
  return options.bOutputGiven || !options.JarPath.empty() || !options.ExePath.empty() || !options.DocPath.empty();
}

namespace {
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

bool useHugePagesForBuildHeap(const std::vector<std::string>& tokens) {
  if (std::getenv("GLIBC_TUNABLES") || !isBuildCommandLine(tokens) || heapIsLimited()) return false;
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
  if (before != uintptr_t(-1) && after - before >= kPopulatedPart)
    madvise(reinterpret_cast<void*>(before & ~uintptr_t(getpagesize() - 1)), kPopulatedPart, MADV_POPULATE_WRITE);
  const uintptr_t from = (before + kSmallPagePart + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = after & ~(kHugePage - 1);
  if (before == uintptr_t(-1) || to <= from) return false;
  return madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
}

}  // namespace zantro::ide
