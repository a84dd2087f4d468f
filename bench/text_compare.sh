#!/usr/bin/env bash
# The text compare of a built program and its late-bound toString, on the JVM: 1,000,000 StrComp(a, b,
# vbTextCompare) of short words in Cyrillic, in CJK, in Latin with accents and in plain ASCII, 1,000,000 `<`
# of words with accents in a module under Option Compare Text, and 300,000 late-bound o.toString() of a
# Java object held by an Object. Each figure is timed in the program with System.nanoTime: its first
# round (the JVM still compiling) and the best of the rounds after it; medians over the runs. Given another
# program folder (the version before), the same program is built by it and its figures are printed beside,
# run by run interleaved, with the quotient (goal: each warm figure within 1.5x of the other's).
# Uses the program of build/ (or ZANTRO_PROGRAM_DIR).
#
#   bench/text_compare.sh [runs] [other program folder]     (default 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. "$ROOT/bench/lib/programs.sh"
program_and_other "$@"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zantro-text-compare-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

python3 - "$PROGRAM" "$OTHER" "$WORK" "$RUNS" <<'PY'
import os, statistics, subprocess, sys

program, other, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
ROUNDS = 6

# Eight words of each kind; each round compares word i with word i + 3 (of eight), as a sort does.
WORDS = {
    "Cyrillic": ["привет", "Привет", "мир", "яблоко", "ёжик", "Москва", "звезда", "Жёлтый"],
    "CJK": ["中国", "日本語", "漢字", "東京", "北京", "中文", "大学", "学生"],
    "accented Latin": ["äpfel", "Bär", "école", "Ñandú", "straße", "Øre", "côte", "Zürich"],
    "ASCII": ["apple", "Banana", "cherry", "DATE", "elder", "Fig", "grape", "Honeydew"],
}
FIGURES = [("StrComp vbTextCompare, %s words" % kind, 1000000) for kind in WORDS] + [
    ("< under Option Compare Text, accented Latin words", 1000000),
    ("late-bound o.toString() of a Java object", 300000),
]


def words_code(name, words):
    lines = ["Public Function %s() As String()" % name, "   Dim w(7) As String"]
    lines += ['   w(%d) = "%s"' % (i, w) for i, w in enumerate(words)]
    lines += ["   %s = w" % name, "End Function"]
    return lines


def main_code():
    lines = ["Import java#lang#System", "Import java#lang#StringBuilder", ""]
    for i, kind in enumerate(WORDS):
        lines += words_code("words%d" % i, WORDS[kind])
    lines += [
        "Public Function textCompares(w() As String, ByVal n As Long) As Long",
        "   Dim i As Long, s As Long",
        "   For i = 1 To n",
        "      s = s + StrComp(w(i And 7), w((i + 3) And 7), vbTextCompare)",
        "   Next",
        "   textCompares = s",
        "End Function",
        "Public Function toStrings(o As Object, ByVal n As Long) As Long",
        "   Dim i As Long, s As Long",
        "   For i = 1 To n",
        "      s = s + Len(o.toString())",
        "   Next",
        "   toStrings = s",
        "End Function",
        "Private Sub figure(ByVal k As Integer, ByVal n As Long)",
        "   Dim r As Integer, t As Double, ms As Double, first As Double, best As Double, s As Long",
        "   Dim o As Object",
        "   Set o = New StringBuilder(\"a short text\")",
        "   For r = 1 To %d" % ROUNDS,
        "      t = System.nanoTime()",
        "      Select Case k",
        "      Case 0: s = textCompares(words0(), n)",
        "      Case 1: s = textCompares(words1(), n)",
        "      Case 2: s = textCompares(words2(), n)",
        "      Case 3: s = textCompares(words3(), n)",
        "      Case 4: s = TextOrder.lessThans(words2(), n)",
        "      Case 5: s = toStrings(o, n)",
        "      End Select",
        "      ms = (System.nanoTime() - t) / 1000000",
        "      If r = 1 Then",
        "         first = ms",
        "      ElseIf r = 2 Or ms < best Then",
        "         best = ms",
        "      End If",
        "   Next",
        '   System.out.println("figure " & k & " " & Str(first) & " " & Str(best) & " " & s)',
        "End Sub",
        "Public Sub main(ByJava args() as String)",
    ]
    lines += ["   figure %d, %d" % (k, n) for k, (_, n) in enumerate(FIGURES)]
    lines += ["End Sub"]
    return "\r\n".join(lines) + "\r\n"


TEXT_ORDER = "\r\n".join([
    "Option Compare Text",
    "Public Function lessThans(w() As String, ByVal n As Long) As Long",
    "   Dim i As Long, s As Long",
    "   For i = 1 To n",
    "      If w(i And 7) < w((i + 3) And 7) Then s = s + 1",
    "   Next",
    "   lessThans = s",
    "End Function",
]) + "\r\n"


def write_project(folder):
    os.makedirs(folder)
    sources = [("Main", main_code()), ("TextOrder", TEXT_ORDER)]
    with open(os.path.join(folder, "p.zan"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Project>\n  <Param Name="(Name)" Value="P"/>\n'
                '  <Param Name="Startup" Value="Console"/>\n')
        for name, _ in sources:
            f.write('  <File Name="%s.jsrc"/>\n' % name)
        f.write("</Project>\n")
    for name, text in sources:
        with open(os.path.join(folder, name + ".jsrc"), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<SourceFile><Source><![CDATA[' + text +
                    ']]></Source><Param Name="(Name)" Value="%s"/><Param Name="(SuperClass)" Value="java/lang/Object"/>'
                    '<Param Name="(NameSpace)" Value=""/><Param Name="(Type)" Value="Module"/>'
                    '<Param Name="(Access)" Value="Public"/></SourceFile>\n' % name)


def build(folder, who):
    out = os.path.join(work, who + "-out")
    zantro = os.path.join(folder, "zantro")
    result = subprocess.run([zantro, "-projectpath=" + os.path.join(work, "project", "p.zan"), "-d=" + out],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    if result.returncode != 0:
        log = os.path.join(out, "build.log")
        sys.exit("%s: the build failed\n%s%s" % (zantro, result.stdout, open(log).read() if os.path.exists(log) else ""))
    return out, os.path.join(folder, "Zantro.jar")


def run(out, jar):
    text = subprocess.run(["java", "-cp", out + os.pathsep + jar, "Main"], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, universal_newlines=True, check=True).stdout
    figures = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 5 and parts[0] == "figure":
            figures[int(parts[1])] = (float(parts[2]), float(parts[3]), parts[4])
    if len(figures) != len(FIGURES):
        sys.exit("the program printed:\n" + text)
    return figures


write_project(os.path.join(work, "project"))
programs = [("this build", program)] + ([("other", other)] if other else [])
built = {who: build(folder, who) for who, folder in programs}
seen = {who: [] for who, _ in programs}
for _ in range(runs):
    for who, _ in programs:
        seen[who].append(run(*built[who]))

print("Text compare and late-bound toString of a built program (%d runs, %d rounds each: the first and the best "
      "of the others, medians)" % (runs, ROUNDS))
for k, (title, n) in enumerate(FIGURES):
    def medians(who):
        return (statistics.median(r[k][0] for r in seen[who]), statistics.median(r[k][1] for r in seen[who]))
    first, warm = medians("this build")
    line = "  %s, %d calls: %.1f ms first, %.1f ms warm" % (title, n, first, warm)
    if other:
        o_first, o_warm = medians("other")
        quotient = warm / o_warm if o_warm > 0 else float("inf")
        line += "; %s: %.1f ms first, %.1f ms warm; %.2fx (goal within 1.5x: %s)" % (
            other, o_first, o_warm, quotient,
            "met" if quotient <= 1.5 else "MISSED")
    print(line)
PY
