#!/usr/bin/env bash
# Errors a program handles itself under Start (F5) in the IDE's debugger in a real main window, against the
# same program built from the command line and run by java: a function that catches a failing CLng with
# its own On Error handler, called 20,000 times; the program times its own loop. Prints both times and
# what one handled error costs under Start beyond its cost outside (goal: at most 0.3 ms). Builds the
# bench driver in build-bench/ (RelWithDebInfo).
#
#   bench/handled_errors.sh [java] [errors]        (the java on the PATH; 20000 errors by default)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JAVA=${1:-$(command -v java)}
. "$ROOT/bench/lib/build_target.sh"
build_bench_target zantro_handled_errors_bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
QT_QPA_PLATFORM=offscreen ZANTRO_PROGRAM_DIR="$BUILD/program" "$BUILD/bench/zantro_handled_errors_bench" "$JAVA" "$WORK" ${2:-}
