#!/usr/bin/env bash
# Convert benchmark: generates (a) 200 reports x 8 sensors x 600 data points (about 9 MB) and
# (b) one report of 1,000,000 data points x 16 sensors (about 150 MB), runs
# `orvane-cli convert` on each with 1 job and with all cores, and prints wall time, MB/s of
# input, cells written per second, peak memory, where the time went (reading, building the
# tables, computing, writing), and the time of the workbook writer alone writing the same
# cells.
#
#   bash bench/convert/run.sh            builds the release preset's orvane-cli first
#
# Environment: ORVANE_CLI / ORVANE_WRITER_FLOOR (use these programs, build nothing),
# ORVANE_BENCH_DIR (inputs and outputs; default $TMPDIR/orvane-bench-convert, the inputs are kept
# between runs), ORVANE_BENCH_JOBS (the "all cores" job count; default nproc),
# ORVANE_BENCH_PERF=1 (also profile (a) with 1 job by perf and list the busiest libraries),
# ORVANE_BENCH_PEER=0 (leave out the ratios to the peer), ORVANE_PEER (the peer's script; default
# ../shared/peer/peer_batch.py beside the checkout), ORVANE_BENCH_REPEATS (best of how many timed
# runs for the ratios; default 3).
#
# The ratios to the peer: absolute seconds move 3-4 x between machines and hours, so the goals are
# the project's time over the peer's, both timed in this run, alternating, best of the repeats:
#   (a) 1 job against the peer's --jobs 1; (a) all cores against the peer's --jobs <cores>;
#   (b) all cores and (b) on 2 cores (taskset -c 0,1) against the peer on (b);
#   (b) --format csv against (b) as workbooks; a second run into the folder of the first.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="${ORVANE_BENCH_DIR:-${TMPDIR:-/tmp}/orvane-bench-convert}"
cores="${ORVANE_BENCH_JOBS:-$(nproc)}"
python=/usr/bin/python3

if [ -z "${ORVANE_CLI:-}" ]; then
  (cd "$root" && cmake --preset release >/dev/null &&
     cmake --build --preset release -j "${ORVANE_BUILD_JOBS:-6}" --target orvane-cli convert_writer_floor >/dev/null)
fi
cli="${ORVANE_CLI:-$root/build/release/apps/cli/orvane-cli}"
floor="${ORVANE_WRITER_FLOOR:-$root/build/release/bench/convert/convert_writer_floor}"

mkdir -p "$work"
if [ ! -f "$work/a/.complete" ]; then
  rm -rf "$work/a"
  "$python" "$root/bench/convert/make_input.py" many "$work/a" 200 8 600
  touch "$work/a/.complete"
fi
if [ ! -f "$work/b/.complete" ]; then
  rm -rf "$work/b"
  "$python" "$root/bench/convert/make_input.py" big "$work/b" 1000000 16
  touch "$work/b/.complete"
fi

input_bytes() { find "$1" -maxdepth 1 -name '*.txt' -type f -printf '%s\n' | awk '{s += $1} END {print s}'; }

# run NAME DIR JOBS: one timed conversion into a fresh output folder.
run() {
  local name="$1" dir="$2" jobs="$3" out="$work/out"
  rm -rf "$out"
  /usr/bin/time -f '%e %M' -o "$work/time.txt" \
    "$cli" convert "$dir" "$out" --jobs "$jobs" --timings >/dev/null 2>"$work/stderr.txt"
  local wall peak bytes cells
  read -r wall peak <"$work/time.txt"
  bytes=$(input_bytes "$dir")
  cells=$(awk '/cells written/ {print $4}' "$work/stderr.txt")
  awk -v n="$name" -v j="$jobs" -v w="$wall" -v p="$peak" -v b="$bytes" -v c="$cells" 'BEGIN {
    printf "%-4s %5d %9.2f %9.1f %12.0f %10.0f %10.2f\n", n, j, w, b / 1e6 / w, c / w, p / 1024,
           p * 1024 / b }'
  if [ "$jobs" -eq 1 ]; then
    awk '/reading and parsing/ {r = $(NF - 3)} /building the sensor-values/ {t = $(NF - 3)}
         /computing the results/ {c = $(NF - 3)} /writing the/ {w += $(NF - 3)}
         END {s = r + t + c + w; printf "     time shares: reading %.1f %%, building the tables %.1f %%, computing %.1f %%, writing %.1f %% (reading + building + computing %.1f %%)\n",
              100 * r / s, 100 * t / s, 100 * c / s, 100 * w / s, 100 * (r + t + c) / s}' "$work/stderr.txt"
  fi
  rm -rf "$out"
}

echo "orvane-cli convert ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)); inputs in $work"
printf '%-4s %5s %9s %9s %12s %10s %10s\n' case jobs "wall s" "MB/s" "cells/s" "peak MiB" "peak/input"
for c in a b; do
  run "$c" "$work/$c" 1
  run "$c" "$work/$c" "$cores"
done

# best NAME COMMAND...: the best wall time of ORVANE_BENCH_REPEATS runs of COMMAND, with the
# peak memory of that run, as "seconds KiB" in $work/best.NAME. Every run writes into a fresh
# $work/out unless NAME ends in "-again" (then the folder of the previous run is kept).
best() {
  local name="$1" wall peak bw="" bp=""
  shift
  for _ in $(seq "${ORVANE_BENCH_REPEATS:-3}"); do
    case "$name" in *-again) ;; *) rm -rf "$work/out" ;; esac
    /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1
    read -r wall peak <"$work/time.txt"
    if [ -z "$bw" ] || awk -v a="$wall" -v b="$bw" 'BEGIN {exit !(a < b)}'; then
      bw=$wall bp=$peak
    fi
  done
  echo "$bw $bp" >"$work/best.$name"
}
secs() { cut -d' ' -f1 "$work/best.$1"; }
ratio() { awk -v a="$(secs "$1")" -v b="$(secs "$2")" 'BEGIN {printf "%.4f", a / b}'; }

peer="${ORVANE_PEER:-$root/../shared/peer/peer_batch.py}"
if [ "${ORVANE_BENCH_PEER:-1}" != 0 ] && [ -f "$peer" ]; then
  echo "ratios to the peer (best of ${ORVANE_BENCH_REPEATS:-3}, measured now on this machine):"
  best peer-a-1 "$python" "$peer" "$work/a" "$work/out" --quiet --jobs 1
  best ours-a-1 "$cli" convert "$work/a" "$work/out" --jobs 1
  best peer-a-n "$python" "$peer" "$work/a" "$work/out" --quiet --jobs "$cores"
  best ours-a-n "$cli" convert "$work/a" "$work/out" --jobs "$cores"
  best ours-a-1-again "$cli" convert "$work/a" "$work/out" --jobs 1
  best peer-b "$python" "$peer" "$work/b" "$work/out" --quiet --jobs 1
  best ours-b-n "$cli" convert "$work/b" "$work/out" --jobs "$cores"
  best ours-b-2 taskset -c 0,1 "$cli" convert "$work/b" "$work/out" --jobs 2
  best ours-b-csv "$cli" convert "$work/b" "$work/out" --jobs "$cores" --format csv
  rm -rf "$work/out"
  b_bytes=$(input_bytes "$work/b")
  printf '  %-44s %8s %8s %8s  %s\n' figure ours peer ratio goal
  line() { printf '  %-44s %8.2f %8.2f %8s  %s\n' "$1" "$(secs "$2")" "$(secs "$3")" "$(ratio "$2" "$3")" "$4"; }
  line "(a) 200 reports, 1 job" ours-a-1 peer-a-1 "<= 0.03"
  line "(a) 200 reports, $cores jobs (peer --jobs $cores)" ours-a-n peer-a-n "<= 0.03"
  line "(b) 1,000,000 x 16, $cores cores" ours-b-n peer-b "<= 0.007"
  line "(b) 1,000,000 x 16, 2 cores" ours-b-2 peer-b "<= 0.02"
  line "(b) --format csv against xlsx, $cores cores" ours-b-csv ours-b-n "<= 1"
  line "(a) second run into the same folder, 1 job" ours-a-1-again ours-a-1 "<= 1.2"
  awk -v p="$(cut -d' ' -f2 "$work/best.ours-b-2")" -v q="$(cut -d' ' -f2 "$work/best.ours-b-n")" \
      -v b="$b_bytes" 'BEGIN {printf "  peak memory of (b) over its input: %.2f on 2 cores, %.2f on all (goal <= 2)\n",
                              p * 1024 / b, q * 1024 / b}'
elif [ "${ORVANE_BENCH_PEER:-1}" != 0 ]; then
  echo "no ratios to the peer: $peer not found (set ORVANE_PEER)"
fi

mkdir -p "$work/floor"
echo "the workbook writer alone, the same cells:"
echo "  (a) $("$floor" "$work/floor" 200 600 8)"
echo "  (b) $("$floor" "$work/floor" 1 1000000 16)"
rm -rf "$work/floor"

if [ "${ORVANE_BENCH_PERF:-0}" = 1 ] && command -v perf >/dev/null; then
  echo "perf, (a) with 1 job, share of samples by library:"
  rm -rf "$work/out"
  perf record -q -o "$work/perf.data" "$cli" convert "$work/a" "$work/out" --jobs 1 >/dev/null 2>&1
  perf report -q -i "$work/perf.data" --sort dso 2>/dev/null | head -n 8
  rm -rf "$work/out" "$work/perf.data"
fi
