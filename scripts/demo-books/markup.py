"""Reads the small markup the book sources are written in.

    # Title {#id type}        heading; its level is the number of '#'
    @figure name | caption | alternative text {#id}
    - item                    list item
    : term | definition       glossary entry
    other lines               paragraph text (blank lines separate paragraphs)

Inline: *emphasis* and [text](target) with target '#id', 'https://...' or 'mailto:...'.
"""

import html
import re

HEADING = re.compile(r"^(#{1,4})\s+(.*?)\s*(?:\{([^}]*)\})?\s*$")
FIGURE = re.compile(r"^@figure\s+(\S+)\s*\|\s*(.*?)\s*\|\s*(.*?)\s*(?:\{#([^}]*)\})?\s*$")
LINK = re.compile(r"\[([^\]]+)\]\(([^)\s]+)\)")
EMPHASIS = re.compile(r"\*([^*]+)\*")


class Heading:
    def __init__(self, level, text, anchor, kind):
        self.level, self.text, self.anchor, self.kind = level, text, anchor, kind


class Paragraph:
    def __init__(self, text):
        self.text = text


class Figure:
    def __init__(self, name, caption, alt, anchor):
        self.name, self.caption, self.alt, self.anchor = name, caption, alt, anchor
        self.number = 0


class ItemList:
    def __init__(self):
        self.items = []


class Glossary:
    def __init__(self):
        self.entries = []


class Table:
    """Rows of plain-text cells."""
    def __init__(self, rows):
        self.rows = rows


class PageBreak:
    def __init__(self, label):
        self.label = label


def _heading(match, line_number):
    attributes = (match.group(3) or "").split()
    anchors = [a[1:] for a in attributes if a.startswith("#")]
    kinds = [a for a in attributes if not a.startswith("#")]
    if not anchors:
        raise ValueError(f"line {line_number}: heading without an id")
    return Heading(len(match.group(1)), match.group(2), anchors[0], kinds[0] if kinds else None)


def parse(text):
    """Returns the blocks of a source text in order."""
    blocks, paragraph = [], []

    def flush():
        if paragraph:
            blocks.append(Paragraph(" ".join(paragraph)))
            paragraph.clear()

    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line:
            flush()
            continue
        heading = HEADING.match(line)
        figure = FIGURE.match(line)
        if heading:
            flush()
            blocks.append(_heading(heading, number))
        elif figure:
            flush()
            blocks.append(Figure(*figure.groups()))
        elif line.startswith("- "):
            flush()
            if not blocks or not isinstance(blocks[-1], ItemList):
                blocks.append(ItemList())
            blocks[-1].items.append(line[2:])
        elif line.startswith(": "):
            flush()
            if not blocks or not isinstance(blocks[-1], Glossary):
                blocks.append(Glossary())
            term, _, definition = line[2:].partition("|")
            blocks[-1].entries.append((term.strip(), definition.strip()))
        else:
            paragraph.append(line)
    flush()
    return blocks


def plain(text):
    """The text a reader sees, without markup."""
    text = LINK.sub(lambda m: m.group(1), text)
    return EMPHASIS.sub(lambda m: m.group(1), text)


def to_xhtml(text, resolve):
    """Inline markup as XHTML; `resolve` turns '#id' into an href."""
    escaped = html.escape(text, quote=False)

    def link(match):
        label, target = match.group(1), html.unescape(match.group(2))
        href = resolve(target[1:]) if target.startswith("#") else target
        return f'<a href="{html.escape(href)}">{label}</a>'

    escaped = LINK.sub(link, escaped)
    return EMPHASIS.sub(lambda m: f"<em>{m.group(1)}</em>", escaped)
