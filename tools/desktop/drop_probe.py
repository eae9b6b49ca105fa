#!/usr/bin/python3
# Another program for the desktop drag tests, on the toolkit's own drag and
# drop.
#
#   drop_probe.py receive OUTDIR X Y   a window at (X, Y) that takes drops: it
#       writes the targets a drop offers to OUTDIR/targets.txt (one a line),
#       fetches application/pdf, image/png and text/plain;charset=utf-8 into
#       OUTDIR/drop.pdf, drop.png and drop.txt when offered, then OUTDIR/done.
#   drop_probe.py send FILE X Y        a window at (X, Y) whose drags carry FILE
#       as a text/uri-list.
#
# Each prints "ready" once its window is shown.
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

WANTED = [("application/pdf", "drop.pdf"), ("image/png", "drop.png"), ("text/plain;charset=utf-8", "drop.txt")]


def window_at(title, x, y):
    window = Gtk.Window(title=title)
    window.set_default_size(240, 180)
    window.move(x, y)
    window.connect("destroy", Gtk.main_quit)
    return window


def announce(window):
    window.show_all()

    def ready():
        print("ready", flush=True)
        return False

    GLib.timeout_add(300, ready)


def receive(outdir, x, y):
    window = window_at("drop probe", x, y)
    area = Gtk.EventBox()
    window.add(area)
    area.drag_dest_set(0, [], Gdk.DragAction.COPY)
    state = {"queue": [], "context": None, "time": 0}

    def motion(widget, context, px, py, time):
        Gdk.drag_status(context, Gdk.DragAction.COPY, time)
        return True

    def next_fetch(widget):
        if not state["queue"]:
            Gtk.drag_finish(state["context"], True, False, state["time"])
            open(os.path.join(outdir, "done"), "w").close()
            return
        target, _ = state["queue"][0]
        widget.drag_get_data(state["context"], Gdk.Atom.intern(target, False), state["time"])

    def drop(widget, context, px, py, time):
        offered = [t.name() for t in context.list_targets()]
        with open(os.path.join(outdir, "targets.txt"), "w") as f:
            f.write("\n".join(offered) + "\n")
        state["queue"] = [w for w in WANTED if w[0] in offered]
        state["context"], state["time"] = context, time
        next_fetch(widget)
        return True

    def received(widget, context, px, py, data, info, time):
        _, name = state["queue"].pop(0)
        payload = data.get_data() if data.get_length() >= 0 else b""
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(payload)
        next_fetch(widget)

    area.connect("drag-motion", motion)
    area.connect("drag-drop", drop)
    area.connect("drag-data-received", received)
    announce(window)


def send(path, x, y):
    window = window_at("drag probe", x, y)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label="drag me"))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
    area.drag_source_add_uri_targets()

    def data_get(widget, context, data, info, time):
        data.set_uris([GLib.filename_to_uri(os.path.abspath(path), None)])

    area.connect("drag-data-get", data_get)
    announce(window)


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("receive", "send"):
        sys.exit("usage: drop_probe.py receive OUTDIR X Y | send FILE X Y")
    (receive if sys.argv[1] == "receive" else send)(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    Gtk.main()


if __name__ == "__main__":
    main()
