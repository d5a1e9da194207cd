"""Prints one of the window's texts, for the tests' shell scripts:
    texts.py NAME        (kTitle, kLabelText, ...)
in UTF-8, with no newline, from the texts.json that the build writes from
window/texts.h (window/texts.cmake) and the environment variable
SZEGMENS_TEXTS names. Fails, saying why, when either is missing.
"""

import json
import os
import sys


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: texts.py NAME")
    name = sys.argv[1]
    path = os.environ.get("SZEGMENS_TEXTS")
    if not path:
        raise SystemExit("texts.py: SZEGMENS_TEXTS is not set: it names the texts.json "
                         "the build writes (build/PRESET/window/texts.json)")
    with open(path, encoding="utf-8") as f:
        texts = json.load(f)
    if name not in texts:
        raise SystemExit("texts.py: no %s in %s" % (name, path))
    sys.stdout.buffer.write(str(texts[name]).encode("utf-8"))


main()
