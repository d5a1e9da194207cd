#!/bin/sh
# The Windows program as linked: a GUI program (subsystem 2) that imports
# only Windows' own DLLs, none of the compiler's (libstdc++, libgcc,
# winpthread are linked in), with the usual protections on, and carrying
# the icon group of ICON.ico, exactly its three images, a version block
# and the application manifest MANIFEST, byte for byte.
#   check_exe.sh PROGRAM.exe ICON.ico MANIFEST
set -eu
exe=$1
ico=$2
manifest=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fault() {
    echo "check_exe: $*" >&2
    status=1
}

TZ=UTC x86_64-w64-mingw32-objdump -p "$exe" >"$work/headers"
subsystem=$(sed -n 's/^Subsystem[[:space:]]*\([0-9a-f]*\).*/\1/p' "$work/headers")
[ "$subsystem" = 00000002 ] || fault "subsystem is '$subsystem', not 2 (Windows GUI)"

# No time in it, so that the same source links to the same bytes: none in
# the header (ld --no-insert-timestamp), none in the resource directory.
stamp=$(sed -n 's/^Time\/Date[[:space:]]*//p' "$work/headers")
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fault "the header's time stamp is '$stamp', not 0"
stamps=$(grep -o 'Time: [0-9a-f]*' "$work/headers" | sort -u)
[ "$stamps" = "Time: 00000000" ] || fault "the resource directory's time stamps are $stamps, not 0"

# Address space layout randomisation (0x40 with 64-bit 0x20) and no
# execution of data (0x100).
characteristics=$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-f]*\).*/\1/p' "$work/headers")
for bit in 20:HIGH_ENTROPY_VA 40:DYNAMIC_BASE 100:NX_COMPAT; do
    [ $((0x$characteristics & 0x${bit%%:*})) -ne 0 ] ||
        fault "DllCharacteristics $characteristics lacks ${bit#*:}"
done

# Windows' own DLLs, which every Windows 10 and 11 has.
system_dlls=" advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt ole32 oleacc \
oleaut32 shcore shell32 shlwapi user32 uxtheme version "
sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers" | tr 'A-Z' 'a-z' >"$work/dlls"
grep -qx kernel32.dll "$work/dlls" || fault "no import of kernel32.dll: the import table was not read"
while read -r dll; do
    case "$system_dlls" in
    *" ${dll%.dll} "*) ;;
    *) fault "imports $dll, which is not a Windows system DLL" ;;
    esac
done <"$work/dlls"

# The resources: type 3 an icon image, 14 an icon group, 16 a version
# block, 24 a manifest.
wrestool -l "$exe" >"$work/resources"
count() { grep -c -- "--type=$1 " "$work/resources" || true; }
[ "$(count 14)" -eq 1 ] || fault "$(count 14) icon groups, not 1"
[ "$(count 3)" -eq 3 ] || fault "$(count 3) icon images, not 3"
[ "$(count 16)" -eq 1 ] || fault "$(count 16) version blocks, not 1"
grep -q -- '^--type=24 --name=1 --language=0 ' "$work/resources" ||
    fault "no manifest with ID 1 in the neutral language"

# The group, as wrestool rebuilds it into an icon file, lists what the
# build's icon lists; each image is that icon's image, byte for byte.
wrestool -x --type=14 -o "$work/group.ico" "$exe"
icotool -l "$work/group.ico" >"$work/group.list"
icotool -l "$ico" >"$work/ico.list"
cmp -s "$work/group.list" "$work/ico.list" ||
    fault "the icon group lists $(cat "$work/group.list"), the icon $(cat "$work/ico.list")"
u32() { od -An -tu4 --endian=little -j "$2" -N4 "$1" | tr -d ' '; } # FILE OFFSET
for index in 1 2 3; do
    entry=$((6 + 16 * (index - 1)))
    size=$(u32 "$ico" $((entry + 8)))
    offset=$(u32 "$ico" $((entry + 12)))
    tail -c +$((offset + 1)) "$ico" | head -c "$size" >"$work/ico.$index"
    wrestool -x --raw --type=3 --name="$index" -o "$work/exe.$index" "$exe"
    cmp -s "$work/ico.$index" "$work/exe.$index" ||
        fault "icon image $index is not the icon's image $index"
done

wrestool -x --raw --type=24 --name=1 -o "$work/manifest" "$exe"
cmp -s "$work/manifest" "$manifest" || fault "the manifest is not $manifest"

[ "$status" -eq 0 ] && echo "check_exe: passed"
exit "$status"
