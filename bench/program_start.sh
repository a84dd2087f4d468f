#!/usr/bin/env bash
# Start (F5) of a two-form project in the IDE's debugger (a real main window with its code view, on Qt's
# offscreen platform) to the program's window shown on an X display, against its floor: the same class files
# started by the same java with the same JDWP agent options, attached by a bare client that only resumes the
# program. Prints the medians and their ratio (goal: at most 1.3). The program's windows go to an Xvfb server
# of the bench's own. Builds the bench driver in build-bench/ (RelWithDebInfo).
#
#   bench/program_start.sh [starts] [java]        (default 9 starts of each, the java on the PATH)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
STARTS=${1:-9}
JAVA=${2:-$(command -v java)}
command -v Xvfb >/dev/null || { echo "Xvfb is needed for the program's window" >&2; exit 2; }
. "$ROOT/bench/lib/build_target.sh"
build_bench_target zantro_program_start_bench
WORK=$(mktemp -d)
. "$ROOT/bench/lib/virtual_display.sh"
start_virtual_display "$WORK"
QT_QPA_PLATFORM=offscreen ZANTRO_PROGRAM_DIR="$BUILD/program" \
  "$BUILD/bench/zantro_program_start_bench" "$JAVA" "$WORK" "$STARTS"
