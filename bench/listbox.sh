#!/usr/bin/env bash
# List-box figures (repaint with few and many items, gradient fill, sorting), printed by a small driver on
# the offscreen platform. Builds the driver in build-bench/ (RelWithDebInfo, as users get it).
#
#   bench/listbox.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${ZANTRO_BENCH_BUILD_DIR:-$(pwd)/build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_BENCH=ON >/dev/null
cmake --build "$BUILD" --target zantro_listbox_bench >"$BUILD/listbox-bench-build.log" 2>&1 || {
  tail -20 "$BUILD/listbox-bench-build.log"
  exit 2
}
QT_QPA_PLATFORM=offscreen "$BUILD/bench/zantro_listbox_bench"
