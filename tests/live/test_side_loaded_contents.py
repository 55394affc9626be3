"""Books side-loaded as other tools make them: an EPUB 2 book whose contents come from its
NCX and an EPUB 3 book whose contents come from its navigation document, both nested three
deep, the second opening its tab after the first's. Their tables of contents show every
entry at every level, indented by its level, and an entry deep down opens its own place;
each book pages through from its first page to its last in the scrolled flow and in
Double Page, every page showing text of its own."""

import contextlib
import os
import subprocess
from xml.sax.saxutils import escape

import live
from live import LiveTestCase, wait_until

WORDS = ("tide pool shore rock anemone kelp barnacle crab limpet wrack current wave foam sand ridge channel "
         "mussel urchin weed spray").split()


def sentence(seed, count):
    return " ".join(WORDS[(seed * 7 + i * 3) % len(WORDS)] for i in range(count)).capitalize() + "."


def outline():
    """The book's sections: (level, title, file, anchor), in reading order."""
    entries = []
    for part in range(1, 4):
        entries.append((1, "Part %d: The %s Shore" % (part, ("Upper", "Middle", "Lower")[part - 1]), part, None))
        for section in range(1, 3):
            entries.append((2, "Section %d.%d Rock Pools" % (part, section), part, "s%d-%d" % (part, section)))
            for sub in range(1, 3):
                entries.append((3, "Subsection %d.%d.%d Kelp" % (part, section, sub), part,
                                "s%d-%d-%d" % (part, section, sub)))
    return entries


def chapter_body(part):
    """A part's text: its sections and subsections with paragraphs, and in the second part
    a wide block of code and a table, as manuals hold them."""
    body = ["<h1>%s</h1>" % escape(outline()[(part - 1) * 7][1])]
    for level, title, file, anchor in outline():
        if file != part or level == 1:
            continue
        tag = "h%d" % level
        body.append('<%s id="%s">%s</%s>' % (tag, anchor, escape(title), tag))
        for paragraph in range(3):
            body.append("<p>%s %s</p>" % (escape(title), sentence(part * 11 + len(body) + paragraph, 55)))
        if part == 2 and anchor == "s2-1-1":
            body.append("<pre>%s</pre>" % escape("\n".join(
                "$ survey --tide=%d --station=%s --output=/var/lib/survey/%s.csv --verbose --no-color --all" %
                (n, WORDS[n], WORDS[n + 1]) for n in range(8))))
            rows = "".join("<tr><td>%s</td><td>%d</td><td>%s</td></tr>" % (WORDS[n], n * 13, sentence(n, 6))
                           for n in range(6))
            body.append("<table><tr><th>Station</th><th>Depth</th><th>Note</th></tr>%s</table>" % rows)
    return "\n".join(body)


def nested(entries, render):
    """The outline nested as the navigation formats nest it: render(entry, children)."""
    def build(start, level):
        items, index = [], start
        while index < len(entries) and entries[index][0] >= level:
            children, after = build(index + 1, level + 1)
            items.append(render(entries[index], children))
            index = after
        return "".join(items), index
    return build(0, 1)[0]


def target(entry):
    _, _, file, anchor = entry
    return "c%d.xhtml" % file + ("#" + anchor if anchor else "")


def write_book(path, title, epub3):
    """The book as EPUB 3 with a navigation document, or EPUB 2 with an NCX only."""
    files, items, refs = {}, [], []
    for part in range(1, 4):
        name = "c%d.xhtml" % part
        files["OEBPS/" + name] = ('<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml">'
                                  "<head><title>Part %d</title></head><body>%s</body></html>" % (part, chapter_body(part)))
        items.append('<item id="c%d" href="%s" media-type="application/xhtml+xml"/>' % (part, name))
        refs.append('<itemref idref="c%d"/>' % part)
    book_id = "urn:uuid:5a1d-%s" % ("nav" if epub3 else "ncx")
    if epub3:
        ol = nested(outline(), lambda e, children: '<li><a href="%s">%s</a>%s</li>' % (
            target(e), escape(e[1]), "<ol>%s</ol>" % children if children else ""))
        files["OEBPS/nav.xhtml"] = ('<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml" '
                                    'xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Contents</title></head><body>'
                                    '<nav epub:type="toc"><ol>%s</ol></nav></body></html>' % ol)
        items.append('<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>')
        spine, version, modified = "<spine>", "3.0", '<meta property="dcterms:modified">2024-01-15T00:00:00Z</meta>'
    else:
        order = {entry: index for index, entry in enumerate(outline(), 1)}
        points = nested(outline(), lambda e, children: (
            '<navPoint id="p%d" playOrder="%d"><navLabel><text>%s</text></navLabel><content src="%s"/>%s</navPoint>'
            % (order[e], order[e], escape(e[1]), target(e), children)))
        files["OEBPS/toc.ncx"] = ('<?xml version="1.0" encoding="UTF-8"?>\n<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" '
                                  'version="2005-1"><head><meta name="dtb:uid" content="%s"/><meta name="dtb:depth" '
                                  'content="3"/></head><docTitle><text>%s</text></docTitle><navMap>%s</navMap></ncx>'
                                  % (book_id, escape(title), points))
        items.append('<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>')
        spine, version, modified = '<spine toc="ncx">', "2.0", ""
    files["OEBPS/content.opf"] = (
        '<?xml version="1.0" encoding="UTF-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" version="%s" '
        'unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">%s'
        "</dc:identifier><dc:title>%s</dc:title><dc:creator>Ada Tester</dc:creator><dc:language>en</dc:language>%s"
        "</metadata><manifest>%s</manifest>%s%s</spine></package>"
        % (version, book_id, escape(title), modified, "".join(items), spine, "".join(refs)))
    return live.write_package(path, files)


def spots(image, box, wanted):
    """Whether any pixel of box (x, y, w, h) is one `wanted` accepts."""
    x, y, w, h = box
    region = image.crop((x, y, x + w, y + h)).convert("RGB").load()
    return [(i, j) for j in range(h) for i in range(w) if wanted(*region[i, j])]


# The contents' hover ground in the light look.
HOVER_GROUND = (0x00, 0x7F, 0xAD)


def luminance(pixel):
    def channel(c):
        c = c / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in pixel[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def hovered_bar(image, box, row_height):
    """The current entry's bar in a row under the pointer, as (column, top, bottom,
    weakest contrast against the hover ground): in a column of box, a run of pixels that
    stand out from the hover ground, with that ground just above and below it, over most
    of the row's height; None when there is none."""
    x, y, w, h = box
    pixels = image.crop((x, y, x + w, y + h)).convert("RGB").load()
    near = lambda p: all(abs(p[k] - HOVER_GROUND[k]) <= 12 for k in range(3))
    best = None
    for i in range(w):
        j = 0
        while j < h:
            if contrast(pixels[i, j], HOVER_GROUND) < 3:
                j += 1
                continue
            top = j
            while j < h and contrast(pixels[i, j], HOVER_GROUND) >= 3:
                j += 1
            run = (top, j - 1)
            grounded = top > 0 and near(pixels[i, top - 1]) and j < h and near(pixels[i, j])
            if grounded and run[1] - run[0] + 1 >= row_height * 0.6 and (best is None or run[1] - run[0] > best[2] - best[1]):
                best = (i, run[0], run[1])
    if best is None:
        return None
    i, top, bottom = best
    return x + i, y + top, y + bottom, min(contrast(pixels[i, j], HOVER_GROUND) for j in range(top, bottom + 1))


class SideLoadedContents(live.PageLines, LiveTestCase):
    LINE_HEIGHTS = (6, 40)

    def side_load(self, path, title, first):
        app = self.app
        handed = subprocess.run([app.binary, path], env=app.environment(), timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(handed.returncode, 0, "the second process hands the file over and ends")
        wait_until(lambda: app.find(role="frame", name=title), "the book %s opened" % title, app=app)
        if first:
            # The first side-loaded book says what such a book keeps; its button closes that.
            app.click_named("Get Started!", role="push button")
            app.wait_gone(role="push button", name="Get Started!")
        wait_until(lambda: len(self.shown()) > 5, "the first page's text", app=app)

    def tabs_in_opening_order(self, titles):
        """The books' tabs, left to right as the accessibility tree places them, in the
        order the books were opened; the one opened last is at the end and in front."""
        app = self.app
        tabs = sorted((node for node in app.find_all(role="page tab") if node.name in titles),
                      key=lambda node: node.extents()[0])
        self.assertEqual([node.name for node in tabs], titles, "the books' tabs in the order they were opened")
        self.assertTrue(tabs[-1].has_state("selected"), "the book opened last in front")

    def contents_at_every_level(self, name):
        """Expand opens every level of the contents; each entry sits indented by its level."""
        app = self.app
        for entry in outline():
            if entry[0] == 1:
                app.wait(role="push button", name=entry[1])
        app.click_named("Expand", role="push button")
        wait_until(lambda: app.find(role="push button", name=outline()[3][1]), "the subsections shown", app=app)
        lefts = {}
        for level, title, _, _ in outline()[:7]:
            node = app.wait(role="push button", name=title)
            lefts.setdefault(level, set()).add(node.extents()[0])
        self.picture("%s-contents-expanded" % name)
        picture = self.desktop.screenshot()
        # Each level's entries start together, and each level further in than the one above.
        self.assertEqual([len(lefts[level]) for level in (1, 2, 3)], [1, 1, 1], "entries of a level line up: %s" % lefts)
        starts = [min(lefts[level]) for level in (1, 2, 3)]
        self.assertLess(starts[0], starts[1], "sections indented under their part")
        self.assertLess(starts[1], starts[2], "subsections indented under their section")
        for level, title, _, _ in outline()[:7]:
            box = app.wait(role="push button", name=title).extents()
            self.assertTrue(live.text_lines(picture, box), "the entry %r drawn" % title)

    def last_part_entries(self, name):
        """The first two parts folded by their disclosure buttons: the last part's entries
        follow them, all drawn."""
        app = self.app
        for part in (outline()[0][1], outline()[7][1]):
            app.click_named("Chapter contents - %s, expanded" % part, role="push button")
            app.wait(role="push button", name="Chapter contents - %s, collapsed" % part)
        _, top, _, height = app.wait(role="push button", name="Expand").extents()
        px, py, pw, ph = app.wait(role="panel", name="Book").extents()
        rows = wait_until(lambda: (lambda found: found if all(found) else None)(
            [app.find(role="push button", name=title) for _, title, _, _ in outline()[14:]]),
            "the last part's entries shown", app=app)
        # The rows as drawn with none under the pointer: the folding moved them under it,
        # and a hovered row's title is drawn light on its hover ground.
        self.desktop.move(px + pw // 2, py + ph // 2)
        with contextlib.suppress(live.LiveFailure):
            wait_until(lambda: all(live.text_lines(self.desktop.screenshot(node.extents()), node.extents())
                                   for node in rows), "the last part's entries drawn", app=app)
        picture = self.picture("%s-contents-last-part" % name)
        for node in rows:
            x, y, w, h = node.extents()
            self.assertTrue(top + height <= y and y + h <= py + ph, "%r inside the contents (%s)" % (node.name, (x, y, w, h)))
            self.assertTrue(live.text_lines(picture, (x, y, w, h)), "the entry %r drawn" % node.name)

    def contents_box(self):
        """The part of the window the contents list shows its rows in: below its Expand
        button, inside the book's panel."""
        x, top, _, height = self.app.wait(role="push button", name="Expand").extents()
        _, py, _, ph = self.app.wait(role="panel", name="Book").extents()
        right = self.app.wait(role="push button", name="More book options").extents()
        return (x, top + height, right[0] + right[2] - x, py + ph - top - height)

    def scrolled_entry_opens(self):
        """The wheel scrolls the fully expanded contents: the last entry, below the first
        screen, reaches the accessibility tree where it is drawn, and the real pointer
        opens it there."""
        app = self.app
        last = outline()[-1][1]
        x, y, w, h = self.contents_box()

        def inside(node):
            box = node.extents() if node else None
            return box and y <= box[1] and box[1] + box[3] <= y + h and x <= box[0] + box[2] // 2 <= x + w

        self.assertFalse(inside(app.find(role="push button", name=last)), "the last entry starts below the list")
        before = self.settled()

        def scrolled():
            node = app.find(role="push button", name=last)
            if inside(node):
                return node
            self.desktop.wheel(x + w // 2, y + h // 2, 3)
            return None
        node = wait_until(scrolled, "the last entry scrolled into the list", app=app)
        picture = self.picture("contents-scrolled")
        box = app.settled_extents(node)
        self.assertTrue(inside(node), "%r inside the list after the wheel stopped (%s)" % (last, box))
        self.assertTrue(live.text_lines(picture, box), "the entry %r drawn where it is reported" % last)
        app.click(node)
        wait_until(lambda: self.shown() != before, "the last entry opened its place", app=app)
        self.settled()
        wait_until(lambda: self.marked_row(last), "the last entry's row marked", app=app)
        # Back to the top, where the next steps find the parts.
        def back():
            if inside(app.find(role="push button", name=outline()[0][1])):
                return True
            self.desktop.wheel(x + w // 2, y + h // 2, -3)
            return False
        wait_until(back, "the contents scrolled back to the first part", app=app)

    def marked_row(self, title):
        """Whether the contents mark the entry's row as the place shown: the brand-coloured
        bar at the row's end, or, on a row under the pointer, the bar drawn light on its
        blue hover ground."""
        x, y, w, h = self.app.wait(role="push button", name=title).extents()
        image = self.desktop.screenshot()
        row = (x, y + 4, w + 40, max(1, h - 8))
        if spots(image, row, lambda r, g, b: r < 30 and 90 < g < 125 and 130 < b < 165):
            return True
        return hovered_bar(image, (x + w - 4, y - 12, 48, h + 24), h) is not None

    def deep_entry_opens_its_place(self):
        """A subsection deep in the second part opens its own place, past its part's start,
        and the contents mark its row."""
        app = self.app
        part, sub = outline()[7][1], outline()[10][1]
        before = self.settled()
        app.click_named(part, role="push button")
        wait_until(lambda: self.shown() != before, "the part opened", app=app)
        at_part = self.settled()
        wait_until(lambda: self.marked_row(part), "the part's row marked", app=app)
        app.click_named(sub, role="push button")
        wait_until(lambda: self.shown() != at_part, "the subsection opened", app=app)
        self.settled()
        wait_until(lambda: self.marked_row(sub), "the subsection's row marked", app=app)
        self.assertFalse(self.marked_row(part), "only the subsection's row marked")
        self.picture("deep-entry-opened")

    def page_through(self, what):
        """Next Page from the first page to the last: each page shows text and differs
        from the one before; the last page's Next Page is off."""
        app = self.app
        app.click_named(outline()[0][1], role="push button")
        wait_until(lambda: self.marked_row(outline()[0][1]), "the first part's row marked", app=app)
        seen = [self.settled()]
        # Beside each page: its picture and where the location slider put the reader, so
        # that a page seen twice says whether the reader went back or the page lagged.
        shown = [self.page_look()]
        for turn in range(80):
            button = app.wait(role="push button", name="Next Page")
            if not button.has_state("enabled"):
                break
            app.click_named("Next Page", role="push button")
            wait_until(lambda: self.shown() != seen[-1], "%s: Next Page %d showed another page" % (what, turn), app=app)
            lines = self.settled()
            self.assertTrue(lines, "%s: page %d shows text" % (what, turn))
            # From the page's very top: a line cut there has ink on its first row.
            wait_until(self.top_line_whole, "%s: page %d's top line whole" % (what, turn), app=app)
            if turn == 0:
                # Past the first chapter's start, still inside it: no page-edge Previous
                # over its text (the bar's own Previous Page stays).
                wait_until(lambda: not self.edge_previous_shown(), "%s: the page-edge Previous hidden" % what,
                           app=app)
            seen.append(lines)
            shown.append(self.page_look())
        else:
            self.fail("%s: no last page after 80 turns" % what)
        self.picture("%s-last-page" % what)
        self.assertGreater(len(seen), 4, "%s: the book is several pages long" % what)
        repeated = [i for i in range(1, len(seen)) if seen[i] in seen[:i]]
        told = []
        for i in repeated:
            first = seen.index(seen[i])
            for index in (first, i):
                shown[index][0].save(os.path.join(self.pictures, "%s-repeat-%02d.png" % (what, index)))
            told.append("after %d turns the page shown after %d, the location slider at %s then and at %s now"
                        % (i, first, shown[first][1], shown[i][1]))
        self.assertEqual(repeated, [], "%s: pages shown twice (%s)" % (what, "; ".join(told)))
        return len(seen)

    def page_look(self):
        """The page's picture and the location slider's value now."""
        x, y, w, h = self.page_box()
        slider = self.app.find(role="slider", name="Book location slider")
        return (self.desktop.screenshot((x, y, w, h)).crop((x, y, x + w, y + h)),
                slider.value() if slider is not None else None)

    def edge_previous_shown(self):
        bar = self.app.wait(role="push button", name="Next Page").extents()[1]
        return [node for node in self.app.find_all(role="push button", name="Previous Page")
                if abs(node.extents()[1] - bar) > 40]

    def top_line_whole(self):
        """The page's first row, where its white ground begins under the toolbar, holds no
        ink: a line cut by the page's top edge would have ink there."""
        image = self.desktop.screenshot()
        x, y, w, h = self.page_box()
        white = lambda row: all(c >= 250 for c in image.getpixel((x + 4, row))[:3])
        top = next((row for row in range(y - 20, y + 20) if white(row)), None)
        self.assertIsNotNone(top, "the page's white ground under the toolbar")
        drawn = live.text_lines(image, (x, top, w, h))
        return drawn and drawn[0][0] > top

    def double_page(self, on):
        app = self.app
        app.click_named("Reader Preferences", role="push button")
        window = app.wait(role="frame", name="Reader Preferences").parent()
        switch = app.wait(role="check box", name="Double Page", within=window)
        app.click(switch)
        wait_until(lambda: switch.has_state("checked") == on, "Double Page switched", app=app)
        app.click_named("Close", role="push button", within=window)
        app.wait_gone(role="frame", name="Reader Preferences")
        app.assert_idle()

    def test_side_loaded_contents_and_pages(self):
        app = self.app
        app.launch()
        self.sign_in()
        for name, epub3 in (("ncx", False), ("nav", True)):
            title = "Shore Manual (%s)" % name
            self.side_load(write_book(os.path.join(self.work, name + ".epub"), title, epub3), title, not epub3)
            self.picture("%s-opened" % name)
            if epub3:
                self.tabs_in_opening_order(["Shore Manual (ncx)", title])
            self.contents_at_every_level(name)
            if not epub3:
                self.scrolled_entry_opens()
                self.deep_entry_opens_its_place()
            self.last_part_entries(name)
            if epub3:
                continue
            self.page_through("%s-scrolled" % name)
            self.double_page(True)
            self.page_through("%s-double-page" % name)
            self.double_page(False)
        app.assert_idle()
        self.quit()

    def test_a_title_of_markup_characters_and_the_hovered_current_entry(self):
        """A side-loaded book titled with '&', '<', '>' and quotes: its window, its tab and
        the contents' header show the title as written. An entry opened by a click stays
        under the pointer, hovered and current: its bar stands out from the hover ground."""
        app = self.app
        app.launch()
        self.sign_in()
        title = 'Tides & Pools <Part "One">'
        self.side_load(write_book(os.path.join(self.work, "markup.epub"), title, True), title, True)
        self.picture("markup-title-opened")
        tab = wait_until(lambda: app.find(role="page tab", name=title), "the book's tab named as written", app=app)
        self.assertTrue(tab.has_state("selected"), "the book's tab in front")
        header = app.wait(role="push button", name=title)
        box = app.settled_extents(header)
        wait_until(lambda: live.text_lines(self.desktop.screenshot(), box), "the contents' header drawn", app=app)
        for node in app.find_all(role="push button"):
            self.assertNotIn("&amp;", node.name or "", "a button named with an escaped title")
            self.assertNotIn("&lt;", node.name or "", "a button named with an escaped title")

        part = outline()[7][1]
        before = self.settled()
        app.click_named(part, role="push button")
        wait_until(lambda: self.shown() != before, "the part opened", app=app)
        self.settled()
        x, y, w, h = app.settled_extents(app.wait(role="push button", name=part))
        self.desktop.move(x + w // 2, y + h // 2)
        # The row's end, right of its title, a little over the row's height: the box the
        # tree gives may be a few pixels off what is drawn.
        end = (x + w - 4, y - 12, 48, h + 24)
        bar = wait_until(lambda: hovered_bar(self.desktop.screenshot(), end, h),
                         "the hovered current entry's bar right of %s" % ((x, y, w, h),), app=app)
        picture = self.picture("contents-hovered-current")
        column, top, bottom, weakest = bar
        self.assertGreaterEqual(weakest, 3, "the bar against the hover ground")
        self.assertGreaterEqual(bottom - top, h // 2, "the bar along the row (%s)" % (bar,))
        self.assertTrue(live.text_lines(picture, (x, y, w, h), ink=lambda r, g, b: min(r, g, b) > 200),
                        "the hovered entry's title drawn light on the hover ground")
        # Off the row, the bar is in the brand colour on the panel's ground again.
        self.desktop.move(x + w // 2, y - 200)
        wait_until(lambda: hovered_bar(self.desktop.screenshot(), end, h) is None and self.marked_row(part),
                   "the bar at rest", app=app)
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
