#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/
# and runs each for the given number of seconds (default 60) from a seed corpus made of the repository's
# test programs and fixtures. Prints, per target, the runs made and the crashes found; exits 1 when any
# target crashed, leaked, hung or broke a sanitizer rule (the inputs are kept in build-fuzz/fuzz/crashes),
# and 2 when a target could not be built (the others still run): an unbuilt target is code left unfuzzed.
#
#   fuzz/run.sh [seconds] [target ...]     e.g. fuzz/run.sh 300 fuzz_class_reader
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-60}
shift || true
BUILD=${ZANTRO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
ALL_TARGETS=(fuzz_source_reader fuzz_class_reader fuzz_project_file fuzz_source_file fuzz_zip fuzz_shmem_ring fuzz_compile fuzz_vb6_import fuzz_jdwp)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL_TARGETS[@]}")

if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed for the fuzz targets (apt-get install clang)" >&2
  exit 2
fi

SAN="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DZANTRO_FUZZ=ON >"$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log"; exit 2; }

built=()
unbuilt=()
for t in "${TARGETS[@]}"; do
  if cmake --build "$BUILD" --target "$t" >"$BUILD/$t.build.log" 2>&1; then
    built+=("$t")
  else
    unbuilt+=("$t")
    echo "$t: not built (see $BUILD/$t.build.log)"
    grep -m3 'error:' "$BUILD/$t.build.log" | sed 's/^/    /'
  fi
done

bash "$ROOT/fuzz/seeds.sh" "$ROOT" "$BUILD/fuzz/corpus"

ASAN_BASE=${ASAN_OPTIONS:-abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD/fuzz/crashes"
failed=0
printf '%-22s %10s %8s %8s\n' target runs crashes seconds
for t in "${built[@]}"; do
  corpus="$BUILD/fuzz/corpus/$t"
  work="$BUILD/fuzz/work/$t"
  mkdir -p "$corpus" "$work"
  log="$BUILD/fuzz/$t.log"
  before=$(ls "$BUILD/fuzz/crashes" | wc -l)
  # The class model keeps its classes, methods and compilation contexts in reference cycles, so every
  # whole compile leaves its predecessor's objects behind: leak checking would stop fuzz_compile at its
  # first input. The Visual Basic 6 import runs the declaration pass for every file it makes, with the
  # same cycles. It stays on for every other target.
  leaks=1
  [ "$t" = fuzz_compile ] && leaks=0
  [ "$t" = fuzz_vb6_import ] && leaks=0
  # -fork keeps going after a crash so that one run finds more than the first fault.
  (cd "$work" && ASAN_OPTIONS="$ASAN_BASE:detect_leaks=$leaks" "$BUILD/fuzz/$t" -fork="${ZANTRO_FUZZ_JOBS:-2}" -ignore_crashes=1 -ignore_timeouts=1 -detect_leaks=$leaks \
      -ignore_ooms=1 -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$BUILD/fuzz/crashes/$t-" "$corpus" >"$log" 2>&1)
  after=$(ls "$BUILD/fuzz/crashes" | wc -l)
  crashes=$((after - before))
  runs=$(grep -o 'exec/s\|#[0-9]*' "$log" | grep '^#' | tail -1 | tr -d '#')
  printf '%-22s %10s %8s %8s\n' "$t" "${runs:-0}" "$crashes" "$SECONDS_EACH"
  if [ "$crashes" -gt 0 ]; then
    failed=1
    grep -h -m3 'ERROR: \|runtime error' "$log" | sed 's/^/    /'
  fi
done
if [ $failed -ne 0 ]; then
  echo "crash inputs: $BUILD/fuzz/crashes"
  exit 1
fi
if [ ${#unbuilt[@]} -gt 0 ]; then
  echo "not built: ${unbuilt[*]}" >&2
  exit 2
fi
echo "no crashes"
