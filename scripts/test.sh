#!/usr/bin/env bash
# Builds the release preset and runs every test (core and window tests, headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build test
preset="${ORVANE_TEST_PRESET:-release}"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
