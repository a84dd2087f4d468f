#!/usr/bin/env bash
# Sets up and builds (scripts/setup.sh), compiles the tree and the fuzz targets with clang as well
# (scripts/clang-check.sh: a source only one of the two compilers takes fails here), then runs every test
# through CTest. A failed clang check still lets the tests run, and fails the command after them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${ZANTRO_BUILD_DIR:-build}
clang_status=0
bash scripts/clang-check.sh "$BUILD_DIR" || clang_status=1
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
exit $clang_status
