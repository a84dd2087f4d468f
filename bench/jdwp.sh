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
. "$ROOT/bench/lib/build_target.sh"
build_bench_target zantro_jdwp_bench
CLASSES=$(mktemp -d)
trap 'rm -rf "$CLASSES"' EXIT
javac -g -d "$CLASSES" "$ROOT/bench/fixture/Loop.java"
"$BUILD/bench/zantro_jdwp_bench" "$JAVA" "$CLASSES" "$ROUNDS"
