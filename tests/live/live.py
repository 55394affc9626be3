"""The application as a person uses it.

The real binary runs on a virtual X display of its own, under a real window manager
(openbox), inside a private session bus with the accessibility registry. A test moves
the pointer, clicks and types through XTest, the X server's own input path; it finds
what to click and checks what changed through the accessibility tree (AT-SPI) and the
pixels of the screen.

Every wait is bounded and polls what the screen or the tree shows; nothing sleeps for
a fixed time to let the application catch up. A step that overruns its limit, a crash,
an application that stops answering, and a click that changes nothing all fail the
test, and leave a picture of the screen and the application's log beside the test's
other pictures.
"""

import contextlib
import ctypes
import ctypes.util
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops, ImageMath
from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

# A sanitized build runs several times slower (its build says how many): every limit
# on the application grows by that factor.
SLOWDOWN = float(os.environ.get("LIVE_SLOWDOWN", "1"))
# Generous for a debug build on two busy cores; a step normally takes a fraction.
STEP_SECONDS = float(os.environ.get("LIVE_STEP_SECONDS", "30")) * SLOWDOWN
POLL_SECONDS = 0.05
SCREEN = (1600, 1000)

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class LiveFailure(AssertionError):
    pass


class Moved(LiveFailure):
    """An object found for a click came to stand for something else before the click."""


def deadline_after(seconds):
    return time.monotonic() + (STEP_SECONDS if seconds is None else seconds)


# A check of the tree costs the application, the bus and the test each a little: a wait
# that has gone on a while looks less often, by a tenth of its time so far (a result seen
# at most that much later), up to this.
POLL_MOST_SECONDS = 0.2


def wait_until(check, what, seconds=None, app=None):
    """Polls check() until it answers something true and returns that; fails after the
    limit, or as soon as the application is gone."""
    started = time.monotonic()
    limit = deadline_after(seconds)
    while True:
        result = check()
        if result:
            return result
        if app is not None:
            app.assert_running()
        now = time.monotonic()
        if now > limit:
            raise LiveFailure("timed out waiting for " + what)
        time.sleep(min(POLL_MOST_SECONDS, max(POLL_SECONDS, (now - started) / 10)))


# ---------------------------------------------------------------------------------------
# The desktop: X server, window manager, session bus


def _free_display():
    numbers = list(range(300, 600))
    random.shuffle(numbers)
    for number in numbers:
        if not os.path.exists("/tmp/.X%d-lock" % number) and not os.path.exists("/tmp/.X11-unix/X%d" % number):
            return number
    raise LiveFailure("no free display number")




_bus = {}


def _session_bus(environment):
    """One session bus, with its accessibility registry, for the whole test process: the
    accessibility library connects to the first bus it meets and keeps to it."""
    if not _bus:
        import atexit
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1",
                              "--nopidfile"], env=environment, capture_output=True, text=True, timeout=20)
        lines = bus.stdout.split()
        if bus.returncode != 0 or len(lines) < 2:
            raise LiveFailure("the session bus did not start: " + bus.stderr)
        _bus["address"], _bus["pid"] = lines[0], int(lines[1])

        def stop():
            with contextlib.suppress(ProcessLookupError):
                os.kill(_bus["pid"], signal.SIGTERM)
        atexit.register(stop)
    return _bus["address"]


class Desktop:
    """A virtual display under openbox with a private session bus and the AT-SPI
    registry, torn down with everything started on it."""

    def __init__(self, folder, size=SCREEN, window_manager=True):
        self.folder = folder
        self.size = size
        self.processes = []
        self.environment = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            self.environment.pop(name, None)
        self.number = None
        self.window_manager = window_manager

    def start(self):
        os.makedirs(self.folder, exist_ok=True)
        for attempt in range(5):
            self.number = _free_display()
            server = self._spawn(["Xvfb", ":%d" % self.number, "-screen", "0", "%dx%dx24" % self.size,
                                  "-nolisten", "tcp", "-noreset"], "xvfb.log")
            socket = "/tmp/.X11-unix/X%d" % self.number
            limit = deadline_after(20)
            while not os.path.exists(socket) and server.poll() is None and time.monotonic() < limit:
                time.sleep(POLL_SECONDS)
            if os.path.exists(socket) and server.poll() is None:
                break
            self._stop(server)
        else:
            raise LiveFailure("the virtual display did not start")
        self.environment["DISPLAY"] = ":%d" % self.number
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = _session_bus(self.environment)
        if self.window_manager:
            # The window manager as installed, with its stock configuration.
            self.wm = self._spawn(["openbox", "--config-file", "/etc/xdg/openbox/rc.xml"], "openbox.log")
        os.environ.update({k: self.environment[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        self.x = xdisplay.Display(self.environment["DISPLAY"])
        if self.window_manager:
            # Ready once it owns the screen's window-manager selection.
            selection = self.x.intern_atom("WM_S0")
            wait_until(lambda: self.x.get_selection_owner(selection) != X.NONE, "the window manager")
        return self

    def _spawn(self, command, log):
        out = open(os.path.join(self.folder, log), "wb")
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=self.environment,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    @staticmethod
    def _stop(process):
        if process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(process.pid, signal.SIGKILL)
                process.wait(10)

    def stop(self):
        with contextlib.suppress(Exception):
            self.x.close()
        for process in reversed(self.processes):
            self._stop(process)

    # -- pixels

    # Rows of the screen read in one request: the X library takes a large answer in
    # many small reads, at a cost that grows faster than its size.
    STRIP_ROWS = 200

    def screenshot(self, box=None):
        """The screen's picture; given a box (x, y, width, height), only that part is
        read and the rest of the picture stays black."""
        root = self.x.screen().root
        geometry = root.get_geometry()
        width, height = geometry.width, geometry.height
        left, top, right, bottom = 0, 0, width, height
        if box is not None:
            left, top = max(0, box[0]), max(0, box[1])
            right, bottom = min(width, box[0] + box[2]), min(height, box[1] + box[3])
        image = Image.new("RGB", (width, height))
        for y in range(top, bottom, self.STRIP_ROWS):
            rows = min(self.STRIP_ROWS, bottom - y)
            if right <= left:
                break
            raw = root.get_image(left, y, right - left, rows, X.ZPixmap, 0xFFFFFFFF)
            image.paste(Image.frombytes("RGB", (right - left, rows), raw.data, "raw", "BGRX"), (left, y))
        return image

    # -- input through XTest

    def _sync(self):
        self.x.sync()

    def move(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=int(x), y=int(y))
        self._sync()

    def pointer(self):
        reply = self.x.screen().root.query_pointer()
        return reply.root_x, reply.root_y

    def press(self, button=1):
        xtest.fake_input(self.x, X.ButtonPress, button)
        self._sync()

    def release(self, button=1):
        xtest.fake_input(self.x, X.ButtonRelease, button)
        self._sync()

    def click(self, x, y, button=1, count=1):
        self.move(x, y)
        # A real pointer rests a moment before its press; the toolkit sees the move first.
        time.sleep(0.03)
        for index in range(count):
            self.press(button)
            time.sleep(0.01)
            self.release(button)
            if index + 1 < count:
                time.sleep(0.06)

    def drag(self, start, end, steps=12, button=1, holding=None):
        """Drags with a button, a key held throughout when given (openbox resizes a
        window under Alt and the right button)."""
        held = holding and self.x.keysym_to_keycode(XK.string_to_keysym(self.MODIFIERS[holding]))
        if held:
            xtest.fake_input(self.x, X.KeyPress, held)
        self.move(*start)
        time.sleep(0.03)
        self.press(button)
        for step in range(1, steps + 1):
            time.sleep(0.015)
            self.move(start[0] + (end[0] - start[0]) * step / steps, start[1] + (end[1] - start[1]) * step / steps)
        time.sleep(0.03)
        self.release(button)
        if held:
            xtest.fake_input(self.x, X.KeyRelease, held)
            self._sync()

    def wheel(self, x, y, clicks):
        self.move(x, y)
        button = 5 if clicks > 0 else 4
        for _ in range(abs(clicks)):
            self.press(button)
            self.release(button)

    def keycode(self, name):
        if len(name) == 1:
            keysym = XK.string_to_keysym(name) or ord(name)
        else:
            keysym = XK.string_to_keysym(name)
        if not keysym:
            raise ValueError("no key named " + name)
        code = self.x.keysym_to_keycode(keysym)
        if not code:
            raise ValueError("the keyboard has no key for " + name)
        shifted = self.x.keycode_to_keysym(code, 0) != keysym and self.x.keycode_to_keysym(code, 1) == keysym
        return code, shifted

    MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}

    def key(self, combination, hold=0.0):
        """Presses a key with its modifiers, as 'ctrl+shift+Right' or 'Return'."""
        parts = combination.split("+")
        modifiers = [self.x.keysym_to_keycode(XK.string_to_keysym(self.MODIFIERS[m.lower()])) for m in parts[:-1]]
        code, shifted = self.keycode(parts[-1])
        if shifted:
            modifiers.append(self.x.keysym_to_keycode(XK.string_to_keysym("Shift_L")))
        for modifier in modifiers:
            xtest.fake_input(self.x, X.KeyPress, modifier)
        xtest.fake_input(self.x, X.KeyPress, code)
        self._sync()
        if hold:
            time.sleep(hold)
        xtest.fake_input(self.x, X.KeyRelease, code)
        for modifier in reversed(modifiers):
            xtest.fake_input(self.x, X.KeyRelease, modifier)
        self._sync()

    def type(self, text):
        names = {" ": "space", "\n": "Return", "-": "minus", ".": "period", ",": "comma", "@": "at",
                 "'": "apostrophe", "/": "slash", ":": "colon", "?": "question", "!": "exclam"}
        for character in text:
            self.key(names.get(character, character))
            time.sleep(0.01)

    def key_repeat(self, name, presses, interval):
        """Sends presses of a key as auto-repeat does: presses at a fixed pace, each
        released before the next, the way the X server delivers a held key."""
        code, _ = self.keycode(name)
        for _ in range(presses):
            xtest.fake_input(self.x, X.KeyPress, code)
            xtest.fake_input(self.x, X.KeyRelease, code)
            self._sync()
            time.sleep(interval)

    # -- windows

    def top_windows(self):
        """(window, name, pid, (x, y, width, height)) of every mapped client window,
        its frame as the window manager placed it, bottom to top."""
        root = self.x.screen().root
        pid_atom = self.x.intern_atom("_NET_WM_PID")
        name_atom = self.x.intern_atom("_NET_WM_NAME")
        utf8 = self.x.intern_atom("UTF8_STRING")
        clients = root.get_full_property(self.x.intern_atom("_NET_CLIENT_LIST_STACKING"), X.AnyPropertyType)
        result = []
        ids = clients.value if clients else []
        for wid in ids:
            window = self.x.create_resource_object("window", wid)
            try:
                attributes = window.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                pid = window.get_full_property(pid_atom, X.AnyPropertyType)
                name = window.get_full_property(name_atom, utf8)
                geometry = window.get_geometry()
                origin = window.translate_coords(root, 0, 0)
                result.append((window, name.value.decode() if name else "", pid.value[0] if pid else None,
                               (-origin.x, -origin.y, geometry.width, geometry.height)))
            except Exception:  # a window that went away meanwhile
                continue
        return result

    def frame_of(self, window):
        """The frame the window manager put around a client window: (x, y, width, height)."""
        x, y, width, height = self.client_rect(window)
        extents = window.get_full_property(self.x.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
        left, right, top, bottom = extents.value if extents and len(extents.value) == 4 else (0, 0, 0, 0)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def client_rect(self, window):
        geometry = window.get_geometry()
        origin = window.translate_coords(self.x.screen().root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def pid_at(self, x, y):
        """The process of the window the screen shows at a point: the topmost shown
        window there (a window manager's frame stands for the client inside it, a menu
        for itself), or None where only the desktop shows."""
        root = self.x.screen().root
        pid_atom = self.x.intern_atom("_NET_WM_PID")

        def pid_in(window, depth):
            with contextlib.suppress(Exception):
                pid = window.get_full_property(pid_atom, X.AnyPropertyType)
                if pid:
                    return pid.value[0]
                if depth > 0:
                    for child in window.query_tree().children:
                        found = pid_in(child, depth - 1)
                        if found is not None:
                            return found
            return None

        def child_at(window, x, y):
            """The mapped child of a window that shows at a point of the root's, topmost
            first, as the X server itself finds it."""
            with contextlib.suppress(Exception):
                return window.translate_coords(root, x, y).child or None
            return None
        top = child_at(root, x, y)
        if top is None:
            return None
        # Down the windows under the point first (a frame, its plate, the client); a
        # point on a frame's own decorations stands for the client inside it.
        window = top
        for _ in range(4):
            with contextlib.suppress(Exception):
                pid = window.get_full_property(pid_atom, X.AnyPropertyType)
                if pid:
                    return pid.value[0]
            window = child_at(window, x, y)
            if window is None:
                break
        return pid_in(top, 3)

    def active_window(self):
        reply = self.x.screen().root.get_full_property(self.x.intern_atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        return reply.value[0] if reply and len(reply.value) else None

    def clipboard_text(self, seconds=5):
        """The text on the clipboard, asked of its owner as a program pasting it does;
        None when nobody holds the clipboard."""
        clipboard = self.x.intern_atom("CLIPBOARD")
        if self.x.get_selection_owner(clipboard) == X.NONE:
            return None
        if getattr(self, "_paster", None) is None:
            self._paster = self.x.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        target = self.x.intern_atom("LIVE_PASTED")
        self._paster.convert_selection(clipboard, self.x.intern_atom("UTF8_STRING"), target, X.CurrentTime)
        self.x.flush()
        limit = deadline_after(seconds)
        while time.monotonic() < limit:
            while self.x.pending_events():
                event = self.x.next_event()
                if event.type == X.SelectionNotify and event.requestor == self._paster:
                    if event.property == X.NONE:
                        return None
                    reply = self._paster.get_full_property(target, X.AnyPropertyType)
                    return reply.value.decode() if reply else None
            time.sleep(POLL_SECONDS)
        raise LiveFailure("the clipboard's owner did not answer")


# ---------------------------------------------------------------------------------------
# The accessibility tree

_atspi = None


def atspi():
    """Imported once the session bus of the desktop is in the environment."""
    global _atspi
    if _atspi is None:
        import gi
        import warnings
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        # A call that the application does not answer in this time is a hang.
        Atspi.set_timeout(int(8000 * SLOWDOWN), int(20000 * SLOWDOWN))
        _atspi = Atspi
    return _atspi


def pump():
    """Lets the accessibility library take in what the applications told it meanwhile
    (new applications, changed trees), which it keeps in its cache."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def _safe(call, default=None):
    try:
        return call()
    except Exception:
        return default


class Node:
    """One accessible object: a thin wrapper that reads lazily."""

    def __init__(self, accessible, found_as=None):
        self.accessible = accessible
        # What it was when found: a list may hand the same object to another row later.
        self.found_as = found_as or (_safe(accessible.get_role_name, ""), _safe(accessible.get_name, "") or "")
        # The latest run of looks at its place that agreed: (first, latest, extents).
        self.still = None

    @property
    def role(self):
        return _safe(self.accessible.get_role_name, "")

    @property
    def name(self):
        return _safe(self.accessible.get_name, "") or ""

    @property
    def description(self):
        return _safe(self.accessible.get_description, "") or ""

    def states(self):
        Atspi = atspi()
        states = _safe(lambda: self.accessible.get_state_set().get_states(), []) or []
        return {Atspi.StateType(s).value_nick for s in states}

    def has_state(self, nick):
        return nick in self.states()

    def extents(self):
        Atspi = atspi()
        box = _safe(lambda: self.accessible.get_extents(Atspi.CoordType.SCREEN))
        return (box.x, box.y, box.width, box.height) if box else None

    def center(self):
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def children(self):
        count = _safe(self.accessible.get_child_count, 0) or 0
        result = []
        for index in range(count):
            child = _safe(lambda: self.accessible.get_child_at_index(index))
            if child is not None:
                result.append(Node(child))
        return result

    def parent(self):
        parent = _safe(self.accessible.get_parent)
        return Node(parent) if parent is not None else None

    def walk(self, depth=40):
        yield self
        if depth > 0:
            for child in self.children():
                yield from child.walk(depth - 1)

    def text(self):
        iface = _safe(self.accessible.get_text_iface)
        if iface is None:
            return None
        return _safe(lambda: iface.get_text(0, iface.get_character_count()), "")

    def value(self):
        iface = _safe(self.accessible.get_value_iface)
        return _safe(iface.get_current_value) if iface is not None else None

    def do_action(self, index=0):
        self.accessible.get_action_iface().do_action(index)

    def __repr__(self):
        return "<%s %r>" % (self.role, self.name)


def matches(node, role=None, name=None, contains=None, pattern=None, showing=True):
    if role is not None and node.role != role:
        return False
    return _named(node.name, name, contains, pattern) and (not showing or node.has_state("showing"))


def _named(node_name, name, contains, pattern):
    if name is not None and node_name != name:
        return False
    if contains is not None and contains not in node_name:
        return False
    if pattern is not None and not re.search(pattern, node_name):
        return False
    return True


_SHOWING_BIT = 25  # the accessibility protocol's number of the "showing" state
_FOCUSED_BIT = 12  # and of "focused"


class _Calls:
    """Calls to the applications on the accessibility bus sent without waiting for the
    answers of those before, which come back as the application answers them: a search
    no longer waits on each object in turn."""

    _connection = None

    @classmethod
    def connection(cls):
        if cls._connection is None:
            from gi.repository import Gio
            session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                        None, Gio.DBusCallFlags.NONE, 8000, None).unpack()[0]
            cls._connection = Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        return cls._connection

    @classmethod
    def run(cls, requests):
        """requests: (bus name, object path, interface, method, string arguments or None);
        the answers in their order, None for an object that did not answer (gone meanwhile)."""
        from gi.repository import GLib
        connection = cls.connection()
        answers = [None] * len(requests)
        pending = [len(requests)]

        def answered(source, result, index):
            try:
                answers[index] = source.call_finish(result).unpack()
            except GLib.Error:
                answers[index] = None
            pending[0] -= 1
        for index, (bus, path, interface, method, arguments) in enumerate(requests):
            if arguments is not None:
                arguments = GLib.Variant("(%s)" % ("s" * len(arguments)), tuple(arguments))
            connection.call(bus, path, interface, method, arguments, None, 0, 8000, None, answered, index)
        context = GLib.MainContext.default()
        while pending[0]:
            context.iteration(True)
        return answers

    @classmethod
    def tree(cls, bus, path, depth):
        """The objects from the one at path down to depth levels below it, as (child
        indices from it, bus name, path, role number): each object's role and children
        asked as soon as its parent has named it."""
        from gi.repository import GLib
        connection = cls.connection()
        where, roles = {}, {}
        pending = [0]

        def ask(place, method, remaining):
            def answered(source, result, _):
                pending[0] -= 1
                try:
                    answer = source.call_finish(result).unpack()
                except GLib.Error:
                    return
                if method == "GetRole":
                    roles[place] = answer[0]
                else:
                    for number, (child_bus, child_path) in enumerate(answer[0]):
                        visit(place + (number,), child_bus, child_path, remaining - 1)
            pending[0] += 1
            connection.call(where[place][0], where[place][1], "org.a11y.atspi.Accessible", method, None, None, 0,
                            8000, None, answered, None)

        def visit(place, bus, path, remaining):
            where[place] = (bus, path)
            ask(place, "GetRole", remaining)
            if remaining > 0:
                ask(place, "GetChildren", remaining)
        visit((), bus, path, depth)
        context = GLib.MainContext.default()
        while pending[0]:
            context.iteration(True)
        return [(place, bus, path, roles[place]) for place, (bus, path) in where.items() if place in roles]


class _Wire:
    """The accessibility bus spoken to directly over its socket: a search sends hundreds
    of small calls, and each through the bindings costs more of the test's core than the
    application spends answering it."""

    _instance = None
    _broken = False

    @classmethod
    def get(cls):
        """The connection, or None where it cannot be made (the bindings' calls then)."""
        if cls._instance is None and not cls._broken:
            try:
                cls._instance = cls(cls._address())
            except Exception:
                cls._broken = True
            else:
                import atexit
                atexit.register(cls.drop)
        return cls._instance

    @classmethod
    def drop(cls):
        if cls._instance is not None:
            with contextlib.suppress(Exception):
                cls._instance.sock.close()
        cls._instance = None

    @staticmethod
    def _address():
        from gi.repository import Gio
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        return session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                 None, Gio.DBusCallFlags.NONE, 8000, None).unpack()[0]

    def __init__(self, address):
        import socket
        for entry in address.split(";"):
            kind, _, rest = entry.partition(":")
            keys = dict(part.split("=", 1) for part in rest.split(",") if "=" in part)
            if kind == "unix" and ("path" in keys or "abstract" in keys):
                break
        else:
            raise OSError("no unix socket in " + address)
        place = keys["path"] if "path" in keys else "\0" + keys["abstract"]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(8 * SLOWDOWN)
        self.sock.connect(_unescape(place))
        self.sock.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
        answer = b""
        while not answer.endswith(b"\r\n"):
            answer += self.sock.recv(256)
        if not answer.startswith(b"OK "):
            raise OSError("the bus refused: %r" % answer)
        self.sock.sendall(b"BEGIN\r\n")
        self.buffer = b""
        self.serial = 0
        self.made = {}
        self.run([("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", None)])

    # -- the wire format (little-endian out; either in)

    @staticmethod
    def _pad(data, to):
        return data + b"\0" * (-len(data) % to)

    def _message(self, bus, path, interface, method, arguments):
        """A method call's bytes and serial. A search asks the same few calls of the same
        objects over and over: each call's bytes are made once, then only its serial
        changes (bytes 8 to 12 of the header)."""
        import struct
        self.serial += 1
        key = (bus, path, interface, method, tuple(arguments) if arguments else None)
        made = self.made.get(key)
        if made is None:
            if len(self.made) > 50000:
                self.made.clear()
            made = self.made[key] = self._made_message(bus, path, interface, method, arguments)
        message = bytearray(made)
        struct.pack_into("<I", message, 8, self.serial)
        return bytes(message), self.serial

    def _made_message(self, bus, path, interface, method, arguments):
        """The bytes of a method call with serial 0."""
        import struct
        body = b""
        for text in arguments or ():
            raw = text.encode()
            body = self._pad(body, 4) + struct.pack("<I", len(raw)) + raw + b"\0"
        fields = b""
        for code, kind, value in ((1, b"o", path), (2, b"s", interface), (3, b"s", method), (6, b"s", bus)):
            raw = value.encode()
            fields = self._pad(fields, 8) + bytes((code, 1)) + kind + b"\0" + struct.pack("<I", len(raw)) + raw + b"\0"
        if arguments:
            signature = b"s" * len(arguments)
            fields = self._pad(fields, 8) + bytes((8, 1)) + b"g\0" + bytes((len(signature),)) + signature + b"\0"
        header = b"l\1\0\1" + struct.pack("<III", len(body), 0, len(fields)) + fields
        return self._pad(header, 8) + body

    @staticmethod
    def _read(data, offset, signature, at, order):
        """One value of `signature` at signature index `at` from data at offset:
        (value, new offset, index past the type)."""
        import struct
        code = signature[at]
        if code in "so":
            offset += -offset % 4
            length = struct.unpack_from(order + "I", data, offset)[0]
            return data[offset + 4:offset + 4 + length].decode(), offset + 5 + length, at + 1
        if code == "g":
            length = data[offset]
            return data[offset + 1:offset + 1 + length].decode(), offset + 2 + length, at + 1
        if code in "ubi":
            offset += -offset % 4
            return struct.unpack_from(order + ("i" if code == "i" else "I"), data, offset)[0], offset + 4, at + 1
        if code == "y":
            return data[offset], offset + 1, at + 1
        if code == "v":
            inner, offset, _ = _Wire._read(data, offset, "g", 0, order)
            value, offset, _ = _Wire._read(data, offset, inner, 0, order)
            return value, offset, at + 1
        if code == "(":
            offset += -offset % 8
            values, at = [], at + 1
            while signature[at] != ")":
                value, offset, at = _Wire._read(data, offset, signature, at, order)
                values.append(value)
            return tuple(values), offset, at + 1
        if code == "a":
            offset += -offset % 4
            length = struct.unpack_from(order + "I", data, offset)[0]
            offset += 4
            element = signature[at + 1]
            if element in "(x{":
                offset += -offset % 8
            end, values, past = offset + length, [], _Wire._skip(signature, at + 1)
            while offset < end:
                value, offset, _ = _Wire._read(data, offset, signature, at + 1, order)
                values.append(value)
            return values, end, past
        raise ValueError("cannot read type " + code)

    @staticmethod
    def _skip(signature, at):
        """The index past the complete type that starts at `at`."""
        if signature[at] == "a":
            return _Wire._skip(signature, at + 1)
        if signature[at] == "(":
            at += 1
            while signature[at] != ")":
                at = _Wire._skip(signature, at)
            return at + 1
        return at + 1

    @staticmethod
    def _header(data, base, length, order):
        """The reply serial and body signature among the header fields of the message at
        base, `length` bytes of them (each read by hand: the general reader costs a
        search's core). Places align from the message's start."""
        import struct
        reply, signature = None, ""
        at, end = base + 16, base + 16 + length
        while at < end:
            at += -(at - base) % 8
            code, length = data[at], data[at + 1]
            kind = data[at + 2:at + 2 + length]
            at += 3 + length
            if kind in (b"s", b"o"):
                at += -(at - base) % 4
                at += 5 + struct.unpack_from(order + "I", data, at)[0]
            elif kind == b"g":
                length = data[at]
                if code == 8:
                    signature = data[at + 1:at + 1 + length].decode()
                at += 2 + length
            elif kind == b"u":
                at += -(at - base) % 4
                if code == 5:
                    reply = struct.unpack_from(order + "I", data, at)[0]
                at += 4
            else:
                raise ValueError("cannot read a header field of type %r" % kind)
        return reply, signature

    def _messages(self):
        """The complete messages received so far: (type, reply serial, signature, body, order)."""
        import struct
        data, offset = self.buffer, 0
        try:
            while len(data) - offset >= 16:
                order = "<" if data[offset:offset + 1] == b"l" else ">"
                body_length, _, fields_length = struct.unpack_from(order + "III", data, offset + 4)
                start = offset + 16 + fields_length + (-(16 + fields_length) % 8)
                if len(data) < start + body_length:
                    return
                reply, signature = self._header(data, offset, fields_length, order)
                kind = data[offset + 1]
                offset = start + body_length
                yield kind, reply, signature, data[start:offset], order
        finally:
            self.buffer = data[offset:]

    def run(self, requests, answered=None):
        """Sends the calls at once and gives their answers in order (None for an error:
        an object gone meanwhile). answered(index, answer) may return more requests,
        sent at once and answered after."""
        out, waiting, answers = [], {}, []

        def send(batch):
            for request in batch:
                message, serial = self._message(*request)
                out.append(message)
                waiting[serial] = len(answers)
                answers.append(None)
        send(requests)
        while waiting:
            if out:
                self.sock.sendall(b"".join(out))
                out.clear()
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise OSError("the accessibility bus closed the connection")
            self.buffer += chunk
            for kind, serial, signature, body, order in self._messages():
                if kind not in (2, 3) or serial not in waiting:
                    continue
                index = waiting.pop(serial)
                if kind == 2:
                    values, offset, at = [], 0, 0
                    while at < len(signature):
                        value, offset, at = self._read(body, offset, signature, at, order)
                        values.append(value)
                    answers[index] = tuple(values)
                if answered is not None:
                    send(answered(index, answers[index]) or ())
        return answers

    def tree(self, bus, path, depth):
        """As _Calls.tree."""
        places = []  # (place, bus, path, remaining)
        roles = {}

        def visit(place, bus, path, remaining):
            places.append((place, bus, path, remaining))
            yield (bus, path, "org.a11y.atspi.Accessible", "GetRole", None)
            if remaining > 0:
                yield (bus, path, "org.a11y.atspi.Accessible", "GetChildren", None)
        asked = []  # per request index: (object index, method)

        def start(place, bus, path, remaining):
            number = len(places)
            batch = list(visit(place, bus, path, remaining))
            asked.extend((number, request[3]) for request in batch)
            return batch

        def answered(index, answer):
            number, method = asked[index]
            if answer is None:
                return None
            place, _, _, remaining = places[number]
            if method == "GetRole":
                roles[place] = answer[0]
                return None
            batch = []
            for child, (child_bus, child_path) in enumerate(answer[0]):
                batch.extend(start(place + (child,), child_bus, child_path, remaining - 1))
            return batch
        self.run(start((), bus, path, depth), answered)
        return [(place, bus, path, roles[place]) for place, bus, path, _ in places if place in roles]


def _unescape(text):
    """A D-Bus address value with its %xx escapes undone."""
    return re.sub(r"%([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), text)


def _search(start, role=None, name=None, contains=None, pattern=None, showing=True, focused=False, depth=40):
    """The objects under start (itself included) that match, in the order walk() gives."""
    return _search_each(start, [dict(role=role, name=name, contains=contains, pattern=pattern, showing=showing,
                                     focused=focused)], depth)[0]


def _search_each(start, criteria, depth=40):
    """For each of the criteria (role, name, contains, pattern, showing, focused), the objects
    under start that match, over one reading of the tree. Every read is a call the
    application answers on its main thread, sent without waiting on the others: the
    tree's roles and children, then the names of the objects whose role matches, then
    the states of those whose name does."""
    try:
        bus, path = start.accessible.app.bus_name, start.accessible.path
    except Exception:
        return [_search_by_calls(start, depth=depth, **c) for c in criteria]
    wire = _Wire.get()
    if wire is not None:
        try:
            return _search_over(wire, start, bus, path, criteria, depth)
        except (OSError, ValueError, IndexError, KeyError, UnicodeDecodeError, __import__("struct").error):
            # A connection that lost its place in the stream is not used again.
            _Wire.drop()
    return _search_over(_Calls, start, bus, path, criteria, depth)


def _search_over(calls, start, bus, path, criteria, depth):
    Atspi = atspi()
    objects = [(place, b, p, Atspi.role_get_name(number)) for place, b, p, number in calls.tree(bus, path, depth)]
    roles = {c.get("role") for c in criteria}
    candidates = [entry for entry in objects if None in roles or entry[3] in roles]
    name_property = ("org.a11y.atspi.Accessible", "Name")
    names = calls.run([(b, p, "org.freedesktop.DBus.Properties", "Get", name_property) for _, b, p, _ in candidates])
    named = [[(entry, answer[0] or "") for entry, answer in zip(candidates, names)
              if answer is not None and (c.get("role") is None or entry[3] == c["role"]) and
              _named(answer[0] or "", c.get("name"), c.get("contains"), c.get("pattern"))] for c in criteria]
    # Each object's states asked once, whichever criteria want it showing or focused.
    wanted = sorted({item[0][0]: item for c, items in zip(criteria, named) if c.get("showing", True) or c.get("focused")
                     for item in items}.values(), key=lambda item: item[0][0])
    states = calls.run([(b, p, "org.a11y.atspi.Accessible", "GetState", None) for (_, b, p, _), _ in wanted])

    def having(bit):
        return {item[0][0] for item, answer in zip(wanted, states)
                if answer is not None and answer[0][bit // 32] & (1 << (bit % 32))}
    shown, focused = having(_SHOWING_BIT), having(_FOCUSED_BIT)
    reached = {(): start.accessible}
    results = []
    for c, items in zip(criteria, named):
        found = []
        for (place, _, p, role_name), node_name in sorted(items, key=lambda item: item[0][0]):
            if (c.get("showing", True) and place not in shown) or (c.get("focused") and place not in focused):
                continue
            accessible = _reach(reached, place)
            if accessible is None or _safe(lambda: accessible.path) != p:
                # The tree changed under the search: asked again one call at a time.
                return [_search_by_calls(start, depth=depth, **c) for c in criteria]
            found.append(Node(accessible, (role_name, node_name)))
        results.append(found)
    return results


def _reach(reached, place):
    """The accessibility library's object at a place (child indices) under the start,
    through the places already reached."""
    if place in reached:
        return reached[place]
    parent = _reach(reached, place[:-1])
    child = _safe(lambda: parent.get_child_at_index(place[-1])) if parent is not None else None
    reached[place] = child
    return child


def _search_by_calls(start, role=None, name=None, contains=None, pattern=None, showing=True, focused=False, depth=40):
    """_search through the accessibility library, one call after another: an object's
    role read only when asked for, its name only when its role matches, its states only
    when both do."""
    found = []

    def visit(accessible, depth):
        role_name = _safe(accessible.get_role_name, "") if role is not None else None
        if role is None or role_name == role:
            node_name = _safe(accessible.get_name, "") or ""
            if _named(node_name, name, contains, pattern):
                if role_name is None:
                    role_name = _safe(accessible.get_role_name, "")
                node = Node(accessible, (role_name, node_name))
                states = node.states() if showing or focused else set()
                if (not showing or "showing" in states) and (not focused or "focused" in states):
                    found.append(node)
        if depth > 0:
            for index in range(_safe(accessible.get_child_count, 0) or 0):
                child = _safe(lambda: accessible.get_child_at_index(index))
                if child is not None:
                    visit(child, depth - 1)
    visit(start.accessible, depth)
    return found


# ---------------------------------------------------------------------------------------
# The application


class Application:
    """The real binary over a data folder that lasts across its launches."""

    def __init__(self, desktop, binary, home):
        self.desktop = desktop
        self.binary = binary
        self.home = home
        self.process = None
        self.launches = 0
        os.makedirs(os.path.join(home, "run"), mode=0o700, exist_ok=True)

    def environment(self, extra=None):
        """The environment the application runs in: its own data folder, the desktop's
        display and session bus, the accessibility bridge on."""
        env = dict(self.desktop.environment)
        env.update({
            "HOME": self.home,
            "XDG_RUNTIME_DIR": os.path.join(self.home, "run"),
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "LANG": "C.UTF-8",
        })
        env.update(extra or {})
        return env

    def launch(self, arguments=(), environment=None, wait_window=True):
        self.launches += 1
        env = self.environment(environment)
        self.log_path = os.path.join(self.desktop.folder, "application-%d.log" % self.launches)
        self.log = open(self.log_path, "wb")
        command = [self.binary, *arguments]
        if os.environ.get("LIVE_GDB"):
            # For a developer chasing a crash: the stack of its end lands in the log.
            command = ["gdb", "-q", "-batch", "-ex", "run", "-ex", "thread apply all bt 30", "--args"] + command
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, env=env, start_new_session=True)
        self._root = None
        if wait_window:
            wait_until(lambda: self.windows(), "a window of the application", seconds=STEP_SECONDS * 2, app=self)
        return self

    # -- process

    def running(self):
        return self.process is not None and self.process.poll() is None

    def log_tail(self, lines=40):
        with contextlib.suppress(Exception):
            with open(self.log_path, "rb") as log:
                return "\n".join(log.read().decode(errors="replace").splitlines()[-lines:])
        return ""

    def assert_running(self):
        if self.process is not None and self.process.poll() is not None:
            code = self.process.returncode
            what = ("killed by signal %d" % -code) if code < 0 else ("exited with %d" % code)
            raise LiveFailure("the application %s; its log ends:\n%s" % (what, self.log_tail()))

    def wait_exit(self, seconds=None):
        limit = deadline_after(seconds)
        while self.process.poll() is None:
            if time.monotonic() > limit:
                raise LiveFailure("the application did not exit in time")
            time.sleep(POLL_SECONDS)
        self.log.close()
        return self.process.returncode

    def kill(self):
        if self.running():
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(20)
        if self.process is not None:
            self.log.close()

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.pid()) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def assert_idle(self, seconds=2.0, most=0.5, quiet=0.6):
        """Fails when the application keeps a core busy while nobody touches it (a
        loop that spins, windows that pass activation back and forth): passes at the
        first `quiet` seconds in which it used at most `most` of a core, fails when no
        such span comes within `seconds` (the repaints and deferred work of the last
        input come first)."""
        # A sanitized build draws a waiting animation at over half a core; a loop that
        # spins still keeps the whole core.
        if SLOWDOWN != 1:
            most = max(most, 0.85)
        samples = [(time.monotonic(), self.cpu_seconds())]
        limit = samples[0][0] + seconds * SLOWDOWN
        quietest = None
        while True:
            time.sleep(0.1)
            now = (time.monotonic(), self.cpu_seconds())
            samples.append(now)
            # The latest span of at least `quiet` seconds.
            start = next((sample for sample in reversed(samples) if now[0] - sample[0] >= quiet), None)
            if start is not None:
                used = (now[1] - start[1]) / (now[0] - start[0])
                if used <= most:
                    return
                quietest = used if quietest is None else min(quietest, used)
            if now[0] >= limit:
                raise LiveFailure("the application keeps %.0f %% of a core busy while idle" % ((quietest or 0) * 100))

    # -- windows

    def pid(self):
        """The application's process (under a debugger, the debugger's child)."""
        if not os.environ.get("LIVE_GDB"):
            return self.process.pid
        with contextlib.suppress(OSError, ValueError, IndexError):
            with open("/proc/%d/task/%d/children" % (self.process.pid, self.process.pid)) as children:
                return int(children.read().split()[0])
        return -1

    def windows(self):
        pid = self.pid()
        return [w for w in self.desktop.top_windows() if w[2] == pid]

    def main_window(self):
        """The application's largest window on screen: (window, title, pid, frame)."""
        shown = self.windows()
        return max(shown, key=lambda w: w[3][2] * w[3][3]) if shown else None

    def data_store(self):
        """The framework's store of this data folder, read-only (the application may
        run and write it meanwhile)."""
        import sqlite3
        path = os.path.join(self.home, ".local", "share", "Lexishelf", "lexivane", "lexivane.sqlite")
        return sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=5)

    def saved_window_frame(self):
        """The library window's saved frame (x, y, width, height) in the desktop's
        coordinates (y down), or None."""
        try:
            with contextlib.closing(self.data_store()) as store:
                rows = dict(store.execute("SELECT key, real_value FROM storage_attribute WHERE key IN "
                                          "('window-pos-minX', 'window-pos-minY', 'window-pos-width', "
                                          "'window-pos-height')").fetchall())
        except Exception:
            return None
        if len(rows) < 4 or not rows["window-pos-width"]:
            return None
        height = rows["window-pos-height"]
        top = self.desktop.size[1] - rows["window-pos-minY"] - height
        return (round(rows["window-pos-minX"]), round(top), round(rows["window-pos-width"]), round(height))

    def steady_window_height(self, node):
        """The height of the window holding `node` when two looks a moment apart agree on
        its frame, else None (for a wait: a popup still moving or growing)."""
        first = self.window_of(node)
        time.sleep(0.15)
        again = self.window_of(node)
        return again[3] if first and again and first[3] == again[3] else None

    def choose_look(self, name):
        """View > Appearance > `name` ("Light", "Dark"), with the mouse."""
        for item in ("View", "Appearance", name):
            self.click(self.wait(role="menu item", name=item))

    def window_of(self, node):
        """The application's window that shows the object's middle: the topmost of those
        that hold it. (The smallest would take a tip that opened under a popup's lower part
        for the window of the popup's controls there.)"""
        x, y = self.settled_extents(node)[:2]
        w, h = node.extents()[2:]
        cx, cy = x + w // 2, y + h // 2
        holding = [window for window in self.windows()
                   if window[3][0] <= cx < window[3][0] + window[3][2] and window[3][1] <= cy < window[3][1] + window[3][3]]
        # The windows come bottom to top.
        return holding[-1] if holding else None

    def window_named(self, name):
        for window in self.windows():
            if window[1] == name:
                return window
        return None

    # -- accessibility

    def root(self):
        Atspi = atspi()
        pump()
        if self._root is not None:
            return self._root
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        for index in range(_safe(desktop.get_child_count, 0) or 0):
            app = _safe(lambda: desktop.get_child_at_index(index))
            if app is not None and _safe(app.get_process_id) == self.pid():
                self._root = Node(app)
                return self._root
        return None

    def answers(self):
        """Whether the application answers an accessibility call: a main thread that
        hangs answers nothing."""
        root = wait_until(self.root, "the application in the accessibility registry", app=self)
        started = time.monotonic()
        count = _safe(root.accessible.get_child_count, None)
        return count is not None and time.monotonic() - started < 5

    def assert_answers(self):
        self.assert_running()
        if not self.answers():
            raise LiveFailure("the application does not answer (its main thread hangs)")

    def find_all(self, **criteria):
        root = self.root()
        if root is None:
            return []
        # A list hands its objects to other rows as it reloads; what the library keeps
        # of their names would lie.
        _safe(root.accessible.clear_cache)
        within = criteria.pop("within", None)
        start = within if within is not None else root
        return _search(start, **criteria)

    def find(self, **criteria):
        found = self.find_all(**criteria)
        return found[0] if found else None

    def find_each(self, *criteria, within=None):
        """The first object that matches each of the criteria (dicts of find's), or None
        for one that nothing matches, all over one reading of the tree."""
        root = self.root()
        if root is None:
            return [None] * len(criteria)
        _safe(root.accessible.clear_cache)
        found = _search_each(within if within is not None else root, [dict(c) for c in criteria])
        return [nodes[0] if nodes else None for nodes in found]

    def wait_each(self, *criteria, seconds=None, within=None):
        """find_each once every one of the criteria matches."""
        what = "; ".join(", ".join("%s=%r" % item for item in c.items()) for c in criteria)
        return wait_until(lambda: (lambda found: found if all(found) else None)(self.find_each(*criteria, within=within)),
                          what, seconds, app=self)

    def wait(self, seconds=None, **criteria):
        what = ", ".join("%s=%r" % item for item in criteria.items() if item[0] != "within")
        return wait_until(lambda: self.find(**criteria), what, seconds, app=self)

    def wait_quiet(self, quiet=1.0, seconds=None, **criteria):
        """Waits until the objects that match (their names and places) stay the same for
        `quiet` seconds: a list that loads in steps settles before it is clicked."""
        def look():
            return [(node.name, node.extents()) for node in self.find_all(**criteria)]
        last, since = None, time.monotonic()
        limit = deadline_after(seconds)
        while True:
            now = look()
            if now != last:
                last, since = now, time.monotonic()
            elif now and time.monotonic() - since >= quiet:
                return now
            self.assert_running()
            if time.monotonic() > limit:
                raise LiveFailure("%r never settled" % (criteria,))
            time.sleep(POLL_SECONDS * 2)

    def wait_gone(self, seconds=None, **criteria):
        what = ", ".join("%s=%r" % item for item in criteria.items() if item[0] != "within")
        wait_until(lambda: not self.find(**criteria), "no more " + what, seconds, app=self)

    # Looks at an object's place this far apart that agree say it holds still; a look
    # this long after the one before starts a new run of looks.
    STILL_SECONDS = 0.1
    STALE_SECONDS = 0.5

    def settled_extents(self, node):
        """Where an object shows once looks a moment apart agree: a screen still laying
        itself out moves its controls. The run of agreeing looks goes on from the last
        call for the same object, as long as no look is long after the one before (a
        click right after a look that found the object still waits no further)."""
        def steady():
            box = node.extents()
            now = time.monotonic()
            if not box or box[2] <= 0 or box[3] <= 0:
                node.still = None
                return None
            since, last, held = node.still or (now, now, None)
            if held != box or now - last > self.STALE_SECONDS:
                since = now
            node.still = (since, now, box)
            if now - since >= self.STILL_SECONDS:
                return box
            time.sleep(since + self.STILL_SECONDS - now)
            again, now = node.extents(), time.monotonic()
            if again != box:
                node.still = None
                return None
            node.still = (since, now, box)
            return box
        return wait_until(steady, "%r to stay in place" % (node,), app=self)

    def click(self, node, count=1, button=1, offset=None):
        """Clicks the middle of an accessible object (or a point offset from its top
        left) with the real pointer, once it stays in place."""
        x, y, w, h = self.settled_extents(node)
        _safe(node.accessible.clear_cache)
        if (node.role, node.name) != node.found_as:
            raise Moved("%r became %r before it was clicked: find it again" % (node.found_as, node))
        if offset is None:
            point = (x + w // 2, y + h // 2)
        else:
            point = (x + offset[0], y + offset[1])
        screen = self.desktop.size
        if not (0 <= point[0] < screen[0] and 0 <= point[1] < screen[1]):
            raise LiveFailure("%r lies off the screen at %r: scroll it into view first" % (node, point))
        # The application can take a window as shown that the screen does not show (one
        # the window manager lost, or that it keeps under another): the click would land
        # on whatever shows there instead.
        shown = self.desktop.pid_at(*point)
        if shown != self.pid():
            raise LiveFailure("%r is shown at %r to assistive technologies, but the screen shows %s there"
                              % (node, point, "another program's window" if shown else "no window of the application"))
        self.desktop.click(point[0], point[1], button=button, count=count)
        return point

    def scroll_into_view(self, node, area=None, step=3):
        """Turns the mouse wheel over the area (the main window's by default) until the
        object's middle lies inside it."""
        def inside():
            x, y, w, h = self.settled_extents(node)
            left, top, width, height = area or self.main_window()[3]
            cy = y + h // 2
            if top + 40 <= cy <= top + height - 40:
                return True
            self.desktop.wheel(left + width // 2, top + height // 2, step if cy > top + height - 40 else -step)
            return False
        wait_until(inside, "%r scrolled into view" % (node,), app=self)

    def click_named(self, name=None, role=None, seconds=None, **criteria):
        """Finds an object and clicks it, finding it again when a list reloading under
        the pointer hands it to another row meanwhile."""
        for _ in range(20):
            node = self.wait(name=name, role=role, seconds=seconds, **criteria)
            try:
                self.click(node)
                return node
            except Moved:
                time.sleep(0.2)
        raise LiveFailure("%s %r kept moving" % (role, name or criteria))


# ---------------------------------------------------------------------------------------
# The test case


def _build_dir():
    return os.environ.get("LIVE_BUILD_DIR") or os.path.join(SOURCE_DIR, "build", "live")


class LiveTestCase(unittest.TestCase):
    """One desktop for the tests of a class (the accessibility library keeps to the
    first desktop it meets), one data folder and application per test. Pictures go
    under <build>/live-pictures/<test>/, with the logs of a failed test beside them."""

    screen = SCREEN
    window_manager = True

    @classmethod
    def binary(cls):
        return os.environ.get("LEXISHELF_APP") or os.path.join(SOURCE_DIR, "build", "dev", "src", "app", "lexishelf")

    @classmethod
    def setUpClass(cls):
        cls.desktop_folder = tempfile.mkdtemp(prefix="live-desktop-")
        cls.desktop = Desktop(cls.desktop_folder, cls.screen, cls.window_manager).start()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()
        shutil.rmtree(cls.desktop_folder, ignore_errors=True)

    def setUp(self):
        name = self.id().split(".", 1)[-1].replace(".", "-")
        self.pictures = os.path.join(_build_dir(), "live-pictures", name)
        shutil.rmtree(self.pictures, ignore_errors=True)
        os.makedirs(self.pictures, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="live-")
        self.desktop.folder = self.work
        self.app = Application(self.desktop, self.binary(), os.path.join(self.work, "home"))
        self.addCleanup(self._tear_down)

    def _tear_down(self):
        result = getattr(getattr(self, "_outcome", None), "result", None)
        failed = result is None or any(test is self for test, _ in result.failures + result.errors)
        try:
            if failed:
                with contextlib.suppress(Exception):
                    self.picture("failure")
                for name in os.listdir(self.work):
                    if name.endswith(".log"):
                        shutil.copy(os.path.join(self.work, name), self.pictures)
        finally:
            self.app.kill()
            shutil.rmtree(self.work, ignore_errors=True)

    def menu(self, menu, item):
        """Clicks a menu of the menu bar, then its item whose name matches the pattern."""
        app = self.app
        app.click_named(menu, role="menu item")
        app.click_named(role="menu item", pattern=item)

    def still_screenshot(self, box, apart=0.5):
        """The screen once two looks `apart` seconds apart agree inside box (x, y, width,
        height): a page shown from the sidebar, and the library as it first shows, fade in."""
        def still():
            first = self.desktop.screenshot()
            time.sleep(apart)
            again = self.desktop.screenshot()
            return None if changed(first, again, box) else again
        return wait_until(still, "the screen to hold still", app=self.app)

    def web_page(self, pattern):
        """The web document whose title matches, once its heading is drawn."""
        app = self.app
        document = app.wait(role="document web", pattern=pattern, seconds=STEP_SECONDS * 2)
        heading = app.wait(role="heading", within=document)
        x, y, w, h = app.settled_extents(heading)

        def drawn():
            image = self.desktop.screenshot((x, y, w, h)).crop((x, y, x + w, y + h)).convert("L")
            return sum(1 for p in image.getdata() if p < 80) > 50
        wait_until(drawn, "the heading of %r in dark letters" % document.name, app=app)
        return document

    def picture(self, name):
        image = self.desktop.screenshot()
        path = os.path.join(self.pictures, name + ".png")
        # The fastest lossless level: a run saves many and they are looked at, not kept.
        image.save(path, compress_level=1)
        return image

    # -- common flows

    def sign_in(self, account=None):
        """Signs in with the mouse through the demo service's account chooser and waits
        for the library."""
        app = self.app
        if account:
            app.click(app.wait(role="list item", contains=account, seconds=STEP_SECONDS * 2))
        app.click(self._chooser_button())
        return self.library()

    def _chooser_button(self):
        """The chooser's own Sign In button (the launch screen has a nameless one)."""
        def find():
            for node in self.app.find_all(role="push button", name="Sign In"):
                window = node.parent()
                if window is not None and window.name == "Sign In":
                    return node
            return None
        return wait_until(find, "the account chooser's Sign In button", STEP_SECONDS * 2, self.app)

    def library(self):
        """The library window, once it shows its sidebar, or has it in a tab behind a book
        the start reopened in front, and stays where it is (it takes its saved frame after
        it shows)."""
        app = self.app
        sidebar = dict(role="push button", name="My Library")
        wait_until(lambda: app.find(**sidebar) or
                   (app.find(role="page tab") and app.find(showing=False, **sidebar)),
                   "the library's sidebar", STEP_SECONDS * 2, app)
        return self.settled_window()

    def open_demo_book(self, card_pattern, launch=True):
        """Launches, signs in and opens the demo book whose card's name matches: a book in
        the cloud downloads at the first click and opens at the second (a click while it
        downloads would cancel the download)."""
        app = self.app
        if launch:
            app.launch()
            self.sign_in()
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.scroll_into_view(app.wait(role="panel", pattern=card_pattern))
        app.click_named(role="panel", pattern=card_pattern)
        # The card is named anew once its book is on the device (the notice saying so
        # lasts a moment only, which a slow run's search may miss).
        wait_until(lambda: next((card for card in app.find_all(role="panel", pattern=card_pattern)
                                 if card.name.startswith("Book card for downloaded book: ")), None),
                   "the card named as downloaded", STEP_SECONDS * 2, app)
        app.click_named(role="panel", pattern=card_pattern)
        app.wait(role="push button", name="More book options", seconds=STEP_SECONDS * 2)
        return self.settled_window()

    def name_new_deck(self, add, name):
        """A new deck by its button, named by the keys and Return."""
        app = self.app
        ax, ay, aw, ah = add.extents()
        app.click(add)

        def name_field():
            # Below the add button, in the tab's column: the new deck's row.
            return next((node for node in app.find_all(role="text") if node.has_state("focused") and
                         node.extents()[1] > ay + ah and ax - 400 < node.extents()[0] < ax), None)
        field = wait_until(name_field, "the deck's name field to take the keyboard", app=app)
        self.desktop.type(name)
        wait_until(lambda: field.text() == name, "the name field to hold %r" % name, app=app)
        self.desktop.key("Return")

    def press_card(self, card):
        """A click on the upper part of a card, its cover, once the card holds still."""
        app = self.app
        app.scroll_into_view(card)
        x, y, w, h = app.settled_extents(card)
        app.click(card, offset=(w // 2, min(120, h // 3)))

    def press_cover(self, title):
        """The cover of the card named for `title` pressed, once the shelf is still."""
        app = self.app
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        self.press_card(app.wait(role="panel", name="Book card for " + title, showing=False))

    def open_card(self, title, book_id):
        """Opens a book by its card from the shelf shown, pressing the card's upper part as
        a person does: the first press downloads a book in the cloud, the second opens it."""
        app = self.app
        for _ in range(2):
            # The card says so once its book is on the device.
            self.press_card(app.wait(role="panel", pattern=r"^Book card for (downloaded book: )?%s$" % re.escape(title)))
            if not self.installed(book_id):
                wait_until(lambda: self.installed(book_id), "the book downloaded", app=app)
                app.wait_gone(role="push button", pattern=r"downloads? in progress")
                # The card is named anew as its download ends: the press goes to that card.
                app.wait(role="panel", pattern=r"^Book card for downloaded book: %s$" % re.escape(title))
        app.wait(role="page tab", name=title)

    def installed(self, book_id):
        """Whether the store has the book's file on the device."""
        with contextlib.closing(self.app.data_store()) as store:
            return store.execute("SELECT count(*) FROM asset WHERE book_id = ?", (book_id,)).fetchone()[0] > 0

    def library_takes_input(self):
        """The library window answers clicks: its sidebar switches the shelf shown, and
        nothing keeps a core busy afterwards."""
        app = self.app
        for shelf in ("Favorites", "My Library"):
            app.click_named(shelf, role="push button")
            app.wait(role="heading", name=shelf)
        app.assert_idle()

    def alert(self, title, text=None, buttons=(), pattern=False):
        """The alert, once it shows its text and buttons in front of every other window
        of the application, whole on the screen and drawn: its dialog."""
        app = self.app
        criteria = dict(pattern="^" + re.escape(title)) if pattern else dict(name=title)
        dialog = app.wait(role="dialog", **criteria)
        parts = [app.wait(role="push button", name=name, within=dialog) for name in buttons]
        if text:
            # A question shows its text in a label; a platform alert gives it as its
            # description.
            label = wait_until(lambda: dialog.description == text or app.find(role="label", name=text, within=dialog),
                               "the text %r in the alert" % text, app=app)
            if label is not True:
                parts.append(label)
        self.shown_in_front(title, parts)
        return dialog

    def shown_in_front(self, title, parts):
        """The window of the parts, once it is in front of the application's other
        windows and active, lies on the screen with each part whole inside it, and is
        drawn: that window."""
        app = self.app
        window = wait_until(lambda: app.window_of(parts[0]) if parts else None, "the window of %r" % title, app=app)

        def in_front():
            windows = app.windows()
            return windows and windows[-1][0].id == window[0].id and self.desktop.active_window() == window[0].id
        try:
            wait_until(in_front, "%r in front and active" % title, app=app)
        except LiveFailure as failure:
            active = self.desktop.active_window()
            names = ["%s%s" % (name, " (active)" if w.id == active else "") for w, name, _, _ in app.windows()]
            raise LiveFailure("%s; the application's windows, bottom to top: %s; the active window: %s"
                              % (failure, names, active)) from None
        x, y, w, h = window[3]
        width, height = self.desktop.size
        self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height,
                        "%r lies on the screen: %r" % (title, window[3]))
        for part in parts:
            px, py, pw, ph = app.settled_extents(part)
            self.assertTrue(pw > 0 and ph > 0 and x <= px and y <= py and px + pw <= x + w and py + ph <= y + h,
                            "%r shows whole inside %r" % (part.name, title))
        self.assertLess(black_share(self.desktop.screenshot(), window[3]), 0.05, "%r drawn" % title)
        return window

    def answer_by(self, answer, within):
        """Answers with Return or Escape, with "Tab+<button>" (Tab until the button has
        the keyboard, then space) or with a click on the button named."""
        app = self.app
        if answer in ("Return", "Escape"):
            self.desktop.key(answer)
        elif answer.startswith("Tab+"):
            button = app.wait(role="push button", name=answer[4:], within=within)
            self.tab_until(lambda: button if button.has_state("focused") else None, answer[4:], presses=8)
            self.desktop.key("space")
        else:
            app.click_named(answer, role="push button", within=within)

    def closed_by(self, dialog, answer):
        """Answers an alert (see answer_by) and waits until it has gone."""
        title = dialog.name
        self.answer_by(answer, dialog)
        self.app.wait_gone(role="dialog", name=title)

    def tab_until(self, reached, what, presses=30):
        """Presses Tab until `reached()` gives a node, the keyboard's new place; that node.
        Each press waits (a moment at most) for the keyboard to move: a press sent while the
        one before is still on its way takes the keyboard past what that one reached."""
        app = self.app

        def focus():
            return [(node.found_as, node.extents()) for node in app.find_all(focused=True)]
        for _ in range(presses):
            before = focus()
            self.desktop.key("Tab")
            with contextlib.suppress(LiveFailure):
                wait_until(lambda: focus() != before, "the keyboard to move on", seconds=1.0, app=app)
            node = reached()
            if node is not None:
                return node
        self.fail("Tab never reached " + what)

    def close_feature_tips(self, seen=False):
        """The reader's first tips float over the page once it opens: each closed as a
        person closes it, by its own button (one close may take both). Given a tip already
        seen, the application may have hidden it meanwhile (opening the questions does)."""
        app = self.app
        tip = r"^Askwyn practice questions are enabled|^Answer Askwyn questions"
        if not seen:
            app.wait(role="label", pattern=tip)
        while True:
            text = app.find(role="label", pattern=tip)
            if text is None:
                return
            window = app.window_of(text)
            button = next((node for node in app.find_all(role="push button", name="Close")
                           if app.window_of(node) == window), None)
            if button is not None:
                app.click(button)
            # Else gone with its tip between the two looks.
            wait_until(lambda: not any(app.window_of(node) == window
                                       for node in app.find_all(role="label", pattern=tip)),
                       "the tip closed", app=app)

    def settled_window(self):
        """The application's main window once two looks half a second apart agree on
        its frame."""
        def steady():
            first = self.app.main_window()
            if not first:
                return None
            time.sleep(0.5)
            again = self.app.main_window()
            return again if again and again[0].id == first[0].id and again[3] == first[3] else None
        return wait_until(steady, "the window to stay where it is", app=self.app)

    def quit(self, confirm=True):
        """Quits from the application menu with the mouse, answering the question when it
        comes, and waits for a clean exit."""
        app = self.app

        def enabled_quit():
            # A menu's items are checked as it opens: Quit stays disabled in one opened
            # while the reader is still being set up, so it is closed and opened again.
            app.click(app.wait(role="menu item", name="Lexishelf"))
            item = app.wait(role="menu item", pattern=r"^Quit Lexishelf")
            if item.has_state("enabled"):
                return item
            self.desktop.key("Escape")
            app.wait_gone(role="menu item", pattern=r"^Quit Lexishelf")
            return None
        app.click(wait_until(enabled_quit, "Quit Lexishelf enabled in the application menu", app=app))
        question = wait_until(lambda: app.find(role="label", name="Are you sure you want to quit?") or
                              (not app.running() and "exited"), "the quit question or the exit", app=None)
        if question != "exited":
            app.click(app.wait(role="push button", name="Yes" if confirm else "No"))
        if confirm:
            code = app.wait_exit()
            self.assertEqual(code, 0, "a clean exit; the log ends:\n" + app.log_tail())



class PageLines:
    """For a test case with a book open in the reader: the page's box and its lines of text."""
    # The heights of a line of text, in pixels, that count as lines.
    LINE_HEIGHTS = (8, 40)

    def page_box(self):
        """The page: right of the contents, left of the margin's buttons, clear of the bar
        that may come over its foot."""
        book, contents = self.app.wait_each(dict(role="panel", name="Book"),
                                            dict(role="push button", name="More book options"))
        x, y, w, h = book.extents()
        contents = contents.extents()
        left = contents[0] + contents[2] + 12
        return (left, y + 4, x + w - 90 - left, h - 100)

    def shown(self, box=None):
        """The page's lines of text, as (top, bottom, left, right)."""
        low, high = self.LINE_HEIGHTS
        box = box or self.page_box()
        return [line for line in text_lines(self.desktop.screenshot(box), box) if low <= line[1] - line[0] <= high]

    def settled(self):
        """The lines shown once two looks a moment apart agree (on a page that stays
        where it is)."""
        def steady():
            box = self.page_box()
            first = self.shown(box)
            time.sleep(0.3)
            return first if first == self.shown(box) and self.page_box() == box else None
        return wait_until(steady, "the page to settle", app=self.app)

def near(pixel, colour, within=8):
    """Whether each channel of the pixel lies within `within` of the colour's."""
    return all(abs(a - b) <= within for a, b in zip(pixel, colour))


def spots(image, box, wanted, step=2):
    """The points of box (x, y, w, h), cut to the image, every `step` pixels, whose
    pixel `wanted` (r, g, b) accepts."""
    x, y, w, h = box
    x, y = max(0, x), max(0, y)
    w, h = min(w, image.width - x), min(h, image.height - y)
    region = image.crop((x, y, x + w, y + h)).convert("RGB").load()
    return [(x + i, y + j) for j in range(0, h, step) for i in range(0, w, step) if wanted(*region[i, j])]


def colour_spots(image, box, colour, step=2, within=8):
    """The points of box drawn in about that colour."""
    return spots(image, box, lambda *pixel: near(pixel, colour, within), step)


def bounds(points):
    """The box (left, top, right, bottom) round the points."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def black_share(image, box):
    """The share of a window's pixels that are black: a see-through window drawn on a
    desktop without a compositor shows black where it is clear."""
    x, y, w, h = box
    region = image.crop((max(0, x), max(0, y), min(image.width, x + w), min(image.height, y + h)))
    pixels = list(region.getdata())
    return sum(1 for r, g, b in pixels if r < 12 and g < 12 and b < 12) / max(1, len(pixels))


def changed(before, after, box):
    """Whether the pixels inside box (x, y, width, height) differ between two pictures."""
    x, y, w, h = box
    region = (x, y, x + w, y + h)
    return ImageChops.difference(before.crop(region), after.crop(region)).getbbox() is not None


def title_row_gaps(app, container):
    """(title, row height less title height) for each row of container whose title text
    names a button of the same row (a chapter's disclosure button stands for the whole
    row): what a row adds around its title, to tell a row sized for two lines from one
    whose title wraps to one."""
    gaps = []
    for title in app.find_all(role="filler", within=container):
        if not title.name:
            continue
        row, button = title.parent(), None
        for _ in range(3):
            if row is None:
                break
            button = next((n for n in app.find_all(role="push button", within=row) if n.name == title.name), None)
            if button is not None:
                break
            row = row.parent()
        if button is not None:
            gaps.append((title.name, button.extents()[3] - title.extents()[3]))
    return gaps


def main():
    unittest.main(module="__main__", verbosity=2)


# ---------------------------------------------------------------------------------------
# Books made for a run


def write_package(path, files):
    """Writes an EPUB of `files` (its package document at OEBPS/content.opf): the
    uncompressed mimetype first, the container that points at the package, the rest."""
    import zipfile
    files = dict(files)
    files["META-INF/container.xml"] = (
        '<?xml version="1.0"?>\n<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
        '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>'
        "</rootfiles></container>")
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", compress_type=zipfile.ZIP_STORED)
        for name, text in files.items():
            archive.writestr(name, text, compress_type=zipfile.ZIP_DEFLATED)
    return path


def write_epub(path, title, author, chapters, book_id="urn:uuid:0f0e0d0c-live-book"):
    """A small EPUB 3 book: `chapters` is a list of (heading, [paragraph, ...])."""
    from xml.sax.saxutils import escape
    items, refs, nav = [], [], []
    files = {}
    for index, (heading, paragraphs) in enumerate(chapters, 1):
        name = "c%d.xhtml" % index
        body = "<h1>%s</h1>\n%s" % (escape(heading), "\n".join("<p>%s</p>" % escape(p) for p in paragraphs))
        files["OEBPS/" + name] = ('<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml">'
                                  "<head><title>%s</title></head><body>%s</body></html>" % (escape(heading), body))
        items.append('<item id="c%d" href="%s" media-type="application/xhtml+xml"/>' % (index, name))
        refs.append('<itemref idref="c%d"/>' % index)
        nav.append('<li><a href="%s">%s</a></li>' % (name, escape(heading)))
    files["OEBPS/nav.xhtml"] = ('<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml" '
                                'xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Contents</title></head><body>'
                                '<nav epub:type="toc"><ol>%s</ol></nav></body></html>' % "".join(nav))
    files["OEBPS/content.opf"] = (
        '<?xml version="1.0" encoding="UTF-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" version="3.0" '
        'unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">%s'
        "</dc:identifier><dc:title>%s</dc:title><dc:creator>%s</dc:creator><dc:language>en</dc:language>"
        '<meta property="dcterms:modified">2024-01-15T00:00:00Z</meta></metadata><manifest>'
        '<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>%s</manifest>'
        "<spine>%s</spine></package>" % (escape(book_id), escape(title), escape(author), "".join(items), "".join(refs)))
    return write_package(path, files)


def long_book(path, chapters=12, paragraphs=40):
    """A book of many pages, each chapter's paragraphs numbered so a page shows where it is."""
    words = ("tide pool shore rock anemone kelp barnacle crab limpet wrack current wave foam sand ridge channel "
             "mussel urchin weed spray").split()
    content = []
    for chapter in range(1, chapters + 1):
        body = []
        for paragraph in range(1, paragraphs + 1):
            sentence = " ".join(words[(chapter * 7 + paragraph * 3 + i) % len(words)] for i in range(60))
            body.append("Chapter %d, paragraph %d. %s." % (chapter, paragraph, sentence.capitalize()))
        content.append(("Chapter %d" % chapter, body))
    return write_epub(path, "The Long Shore", "Ada Tester", content)


# ---------------------------------------------------------------------------------------
# Pixels


def text_lines(image, box, ink=None, gap=2):
    """The lines of text inside box (x, y, width, height) of a picture: runs of rows
    that hold ink (dark pixels by default), each as (top, bottom, left, right) in screen
    coordinates, top to bottom. Runs closer than `gap` rows join."""
    x0, y0, w, h = box
    region = image.crop((x0, y0, x0 + w, y0 + h)).convert("RGB")
    rows = [None] * h
    if ink is None:
        # Dark: the channels add up to less than 240, found by the imaging library
        # itself, one row's ink span at a time.
        red, green, blue = region.split()
        mask = ImageMath.eval("convert((r + g + b) < 240, 'L')", r=red, g=green, b=blue)
        for y in range(h):
            span = mask.crop((0, y, w, y + 1)).getbbox()
            if span:
                rows[y] = (span[0], span[2] - 1)
    else:
        # Any other ink is asked of each colour once; a row without an inked colour
        # is passed over whole, and an inked one is read in from both ends.
        inked = {colour for _, colour in region.getcolors(max(1, w * h)) if ink(*colour)}
        pixels = region.load()
        for y in range(h):
            if not inked.intersection(colour for _, colour in region.crop((0, y, w, y + 1)).getcolors(w)):
                continue
            left = next(x for x in range(w) if pixels[x, y] in inked)
            right = next(x for x in range(w - 1, left - 1, -1) if pixels[x, y] in inked)
            rows[y] = (left, right)
    return lines_of_rows(rows, x0, y0, gap)


def lines_of_rows(rows, x0, y0, gap=2):
    """Runs of inked rows (each row's (left, right) ink span or None), closer than `gap`
    blank rows joined, as (top, bottom, left, right) offset by (x0, y0)."""
    lines, start, blank = [], None, 0
    for y, row in enumerate(rows + [None] * (gap + 1)):
        if row is not None:
            start = y if start is None else start
            blank = 0
        elif start is not None:
            blank += 1
            if blank > gap:
                end = y - blank
                spans = [r for r in rows[start:end + 1] if r]
                lines.append((y0 + start, y0 + end, x0 + min(s[0] for s in spans), x0 + max(s[1] for s in spans)))
                start, blank = None, 0
    return lines
