#!/bin/sh
# Clean-up of the `wine` test fixture: ends the build's wineserver, and
# with it every Wine program still running in the prefix, and the Xvfb.
# The prefix stays for the next run.
#   wine-cleanup.sh BUILD_DIR
set -u
[ -d "$1/wine" ] || exit 0
dir=$(cd "$1/wine" && pwd) # wineserver takes only an absolute prefix
status=0
rm -f "$dir/env"
if [ -d "$dir/prefix" ]; then
    WINEPREFIX=$dir/prefix wineserver -k 2>/dev/null
fi
if [ -f "$dir/xvfb.pid" ]; then
    pid=$(cat "$dir/xvfb.pid")
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
        kill "$pid" || status=1
    fi
    rm -f "$dir/xvfb.pid"
fi
exit "$status"
