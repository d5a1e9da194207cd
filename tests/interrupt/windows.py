"""Ctrl-C in the middle of the Windows suite (interruptedrun.py): a run of
the end-to-end test, in the `wine` fixture (an Xvfb, a persistent
wineserver and the Wine programs of its session: services.exe and the
rest), beside the system-DPI test and its Wine set-up of its own, is
interrupted once both sessions are up. It must end by SIGINT, neither
session may stay, and a run of the same tests after it must pass. The
fixtures live in WORK/fixtures (SZEGMENS_FIXTURES_DIR), apart from the
build's own.
  windows.py CTEST BUILD_DIR WORK
"""

import os
import sys

import interruptedrun

fixtures = os.path.join(os.path.abspath(sys.argv[-1]), "fixtures")
shared = os.path.join(fixtures, "wine")
system_dpi = os.path.join(fixtures, "system-dpi", "wine")


def ready(processes):
    def running(session, program):
        return any(p.env.get("SZEGMENS_WINE_SESSION") == session and program in p.command
                   for p in processes)

    return (running(shared, "services.exe") and running(shared, "Xvfb")
            and running(system_dpi, "wineserver"))


interruptedrun.main("the two Wine sessions", ["end_to_end_win32", "form1_system_dpi_win32"],
                    ready, {"SZEGMENS_FIXTURES_DIR": fixtures})
