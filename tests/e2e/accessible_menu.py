#!/usr/bin/python3
"""Drives the editor's menus through the accessibility bus (AT-SPI), where
no input can be sent: a headless Wayland compositor has no seat.

wait-for-menu-bar: waits until the program "tessery" shows its menu bar.
choose TITLE/.../ITEM: runs the menu item found by its path of captions
(the text before a tab), as a click on it would.
"""
import sys
import time
import warnings

import gi

# Atspi 2.46 marks the action names as deprecated without a replacement.
warnings.filterwarnings("ignore", category=DeprecationWarning)

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

PROGRAM = "tessery"


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def program():
    desktop = Atspi.get_desktop(0)
    return next((a for a in children(desktop) if a.get_name() == PROGRAM), None)


def menu_bar(application):
    pending = children(application)
    while pending:
        node = pending.pop(0)
        if node.get_role() == Atspi.Role.MENU_BAR:
            return node
        pending.extend(children(node))
    return None


def caption(node):
    return (node.get_name() or "").split("\t")[0]


def find_item(bar, path):
    node = bar
    for title in path.split("/"):
        found = None
        for child in children(node):
            # A menu's items sit in its pop-up menu.
            candidates = [child] + [c for c in children(child) if c.get_role() == Atspi.Role.MENU_ITEM]
            if child.get_role() == Atspi.Role.POPUP_MENU:
                candidates = children(child)
            found = next((c for c in candidates if caption(c) == title), None)
            if found:
                break
        if found is None:
            return None
        node = found
    return node


def wait_for(find, what, tries=100):
    for _ in range(tries):
        try:
            found = find()
        except gi.repository.GLib.GError:
            found = None
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit(f"waited in vain for {what}")


def main():
    command = sys.argv[1]
    bar = wait_for(lambda: (lambda a: a and menu_bar(a))(program()), f"the menu bar of {PROGRAM}")
    if command == "wait-for-menu-bar":
        return
    if command == "choose":
        item = wait_for(lambda: find_item(bar, sys.argv[2]), f"the menu item {sys.argv[2]}", 20)
        count = Atspi.Action.get_n_actions(item)
        if count == 0:
            sys.exit(f"the menu item {sys.argv[2]} has no action")
        names = [Atspi.Action.get_action_name(item, i) for i in range(count)]
        try:
            Atspi.Action.do_action(item, names.index("press") if "press" in names else 0)
        except gi.repository.GLib.GError as error:
            # An item that ends the program (Quit) may end it before its answer
            # goes out; the caller sees the program's end for itself.
            if "disconnected" not in str(error):
                raise
        return
    sys.exit(f"unknown command {command}")


main()
