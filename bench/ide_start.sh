#!/usr/bin/env bash
# Cold start of the IDE to its shown main window with the hello project open, against the JVM's own
# start of a hello-world program (the ratio is IDE / JVM), and against a bare Qt main window shown the same
# way on the same display: the floor any window of this toolkit starts from on this machine. Uses the build
# in build/ (or $ZANTRO_BUILD_DIR); builds the bare window in build-bench/; runs under Xvfb when it is
# installed, else on Qt's offscreen platform.
#
#   bench/ide_start.sh [repetitions]        (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
REPS=${1:-7}
BUILD=${ZANTRO_BUILD_DIR:-$ROOT/build}
PROGRAM="$BUILD/program/zantro"
[ -x "$PROGRAM" ] || { echo "build the program first: cmake --build $BUILD --target zantro" >&2; exit 2; }
. "$ROOT/bench/lib/build_target.sh"
build_bench_target zantro_window_floor_bench
FLOOR="$BUILD/bench/zantro_window_floor_bench"
BUILD=${ZANTRO_BUILD_DIR:-$ROOT/build}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$ROOT/examples/hello" "$WORK/hello"
cat >"$WORK/Hello.java" <<'JAVA'
public class Hello { public static void main(String[] a) { System.out.println("Hello"); } }
JAVA
javac -d "$WORK" "$WORK/Hello.java"

# The figures, measured in one Python process: one Xvfb server for every IDE start (when there is one), the
# IDE told to end once its window with the project has been painted.
python3 - "$PROGRAM" "$WORK" "$REPS" "$FLOOR" <<'PY'
import os, resource, shutil, statistics, subprocess, sys, time
program, work, reps, floor = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
env = dict(os.environ, ZANTRO_IDE_EXIT_WHEN_SHOWN="1")
xvfb = None
if shutil.which("Xvfb"):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    display = os.read(read, 16).decode().strip()
    env.update(DISPLAY=":" + display, QT_QPA_PLATFORM="xcb")
    platform = "Xvfb"
else:
    env.update(QT_QPA_PLATFORM="offscreen")
    platform = "offscreen"

# Wall time and processor time (user + system) of one run; on a busy machine the wall time waits for
# processors, the processor time does not.
def measure(command, environment):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)

def medians(command, environment):
    runs = [measure(command, environment) for _ in range(reps)]
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)

try:
    ide_wall, ide_cpu = medians([program, os.path.join(work, "hello", "hello.zan")], env)
    floor_wall, floor_cpu = medians([floor], env)
finally:
    if xvfb:
        xvfb.terminate()
jvm_wall, jvm_cpu = medians(["java", "-cp", work, "Hello"], os.environ)
print("load average: %.1f on %d processors" % (os.getloadavg()[0], os.cpu_count()))
print("IDE cold start to the shown main window with hello open (%s): %.3f s wall, %.3f s processor (goal at most 0.1 s wall: %s)"
      % (platform, ide_wall, ide_cpu, "met" if ide_wall <= 0.1 else "MISSED"))
print("JVM hello-world start:                                            %.3f s wall, %.3f s processor"
      % (jvm_wall, jvm_cpu))
print("floor: a bare Qt main window shown the same way:                 %.3f s wall, %.3f s processor"
      % (floor_wall, floor_cpu))
print("ratio IDE / JVM: %.2f wall, %.2f processor" % (ide_wall / jvm_wall, ide_cpu / jvm_cpu))
PY
