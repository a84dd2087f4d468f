#!/usr/bin/env bash
# Debug.Print under Start (F5) in the IDE's debugger in a real main window: the time from the key to the
# end of a run whose program prints N lines with Debug.Print (each reaching the Debug pane), for several N,
# and the time per line of each, which stays the same as N grows (goals: 10,000 lines within 10 s; the time
# per line of the largest run at most 1.5x that of the smallest). Builds the bench driver in build-bench/
# (RelWithDebInfo).
#
#   bench/debug_print.sh [java] [counts]        (the java on the PATH; counts 5000,10000,20000 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JAVA=${1:-$(command -v java)}
. "$ROOT/bench/lib/build_target.sh"
build_bench_target zantro_debug_print_bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
QT_QPA_PLATFORM=offscreen ZANTRO_PROGRAM_DIR="$BUILD/program" "$BUILD/bench/zantro_debug_print_bench" "$JAVA" "$WORK" ${2:-}
