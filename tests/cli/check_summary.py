#!/usr/bin/python3
"""Checks a convert run's summary workbook against the per-report files, as a user's script would.

  check_summary.py OUT_DIR SUMMARY_NAME [--network]

Reads OUT_DIR/SUMMARY_NAME with openpyxl and every <file>.report.xlsx it names, and requires:
sheets Summary, Features and Settings, each with a bold header row that is frozen and filtered;
every feature cell of the summary equal, value and type, to the cell of that report's results
workbook (and likewise every cell of the Features sheet); with --network the scores as numbers
that add up to 1 and a verdict. Every <file>.report.csv and <file>.csv present is read with the
csv module and must hold the cells of its workbook: texts equal, numbers equal to the workbook's
number. Prints one line per mismatch and exits 1 if there was any, else prints "ok".
"""
import csv
import math
import os
import sys

import openpyxl

problems = []


def problem(text):
    problems.append(text)


def same(a, b):
    if isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b):
        return True
    return type(a) is type(b) and a == b


def number_or_text(cell):
    return float(cell) if isinstance(cell, (int, float)) else cell


def check_sheet_layout(ws):
    header = next(ws.iter_rows(min_row=1, max_row=1))
    if not all(c.font is not None and c.font.b for c in header):
        problem(f"{ws.title}: header not bold")
    if ws.freeze_panes != "A2":
        problem(f"{ws.title}: header not frozen ({ws.freeze_panes})")
    if not ws.auto_filter.ref or not ws.auto_filter.ref.startswith("A1:"):
        problem(f"{ws.title}: no autofilter ({ws.auto_filter.ref})")


def results_of(out, name):
    ws = openpyxl.load_workbook(os.path.join(out, name + ".report.xlsx"))["Table"]
    rows = [list(r) for r in ws.iter_rows(values_only=True)]
    header, body = rows[0], rows[1:]
    # (sensor column name, row name) -> value
    return {(header[c], row[0]): row[c] for row in body for c in range(1, len(header))}


def check_csv(out, name):
    for suffix in (".report", ""):
        path = os.path.join(out, name + suffix + ".csv")
        if not os.path.exists(path):
            continue
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        ws = openpyxl.load_workbook(os.path.join(out, name + suffix + ".xlsx")).active
        book = [list(r) for r in ws.iter_rows(values_only=True)]
        if len(rows) != len(book):
            problem(f"{path}: {len(rows)} rows, workbook {len(book)}")
            continue
        for i, (line, row) in enumerate(zip(rows, book)):
            row = [("" if v is None else v) for v in row]
            if len(line) != len(row):
                problem(f"{path} row {i + 1}: {len(line)} fields, workbook {len(row)}")
                continue
            for j, (text, value) in enumerate(zip(line, row)):
                if isinstance(value, (int, float)):
                    ok = float(text) == float(value)
                else:
                    ok = text == value
                if not ok:
                    problem(f"{path} row {i + 1} field {j + 1}: {text!r} vs {value!r}")


def main():
    out, name = sys.argv[1], sys.argv[2]
    network = "--network" in sys.argv[3:]
    wb = openpyxl.load_workbook(os.path.join(out, name))
    if wb.sheetnames != ["Summary", "Features", "Settings"]:
        problem(f"sheets {wb.sheetnames}")
        return
    for ws in wb:
        check_sheet_layout(ws)

    rows = [list(r) for r in wb["Summary"].iter_rows(values_only=True)]
    header = rows[0]
    files = []
    for row in rows[1:]:
        cells = dict(zip(header, row))
        file = cells["File"]
        files.append(file)
        if cells["Status"] != "converted":
            continue
        results = results_of(out, file)
        for column, value in cells.items():
            if not column.startswith("Sensor-"):
                continue
            sensor, feature = column.split(" ", 1)
            if (sensor, feature) not in results:
                if value is not None:
                    problem(f"{file} {column}: {value!r} for a sensor the report lacks")
                continue
            expected = results[(sensor, feature)]
            if not same(number_or_text(value), number_or_text(expected)):
                problem(f"{file} {column}: {value!r}, results workbook {expected!r}")
        if not isinstance(cells["Data points"], int):
            problem(f"{file}: data points {cells['Data points']!r} not a number")
        if network:
            p, n, verdict = cells["P score"], cells["N score"], cells["Verdict"]
            if not (isinstance(p, float) and isinstance(n, float) and abs(p + n - 1) < 1e-12):
                problem(f"{file}: scores {p!r} {n!r}")
            if verdict not in ("Positive", "Negative"):
                problem(f"{file}: verdict {verdict!r}")
        check_csv(out, file)
    if files != sorted(files):
        problem(f"rows not in file-name order: {files}")

    features = [list(r) for r in wb["Features"].iter_rows(values_only=True)]
    fheader = features[0]
    for row in features[1:]:
        file, sensor = row[0], row[1]
        results = results_of(out, file)
        for feature, value in zip(fheader[2:], row[2:]):
            expected = results.get((sensor, feature))
            if not same(number_or_text(value), number_or_text(expected)):
                problem(f"Features {file} {sensor} {feature}: {value!r}, workbook {expected!r}")

    settings = dict(r for r in wb["Settings"].iter_rows(min_row=2, values_only=True))
    for key in ("Threshold", "Stable count", "Network file", "Network SHA-256", "Program",
                "Written"):
        if key not in settings:
            problem(f"Settings: no {key}")
    if network and len(str(settings.get("Network SHA-256"))) != 64:
        problem(f"Settings: SHA-256 {settings.get('Network SHA-256')!r}")


if __name__ == "__main__":
    main()
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    print("ok")
