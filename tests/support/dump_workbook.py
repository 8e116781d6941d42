#!/usr/bin/python3
"""Prints what an independent reader (openpyxl) finds in a workbook, one fact per line.

  dump_workbook.py FILE          sheets, frozen panes, column widths and every cell
  dump_workbook.py --xml FILE    the XML of the first worksheet, as stored in the file
  dump_workbook.py --parts FILE...  every part of each workbook except its creation-time
                                    properties, each under a line "== FILE PART"

Lines (fields separated by tabs; tabs, line ends and backslashes in texts escaped as \\t \\n \\\\):
  sheets  NAME...
  freeze  CELL            (or None)
  width   COLUMN  WIDTH   (for each column with a set width)
  cell    ROW  COLUMN  TYPE  VALUE  BOLD    (row and column from 1; TYPE n for a number with
                                             VALUE as Python's repr of the float, s for text)
"""
import sys
import zipfile

import openpyxl


def esc(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def dump(path):
    wb = openpyxl.load_workbook(path)
    print("sheets\t" + "\t".join(esc(n) for n in wb.sheetnames))
    ws = wb[wb.sheetnames[0]]
    print(f"freeze\t{ws.freeze_panes}")
    for letter, dim in sorted(ws.column_dimensions.items()):
        if dim.width:
            # openpyxl groups equal neighbouring columns under the first letter.
            for idx in range(dim.min or 0, (dim.max or 0) + 1):
                if idx:
                    print(f"width\t{openpyxl.utils.get_column_letter(idx)}\t{dim.width!r}")
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            bold = 1 if cell.font is not None and cell.font.b else 0
            if cell.data_type == "n":
                value = repr(float(cell.value))
            else:
                value = esc(str(cell.value))
            print(f"cell\t{cell.row}\t{cell.column}\t{cell.data_type}\t{value}\t{bold}")


def xml(path):
    with zipfile.ZipFile(path) as z:
        sys.stdout.write(z.read("xl/worksheets/sheet1.xml").decode("utf-8"))


def parts(paths):
    for path in paths:
        with zipfile.ZipFile(path) as z:
            for name in sorted(z.namelist()):
                if name == "docProps/core.xml":
                    continue
                sys.stdout.write(f"== {path} {name}\n")
                sys.stdout.write(z.read(name).decode("utf-8", "replace") + "\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--xml":
        xml(sys.argv[2])
    elif len(sys.argv) >= 3 and sys.argv[1] == "--parts":
        parts(sys.argv[2:])
    elif len(sys.argv) == 2:
        dump(sys.argv[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
