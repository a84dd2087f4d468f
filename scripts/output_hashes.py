#!/usr/bin/env python3
"""Builds every program of the compiler's corpus (debug and release), the bench projects, the examples and a
project of many tiny sources with one zantro binary, and prints one line per build: its name, the exit code
and a digest of every file it wrote and of what it printed. Two binaries that print the same lines produce
the same class files and messages, so a change meant to keep the output can be checked with:

  scripts/output_hashes.py build/program/zantro > before.txt    (on the old build)
  scripts/output_hashes.py build/program/zantro > after.txt     (on the new one)
  cmp before.txt after.txt

ZANTRO_EXTRA adds options to every build (for example "-jobs=4" to compare a threaded build)."""
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import generate  # noqa: E402

SECTION = re.compile(r"^''\s*(module|class|interface)\s+(\w+)\s*$", re.I)


def corpus_sources(path):
    sources = [["Module", "Main", ""]]
    with open(path, encoding="utf-8", newline="") as f:
        for line in f.read().split("\n"):
            line = line.rstrip("\r \t")
            m = SECTION.match(line)
            if m:
                kind = {"m": "Module", "c": "Class", "i": "Interface"}[m.group(1)[0].lower()]
                sources.append([kind, m.group(2), ""])
                continue
            sources[-1][2] += line + "\r\n"
    if len(sources) > 1 and sources[0][2].strip("\r\n") == "":
        sources.pop(0)
    return sources


def write_project(folder, sources, debug):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "p.zan"), "w", newline="") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Project>\n  <Param Name="(Name)" Value="P"/>\n'
                '  <Param Name="Startup" Value="Console"/>\n')
        if debug:
            f.write('  <Param Name="Compile" Value="Debug"/>\n')
        for _, name, _ in sources:
            f.write('  <File Name="%s.jsrc"/>\n' % name)
        f.write("</Project>\n")
    for kind, name, text in sources:
        with open(os.path.join(folder, name + ".jsrc"), "w", encoding="utf-8", newline="") as f:
            f.write(generate.source_file(name, kind, text))
    return os.path.join(folder, "p.zan")


def digest_build(zantro, name, project, out):
    shutil.rmtree(out, ignore_errors=True)
    args = [zantro, "-projectpath=" + project, "-d=" + out] + os.environ.get("ZANTRO_EXTRA", "").split()
    run = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    h = hashlib.sha256(run.stdout)
    for base, dirs, files in sorted(os.walk(out)):
        dirs.sort()
        for file in sorted(files):
            path = os.path.join(base, file)
            h.update(os.path.relpath(path, out).encode())
            with open(path, "rb") as f:
                h.update(f.read())
    return "%s %d %s" % (name, run.returncode, h.hexdigest()[:24])


def main():
    zantro = os.path.abspath(sys.argv[1])
    work = os.environ.get("ZANTRO_HASH_WORK", "/tmp/zantro-output-hashes")
    shutil.rmtree(work, ignore_errors=True)
    jobs = []
    compiler = os.path.join(ROOT, "compiler")
    for part in sorted(os.listdir(compiler)):
        folder = os.path.join(compiler, part, "tests", "programs")
        if not os.path.isdir(folder):
            continue
        for base, _, files in sorted(os.walk(folder)):
            for file in sorted(files):
                if not file.endswith(".bas"):
                    continue
                sources = corpus_sources(os.path.join(base, file))
                for debug in (False, True):
                    name = "%s/%s%s" % (part, os.path.relpath(os.path.join(base, file), folder), "/debug" if debug else "")
                    folder_of = os.path.join(work, re.sub(r"\W", "_", name))
                    jobs.append((name, write_project(os.path.join(folder_of, "src"), sources, debug),
                                 os.path.join(folder_of, "out")))
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate.py"), "large", os.path.join(work, "large")],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate.py"), "kernels", os.path.join(work, "kernels")],
                   check=True, stdout=subprocess.DEVNULL)
    for base, _, files in sorted(os.walk(work)):
        if "/src" in base or base.endswith("/src"):
            continue
        for file in sorted(files):
            if file.endswith(".zan") and ("/large" in base or "/kernels" in base):
                jobs.append((os.path.relpath(os.path.join(base, file), work), os.path.join(base, file),
                             os.path.join(base, "out")))
    examples = os.path.join(ROOT, "examples")
    for base, _, files in sorted(os.walk(examples)):
        for file in sorted(files):
            if file.endswith(".zan"):
                jobs.append(("examples/" + os.path.relpath(os.path.join(base, file), examples),
                             os.path.join(base, file), os.path.join(work, "examples", file + ".out")))
    tiny = [["Module", "M%d" % i, "Public Function f%d(ByVal n As Long) As Long\r\n  f%d = n * %d + %d\r\nEnd Function\r\n"
             % (i, i, i, i % 7)] for i in range(300)]
    tiny.append(["Module", "Main", "Public Sub main(ByJava args() as String)\r\n  System.out.println(M7.f7(3))\r\nEnd Sub\r\n"])
    jobs.append(("tiny300", write_project(os.path.join(work, "tiny300"), tiny, False), os.path.join(work, "tiny300.out")))
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for line in pool.map(lambda j: digest_build(zantro, *j), jobs):
            print(line)


if __name__ == "__main__":
    main()
