#!/bin/sh
# Makes the page's package with `cpack` and checks what a user unzips: one
# folder, szegmens-VERSION-web, holding the two files of the built page
# as they are served, its README (README.txt, as the build makes it) and
# the licence, and nothing else. The README must work there
# (check_readme.py): plain text, and no file named that is neither in the
# folder nor in the release beside the zip.
#   check_zip.sh BUILD_DIR PAGE_DIR SHOWN_VERSION SOURCE_DIR
set -eu
build=$1
page=$2
shown=$3
source=$4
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
expected=$(printf '%s\n' "$folder/index.html" "$folder/szegmens.js" "$folder/README.txt" \
    "$folder/LICENSE" | LC_ALL=C sort)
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
cmp -s "$work/unzipped/$folder/README.txt" "$build/window/web/README.txt" ||
    fail "README.txt is not the build's"
cmp -s "$work/unzipped/$folder/LICENSE" "$source/LICENSE" || fail "LICENSE is not the source's"
python3 "$source/tests/window/resources/check_readme.py" "$work/unzipped/$folder" --lf \
    --mentions index.html --mentions LICENSE --mentions "szegmens-$shown.tar.gz" \
    --release "szegmens-$shown-web.zip" --release "szegmens-$shown.tar.gz" ||
    fail "README.txt does not work in the zip"
echo "check_zip: $folder.zip holds the page's two files, its README and the licence"
