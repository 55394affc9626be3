"""A flashcard made from a selection as a person makes one: the selection's menu, its
Create Flashcard row, the deck chosen in the submenu reached diagonally, the card saved
in the deck; a deck with a long name offered in the submenu inside its edge, reached by
a flick of the pointer, its whole name in its tool tip."""

import contextlib
import time

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
DECK = "Tidepool terms"
# Longer than a row of the deck submenu.
LONG_DECK = "Intertidal zonation and the creatures of the splash zone"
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

    def passage_line(self, above=False):
        """A line of plain text on the page: the one below the highlighted passage (or the
        heading above it), found by the highlight's pixels once the page has drawn them
        and two looks agree on where they stand."""
        app = self.app
        x, y, w, h = app.settled_extents(app.wait(role="panel", name="Book"))
        toc = app.wait(role="panel", name="Table of Contents Panel")
        left = toc.extents()[0] + toc.extents()[2] + 20
        looks = []

        def drawn():
            image = self.desktop.screenshot().convert("RGB")
            rows = [row for row in range(y, y + h)
                    if sum(1 for column in range(left, left + 400, 4)
                           if all(abs(a - b) <= 6 for a, b in zip(image.getpixel((column, row)), HIGHLIGHT))) >= 15]
            looks.append(rows)
            return rows if rows and len(looks) > 1 and looks[-2] == rows else None
        rows = wait_until(drawn, "the highlighted passage drawn on the page", app=app)
        # The highlight's last row, then the middle of the next line of text; or the
        # middle of the heading's line above its first row.
        return left, (rows[0] - 24 if above else rows[-1] + 14)

    def test_a_deck_reached_diagonally_takes_the_selected_text(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        self.close_feature_tips()
        app.click_named("Part One: Reading the Shore", role="push button")
        before = self.cards()

        left, line = self.passage_line()
        row, start, submenu = self.deck_submenu(left, line, 260)
        x, y, w, h = app.settled_extents(row)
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

        self.add_deck(LONG_DECK)
        self.long_deck_in_the_submenu()
        self.quit()

    def add_deck(self, name):
        """A new deck from the flashcards tab's add button, its name typed once the name
        field holds the keyboard; the deck opens empty, and its back button goes back to
        the decks."""
        app = self.app
        app.click_named("Back to decks", role="push button")
        add = app.wait(role="push button", name="Add New Deck")
        ax, ay, aw, ah = add.extents()
        app.click(add)

        def name_field():
            # Below the add button, in the tab's column: the new deck's row.
            return any(node.has_state("focused") and node.extents()[1] > ay + ah and
                       ax - 400 < node.extents()[0] < ax for node in app.find_all(role="text"))
        wait_until(name_field, "the deck's name field to take the keyboard", app=app)
        self.desktop.type(name)
        self.desktop.key("Return")
        app.wait(role="heading", name=name)
        self.picture("long-deck-open")
        app.click_named("Back to decks", role="push button")
        # Back on the decks, the add button adds a deck again.
        app.wait(role="push button", name="Add New Deck")

    def deck_submenu(self, left, line, length):
        """Selects a stretch of the line and rests the pointer on the selection menu's
        Create Flashcard row: the row, where the pointer rests, and the deck submenu."""
        app = self.app
        self.desktop.drag((left + 5, line), (left + length, line))
        row = app.wait(role="push button", name="Create Flashcard")
        x, y, w, h = app.settled_extents(row)
        start = (x + w // 3, y + h // 2)
        self.desktop.move(*start)
        heading = app.wait(role="heading", name="Choose a Deck")
        return row, start, heading.parent()

    def long_deck_in_the_submenu(self):
        app = self.app
        # The line below the passage begins inside its highlight now that the panel
        # narrows the page.
        left, line = self.passage_line(above=True)
        _, start, submenu = self.deck_submenu(left, line, 200)
        deck = app.wait(role="push button", name=LONG_DECK, within=submenu)
        sx, sy, sw, sh = app.settled_extents(submenu)
        dx, dy, dw, dh = deck.extents()
        self.assertLessEqual(dx + dw, sx + sw - 8, "the long deck's row ends inside the submenu: %r in %r"
                             % ((dx, dy, dw, dh), (sx, sy, sw, sh)))
        # A quick hand: the pointer flicks from the Create Flashcard row onto the deck's
        # row in one move, the last place the menu saw it inside the row; the submenu
        # stays, and the pointer rests on the row, whose tool tip holds the whole name.
        self.desktop.move(dx + 30, dy + dh // 2)
        tip = app.wait(role="tool tip", name=LONG_DECK)
        self.assertIsNotNone(tip)
        self.picture("long-deck-name")
        self.desktop.key("Escape")
        app.wait_gone(role="heading", name="Choose a Deck")
        app.assert_idle()


if __name__ == "__main__":
    live.main()
