#!/usr/bin/env bash
# Cold start of the IDE to its shown main window with the hello project open, against the JVM's own
# start of a hello-world program (the ratio is IDE / JVM). Uses the build in build/ (or $ZANTRO_BUILD_DIR);
# runs under Xvfb when it is installed, else on Qt's offscreen platform.
#
#   bench/ide_start.sh [repetitions]        (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
REPS=${1:-7}
BUILD=${ZANTRO_BUILD_DIR:-$ROOT/build}
PROGRAM="$BUILD/program/zantro"
[ -x "$PROGRAM" ] || { echo "build the program first: cmake --build $BUILD --target zantro" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$ROOT/examples/hello" "$WORK/hello"
cat >"$WORK/Hello.java" <<'JAVA'
public class Hello { public static void main(String[] a) { System.out.println("Hello"); } }
JAVA
javac -d "$WORK" "$WORK/Hello.java"

# Wall seconds of one run of the command, as a number.
seconds() { python3 -c 'import subprocess, sys, time; t = time.perf_counter(); subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False); print("%.4f" % (time.perf_counter() - t))' "$@"; }
median() { python3 -c 'import sys, statistics; print("%.3f" % statistics.median(float(x) for x in sys.stdin.read().split()))'; }

run_ide() { ZANTRO_IDE_EXIT_WHEN_SHOWN=1 seconds "$PROGRAM" "$WORK/hello/hello.zan"; }
if command -v xvfb-run >/dev/null; then
  export -f seconds run_ide; export PROGRAM WORK
  IDE=$(for _ in $(seq "$REPS"); do xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb bash -c run_ide; done | median)
  PLATFORM=xvfb
else
  IDE=$(for _ in $(seq "$REPS"); do QT_QPA_PLATFORM=offscreen run_ide; done | median)
  PLATFORM=offscreen
fi
JVM=$(for _ in $(seq "$REPS"); do seconds java -cp "$WORK" Hello; done | median)
echo "IDE cold start to the shown main window with hello open ($PLATFORM): ${IDE} s (goal < 0.5 s)"
echo "JVM hello-world start:                                            ${JVM} s"
python3 -c "import sys; print('ratio IDE / JVM: %.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$IDE" "$JVM"
