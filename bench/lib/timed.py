#!/usr/bin/env python3
"""Runs a command and writes "<wall seconds> <peak resident KB>" to a file, as `time -f "%e %M" -o` does,
but with the wall time to the tenth of a millisecond: GNU time cuts it to whole hundredths, a tenth of a
build of the large bench project. The peak still comes from GNU time, which starts the command from its own
small process (a child started from here would carry this interpreter's pages in its peak until it execs).
The command's output goes where this script's goes, and its exit status is this script's.

    timed.py OUTFILE command [arguments...]
"""
import os
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out, command = sys.argv[1], sys.argv[2:]
    fd, peak_file = tempfile.mkstemp(prefix="timed-")
    os.close(fd)
    try:
        start = time.perf_counter()
        code = subprocess.call([GNU_TIME, "-f", "%M", "-o", peak_file, "--"] + command)
        wall = time.perf_counter() - start
        with open(peak_file) as f:
            # GNU time puts "Command exited with non-zero status N" before the figure.
            peak = f.read().split()[-1]
    finally:
        os.unlink(peak_file)
    with open(out, "w") as f:
        f.write("%.4f %s\n" % (wall, peak))
    return code


if __name__ == "__main__":
    sys.exit(main())
