"""Reading in pages: Double Page switched on with the mouse in Reader Preferences turns
the scrolled book into two pages side by side, turned with the navigation bar and the
keys; the margins and line heights change the drawn column and its lines; Double Page
off brings the scrolled flow back."""

import contextlib
import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for (?:downloaded book: )?A Field Guide"
# The study-question bar slides in over the page's foot after a turn; the page is laid out
# again this long after a slide ends.
RELAYOUT_SECONDS = 1.5


def ink_runs(image, box, merge=24):
    """The stretches of x inside box (x, y, width, height) that hold text ink, as
    (left, right) in screen coordinates: a column of text is one stretch, the gap between
    two pages splits them. Gaps narrower than `merge` (between words) join."""
    x0, y0, w, h = box
    region = image.crop((x0, y0, x0 + w, y0 + h)).convert("L")
    pixels = region.load()
    inked = [any(pixels[x, y] < 110 for y in range(0, h, 2)) for x in range(w)]
    runs, start, blank = [], None, 0
    for x, ink in enumerate(inked + [False] * (merge + 1)):
        if ink:
            start = x if start is None else start
            blank = 0
        elif start is not None:
            blank += 1
            if blank > merge:
                runs.append((x0 + start, x0 + x - blank))
                start, blank = None, 0
    # Specks (a page number, a rule) are not columns of text.
    return [run for run in runs if run[1] - run[0] > 60]


class Pages(LiveTestCase):
    def page_label(self):
        return self.app.wait(role="text", pattern=r"^Page ").name[len("Page "):]

    def page_box(self):
        """The page: the book's panel right of the contents, left of the margin's buttons,
        below the toolbar and above the navigation bar, or above the study-question bar
        that lies over the page's foot."""
        app = self.app
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        contents = app.find(role="push button", name="More book options")
        left = sum(contents.extents()[::2]) + 12 if contents else x
        notes = app.find(role="push button", name="Margin notes toggle")
        right = notes.extents()[0] - 8 if notes else x + w
        bottom = y + h - 4
        toast = app.find(role="panel", name="Practice Questions toast")
        if toast is not None and toast.has_state("showing"):
            bottom = min(bottom, toast.extents()[1] - 4)
        return (left, y + 4, right - left, bottom - y - 4)

    def columns(self):
        return ink_runs(self.desktop.screenshot(), self.page_box())

    def lines(self, run):
        """The lines of text of one column (left, right), as (top, bottom)."""
        _, y, _, h = self.page_box()
        found = live.text_lines(self.desktop.screenshot(), (run[0], y, run[1] - run[0] + 1, h))
        return [(top, bottom) for top, bottom, left, right in found if 8 <= bottom - top <= 40]

    def pitch(self, run):
        """The usual distance between two lines' tops in a column."""
        tops = [top for top, _ in self.lines(run)]
        steps = sorted(b - a for a, b in zip(tops, tops[1:]))
        self.assertGreater(len(steps), 3, "lines of text in the column")
        return steps[len(steps) // 2]

    def preferences(self):
        app = self.app
        app.click_named("Reader Preferences", role="push button")
        return app.wait(role="frame", name="Reader Preferences").parent()

    def close_preferences(self, window):
        self.app.click_named("Close", role="push button", within=window)
        self.app.wait_gone(role="frame", name="Reader Preferences")

    def choose(self, pattern):
        """Chooses a margin or line height in Reader Preferences with the mouse, checks the
        choice while the popup is open, and closes it so the page shows whole."""
        app = self.app
        window = self.preferences()
        app.click(app.wait(role="radio button", pattern=pattern, within=window))
        wait_until(lambda: app.find(role="radio button", pattern=pattern + r".*, selected$", within=window),
                   pattern + " chosen", app=app)
        self.close_preferences(window)
        app.assert_idle()

    def page_picture(self):
        x, y, w, h = self.page_box()
        return self.desktop.screenshot().crop((x, y, x + w, y + h))

    def turned(self, action, what):
        """Runs an input step, waits for the page to change and gives its picture once it
        has settled (the first change seen may be a hover or the bar below, not the turn)."""
        before = self.page_picture()
        action()
        wait_until(lambda: (lambda after: after if live.changed(before, after, (0, 0) + after.size) else None)(
            self.page_picture()), what + " turned the page", app=self.app)
        return self.settled_page()

    def settled_page(self):
        """The page's picture once two looks a moment apart agree."""
        def steady():
            first = self.page_picture()
            time.sleep(0.3)
            again = self.page_picture()
            return again if not live.changed(first, again, (0, 0) + again.size) else None
        return wait_until(steady, "the page to settle", app=self.app)

    def page_still_past_its_relayout(self):
        """Waits until the page has not changed for longer than the relayout that follows
        the study-question bar's slide (a key pressed before it may find the old layout)."""
        last, since = self.page_picture(), time.monotonic()

        def still():
            nonlocal last, since
            now = self.page_picture()
            if live.changed(last, now, (0, 0) + now.size):
                last, since = now, time.monotonic()
            return time.monotonic() - since > RELAYOUT_SECONDS + 0.2
        wait_until(still, "the page laid out after the study-question bar's slide", app=self.app)

    def same(self, first, second):
        """Whether two pictures of the page show the same text: the same columns holding
        the same lines (the margin's buttons and the bar below may change meanwhile)."""
        def text(picture):
            # The study-question bar may come and go over the page's foot.
            picture = picture.crop((0, 0, picture.size[0], picture.size[1] - 90))
            box = (0, 0) + picture.size
            return [(run, live.text_lines(picture, (run[0], 0, run[1] - run[0] + 1, picture.size[1])))
                    for run in ink_runs(picture, box)]
        return text(first) == text(second)

    def comes_to(self, turned, expected):
        """Whether the page turned to shows the text of `expected`, at once or once what it
        still draws (a figure decoded late on a busy machine) has come within a step's
        limit."""
        if self.same(turned, expected):
            return True
        with contextlib.suppress(live.LiveFailure):
            return bool(wait_until(lambda: self.same(self.settled_page(), expected), "the page's text", app=self.app))
        return False

    def edge_buttons_shown(self):
        """The page-edge buttons ("Next" and "Previous" at the page's foot and head), not the
        navigation bar's arrows."""
        bar = self.app.wait(role="text", pattern=r"^Page ").extents()[1]
        return [node for name in ("Next Page", "Previous Page") for node in self.app.find_all(role="push button", name=name)
                if abs(node.extents()[1] - bar) > 40]

    def test_double_page_margins_and_line_heights_on_the_drawn_page(self):
        app = self.app
        self.open_demo_book(BOOK)
        # The scrolled flow first: one column of text.
        app.click_named("Part One: Reading the Shore", role="push button")
        wait_until(lambda: len(self.columns()) == 1, "one column of scrolled text", app=app)
        self.picture("scrolled")
        # A page step of the scrolled flow lands between two lines: none is cut at the top.
        for step in range(3):
            self.turned(lambda: app.click_named("Next Page", role="push button"), "the bar's Next Page, scrolled")
            x, y, w, h = self.page_box()
            top = app.wait(role="panel", name="Book").extents()[1]
            lines = live.text_lines(self.desktop.screenshot(), (x, top, w, h))
            self.assertTrue(lines and lines[0][0] > top + 1, "a line cut at the top after step %d: %s" % (step, lines[:2]))
        self.picture("scrolled-page-step")
        self.turned(lambda: app.click_named("Part One: Reading the Shore", role="push button"), "the contents")
        window = self.preferences()
        switch = app.wait(role="check box", name="Double Page", within=window)
        self.assertFalse(switch.has_state("checked"), "the scrolled flow is the default")

        # Double Page on, while the popup is still open; the part's title page first, then
        # its first chapter on two pages side by side, turned by the navigation bar.
        app.click(switch)
        wait_until(lambda: switch.has_state("checked"), "Double Page switched on", app=app)
        self.close_preferences(window)
        app.assert_idle()
        self.assertEqual(self.edge_buttons_shown(), [], "no page-edge buttons on pages")
        self.turned(lambda: app.click_named("Next Page", role="push button"), "the bar's Next Page")
        two = wait_until(lambda: (lambda runs: runs if len(runs) == 2 else None)(self.columns()),
                         "two pages of text side by side (columns %s)" % self.columns(), app=app)
        self.picture("double-page")
        self.assertGreater(two[1][0] - two[0][1], 40, "a gap between the two pages")
        self.assertEqual(self.edge_buttons_shown(), [], "no page-edge buttons on pages")

        # Pages turn with the navigation bar's arrows and with the keys, and back again.
        # The spread as it stays: a look while it is still drawn (the study-question bar
        # sliding in lays the page out again) is not the spread that Previous comes back to.
        first = self.settled_page()
        second = self.turned(lambda: app.click_named("Next Page", role="push button"), "the bar's Next Page")
        self.picture("double-page-turned")
        self.assertGreaterEqual(len(self.columns()), 1, "the next spread shows text (its chapter's last page)")
        back = self.turned(lambda: app.click_named("Previous Page", role="push button"), "the bar's Previous Page")
        self.picture("double-page-back")
        self.assertTrue(self.comes_to(back, first), "previous leads back to the spread before")
        self.page_still_past_its_relayout()
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        # Between the two pages, clear of the study-question bar that may come over the
        # page's foot: gives the page the keys.
        self.desktop.click(x + int(w * 0.5), y + int(h * 0.4))
        time.sleep(0.2)  # the pointer rests
        self.assertTrue(self.comes_to(self.turned(lambda: self.desktop.key("Right"), "the right arrow key"), second),
                        "the right arrow key shows the next spread")
        self.assertTrue(self.comes_to(self.turned(lambda: self.desktop.key("Left"), "the left arrow key"), first),
                        "the left arrow key shows the spread before")

        # Margins: the large one narrows both columns, the small one widens them again.
        widths = lambda: [right - left for left, right in self.columns()]
        small = widths()
        self.choose(r"^Large Margin")
        large = wait_until(lambda: (lambda found: found if len(found) == 2 and found != small else None)(widths()),
                           "two columns drawn again after the large margin", app=app)
        self.picture("large-margin")
        for before, after in zip(small, large):
            self.assertLess(after, before - 40, "a large margin narrows the column: %s then %s" % (small, large))

        # Line heights: large spaces the lines further apart than small.
        normal = self.pitch(self.columns()[0])
        self.choose(r"^Large Line Height")
        tall = wait_until(lambda: (lambda p: p if p > normal else None)(self.pitch(self.columns()[0])),
                          "lines further apart than %d px" % normal, app=app)
        self.picture("large-line-height")
        self.choose(r"^Small Margin")
        wait_until(lambda: widths() == small, "the small margin's columns %s again (%s)" % (small, widths()), app=app)
        self.choose(r"^Medium Line Height")
        medium = wait_until(lambda: (lambda p: p if p < tall else None)(self.pitch(self.columns()[0])),
                            "lines closer than %d px" % tall, app=app)
        self.picture("medium-line-height-small-margin")
        self.assertGreater(medium, normal, "medium lines stand further apart than small ones")

        # Stored for this book.
        with app.data_store() as store:
            keys = [key for (key,) in store.execute("SELECT key FROM storage_attribute")]
        for key in ("BookContentPaginated", "BookContentMargin", "BookContentLineHeight"):
            self.assertTrue(any(k.startswith(key) and len(k) > len(key) for k in keys), key + " stored for the book")

        # Double Page off: the scrolled flow comes back.
        window = self.preferences()
        switch = app.wait(role="check box", name="Double Page", within=window)
        app.click(switch)
        wait_until(lambda: not switch.has_state("checked"), "Double Page switched off", app=app)
        self.close_preferences(window)
        wait_until(lambda: len(self.columns()) == 1, "one scrolled column again", app=app)
        self.picture("scrolled-again")
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
