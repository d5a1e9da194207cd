#!/bin/bash
# Starts the real szegmens.exe under Wine on the `wine` fixture's Xvfb,
# drives it through the X server as a user would (XTEST), reads its pixels
# and value off the screen, and closes it the way a window manager does.
#   end_to_end.sh BUILD_DIR PROGRAM.exe WM_DELETE
# (the fixture in SZEGMENS_FIXTURES_DIR instead of BUILD_DIR, where set)
set -euo pipefail

build=$1
program=$2
wm_delete=$3
# shellcheck disable=SC1091
. "${SZEGMENS_FIXTURES_DIR:-$build}/wine/env"
work=$(mktemp -d)
app_pid=""
window=""

cleanup() {
    # The Windows process is not wine's own: end it by the process ID its
    # window gives, then the wine that waits for it.
    if [ -n "$app_pid" ] && [ -n "$window" ]; then
        program_pid=$(xdotool getwindowpid "$window" 2>/dev/null || true)
        [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    fi
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "end_to_end_win32: $*" >&2
    [ -s "$work/app.err" ] && sed 's/^/  program: /' "$work/app.err" >&2
    exit 1
}

# shellcheck source=../../e2e/window.sh
. "$(dirname "$0")/../../e2e/window.sh"

"$WINE" "$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

wait_for find_window || fail "the window did not appear"

# With no window manager, the X window is the client area, where the
# layout puts it.
geometry() {
    xwininfo -id "$window" | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
client=$(layout box kClient) || fail "the layout table did not read"
[ "$(geometry)" = "$client" ] || fail "the client area is at $(geometry), not $client"

# The window carries the program's icon, in both sizes of its colour images.
icon_sizes() {
    [ "$(xprop -len 1000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' |
        sort | tr '\n' ' ')" = "Icon (16 x 16) Icon (32 x 32) " ]
}
wait_for icon_sizes || fail "the window's icon is not there in 16 and 32 px"

# The colour of one pixel of the window, as RRGGBB.
pixel() {
    import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'A-F' 'a-f'
}
wait_for expect_colours 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 ||
    fail "not every element is unlit at start"

# With no window manager to do it, give the window the input focus; the
# keys below go through the server, to whichever window has it. Then wait
# until the focus is seen: the X focus on the window, and Command1, which
# has the window's, drawn with its focus rectangle, whose corner three
# pixels in is not as on Command2, which never has the focus.
corner() { # ROW: the pixel three in from the top-left corner of its button
    local left top rest
    read -r left top rest <<<"$(layout box kButtons "$1")"
    pixel $((left + 3)) $((top + 3))
}
focus_seen() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && [ "$(corner 0)" != "$(corner 1)" ]
}
xdotool windowfocus --sync "$window"
wait_for focus_seen || fail "the window did not show the focus on Command1"

# Space presses Command1, which has the focus at start (a); Tab twice and
# Space (c); Shift+Tab and Space (b).
xdotool key space
wait_for expect_colours 00c000 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 00ff00 ||
    fail "Space did not press Command1"
xdotool key Tab Tab space shift+Tab space
# Mouse: Command7 (g) and Command8 (tp.), each at its middle.
for row in 6 7; do
    place=$(layout middle kButtons "$row") || fail "the layout table did not read"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $place click 1
done
wait_for expect_colours 00c000 00c000 00c000 00ff00 00ff00 00ff00 00c000 00c000 ||
    fail "the pressed elements are not lit, or others are"

expect_value 199

"$wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
# Wine takes about two seconds to let a closed window go.
expect_exit 0 "on close"
[ ! -s "$work/app.err" ] || fail "the program wrote to standard error"
echo "end_to_end_win32: passed"
