#!/usr/bin/env bash
# What the machine charges a build beyond its instructions, right now, beside what one build of the large
# generated project asks of it. On a virtual machine a system call, and above all the first write to a
# fresh page, can cost many times what they cost on bare metal, and the price changes from minute to
# minute (the host backs the guest's memory as it is first touched): read wall-time figures with these.
#   - a system call, a first write to a fresh 4 KB page and to a fresh 2 MB huge page (medians);
#   - the large build: its page faults, context switches and system time (GNU time), and its system calls
#     by kind when strace is installed.
# Uses the build in build/ (or $ZANTRO_BUILD_DIR).
#
#   bench/machine.sh [repetitions]        (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
REPS=${1:-5}
BUILD=${ZANTRO_BUILD_DIR:-$ROOT/build}
PROGRAM="$BUILD/program/zantro"
[ -x "$PROGRAM" ] || { echo "build the program first: cmake --build $BUILD --target zantro" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 "$ROOT/bench/generate.py" large "$WORK/large" >/dev/null
PROJECT=$(find "$WORK/large" -name '*.zan' | head -1)

python3 - "$REPS" <<'PY'
import mmap, os, statistics, sys, time
reps = int(sys.argv[1])
calls = 20000
def syscall_us():
    t = time.perf_counter()
    for _ in range(calls):
        os.getppid()
    return (time.perf_counter() - t) * 1e6 / calls
def first_touch(size, huge):
    # The region is aligned to a huge page, so that huge pages can back it.
    region = mmap.mmap(-1, size + (2 << 20), flags=mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS)
    start = (2 << 20) - (mmap_address(region) % (2 << 20))
    if huge and hasattr(mmap, "MADV_HUGEPAGE"):
        region.madvise(mmap.MADV_HUGEPAGE, start, size)
    elif hasattr(mmap, "MADV_NOHUGEPAGE"):
        region.madvise(mmap.MADV_NOHUGEPAGE, start, size)
    step = (2 << 20) if huge else 4096
    t = time.perf_counter()
    for at in range(start, start + size, step):
        region[at] = 1
    spent = time.perf_counter() - t
    region.close()
    return spent / (size // step)
def mmap_address(region):
    import ctypes
    return ctypes.addressof(ctypes.c_char.from_buffer(region))
sc = statistics.median(syscall_us() for _ in range(reps))
small = statistics.median(first_touch(8 << 20, False) for _ in range(reps)) * 1e6
huge = statistics.median(first_touch(16 << 20, True) for _ in range(reps)) * 1e3
print(f"machine: a system call {sc:.2f} us, first write to a fresh 4 KB page {small:.1f} us, to a fresh 2 MB huge page {huge:.2f} ms")
PY

TIME=/usr/bin/time
if [ -x "$TIME" ]; then
  : >"$WORK/counts"
  for ((r = 1; r <= REPS; r++)); do
    rm -rf "$WORK/out"
    "$TIME" -o "$WORK/time" -f "%R %c %w %S" "$PROGRAM" -projectpath="$PROJECT" -d="$WORK/out" >/dev/null 2>&1
    tail -1 "$WORK/time" >>"$WORK/counts"
  done
  python3 - "$WORK/counts" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
col = lambda i: statistics.median(r[i] for r in rows)
print(f"large build: {col(0):.0f} page faults, {col(1):.0f} + {col(2):.0f} context switches (forced + waits), "
      f"{col(3) * 1000:.0f} ms system time (medians)")
PY
fi

if command -v strace >/dev/null; then
  rm -rf "$WORK/out"
  strace -f -qq -c -o "$WORK/calls" "$PROGRAM" -projectpath="$PROJECT" -d="$WORK/out" >/dev/null 2>&1 || true
  # The total, then the five most frequent kinds (under strace the threads' timing differs: futex counts
  # are lower than in a build left alone).
  total=$(awk '$NF == "total" { print $(NF-2) }' "$WORK/calls")
  most=$(awk '$1 ~ /^[0-9.]+$/ && $NF != "total" { print $4, $NF }' "$WORK/calls" | sort -rn | head -5 |
    awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $1 }')
  echo "large build: $total system calls; most: $most"
fi
