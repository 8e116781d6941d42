#!/usr/bin/env bash
# The programs answer --help and --version with their name and the project version, and the
# window program does so without a display (no DISPLAY, no Qt platform chosen).
#
#   options.sh VERSION ORVANE ORVANE_CLI
set -uo pipefail
version="$1" window="$2" cli="$3"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failed=0
# expect NAME EXPECTED_FIRST_LINE COMMAND...
expect() {
  local name="$1" first="$2"
  shift 2
  local out rc
  out="$("$@" 2>&1)"
  rc=$?
  if [ $rc -ne 0 ] || [ "$(head -n 1 <<<"$out")" != "$first" ]; then
    echo "FAIL $name: exit code $rc, expected first line \"$first\", output:"
    sed 's/^/    /' <<<"$out"
    failed=1
  else
    echo "ok   $name"
  fi
}

expect "window --version" "orvane $version" "$window" --version
expect "window --help" "Usage: orvane [QT-OPTION...] [REPORT.txt]" "$window" --help
expect "window -h" "Usage: orvane [QT-OPTION...] [REPORT.txt]" "$window" -h
expect "window --help after a Qt option" "Usage: orvane [QT-OPTION...] [REPORT.txt]" "$window" -style Fusion --help
expect "cli --version" "orvane-cli $version" "$cli" --version
exit $failed
