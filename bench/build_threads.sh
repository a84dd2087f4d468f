#!/usr/bin/env bash
# The build on the build's threads (the default) against the build on the calling thread alone
# (-threads=1), interleaved run by run (the machine's noise falls on both alike): median wall time and
# median CPU time (user + system) of each, and whether their class files are the same, byte for byte.
#   - the large bench project (200 files of the usual size);
#   - twenty modules of eight long Subs (some two hundred thousand instructions a file), where the
#     assembly of a file's methods is worth sharing out.
# Uses the program of build/ (or ZANTRO_PROGRAM_DIR).
#
#   bench/build_threads.sh [runs]     (default 11)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PROGRAM=${ZANTRO_PROGRAM_DIR:-$ROOT/build/program}
RUNS=${1:-11}
if [ ! -x "$PROGRAM/zantro" ]; then
  echo "needs $PROGRAM/zantro (build first)" >&2
  exit 2
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zantro-threads-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
python3 "$ROOT/bench/generate.py" large "$WORK/large"
python3 "$ROOT/bench/generate.py" bigfiles "$WORK/bigfiles"

python3 - "$PROGRAM/zantro" "$WORK" "$RUNS" <<'PY'
import filecmp, os, resource, shutil, statistics, subprocess, sys, time

program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])


def build(project, out, extra):
    shutil.rmtree(out, ignore_errors=True)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    code = subprocess.call([program, "-projectpath=" + project, "-d=" + out] + extra,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if code != 0:
        sys.exit("the build of %s failed" % project)
    return wall, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime


def same_classes(a, b):
    names = sorted(f for f in os.listdir(a) if f.endswith(".class"))
    if names != sorted(f for f in os.listdir(b) if f.endswith(".class")):
        return False
    return all(filecmp.cmp(os.path.join(a, n), os.path.join(b, n), shallow=False) for n in names)


for title, project in (("large bench project", "large/zantro/large.zan"),
                       ("twenty large files", "bigfiles/bigfiles.zan")):
    project = os.path.join(work, project)
    figures = {"default": [], "-threads=1": []}
    for _ in range(runs):
        figures["default"].append(build(project, os.path.join(work, "out"), []))
        figures["-threads=1"].append(build(project, os.path.join(work, "out1"), ["-threads=1"]))
    print("   %s, median of %d interleaved runs:" % (title, runs))
    for name, values in figures.items():
        print("     %-12s wall %8.1f ms   cpu %8.1f ms" % (name, 1000 * statistics.median(v[0] for v in values),
                                                         1000 * statistics.median(v[1] for v in values)))
    same = same_classes(os.path.join(work, "out"), os.path.join(work, "out1"))
    print("     class files of the two: %s" % ("the same, byte for byte" if same else "DIFFERENT"))
PY
