#!/usr/bin/env bash
# Debug transport figures (medians): round trip of a small packet through the shared-memory transport
# against the test peer, of a 1 MiB packet (throughput), and of an IDSizes request over a real JVM's
# JDWP socket. Builds in build-bench/.
#
#   bench/transport.sh [repetitions]        (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${ZANTRO_BENCH_BUILD_DIR:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_BENCH=ON >/dev/null
cmake --build "$BUILD" --target zantro_transport_bench zantro_shmem_peer zantro_transport_fixtures \
  >"$BUILD/transport-bench-build.log" 2>&1 || {
  tail -20 "$BUILD/transport-bench-build.log"
  exit 2
}
"$BUILD/bench/zantro_transport_bench" "$BUILD/transport/zantro_shmem_peer" "$BUILD/transport/fixtures" "${1:-100}"
