"""tools/test, the test command, stopped by a signal in its first suite: it
ends with the shell's status 130 for SIGINT (143 for SIGTERM), and no
later suite starts. A copy of the script runs in a folder of its own, with
stubs for what it runs: tools/setup-deps and tools/check-node succeed,
cmake succeeds, and ctest notes its suite, says it is running and then
waits, as a suite's ctest does, in one of these ways:
  - it ends by SIGINT, as ctest does;
  - it takes SIGINT and exits 1, as node's test runner does;
and the signal goes, as a terminal sends it, to the whole process group,
or to ctest alone, or to the group of a run that was started with SIGINT
ignored (as a non-interactive shell starts a command in the background),
or with signal 64 ignored, the top bit of the mask of ignored signals
(with SIGINT ignored too, or not).
  tools_test.py TOOLS_TEST
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import runguard  # noqa: E402  (tests/runguard.py)

# Each notes itself once it takes the signal as it will.
CTEST = {
    "dies": 'echo "$$ $2" >>"$SUITES"\nexec sleep 60\n',
    "exits 1": 'trap "exit 1" INT\necho "$$ $2" >>"$SUITES"\nsleep 60 >/dev/null 2>&1 &\nwait\nexit 1\n',
}

# (how ctest takes it, where the signal goes, the signal, the signals
# ignored at the start, the status a shell shows)
CASES = [
    ("dies", "group", signal.SIGINT, (), 130),
    ("exits 1", "group", signal.SIGINT, (), 130),
    ("dies", "ctest", signal.SIGINT, (), 130),
    ("dies", "group", signal.SIGINT, (signal.SIGINT,), 130),
    ("exits 1", "group", signal.SIGINT, (signal.SIGINT,), 130),
    ("dies", "group", signal.SIGINT, (64,), 130),
    ("dies", "group", signal.SIGINT, (signal.SIGINT, 64), 130),
    ("dies", "group", signal.SIGTERM, (), 143),
    ("dies", "group", signal.SIGHUP, (), 129),
]


def stub(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


def shell_status(returncode):
    return 128 - returncode if returncode < 0 else returncode


def run_case(script, work, ctest, target, number, ignored, expected):
    tree = os.path.join(work, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(os.path.join(tree, "tools"))
    os.makedirs(os.path.join(tree, "bin"), exist_ok=True)
    shutil.copy(script, os.path.join(tree, "tools", "test"))
    stub(os.path.join(tree, "tools", "setup-deps"), "exit 0\n")
    stub(os.path.join(tree, "tools", "check-node"), "exit 0\n")
    log = os.path.join(tree, "suites.log")
    stub(os.path.join(tree, "bin", "cmake"), "exit 0\n")
    # ctest --preset NAME: its pid and suite noted, then it waits.
    stub(os.path.join(tree, "bin", "ctest"), CTEST[ctest])
    env = dict(os.environ, SUITES=log,
               PATH=os.path.join(tree, "bin") + os.pathsep + os.environ["PATH"])

    def start():
        os.setsid()
        for n in (signal.SIGINT, signal.SIGQUIT):
            signal.signal(n, signal.SIG_DFL)
        for n in ignored:
            signal.signal(n, signal.SIG_IGN)

    with open(os.path.join(tree, "stderr"), "w") as stderr:
        process = subprocess.Popen([os.path.join(tree, "tools", "test")], env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=stderr, preexec_fn=start)
    try:
        def suites():
            try:
                with open(log) as f:
                    return [line.split() for line in f]
            except OSError:
                return []

        if not runguard.poll(suites, 10):
            return "the first suite's ctest did not start"
        if target == "group":
            os.killpg(process.pid, number)
        else:
            os.kill(int(suites()[0][0]), number)
        runguard.poll(lambda: process.poll() is not None or len(suites()) > 1, 10)
        if len(suites()) > 1:
            return "tools/test went on to the suites %s" % ", ".join(s for _, s in suites()[1:])
        if process.poll() is None:
            return "tools/test did not end in 10 s"
        with open(os.path.join(tree, "stderr")) as f:
            said = f.read().strip()
        ran = [suite for _, suite in suites()]
        status = shell_status(process.returncode)
        if status != expected or ran != ["ci"]:
            return "tools/test ended with status %d after the suites %s, not %d after ci alone%s" % (
                status, ", ".join(ran), expected,
                (": " + said) if said else "")
        return None
    finally:
        # The run's group: tools/test and what its stubs left.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools_test.py TOOLS_TEST")
    failures = []
    with tempfile.TemporaryDirectory(prefix="szegmens-tools-test-") as work:
        for ctest, target, number, ignored, expected in CASES:
            what = "%s to %s, ctest %s%s" % (
                signal.Signals(number).name, target,
                "ending by it" if ctest == "dies" else "exiting 1",
                ", %s ignored at the start" % " and ".join(
                    signal.Signals(n).name if n == signal.SIGINT else "signal %d" % n
                    for n in ignored) if ignored else "")
            problem = run_case(sys.argv[1], work, ctest, target, number, ignored, expected)
            print("%s: %s" % (what, problem or "ok"))
            if problem:
                failures.append(what)
    if failures:
        sys.exit("tools_test.py: failed: " + "; ".join(failures))
    print("tools_test.py: passed")


main()
