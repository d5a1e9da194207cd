"""A private desktop for one accessibility test of the real program.

Run inside a D-Bus session of the test's own (`dbus-run-session -- ...`).
`Session` starts, in a temporary folder:
  - Xvfb on a free display (-displayfd),
  - the accessibility bus: at-spi-bus-launcher owns org.a11y.Bus on the
    session bus and starts the accessibility bus, on which the registry
    (at-spi2-registryd) is started by D-Bus activation,
  - the program, with Qt's accessibility bridge switched on, its window
    given the input focus.
On leaving, it closes the window as a window manager does, checks that the
program ended with status 0, and ends everything else it started by
process id. This process is a child subreaper, so that daemons whose
parents have gone (the registry, the accessibility bus) come back to it
and are ended and reaped here as well.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from texts import window_text  # noqa: E402  (tests/window/texts.py)


TITLE = window_text("kTitle")
LABEL = window_text("kLabelText")
LIT = window_text("kLitDescription")
UNLIT = window_text("kUnlitDescription")


class Failure(Exception):
    pass


def wait_for(condition, seconds, what):
    """Polls `condition` until it returns something true; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def _children():
    """Process ids of this process's living children, orphans included."""
    pids = []
    for task in os.listdir("/proc/self/task"):
        try:
            with open("/proc/self/task/%s/children" % task) as f:
                pids += [int(p) for p in f.read().split()]
        except OSError:
            pass
    return pids


def end_process(pid, seconds=5):
    """Ends one child: SIGTERM, then SIGKILL after `seconds`; reaps it."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            done, _ = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            return
        if done:
            return
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    try:
        os.waitpid(pid, 0)
    except ChildProcessError:
        pass


def _end_with_parent():
    """In a child before it runs: SIGTERM when this process ends, however
    it ends. A ctest interrupted alone kills the test outright, with no
    clean-up, and the desktop's Xvfb and program would stay."""
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0) != 0:
        os._exit(127)


class Session:
    def __init__(self, program, probe):
        self.program = program
        self.probe = probe  # x11probe, which closes the window as a window manager does
        self.work = None
        self.window = None
        self.app = None
        self._started = []  # Popen objects, ended last to first

    def __enter__(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise Failure("run me under dbus-run-session")
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            raise Failure("cannot become a child subreaper")
        self.work = tempfile.mkdtemp(prefix="szegmens-a11y-")
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def path(self, name):
        return os.path.join(self.work, name)

    def _spawn(self, argv, log, **kwargs):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL,
                                   stdout=open(self.path(log), "w"),
                                   stderr=subprocess.STDOUT,
                                   preexec_fn=_end_with_parent, **kwargs)
        self._started.append(process)
        return process

    def _start(self):
        # A home and a runtime folder of its own, as a desktop session gives.
        os.environ["HOME"] = self.path("home")
        os.mkdir(os.environ["HOME"])
        os.environ["XDG_RUNTIME_DIR"] = self.path("runtime")
        os.mkdir(os.environ["XDG_RUNTIME_DIR"], 0o700)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.environ.pop(name, None)
        # One locale whatever the machine's: UTF-8 for the window's title,
        # and the screen reader's own words in English.
        os.environ["LC_ALL"] = "C.UTF-8"
        os.environ["LANGUAGE"] = ""

        # Xvfb picks a free display and writes its number to the pipe. It
        # does not reset when its last client goes (-noreset): the bus
        # launcher closes its connection at start, and a reset then would
        # cut off the program, still setting up its own, which then could
        # not connect.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0",
                     "640x480x24", "-nolisten", "tcp"], "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        display = b""
        deadline = time.monotonic() + 20
        while not display.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise Failure("Xvfb did not start")
            display += chunk
        os.close(read_end)
        os.environ["DISPLAY"] = ":" + display.decode().strip()

        # The accessibility bus, switched on as a screen reader would find it.
        self._spawn([BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], "bus-launcher.log")
        wait_for(lambda: self._session_has("org.a11y.Bus"), 20, "the accessibility bus")

        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_SCALE_FACTOR", None)
        self.app = self._spawn([self.program], "program.log", env=env)
        self.window = wait_for(self._find_window, 30, "the window")
        # No window manager: give the window the input focus, so that it is
        # the active window and its first button has the focus.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True,
                       timeout=5)

    def _session_has(self, name):
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            capture_output=True, text=True, timeout=10)
        return "boolean true" in reply.stdout

    def _find_window(self):
        if self.app.poll() is not None:
            with open(self.path("program.log")) as f:
                said = f.read().strip()
            raise Failure("the program ended at start with status %d: %s"
                          % (self.app.returncode, said or "it said nothing"))
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^%s$" % TITLE], capture_output=True, text=True, timeout=10)
        return found.stdout.split()[0] if found.stdout.split() else None

    def key(self, name):
        """One key press and release, through the X server to the focused window."""
        subprocess.run(["xdotool", "key", name], check=True, timeout=5)

    def click(self, x, y):
        """One click of the first button at X, Y in the window's client area,
        held down for long enough that the accessibility bus, which looks at
        the pointer ten times a second, sees the press."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y),
                        "mousedown", "1", "sleep", "0.25", "mouseup", "1"], check=True,
                       timeout=5)

    def close_program(self):
        """Closes the window and expects the program to end with status 0."""
        app, self.app = self.app, None
        subprocess.run([self.probe, "close", self.window], check=True, timeout=5)
        try:
            status = app.wait(timeout=5)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end on close")
        if status != 0:
            raise Failure("the program ended with status %d" % status)

    def __exit__(self, kind, value, traceback):
        if kind is not None and self.work:
            for log in ("program.log", "bus-launcher.log"):
                try:
                    with open(self.path(log)) as f:
                        text = f.read().strip()
                except OSError:
                    continue
                if text:
                    sys.stderr.write("--- %s\n%s\n" % (log, text))
        for process in reversed(self._started):
            if process.poll() is None:
                end_process(process.pid)
        # Whatever came back to this process: the registry and the bus.
        for _ in range(3):
            for pid in _children():
                end_process(pid)
        if self.work:
            shutil.rmtree(self.work, ignore_errors=True)
        return False


def _out_of_time(signum, frame):
    raise Failure("out of time")


def main(test, seconds=90):
    """Runs `test(session)` on a session of the program named on the command
    line, and everything ended within `seconds`."""
    if len(sys.argv) != 3:
        sys.exit("usage: %s PROGRAM X11PROBE" % sys.argv[0])
    signal.signal(signal.SIGALRM, _out_of_time)
    signal.alarm(seconds)
    try:
        with Session(sys.argv[1], sys.argv[2]) as session:
            test(session)
            session.close_program()
    except Failure as failure:
        sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), failure))
    print("%s: passed" % os.path.basename(sys.argv[0]))
