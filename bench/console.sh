#!/usr/bin/env bash
# The Console pane under a program that prints without pause, in the IDE's debugger in a real main window:
# lines per second into the pane, the longest wait of the window's event loop, the IDE's peak memory and
# its memory after each of two runs. Builds the bench driver in build-bench/ (RelWithDebInfo).
#
#   bench/console.sh [lines] [java]        (default 2,000,000 lines of about 80 bytes, the java on the PATH)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LINES=${1:-2000000}
JAVA=${2:-$(command -v java)}
. "$ROOT/bench/lib/build_target.sh"
build_bench_target zantro_console_bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
QT_QPA_PLATFORM=offscreen ZANTRO_PROGRAM_DIR="$BUILD/program" "$BUILD/bench/zantro_console_bench" "$JAVA" "$WORK" "$LINES"
