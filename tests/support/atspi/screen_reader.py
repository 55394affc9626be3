#!/usr/bin/python3
"""Reads an application as a screen reader does, over AT-SPI.

Run inside a private session bus (dbus-run-session) on a display. Starts the
application given after "--" with the accessibility bridge on, waits for it in the
AT-SPI registry, then carries out the steps in order and prints one JSON object:

  {"steps": [...], "exit": code or null, "error": text or null, "warnings": [...]}

and, after an error or a non-zero exit, "log": the last lines of the application's error output.

where warnings are the lines of the application's error output that tell of
accessibility faults (Qt's "Accessible invalid" and the like). Without --ready the
application is taken as ready once it shows a window in the registry; with it, once it
prints that line.

Steps:
  dump          the application's whole tree: per object its role, name,
                description, states, value, actions, text, attributes, table size
                and children
  send LINE     writes LINE to the application's standard input, waits for its
                "done" line, then takes the events heard meanwhile
  await TYPE    waits until an event whose type starts with TYPE is heard, and takes
                the events heard meanwhile
  press NAME    does the first action (press) of the object named NAME
  focus NAME    gives the keyboard focus to the object named NAME, as a reader's
                "focus" command does (its component's grab-focus)
  click NAME    clicks the middle of the object named NAME as the desktop's pointer
                does, then takes the events heard until the application has been
                quiet for a moment
  key KEY       presses and releases KEY as the desktop's keyboard does, through the
                registry's key synthesis: a key name (Tab, space, Down, Return, Escape,
                ...) or one character; then takes the events heard until the
                application has been quiet for a moment
  key KEY until HEARD
                the same, taking events until one has been heard whose line
                (type, role, "name") starts with HEARD, and the application has been
                quiet after it; "A and B" waits for both
  type TEXT     types TEXT as the desktop's keyboard does, then takes the events
                heard until the application has been quiet for a moment
  type TEXT until HEARD
                the same, as "key KEY until HEARD" waits
  wait NAME     waits until an object named NAME is in the tree, and takes the events
                heard meanwhile
  wait-focused NAME
                waits until the object named NAME holds the keyboard focus, and takes
                the events heard meanwhile
  wait-gone NAME
                waits until no shown object is named NAME, and takes the events heard
                meanwhile
  close-windows asks each of the application's shown windows to close, as a
                window manager's close button does (X11 WM_DELETE_WINDOW)
  close-window TITLE
                the same for its shown windows titled TITLE
  wait-exit     closes the application's input and waits for it to exit

Every wait is bounded; a step that times out ends the run with an error that names
what it waited on (and, for keys, where the desktop's keyboard went). Each step is
written to the error output as it starts ("step N: STEP"), so a run given up on from
outside can tell where it stood.
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import select
import subprocess
import sys
import tempfile
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

# Long enough for a debug build starting or quitting on a machine that builds at the same time;
# a sanitized build's harness says how many times slower it runs.
SLOWDOWN = float(os.environ.get("SCREEN_READER_SLOWDOWN", "1"))
GUARD_SECONDS = 60 * SLOWDOWN
# As a screen reader registers them: Qt's bridge sends only the kinds someone asked for.
EVENTS = [
    "object:state-changed",
    "object:property-change",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:value-changed",
    "object:children-changed",
    "object:active-descendant-changed",
    "object:selection-changed",
    "object:text-changed",
    "object:announcement",
    "focus:",
    "window:activate",
]


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def safe(call, default=None):
    try:
        return call()
    except GLib.Error:
        return default
    except Exception:  # an object that went away answers nothing
        return default


def describe(accessible):
    if accessible is None:
        return None
    return {"role": safe(accessible.get_role_name, ""), "name": safe(accessible.get_name, "")}


def node(accessible, depth=0):
    role = safe(accessible.get_role_name, "")
    states = safe(lambda: accessible.get_state_set().get_states(), []) or []
    entry = {
        "role": role,
        "name": safe(accessible.get_name, ""),
        "description": safe(accessible.get_description, ""),
        "states": sorted(Atspi.StateType(s).value_nick for s in states),
        "attributes": safe(accessible.get_attributes, {}) or {},
        "index": safe(accessible.get_index_in_parent, -1),
    }
    value = safe(accessible.get_value_iface)
    if value is not None:
        entry["value"] = {
            "current": safe(value.get_current_value),
            "minimum": safe(value.get_minimum_value),
            "maximum": safe(value.get_maximum_value),
        }
    action = safe(accessible.get_action_iface)
    if action is not None:
        count = safe(action.get_n_actions, 0)
        entry["actions"] = [safe(lambda i=i: action.get_action_name(i), "") for i in range(count)]
    text = safe(accessible.get_text_iface)
    if text is not None:
        entry["text"] = safe(lambda: text.get_text(0, text.get_character_count()), "")
    table = safe(accessible.get_table_iface)
    if table is not None:
        entry["table"] = {"rows": safe(table.get_n_rows), "columns": safe(table.get_n_columns)}
    children = []
    if depth < 30:
        for index in range(min(safe(accessible.get_child_count, 0), 200)):
            child = safe(lambda: accessible.get_child_at_index(index))
            if child is not None:
                children.append(node(child, depth + 1))
    entry["children"] = children
    return entry


def find(accessible, name, wanted=lambda accessible: True, depth=0):
    """The first object named NAME (depth first) that is showing and meets WANTED."""
    if safe(accessible.get_name) == name and wanted(accessible):
        states = safe(accessible.get_state_set)
        if states is None or states.contains(Atspi.StateType.SHOWING) or depth == 0:
            return accessible
    if depth > 30:
        return None
    for index in range(safe(accessible.get_child_count, 0)):
        child = safe(lambda: accessible.get_child_at_index(index))
        found = find(child, name, wanted, depth + 1) if child is not None else None
        if found is not None:
            return found
    return None


def keysym(name):
    """The X key symbol of a key name (as X spells it: Tab, space, Down) or one character."""
    symbol = xlib().XStringToKeysym(name.encode())
    if not symbol:
        raise ValueError("no such key: " + name)
    return symbol


def heard_line(event):
    return '%s %s "%s"' % (event["type"], event.get("role", ""), event.get("name", ""))


def unheard(heard, wanted):
    """The starts of lines in WANTED that no event heard begins with."""
    return [start for start in wanted if not any(heard_line(event).startswith(start) for event in heard)]


def quiet(heard, first_seconds=3.0, quiet_seconds=0.5, until=(), why=None):
    """Pumps events until the application has sent some and then none for a moment;
    with `until` (starts of heard lines), not before each has been heard (a busy machine
    can leave more than a moment between the events of one key). What `until` names and
    is not heard in time is an error; WHY tells where the input went."""
    start = time.monotonic()
    count, last = len(heard), time.monotonic()
    while True:
        pump()
        if len(heard) != count:
            count, last = len(heard), time.monotonic()
        if time.monotonic() - start > GUARD_SECONDS:
            missing = unheard(heard, until)
            if not missing:
                return
            raise TimeoutError("no event heard in %d s began with %s; heard %s%s" % (
                GUARD_SECONDS, ", nor with ".join(json.dumps(each) for each in missing),
                json.dumps([heard_line(event) for event in heard]), "; " + why() if why else ""))
        if unheard(heard, until):
            time.sleep(0.02)
            continue
        now = time.monotonic()
        if count == 0 and now - start > first_seconds:
            return
        if count and now - last > quiet_seconds:
            return
        time.sleep(0.02)


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


# Windows come and go while they are looked at: an error about one that went away is
# no reason to end the run (Xlib's own handler exits the process).
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


def xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    x.XSetErrorHandler(ctypes.cast(X_ERROR_HANDLER, ctypes.c_void_p))
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def window_property(x, display, window, atom, kind):
    """The property's items as a ctypes array of KIND, or None."""
    actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
    items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(actual_type),
                            ctypes.byref(actual_format), ctypes.byref(items), ctypes.byref(after),
                            ctypes.byref(data)) != 0 or not data.value:
        return None
    value = (kind * items.value).from_buffer_copy(ctypes.string_at(data.value, items.value * ctypes.sizeof(kind)))
    x.XFree(data)
    return value


def client_windows(x, display, window, depth=0):
    """The windows under WINDOW, down to the clients a window manager frames."""
    root_return, parent_return = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(display, window, ctypes.byref(root_return), ctypes.byref(parent_return),
                        ctypes.byref(children), ctypes.byref(count)):
        return []
    found = [children[index] for index in range(count.value)]
    if children:
        x.XFree(children)
    if depth < 2:
        found += [grandchild for child in list(found) for grandchild in client_windows(x, display, child, depth + 1)]
    return found


def close_windows(pid, title=None):
    """Sends WM_DELETE_WINDOW to every shown top-level window of the process (or to those
    titled TITLE), as a window manager's close button does."""
    x = xlib()
    display = x.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the display")
    pid_atom = x.XInternAtom(display, b"_NET_WM_PID", 0)
    name_atom = x.XInternAtom(display, b"_NET_WM_NAME", 0)
    protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    closed = 0
    for window in client_windows(x, display, x.XDefaultRootWindow(display)):
        owner = window_property(x, display, window, pid_atom, ctypes.c_ulong)
        if not owner or owner[0] != pid:
            continue
        attributes = WindowAttributes()
        if not x.XGetWindowAttributes(display, window, ctypes.byref(attributes)) or attributes.map_state != 2:
            continue  # not viewable: nothing to close on screen
        if title is not None:
            name = window_property(x, display, window, name_atom, ctypes.c_char)
            if name is None or bytes(name).decode(errors="replace") != title:
                continue
        event = XEvent()
        event.client.type = 33  # ClientMessage
        event.client.window = window
        event.client.message_type = protocols
        event.client.format = 32
        event.client.data[0] = delete
        x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        closed += 1
    x.XFlush(display)
    x.XCloseDisplay(display)
    return closed


def keyboard_target(pid):
    """Where the desktop's keyboard goes: the X input focus and whose window it is."""
    x = xlib()
    x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
    display = x.XOpenDisplay(None)
    if not display:
        return "the keyboard's window is unknown (no display)"
    window, revert = ctypes.c_ulong(), ctypes.c_int()
    x.XGetInputFocus(display, ctypes.byref(window), ctypes.byref(revert))
    if window.value in (0, 1):
        described = "none" if window.value == 0 else "the window under the pointer"
    elif window.value == x.XDefaultRootWindow(display):
        described = "the root window"
    else:
        owner = window_property(x, display, window.value, x.XInternAtom(display, b"_NET_WM_PID", 0), ctypes.c_ulong)
        name = window_property(x, display, window.value, x.XInternAtom(display, b"_NET_WM_NAME", 0), ctypes.c_char)
        described = "window 0x%x \"%s\" of %s" % (
            window.value, bytes(name).decode(errors="replace") if name is not None else "",
            "the application" if owner and owner[0] == pid else "process %s" % (owner[0] if owner else "unknown"))
    x.XCloseDisplay(display)
    return "the keyboard goes to " + described


class Application:
    def __init__(self, command):
        environment = dict(os.environ)
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        environment["QT_ACCESSIBILITY"] = "1"
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errors,
                                        env=environment)
        self.buffer = b""

    def error_lines(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace").splitlines()

    def warnings(self):
        lines = self.error_lines()
        return [line for line in lines if "ccessib" in line or "a11y" in line.lower() or "atspi" in line.lower()]

    def read_line(self, deadline):
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the application printed no line in time")
            pump()
            ready, _, _ = select.select([self.process.stdout], [], [], min(left, 0.05))
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 4096)
                if not chunk:
                    raise EOFError("the application ended its output")
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()

    def wait_for(self, wanted):
        deadline = time.monotonic() + GUARD_SECONDS
        while self.read_line(deadline) != wanted:
            pass

    def send(self, line):
        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def accessible(self):
        deadline = time.monotonic() + GUARD_SECONDS
        desktop = Atspi.get_desktop(0)
        while time.monotonic() < deadline:
            for index in range(safe(desktop.get_child_count, 0)):
                app = safe(lambda: desktop.get_child_at_index(index))
                if app is not None and safe(app.get_process_id) == self.process.pid:
                    return app
            pump()
            time.sleep(0.05)
        raise TimeoutError("the application never joined the registry")


def wait_named(accessible, name, wanted=lambda accessible: True):
    """The object named NAME, once it is in the tree (a menu makes its items as it opens)."""
    deadline = time.monotonic() + GUARD_SECONDS
    target = find(accessible, name, wanted)
    while target is None:
        if time.monotonic() > deadline:
            raise LookupError("nothing is named " + name)
        pump()
        time.sleep(0.05)
        accessible.clear_cache()
        target = find(accessible, name, wanted)
    return target


def has_action(accessible):
    action = safe(accessible.get_action_iface)
    return action is not None and safe(action.get_n_actions, 0) > 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--step", action="append", default=[])
    parser.add_argument("--ready")
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()

    heard = []

    def on_event(event):
        any_data = event.any_data
        if isinstance(any_data, Atspi.Accessible):
            any_data = describe(any_data)
        elif not isinstance(any_data, (str, int, float, bool, type(None))):
            any_data = str(any_data)
        record = {"type": event.type, "detail1": event.detail1, "detail2": event.detail2, "any": any_data}
        record.update(describe(event.source) or {})
        heard.append(record)

    # A call the application does not answer in this time is a hang. The library's own
    # limit (under a second) fails a press whose action starts a web engine.
    Atspi.set_timeout(int(8000 * SLOWDOWN), int(20000 * SLOWDOWN))
    listener = Atspi.EventListener.new(on_event)
    for name in EVENTS:
        listener.register(name)

    result = {"steps": [], "exit": None, "error": None, "warnings": []}
    app = Application(arguments.command)
    try:
        if arguments.ready:
            app.wait_for(arguments.ready)
        accessible = app.accessible()
        deadline = time.monotonic() + GUARD_SECONDS
        while safe(accessible.get_child_count, 0) == 0:
            if time.monotonic() > deadline:
                raise TimeoutError("the application shows no window")
            pump()
            time.sleep(0.05)

        def settle():
            # A call answered by the application comes after every event it sent before.
            window = safe(lambda: accessible.get_child_at_index(0))
            if window is not None:
                safe(lambda: window.get_extents(Atspi.CoordType.SCREEN))
            pump()

        settle()
        heard.clear()

        def keys_went():
            active = [safe(window.get_name, "") for window in
                      (safe(lambda i=i: accessible.get_child_at_index(i)) for i in range(safe(accessible.get_child_count, 0)))
                      if window is not None and safe(lambda: window.get_state_set().contains(Atspi.StateType.ACTIVE), False)]
            return "%s; the application's active windows: %s" % (keyboard_target(app.process.pid), json.dumps(active))

        for number, step in enumerate(arguments.step):
            print("step %d: %s" % (number, step), file=sys.stderr, flush=True)
            if step == "dump":
                result["steps"].append({"step": step, "tree": node(accessible)})
            elif step.startswith("send "):
                line = step[len("send "):]
                app.send(line)
                app.wait_for("done")
                settle()
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("await "):
                wanted = step[len("await "):]
                deadline = time.monotonic() + GUARD_SECONDS
                while not any(event["type"].startswith(wanted) for event in heard):
                    if time.monotonic() > deadline:
                        raise TimeoutError("no " + wanted + " event was heard")
                    pump()
                    time.sleep(0.02)
                settle()
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("press "):
                target = wait_named(accessible, step[len("press "):], has_action)
                target.get_action_iface().do_action(0)
                settle()
                result["steps"].append({"step": step})
            elif step.startswith("focus "):
                name = step[len("focus "):]
                # What a person can focus: a table row named like its button is not.
                target = wait_named(accessible, name, lambda each: safe(each.get_component_iface) is not None and
                                    safe(lambda: each.get_state_set().contains(Atspi.StateType.FOCUSABLE), False))
                component = target.get_component_iface()
                if component is None or not component.grab_focus():
                    raise RuntimeError(name + " takes no focus")
                quiet(heard)
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("click "):
                target = wait_named(accessible, step[len("click "):], lambda each: safe(each.get_component_iface) is not None)
                box = target.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
                Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2, "b1c")
                quiet(heard)
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("key "):
                key, _, until = step[len("key "):].partition(" until ")
                Atspi.generate_keyboard_event(keysym(key), None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
                quiet(heard, until=until.split(" and ") if until else (), why=keys_went)
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("type "):
                text, _, until = step[len("type "):].partition(" until ")
                Atspi.generate_keyboard_event(0, text, Atspi.KeySynthType.STRING)
                quiet(heard, until=until.split(" and ") if until else (), why=keys_went)
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("wait-gone "):
                name = step[len("wait-gone "):]
                deadline = time.monotonic() + GUARD_SECONDS
                while find(accessible, name) is not None:
                    if time.monotonic() > deadline:
                        raise TimeoutError(name + " stays")
                    pump()
                    time.sleep(0.05)
                    accessible.clear_cache()
                settle()
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("wait-focused "):
                wait_named(accessible, step[len("wait-focused "):],
                           lambda each: safe(lambda: each.get_state_set().contains(Atspi.StateType.FOCUSED), False))
                settle()
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step.startswith("wait "):
                wait_named(accessible, step[len("wait "):])
                settle()
                result["steps"].append({"step": step, "events": list(heard)})
                heard.clear()
            elif step == "close-windows" or step.startswith("close-window "):
                title = step[len("close-window "):] if step.startswith("close-window ") else None
                closed = close_windows(accessible.get_process_id(), title)
                result["steps"].append({"step": step, "closed": closed})
            elif step == "wait-exit":
                app.process.stdin.close()
                deadline = time.monotonic() + GUARD_SECONDS
                while app.process.poll() is None:
                    if time.monotonic() > deadline:
                        raise TimeoutError("the application did not exit in %d s" % GUARD_SECONDS)
                    pump()
                    time.sleep(0.05)
                result["exit"] = app.process.poll()
                result["steps"].append({"step": step})
            else:
                raise ValueError("unknown step: " + step)
    except Exception as error:  # reported in the result, which the test reads
        result["error"] = "%s: %s" % (type(error).__name__, error)
    finally:
        if app.process.poll() is None:
            app.process.kill()
            app.process.wait(GUARD_SECONDS)
        result["warnings"] = app.warnings()
        if result["error"] or result["exit"]:
            result["log"] = app.error_lines()[-40:]  # what the application said last, to tell why
    json.dump(result, sys.stdout)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
