#!/usr/bin/python3
"""Presses buttons of the running program through AT-SPI, as assistive
technology does, and prints the text of its value box afterwards.

    atspi_press.py CAPTION...

Each CAPTION names a button; it is pressed by its first action, and the
next press waits until the value box has changed. Waits up to 20 seconds
for the program to appear on the accessibility bus.
"""
import sys
import time

import pyatspi

PROGRAM = "szegmens"


def find_program(deadline):
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == PROGRAM:
                return app
        time.sleep(0.1)
    sys.exit(f"atspi_press: {PROGRAM} did not appear on the accessibility bus")


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def value_box(everything):
    boxes = [a for a in everything if a.getRole() == pyatspi.ROLE_TEXT]
    if len(boxes) != 1:
        sys.exit(f"atspi_press: {len(boxes)} text boxes")
    return boxes[0].queryText()


def main():
    app = find_program(time.monotonic() + 20)
    everything = list(descendants(app))
    value = value_box(everything)
    for caption in sys.argv[1:]:
        buttons = [a for a in everything
                   if a.name == caption and "Action" in pyatspi.utils.listInterfaces(a)]
        if len(buttons) != 1:
            sys.exit(f"atspi_press: {len(buttons)} buttons named {caption!r}")
        before = value.getText(0, -1)
        action = buttons[0].queryAction()
        if action.nActions == 0 or not action.doAction(0):
            sys.exit(f"atspi_press: cannot press {caption!r}")
        # The button shows itself pressed for a moment and then clicks; every
        # click writes a new value into the box.
        deadline = time.monotonic() + 10
        while value.getText(0, -1) == before:
            if time.monotonic() > deadline:
                sys.exit(f"atspi_press: pressing {caption!r} did not change the value box")
            time.sleep(0.02)
    print(value.getText(0, -1))


main()
