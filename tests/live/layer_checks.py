"""Checks of the live layer's own readers, without a display: the lines of text found in a
picture, against the plain pixel-by-pixel definition, and the accessibility bus's
messages as the layer writes and reads them."""

import random
import struct
import unittest

from PIL import Image, ImageDraw

import live


def plain_text_lines(image, box, ink=None, gap=2):
    """text_lines as defined: every pixel of every row asked in turn."""
    ink = ink or (lambda r, g, b: r + g + b < 240)
    x0, y0, w, h = box
    pixels = image.crop((x0, y0, x0 + w, y0 + h)).convert("RGB").load()
    rows = []
    for y in range(h):
        inked = [x for x in range(w) if ink(*pixels[x, y])]
        rows.append((min(inked), max(inked)) if inked else None)
    return live.lines_of_rows(rows, x0, y0, gap)


def page_picture():
    """A page of text lines at ragged starts, light marks beside them, a pale rule that is
    no ink, and single dark pixels in two corners."""
    rng = random.Random(7)
    image = Image.new("RGB", (640, 400), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    for line in range(22):
        y = 6 + line * 17
        draw.text((rng.randint(0, 120), y), "Tide pool shore rock %d " % line * rng.randint(1, 3),
                  fill=(rng.randint(0, 90), rng.randint(0, 90), rng.randint(0, 90)))
        draw.rectangle((560, y, 560 + rng.randint(0, 60), y + rng.randint(0, 5)), fill=(250, 220, 100))
    draw.line((0, 395, 639, 395), fill=(235, 235, 235))
    image.putpixel((0, 0), (0, 0, 0))
    image.putpixel((639, 399), (0, 0, 0))
    return image


class TextLines(unittest.TestCase):
    INKS = {
        "dark": None,
        "yellow mark": lambda r, g, b: r > 220 and g > 190 and b < 170,
        "white": lambda r, g, b: r > 225 and g > 225 and b > 225,
    }
    BOXES = [(0, 0, 640, 400), (40, 30, 400, 300), (550, 0, 90, 400), (0, 0, 1, 1), (630, 390, 10, 10),
             (600, 380, 80, 60)]  # the last one reaches past the picture's edge

    def test_lines_as_the_plain_definition_finds_them(self):
        image = page_picture()
        for ink_name, ink in self.INKS.items():
            for box in self.BOXES:
                for gap in (0, 2, 5):
                    with self.subTest(ink=ink_name, box=box, gap=gap):
                        self.assertEqual(live.text_lines(image, box, ink, gap), plain_text_lines(image, box, ink, gap))

    def test_a_picture_of_many_colours(self):
        noise = Image.effect_noise((300, 200), 120).convert("RGB")
        for ink_name, ink in self.INKS.items():
            with self.subTest(ink=ink_name):
                self.assertEqual(live.text_lines(noise, (0, 0, 300, 200), ink), plain_text_lines(noise, (0, 0, 300, 200), ink))

    def test_the_page_picture_has_its_lines(self):
        self.assertEqual(len(live.text_lines(page_picture(), (0, 4, 540, 380))), 22)


def marshal_string(text, offset):
    raw = text.encode()
    return b"\0" * (-offset % 4) + struct.pack("<I", len(raw)) + raw + b"\0"


def reply(serial, signature, body, order="<"):
    """A method return for `serial` as the bus sends it."""
    mark = b"l" if order == "<" else b"B"
    fields = bytes((5, 1)) + b"u\0" + struct.pack(order + "I", serial)
    fields += b"\0" * (-len(fields) % 8) + bytes((8, 1)) + b"g\0" + bytes((len(signature),)) + signature.encode() + b"\0"
    header = mark + b"\2\0\1" + struct.pack(order + "III", len(body), 99, len(fields)) + fields
    return header + b"\0" * (-len(header) % 8) + body


class BusMessages(unittest.TestCase):
    def wire(self):
        wire = live._Wire.__new__(live._Wire)
        wire.buffer, wire.serial, wire.made = b"", 0, {}
        return wire

    def test_children_names_and_states_read_back(self):
        children = b""
        for bus, path in ((":1.7", "/org/a11y/atspi/accessible/12"), (":1.7", "/org/a11y/atspi/accessible/3")):
            children += b"\0" * (-(8 + len(children)) % 8)
            children += marshal_string(bus, 8 + len(children))
            children += marshal_string(path, 8 + len(children))
        cases = [
            ("a(so)", struct.pack("<I", len(children)) + b"\0" * 4 + children,
             ([(":1.7", "/org/a11y/atspi/accessible/12"), (":1.7", "/org/a11y/atspi/accessible/3")],)),
            ("a(so)", struct.pack("<I", 0) + b"\0" * 4, ([],)),
            ("v", b"\1s\0\0" + struct.pack("<I", 9) + "Next Page".encode() + b"\0", ("Next Page",)),
            ("au", struct.pack("<III", 8, 1 << 25, 3), ([1 << 25, 3],)),
            ("u", struct.pack("<I", 43), (43,)),
        ]
        for signature, body, expected in cases:
            with self.subTest(signature=signature):
                wire = self.wire()
                wire.buffer = reply(5, signature, body) + reply(6, "u", struct.pack("<I", 1))
                messages = list(wire._messages())
                self.assertEqual([(kind, serial, sig) for kind, serial, sig, _, _ in messages],
                                 [(2, 5, signature), (2, 6, "u")])
                _, _, _, data, order = messages[0]
                values, offset, at = [], 0, 0
                while at < len(signature):
                    value, offset, at = wire._read(data, offset, signature, at, order)
                    values.append(value)
                self.assertEqual(tuple(values), expected)
                self.assertEqual(wire.buffer, b"")

    def test_big_endian_and_a_message_cut_in_two(self):
        wire = self.wire()
        whole = reply(8, "u", struct.pack(">I", 77), order=">")
        wire.buffer = whole[:len(whole) - 2]
        self.assertEqual(list(wire._messages()), [], "half a message waits for the rest")
        wire.buffer += whole[len(whole) - 2:]
        (kind, serial, signature, body, order), = wire._messages()
        self.assertEqual((kind, serial, wire._read(body, 0, signature, 0, order)[0]), (2, 8, 77))

    def test_a_call_as_written_reads_back(self):
        wire = self.wire()
        message, serial = wire._message(":1.7", "/org/a11y/atspi/accessible/12", "org.freedesktop.DBus.Properties",
                                        "Get", ("org.a11y.atspi.Accessible", "Name"))
        body_length, written_serial, fields_length = struct.unpack_from("<III", message, 4)
        fields, _, _ = wire._read(message, 12, "a(yv)", 0, "<")
        self.assertEqual(dict(fields), {1: "/org/a11y/atspi/accessible/12", 2: "org.freedesktop.DBus.Properties",
                                        3: "Get", 6: ":1.7", 8: "ss"})
        start = 16 + fields_length + (-(16 + fields_length) % 8)
        self.assertEqual(len(message), start + body_length)
        body = message[start:]
        first, offset, _ = wire._read(body, 0, "s", 0, "<")
        second, _, _ = wire._read(body, offset, "s", 0, "<")
        self.assertEqual((first, second, written_serial, serial), ("org.a11y.atspi.Accessible", "Name", 1, 1))
        # The same call again differs in its serial alone; another object's call is its own.
        again, serial = wire._message(":1.7", "/org/a11y/atspi/accessible/12", "org.freedesktop.DBus.Properties",
                                      "Get", ("org.a11y.atspi.Accessible", "Name"))
        self.assertEqual((serial, struct.unpack_from("<I", again, 8)[0]), (2, 2))
        self.assertEqual(again[:8] + again[12:], message[:8] + message[12:])
        other, _ = wire._message(":1.7", "/org/a11y/atspi/accessible/3", "org.freedesktop.DBus.Properties",
                                 "Get", ("org.a11y.atspi.Accessible", "Name"))
        self.assertEqual(dict(wire._read(other, 12, "a(yv)", 0, "<")[0])[1], "/org/a11y/atspi/accessible/3")


class SettledPlaces(unittest.TestCase):
    """An object's place taken as settled only once looks a moment apart agree, the run of
    looks carried from one call to the next, on a clock of the test's own."""

    class Clock:
        def __init__(self):
            self.now = 100.0
            self.slept = 0.0

        def monotonic(self):
            return self.now

        def sleep(self, seconds):
            self.now += seconds
            self.slept += seconds

    class Moving:
        """An object whose place is boxes[i] from times[i] on."""
        def __init__(self, clock, moves):
            self.clock, self.moves, self.still = clock, moves, None

        def extents(self):
            return [box for since, box in self.moves if since <= self.clock.now][-1]

    def setUp(self):
        self.clock = self.Clock()
        original = live.time
        live.time = self.clock
        self.addCleanup(setattr, live, "time", original)
        self.app = live.Application.__new__(live.Application)
        self.app.process = None

    def test_runs_of_looks(self):
        A, B = (10, 10, 50, 20), (10, 40, 50, 20)
        # (the object's moves after the start, gap before the second call, what the calls
        # give, least and most time slept by both)
        cases = [
            ("still: the second call right after waits no more", [(0, A)], 0.0, (A, A), 0.1, 0.1),
            ("moved between the calls: the second waits anew", [(0, A), (100.12, B)], 0.05, (A, B), 0.2, 0.2),
            ("a stale run: a look long after starts again", [(0, A)], 1.0, (A, A), 0.2, 0.2),
            ("moving while looked at: waits for the end", [(0, A), (100.05, B), (100.12, A)], 0.0, (A, A), 0.25, 0.25),
        ]
        for what, moves, gap, expected, least, most in cases:
            with self.subTest(what):
                self.clock.now, self.clock.slept = 100.0, 0.0
                node = self.Moving(self.clock, moves)
                first = self.app.settled_extents(node)
                self.clock.now += gap
                second = self.app.settled_extents(node)
                self.assertEqual((first, second), expected)
                self.assertGreaterEqual(self.clock.slept + 1e-9, least)
                self.assertLessEqual(self.clock.slept, most + 1e-9)

    def test_a_place_never_still_fails(self):
        self.clock.now = 100.0
        node = self.Moving(self.clock, [(100.0 + 0.07 * step, (10, 10 + step, 50, 20)) for step in range(2000)])
        with self.assertRaises(live.LiveFailure):
            self.app.settled_extents(node)


class Polls(unittest.TestCase):
    """A wait looks less often the longer it goes on, and still sees a change soon after
    it comes, on a clock of the test's own."""

    def setUp(self):
        self.clock = SettledPlaces.Clock()
        original = live.time
        live.time = self.clock
        self.addCleanup(setattr, live, "time", original)

    def test_looks_and_lateness(self):
        # (when the change comes after the start, most looks, latest it may be seen)
        for comes, most_looks, latest in [(0.3, 8, 0.05), (2.0, 30, 0.2), (20.0, 125, 0.2)]:
            with self.subTest(comes=comes):
                self.clock.now = start = 100.0
                looks = []

                def check():
                    looks.append(self.clock.now)
                    return self.clock.now >= start + comes
                live.wait_until(check, "the change", seconds=30)
                self.assertLessEqual(len(looks), most_looks)
                self.assertLessEqual(looks[-1] - (start + comes), latest + 1e-9)
                self.assertTrue(all(b - a <= 0.2 + 1e-9 for a, b in zip(looks, looks[1:])))

    def test_the_limit_still_ends_a_wait(self):
        self.clock.now = 100.0
        with self.assertRaises(live.LiveFailure):
            live.wait_until(lambda: False, "nothing", seconds=5)
        self.assertLessEqual(self.clock.now - 100.0, 5.2 + 1e-9)



class Leftovers(unittest.TestCase):
    """What a stopped file leaves running is stopped by its mark, and nothing else."""

    def test_a_stopped_files_processes(self):
        import os
        import subprocess
        import sys
        import run_layer
        value = "check-%d" % os.getpid()
        # A file that starts a process in a session of its own and ends without stopping
        # it, as a file killed mid-step leaves its display.
        started = subprocess.run([sys.executable, "-c", "import subprocess; print(subprocess.Popen("
                                  "['sleep', '60'], start_new_session=True, stdout=subprocess.DEVNULL, "
                                  "stderr=subprocess.DEVNULL).pid)"],
                                 env=dict(os.environ, **{run_layer.MARK: value}), capture_output=True, text=True,
                                 timeout=20)
        left = int(started.stdout)
        other = subprocess.Popen(["sleep", "60"], env=dict(os.environ, **{run_layer.MARK: value + "-1"}))
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)

        def alive(pid):
            try:
                with open("/proc/%d/stat" % pid) as stat:
                    return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
            except OSError:
                return False
        self.assertTrue(alive(left))
        self.assertEqual(run_layer.stop_leftovers(value), 1)
        live.wait_until(lambda: not alive(left), "the process left running stopped", seconds=10)
        self.assertIsNone(other.poll(), "another file's process runs on")


if __name__ == "__main__":
    unittest.main()
