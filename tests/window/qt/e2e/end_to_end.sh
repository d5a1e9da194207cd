#!/bin/bash
# Starts the real program on a private Xvfb, drives it with xdotool as a
# user would, reads its pixels and value off the screen, and closes it the
# way a window manager does. On the way: its class against the desktop
# entry's StartupWMClass, its icon in every size, and its Motif hints,
# which offer no maximise.
#   end_to_end.sh PROGRAM X11PROBE DESKTOP_ENTRY
set -euo pipefail

program=$1
probe=$2
desktop_entry=$3
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

start_xserver 640x480

env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$program" 2>"$work/app.err" &
app_pid=$!

wait_for find_window || fail "the window did not appear"

# Docks and task bars tie the window to its menu entry by the class part of
# its WM_CLASS: the desktop entry's StartupWMClass must name it.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_wm_class" ] ||
    fail "the window's class is \"$wm_class\", the desktop entry's StartupWMClass \"$startup_wm_class\""

# The window carries the program's icon, in every size it comes in.
icon_sizes() {
    [ "$(xprop -len 1000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' |
        tr '\n' ' ')" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) " ]
}
wait_for icon_sizes || fail "the window's icon is not there in 16, 32 and 48 px"

# A window manager that frames the window (as GNOME's does through
# Xwayland) reads what the window offers from its Motif hints: moving,
# minimising and closing, and no maximising, by function or by button.
read -r _ _ hint_flags functions decorations _ <<<"$(xprop -id "$window" _MOTIF_WM_HINTS | tr -d ',')"
[ -n "${decorations:-}" ] && (((hint_flags & 3) == 3)) ||
    fail "the window gives no Motif functions and decorations"
(((functions & 0x10) == 0 && (functions & 0x2c) == 0x2c)) ||
    fail "the window's Motif functions are $functions, not move, minimise and close without maximise"
(((decorations & 0x40) == 0)) || fail "the window's Motif decorations ($decorations) have a maximise button"

# With no window manager to do it, give the window the input focus; the
# keys below go through the server, to whichever window has it.
xdotool windowfocus --sync "$window"

pixel() { "$probe" pixel "$window" "$1" "$2"; }

wait_for expect_colours 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 ||
    fail "not every element is unlit at start"

# Space presses Command1, which has the focus at start.
xdotool key space
# Mouse: Command2 (b), Command7 (g), Command8 (tp.), each at its centre.
for button in 1 6 7; do
    place=$(layout middle kButtons "$button") || exit 1
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $place click 1
done

wait_for expect_colours 00c000 00c000 00ff00 00ff00 00ff00 00ff00 00c000 00c000 ||
    fail "the pressed elements are not lit, or others are"

expect_value 195

"$probe" close "$window"
expect_exit 0 "on close"
echo "end_to_end: passed"
