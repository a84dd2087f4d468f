#!/usr/bin/env bash
# Compiles every C++ source of the tree with clang as well, without optimisation or debug information (a
# fraction of the real build's cost), and links the fuzz targets, which build only with clang: g++ and
# clang each accept code the other refuses, and a source only g++ takes would leave the fuzz targets
# unbuilt. Skipped, and said so, where clang++ is not installed.
#
#   scripts/clang-check.sh [build folder]      (the clang tree is <build folder>/clang)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${ZANTRO_BUILD_DIR:-build}}/clang
if ! command -v clang++ >/dev/null; then
  echo "clang check skipped: clang++ is not installed"
  exit 0
fi
mkdir -p "$BUILD"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Check -DCMAKE_CXX_FLAGS_CHECK=-O0 \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZANTRO_FUZZ=ON -DZANTRO_BENCH=ON \
  >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
# Object files only (no jar, no program folder), then the fuzz targets with their links.
mapfile -t objects < <(ninja -C "$BUILD" -t targets all | sed -n 's/^\([^:]*\.o\): .*/\1/p')
fuzz=(fuzz_source_reader fuzz_class_reader fuzz_project_file fuzz_source_file fuzz_zip fuzz_shmem_ring
      fuzz_compile fuzz_vb6_import fuzz_jdwp)
if ! ninja -C "$BUILD" -k 0 "${objects[@]}" "${fuzz[@]}" >"$BUILD/build.log" 2>&1; then
  grep -B2 -A6 'error:' "$BUILD/build.log" | head -80
  echo "clang check failed: clang refuses a source g++ took (full log: $BUILD/build.log)" >&2
  exit 1
fi
echo "clang check: ${#objects[@]} objects and ${#fuzz[@]} fuzz targets built with $(clang++ --version | head -1)"
