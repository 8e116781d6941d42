#!/usr/bin/env bash
# Builds the window program and saves screenshots of its workflow into docs/ under a virtual
# X display: the report view of an example report, the training page, the results and the
# network results, and the batch window after a run over examples/.
#
#   scripts/screenshots.sh [OUT_DIR]      default: docs
#
# The pictures are English; ORVANE_SCREENSHOT_LANGUAGE=de makes them in German.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="${1:-docs}"
build="${ORVANE_SCREENSHOT_BUILD:-$root/build/release}"

bash scripts/install-deps.sh build test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ORVANE_BUILD_JOBS:-6}" --target orvane-screenshots

# The pictures show the paths of the files, so they are made in a folder of plain names:
# /tmp/orvane-lab/reports (the examples and the training reports) and /tmp/orvane-lab/results.
lab=/tmp/orvane-lab
rm -rf "$lab"
mkdir -m 700 "$lab"
trap 'rm -rf "$lab"' EXIT
mkdir "$lab/reports" "$lab/training"
cp examples/*.txt "$lab/reports/"
# Training reports of the same length as the example report (420 data points, 8 sensors).
positive=() negative=()
for seed in 1 2 3; do
  p="$lab/training/Positive-run-$seed.txt" n="$lab/training/Negative-run-$seed.txt"
  /usr/bin/python3 tools/make_report.py --class positive --seed "$seed" -o "$p"
  /usr/bin/python3 tools/make_report.py --class negative --seed "$((seed + 10))" -o "$n"
  positive+=("$p")
  negative+=("$n")
done

# A large report: 200,000 data points.
/usr/bin/python3 tools/make_report.py --points 200000 --seed 7 -o "$lab/Large-run.txt"

# A fixed window style and font size, so that the pictures look the same on every machine.
export QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE="${QT_STYLE_OVERRIDE:-Fusion}"
export LANGUAGE="${ORVANE_SCREENSHOT_LANGUAGE:-en}"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/apps/screenshots/orvane-screenshots" "$out" "$lab/reports/Test-report-2806241141.txt" \
  --positive "${positive[@]}" --negative "${negative[@]}" --folder "$lab/reports" \
  --results "$lab/results" --large "$lab/Large-run.txt"
