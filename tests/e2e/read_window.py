#!/usr/bin/env python3
"""Reads the updater's main window from outside, through accessibility (AT-SPI), as a screen
reader does, while it offers two updates and while it installs them.

usage: read_window.py PROGRAM DISPLAY

Runs PROGRAM (an update.exe in a program folder set up to offer two updates) on the X
display, under the D-Bus session this script runs in. Prints one line per finding and ends
with 0 when the window read as expected: the status line "2 update-uri disponibile .", the
list of the two updates, the Update button enabled, then disabled once Enter started the run,
and the program ended by itself. Every wait is bounded.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from accessible_texts import nodes  # noqa: E402


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    return None


def application(name):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(index)
        if child is not None and child.get_name() == name:
            return child
    return None


def role(node):
    return node.get_role_name()


def enabled(node):
    return node.get_state_set().contains(Atspi.StateType.ENABLED)


def find(app, wanted_role, name=None):
    return [n for n in nodes(app) if role(n) == wanted_role and (name is None or n.get_name() == name)]


def main():
    program, display = sys.argv[1], sys.argv[2]
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    updater = subprocess.Popen([program], cwd=os.path.dirname(program), env=environment)
    failures = []
    try:
        app = wait_for(lambda: application("update.exe"), 30)
        if app is None:
            print("no accessible application update.exe")
            return 1
        status = wait_for(lambda: find(app, "label", "2 update-uri disponibile ."), 30)
        print("status line:", "found" if status else "missing")
        if not status:
            failures.append("status")
        lists = [n for n in find(app, "list") if n.get_child_count() > 0]
        names = [lists[0].get_child_at_index(i).get_name() for i in range(lists[0].get_child_count())] if lists else []
        print("list:", names)
        if names != ["Update_0012", "Update_0013"]:
            failures.append("list")
        buttons = find(app, "push button", "Update")
        print("Update buttons:", len(buttons), "enabled:", [enabled(b) for b in buttons])
        if not buttons or not all(enabled(b) for b in buttons):
            failures.append("enabled")

        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Update ORVEX$"], env=environment,
                                capture_output=True, text=True, timeout=10).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=environment, timeout=10)
        subprocess.run(["xdotool", "key", "Return"], env=environment, timeout=10)
        disabled = wait_for(lambda: all(not enabled(b) for b in find(app, "push button", "Update")), 20)
        print("Update disabled during the run:", bool(disabled))
        if not disabled:
            failures.append("disabled")
        ended = updater.wait(timeout=60)
        print("update.exe ended with", ended)
    finally:
        if updater.poll() is None:
            updater.kill()
            updater.wait()
    print("failures:", failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
