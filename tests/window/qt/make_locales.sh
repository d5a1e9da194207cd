#!/bin/sh
# The `test_locales` test fixture: makes the locales that the text locale's
# tests need beyond C, POSIX and C.UTF-8 into a folder of the build's own,
# from the definitions of Debian's package locales (/usr/share/i18n), with
# localedef. The tests find them there through LOCPATH, which the C library
# searches before its own folder, where C.UTF-8 stays found; nothing is
# installed for the system. Each locale is made afresh on every run, into a
# new folder that then takes the old one's place. The folder's name is the
# one the C library looks up first, with the character set normalised as
# it does (hu_HU.UTF-8 in hu_HU.utf8); it finds either spelling there.
# Fails, saying which locale and why, if one cannot be made.
#   make_locales.sh DIR LANGUAGE_TERRITORY.CHARSET...
set -eu

dir=$1
shift
mkdir -p "$dir"

for locale in "$@"; do
    source=${locale%%.*}
    charmap=${locale#*.}
    # The C library's normalised character set: letters in lower case and
    # digits, and "iso" before one made of digits alone.
    codeset=$(printf '%s' "$charmap" | tr -cd '[:alnum:]' | tr '[:upper:]' '[:lower:]')
    case $codeset in
        *[!0-9]*) ;;
        *) codeset=iso$codeset ;;
    esac
    made="$dir/$source.$codeset"
    rm -rf "$made.new"
    if ! localedef -i "$source" -f "$charmap" "$made.new" >"$dir/localedef.log" 2>&1; then
        echo "make_locales: localedef cannot make $locale from $source and $charmap" \
            "(Debian's package locales has them; tools/setup-deps installs it):" >&2
        sed 's/^/  localedef: /' "$dir/localedef.log" >&2
        rm -rf "$made.new"
        exit 1
    fi
    rm -rf "$made"
    mv "$made.new" "$made"
    echo "make_locales: $locale in $made"
done
rm -f "$dir/localedef.log"
