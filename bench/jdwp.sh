#!/usr/bin/env bash
# The debugger client's round trip (a breakpoint stop and two steps over) against a raw JDWP socket client
# doing the same commands on the same JVM; prints both times and their ratio (goal: at most 2).
# Builds the bench driver in build-bench/ (RelWithDebInfo).
#
#   bench/jdwp.sh [round trips] [java]        (default 200, the java on the PATH)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
ROUNDS=${1:-200}
JAVA=${2:-$(command -v java)}
BUILD=${ZANTRO_BENCH_BUILD_DIR:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_BENCH=ON >/dev/null
cmake --build "$BUILD" --target zantro_jdwp_bench >"$BUILD/jdwp-bench-build.log" 2>&1 || {
  tail -20 "$BUILD/jdwp-bench-build.log"
  exit 2
}
CLASSES=$(mktemp -d)
trap 'rm -rf "$CLASSES"' EXIT
javac -g -d "$CLASSES" "$ROOT/bench/fixture/Loop.java"
"$BUILD/bench/zantro_jdwp_bench" "$JAVA" "$CLASSES" "$ROUNDS"
