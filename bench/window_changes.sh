#!/usr/bin/env bash
# A shown window changed from the program's own thread (main, once the window is shown) against the same
# changes made on the window's event thread (its Activate handler): a label's caption, a text box's text and
# font size, a label's colour and bold face, the window's width, then all of them in turn, as a program that
# shows its progress makes them. Prints the microseconds a change takes the thread that makes it, medians
# over the rounds, and their ratio (goal: at most 2, a change from the program's thread costs about what it
# costs on the event thread), and how long a read then waits for the window to have made them all. The
# windows go to an Xvfb server of the bench's own. The project is built with the zantro of each program
# folder given (default ZANTRO_PROGRAM_DIR, else the one built in build-bench/); several folders are run in
# turn in each round.
#
#   bench/window_changes.sh [rounds] [program folder ...]        (default 5 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
ROUNDS=${1:-5}
shift || true
command -v Xvfb >/dev/null || { echo "Xvfb is needed for the program's window" >&2; exit 2; }
PROGRAMS=("$@")
if [ ${#PROGRAMS[@]} = 0 ]; then
  if [ -n "${ZANTRO_PROGRAM_DIR:-}" ] && [ -x "$ZANTRO_PROGRAM_DIR/zantro" ]; then
    PROGRAMS=("$ZANTRO_PROGRAM_DIR")
  else
    . "$ROOT/bench/lib/build_target.sh"
    build_bench_target zantro
    build_bench_target zantro_framework
    PROGRAMS=("$BUILD/program")
  fi
fi
WORK=$(mktemp -d)
. "$ROOT/bench/lib/virtual_display.sh"
start_virtual_display "$WORK"

for i in "${!PROGRAMS[@]}"; do
  "${PROGRAMS[$i]}/zantro" -projectpath="$ROOT/bench/fixture/window_changes/changes.zan" -d="$WORK/out$i" \
    >"$WORK/build$i.txt" 2>&1 || { cat "$WORK/build$i.txt" >&2; exit 2; }
done
for round in $(seq "$ROUNDS"); do
  for i in "${!PROGRAMS[@]}"; do
    for mode in main event; do
      java -cp "$WORK/out$i:${PROGRAMS[$i]}/Zantro.jar" Module1 "$mode" | sed "s/^/$mode\t/" >>"$WORK/figures$i.txt"
    done
  done
done

for i in "${!PROGRAMS[@]}"; do
  [ ${#PROGRAMS[@]} = 1 ] || echo "${PROGRAMS[$i]}:"
  python3 - "$WORK/figures$i.txt" <<'EOF'
import statistics, sys
figures = {}
order = []
for line in open(sys.argv[1]):
    mode, rest = line.rstrip("\n").split("\t", 1)
    what, value = rest.rsplit(": ", 1)
    if what not in order:
        order.append(what)
    figures.setdefault((what, mode), []).append(float(value))
for what in order:
    main = statistics.median(figures[(what, "main")])
    event = statistics.median(figures[(what, "event")])
    if what.startswith("window caught up"):
        print(f"{what}: {main:.1f} after the program's thread, {event:.1f} after the event thread")
        continue
    ratio = main / event if event > 0 else float("inf")
    verdict = "met" if ratio <= 2 else "MISSED"
    print(f"{what}: {main:.1f} us a change from the program's thread, {event:.1f} us on the event thread, "
          f"ratio {ratio:.2f} (goal at most 2: {verdict})")
EOF
done
