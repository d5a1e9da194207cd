#!/bin/sh
# No program searches the current folder, or a folder named relative to
# it, for its libraries: every entry of each program's RUNPATH (and of an
# old-style RPATH) is an absolute path or starts at the program's own
# folder ($ORIGIN). ld.so reads an empty entry, such as those of CMake's
# placeholder "::::", as the current folder, so a library planted in the
# folder the program is started from would be loaded. The test `runpath`
# runs it on every program and library the build links (the program, its
# tests, its benchmarks; gathered from every folder's targets), and the
# install and package tests on the installed program. The program links
# only the system's libraries and needs none: Qt's set-up asks for $ORIGIN
# once installed, and CMake padded the build tree's program for it, so
# window/CMakeLists.txt empties CMAKE_INSTALL_RPATH.
#   check_runpath.sh PROGRAM...
set -eu
[ "$#" -gt 0 ] || { echo "check_runpath: no program given" >&2; exit 2; }
status=0
for program in "$@"; do
    if ! dynamic=$(readelf -dW "$program" 2>&1) || ! echo "$dynamic" | grep -q '(NEEDED)'; then
        echo "check_runpath: $program: not a dynamically linked program: $dynamic" >&2
        status=1
        continue
    fi
    # Lines such as " 0x...1d (RUNPATH)  Library runpath: [a:b]"; each
    # entry, the empty ones of a leading, trailing or doubled colon too.
    bad=$(echo "$dynamic" | awk '
        /\((RUNPATH|RPATH)\)/ {
            list = $0
            sub(/^[^[]*\[/, "", list)
            sub(/\][^]]*$/, "", list)
            n = split(list, entry, ":")
            for (i = 1; i <= n; ++i) {
                if (entry[i] !~ /^(\/|\$ORIGIN(\/|$)|\$\{ORIGIN\}(\/|$))/ && !seen[entry[i]]++) {
                    printf "%s\"%s\"", (found++ ? ", " : ""), entry[i]
                }
            }
            if (found) printf " in [%s]", list
        }')
    if [ -n "$bad" ]; then
        echo "check_runpath: $program searches the current folder or one relative to it: $bad" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "check_runpath: $# program(s), none searches the current folder"
exit "$status"
