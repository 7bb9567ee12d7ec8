#!/usr/bin/env python3
"""Prints what a screen reader finds in the windows of one process, through AT-SPI on the
D-Bus session of the environment: one accessible a line, its role, a tab and its name (or,
for a text field, its text), then a tab and "disabled" when it is not enabled.

usage: accessible_texts.py PID
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def nodes(root):
    """Every accessible under root, depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        for index in range(node.get_child_count() - 1, -1, -1):
            stack.append(node.get_child_at_index(index))


def text_of(node):
    name = node.get_name() or ""
    if name:
        return name
    text = node.get_text_iface()
    return text.get_text(0, -1) if text is not None else ""


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is None or app.get_process_id() != pid:
            continue
        for node in nodes(app):
            enabled = node.get_state_set().contains(Atspi.StateType.ENABLED)
            text = text_of(node).replace("\n", " ").replace("\t", " ")
            print(f"{node.get_role_name()}\t{text}" + ("" if enabled else "\tdisabled"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
