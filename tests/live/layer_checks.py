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
        wire.buffer, wire.serial = b"", 0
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


if __name__ == "__main__":
    unittest.main()
