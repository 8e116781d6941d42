"""Prints a workbook as JSON for the window tests: the sheet names, the rows of the first
sheet, each cell as openpyxl reads it (number, text, a date-time as ISO 8601 text, or null), the document properties (title,
subject, comments) and how the first sheet prints (orientation, fit to width, repeated rows,
footer)."""
import datetime
import json
import sys

import openpyxl


def main() -> int:
    book = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
    sheet = book[book.sheetnames[0]]
    rows = [[c.isoformat() if isinstance(c, datetime.datetime) else c for c in row]
            for row in sheet.iter_rows(values_only=True)]
    props = book.properties
    full = openpyxl.load_workbook(sys.argv[1])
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
