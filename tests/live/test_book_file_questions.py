"""The questions a book's file brings from the library: a downloaded book whose file is
damaged asks whether to download it again, and Open Recent asks whether to download a
book no longer on the device. Each shows in front and whole, answers the mouse and the
keyboard alone, and what it answers is checked on the device; the library takes input
again once it has gone."""

import contextlib
import os

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
GUIDE_CARD = r"^Book card for (downloaded book: )?A Field Guide to Tidepools$"
GUIDE_OPTIONS = r"^Book options for( downloaded book)?: A Field Guide to Tidepools$"
OPEN_ERROR = "The book “%s” could not be opened." % GUIDE_TITLE
RECENT_QUESTION = "Book Title: " + GUIDE_TITLE


class BookFileQuestions(LiveTestCase):
    def store(self, query, *arguments):
        with contextlib.closing(self.app.data_store()) as store:
            return store.execute(query, arguments).fetchall()

    def assert_in_front(self, node, what):
        """The question's window is the application's topmost, wholly on the screen, and
        the screen shows the application where its middle is."""
        app = self.app
        x, y, w, h = app.settled_extents(node)
        screen = self.desktop.size
        self.assertTrue(0 <= x and 0 <= y and x + w <= screen[0] and y + h <= screen[1],
                        "%s lies whole on the screen: %r" % (what, (x, y, w, h)))
        window = app.window_of(node)
        self.assertIsNotNone(window, what + " shows in a window of its own")
        self.assertEqual(app.windows()[-1][0].id, window[0].id, what + " is the topmost window")
        self.assertEqual(self.desktop.pid_at(x + w // 2, y + h // 2), app.pid(), what + " shows in front")
        self.assertLess(live.black_share(self.desktop.screenshot(), window[3]), 0.05, what + " is drawn")
        return window

    def asset_path(self):
        """The book's file on the device (the store keeps it under the library folder)."""
        rows = self.store("SELECT path FROM asset WHERE book_id = ?", GUIDE_ID)
        if not rows:
            return None
        return os.path.join(self.app.home, ".local", "share", "Lexishelf", "lexivane", "Library", rows[0][0])

    def question(self, title):
        dialog = self.app.wait(role="dialog", name=title)
        self.app.wait(role="push button", within=dialog)
        self.assert_in_front(dialog, "the question %r" % title)
        return dialog

    def press_card(self):
        """Presses the book's card as a person opens a book on the device."""
        app = self.app
        card = app.wait(role="panel", pattern=GUIDE_CARD)
        app.scroll_into_view(card)
        x, y, w, h = app.settled_extents(card)
        app.click(card, offset=(w // 2, min(120, h // 3)))

    def close_book(self):
        app = self.app
        app.click_named("File", role="menu item")
        app.click_named(role="menu item", pattern=r"^Close(\s|$)")
        app.wait_gone(role="page tab", name=GUIDE_TITLE)
        app.wait(role="push button", name="My Library")

    def open_error(self):
        dialog = self.question(OPEN_ERROR)
        self.app.wait(role="label", contains="This content is corrupted.", within=dialog)
        return dialog

    def damaged_book(self):
        """The book's file damaged on the device: opening its card asks whether to
        download it again; Cancel and Escape leave the file as it is and the library
        taking input, Download again brings a sound copy that opens."""
        app = self.app
        path = self.asset_path()
        self.assertTrue(path and os.path.isfile(path), path)
        with open(path, "wb") as damaged:
            damaged.write(b"not a book " * 400)
        with open(path, "rb") as damaged:
            garbage = damaged.read()
        for answer in ("mouse", "keys"):
            self.press_card()
            dialog = self.open_error()
            if answer == "mouse":
                self.picture("open-error")
                app.click_named("Cancel", role="push button", within=dialog)
            else:
                self.desktop.key("Escape")
            app.wait_gone(role="dialog", name=OPEN_ERROR)
            self.library_takes_input()
            self.assertEqual(self.asset_path(), path, "the book stays on the device")
            with open(path, "rb") as kept:
                self.assertEqual(kept.read(), garbage, "its file untouched")
            self.assertIsNone(app.find(role="page tab", name=GUIDE_TITLE), "no tab for a book that did not open")

        self.press_card()
        dialog = self.open_error()
        app.click_named("Download again", role="push button", within=dialog)
        app.wait_gone(role="dialog", name=OPEN_ERROR)

        def sound():
            now = self.asset_path()
            if now and os.path.isfile(now):
                with open(now, "rb") as book:
                    return book.read(2) == b"PK"
            return False
        wait_until(sound, "a sound copy downloaded", seconds=live.STEP_SECONDS * 2, app=app)
        app.wait_gone(role="push button", pattern=r"downloads? in progress")
        self.press_card()
        app.wait(role="page tab", name=GUIDE_TITLE)
        app.wait(role="push button", name="More book options")
        self.close_book()

    def remove_from_device(self):
        app = self.app
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="push button", pattern=GUIDE_OPTIONS)
        app.click_named("Remove from Device", role="push button")
        label = app.wait(role="label", contains="from your device?")
        app.click_named("Remove", role="push button", within=label.parent())
        wait_until(lambda: not self.installed(GUIDE_ID), "the book off the device", app=app)

    def open_recent(self):
        """File › Open Recent for a book no longer on the device asks to download it: No
        (clicked, then Escape) downloads nothing, Yes (Return) downloads it."""
        app = self.app
        for answer in ("mouse", "keys", "yes"):
            app.click_named("File", role="menu item")
            app.click_named("Open Recent", role="menu item")
            app.click_named(GUIDE_TITLE, role="menu item")
            dialog = self.question(RECENT_QUESTION)
            app.wait(role="label", name="You've linked to a book that hasn't been saved to the device, download now?",
                     within=dialog)
            if answer == "mouse":
                self.picture("open-recent-question")
                app.click_named("No", role="push button", within=dialog)
            elif answer == "keys":
                self.desktop.key("Escape")
            else:
                self.desktop.key("Return")
            app.wait_gone(role="dialog", name=RECENT_QUESTION)
            if answer != "yes":
                self.library_takes_input()
                self.assertFalse(self.installed(GUIDE_ID), "No downloads nothing")
        wait_until(lambda: self.installed(GUIDE_ID), "the book downloaded", seconds=live.STEP_SECONDS * 2, app=app)
        app.wait_gone(role="push button", pattern=r"downloads? in progress")
        self.library_takes_input()

    def test_a_damaged_book_and_open_recent_ask_first(self):
        app = self.app
        app.launch()
        self.sign_in()
        # Downloaded, never opened: nothing of it is read until it opens.
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        self.press_card()
        wait_until(lambda: self.installed(GUIDE_ID), "the book downloaded", seconds=live.STEP_SECONDS * 2, app=app)
        app.wait_gone(role="push button", pattern=r"downloads? in progress")
        app.wait(role="panel", pattern=r"^Book card for downloaded book: ")
        self.damaged_book()
        self.remove_from_device()
        self.open_recent()
        self.quit()


if __name__ == "__main__":
    live.main()
