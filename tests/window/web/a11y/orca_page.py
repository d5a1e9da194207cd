"""What Orca says about the page in Chromium: on Tab, the button's caption,
its role, pressed state and description; on Space, the new state, then the
new value of the value box, announced without moving the focus.

Orca runs with its speech on (to no sound device here): it presents a
live region's message only then. Its debug log's SPEECH OUTPUT lines are
what it says. The value is heard from the page's live region, a plain div
with aria-live="polite" and aria-atomic="true", which Chromium shows to
AT-SPI as a section: Orca 48 takes only one text insertion of an
application in a tenth of a second, save a live section's, and the value
box's comes in the same moment as the region's, so a region with
role="status" went unsaid there ("Ignoring object:text-changed:insert due
to multiple instances in short time" in its log).

Chromium runs on an Xvfb of the test's own, not headless, with its
accessibility on from the start, a profile of its own in which translation
is off (a Hungarian page otherwise gets a translation bubble, which Orca
reads as an alert), and the accessibility bus of the D-Bus session this
runs in. The desktop, the accessibility bus and Orca are the ones every
accessibility test shares (tests/window/a11y): a11ysession.Session and
orca.Orca.

    dbus-run-session -- python3 orca_page.py TOOLS_SERVE PAGE_DIR CHROMIUM
"""

import json
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "a11y"))

import a11ysession  # noqa: E402
from a11ysession import Failure  # noqa: E402
from orca import Orca, turn  # noqa: E402

TITLE, LABEL = a11ysession.TITLE, a11ysession.LABEL
LIT, UNLIT = a11ysession.LIT, a11ysession.UNLIT

# Each key; the utterances Orca makes after it, in this order (others may
# come between); and those it must not make.
STEPS = [
    ("Tab", ["b toggle button not pressed.", UNLIT + "."], []),
    ("space", ["pressed", "%s 2" % LABEL], ["not pressed"]),
    ("Tab", ["c toggle button not pressed.", UNLIT + "."], []),
    ("space", ["pressed", "%s 6" % LABEL], ["not pressed"]),
    ("shift+Tab", ["b toggle button pressed.", LIT + "."], []),
    ("space", ["not pressed", "%s 4" % LABEL], ["pressed"]),
]


class PageSession(a11ysession.Session):
    """The desktop of a11ysession.Session with Chromium on the page as its
    program, served on 127.0.0.1 by tools/serve."""

    def __init__(self, serve, page, chromium):
        super().__init__(chromium, None)
        self.serve = serve
        self.page = page
        self.url = None

    def _spawn(self, argv, log, **kwargs):
        if argv != [self.program]:
            return super()._spawn(argv, log, **kwargs)
        server = subprocess.Popen([self.serve, self.page], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self._started.append(server)
        self.url = server.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            raise Failure("tools/serve said %r" % self.url)
        profile = self.path("profile")
        os.makedirs(os.path.join(profile, "Default"))
        with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
            json.dump({"translate": {"enabled": False}}, f)
        chromium = [self.program, "--user-data-dir=" + profile, "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-features=Translate",
                    "--force-renderer-accessibility", "--password-store=basic",
                    "--ozone-platform=x11", "--disable-gpu", "--window-size=600,480",
                    "--window-position=0,0", "--app=" + self.url,
                    # No sandbox, as the other page tests start Chromium:
                    # it will not start as root with one, nor where it can
                    # make none (in a chroot, with no setuid sandbox
                    # installed); the page is the test's own. Without
                    # --test-type the window shows a bar about that flag,
                    # which Orca would read.
                    "--no-sandbox", "--test-type"]
        return super()._spawn(chromium, log, **kwargs)

    def _find_window(self):
        if self.app.poll() is not None:
            raise Failure("Chromium ended at start with status %d" % self.app.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + TITLE],
                               capture_output=True, text=True, timeout=10)
        return found.stdout.split()[0] if found.stdout.split() else None

    def close_program(self):
        app, self.app = self.app, None
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("Chromium did not end on SIGTERM")


def test(session):
    with Orca(session) as orca:
        log = orca.log
        # Started, Orca presents the page and its focused first button.
        orca.said(["a toggle button not pressed.", UNLIT + "."], 0,
                  "Orca to present the first button", 30)
        print("start: %r" % log.utterances())
        orca.settle(1, 15)
        if any("translat" in said.lower() for said in log.utterances()):
            raise Failure("Orca read a translation offer: %r" % log.utterances())
        for key, expected, wrong in STEPS:
            orca.step(lambda: session.key(key), key, expected, wrong, 10)


def main(seconds=90):
    if len(sys.argv) != 4:
        sys.exit("usage: %s TOOLS_SERVE PAGE_DIR CHROMIUM" % sys.argv[0])
    signal.signal(signal.SIGALRM, a11ysession._out_of_time)
    signal.alarm(seconds)
    try:
        with PageSession(*sys.argv[1:]) as session:
            test(session)
            session.close_program()
    except Failure as failure:
        sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), failure))
    print("%s: passed" % os.path.basename(sys.argv[0]))


if __name__ == "__main__":
    with turn():
        main()
