#!/bin/sh
# Two releases of the commit checked out in SOURCE_DIR, made at the same
# time with tools/release, each in a clone of its own, must be identical,
# byte for byte. The two differ in everything a release must not depend on:
#
#   clone       folder                 umask  locale          time zone            clock
#   first       short                  022    LC_ALL=C        UTC                  now
#   second      longer and deeper      002    LANG=C.UTF-8,   Pacific/Kiritimati   9 hours ahead
#                                             LANGUAGE=hu     (UTC+14)             (faketime)
#
# (The browsers, which only open the page the release checks, run without
# faketime's library, on the real clock: Firefox does not start with it
# loaded, and Chromium with it takes some 25 s longer to open the page. The
# release finds them through FIREFOX and CHROMIUM.)
#
# and the second is handed a SOURCE_DATE_EPOCH of its own, which the release
# must replace with the commit's time. Each dist/ must pass check_sums.sh
# with the four files' names, and in the first release's unpacked source
# archive, where that release built, each preset of tools/test, configured
# as it configures it, must list tests (ctest -N). On a difference, each
# file that differs is named and diffoscope shows what differs in it. The
# clones are of the commit, so what is not committed is not tested.
#   reproducible.sh SOURCE_DIR
# Exits 77 (skipped) when SOURCE_DIR is not a git work tree.
set -eu
src=$1
commit=$(git -C "$src" rev-parse --verify HEAD 2>/dev/null) || {
    echo "reproducible: $src is not a git work tree: nothing to release" >&2
    exit 77
}
if [ -n "$(git -C "$src" status --porcelain)" ]; then
    echo "reproducible: $src has changes that are not committed; the releases are of $commit"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/szegmens-releases.XXXXXX")
first=$work/a
second=$work/a-second-clone-in-a-folder-with-a-longer-name/and/deeper/still
pids=""

cleanup() {
    # Each release runs in a process group of its own: end the whole group.
    for pid in $pids; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    for pid in $pids; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM HUP

fail() {
    echo "reproducible: $*" >&2
    exit 1
}

# A clone at the commit, with the npm packages of the source tree (the
# release's page check drives the browsers with them), linked: the set-up
# leaves a linked node_modules alone.
clone() { # DIR
    mkdir -p "$(dirname "$1")"
    git clone -q --shared --no-checkout "$src" "$1" || fail "git clone failed"
    git -C "$1" checkout -q --detach "$commit" || fail "git checkout failed"
    if [ -f "$src/node_modules/.package-lock.json" ]; then
        ln -s "$(cd "$src" && pwd)/node_modules" "$1/node_modules"
    fi
}
clone "$first"
clone "$second"

# faketime moves the clock as it should here.
ahead=$(( $(FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f +9h date +%s) - $(date +%s) ))
[ "$ahead" -ge 32390 ] && [ "$ahead" -le 32410 ] || fail "faketime -f +9h moves the clock by $ahead s"

# A browser that runs without faketime: a script that starts it with the
# real clock.
real_clock() { # NAME WRAPPER
    browser=$(command -v "$1") || fail "$1 is not installed"
    printf '#!/bin/sh\nexec env -u LD_PRELOAD -u FAKETIME %s "$@"\n' "$browser" >"$2"
    chmod +x "$2"
}
real_clock firefox-esr "$work/firefox-real-clock"
real_clock chromium "$work/chromium-real-clock"

started=$(date +%s)
# setsid: a process group of its own, which the clean-up ends whole.
(cd "$first" && umask 022 && exec env -u LANG -u LANGUAGE LC_ALL=C TZ=UTC \
    setsid tools/release) >"$work/first.log" 2>&1 &
pids="$pids $!"
(cd "$second" && umask 002 && exec env -u LC_ALL LANG=C.UTF-8 LANGUAGE=hu \
    TZ=Pacific/Kiritimati SOURCE_DATE_EPOCH=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 \
    FIREFOX="$work/firefox-real-clock" CHROMIUM="$work/chromium-real-clock" \
    setsid faketime -f +9h tools/release) >"$work/second.log" 2>&1 &
pids="$pids $!"
status=0
for pid in $pids; do
    wait "$pid" || status=1
done
pids=""
ended=$(date +%s)
if [ "$status" -ne 0 ]; then
    for log in first second; do
        echo "== the $log release:" >&2
        tail -n 40 "$work/$log.log" | sed 's/^/  /' >&2
    done
    fail "a release failed"
fi

a=$first/dist
b=$second/dist
# Each release holds the four files, and its SHA256SUMS one line for each
# that checks.
full=$(sed -n '/^project(/,/)/s/^ *VERSION \([0-9][0-9.]*\).*/\1/p' "$first/CMakeLists.txt")
major=${full%%.*}
minor=$(echo "$full" | cut -d. -f2)
if [ "$minor" -lt 10 ]; then shown=$major.0$minor; else shown=$major.$minor; fi
for dist in "$a" "$b"; do
    sh "$first/tests/release/check_sums.sh" "$dist" "szegmens_${shown}_$(dpkg --print-architecture).deb" \
        "szegmens-$shown-win64.zip" "szegmens-$shown-web.zip" "szegmens-$shown.tar.gz" ||
        fail "$dist and its SHA256SUMS do not agree"
done

# A release leaves its unpacked source archive as the tests need it: there,
# the test command's presets (tools/test) configure anew with their tests.
unpacked=$first/build/release/unpacked/szegmens-$shown
[ -x "$unpacked/tools/release" ] || fail "the release left no unpacked source archive in $unpacked"
presets=$(sed -n 's/^for preset in \(.*\); do$/\1/p' "$unpacked/tools/test")
[ -n "$presets" ] || fail "no presets found in $unpacked/tools/test"
for preset in $presets; do
    (cd "$unpacked" && exec setsid cmake --preset "$preset") >"$work/configure-$preset.log" 2>&1 &
    pids="$pids $!"
done
status=0
for pid in $pids; do
    wait "$pid" || status=1
done
pids=""
for preset in $presets; do
    found=$(cd "$unpacked" && ctest --preset "$preset" -N 2>&1 | sed -n 's/^Total Tests: //p')
    if [ "${found:-0}" -eq 0 ]; then
        tail -n 20 "$work/configure-$preset.log" | sed 's/^/  /' >&2
        echo "reproducible: after a release, the $preset preset configures with no tests" >&2
        status=1
    else
        echo "reproducible: after the release, the $preset preset has $found tests"
    fi
done
[ "$status" -eq 0 ] || fail "a release leaves its source tree unfit for the tests"

listed_a=$(cd "$a" && ls)
listed_b=$(cd "$b" && ls)
[ "$listed_a" = "$listed_b" ] || fail "the releases hold different files:
$listed_a
and
$listed_b"
if cmp -s "$a/SHA256SUMS" "$b/SHA256SUMS"; then
    echo "reproducible: two releases of $commit, made at once in $((ended - started)) s, are identical:"
    sed 's/^/  /' "$a/SHA256SUMS"
    exit 0
fi
for file in $listed_a; do
    cmp -s "$a/$file" "$b/$file" && continue
    echo "reproducible: $file differs between the two releases; diffoscope:" >&2
    diffoscope --no-progress --text - "$a/$file" "$b/$file" 2>&1 | head -n 200 | sed 's/^/  /' >&2 || true
done
fail "the two releases differ"
