"""Builds EPUB 2 and EPUB 3 packages from parsed book sources, byte for byte the same
on every run: fixed timestamps, fixed entry order, `mimetype` first and stored."""

import html
import zipfile

import markup

FIXED_TIME = (2024, 1, 15, 0, 0, 0)
MODIFIED = "2024-01-15T00:00:00Z"
ROMAN = ["i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"]
FRONT_KINDS = {"titlepage", "preface", "foreword", "prologue"}
BACK_KINDS = {"glossary", "index", "bibliography", "appendix", "afterword"}
MEDIA_TYPES = {".png": "image/png", ".svg": "image/svg+xml", ".css": "text/css",
               ".xhtml": "application/xhtml+xml", ".ncx": "application/x-dtbncx+xml"}


class Unit:
    """One XHTML file of the spine."""

    def __init__(self, heading):
        self.heading = heading
        self.blocks = [heading]
        self.file = f"{heading.anchor}.xhtml"

    @property
    def kind(self):
        return self.heading.kind or "chapter"


class Book:
    def __init__(self, meta, blocks, images):
        self.meta = meta
        self.images = images  # name -> bytes, the cover first
        self.units = _split(blocks, meta.get("splitLevel", 1))
        self.anchors = {}
        for unit in self.units:
            for block in unit.blocks:
                anchor = getattr(block, "anchor", None)
                if anchor:
                    if anchor in self.anchors:
                        raise ValueError(f"{meta['id']}: id '{anchor}' is used twice")
                    self.anchors[anchor] = unit
        _number_figures(self.units)
        self.pages = _paginate(self, meta.get("charactersPerPage"))

    def href(self, anchor, base="text/"):
        unit = self.anchors.get(anchor)
        if unit is None:
            raise ValueError(f"{self.meta['id']}: link to unknown id '{anchor}'")
        prefix = "" if base == "text/" else base
        return f"{prefix}{unit.file}" if unit.heading.anchor == anchor else f"{prefix}{unit.file}#{anchor}"

    def spine(self):
        """(idref, file) in reading order; the cover and title page come first."""
        return [("cover", "cover.xhtml"), ("titlepage", "titlepage.xhtml")] + \
               [(unit.heading.anchor, unit.file) for unit in self.units]


def _split(blocks, split_level):
    units = []
    for block in blocks:
        if isinstance(block, markup.Heading) and block.level <= split_level:
            units.append(Unit(block))
        elif not units:
            raise ValueError("text before the first heading")
        else:
            units[-1].blocks.append(block)
    return units


def _number_figures(units):
    number = 0
    for unit in units:
        for block in unit.blocks:
            if isinstance(block, markup.Figure):
                number += 1
                block.number = number


def _paginate(book, per_page):
    """Inserts page breaks: one at the start of every file and one whenever a page's
    worth of text has passed. Returns the labels in order, with their files."""
    if not per_page:
        return []
    pages, count = [("i", "titlepage.xhtml")], 0
    for unit in book.units:
        blocks, filled = [], per_page
        for block in unit.blocks:
            if filled >= per_page and not isinstance(block, markup.Heading) or block is unit.heading:
                count += 1
                blocks.append(markup.PageBreak(str(count)))
                pages.append((str(count), unit.file))
                filled = 0
            blocks.append(block)
            filled += len(markup.plain(getattr(block, "text", ""))) + 200 * isinstance(block, markup.Figure)
        unit.blocks = blocks
    return pages


# ---- plain text, for locating highlights the way the reader counts characters

def plain_blocks(unit):
    for block in unit.blocks:
        if isinstance(block, (markup.Heading, markup.Paragraph)):
            yield markup.plain(block.text)
        elif isinstance(block, markup.Figure):
            yield "\ufffc"
            yield f"Figure {block.number}. {markup.plain(block.caption)}"
        elif isinstance(block, markup.ItemList):
            yield from (markup.plain(item) for item in block.items)
        elif isinstance(block, markup.Table):
            yield from ("\t".join(row) for row in block.rows)
        elif isinstance(block, markup.Glossary):
            for term, definition in block.entries:
                yield term
                yield markup.plain(definition)


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def locate(book, text):
    """The location range of `text`, as the reader writes it, in the first file holding it."""
    for index, (idref, file) in enumerate(book.spine()):
        unit = next((u for u in book.units if u.file == file), None)
        if unit is None:
            continue
        chapter = "\n".join(plain_blocks(unit))
        found = chapter.find(text)
        if found >= 0:
            start = utf16_length(chapter[:found])
            step = 2 * (index + 1)
            return (f"epubcfi(/6/{step}[{idref}]!/4:{start})",
                    f"epubcfi(/6/{step}[{idref}]!/4:{start + utf16_length(text)})")
    raise ValueError(f"{book.meta['id']}: text not found: {text!r}")


# ---- XHTML

def _page_break(label, epub3):
    if epub3:
        return f'<span epub:type="pagebreak" role="doc-pagebreak" id="page-{label}" title="{label}"></span>'
    return f'<div class="pagebreak" id="page-{label}" title="{label}"></div>'


def _figure(block, epub3):
    alt = html.escape(block.alt)
    caption = f"Figure {block.number}. " + markup.to_xhtml(block.caption, lambda a: "#" + a)
    anchor = f' id="{block.anchor}"' if block.anchor else ""
    image = f'<img src="../images/{block.name}" alt="{alt}"/>'
    if epub3:
        return f"<figure{anchor}>\n  {image}\n  <figcaption>{caption}</figcaption>\n</figure>"
    return f'<div class="figure"{anchor}>\n  <p class="image">{image}</p>\n  <p class="caption">{caption}</p>\n</div>'


def _block(book, block, epub3):
    resolve = book.href
    if isinstance(block, markup.Heading):
        return f'<h{block.level} id="{block.anchor}">{markup.to_xhtml(block.text, resolve)}</h{block.level}>'
    if isinstance(block, markup.Paragraph):
        return f"<p>{markup.to_xhtml(block.text, resolve)}</p>"
    if isinstance(block, markup.PageBreak):
        return _page_break(block.label, epub3)
    if isinstance(block, markup.Figure):
        return _figure(block, epub3)
    if isinstance(block, markup.ItemList):
        items = "".join(f"\n  <li>{markup.to_xhtml(i, resolve)}</li>" for i in block.items)
        return f"<ul>{items}\n</ul>"
    if isinstance(block, markup.Table):
        rows = "".join("\n  <tr>" + "".join(f"<td>{html.escape(c)}</td>" for c in row) + "</tr>" for row in block.rows)
        return f"<table>{rows}\n</table>"
    entries = "".join(f"\n  <dt>{html.escape(t)}</dt>\n  <dd>{markup.to_xhtml(d, resolve)}</dd>"
                      for t, d in block.entries)
    return f"<dl>{entries}\n</dl>"


def _document(book, title, body, epub3, css="../styles/book.css"):
    language = book.meta["language"]
    if epub3:
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE html>\n'
                '<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" '
                f'xml:lang="{language}" lang="{language}">\n')
    else:
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd">\n'
                f'<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="{language}">\n')
    return (head + f"<head>\n<title>{html.escape(title)}</title>\n"
            f'<link rel="stylesheet" type="text/css" href="{css}"/>\n</head>\n'
            f"<body>\n{body}\n</body>\n</html>\n")


def _unit_xhtml(book, unit, epub3):
    body = "\n".join(_block(book, b, epub3) for b in unit.blocks)
    if epub3:
        body = f'<section epub:type="{unit.kind}">\n{body}\n</section>'
    return _document(book, markup.plain(unit.heading.text), body, epub3)


def _cover_xhtml(book, epub3):
    alt = html.escape(f"Cover of {book.meta['title']}")
    body = f'<div class="cover"><img src="../images/cover.png" alt="{alt}"/></div>'
    if epub3:
        body = f'<section epub:type="cover">\n{body}\n</section>'
    return _document(book, "Cover", body, epub3)


def _titlepage_xhtml(book, epub3):
    meta = book.meta
    lines = [f'<h1 class="title">{html.escape(meta["title"])}</h1>']
    if meta.get("subtitle"):
        lines.append(f'<p class="subtitle">{html.escape(meta["subtitle"])}</p>')
    authors = " and ".join(c["name"] for c in meta["creators"])
    lines += [f'<p class="author">{html.escape(authors)}</p>',
              f'<p class="publisher">{html.escape(meta["publisher"])}</p>',
              f'<p class="rights">{html.escape(meta["rights"])}</p>']
    if book.pages:
        lines.insert(0, _page_break("i", epub3))
    body = "\n".join(lines)
    if epub3:
        body = f'<section epub:type="titlepage">\n{body}\n</section>'
    return _document(book, meta["title"], body, epub3)


# ---- navigation

def _toc_tree(book):
    """[(heading, href, children)] nested by heading level."""
    root, stack = [], []
    for unit in book.units:
        for block in unit.blocks:
            if not isinstance(block, markup.Heading):
                continue
            node = (block, book.href(block.anchor), [])
            while stack and stack[-1][0].level >= block.level:
                stack.pop()
            (stack[-1][2] if stack else root).append(node)
            stack.append(node)
    return root


def _toc_type(heading):
    kind = heading.kind
    return kind if kind in FRONT_KINDS | BACK_KINDS | {"part"} else None


def _nav_list(nodes, indent):
    pad = "  " * indent
    lines = [f"{pad}<ol>"]
    for heading, href, children in nodes:
        kind = _toc_type(heading)
        attribute = f' epub:type="{kind}"' if kind else ""
        link = f'<a{attribute} href="text/{href}">{html.escape(markup.plain(heading.text))}</a>'
        if children:
            lines += [f"{pad}  <li>{link}", _nav_list(children, indent + 2), f"{pad}  </li>"]
        else:
            lines.append(f"{pad}  <li>{link}</li>")
    lines.append(f"{pad}</ol>")
    return "\n".join(lines)


def _nav_xhtml(book):
    toc = [(markup.Heading(1, "Title Page", "titlepage", "titlepage"), "titlepage.xhtml", [])] + _toc_tree(book)
    parts = ['<nav epub:type="toc" id="toc">\n<h1>Contents</h1>\n' + _nav_list(toc, 0) + "\n</nav>"]
    if book.pages:
        items = "\n".join(f'  <li><a href="text/{file}#page-{label}">{label}</a></li>' for label, file in book.pages)
        parts.append(f'<nav epub:type="page-list" id="page-list" hidden="hidden">\n<h1>Pages</h1>\n<ol>\n{items}\n</ol>\n</nav>')
    first = book.units[0].file
    parts.append('<nav epub:type="landmarks" id="landmarks" hidden="hidden">\n<h1>Landmarks</h1>\n<ol>\n'
                 '  <li><a epub:type="cover" href="text/cover.xhtml">Cover</a></li>\n'
                 f'  <li><a epub:type="bodymatter" href="text/{first}">Start of Content</a></li>\n</ol>\n</nav>')
    return _document(book, "Contents", "\n".join(parts), True, css="styles/book.css")


def _ncx(book):
    """EPUB 2 navigation; play order follows reading order across headings and pages."""
    order = ["titlepage.xhtml"] + (["titlepage.xhtml#page-i"] if book.pages else [])
    for unit in book.units:
        for block in unit.blocks:
            if isinstance(block, markup.Heading):
                order.append(book.href(block.anchor))
            elif isinstance(block, markup.PageBreak):
                order.append(f"{unit.file}#page-{block.label}")
    ranks = {key: rank for rank, key in enumerate(order, 1)}

    def points(nodes, depth):
        out = []
        for heading, href, children in nodes:
            pad = "  " * depth
            out.append(f'{pad}<navPoint id="np-{heading.anchor}" playOrder="{ranks[href]}">\n'
                       f"{pad}  <navLabel><text>{html.escape(markup.plain(heading.text))}</text></navLabel>\n"
                       f'{pad}  <content src="text/{href}"/>')
            out += points(children, depth + 1)
            out.append(f"{pad}</navPoint>")
        return out

    tree = [(markup.Heading(1, "Title Page", "titlepage", None), "titlepage.xhtml", [])] + _toc_tree(book)
    depth = max((h.level for u in book.units for h in u.blocks if isinstance(h, markup.Heading)), default=1)
    targets = []
    for label, file in book.pages:
        kind = "front" if not label.isdigit() else "normal"
        value = f' value="{label}"' if label.isdigit() else ""
        targets.append(f'    <pageTarget id="pt-{label}" type="{kind}"{value} playOrder="{ranks[f"{file}#page-{label}"]}">\n'
                       f"      <navLabel><text>{label}</text></navLabel>\n"
                       f'      <content src="text/{file}#page-{label}"/>\n    </pageTarget>')
    page_list = ("\n  <pageList>\n    <navLabel><text>Pages</text></navLabel>\n" + "\n".join(targets) +
                 "\n  </pageList>") if targets else ""
    meta = book.meta
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1" xml:lang="{meta["language"]}">\n'
            f'  <head>\n    <meta name="dtb:uid" content="urn:isbn:{meta["id"]}"/>\n'
            f'    <meta name="dtb:depth" content="{depth}"/>\n'
            f'    <meta name="dtb:totalPageCount" content="{len(book.pages)}"/>\n'
            f'    <meta name="dtb:maxPageNumber" content="{max([int(l) for l, _ in book.pages if l.isdigit()], default=0)}"/>\n'
            "  </head>\n"
            f'  <docTitle><text>{html.escape(meta["title"])}</text></docTitle>\n'
            f'  <docAuthor><text>{html.escape(meta["creators"][0]["name"])}</text></docAuthor>\n'
            "  <navMap>\n" + "\n".join(points(tree, 2)) + "\n  </navMap>" + page_list + "\n</ncx>\n")


# ---- package document

def _metadata(book, epub3):
    meta = book.meta
    e = html.escape
    lines = [f'<dc:identifier id="bookid">urn:isbn:{meta["id"]}</dc:identifier>',
             f'<dc:title id="title">{e(meta["title"])}</dc:title>' if epub3 else f"<dc:title>{e(meta['title'])}</dc:title>"]
    if epub3 and meta.get("fileAs"):
        lines.append(f'<meta refines="#title" property="file-as">{e(meta["fileAs"])}</meta>')
    for index, creator in enumerate(meta["creators"], 1):
        if epub3:
            lines += [f'<dc:creator id="creator{index}">{e(creator["name"])}</dc:creator>',
                      f'<meta refines="#creator{index}" property="role" scheme="marc:relators">aut</meta>',
                      f'<meta refines="#creator{index}" property="file-as">{e(creator["fileAs"])}</meta>']
        else:
            lines.append(f'<dc:creator opf:role="aut" opf:file-as="{e(creator["fileAs"])}">{e(creator["name"])}</dc:creator>')
    lines += [f"<dc:language>{meta['language']}</dc:language>",
              f"<dc:publisher>{e(meta['publisher'])}</dc:publisher>",
              f"<dc:date>{meta['date']}</dc:date>",
              f"<dc:rights>{e(meta['rights'])}</dc:rights>",
              f"<dc:description>{e(meta['description'])}</dc:description>"]
    lines += [f"<dc:subject>{e(s)}</dc:subject>" for s in meta.get("subjects", [])]
    if epub3:
        lines.append(f'<meta property="dcterms:modified">{MODIFIED}</meta>')
        for prop, values in meta.get("accessibility", {}).items():
            lines += [f'<meta property="schema:{prop}">{e(v)}</meta>' for v in values]
    lines.append('<meta name="cover" content="cover-image"/>')
    return "\n    ".join(lines)


def _manifest(book, epub3):
    items = []
    if epub3:
        items.append('<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>')
    else:
        items.append('<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>')
    items.append('<item id="css" href="styles/book.css" media-type="text/css"/>')
    for idref, file in book.spine():
        items.append(f'<item id="{idref}" href="text/{file}" media-type="application/xhtml+xml"/>')
    for name in book.images:
        stem, dot, extension = name.rpartition(".")
        properties = ' properties="cover-image"' if name == "cover.png" and epub3 else ""
        item_id = "cover-image" if name == "cover.png" else "img-" + stem.replace(".", "-")
        items.append(f'<item id="{item_id}" href="images/{name}" media-type="{MEDIA_TYPES[dot + extension]}"{properties}/>')
    return "\n    ".join(items)


def _package(book, epub3):
    version = "3.0" if epub3 else "2.0"
    spine_attribute = "" if epub3 else ' toc="ncx"'
    namespaces = 'xmlns:dc="http://purl.org/dc/elements/1.1/"' + ("" if epub3 else ' xmlns:opf="http://www.idpf.org/2007/opf"')
    itemrefs = "\n    ".join(f'<itemref idref="{idref}"/>' for idref, _ in book.spine())
    guide = ""
    if not epub3:
        guide = ('\n  <guide>\n    <reference type="cover" title="Cover" href="text/cover.xhtml"/>\n'
                 '    <reference type="title-page" title="Title Page" href="text/titlepage.xhtml"/>\n'
                 f'    <reference type="text" title="Start" href="text/{book.units[0].file}"/>\n  </guide>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<package xmlns="http://www.idpf.org/2007/opf" version="{version}" unique-identifier="bookid"'
            + (f' xml:lang="{book.meta["language"]}"' if epub3 else "") + ">\n"
            f"  <metadata {namespaces}>\n    {_metadata(book, epub3)}\n  </metadata>\n"
            f"  <manifest>\n    {_manifest(book, epub3)}\n  </manifest>\n"
            f"  <spine{spine_attribute}>\n    {itemrefs}\n  </spine>{guide}\n</package>\n")


CONTAINER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
             '<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">\n'
             '  <rootfiles>\n'
             '    <rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>\n'
             '  </rootfiles>\n</container>\n')


def entries(book, css):
    """(name, bytes) of the container in their fixed order."""
    epub3 = book.meta["format"] == "epub3"
    files = [("mimetype", b"application/epub+zip"),
             ("META-INF/container.xml", CONTAINER.encode()),
             ("OEBPS/content.opf", _package(book, epub3).encode())]
    files.append(("OEBPS/nav.xhtml", _nav_xhtml(book).encode()) if epub3 else ("OEBPS/toc.ncx", _ncx(book).encode()))
    files.append(("OEBPS/styles/book.css", css))
    files.append(("OEBPS/text/cover.xhtml", _cover_xhtml(book, epub3).encode()))
    files.append(("OEBPS/text/titlepage.xhtml", _titlepage_xhtml(book, epub3).encode()))
    files += [(f"OEBPS/text/{u.file}", _unit_xhtml(book, u, epub3).encode()) for u in book.units]
    files += [(f"OEBPS/images/{name}", data) for name, data in book.images.items()]
    return files


def write_zip(path, files):
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in files:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.external_attr = 0o644 << 16
            info.create_system = 3
            info.compress_type = zipfile.ZIP_STORED if name == "mimetype" else zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
