#!/bin/bash
# The program without a display it can reach (none set; an X display or a
# Wayland display that is not there, both in a Wayland session): one line on
# standard error, status 1. The same where a display is there but Qt has no
# plugin for it (a copy of the program whose Qt has no Wayland plugin),
# as without Debian's qt6-wayland: then the line says so, and what to
# install. And with a display, where the first platform Qt tries fails and
# the next one serves: the window opens, and Qt's message about the first
# platform still reaches standard error.
#   no_display.sh PROGRAM X11PROBE XCB_PLUGIN
# XCB_PLUGIN is Qt's X11 platform plugin, the one plugin that a copy of the
# program without the Wayland plugin is given.
set -euo pipefail

program=$1
probe=$2
xcb_plugin=$3
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

# An X display number with no server behind it.
unused=$(unused_display)

# Each case: a name, the stderr expected, then the environment to run in.
# Nothing of the caller's desktop leaks in.
run_case() {
    local name=$1 expected=$2 status=0
    shift 2
    timeout --foreground 20 \
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        "$program" >"$work/app.out" 2>"$work/app.err" || status=$?
    [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
    [ "$(cat "$work/app.err")" = "$expected" ] ||
        fail "$name: standard error is not \"$expected\""
    [ ! -s "$work/app.out" ] || fail "$name: wrote to standard output"
}

no_display='szegmens: cannot open the window: no display'
run_case "no display set" "$no_display (could not connect to display)"
run_case "X display not there" "$no_display (could not connect to display :$unused)" \
    DISPLAY=":$unused"
run_case "Wayland display not there" \
    "$no_display (Failed to create wl_display (No such file or directory))" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=szegmens-none
run_case "Wayland session, neither display there" \
    "$no_display (Failed to create wl_display (No such file or directory); could not connect to display :$unused)" \
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=szegmens-none DISPLAY=":$unused"

# Qt without its Wayland plugin: a copy of the program beside a qt.conf
# whose plugin folder has the X11 platform plugin alone.
mkdir -p "$work/no-wayland/plugins/platforms"
cp "$program" "$work/no-wayland/szegmens"
ln -s "$xcb_plugin" "$work/no-wayland/plugins/platforms/"
printf '[Paths]\nPlugins = %s\n' "$work/no-wayland/plugins" >"$work/no-wayland/qt.conf"
real_program=$program
program=$work/no-wayland/szegmens
no_plugin='szegmens: cannot open the window: no Qt platform plugin for that display'
not_found='Could not find the Qt platform plugin "wayland" in ""'
advice='install qt6-wayland or set QT_QPA_PLATFORM=xcb'
run_case "Wayland chosen, no Wayland plugin" "$no_plugin ($not_found); $advice" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-0
run_case "Wayland display, no Wayland plugin, no X display" \
    "$no_plugin ($not_found; could not connect to display); $advice" \
    WAYLAND_DISPLAY=wayland-0
run_case "Wayland session, no Wayland plugin, X display not there" \
    "$no_plugin ($not_found; could not connect to display :$unused); $advice" \
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-0 DISPLAY=":$unused"
program=$real_program

# A display that answers, after one that does not.
start_xserver 640x480
env -u QT_SCALE_FACTOR QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY=szegmens-none \
    "$program" 2>"$work/app.err" &
app_pid=$!
wait_for find_window || fail "the window did not open on X after Wayland failed"
grep -qxF 'Failed to create wl_display (No such file or directory)' "$work/app.err" ||
    fail "Qt's message about the Wayland display was lost"
! grep -q 'cannot open the window' "$work/app.err" || fail "the program said it has no window"

"$probe" close "$window"
expect_exit 0 "on close"
echo "no_display: passed"
