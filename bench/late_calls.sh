#!/usr/bin/env bash
# Late-bound calls into Java's library through the runtime framework, on the JVM against Zantro.jar: the
# overload chosen for the arguments' types (append, format, add at an index, remove), a call without
# arguments and one whose method raises an error; microseconds per call. Builds the framework jar in
# build-bench/ (or uses ZANTRO_PROGRAM_DIR's).
#
#   bench/late_calls.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. "$ROOT/bench/lib/programs.sh"
framework_jar
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
javac --release 8 -nowarn -Xlint:-options -cp "$JAR" -d "$WORK" "$ROOT/bench/fixture/LateCalls.java"
java -cp "$JAR:$WORK" LateCalls
