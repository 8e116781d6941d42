#!/usr/bin/env python3
"""Writes the training and test reports of one verdict scenario: gas-sensor runs of a sensor
array, Positive (the target compound present) and Negative (absent), in the device's report
layout.

  make_scenario.py SCENARIO DIR [--seed N] [--points P] [--rate R] [--sensors S]
                   [--test-per-class T]
  make_scenario.py --list

DIR receives
  train/positive/*.txt, train/negative/*.txt   the two training lists (as a user marked them:
                                               in "mislabel" some reports sit in the wrong list)
  test/*.txt                                   reports never trained on, named without their class
  test/labels.csv                              File,Class of every test report (the truth)
  scenario.json                                the scenario's settings and the seed

The model, per run:
  - A sensor array type fixes, per sensor, the nominal baseline (volts), the sensitivities to
    the sample's background, to the target compound and to an interfering compound, the time
    constants of rise and decay and the humidity coefficients. A unit of that type has its own
    baseline and gain per sensor (each within +-15 % of the type's); in "unit" the test unit's
    differ from the training unit's by up to +-15 %.
  - Every run draws the sample's concentrations: the background varies from sample to sample,
    an interferent is present in varying amounts in every sample, the target only in Positive
    ones. The response of a sensor is a relative change of its reading, proportional to its own
    baseline: reading = baseline * humidity factor * (1 + gain * response * shape(t)) (or divided
    by that factor, on the sensors whose reading falls with the gas), where the response follows
    a power law of the weighted concentrations and shape(t) rises during Absorb, holds in Pause
    and decays during Desorb and Flush.
  - Ambient humidity changes the baseline and lowers the gain; the report's humidity column
    carries the humidity of every data point (ambient plus the sample's moisture while it is
    inside).
  - White noise and a slow wander proportional to the baseline; readings with 5 decimals.
  - Drift: the baseline creeps up by 0.1-0.3 % per run (per sensor) and the gain falls slowly.

Every scenario is reproducible: the same scenario, seed and options write the same bytes. The
seed also draws the array type, so every seed is a different array.

Python 3 standard library only.
"""
import argparse
import json
import math
import os
import random
import sys

PHASES = ("BaseLine", "Absorb", "Pause", "Desorb", "Flush", "Wait")
# Seconds of each phase for 600 points at 2 points per second; other lengths scale them.
PHASE_SECONDS = (40, 90, 20, 80, 45, 25)

# Target concentration (relative to the background's typical level) by effect strength.
EFFECTS = {"strong": 0.6, "moderate": 0.22, "weak": 0.11}

# name: description and settings. Settings not named take these defaults.
DEFAULTS = {
    "effect": "moderate",
    "train_positive": 20,
    "train_negative": 20,
    "units": "one",        # one: every report from unit 0; other: test reports from unit 1,
                           # whose sensors differ from unit 0's by up to +-15 %;
                           # each: every report from a unit of its own
    "drift": False,        # train on runs 1-40, test on runs 41-140, the baseline drifting
    "humidity": (48.0, 52.0),
    "mislabel": 0.0,       # share of each training list put in the other list
}
SCENARIOS = {
    "strong": ("one unit, strong effect", {"effect": "strong"}),
    "moderate": ("one unit, moderate effect", {}),
    "weak": ("one unit, weaker effect", {"effect": "weak"}),
    "drift": ("slow drift: baseline +0.1-0.3 %/run, train runs 1-40, test runs 41-140",
              {"drift": True}),
    "unit": ("another unit of the same type (baseline and gain +-15 % per sensor)",
             {"units": "other"}),
    "humidity": ("ambient humidity 30-70 %RH", {"humidity": (30.0, 70.0)}),
    "small": ("3+3 training reports", {"train_positive": 3, "train_negative": 3}),
    "medium": ("10+10 training reports", {"train_positive": 10, "train_negative": 10}),
    "large": ("30+30 training reports", {"train_positive": 30, "train_negative": 30}),
    "imbalance": ("5 Positive against 40 Negative",
                  {"train_positive": 5, "train_negative": 40}),
    "mislabel": ("20 % of training reports in the wrong list", {"mislabel": 0.2}),
    "newunits": ("every report from a new unit", {"units": "each"}),
}


def settings_of(name):
    s = dict(DEFAULTS)
    s.update(SCENARIOS[name][1])
    return s


def phase_durations(points, rate):
    """Whole-second phase durations for `points` data points at `rate` per second, summing to
    the total."""
    total = max(1, math.ceil(points / rate))
    full = sum(PHASE_SECONDS)
    d = [total * p // full for p in PHASE_SECONDS]
    d[1] += total - sum(d)
    return d


def shape_curve(points, rate, durations, tau_rise, tau_decay):
    """Share of the full response at every data point: 0 on the baseline, 1 - exp(-t/tau)
    while absorbing, a slow further rise in the pause, exponential decay while desorbing and
    (faster, with clean air) flushing, whatever is left in the wait."""
    ends = []
    t = 0
    for d in durations:
        t += d
        ends.append(t)
    b, a, p, d, f = ends[:5]
    absorbed = 1.0 - math.exp(-(a - b) / tau_rise)
    held = absorbed + (1.0 - absorbed) * (1.0 - math.exp(-(p - a) / tau_rise))
    desorbed = held * math.exp(-(d - p) / tau_decay)
    flushed = desorbed * math.exp(-(f - d) / (0.5 * tau_decay))
    out = []
    for k in range(points):
        t = k / rate
        if t < b:
            level = 0.0
        elif t < a:
            level = 1.0 - math.exp(-(t - b) / tau_rise)
        elif t < p:
            level = absorbed + (1.0 - absorbed) * (1.0 - math.exp(-(t - a) / tau_rise))
        elif t < d:
            level = held * math.exp(-(t - p) / tau_decay)
        elif t < f:
            level = desorbed * math.exp(-(t - d) / (0.5 * tau_decay))
        else:
            level = flushed
        out.append(level)
    return out


def array_type(rng, sensors):
    """The sensor array's type: nominal values per sensor."""
    kinds = []
    for _ in range(sensors):
        kinds.append({
            "baseline": rng.uniform(0.8, 2.5),
            "s_background": rng.uniform(0.15, 0.6),
            # The target excites some sensors strongly, others hardly at all.
            "s_target": rng.choice((0.05, 0.15, 0.3, 0.6)) * rng.uniform(0.7, 1.3),
            "s_interferent": rng.uniform(0.0, 0.4),
            "beta": rng.uniform(0.5, 0.8),
            "tau_rise": rng.uniform(8.0, 25.0),
            "tau_decay": rng.uniform(15.0, 40.0),
            # Baseline change per %RH away from 50 %RH, and loss of gain per %RH.
            "k_humidity": rng.uniform(0.002, 0.006),
            "k_humidity_gain": rng.uniform(0.001, 0.005),
            "drift": rng.uniform(0.001, 0.003),
            # Most readings rise with the gas; on some sensors (read across the sensor rather
            # than across its load) they fall.
            "rises": rng.random() >= 0.2,
        })
    return kinds


def make_unit(rng, kinds):
    """One unit of the type: each sensor's baseline and gain within +-15 % of the type's."""
    return [{"baseline": k["baseline"] * rng.uniform(0.85, 1.15),
             "gain": rng.uniform(0.85, 1.15)} for k in kinds]


def other_unit(rng, unit):
    """Another unit whose sensors differ from `unit`'s by up to +-15 % in baseline and gain."""
    return [{"baseline": own["baseline"] * rng.uniform(0.85, 1.15),
             "gain": own["gain"] * rng.uniform(0.85, 1.15)} for own in unit]


def run_text(rng, kinds, unit, positive, effect, run, drift, humidity_range, shape, name):
    points, rate = shape
    durations = phase_durations(points, rate)
    ambient = rng.uniform(*humidity_range)
    background = math.exp(rng.gauss(0.0, 0.15))
    interferent = rng.uniform(0.0, 0.3)
    target = effect * math.exp(rng.gauss(0.0, 0.2)) if positive else 0.0
    moisture = rng.uniform(2.0, 4.0)  # %RH the sample adds while it is inside

    columns = []
    hum_shape = shape_curve(points, rate, durations, 6.0, 12.0)
    humidity = [ambient + moisture * s + rng.gauss(0.0, 0.08) for s in hum_shape]
    for kind, own in zip(kinds, unit):
        drift_factor = 1.0 + (kind["drift"] * run if drift else 0.0)
        gain_drift = 1.0 - (0.2 * kind["drift"] * run if drift else 0.0)
        base = own["baseline"] * drift_factor * (1.0 + rng.gauss(0.0, 0.004))
        gain = own["gain"] * gain_drift * (1.0 + rng.gauss(0.0, 0.02))
        exposure = (kind["s_background"] * background + kind["s_target"] * target
                    + kind["s_interferent"] * interferent)
        response = exposure ** kind["beta"]
        curve = shape_curve(points, rate, durations,
                            kind["tau_rise"] * rng.uniform(0.95, 1.05),
                            kind["tau_decay"] * rng.uniform(0.95, 1.05))
        noise = 0.0015 * base
        wander_step = 0.0002 * base
        wander = 0.0
        col = []
        for k in range(points):
            h = humidity[k] - 50.0
            wander = 0.98 * wander + rng.gauss(0.0, wander_step)
            g = gain * (1.0 - kind["k_humidity_gain"] * h)
            change = 1.0 + g * response * curve[k]
            v = base * (1.0 + kind["k_humidity"] * h) * (change if kind["rises"] else 1.0 / change)
            col.append(v + wander + rng.gauss(0.0, noise))
        columns.append(col)

    lines = [
        f"Date={1 + run % 28:02d}/{1 + (run // 28) % 12:02d}/2024",
        f"Time={9 + run % 9:02d}:{(7 * run) % 60:02d}:00",
        f"Name of the experiment={name}",
        f"Repeat No.={run}",
        *(f"{p}={d}" for p, d in zip(PHASES, durations)),
        f"Total Profile Time={sum(durations)}",
        f"Acquired data point per second={rate}",
        f"Total data point stored={points}",
        "\t".join(["Data Points"] + [f"S{i + 1}" for i in range(len(kinds))]),
    ]
    for k in range(points):
        fields = [str(k + 1)] + [f"{c[k]:.5f}" for c in columns] + [f"{humidity[k]:.1f}"]
        lines.append("\t".join(fields))
    lines.append("End of iteration.")
    return "\n".join(lines) + "\n"


def write(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def make(scenario, out_dir, seed, points, sensors, test_per_class, rate=2):
    s = settings_of(scenario)
    effect = EFFECTS[s["effect"]]
    # Separate streams for the array, the units and the runs keep each draw independent of how
    # many reports the scenario has.
    kinds = array_type(random.Random(f"type-{seed}"), sensors)
    units = random.Random(f"units-{scenario}-{seed}")
    unit0 = make_unit(units, kinds)
    unit1 = other_unit(units, unit0)
    # The training and the test reports have streams of their own, so that the training set
    # does not change with the number of test reports.
    train_runs = random.Random(f"train-{scenario}-{seed}")
    test_runs = random.Random(f"test-{scenario}-{seed}")

    train_p, train_n = s["train_positive"], s["train_negative"]
    train_classes = [True] * train_p + [False] * train_n
    train_runs.shuffle(train_classes)
    test_classes = [True] * test_per_class + [False] * test_per_class
    test_runs.shuffle(test_classes)

    def unit_for(runs, is_test):
        if s["units"] == "each":
            return make_unit(runs, kinds)
        if s["units"] == "other" and is_test:
            return unit1
        return unit0

    for sub in ("train/positive", "train/negative", "test"):
        os.makedirs(os.path.join(out_dir, sub), exist_ok=True)

    # Which training reports the user put in the wrong list: the same share of each class.
    wrong = set()
    if s["mislabel"] > 0:
        for cls in (True, False):
            idx = [i for i, c in enumerate(train_classes) if c == cls]
            wrong.update(train_runs.sample(idx, round(s["mislabel"] * len(idx))))

    n_train = len(train_classes)
    for i, positive in enumerate(train_classes):
        run = 1 + (i * 40 // n_train if s["drift"] else i)
        text = run_text(train_runs, kinds, unit_for(train_runs, False), positive, effect, run,
                        s["drift"], s["humidity"], (points, rate),
                        f"Verdict {scenario} {seed} train {i + 1}")
        listed = positive != (i in wrong)
        sub = "train/positive" if listed else "train/negative"
        write(os.path.join(out_dir, sub, f"train-{i + 1:03d}.txt"), text)

    labels = ["File,Class"]
    n_test = len(test_classes)
    for i, positive in enumerate(test_classes):
        run = (41 + i * 100 // n_test) if s["drift"] else n_train + 1 + i
        text = run_text(test_runs, kinds, unit_for(test_runs, True), positive, effect, run,
                        s["drift"], s["humidity"], (points, rate),
                        f"Verdict {scenario} {seed} test {i + 1}")
        fname = f"test-{i + 1:03d}.txt"
        write(os.path.join(out_dir, "test", fname), text)
        labels.append(f"{fname},{'Positive' if positive else 'Negative'}")
    write(os.path.join(out_dir, "test", "labels.csv"), "\n".join(labels) + "\n")

    meta = {"scenario": scenario, "description": SCENARIOS[scenario][0], "seed": seed,
            "points": points, "rate": rate, "sensors": sensors, "test_per_class": test_per_class,
            "effect_concentration": effect, "mislabelled": len(wrong)}
    meta.update({k: v for k, v in s.items()})
    write(os.path.join(out_dir, "scenario.json"), json.dumps(meta, indent=2) + "\n")


def main(argv=None):
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="\n\n".join(__doc__.split("\n\n")[1:]))
    parser.add_argument("scenario", nargs="?", choices=sorted(SCENARIOS))
    parser.add_argument("dir", nargs="?", help="folder to write (created)")
    parser.add_argument("--seed", type=int, default=1, help="seed (default 1)")
    parser.add_argument("--points", type=int, default=600, help="data points (default 600)")
    parser.add_argument("--rate", type=int, default=2,
                        help="data points per second (default 2); the phases keep their "
                             "shares of the profile")
    parser.add_argument("--sensors", type=int, default=8, help="sensors (default 8)")
    parser.add_argument("--test-per-class", type=int, default=50,
                        help="test reports of each class (default 50)")
    parser.add_argument("--list", action="store_true", help="list the scenarios and exit")
    args = parser.parse_args(argv)
    if args.list:
        for name, (text, _) in SCENARIOS.items():
            print(f"{name:10} {text}")
        return 0
    if not args.scenario or not args.dir:
        parser.error("SCENARIO and DIR are required")
    if args.points < 2 or args.sensors < 1 or args.test_per_class < 1 or args.rate < 1:
        parser.error("points >= 2, sensors >= 1, test-per-class >= 1, rate >= 1")
    make(args.scenario, args.dir, args.seed, args.points, args.sensors, args.test_per_class,
         args.rate)
    return 0


if __name__ == "__main__":
    sys.exit(main())
