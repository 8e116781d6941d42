#!/usr/bin/env bash
# Builds the window program and orvane-cli (release preset, without the tests) and starts the
# window, with this script's arguments (a report to open). Installs only what building and running
# need; scripts/test.sh adds the test tools and turns the tests back on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake --preset release -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset release --target orvane orvane-cli
exec build/release/apps/gui/orvane "$@"
