#!/usr/bin/env bash
# PDF benchmark: a report of 200,000 data points x 8 sensors and a network sized for it (weights
# written here, no model card), then `orvane-cli report` timed: wall time of the whole command
# (reading, classifying, the results table, decimating and drawing the curves, writing the PDF),
# the median of 5 runs. Goal: under 1 s.
#
#   bash bench/pdf/run.sh [POINTS]      builds the release preset's orvane-cli first
#
# Environment: ORVANE_CLI (use this program, build nothing), ORVANE_BENCH_DIR (inputs and
# outputs; default $TMPDIR/orvane-bench-pdf, kept between runs).
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../.." && pwd)"
points="${1:-200000}"
work="${ORVANE_BENCH_DIR:-${TMPDIR:-/tmp}/orvane-bench-pdf}"
python=/usr/bin/python3
if [ -z "${ORVANE_CLI:-}" ]; then
  (cd "$root" && cmake --preset release >/dev/null &&
     cmake --build --preset release -j "${ORVANE_BUILD_JOBS:-6}" --target orvane-cli >/dev/null)
fi
cli="${ORVANE_CLI:-$root/build/release/apps/cli/orvane-cli}"

mkdir -p "$work"
report="$work/report-$points.txt" net="$work/net-$points.nn"
if [ ! -f "$report" ]; then
  "$python" "$root/tools/make_report.py" --points "$points" --seed 7 -o "$report"
fi
if [ ! -f "$net" ]; then
  # Normalisation values, small input and hidden weights, a zero output neuron (every report
  # scores 0.5): the classification does all of its work.
  "$python" - "$net" "$points" <<'PY'
import sys
path, points, sensors = sys.argv[1], int(sys.argv[2]), 8
with open(path, "w", newline="") as f:
    line = lambda n, v: f.write(" ".join([v] * n) + " \r\n")
    line(sensors, "1.5"); line(sensors, "0.5")
    for _ in range(sensors): line(points + 1, "0.001")
    for _ in range(5): line(sensors + 1, "0.1")
    line(6, "0")
PY
fi

times=()
for run in 1 2 3 4 5; do
  start=$(date +%s.%N)
  "$cli" report "$report" --network "$net" -o "$work/report.pdf" >/dev/null 2>&1
  end=$(date +%s.%N)
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
size=$(stat -c %s "$work/report.pdf")
echo "PDF of a report of $points data points x 8 sensors: $median s (median of 5; runs: ${times[*]}), $((size / 1024)) KiB"
