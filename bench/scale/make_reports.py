#!/usr/bin/env python3
"""Writes device reports for the scale runs, fast and reproducibly.

  make_reports.py many DIR COUNT [--sensors S] [--points P]   COUNT reports DIR/report-NNNN.txt
  make_reports.py big FILE MEGABYTES [--sensors S] [--max-points P]
                                                              one report of about that size

Readings follow a smooth absorb/desorb curve with a little noise; every report of a run differs
(its seed is its number), so a mix-up between files shows up in their outputs.
"""
import argparse
import math
import os
import random
import sys


def header(name, points, rate=2):
    return (
        "Date=12/03/2024\n"
        "Time=11:41:00\n"
        f"Name of the experiment = {name}\n"
        "Repeat No.=1\n"
        "BaseLine=10\nAbsorb=20\nPause=5\nDesorb=20\nFlush=10\nWait=5\n"
        "Total Profile Time=70\n"
        f"Acquired data point per second={rate}\n"
        f"Total data point stored={points}\n"
    )


def caption(sensors):
    return "Data Points\t" + "\t".join(f"S{i + 1}" for i in range(sensors)) + "\n"


def block(rng, sensors, points):
    """`points` data-point lines without their id: readings and humidity, tab-separated."""
    lines = []
    gains = [rng.uniform(0.2, 1.5) for _ in range(sensors)]
    for p in range(points):
        x = p / max(points - 1, 1)
        shape = math.sin(math.pi * x) ** 2
        vals = [f"{0.5 + g * shape + rng.gauss(0, 0.002):.6f}" for g in gains]
        vals.append(f"{45 + 5 * shape:.1f}")
        lines.append("\t".join(vals))
    return lines


def many(args):
    os.makedirs(args.dir, exist_ok=True)
    for n in range(args.count):
        rng = random.Random(n)
        rows = block(rng, args.sensors, args.points)
        path = os.path.join(args.dir, f"report-{n:04d}.txt")
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(header(f"Scale {n}", args.points))
            f.write(caption(args.sensors))
            f.writelines(f"{i + 1}\t{r}\n" for i, r in enumerate(rows))
            f.write("End of iteration.\n")


def big(args):
    target = args.megabytes * 1024 * 1024
    rng = random.Random(1)
    # One period of the curve, repeated with running ids until the file is big enough.
    rows = block(rng, args.sensors, 5000)
    with open(args.file, "w", encoding="ascii", newline="\n") as f:
        f.write(header("Scale big", 0))
        f.write(caption(args.sensors))
        written = f.tell()
        i = 0
        while written < target and i < args.max_points:
            take = rows[: args.max_points - i]
            chunk = "".join(f"{i + k + 1}\t{r}\n" for k, r in enumerate(take))
            f.write(chunk)
            written += len(chunk)
            i += len(take)
        f.write("End of iteration.\n")
    print(f"{args.file}: {i} data points, {os.path.getsize(args.file)} bytes")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    m = sub.add_parser("many")
    m.add_argument("dir")
    m.add_argument("count", type=int)
    m.add_argument("--sensors", type=int, default=8)
    m.add_argument("--points", type=int, default=600)
    b = sub.add_parser("big")
    b.add_argument("file")
    b.add_argument("megabytes", type=int)
    b.add_argument("--sensors", type=int, default=16)
    b.add_argument("--max-points", type=int, default=2**62, help="stop at this many data points")
    args = p.parse_args()
    many(args) if args.cmd == "many" else big(args)


if __name__ == "__main__":
    sys.exit(main())
