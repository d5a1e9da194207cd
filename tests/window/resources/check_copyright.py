"""Reads the package's copyright file with python3-debian's parser of
Debian's machine-readable copyright format (the one Debian's own tools
use), strictly: a line it cannot parse fails, as it fails dpkg. The file
must name LICENSE's holder for all files under the MIT licence, and its
stand-alone MIT licence paragraph must hold the terms of LICENSE, line for
line: what follows LICENSE's copyright line.

    python3 check_copyright.py COPYRIGHT LICENSE
"""

import sys

from debian import copyright as debian_copyright


def fail(message):
    sys.exit("check_copyright: " + message)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_copyright.py COPYRIGHT LICENSE")
    with open(sys.argv[2], encoding="utf-8") as f:
        license_lines = f.read().splitlines()
    holders = [line[len("Copyright (c) "):] for line in license_lines
               if line.startswith("Copyright (c) ")]
    if len(holders) != 1:
        fail("LICENSE has %d copyright lines, not 1" % len(holders))
    terms = license_lines[license_lines.index("Copyright (c) " + holders[0]) + 1:]
    while terms and not terms[0].strip():
        terms.pop(0)
    while terms and not terms[-1].strip():
        terms.pop()

    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            parsed = debian_copyright.Copyright(f, strict=True)
    except (debian_copyright.Error, ValueError) as error:
        fail("the copyright file does not parse: %s" % error)

    files = list(parsed.all_files_paragraphs())
    if [p.files for p in files] != [("*",)]:
        fail("the files paragraphs are for %r, not for all files" % [p.files for p in files])
    if files[0].copyright != holders[0]:
        fail("the copyright is %r, not LICENSE's %r" % (files[0].copyright, holders[0]))
    if files[0].license.synopsis != "MIT":
        fail("the files are under %r, not MIT" % files[0].license.synopsis)
    licenses = [p.license for p in parsed.all_license_paragraphs()]
    if [lic.synopsis for lic in licenses] != ["MIT"]:
        fail("the licence paragraphs are %r, not one for MIT" % [lic.synopsis for lic in licenses])
    text = licenses[0].text.splitlines()
    if text != terms:
        for number, (got, want) in enumerate(zip(text + [None] * len(terms),
                                                 terms + [None] * len(text)), 1):
            if got != want:
                fail("the licence text's line %d is %r, in LICENSE %r" % (number, got, want))
    print("check_copyright: passed")


main()
