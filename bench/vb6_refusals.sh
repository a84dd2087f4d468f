#!/usr/bin/env bash
# The command-line build of a Visual Basic 6 project whose converted code the build refuses in many lines:
# the import builds the converted project to name each of them in its report, and a refusal where the
# project is declared (a `Declare`, which real projects hold by the dozen) costs a declaration of the
# whole project. The project is generated: 20 modules of about 500 lines, each with 10 `Private Declare
# Function … Lib "kernel32"` lines and three refused lines inside procedures (`Print #1`, which the report
# knows by its words, and `End` and `Err.Number`, which only the build names), 10,300 lines in all; and the
# same at a quarter of the size (5 modules). Median wall time of the build (it fails: exit status 1), the
# two interleaved run by run. The goal: the build grows about linearly with the project, refusals and
# all (the full project within 6x the quarter; a sweep that builds the project again for each Declare
# grows with the square: 16x). Given another program folder (the previous version), its figures are
# printed beside, interleaved with these; where its report names as many lines, this build is to be no
# slower than it.
# Uses the program of build/ (or ZANTRO_PROGRAM_DIR).
#
#   bench/vb6_refusals.sh [runs] [other program folder]     (default 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. "$ROOT/bench/lib/programs.sh"
program_and_other "$@"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zantro-vb6-refusals-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

python3 - "$PROGRAM/zantro" "${OTHER:+$OTHER/zantro}" "$WORK" "$RUNS" <<'PY'
import os, shutil, statistics, subprocess, sys, time

program, other, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])


def write_project(folder, modules, declares=10, procedures=25):
    os.makedirs(folder)
    names = ["Mod%d" % m for m in range(1, modules + 1)]
    with open(os.path.join(folder, "p.vbp"), "w", newline="") as f:
        f.write("Type=Exe\r\n")
        for name in names:
            f.write("Module=%s; %s.bas\r\n" % (name, name))
        f.write('Startup="Sub Main"\r\nName="P"\r\n')
    lines_in_all = 0
    for m, name in enumerate(names):
        lines = ['Attribute VB_Name = "%s"' % name, "Option Explicit"]
        for d in range(declares):
            lines.append('Private Declare Function Api%d Lib "kernel32" Alias "GetTickCount%d" (ByVal a As Long) As Long'
                         % (d, d))
        if m == 0:
            lines += ["Public Sub Main()", "   Debug.Print Work0_1(1)", "End Sub"]
        for p in range(procedures):
            lines += ["Public Function Work%d_%d(ByVal n As Long) As Long" % (m, p), "   Dim i As Long, s As Long"]
            lines += ["   For i = 1 To n", "      s = s + i * %d" % p, "      If s > 1000 Then s = s - 1000", "   Next"] * 4
            lines += {1: ['   Print #1, "x"'], 2: ["   End"], 3: ["   Debug.Print Err.Number"]}.get(p, [])
            lines += ["   Work%d_%d = s" % (m, p), "End Function"]
        with open(os.path.join(folder, name + ".bas"), "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
        lines_in_all += len(lines)
    return lines_in_all


def build(zantro, project, out):
    shutil.rmtree(out, ignore_errors=True)
    start = time.perf_counter()
    code = subprocess.call([zantro, "-projectpath=" + project, "-d=" + out],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if code != 1:
        sys.exit("%s: the build of %s ended with status %d, not 1 (refused lines)" % (zantro, project, code))
    with open(os.path.join(out, "build.log"), encoding="utf-8") as f:
        report = f.read()
    return wall, report.count("\r\n- ") + report.count(" => - ")


full_lines = write_project(os.path.join(work, "full"), 20)
write_project(os.path.join(work, "quarter"), 5)
programs = [("this build", program)] + ([("other", other)] if other else [])
times = {(who, size): [] for who, _ in programs for size in ("full", "quarter")}
named = {}
for _ in range(runs):
    for who, zantro in programs:
        for size in ("full", "quarter"):
            wall, count = build(zantro, os.path.join(work, size, "p.vbp"), os.path.join(work, "out"))
            times[(who, size)].append(wall)
            named[(who, size)] = count
median = {key: statistics.median(values) for key, values in times.items()}
full, quarter = median[("this build", "full")], median[("this build", "quarter")]
ratio = full / max(quarter, 1e-3)
print("VB6 project of 20 modules (%d lines, 200 Declares, 60 refused lines in procedures), command-line build "
      "and import report naming %d lines: %.3f s; a quarter of it: %.3f s; %.1fx (goal within 6x: %s)"
      % (full_lines, named[("this build", "full")], full, quarter, ratio, "met" if ratio <= 6 else "MISSED"))
if other:
    o_full, o_quarter = median[("other", "full")], median[("other", "quarter")]
    o_named = named[("other", "full")]
    # Only a program whose report names the same lines did the same work: a version without the sweep
    # names only the lines it knows by their words, and is no measure for this one.
    if o_named == named[("this build", "full")]:
        goal = "goal this build no slower: %s" % ("met" if full <= o_full * 1.05 else "MISSED")
    else:
        goal = "not the same report, no goal between the two"
    print("  the same built by %s: %.3f s, a quarter %.3f s, %.1fx, its report naming %d lines (%s)"
          % (os.path.dirname(other), o_full, o_quarter, o_full / max(o_quarter, 1e-3), o_named, goal))
PY
