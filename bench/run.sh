#!/usr/bin/env bash
# The bench report: every figure with its goal and whether it is met, medians over the repetitions.
#   1. build of a large generated project (200 source files, about 50,000 lines): our command-line build
#      against cold javac on the equivalent Java: wall time, lines per second, peak memory; the same build
#      shared out over four processes (-jobs=4) and the build on the calling thread alone (-threads=1)
#      beside it, each with its class files compared;
#   2. run time of generated code against the equivalent hand-written Java on the same JVM (a CPU-bound
#      loop, floating point, string building, array work, an N-queens search), and the same search written
#      without declarations (implicit Variants) against its typed form;
#   3. in one process through the compiler's caching (as the IDE builds): the rebuild after changing one
#      file against the full build;
#   4. the start-up of the program: a command-line build of a one-module project;
#   5. the IDE's figures: every other bench/*.sh is run and its lines printed. A figure line that carries
#      its goal says so as "(goal ...: met)" or "(goal ...: MISSED)"; the report counts those.
# Builds the program and the benchmark driver in build-bench/ (RelWithDebInfo with the profile of
# scripts/build-profiled.sh, as scripts/setup.sh builds it for users).
#
#   bench/run.sh [repetitions]        (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
REPS=${1:-5}
BUILD=${ZANTRO_BENCH_BUILD_DIR:-$ROOT/build-bench}
TIME=/usr/bin/time
# wall time to a tenth of a millisecond, peak memory from GNU time
TIMED="$ROOT/bench/lib/timed.py"
if [ ! -x "$TIME" ]; then
  echo "GNU time is needed (/usr/bin/time): install the package 'time' (scripts/setup.sh lists it)" >&2
  exit 2
fi

# The program as scripts/setup.sh builds it for users: optimised with a profile of its own builds
# (ZANTRO_PROFILE=0: without).
if [ "${ZANTRO_PROFILE:-1}" = 0 ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_BENCH=ON -DZANTRO_PROFILE= >/dev/null
else
  bash "$ROOT/scripts/build-profiled.sh" "$BUILD" -DZANTRO_BENCH=ON >"$BUILD-profile.log" 2>&1 || {
    tail -20 "$BUILD-profile.log"
    exit 2
  }
fi
cmake --build "$BUILD" --target zantro zantro_bench >"$BUILD/bench-build.log" 2>&1 || {
  tail -20 "$BUILD/bench-build.log"
  exit 2
}
PROGRAM="$BUILD/program"
WORK="$BUILD/bench/work"
rm -rf "$WORK"
mkdir -p "$WORK"
: >"$WORK/verdicts"
python3 "$ROOT/bench/generate.py" large "$WORK/large"
python3 "$ROOT/bench/generate.py" kernels "$WORK/kernels"
read -r VB_LINES JAVA_LINES FILES <"$WORK/large/lines"

# median of the numbers on standard input
median() { python3 -c 'import sys, statistics; v = [float(x) for x in sys.stdin.read().split()]; print("%.3f" % statistics.median(v) if v else "nan")'; }
ratio() { python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); print('%.2f' % (a / b) if b else 'nan')" "$1" "$2"; }
# the quotient unrounded: a goal is judged on it, not on the two decimals shown (0.097 is under 0.10)
quotient() { python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); print(repr(a / b) if b else 'nan')" "$1" "$2"; }
# met or MISSED, also written to the verdicts file for the summary at the end
verdict() {
  python3 -c "import sys; print('met' if float(sys.argv[1]) $2 float(sys.argv[2]) else 'MISSED')" "$1" "$3" |
    tee -a "$WORK/verdicts"
}

# ---- 1. full build against cold javac ----
: >"$WORK/zantro.times"
: >"$WORK/zantro1.times"
: >"$WORK/zantrot1.times"
: >"$WORK/javac.times"
LOAD_BEFORE=$(cut -d' ' -f1 /proc/loadavg)
for ((r = 1; r <= REPS; r++)); do
  rm -rf "$WORK/out" "$WORK/out1" "$WORK/outt1" "$WORK/jout" "$WORK/outw"
  mkdir -p "$WORK/jout"
  # Every timed run follows one of our short builds, javac's included. The process right after a javac
  # run (seconds on every processor, a quarter of a gigabyte let go) was measured up to 75% slower than the
  # same build one run later (0.186 s against 0.107 s for the same program in one report), so the run
  # after javac is not timed.
  "$PROGRAM/zantro" -projectpath="$WORK/large/zantro/large.zan" -d="$WORK/outw" >/dev/null 2>&1 || true
  "$TIMED" "$WORK/t" "$PROGRAM/zantro" -projectpath="$WORK/large/zantro/large.zan" -d="$WORK/out" \
    >/dev/null 2>&1 || { echo "our build of the large project failed:"; cat "$WORK/out/build.log"; exit 1; }
  cat "$WORK/t" >>"$WORK/zantro.times"
  # The same build shared out over four processes, for the comparison of time and class files.
  "$TIMED" "$WORK/t" "$PROGRAM/zantro" -projectpath="$WORK/large/zantro/large.zan" -d="$WORK/out1" \
    -jobs=4 >/dev/null 2>&1 || { echo "our build of the large project failed:"; cat "$WORK/out1/build.log"; exit 1; }
  cat "$WORK/t" >>"$WORK/zantro1.times"
  # The same build without the build's threads: every piece of work on the calling thread.
  "$TIMED" "$WORK/t" "$PROGRAM/zantro" -projectpath="$WORK/large/zantro/large.zan" -d="$WORK/outt1" \
    -threads=1 >/dev/null 2>&1 || { echo "our build of the large project failed:"; cat "$WORK/outt1/build.log"; exit 1; }
  cat "$WORK/t" >>"$WORK/zantrot1.times"
  "$TIMED" "$WORK/t" javac -d "$WORK/jout" "$WORK"/large/java/*.java >/dev/null 2>&1 ||
    { echo "javac failed on the generated Java"; exit 1; }
  cat "$WORK/t" >>"$WORK/javac.times"
done
Z_WALL=$(awk '{print $1}' "$WORK/zantro.times" | median)
Z1_WALL=$(awk '{print $1}' "$WORK/zantro1.times" | median)
ZT1_WALL=$(awk '{print $1}' "$WORK/zantrot1.times" | median)
Z_MEM=$(awk '{print $2}' "$WORK/zantro.times" | median)
J_WALL=$(awk '{print $1}' "$WORK/javac.times" | median)
J_MEM=$(awk '{print $2}' "$WORK/javac.times" | median)
Z_OUT=$(java -Xverify:all -cp "$WORK/out:$PROGRAM/Zantro.jar" Main 2>&1 || true)
J_OUT=$(java -cp "$WORK/jout" Main 2>&1 || true)
SAME=$([ "$Z_OUT" = "$J_OUT" ] && echo "same output" || echo "OUTPUT DIFFERS")

echo "== 1. Full build of a generated project: $FILES files, $VB_LINES lines (Java: $JAVA_LINES lines), median of $REPS"
printf '   %-22s %10s %14s %14s\n' "" "wall s" "lines/s" "peak MB"
printf '   %-22s %10s %14.0f %14.1f\n' "zantro (command line)" "$Z_WALL" "$(python3 -c "print($VB_LINES / $Z_WALL)")" "$(python3 -c "print($Z_MEM / 1024)")"
printf '   %-22s %10s %14.0f %14.1f\n' "zantro -jobs=4" "$Z1_WALL" "$(python3 -c "print($VB_LINES / $Z1_WALL)")" "$(python3 -c "print($(awk '{print $2}' "$WORK/zantro1.times" | median) / 1024)")"
printf '   %-22s %10s %14.0f %14.1f\n' "zantro -threads=1" "$ZT1_WALL" "$(python3 -c "print($VB_LINES / $ZT1_WALL)")" "$(python3 -c "print($(awk '{print $2}' "$WORK/zantrot1.times" | median) / 1024)")"
printf '   %-22s %10s %14.0f %14.1f\n' "javac (cold)" "$J_WALL" "$(python3 -c "print($JAVA_LINES / $J_WALL)")" "$(python3 -c "print($J_MEM / 1024)")"
echo "   load average $LOAD_BEFORE before the runs, $(cut -d' ' -f1 /proc/loadavg) after, on $(nproc) processors"
SPEED=$(ratio "$J_WALL" "$Z_WALL")
MEMR=$(ratio "$Z_MEM" "$J_MEM")
echo "   speed: zantro is ${SPEED}x javac (goal >= 20x: $(verdict "$(quotient "$J_WALL" "$Z_WALL")" '>=' 20))"
echo "   memory: zantro peak is ${MEMR} of javac's (goal < 0.25: $(verdict "$(quotient "$Z_MEM" "$J_MEM")" '<' 0.25))"
echo "   the two programs print the $SAME"
if diff -r -q -x build.log "$WORK/out" "$WORK/out1" >/dev/null; then
  echo "   the class files of the build in one process and of the build in four are the same, byte for byte"
else
  echo "   THE BUILD IN FOUR PROCESSES WROTE OTHER CLASS FILES THAN THE BUILD IN ONE"
  echo MISSED >>"$WORK/verdicts"
fi
if diff -r -q -x build.log "$WORK/out" "$WORK/outt1" >/dev/null; then
  echo "   the class files of the build on the build's threads and of the build on one thread (-threads=1) are the same, byte for byte"
else
  echo "   THE BUILD ON ONE THREAD WROTE OTHER CLASS FILES THAN THE BUILD ON THE BUILD'S THREADS"
  echo MISSED >>"$WORK/verdicts"
fi

# ---- 2. run time of the generated code ----
rm -rf "$WORK/kout" "$WORK/kjout"
mkdir -p "$WORK/kjout"
"$PROGRAM/zantro" -projectpath="$WORK/kernels/zantro/kernels.zan" -d="$WORK/kout" >/dev/null 2>&1 ||
  { echo "our build of the kernels failed:"; cat "$WORK/kout/build.log"; exit 1; }
javac -d "$WORK/kjout" "$WORK/kernels/java/Main.java"
: >"$WORK/kernels.z"
: >"$WORK/kernels.j"
for ((r = 1; r <= REPS; r++)); do
  java -Xverify:all -cp "$WORK/kout:$PROGRAM/Zantro.jar" Main >>"$WORK/kernels.z"
  java -Xverify:all -cp "$WORK/kjout" Main >>"$WORK/kernels.j"
done
echo
echo "== 2. Run time of generated code against hand-written Java (ms per kernel, median of $((REPS * 3)) rounds)"
printf '   %-10s %10s %10s %8s\n' kernel zantro java ratio
Z_SUM=0
J_SUM=0
for k in loop float string array queens; do
  z=$(awk -v k="$k" '$1 == "time" && $2 == k {print $3}' "$WORK/kernels.z" | median)
  j=$(awk -v k="$k" '$1 == "time" && $2 == k {print $3}' "$WORK/kernels.j" | median)
  printf '   %-10s %10s %10s %8s\n' "$k" "$z" "$j" "$(ratio "$z" "$j")"
  Z_SUM=$(python3 -c "print($Z_SUM + $z)")
  J_SUM=$(python3 -c "print($J_SUM + $j)")
done
RUNR=$(ratio "$Z_SUM" "$J_SUM")
printf '   %-10s %10s %10s %8s\n' total "$Z_SUM" "$J_SUM" "$RUNR"
echo "   goal within 1.5x: $(verdict "$(quotient "$Z_SUM" "$J_SUM")" '<=' 1.5)"
VT=$(awk '$1 == "time" && $2 == "queens" {print $3}' "$WORK/kernels.z" | median)
VU=$(awk '$1 == "time" && $2 == "vqueens" {print $3}' "$WORK/kernels.z" | median)
VR=$(ratio "$VU" "$VT")
echo "   Variant code: the N-queens search untyped (implicit Variants) ${VU} ms, typed (Long) ${VT} ms:"
echo "   untyped is ${VR}x typed (goal <= 3x: $(verdict "$(quotient "$VU" "$VT")" '<=' 3))"
# Doubles are printed as the dialect's number text ("65381258828.3838"), not as Java's, so the float result
# is compared as a number.
if diff <(grep -v '^time\|^float' "$WORK/kernels.z") <(grep -v '^time\|^float' "$WORK/kernels.j") >/dev/null &&
  python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); sys.exit(abs(a - b) > 1e-6 * abs(b))" \
    "$(awk '$1 == "float" {print $2; exit}' "$WORK/kernels.z")" "$(awk '$1 == "float" {print $2; exit}' "$WORK/kernels.j")"; then
  echo "   the two programs compute the same results"
else
  echo "   RESULTS DIFFER:"
  diff <(grep -v '^time' "$WORK/kernels.z" | sort -u) <(grep -v '^time' "$WORK/kernels.j" | sort -u) | sed 's/^/     /'
fi

# ---- 3. incremental build through the caching ----
rm -rf "$WORK/iout"
"$BUILD/bench/zantro_bench" "$PROGRAM" "$WORK/large/zantro/large.zan" "$WORK/iout" Mod005 "$REPS" >"$WORK/incremental" ||
  { echo "the in-process build failed"; cat "$WORK/incremental"; exit 1; }
FIRST=$(awk '$1 == "first" {print $2}' "$WORK/incremental")
FULL=$(awk '$1 == "full" {print $2}' "$WORK/incremental" | median)
INC=$(awk '$1 == "incremental" {print $2}' "$WORK/incremental" | median)
INCR=$(python3 -c "import sys; print('%.3f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$INC" "$FULL")
INC_OUT=$(java -Xverify:all -cp "$WORK/iout:$PROGRAM/Zantro.jar" Main 2>&1 || true)
echo
echo "== 3. One process, through the compiler's caching: change one file ($REPS times), rebuild (ms, median)"
printf '   %-34s %10s\n' "first build in the process" "$FIRST" "full build (again)" "$FULL" "rebuild after one changed file" "$INC"
RES_FIRST=$(awk '$1 == "resident" {print $2}' "$WORK/incremental" | head -1)
RES_LAST=$(awk '$1 == "resident" {print $2}' "$WORK/incremental" | tail -1)
echo "   resident memory: ${RES_FIRST} MB after the first build, ${RES_LAST} MB after $((2 * REPS)) more"
echo "   incremental is ${INCR} of the full build (goal < 0.10: $(verdict "$(quotient "$INC" "$FULL")" '<' 0.10))"
if [ "$INC_OUT" = "$J_OUT" ]; then
  echo "   the output of the last incremental build verifies and runs as the full build's"
else
  echo "   OUTPUT OF THE INCREMENTAL BUILD IS WRONG: $(echo "$INC_OUT" | head -3 | tr '\n' ' ')"
fi

# ---- 4. start-up of the program ----
# A build of a one-module project is mostly the program's start-up: reading the framework and class
# library jars, the settings, the project. Measured as users start it (the build's heap on huge pages
# beyond its first 8 MB, which a one-module build does not reach) and with tunables of the user's own
# (small pages throughout), to show what the huge-page heap costs or saves.
python3 "$ROOT/bench/generate.py" tiny "$WORK/tiny"
: >"$WORK/tiny.times"
: >"$WORK/tiny-norestart.times"
: >"$WORK/floor-process.times"
: >"$WORK/floor-program.times"
for ((r = 1; r <= REPS; r++)); do
  rm -rf "$WORK/tout"
  "$TIMED" "$WORK/t" "$PROGRAM/zantro" -projectpath="$WORK/tiny/tiny.zan" -d="$WORK/tout" >/dev/null 2>&1 ||
    { echo "our build of the tiny project failed:"; cat "$WORK/tout/build.log"; exit 1; }
  cat "$WORK/t" >>"$WORK/tiny.times"
  rm -rf "$WORK/tout"
  GLIBC_TUNABLES=glibc.malloc.hugetlb=0 "$TIMED" "$WORK/t" "$PROGRAM/zantro" \
    -projectpath="$WORK/tiny/tiny.zan" -d="$WORK/tout" >/dev/null 2>&1 || true
  cat "$WORK/t" >>"$WORK/tiny-norestart.times"
  # The floor under that figure on this machine, measured the same way: a process that does nothing, and
  # the program started and ended without a build (its libraries loaded, its statics made).
  "$TIMED" "$WORK/t" /bin/true && cat "$WORK/t" >>"$WORK/floor-process.times"
  "$TIMED" "$WORK/t" "$PROGRAM/zantro" -version >/dev/null && cat "$WORK/t" >>"$WORK/floor-program.times"
done
T_WALL=$(awk '{print $1 * 1000}' "$WORK/tiny.times" | median)
T_MEM=$(awk '{print $2 / 1024}' "$WORK/tiny.times" | median)
T_NR=$(awk '{print $1 * 1000}' "$WORK/tiny-norestart.times" | median)
F_PROCESS=$(awk '{print $1 * 1000}' "$WORK/floor-process.times" | median)
F_PROGRAM=$(awk '{print $1 * 1000}' "$WORK/floor-program.times" | median)
echo
echo "== 4. Start-up: command-line build of a one-module project (median of $REPS)"
echo "   ${T_WALL} ms, peak ${T_MEM} MB; with small pages (user tunables) ${T_NR} ms"
echo "   goal at most 5 ms: $(verdict "$T_WALL" '<=' 5)"
echo "   floor on this machine: a process doing nothing ${F_PROCESS} ms, the program without a build ${F_PROGRAM} ms"

# ---- 5. the IDE's figures, from the other scripts of bench/ ----
# Every script measures the program built here, not a build/ of the working tree (which a fresh clone
# does not have, and which could be another version of the program).
export ZANTRO_BENCH_BUILD_DIR="$BUILD" ZANTRO_BUILD_DIR="$BUILD" ZANTRO_PROGRAM_DIR="$PROGRAM"
echo
echo "== 5. IDE figures (the other bench/*.sh)"
FOUND=0
for script in "$ROOT"/bench/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  FOUND=1
  echo "   -- $(basename "$script")"
  rc=0
  bash "$script" >"$WORK/ide.out" 2>"$WORK/ide.err" || rc=$?
  if [ "$rc" != 0 ]; then
    echo "      FAILED (exit status $rc):"
    tail -5 "$WORK/ide.err" | sed 's/^/      /'
    echo MISSED >>"$WORK/verdicts"
  fi
  while IFS= read -r line; do
    case "$line" in
      *"goal"*"met)"*) echo met >>"$WORK/verdicts" ;;
      *"goal"*"MISSED)"*) echo MISSED >>"$WORK/verdicts" ;;
    esac
    case "$line" in
      *"goal"*) echo "      $line" ;;
      *) echo "      $line  (no goal given)" ;;
    esac
  done <"$WORK/ide.out"
done
[ "$FOUND" = 1 ] || echo "   (no IDE bench scripts yet)"

echo
echo "== Summary: $(grep -c '^met$' "$WORK/verdicts" || true) goals met, $(grep -c '^MISSED$' "$WORK/verdicts" || true) missed"
