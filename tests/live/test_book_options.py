"""A book card's options menu and the Book Details panel it opens, answered with the
mouse: the panel's tabs, its Copy URL, and Remove from Device through its question."""

import re
import time

import live
from live import LiveTestCase, wait_until

BOOK = "A Field Guide to Tidepools"
REMOVE_QUESTION = "Are you sure you want to remove %s from your device?" % BOOK


class BookOptions(LiveTestCase):
    def downloaded(self):
        return bool(self.app.find(role="filler", name="Downloaded Book"))

    def options_menu(self, row):
        """The card's "..." menu, read a moment as a person does, then one of its rows."""
        app = self.app
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="push button", pattern=r"^Book options for( downloaded book)?: %s$" % re.escape(BOOK))
        app.wait(role="push button", name=row)
        # The menu stays while it is read: it does not close by itself.
        time.sleep(1.5)
        self.picture("options-" + row.lower().replace(" ", "-"))
        app.click_named(row, role="push button")
        app.wait_gone(role="push button", name="View Accessibility Claims")

    def remove_question(self, answer):
        app = self.app
        label = app.wait(role="label", contains=REMOVE_QUESTION)
        frame = wait_until(lambda: label.parent(), "the question's window", app=app)
        self.picture("remove-from-device-" + answer.lower())
        app.click_named(role="push button", pattern=r"^%s" % answer, within=frame)
        app.wait_gone(role="label", contains=REMOVE_QUESTION)

    def test_book_details_tabs_and_remove_from_device(self):
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="panel", pattern=r"^Book card for (?:downloaded book: )?A Field Guide")
        wait_until(self.downloaded, "the download", seconds=live.STEP_SECONDS * 2, app=app)

        self.options_menu("Book Details")
        panel = app.wait(role="panel", name="Book Information")
        app.wait(role="heading", name=BOOK, within=panel)
        self.picture("book-details")
        # Each tab shows its own page and is marked chosen.
        for tab, shown in (("Accessibility", dict(role="heading", name="Accessibility of this Book")),
                           ("Details", dict(role="label", name="Author(s)"))):
            app.click_named(tab, role="page tab", within=panel)
            # The tab row is read again while its page loads: a look may find no tab.
            wait_until(lambda: (lambda found: found and found.has_state("selected"))(
                           app.find(role="page tab", name=tab, within=panel)),
                       "%s chosen" % tab, app=app)
            app.wait(within=panel, **shown)
            self.picture("book-details-" + tab.lower())
        app.wait(role="label", name="Marta Lindgren; Owen Achebe", within=panel)
        app.click_named("Copy URL", role="push button", within=panel)
        wait_until(lambda: self.desktop.clipboard_text() == "zpx://book/9780000000019", "the URL on the clipboard",
                   app=app)

        # Remove from Device: asked from the panel (which gives way to the question),
        # Cancel keeps the book; asked from the card's menu, Remove takes it off.
        app.click_named("Remove from Device", role="push button", within=panel)
        self.remove_question("Cancel")
        app.assert_idle()
        self.assertTrue(self.downloaded(), "Cancel leaves the book on the device")
        self.options_menu("Remove from Device")
        self.remove_question("Remove")
        wait_until(lambda: not self.downloaded(), "the book off the device", app=app)
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
