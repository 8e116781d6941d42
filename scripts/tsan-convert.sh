#!/usr/bin/env bash
# Builds orvane-cli with ThreadSanitizer into build/tsan and runs a parallel convert over a
# generated folder (good reports, one without data points, one that does not parse), so that the
# workers meet every path: converted, skipped, failed; then over one big report (about 10 MB),
# whose sensors are computed and whose worksheet is measured and made on the workbook threads.
#
#   scripts/tsan-convert.sh [REPORTS] [JOBS]     default: 120 reports, 8 jobs
#
# Exit status: 0 when ThreadSanitizer reported nothing, 1 on a race report (or a crash).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
count="${1:-120}"
jobs="${2:-8}"
build="$root/build/tsan"

bash scripts/install-deps.sh build test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DORVANE_WITH_GUI=OFF -DORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${ORVANE_BUILD_JOBS:-6}" --target orvane-cli
cli="$(find "$build" -type f -name orvane-cli -perm -u+x | head -n 1)"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 bench/scale/make_reports.py many "$tmp/in" "$count" --sensors 8 --points 300
printf 'Date=1\nData Points\tS1\n' >"$tmp/in/no-data-points.txt"
printf 'Date=1\nData Points\tS1\n1\tabc\n' >"$tmp/in/does-not-parse.txt"
# Whole-number readings: flat phases whose diagnostics the workers write while the main thread
# prints its log lines.
for i in $(seq 1 12); do
  /usr/bin/python3 tools/make_report.py --decimals 0 --points 60 --seed "$i" -o "$tmp/in/flat-$i.txt"
done

echo "== orvane-cli convert, $count reports, --jobs $jobs, under ThreadSanitizer"
set +e
TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 history_size=4" \
  "$cli" convert "$tmp/in" "$tmp/out" --jobs "$jobs" >"$tmp/stdout.txt" 2>"$tmp/stderr.txt"
rc=$?
set -e
races=$(grep -c 'WARNING: ThreadSanitizer' "$tmp/stderr.txt" || true)
echo "convert exit code $rc; $(grep -c 'converted' "$tmp/stdout.txt" || true) 'converted' lines;" \
     "ThreadSanitizer reports: $races"
if [ "$races" -ne 0 ] || [ "$rc" -gt 2 ]; then
  grep -A 30 'WARNING: ThreadSanitizer' "$tmp/stderr.txt" | head -n 200 >&2
  exit 1
fi
# The folder holds one unparsable report, so the run must end with exit code 1, not 0 or 2.
if [ "$rc" -ne 1 ]; then
  echo "unexpected exit code $rc (expected 1: one report does not parse)" >&2
  tail -n 20 "$tmp/stderr.txt" >&2
  exit 1
fi

echo "== orvane-cli convert, one big report, under ThreadSanitizer"
mkdir "$tmp/big"
/usr/bin/python3 bench/scale/make_reports.py big "$tmp/big/big.txt" 10 --sensors 8
set +e
TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 history_size=4" \
  "$cli" convert "$tmp/big" "$tmp/big-out" >"$tmp/stdout.txt" 2>"$tmp/stderr.txt"
rc=$?
set -e
races=$(grep -c 'WARNING: ThreadSanitizer' "$tmp/stderr.txt" || true)
echo "convert exit code $rc; ThreadSanitizer reports: $races"
if [ "$races" -ne 0 ] || [ "$rc" -ne 0 ]; then
  grep -A 30 'WARNING: ThreadSanitizer' "$tmp/stderr.txt" | head -n 200 >&2
  tail -n 20 "$tmp/stderr.txt" >&2
  exit 1
fi
echo "no data race reported"
