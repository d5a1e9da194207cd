#!/usr/bin/env python3
"""The manual page and the README give the same exit statuses, each with
the same causes in the same words:
    check_exit_statuses.py README.md szegmens.1 GROFF
The README's are the rows of the table under "## Exit statuses"; the
manual page's the tagged paragraphs of its EXIT STATUS section, as groff
sets the page in plain text. A status's causes are the parts of its text
between "; or "; each is compared with its markup left out (the README's
code spans, the page's fonts), its white space as single spaces, its first
letter in either case and no full stop at the end. Prints each status or
cause that one has and the other lacks, and exits 1; or says it passed.
"""

import re
import subprocess
import sys

STATUS_ROW = re.compile(r"^\|\s*(\d+)\s*\|(.*)\|\s*$")
# A tagged paragraph as groff sets it: the status, indented as a tag is,
# then its text further in.
PAGE_STATUS = re.compile(r"^ {1,8}(\d+) {2,}(\S.*)$")


def cause_key(text):
    """A cause as the two are compared."""
    text = re.sub(r"\s+", " ", text).strip().rstrip(".")
    # The Unicode hyphen and minus that groff may set for "-" and "\-".
    text = text.replace("\u2010", "-").replace("\u2212", "-")
    return text[:1].lower() + text[1:]


def causes(text):
    return [cause_key(cause) for cause in re.split(r";\s+or\s+", text)]


def readme_statuses(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index("## Exit statuses")
    except ValueError:
        raise SystemExit("check_exit_statuses: %s has no \"## Exit statuses\" section" % path)
    statuses = {}
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        row = STATUS_ROW.match(line)
        if row:
            statuses[int(row.group(1))] = causes(row.group(2).replace("`", ""))
    return statuses


def page_statuses(path, groff):
    # One line to a paragraph, however long: nothing is broken or
    # hyphenated. No bold or underlining, as `man` writes to a pipe.
    text = subprocess.run([groff, "-man", "-Tutf8", "-rLL=10000n", "-P-cbou", path],
                          check=True, capture_output=True,
                          env={"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}).stdout
    lines = text.decode("utf-8").splitlines()
    try:
        start = lines.index("EXIT STATUS")
    except ValueError:
        raise SystemExit("check_exit_statuses: %s has no EXIT STATUS section" % path)
    texts = {}
    status = None
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break  # the next section's heading
        paragraph = PAGE_STATUS.match(line)
        if paragraph:
            status = int(paragraph.group(1))
            texts[status] = paragraph.group(2)
        elif line.strip() and status is not None:
            texts[status] += " " + line  # a paragraph of the same status
    return {status: causes(text) for status, text in texts.items()}


def differences(has, its, lacks, other):
    """What `its` (of `has`) gives that `other` (of `lacks`) does not."""
    problems = []
    for status in sorted(its):
        if status not in other:
            problems.append("%s gives status %d, %s does not" % (has, status, lacks))
            continue
        for cause in its[status]:
            if cause not in other[status]:
                problems.append("%s gives status %d for \"%s\", %s does not"
                                % (has, status, cause, lacks))
    return problems


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: check_exit_statuses.py README.md szegmens.1 GROFF")
    readme_path, page_path, groff = sys.argv[1:]
    readme = readme_statuses(readme_path)
    page = page_statuses(page_path, groff)
    problems = []
    if not readme:
        problems.append("the README gives no exit status")
    if not page:
        problems.append("the manual page gives no exit status")
    problems += differences("the README", readme, "the manual page", page)
    problems += differences("the manual page", page, "the README", readme)
    for status in sorted(set(readme) & set(page)):
        if sorted(readme[status]) == sorted(page[status]) and readme[status] != page[status]:
            problems.append("the two give the causes of status %d in another order" % status)

    for problem in problems:
        print("check_exit_statuses: %s" % problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("check_exit_statuses: %s and %s agree: %s"
          % (readme_path, page_path,
             ", ".join("%d (%d %s)" % (status, len(found),
                                       "cause" if len(found) == 1 else "causes")
                       for status, found in sorted(readme.items()))))


main()
