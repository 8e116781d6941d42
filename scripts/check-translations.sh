#!/usr/bin/env bash
# Fails when a translation of the window is not complete: a text of the sources that the .ts
# file lacks, a text the sources no longer have, or a text without translation. The .ts files
# in the tree are not changed (lupdate runs on copies).
#
#   scripts/check-translations.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/translations-common.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "${TS_FILES[@]}"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  run_lupdate "$copy"
  if ! diff -u "$ts" "$copy" >"$work/diff"; then
    echo "$ts is not up to date with the sources (scripts/update-translations.sh updates it):"
    cat "$work/diff"
    status=1
  fi
  if grep -q 'type="unfinished"' "$copy"; then
    echo "$ts: texts without translation:"
    grep -B1 'type="unfinished"' "$copy" | grep '<source>' | sed 's/^ *<source>/  /; s/<\/source>$//'
    status=1
  fi
done
if [ "$status" -eq 0 ]; then echo "translations: complete"; fi
exit "$status"
