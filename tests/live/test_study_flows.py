"""Study as a person does it: a deck's cards reviewed in the review window, the deck as
it shows in the workbook afterwards, new decks named by typing at once after the add
button, with the mouse and with the keyboard alone, and a deck deleted once its question
is answered."""

import contextlib
import time

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
DECK = "Tidepool terms"
REVIEW = "Flashcards - " + GUIDE_TITLE
CARDS = 4
# Typed at once after the add button, with the mouse and then with the keyboard.
CLICKED_DECK = "Rock pool words"
KEYED_DECK = "Barnacles and limpets"
# The first card of a new deck, typed as soon as its editor shows.
FRONT = "Anemone"
BACK = "A flower-like animal"


class StudyFlows(LiveTestCase):
    def latest_marks(self):
        """Each card's latest mark in the store, by the card's front text."""
        with contextlib.closing(self.app.data_store()) as store:
            rows = store.execute(
                "SELECT c.front_value, m.level FROM flashcard_mark m JOIN flashcard_card c ON c.uuid = m.card_uuid "
                "JOIN flashcard_deck d ON d.uuid = m.deck_uuid WHERE d.title = ? ORDER BY m.marked_at, m.rowid",
                (DECK,)).fetchall()
        return dict(rows)

    def marks_stored(self, levels):
        """Waits until the store holds each card's latest mark at these levels (in any
        order): the review writes them behind the screen."""
        try:
            wait_until(lambda: sorted(self.latest_marks().values()) == levels, "the marks %r stored" % (levels,),
                       app=self.app)
        except live.LiveFailure:
            self.fail("the store's latest marks are %r, not at %r" % (self.latest_marks(), levels))

    def listed_cards(self):
        """The deck's card rows in the workbook, scrolled into sight or not."""
        return self.app.find_all(role="push button", name="Delete card", showing=False)

    def review(self, marks):
        """Studies the deck in the review window, marking each card in turn, and closes
        the window from its summary."""
        app = self.app
        window = app.wait(role="frame", name=REVIEW)
        for index, mark in enumerate(marks):
            app.wait(role="label", name="%d/%d" % (index + 1, len(marks)), within=window)
            # The marks show the card's own once the next card has come in (its count
            # shows first); a card keeps its last mark: the same mark again is already
            # chosen.
            app.wait_quiet(quiet=0.5, role="push button", pattern=r"^I (Don't )?Know it, ", within=window)
            if not app.find(role="push button", name=mark + ", selected", within=window):
                app.click_named(mark + ", not selected", role="push button", within=window)
                app.wait(role="push button", name=mark + ", selected", within=window)
            if index + 1 < len(marks):
                app.click_named("Show next card", role="push button", within=window)
        app.click_named("Show summary menu", role="push button", within=window)
        app.click_named("Done", role="push button", within=window)
        app.wait(role="label", name="Review Complete!", within=window)
        self.picture("review-summary-%d" % len(marks))
        app.click_named("Close", role="push button", within=window)
        app.wait_gone(role="frame", name=REVIEW)

    def deck_titles(self):
        with contextlib.closing(self.app.data_store()) as store:
            return [row[0] for row in store.execute("SELECT title FROM flashcard_deck")]

    def page_label(self):
        return self.app.wait(role="text", pattern=r"^Page ").name[len("Page "):]

    def open_flashcards(self, pages_turned=0):
        """The Field Guide's flashcards in the workbook, after turning as many pages with
        the bar's Next Page button."""
        app = self.app
        app.launch()
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        # The tips come with the book's study questions, whose toolbar button moves the
        # workbook's along: the toolbar is whole once they show.
        self.close_feature_tips()
        for _ in range(pages_turned):
            label = self.page_label()
            app.click_named("Next Page", role="push button")
            wait_until(lambda: self.page_label() != label, "the page turned from %s" % label, app=app)
        if pages_turned:
            # A moment's reading, past the second after a turn in which the bar keeps
            # Back to Page hidden whatever happens.
            time.sleep(1.5)
        app.click_named("Open Workbook Panel", role="push button")
        close = app.wait(role="push button", name="Close Workbook Panel")
        if pages_turned:
            # The page is laid out again for the width the workbook leaves it once the
            # panel has slid in; turns are no jump, so that offers no way back.
            app.settled_extents(close)
            ends = time.monotonic() + 2.0
            while time.monotonic() < ends:
                self.assertIsNone(app.find(role="push button", name="Back to Page"),
                                  "Back to Page after turning pages and opening the workbook")
                time.sleep(0.1)
        app.click_named("Flashcards", role="page tab")
        app.wait(role="push button", name="Deck title " + DECK)

    def cards_of(self, deck):
        with contextlib.closing(self.app.data_store()) as store:
            return store.execute(
                "SELECT c.front_value, c.back_value FROM flashcard_card c JOIN flashcard_deck d "
                "ON d.uuid = c.deck_uuid WHERE d.title = ?", (deck,)).fetchall()

    def first_card_at_once(self, deck):
        """The new deck's card editor takes both sides typed as soon as it shows (Return
        goes on to the back, then saves); the card is in the store and listed, and its
        delete icon takes it out of the list and the store again."""
        app = self.app
        app.wait(role="push button", name="Save")
        self.desktop.type(FRONT)
        self.desktop.key("Return")
        self.desktop.type(BACK)
        self.desktop.key("Return")
        try:
            wait_until(lambda: self.cards_of(deck) == [(FRONT, BACK)], "the card in the store", app=app)
        except live.LiveFailure:
            self.fail("the deck's cards in the store are %r" % (self.cards_of(deck),))
        self.assertIsNone(app.find(role="push button", name="Back to Page"), "no letter reached the page")
        delete = app.wait(role="push button", name="Delete card")
        app.wait(role="push button", name="Study")
        self.picture("first-card-saved")
        # The pointer rests on the card, whose icons light under it, then presses delete.
        x, y, w, h = app.settled_extents(delete)
        self.desktop.move(x + w // 2, y + h // 2)
        time.sleep(0.3)
        self.desktop.click(x + w // 2, y + h // 2)
        app.wait_gone(role="push button", name="Delete card")
        # An empty deck offers a new card again, with the tip.
        app.wait(role="label", name="Study Tip")
        self.assertIsNone(app.find(role="push button", name="Study"))
        wait_until(lambda: self.cards_of(deck) == [], "the card gone from the store", app=app)
        self.picture("first-card-deleted")
        app.assert_idle()

    def named_at_once(self, name, press, card=False):
        """Asks for a new deck by `press` and types its name straight away, with no wait
        for the name field: the deck opens under its whole name and the store holds it;
        no letter reached the page, which would have moved it (and offered Back to Page)."""
        app = self.app
        press()
        self.desktop.type(name)
        self.desktop.key("Return")
        app.wait(role="heading", name=name)
        self.assertIsNone(app.find(role="push button", name="Back to Page"), "no letter reached the page")
        wait_until(lambda: name in self.deck_titles(), "the deck %r in the store" % name, app=app)
        self.picture("deck-named-at-once")
        if card:
            self.first_card_at_once(name)
        app.click_named("Back to decks", role="push button")
        app.wait(role="push button", name="Deck title " + name)
        app.assert_idle()

    def test_a_new_decks_name_typed_at_once_keeps_every_letter(self):
        app = self.app
        self.open_flashcards(pages_turned=2)
        self.named_at_once(CLICKED_DECK, lambda: app.click_named("Add New Deck", role="push button"), card=True)

        def by_keyboard():
            # Tab walks the window's controls to the add button; Space presses it.
            add = app.wait(role="push button", name="Add New Deck")
            for _ in range(40):
                if add.has_state("focused"):
                    break
                self.desktop.key("Tab")
                with contextlib.suppress(live.LiveFailure):
                    wait_until(lambda: add.has_state("focused"), "the add button to take the keyboard", seconds=0.3)
            self.assertTrue(add.has_state("focused"), "Tab reaches the add button")
            self.desktop.key("space")
        self.named_at_once(KEYED_DECK, by_keyboard)
        self.deck_deleted(KEYED_DECK)
        self.quit()

    def deck_deleted(self, name):
        """The delete icon the deck's row shows under the pointer asks first: Cancel keeps
        the deck, listed and stored; Delete takes it out of both."""
        app = self.app
        for answer in ("Cancel", "Delete"):
            title = app.wait(role="push button", name="Deck title " + name)
            tx, ty, tw, th = app.settled_extents(title)
            self.desktop.move(tx + tw // 2, ty + th // 2)

            def own_icon():
                # The row's own icon, level with its title: every row has one.
                icons = [node for node in app.find_all(role="push button", name="Delete deck")
                         if abs(node.extents()[1] + node.extents()[3] // 2 - (ty + th // 2)) < 40]
                return icons[0] if icons else None
            icon = wait_until(own_icon, "the deck's delete icon", app=app)
            x, y, w, h = app.settled_extents(icon)
            self.desktop.move(x + w // 2, y + h // 2)
            self.desktop.click(x + w // 2, y + h // 2)
            dialog = app.wait(role="dialog", name="Are you sure you want to delete this deck?")
            app.wait(role="label", contains="will be permanently deleted", within=dialog)
            if answer == "Delete":
                self.picture("delete-deck-question")
            app.click_named(answer, role="push button", within=dialog)
            app.wait_gone(role="dialog", name="Are you sure you want to delete this deck?")
            if answer == "Cancel":
                app.wait(role="push button", name="Deck title " + name)
                self.assertIn(name, self.deck_titles(), "the deck kept in the store")
        app.wait_gone(role="push button", name="Deck title " + name)
        wait_until(lambda: name not in self.deck_titles(), "the deck gone from the store", app=app)
        self.assertIn(CLICKED_DECK, self.deck_titles(), "the other deck kept")
        app.assert_idle()

    def test_a_deck_lists_its_cards_with_study_after_each_review(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        # The tips come with the book's study questions, whose toolbar button moves the
        # workbook's along: the toolbar is whole once they show.
        self.close_feature_tips()
        app.click_named("Open Workbook Panel", role="push button")
        app.wait(role="push button", name="Close Workbook Panel")
        app.click_named("Flashcards", role="page tab")
        app.click_named("Deck title " + DECK, role="push button")
        app.wait(role="push button", name="Study")
        wait_until(lambda: len(self.listed_cards()) == CARDS, "the deck's %d cards" % CARDS, app=app)

        # A first review of every card: two not known.
        app.click_named("Study", role="push button")
        self.review(["I Don't Know it"] * 2 + ["I Know it"] * (CARDS - 2))
        app.wait(role="push button", name="Study")
        wait_until(lambda: len(self.listed_cards()) == CARDS, "every card listed after the review", app=app)
        self.assertIsNone(app.find(role="label", name="Study Tip"), "no tip for an empty deck")
        self.picture("deck-after-review")
        # Every card marked in the store.
        self.marks_stored([0, 0, 100, 100])
        app.assert_idle()

        # Then the weak cards only: one learnt, one still not known.
        app.click_named("Study", role="push button")
        app.click_named("Study weak cards (2)", role="push button")
        self.review(["I Know it", "I Don't Know it"])
        app.wait(role="push button", name="Study")
        wait_until(lambda: len(self.listed_cards()) == 1, "the deck's weak card listed", app=app)
        self.picture("deck-after-weak-review")
        self.marks_stored([0, 100, 100, 100])
        # The open deck lists what its filter keeps, with Study: the weak card.
        self.assertIsNotNone(app.find(role="push button", name="Study"))
        app.assert_idle()

        # The guide's tab closes by the keyboard; the library behind it takes keys and
        # clicks (a key reached a widget of the closed tab's, gone).
        self.desktop.key("ctrl+w")
        app.wait_gone(role="page tab", name=GUIDE_TITLE)
        self.desktop.key("Tab")
        app.assert_running()
        self.library_takes_input()
        self.quit()


if __name__ == "__main__":
    live.main()
