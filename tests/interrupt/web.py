"""Ctrl-C in the middle of the page's suite (interruptedrun.py): a run of
the page's tests in Chromium and in Firefox, each browser started by
puppeteer in a session of its own, is interrupted once both browsers are
up. It must end by SIGINT, no browser may stay, and a run of the same
tests after it must pass.
  web.py CTEST BUILD_DIR WORK
"""

import os

import interruptedrun


def ready(processes):
    names = {os.path.basename(p.command.split(" ")[0]) for p in processes}
    return {"chromium", "firefox-esr"} <= names


interruptedrun.main("Chromium and Firefox", ["web_page", "web_firefox"], ready)
