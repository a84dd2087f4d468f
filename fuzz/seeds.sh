#!/usr/bin/env bash
# Fills a seed corpus folder per fuzz target from the repository's test programs, examples and the small
# seed files of fuzz/seeds (class files and jars are made here with javac and jar).
#   fuzz/seeds.sh <repository> <corpus folder>
set -uo pipefail
ROOT=$1
OUT=$2
SEEDS=$ROOT/fuzz/seeds
mkdir -p "$OUT"/{fuzz_source_reader,fuzz_compile,fuzz_class_reader,fuzz_project_file,fuzz_source_file,fuzz_zip,fuzz_shmem_ring,fuzz_vb6_import,fuzz_jdwp}

# Visual Basic 6 projects: the sample's form with its side file, as one input (".vbp", "--frm--", form,
# "--frx--", side file).
python3 - "$ROOT/vb6import/tests/sample" "$OUT/fuzz_vb6_import/sample" <<'PY'
import sys
src, out = sys.argv[1], sys.argv[2]
vbp = b'Type=Exe\r\nForm=F.frm\r\nStartup="frmMain"\r\nName="Sample"\r\n'
frm = open(src + "/Main.frm", "rb").read().replace(b"Main.frx", b"F.frx").replace(b"MAIN.frx", b"F.frx")
frx = open(src + "/Main.frx", "rb").read()
open(out, "wb").write(vbp + b"\n--frm--\n" + frm + b"\n--frx--\n" + frx)
PY

# JDWP packets as a VM sends them (first byte: widths and decoder, see fuzz/jdwp_fuzz.cpp).
python3 - "$OUT/fuzz_jdwp" <<'PY'
import struct, sys
out = sys.argv[1]
def pkt(pid, flags, a, b, data): return struct.pack(">IIBBB", len(data) + 11, pid, flags, a, b) + data
loc = bytes([1]) + struct.pack(">QQQ", 10, 20, 3)
events = {
  "vmstart": bytes([2]) + struct.pack(">I", 1) + bytes([90]) + struct.pack(">IQ", 0, 1),
  "prepare": bytes([2]) + struct.pack(">I", 1) + bytes([8]) + struct.pack(">IQ", 3, 1) + bytes([1]) + struct.pack(">Q", 10) + struct.pack(">I", 7) + b"Lpkg/A;" + struct.pack(">I", 7),
  "breakstep": bytes([2]) + struct.pack(">I", 2) + bytes([2]) + struct.pack(">IQ", 4, 1) + loc + bytes([1]) + struct.pack(">IQ", 5, 1) + loc,
  "exception": bytes([2]) + struct.pack(">I", 1) + bytes([4]) + struct.pack(">IQ", 6, 1) + loc + b"L" + struct.pack(">Q", 9) + loc,
}
for name, data in events.items():
  open(f"{out}/stream-{name}", "wb").write(bytes([7]) + pkt(1, 0, 64, 100, data) + pkt(2, 0x80, 0, 0, b""))
  open(f"{out}/event-{name}", "wb").write(bytes([7 | 8]) + data)
values = struct.pack(">I", 3) + b"I" + struct.pack(">i", 41) + b"Z\x01" + b"J" + struct.pack(">q", -5)
for choice in range(2, 32):
  open(f"{out}/reply-{choice}", "wb").write(bytes([(choice << 3) | 7]) + values)
lines = struct.pack(">QQI", 0, 20, 2) + struct.pack(">QI", 0, 10) + struct.pack(">QI", 4, 11)
open(f"{out}/reply-lines", "wb").write(bytes([(10 << 3) | 7]) + lines)
PY

# Dialect source text: the test programs, the seed programs, and the text inside every source file.
sources=$(find "$ROOT/compiler/driver/tests/programs" "$SEEDS" -name '*.bas' 2>/dev/null)
for f in $sources; do
  for t in fuzz_source_reader fuzz_compile; do cp "$f" "$OUT/$t/$(basename "$f")"; done
done
for f in $(find "$ROOT/examples" "$SEEDS" -name '*.jsrc' 2>/dev/null); do
  name=$(basename "$(dirname "$f")")-$(basename "$f" .jsrc)
  cp "$f" "$OUT/fuzz_source_file/$name.jsrc"
  python3 - "$f" "$OUT/fuzz_source_reader/$name.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
m = re.search(r"<!\[CDATA\[(.*?)\]\]>", text, re.S)
open(sys.argv[2], "w").write(m.group(1) if m else "")
PY
  cp "$OUT/fuzz_source_reader/$name.txt" "$OUT/fuzz_compile/$name.txt"
done
for f in $(find "$ROOT/examples" "$SEEDS" -name '*.zan' 2>/dev/null); do
  cp "$f" "$OUT/fuzz_project_file/$(basename "$(dirname "$f")")-$(basename "$f")"
done

# Class files and jars.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if javac -g -d "$tmp/classes" "$SEEDS/Sample.java" >/dev/null 2>&1; then
  for c in $(find "$tmp/classes" -name '*.class'); do cp "$c" "$OUT/fuzz_class_reader/$(basename "$c")"; done
  (cd "$tmp/classes" && jar cf "$OUT/fuzz_zip/deflated.jar" . && zip -q -0 -r "$OUT/fuzz_zip/stored.zip" .)
fi
for jar in "$ROOT"/build*/program/Zantro.jar; do
  [ -f "$jar" ] || continue
  mkdir -p "$tmp/framework"
  (cd "$tmp/framework" && unzip -q -o "$jar" 'VB/*.class' 'VBA/*.class' 2>/dev/null)
  for c in $(find "$tmp/framework" -name '*.class' | head -40); do
    cp "$c" "$OUT/fuzz_class_reader/framework-$(basename "$c")"
  done
  break
done
printf 'PK\005\006\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000' >"$OUT/fuzz_zip/empty.zip"
# Shared-memory ring: a stream block holding the opening handshake and one small packet, and the same
# packet written across the ring's end.
python3 - "$OUT/fuzz_shmem_ring" <<'PY'
import struct, sys
def block(read, write, ring_bytes, at):
    ring = bytearray(5000)
    for i, b in enumerate(ring_bytes):
        ring[(at + i) % 5000] = b
    return bytes(225) + bytes(3) + struct.pack('<ii', read, write) + b'\0' + bytes(ring) + bytes(3)
packet = struct.pack('<IBBB', 1, 0x80, 0, 0) + struct.pack('<i', 5) + b'hello'
data = b'JDWP-Handshake' + packet
open(sys.argv[1] + '/simple.bin', 'wb').write(block(0, len(data), data, 0))
start = 4990
open(sys.argv[1] + '/wrapped.bin', 'wb').write(block(start, (start + len(data)) % 5000, data, start))
PY
exit 0
