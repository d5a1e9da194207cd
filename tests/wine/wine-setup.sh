#!/bin/sh
# Set-up of the `wine` test fixture: everything the Windows tests of one
# build share, in BUILD_DIR/wine (the folder it is given, always; the
# tests' wine_setup gives it SZEGMENS_FIXTURES_DIR where that is set, as
# for a run of the tests beside the build's own: tests/wine/CMakeLists.txt).
#   wine-setup.sh BUILD_DIR WARMUP.exe [SETTINGS.reg]
# - first, what a run stopped before its clean-up left there is ended, and
#   a watcher is started (tests/runguard.py) that runs the clean-up once
#   the process that ran this set-up (ctest) ends, so that a run
#   interrupted by Ctrl-C leaves nothing behind: the server and the Wine
#   programs are in sessions of their own, out of the interrupt's reach,
#   and ctest runs no clean-up then. Everything started here carries the
#   mark SZEGMENS_WINE_SESSION=FOLDER, by which the clean-up ends at last
#   whatever else is left;
# - an Xvfb of its own (1024x768x24, no window manager), the display of
#   every Windows program the tests start;
# - the build's Wine prefix, made once (that takes about 10 s), with the
#   fonts of Debian's fonts-wine linked into its Fonts folder: Wine does
#   not find them by itself, and text would be measured in another font;
# - Wine in the C.UTF-8 locale, whatever the caller's;
# - a persistent wineserver. Without one each program starts a server that
#   outlives it and holds ctest's output pipe, so that every test waits;
# - the settings the tests expect, imported into the prefix's registry;
# - one warm-up run (tests/wine/warmup.cpp), which starts the prefix's
#   desktop and services, and fails the set-up if the message font the
#   system names is not the font a window gets (a font missing from the
#   prefix);
# Last it writes BUILD_DIR/wine/env, which wine-run and the test scripts
# read, and which gives a shell (`. BUILD_DIR/wine/env`) the same WINE,
# WINESERVER, prefix and display. It makes such a set-up in any folder.
# The clean-up (wine-cleanup.sh) ends the server, the Xvfb and the rest
# that carries the mark.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
base=$1
mkdir -p "$base/wine"
dir=$(cd "$base/wine" && pwd)
warmup=$2
settings=${3:-}
prefix=$dir/prefix
fonts=/usr/share/wine/fonts
rm -f "$dir/env"

fail() {
    echo "wine-setup: $*" >&2
    for log in "$dir"/*.log; do
        [ -s "$log" ] && sed "s|^|  $(basename "$log"): |" "$log" >&2
    done
    exit 1
}

WINE=$(command -v wine) || fail "wine is not installed"
WINESERVER=$(command -v wineserver) || fail "wineserver is not installed"
# What a run stopped before its clean-up left behind; then the watcher,
# with the clean-up as the run's end will find it.
sh "$here/wine-cleanup.sh" "$base" || fail "ending what an earlier run left in $dir failed"
python3 "$here/../runguard.py" watch "$dir" "$PPID" sh "$here/wine-cleanup.sh" "$base" ||
    fail "the watcher did not start"
export SZEGMENS_WINE_SESSION="$dir"

export WINEPREFIX="$prefix" WINEDEBUG=-all
# A home of the fixture's own: Wine writes into the user's home (menu
# entries and file types for the desktop, links to the prefix's folders),
# and no two builds on the machine may share those.
export HOME="$dir/home"
mkdir -p "$HOME"
# No prompt to install Wine's Mono or Gecko into the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine names the prefix's files in the character set of its locale: in the
# POSIX locale it cannot make a folder named "Új mappa ő ű 中". Wine runs in
# C.UTF-8, which every Debian has, whatever the caller's locale.
export LC_ALL=C.UTF-8
unset LANGUAGE

# Xvfb picks a free display and writes its number to fd 3. It does not
# reset when its last client goes (-noreset): a reset cuts off a client
# still setting up its connection, which then cannot connect.
rm -f "$dir/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" </dev/null \
    >"$dir/xvfb.log" 2>&1 &
tries=0
until [ -n "$(sed -n 1p "$dir/display" 2>/dev/null)" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 400 ] || fail "Xvfb did not start"
    sleep 0.05
done
DISPLAY=":$(sed -n 1p "$dir/display")"
export DISPLAY

if [ ! -f "$dir/prefix-made" ]; then
    rm -rf "$prefix"
    # No display: nothing to show while the prefix is made.
    DISPLAY= "$WINE" wineboot --init </dev/null >"$dir/wineboot.log" 2>&1 ||
        fail "wineboot --init failed"
    "$WINESERVER" -w
    touch "$dir/prefix-made"
fi
# What the tests of a run stopped midway left in the prefix's temporary
# folders: a test's copy of the program is in a folder named by its Windows
# process id, which a test of a later run with the same id could not make.
for temp in "$prefix"/drive_c/users/*/Temp "$prefix"/drive_c/users/*/AppData/Local/Temp; do
    if [ -d "$temp" ]; then
        find "$temp" -mindepth 1 -delete
    fi
done
for font in "$fonts"/*; do
    ln -sf "$font" "$prefix/drive_c/windows/Fonts/"
done

"$WINESERVER" -p </dev/null >/dev/null 2>&1 || fail "wineserver -p failed"
"$WINE" "$warmup" </dev/null >"$dir/warmup.log" 2>&1 || fail "the warm-up run failed"
if [ -n "$settings" ]; then
    # Named as Windows names it: drive Z: is the root folder.
    settings_path="Z:$(cd "$(dirname "$settings")" && pwd)/$(basename "$settings")"
    "$WINE" regedit /S "$(echo "$settings_path" | tr / '\\')" </dev/null \
        >"$dir/settings.log" 2>&1 || fail "importing $settings failed"
fi

cat >"$dir/env" <<END
export WINEPREFIX='$prefix'
export HOME='$HOME'
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
export LC_ALL=C.UTF-8
unset LANGUAGE
export DISPLAY='$DISPLAY'
export WINE='$WINE'
export WINESERVER='$WINESERVER'
END
echo "wine-setup: prefix $prefix, display $DISPLAY"
