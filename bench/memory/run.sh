#!/usr/bin/env bash
# Peak memory of `convert` (workbooks and CSV), `map` and `dump` on reports of hostile shapes,
# as a multiple of the report's size: a name of the experiment or another header field as long as
# the report, 16,382 captions over rows of ids only, 16,382 sensors of one-digit readings,
# captions as long as the report, and ordinary rows for comparison (make_shapes.py --list).
#
#   bench/memory/run.sh [SIZE_MB] [PATH/TO/orvane-cli]   defaults: 32, build/release/apps/cli/orvane-cli
#
# Each line: the shape, the command, its exit code (a report refused while it is read exits 1),
# the peak RSS (/usr/bin/time -v) and the peak as a multiple of the report's size. The bound the
# programs keep is in README.md (Reliability); a line over it ends with "!! over the bound".
# Environment: ORVANE_MEMORY_SHAPES (a space-separated subset), ORVANE_MEMORY_DIR (scratch
# folder, default a new one under /tmp; removed at the end). Exit status 1 when a line is over
# the bound.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
size_mb="${1:-32}"
cli="${2:-}"
if [ -z "$cli" ]; then
  # The release build, brought up to date first: a stale binary would measure old code.
  [ -f "$root/build/release/build.ninja" ] || (cd "$root" && cmake --preset release >/dev/null)
  cmake --build "$root/build/release" -j "${ORVANE_BUILD_JOBS:-4}" --target orvane-cli >/dev/null
  cli="$root/build/release/apps/cli/orvane-cli"
fi
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
work="${ORVANE_MEMORY_DIR:-$(mktemp -d /tmp/orvane-memory.XXXXXX)}"
mkdir -p "$work/in"
trap 'rm -rf "$work"' EXIT
read -r -a shapes <<<"${ORVANE_MEMORY_SHAPES:-$(python3 "$here/make_shapes.py" --list | tr '\n' ' ')}"
python3 "$here/make_shapes.py" "$work/in" "$size_mb" "${shapes[@]}"

# The bound: peak RSS at most 8 times the report's size plus a fixed 96 MiB (the program, its
# threads' stacks and arenas, the workbook writer's chunks in flight).
bound_factor=8
bound_fixed_kib=$((96 * 1024))
over=0

# measure SHAPE WHAT BYTES ARGS...: runs the command on BYTES of input, prints one line.
measure() {
  local shape="$1" what="$2" bytes="$3"
  shift 3
  local kib rc
  rm -rf "$work/out"
  set +e
  /usr/bin/time -v -o "$work/time" "$cli" "$@" >/dev/null 2>"$work/err"
  rc=$?
  set -e
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  local mark=""
  if [ "$kib" -gt $((bytes * bound_factor / 1024 + bound_fixed_kib)) ]; then
    mark="  !! over the bound"
    over=1
  fi
  printf '%-14s %-12s exit %s  input %7.1f MiB  peak %8.1f MiB  %5.2f x%s\n' "$shape" "$what" "$rc" \
    "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$kib" -v b="$bytes" 'BEGIN { print k * 1024 / b }')" "$mark"
}

p="$work/in"
for shape in "${shapes[@]}"; do
  report="$p/$shape.txt"
  bytes=$(stat -c %s "$report")
  mkdir -p "$work/one"
  rm -f "$work/one/"*
  ln -s "$report" "$work/one/$shape.txt"
  measure "$shape" convert "$bytes" convert "$work/one" "$work/out" --summary
  measure "$shape" "convert csv" "$bytes" convert "$work/one" "$work/out" --format csv --summary
  # The map needs two reports of each kind with the same sensors: four copies of the shape whose
  # first reading differs, so that a feature varies (the multiple is of the four).
  for i in 2 3 4; do
    sed -E "0,/^1\t/s/^1\t[^\t]*/1\t$i/" "$report" >"$p/$shape-$i.txt"
  done
  measure "$shape" map $((4 * bytes)) map -p "$report" "$p/$shape-2.txt" -n "$p/$shape-3.txt" \
    "$p/$shape-4.txt" -o "$work/map.csv"
  rm -f "$p/$shape-"[234].txt
  measure "$shape" dump "$bytes" dump "$report"
done
echo "bound: peak RSS <= $bound_factor x the report's size + $((bound_fixed_kib / 1024)) MiB"
exit "$over"
