#!/bin/sh
# Clean-up of the `wine` test fixture: ends the build's wineserver, and
# with it every Wine program still running in the prefix; then everything
# else that carries the fixture's mark: the Xvfb, and whatever a Wine
# program started (a D-Bus, say). The prefix stays for the next run. Run by ctest
# after the tests, by the fixture's watcher when the run ends without it
# (tests/runguard.py, started by wine-setup.sh), and by the set-up itself
# for what an earlier run left. The same folder as the set-up's:
#   wine-cleanup.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
base=$1
[ -d "$base/wine" ] || exit 0
dir=$(cd "$base/wine" && pwd) # wineserver takes only an absolute prefix
status=0
# The watcher first, unless it is the one running this: a clean-up that
# runs now needs none later.
python3 "$here/../runguard.py" unwatch "$dir" || status=1
rm -f "$dir/env"
if [ -d "$dir/prefix" ]; then
    WINEPREFIX=$dir/prefix wineserver -k 2>/dev/null
fi
python3 "$here/../runguard.py" end "SZEGMENS_WINE_SESSION=$dir" || status=1
exit "$status"
