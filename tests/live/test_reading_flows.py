"""Reading flows of the demo books, as a person goes through them: a link in the text to a
figure leads to that figure on the page, whose viewer shows its picture and caption and
closes back to the page; the search field's suggestions close with Escape while the field
keeps its text; an EPUB 3 book read in pages turns with the keys and the bar's buttons, its
page label and the contents' current entry following; and two pages side by side are laid
out for the width a side panel leaves them as soon as its slide stops."""

import os
import re
import time

import live
from live import LiveTestCase, bounds, colour_spots, wait_until
from test_pages import ink_runs

GUIDE = r"^Book card for (?:downloaded book: )?A Field Guide"
SURVEY = r"^Book card for (?:downloaded book: )?The Long Survey"
# A link's ink on a day page, and the bars of the species chart (Figure 4).
LINK = (0x1A, 0x56, 0xA8)
GREEN = (60, 141, 90)
FIGURE = "Figure 4. Number of species counted in each zone"
# The Field Guide's contents, in reading order.
ENTRIES = ("Title Page", "Part One: Reading the Shore", "Chapter 1: The Rhythm of the Tide", "Why the Water Moves",
           "Planning a Visit", "Chapter 2: Zones of Life", "The Upper Shore", "The Lower Shore",
           "Part Two: The Residents", "Chapter 3: Anemones and Their Kin", "Feeding", "Living Together",
           "Chapter 4: Grazers and Hunters", "Limpets", "Sea Stars", "Part Three: Leaving It as You Found It",
           "Chapter 5: Good Manners on the Shore", "A Short Checklist", "Glossary")


# The book's page labels, in reading order: one a chapter or part.
LABELS = ("i", "1", "2", "3", "4", "5", "6", "7", "8", "9")
# The page label of the first entries, as the contents give it.
PAGE_OF = {"Chapter 1: The Rhythm of the Tide": "2", "Why the Water Moves": "2", "Planning a Visit": "2",
           "Chapter 2: Zones of Life": "3", "The Upper Shore": "3", "The Lower Shore": "3",
           "Part Two: The Residents": "4"}


class ReadingFlows(LiveTestCase):
    def open_guide(self):
        """The Field Guide open, its first tips closed and its contents unfolded."""
        app = self.app
        self.open_demo_book(GUIDE)
        self.close_feature_tips()
        app.click_named("Expand", role="push button")
        app.wait(role="push button", name="Chapter 4: Grazers and Hunters")

    def location(self):
        """Where the reader shows it is: the page label's place in the book's labels and
        the navigation bar's slider."""
        slider = self.app.find(role="slider")
        return LABELS.index(self.page_label()), slider.value() if slider is not None else 0

    # -- the reader's parts

    def page_box(self):
        """The page: right of the contents, left of the margin's buttons."""
        app = self.app
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        contents = app.find(role="push button", name="More book options")
        left = sum(contents.extents()[::2]) + 12 if contents else x
        notes = app.find(role="push button", name="Margin notes toggle")
        right = notes.extents()[0] - 8 if notes else x + w
        return (left, y + 4, right - left, h - 8)

    def page_picture(self, box=None):
        x, y, w, h = box or self.page_box()
        return self.desktop.screenshot((x, y, w, h)).crop((x, y, x + w, y + h))

    def page_label(self):
        return self.app.wait(role="text", pattern=r"^Page ").name[len("Page "):]

    def current_entry(self):
        """The contents' entry marked as the current page: the entry whose row holds the
        mark."""
        app = self.app
        page = self.page_box()[0]
        mark = wait_until(lambda: next((node for node in app.find_all(name="Current Page")
                                        if node.extents()[3] > 0 and node.extents()[0] < page), None),
                          "the contents' current-page mark", app=app)
        top, height = mark.extents()[1], mark.extents()[3]
        rows = [node for node in app.find_all(role="push button") if node.name in ENTRIES and
                node.extents()[1] < top + height / 2 < node.extents()[1] + node.extents()[3]]
        self.assertEqual(len(rows), 1, "one entry beside the current-page mark: %r" % rows)
        return rows[0].name

    def settled_page(self):
        """The page's picture once two looks a moment apart agree."""
        def steady():
            box = self.page_box()
            first = self.page_picture(box)
            time.sleep(0.3)
            again = self.page_picture(box)
            return again if again.size == first.size and not live.changed(first, again, (0, 0) + again.size) else None
        return wait_until(steady, "the page to settle", app=self.app)

    def turned(self, action, what):
        """Runs an input step and gives the page's picture once it has changed and settled."""
        before = self.page_picture()
        action()
        wait_until(lambda: (lambda after: after.size != before.size or
                            live.changed(before, after, (0, 0) + after.size))(self.page_picture()),
                   what + " turned the page", app=self.app)
        return self.settled_page()

    def double_page(self, on):
        app = self.app
        app.click_named("Reader Preferences", role="push button")
        window = app.wait(role="frame", name="Reader Preferences").parent()
        switch = app.wait(role="check box", name="Double Page", within=window)
        if switch.has_state("checked") != on:
            app.click(switch)
            wait_until(lambda: switch.has_state("checked") == on, "Double Page switched", app=app)
        app.click_named("Close", role="push button", within=window)
        app.wait_gone(role="frame", name="Reader Preferences")

    def spread(self, picture, what):
        """The two pages of a spread in a picture of the page: their columns, each with its
        lines (top, bottom, left, right) relative to its column; fails unless two columns
        of text hold different lines (the same page shown twice would hold the same)."""
        # The study-question bar may come over the page's foot.
        picture = picture.crop((0, 0, picture.size[0], picture.size[1] - 90))
        runs = ink_runs(picture, (0, 0) + picture.size)
        pages = []
        for left, right in runs:
            lines = live.text_lines(picture, (left, 0, right - left + 1, picture.size[1]))
            pages.append([(top, bottom, l - left, r - left) for top, bottom, l, r in lines])
        if len(pages) == 2 and pages[0] == pages[1]:
            picture.save(self.pictures + "/same-page-twice-%s.png" % re.sub(r"\W+", "-", what))
            self.fail("the same page drawn twice side by side after " + what)
        return runs

    def focus_page(self):
        """Gives the page the keys with a click between its two pages (or right of a lone
        one), where no word, figure or link is."""
        x, y, w, h = self.page_box()
        runs = ink_runs(self.page_picture(), (0, 0, w, h - 90))
        middle = (runs[0][1] + runs[1][0]) // 2 if len(runs) > 1 else min(w - 20, runs[0][1] + 40) if runs else w // 2
        self.desktop.click(x + middle, y + int(h * 0.4))
        time.sleep(0.2)  # the pointer rests

    # -- a figure's link

    def link_on_page(self):
        """Scrolls the page with the wheel until a link's words show clear of its edges; the
        middle of the link."""
        x, y, w, h = self.page_box()
        for _ in range(30):
            found = colour_spots(self.desktop.screenshot((x, y, w, h)), (x, y, w, h - 100), LINK, within=30)
            if len(found) > 20:
                left, top, right, bottom = bounds(found)
                if top > y + 30 and bottom < y + h - 140 and bottom - top < 30:
                    return (left + right) // 2, (top + bottom) // 2
            self.desktop.wheel(x + w // 2, y + h // 2, 1)
            time.sleep(0.3)  # the wheel's page settles
        self.fail("a link's words on the page")

    def figure_on_page(self):
        x, y, w, h = self.page_box()
        return colour_spots(self.desktop.screenshot((x, y, w, h)), (x, y, w, h), GREEN, 4, 12)

    def viewer_frame(self, title):
        return next(node for node in self.app.root().children() if node.role == "frame" and node.name == title)

    def test_a_figure_link_leads_to_the_figure_and_its_viewer(self):
        app = self.app
        self.open_guide()
        # The second chapter's last paragraph points at the fourth chapter's figure.
        self.turned(lambda: app.click_named("Chapter 2: Zones of Life", role="push button"), "the contents")
        self.assertFalse(self.figure_on_page(), "the species chart is not on the second chapter's page")
        at = self.link_on_page()
        self.picture("figure-link")
        self.desktop.move(*at)
        time.sleep(0.2)  # the pointer rests on the link, as a hand's does
        self.desktop.click(*at)
        bars = wait_until(self.figure_on_page, "the linked figure on the page", app=app)
        self.picture("figure-link-followed")
        x, y, w, h = self.page_box()
        left, top, right, bottom = bounds(bars)
        self.assertLess(bottom, y + h - 20, "the whole chart shows: %r in %r" % ((left, top, right, bottom), (x, y, w, h)))
        wait_until(lambda: self.current_entry() == "Chapter 4: Grazers and Hunters",
                   "the contents' current entry at the fourth chapter (it is at %r)" % self.current_entry(), app=app)
        page = self.settled_page()

        # The chart's own click: its menu, whose View image opens the viewer at that figure.
        self.desktop.click((left + right) // 2, (top + bottom) // 2)
        x, y, w, h = app.settled_extents(app.wait(role="push button", name="View image"))
        self.desktop.move(x + w // 2, y + h // 2)
        time.sleep(0.3)  # the pointer rests on the row
        app.click_named("View image", role="push button")
        window = wait_until(lambda: next((w for w in app.windows() if w[1].startswith(FIGURE)), None),
                            "the figure viewer at Figure 4 (windows: %r)" % [w[1] for w in app.windows()], app=app)
        title = window[1]
        box = app.settled_extents(app.wait(role="image", name=title))
        wait_until(lambda: len(colour_spots(self.desktop.screenshot(box), box, GREEN, 4, 12)) > 50,
                   "the species chart drawn in the viewer", app=app)
        frame = self.viewer_frame(title)
        caption = app.wait(role="label", pattern=r"^" + re.escape(FIGURE), within=frame)
        ink = live.text_lines(self.desktop.screenshot(), app.settled_extents(caption))
        self.assertTrue(ink, "the caption's words drawn in the viewer")
        self.picture("figure-viewer")
        app.click_named("Close", role="push button", within=frame)
        wait_until(lambda: not app.window_named(title), "the viewer closed", app=app)
        wait_until(lambda: app.find(role="push button", name="More book options") and
                   not live.changed(page, self.page_picture(), (0, 0) + page.size),
                   "the page as it was before the viewer", app=app)
        self.picture("back-at-the-page")
        app.assert_idle()
        self.quit()

    # -- the search field's suggestions

    def test_escape_closes_the_search_suggestions_and_the_field_keeps_its_text(self):
        app, desktop = self.app, self.desktop
        self.open_demo_book(SURVEY)
        cover = app.wait(role="push button", name="Book cover for The Long Survey")
        wait_until(lambda: cover.has_state("focused"), "the reader to take the keyboard", app=app)
        windows = len(app.windows())
        desktop.key("ctrl+f")
        field = app.wait(role="text", name="Search book")
        wait_until(lambda: field.has_state("focused"), "the search field to take the keyboard", app=app)
        desktop.type("cedar")
        wait_until(lambda: field.text() == "cedar", "the typed term", app=app)
        # The list drawn under the field, its rows' words where they are said to be.
        rows = app.wait(role="push button", name="Search for cedar")
        box = app.settled_extents(rows)
        list_box = (box[0], box[1], box[2], box[3])
        wait_until(lambda: live.text_lines(self.desktop.screenshot(list_box), list_box),
                   "the suggestions drawn at %r" % (list_box,), app=app)
        self.suggestions_stand_out(rows)
        self.picture("suggestions")

        # Escape closes the list; the field keeps its text and the keyboard.
        desktop.key("Escape")
        app.wait_gone(role="push button", name="Search for cedar")
        wait_until(lambda: not live.text_lines(self.desktop.screenshot(list_box), list_box),
                   "the suggestions' words gone from the screen", app=app)
        self.assertEqual(field.text(), "cedar", "the field keeps its text")
        self.assertTrue(field.has_state("focused"), "the field keeps the keyboard")
        self.picture("suggestions-closed")
        # A second Escape changes nothing: the text stays, the list stays closed.
        desktop.key("Escape")
        ends = time.monotonic() + 1.5
        while time.monotonic() < ends:
            self.assertIsNone(app.find(role="push button", name="Search for cedar"), "the list came back")
            time.sleep(0.1)
        self.assertEqual(field.text(), "cedar", "the second Escape leaves the text")
        self.assertTrue(field.has_state("focused"), "the field still has the keyboard")

        # Typing on offers the suggestions again, and Escape closes them again.
        desktop.key("BackSpace")
        wait_until(lambda: field.text() == "ceda", "the shorter term", app=app)
        app.wait(role="push button", name="Search for ceda")
        desktop.key("Escape")
        app.wait_gone(role="push button", name="Search for ceda")
        self.assertEqual(field.text(), "ceda")
        self.picture("suggestions-closed-again")
        self.assertEqual(len(app.windows()), windows, "no popup left on screen: %r" % [w[1] for w in app.windows()])
        app.assert_idle()
        self.quit()

    def suggestions_stand_out(self, show_all):
        """The list under the field lies over the panel's intro as a card of its own: a
        shadow beside and below its edges, rounded corners that show it, and nothing of
        the intro through it."""
        app = self.app
        entries = app.find_all(role="push button", pattern=r"^Chapter \d+: .*, Page \d+$")
        self.assertTrue(entries, "suggested entries")
        left, first, w, _ = app.settled_extents(entries[0])
        right = left + w
        sx, sy, sw, sh = app.settled_extents(show_all)
        # Drawn once its box has grown to it: two looks a moment apart agree.
        box = (left - 16, first - 16, w + 32, sy + sh + 60 - first)

        def settled():
            before = self.desktop.screenshot()
            time.sleep(0.15)
            again = self.desktop.screenshot()
            return again if not live.changed(before, again, box) else None
        image = wait_until(settled, "the suggestion list to stop growing", app=app).convert("RGB")
        image.save(os.path.join(self.pictures, "suggestions-settled.png"), compress_level=1)
        grey = lambda point: sum(image.getpixel(point)) / 3
        # Above the first row and below the show-all button the list is blank up to its
        # edges: the first pixels up and down that are not its white lie outside it.
        middle = (left + right) // 2
        above = next((y for y in range(first, first - 30, -1) if grey((middle, y)) < 254), None)
        bottom = next((y for y in range(sy + sh, sy + sh + 60) if grey((middle, y)) < 254), None)
        self.assertIsNotNone(above, "the list's top edge stands out above its first row")
        self.assertIsNotNone(bottom, "the list's foot stands out below the show-all button")
        top = above + 1
        self.assertGreater(bottom - (sy + sh), 20, "the list's blank foot below the show-all button")
        inside = grey((left + 40, bottom - 8))
        self.assertGreater(inside, 250, "the list's own ground at its foot")
        half = (top + bottom) // 2
        for what, point in (("left", (left - 2, half)), ("right", (right + 1, half)),
                            ("bottom", (middle, bottom + 2))):
            self.assertLess(grey(point), inside - 6, "a shadow beside the list's %s edge at %r" % (what, point))
        for what, point in (("left", (left - 13, half)), ("right", (right + 12, half))):
            self.assertGreater(grey(point), inside - 3, "the shadow fades out %s of the list at %r" % (what, point))
        for what, point in (("top left", (left + 2, top + 1)), ("top right", (right - 3, top + 1)),
                            ("bottom left", (left + 2, bottom - 2)), ("bottom right", (right - 3, bottom - 2))):
            self.assertLess(grey(point), inside - 6, "the %s corner is rounded off, the shadow round it at %r"
                            % (what, point))
        # The intro's coloured icons stand right under the list: none of them shows through.
        icons = live.spots(image, (left + 4, top + 4, w - 8, bottom - top - 8),
                           lambda r, g, b: b > 120 and b - r > 60 and g > 70)
        self.assertEqual(icons, [], "the intro's icons show through the list")

    # -- an EPUB 3 book in pages

    def test_an_epub3_book_in_pages_turns_and_the_contents_follow(self):
        app, desktop = self.app, self.desktop
        self.open_guide()
        self.turned(lambda: app.click_named("Chapter 1: The Rhythm of the Tide", role="push button"), "the contents")
        self.double_page(True)
        self.spread(self.settled_page(), "Double Page on")
        self.picture("pages")
        entries, places = [self.current_entry()], [self.location()]
        self.assertEqual(entries[0], "Chapter 1: The Rhythm of the Tide")

        # Forward, by the bar's Next Page and the right arrow key in turn, into the next
        # chapter: the page label and the bar's slider move on, never back, and so does
        # the current entry in the contents' order.
        for turn in range(10):
            if turn % 2:
                self.focus_page()
                picture = self.turned(lambda: desktop.key("Right"), "the right arrow key")
            else:
                picture = self.turned(lambda: app.click_named("Next Page", role="push button"), "the bar's Next Page")
            self.spread(picture, "turn %d" % turn)
            places.append(self.location())
            entries.append(self.current_entry())
            self.assertGreaterEqual(places[-1], places[-2], "the location moved back: %r" % places)
            self.assertGreaterEqual(ENTRIES.index(entries[-1]), ENTRIES.index(entries[-2]),
                                    "the current entry moved back: %r" % entries)
            self.assertEqual(LABELS[places[-1][0]], PAGE_OF[entries[-1]],
                             "the page label and the current entry agree: %r %r" % (places, entries))
            if ENTRIES.index(entries[-1]) >= ENTRIES.index("Chapter 2: Zones of Life"):
                break
        self.picture("pages-turned")
        self.assertGreaterEqual(ENTRIES.index(entries[-1]), ENTRIES.index("Chapter 2: Zones of Life"),
                                "the current entry reached the second chapter: %r" % entries)
        self.assertGreater(places[-1][1], places[0][1], "the slider moved on: %r" % places)

        # Back, by the left arrow key and the bar's Previous Page: the same places and
        # entries in reverse.
        for turn, (place, entry) in enumerate(reversed(list(zip(places[:-1], entries[:-1])))):
            if turn % 2:
                picture = self.turned(lambda: app.click_named("Previous Page", role="push button"),
                                      "the bar's Previous Page")
            else:
                self.focus_page()
                picture = self.turned(lambda: desktop.key("Left"), "the left arrow key")
            self.spread(picture, "back %d" % turn)
            wait_until(lambda: self.location() == place, "%r again (it shows %r)" % (place, self.location()), app=app)
            wait_until(lambda: self.current_entry() == entry, "%s current again" % entry, app=app)
        self.picture("pages-back")
        app.assert_idle()
        self.quit()

    # -- two pages beside a side panel that slides

    def slide_timeline(self, box, seconds):
        """Pictures of the page's text, taken as fast as they come for that long: (time,
        columns) at each change, the first one included."""
        changes, last, start = [], None, time.monotonic()
        while time.monotonic() - start < seconds:
            picture = self.desktop.screenshot(box).crop((box[0], box[1], box[0] + box[2], box[1] + box[3] - 90))
            if last is None or live.changed(last, picture, (0, 0) + picture.size):
                changes.append((time.monotonic() - start, ink_runs(picture, (0, 0) + picture.size), picture))
                last = picture
        return changes

    def test_two_pages_are_laid_out_for_the_width_a_sliding_side_panel_leaves(self):
        app = self.app
        self.open_guide()
        self.turned(lambda: app.click_named("Chapter 1: The Rhythm of the Tide", role="push button"), "the contents")
        self.double_page(True)
        self.spread(self.settled_page(), "Double Page on")
        # The page left of where the open margin reaches: the text of the page alone
        # however far the margin has slid.
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        contents = app.wait(role="push button", name="More book options").extents()
        left = contents[0] + contents[2] + 12
        box = (left, y + 4, x + w - 460 - left, h - 8)
        toggle = app.wait(role="push button", name="Margin notes toggle")
        self.assertEqual(len(self.spread(self.settled_page(), "before the margin opened")), 2,
                         "two pages side by side")
        wide = None
        for step in ("opened", "closed"):
            self.spread(self.settled_page(), "before the margin " + step)
            app.click(toggle)
            # The pointer leaves the toggle for the contents' edge, where no tip comes up
            # over the page.
            self.desktop.move(x + 10, y + h // 2)
            changes = self.slide_timeline(box, 4.0)
            for index, (at, runs, picture) in enumerate(changes):
                picture.save("%s/margin-%s-%02d-%.2fs.png" % (self.pictures, step, index, at))
            final = changes[-1][1]
            wide = wide or changes[0][1]
            self.assertNotEqual(final, changes[0][1], "the pages laid out for the width the margin %s leaves" % step)
            self.assertGreater(len(changes), 2, "a slide seen over the page: changes at %s" %
                               ["%.2f" % c[0] for c in changes])
            self.spread(changes[-1][2], "the margin " + step)
            self.picture("margin-" + step)
        self.assertEqual(final, wide, "the same two pages once the margin has closed again")
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
