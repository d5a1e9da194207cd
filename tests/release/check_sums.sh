#!/bin/sh
# Checks a release's folder and its SHA256SUMS: the folder holds exactly
# the files named and SHA256SUMS, which has exactly one line for each of
# them, as sha256sum writes it ("SUM  NAME", the name with no folder), and
# no other line, and `sha256sum -c --strict` accepts every line. Says what
# is wrong, one line each, and exits 1.
#   check_sums.sh DIR FILE...
# tools/release runs it on the folder it is about to make dist/, and the
# release test on every dist/ it makes.
set -eu
me=check_sums
[ "$#" -ge 2 ] || {
    echo "usage: $me DIR FILE..." >&2
    exit 2
}
dir=$1
shift
status=0
wrong() {
    echo "$me: $*" >&2
    status=1
}

[ -f "$dir/SHA256SUMS" ] || {
    echo "$me: $dir has no SHA256SUMS" >&2
    exit 1
}
# The folder's files, and the ones named, one a line, sorted alike.
held=$(cd "$dir" && find . -mindepth 1 -maxdepth 1 ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort)
named=$(for file in "$@"; do echo "$file"; done | LC_ALL=C sort)
[ "$held" = "$named" ] || wrong "$dir holds $(echo $held), not $(echo $named) and SHA256SUMS"

# Each line as sha256sum writes it.
[ -z "$(tail -c 1 "$dir/SHA256SUMS")" ] || wrong "SHA256SUMS does not end with a newline"
bad=$(LC_ALL=C grep -vn '^[0-9a-f]\{64\}  [^/ *][^/]*$' "$dir/SHA256SUMS" | cut -d: -f1 | tr '\n' ' ')
[ -z "$bad" ] || wrong "SHA256SUMS has lines not of the form \"SUM  NAME\": line ${bad% }"
# One line for each file named, and none for anything else.
listed=$(cut -c67- "$dir/SHA256SUMS" | LC_ALL=C sort)
for file in "$@"; do
    count=$(printf '%s\n' "$listed" | grep -cxF -- "$file" || true)
    [ "$count" -eq 1 ] || wrong "SHA256SUMS has $count lines for $file, not one"
done
extra=$(printf '%s\n' "$listed" | sed '/^$/d' | grep -vxF "$named" | sort -u | tr '\n' ' ' || true)
[ -z "$extra" ] || wrong "SHA256SUMS has lines for ${extra% }, which the release does not hold"

# And the sums themselves.
if ! failed=$(cd "$dir" && sha256sum --quiet --strict -c SHA256SUMS 2>&1); then
    wrong "sha256sum -c SHA256SUMS fails: $(echo $failed)"
fi
exit $status
