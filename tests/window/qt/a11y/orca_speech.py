"""What Orca says about the real program: on focus, each button's caption,
role, state and description; on a press with Space, the button's new state.

Orca runs as a user starts it, with speech and braille off and its debug
log on; the log's SPEECH OUTPUT lines are what it would have spoken. The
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

# Each key; the utterances Orca makes after it, in this order (others, such
# as the echo of the key, may come between); and those it must not make.
STEPS = [
    ("Tab", ["b check box not checked.", "nem világít."], []),
    ("space", ["checked"], ["not checked"]),
    ("shift+Tab", ["a check box not checked.", "nem világít."], []),
    ("Tab", ["b check box checked.", "világít."], []),
    ("space", ["not checked"], ["checked"]),
]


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


def said_in_order(utterances, expected):
    """Whether `expected` comes in `utterances` in this order, others between."""
    rest = iter(utterances)
    return all(any(said == want for said in rest) for want in expected)


def test(session):
    log = OrcaLog(session.path("orca.log"))
    orca_output = open(session.path("orca.out"), "w")
    orca = subprocess.Popen(["orca", "--debug-file", log.terminal, "--disable", "speech",
                             "--disable", "braille"],
                            stdin=subprocess.DEVNULL, stdout=orca_output,
                            stderr=subprocess.STDOUT)
    try:
        def orca_said(expected, after, what):
            def done():
                if orca.poll() is not None:
                    raise Failure("Orca ended with status %d" % orca.returncode)
                return said_in_order(log.utterances()[after:], expected)
            try:
                a11ysession.wait_for(done, 30, what)
            except Failure:
                raise Failure("%s; Orca said %r" % (what, log.utterances()[after:]))

        # Started, Orca presents the window and its focused first button.
        orca_said(["a check box not checked.", "nem világít."], 0,
                  "Orca to present the first button")
        print("start: %r" % log.utterances())
        for key, expected, wrong in STEPS:
            mark = len(log.utterances())
            session.key(key)
            orca_said(expected, mark, "Orca to say %r after %s" % (expected, key))
            time.sleep(0.5)  # the rest of what it says about this key
            said = log.utterances()[mark:]
            print("%s: %r" % (key, said))
            if any(w in said for w in wrong):
                raise Failure("after %s Orca said %r" % (key, said))
    except Failure:
        with open(session.path("orca.out")) as f:
            output = f.read().strip()
        if output:
            print("--- Orca's output\n" + output)
        raise
    finally:
        # Orca can hang at shutdown: ended by its process id, with a deadline.
        a11ysession.end_process(orca.pid)
        os.close(log.slave)
        os.close(log.master)


if __name__ == "__main__":
    a11ysession.main(test)
