#!/usr/bin/env python3
"""Every relative link and #anchor in the README and the Markdown pages
of docs/ (its decision records too) and bench/ leads somewhere; every
such page can be reached by links from the README, so that none is left
out of its index; and the README stays short enough to read in five
minutes.

Usage: check_links.py TOP [MAX_README_LINES]

Anchors are the ones GitHub gives a heading: its text lowercased,
punctuation dropped, spaces made hyphens, "-1", "-2" … after a repeat.
Links inside code (fenced blocks and `spans`) are not links."""

import pathlib
import re
import sys
import urllib.parse

LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^()\s<>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^ {0,3}(```|~~~)")
# A code span, which may run on over line ends but not over a blank line.
CODE = re.compile(r"(`+)(?:[^`\n]|`(?!\1)|\n(?![ \t]*\n))*?\1(?!`)")


def outside_fences(text):
    """The text with every line of fenced code made empty, so that line
    numbers stay."""
    lines, fenced = [], None
    for line in text.splitlines():
        fence = FENCE.match(line)
        if fence and fenced is None:
            fenced = fence.group(1)
        elif fence and fence.group(1) == fenced:
            fenced = None
        elif fenced is None:
            lines.append(line)
            continue
        lines.append("")
    return "\n".join(lines)


def prose(text):
    """The text outside code: fenced blocks and code spans blanked, their
    line ends kept."""
    return CODE.sub(lambda span: re.sub(r"[^\n]", " ", span.group(0)), outside_fences(text))


def slug(heading):
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link's text
    text = re.sub(r"<[^>]*>", "", text)  # inline HTML
    text = text.replace("`", "").lower()
    text = "".join(c for c in text if c.isalnum() or c in "-_ ")
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    for line in outside_fences(path.read_text(encoding="utf-8")).splitlines():
        heading = HEADING.match(line)
        if not heading:
            continue
        base = slug(heading.group(2))
        name, repeat = base, 0
        while name in found:
            repeat += 1
            name = f"{base}-{repeat}"
        found.add(name)
    return found


def main():
    top = pathlib.Path(sys.argv[1]).resolve()
    max_readme = int(sys.argv[2]) if len(sys.argv) > 2 else 250
    readme = top / "README.md"
    docs = [readme] + sorted(page for folder in ("docs", "bench")
                             for page in (top / folder).rglob("*.md"))
    faults = []
    linked = {doc: set() for doc in docs}

    readme_lines = len((top / "README.md").read_text(encoding="utf-8").splitlines())
    if readme_lines > max_readme:
        faults.append(f"README.md: {readme_lines} lines, more than {max_readme}")

    links = 0
    for doc in docs:
        name = doc.relative_to(top)
        text = prose(doc.read_text(encoding="utf-8"))
        for match in LINK.finditer(text):
            number = text.count("\n", 0, match.start()) + 1
            target = match.group(1)
            parsed = urllib.parse.urlsplit(target)
            if parsed.scheme or parsed.netloc:
                continue  # not a file of the repository
            links += 1
            where = f"{name}:{number}: {target}"
            path = urllib.parse.unquote(parsed.path)
            file = (doc.parent / path).resolve() if path else doc
            if not file.is_relative_to(top):
                faults.append(f"{where}: leads out of the repository")
                continue
            if not file.exists():
                faults.append(f"{where}: no file {file.relative_to(top)}")
                continue
            if file in linked:
                linked[doc].add(file)
            if parsed.fragment:
                if file.suffix != ".md":
                    faults.append(f"{where}: an anchor into a file that is not Markdown")
                elif urllib.parse.unquote(parsed.fragment) not in anchors(file):
                    faults.append(f"{where}: no heading #{parsed.fragment} in {file.relative_to(top)}")

    reached, todo = {readme}, [readme]
    while todo:
        for page in linked[todo.pop()] - reached:
            reached.add(page)
            todo.append(page)
    for doc in docs:
        if doc not in reached:
            faults.append(f"{doc.relative_to(top)}: no link from the README leads to it")

    for fault in faults:
        print(fault)
    print(f"{links} relative links in {len(docs)} files; README.md {readme_lines} lines")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
