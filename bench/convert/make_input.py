#!/usr/bin/python3
"""Writes the input folders of the convert benchmark, reproducibly.

  make_input.py many DIR COUNT SENSORS POINTS   COUNT reports DIR/report-NNNN.txt
  make_input.py big DIR POINTS SENSORS          one report DIR/big.txt

Readings follow a smooth absorb/desorb curve with a little noise, six decimals as the device
writes them; the humidity (one decimal) is the last field and has no caption, since every caption
after "Data Points" names a sensor.
"""
import math
import os
import random
import sys


def header(name, points):
    return (
        "Date=12/03/2024\nTime=11:41:00\n"
        f"Name of the experiment = {name}\nRepeat No.=1\n"
        "BaseLine=10\nAbsorb=20\nPause=5\nDesorb=20\nFlush=10\nWait=5\n"
        "Total Profile Time=70\nAcquired data point per second=2\n"
        f"Total data point stored={points}\n"
    )


def caption(sensors):
    return "Data Points\t" + "\t".join(f"S{i + 1}" for i in range(sensors)) + "\n"


def rows(rng, sensors, points, period):
    """Lines of `points` data points; the curve repeats every `period` points."""
    gains = [rng.uniform(0.2, 1.5) for _ in range(sensors)]
    block = []
    for p in range(min(points, period)):
        shape = math.sin(math.pi * p / max(period - 1, 1)) ** 2
        vals = [f"{0.5 + g * shape + rng.gauss(0, 0.002):.6f}" for g in gains]
        vals.append(f"{45 + 5 * shape:.1f}")
        block.append("\t".join(vals))
    for i in range(points):
        yield f"{i + 1}\t{block[i % len(block)]}\n"


def write(path, name, sensors, points, seed, period):
    rng = random.Random(seed)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(header(name, points))
        f.write(caption(sensors))
        f.writelines(rows(rng, sensors, points, period))
        f.write("End of iteration.\n")


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "many":
        folder, count, sensors, points = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
        os.makedirs(folder, exist_ok=True)
        for n in range(count):
            write(os.path.join(folder, f"report-{n:04d}.txt"), f"Bench {n}", sensors, points, n, points)
    elif len(sys.argv) == 5 and sys.argv[1] == "big":
        folder, points, sensors = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
        os.makedirs(folder, exist_ok=True)
        write(os.path.join(folder, "big.txt"), "Bench big", sensors, points, 1, 20000)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
