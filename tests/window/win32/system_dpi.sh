#!/bin/sh
# The Win32 Form1 at each system DPI from 96 to 192, each in a Wine session
# started at that DPI: Wine 10 takes the system DPI from the prefix's
# registry (LogPixels) as its session starts, and keeps it for every
# process of the session, so a test cannot change it for one child as under
# Wine 8. A Wine set-up of its own (tests/wine/wine-setup.sh in
# BUILD_DIR/system-dpi: its own prefix, Xvfb and server, so that the shared
# fixture's session is left alone); for each DPI it is written into the
# registry, the server ended, a new session started, and the test program's
# Form1AtSystemDpi tests run in it with SZEGMENS_SYSTEM_DPI. The set-up is
# ended on every path: on the script's end and on SIGINT, SIGTERM or
# SIGHUP (then with 128 and the signal's number), and by the set-up's
# watcher should this script be killed outright.
#   system_dpi.sh BUILD_DIR TEST.exe WARMUP.exe SETTINGS.reg
# (in SZEGMENS_FIXTURES_DIR/system-dpi instead, where that is set)
set -u
build=$1
test_exe=$2
warmup=$3
settings=$4
here=$(dirname "$0")
dir=${SZEGMENS_FIXTURES_DIR:-$build}/system-dpi
wine_dir=$dir/wine
log=$(mktemp)
# The set-up and the clean-up in this script's folder.
fixture() { # SCRIPT ARGS...
    script=$1
    shift
    sh "$here/../../wine/$script" "$dir" "$@"
}
trap 'fixture wine-cleanup.sh; rm -f "$log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fixture wine-setup.sh "$warmup" "$settings" >/dev/null || exit 1
# shellcheck disable=SC1091
. "$wine_dir/env"
# The sessions started here carry the set-up's mark, which its clean-up
# ends them by.
SZEGMENS_WINE_SESSION=$(cd "$wine_dir" && pwd)
export SZEGMENS_WINE_SESSION

status=0
for dpi in 96 120 144 168 192; do
    # The DPI written into the registry, and the server that wrote it ended
    # (which saves the registry); then a new session of a new persistent
    # server, which no program outlives holding the test's output.
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        </dev/null >"$log" 2>&1 || {
        echo "system_dpi: setting LogPixels to $dpi failed (status $?):" >&2
        sed 's/^/  /' "$log" >&2
        exit 1
    }
    "$WINESERVER" -k 2>/dev/null
    "$WINESERVER" -w
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    filter=Form1AtSystemDpi.DrawsTheLabelWholeInTheLargestFontThatFits
    [ "$dpi" -eq 192 ] && filter='Form1AtSystemDpi.*'
    # In the background, so that a signal's trap runs at once rather than
    # when the program ends.
    SZEGMENS_SYSTEM_DPI=$dpi "$WINE" "$test_exe" --gtest_filter="$filter" </dev/null >"$log" 2>&1 &
    wait $!
    result=$?
    # Each test ran, none skipped, and all passed.
    if [ "$result" -ne 0 ] || grep -q '^\[  SKIPPED \]' "$log" ||
        ! grep -q '^\[  PASSED  \] [1-9]' "$log"; then
        echo "system_dpi: at $dpi DPI (status $result):" >&2
        sed 's/^/  /' "$log" >&2
        status=1
    else
        echo "system_dpi: at $dpi DPI: $(grep -c '^\[       OK \]' "$log") passed"
        grep '^dpi ' "$log" | sed 's/^/  /'
    fi
done
exit "$status"
