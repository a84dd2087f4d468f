#!/usr/bin/env bash
# The main job: set up and build (scripts/setup.sh), then build the example project from the command
# line and run it on the JVM.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${ZANTRO_BUILD_DIR:-build}
"$BUILD_DIR/program/zantro" --version
