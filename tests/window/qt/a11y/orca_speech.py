"""What Orca says about the real program, walked through by keyboard, mouse
and the accessibility action: on focus, each button's caption, role, state
and description; after each press, by any route, the button's new state and
then the new value; and the value box's whole value on Tab and on a click.
Orca logs no error over the whole walk.

Orca runs as a user starts it, with braille off and its debug log on; the
log's SPEECH OUTPUT lines are what it would have spoken. Its speech stays
on, so that it takes in everything it would say (with speech off it drops
messages before looking at them), but its speech server's address is a
socket that no one serves: nothing is started, and nothing is heard. The
log goes to a pseudo-terminal, which Orca then writes line by line (to a
file it buffers), so that each utterance can be waited for as it is made.
Orca will not start while another Orca of the same user runs; the test
then fails with Orca's own message.

    dbus-run-session -- python3 orca_speech.py PROGRAM X11PROBE
"""

import os
import pty
import re
import subprocess
import threading
import time
import tty

import a11ysession
from a11ysession import Failure

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")


def whole(value):
    """The value said whole, as the line of the box ("12") or as its value
    when the box is presented on focus ("12.")."""
    return re.compile(r"%d\.?" % value)


# Where the mouse clicks, in the window's client area.
BOX_START = (99, 236)  # the value box, before its text: the caret moves to its start
BUTTONS = {"a": (128, 28), "b": (216, 92), "d": (128, 164), "e": (48, 164), "f": (48, 92),
           "g": (128, 92)}

# Each step: what is done (a key; a click; the action of a button through
# AT-SPI), the utterances Orca makes after it, in this order (others, such
# as the echo of the key, may come between), those it must not make, and the
# value the box holds: no other number may be said in the step.
STEPS = [
    (("key", "Tab"), ["b check box not checked.", "nem világít."], [], 0),
    (("key", "space"), ["checked", "2."], ["not checked"], 2),
    (("key", "shift+Tab"), ["a check box not checked.", "nem világít."], [], 2),
    (("key", "Tab"), ["b check box checked.", "világít."], [], 2),
    (("key", "space"), ["not checked", "0."], ["checked"], 0),
    (("key", "Tab"), ["c check box not checked.", "nem világít."], [], 0),
    (("key", "space"), ["checked", "4."], [], 4),
    (("key", "Tab"), ["d check box not checked.", "nem világít."], [], 4),
    (("key", "space"), ["checked", "12."], [], 12),
    (("key", "Tab"), ["e check box not checked."], [], 12),
    (("key", "Tab"), ["f check box not checked."], [], 12),
    (("key", "Tab"), ["g check box not checked."], [], 12),
    (("key", "Tab"), ["tp. check box not checked."], [], 12),
    # The value box, by Tab and by clicks.
    (("key", "Tab"), ["12", "Koverzios érték text."], [], 12),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 12),
    (("click", BOX_START), [whole(12)], [], 12),
    (("key", "End"), [], [], 12),  # the caret back to the end
    (("click", BOX_START), [whole(12)], [], 12),
    # Clicks on buttons: the new state, then the new value. (Whether Orca
    # also presents the button, focused as it is pressed, depends on whether
    # it has seen the mouse button go down by then.)
    (("click", BUTTONS["a"]), ["checked", "13."], [], 13),
    (("click", BUTTONS["b"]), ["checked", "15."], [], 15),
    (("click", BUTTONS["e"]), ["checked", "31."], [], 31),
    (("click", BUTTONS["f"]), ["checked", "63."], [], 63),
    (("click", BUTTONS["g"]), ["checked", "127."], [], 127),
    (("key", "Tab"), ["tp. check box not checked."], [], 127),
    (("key", "Tab"), ["127", "Koverzios érték text."], [], 127),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 127),
    (("click", BOX_START), [whole(127)], [], 127),
    # The accessibility action, while the value box keeps the focus.
    (("action", "a"), ["126."], [], 126),
    (("action", "d"), ["118."], [], 118),
    (("action", "e"), ["102."], [], 102),
    (("action", "f"), ["70."], [], 70),
    (("action", "g"), ["6."], [], 6),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 6),
    (("key", "Tab"), ["6", "Koverzios érték text."], [], 6),
    (("key", "shift+Tab"), ["tp. check box not checked."], [], 6),
    (("click", BOX_START), [whole(6)], [], 6),
]

ORCA_EVENTS = re.compile(r"OBJECT EVENT: |SPEECH OUTPUT: |Ignoring|ignoring")

# Lines of Orca's log that say it could not use what the program sent.
ORCA_ERRORS = re.compile(r"Could not process|bad content sent to speak\(\)")


class OrcaLog:
    """Orca's debug log, read from the pseudo-terminal as it is written."""

    def __init__(self, copy_path):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)  # no carriage returns added
        self.terminal = os.ttyname(self.slave)
        self.lines = []
        self.copy = open(copy_path, "w")
        self._lock = threading.Lock()
        self._partial = b""
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.copy.write(chunk.decode("utf-8", "replace"))
            self.copy.flush()
            with self._lock:
                *done, self._partial = (self._partial + chunk).split(b"\n")
                self.lines += [line.decode("utf-8", "replace") for line in done]

    def utterances(self):
        with self._lock:
            return [m.group(1).strip() for m in map(SPEECH.search, self.lines) if m]

    def matching(self, pattern):
        with self._lock:
            return [line for line in self.lines if pattern.search(line)]


def said_in_order(utterances, expected):
    """Whether `expected` comes in `utterances` in this order, others between;
    each expected is an utterance, or a pattern an utterance matches whole."""
    def matches(said, want):
        return want.fullmatch(said) if isinstance(want, re.Pattern) else said == want

    rest = iter(utterances)
    return all(any(matches(said, want) for said in rest) for want in expected)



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
    log = OrcaLog(session.path("orca.log"))
    orca_output = open(session.path("orca.out"), "w")
    orca = subprocess.Popen(["orca", "--debug-file", log.terminal, "--disable", "braille"],
                            env=dict(os.environ,
                                     SPEECHD_ADDRESS="unix_socket:" + session.path("no-speech")),
                            stdin=subprocess.DEVNULL, stdout=orca_output,
                            stderr=subprocess.STDOUT)
    try:
        def orca_said(expected, after, what):
            def done():
                if orca.poll() is not None:
                    raise Failure("Orca ended with status %d" % orca.returncode)
                return said_in_order(log.utterances()[after:], expected)
            try:
                a11ysession.wait_for(done, 5, what)
            except Failure:
                raise Failure("%s; Orca said %r" % (what, log.utterances()[after:]))

        # Started, Orca presents the window and its focused first button.
        orca_said(["a check box not checked.", "nem világít."], 0,
                  "Orca to present the first button")
        print("start: %r" % log.utterances())
        for (kind, what), expected, wrong, value in STEPS:
            mark = len(log.utterances())
            if kind == "key":
                session.key(what)
            elif kind == "click":
                time.sleep(0.6)  # apart from the last click, as a user's are
                session.click(*what)
            else:
                press_action(what)
            step = "%s %s" % (kind, what)
            orca_said(expected, mark, "Orca to say %r after %s" % (expected, step))
            time.sleep(0.5)  # the rest of what it says about this step
            said = log.utterances()[mark:]
            print("%s: %r" % (step, said))
            if any(w in said for w in wrong):
                raise Failure("after %s Orca said %r" % (step, said))
            numbers = {int(n) for n in re.findall(r"\d+", " ".join(said))}
            if numbers - {value}:
                raise Failure("after %s, with %d in the box, Orca said %r" % (step, value, said))
        errors = log.matching(ORCA_ERRORS)
        if errors:
            raise Failure("Orca could not use what the program sent:\n" + "\n".join(errors))
    except Failure:
        with open(session.path("orca.out")) as f:
            output = f.read().strip()
        if output:
            print("--- Orca's output\n" + output)
        events = log.matching(ORCA_EVENTS)[-40:]
        print("--- the last events Orca took in, and what it said\n" + "\n".join(events))
        raise
    finally:
        # Orca can hang at shutdown: ended by its process id, with a deadline.
        a11ysession.end_process(orca.pid)
        os.close(log.slave)
        os.close(log.master)


if __name__ == "__main__":
    a11ysession.main(test, 110)
