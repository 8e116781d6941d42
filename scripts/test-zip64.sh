#!/usr/bin/env bash
# Opt-in check of workbooks past 4 GiB (not part of scripts/test.sh or .ci/run: it writes a
# 530 MB file and takes about 12 minutes, most of them openpyxl opening the sheet): writes a sheet
# of 4.8 GB of XML with build/release/bench/xlsx/large_workbook and checks the archive with
# `unzip -t`, the CRC of every entry with Python's zipfile, and the first rows with openpyxl.
#
#   bash scripts/test-zip64.sh [FOLDER]     default: $TMPDIR or /tmp
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/orvane-zip64.XXXXXX")"
trap 'rm -rf "$work"' EXIT
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target large_workbook >/dev/null)
book="$work/large.xlsx"
/usr/bin/time -f 'written in %e s, peak %M KiB' "$root/build/release/bench/xlsx/large_workbook" "$book"
ls -l "$book"
unzip -tq "$book"
/usr/bin/python3 - "$book" <<'PY'
import sys, zipfile
import openpyxl
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    info = z.getinfo("xl/worksheets/sheet1.xml")
    assert info.file_size > 2**32, info.file_size
    bad = z.testzip()
    assert bad is None, bad
    print(f"zipfile: every CRC right; the sheet holds {info.file_size} bytes of XML")
ws = openpyxl.load_workbook(path, read_only=True)["Table"]
for r, row in enumerate(ws.iter_rows(min_row=1, max_row=3, max_col=200, values_only=True)):
    assert row == tuple(float(r * 1000 + c) for c in range(200)), row
print("openpyxl: the first rows read back")
PY
echo "zip64 check passed"
