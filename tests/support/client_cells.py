#!/usr/bin/python3
"""Compares every cell of workbooks as a spreadsheet program reads them with what openpyxl reads.

  client_cells.py CLIENT FOLDER BOOK...

CLIENT is "ssconvert" (Gnumeric, one run per workbook, a few hundredths of a second each),
"soffice" (LibreOffice, one run for every workbook) or "Rscript" (R's readxl, one run for every
workbook); each writes every sheet as CSV in FOLDER.
A text must read back as the same text, a number as the same number: exactly in Gnumeric, which
writes every digit, and at LibreOffice's and R's 15 significant digits; a date-time as the same second. Blank cells must stay blank and
no sheet may be missing. Prints at most ten differences and exits 1 when there is one; prints
"ok CELLS" otherwise.
"""
import csv
import datetime
import math
import os
import subprocess
import sys

import openpyxl


def openpyxl_sheets(path):
    wb = openpyxl.load_workbook(path)
    sheets = []
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells[(cell.row, cell.column)] = cell.value
        sheets.append((ws.title, cells))
    return sheets


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return {
            (r + 1, c + 1): text
            for r, row in enumerate(csv.reader(f))
            for c, text in enumerate(row)
            if text != ""
        }


def ssconvert_csvs(folder, books):
    found = []
    for i, book in enumerate(books):
        out = os.path.join(folder, f"book{i}.csv")
        run = subprocess.run(["ssconvert", "-S", book, out], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"ssconvert failed on {book}: {run.stderr}")
        found.append(lambda s, out=out: f"{out}.{s}")
    return found


def soffice_csvs(folder, books):
    # The last field, -1, writes every sheet, each to "<name>-<sheet>.csv"; the ninth, false,
    # writes numbers with all the digits LibreOffice shows rather than as formatted.
    run = subprocess.run(
        ["soffice", "-env:UserInstallation=file://" + os.path.join(os.path.abspath(folder), "profile"),
         "--headless", "--convert-to",
         "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
         "--outdir", folder] + books, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"soffice failed: {run.stderr}")
    found = []
    for book in books:
        base = os.path.join(folder, os.path.splitext(os.path.basename(book))[0])
        found.append(lambda s, base=base, book=book: sheet_name_csv(base, book, s))
    return found


# Every sheet of every book as read_excel reads it (no header row, each cell as it is typed),
# written as CSV: numbers with 15 significant digits, date-times to the second, blank as empty.
READXL = r"""
suppressMessages(library(readxl))
args <- commandArgs(trailingOnly = TRUE)
folder <- args[1]
for (b in seq_along(args[-1])) {
  book <- args[-1][b]
  sheets <- excel_sheets(book)
  for (s in seq_along(sheets)) {
    d <- read_excel(book, sheet = s, col_names = FALSE, col_types = "list",
                    .name_repair = "minimal")
    text <- function(v) {
      if (is.null(v) || (length(v) == 1 && is.na(v))) return("")
      if (inherits(v, "POSIXct")) return(format(v, "%Y-%m-%d %H:%M:%S", tz = "UTC"))
      if (is.numeric(v)) return(format(v, digits = 15))
      as.character(v)
    }
    m <- matrix("", nrow = nrow(d), ncol = ncol(d))
    for (j in seq_len(ncol(d))) for (i in seq_len(nrow(d))) m[i, j] <- text(d[[j]][[i]])
    write.table(m, file.path(folder, sprintf("book%d-%d.csv", b - 1, s - 1)), sep = ",",
                quote = TRUE, row.names = FALSE, col.names = FALSE, fileEncoding = "UTF-8",
                qmethod = "double")
  }
}
"""


def readxl_csvs(folder, books):
    run = subprocess.run(["Rscript", "-e", READXL, folder] + books, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"Rscript (readxl) failed: {run.stderr}")
    return [lambda s, i=i: os.path.join(folder, f"book{i}-{s}.csv") for i in range(len(books))]


def sheet_name_csv(base, book, index):
    return f"{base}-{openpyxl.load_workbook(book, read_only=True).sheetnames[index]}.csv"


def same_number(value, text, client):
    try:
        shown = float(text)
    except ValueError:
        return False
    if client == "ssconvert":
        return shown == value
    return math.isclose(shown, float(f"{value:.15g}"), rel_tol=1e-15, abs_tol=0)


def same_time(value, text):
    # The date format the sheet gives, as each program spells it.
    for layout in ("%Y-%m-%d %H:%M:%S", "%Y/%m/%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S"):
        try:
            return datetime.datetime.strptime(text, layout) == value
        except ValueError:
            pass
    return False


def main():
    client, folder, books = sys.argv[1], sys.argv[2], sys.argv[3:]
    readers = {"ssconvert": ssconvert_csvs, "soffice": soffice_csvs, "Rscript": readxl_csvs}
    csv_of = readers[client](folder, books)
    problems = []
    compared = 0
    for book, csv_for in zip(books, csv_of):
        for index, (sheet, cells) in enumerate(openpyxl_sheets(book)):
            where = f"{os.path.basename(book)} [{sheet}]"
            path = csv_for(index)
            if not os.path.exists(path):
                problems.append(f"{where}: no sheet written by {client}")
                continue
            shown = read_csv(path)
            if not shown and cells:
                problems.append(f"{where}: read as empty")
                continue
            for at in sorted(set(cells) | set(shown)):
                value, text = cells.get(at), shown.get(at, "")
                compared += 1
                if isinstance(value, datetime.datetime):
                    ok = same_time(value, text)
                elif isinstance(value, (int, float)) and not isinstance(value, bool):
                    ok = same_number(float(value), text, client)
                else:
                    ok = (value if value is not None else "") == text
                if not ok:
                    problems.append(f"{where} row {at[0]} column {at[1]}: "
                                    f"openpyxl {value!r}, {client} {text!r}")
    for line in problems[:10]:
        print(line)
    if problems:
        print(f"{len(problems)} differences")
        sys.exit(1)
    print(f"ok {compared}")


if __name__ == "__main__":
    main()
