#!/usr/bin/env bash
# Builds the release preset and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target orvane
exec build/release/apps/gui/orvane "$@"
