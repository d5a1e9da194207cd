"""What Orca says about the real program, walked through by keyboard, mouse
and the accessibility action: on focus, each button's caption, role, state
and description; after each press, by any route, the button's new state and
then the new value; and the value box's whole value on Tab and on a click.
Orca logs no error over the whole walk.

Orca runs as tests/window/a11y/orca.py starts it, with its speech on and
its speech server out of reach, so that it looks at everything it would
say. Orca 43 (Debian 12) and Orca 48 (Debian 13) say some things
differently, and Orca 48 keeps what it has said of a description for a
while: each step that depends on that says so beside it.

    dbus-run-session -- python3 orca_speech.py PROGRAM X11PROBE
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "a11y"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

import a11ysession  # noqa: E402
import layout  # noqa: E402  (tests/window/layout.py)
from a11ysession import Failure  # noqa: E402
from orca import Orca, turn  # noqa: E402

LABEL, LIT, UNLIT = a11ysession.LABEL, a11ysession.LIT, a11ysession.UNLIT


def whole(value):
    """The value said whole, as the line of the box ("12") or as its value
    when the box is presented on focus ("12.")."""
    return re.compile(r"%d\.?" % value)


def box_focused(value):
    """The value box as Orca presents it when Tab brings the focus there,
    which selects its text: its name and role, then the value as selected
    (Orca 43 says the value once before them)."""
    return [LABEL + " text.", "%d selected." % value]


# Where the mouse clicks, in the window's client area (window/layout.h).
# The value box, before its text: the caret moves to its start.
BOX_START = (layout.box("kText1")[0] + 3, layout.middle("kText1")[1])
# Label1, which takes no focus: a click there changes nothing.
LABEL_SPOT = tuple(layout.middle("kLabel1"))
# Each button's middle, by its caption (the rows of the segment table).
BUTTONS = {caption: tuple(layout.middle("kButtons", row))
           for row, caption in enumerate("abcdefg")}

# Each step: what is done (a key; a click; a pause; the action of a button
# through AT-SPI), the utterances Orca makes after it, in this order (others,
# such as the echo of the key, may come between), those it must not make,
# and the value the box holds: no other number may be said in the step.
STEPS = [
    (("key", "Tab"), ["b check box not checked.", UNLIT + "."], [], 0),
    (("key", "space"), ["checked", whole(2)], ["not checked"], 2),
    (("key", "shift+Tab"), ["a check box not checked.", UNLIT + "."], [], 2),
    # Orca 48 keeps what it has said of an object's description for up to
    # two seconds (its speech generators' cache, emptied every two seconds),
    # so a button met again sooner may still be described as before its
    # press, though its state is said anew. Back on b after that, the new
    # description is heard.
    (("wait", 2.1), [], [], 2),
    (("key", "Tab"), ["b check box checked.", LIT + "."], [], 2),
    (("key", "space"), ["not checked", whole(0)], ["checked"], 0),
    (("key", "Tab"), ["c check box not checked.", UNLIT + "."], [], 0),
    (("key", "space"), ["checked", whole(4)], [], 4),
    (("key", "Tab"), ["d check box not checked.", UNLIT + "."], [], 4),
    (("key", "space"), ["checked", whole(12)], [], 12),
    (("key", "Tab"), ["e check box not checked."], [], 12),
    (("key", "Tab"), ["f check box not checked."], [], 12),
    (("key", "Tab"), ["g check box not checked."], [], 12),
    (("key", "Tab"), ["tp. check box not checked."], [], 12),
    # The value box, by Tab and by clicks.
    (("key", "Tab"), box_focused(12), [], 12),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 12),
    (("click", BOX_START), [whole(12)], [], 12),
    (("key", "End"), [], [], 12),  # the caret back to the end
    # Orca says the line for a caret moved by a click only if the click
    # reached it first, but it hears of the mouse button from the
    # accessibility bus's polling, up to a tenth of a second after the
    # window has moved the caret. A click on the label first makes a click
    # the last thing it heard, whatever the timing.
    (("click", LABEL_SPOT), [], [], 12),
    (("click", BOX_START), [whole(12)], [], 12),
    # Clicks on buttons: the new state, then the new value. (Whether Orca
    # also presents the button, focused as it is pressed, depends on whether
    # it has seen the mouse button go down by then.)
    (("click", BUTTONS["a"]), ["checked", whole(13)], [], 13),
    (("click", BUTTONS["b"]), ["checked", whole(15)], [], 15),
    (("click", BUTTONS["e"]), ["checked", whole(31)], [], 31),
    (("click", BUTTONS["f"]), ["checked", whole(63)], [], 63),
    (("click", BUTTONS["g"]), ["checked", whole(127)], [], 127),
    (("key", "Tab"), ["tp. check box not checked."], [], 127),
    (("key", "Tab"), box_focused(127), [], 127),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 127),
    (("click", BOX_START), [whole(127)], [], 127),
    # The accessibility action, while the value box keeps the focus.
    (("action", "a"), [whole(126)], [], 126),
    (("action", "d"), [whole(118)], [], 118),
    (("action", "e"), [whole(102)], [], 102),
    (("action", "f"), [whole(70)], [], 70),
    (("action", "g"), [whole(6)], [], 6),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 6),
    (("key", "Tab"), box_focused(6), [], 6),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 6),
    (("click", BOX_START), [whole(6)], [], 6),
]

ORCA_EVENTS = re.compile(r"OBJECT EVENT: |SPEECH OUTPUT: |Ignoring|ignoring")

# Lines of Orca's log that say it could not use what the program sent.
ORCA_ERRORS = re.compile(r"Could not process|bad content sent to speak\(\)")


def press_action(caption):
    """Presses the button named CAPTION through its first AT-SPI action."""
    import pyatspi  # after the session is up: it finds the bus on this display

    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "szegmens":
            for button in app[0]:
                if button.name == caption and button.getRole() == pyatspi.ROLE_CHECK_BOX:
                    button.queryAction().doAction(0)
                    return
    raise Failure("no button %r on the accessibility bus" % caption)


def test(session):
    speechless = dict(os.environ, SPEECHD_ADDRESS="unix_socket:" + session.path("no-speech"))
    with Orca(session, speechless) as orca:
        log = orca.log
        try:
            # Started, Orca presents the window and its focused first button.
            orca.said(["a check box not checked.", UNLIT + "."], 0,
                      "Orca to present the first button", 5)
            print("start: %r" % log.utterances())
            orca.settle(1, 15)
            for (kind, what), expected, wrong, value in STEPS:
                def act():
                    if kind == "key":
                        session.key(what)
                    elif kind == "wait":
                        time.sleep(what)
                    elif kind == "click":
                        time.sleep(0.6)  # apart from the last click, as a user's are
                        session.click(*what)
                    else:
                        press_action(what)
                step = "%s %s" % (kind, what)
                said = orca.step(act, step, expected, wrong, 5)
                numbers = {int(n) for n in re.findall(r"\d+", " ".join(said))}
                if numbers - {value}:
                    raise Failure("after %s, with %d in the box, Orca said %r"
                                  % (step, value, said))
            errors = log.matching(ORCA_ERRORS)
            if errors:
                raise Failure("Orca could not use what the program sent:\n" + "\n".join(errors))
        except Failure:
            events = log.matching(ORCA_EVENTS)[-40:]
            print("--- the last events Orca took in, and what it said\n" + "\n".join(events))
            raise


if __name__ == "__main__":
    with turn():
        a11ysession.main(test, 110)
