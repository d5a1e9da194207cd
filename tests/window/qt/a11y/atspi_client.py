"""The program as an AT-SPI client sees it: the tree of the window, presses
through the Action interface, the value box through the Text interface, and
the event a screen reader listens for on every press.

    dbus-run-session -- python3 atspi_client.py PROGRAM X11PROBE
"""

import time

import a11ysession
from a11ysession import Failure

CAPTIONS = ["a", "b", "c", "d", "e", "f", "g", "tp."]
LABEL = "Koverzios érték"
LIT, UNLIT = "világít", "nem világít"
CHECKED_EVENT = "object:state-changed:checked"

# Presses from the start, each with the action used, what the value box
# shows after it and the buttons then lit.
PRESSES = [
    ("c", "Press", "4", {"c"}),
    ("b", "Toggle", "6", {"b", "c"}),
    ("c", "Press", "2", {"b"}),
    ("tp.", "Press", "130", {"b", "tp."}),
    ("a", "Toggle", "131", {"a", "b", "tp."}),
    ("tp.", "Toggle", "3", {"a", "b"}),
    ("b", "Press", "1", {"a"}),
]


def check(condition, message):
    if not condition:
        raise Failure(message)


def test(session):
    import pyatspi  # after the session is up: it finds the bus on this display
    from gi.repository import GLib

    context = GLib.MainContext.default()

    def pump_until(condition, seconds, what):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def pump_for(seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def find_app():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == session.app.pid:
                return app
        return None

    app = a11ysession.wait_for(find_app, 30, "the program on the accessibility bus")
    check(app.childCount == 1, "the program shows %d windows, not 1" % app.childCount)
    window = app[0]
    check(window.getRole() == pyatspi.ROLE_FRAME,
          "the window's role is %s, not frame" % window.getRoleName())
    check(window.name == a11ysession.TITLE, "the window is named %r" % window.name)

    children = list(window)
    buttons = children[:8]
    check([b.name for b in buttons] == CAPTIONS,
          "the first eight children are %r" % [b.name for b in buttons])
    for button in buttons:
        check(button.getRole() == pyatspi.ROLE_CHECK_BOX,
              "%s: role %s, not check box" % (button.name, button.getRoleName()))
        states = button.getState()
        for state in (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE, pyatspi.STATE_FOCUSABLE,
                      pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE):
            check(states.contains(state), "%s: not %s" % (button.name, state))
        check(not states.contains(pyatspi.STATE_CHECKED), "%s: checked at start" % button.name)
        check(button.description == UNLIT, "%s: described %r" % (button.name, button.description))
    pump_until(lambda: buttons[0].getState().contains(pyatspi.STATE_FOCUSED), 10,
               "the focus on the first button")

    text1 = next((c for c in children if c.getRole() == pyatspi.ROLE_TEXT), None)
    check(text1 is not None, "no text box in the window")
    check(text1.name == LABEL, "the text box is named %r" % text1.name)
    labels = [r.getTarget(i) for r in text1.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for i in range(r.getNTargets())]
    check(len(labels) == 1 and labels[0].getRole() == pyatspi.ROLE_LABEL
          and labels[0].name == LABEL, "the text box is not labelled by Label1")
    value = text1.queryText()
    check(value.getText(0, -1) == "", "the value box is not empty at start")

    events = []

    def on_event(event):
        events.append((event.type, event.source.name, event.source.getRole(), event.detail1))

    pyatspi.Registry.registerEventListener(on_event, CHECKED_EVENT)

    for caption, action_name, shown, lit in PRESSES:
        button = buttons[CAPTIONS.index(caption)]
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check(action_name in names, "%s: no %s action among %r" % (caption, action_name, names))
        del events[:]
        action.doAction(names.index(action_name))
        pump_until(lambda: value.getText(0, -1) == shown, 10,
                   "%s %s to show %s (shows %r)" % (action_name, caption, shown,
                                                   value.getText(0, -1)))
        pump_until(lambda: events, 10, "the checked event of " + caption)
        pump_for(0.2)  # a second event, if there is one, arrives by now
        now_lit = caption in lit
        check(events == [(CHECKED_EVENT, caption, pyatspi.ROLE_CHECK_BOX, int(now_lit))],
              "%s %s sent %r" % (action_name, caption, events))
        for other, name in zip(buttons, CAPTIONS):
            check(other.getState().contains(pyatspi.STATE_CHECKED) == (name in lit),
                  "after %s %s, %s is %schecked" % (action_name, caption, name,
                                                    "" if name not in lit else "not "))
            check(other.description == (LIT if name in lit else UNLIT),
                  "after %s %s, %s is described %r" % (action_name, caption, name,
                                                       other.description))

    pyatspi.Registry.deregisterEventListener(on_event, CHECKED_EVENT)


if __name__ == "__main__":
    a11ysession.main(test)
