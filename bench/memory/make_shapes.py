#!/usr/bin/env python3
"""Writes reports of hostile shapes, each of about SIZE megabytes, into FOLDER.

    make_shapes.py FOLDER SIZE [SHAPE ...]     (no SHAPE: every shape; --list names them)

Each report is a file FOLDER/<shape>.txt; FOLDER/plain-1.txt .. plain-3.txt are small ordinary
reports for the commands that need more than one (map)."""
import random
import sys

HEADER = [
    ("Date", "01/07/2024"),
    ("Time", "09:15:00"),
    ("Name of the experiment", "Shape"),
    ("Repeat No.", "1"),
    ("BaseLine", "42"),
    ("Absorb", "89"),
    ("Pause", "21"),
    ("Desorb", "85"),
    ("Flush", "42"),
    ("Wait", "21"),
    ("Total Profile Time", "300"),
    ("Acquired data point per second", "1"),
]


def header(points, name="Shape", date="01/07/2024"):
    lines = []
    for key, value in HEADER:
        if key == "Name of the experiment":
            value = name
        elif key == "Date":
            value = date
        lines.append(f"{key}={value}")
    lines.append(f"Total data point stored={points}")
    return "\n".join(lines) + "\n"


def rows(sensors, points, seed):
    rnd = random.Random(seed)
    out = []
    for p in range(1, points + 1):
        readings = "\t".join(f"{1.5 + rnd.random():.5f}" for _ in range(sensors))
        out.append(f"{p}\t{readings}\t50.5")
    return "\n".join(out) + "\n"


def caption(names):
    return "Data Points\t" + "\t".join(names) + "\n"


def plain(seed, sensors=8, points=300):
    return header(points) + caption([f"S{i + 1}" for i in range(sensors)]) + rows(sensors, points, seed)


def random_text(size, seed):
    # Printable ASCII that does not compress to nothing (a name of "NNN..." would flatter the
    # deflated workbook).
    rnd = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
    return "".join(rnd.choices(letters, k=size))


def long_name(size):
    return header(200, name=random_text(size, 1)) + caption([f"S{i + 1}" for i in range(8)]) + rows(8, 200, 2)


def long_field(size):
    # Another header value (the date) as long as the report.
    return header(200, date=random_text(size, 3)) + caption([f"S{i + 1}" for i in range(8)]) + rows(8, 200, 4)


def wide_ids(size):
    # 16,382 captions over rows that hold only their ids: read as zeros they would take
    # 16,382 x 8 bytes per row.
    names = [f"S{i}" for i in range(16381)] + ["Humidity"]
    head = header(0) + caption(names)
    points = max(1, (size - len(head)) // 7)
    return head + "".join(f"{p}\n" for p in range(1, points + 1))


def wide_dense(size):
    # 16,382 sensors of one-digit readings: 2 bytes of text per reading, the densest table.
    sensors = 16381
    head = header(0) + caption([f"S{i}" for i in range(sensors)] + ["Humidity"])
    line = "\t".join(["1"] * (sensors + 1))
    points = max(1, (size - len(head)) // (len(line) + 8))
    return head + "".join(f"{p}\t{line}\n" for p in range(1, points + 1))


def many_captions(size):
    # More sensors than a worksheet has columns (CSV takes them), each named and read once per
    # row: short names cost more as strings than as text.
    rows_wanted = 4
    sensors = max(1, size // (rows_wanted * 2 + 8))
    head = header(rows_wanted) + caption([f"S{i}" for i in range(sensors)])
    line = "\t".join(["1"] * sensors)
    return head + "".join(f"{p}\t{line}\n" for p in range(1, rows_wanted + 1))


def long_captions(size):
    # Eight sensors whose captions share the report's size.
    names = [random_text(max(1, size // 8), 10 + i) for i in range(8)]
    return header(200) + caption(names) + rows(8, 200, 5)


def long_rows(size):
    # Ordinary sensors and data points, as many as the size takes: the common case.
    sensors = 16
    line_bytes = 8 + sensors * 8 + 5
    points = max(1, size // line_bytes)
    return header(points) + caption([f"S{i + 1}" for i in range(sensors)]) + rows(sensors, points, 6)


SHAPES = {
    "long-name": long_name,
    "long-field": long_field,
    "wide-ids": wide_ids,
    "wide-dense": wide_dense,
    "many-captions": many_captions,
    "long-captions": long_captions,
    "long-rows": long_rows,
}


def main():
    if "--list" in sys.argv:
        print("\n".join(SHAPES))
        return
    folder, size_mb = sys.argv[1], float(sys.argv[2])
    size = int(size_mb * (1 << 20))
    for i in range(1, 4):
        with open(f"{folder}/plain-{i}.txt", "w", newline="") as f:
            f.write(plain(i))
    for shape in sys.argv[3:] or SHAPES:
        with open(f"{folder}/{shape}.txt", "w", newline="") as f:
            f.write(SHAPES[shape](size))


if __name__ == "__main__":
    main()
