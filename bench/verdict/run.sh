#!/usr/bin/env bash
# The verdict benchmark: the network's test accuracy next to the baselines on every generated
# scenario (see run.py --help for the options and the columns).
#
#   bash bench/verdict/run.sh [run.py OPTIONS]     e.g. --seeds 1,2,3 --scenarios drift,unit
#
# Needs the Debian package python3-sklearn for the baselines.
set -euo pipefail
exec /usr/bin/python3 "$(cd "$(dirname "$0")" && pwd)/run.py" "$@"
