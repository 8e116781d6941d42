#!/usr/bin/env bash
# What the summary workbook costs: converts 200 reports x 8 sensors x 600 data points with and
# without --summary (runs alternating, 5 of each, 1 job and all cores) and prints the median wall
# times and the summary's share. Goal: the summary adds at most 5 % to the conversion.
#
#   bash bench/convert/summary.sh        builds the release preset's orvane-cli first
#
# Environment: ORVANE_CLI (use this program, build nothing), ORVANE_BENCH_DIR (inputs and
# outputs; default $TMPDIR/orvane-bench-convert, shared with run.sh), ORVANE_BENCH_JOBS (the "all
# cores" job count; default nproc), ORVANE_BENCH_RUNS (runs of each kind; default 5).
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="${ORVANE_BENCH_DIR:-${TMPDIR:-/tmp}/orvane-bench-convert}"
cores="${ORVANE_BENCH_JOBS:-$(nproc)}"
runs="${ORVANE_BENCH_RUNS:-5}"

if [ -z "${ORVANE_CLI:-}" ]; then
  (cd "$root" && cmake --preset release >/dev/null &&
     cmake --build --preset release -j "${ORVANE_BUILD_JOBS:-6}" --target orvane-cli >/dev/null)
fi
cli="${ORVANE_CLI:-$root/build/release/apps/cli/orvane-cli}"

mkdir -p "$work"
if [ ! -f "$work/a/.complete" ]; then
  rm -rf "$work/a"
  /usr/bin/python3 "$root/bench/convert/make_input.py" many "$work/a" 200 8 600
  touch "$work/a/.complete"
fi

# wall JOBS [OPTIONS...]: seconds of one conversion of (a) into a fresh folder; the seconds of
# writing the summary (from --timings) go to $work/step-summary.txt.
wall() {
  local jobs="$1"
  shift
  rm -rf "$work/out-summary"
  /usr/bin/time -f '%e' -o "$work/time-summary.txt" \
    "$cli" convert "$work/a" "$work/out-summary" --jobs "$jobs" --timings "$@" \
    >/dev/null 2>"$work/stderr-summary.txt"
  awk '/^  summary: / {print $2}' "$work/stderr-summary.txt" >"$work/step-summary.txt"
  cat "$work/time-summary.txt"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "orvane-cli convert of 200 reports, with and without --summary ($runs runs each, median;" \
     "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
# "added" compares the wall times (noisy on a busy machine); "summary step" is the time of
# building and writing the summary workbook itself, measured inside the run, and its share of the
# run without it.
printf '%5s %12s %14s %9s %15s %7s\n' jobs "without s" "--summary s" "added" "summary step s" "share"
for jobs in 1 "$cores"; do
  plain=() summary=() step=()
  for ((i = 0; i < runs; i++)); do
    plain+=("$(wall "$jobs")")
    summary+=("$(wall "$jobs" --summary)")
    step+=("$(cat "$work/step-summary.txt")")
  done
  p=$(printf '%s\n' "${plain[@]}" | median)
  s=$(printf '%s\n' "${summary[@]}" | median)
  t=$(printf '%s\n' "${step[@]}" | median)
  awk -v j="$jobs" -v p="$p" -v s="$s" -v t="$t" 'BEGIN {
    printf "%5d %12.3f %14.3f %8.1f %% %15.3f %6.1f %%\n", j, p, s, 100 * (s - p) / p, t, 100 * t / p }'
done
rm -rf "$work/out-summary" "$work/time-summary.txt" "$work/stderr-summary.txt" "$work/step-summary.txt"
