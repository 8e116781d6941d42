# Bash completion of orvane-cli. The commands, their options and what each option takes are read
# from the program's own --help, so that they are always those of the version installed.

# Prints one "NAME TYPE" line per option or positional of the help text on standard input, TYPE
# being the value's type name (NUMBER, FILE, DIR, REPORT, ...), "=a,b,c" for an option that takes
# one of the values listed (FORMAT:{a,b,c} or a|b|c in the help) or "-" for a flag. Positionals
# are named "@"; a type that takes several values ends in "+".
_orvane_cli_items() {
    local line section="" names type rest name
    while IFS= read -r line; do
        case "$line" in
        *Positionals:) section=positional && continue ;;
        *Options:) section=option && continue ;;
        esac
        line="${line#"${line%%[![:space:]]*}"}"
        # The type follows the names after one space; the description follows after two or more.
        type=-
        if [[ "$line" =~ ^([^[:space:]]+)\ [A-Z][A-Z_]*:\{([^}]*)\} ]]; then
            type="=${BASH_REMATCH[2]}"
        elif [[ "$line" =~ ^([^[:space:]]+)\ ([a-z0-9-]+(\|[a-z0-9-]+)+)(\ |$) ]]; then
            type="=${BASH_REMATCH[2]//|/,}"
        elif [[ "$line" =~ ^([^[:space:]]+)\ ([A-Z][A-Z_]*)([ =]|$)(.*) ]]; then
            type="${BASH_REMATCH[2]}"
            rest="${BASH_REMATCH[4]}"
            [[ "$rest" == "..."* || "$rest" == *" ... "* ]] && type="$type+"
        fi
        names="${line%%[[:space:]]*}"
        if [ "$section" = positional ] && [ -n "$names" ]; then
            echo "@ $type"
        elif [ "$section" = option ] && [[ "$names" == -* ]]; then
            local IFS=,
            for name in $names; do echo "$name $type"; done
        fi
    done
}

# Fills COMPREPLY with the file names that complete $cur for a value of the given type.
_orvane_cli_values() {
    local type="${1%+}" cur="$2"
    case "$type" in
    DIR)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        ;;
    REPORT)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.txt' -- "$cur")
        ;;
    FILE)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        ;;
    =*)
        local values="${type#=}"
        mapfile -t COMPREPLY < <(compgen -W "${values//,/ }" -- "$cur")
        ;;
    *) COMPREPLY=() ;;
    esac
}

_orvane_cli() {
    local program="${COMP_WORDS[0]}" cur="${COMP_WORDS[COMP_CWORD]}"
    local prev="" command="" i word
    ((COMP_CWORD > 0)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    local commands
    commands="$("$program" --help 2>/dev/null | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p')"
    for ((i = 1; i < COMP_CWORD; i++)); do
        word="${COMP_WORDS[i]}"
        if [[ "$word" != -* ]] && grep -qx -- "$word" <<<"$commands"; then
            command="$word"
            break
        fi
    done

    local items
    if [ -z "$command" ]; then
        items="$("$program" --help 2>/dev/null | sed '/^Subcommands:/,$d' | _orvane_cli_items)"
        mapfile -t COMPREPLY < <(compgen -W "$commands $(cut -d ' ' -f 1 <<<"$items")" -- "$cur")
        return
    fi
    items="$("$program" "$command" --help 2>/dev/null | _orvane_cli_items)"
    if [[ "$cur" == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(grep -v '^@' <<<"$items" | cut -d ' ' -f 1)" -- "$cur")
        return
    fi
    # A value of the option before, else a positional, else one more value of the last option
    # that takes several.
    local type
    type="$(awk -v o="$prev" '$1 == o { print $2 }' <<<"$items")"
    if [ -z "$type" ]; then
        type="$(awk '$1 == "@" { print $2; exit }' <<<"$items")"
    fi
    if [ -z "$type" ]; then
        for ((i = COMP_CWORD - 1; i > 0; i--)); do
            word="${COMP_WORDS[i]}"
            [[ "$word" == -* ]] || continue
            type="$(awk -v o="$word" '$1 == o && $2 ~ /[+]$/ { print $2 }' <<<"$items")"
            break
        done
    fi
    _orvane_cli_values "${type:--}" "$cur"
}

complete -F _orvane_cli orvane-cli
