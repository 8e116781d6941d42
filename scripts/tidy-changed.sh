#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on the C++ files that changed: against the merge
# base with origin/main, else against the previous commit (uncommitted changes count too). A
# changed header is checked through the source file of the same name beside it. The compile
# commands come from the release preset: configured here when build/release has none, with the
# sources that Qt's moc generates (the tests include them).
#
#   scripts/tidy-changed.sh [BASE]     BASE: a commit to compare with instead
#   scripts/tidy-changed.sh --all      every source file of the build
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset release >/dev/null
  mapfile -t autogen < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_.-]*_autogen\): phony$/\1/p')
  if [ ${#autogen[@]} -gt 0 ]; then
    cmake --build "$build" --target "${autogen[@]}" >/dev/null
  fi
fi

if [ "${1:-}" = --all ]; then
  mapfile -t changed < <(git ls-files -- '*.cpp' '*.cc' '*.h' '*.hpp')
else
  if [ -n "${1:-}" ]; then
    base=$1
  elif git rev-parse -q --verify origin/main >/dev/null; then
    base=$(git merge-base HEAD origin/main)
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
  else
    echo "tidy-changed.sh: no origin/main and no previous commit to compare with; nothing to check"
    exit 0
  fi
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- \
    '*.cpp' '*.cc' '*.h' '*.hpp')
fi

# The translation units of the build, as paths relative to the source folder.
mapfile -t units < <(python3 -c '
import json, os, sys
root = os.getcwd()
for e in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if f.startswith(root + os.sep):
        print(os.path.relpath(f, root))
' "$build/compile_commands.json" | sort -u)

declare -A inBuild=()
for u in "${units[@]}"; do inBuild[$u]=1; done
files=()
declare -A seen=()
for f in "${changed[@]}"; do
  case "$f" in
    *.h | *.hpp) f="${f%.*}.cpp" ;;
  esac
  if [ -n "${inBuild[$f]:-}" ] && [ -z "${seen[$f]:-}" ]; then
    seen[$f]=1
    files+=("$f")
  fi
done

if [ ${#files[@]} -eq 0 ]; then
  echo "tidy-changed.sh: no changed source file of the release build to check"
  exit 0
fi
echo "tidy-changed.sh: clang-tidy on ${#files[@]} file(s)"
jobs=$(($(nproc) > 2 ? $(nproc) / 2 : 1))
# clang-tidy counts the warnings it suppressed on standard error; only findings are shown.
printf '%s\0' "${files[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2)
echo "tidy-changed.sh: no findings"
