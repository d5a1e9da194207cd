# Sourced by the end-to-end tests: a private runtime folder and Xvfb, the
# helpers to wait and to fail, and the clean-up of everything started here.
#   start_xserver WIDTHxHEIGHT   starts Xvfb and exports DISPLAY
#   fail MESSAGE                 says what failed, with the program's stderr
#   unused_display               prints an X display number that no server
#                                has taken
# with the helpers that the tests of both programs share, in
# tests/window/e2e/window.sh.
# The caller puts the program's pid in app_pid and its stderr in
# "$work/app.err".

# shellcheck source=../../e2e/window.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../e2e/window.sh"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$(basename "$0" .sh): $*" >&2
    [ -s "$work/app.err" ] && sed 's/^/  program: /' "$work/app.err" >&2
    exit 1
}


start_xserver() {
    # Xvfb picks a free display and writes its number to fd 3. It does not
    # reset when its last client goes (-noreset): a reset cuts off a client
    # still setting up its connection (the program, as xdotool looking for
    # its window closes one), which then cannot connect.
    Xvfb -displayfd 3 -noreset -screen 0 "$1"x24 -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.err" &
    xvfb_pid=$!
    wait_for test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}

unused_display() {
    local number=90
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
        number=$((number + 1))
    done
    echo "$number"
}

# A runtime folder of its own, as a desktop session would give it, and no
# session bus of the caller's desktop, unless the test made both already.
if [ -z "${SZEGMENS_E2E_SESSION_BUS:-}" ]; then
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS
fi


