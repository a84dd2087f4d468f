#!/usr/bin/env bash
# The main job: set up and build (scripts/setup.sh), then build the example project examples/hello from the
# command line and run it on the JVM with the verifier on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${ZANTRO_BUILD_DIR:-build}
PROGRAM_DIR="$BUILD_DIR/program"
OUT_DIR="$BUILD_DIR/example-hello"

"$PROGRAM_DIR/zantro" --version
rm -rf "$OUT_DIR"
# Messages of the build go to $OUT_DIR/build.log and to standard error; a failed build stops here.
"$PROGRAM_DIR/zantro" -projectpath="$PWD/examples/hello/hello.zan" -d="$PWD/$OUT_DIR"
java -Xverify:all -cp "$OUT_DIR:$PROGRAM_DIR/Zantro.jar" Module1
