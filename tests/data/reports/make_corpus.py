#!/usr/bin/env python3
"""Writes the report corpus of this folder: small valid reports and malformed ones, each with the
record or the error that the reader gives for it (listed in README.md and checked by
tests/report/CorpusTest.cpp). Run it again after changing a case; the files are committed.

Python 3 standard library only.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

HEADER = (
    "Date=12/03/2024\n"
    "Time=11:41:00\n"
    "Name of the experiment = Test 1\n"
    "Repeat No.=1\n"
    "BaseLine=10\n"
    "Absorb=20\n"
    "Pause=5\n"
    "Desorb=20\n"
    "Flush=10\n"
    "Wait=5\n"
    "Total Profile Time=70\n"
    "Acquired data point per second=2\n"
    "Total data point stored=140\n"
)
TABLE = (
    "Data Points\tS1\tS2\n"
    "1\t0.512\t0.498\t45.2\n"
    "2\t0.515\t\t45.3\n"
    "3\t0.517\n"
    "End of iteration.\n"
)
WORKED = HEADER + TABLE


def replace_line(text, number, new):
    lines = text.split("\n")
    lines[number - 1] = new
    return "\n".join(lines)


def insert_line(text, number, new):
    lines = text.split("\n")
    lines.insert(number - 1, new)
    return "\n".join(lines)


def utf32(text, big):
    fmt = ">I" if big else "<I"
    return b"".join(struct.pack(fmt, ord(c)) for c in text)


CASES = {
    # valid reports
    "worked-example.txt": WORKED.encode(),
    "worked-example-crlf.txt": WORKED.replace("\n", "\r\n").encode(),
    "no-table.txt": HEADER.encode(),
    "no-table-no-final-lf.txt": HEADER.rstrip("\n").encode(),
    "utf8-bom.txt": b"\xef\xbb\xbf" + WORKED.encode(),
    "utf16le-bom.txt": b"\xff\xfe" + WORKED.encode("utf-16-le"),
    "utf16be-bom.txt": b"\xfe\xff" + WORKED.encode("utf-16-be"),
    "utf32le-bom.txt": b"\xff\xfe\x00\x00" + utf32(WORKED, False),
    "utf32be-bom.txt": b"\x00\x00\xfe\xff" + utf32(WORKED, True),
    "utf16le-no-bom.txt": WORKED.encode("utf-16-le"),
    "utf16be-no-bom.txt": WORKED.encode("utf-16-be"),
    "non-ascii-name.txt": replace_line(WORKED, 3, "Name of the experiment=Café ☕ 10µl").encode(),
    "malformed-utf8.txt": replace_line(WORKED, 3, "Name of the experiment=A\x00B")
    .encode()
    .replace(b"A\x00B", b"A\xff\xc3B\xe2\x82"),
    "several-tables.txt": (WORKED + "Data Points\tS1\n9\t9.9\t99\nEnd of iteration.\n").encode(),
    "rows-after-end.txt": (WORKED + "4\t0.6\t0.6\t46\n").encode(),
    "tab-cr-caption.txt": (
        HEADER + "Data Points\tS1\tS2\t\r\n1\t0.512\t0.498\t45.2\r\nEnd of iteration.\r\n"
    ).encode(),
    "no-tabs-caption.txt": (HEADER + "Data Points\n7\t45.5\n8\nEnd of iteration.\n").encode(),
    "nul-inside.txt": WORKED.encode().replace(b"3\t0.517\n", b"3\t0.5\x0017\n"),
    "empty.txt": b"",
    "binary.bin": bytes([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D])
    + bytes(range(256)),
    "truncated-in-row.txt": WORKED.encode()[: WORKED.index("0.517") + 3],
    "truncated-in-character.txt": replace_line(HEADER, 3, "Name of the experiment=Caf\x00")
    .encode()
    .split(b"\x00")[0]
    + b"\xc3",
    "truncated-utf16.txt": (b"\xff\xfe" + WORKED.encode("utf-16-le"))[:-1],
    # malformed reports: each read fails
    "blank-line-in-table.txt": insert_line(WORKED, 16, "").encode(),
    "blank-crlf-line-in-table.txt": insert_line(WORKED, 16, "").replace("\n", "\r\n").encode(),
    "key-empty.txt": replace_line(WORKED, 3, "=5").encode(),
    "value-empty.txt": replace_line(WORKED, 3, "Name of the experiment=").encode(),
    "value-only-cr.txt": replace_line(WORKED, 1, "Date=\r").encode(),
    "unknown-key-empty-value.txt": insert_line(WORKED, 2, "Operator=  ").encode(),
    "baseline-out-of-range.txt": replace_line(WORKED, 5, "BaseLine=99999999999").encode(),
    "baseline-abc.txt": replace_line(WORKED, 5, "BaseLine=abc").encode(),
    "id-out-of-range.txt": replace_line(WORKED, 16, "2147483648\t0.5").encode(),
    "id-abc.txt": replace_line(WORKED, 17, "abc\t0.517").encode(),
    "reading-abc.txt": replace_line(WORKED, 15, "1\t0.512\tabc\t45.2").encode(),
    "reading-too-large.txt": replace_line(WORKED, 15, "1\t1e999\t0.498\t45.2").encode(),
    "humidity-abc.txt": replace_line(WORKED, 15, "1\t0.512\t0.498\t%").encode(),
    "lone-cr-field.txt": WORKED.replace("\n", "\r\n")
    .replace("2\t0.515\t\t45.3\r\n", "2\t0.515\t\r\n")
    .encode(),
    "utf16le-bom-reading-abc.txt": b"\xff\xfe"
    + replace_line(WORKED, 15, "1\t0.512\tabc\t45.2").encode("utf-16-le"),
}


def main():
    for name, data in CASES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(CASES)} files to {HERE}")


if __name__ == "__main__":
    main()
