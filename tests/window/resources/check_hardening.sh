#!/bin/sh
# The release program is hardened: a position-independent executable, its
# relocations resolved at start and then read-only (full RELRO), a stack
# that is not executable, and code built with the stack protector and
# _FORTIFY_SOURCE.
#   check_hardening.sh PROGRAM
set -eu
program=$1
status=0
fault() {
    echo "check_hardening: $*" >&2
    status=1
}

readelf -hW "$program" | grep -Eq '^ *Type: +DYN ' ||
    fault "not a position-independent executable (ELF type is not DYN)"
readelf -dW "$program" | grep -Eq '\(FLAGS_1\) +Flags: .*\bPIE\b' ||
    fault "no PIE flag in the dynamic section"
readelf -dW "$program" | grep -Eq '\(FLAGS\) +.*\bBIND_NOW\b|\(FLAGS_1\) +Flags: .*\bNOW\b' ||
    fault "no BIND_NOW: relocations are resolved lazily"
readelf -lW "$program" | grep -Eq '^ *GNU_RELRO ' ||
    fault "no GNU_RELRO segment"
stack=$(readelf -lW "$program" | awk '$1 == "GNU_STACK" { print $7 }')
[ "$stack" = RW ] || fault "GNU_STACK is '$stack', not RW"
# The program's own code calls the checked stack and buffer functions.
symbols=$(readelf --dyn-syms -W "$program")
echo "$symbols" | grep -q ' __stack_chk_fail@' || fault "no stack protector"
echo "$symbols" | grep -Eq ' __[a-z_]+_chk@' || fault "no _FORTIFY_SOURCE checked functions"
[ "$status" -eq 0 ] && echo "check_hardening: passed"
exit "$status"
