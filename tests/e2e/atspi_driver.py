"""Drives a running Qt program from outside through AT-SPI, as a person would.

Windows are found by title, controls by role and accessible name. Every wait is a poll
with a deadline, so a hung step fails with a message naming what it waited for.
"""

import os
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402,F401  (loads the AT-SPI registry bindings)

POLL = 0.02
TIMEOUT = 10.0

# Every child of the application is one of its top-level windows, whatever its role.


class StepFailed(Exception):
    pass


def pump():
    """Lets the AT-SPI client library handle the signals queued for it."""
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def wait_for(probe, what, timeout=TIMEOUT):
    """Polls probe() until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = probe()
            if value:
                return value
        except GLib.Error as e:  # the object went away between two calls
            last_error = e
        if time.monotonic() > deadline:
            extra = f" (last error: {last_error.message})" if last_error else ""
            raise StepFailed(f"timed out after {timeout:g} s waiting for {what}{extra}")
        time.sleep(POLL)


def _safe(call, default=None):
    try:
        return call()
    except GLib.Error:
        return default


class Node:
    """One accessible object: a window or a control."""

    def __init__(self, acc):
        self.acc = acc

    # What a person sees.
    @property
    def role(self):
        return _safe(self.acc.get_role_name, "")

    @property
    def name(self):
        return _safe(self.acc.get_name, "") or ""

    @property
    def description(self):
        return _safe(self.acc.get_description, "") or ""

    @property
    def text(self):
        """The text of an edit; the name of anything without a Text interface (labels)."""
        t = _safe(self.acc.get_text_iface)
        if t is not None:
            return _safe(lambda: t.get_text(0, t.get_character_count()), "") or ""
        return self.name

    def states(self):
        s = _safe(self.acc.get_state_set)
        return s

    def has_state(self, state):
        s = self.states()
        return bool(s and s.contains(state))

    @property
    def checked(self):
        return self.has_state(Atspi.StateType.CHECKED)

    @property
    def enabled(self):
        return self.has_state(Atspi.StateType.ENABLED)

    @property
    def showing(self):
        return self.has_state(Atspi.StateType.SHOWING)

    @property
    def focused(self):
        return self.has_state(Atspi.StateType.FOCUSED)

    def extents(self):
        r = self.acc.get_extents(Atspi.CoordType.SCREEN)
        return (r.x, r.y, r.width, r.height)

    # The tree.
    def children(self):
        n = _safe(self.acc.get_child_count, 0) or 0
        out = []
        for i in range(n):
            c = _safe(lambda: self.acc.get_child_at_index(i))
            if c is not None:
                out.append(Node(c))
        return out

    def walk(self):
        for c in self.children():
            yield c
            yield from c.walk()

    def find_all(self, role=None, name=None, match=None):
        out = []
        for n in self.walk():
            if role is not None and n.role != role:
                continue
            if name is not None and n.name != name:
                continue
            if match is not None and not match(n):
                continue
            out.append(n)
        return out

    def find(self, role=None, name=None, match=None, timeout=TIMEOUT, index=0):
        what = f"{role or 'control'} {name!r}" if name is not None else (role or "control")
        what += f" in {self.role} {self.name!r}"

        def probe():
            found = self.find_all(role, name, match)
            return found[index] if len(found) > index else None

        return wait_for(probe, what, timeout)

    def dump(self, depth=0):
        lines = [f"{'  ' * depth}{self.role} {self.name!r} {self.description!r}"]
        for c in self.children():
            lines.extend(c.dump(depth + 1).splitlines())
        return "\n".join(lines)

    # What a person does.
    def type(self, text):
        """Replaces the edit's text, as selecting all and typing would."""
        e = self.acc.get_editable_text_iface()
        if e is None:
            raise StepFailed(f"{self.role} {self.name!r} is not editable")
        if not e.set_text_contents(text):
            raise StepFailed(f"typing into {self.role} {self.name!r} was refused")

    def action(self, wanted=("Press", "Toggle", "Click", "click", "press", "toggle")):
        a = self.acc.get_action_iface()
        if a is None:
            raise StepFailed(f"{self.role} {self.name!r} has no action")
        names = [a.get_action_name(i) for i in range(a.get_n_actions())]
        for w in wanted:
            if w in names:
                a.do_action(names.index(w))
                return
        raise StepFailed(f"{self.role} {self.name!r} offers only the actions {names}")

    def press(self):
        self.action()

    def focus(self):
        self.action(("SetFocus",))


class Desktop:
    def __init__(self):
        # Each call to a program waits at most 3 s (15 s while it starts), so a hung
        # program fails the step instead of hanging the suite.
        Atspi.set_timeout(3000, 15000)
        self.desk = Atspi.get_desktop(0)

    def app_of(self, pid, timeout=TIMEOUT):
        """The AT-SPI application of process pid, once it shows a window."""

        def probe():
            self.desk.clear_cache()
            for i in range(_safe(self.desk.get_child_count, 0) or 0):
                a = _safe(lambda: self.desk.get_child_at_index(i))
                if a is not None and _safe(a.get_process_id) == pid:
                    # Read every property afresh: no main loop here keeps a cache current.
                    _safe(lambda: a.set_cache_mask(Atspi.Cache.NONE))
                    return Node(a)
            return None

        return wait_for(probe, f"process {pid} on the accessibility bus", timeout)


class App(Node):
    def windows(self):
        return self.children()

    def window(self, title, role=None, timeout=TIMEOUT, showing=True):
        """A top-level window of this program with exactly this title."""

        def probe():
            for w in self.windows():
                if w.name == title and (role is None or w.role == role):
                    if not showing or w.showing:
                        return w
            return None

        return wait_for(probe, f"window {title!r}" + (f" ({role})" if role else ""), timeout)

    def window_gone(self, title, role=None, timeout=TIMEOUT):
        def probe():
            return not any(
                w.name == title and (role is None or w.role == role) and w.showing
                for w in self.windows()
            )

        wait_for(probe, f"window {title!r} to close", timeout)

    def titles(self):
        return [(w.role, w.name) for w in self.windows() if w.showing]


def message_text(box):
    """The texts of a message box's labels, joined by line feeds."""
    return "\n".join(n.name for n in box.find_all(role="label") if n.name)


def answer(box, buttons=("确定", "OK", "确定(O)", "&OK")):
    """Presses the first of the named buttons that the message box offers."""
    found = box.find_all(role="push button")
    for b in buttons:
        for n in found:
            if n.name == b:
                n.press()
                return b
    if len(found) == 1:
        found[0].press()
        return found[0].name
    raise StepFailed(f"message box {box.name!r} has no button among {buttons}: "
                     f"{[n.name for n in found]}")


# X11 helpers, for what AT-SPI does not tell: window geometry and keyboard focus.

def xdotool(*args, timeout=TIMEOUT):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    return r.returncode, r.stdout.strip()


def x_window_ids(title):
    rc, out = xdotool("search", "--onlyvisible", "--name", f"^{_regex_escape(title)}$")
    return [int(x) for x in out.split()] if rc == 0 and out else []


def _regex_escape(s):
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in s)


def give_focus(title):
    """Gives the keyboard focus back to a window: there is no window manager to do it."""
    ids = wait_for(lambda: x_window_ids(title), f"X window {title!r}")
    rc, out = xdotool("windowfocus", "--sync", str(ids[-1]))
    if rc != 0:
        raise StepFailed(f"could not focus {title!r}: {out}")


def x_geometry(wid):
    r = subprocess.run(["xwininfo", "-id", str(wid)], capture_output=True, text=True,
                       timeout=TIMEOUT)
    g = {}
    for line in r.stdout.splitlines():
        line = line.strip()
        for key, label in (("x", "Absolute upper-left X:"), ("y", "Absolute upper-left Y:"),
                           ("w", "Width:"), ("h", "Height:")):
            if line.startswith(label):
                g[key] = int(line.split(":")[1])
    return g


def x_viewable(wid):
    r = subprocess.run(["xwininfo", "-id", str(wid)], capture_output=True, text=True,
                       timeout=TIMEOUT)
    return "Map State: IsViewable" in r.stdout


def screen_size():
    rc, out = xdotool("getdisplaygeometry")
    w, h = out.split()
    return int(w), int(h)


def screenshot(path):
    """The whole screen as a PNG (ImageMagick's import)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=30)
    return path
