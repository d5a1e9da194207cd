#!/bin/sh
# The Windows icon holds one icon group of exactly three images, in this
# order: 32 x 32 in 2 colours (1 bit), 32 x 32 and 16 x 16 in 16 colours
# (4 bits).
#   check_ico.sh ICON.ico
set -eu
ico=$1

# An ICO file is one icon group: reserved 0, type 1 (an icon, not a
# cursor), then the number of images.
header=$(od -An -tu2 --endian=little -N6 "$ico" | tr -s ' ')
if [ "$header" != " 0 1 3" ]; then
    echo "check_ico: header is$header, not an icon group of 3 images" >&2
    exit 1
fi

expected="--icon --index=1 --width=32 --height=32 --bit-depth=1 --palette-size=2
--icon --index=2 --width=32 --height=32 --bit-depth=4 --palette-size=16
--icon --index=3 --width=16 --height=16 --bit-depth=4 --palette-size=16"
listed=$(icotool -l "$ico")
if [ "$listed" != "$expected" ]; then
    printf 'check_ico: icotool -l lists\n%s\nnot\n%s\n' "$listed" "$expected" >&2
    exit 1
fi
echo "check_ico: passed"
