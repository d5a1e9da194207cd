"""Orca, the screen reader, as a user starts it in a test's private desktop
(a11ysession.Session), with braille off and its debug log on. The log's
SPEECH OUTPUT lines are what it says. The log goes to a pseudo-terminal,
which Orca then writes line by line (to a file it buffers), so that each
utterance can be waited for as it is made.

Orca will not start while another Orca of the same user runs, anywhere on
the machine. So a test runs its session inside `turn()`, which every run of
every clone of this user shares: one lock file per user, held for as long
as the test's Orca may run. A test waits up to TURN_SECONDS for its turn
and for any Orca started outside one to end, then fails, naming who holds
it; within one ctest run the Orca tests (orca_speech, web_orca) also hold
ctest's resource lock `orca`. Orca is ended by its process id.
"""

import contextlib
import fcntl
import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

import a11ysession
from a11ysession import Failure

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")

# How long a test waits for its turn: the Orca tests of a few other runs.
TURN_SECONDS = 180


def turn_lock_path():
    """The lock of this user's one Orca, the same for every run, whatever
    its environment: Orca looks for another of the user's processes named
    orca on the whole machine."""
    return "/tmp/szegmens-orca-%d.lock" % os.getuid()


def other_orcas():
    """Process ids of the Orcas of this user, as Orca itself finds them."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True, timeout=10)
    return [int(pid) for pid in found.stdout.split()]


def _holder(fd):
    """Who holds the lock open as `fd`, as the kernel's table of locks says."""
    inode = os.fstat(fd).st_ino
    try:
        with open("/proc/locks") as f:
            for line in f:
                fields = line.split()
                if fields[1] == "FLOCK" and fields[5].endswith(":%d" % inode):
                    pid = fields[4]
                    with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                        argv = cmdline.read().split(b"\0")
                    return "pid %s, %s" % (pid, b" ".join(argv).decode("utf-8", "replace").strip())
    except (OSError, IndexError):
        pass
    return "last taken by " + (os.pread(fd, 4096, 0).decode("utf-8", "replace").strip() or "no one")


def _take_turn(seconds):
    path = turn_lock_path()
    fd = os.open(path, os.O_RDWR | os.O_CREAT | os.O_NOFOLLOW | os.O_CLOEXEC, 0o600)
    try:
        if os.fstat(fd).st_uid != os.getuid():
            raise Failure("%s, the lock of this user's Orca, belongs to another user" % path)
        deadline = time.monotonic() + seconds
        while True:
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > deadline:
                    raise Failure(
                        "no turn for Orca in %d s: only one Orca runs per user, and another "
                        "run holds the lock %s (%s)" % (seconds, path, _holder(fd)))
                time.sleep(0.2)
        os.ftruncate(fd, 0)
        os.pwrite(fd, ("pid %d, %s\n" % (os.getpid(), " ".join(sys.argv))).encode(), 0)
        # An Orca that no test run started (a user's own, or one left
        # behind) keeps any other from starting: wait for it to end.
        while other_orcas():
            if time.monotonic() > deadline:
                raise Failure(
                    "no turn for Orca in %d s: only one Orca runs per user, and one that no "
                    "test run holds the lock for is running (pid %s)"
                    % (seconds, ", ".join(map(str, other_orcas()))))
            time.sleep(0.2)
        return fd
    except BaseException:
        os.close(fd)
        raise


@contextlib.contextmanager
def turn(seconds=TURN_SECONDS):
    """Holds this user's one turn at running Orca, waiting up to `seconds`
    for it; without it, exits with a message saying who has it."""
    try:
        fd = _take_turn(seconds)
    except Failure as failure:
        sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), failure))
    try:
        yield
    finally:
        os.close(fd)  # and with it the lock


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

    def settle(self, quiet, seconds):
        """Waits up to `seconds` until Orca's log has taken no line for
        `quiet` seconds. Orca 48 goes on setting itself up for a moment
        after it has presented the focus at start; a key pressed in that
        moment is heard, but what it does is not presented."""
        seen = [len(self.log.lines), time.monotonic()]

        def done():
            count = len(self.log.lines)
            if count != seen[0]:
                seen[:] = [count, time.monotonic()]
            return time.monotonic() - seen[1] >= quiet
        a11ysession.wait_for(done, seconds, "Orca to settle after its start")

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
