#!/bin/bash
# Starts the real program natively on Wayland: on a weston of its own
# (headless, pixman renderer, its own socket and runtime folder, its output
# at SCALE), with a D-Bus session of its own for the accessibility bus.
# Reads what the program asked of the compositor from its protocol log
# (WAYLAND_DEBUG=1): its app id, example.szegmens.szegmens, its title, one
# size only (its minimum and maximum the client area, under Qt 6.4; under
# Qt 6.8 the window geometry, the client area with the frame Qt draws) and
# its buffer scale; where the compositor placed its client area
# from weston's scene graph (weston-debug scene-graph); presses buttons
# through AT-SPI (atspi_press.py, each button's own action) and reads each
# element's colour with weston's screenshooter.
#   wayland.sh PROGRAM ATSPI_PRESS SCALE
set -euo pipefail

# First the folders and the session bus: the bus starts the accessibility
# bus, which puts its socket in the runtime folder the bus was given.
if [ -z "${SZEGMENS_TEST_WORK:-}" ]; then
    SZEGMENS_TEST_WORK=$(mktemp -d)
    trap 'rm -rf "$SZEGMENS_TEST_WORK"' EXIT
    export SZEGMENS_TEST_WORK XDG_RUNTIME_DIR="$SZEGMENS_TEST_WORK/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    dbus-run-session -- "$0" "$@" 2>"$SZEGMENS_TEST_WORK/session.err" && exit 0
    status=$?
    grep -v '^dbus-daemon\|^SpiRegistry' "$SZEGMENS_TEST_WORK/session.err" >&2 || true
    exit $status
fi

program=$1
press=$2
scale=$3
work=$SZEGMENS_TEST_WORK
weston_pid=""
app_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "wayland (scale $scale): $*" >&2
    [ -s "$work/weston.log" ] && tail -n 20 "$work/weston.log" | sed 's/^/  weston: /' >&2
    [ -s "$work/app.err" ] && grep -v '^\[' "$work/app.err" | sed 's/^/  program: /' >&2
    exit 1
}

# shellcheck source=../../e2e/window.sh
. "$(dirname "$0")/../../e2e/window.sh"

unset DISPLAY
export WAYLAND_DISPLAY=szegmens-test

# A 640 x 480 desktop; at scale 2 its output has twice the pixels each way.
weston --backend=headless-backend.so --use-pixman --width=640 --height=480 --scale="$scale" \
    --socket="$WAYLAND_DISPLAY" --debug --idle-time=0 --no-config \
    --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

env -u QT_SCALE_FACTOR -u XDG_SESSION_TYPE QT_QPA_PLATFORM=wayland \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=1 "$program" 2>"$work/app.err" &
app_pid=$!

# The compositor's record of the window: its title and app id, and the
# part of it the program marked opaque, its client area, in desktop units.
id=example.szegmens.szegmens
client_area() {
    area=$(timeout --foreground 5 weston-debug scene-graph 2>/dev/null |
        awk -v view="top-level window '$title' of $id," '
            index($0, view) { found = 1; next }
            found && /\[opaque: / { gsub(/[^0-9]+/, " "); print; exit }
            found && /View [0-9]+ / { exit }')
    [ -n "$area" ]
}
wait_for client_area || fail "weston shows no window '$title' of $id with an opaque client area"
read -r left top right bottom <<<"$area"
client=$(layout box kClient) || exit 1
read -r _ _ client_width client_height <<<"$client"
[ "$((right - left)) x $((bottom - top))" = "$client_width x $client_height" ] ||
    fail "the client area is $((right - left)) x $((bottom - top)), not $client_width x $client_height"

# What the program asked for, as its own protocol log has it: the last
# value of each request. libwayland names an object interface@id, and from
# 1.23 on (Debian 13) interface#id.
last_request() { # INTERFACE REQUEST
    grep -E " -> $1[@#][0-9]+\.$2\(" "$work/app.err" | tail -n1 | sed 's/.*\.[a-z_]*(\(.*\))$/\1/'
}
expect_request() { # INTERFACE REQUEST ARGUMENTS
    [ "$(last_request "$1" "$2")" = "$3" ] ||
        fail "the last $1.$2 is ($(last_request "$1" "$2")), not ($3)"
}
expect_request xdg_toplevel set_app_id "\"$id\""
expect_request xdg_toplevel set_title "\"$title\""
# One size only: the minimum and the maximum are the client area (Qt 6.4)
# or, from Qt 6.8 on, the whole window with the frame Qt draws around it,
# the window geometry it gives the compositor.
read -r _ _ width height <<<"$(last_request xdg_surface set_window_geometry | tr -d ,)"
for request in set_min_size set_max_size; do
    size=$(last_request xdg_toplevel $request)
    [ "$size" = "$client_width, $client_height" ] || [ "$size" = "${width:-}, ${height:-}" ] ||
        fail "the last xdg_toplevel.$request is ($size), neither ($client_width, $client_height) nor the window geometry's (${width:-}, ${height:-})"
done
[ "$(last_request xdg_toplevel set_min_size)" = "$(last_request xdg_toplevel set_max_size)" ] ||
    fail "the minimum size is not the maximum"
expect_request wl_surface set_buffer_scale "$scale"

# The screen, read at the centre of each element (window.sh's `centres`, in
# the client area's pixels) from one screenshot for all of them, in place
# of window.sh's pixel by pixel.
screen_colours() {
    rm -rf "$work/shot" && mkdir "$work/shot"
    (cd "$work/shot" && timeout --foreground 5 weston-screenshooter >/dev/null 2>&1) || return 1
    local shot format="" centre x y
    shot=$(find "$work/shot" -name '*.png' | head -n1)
    [ -n "$shot" ] || return 1
    for centre in "${centres[@]}"; do
        read -r x y <<<"$centre"
        format+="%[hex:p{$(((left + x) * scale)),$(((top + y) * scale))}] "
    done
    colours=$(convert "$shot" -format "$format" info:)
}
expect_colours() {
    screen_colours && [ "$colours" = "$* " ]
}
check_colours() { # WHAT COLOURS...
    local what=$1
    shift
    wait_for expect_colours "$@" || fail "$what: the screen shows ${colours:-nothing}, not $*"
}
check_value() { # WHAT EXPECTED CAPTIONS...
    local what=$1 expected=$2 value
    shift 2
    value=$(timeout --foreground 60 "$press" "$@") || fail "$what: pressing through AT-SPI failed"
    [ "$value" = "$expected" ] || fail "$what: the value box shows \"$value\", not $expected"
}

U=00FF00 L=00C000
check_colours "at start" $U $U $U $U $U $U $U $U
check_value "a, c, tp." 133 a c tp.
check_colours "after a, c, tp." $L $U $L $U $U $U $U $L
check_value "c again" 129 c
check_colours "after c again" $L $U $U $U $U $U $U $L

kill -0 "$app_pid" 2>/dev/null || fail "the program has ended"
echo "wayland (scale $scale): passed"
