# Sourced by bench scripts (it sits apart from bench/*.sh, which bench/run.sh runs one by one): builds
# one bench driver target in the bench build folder (RelWithDebInfo, as users get it) and sets BUILD to that
# folder; on a failed build shows the log's end and exits with 2.
#
#   build_bench_target <target>
build_bench_target() {
  BUILD=${ZANTRO_BENCH_BUILD_DIR:-$(pwd)/build-bench}
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_BENCH=ON >/dev/null
  cmake --build "$BUILD" --target "$1" >"$BUILD/$1-build.log" 2>&1 || {
    tail -20 "$BUILD/$1-build.log"
    exit 2
  }
}
