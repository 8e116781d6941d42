#!/usr/bin/env bash
# Scale runs of `orvane-cli convert`: 2,000 generated reports, one report just under the
# worksheet's row limit (1,000,000 data points x 16 sensors, about 150 MB) and one report of 1 GB
# (more data points than a worksheet holds, so its sensor-values sheet must be refused before
# anything is written). Each runs with 1 job and with all cores; the script prints wall time and
# peak memory (RSS, from /usr/bin/time -v) and checks that both runs give the same workbooks.
#
#   bench/scale/run.sh [PATH/TO/orvane-cli]    default: build/release/apps/cli/orvane-cli
#
# Environment: ORVANE_SCALE_REPORTS (default 2000), ORVANE_SCALE_BIG_MB (default 1024),
# ORVANE_SCALE_DIR (scratch folder, default a new one under /tmp; removed at the end).
# Exit status 0 when every check held, 1 otherwise.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
py=/usr/bin/python3
cli="${1:-$root/build/release/apps/cli/orvane-cli}"
if [ ! -x "$cli" ]; then
  (cd "$root" && cmake --preset release >/dev/null)
  cmake --build "$root/build/release" -j "${ORVANE_BUILD_JOBS:-6}" --target orvane-cli
  cli="$(find "$root/build/release" -type f -name orvane-cli -perm -u+x | head -n 1)"
fi
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
count="${ORVANE_SCALE_REPORTS:-2000}"
big_mb="${ORVANE_SCALE_BIG_MB:-1024}"
cores="$(nproc)"
work="${ORVANE_SCALE_DIR:-$(mktemp -d /tmp/orvane-scale.XXXXXX)}"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME IN OUT JOBS: convert, keep exit code, stdout, stderr and the time -v figures.
run() {
  local name="$1" in="$2" out="$3" jobs="$4"
  rm -rf "$out"
  mkdir -p "$out"
  set +e
  /usr/bin/time -v -o "$work/$name.time" "$cli" convert "$in" "$out" --jobs "$jobs" \
    >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
  set -e
  local wall rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$name.time")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$name.time")
  printf '%-22s jobs %-3s exit %s  wall %-9s peak RSS %7.1f MiB  outputs %s\n' "$name" "$jobs" \
    "$(cat "$work/$name.rc")" "$wall" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "$(ls "$out" | wc -l)"
}

check() {
  if "$@"; then :; else echo "!! check failed: $*" >&2; failures=$((failures + 1)); fi
}

# Same lines in any order, with the output folder's name (which differs between runs) masked.
same_lines() {
  diff <(sed -E "s|$work/[a-z]+-out-[a-z0-9]+|OUT|g" "$work/$1" | sort) \
       <(sed -E "s|$work/[a-z]+-out-[a-z0-9]+|OUT|g" "$work/$2" | sort) >/dev/null
}
rc_is() { [ "$(cat "$work/$1.rc")" = "$2" ]; }
rss_mib() { echo $(( $(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$1.time") / 1024 )); }

echo "== $count reports, 8 sensors x 600 data points"
$py "$here/make_reports.py" many "$work/many" "$count" --sensors 8 --points 600
echo "input: $(du -sm "$work/many" | cut -f1) MB"
run many-1 "$work/many" "$work/many-out-1" 1
run many-all "$work/many" "$work/many-out-all" "$cores"
check rc_is many-1 0
check rc_is many-all 0
check [ "$(ls "$work/many-out-1" | wc -l)" -eq $((2 * count)) ]
check $py "$here/compare_outputs.py" "$work/many-out-1" "$work/many-out-all"
check same_lines many-1.out many-all.out
rm -rf "$work/many-out-1" "$work/many-out-all" "$work/many"

echo "== one report of 1,000,000 data points x 16 sensors (fits a worksheet)"
mkdir -p "$work/near"
$py "$here/make_reports.py" big "$work/near/near-limit.txt" 150 --sensors 16 --max-points 1000000
near_mb=$(( $(stat -c %s "$work/near/near-limit.txt") / 1048576 ))
echo "input: $near_mb MB"
run near-1 "$work/near" "$work/near-out-1" 1
run near-all "$work/near" "$work/near-out-all" "$cores"
check rc_is near-1 0
check rc_is near-all 0
check $py "$here/compare_outputs.py" "$work/near-out-1" "$work/near-out-all"
check [ "$(rss_mib near-1)" -lt $((4 * near_mb)) ]
rm -rf "$work/near" "$work/near-out-1" "$work/near-out-all"

echo "== one report of $big_mb MB, 16 sensors (more data points than a worksheet holds)"
mkdir -p "$work/big"
$py "$here/make_reports.py" big "$work/big/big.txt" "$big_mb" --sensors 16
big_real=$(( $(stat -c %s "$work/big/big.txt") / 1048576 ))
run big-1 "$work/big" "$work/big-out-1" 1
run big-all "$work/big" "$work/big-out-all" "$cores"
echo "standard error of the 1-job run:"
sed 's/^/   /' "$work/big-1.err" | head -n 5
check rc_is big-1 1
check rc_is big-all 1
# Refused before writing: neither the sensor-values workbook nor a temporary file is left.
check [ -z "$(ls -A "$work/big-out-1")" ]
check [ -z "$(ls -A "$work/big-out-all")" ]
check grep -q "big.txt" "$work/big-1.err"
check grep -qi "row" "$work/big-1.err"
check same_lines big-1.err big-all.err
check [ "$(rss_mib big-1)" -lt $((4 * big_real)) ]
rm -rf "$work/big"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all scale checks held"
