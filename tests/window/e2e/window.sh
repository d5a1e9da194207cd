# Sourced by the end-to-end tests of both programs: waiting, finding the
# window by its title, and checking each element's colour on the screen.
#   wait_for COMMAND...       polls COMMAND until it succeeds, for 20 s
#   find_window               sets `window` to the program's visible window
#   expect_colours RRGGBB...  one colour per element, a … g, then the point;
#                             reads each centre with the caller's
#                             `pixel X Y`, which prints RRGGBB
#   value_is TEXT             the clipboard holds TEXT (what a copy put there)

wait_for() {
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

find_window() {
    window=$(xdotool search --onlyvisible --name '^7 Szegmenses konverzió$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}

# Centre pixel of each element, a … g, then the point.
centres=("124 56" "168 92" "168 164" "124 200" "80 164" "80 92" "124 128" "180 212")

expect_colours() {
    local expected=("$@") i
    for i in "${!centres[@]}"; do
        # shellcheck disable=SC2086
        [ "$(pixel ${centres[$i]})" = "${expected[$i]}" ] || return 1
    done
}

# The owner of the clipboard answers xclip; one that never does must not
# hold up the wait around this.
value_is() { [ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
