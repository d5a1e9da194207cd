"""The program as an AT-SPI client sees it: the tree of the window, presses
through the Action interface, the value box through the Text interface, and
the events a screen reader listens for on every press: the button's new
state, then the new value in a notification, and no change of a name or
a description announced. Every Text query of
the value box, at every offset and just outside, after every press and on
typed texts, returns within two seconds and answers within the text. Last,
presses with libatspi's cache on, as screen readers run it: the new value
is read from the notification, never an old one.

    dbus-run-session -- python3 atspi_client.py PROGRAM X11PROBE
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "a11y"))

import a11ysession  # noqa: E402
from a11ysession import Failure  # noqa: E402

CAPTIONS = ["a", "b", "c", "d", "e", "f", "g", "tp."]
LABEL = a11ysession.LABEL
LIT, UNLIT = a11ysession.LIT, a11ysession.UNLIT
CHECKED_EVENT = "object:state-changed:checked"
SHOWING_EVENT = "object:state-changed:showing"
# Qt 6.4 sends these with the object, not the new text, as their data: of
# no use to a screen reader, which must never be sent them. A notification's
# name never changes (each value has a notification of its own) and a
# button's description is changed unannounced.
CHANGE_EVENTS = ["object:property-change:accessible-description",
                 "object:property-change:accessible-name"]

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


# Texts put into the value box through the EditableText interface, as typed.
TYPED = ["255", "ab cd. ef", "Ab. Cd", ""]

BOUNDARIES = ["CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "SENTENCE_END", "LINE_START",
              "LINE_END"]


def check(condition, message):
    if not condition:
        raise Failure(message)


def ask(query, *arguments):
    """One call to the program; a call that fails or times out fails the test."""
    from gi.repository import GLib

    try:
        return query(*arguments)
    except GLib.Error as error:
        raise Failure("%s%r failed: %s" % (query.__name__, arguments, error.message))


def sweep(value, shown):
    """Asks the value box, showing `shown`, for its text at, before and after
    every offset, by every boundary type, and for its attribute
    runs: each answer is the text between its own offsets, the text at an
    offset holds the offset, a line is the whole text, and each run holds
    its offset."""
    import pyatspi

    length = len(shown)
    for offset in range(-1, length + 2):
        inside = 0 <= offset <= length
        answers = []
        for name in BOUNDARIES:
            boundary = getattr(pyatspi, "TEXT_BOUNDARY_" + name)
            for query in (value.getTextAtOffset, value.getTextBeforeOffset,
                          value.getTextAfterOffset):
                answers.append((query, name, ask(query, offset, boundary)))
            text, start, end = answers[-3][2]
            if name.startswith("LINE") and inside:
                check(text == shown, "%r: the line at %d is %r" % (shown, offset, text))
            elif offset >= 0 and offset < length:
                check(start <= offset < end,
                      "%r: the text at %d by %s is %r (%d, %d)" % (shown, offset, name, text,
                                                                 start, end))
        for query, name, (text, start, end) in answers:
            if inside:
                check(0 <= start <= end <= length and text == shown[start:end],
                      "%r: %s(%d, %s) gave %r (%d, %d)" % (shown, query.__name__, offset, name,
                                                           text, start, end))
            elif offset != -1:
                check(text == "", "%r: %s(%d, %s) gave %r" % (shown, query.__name__, offset,
                                                              name, text))
        _, start, end = ask(value.getAttributeRun, offset, False)
        if 0 <= offset < length:
            check(start <= offset < end,
                  "%r: the attribute run at %d is (%d, %d)" % (shown, offset, start, end))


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
    pyatspi.setTimeout(2000, 5000)  # milliseconds for a call; for calls to a new program
    sweep(value, "")

    events = []

    def on_event(event):
        events.append((event.type, event.source.name, event.source.getRole(), event.detail1))

    listened = [CHECKED_EVENT, SHOWING_EVENT] + CHANGE_EVENTS
    pyatspi.Registry.registerEventListener(on_event, *listened)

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
        check(value.caretOffset == len(shown), "the caret is not at the end of %r" % shown)
        sweep(value, shown)
        pump_until(lambda: len(events) >= 2, 10, "the events of " + caption)
        pump_for(0.2)  # a third event, if there is one, arrives by now
        now_lit = caption in lit
        check(events == [(CHECKED_EVENT, caption, pyatspi.ROLE_CHECK_BOX, int(now_lit)),
                         (SHOWING_EVENT, shown, pyatspi.ROLE_NOTIFICATION, 1)],
              "%s %s sent %r" % (action_name, caption, events))
        for other, name in zip(buttons, CAPTIONS):
            check(other.getState().contains(pyatspi.STATE_CHECKED) == (name in lit),
                  "after %s %s, %s is %schecked" % (action_name, caption, name,
                                                    "" if name not in lit else "not "))
            check(other.description == (LIT if name in lit else UNLIT),
                  "after %s %s, %s is described %r" % (action_name, caption, name,
                                                       other.description))

    pyatspi.Registry.deregisterEventListener(on_event, *listened)

    editable = text1.queryEditableText()
    for typed in TYPED:
        check(ask(editable.setTextContents, typed), "cannot put %r into the value box" % typed)
        pump_until(lambda: value.getText(0, -1) == typed, 10, "the value box to show %r" % typed)
        sweep(value, typed)

    cached_presses(buttons)


def cached_presses(buttons):
    """Presses b twice inside libatspi's main loop, where its cache is on:
    each press's notification names the new value, and the button is read
    checked as it is lit."""
    import pyatspi
    from gi.repository import Atspi, GLib

    button = buttons[CAPTIONS.index("b")]
    # The state left by the presses before: a lit. b lights, then goes out.
    expected = [("3", True), ("1", False)]
    heard, failures = [], []

    def press():
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))
        return False

    def on_event(event):
        if event.type != SHOWING_EVENT or event.source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return
        heard.append((event.source.name, button.getState().contains(pyatspi.STATE_CHECKED)))
        if len(heard) < len(expected):
            GLib.idle_add(press)
        else:
            Atspi.event_quit()

    def give_up():
        failures.append("timed out with %r heard of %r" % (heard, expected))
        Atspi.event_quit()
        return False

    pyatspi.Registry.registerEventListener(on_event, SHOWING_EVENT)
    GLib.idle_add(press)
    deadline = GLib.timeout_add(10000, give_up)
    Atspi.event_main()
    if not failures:
        GLib.source_remove(deadline)
    pyatspi.Registry.deregisterEventListener(on_event, SHOWING_EVENT)
    check(not failures, failures[0] if failures else "")
    check(heard == expected, "with the cache on, the presses of b were heard as %r, not %r"
          % (heard, expected))


if __name__ == "__main__":
    a11ysession.main(test)
