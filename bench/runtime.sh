#!/usr/bin/env bash
# The runtime framework's work on long texts, on the JVM against Zantro.jar: Mid through a text one
# character at a time, Format with many case markers, with a pattern of many sections and with a date
# pattern of many named parts (c, ttttt), Like with a pattern of many stars, the number reading behind +
# on a long text and on short ones, the text compare (Option Compare Text) of ASCII and of accented words,
# each at two sizes ten times apart. Builds the framework jar in build-bench/ (or uses
# ZANTRO_PROGRAM_DIR's).
#
#   bench/runtime.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. "$ROOT/bench/lib/programs.sh"
framework_jar
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
javac --release 8 -nowarn -Xlint:-options -cp "$JAR" -d "$WORK" "$ROOT/bench/fixture/RuntimeTexts.java"
java -cp "$JAR:$WORK" RuntimeTexts
