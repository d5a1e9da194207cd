#!/bin/sh
# Installs the program as a user would get it and checks what lands where.
#   check_install.sh install BUILD_DIR APP_ID VERSION SHOWN_VERSION
#       `cmake --install` into a temporary DESTDIR
#   check_install.sh deb BUILD_DIR APP_ID VERSION SHOWN_VERSION
#       `cpack -G DEB`, then the package's fields, lintian's verdict on it,
#       and its files, unpacked; with DEB set, the package DEB names, made
#       already (BUILD_DIR is not read then)
# VERSION is the four-part version (1.0.0.0), SHOWN_VERSION the text the
# program shows (1.00), which is also the package's version.
# Either way the tree must hold exactly the program, its desktop entry, its
# hicolor icons, its AppStream metainfo, its manual page, its copyright file
# with the terms of LICENSE, and its changelog, and these must name each
# other; the installed program may have no empty or relative RUNPATH entry
# (check_runpath.sh). The package must pass `lintian --pedantic`, failing
# on any error, warning or info tag (the unhardened Debug and asan builds
# let its two hardening tags through), the latest entry of its changelog
# must be its version, and its copyright file is read strictly
# (check_copyright.py).
# CMAKE, CPACK and PYTHON3, if set, are the cmake, cpack and python3 (with
# python3-debian) to run; LICENSE is the licence file; SZEGMENS_TEXTS the
# build's texts.json; LINTIAN_SUPPRESS, if set, the lintian tags let
# through; QT_XCB_PLUGIN, if set, Qt's X11 platform plugin, which the
# package's dependencies must bring.
set -eu
mode=$1
build=$2
id=$3
version=$4
shown=$5
# The window's title, from the build's texts.json (SZEGMENS_TEXTS).
title=$(python3 "$(dirname "$0")/../texts.py" kTitle)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

fail() {
    echo "check_install ($mode): $*" >&2
    [ -s "$work/log" ] && sed 's/^/  /' "$work/log" >&2
    exit 1
}

case $mode in
install)
    DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr >"$work/log" 2>&1 ||
        fail "cmake --install failed"
    ;;
deb)
    if [ -n "${DEB:-}" ]; then
        deb=$DEB
        [ -f "$deb" ] || fail "no package $deb"
    else
        "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/log" 2>&1 ||
            fail "cpack failed"
        set -- "$work"/package/*.deb
        [ "$#" -eq 1 ] && [ -f "$1" ] || fail "not exactly one .deb: $*"
        deb=$1
    fi
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = szegmens ] || fail "Package is $(field Package)"
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
        fail "Architecture is $(field Architecture)"
    [ "$(field Section)" = electronics ] || fail "Section is $(field Section)"
    [ -n "$(field Maintainer)" ] || fail "no Maintainer"
    [ "$(field Version)" = "$shown" ] || fail "Version is $(field Version)"
    [ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is $(field Recommends)"
    # What dpkg-shlibdeps found, with versions, and the platform plugin.
    depends=$(field Depends)
    depends_on() { # PACKAGE [VERSIONED]: one of the comma-separated entries
        echo "$depends" | tr ',' '\n' | sed 's/^ *//' |
            awk -v p="$1" -v v="${2:-}" '$0 == p || (v && index($0, p " (>= ") == 1) { f = 1 }
                                          END { exit !f }'
    }
    # Debian 13's 64-bit time_t transition renamed some (libqt6core6t64).
    for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
        depends_on "$package" versioned || depends_on "${package}t64" versioned ||
            fail "Depends lacks a versioned $package: $depends"
    done
    depends_on qt6-qpa-plugins || fail "Depends lacks qt6-qpa-plugins: $depends"
    # Qt's X11 platform plugin, which Qt loads to open the window, and every
    # library it links, each come from a package that installing this one
    # brings in without recommendations (apt-get --no-install-recommends, as
    # a minimal system installs), on the Debian it was built on.
    if [ -n "${QT_XCB_PLUGIN:-}" ]; then
        [ -f "$QT_XCB_PLUGIN" ] || fail "no Qt X11 plugin $QT_XCB_PLUGIN"
        brought=$(echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' |
            xargs apt-cache depends --recurse --important --no-pre-depends 2>/dev/null |
            sed -n 's/^<\{0,1\}\([^ <>]*\)>\{0,1\}$/\1/p' | sort -u)
        [ -n "$brought" ] || fail "apt-cache finds nothing that the Depends bring in"
        owner() { # a file's package, its path as dpkg registered it with or without /usr
            for path in "$1" "$(readlink -f "$1")"; do
                for name in "$path" "${path#/usr}" "/usr$path"; do
                    dpkg -S "$name" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
                done
            done
            return 1
        }
        for library in "$QT_XCB_PLUGIN" $(ldd "$QT_XCB_PLUGIN" | awk '$2 == "=>" { print $3 }'); do
            package=$(owner "$library") || fail "no package holds $library, which Qt's X11 plugin needs"
            echo "$brought" | grep -qx "$package" ||
                fail "installing the package brings no $package, whose $library Qt's X11 plugin needs: $depends"
        done
    fi
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
    # Debian's own judgement, its pedantic tags shown too: any error, warning
    # or info tag fails.
    lintian_status=0
    lintian --pedantic --display-info --fail-on error,warning,info \
        ${LINTIAN_SUPPRESS:+--suppress-tags "$LINTIAN_SUPPRESS"} "$deb" >"$work/lintian" 2>&1 ||
        lintian_status=$?
    grep -v '^running with root privileges' "$work/lintian" >"$work/log" || true
    case $lintian_status in
    0) [ -s "$work/log" ] && sed 's/^/  lintian: /' "$work/log" >&2 ;;
    2) fail "lintian finds fault with the package" ;;
    *) fail "lintian did not run (status $lintian_status)" ;;
    esac
    : >"$work/log"
    # The changelog's latest entry is this version.
    changelog=$(zcat "$root/usr/share/doc/szegmens/changelog.gz" |
        dpkg-parsechangelog -l - -S Version) || fail "the changelog does not parse"
    [ "$changelog" = "$shown" ] || fail "the changelog's latest version is $changelog"
    ;;
*)
    echo "usage: check_install.sh install|deb BUILD_DIR APP_ID VERSION SHOWN_VERSION" >&2
    exit 2
    ;;
esac

# Exactly these files, nothing else: no static library, header or test.
expected="usr/bin/szegmens
usr/share/applications/$id.desktop
usr/share/doc/szegmens/changelog.gz
usr/share/doc/szegmens/copyright
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/szegmens.1.gz
usr/share/metainfo/$id.metainfo.xml"
found=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "installed
$found
not
$expected"

[ -x "$root/usr/bin/szegmens" ] || fail "the program is not executable"
file -b "$root/usr/bin/szegmens" | grep -q '^ELF .*pie executable' ||
    fail "the program is $(file -b "$root/usr/bin/szegmens")"
sh "$(dirname "$0")/check_runpath.sh" "$root/usr/bin/szegmens" >"$work/log" 2>&1 ||
    fail "the installed program searches the current folder for libraries"
for size in 16 32 48; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is $(file -b "$png")"
done
file -b "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" | grep -q '^SVG' ||
    fail "the scalable icon is not an SVG"

# The desktop entry starts the installed program and shows the installed
# icon under the window's title.
desktop=$root/usr/share/applications/$id.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
desktop-file-validate "$desktop" >"$work/log" 2>&1 && [ ! -s "$work/log" ] ||
    fail "desktop-file-validate finds fault with the installed entry"
[ -x "$root/usr/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not the installed program"
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), the icons are named $id"
[ "$(key Name)" = "$title" ] || fail "Name=$(key Name)"

# The metainfo describes that entry, under the same id and title, and the
# release the program shows.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
has() { grep -qF -- "$1" "$metainfo" || fail "the metainfo lacks $1"; }
has "<id>$id</id>"
has "<launchable type=\"desktop-id\">$id.desktop</launchable>"
has "<name>$title</name>"
has "<binary>$(key Exec)</binary>"
has "<release version=\"$shown\""
has "<project_license>MIT</project_license>"

# The copyright file, read as Debian's own tools read it, carries LICENSE's
# holder and terms.
"${PYTHON3:-python3}" -B "$(dirname "$0")/check_copyright.py" \
    "$root/usr/share/doc/szegmens/copyright" "${LICENSE:?}" >"$work/log" 2>&1 ||
    fail "the copyright file is not that of LICENSE"

echo "check_install ($mode): passed"
