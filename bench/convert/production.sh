#!/usr/bin/env bash
# The production line: 2,000 reports x 8 sensors x 600 data points in a folder.
#   - incremental: convert --skip-up-to-date --summary --jobs 1 after one new report appears
#     (goal: under 0.5 s), and the same with nothing new;
#   - watch: the time from the last write of a new report (its end line written) until both its
#     workbooks and the rewritten summary are on disk (goal: under 0.5 s plus the settle time,
#     which a report with its end line does not wait for).
# Each figure is the median of 5 runs.
#
#   bash bench/convert/production.sh     builds the release preset's orvane-cli first
#
# Environment: ORVANE_CLI (use this program, build nothing), ORVANE_BENCH_DIR (inputs and
# outputs; default $TMPDIR/orvane-bench-production), ORVANE_BENCH_REPORTS (default 2000).
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="${ORVANE_BENCH_DIR:-${TMPDIR:-/tmp}/orvane-bench-production}"
reports="${ORVANE_BENCH_REPORTS:-2000}"

if [ -z "${ORVANE_CLI:-}" ]; then
  (cd "$root" && cmake --preset release >/dev/null &&
     cmake --build --preset release -j "${ORVANE_BUILD_JOBS:-6}" --target orvane-cli >/dev/null)
fi
cli="${ORVANE_CLI:-$root/build/release/apps/cli/orvane-cli}"

mkdir -p "$work"
if [ ! -f "$work/in-$reports/.complete" ]; then
  rm -rf "$work/in-$reports"
  /usr/bin/python3 "$root/bench/convert/make_input.py" many "$work/in-$reports" "$reports" 8 600
  touch "$work/in-$reports/.complete"
fi
exec /usr/bin/python3 "$root/bench/convert/production.py" "$cli" "$work" "$reports"
