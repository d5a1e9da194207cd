#!/bin/sh
# The `wine` fixture's set-up and clean-up act in the folder they are
# given, even where SZEGMENS_FIXTURES_DIR names another (as a developer's
# shell may export it while bench/run-all or tools/release make a set-up
# of their own): each removes GIVEN/wine/env, the first thing it does
# there, and leaves OTHER/wine/env alone. The set-up runs with no wine on
# PATH, so that it stops right after (its "wine is not installed").
#   fixture_folder.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in basename dirname mkdir rm sed; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done

status=0
# SCRIPT: what the clean-up or the set-up is run with.
for script in wine-cleanup.sh wine-setup.sh; do
    rm -rf "$work/given" "$work/other"
    mkdir -p "$work/given/wine" "$work/other/wine"
    touch "$work/given/wine/env" "$work/other/wine/env"
    if [ "$script" = wine-setup.sh ]; then
        SZEGMENS_FIXTURES_DIR=$work/other PATH=$work/bin \
            "$(command -v sh)" "$here/$script" "$work/given" warmup.exe >"$work/out" 2>&1
        grep -q "wine is not installed" "$work/out" || {
            echo "fixture_folder: $script did not stop where expected:" >&2
            sed 's/^/  /' "$work/out" >&2
            status=1
            continue
        }
    else
        SZEGMENS_FIXTURES_DIR=$work/other sh "$here/$script" "$work/given" >"$work/out" 2>&1 || {
            echo "fixture_folder: $script failed:" >&2
            sed 's/^/  /' "$work/out" >&2
            status=1
            continue
        }
    fi
    if [ -e "$work/given/wine/env" ] || [ ! -e "$work/other/wine/env" ]; then
        echo "fixture_folder: $script acted in SZEGMENS_FIXTURES_DIR, not in its folder" >&2
        status=1
    else
        echo "fixture_folder: $script: in its folder"
    fi
done
exit "$status"
