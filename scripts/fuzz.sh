#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (core libraries coverage-instrumented, AddressSanitizer
# and UndefinedBehaviorSanitizer on) into build/fuzz and runs each target for a bounded time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      default: 60 seconds for each of all targets
#                                               (report_fuzzer, weights_fuzzer, convert_fuzzer,
#                                               workbook_fuzzer)
#
# Environment: ORVANE_FUZZ_WORKERS=N runs N fuzzing processes per target (libFuzzer's fork mode);
# ORVANE_FUZZ_DIR=DIR keeps the grown corpora and crash files there (default build/fuzz/work),
# so that a later run goes on from where the last one stopped.
# Exit status: 0 when no target crashed, 1 when one did (its input is saved and named below).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(report_fuzzer weights_fuzzer convert_fuzzer workbook_fuzzer)
fi
workers="${ORVANE_FUZZ_WORKERS:-1}"
build="$root/build/fuzz"
work="${ORVANE_FUZZ_DIR:-$build/work}"

bash scripts/install-deps.sh build fuzz

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=fuzzer-no-link $san" \
  -DCMAKE_C_FLAGS="-O1 -g -fsanitize=fuzzer-no-link $san" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DORVANE_FUZZERS=ON -DORVANE_WITH_GUI=OFF -DORVANE_BENCHMARKS=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "${ORVANE_BUILD_JOBS:-6}" --target "${targets[@]}"

status=0
for t in "${targets[@]}"; do
  name="${t%_fuzzer}"
  corpus="$work/$name/corpus"
  artifacts="$work/$name/crashes"
  mkdir -p "$corpus" "$artifacts"
  opts=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536
        -artifact_prefix="$artifacts/" -print_final_stats=1)
  # The conversion target reads reports too: it shares the report seeds and dictionary.
  kind="$name"
  [ "$name" = convert ] && kind=report
  [ -f "fuzz/$kind.dict" ] && opts+=(-dict="fuzz/$kind.dict")
  [ "$workers" -gt 1 ] && opts+=(-fork="$workers")
  # The grown corpus comes first (libFuzzer adds new inputs there), then the committed seeds:
  # the report reader also starts from the example reports and the tests' malformed reports.
  seeds=("fuzz/corpus/$kind")
  if [ "$kind" = report ]; then
    for d in examples tests/data/reports fuzz/regressions/report; do
      [ -d "$d" ] && seeds+=("$d")
    done
  fi
  echo "== $t for $seconds s ($workers worker(s)); corpus $corpus"
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
      "$build/fuzz/$t" "${opts[@]}" "$corpus" "${seeds[@]}" >"$work/$name/log.txt" 2>&1; then
    echo "!! $t found a crash; log: $work/$name/log.txt" >&2
    ls -1 "$artifacts" | sed "s|^|   input: $artifacts/|" >&2
    tail -n 40 "$work/$name/log.txt" >&2
    status=1
  else
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)' \
      "$work/$name/log.txt" | sed 's/^/   /' || true
  fi
done
# Scratch folders of fuzzer processes that ended by a crash (a clean exit removes its own).
for d in /dev/shm/orvane-*-fuzz-*; do
  [ -d "$d" ] || continue
  kill -0 "${d##*-}" 2>/dev/null || rm -rf "$d"
done
exit $status
