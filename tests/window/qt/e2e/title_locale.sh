#!/bin/bash
# The title under the locales people start the program in: for each
# environment of the table, the real program on a private Xvfb, its title
# read back from the window as a window manager reads it (WM_NAME, which Qt
# writes through Xlib in the locale's character set, and _NET_WM_NAME, in
# UTF-8), the value box's text after a press, and no word from Qt about a
# locale that is not UTF-8. A row that needs an installed UTF-8 locale
# other than C.UTF-8 is skipped, saying so, where `locale -a` lists none.
#   title_locale.sh PROGRAM X11PROBE
set -euo pipefail

program=$1
probe=$2
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

start_xserver 640x480

# Each locale variable of the C library, unset before a row sets its own.
unset_locale=()
for variable in LANG LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY \
    LC_MESSAGES LC_PAPER LC_NAME LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION; do
    unset_locale+=(-u "$variable")
done

# An installed UTF-8 locale other than C.UTF-8, if there is one.
installed=$(locale -a 2>/dev/null | grep -i -m1 -E '^[a-z]{2,3}_[A-Z]{2}\.utf-?8$' || true)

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
    # Command1 lights a: the value 1.
    xdotool mousemove --window "$window" 128 28 click 1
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
if [ -n "$installed" ]; then
    run_row "LC_CTYPE=C, LANG=$installed" LC_CTYPE=C LANG="$installed"
else
    echo "title_locale: LC_CTYPE=C under an installed UTF-8 LANG: skipped," \
        "no UTF-8 locale but C.UTF-8 is installed (locale -a)"
fi
run_row "LC_ALL=C.UTF-8" LC_ALL=C.UTF-8
run_row "a UTF-8 locale that is not installed" LANG=xx_XX.UTF-8
echo "title_locale: passed"
