"""The window's texts, for the tests: from the texts.json that the build
writes from window/texts.h (window/texts.cmake) and the environment
variable SZEGMENS_TEXTS names. `window_text(NAME)` for Python; run as
    texts.py NAME        (kTitle, kLabelText, ...)
it prints one, in UTF-8, with no newline, for the shell scripts. Fails,
saying why, when either is missing.

So every test takes the window's texts from window/texts.h alone, and a
change of a text there needs no change in any test: the C++ tests include
the header, the shell scripts (e2e/window.sh, the resource and package
checks, tools/screenshot) read it through this, the accessibility tests
through a11y/a11ysession.py, and the page's tests through
web/lib/tables.mjs.
"""

import json
import os
import sys


def window_text(name):
    """One of the window's texts (kTitle, kLabelText, ...)."""
    path = os.environ.get("SZEGMENS_TEXTS")
    if not path:
        raise SystemExit("texts.py: SZEGMENS_TEXTS is not set: it names the texts.json "
                         "the build writes (build/PRESET/window/texts.json)")
    with open(path, encoding="utf-8") as f:
        texts = json.load(f)
    if not isinstance(texts.get(name), str):
        raise SystemExit("texts.py: no text %s in %s" % (name, path))
    return texts[name]


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: texts.py NAME")
    sys.stdout.buffer.write(window_text(sys.argv[1]).encode("utf-8"))
