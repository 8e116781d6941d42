#!/usr/bin/env bash
# Makes the decimal-comma locale de_DE.UTF-8 that the locale tests use, where that is possible.
# Never fails: tests that need the locale skip themselves with a message when it is missing.
if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null && exit 0
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo -n localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null && exit 0
fi
echo "note: could not create the de_DE.UTF-8 locale; decimal-comma tests will be skipped"
exit 0
