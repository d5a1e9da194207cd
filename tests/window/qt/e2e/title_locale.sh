#!/bin/bash
# The title under the locales people start the program in: for each
# environment of the table, the real program on a private Xvfb, its title
# read back from the window as a window manager reads it (WM_NAME, which Qt
# writes through Xlib in the locale's character set, and _NET_WM_NAME, in
# UTF-8), the value box's text after a press, and no word from Qt about a
# locale that is not UTF-8. Beyond C, POSIX and C.UTF-8, rows take a UTF-8
# locale and one of another character set that the `test_locales` fixture
# makes for the build (SZEGMENS_UTF8_LOCALE, SZEGMENS_OTHER_CHARSET_LOCALE,
# in the folder LOCPATH names); the test fails if one does not load, and in
# those rows checks that the program loaded locale files from that folder.
#   title_locale.sh PROGRAM X11PROBE
set -euo pipefail

program=$1
probe=$2
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

# Each locale variable of the C library, unset before a row sets its own.
unset_locale=()
for variable in LANG LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY \
    LC_MESSAGES LC_PAPER LC_NAME LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION; do
    unset_locale+=(-u "$variable")
done

# The test locales, each checked to load with its character set.
utf8_locale=${SZEGMENS_UTF8_LOCALE:-}
other_locale=${SZEGMENS_OTHER_CHARSET_LOCALE:-}
if [ -z "$utf8_locale" ] || [ -z "$other_locale" ] || [ -z "${LOCPATH:-}" ]; then
    fail "SZEGMENS_UTF8_LOCALE, SZEGMENS_OTHER_CHARSET_LOCALE and LOCPATH are not all set:" \
        "ctest sets them, for the test_locales fixture"
fi
# LOCALE loads, and its text is UTF-8 (yes) or not (no).
test_locale() { # LOCALE yes|no
    local charmap
    charmap=$(env "${unset_locale[@]}" LC_ALL="$1" locale charmap 2>"$work/locale.err")
    [ ! -s "$work/locale.err" ] ||
        fail "$1 does not load from LOCPATH=$LOCPATH, where the test_locales fixture makes" \
            "it: $(cat "$work/locale.err")"
    local utf8=no
    [ "$charmap" != UTF-8 ] || utf8=yes
    [ "$utf8" = "$2" ] || fail "$1's text is $charmap"
}
test_locale "$utf8_locale" yes
test_locale "$other_locale" no

start_xserver 640x480

# Where a press on Command1 goes, in the client area.
command1=$(layout middle kButtons 0) || exit 1

# The program's window by its process, not by its title: that is checked.
find_own_window() {
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
    [ -n "$window" ]
}
property_is() { [ "$("$probe" title "$window" "$1" 2>/dev/null)" = "$title" ]; }

run_row() { # NAME VARIABLE=VALUE...
    local name=$1
    shift
    env "${unset_locale[@]}" -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$@" \
        "$program" 2>"$work/app.err" &
    app_pid=$!
    wait_for find_own_window || fail "$name: the window did not appear"
    # Qt writes _NET_WM_NAME first: wait for WM_NAME, then read both.
    wait_for property_is WM_NAME ||
        fail "$name: WM_NAME is \"$("$probe" title "$window" WM_NAME)\", not \"$title\""
    property_is _NET_WM_NAME ||
        fail "$name: _NET_WM_NAME is \"$("$probe" title "$window" _NET_WM_NAME)\", not \"$title\""
    ! grep -q 'not UTF-8' "$work/app.err" || fail "$name: Qt found the locale's text not UTF-8"
    # A row that names a test locale: the program's C library loaded it from
    # LOCPATH (it maps the files of each category it loads).
    case " $* " in
        *"=$utf8_locale "* | *"=$other_locale "*)
            grep -q -F " $LOCPATH/" "/proc/$app_pid/maps" ||
                fail "$name: the program loaded no locale from LOCPATH=$LOCPATH"
            ;;
    esac
    # Command1 lights a: the value 1.
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $command1 click 1
    expect_value 1
    "$probe" close "$window"
    expect_exit 0 "on close ($name)"
    echo "title_locale: $name: passed"
}

run_row "no locale set"
run_row "LANG=C" LANG=C
run_row "LC_ALL=C" LC_ALL=C LANG=C.UTF-8
run_row "LC_ALL=POSIX" LC_ALL=POSIX
run_row "LC_CTYPE=C, LANG=C.UTF-8" LC_CTYPE=C LANG=C.UTF-8
run_row "LC_CTYPE=C, LANG=$utf8_locale" LC_CTYPE=C LANG="$utf8_locale"
run_row "LANG=$other_locale" LANG="$other_locale"
run_row "LC_ALL=C.UTF-8" LC_ALL=C.UTF-8
run_row "a UTF-8 locale that is not installed" LANG=xx_XX.UTF-8
echo "title_locale: passed"
