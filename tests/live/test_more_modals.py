"""The reader's help, What's New and the flashcard editor's figure picker: each opens
in front and whole, answers the mouse and the keyboard alone, and leaves the reader
taking input again once it has gone."""

import contextlib

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
DECK = "Tidepool terms"
HELP_TILES = ("What's New", "Reader Overview", "Contact Support")
WHATS_NEW = "Read Aloud just got better!"


class MoreModals(LiveTestCase):
    # -- what the screen shows

    def store(self, query, *arguments):
        with contextlib.closing(self.app.data_store()) as store:
            return store.execute(query, arguments).fetchall()

    def popup(self, title):
        """The window of a popup, found by the title it shows."""
        return self.app.wait(role="frame", name=title).parent()

    def assert_in_front(self, node, what):
        """The popup's window is the application's topmost on the screen, wholly on it,
        and the screen shows the application where its middle is."""
        app = self.app
        x, y, w, h = app.settled_extents(node)
        screen = self.desktop.size
        self.assertTrue(0 <= x and 0 <= y and x + w <= screen[0] and y + h <= screen[1],
                        "%s lies whole on the screen: %r" % (what, (x, y, w, h)))
        window = app.window_of(node)
        self.assertIsNotNone(window, what + " shows in a window of its own")
        self.assertEqual(app.windows()[-1][0].id, window[0].id, what + " is the topmost window")
        self.assertEqual(self.desktop.pid_at(x + w // 2, y + h // 2), app.pid(), what + " shows in front")
        picture = self.desktop.screenshot()
        self.assertLess(live.black_share(picture, window[3]), 0.05, what + " is drawn")
        return window

    def page_area(self):
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        return (x + int(w * 0.3), y + 20, int(w * 0.4), h - 40)

    def reader_answers(self):
        """The reader takes input again: a page turn there and back with the mouse moves
        the page each time, and nothing keeps a core busy afterwards."""
        app = self.app
        page = self.page_area()
        start = self.desktop.screenshot()
        for button in ("Next Page", "Previous Page"):
            app.click_named(button, role="push button")

            def turned():
                after = self.desktop.screenshot()
                return after if live.changed(start, after, page) else None
            start = wait_until(turned, button + " turned the page", app=app)
        app.assert_idle()

    def focus_by_tab(self, node, what):
        """Presses Tab until the object holds the keyboard."""
        def reached():
            with contextlib.suppress(live.LiveFailure):
                wait_until(lambda: node.has_state("focused"), what, seconds=0.3)
                return node
            return None
        return self.tab_until(reached, what)

    # -- Help and What's New

    def open_help(self, how):
        app = self.app
        if how == "menu":
            app.click_named("Help", role="menu item")
            app.click_named(role="menu item", pattern=r"^Reader Help")
        else:
            app.click_named("More Options", role="push button")
            # The menu's own row: the library's sidebar, in the tab behind, has a Help too.
            menu = app.window_of(app.wait(role="push button", name="Read Aloud"))
            row = wait_until(lambda: next((node for node in app.find_all(role="push button", name="Help")
                                           if app.window_of(node) == menu), None), "the menu's Help row", app=app)
            app.click(row)
        window = self.popup("Help")
        tiles = [app.wait(role="push button", name=name, within=window) for name in HELP_TILES]
        self.assert_in_front(window, "the help")
        # The three tiles side by side, left to right, inside the popup.
        wx, wy, ww, wh = app.settled_extents(window)
        places = [app.settled_extents(tile) for tile in tiles]
        self.assertEqual(sorted(places), places, "the tiles left to right")
        for (x, y, w, h), name in zip(places, HELP_TILES):
            self.assertTrue(wx <= x and x + w <= wx + ww and wy <= y and y + h <= wy + wh,
                            "the %s tile inside the help" % name)
        return window, tiles

    def help_and_whats_new(self):
        app = self.app
        # From the Help menu, closed by its window's close button.
        window, _ = self.open_help("menu")
        self.picture("help")
        app.click_named("Close", role="push button", within=window)
        app.wait_gone(role="frame", name="Help")
        self.reader_answers()

        # From the toolbar's menu, closed by Escape.
        self.open_help("toolbar")
        self.desktop.key("Escape")
        app.wait_gone(role="frame", name="Help")
        self.reader_answers()

        # Its What's New tile clicked: help gives way to What's New, closed by Got It.
        window, tiles = self.open_help("menu")
        app.click(tiles[0])
        app.wait_gone(role="frame", name="Help")
        got_it = self.whats_new()
        self.picture("whats-new")
        app.click(got_it)
        app.wait_gone(role="heading", name=WHATS_NEW)
        self.reader_answers()

        # With the keys alone: Tab to the tile, Space; then Tab to Got It, Space.
        window, tiles = self.open_help("toolbar")
        self.focus_by_tab(tiles[0], "the What's New tile")
        self.picture("help-tile-focused")
        self.desktop.key("space")
        app.wait_gone(role="frame", name="Help")
        got_it = self.whats_new()
        self.focus_by_tab(got_it, "Got It")
        self.picture("whats-new-got-it-focused")
        self.desktop.key("space")
        app.wait_gone(role="heading", name=WHATS_NEW)
        self.reader_answers()

        # And Escape closes What's New too.
        window, tiles = self.open_help("menu")
        app.click(tiles[0])
        self.whats_new()
        self.desktop.key("Escape")
        app.wait_gone(role="heading", name=WHATS_NEW)
        self.reader_answers()

    def whats_new(self):
        app = self.app
        heading = app.wait(role="heading", name=WHATS_NEW)
        got_it = app.wait(role="push button", name="Got It")
        self.assert_in_front(got_it, "What's New")
        wait_until(lambda: app.window_of(got_it) == app.window_of(heading), "Got It in What's New's window", app=app)
        return got_it

    # -- the figure picker

    def new_card(self):
        app = self.app
        app.click_named("Open Workbook Panel", role="push button")
        app.wait(role="push button", name="Close Workbook Panel")
        app.click_named("Flashcards", role="page tab")
        app.click_named("Deck title " + DECK, role="push button")
        # Asked for at once, before the deck's cards have come: the card being written
        # stays open once they show.
        app.click_named("Add New Card", role="push button")
        app.wait(role="push button", name="Save")
        app.wait(role="push button", name="Study")
        app.wait_quiet(quiet=0.5, role="push button", name="Delete card")
        self.assertIsNotNone(app.find(role="push button", name="Save"), "the new card still open above the cards")

    def picker(self, side="front", opening=None):
        app = self.app
        app.click_named("Select a Figure for card " + side, role="push button")
        window = self.popup("Select a Figure")
        if opening:
            # As it opens: the keyboard is not in the tip, which reads as drawn.
            tip = app.wait(role="label", pattern=r"^Tip: ", within=window)
            self.picture(opening)
            self.assertFalse(tip.has_state("focused"), "the tip takes no keys as the picker opens")
        figure = app.wait(role="push button", pattern=r"^Figure: .*, not selected$", within=window)
        app.wait(role="push button", name="Add to Card", within=window)
        self.assert_in_front(window, "the figure picker")
        return window, figure

    def picker_inside_the_reader(self, window):
        """The picker opens wholly inside the reader's window, over its workbook panel,
        and each figure is named by its caption: no empty name."""
        app = self.app
        add = app.wait(role="push button", name="Add to Card", within=window)
        picker = app.window_of(add)[3]
        reader = app.main_window()[3]
        self.assertNotEqual(picker, reader, "the picker in a window of its own")
        px, py, pw, ph = picker
        rx, ry, rw, rh = reader
        self.assertTrue(rx <= px and px + pw <= rx + rw and ry <= py and py + ph <= ry + rh,
                        "the picker %r inside the reader's window %r" % (picker, reader))
        tiles = app.find_all(role="push button", pattern=r"^Figure", within=window)
        self.assertTrue(tiles, "the figures")
        for tile in tiles:
            self.assertRegex(tile.name, r"^Figure(: \S.*| \d+), not selected$", "a figure's name says which it is")
        self.assertIn("Figure: Figure 1. Tide height over one day at a typical shore, with two highs and two lows.,"
                      " not selected", [tile.name for tile in tiles], "a figure named by its caption")

    def cards(self):
        return self.store("SELECT c.uuid, c.front_kind, c.back_kind FROM flashcard_card c JOIN flashcard_deck d "
                          "ON d.uuid = c.deck_uuid WHERE d.title = ?", DECK)

    def card_figure(self, side="front"):
        return self.app.find(role="image", name="%s card figure" % side.capitalize())

    def figure_picker(self):
        app = self.app
        self.new_card()
        # Cancel, clicked, adds nothing.
        window, _ = self.picker(opening="select-a-figure-opening")
        self.picture("select-a-figure")
        self.picker_inside_the_reader(window)
        app.click_named("Cancel", role="push button", within=window)
        app.wait_gone(role="frame", name="Select a Figure")
        self.assertIsNone(self.card_figure(), "Cancel leaves the card without a figure")
        app.assert_idle()
        # Escape neither.
        self.picker()
        self.desktop.key("Escape")
        app.wait_gone(role="frame", name="Select a Figure")
        self.assertIsNone(self.card_figure(), "Escape leaves the card without a figure")
        # A figure clicked, then Add to Card: it stands on the card's front.
        window, figure = self.picker()
        name = figure.name[len("Figure: "):-len(", not selected")]
        app.click(figure)
        app.wait(role="push button", name="Figure: %s, selected" % name, within=window)
        self.picture("figure-chosen")
        app.click_named("Add to Card", role="push button", within=window)
        app.wait_gone(role="frame", name="Select a Figure")
        wait_until(self.card_figure, "the figure on the card's front", app=app)
        self.picture("figure-on-card")
        # Chosen with the keys alone for the back: the figures take the keyboard a moment
        # after the picker opens; an arrow key moves to a figure there and Space chooses
        # it, then Tab goes on to Add to Card and Space adds it.
        window, figure = self.picker("back")

        def chosen():
            self.desktop.key("Right")
            self.desktop.key("space")
            with contextlib.suppress(live.LiveFailure):
                return app.wait(role="push button", pattern=r"^Figure: .*, selected$", within=window, seconds=0.5)
        wait_until(chosen, "a figure chosen with the keys", app=app)
        add = app.wait(role="push button", name="Add to Card", within=window)
        self.focus_by_tab(add, "Add to Card")
        self.desktop.key("space")
        app.wait_gone(role="frame", name="Select a Figure")
        wait_until(lambda: self.card_figure("back"), "the figure on the card's back", app=app)
        self.picture("figures-on-both-sides")
        # Saved, the card holds a figure on each side.
        before = set(self.cards())
        app.click_named("Save", role="push button")
        saved = wait_until(lambda: set(self.cards()) - before, "the card saved", app=app)
        self.assertEqual([kinds for _, *kinds in saved], [["image", "image"]], "a figure on each side")
        app.assert_idle()

    def test_help_whats_new_and_the_figure_picker(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        self.close_feature_tips()
        self.help_and_whats_new()
        self.figure_picker()
        self.quit()

if __name__ == "__main__":
    live.main()
