"""A small fixed-layout PDF written by hand: Helvetica text, vector star charts, an
outline and fixed document ids, so the same source gives the same bytes."""

import hashlib
import math
import textwrap
import zlib

import images

WIDTH, HEIGHT, MARGIN = 432, 648, 54  # 6 x 9 inches


def _escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)").encode("latin-1")


def _text(x, y, size, font, text):
    return b"BT /%s %d Tf %d %d Td (%s) Tj ET\n" % (font.encode(), size, x, y, _escape(text))


def _circle(x, y, r):
    k = 0.5523 * r
    return (f"{x + r:.2f} {y:.2f} m {x + r:.2f} {y + k:.2f} {x + k:.2f} {y + r:.2f} {x:.2f} {y + r:.2f} c "
            f"{x - k:.2f} {y + r:.2f} {x - r:.2f} {y + k:.2f} {x - r:.2f} {y:.2f} c "
            f"{x - r:.2f} {y - k:.2f} {x - k:.2f} {y - r:.2f} {x:.2f} {y - r:.2f} c "
            f"{x + k:.2f} {y - r:.2f} {x + r:.2f} {y - k:.2f} {x + r:.2f} {y:.2f} c f\n").encode()


def _chart(seed, top):
    """A round sky chart with stars of several magnitudes and one asterism joined by lines."""
    random = images.Random(seed)
    cx, cy, radius = WIDTH / 2, top - 150, 140
    out = [b"0.1 0.12 0.25 rg\n", _circle(cx, cy, radius), b"1 1 0.9 rg\n"]
    stars = []
    while len(stars) < 60:
        x, y = random.below(280) - 140, random.below(280) - 140
        if x * x + y * y < 130 * 130:
            stars.append((cx + x, cy + y, 0.6 + random.below(4) * 0.6))
    out += [_circle(x, y, r) for x, y, r in stars]
    path = sorted(stars[:6])
    out.append(b"0.8 0.8 0.5 RG 0.6 w\n" + " ".join(
        f"{x:.2f} {y:.2f} {'m' if i == 0 else 'l'}" for i, (x, y, _) in enumerate(path)).encode() + b" S\n")
    out.append(b"0 0 0 rg\n")
    for angle, label in ((90, "N"), (0, "E"), (270, "S"), (180, "W")):
        x = cx + (radius + 10) * math.cos(math.radians(angle)) - 4
        y = cy + (radius + 10) * math.sin(math.radians(angle)) - 4
        out.append(_text(int(x), int(y), 10, "F2", label))
    return b"".join(out), top - 320


def _page_content(lines, number):
    """`lines` are ('h', text), ('p', text) or ('chart', seed)."""
    y, out = HEIGHT - MARGIN, [b"0 0 0 rg\n"]
    for kind, value in lines:
        if kind == "h":
            y -= 24
            out.append(_text(MARGIN, y, 18, "F2", value))
            y -= 12
        elif kind == "chart":
            drawing, y = _chart(int(value), y)
            out.append(drawing)
        else:
            for line in textwrap.wrap(value, 62):
                y -= 15
                out.append(_text(MARGIN, y, 11, "F1", line))
            y -= 8
        if y < MARGIN + 20:
            raise ValueError(f"page {number} overflows")
    out.append(_text(WIDTH // 2 - 6, 30, 9, "F1", str(number)))
    return b"".join(out)


def parse(source):
    """Pages separated by '@page'; '# ' headings, '@chart <seed>', paragraphs."""
    pages = []
    for chunk in source.split("@page"):
        lines, paragraph = [], []
        for raw in chunk.strip().splitlines() + [""]:
            line = raw.strip()
            if paragraph and (not line or line.startswith(("#", "@"))):
                lines.append(("p", " ".join(paragraph)))
                paragraph = []
            if line.startswith("# "):
                lines.append(("h", line[2:]))
            elif line.startswith("@chart "):
                lines.append(("chart", line[7:]))
            elif line:
                paragraph.append(line)
        if lines:
            pages.append(lines)
    return pages


def build(meta, source):
    pages = parse(source)
    objects = {}  # number -> bytes
    page_numbers = [5 + 2 * i for i in range(len(pages))]
    objects[1] = b"<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R /PageMode /UseOutlines >>"
    kids = " ".join(f"{n} 0 R" for n in page_numbers)
    objects[2] = f"<< /Type /Pages /Kids [{kids}] /Count {len(pages)} >>".encode()
    objects[4] = (b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
                  b"/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >> >> >>")
    outline_items = []
    for index, (lines, number) in enumerate(zip(pages, page_numbers)):
        stream = zlib.compress(_page_content(lines, index + 1), 9)
        objects[number] = (f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {WIDTH} {HEIGHT}] "
                           f"/Resources 4 0 R /Contents {number + 1} 0 R >>").encode()
        objects[number + 1] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n%s\nendstream" % (len(stream), stream)
        outline_items += [(text, number) for kind, text in lines if kind == "h"]
    first_item = page_numbers[-1] + 2
    for index, (title, page) in enumerate(outline_items):
        number = first_item + index
        links = f"/Parent 3 0 R /Dest [{page} 0 R /XYZ null null null]"
        if index > 0:
            links += f" /Prev {number - 1} 0 R"
        if index + 1 < len(outline_items):
            links += f" /Next {number + 1} 0 R"
        objects[number] = b"<< /Title (" + _escape(title) + b") " + links.encode() + b" >>"
    last = first_item + len(outline_items) - 1
    objects[3] = f"<< /Type /Outlines /First {first_item} 0 R /Last {last} 0 R /Count {len(outline_items)} >>".encode()
    info = last + 1
    objects[info] = (b"<< /Title (" + _escape(meta["title"]) + b") /Author (" + _escape(meta["creators"][0]["name"]) +
                     b") /Producer (make-demo-books) /CreationDate (D:20240115000000Z) /ModDate (D:20240115000000Z) >>")
    return _serialise(objects, info, hashlib.md5(meta["id"].encode()).hexdigest())


def _serialise(objects, info, document_id):
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, objects[number])
    xref = len(out)
    count = max(objects) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for number in range(1, count):
        out += b"%010d 00000 n \n" % offsets[number]
    out += (f"trailer\n<< /Size {count} /Root 1 0 R /Info {info} 0 R /ID [<{document_id}> <{document_id}>] >>\n"
            f"startxref\n{xref}\n%%EOF\n").encode()
    return bytes(out)
