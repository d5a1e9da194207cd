#!/usr/bin/env python3
"""Ends what a test set-up started when the run that started it ends,
interrupted or not.

A Ctrl-C in a terminal signals the run's process group alone, and ctest
runs no FIXTURES_CLEANUP when it is interrupted. What a set-up starts in a
session of its own (a persistent wineserver and the Wine programs it
starts, an Xvfb, a D-Bus daemon) is out of that signal's reach and would
stay. So such a set-up
  - gives everything it starts a mark, an environment variable NAME=VALUE
    of its own, which every process they start inherits;
  - starts a watcher: in a session of its own, it waits for the process
    that ran the set-up (ctest, or the test script) to end, and then runs
    the set-up's own clean-up.
That clean-up stops the watcher first (unless the watcher runs it) and
ends last every process of this user that still carries the mark, so the
same clean-up runs whether the run finished or was interrupted.

  runguard.py watch DIR PID COMMAND...  watch PID, then run COMMAND; the
                                        watcher's pid in DIR/watch.pid, what
                                        it and COMMAND say in DIR/watch.log
                                        (begun anew at each watch)
  runguard.py unwatch DIR               stop DIR's watcher, or wait for the
                                        clean-up it runs to end
  runguard.py end NAME=VALUE            end every process that carries the
                                        mark: SIGTERM, then SIGKILL after 5 s

Each exits 0, or 1 with a message. The tests that interrupt runs import it
for `marked()` and `poll()`.
"""

import os
import select
import signal
import subprocess
import sys
import time

WATCHER = "watch.pid"


def _ancestors():
    """This process and its ancestors, which a sweep leaves alone: the
    clean-up that sweeps may itself carry the mark."""
    found = set()
    pid = os.getpid()
    while pid > 1 and pid not in found:
        found.add(pid)
        try:
            with open("/proc/%d/stat" % pid) as f:
                pid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            break
    return found


def _environment(pid):
    with open("/proc/%d/environ" % pid, "rb") as f:
        return f.read().split(b"\0")


def marked(mark):
    """Process ids of this user's living processes whose environment holds
    `mark` ("NAME=VALUE"), without this one and its ancestors."""
    want = mark.encode()
    spared = _ancestors()
    uid = os.getuid()
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in spared:
            continue
        pid = int(entry)
        try:
            if os.stat("/proc/%d" % pid).st_uid != uid:
                continue
            if want in _environment(pid):
                pids.append(pid)
        except OSError:
            pass  # gone, or a zombie, whose environment is empty
    return pids


def name(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = f.read().split(b"\0")
        return b" ".join(argv).decode("utf-8", "replace").strip() or "?"
    except OSError:
        return "(gone)"


def _signal_all(pids, number):
    for pid in pids:
        try:
            os.kill(pid, number)
        except ProcessLookupError:
            pass


def poll(condition, seconds):
    """Calls `condition()` every 50 ms until it returns something true or
    `seconds` have passed; returns what it returned last."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.05)


def _ended_within(mark, seconds):
    """What still carries `mark` after up to `seconds` (empty if none)."""
    if poll(lambda: not marked(mark), seconds):
        return []
    return marked(mark)


def end(mark):
    left = marked(mark)
    if not left:
        return 0
    _signal_all(left, signal.SIGTERM)
    left = _ended_within(mark, 5)
    if left:
        sys.stderr.write("runguard: killing what did not end on SIGTERM: %s\n"
                         % "; ".join("%d %s" % (pid, name(pid)) for pid in left))
        _signal_all(left, signal.SIGKILL)
        left = _ended_within(mark, 5)
    if left:
        sys.stderr.write("runguard: still running after SIGKILL: %s\n"
                         % "; ".join("%d %s" % (pid, name(pid)) for pid in left))
        return 1
    return 0


def _is_watcher(pid):
    """Whether `pid` is still a watcher, not a process that took its pid."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = f.read().split(b"\0")
    except OSError:
        return False
    return len(argv) > 2 and argv[1].endswith(b"runguard.py") and argv[2] == b"watch"


def watch(folder, pid, command):
    folder = os.path.abspath(folder)
    os.makedirs(folder, exist_ok=True)
    try:
        watched = os.pidfd_open(pid)
    except ProcessLookupError:
        watched = None  # gone already: clean up at once
    ready_read, ready_write = os.pipe()
    if os.fork():
        os.close(ready_write)
        started = os.read(ready_read, 1)
        if not started:
            sys.exit("runguard: the watcher of %s did not start (see %s)"
                     % (folder, os.path.join(folder, "watch.log")))
        return 0

    # The watcher: a session of its own, which no terminal signals, and
    # nothing of the caller's open (ctest waits for its output pipe to
    # close).
    os.close(ready_read)
    os.setsid()
    for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGHUP):
        signal.signal(number, signal.SIG_IGN)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    # The log of this watch alone: each set-up begins it anew.
    log = os.open(os.path.join(folder, "watch.log"),
                  os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_APPEND, 0o644)
    null = os.open(os.devnull, os.O_RDONLY)
    os.dup2(null, 0)
    os.dup2(log, 1)
    os.dup2(log, 2)
    keep = {0, 1, 2, ready_write} | ({watched} if watched is not None else set())
    for fd in map(int, os.listdir("/proc/self/fd")):
        if fd not in keep:
            try:
                os.close(fd)
            except OSError:
                pass
    pid_file = os.path.join(folder, WATCHER)
    with open(pid_file + ".new", "w") as f:
        f.write("%d\n" % os.getpid())
    os.replace(pid_file + ".new", pid_file)
    os.write(ready_write, b"1")
    os.close(ready_write)

    if watched is not None:
        select.select([watched], [], [])
    # From here on the clean-up runs to its end: unwatch waits for it.
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
    print("runguard: %d ended, running %s" % (pid, " ".join(command)), flush=True)
    status = subprocess.call(command, stdin=subprocess.DEVNULL)
    try:
        with open(pid_file) as f:
            if int(f.read()) == os.getpid():
                os.remove(pid_file)
    except (OSError, ValueError):
        pass
    os._exit(status)


def unwatch(folder):
    folder = os.path.abspath(folder)
    pid_file = os.path.join(folder, WATCHER)
    try:
        with open(pid_file) as f:
            pid = int(f.read())
    except (OSError, ValueError):
        return 0
    if pid in _ancestors():
        return 0  # the watcher runs this clean-up
    if _is_watcher(pid):
        try:
            handle = os.pidfd_open(pid)
        except ProcessLookupError:
            handle = None
        if handle is not None:
            os.kill(pid, signal.SIGTERM)
            # A watcher whose clean-up has begun finishes it first.
            ended, _, _ = select.select([handle], [], [], 60)
            if not ended:
                sys.stderr.write("runguard: the watcher of %s (pid %d) did not end in 60 s\n"
                                 % (folder, pid))
                return 1
    try:
        os.remove(pid_file)
    except FileNotFoundError:
        pass
    return 0


def main(argv):
    if len(argv) >= 4 and argv[0] == "watch" and argv[2].isdigit():
        return watch(argv[1], int(argv[2]), argv[3:])
    if len(argv) == 2 and argv[0] == "unwatch":
        return unwatch(argv[1])
    if len(argv) == 2 and argv[0] == "end" and "=" in argv[1]:
        return end(argv[1])
    sys.stderr.write("usage: runguard.py watch DIR PID COMMAND... | unwatch DIR | "
                     "end NAME=VALUE\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
