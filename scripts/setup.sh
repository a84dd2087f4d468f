#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then configures and builds everything into build/.
# Safe to run again: packages already present are not fetched, and the build is incremental.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libpugixml-dev libzip-dev libssl-dev
  googletest libgtest-dev
  openjdk-17-jdk-headless
  zip unzip libxml2-utils time
  xvfb xauth openjdk-17-jre
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev qt6-qpa-plugins poppler-utils libxcb1-dev
  fonts-dejavu-core fonts-liberation2 imagemagick
  dbus dbus-daemon libglib2.0-bin binutils-mingw-w64-x86-64
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${ZANTRO_BUILD_DIR:-build}
# The program is optimised with a profile of its own command-line builds (made once, a few minutes):
# ZANTRO_PROFILE=0 builds without one.
if [ "${ZANTRO_PROFILE:-1}" = 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTRO_PROFILE= >/dev/null
else
  bash scripts/build-profiled.sh "$BUILD_DIR"
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
