#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says (clang-format
# --dry-run -Werror) and every CMake file as .cmake-format.yaml says (cmake-format --check), and
# names the files that are not.
#
#   scripts/check-format.sh          check (exit 1 when a file differs)
#   scripts/check-format.sh --fix    format those files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.cc' '*.h' '*.hpp')
mapfile -t cmake_files < <(git ls-files -- 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake')
if ! command -v cmake-format >/dev/null; then
  echo "check-format.sh: cmake-format is missing (scripts/install-deps.sh lint installs it)" >&2
  exit 2
fi
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  cmake-format -i "${cmake_files[@]}"
  exit 0
fi
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc)" sh -c \
    'for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)
mapfile -t cmake_differ < <(printf '%s\0' "${cmake_files[@]}" |
  xargs -0 -n 8 -P "$(nproc)" sh -c \
    'for f; do cmake-format --check "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)
if [ ${#differ[@]} -gt 0 ] || [ ${#cmake_differ[@]} -gt 0 ]; then
  if [ ${#differ[@]} -gt 0 ]; then
    echo "check-format.sh: ${#differ[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '  %s\n' "${differ[@]}" >&2
  fi
  if [ ${#cmake_differ[@]} -gt 0 ]; then
    echo "check-format.sh: ${#cmake_differ[@]} of ${#cmake_files[@]} CMake files differ from" \
         ".cmake-format.yaml:" >&2
    printf '  %s\n' "${cmake_differ[@]}" >&2
  fi
  echo "check-format.sh: see a file's changes with 'clang-format FILE | diff FILE -' or" \
       "'cmake-format FILE | diff FILE -'; format them with 'scripts/check-format.sh --fix'" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} C++ files and ${#cmake_files[@]} CMake files formatted as" \
     ".clang-format and .cmake-format.yaml say"
