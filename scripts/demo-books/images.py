"""Covers and raster figures, drawn from a few numbers so the books need no image files."""

import io
import textwrap

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"


def _font(name, size):
    try:
        return ImageFont.truetype(FONT_DIR + name, size)
    except OSError:
        return ImageFont.load_default()


def _png(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


def _rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def cover(title, author, background, accent):
    image = Image.new("RGB", (600, 900), _rgb(background))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 560, 600, 620), fill=_rgb(accent))
    draw.rectangle((40, 40, 560, 860), outline=_rgb(accent), width=6)
    title_font = _font("DejaVuSerif-Bold.ttf", 50)
    y = 120
    for line in textwrap.wrap(title, 16):
        width = draw.textlength(line, font=title_font)
        draw.text(((600 - width) / 2, y), line, font=title_font, fill=(255, 255, 255))
        y += 66
    author_font = _font("DejaVuSans.ttf", 30)
    width = draw.textlength(author, font=author_font)
    draw.text(((600 - width) / 2, 700), author, font=author_font, fill=(255, 255, 255))
    return _png(image)


def bars(plan):
    """A labelled bar chart: plan has title, labels, values, color."""
    width, height, margin = 640, 400, 60
    image = Image.new("RGB", (width, height), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    font = _font("DejaVuSans.ttf", 16)
    draw.text((margin, 16), plan["title"], font=_font("DejaVuSans-Bold.ttf", 20), fill=(30, 30, 30))
    top, bottom = 70, height - margin
    draw.line((margin, bottom, width - 20, bottom), fill=(60, 60, 60), width=2)
    slot = (width - margin - 20) / len(plan["values"])
    peak = max(plan["values"])
    for index, (label, value) in enumerate(zip(plan["labels"], plan["values"])):
        left = margin + index * slot + slot * 0.15
        draw.rectangle((left, bottom - (bottom - top) * value / peak, left + slot * 0.7, bottom),
                       fill=_rgb(plan["color"]))
        draw.text((left, bottom + 8), label, font=font, fill=(30, 30, 30))
        draw.text((left, bottom - (bottom - top) * value / peak - 22), str(value), font=font, fill=(30, 30, 30))
    return _png(image)


class Random:
    """xorshift32: the same numbers with every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def below(self, n):
        return self.next() % n


def plate(plan):
    """A grainy landscape study: sky, hills and sea in bands with noise, like a scanned
    plate. The grain keeps it from compressing to nothing, as real plates do."""
    width, height = plan.get("width", 560), plan.get("height", 360)
    random = Random(plan["seed"])
    sky, land, sea = (_rgb(c) for c in plan["palette"])
    horizon = [int(height * 0.45 + 30 * ((x * 7 + plan["seed"]) % 97) / 97 - 15 * (x % 53) / 53) for x in range(width)]
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            base = sky if y < horizon[x] else land if y < height * 0.75 else sea
            grain = random.below(41) - 20
            pixels += bytes(max(0, min(255, c + grain)) for c in base)
    return _png(Image.frombytes("RGB", (width, height), bytes(pixels)))


def figure(plan):
    return {"bars": bars, "plate": plate}[plan["kind"]](plan)
