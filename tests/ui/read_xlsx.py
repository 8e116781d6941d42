"""Prints a workbook as JSON for the window tests: the sheet names and the rows of the first
sheet, each cell as openpyxl reads it (number, text or null)."""
import json
import sys

import openpyxl


def main() -> int:
    book = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
    sheet = book[book.sheetnames[0]]
    rows = [list(row) for row in sheet.iter_rows(values_only=True)]
    json.dump({"sheets": book.sheetnames, "rows": rows}, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
