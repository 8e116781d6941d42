#!/usr/bin/python3
"""Prints what independent readers find in a workbook, one fact per line, for the writer tests.

  read_workbook.py FILE

First the archive as Python's zipfile sees it (every entry's CRC checked), then openpyxl's view:
  zip      ok | BAD ENTRY
  entry    NAME
  sheets   NAME...
  freeze   CELL | None                 (per sheet, in order)
  width    SHEET COLUMN WIDTH
  filter   SHEET REF | None
  page     SHEET ORIENTATION FIT_TO_WIDTH PRINT_TITLE_ROWS FOOTER
  props    TITLE SUBJECT DESCRIPTION
  cell     SHEET ROW COLUMN TYPE VALUE BOLD  (TYPE n: VALUE is repr of the float; s: the text)
Texts escape tab, line end and backslash as \\t \\n \\\\.
"""
import sys
import zipfile

import openpyxl


def esc(text):
    text = "" if text is None else str(text)
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def main():
    path = sys.argv[1]
    with zipfile.ZipFile(path) as z:
        bad = z.testzip()
        print("zip\t" + ("ok" if bad is None else "BAD " + bad))
        for name in z.namelist():
            print("entry\t" + name)
    wb = openpyxl.load_workbook(path)
    print("sheets\t" + "\t".join(esc(n) for n in wb.sheetnames))
    p = wb.properties
    print(f"props\t{esc(p.title)}\t{esc(p.subject)}\t{esc(p.description)}")
    for ws in wb.worksheets:
        name = esc(ws.title)
        print(f"freeze\t{name}\t{ws.freeze_panes}")
        for letter, dim in sorted(ws.column_dimensions.items()):
            if dim.customWidth:
                print(f"width\t{name}\t{letter}\t{dim.width!r}")
        print(f"filter\t{name}\t{ws.auto_filter.ref}")
        fit = ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None
        print(f"page\t{name}\t{ws.page_setup.orientation}\t{fit}\t{ws.print_title_rows}\t"
              f"{esc(ws.oddFooter.center.text)}")
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                bold = 1 if cell.font is not None and cell.font.b else 0
                value = repr(float(cell.value)) if cell.data_type == "n" else esc(cell.value)
                print(f"cell\t{name}\t{cell.row}\t{cell.column}\t{cell.data_type}\t{value}\t{bold}")


if __name__ == "__main__":
    main()
