#!/usr/bin/env bash
# Builds the editor control's and the code view's tests with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own folder and runs them offscreen: typing races (a timer acting on a
# completion list or call tip the next key closed) show there as the reports they are, not as a crash now
# and then. Prints each test executable's summary; exits 1 when a test failed or a sanitizer reported.
#
#   scripts/sanitize-editor.sh [gtest filter for the code view's tests]   (default: the walkthroughs)
#
# The folder is <build folder>/sanitize (default build/sanitize). The editing component and Qt are not
# instrumented: a use of freed memory inside them still shows as the crash it is.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
FILTER=${1:-CodeViewWalkthrough.*}
BUILD=${ZANTRO_BUILD_DIR:-build}/sanitize
if ! command -v clang++ >/dev/null; then
  echo "sanitizer check skipped: clang++ is not installed"
  exit 0
fi
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
LINK="-fsanitize=address,undefined"
mkdir -p "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS="-O1 -g1 $SAN" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXE_LINKER_FLAGS="$LINK" \
  -DCMAKE_SHARED_LINKER_FLAGS="$LINK" -DCMAKE_MODULE_LINKER_FLAGS="$LINK" -DZANTRO_PROFILE= \
  >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
# The tests start the IDE's window, which wants the program folder's framework, templates and icon.
targets=(zantro_editorcontrol_tests zantro_editor_tests zantro_framework launcher_console launcher_windowed
         launcher_default_icon)
if ! ninja -C "$BUILD" -j "${JOBS:-3}" "${targets[@]}" >"$BUILD/build.log" 2>&1; then
  grep -B2 -A6 'error' "$BUILD/build.log" | head -60
  echo "sanitizer build failed (full log: $BUILD/build.log)" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
# Qt keeps allocations for the process's life on purpose; leaks are not what this check is for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1
status=0
run() {
  local log="$BUILD/$(basename "$1").log"
  "$@" >"$log" 2>&1
  local rc=$?
  grep -E '^\[  (PASSED|FAILED|SKIPPED) ' "$log"
  if [ $rc -ne 0 ] || grep -q -E 'runtime error|Sanitizer' "$log"; then
    grep -E -A20 'runtime error|ERROR: AddressSanitizer' "$log" | head -40
    echo "$(basename "$1"): failed (log: $log)"
    status=1
  fi
}
run "$BUILD/editorcontrol/zantro_editorcontrol_tests"
run "$BUILD/editor/zantro_editor_tests" --gtest_filter="$FILTER"
exit $status
