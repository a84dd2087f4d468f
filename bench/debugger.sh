#!/usr/bin/env bash
# A Step Over round trip in the IDE's debugger (a real main window and code view, the dialect program built
# by our compiler) against a raw JDWP step on the same Java runtime, program and breakpoint; prints the
# medians and their ratio (goal: at most 1.3). Builds the bench driver in build-bench/ (RelWithDebInfo).
#
#   bench/debugger.sh [rounds] [java]        (default 40 rounds of two steps, the java on the PATH)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
ROUNDS=${1:-40}
JAVA=${2:-$(command -v java)}
. "$ROOT/bench/lib/build_target.sh"
build_bench_target zantro_debugger_bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
QT_QPA_PLATFORM=offscreen ZANTRO_PROGRAM_DIR="$BUILD/program" "$BUILD/bench/zantro_debugger_bench" "$JAVA" "$WORK" "$ROUNDS"
