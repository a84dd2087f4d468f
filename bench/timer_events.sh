#!/usr/bin/env bash
# A timer's events on the event thread, on the JVM against Zantro.jar: the microseconds a tick takes to reach
# its window's (empty) Timer handler, with no window being made and while another window's Load is still to
# come, as the framework checks on every tick whether the timer's window has loaded. Several program folders
# (each holding a Zantro.jar) are run in turn in each round; prints the medians over the rounds. Uses
# ZANTRO_PROGRAM_DIR's jar by default, else builds the framework jar in build-bench/.
#
#   bench/timer_events.sh [rounds] [program folder ...]        (default 5 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
ROUNDS=${1:-5}
shift || true
PROGRAMS=("$@")
if [ ${#PROGRAMS[@]} = 0 ]; then
  if [ -n "${ZANTRO_PROGRAM_DIR:-}" ] && [ -f "$ZANTRO_PROGRAM_DIR/Zantro.jar" ]; then
    PROGRAMS=("$ZANTRO_PROGRAM_DIR")
  else
    . "$ROOT/bench/lib/build_target.sh"
    build_bench_target zantro_framework
    PROGRAMS=("$BUILD/program")
  fi
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for i in "${!PROGRAMS[@]}"; do
  javac --release 8 -nowarn -Xlint:-options -cp "${PROGRAMS[$i]}/Zantro.jar" -d "$WORK/classes$i" \
    "$ROOT/bench/fixture/TimerEvents.java"
done
for round in $(seq "$ROUNDS"); do
  for i in "${!PROGRAMS[@]}"; do
    java -Djava.awt.headless=true -cp "${PROGRAMS[$i]}/Zantro.jar:$WORK/classes$i" TimerEvents >>"$WORK/figures$i.txt"
  done
done
for i in "${!PROGRAMS[@]}"; do
  [ ${#PROGRAMS[@]} = 1 ] || echo "${PROGRAMS[$i]}:"
  python3 - "$WORK/figures$i.txt" <<'PY'
import statistics, sys
figures = {}
for line in open(sys.argv[1]):
    what, value = line.rstrip("\n").rsplit(": ", 1)
    figures.setdefault(what, []).append(float(value))
for what, values in figures.items():
    print(f"{what}: {statistics.median(values):.3f} us")
PY
done
