#!/usr/bin/env bash
# completion_test.sh COMPLETION MANPAGE PROGRAM
# Feeds command lines to the bash completion and checks what it offers, and
# that every command, subcommand, option and settings name the program's
# usage text prints is completed and named in the manual page.
set -u
completion=$1 manpage=$2 program=$3
failures=0 checks=0

fail()
{
    echo "FEHLER: $*" >&2
    failures=$((failures + 1))
}

# complete WORD... : COMPREPLY for the last word as the one being typed.
complete_line()
{
    COMP_WORDS=(tavrinsms-cli "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tavrinsms_cli
}

# offers "WANTED" WORD... : the completion of WORD... contains WANTED.
offers()
{
    local wanted=$1 offered
    shift
    checks=$((checks + 1))
    complete_line "$@"
    for offered in "${COMPREPLY[@]}"; do
        [[ $offered == "$wanted" ]] && return 0
    done
    fail "\"tavrinsms-cli $*\" bietet \"$wanted\" nicht an (angeboten: ${COMPREPLY[*]:-nichts})"
}

# offers_exactly "A B" WORD... : the completion is exactly A B, in order.
offers_exactly()
{
    local wanted=$1
    shift
    checks=$((checks + 1))
    complete_line "$@"
    [[ "${COMPREPLY[*]}" == "$wanted" ]] ||
        fail "\"tavrinsms-cli $*\" bietet \"${COMPREPLY[*]}\" statt \"$wanted\" an"
}

# in_manpage TEXT : the manual page's source names TEXT (with troff's \- for -).
in_manpage()
{
    checks=$((checks + 1))
    grep -qF -- "${1//-/\\-}" "$manpage" || fail "Die Handbuchseite nennt \"$1\" nicht"
}

# shellcheck source=/dev/null
source "$completion" || { echo "FEHLER: $completion lässt sich nicht laden" >&2; exit 1; }
declare -F _tavrinsms_cli >/dev/null || { echo "FEHLER: _tavrinsms_cli fehlt" >&2; exit 1; }
complete -p tavrinsms-cli >/dev/null 2>&1 || fail "complete für tavrinsms-cli fehlt"

# Fixed cases.
offers_exactly "settings send" se
offers_exactly "list show add delete" lists ""
offers_exactly "vcf csv" contacts export kunden.csv --format ""
offers_exactly "--dry-run" contacts import a.vcf --folder Kunden --d
offers_exactly "eigene extern" contacts list --source ""
offers_exactly "" send --text ""
offers "--version" --
offers "SMSlength" settings get SM
offers 'MailToSMS\ EMailOK' settings set MailToSMS
offers "MDB" settings get useDataOK : M
offers "HistoryLength" settings get Hist
offers_exactly "HistoryOK" settings set Hist

# Files where a command takes one.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/anlagen"
touch "$scratch/anlagen/rechnung.pdf" "$scratch/anlagen/notiz.txt" "$scratch/anlagen/kunden.vcf"
offers_exactly "$scratch/anlagen/rechnung.pdf" send --fax --pdf "$scratch/anlagen/r"
offers_exactly "" send --fax --pdf "$scratch/anlagen/n"
offers "$scratch/anlagen/kunden.vcf" contacts import "$scratch/anlagen/k"
offers "$scratch/anlagen/notiz.txt" contacts export "$scratch/anlagen/"

# The program's usage texts, run in an empty environment on empty folders.
run_program()
{
    env -i HOME="$scratch/home" TAVRIN_PROGRAM_DIR="$scratch/program" TAVRIN_CONFIG_DIR="$scratch/config" \
        TAVRIN_DATA_DIR="$scratch/data" TAVRIN_MACHINE_CONFIG_DIR="$scratch/machine" \
        "$program" "$@" 2>&1 >/dev/null
}
mkdir -p "$scratch/home" "$scratch/program" "$scratch/config" "$scratch/data" "$scratch/machine"
usage=$(run_program)
status=$?
checks=$((checks + 1))
[[ $status == 2 ]] || fail "tavrinsms-cli ohne Argumente endet mit $status statt 2"

commands=$(grep -oE 'tavrinsms-cli [a-z]+' <<<"$usage" | cut -d' ' -f2 | sort -u)
checks=$((checks + 1))
[[ $(wc -w <<<"$commands") -ge 5 ]] || fail "Die Kurzhilfe nennt zu wenige Befehle: $commands"
for command in $commands; do
    offers "$command" ""
    in_manpage ".B $command"

    # Each command's own usage: its subcommands and their options.
    command_usage=$(run_program "$command")
    while IFS= read -r line; do
        subs=$(grep -oE "(tavrinsms-cli|\|) $command [a-z]+" <<<"$line" | awk '{print $3}')
        words=("$command")
        for sub in $subs; do
            offers "$sub" "$command" ""
            in_manpage "$command $sub"
        done
        # The options of a line belong to its first subcommand, after the
        # file that comes before them.
        sub=$(head -n 1 <<<"$subs")
        if [[ -n $sub ]]; then
            words+=("$sub")
            [[ $line == *"$command $sub DATEI"* ]] && words+=(datei)
        fi
        for option in $(grep -oE -- '--[a-z-]+' <<<"$line"); do
            offers "$option" "${words[@]}" --
            in_manpage "$option"
        done
    done <<<"$command_usage"
done

# The settings names: the same as the program's, in its order.
names=$(run_program settings | sed -n 's/^Namen: //p')
checks=$((checks + 1))
[[ -n $names ]] || fail "\"tavrinsms-cli settings\" nennt keine Namen"
complete_line settings get ""
completed=()
for name in "${COMPREPLY[@]}"; do
    completed+=("${name//\\/}")
    in_manpage "${name//\\/}"
done
checks=$((checks + 1))
[[ "${completed[*]}" == "$names" ]] ||
    fail "Einstellungen der Vervollständigung: \"${completed[*]}\", des Programms: \"$names\""

echo "$((checks - failures)) passed, $failures failed"
((failures == 0))
