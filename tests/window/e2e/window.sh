# Sourced by the end-to-end tests of both programs: waiting, finding the
# window by its title, checking each element's colour and the value box on
# the screen, and the program's end. The caller defines `fail MESSAGE` and
# keeps the program's pid in `app_pid`.
#   title                     the window's title, from the build's texts.json
#                             (SZEGMENS_TEXTS names it; tests/window/texts.py)
#   layout ARGS...            the layout table in pixels at 96 DPI, from
#                             window/layout.h (tests/window/layout.py): a box
#                             or its middle, "box kClient", "middle kText1"
#   centres                   each element's centre, "X Y", a … g, then the
#                             point, in the client area
#   wait_for COMMAND...       polls COMMAND until it succeeds, for 20 s
#   find_window               sets `window` to the program's visible window
#   expect_colours RRGGBB...  one colour per element, a … g, then the point;
#                             reads each centre with the caller's
#                             `pixel X Y`, which prints RRGGBB
#   expect_value TEXT         the value box shows TEXT, read as a user
#                             would: select it all and copy it
#   expect_exit STATUS WHEN   waits for the program to end, then checks its
#                             exit status

title=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../texts.py" kTitle) || exit 1

layout() { python3 "$(dirname "${BASH_SOURCE[0]}")/../layout.py" "$@"; }

wait_for() {
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

find_window() {
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
    [ -n "$window" ]
}

centres_read=$(layout centres) || exit 1
mapfile -t centres <<<"$centres_read"
value_box=$(layout middle kText1) || exit 1

expect_colours() {
    local expected=("$@") i
    for i in "${!centres[@]}"; do
        # shellcheck disable=SC2086
        [ "$(pixel ${centres[$i]})" = "${expected[$i]}" ] || return 1
    done
}

# The owner of the clipboard answers xclip; one that never does must not
# hold up the wait around this.
value_is() { [ "$(timeout --foreground 2 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

expect_value() {
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $value_box click 1
    xdotool key ctrl+a ctrl+c
    wait_for value_is "$1" || fail "the value box does not show $1"
}

program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

expect_exit() {
    local expected=$1 when=$2 status=0
    wait_for program_ended || fail "the program did not end $when"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq "$expected" ] || fail "the program ended with status $status $when"
}
