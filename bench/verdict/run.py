#!/usr/bin/env python3
"""How good the network's verdict is next to a data scientist's baselines, on generated
scenarios (make_scenario.py beside this file).

For every scenario and seed: write the training and test reports, run `orvane-cli train` (its
defaults unless --train-arg says otherwise) and `orvane-cli classify --format csv` on the test
reports, and, on the same reports, fit the baselines on the features of
`orvane-cli convert --format csv` (the results table: 11 rows per sensor): scaled logistic
regression, LDA (shrinkage), random forest, and PCA + logistic regression on the readings. Prints
one table with the mean over the seeds (and the range when there are several).

  run.py [--cli PATH] [--scenarios a,b,...] [--seeds 1,2,3] [--jobs N] [--data DIR]
         [--train-arg=--learning-rate --train-arg=0.003 ...] [--config='ARGS' ...]
         [--json FILE] [--check-strong MARGIN]

Columns: scenario; net, the network's test accuracy; lr, lda, rf, pca, the baselines'; best, the
best baseline; diff, net - best; lr rel, not a baseline but a diagnostic: scaled logistic
regression on inputs prepared as the network's are by default (each sensor's readings relative
to its BaseLine-phase mean, means of 10-point blocks, the humidity's block means), which tells
whether a gap to the best baseline lies in those inputs or in the training; cv, the network's
cross-validated accuracy and cv bal its cross-validated balanced accuracy (both from train's
output; "-" when train prints none); train bal, the balanced accuracy of the saved network on its
own training reports as they were listed; wrong net / wrong lr, the confidently wrong test
verdicts (P >= 0.9 on a Negative, P <= 0.1 on a Positive) of the network and of logistic
regression, summed over the seeds; warned, the test reports / the training reports that
`classify` gave a warning (a column of its CSV whose name holds "warn"), summed over the seeds;
collapsed, the networks saved with exit 0 although they call their own training reports at
chance (train bal <= 0.55); refused, the seeds whose `train` exited non-zero (their network
accuracy counts as 0.5: the user has no verdict); train s, the processor seconds of one `train`
(user + system, on one core). A line "goals:" follows each
table: in how many scenarios the network is within 0.02 of the best baseline, its
cross-validated accuracy within 0.05 of its test accuracy (scenarios whose test reports come
from the training reports' population), and its confidently wrong verdicts no more than
logistic regression's.

--config='ARGS' (repeatable) runs every scenario with each set of train arguments and ends with
one matrix of the network's test accuracy per set; --config= is the defaults.

Each task runs on one core of its own (at most --jobs at a time, default 4), so `train s` is
the cost on one core. With --data DIR the reports and the baselines' figures are kept and
reused, so that a sweep over train settings generates and fits them once.

--check-strong MARGIN: exit 1 unless, in the scenario "strong", the network's median test
accuracy over the seeds is at least 0.9 and (when scikit-learn is present) not below the best
baseline's median by more than MARGIN. Used by the small case in CTest; the median keeps one
unlucky seed from deciding it.

The baselines need scikit-learn (Debian: apt-get install python3-sklearn); without it the
network's columns are still printed and the baselines read "-".
"""
import argparse
import concurrent.futures
import csv
import hashlib
import json
import math
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import make_scenario  # noqa: E402

try:
    import numpy as np
    from sklearn.discriminant_analysis import LinearDiscriminantAnalysis
    from sklearn.decomposition import PCA
    from sklearn.ensemble import RandomForestClassifier
    from sklearn.linear_model import LogisticRegression
    from sklearn.pipeline import make_pipeline
    from sklearn.preprocessing import StandardScaler
    HAVE_SKLEARN = True
except ImportError:
    HAVE_SKLEARN = False

BASELINES = ("lr", "lda", "rf", "pca")
# Fitted beside the baselines but not one of them (see "lr rel" in the columns).
DIAGNOSTICS = ("lr_rel",)
# The generator's version in the names of kept scenarios: a changed generator makes new ones.
with open(make_scenario.__file__, "rb") as _f:
    GENERATOR = hashlib.sha256(_f.read()).hexdigest()[:8]
# Scenarios whose test reports come from the same population as the training reports, where
# cross-validation should predict the test accuracy.
IN_DISTRIBUTION = ("strong", "moderate", "weak", "humidity", "small", "medium", "large",
                   "newunits")


def find_cli(given):
    if given:
        return given
    for preset in ("release", "ci", "debug", "ci-debug"):
        path = os.path.join(ROOT, "build", preset, "apps", "cli", "orvane-cli")
        if os.access(path, os.X_OK):
            return path
    sys.exit("run.py: no orvane-cli found; build a preset or pass --cli PATH")


class Cores:
    """Hands out one core of this process's set to each running task."""

    def __init__(self, jobs):
        allowed = sorted(os.sched_getaffinity(0))
        self.free = allowed[:max(1, jobs)]
        self.lock = threading.Lock()

    def take(self):
        with self.lock:
            return self.free.pop()

    def give(self, core):
        with self.lock:
            self.free.append(core)


def on_core(args, core):
    # taskset (util-linux) execs the command in its own process, so the process measured is
    # the command's; a preexec_fn would not be safe with the worker threads.
    return ["taskset", "-c", str(core)] + args


def run_cmd(args, core):
    """Runs a command on one core; returns (exit code, stdout, stderr)."""
    proc = subprocess.run(on_core(args, core), capture_output=True, text=True, check=False)
    return proc.returncode, proc.stdout, proc.stderr


def timed_cmd(args, core):
    """Like run_cmd, with the processor seconds of the child (user + system)."""
    proc = subprocess.Popen(on_core(args, core), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Read the output on threads so that the child never blocks on a full pipe, and reap it
    # with wait4 to get its own processor time.
    chunks = {"out": b"", "err": b""}

    def drain(name, stream):
        chunks[name] = stream.read()
    readers = [threading.Thread(target=drain, args=("out", proc.stdout)),
               threading.Thread(target=drain, args=("err", proc.stderr))]
    for r in readers:
        r.start()
    _, status, usage = os.wait4(proc.pid, 0)
    for r in readers:
        r.join()
    proc.returncode = os.waitstatus_to_exitcode(status)
    return (proc.returncode, chunks["out"].decode(), chunks["err"].decode(),
            usage.ru_utime + usage.ru_stime)


def parse_percent(line):
    # "Training accuracy: 95.0 % (38 of 40 reports)"
    try:
        return float(line.split(":", 1)[1].split("%")[0]) / 100.0
    except (IndexError, ValueError):
        return None


def parse_train(out):
    found = {}
    for line in out.splitlines():
        for key, name in (("Training accuracy:", "train"),
                          ("Cross-validated accuracy:", "cv"),
                          ("Balanced accuracy:", "bal")):
            if line.startswith(key):
                found[name] = parse_percent(line)
    return found


def read_labels(test_dir):
    with open(os.path.join(test_dir, "labels.csv"), newline="") as f:
        return {row["File"]: row["Class"] == "Positive" for row in csv.DictReader(f)}


def read_features(csv_dir, names):
    """The results table of every report as one row: every cell of its 11 rows x sensors."""
    rows = []
    for name in names:
        with open(os.path.join(csv_dir, name + ".report.csv"), newline="") as f:
            table = list(csv.reader(f))[1:]
        rows.append([to_float(cell) for line in table for cell in line[1:]])
    return rows


def to_float(text):
    try:
        v = float(text)
    except ValueError:
        return 0.0
    return v if math.isfinite(v) else 0.0


def read_readings(path):
    values = []
    in_table = False
    with open(path) as f:
        for line in f:
            if line.startswith("Data Points"):
                in_table = True
                continue
            if not in_table:
                continue
            if line.startswith("End of iteration."):
                break
            fields = line.rstrip("\n").split("\t")
            values.extend(float(x) for x in fields[1:-1])
    return values


def relative_inputs(path, block=10):
    """Inputs prepared as the network's are by default: every sensor's readings divided by its
    mean over the BaseLine phase, then means of blocks of `block` data points; the humidity's
    block means after them."""
    header = {}
    rows = []
    in_table = False
    with open(path) as f:
        for line in f:
            if line.startswith("Data Points"):
                in_table = True
            elif not in_table:
                key, _, value = line.partition("=")
                header[key.strip()] = value.strip()
            elif line.startswith("End of iteration."):
                break
            else:
                rows.append([float(x) for x in line.rstrip("\n").split("\t")[1:]])
    data = np.array(rows)
    rate = int(header.get("Acquired data point per second", "1") or 1)
    base_points = max(1, min(len(data), int(header.get("BaseLine", "0")) * rate))
    readings = data[:, :-1] / data[:base_points, :-1].mean(axis=0)
    columns = np.column_stack([readings, data[:, -1]])
    whole = len(columns) // block * block
    return columns[:whole].reshape(-1, block, columns.shape[1]).mean(axis=1).T.ravel()


def confident_wrong(probs, truth):
    return sum(1 for p, t in zip(probs, truth) if (p >= 0.9 and not t) or (p <= 0.1 and t))


def balanced_accuracy(probs, truth):
    rates = []
    for cls in (True, False):
        calls = [(p >= 0.5) == t for p, t in zip(probs, truth) if t == cls]
        if calls:
            rates.append(sum(calls) / len(calls))
    return sum(rates) / len(rates)


def accuracy(probs, truth):
    return sum(1 for p, t in zip(probs, truth) if (p >= 0.5) == t) / len(truth)


def baselines(work, train_names, train_y, test_names, test_y, seed):
    """Test accuracy of each baseline and the confidently wrong verdicts of logistic regression."""
    xf = np.array(read_features(os.path.join(work, "train-csv"), train_names))
    tf = np.array(read_features(os.path.join(work, "test-csv"), test_names))
    y = np.array(train_y)
    if len(set(train_y)) < 2:
        return {}, None
    models = {
        "lr": make_pipeline(StandardScaler(), LogisticRegression(max_iter=5000)),
        "lda": make_pipeline(StandardScaler(),
                             LinearDiscriminantAnalysis(solver="lsqr", shrinkage="auto")),
        "rf": RandomForestClassifier(n_estimators=300, random_state=seed, n_jobs=1),
    }
    result = {}
    lr_wrong = None
    for name, model in models.items():
        model.fit(xf, y)
        p = model.predict_proba(tf)[:, 1]
        result[name] = accuracy(p, test_y)
        if name == "lr":
            lr_wrong = confident_wrong(p, test_y)
    xr = np.array([read_readings(os.path.join(work, "all-train", n)) for n in train_names])
    tr = np.array([read_readings(os.path.join(work, "test", n)) for n in test_names])
    components = max(1, min(10, len(train_y) - 1))
    pca = make_pipeline(StandardScaler(), PCA(n_components=components, random_state=seed),
                        LogisticRegression(max_iter=5000))
    pca.fit(xr, y)
    result["pca"] = accuracy(pca.predict_proba(tr)[:, 1], test_y)
    xi = np.array([relative_inputs(os.path.join(work, "all-train", n)) for n in train_names])
    ti = np.array([relative_inputs(os.path.join(work, "test", n)) for n in test_names])
    rel = make_pipeline(StandardScaler(), LogisticRegression(max_iter=5000))
    rel.fit(xi, y)
    result["lr_rel"] = accuracy(rel.predict_proba(ti)[:, 1], test_y)
    return result, lr_wrong


def prepare(cli, scenario, seed, data_root, core, opts):
    """The scenario's reports and the baselines' figures, made once per data folder: a sweep
    over train settings with the same --data reuses them. Returns (folder, baseline figures)."""
    folder = os.path.join(data_root, f"{scenario}-{seed}-{opts.test_per_class}-{opts.sensors}x"
                          f"{opts.points}-{opts.rate}-{GENERATOR}")
    ready = os.path.join(folder, "baselines.json")
    if os.path.exists(ready):
        with open(ready) as f:
            figures = json.load(f)
        if HAVE_SKLEARN and any(k not in figures for k in BASELINES + DIAGNOSTICS):
            # Kept by an older runner that fitted fewer models: fit them all again.
            figures = baseline_figures(cli, folder, seed, core)
            with open(ready + ".new", "w") as f:
                json.dump(figures, f)
            os.replace(ready + ".new", ready)
        return folder, figures
    # Made in a folder of its own and renamed into place, so that two runs sharing --data
    # never see half a scenario.
    tmp = tempfile.mkdtemp(prefix=f".{scenario}-{seed}.", dir=data_root)
    make_scenario.make(scenario, tmp, seed, opts.points, opts.sensors, opts.test_per_class,
                       opts.rate)
    figures = {}
    if HAVE_SKLEARN:
        figures = baseline_figures(cli, tmp, seed, core)
    with open(os.path.join(tmp, "baselines.json"), "w") as f:
        json.dump(figures, f)
    try:
        os.rename(tmp, folder)
    except OSError:  # another run made it first
        shutil.rmtree(tmp, ignore_errors=True)
        with open(ready) as f:
            figures = json.load(f)
    return folder, figures


def training_lists(folder):
    pos_dir = os.path.join(folder, "train", "positive")
    neg_dir = os.path.join(folder, "train", "negative")
    return ([os.path.join(pos_dir, n) for n in sorted(os.listdir(pos_dir))],
            [os.path.join(neg_dir, n) for n in sorted(os.listdir(neg_dir))])


def baseline_figures(cli, folder, seed, core):
    # The features of the training reports, as listed (mislabelled ones included).
    positives, negatives = training_lists(folder)
    all_train = os.path.join(folder, "all-train")
    os.makedirs(all_train, exist_ok=True)
    for path in positives + negatives:
        link = os.path.join(all_train, os.path.basename(path))
        if not os.path.exists(link):
            os.link(path, link)
    for src, dst in ((all_train, "train-csv"), ("test", "test-csv")):
        rc, _, err = run_cmd([cli, "convert", "--format", "csv", "--jobs", "1",
                              os.path.join(folder, src), os.path.join(folder, dst)], core)
        if rc != 0:
            raise RuntimeError(f"convert failed: {err.strip()}")
    labels = read_labels(os.path.join(folder, "test"))
    test_names = sorted(labels)
    train_names = [os.path.basename(p) for p in positives + negatives]
    train_y = [True] * len(positives) + [False] * len(negatives)
    figures, lr_wrong = baselines(folder, train_names, train_y, test_names,
                                  [labels[n] for n in test_names], seed)
    figures["lr_wrong"] = lr_wrong
    return figures


def classify(cli, net, paths, core):
    """P score by path (and by file name: classify may print either), and the number of
    reports that got a warning."""
    _, out, _ = run_cmd([cli, "classify", "--network", net, "--format", "csv"] + paths, core)
    scores = {}
    warned = 0
    for rec in csv.DictReader(out.splitlines()):
        if any(k and "warn" in k.lower() and v for k, v in rec.items()):
            warned += 1
        try:
            p = float(rec["P score"])
        except (KeyError, TypeError, ValueError):
            continue
        scores[rec["File"]] = p
        scores[os.path.basename(rec["File"])] = p
    return scores, warned


def one_task(cli, scenario, seed, train_args, work_root, data_root, cores, opts):
    core = cores.take()
    work = os.path.join(work_root, f"{scenario}-{seed}")
    try:
        folder, figures = prepare(cli, scenario, seed, data_root, core, opts)
        os.makedirs(work, exist_ok=True)
        positives, negatives = training_lists(folder)
        net = os.path.join(work, "net.nn")
        args = [cli, "train", "-o", net, "--seed", str(seed)]
        args += ["-p"] + positives + ["-n"] + negatives + train_args
        rc, out, err, cpu = timed_cmd(args, core)
        row = {"scenario": scenario, "seed": seed, "train_rc": rc, "train_s": cpu}
        row.update(parse_train(out))
        row.update(figures)
        test_dir = os.path.join(folder, "test")
        labels = read_labels(test_dir)
        test_names = sorted(labels)
        truth = [labels[n] for n in test_names]
        if rc != 0:
            row["net"] = 0.5
            row["net_wrong"] = 0
            row["warned"] = 0
            row["train_message"] = (err.strip().splitlines() or [""])[-1]
            return row
        test_paths = [os.path.join(test_dir, n) for n in test_names]
        scores, warned = classify(cli, net, test_paths, core)
        # A report without a score counts as wrong, confidently.
        probs = [scores.get(p, 0.0 if t else 1.0) for p, t in zip(test_paths, truth)]
        row["net"] = accuracy(probs, truth)
        row["net_wrong"] = confident_wrong(probs, truth)
        row["warned"] = warned
        # How the saved network calls its own training reports, as they were listed.
        own, row["train_warned"] = classify(cli, net, positives + negatives, core)
        listed = [True] * len(positives) + [False] * len(negatives)
        row["train_bal"] = balanced_accuracy(
            [own.get(p, 0.5) for p in positives + negatives], listed)
        return row
    finally:
        cores.give(core)
        shutil.rmtree(work, ignore_errors=True)


def mean(values):
    values = [v for v in values if v is not None]
    return sum(values) / len(values) if values else None


def fmt(values, digits=2):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    m = sum(values) / len(values)
    if len(values) == 1 or max(values) - min(values) < 0.5 * 10 ** -digits:
        return f"{m:.{digits}f}"
    return f"{m:.{digits}f} ({min(values):.{digits}f}..{max(values):.{digits}f})"


def best_of(r):
    return max((r[b] for b in BASELINES if r.get(b) is not None), default=None)


def collapsed(r):
    """Saved with exit 0 although it calls its own training reports at chance."""
    return r["train_rc"] == 0 and r.get("train_bal") is not None and r["train_bal"] <= 0.55


def table(rows, scenarios):
    head = ["scenario", "net", "lr", "lda", "rf", "pca", "best", "diff", "lr rel", "cv", "cv bal",
            "train bal", "wrong net", "wrong lr", "warned", "collapsed", "refused", "train s"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for sc in scenarios:
        rs = [r for r in rows if r["scenario"] == sc]
        if not rs:
            continue
        best = [best_of(r) for r in rs]
        diff = [r["net"] - b if b is not None else None for r, b in zip(rs, best)]
        cells = [sc, fmt([r["net"] for r in rs])]
        cells += [fmt([r.get(b) for r in rs]) for b in BASELINES]
        cells += [fmt(best), fmt(diff), fmt([r.get("lr_rel") for r in rs]),
                  fmt([r.get("cv") for r in rs]),
                  fmt([r.get("bal") for r in rs]), fmt([r.get("train_bal") for r in rs])]
        lr_wrong = [r.get("lr_wrong") for r in rs]
        cells += [str(sum(r["net_wrong"] for r in rs)),
                  str(sum(lr_wrong)) if None not in lr_wrong else "-",
                  f"{sum(r.get('warned', 0) for r in rs)} / "
                  f"{sum(r.get('train_warned', 0) for r in rs)}",
                  str(sum(1 for r in rs if collapsed(r))),
                  str(sum(1 for r in rs if r["train_rc"] != 0)),
                  fmt([r["train_s"] for r in rs], 2)]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def goals(rows, scenarios):
    """One line on the goals: the network within 0.02 of the best baseline (means over the
    seeds), the cross-validated accuracy within 0.05 of the test accuracy where the test
    reports come from the training reports' population, confidently wrong verdicts no more
    often than logistic regression's, and no network at chance saved."""
    near = cv_ok = wrong_ok = 0
    with_base = in_dist = 0
    for sc in scenarios:
        rs = [r for r in rows if r["scenario"] == sc]
        if not rs:
            continue
        net = mean([r["net"] for r in rs])
        best = mean([best_of(r) for r in rs])
        if best is not None:
            with_base += 1
            near += net >= best - 0.02
            lr_wrong = [r.get("lr_wrong") for r in rs]
            if None not in lr_wrong:
                wrong_ok += sum(r["net_wrong"] for r in rs) <= sum(lr_wrong)
        cv = mean([r.get("cv") for r in rs])
        if sc in IN_DISTRIBUTION and cv is not None:
            in_dist += 1
            cv_ok += abs(cv - net) <= 0.05
    parts = [f"within 0.02 of the best baseline in {near} of {with_base} scenarios",
             f"cv within 0.05 of test in {cv_ok} of {in_dist} in-distribution scenarios",
             f"confidently wrong <= logistic regression in {wrong_ok} of {with_base}",
             f"{sum(1 for r in rows if collapsed(r))} networks at chance saved",
             f"{sum(1 for r in rows if r['train_rc'] != 0)} refused"]
    return "goals: " + "; ".join(parts)


def matrix(results, scenarios):
    """Network test accuracy (mean over the seeds) of every configuration, next to the best
    baseline, with the mean over the scenarios and the mean train time."""
    names = [name for name, _ in results]
    lines = ["| scenario | best | " + " | ".join(f"`{n}`" for n in names) + " |",
             "|" + "---|" * (len(names) + 2)]
    for sc in scenarios + ["mean"]:
        def pick(rows):
            return [r for r in rows if sc == "mean" or r["scenario"] == sc]
        first = pick(results[0][1])
        cells = [sc, f"{mean([best_of(r) for r in first]) or 0:.2f}"]
        cells += [f"{mean([r['net'] for r in pick(rows)]):.2f}" for _, rows in results]
        lines.append("| " + " | ".join(cells) + " |")
    cells = ["train s", ""] + [f"{mean([r['train_s'] for r in rows]):.2f}" for _, rows in results]
    lines.append("| " + " | ".join(cells) + " |")
    cells = ["collapsed / refused", ""] + [
        f"{sum(1 for r in rows if collapsed(r))} / {sum(1 for r in rows if r['train_rc'] != 0)}"
        for _, rows in results]
    lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def run_all(cli, scenarios, seeds, train_args, work_root, data_root, cores, opts):
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(cores.free)) as pool:
        futures = [pool.submit(one_task, cli, sc, seed, train_args, work_root, data_root,
                               cores, opts) for sc in scenarios for seed in seeds]
        return [fut.result() for fut in futures]


def main(argv=None):
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="\n\n".join(__doc__.split("\n\n")[1:]))
    parser.add_argument("--cli", help="orvane-cli to measure (default: build/<preset>/apps/cli)")
    parser.add_argument("--scenarios", default=",".join(make_scenario.SCENARIOS),
                        help="comma-separated scenarios (default: all; see make_scenario.py "
                             "--list)")
    parser.add_argument("--seeds", default="1,2,3", help="comma-separated seeds (default 1,2,3)")
    parser.add_argument("--jobs", type=int, default=4, help="tasks at a time, one core each "
                        "(default 4)")
    parser.add_argument("--train-arg", action="append", default=[],
                        help="extra argument for train, once per word "
                             "(--train-arg=--epochs --train-arg=300)")
    parser.add_argument("--config", action="append", default=[], metavar="'ARGS'",
                        help="a set of train arguments in one quoted text, for example "
                             "--config='--learning-rate 0.003 --epochs 300'; repeat it to "
                             "compare sets (each gets its table, then one matrix of them all; "
                             "--train-arg words go with every set)")
    parser.add_argument("--data", help="folder that keeps the generated reports and the "
                        "baselines' figures, reused by later runs with the same --data "
                        "(default: a scratch folder, removed at the end)")
    parser.add_argument("--test-per-class", type=int, default=50,
                        help="test reports of each class (default 50)")
    parser.add_argument("--points", type=int, default=600,
                        help="data points per report (default 600)")
    parser.add_argument("--rate", type=int, default=2,
                        help="data points per second (default 2)")
    parser.add_argument("--sensors", type=int, default=8, help="sensors (default 8)")
    parser.add_argument("--json", help="also write every task's figures to this file")
    parser.add_argument("--check-strong", type=float, metavar="MARGIN")
    args = parser.parse_args(argv)

    cli = find_cli(args.cli)
    scenarios = [s for s in args.scenarios.split(",") if s]
    for s in scenarios:
        if s not in make_scenario.SCENARIOS:
            parser.error(f"unknown scenario {s!r}; see make_scenario.py --list")
    seeds = [int(s) for s in args.seeds.split(",") if s]
    work_root = tempfile.mkdtemp(prefix="orvane-verdict.")
    data_root = args.data or work_root
    os.makedirs(data_root, exist_ok=True)
    jobs = max(1, min(args.jobs, len(os.sched_getaffinity(0))))
    cores = Cores(jobs)

    configs = [(c or "defaults", args.train_arg + shlex.split(c)) for c in args.config] or [
        (" ".join(args.train_arg) or "defaults", args.train_arg)]
    results = []
    print(f"orvane-cli: {cli}")
    try:
        for name, train_args in configs:
            started = time.monotonic()
            rows = run_all(cli, scenarios, seeds, train_args, work_root, data_root, cores, args)
            results.append((name, rows))
            print(f"\ntrain arguments: {' '.join(train_args) or '(defaults)'}; seeds "
                  f"{args.seeds}; {time.monotonic() - started:.0f} s")
            if not HAVE_SKLEARN:
                print("scikit-learn not found: no baselines (apt-get install python3-sklearn)")
            print(table(rows, scenarios))
            print(goals(rows, scenarios))
            for r in rows:
                if r["train_rc"] != 0:
                    print(f"refused: {r['scenario']} seed {r['seed']}: "
                          f"{r.get('train_message', '')}")
            sys.stdout.flush()
    finally:
        shutil.rmtree(work_root, ignore_errors=True)
    if len(results) > 1:
        print("\nnetwork test accuracy by train arguments")
        print(matrix(results, scenarios))
    if args.json:
        with open(args.json, "w") as f:
            json.dump([{"train_arguments": name, "rows": rows} for name, rows in results], f,
                      indent=1)

    rows = results[0][1]
    if args.check_strong is not None:
        rs = [r for r in rows if r["scenario"] == "strong"]
        if not rs:
            print("check: the scenario strong was not run", file=sys.stderr)
            return 1
        net = statistics.median(r["net"] for r in rs)
        best = [max((r[b] for b in BASELINES if r.get(b) is not None), default=None) for r in rs]
        best = statistics.median(best) if None not in best else None
        if net < 0.9 or (best is not None and net < best - args.check_strong):
            print(f"check failed: strong effect, network {net:.2f}, best baseline "
                  f"{'-' if best is None else f'{best:.2f}'} (medians over the seeds)",
                  file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
