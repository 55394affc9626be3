"""The margin beside the page as a reader sees it: a note's button and card level with the
passage it belongs to, at first and as the page scrolls."""

import contextlib

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
NOTE = "Exam topic: why there are two tides a day."
# The shared highlighter's colour over the noted passage.
HIGHLIGHT = (128, 225, 253)
# How far a note's button may stand from the top of its passage's highlight.
LEVEL = 14


class MarginCards(LiveTestCase):
    def installed(self):
        with contextlib.closing(self.app.data_store()) as store:
            return store.execute("SELECT count(*) FROM asset WHERE book_id = ?", (GUIDE_ID,)).fetchone()[0] > 0

    def open_guide(self):
        app = self.app
        for _ in range(2):  # the first press downloads the book, the second opens it
            card = app.wait(role="panel", name="Book card for " + GUIDE_TITLE)
            app.scroll_into_view(card)
            x, y, w, h = app.settled_extents(card)
            app.click(card, offset=(w // 2, min(120, h // 3)))
            if not self.installed():
                wait_until(self.installed, "the book downloaded", app=app)
                app.wait_gone(role="push button", pattern=r"downloads? in progress")
        app.wait(role="page tab", name=GUIDE_TITLE)

    def page(self):
        return self.app.wait(role="panel", name="Book")

    def highlight_top(self):
        """The top of the highlighted passage on the screen, from its pixels: the first
        row of the page column with a run of the highlighter's colour."""
        x, y, w, h = self.app.settled_extents(self.page())
        margin = self.app.wait(role="panel", name="Margin notes Panel")
        right = margin.extents()[0]
        image = self.desktop.screenshot().convert("RGB")
        for row in range(y, y + h):
            hits = sum(1 for column in range(x, right, 3)
                       if all(abs(a - b) <= 6 for a, b in zip(image.getpixel((column, row)), HIGHLIGHT)))
            if hits >= 20:
                return row
        return None

    def note_button(self):
        return self.app.wait(role="push button", name=NOTE)

    def assert_level(self, what):
        """The note's button and its card stand level with the passage, and the card is
        not hidden under the bar below the page."""
        app = self.app

        def level():
            top = self.highlight_top()
            button = app.find(role="push button", name=NOTE)
            if top is None or button is None:
                return None
            return (top, app.settled_extents(button)) if abs(button.extents()[1] - top) <= LEVEL else None

        found = wait_until(level, "the note's button level with its passage " + what, app=app)
        top, (bx, by, bw, bh) = found
        card = app.wait(role="label", name="created date")
        cx, cy, cw, ch = app.settled_extents(card)
        self.assertLessEqual(abs(cy - by), LEVEL, "the card level with its button " + what)
        toast = app.find(role="panel", name="Practice Questions toast")
        if toast is not None:
            self.assertLessEqual(by + bh, toast.extents()[1], "the button above the bar " + what)
        return top, by

    def test_a_note_card_stays_level_with_its_passage(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_guide()
        app.click_named("Part One: Reading the Shore", role="push button")
        app.click_named("Margin notes toggle", role="push button")
        app.wait(role="label", name="created date")
        self.assert_level("at first")
        self.picture("margin-expanded")

        # The page scrolled by the wheel: button and card move with the passage.
        x, y, w, h = app.settled_extents(self.page())
        before = self.highlight_top()
        self.desktop.wheel(x + w // 3, y + h // 2, 2)
        wait_until(lambda: self.highlight_top() != before, "the page scrolled", app=app)
        self.assert_level("after the page scrolled")
        self.picture("margin-scrolled")
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
