#!/usr/bin/python3
"""Prints what an independent reader (openpyxl) finds in a workbook, one fact per line.

  dump_workbook.py FILE          sheets, frozen panes, column widths and every cell
  dump_workbook.py --xml FILE    the XML of the first worksheet, as stored in the file
  dump_workbook.py --parts FILE...  every part of each workbook except its creation-time
                                    properties, each under a line "== FILE PART"
  dump_workbook.py --facts FILE  for the writer tests: the archive as zipfile sees it (every
                                 entry's CRC checked), then every sheet (lines below)
  dump_workbook.py --json FILE   for the window tests: one JSON object with the sheet names, the
                                 rows of the first sheet (a date-time as ISO 8601 text), the
                                 document properties and how the first sheet prints

Lines (fields separated by tabs; tabs, line ends and backslashes in texts escaped as \\t \\n \\\\):
  sheets  NAME...
  freeze  CELL            (or None)
  width   COLUMN  WIDTH   (for each column with a set width)
  cell    ROW  COLUMN  TYPE  VALUE  BOLD    (row and column from 1; TYPE n for a number with
                                             VALUE as Python's repr of the float, s for text)
"""
import datetime
import json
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


def facts(path):
    """Lines: zip ok|BAD ENTRY; entry NAME; sheets NAME...; props TITLE SUBJECT DESCRIPTION; and
    per sheet freeze SHEET CELL, width SHEET COLUMN WIDTH, filter SHEET REF, page SHEET
    ORIENTATION FIT_TO_WIDTH PRINT_TITLE_ROWS FOOTER, cell SHEET ROW COLUMN TYPE VALUE BOLD."""
    with zipfile.ZipFile(path) as z:
        bad = z.testzip()
        print("zip\t" + ("ok" if bad is None else "BAD " + bad))
        for name in z.namelist():
            print("entry\t" + name)
    wb = openpyxl.load_workbook(path)
    print("sheets\t" + "\t".join(esc(n) for n in wb.sheetnames))
    p = wb.properties
    print(f"props\t{text(p.title)}\t{text(p.subject)}\t{text(p.description)}")
    for ws in wb.worksheets:
        name = esc(ws.title)
        print(f"freeze\t{name}\t{ws.freeze_panes}")
        for letter, dim in sorted(ws.column_dimensions.items()):
            if dim.customWidth:
                print(f"width\t{name}\t{letter}\t{dim.width!r}")
        print(f"filter\t{name}\t{ws.auto_filter.ref}")
        fit = ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None
        area = ws.print_area
        area = ",".join(area) if isinstance(area, list) else area
        print(f"page\t{name}\t{ws.page_setup.orientation}\t{fit}\t{ws.print_title_rows}\t"
              f"{ws.print_title_cols}\t{area}\t{text(ws.oddFooter.center.text)}")
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                bold = 1 if cell.font is not None and cell.font.b else 0
                value = repr(float(cell.value)) if cell.data_type == "n" else text(cell.value)
                print(f"cell\t{name}\t{cell.row}\t{cell.column}\t{cell.data_type}\t{value}\t{bold}")


def text(value):
    return esc("" if value is None else str(value))


def as_json(path):
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    sheet = book[book.sheetnames[0]]
    rows = [[c.isoformat() if isinstance(c, datetime.datetime) else c for c in row]
            for row in sheet.iter_rows(values_only=True)]
    props = book.properties
    full = openpyxl.load_workbook(path)
    first = full[full.sheetnames[0]]
    setup = first.page_setup
    footer = first.oddFooter
    printing = {
        "orientation": setup.orientation,
        "fitToWidth": bool(first.sheet_properties.pageSetUpPr and
                           first.sheet_properties.pageSetUpPr.fitToPage and
                           setup.fitToWidth == 1),
        "titleRows": first.print_title_rows,
        "footer": "|".join(part.text or "" for part in (footer.left, footer.center, footer.right)),
    }
    json.dump({"sheets": book.sheetnames, "rows": rows,
               "properties": {"title": props.title, "subject": props.subject,
                              "comments": props.description},
               "print": printing}, sys.stdout)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--facts":
        facts(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "--json":
        as_json(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "--xml":
        xml(sys.argv[2])
    elif len(sys.argv) >= 3 and sys.argv[1] == "--parts":
        parts(sys.argv[2:])
    elif len(sys.argv) == 2:
        dump(sys.argv[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
