#!/usr/bin/python3
"""Reads a running program's windows over AT-SPI, as a screen reader does.
For the end-to-end tests.

  atspi_probe.py APP alert          prints the text of every label in APP's
                                    alert boxes, one a line; status 1 if APP
                                    shows no alert box
  atspi_probe.py APP pressed        prints the name of every button held
                                    down in APP's alert boxes, one a line;
                                    status 1 if APP shows no alert box
  atspi_probe.py APP enabled TITLE  prints the name of APP's window TITLE and
                                    of each control in it, one a line, if it
                                    is enabled; status 1 if there is no such
                                    window

Status 2 if APP is not on the accessibility bus.
"""

import sys

import pyatspi


def children(accessible):
    return [child for child in accessible if child is not None]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def is_enabled(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)


def main(argv):
    if len(argv) < 3 or (argv[2], len(argv)) not in (("alert", 3), ("pressed", 3), ("enabled", 4)):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    apps = [a for a in children(pyatspi.Registry.getDesktop(0)) if a.name == argv[1]]
    if not apps:
        return 2
    windows = children(apps[0])
    if argv[2] in ("alert", "pressed"):
        alerts = [w for w in windows if w.getRole() == pyatspi.ROLE_ALERT]
        for alert in alerts:
            for control in descendants(alert):
                if argv[2] == "alert" and control.getRole() == pyatspi.ROLE_LABEL:
                    print(control.name)
                if argv[2] == "pressed" and control.getState().contains(pyatspi.STATE_PRESSED):
                    print(control.name)
        return 0 if alerts else 1
    matching = [w for w in windows if w.name == argv[3]]
    if not matching:
        return 1
    for accessible in [matching[0], *descendants(matching[0])]:
        if is_enabled(accessible):
            print(accessible.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
