"""Reads workbooks back and compares their text cells with what the writer must give.

    check_text.py EXPECTED.txt --openpyxl A.xlsx B.xlsx ... --csv A.csv B.csv ...

EXPECTED.txt holds one line per table row, "<row>\t<code points in hex>", and line "0\t..." for
the document title. Every sheet of each workbook (read with openpyxl) must hold column A = row
number and column B = exactly that text, every row present, and the title as given. Each CSV file
(a workbook's first sheet as LibreOffice converts it) must hold every row with its number and
exactly its text; in a row that holds control characters, the printable characters in order
(LibreOffice may show control characters its own way).
Prints "ok" or one line per problem.
"""
import csv
import re
import sys

import openpyxl


def printable(text):
    # Control characters as the workbook escapes them or as characters: either way left out.
    text = re.sub(r"_x00[0-9A-F]{2}_", "", text)
    return "".join(c for c in text if ord(c) >= 0x20 and not 0x7F <= ord(c) <= 0x9F)


def has_control(text):
    return any(ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F for c in text)


def main():
    args = sys.argv[1:]
    expected = {}
    with open(args[0], encoding="ascii") as f:
        for line in f:
            row, hexes = line.rstrip("\n").split("\t")
            expected[int(row)] = "".join(chr(int(h, 16)) for h in hexes.split())
    title = expected.pop(0, None)
    mode, problems = None, []
    for arg in args[1:]:
        if arg in ("--openpyxl", "--csv"):
            mode = arg
            continue
        if mode == "--openpyxl":
            try:
                wb = openpyxl.load_workbook(arg)
            except Exception as e:  # the reader refused the file
                problems.append(f"{arg}: not read: {e}")
                continue
            if title is not None and wb.properties.title != title:
                problems.append(f"{arg}: the title differs")
            for ws in wb.worksheets:
                seen = 0
                for values in ws.iter_rows(min_row=2, values_only=True):
                    seen += 1
                    row, text = int(values[0]), values[1] or ""
                    if text != expected.get(row):
                        want = expected.get(row, "")
                        at = next(i for i, (a, b) in enumerate(zip(text + "\0", want + "\0"))
                                  if a != b)
                        problems.append(f"{arg} {ws.title} row {row}: differs at {at}: "
                                        f"{text[at:at + 4]!r} for {want[at:at + 4]!r}")
                if seen != len(expected):
                    problems.append(f"{arg} {ws.title}: {seen} rows of {len(expected)}")
        else:
            with open(arg, encoding="utf-8", newline="") as f:
                rows = list(csv.reader(f))[1:]
            numbers = [int(r[0]) for r in rows if r and r[0].isdigit()]
            if numbers != sorted(expected):
                problems.append(f"{arg}: rows {numbers[:5]}... of {len(expected)}")
            for r in rows:
                if not r or not r[0].isdigit():
                    continue
                want = expected[int(r[0])]
                same = printable(r[1]) == printable(want) if has_control(want) else r[1] == want
                if not same:
                    problems.append(f"{arg} row {r[0]}: the text differs")
    print("\n".join(problems[:20]) if problems else "ok")


main()
