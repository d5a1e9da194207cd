#!/bin/sh
# Compiles the Windows resource script with Debian's MinGW windres, turns
# the .res back into resource text and checks the icon group, the version
# block and the application manifest in it.
#   check_rc.sh SCRIPT.rc VERSION SHOWN_VERSION
# VERSION is the four-part version (1.0.0.0), SHOWN_VERSION the text the
# program shows (1.00).
set -eu
rc=$1
version=$2
shown=$3
windres=x86_64-w64-mingw32-windres
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No MinGW compiler to preprocess with: the host's cpp does. Code page
# 65001 reads the script as UTF-8, so that the title's "ó" survives.
"$windres" --preprocessor=cpp -c 65001 -i "$rc" -O res -o "$work/szegmens.res"
"$windres" -i "$work/szegmens.res" -O rc -o "$work/back.rc"
# One statement a line, blanks squeezed, so that lines compare exactly.
sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]\{1,\}/ /g' "$work/back.rc" >"$work/lines"

numbers=$(echo "$version" | sed 's/\./, /g')
# The window's title, from the build's texts.json (SZEGMENS_TEXTS), as
# windres writes a string back: plain if it is ASCII, else L"..." with each
# other character as its code, in octal below 256 and in hex above.
title=$(python3 "$(dirname "$0")/../texts.py" kTitle | python3 -c '
import sys
text = sys.stdin.buffer.read().decode("utf-8")
if text.isascii():
    print("\"%s\"" % text)
else:
    print("L\"%s\"" % "".join(c if " " <= c <= "~" else "\\%o" % ord(c) if ord(c) < 256
                               else "\\x%04x" % ord(c) for c in text))
')
# The copyright and the licence's name, from LICENSE.
copyright=$(sed -n 's/^Copyright (c) //p' "$(dirname "$0")/../../../LICENSE")
licence=$(sed -n 1p "$(dirname "$0")/../../../LICENSE")
status=0
expect() { # LINE: must be in the decompiled script
    if ! grep -qxF -- "$1" "$work/lines"; then
        printf 'check_rc: missing: %s\n' "$1" >&2
        status=1
    fi
}
# The icon group: its three images, each "width height colours pad",
# planes, bits. In octal, \040 is 32, \020 is 16 and \002 is 2.
expect '0, 1, 3, /* Has 3 elements. */'
expect '"\040\040\002\000", 1, 1, 0x130L, 1, /* Element no 1. */'
expect '"\040\040\020\000", 1, 4, 0x2e8L, 2, /* Element no 2. */'
expect '"\020\020\020\000", 1, 4, 0x128L, 3 /* Element no 3. */'
# The version block.
expect "FILEVERSION $numbers"
expect "PRODUCTVERSION $numbers"
expect 'FILEOS 0x40004'
expect 'FILETYPE 0x1'
expect 'BLOCK "040e04b0"'
expect "VALUE \"FileVersion\", \"$shown\""
expect "VALUE \"ProductVersion\", \"$shown\""
expect "VALUE \"ProductName\", $title"
expect "VALUE \"FileDescription\", $title"
expect 'VALUE "OriginalFilename", "szegmens.exe"'
expect "VALUE \"LegalCopyright\", \"Copyright (c) $copyright. $licence.\""
expect 'VALUE "Translation", 0x40e, 1200'
if [ "$(grep -c 'RT_GROUP_ICON' "$work/lines")" -ne 1 ]; then
    echo "check_rc: not exactly one icon group" >&2
    status=1
fi
# One manifest, the program's (ID 1), in the neutral language, where
# Windows looks for it.
if [ "$(grep -c 'RT_MANIFEST' "$work/lines")" -ne 1 ]; then
    echo "check_rc: not exactly one manifest" >&2
    status=1
fi
manifest_language=$(grep -B2 -xF '1 24 /* RT_MANIFEST */ MOVEABLE PURE DISCARDABLE' "$work/lines" |
    sed -n 's/^LANGUAGE //p')
if [ "$manifest_language" != "0, 0" ]; then
    echo "check_rc: no manifest with ID 1 in the neutral language (found: '$manifest_language')" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "check_rc: passed"
exit "$status"
