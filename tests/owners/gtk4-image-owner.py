#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# gtk4-image-owner: puts a picture on CLIPBOARD the way a GTK 4 application does (a texture as the
# clipboard's content, so GTK offers and encodes its own image types), and serves it until killed
# or until another client takes the clipboard.
# Usage: gtk4-image-owner.py [--on-click] PICTURE_FILE
# Prints "ready" once it owns the clipboard. With --on-click it takes the clipboard at the first
# click on its small window, as Wayland grants the clipboard only with a real input serial;
# otherwise at start.
import os
import sys

import gi

# The accessibility bridge looks for a session bus when a window opens; a test display has none.
os.environ.setdefault("GTK_A11Y", "none")

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, GLib, GObject, Gtk  # noqa: E402


class Owner:
    def __init__(self, texture, on_click):
        self.texture = texture
        self.owned = False
        self.status = 0
        # A plain main loop, not a GtkApplication: that would look for a session bus, which a
        # test's private display does not have.
        self.loop = GLib.MainLoop()
        self.clipboard = Gdk.Display.get_default().get_clipboard()
        self.clipboard.connect("changed", self.changed)
        if on_click:
            self.window = Gtk.Window(title="gtk4-image-owner")
            self.window.set_default_size(160, 120)
            click = Gtk.GestureClick()
            click.connect("pressed", self.pressed)
            self.window.add_controller(click)
            self.window.connect("close-request", self.closed)
            self.window.present()
        else:
            GLib.idle_add(self.take)

    def pressed(self, _gesture, _n, _x, _y):
        if not self.owned:
            self.take()

    def closed(self, _window):
        self.loop.quit()
        return False

    def take(self):
        # set_texture is not introspected; a provider for a GdkTexture value is what it builds.
        provider = Gdk.ContentProvider.new_for_value(GObject.Value(Gdk.Texture, self.texture))
        self.clipboard.set_content(provider)
        self.owned = self.clipboard.is_local()
        if self.owned:
            print("ready", flush=True)
        else:
            print("gtk4-image-owner: could not take the clipboard", file=sys.stderr)
            self.status = 1
            self.loop.quit()
        return GLib.SOURCE_REMOVE

    def changed(self, clipboard):
        # "changed" also follows our own claim; only a content we no longer own ends the run.
        if self.owned and not clipboard.is_local():
            self.loop.quit()

    def run(self):
        self.loop.run()
        return self.status


def main(argv):
    args = argv[1:]
    on_click = "--on-click" in args
    files = [a for a in args if a != "--on-click"]
    if len(files) != 1:
        print("usage: gtk4-image-owner.py [--on-click] PICTURE_FILE", file=sys.stderr)
        return 2
    Gtk.init()
    try:
        texture = Gdk.Texture.new_from_filename(files[0])
    except GLib.Error as e:
        print(f"gtk4-image-owner: {e.message}", file=sys.stderr)
        return 1
    return Owner(texture, on_click).run()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
