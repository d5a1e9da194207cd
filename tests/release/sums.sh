#!/bin/sh
# The check of a release's SHA256SUMS (check_sums.sh), on a table of small
# release folders: the one a release writes passes; each other is refused,
# with its reason.
#   sums.sh CHECK_SUMS
set -eu
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/szegmens-sums.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 143' INT TERM HUP
failures=0

# A release folder of three files and their sums, as tools/release writes
# them, which CHANGE then spoils; the check must say REASON, or pass if
# REASON is empty.
case_() { # NAME REASON CHANGE
    name=$1 reason=$2 change=$3
    dir=$work/$name
    mkdir -p "$dir"
    printf 'package\n' >"$dir/szegmens_9.99_amd64.deb"
    printf 'zip\n' >"$dir/szegmens-9.99-win64.zip"
    printf 'source\n' >"$dir/szegmens-9.99.tar.gz"
    (cd "$dir" && sha256sum szegmens_9.99_amd64.deb szegmens-9.99-win64.zip szegmens-9.99.tar.gz \
        >SHA256SUMS)
    if ! (cd "$dir" && eval "$change"); then
        echo "FAIL $name: the change to the folder failed"
        failures=$((failures + 1))
        return
    fi
    status=0
    sh "$check" "$dir" szegmens_9.99_amd64.deb szegmens-9.99-win64.zip szegmens-9.99.tar.gz \
        >"$work/$name.out" 2>"$work/$name.err" || status=$?
    if [ -z "$reason" ]; then
        if [ "$status" -ne 0 ] || [ -s "$work/$name.err" ]; then
            echo "FAIL $name: refused (status $status): $(cat "$work/$name.err")"
            failures=$((failures + 1))
            return
        fi
    elif [ "$status" -ne 1 ]; then
        echo "FAIL $name: status $status, not 1; it said: $(cat "$work/$name.err")"
        failures=$((failures + 1))
        return
    elif ! grep -qF -- "$reason" "$work/$name.err"; then
        echo "FAIL $name: refused without saying \"$reason\"; it said: $(cat "$work/$name.err")"
        failures=$((failures + 1))
        return
    fi
    echo "ok   $name"
}

case_ as-written '' :
case_ in-another-order '' 'sort -k2 SHA256SUMS >s && mv s SHA256SUMS'
case_ a-line-left-out 'SHA256SUMS has 0 lines for szegmens-9.99.tar.gz, not one' \
    'sed -i /tar.gz/d SHA256SUMS'
case_ a-line-for-a-file-not-held 'SHA256SUMS has lines for notes.txt, which the release does not hold' \
    'printf notes >notes.txt && sha256sum notes.txt >>SHA256SUMS && rm notes.txt'
case_ a-line-for-itself 'SHA256SUMS has lines for SHA256SUMS' 'sha256sum SHA256SUMS >>SHA256SUMS'
case_ a-line-twice 'SHA256SUMS has 2 lines for szegmens-9.99-win64.zip, not one' \
    'line=$(grep win64 SHA256SUMS) && echo "$line" >>SHA256SUMS'
case_ a-wrong-sum 'sha256sum -c SHA256SUMS fails' 'printf changed >szegmens-9.99-win64.zip'
case_ a-file-too-many 'holds notes.txt szegmens' 'printf notes >notes.txt'
case_ a-file-missing 'holds szegmens-9.99-win64.zip szegmens_9.99_amd64.deb, not' \
    'rm szegmens-9.99.tar.gz'
case_ a-name-in-a-folder 'not of the form "SUM  NAME": line 1' \
    'sed -i "1s|  |  ./|" SHA256SUMS'
case_ a-binary-mode-line 'not of the form "SUM  NAME": line 2' 'sed -i "2s|  | *|" SHA256SUMS'
case_ an-empty-line 'not of the form "SUM  NAME": line 2' 'sed -i "1a\\\\" SHA256SUMS'
case_ a-sum-in-capitals 'not of the form "SUM  NAME": line 3' \
    'sed -i "3s|^[0-9a-f]*|\\U&|" SHA256SUMS'
case_ no-last-newline 'SHA256SUMS does not end with a newline' \
    'printf %s "$(cat SHA256SUMS)" >s && mv s SHA256SUMS'
case_ no-sums 'has no SHA256SUMS' 'rm SHA256SUMS'

[ "$failures" -eq 0 ] || {
    echo "sums: $failures of the cases above failed" >&2
    exit 1
}
