#!/bin/sh
# Makes the page's package with `cpack` and checks what a user unzips: one
# folder, szegmens-VERSION-web, holding the two files of the built page
# as they are served, and nothing else.
#   check_zip.sh BUILD_DIR PAGE_DIR SHOWN_VERSION
set -eu
build=$1
page=$2
shown=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check_zip: $*" >&2
    [ -s "$work/log" ] && sed 's/^/  /' "$work/log" >&2
    exit 1
}

"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/log" 2>&1 ||
    fail "cpack failed"
: >"$work/log"
zip=$work/package/szegmens-$shown-web.zip
[ -f "$zip" ] || fail "no szegmens-$shown-web.zip; made: $(ls "$work/package")"

folder=szegmens-$shown-web
expected=$(printf '%s\n' "$folder/index.html" "$folder/szegmens.js" |
    LC_ALL=C sort)
listed=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the package holds
$listed
not
$expected"

mkdir "$work/unzipped"
unzip -q "$zip" -d "$work/unzipped" || fail "unzip failed"
for file in index.html szegmens.js; do
    cmp -s "$work/unzipped/$folder/$file" "$page/$file" || fail "$file is not the built page's"
done
echo "check_zip: $folder.zip holds the page's two files"
