#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says (clang-format
# --dry-run -Werror) and names the files that are not.
#
#   scripts/check-format.sh          check (exit 1 when a file differs)
#   scripts/check-format.sh --fix    format those files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.cc' '*.h' '*.hpp')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc)" sh -c \
    'for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)
if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format.sh: ${#differ[@]} of ${#files[@]} files differ from .clang-format:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "check-format.sh: see a file's changes with 'clang-format FILE | diff FILE -';" \
       "format them with 'scripts/check-format.sh --fix'" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files formatted as .clang-format says"
