#!/usr/bin/env python3
"""window-shown.py - how long a program takes to show its window.

    scripts/window-shown.py TITLE COMMAND [ARG...]

Starts COMMAND and prints the microseconds from its start until a top-level window named TITLE
is mapped on $DISPLAY, then ends the program. It listens to the X server's own notices instead
of asking it again and again: a polling loop would take a core of its own from the program it
times, which counts most on two cores and with Wine's several processes. Exit status 1 when
the program ends first or nothing shows within 20 s.
"""
import ctypes
import os
import select
import subprocess
import sys
import time

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x.XFree.argtypes = [ctypes.c_void_p]

MAP_NOTIFY, PROPERTY_NOTIFY = 19, 28
SUBSTRUCTURE_NOTIFY_MASK, PROPERTY_CHANGE_MASK = 1 << 19, 1 << 22


class Event(ctypes.Structure):
    # The head every X event shares; for MapNotify the mapped window follows `event`.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("pad", ctypes.c_long * 20)]


def name_of(display, window):
    name = ctypes.c_char_p()
    if not x.XFetchName(display, window, ctypes.byref(name)) or not name.value:
        return None
    value = name.value.decode("utf-8", "replace")
    x.XFree(name)
    return value


def main():
    title, command = sys.argv[1], sys.argv[2:]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("window-shown: no X display")
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XFlush(display)
    mapped = set()  # mapped windows without the title yet: their name may come later
    event = Event()
    start = time.monotonic()
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while shown is None and time.monotonic() - start < 20 and program.poll() is None:
        if not x.XPending(display):
            select.select([x.XConnectionNumber(display)], [], [], 0.05)
            continue
        x.XNextEvent(display, ctypes.byref(event))
        # A MapNotify names the mapped window after the parent; a PropertyNotify names it first.
        window = event.window if event.type == MAP_NOTIFY else event.event
        if event.type == MAP_NOTIFY:
            mapped.add(window)
            x.XSelectInput(display, window, PROPERTY_CHANGE_MASK)
        if window in mapped and name_of(display, window) == title:
            shown = time.monotonic()
    program.terminate()
    program.wait()
    if shown is None:
        sys.exit(f"window-shown: no window {title!r} from {command[0]}")
    print(round((shown - start) * 1e6))


if __name__ == "__main__":
    main()
