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
# An option that takes one of a few values names each of them in its paragraph of the page (from
# its line to the next .TP or .SH), as the completion offers them: the paragraph in the command's
# part of COMMANDS, else the first in the page (watch takes convert's options).
paragraph_of() {
  local command="$1" option="$2" found
  found="$(awk -v c="$command" -v o="$option" '
    /^\.SH COMMANDS/ { commands = 1 }
    commands && /^\.B [a-z]+ / { inside = ($2 == c) }
    inside && index($0, o) && /^\.B/ { on = 1 }
    on && /^\.(TP|SH)/ && seen { exit }
    on { print; seen = 1 }' <<<"$cli_text")"
  [ -n "$found" ] || found="$(awk -v o="$option" 'index($0, o) && /^\.B/ { on = 1 }
    on && /^\.(TP|SH)/ && seen { exit } on { print; seen = 1 }' <<<"$cli_text")"
  printf '%s\n' "$found"
}
for command in $commands; do
  while read -r option values; do
    paragraph="$(paragraph_of "$command" "$option")"
    for value in ${values//,/ }; do
      grep -qw -- "$value" <<<"$paragraph" ||
        fail "orvane-cli.1 does not name the value $value of $command $option"
    done
  done < <("$cli" "$command" --help |
    sed -nE -e 's/^ +(--[a-z-]+) [A-Z_]+:\{([^}]*)\}.*/\1 \2/p' \
      -e 's/^ +(--[a-z-]+) ([a-z0-9-]+(\|[a-z0-9-]+)+)( .*|$)/\1 \2/p' | tr '|' ',')
done
# Each option's paragraph starts a tagged paragraph of its own, or it runs into the one before.
untagged="$(awk '/^\.SH COMMANDS/ { on = 1 } on && /^\.BI? --/ && previous != ".TP" { print FNR ": " $0 }
  { previous = $0 }' <<<"$cli_text")"
[ -z "$untagged" ] || fail "orvane-cli.1: option lines without a .TP before them: $untagged"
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
