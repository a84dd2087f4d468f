#!/usr/bin/env bash
# Builds of large inputs from the command line, one line of figures each (wall time, peak memory):
#   - one module of about 50 MB with LF line ends and the same with CR LF (loading must be linear: the LF
#     build within 2x of the CR LF one);
#   - one module with 70,000 procedures (more than one class file can hold: the build ends with that
#     compile error, and the figure is the time to find it);
#   - 30,000 tiny modules;
#   - one tiny module with 20,000 class-path entries (loading them must be linear: within 20x the
#     build with 2,000);
#   - one form with 4,000 controls (more code than one method holds: the controls' code is shared out
#     over several; reading the form must be linear in its controls);
#   - Visual Basic 6 projects: 5,000 distinct forms (import linear: within 10x the build of 1,000), one
#     form listed 10,000 times (converted once), one form with a control array of 8,000 buttons, and one
#     form with 5,000 buttons named apart, built from the command line and opened in the IDE (which
#     converts it the same way and shows the form in the designer: within 3x the command line's build).
# Memory goal: a build's peak stays under 10x the size of its sources plus the fixed base (the peak of a
# build of one tiny module).
# Uses the program of build/ (or ZANTRO_PROGRAM_DIR).
#
#   bench/big_inputs.sh [megabytes]     (default 50)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PROGRAM=${ZANTRO_PROGRAM_DIR:-$ROOT/build/program}
TIME=/usr/bin/time
# wall time to a tenth of a millisecond, peak memory from GNU time
TIMED="$ROOT/bench/lib/timed.py"
if [ ! -x "$PROGRAM/zantro" ] || [ ! -x "$TIME" ]; then
  echo "needs $PROGRAM/zantro (build first) and GNU time (/usr/bin/time)" >&2
  exit 2
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zantro-big-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
python3 "$ROOT/bench/big_inputs.py" "$WORK" "${1:-50}"

measure() {  # name project-folder [project file] -> "seconds peak-KB"; exit status 0 (built) or 1 (compile errors) count
  local status=0
  "$TIMED" "$WORK/t" "$PROGRAM/zantro" -projectpath="$WORK/$2/${3:-p.zan}" -d="$WORK/out-$2" >/dev/null 2>&1 ||
    status=$?
  [ "$status" -le 1 ] || { echo "$1: the build failed with status $status" >&2; exit 1; }
  tail -1 "$WORK/t"
}
size() { du -sb "$WORK/$1" | awk '{printf "%.1f MB", $1 / 1e6}'; }

read -r CRLF_S CRLF_KB < <(measure "CR LF module" crlf)
read -r LF_S LF_KB < <(measure "LF module" lf)
read -r SUBS_S SUBS_KB < <(measure "70,000 procedures" subs)
read -r MANY_S MANY_KB < <(measure "30,000 sources" many)
read -r ONE_S ONE_KB < <(measure "one source" one)
read -r PATHS_S PATHS_KB < <(measure "20,000 class-path entries" paths)
read -r PATHS2K_S PATHS2K_KB < <(measure "2,000 class-path entries" paths2k)
read -r FORM_S FORM_KB < <(measure "form with 4,000 controls" form)
read -r VBF_S VBF_KB < <(measure "5,000 VB6 forms" vb6forms p.vbp)
read -r VBF1K_S VBF1K_KB < <(measure "1,000 VB6 forms" vb6forms1k p.vbp)
read -r VBL_S VBL_KB < <(measure "VB6 form listed 10,000 times" vb6listed p.vbp)
read -r VBA_S VBA_KB < <(measure "VB6 control array of 8,000" vb6array p.vbp)
read -r VBB_S VBB_KB < <(measure "VB6 form of 5,000 buttons" vb6buttons p.vbp)
# The IDE ends once its window with the project has been painted (Qt's offscreen platform).
ZANTRO_IDE_EXIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$WORK/config" \
  "$TIMED" "$WORK/t" "$PROGRAM/zantro" "$WORK/vb6buttons/p.vbp" >/dev/null 2>&1 ||
  { echo "the IDE did not open the VB6 form of 5,000 buttons" >&2; exit 1; }
read -r VBIDE_S VBIDE_KB < <(tail -1 "$WORK/t")
printf '%-28s %-9s %8s s %8d MB peak\n' "module, CR LF line ends" "$(size crlf)" "$CRLF_S" $((CRLF_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "module, LF line ends" "$(size lf)" "$LF_S" $((LF_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "70,000 procedures" "$(size subs)" "$SUBS_S" $((SUBS_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "30,000 sources" "$(size many)" "$MANY_S" $((MANY_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "20,000 class-path entries" "" "$PATHS_S" $((PATHS_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "form with 4,000 controls" "$(size form)" "$FORM_S" $((FORM_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "VB6, 5,000 forms" "$(size vb6forms)" "$VBF_S" $((VBF_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "VB6, 1,000 forms" "$(size vb6forms1k)" "$VBF1K_S" $((VBF1K_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "VB6, 1 form listed 10,000x" "$(size vb6listed)" "$VBL_S" $((VBL_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "VB6, control array of 8,000" "$(size vb6array)" "$VBA_S" $((VBA_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "VB6, form of 5,000 buttons" "$(size vb6buttons)" "$VBB_S" $((VBB_KB / 1024))
printf '%-28s %-9s %8s s %8d MB peak\n' "  the same opened in the IDE" "" "$VBIDE_S" $((VBIDE_KB / 1024))
python3 -c "import sys; ide, cli = float(sys.argv[1]), max(float(sys.argv[2]), 0.01); print('VB6 form of 5,000 buttons: IDE open %.2f s, command-line build %.2f s (goal within 3x: %s)' % (ide, cli, 'met' if ide <= 3 * cli else 'MISSED'))" "$VBIDE_S" "$VBB_S"
python3 -c "import sys; t, base = float(sys.argv[1]), max(float(sys.argv[2]), 0.01); print('5,000 VB6 forms: %.2f s, 1,000: %.2f s (goal within 10x: %s)' % (t, base, 'met' if t <= 10 * base else 'MISSED'))" "$VBF_S" "$VBF1K_S"
python3 -c "import sys; r = float(sys.argv[1]) / float(sys.argv[2]); print('LF / CR LF time: %.2f (goal <= 2: %s)' % (r, 'met' if r <= 2 else 'MISSED'))" "$LF_S" "$CRLF_S"
# peak against 10x the sources' size plus the base, in MB
memory_goal() {
  python3 -c "import sys; peak, src, base = int(sys.argv[2]) / 1024, int(sys.argv[3]) / 1e6, int(sys.argv[4]) / 1024
limit = 10 * src + base
print('%s: peak %d MB for %.1f MB of sources (goal < 10x sources + base %d MB = %d MB: %s)' % (sys.argv[1], peak, src, base, limit, 'met' if peak < limit else 'MISSED'))" \
    "$1" "$2" "$(du -sb "$WORK/$3" | cut -f1)" "$ONE_KB"
}
python3 -c "import sys; t, base = float(sys.argv[1]), max(float(sys.argv[2]), 0.01); print('20,000 class-path entries: %.2f s, 2,000: %.2f s (goal within 20x: %s)' % (t, base, 'met' if t <= 20 * base else 'MISSED'))" "$PATHS_S" "$PATHS2K_S"
memory_goal "memory, LF module" "$LF_KB" lf
memory_goal "memory, 30,000 sources" "$MANY_KB" many
