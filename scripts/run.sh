#!/usr/bin/env bash
# Builds the window program (release preset, without the tests) and starts it. Installs only what
# building and running need; scripts/test.sh adds the test tools and turns the tests back on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake --preset release -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset release --target orvane
exec build/release/apps/gui/orvane "$@"
