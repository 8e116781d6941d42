#!/usr/bin/env bash
# The bash completion of orvane-cli offers the commands, each command's options and file names of
# the kind an option or positional takes, read from the program's help.
#
#   completion.sh ORVANE_CLI COMPLETION_SCRIPT
set -uo pipefail
cli="$(realpath "$1")"
source "$2"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/reports"
touch "$scratch/a.txt" "$scratch/net.nn"
cd "$scratch"

# Completes the words of a command line whose last word is being typed; prints the offers sorted.
offers() {
    read -r -a COMP_WORDS <<<"$1"
    COMP_WORDS=("$cli" "${COMP_WORDS[@]:1}")
    [[ "$1" == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _orvane_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failed=0
# check LINE MODE EXPECTED: MODE "is" wants exactly EXPECTED, "has" wants every word of it.
check() {
    local line="$1" mode="$2" expected="$3" got missing=""
    got="$(offers "$line")"
    if [ "$mode" = is ]; then
        [ "$got" = "$expected" ] || missing="(exactly)"
    else
        for word in $expected; do
            [[ " $got " == *" $word "* ]] || missing+=" $word"
        done
    fi
    if [ -n "$missing" ]; then
        echo "FAIL \"$line\": expected $mode \"$expected\", missing$missing; offered \"$got\""
        failed=1
    else
        echo "ok   \"$line\" -> $got"
    fi
}

check "orvane-cli " has "convert watch train classify dump --help --help-all --version"
check "orvane-cli co" is "convert"
check "orvane-cli --v" is "--version"
check "orvane-cli convert --" has "--threshold --stable-count --jobs --timings --help"
check "orvane-cli convert --th" is "--threshold"
check "orvane-cli train --" has "--positive --negative --sensors --epochs --learning-rate --output"
check "orvane-cli classify --network net.nn --threshold 0.5 --s" is "--sensors"
# Values: numbers get no offers; folders, reports and files get theirs.
check "orvane-cli convert --jobs " is ""
check "orvane-cli convert " is "a.txt reports"
check "orvane-cli convert reports " is "a.txt reports"
check "orvane-cli dump " is "a.txt reports"
check "orvane-cli classify --network " is "a.txt net.nn reports"
check "orvane-cli classify --network net.nn " is "a.txt reports"
check "orvane-cli train -p a.txt " is "a.txt reports"
check "orvane-cli train --output " is "a.txt net.nn reports"
# Options that take one of a few values offer those values.
check "orvane-cli convert --format " is "both csv xlsx"
check "orvane-cli convert --compression " is "fast small"
check "orvane-cli convert --compression s" is "small"
check "orvane-cli classify --format " is "csv json text"
check "orvane-cli classify --format j" is "json"
check "orvane-cli train --inputs " is "baseline raw"
check "orvane-cli report a.txt --paper " is "a4 letter"
exit $failed
