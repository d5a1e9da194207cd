"""Checks the README of an unpacked zip where it lands, as its user reads it:
    check_readme.py FOLDER (--crlf | --lf) [--mentions NAME]... [--release NAME]...
FOLDER/README.txt must be plain text in UTF-8: with --crlf, as Notepad
shows it, every line ended by CR LF and a byte order mark first; with --lf,
every line ended by LF alone and no mark. It must hold no link (no
Markdown, no URL), and every file it names (a name with a known extension,
LICENSE, SHA256SUMS, or a path) must be a file in FOLDER or one of the
release's files beside the zip (--release). It must name each --mentions.
Prints what is wrong, each on a line, and exits 1; or says it passed.
"""

import argparse
import os
import re
import sys

# What reads as a file's name: a word with one of these extensions, an
# upper-case name a release or a source tree holds, or any path.
FILE_NAME = re.compile(
    r"(?<![\w/\\.-])("
    r"[\w.-]+\.(?:txt|md|html?|js|mjs|css|wasm|exe|dll|zip|gz|tar|deb|png|svg|ico|json|sh|py)"
    r"|LICENSE(?:\.\w+)?|COPYING|SHA256SUMS|CHANGELOG|README"
    r")(?![\w-])")
PATH = re.compile(r"(?<![\w])(?:[A-Za-z]:\\|\.{0,2}/)?(?:[\w.-]+[/\\])+[\w.-]+")
LINK = re.compile(r"\]\(|\[[^\]]*\]:|://|<https?:|www\.")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    ends = parser.add_mutually_exclusive_group(required=True)
    ends.add_argument("--crlf", action="store_true")
    ends.add_argument("--lf", action="store_true")
    parser.add_argument("--mentions", action="append", default=[])
    parser.add_argument("--release", action="append", default=[])
    args = parser.parse_args()

    problems = []
    path = os.path.join(args.folder, "README.txt")
    with open(path, "rb") as f:
        data = f.read()
    bom = b"\xef\xbb\xbf"
    if args.crlf and not data.startswith(bom):
        problems.append("no UTF-8 byte order mark first: Notepad and PowerShell may read it "
                        "in the ANSI code page")
    if args.lf and data.startswith(bom):
        problems.append("a byte order mark first")
    if data.startswith(bom):
        data = data[len(bom):]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append("not UTF-8: %s" % error)
        text = data.decode("utf-8", "replace")
    if not text.endswith("\n"):
        problems.append("no line end after its last line")
    if args.crlf:
        bare = len(re.findall(r"(?<!\r)\n", text))
        if bare:
            problems.append("%d lines ended by LF alone, not CR LF" % bare)
    elif "\r" in text:
        problems.append("a CR in it: its lines must end with LF alone")
    if re.search(r"\r(?!\n)", text):
        problems.append("a CR that ends no line")
    lines = re.split(r"\r\n|\n|\r", text)

    present = set(os.listdir(args.folder))
    known = present | set(args.release)
    for number, line in enumerate(lines, 1):
        if LINK.search(line):
            problems.append("line %d is a link: %s" % (number, line))
        for match in PATH.finditer(line):
            problems.append("line %d names a path, which the zip does not hold: %s"
                            % (number, match.group(0)))
        for match in FILE_NAME.finditer(line):
            if match.group(1) not in known:
                problems.append("line %d names %s, which is neither in the zip nor in the "
                                "release beside it" % (number, match.group(1)))
    for name in args.mentions:
        if not re.search(r"(?<![\w.-])%s(?![\w-])" % re.escape(name), text):
            problems.append("it does not name %s" % name)

    for problem in problems:
        print("check_readme: %s: %s" % (path, problem), file=sys.stderr)
    if problems:
        sys.exit(1)
    print("check_readme: %s passed (%d lines)" % (path, len(lines) - 1))


main()
