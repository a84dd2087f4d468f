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

train() {
  cmake -S "$ROOT" -B "$TRAIN" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_PROFILE=generate \
    -DZANTRO_PROFILE_DIR="$PROFILE" "$@" >/dev/null &&
    cmake --build "$TRAIN" --target zantro --parallel "$(nproc)" &&
    # The counts go into the profile as the builds end; their output is of no interest here.
    ZANTRO_HASH_WORK="$TRAIN/work" python3 "$ROOT/scripts/output_hashes.py" "$TRAIN/program/zantro" >/dev/null
}

if [ ! -f "$PROFILE/.complete" ]; then
  echo "Making the profile of the command-line build (once for $BUILD)"
  rm -rf "$PROFILE"
  mkdir -p "$PROFILE"
  if train "$@"; then
    touch "$PROFILE/.complete"
  else
    # The program is the same without the profile, only slower: build it all the same, and say so.
    echo "The profile could not be made (see above): the program is built without it." >&2
    rm -rf "$PROFILE"
  fi
  rm -rf "$TRAIN/work"
fi
if [ -f "$PROFILE/.complete" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_PROFILE=use \
    -DZANTRO_PROFILE_DIR="$PROFILE" "$@" >/dev/null
else
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_PROFILE= "$@" >/dev/null
fi
