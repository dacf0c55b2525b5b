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

# The window's caption is the program's fixed name; readers hear the title it draws.
TITLE = "Corvane HT40Q Headset Updater"
PROMPT = "Click here to select update file"
FILE_BUTTON = "Firmware file"

LABEL = pyatspi.ROLE_LABEL
HEADING = pyatspi.ROLE_HEADING
BUTTON = pyatspi.ROLE_PUSH_BUTTON
PROGRESS = pyatspi.ROLE_PROGRESS_BAR


def page(heading, texts, controls, window_buttons="enabled", minimize=None):
    """A page in reading order: the title, the page's heading and texts, its
    controls, the window's buttons, and the copyright line last. Minimize holds
    the focus on a page whose own controls cannot take it."""
    return (
        [(LABEL, TITLE), (HEADING, heading)]
        + [(LABEL, text) for text in texts]
        + controls
        + [(BUTTON, "Minimize", minimize or window_buttons), (BUTTON, "Close", window_buttons)]
        + [(LABEL, "Copyright 2025 Corvane. All rights reserved.")]
    )


UPDATE_TEXTS = ["Connected", "Installed firmware:", "v1.0.5.2"]

# Per page: (role, name[, "enabled" | "disabled" | "focused"[, description]]) in
# the order of the nodes. Buttons without a word are enabled; a progress bar
# carries its value check.
PAGES = {
    "main": page(
        "Welcome!",
        ["1. Plug the dongle into your PC.", "2. Switch the headset on.", "3. Wait until it is found.",
         "4. Press Next to continue.", "Press F1 for help."],
        [(BUTTON, "Next", "focused")],
    ),
    "update": page(
        "USB Dongle",
        UPDATE_TEXTS,
        [(BUTTON, FILE_BUTTON, "focused", PROMPT), (BUTTON, "Back", "enabled"), (BUTTON, "Update", "disabled")],
    ),
    "update_behind_dialog": page(
        "USB Dongle",
        UPDATE_TEXTS,
        [(BUTTON, FILE_BUTTON, "disabled", PROMPT), (BUTTON, "Back", "disabled"), (BUTTON, "Update", "disabled")],
        window_buttons="disabled",
    ),
    "update_chosen": page(
        "USB Dongle",
        UPDATE_TEXTS,
        [(BUTTON, FILE_BUTTON, "focused", "HT40Q_6201_V1.0.5_20250101.ef"), (BUTTON, "Back", "enabled"),
         (BUTTON, "Update", "enabled")],
    ),
    "updating": page(
        "Updating...",
        ["Do not unplug the dongle", "or switch the headset off.", "%"],
        [(PROGRESS, "Update progress", "progress")],
        minimize="focused",
    ),
    "success": page(
        "Complete",
        ["The new firmware is installed.", "Replug the dongle and switch", "the headset off and on again.",
         "Press Done to finish.", "V1.0.5"],
        [(BUTTON, "Done", "focused")],
    ),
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
        if node.getRole() == pyatspi.ROLE_FILLER and node.childCount > 0:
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
        if want[0] == HEADING:
            level = dict(attribute.split(":", 1) for attribute in node.getAttributes()).get("level")
            if level != "1":
                issues.append("%s: heading level %s" % (label, level))
        if want[0] in (LABEL, HEADING):
            continue
        if len(want) > 3 and node.description != want[3]:
            issues.append("%s: description %r" % (label, node.description))
        enabled = states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)
        focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        focused = states.contains(pyatspi.STATE_FOCUSED)
        want_enabled = word != "disabled"
        # The progress bar shows the progress and is no tab stop.
        want_focusable = want_enabled and want[0] == BUTTON
        if enabled != want_enabled or focusable != want_focusable:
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
