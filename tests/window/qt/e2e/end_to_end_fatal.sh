#!/bin/bash
# The fatal path on a real display. PROGRAM is a test build of the program
# whose value box refuses every write; it runs on a private Xvfb, with a
# D-Bus session and an accessibility bus of its own, through which the test
# reads its windows as a screen reader does. The first press must bring up
# the message box with the failure's description, with Form1 disabled while
# the box is open; once the box is dismissed the program must have ended
# with status 1, having said so on standard error once.
#   end_to_end_fatal.sh PROGRAM X11PROBE
set -euo pipefail

# A runtime folder first, then the session bus in it: the bus starts the
# accessibility bus, which puts its socket in the bus's runtime folder, so
# runs side by side never share one.
if [ -z "${SZEGMENS_E2E_SESSION_BUS:-}" ]; then
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    chmod 700 "$runtime"
    export SZEGMENS_E2E_SESSION_BUS=$runtime XDG_RUNTIME_DIR=$runtime
    dbus-run-session -- "$0" "$@" && exit 0
    exit $?
fi

program=$1
probe=$2
atspi=$(dirname "$0")/atspi_probe.py
app=$(basename "$program")
description="writing Text of Text1 failed"
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

# Room for the message box, which opens in the middle of the screen, beside
# the window rather than over it.
start_xserver 1280x1024

# Accessibility on, as a screen reader switches it on: the toolkit then puts
# the program's windows on the accessibility bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    fail "cannot switch accessibility on"

env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
    QT_QPA_PLATFORM=xcb "$program" 2>"$work/app.err" &
app_pid=$!

wait_for find_window || fail "the window did not appear"
xdotool windowfocus --sync "$window"

enabled_controls() { "$atspi" "$app" enabled "$title"; }
command1_enabled() {
    local names
    names=$(enabled_controls 2>/dev/null) && grep -qx a <<<"$names"
}
wait_for command1_enabled || fail "Command1 is not there and enabled at start"

# Command3: the press writes c's colour, then fails to write the value box.
command3=$(layout middle kButtons 2) || exit 1
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $command3 click 1

box_says_it() { [ "$("$atspi" "$app" alert 2>/dev/null)" = "$description" ]; }
wait_for box_says_it || fail "no message box saying \"$description\""
box=$(xdotool search --onlyvisible --name '^szegmens$' | head -n1)
[ -n "$box" ] || fail "the message box is not on the screen"

# While the box is open, Form1 and every control in it are disabled.
still_enabled=$(enabled_controls) || fail "Form1 is gone while the box is open"
[ -z "$still_enabled" ] || fail "enabled while the box is open:" $still_enabled

# And a click on Command1, away from the box, changes nothing: segment a
# stays unlit, and no failed write of its own says so on standard error a
# second time.
command1=$(layout middle kButtons 0) || exit 1
read -r command1_x command1_y <<<"$command1"
eval "$(xdotool getwindowgeometry --shell "$window")"
click_x=$((X + command1_x)) click_y=$((Y + command1_y))
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$click_x" -lt "$X" ] || [ "$click_x" -ge $((X + WIDTH)) ] ||
    [ "$click_y" -lt "$Y" ] || [ "$click_y" -ge $((Y + HEIGHT)) ] ||
    fail "the message box covers Command1"
xdotool mousemove "$click_x" "$click_y" click 1
# The program takes its X input in order: once the box's button is down
# from a key pressed after the click, the click has been handled too.
button_down() { [ -n "$("$atspi" "$app" pressed 2>/dev/null)" ]; }
xdotool windowfocus --sync "$box" keydown space
wait_for button_down || fail "the message box's button is not down while Space is held"
[ "$(grep -c "fatal error" "$work/app.err" || true)" -eq 1 ] ||
    fail "the click on Command1 reached the press"
# shellcheck disable=SC2086
[ "$("$probe" pixel "$window" ${centres[0]})" = 00ff00 ] || fail "the click on Command1 lit segment a"

# Dismissed from the keyboard, Space released on its button, the box ends
# the program.
xdotool keyup space
expect_exit 1 "when the box was dismissed"
said=$(grep -c "fatal error" "$work/app.err" || true)
grep -qFx "szegmens: fatal error: $description" "$work/app.err" && [ "$said" -eq 1 ] ||
    fail "standard error does not say \"szegmens: fatal error: $description\" exactly once"
echo "end_to_end_fatal: passed"
