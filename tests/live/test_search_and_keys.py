"""Reading a book with the keyboard alone: searching it from Ctrl+F, the arrows walking the
results from hit to hit, to a chosen hit whose line shows whole with text above it; a click
in the table of contents and Tab back to the page, where PageDown turns it; full screen
left with Escape."""

import re
import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for (?:downloaded book: )?The Long Survey"
# Entries of the contents hold it: the search box offers them while it is typed.
TERM = "cedar"
# Its first hit lies a quarter into a long chapter, well past the chapter's start.
HIT_TERM = "theodolite"


def search_mark(r, g, b):
    """The page's mark on a search term: a light yellow."""
    return r > 220 and g > 190 and b < 170


def brand(r, g, b):
    """The matched word's ink in a search hit's row, not the keyboard ring's lighter blue."""
    return r < 40 and 105 < g < 150 and 150 < b < 195


class SearchAndKeys(LiveTestCase):
    def open_book(self):
        app = self.app
        self.open_demo_book(BOOK)
        # The reader gives its contents' cover the keyboard once it is ready for keys.
        cover = app.wait(role="push button", name="Book cover for The Long Survey")
        wait_until(lambda: cover.has_state("focused"), "the reader to take the keyboard", app=app)

    def page_label(self):
        return self.app.wait(role="text", pattern=r"^Page ").name[len("Page "):]

    def page(self):
        """The book's page: the widest filler of the reader, which takes the keys."""
        book = self.app.wait(role="panel", name="Book")
        fillers = [node for node in book.walk(depth=3) if node.role == "filler" and node.extents()[2] > 300]
        self.assertTrue(fillers, "the page in the reader")
        return fillers

    def page_focused(self):
        return any(node.has_state("focused") for node in self.page())

    def focused_in(self, container):
        for node in container.walk(depth=30):
            if node.has_state("focused"):
                return node
        return None

    def turns_page(self, key="Next"):
        """Each press moves the drawn page on; within three the page label changes (a page
        of the book can be taller than the view)."""
        start = self.page_label()
        x, y, w, h = max((node.extents() for node in self.page()), key=lambda e: e[2] * e[3])
        box = (x + 20, y + 10, w - 60, h - 20)
        for _ in range(3):
            before = self.desktop.screenshot()
            self.desktop.key(key)
            wait_until(lambda: live.changed(before, self.desktop.screenshot(), box), "%s to move the page" % key,
                       app=self.app)
            if self.page_label() != start:
                return self.page_label()
        self.fail("%s never left page %s" % (key, start))

    def stays_closed(self, term, seconds):
        """The search box's list stays closed for that long (a late answer would open it)."""
        ends = time.monotonic() + seconds
        while time.monotonic() < ends:
            self.assertIsNone(self.app.find(role="push button", name="Search for " + term),
                              "the suggestion list opened again over the results")
            time.sleep(0.1)

    def search_with_keys(self, term, suggested=False):
        app, desktop = self.app, self.desktop
        desktop.key("ctrl+f")
        field = app.wait(role="text", name="Search book")
        wait_until(lambda: field.has_state("focused"), "the search field to take the keyboard", app=app)
        desktop.key("ctrl+a")
        desktop.type(term)
        wait_until(lambda: field.text() == term, "the typed term", app=app)
        if suggested:
            # The contents' entries that hold the term are offered; Tab walks them and
            # Escape on one closes the list, back in the field.
            app.wait(role="push button", name="Search for " + term)
            self.picture("suggestions")
            desktop.key("Tab")
            row = app.wait(role="push button", pattern=r"^Chapter \d+: .*, Page \d+$")
            wait_until(lambda: row.has_state("focused"), "a suggestion to take the keyboard", app=app)
            desktop.key("Escape")
            app.wait_gone(role="push button", name="Search for " + term)
            wait_until(lambda: app.wait(role="text", name="Search book").has_state("focused"),
                       "the field to take the keyboard back", app=app)
        desktop.key("Return")
        app.wait(role="page tab", pattern=r"^Content \(\d+\)$", seconds=live.STEP_SECONDS * 2)
        wait_until(lambda: app.find(role="push button", contains=term), "the hits of " + term, app=app)
        # The type-ahead answers once a second: its answer to the letters typed before
        # Return comes after it.
        self.stays_closed(term, 1.5)
        self.picture("results-" + term)
        self.chapter_rows_fit()
        app.assert_idle()

    def chapter_rows_fit(self):
        """Each chapter row of the results is its title and the row's 28 px of margins."""
        results = self.app.wait(role="tree", within=self.app.wait(role="panel", name="Search Panel"))
        gaps = live.title_row_gaps(self.app, results)
        self.assertTrue(gaps, "chapter rows with titles")
        self.assertEqual([g for g in gaps if g[1] != 28], [], "chapter rows taller or shorter than their titles")

    def choose_hit_with_keys(self):
        """Tab into the results, at the first chapter; Down to its first hit, Down again to
        the second, and Return opens the second hit's page."""
        app, desktop = self.app, self.desktop
        panel = app.wait(role="panel", name="Search Panel")
        results = app.wait(role="tree", within=panel)
        chapter = self.tab_until(lambda: self.focused_in(results), "the results")
        self.assertNotIn(HIT_TERM, chapter.name.lower(), "Tab enters the results at their first chapter")
        hits = []
        for _ in range(2):
            before = self.focused_in(results).description

            def moved():
                now = self.focused_in(results)
                return now if now is not None and now.description != before else None
            desktop.key("Down")
            node = wait_until(moved, "Down to move the keyboard to the next row", app=app)
            self.assertIn(HIT_TERM, node.name.lower(), "Down walks the chapter's hits")
            hits.append(node)
        page = re.match(r"^Go to Page (\S+), ", hits[1].description)
        self.assertTrue(page, "the hit's tool tip names its page: %r" % hits[1].description)
        self.assertNotEqual(page.group(1), re.match(r"^Go to Page (\S+), ", hits[0].description).group(1),
                            "the two hits lie on two pages")
        self.assert_matched_word(hits[1], self.picture("second-hit-focused"), "the focused row")
        desktop.key("Return")
        wait_until(lambda: self.page_label() == page.group(1), "the second hit's page", app=app)
        app.wait_quiet(role="panel", name="Book")
        self.assert_matched_word(hits[1], self.desktop.screenshot(), "the chosen row")
        return hits[1].name

    def assert_matched_word(self, row, picture, what):
        """The row still shows its matched word in the brand colour, inside the row's ring."""
        x, y, w, h = row.extents()
        region = picture.crop((x + 4, y + 4, x + w - 4, y + h - 4)).convert("RGB")
        inked = [p for p in region.getdata() if brand(*p)]
        self.assertGreater(len(inked), 40, "%s shows its matched word (%d pixels of it)" % (what, len(inked)))

    def check_hit_line(self):
        """The chosen hit's mark lies a good way down the drawn page, its line whole, and
        the first line of the page is whole too."""
        x, y, w, h = max((node.extents() for node in self.page()), key=lambda e: e[2] * e[3])
        image = self.picture("hit")
        box = (x + 20, y, w - 60, h)
        marks = live.text_lines(image, box, ink=search_mark)
        marks = [m for m in marks if m[1] - m[0] >= 8]
        self.assertTrue(marks, "the hit marked on the page")
        lines = live.text_lines(image, box)
        self.assertTrue(lines, "text on the page")
        self.assertGreater(lines[0][0], y + 2, "the first line shown starts inside the page")
        placed = [m for m in marks if y + 0.15 * h <= m[0] and m[1] <= y + 0.6 * h]
        self.assertTrue(placed, "a hit with text above it, not on the page's top edge: marks at %r in %r" % (marks, (y, h)))
        above = [line for line in lines if line[1] < placed[0][0] - 2]
        self.assertGreaterEqual(len(above), 2, "lines above the hit to read it by")

    def contents_then_page(self):
        """A click on an entry of the table of contents; Tab comes round to the page,
        where PageDown turns it; a further click keeps the page taking the keys."""
        app, desktop = self.app, self.desktop
        app.click_named(role="push button", name="Part 3: The Third Season, at Harrow Ford")
        wait_until(lambda: self.page_label() == "185", "the entry's page", app=app)
        for _ in range(60):
            if self.page_focused():
                break
            desktop.key("Tab")
            time.sleep(0.05)
        else:
            self.fail("no number of Tab presses reached the page")
        self.turns_page("Next")
        app.click_named(role="push button", name="Part 4: The Fourth Season, at The Cedar Valley")
        wait_until(lambda: self.page_label() == "277", "the entry's page", app=app)
        self.assertTrue(self.page_focused(), "a click on an entry leaves the page taking the keys")
        self.turns_page("Next")
        self.picture("page-after-contents")
        app.assert_idle()

    def slider(self):
        return self.app.wait(role="slider", name="Book location slider")

    def hover_knob(self):
        """Rests the pointer on the location slider's knob, where its value puts it; the
        bubble it brings, once it names the place the slider says."""
        app, slider = self.app, self.slider()
        x, y, w, h = app.settled_extents(slider)
        iface = slider.accessible.get_value_iface()
        low, high = iface.get_minimum_value(), iface.get_maximum_value()
        at = x + 10 + int((w - 20) * (slider.value() - low) / max(1e-9, high - low))
        self.desktop.move(at - 30, y + h // 2)
        time.sleep(0.1)  # the pointer comes onto the knob as a hand's does
        self.desktop.move(at, y + h // 2)
        bubble = wait_until(lambda: self.bubble(), "the slider's bubble over its knob", app=app)
        bx, _, bw, _ = app.settled_extents(bubble)
        self.assertLess(abs(bx + bw // 2 - at), 40, "the bubble %r stands at the knob (x %d)" % (bubble.extents(), at))
        return bubble

    def bubble(self):
        return self.app.find(role="label", pattern=r" \| Page \S+$")

    def slider_bubble_follows_the_place(self):
        """The slider's bubble names the page shown: over the knob after a contents click,
        and never the old page once the page has moved on under it."""
        app, desktop = self.app, self.desktop
        bubble = self.hover_knob()
        self.assertTrue(bubble.name.endswith("| Page " + self.page_label()),
                        "the bubble %r names page %s" % (bubble.name, self.page_label()))
        self.picture("slider-bubble")
        before = self.page_label()
        app.click_named(role="push button", name="Part 2: The Second Season, at The Salt Flats")
        wait_until(lambda: self.page_label() != before, "the entry's page", app=app)
        page = self.page_label()
        bubble = self.hover_knob()
        self.assertTrue(bubble.name.endswith("| Page " + page), "after the contents' jump the bubble names page %s: %r"
                        % (page, bubble.name))
        self.picture("slider-bubble-after-contents")
        # The page turned by the keys under the resting pointer: the bubble goes or names
        # the new page, never the old one.
        old = bubble.name
        self.turns_page("Next")
        wait_until(lambda: (lambda shown: shown is None or shown.name != old)(self.bubble()),
                   "the bubble to leave page %s behind" % page, app=app)
        shown = self.bubble()
        if shown is not None:
            self.assertTrue(shown.name.endswith("| Page " + self.page_label()), "the bubble %r" % shown.name)
        desktop.move(desktop.size[0] // 2, desktop.size[1] // 2)
        app.wait_gone(role="label", pattern=r" \| Page \S+$")
        app.assert_idle()

    def view_menu_item(self):
        self.app.click_named("View", role="menu item")
        return self.app.wait(role="menu item", pattern=r"Full Screen$")

    def close_menu(self, item):
        # A click on its title: Escape would leave Qt's menu bar holding the keyboard.
        self.app.click_named("View", role="menu item")
        self.app.wait_gone(role="menu item", name=item.name)

    def full_screen_and_back(self):
        app, desktop = self.app, self.desktop
        before = app.main_window()[3]
        item = self.view_menu_item()
        self.assertEqual(item.name, "Enter Full Screen")
        app.click(item)
        screen = (0, 0) + tuple(desktop.size)
        wait_until(lambda: tuple(app.main_window()[3]) == screen, "the window to fill the screen", app=app)
        self.picture("full-screen")
        item = self.view_menu_item()
        self.assertEqual(item.name, "Exit Full Screen")
        self.picture("full-screen-menu")
        self.close_menu(item)
        self.assertTrue(self.page_focused(), "the page has the keyboard")
        desktop.key("Escape")
        wait_until(lambda: tuple(app.main_window()[3]) == tuple(before), "the window back at its frame", app=app)
        self.turns_page("Next")
        self.picture("left-full-screen")
        item = self.view_menu_item()
        self.assertEqual(item.name, "Enter Full Screen")
        self.close_menu(item)
        app.assert_idle()

    def test_search_read_and_leave_full_screen_with_the_keys(self):
        self.open_book()
        self.search_with_keys(TERM, suggested=True)
        self.search_with_keys(HIT_TERM)
        self.choose_hit_with_keys()
        self.check_hit_line()
        self.contents_then_page()
        self.slider_bubble_follows_the_place()
        self.full_screen_and_back()
        self.quit()


if __name__ == "__main__":
    live.main()
