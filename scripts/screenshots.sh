#!/usr/bin/env bash
# Pictures of the IDE's windows (main window with the hello project, new-and-open-project dialog,
# references dialog) taken under Xvfb with the real X platform, written to build/screenshots/.
#
#   bash scripts/screenshots.sh        (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${ZANTRO_BUILD_DIR:-build}
cmake --build "$BUILD" --target zantro_ide_gui_tests >/dev/null
xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb \
  "$BUILD/ide/window/zantro_ide_gui_tests" --gtest_filter='*savesPictures*:*referencesList*' >/dev/null
ls -1 "$BUILD/screenshots/"*.png
