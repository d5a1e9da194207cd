#!/bin/bash
# The real program as a GNOME session starts it: GNOME's session variables
# in front of an X server (Xvfb, standing in for Xwayland) and a Wayland
# compositor (a headless weston of its own, standing in for GNOME's), with
# QT_QPA_PLATFORM unset. The window opens on X and never talks Wayland;
# where the X display is not there, it falls back to Wayland; where the user
# chose Wayland, it opens there.
#   gnome_session.sh PROGRAM X11PROBE
set -euo pipefail

program=$1
probe=$2
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

weston_pid=""
stop_weston() { [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true; }
trap 'stop_weston; cleanup' EXIT

start_xserver 640x480
weston --backend=headless-backend.so --use-pixman --width=640 --height=480 \
    --socket=szegmens-gnome --debug --idle-time=0 --no-config \
    --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
wait_for test -S "$XDG_RUNTIME_DIR/szegmens-gnome" || fail "weston did not start"

# What a GNOME session on Wayland sets, as GDM and gnome-session set it.
gnome=(XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome XDG_SESSION_TYPE=wayland
    DESKTOP_SESSION=gnome GDMSESSION=gnome WAYLAND_DISPLAY=szegmens-gnome)
start() { # VARIABLE=VALUE...
    env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR "${gnome[@]}" "$@" WAYLAND_DEBUG=1 \
        "$program" 2>"$work/app.err" &
    app_pid=$!
}
on_weston() {
    WAYLAND_DISPLAY=szegmens-gnome timeout --foreground 5 weston-debug scene-graph 2>/dev/null |
        grep -qF "top-level window '$title' of example.szegmens.szegmens"
}
talks_wayland() { grep -q 'wl_display' "$work/app.err"; }
running() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $1"; }
end_on_wayland() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# Xwayland there: the window on X, and not a word of Wayland.
start
wait_for find_window || fail "the window did not open on X in a GNOME session"
running "on X"
! talks_wayland || fail "the program spoke Wayland in a GNOME session with Xwayland"
! on_weston || fail "the window is on Wayland too"
"$probe" close "$window"
expect_exit 0 "on close"

# No X server behind DISPLAY: Wayland.
unused=$(unused_display)
start DISPLAY=":$unused"
wait_for on_weston || fail "the window did not open on Wayland without Xwayland"
running "on Wayland without Xwayland"
talks_wayland || fail "the window on Wayland left no protocol log"
grep -q "could not connect to display :$unused" "$work/app.err" ||
    fail "Qt's message about the X display was lost"
end_on_wayland

# The user's choice of Wayland holds.
start QT_QPA_PLATFORM=wayland
wait_for on_weston || fail "the window did not open on Wayland when the user chose it"
running "on Wayland by choice"
! find_window || fail "the window opened on X although the user chose Wayland"
end_on_wayland

echo "gnome_session: passed"
