"""A flashcard made from a selection as a person makes one: the selection's menu, its
Create Flashcard row, the deck chosen in the submenu reached diagonally, the card saved
in the deck."""

import contextlib
import time

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
DECK = "Tidepool terms"
HIGHLIGHT = (128, 225, 253)
# The paragraph of the highlighted passage, which the selection is taken from.
PASSAGE = ("The pull of the moon draws the oceans into a gentle bulge, and the earth turns beneath it. "
           "The sun adds its own smaller pull. When sun and moon line up, at new and full moon, the bulge "
           "is largest and we get spring tides, with the highest highs and the lowest lows.")


class FlashcardFromSelection(LiveTestCase):
    def store(self, query, *arguments):
        with contextlib.closing(self.app.data_store()) as store:
            return store.execute(query, arguments).fetchall()

    def cards(self):
        return [row[0] for row in self.store(
            "SELECT c.front_value FROM flashcard_card c JOIN flashcard_deck d ON d.uuid = c.deck_uuid "
            "WHERE d.title = ?", DECK)]

    def glide(self, start, end, steps=12):
        """The pointer moved as a hand moves it, in even steps a few milliseconds apart."""
        for index in range(1, steps + 1):
            self.desktop.move(round(start[0] + (end[0] - start[0]) * index / steps),
                              round(start[1] + (end[1] - start[1]) * index / steps))
            time.sleep(0.015)

    def passage_line(self):
        """A line of plain text on the page: the one below the highlighted passage, found
        by the highlight's pixels."""
        app = self.app
        x, y, w, h = app.settled_extents(app.wait(role="panel", name="Book"))
        toc = app.wait(role="panel", name="Table of Contents Panel")
        left = toc.extents()[0] + toc.extents()[2] + 20
        image = self.desktop.screenshot().convert("RGB")
        rows = [row for row in range(y, y + h)
                if sum(1 for column in range(left, left + 400, 4)
                       if all(abs(a - b) <= 6 for a, b in zip(image.getpixel((column, row)), HIGHLIGHT))) >= 15]
        self.assertTrue(rows, "the highlighted passage on the page")
        # The highlight's last row, then the middle of the next line of text.
        return left, rows[-1] + 14

    def test_a_deck_reached_diagonally_takes_the_selected_text(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        self.close_feature_tips()
        app.click_named("Part One: Reading the Shore", role="push button")
        before = self.cards()

        left, line = self.passage_line()
        self.desktop.drag((left + 5, line), (left + 260, line))
        row = app.wait(role="push button", name="Create Flashcard")
        x, y, w, h = app.settled_extents(row)
        start = (x + w // 3, y + h // 2)
        self.desktop.move(*start)
        heading = app.wait(role="heading", name="Choose a Deck")
        submenu = heading.parent()
        self.picture("deck-submenu")
        deck = app.wait(role="push button", name=DECK, within=submenu)
        sx, sy, sw, sh = submenu.extents()
        self.assertLessEqual(sh, 25 + 30 + 6 + 2, "the submenu as tall as its one deck")
        dx, dy, dw, dh = deck.extents()
        target = (dx + dw // 2, dy + dh - 4)
        # The straight way there leaves the row through its top or bottom edge, short of
        # the trailing 15 points, and crosses the row above or below.
        edge = y if target[1] < start[1] else y + h
        crossing = start[0] + (target[0] - start[0]) * (edge - start[1]) / (target[1] - start[1])
        self.assertLess(crossing, x + w - 15, "a diagonal crossing")
        self.glide(start, target)
        time.sleep(0.1)  # the hand rests before it clicks
        self.assertIsNotNone(app.find(role="heading", name="Choose a Deck"), "the submenu waited for the pointer")
        self.desktop.click(*target)

        app.wait_quiet(role="push button", name="Save")
        app.wait_gone(role="heading", name="Choose a Deck")
        self.picture("new-card")
        # The selection stands on the front; the back is written, then the card saved.
        back = app.wait(role="label", name="Back")
        bx, by, bw, bh = app.settled_extents(back)
        self.desktop.click(bx + 150, by + 34)
        self.desktop.type("The moon pulls the sea")
        app.click_named("Save", role="push button")
        wait_until(lambda: len(self.cards()) == len(before) + 1, "the card saved in the deck", app=app)
        added = [text for text in self.cards() if text not in before]
        self.assertTrue(added and added[0].strip() and " ".join(added[0].split()) in PASSAGE, added)
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
