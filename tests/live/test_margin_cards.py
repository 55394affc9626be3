"""The margin beside the page as a reader sees it: a first note that opens the margin
and stays beside its passage as the narrower page reflows, the study questions' help
card kept off the note just saved, then notes made on several passages, each note's
button and card level with its passage and in the passages' order, as the page scrolls,
as pages turn and as the text size changes, none hidden under the bar below."""

import time

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
NOTES = ("Margin check one", "Margin check two")
# The highlighters' colours on the page: the active one that the new notes take, and
# the shared one of the book's own note.
GREEN = (161, 236, 128)
BLUE = (128, 225, 253)
# A highlight of another highlighter that the book's demo account has in Part Three.
ORANGE = (255, 199, 102)
# A selection's colour behind its words.
SELECTION = (180, 213, 254)
# How far a note's button may stand from the top of its passage's highlight.
LEVEL = 6
# Passages far enough apart that their cards do not push each other down.
APART = 100


def near(pixel, colour, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class MarginCards(LiveTestCase):
    def page_box(self):
        """The page's text column: right of the contents, left of the margin."""
        app = self.app
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        contents = app.find(role="push button", name="More book options")
        left = sum(contents.extents()[::2]) + 12 if contents else x
        right = app.wait(role="panel", name="Margin notes Panel").extents()[0] - 4
        return (left, y, right - left, h)

    def bar_top(self):
        """The top of the study-question bar over the page's foot, or the page's foot."""
        toast = self.app.find(role="panel", name="Practice Questions toast")
        x, y, w, h = self.page_box()
        return toast.extents()[1] if toast is not None else y + h

    def bands(self, colour=GREEN, image=None):
        """The tops of the runs of rows in the page column that hold the colour, top to
        bottom: one per highlighted passage line."""
        image = (image or self.desktop.screenshot()).convert("RGB")
        x, y, w, h = self.page_box()
        pixels = image.load()
        rows = [row for row in range(y, min(y + h, image.height))
                if sum(1 for column in range(x, x + w, 2) if near(pixels[column, row], colour)) >= 8]
        tops = []
        for index, row in enumerate(rows):
            if index == 0 or row - rows[index - 1] > 3:
                tops.append(row)
        return tops

    def margin_items(self):
        """The tops of the margin's buttons now shown."""
        area = self.app.wait(role="panel", name="Margin notes Scroll Area").extents()
        return [node.extents()[1] for node in self.app.find_all(role="push button")
                if area[0] <= node.extents()[0] < area[0] + 60 and node.extents()[2] == 36]

    def passages(self):
        """Body lines of the page, clear of the highlights already there, of the margin's
        other buttons and of the bar, far enough apart: (y, x) of a word on each."""
        image = self.desktop.screenshot().convert("RGB")
        x, y, w, h = self.page_box()
        taken = self.margin_items()
        marked = self.bands(GREEN, image) + self.bands(BLUE, image) + self.bands(ORANGE, image)
        limit = self.bar_top() - 120
        chosen = []
        for top, bottom, left, right in live.text_lines(image, (x, y + 10, w, h - 20)):
            # Below the page's top: a scroll of the page keeps the passage in view.
            if not (10 <= bottom - top <= 30 and right - left > w * 0.4 and y + 200 < top < limit):
                continue
            if any(-APART < top - other < APART for other in taken) or (chosen and top - chosen[-1][0] < APART):
                continue
            if any(-APART < top - other < APART for other in marked):
                continue  # a click near a highlight may take its menu, not a new one
            middle = (top + bottom) // 2
            # A word, not the space between two: the first inked column past a third.
            column = next(c for c in range(left + (right - left) // 3, right) if sum(image.getpixel((c, middle))) < 240)
            chosen.append((top, column, middle))
        return chosen[:len(NOTES)] if len(chosen) >= len(NOTES) else None

    def add_note(self, column, middle, text):
        """A note on the word at the point, written in the margin's card and saved by its
        button."""
        app = self.app
        # The margin settles after the last note (its card scrolls into view once more
        # two seconds on): the page is still and no core busy.
        self.settled()
        app.assert_idle(seconds=2.5)
        self.note_from_word(column, middle, "the note %r" % text)
        save = app.wait(role="push button", name="Save")
        sx, sy, sw, sh = app.settled_extents(save)
        # The card being written stands at its passage too: its Save button tops the card.
        top = min(self.bands(), key=lambda band: abs(band - (middle - 10)))
        self.assertLessEqual(abs(sy - 4 - top), LEVEL + 4, "the note being written beside its passage")
        # The editor has the keyboard once its card stands.
        app.assert_idle(seconds=1.0)
        self.desktop.type(text)
        app.click(save)
        app.wait(role="push button", name=text)
        app.wait_gone(role="push button", name="Save")

    def note_from_word(self, column, middle, what):
        """A double click on the word at the point, then Add Note in the selection's menu.
        When the menu does not come, says whether the word was selected (the page took the
        double click and no menu followed) or not (the page did not take it as one)."""
        app = self.app
        self.desktop.click(column, middle, count=2)
        try:
            app.click_named("Add Note", role="push button")
        except live.LiveFailure as failure:
            image = self.picture("no-add-note").convert("RGB")
            selected = any(near(image.getpixel((x, y)), SELECTION)
                           for x in range(max(0, column - 60), min(image.width, column + 60), 2)
                           for y in range(max(0, middle - 8), min(image.height, middle + 8), 2))
            raise live.LiveFailure("%s for %s, double-clicked at %s: %s" % (
                failure, what, (column, middle), "the word selected, no menu" if selected else "no word selected"))

    def assert_level(self, what, at_least=len(NOTES)):
        """Each shown note's button stands at the top of its passage's highlight, its card
        beside it, in the passages' order, and none under the bar."""
        app = self.app

        seen = [None, None]

        def level():
            tops = self.bands()
            buttons = [(node.extents(), node.name) for node in app.find_all(role="push button")
                       if node.name in NOTES]
            shown = sorted((extents, name) for extents, name in buttons if extents[1] < self.bar_top())
            if len(shown) < at_least or len(tops) < len(shown):
                return None
            seen[:] = [tops, shown]
            off = [min(abs(extents[1] - top) for top in tops) for extents, name in shown]
            return shown if max(off) <= LEVEL else None

        try:
            shown = wait_until(level, "the notes' buttons level with their passages " + what, app=app)
        except live.LiveFailure as failure:
            raise live.LiveFailure("%s (passages at %s, buttons %s)" % (failure, *seen[:2])) from None
        names = [name for extents, name in shown]
        self.assertEqual(names, [name for name in NOTES if name in names], "in the passages' order " + what)
        dates = sorted(node.extents()[1] for node in app.find_all(role="label", name="created date"))
        bar = self.bar_top()
        for (bx, by, bw, bh), name in shown:
            card = [top for top in dates if 0 <= top - by <= 16]
            self.assertTrue(card, "the card of %r beside its button %s (cards at %s)" % (name, what, dates))
            self.assertLessEqual(card[0] + 40, bar, "the card of %r above the bar %s" % (name, what))

    def settled(self):
        """The page's picture once two looks a moment apart agree."""
        def steady():
            x, y, w, h = self.page_box()
            first = self.desktop.screenshot()
            time.sleep(0.3)
            again = self.desktop.screenshot()
            return again if not live.changed(first, again, (x, y, w, h)) else None
        return wait_until(steady, "the page to settle", app=self.app)

    def turn(self, name):
        """Clicks a control that takes the page elsewhere (a contents entry, Previous or
        Next Page) and returns the page's picture once it has moved and is still: on a busy
        machine the click may wait its turn, and a still picture of the old page would
        place the passages there."""
        box = self.page_box()
        before = self.desktop.screenshot()
        self.app.click_named(name, role="push button")
        wait_until(lambda: live.changed(before, self.desktop.screenshot(), box), "the page to move", app=self.app)
        return self.settled()

    def assert_symbol_button(self, image, button):
        """A card's Save or Cancel: a coloured square with a white symbol on it, not an
        empty box on the card's white."""
        bx, by, bw, bh = button.extents()
        pixels = [image.getpixel((x, y)) for y in range(by + 3, by + bh - 3) for x in range(bx + 3, bx + bw - 3)]
        ground = sum(1 for pixel in pixels if max(pixel) - min(pixel) > 80)
        symbol = sum(1 for pixel in pixels if min(pixel) > 200)
        self.assertGreater(ground, len(pixels) // 2, "%s on its coloured square" % button.name)
        self.assertGreater(symbol, len(pixels) // 25, "%s shows its white symbol" % button.name)

    def help_card(self):
        """The study questions' help card over the margin's column, or None."""
        return self.app.find(role="panel", name="Libravo Askwyn Help")

    def first_note_opens_the_margin(self):
        """A note written with the margin collapsed: opening it narrows the page, whose
        lines move, and the card being written follows its passage there. Saved, the
        note stays in view: the help card over the column's top waits until the note is
        clear of it and then comes back where it stood."""
        app = self.app
        margin = app.wait(role="panel", name="Margin notes Panel")
        self.assertLess(margin.extents()[2], 200, "the margin collapsed")
        image = self.settled().convert("RGB")
        x, y, w, h = self.page_box()
        # The last word of a full line of the first paragraph: it wraps onto a later line
        # once the page narrows.
        lines = [line for line in live.text_lines(image, (x, y + 10, w, h - 20))
                 if 10 <= line[1] - line[0] <= 30 and line[3] - line[2] > w * 0.6 and y + 150 < line[0] < y + h - 200]
        self.assertTrue(lines, "a full line of text on the page")
        top, bottom, left, right = lines[0]
        middle = (top + bottom) // 2
        column = right - 12
        app.assert_idle(seconds=2.5)
        self.note_from_word(column, middle, "the first note")
        wait_until(lambda: app.wait(role="panel", name="Margin notes Panel").extents()[2] > 300, "the margin expanded",
                   app=app)
        save = app.wait(role="push button", name="Save")
        seen = [None, None]

        def beside():
            # The page shows its old picture squeezed while the margin opens, then lays
            # its lines out at the new width: the card follows once it has.
            bands, extents = self.bands(), save.extents()
            seen[:] = [bands, extents[1]]
            return len(bands) == 1 and abs(bands[0] - top) > 20 and abs(extents[1] - 4 - bands[0]) <= LEVEL + 4

        try:
            wait_until(beside, "the note being written beside its passage in the reflowed page", app=app)
        except live.LiveFailure as failure:
            raise live.LiveFailure("%s (passage at %s, first at %d, Save at %s)" % (failure, seen[0], top, seen[1])) from None
        image = self.settled().convert("RGB")
        self.picture("first-note-written")
        self.assert_symbol_button(image, save)
        self.assert_symbol_button(image, app.wait(role="push button", name="Cancel"))
        app.assert_idle(seconds=1.0)
        self.desktop.type("First of all")
        app.click(save)
        saved = app.wait(role="push button", name="First of all")
        app.wait_gone(role="push button", name="Save")
        self.settled()
        bx, by, bw, bh = app.settled_extents(saved)
        mx, my, mw, mh = margin.extents()
        card = self.help_card()
        if card is not None:
            cx, cy, cw, ch = card.extents()
            self.assertFalse(cy < by + 60 and by < cy + ch, "the help card clear of the note just saved")
        # The help card, under the disclosure button's band, is taller than this.
        self.assertFalse(by < my + 56 + 200 and card is not None, "the help card waits: the note stands where it floats")
        self.picture("first-note-saved")

        # The page scrolled until the note has gone up past the help card's place: the
        # help card is back at the column's top, under the disclosure button.
        scrolled = False
        for _ in range(12):
            if self.help_card() is not None:
                break
            self.desktop.wheel(x + w // 2, y + h // 2, 2)
            scrolled = True
            self.settled()
        card = self.help_card()
        self.assertIsNotNone(card, "the help card back once the note is clear of it")
        cx, cy, cw, ch = app.settled_extents(card)
        self.assertLessEqual(abs(cy - (my + 56)), 8, "the help card at the column's top")
        note = app.find(role="push button", name="First of all")
        if note is not None:
            nx, ny, nw, nh = note.extents()
            self.assertFalse(cy < ny + 60 and ny < cy + ch, "the help card clear of the note")
        self.picture("help-card-back")
        # Closed, as a reader does once it is read.
        app.click_named("Close Libravo Askwyn Help", role="push button")
        app.wait_gone(role="panel", name="Libravo Askwyn Help")
        # Back to the part's start for the notes that follow (where the page stayed when
        # the help card came back without a scroll).
        if scrolled:
            self.turn("Part Three: Leaving It as You Found It")
        else:
            app.click_named("Part Three: Leaving It as You Found It", role="push button")
            self.settled()

    def test_note_cards_stay_level_with_their_passages(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        self.close_feature_tips()
        self.turn("Part Three: Leaving It as You Found It")
        self.first_note_opens_the_margin()
        # A few pages on first: a note added after the page has moved on (the margin's
        # own scroll then brings a report of other content while it lays out).
        for _ in range(2):
            self.turn("Next Page")
        # A page with room for the passages, clear of the book's own note and questions.
        for _ in range(6):
            chosen = self.passages()
            if chosen:
                break
            self.turn("Next Page")
        self.assertTrue(chosen, "a page with room for the notes")
        for (top, column, middle), text in zip(chosen, NOTES):
            self.add_note(column, middle, text)
        self.settled()
        self.assert_level("once written")
        self.picture("margin-notes")

        # The page scrolled by the wheel: buttons and cards move with their passages.
        x, y, w, h = self.page_box()
        before = self.bands()
        self.desktop.wheel(x + w // 2, y + h // 3, 2)
        wait_until(lambda: self.bands() != before, "the page scrolled", app=app)
        self.settled()
        self.assert_level("after the page scrolled")
        self.picture("margin-scrolled")

        # A page back and on again (the notes may stand on the book's last screen, past
        # which no page turns).
        self.turn("Previous Page")
        self.turn("Next Page")
        self.assert_level("after the pages turned")
        self.picture("margin-pages-turned")

        # A larger text: the passages move down the page, the cards with them.
        before = self.bands()
        app.click_named("Reader Preferences", role="push button")
        window = app.wait(role="frame", name="Reader Preferences").parent()
        size = app.wait(role="slider", name="Text Size", within=window)
        start = size.value()
        app.click_named("Increase text size", role="push button", within=window)
        wait_until(lambda: size.value() > start, "a larger text size", app=app)
        app.click_named("Close", role="push button", within=window)
        app.wait_gone(role="frame", name="Reader Preferences")
        wait_until(lambda: self.bands() != before, "the page laid out in the larger text", app=app)
        self.settled()
        self.assert_level("after the text grew", at_least=1)  # the lower passage may now be below the page
        self.picture("margin-larger-text")
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
