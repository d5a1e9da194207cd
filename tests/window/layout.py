"""The layout table of the window (window/layout.h) in pixels at 96 DPI,
for the shell scripts, read straight from the header as the page's tests
read it (tests/window/web/lib/tables.mjs). Run as
    layout.py centres           each element's centre, a ... g, then the
                                point: "X Y", one a line
    layout.py box NAME [INDEX]  a box of the table (kClient, kText1,
                                kButtons 6, ...): "LEFT TOP WIDTH HEIGHT"
    layout.py middle NAME [INDEX]  that box's middle pixel: "X Y"
Fails, saying why, when the header does not read as the table.
"""

import os
import re
import sys

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "window",
                      "layout.h")


def _source():
    with open(HEADER, encoding="utf-8") as f:
        return f.read()


def _constant(source, name):
    found = re.search(r"inline constexpr [^=;]*?\b%s\b\s*=?\s*([^;]*);" % name, source)
    if not found:
        raise SystemExit("layout.py: no %s in %s" % (name, HEADER))
    return found.group(1)


def _groups(source, name):
    """Every {n, n, n, n} of a constant, as lists of numbers."""
    return [[int(n) for n in m] for m in re.findall(
        r"\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\}",
        _constant(source, name))]


def _pixels(source, numbers):
    per_pixel = int(_constant(source, "kTwipsPerPixel"))
    return [n // per_pixel for n in numbers]


def box(name, index=0):
    """A box of the table in pixels: [left, top, width, height]."""
    source = _source()
    boxes = _groups(source, name)
    if index >= len(boxes):
        raise SystemExit("layout.py: %s has no box %d" % (name, index))
    return _pixels(source, boxes[index])


def middle(name, index=0):
    left, top, width, height = box(name, index)
    return [left + width // 2, top + height // 2]


def centres():
    """Each element's centre, as layout::elementCentre gives it: the middle
    of each line, a ... g, then the middle of the point's box."""
    source = _source()
    lines = [_pixels(source, line) for line in _groups(source, "kLines")]
    if len(lines) != 7:
        raise SystemExit("layout.py: kLines in %s did not read as seven lines" % HEADER)
    points = [[(x1 + x2) // 2, (y1 + y2) // 2] for x1, y1, x2, y2 in lines]
    left, top, width, height = box("kShape1")
    points.append([left + (width - 1) // 2, top + (height - 1) // 2])
    return points


if __name__ == "__main__":
    args = sys.argv[1:]
    if args == ["centres"]:
        for point in centres():
            print(*point)
    elif len(args) in (2, 3) and args[0] in ("box", "middle"):
        where = box if args[0] == "box" else middle
        print(*where(args[1], int(args[2]) if len(args) == 3 else 0))
    else:
        raise SystemExit("usage: layout.py centres | box NAME [INDEX] | middle NAME [INDEX]")
