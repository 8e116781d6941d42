#!/usr/bin/env python3
"""Writes a device report of any size: the profile header, the "Data Points" table and the
"End of iteration." line, in the layout that the measuring device writes.

Every sensor follows the six phases of the profile: a flat baseline, a rise while absorbing, a
short pause near the peak, a decay while desorbing and flushing, and a flat wait. Reports of the
class "positive" have a clearly higher absorb peak than those of the class "negative", so sets of
both make training data for the network. The sensors are those of one sensor array: each
sensor's baseline and sensitivity belong to the array (--array-seed) and vary only a little from
run to run, as on a real device. The same seeds always give the same report.

Examples:
  make_report.py -o Test-report-2806241141.txt
  make_report.py --points 1000000 --sensors 16 -o big.txt          (about 150 MB)
  make_report.py --class negative --seed 7 --crlf -o neg-7.txt

Python 3 standard library only.
"""
import argparse
import math
import random
import sys

# Share of the profile time taken by each phase (BaseLine, Absorb, Pause, Desorb, Flush, Wait).
PHASES = ("BaseLine", "Absorb", "Pause", "Desorb", "Flush", "Wait")
PHASE_WEIGHTS = (2, 4, 1, 4, 2, 1)


def phase_durations(total):
    """Whole-second durations of the six phases, summing to `total`."""
    weight_sum = sum(PHASE_WEIGHTS)
    durations = [total * w // weight_sum for w in PHASE_WEIGHTS]
    durations[1] += total - sum(durations)  # the remainder goes to Absorb
    return durations


def shape_at(t, bounds):
    """Response of a sensor at time t (seconds) as a share of its absorb peak: 0 on the baseline,
    rising towards 1 while absorbing, nearly held during the pause, decaying while desorbing and
    flushing, 0 again in the wait."""
    b_end, a_end, p_end, d_end, f_end = bounds
    if t < b_end:
        return 0.0
    absorb = max(a_end - b_end, 1e-9)
    peak = 1.0 - math.exp(-4.0)
    if t < a_end:
        return 1.0 - math.exp(-4.0 * (t - b_end) / absorb)
    held = peak * (0.98 + 0.02 * math.exp(-(p_end - a_end) / 2.0)) if p_end > a_end else peak
    if t < p_end:
        return peak * (0.98 + 0.02 * math.exp(-(t - a_end) / 2.0))
    desorb = max(d_end - p_end, 1e-9)
    after_desorb = held * math.exp(-3.0)
    if t < d_end:
        return held * math.exp(-3.0 * (t - p_end) / desorb)
    flush = max(f_end - d_end, 1e-9)
    if t < f_end:
        return after_desorb * math.exp(-4.0 * (t - d_end) / flush)
    return 0.0


def header_lines(args, durations, total):
    return [
        f"Date={args.date}",
        f"Time={args.time}",
        f"Name of the experiment={args.name}",
        f"Repeat No.={args.repeat}",
        *(f"{name}={d}" for name, d in zip(PHASES, durations)),
        f"Total Profile Time={total}",
        f"Acquired data point per second={args.rate}",
        f"Total data point stored={args.points}",
    ]


def write_report(args, out):
    rng = random.Random(args.seed)
    total = max(1, math.ceil(args.points / args.rate))
    durations = phase_durations(total)
    bounds = []
    t = 0
    for d in durations[:-1]:
        t += d
        bounds.append(t)

    sensors = args.sensors
    array = random.Random(1000003 * (args.array_seed + 1))
    array_baselines = [array.uniform(0.8, 2.5) for _ in range(sensors)]
    array_gains = [array.uniform(0.6, 1.4) for _ in range(sensors)]
    baselines = [b * rng.uniform(0.97, 1.03) for b in array_baselines]
    gains = [g * rng.uniform(0.95, 1.05) for g in array_gains]
    peak = (0.8, 1.2) if args.report_class == "positive" else (0.3, 0.5)
    amplitudes = [g * rng.uniform(*peak) for g in gains]
    drifts = [rng.uniform(-0.02, 0.02) / max(args.points, 1) for _ in range(sensors)]
    # A pool of noise values walked with a prime stride keeps big reports fast.
    pool = [rng.gauss(0.0, 0.002) for _ in range(7919)]
    stride = 104729 % len(pool)
    noise_at = rng.randrange(len(pool))
    humidity_base = rng.uniform(38.0, 52.0)

    eol = "\r\n" if args.crlf else "\n"
    lines = header_lines(args, durations, total)
    lines.append("\t".join(["Data Points"] + [f"S{i + 1}" for i in range(sensors)]))
    out.write(eol.join(lines) + eol)

    decimals = args.decimals
    chunk = []
    columns = range(sensors)
    for k in range(args.points):
        s = shape_at(k / args.rate, bounds)
        fields = [str(k + 1)]
        for i in columns:
            noise_at = (noise_at + stride) % 7919
            v = baselines[i] + amplitudes[i] * s + drifts[i] * k + pool[noise_at]
            fields.append(f"{v:.{decimals}f}")
        fields.append(f"{humidity_base + 4.0 * s + pool[(noise_at * 3) % 7919] * 20:.1f}")
        chunk.append("\t".join(fields))
        if len(chunk) == 4096:
            out.write(eol.join(chunk) + eol)
            chunk.clear()
    if chunk:
        out.write(eol.join(chunk) + eol)
    out.write("End of iteration." + eol)


def main(argv=None):
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="\n\n".join(__doc__.split("\n\n")[1:]),
    )
    parser.add_argument("-o", "--output", default="-", help="report file to write (- for stdout)")
    parser.add_argument("--points", type=int, default=420, help="data points (default 420)")
    parser.add_argument("--sensors", type=int, default=8, help="sensors (default 8)")
    parser.add_argument("--rate", type=int, default=2,
                        help="acquired data points per second (default 2)")
    parser.add_argument("--seed", type=int, default=1, help="random seed of the run (default 1)")
    parser.add_argument("--array-seed", type=int, default=1,
                        help="random seed of the sensor array: baselines and sensitivities "
                             "(default 1)")
    parser.add_argument("--class", dest="report_class", choices=("positive", "negative"),
                        default="positive", help="higher (positive) or lower absorb peak")
    parser.add_argument("--decimals", type=int, default=5, help="decimals of a reading (default 5)")
    parser.add_argument("--crlf", action="store_true",
                        help="end lines with carriage return and line feed")
    parser.add_argument("--name", default="Test 1", help="name of the experiment")
    parser.add_argument("--date", default="28/06/2024", help="date as the device writes it")
    parser.add_argument("--time", default="11:41:00", help="time as the device writes it")
    parser.add_argument("--repeat", default="1", help="repeat number")
    args = parser.parse_args(argv)
    if args.points < 0 or args.sensors < 0 or args.rate < 1 or args.decimals < 0:
        parser.error("points and sensors must be >= 0, rate >= 1, decimals >= 0")

    if args.output == "-":
        write_report(args, sys.stdout)
    else:
        with open(args.output, "w", encoding="utf-8", newline="") as out:
            write_report(args, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
