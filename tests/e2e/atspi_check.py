#!/usr/bin/env python3
"""What a screen reader finds over AT-SPI in the running updater.

  atspi_check.py expect PAGE      waits (bounded) until the window's nodes are PAGE's, else fails
  atspi_check.py press NAME       the "click" action of the button named NAME
  atspi_check.py listen FILE      records events in FILE, one a line, until ended:
                                  "type|role|name|detail1|child's role|child's name"

Every node is checked: role, name, the states a reader relies on, and the
progress bar's value and range.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Corvane HT40Q Xbox Headset Updater_Config"
PROMPT = "Click here to select update file"

LABEL = pyatspi.ROLE_LABEL
BUTTON = pyatspi.ROLE_PUSH_BUTTON
PROGRESS = pyatspi.ROLE_PROGRESS_BAR


def frame_texts(*page):
    return [(LABEL, "Corvane HT40Q Headset Updater"), (LABEL, "Copyright 2025 Corvane. All rights reserved.")] + list(page)


WINDOW_BUTTONS = [(BUTTON, "Minimize", "enabled"), (BUTTON, "Close", "enabled")]

# Per page: (role, name[, "enabled" | "disabled" | "focused"]) in the order of the
# nodes. Buttons without a word are enabled; a progress bar carries its value check.
PAGES = {
    "main": frame_texts(
        (LABEL, "Welcome!"),
        (LABEL, "1. Plug the dongle into your PC."),
        (LABEL, "2. Switch the headset on."),
        (LABEL, "3. Wait until it is found."),
        (LABEL, "4. Press Next to continue."),
        (LABEL, "Press F1 for help."),
    )
    + WINDOW_BUTTONS
    + [(BUTTON, "Next", "enabled")],
    "update": frame_texts(
        (LABEL, "USB Dongle"),
        (LABEL, "Connected"),
        (LABEL, "Installed firmware:"),
        (LABEL, "v1.0.5.2"),
    )
    + WINDOW_BUTTONS
    + [(BUTTON, "Update", "disabled"), (BUTTON, "Back", "enabled"), (BUTTON, PROMPT, "enabled")],
    "update_file_focused": frame_texts(
        (LABEL, "USB Dongle"),
        (LABEL, "Connected"),
        (LABEL, "Installed firmware:"),
        (LABEL, "v1.0.5.2"),
    )
    + WINDOW_BUTTONS
    + [(BUTTON, "Update", "disabled"), (BUTTON, "Back", "enabled"), (BUTTON, PROMPT, "focused")],
    "update_chosen": frame_texts(
        (LABEL, "USB Dongle"),
        (LABEL, "Connected"),
        (LABEL, "Installed firmware:"),
        (LABEL, "v1.0.5.2"),
    )
    + WINDOW_BUTTONS
    + [(BUTTON, "Update", "enabled"), (BUTTON, "Back", "enabled"), (BUTTON, "HT40Q_6201_V1.0.5_20250101.ef", "focused")],
    "updating": frame_texts(
        (LABEL, "Updating..."),
        (LABEL, "Do not unplug the dongle"),
        (LABEL, "or switch the headset off."),
        (LABEL, "%"),
    )
    + WINDOW_BUTTONS
    + [(PROGRESS, "", "progress")],
    "success": frame_texts(
        (LABEL, "Complete"),
        (LABEL, "The new firmware is installed."),
        (LABEL, "Replug the dongle and switch"),
        (LABEL, "the headset off and on again."),
        (LABEL, "Press Done to finish."),
        (LABEL, "V1.0.5"),
    )
    + WINDOW_BUTTONS
    + [(BUTTON, "Done", "focused")],
}


def find_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == TITLE:
                return window
    return None


def surface(window):
    """The drawing surface: the window's descendant whose children are the nodes."""
    stack = [window]
    while stack:
        node = stack.pop()
        if node.getRole() == pyatspi.ROLE_PANEL and node.childCount > 0:
            return node
        stack.extend(child for child in node if child is not None)
    return None


def problems(page, window):
    """What differs between the window's nodes and PAGE's; empty when nothing does."""
    if window is None:
        return ["no window titled " + TITLE]
    if window.getRole() != pyatspi.ROLE_FRAME:
        return ["the window's role is %s" % window.getRoleName()]
    panel = surface(window)
    if panel is None:
        return ["the window has no drawing surface with nodes"]
    expected = PAGES[page]
    nodes = [panel.getChildAtIndex(i) for i in range(panel.childCount)]
    found = [(n.getRole(), n.name) for n in nodes]
    wanted = [(e[0], e[1]) for e in expected]
    # The percentage changes while the update runs: only its sign is compared.
    found_cmp = [(r, "%" if page == "updating" and r == LABEL and n.endswith("%") else n) for r, n in found]
    if found_cmp != wanted:
        return ["nodes %s, expected %s" % (found, wanted)]
    issues = []
    window_extents = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    for node, want in zip(nodes, expected):
        states = node.getState()
        label = "%s %r" % (node.getRoleName(), node.name)
        if node.getIndexInParent() != nodes.index(node):
            issues.append("%s: index in parent %d" % (label, node.getIndexInParent()))
        if node.parent != panel:
            issues.append("%s: its parent is not the surface" % label)
        for state in (pyatspi.STATE_VISIBLE, pyatspi.STATE_SHOWING):
            if not states.contains(state):
                issues.append("%s: not %s" % (label, pyatspi.stateToString(state)))
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        inside = (
            extents.width > 0
            and extents.height > 0
            and window_extents.x <= extents.x
            and extents.x + extents.width <= window_extents.x + window_extents.width + 1
            and window_extents.y <= extents.y
            and extents.y + extents.height <= window_extents.y + window_extents.height + 1
        )
        if not inside:
            issues.append("%s: extents %s outside the window %s" % (label, extents, window_extents))
        word = want[2] if len(want) > 2 else None
        if want[0] == LABEL:
            continue
        enabled = states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)
        focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        focused = states.contains(pyatspi.STATE_FOCUSED)
        want_enabled = word != "disabled"
        if enabled != want_enabled or focusable != want_enabled:
            issues.append("%s: enabled %s, focusable %s" % (label, enabled, focusable))
        if focused != (word == "focused"):
            issues.append("%s: focused %s" % (label, focused))
        if want[0] == BUTTON:
            action = node.queryAction()
            if action.nActions != 1 or action.getName(0) != "click":
                issues.append("%s: actions %s" % (label, [action.getName(i) for i in range(action.nActions)]))
        if want[0] == PROGRESS:
            value = node.queryValue()
            if value.minimumValue != 0 or value.maximumValue != 100 or not 0 <= value.currentValue <= 100:
                issues.append("%s: value %s in %s..%s" % (label, value.currentValue, value.minimumValue, value.maximumValue))
    return issues


def expect(page, timeout=20):
    end = time.time() + timeout
    while True:
        try:
            issues = problems(page, find_window())
        except Exception as error:  # a node that left while it was read: read again
            issues = ["reading the tree failed: %r" % error]
        if not issues:
            print("%s: as expected" % page)
            return 0
        if time.time() > end:
            print("the %s page over AT-SPI: %s" % (page, "; ".join(issues)), file=sys.stderr)
            return 1
        time.sleep(0.3)


def press(name):
    panel = surface(find_window() or sys.exit("no window"))
    for i in range(panel.childCount):
        node = panel.getChildAtIndex(i)
        if node.getRole() == BUTTON and node.name == name:
            return 0 if node.queryAction().doAction(0) else 1
    print("no button named %r" % name, file=sys.stderr)
    return 1


def listen(path):
    out = open(path, "w", buffering=1)

    def record(event):
        try:
            source = event.source
            child = event.any_data if isinstance(event.any_data, pyatspi.Accessible) else None
            line = [str(event.type), source.getRoleName(), source.name, str(event.detail1)]
            line += [child.getRoleName(), child.name] if child is not None else ["", ""]
            out.write("|".join(line) + "\n")
        except Exception as error:  # an object gone before it was read
            out.write("unreadable %s: %r\n" % (event.type, error))

    pyatspi.Registry.registerEventListener(
        record,
        "object:children-changed",
        "object:state-changed:focused",
        "object:property-change:accessible-value",
        "object:property-change:accessible-name",
    )
    out.write("listening\n")
    context = GLib.MainContext.default()
    while True:
        context.iteration(True)


if __name__ == "__main__":
    command, argument = sys.argv[1], sys.argv[2]
    if command == "expect":
        sys.exit(expect(argument))
    if command == "press":
        sys.exit(press(argument))
    if command == "listen":
        listen(argument)
    sys.exit("unknown command " + command)
