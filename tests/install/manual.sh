#!/usr/bin/env bash
# The manual pages document every command and option that the programs' help lists, and name the
# version of the build.
#
#   manual.sh VERSION ORVANE_CLI orvane-cli.1 orvane.1
set -uo pipefail
version="$1" cli="$2" cli_page="$3" window_page="$4"

# The page's text without roff's escapes for hyphens and fonts.
text_of() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }

failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

options_of() { grep -oE '^ +(-[a-z],)?--[a-z][a-z-]*' | tr ',' '\n' | tr -d ' '; }

cli_text="$(text_of "$cli_page")"
commands="$("$cli" --help | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p')"
[ -n "$commands" ] || fail "no commands found in orvane-cli --help"
for command in $commands; do
  grep -qE "^\.(B|TP|SH).* $command\b|^\.B $command\b" <<<"$cli_text" || fail "orvane-cli.1 lacks the command $command"
  for option in $("$cli" "$command" --help | options_of); do
    case "$option" in -h | --help | --help-all) continue ;; esac
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$cli_text" ||
      fail "orvane-cli.1 lacks $command $option (packaging/man/orvane-cli.1.in)"
  done
done
for option in $("$cli" --help | sed '/^Subcommands:/,$d' | options_of); do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$cli_text" || fail "orvane-cli.1 lacks $option"
done

window_text="$(text_of "$window_page")"
for option in --help --version; do
  grep -q -- "$option" <<<"$window_text" || fail "orvane.1 lacks $option"
done

grep -q "^\.TH ORVANE-CLI 1 .*orvane-cli $version" <<<"$cli_text" || fail "orvane-cli.1 does not name version $version"
grep -q "^\.TH ORVANE 1 .*orvane $version" <<<"$window_text" || fail "orvane.1 does not name version $version"
[ $failed -eq 0 ] && echo "ok   the manual pages document $(wc -w <<<"$commands") commands and their options"
exit $failed
