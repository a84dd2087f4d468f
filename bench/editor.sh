#!/usr/bin/env bash
# Completion latency of the code view: time from typing "x." to the member list ready in a 5,000-line module,
# beside the build of that module (goal: under 50 ms). Builds in build-bench/ (RelWithDebInfo).
#
#   bench/editor.sh [repetitions]        (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${ZANTRO_BENCH_BUILD_DIR:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_BENCH=ON >/dev/null
cmake --build "$BUILD" --target zantro zantro_editor_bench >"$BUILD/bench-build.log" 2>&1 || {
  tail -20 "$BUILD/bench-build.log"
  exit 2
}
ZANTRO_PROGRAM_DIR="$BUILD/program" QT_QPA_PLATFORM=offscreen "$BUILD/bench/zantro_editor_bench" "${1:-7}"
