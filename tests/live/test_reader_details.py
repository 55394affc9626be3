"""Details of the reader's side panels as a person sees them in the real window: a
highlight's row under the pointer stands apart from a plain row, in the light and the dark
look; the bookmarks list is written in full contrast from the
moment it first shows; a highlight's note edited in its row lies whole inside the row,
its text and its line drawn; and a search hit whose snippet takes two lines shows both
whole inside its row."""


import live
from live import LiveTestCase, wait_until
from test_screen_pictures import contrast, ground, luminance

BOOK = r"^Book card for (?:downloaded book: )?A Field Guide"
# A word of the Field Guide whose hits' sentences run past one line of the search panel.
TERM = "tide"
# The highlight with a note.
NOTED = "The pull of the moon draws the oceans into a gentle bulge"
# The demo account's highlights of the Annotations tab: a plain row and one under the pointer.
PASSAGES = (NOTED, "Return every stone to its place.")
NOTE = "Low water uncovers the rock pools twice a day, so come early and look under the weed"
BOOKMARK = r"^(Go to|Currently on) Page "
# The selection menu's first highlighter, which the demo account's highlights do not use.
HIGHLIGHTER = "Groovy Green"


def colour(key):
    """The middle of a colour that ground() gives (a shade within eight levels)."""
    return tuple(channel * 8 + 4 for channel in key)


class ReaderDetails(LiveTestCase):
    def test_workbook_and_search_rows_as_drawn(self):
        app = self.app
        self.open_demo_book(BOOK)
        self.close_feature_tips()
        self.own_highlight()
        app.click_named("Open Workbook Panel", role="push button")
        panel = app.wait(role="panel", name="Workbook Panel")
        written = self.annotation_text_contrast()
        self.note_edited_in_its_row()
        self.hover_apart("light")
        app.choose_look("Dark")
        wait_until(lambda: luminance(colour(ground(self.desktop.screenshot(), self.panel().extents()))) < 100,
                   "the workbook in the dark look", app=app)
        self.hover_apart("dark")
        app.choose_look("Light")
        self.add_bookmarks(panel, 3)
        self.bookmarks_at_first_show(written)
        app.click_named("Close Workbook Panel", role="push button")
        app.wait_gone(role="panel", name="Workbook Panel")
        self.two_line_snippets_whole()
        self.quit()

    # -- the workbook

    def panel(self):
        return self.app.wait(role="panel", name="Workbook Panel")

    def ink_contrast(self, image, box):
        """The contrast of a text's strongest ink against its box's ground."""
        back = colour(ground(image, box))
        x, y, w, h = box
        pixels = list(image.crop((x, y, x + w, y + h)).getdata())
        return max(contrast(p, back) for p in pixels) if pixels else 0

    def annotation_text_contrast(self):
        """The contrast the Annotations tab's passage text is written at."""
        app = self.app
        passage = app.wait(role="label", name=NOTED)
        box = app.settled_extents(passage)
        image = self.still_screenshot(box)
        return self.ink_contrast(image, box)

    def scroll_whole(self, node, area):
        """Turns the wheel over the area until the whole of node shows inside it."""
        app = self.app

        def whole():
            x, y, w, h = app.settled_extents(node)
            ax, ay, aw, ah = area.extents()
            if ay <= y and y + h <= ay + ah:
                return True
            self.desktop.wheel(ax + aw // 2, ay + ah // 2, 1 if y + h > ay + ah else -1)
            return False
        wait_until(whole, "%r scrolled whole into view" % (node,), app=app)

    def own_highlight(self):
        """A highlight of one's own on a word of the page: a double click on it and the
        first highlighter of the selection's menu."""
        app = self.app
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        box = (x + int(w * 0.3), y + 100, int(w * 0.4), h - 250)
        image = self.still_screenshot(box)
        lines = [line for line in live.text_lines(image, box) if 10 <= line[1] - line[0] <= 30]
        self.assertTrue(lines, "lines of text on the page")
        top, bottom, left, right = lines[0]
        middle = (top + bottom) // 2
        column = next(c for c in range(left + (right - left) // 3, right) if sum(image.getpixel((c, middle))) < 240)
        self.desktop.click(column, middle, count=2)
        app.click_named(HIGHLIGHTER, role="push button")
        app.wait_gone(role="push button", name="Copy")

    def note_edited_in_its_row(self):
        """Add Note in the own highlight's row opens the note's editor inside the row: a
        note of several lines typed there shows whole, the row grown round the editor and
        its frame drawn below the last line."""
        app = self.app
        tree = app.wait(role="tree", name="Highlights & Notes")
        row = app.wait(role="image", name=HIGHLIGHTER, within=tree, showing=False).parent()
        self.scroll_whole(row, tree)
        x, y, w, h = app.settled_extents(row)
        self.desktop.move(x + w - 30, y + h // 2)
        app.click(wait_until(lambda: app.find(role="push button", name="More Options", within=row),
                             "the row's options button", app=app))
        app.click_named("Add Note", role="push button")
        caption = app.wait(role="label", name="Note", within=row, showing=False)
        self.scroll_whole(row, tree)
        editor = wait_until(lambda: next((node for node in row.children() if node.role == "panel" and
                                          node.extents()[2] > 200 and node.extents()[1] >= sum(caption.extents()[1::2])),
                                         None), "the note's editor under its caption", app=app)
        app.click(editor)
        self.desktop.type(NOTE)
        self.scroll_whole(row, tree)
        row_box, box = app.settled_extents(row), app.settled_extents(editor)
        # Held still above the editor (its caret blinks).
        image = self.still_screenshot((row_box[0], row_box[1], row_box[2], box[1] - row_box[1]))
        self.picture("note-editor")
        self.assertTrue(row_box[1] <= box[1] and box[1] + box[3] <= row_box[1] + row_box[3],
                        "the note's editor %r inside its row %r" % (box, row_box))
        # Inside the editor's sides, each row of pixels: the frame's foot is inked across
        # the whole width, the note's lines here and there.
        x0, x1 = box[0] + 3, box[0] + box[2] - 3
        inked = {}
        for top in range(box[1] - 2, box[1] + box[3] + 3):
            count = sum(1 for column in range(x0, x1) if sum(image.getpixel((column, top))[:3]) < 700)
            if count:
                inked[top] = count
        across = [top for top, count in inked.items() if count >= 0.9 * (x1 - x0)]
        text = [top for top, count in inked.items() if count < 0.9 * (x1 - x0)]
        runs = live.lines_of_rows([(0, 0) if top in text else None for top in range(box[1] - 2, box[1] + box[3] + 3)],
                                  0, box[1] - 2, gap=0)
        self.assertGreaterEqual(len(runs), 2, "the note's lines drawn in its editor %r: %r" % (box, runs))
        foot = max(across, default=None)
        self.assertTrue(foot is not None and foot > max(text), "the editor's frame drawn at its foot under the note's "
                        "last line (frame rows %r, text to %r)" % (across, max(text)))
        self.assertLess(foot, row_box[1] + row_box[3], "the editor's frame inside its row %r" % (row_box,))
        app.click_named("Cancel", role="push button", within=row)
        app.wait_gone(role="label", name="Note", within=row)

    def bookmark_rows(self, panel):
        """The bookmarks listed: (name, the row's box), top to bottom."""
        app = self.app
        rows = [(node.name, node.parent().extents()) for node in
                app.find_all(role="push button", pattern=BOOKMARK, within=panel)]
        return sorted(rows, key=lambda row: row[1][1])

    def add_bookmarks(self, panel, count):
        app = self.app
        app.click_named("Bookmarks", role="page tab", within=panel)
        for index in range(count):
            app.click_named("Add Bookmark", role="push button", within=panel)
            sheet = app.wait(role="label", name="Bookmark current page?").parent()
            app.click_named("Add Bookmark", role="push button", within=sheet)
            app.wait_gone(role="label", name="Bookmark current page?")
            wait_until(lambda: len(self.bookmark_rows(panel)) == index + 1, "bookmark %d listed" % (index + 1),
                       app=app)
            if index + 1 < count:
                label = app.wait(role="text", pattern=r"^Page ").name
                app.click_named("Next Page", role="push button")
                wait_until(lambda: app.wait(role="text", pattern=r"^Page ").name != label, "the next page", app=app)
        self.picture("bookmarks")

    def bookmark_contrast(self, image, panel):
        return [self.ink_contrast(image, app_box) for _, app_box in self.bookmark_rows(panel)]

    def bookmarks_at_first_show(self, written):
        """The bookmarks as the reopened workbook first shows them are written at the
        contrast they keep later and that the Annotations tab's rows have: not greyed as if
        they could not be used."""
        app = self.app
        app.click_named("Close Workbook Panel", role="push button")
        app.wait_gone(role="panel", name="Workbook Panel")
        app.click_named("Open Workbook Panel", role="push button")
        panel = self.panel()
        app.click_named("Bookmarks", role="page tab", within=panel)
        wait_until(lambda: len(self.bookmark_rows(panel)) == 3, "the three bookmarks listed", app=app)
        first = self.bookmark_contrast(self.still_screenshot(self.bookmark_rows(panel)[0][1]), panel)
        self.picture("bookmarks-first-show")
        # Later: the pointer over the list and off it again, the tab chosen again.
        x, y, w, h = self.bookmark_rows(panel)[1][1]
        self.desktop.move(x + w // 2, y + h // 2)
        self.desktop.move(x - 300, y)
        app.click_named("Annotations", role="page tab", within=panel)
        app.click_named("Bookmarks", role="page tab", within=panel)
        later = self.bookmark_contrast(self.still_screenshot(self.bookmark_rows(panel)[0][1]), panel)
        for shown, kept in zip(first, later):
            self.assertGreaterEqual(shown, 0.85 * kept, "bookmarks at first show at %r, later at %r" % (first, later))
            self.assertGreaterEqual(shown, 0.6 * written, "bookmarks at first show at %r, highlights at %.1f"
                                    % (first, written))

    def hover_apart(self, look):
        """The ground of a highlight's row under the pointer stands apart from a plain
        row's."""
        app = self.app
        tree = app.wait(role="tree", name="Highlights & Notes")

        def row(passage):
            return app.wait(role="label", name=passage, within=tree, showing=False).parent()
        plain, hovered = (row(passage) for passage in PASSAGES)
        for node in (hovered, plain):
            self.scroll_whole(node, tree)
        boxes = [app.settled_extents(node) for node in (plain, hovered)]
        x, y, w, h = boxes[1]
        self.desktop.move(x + w // 2, y + h // 2)
        image = self.still_screenshot(boxes[1])
        self.picture("highlights-hovered-" + look)
        plain, hovered = (colour(ground(image, box)) for box in boxes)
        self.assertGreater(sum(abs(a - b) for a, b in zip(hovered, plain)), 40,
                           "the hovered row's ground %r stands apart from a plain row's %r (%s look)"
                           % (hovered, plain, look))

    # -- the search panel

    def two_line_snippets_whole(self):
        """The hits of a word whose sentences take two lines of the search panel: each
        hit row shown holds its lines whole, no ink at its foot where the row would cut
        a line off."""
        app, desktop = self.app, self.desktop
        app.click_named("Open Search Book Panel", role="push button")
        field = app.wait(role="text", name="Search book")
        wait_until(lambda: field.has_state("focused"), "the search field to take the keyboard", app=app)
        desktop.type(TERM)
        wait_until(lambda: field.text() == TERM, "the typed term", app=app)
        desktop.key("Return")
        app.wait(role="page tab", pattern=r"^Content \(\d+\)$", seconds=live.STEP_SECONDS * 2)
        panel = app.wait(role="panel", name="Search Panel")
        results = app.wait(role="tree", within=panel)
        app.wait_quiet(role="push button", contains=TERM, within=results)
        # The rows the panel shows (the tree reaches below it, its rows scrolled out).
        x, y, w, h = results.extents()
        bottom = min(y + h, sum(panel.extents()[1::2]), self.desktop.size[1])
        area = (x, y, w, bottom - y)
        hits = [node.extents() for node in app.find_all(role="push button", pattern=r"(?i)\b%s" % TERM, within=results)
                if node.name.startswith("Go to") is False]
        image = self.still_screenshot(area)
        self.picture("search-hits")
        shown = [box for box in hits if area[1] <= box[1] and box[1] + box[3] <= area[1] + area[3]]
        two = 0
        for x, y, w, h in shown:
            lines = live.text_lines(image, (x + 20, y, w - 80, h))
            two += len(lines) >= 2
            foot = live.text_lines(image, (x + 20, y + h - 3, w - 80, 3))
            self.assertFalse(foot, "a hit's text runs into its row's foot at %r (its lines %r)" % ((x, y, w, h), lines))
        self.assertGreater(two, 0, "hits with two lines among %r" % (shown,))


if __name__ == "__main__":
    live.main()
