"""A nested run of a few of a build's tests, interrupted as Ctrl-C in a
terminal interrupts a run, and then run again.

The tests that check that an interrupted run leaves nothing behind share
this. `main()`:
  1. copies the build's ctest files (CTestTestfile.cmake, through their
     subdirs()) into WORK/tests, so that the nested ctest keeps records
     and test folders of its own, and the caller's run (the build's own,
     which may be running this test) is left alone; the tests' programs
     and scripts stay where the build has them;
  2. runs ctest on the chosen tests there, in a session of its own and
     with SIGINT's default action, as a terminal runs it, with a mark in
     its environment that every process of the run inherits
     (SZEGMENS_INTERRUPTED_RUN, a value of its own), by which this test
     tells the run's processes from those of the other runs on the machine;
  3. once `ready` says that the long-lived processes of the run's fixtures
     are up, sends SIGINT to the run's process group;
  4. expects ctest to end by SIGINT (a shell's status 130) within 15 s, and
     within 20 s nothing that carries the mark to be left;
  5. runs the same tests again, which must pass and leave nothing.
Each nested run takes two tests at a time, and the build's own run runs
nothing beside this test (RUN_SERIAL: the nested tests would share what
the build's copies of them use, and load the machine twice over). The
waits add up to 270 s, which leaves this test's own message 30 s before
ctest's TIMEOUT ends it; given that TIMEOUT in SZEGMENS_INTERRUPT_TIMEOUT,
it checks that they fit.
Whatever happens, what the runs started is ended before it returns, and
should this test be ended outright, a watcher of its own
(tests/runguard.py) ends it then.

  main(what, tests, ready, env=None)
    what   what the fixtures start, for the messages
    tests  the names of the tests to run (their fixtures' set-up and
           clean-up come with them)
    ready  ready(processes) -> whether they are up; each process has
           .pid, .command (its command line) and .env (a dict)
    env    more variables for the nested runs
  with CTEST, BUILD_DIR and WORK on the command line.
"""

import os
import re
import signal
import subprocess
import sys
import time
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import runguard  # noqa: E402  (tests/runguard.py)

CTEST = "ctest"
READY_SECONDS = 90
END_SECONDS = 15
LEFT_SECONDS = 20
RERUN_SECONDS = 125
MARGIN_SECONDS = 30
TOTAL_SECONDS = READY_SECONDS + END_SECONDS + LEFT_SECONDS + RERUN_SECONDS + LEFT_SECONDS


class Failure(Exception):
    pass


class Process:
    def __init__(self, pid):
        self.pid = pid
        self.command = runguard.name(pid)
        try:
            entries = runguard._environment(pid)
        except OSError:
            entries = []
        self.env = dict(e.decode("utf-8", "replace").split("=", 1) for e in entries if b"=" in e)


def copy_tests(build, tree):
    """The ctest files of `build` under `tree`, from the top one down its
    subdirs(); without their include()s, which only GoogleTest's discovery
    of tests uses (and would write into the build)."""
    todo = [""]
    while todo:
        folder = todo.pop()
        with open(os.path.join(build, folder, "CTestTestfile.cmake")) as f:
            text = f.read()
        text = re.sub(r"^include\(.*\)$", "", text, flags=re.M)
        os.makedirs(os.path.join(tree, folder), exist_ok=True)
        with open(os.path.join(tree, folder, "CTestTestfile.cmake"), "w") as f:
            f.write(text)
        for sub in re.findall(r'^subdirs\("([^"]+)"\)$', text, flags=re.M):
            todo.append(os.path.join(folder, sub))


def _describe(processes):
    return "; ".join("%d %s" % (p.pid, p.command[:120]) for p in processes) or "none"


class NestedRun:
    """One ctest run in `work`, its processes marked by `mark`."""

    def __init__(self, work, tests, env, mark):
        self.work = work
        self.mark = mark
        name, value = mark.split("=", 1)
        self.env = dict(os.environ, **env)
        self.env[name] = value
        self.argv = [CTEST, "--test-dir", os.path.join(work, "tests"), "--no-tests=error",
                     "--output-on-failure", "-j2", "-R", "^(%s)$" % "|".join(tests)]
        self.process = None
        self.log_path = None

    def start(self, log_name):
        self.log_path = os.path.join(self.work, log_name)
        self.started = time.monotonic()

        def as_a_terminal_starts_it():
            for number in (signal.SIGINT, signal.SIGQUIT):
                signal.signal(number, signal.SIG_DFL)

        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                self.argv, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True,
                preexec_fn=as_a_terminal_starts_it)

    def seconds(self):
        return time.monotonic() - self.started

    def log(self):
        try:
            with open(self.log_path) as f:
                return f.read()
        except (OSError, TypeError):
            return ""

    def processes(self):
        return [Process(pid) for pid in runguard.marked(self.mark)]

    def end_all(self):
        """Ends the run and all it left, whatever state it is in."""
        if self.process and self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()
        runguard.end(self.mark)

    def nothing_left(self, when):
        if not runguard.poll(lambda: not self.processes(), LEFT_SECONDS):
            raise Failure("%s, %d s on, these of its processes were still running: %s"
                          % (when, LEFT_SECONDS, _describe(self.processes())))


def interrupt(run, what, ready):
    run.start("interrupted.log")
    up = runguard.poll(lambda: run.process.poll() is not None or ready(run.processes()),
                       READY_SECONDS)
    if run.process.poll() is not None:
        raise Failure("the run ended (status %d) before %s were up:\n%s"
                      % (run.process.returncode, what, run.log()))
    if not up:
        raise Failure("%s were not up in %d s; the run's processes: %s"
                      % (what, READY_SECONDS, _describe(run.processes())))
    print("up in %.0f s, interrupting: %s" % (run.seconds(), ", ".join(sorted(
        {os.path.basename(p.command.split(" ")[0].replace("\\", "/")) for p in run.processes()}))))
    os.killpg(run.process.pid, signal.SIGINT)
    try:
        status = run.process.wait(timeout=END_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("the run did not end in %d s after SIGINT:\n%s" % (END_SECONDS, run.log()))
    if status != -signal.SIGINT:
        raise Failure("the interrupted run ended with %s, not by SIGINT (130):\n%s"
                      % ("status %d" % status if status >= 0 else "signal %d" % -status,
                         run.log()))
    run.nothing_left("after the interrupt")
    print("interrupted: ended by SIGINT, nothing left, %.0f s in all" % run.seconds())


def run_again(run):
    run.start("again.log")
    try:
        status = run.process.wait(timeout=RERUN_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("the run after the interrupted one did not end in %d s:\n%s"
                      % (RERUN_SECONDS, run.log()))
    if status != 0:
        raise Failure("the run after the interrupted one failed (status %d):\n%s"
                      % (status, run.log()))
    run.nothing_left("after the run that followed")
    print("run again: passed, nothing left, %.0f s in all" % run.seconds())


def main(what, tests, ready, env=None):
    global CTEST
    if len(sys.argv) != 4:
        sys.exit("usage: %s CTEST BUILD_DIR WORK" % sys.argv[0])
    CTEST = sys.argv[1]
    build, work = (os.path.abspath(a) for a in sys.argv[2:])
    timeout = int(os.environ.get("SZEGMENS_INTERRUPT_TIMEOUT", TOTAL_SECONDS + MARGIN_SECONDS))
    if TOTAL_SECONDS + MARGIN_SECONDS > timeout:
        sys.exit("%s: its waits (%d s) and a margin of %d s do not fit in its TIMEOUT of %d s"
                 % (os.path.basename(sys.argv[0]), TOTAL_SECONDS, MARGIN_SECONDS, timeout))
    os.makedirs(work, exist_ok=True)
    copy_tests(build, os.path.join(work, "tests"))
    mark = "SZEGMENS_INTERRUPTED_RUN=" + uuid.uuid4().hex
    # Should this test itself be ended outright, a watcher ends the runs.
    guard = os.path.join(work, "guard")
    subprocess.run([sys.executable, runguard.__file__, "watch", guard, str(os.getpid()),
                    sys.executable, runguard.__file__, "end", mark], check=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        for step, nested in ((interrupt, (what, ready)), (run_again, ())):
            run = NestedRun(work, tests, env or {}, mark)
            try:
                step(run, *nested)
            finally:
                run.end_all()
    except Failure as failure:
        sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), failure))
    finally:
        runguard.unwatch(guard)
    print("%s: passed" % os.path.basename(sys.argv[0]))
