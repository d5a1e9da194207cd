"""Orca, the screen reader, as a user starts it in a test's private desktop
(a11ysession.Session), with braille off and its debug log on. The log's
SPEECH OUTPUT lines are what it says. The log goes to a pseudo-terminal,
which Orca then writes line by line (to a file it buffers), so that each
utterance can be waited for as it is made. Orca will not start while
another Orca of the same user runs; a test then fails with Orca's own
message.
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

    def close(self):
        os.close(self.slave)
        os.close(self.master)


def said_in_order(utterances, expected):
    """Whether `expected` comes in `utterances` in this order, others between;
    each expected is an utterance, or a pattern an utterance matches whole."""
    def matches(said, want):
        return want.fullmatch(said) if isinstance(want, re.Pattern) else said == want

    rest = iter(utterances)
    return all(any(matches(said, want) for said in rest) for want in expected)


class Orca:
    """Orca running in `session`, with `env` as its environment (this
    process's by default). On leaving it is ended by its process id, with a
    deadline, since it can hang at shutdown; on a failure what Orca itself
    printed is shown first."""

    def __init__(self, session, env=None):
        self.log = OrcaLog(session.path("orca.log"))
        self._output = session.path("orca.out")
        with open(self._output, "w") as output:
            self.process = subprocess.Popen(
                ["orca", "--debug-file", self.log.terminal, "--disable", "braille"],
                env=env, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)

    def said(self, expected, after, what, seconds):
        """Waits up to `seconds` for `expected` (said_in_order) among the
        utterances from number `after` on."""
        def done():
            if self.process.poll() is not None:
                raise Failure("Orca ended with status %d" % self.process.returncode)
            return said_in_order(self.log.utterances()[after:], expected)
        try:
            a11ysession.wait_for(done, seconds, what)
        except Failure:
            raise Failure("%s; Orca said %r" % (what, self.log.utterances()[after:]))

    def step(self, act, what, expected, wrong, seconds):
        """Does `act` (named `what`), waits up to `seconds` for `expected`,
        gives Orca half a second to say the rest, and fails if it said any
        of `wrong`. Gives back all it said after `act`."""
        mark = len(self.log.utterances())
        act()
        self.said(expected, mark, "Orca to say %r after %s" % (expected, what), seconds)
        time.sleep(0.5)  # the rest of what it says about this step
        said = self.log.utterances()[mark:]
        print("%s: %r" % (what, said))
        if any(w in said for w in wrong):
            raise Failure("after %s Orca said %r" % (what, said))
        return said

    def __enter__(self):
        return self

    def __exit__(self, kind, value, traceback):
        try:
            if kind is Failure:
                with open(self._output) as f:
                    output = f.read().strip()
                if output:
                    print("--- Orca's output\n" + output)
        finally:
            a11ysession.end_process(self.process.pid)
            self.log.close()
        return False
