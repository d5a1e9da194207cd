"""Ctrl-C in the middle of the Linux suites, ci and asan
(interruptedrun.py): a run of the AT-SPI client test (a D-Bus session of
its own, an Xvfb, the accessibility bus and its registry, the program)
beside the end-to-end tests on an Xvfb and on a weston of their own is
interrupted once the accessibility test's desktop is up. It must end by
SIGINT, nothing of it may stay, and a run of the same tests after it must
pass.
  linux.py CTEST BUILD_DIR WORK
"""

import os

import interruptedrun


def ready(processes):
    names = {os.path.basename(p.command.split(" ")[0]) for p in processes}
    return {"dbus-daemon", "at-spi-bus-launcher", "Xvfb", "szegmens"} <= names


interruptedrun.main("the accessibility test's D-Bus, Xvfb and program",
                    ["atspi_client", "end_to_end", "wayland_scale1"], ready)
