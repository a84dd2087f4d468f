# Sourced by bench scripts whose program shows a window: starts Xvfb on a display number it picks itself,
# exports DISPLAY for it, and on exit stops it and removes the work folder.
#
#   start_virtual_display <work folder>
start_virtual_display() {
  VIRTUAL_DISPLAY_WORK=$1
  XVFB=
  trap '[ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$VIRTUAL_DISPLAY_WORK"' EXIT
  mkfifo "$VIRTUAL_DISPLAY_WORK/display"
  Xvfb -displayfd 9 -nolisten tcp -screen 0 1024x768x24 9>"$VIRTUAL_DISPLAY_WORK/display" 2>/dev/null &
  XVFB=$!
  local number
  read -r number <"$VIRTUAL_DISPLAY_WORK/display"
  export DISPLAY=":$number"
}
