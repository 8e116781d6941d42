#!/usr/bin/env bash
# Brings every translation of the window (translations/orvane_*.ts) up to date with the sources: new
# texts are added unfinished, texts gone from the sources are dropped. Translate the unfinished
# ones (Qt Linguist: linguist translations/orvane_de.ts, or any editor), then build: CMake
# compiles the .qm files.
#
#   scripts/update-translations.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/translations-common.sh
for ts in "${TS_FILES[@]}"; do
  run_lupdate "$ts"
  unfinished=$(grep -c 'type="unfinished"' "$ts" || true)
  echo "$ts: $unfinished text(s) to translate"
done
