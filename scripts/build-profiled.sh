#!/usr/bin/env bash
# Configures a build folder for a program optimised with a profile of itself at work, making the profile
# first when the folder has none:
#   1. the program is built instrumented in <build>/profile-train (its own build folder),
#   2. it builds every program of the compiler's corpus, the examples and the bench projects (debug and
#      release, class files, jar and executable): scripts/output_hashes.py does exactly that,
#   3. <build> is configured to compile with the counts it wrote into <build>/profile.
# The caller builds <build> afterwards. A profile once made is kept (delete <build>/profile to make a new
# one): making it again would change every object file and so rebuild everything each time.
#
#   scripts/build-profiled.sh <build folder> [more cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$1
shift
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
PROFILE="$BUILD/profile"
TRAIN="$BUILD/profile-train"

if [ ! -f "$PROFILE/.complete" ]; then
  echo "Making the profile of the command-line build (once for $BUILD)"
  rm -rf "$PROFILE"
  mkdir -p "$PROFILE"
  cmake -S "$ROOT" -B "$TRAIN" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_PROFILE=generate \
    -DZANTRO_PROFILE_DIR="$PROFILE" "$@" >/dev/null
  cmake --build "$TRAIN" --target zantro --parallel "$(nproc)"
  # The counts go into the profile as the builds end; their output is of no interest here, their exit only
  # as far as the script itself must have run.
  ZANTRO_HASH_WORK="$TRAIN/work" python3 "$ROOT/scripts/output_hashes.py" "$TRAIN/program/zantro" >/dev/null
  rm -rf "$TRAIN/work"
  touch "$PROFILE/.complete"
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_PROFILE=use \
  -DZANTRO_PROFILE_DIR="$PROFILE" "$@" >/dev/null
