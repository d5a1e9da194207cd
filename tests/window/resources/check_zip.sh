#!/bin/sh
# Makes the Windows package with `cpack -G ZIP` and checks what a user
# unzips: szegmens.exe, stripped, its README for Windows (README.txt, as the
# build makes it) and the licence if the source has one; nothing else and
# no folder around them. The README must work there (check_readme.py):
# CRLF line ends, and no file named that is neither in the zip nor in the
# release beside it.
#   check_zip.sh BUILD_DIR SOURCE_DIR PROGRAM.exe SHOWN_VERSION
# SHOWN_VERSION is the text the program shows (1.00). CPACK, if set, is the
# cpack to run.
set -eu
build=$1
source=$2
program=$3
shown=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check_zip: $*" >&2
    [ -s "$work/log" ] && sed 's/^/  /' "$work/log" >&2
    exit 1
}

"${CPACK:-cpack}" -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/log" 2>&1 ||
    fail "cpack failed"
: >"$work/log"
zip=$work/package/szegmens-$shown-win64.zip
[ -f "$zip" ] || fail "no szegmens-$shown-win64.zip; made: $(ls "$work/package")"
[ "$(find "$work/package" -maxdepth 1 -name '*.zip' | wc -l)" -eq 1 ] ||
    fail "more than one package: $(ls "$work/package")"

expected="README.txt
szegmens.exe"
for licence in "$source"/LICENSE "$source"/LICENSE.*; do
    [ -f "$licence" ] && expected="$expected
$(basename "$licence")"
done
expected=$(echo "$expected" | LC_ALL=C sort)
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the package holds
$listed
not
$expected"

mkdir "$work/unzipped"
unzip -q "$zip" -d "$work/unzipped" || fail "unzip failed"
cmp -s "$work/unzipped/README.txt" "$build/window/win32/README.txt" ||
    fail "README.txt is not the build's"
python3 "$(dirname "$0")/check_readme.py" "$work/unzipped" --crlf \
    --mentions szegmens.exe --mentions LICENSE --mentions SHA256SUMS \
    --mentions "szegmens-$shown.tar.gz" --release SHA256SUMS \
    --release "szegmens-$shown-win64.zip" --release "szegmens-$shown.tar.gz" ||
    fail "README.txt does not work in the zip"
for licence in "$source"/LICENSE "$source"/LICENSE.*; do
    [ -f "$licence" ] || continue
    cmp -s "$work/unzipped/$(basename "$licence")" "$licence" ||
        fail "$(basename "$licence") is not the source's"
done
# The program as built, stripped of its symbols and debug information.
# strip stamps the header with the time it ran, so both are stripped again
# with one fixed time before they are compared.
SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip -o "$work/built.exe" "$program"
SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip -o "$work/zipped.exe" "$work/unzipped/szegmens.exe"
cmp -s "$work/zipped.exe" "$work/built.exe" ||
    fail "szegmens.exe is not the built program"
if x86_64-w64-mingw32-objdump -h "$work/unzipped/szegmens.exe" | grep -q ' \.debug_'; then
    fail "szegmens.exe carries debug information"
fi
echo "check_zip: passed ($(wc -c <"$zip") bytes, szegmens.exe $(wc -c <"$work/unzipped/szegmens.exe") bytes)"
