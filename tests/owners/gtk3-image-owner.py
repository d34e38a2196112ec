#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# gtk3-image-owner: puts a picture on CLIPBOARD the way a GTK 3 application does, and serves it
# until killed or until another client takes the clipboard.
# Usage: gtk3-image-owner.py [--on-click] PICTURE_FILE
# Prints "ready" once it owns the clipboard. With --on-click it shows a small window and takes
# the clipboard at the first click on it (Wayland grants the clipboard only with an input serial).
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import Gdk, GdkPixbuf, GLib, Gtk  # noqa: E402


def main(argv):
    args = argv[1:]
    on_click = "--on-click" in args
    files = [a for a in args if a != "--on-click"]
    if len(files) != 1:
        print("usage: gtk3-image-owner.py [--on-click] PICTURE_FILE", file=sys.stderr)
        return 2
    try:
        pixbuf = GdkPixbuf.Pixbuf.new_from_file(files[0])
    except GLib.Error as e:
        print(f"gtk3-image-owner: {e.message}", file=sys.stderr)
        return 1

    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    # The window GDK reports as the owner once the picture is set; None until then.
    state = {"owner": None}

    def take():
        clipboard.set_image(pixbuf)
        state["owner"] = Gdk.selection_owner_get(Gdk.SELECTION_CLIPBOARD)
        print("ready", flush=True)

    def on_owner_change(_cb, event):
        # Any owner but the window we set it from means another client has taken the clipboard.
        if state["owner"] is not None and Gdk.selection_owner_get(Gdk.SELECTION_CLIPBOARD) != state["owner"]:
            Gtk.main_quit()

    if on_click:
        window = Gtk.Window(title="gtk3-image-owner")
        window.set_default_size(160, 120)
        window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)

        def pressed(_w, _e):
            if state["owner"] is None:
                take()
            return False

        window.connect("button-press-event", pressed)
        window.connect("destroy", lambda _w: Gtk.main_quit())
        window.show_all()
    else:
        GLib.idle_add(lambda: take() and False)

    clipboard.connect("owner-change", on_owner_change)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
