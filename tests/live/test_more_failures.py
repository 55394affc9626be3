"""Failures a person meets less often, brought about as they come: a download the service
closes early, a sign-in link the service does not accept, a book file that cannot be
read, a store and a settings file that cannot be written. Each alert comes once, in
front, whole and drawn, says what happened in the person's words (no path, no report of
the store's), goes with the mouse and with the keys, and leaves a window that takes
input."""

import os
import signal
import subprocess
import time
import unittest

import live
from live import LiveTestCase, wait_until

SURVEY_TITLE = "The Long Survey"
SURVEY_ID = "9780000000057"
GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
STRIP = r"^\d+ downloads? in progress"
NOT_ACCEPTED = "This sign-in link could not be accepted. Sign in again, or ask for a new link."
DISK_FAILED = "The disk could not be read or written."
LINKED_TITLE = "Tides Through a Link"


def immutable(path, on):
    """Marks a file or folder so that nothing, not even its owner, writes it (the tests
    run as root, whom permission bits do not stop); skips the test where the file system
    or the user cannot."""
    if not on and not os.path.exists(path):
        return  # gone since (a journal the store removed as it closed)
    done = subprocess.run(["chattr", "+i" if on else "-i", path], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        if on:
            raise unittest.SkipTest("files cannot be made unwritable here: " + done.stdout.strip())
        raise live.LiveFailure("%s could not be made writable again: %s" % (path, done.stdout.strip()))


class MoreFailures(LiveTestCase):
    def dialogs(self):
        return [node.name for node in self.app.find_all(role="dialog")]

    def assert_told_in_words(self, dialog):
        """No path, no store's or parser's report in the alert's texts."""
        texts = [dialog.name, dialog.description or ""] + [
            node.name for node in self.app.find_all(role="label", within=dialog)]
        for text in texts:
            self.assertNotIn(self.work, text, "no path shown")
            self.assertNotRegex(text.lower(), r"sqlite|errno|\.json|\.epub/|i/o error|std::", "no report shown")

    def answered_once(self, dialog, answer):
        """Answers the alert and waits until it has gone; no second one takes its place."""
        title = dialog.name
        self.closed_by(dialog, answer)
        self.app.assert_idle()
        self.assertNotIn(title, self.dialogs(), "the alert comes once")

    # -- a download the service closes early

    def test_a_download_the_service_closes_early(self):
        """The first two downloads end halfway without a word from the service: the
        alert names the book, goes with the mouse and with Return, the card is back in
        the cloud with nothing kept, and the third try downloads the book whole."""
        app = self.app
        app.launch(environment={"LEXIVANE_DEMO_DOWNLOAD_DROPS": "2"})
        self.sign_in()
        for attempt, answer in enumerate(("OK", "Return")):
            self.press_cover(SURVEY_TITLE)
            app.wait(role="push button", pattern=STRIP)
            dialog = self.alert("Download failed", "\u201c%s\u201d could not be downloaded. Please try again."
                                % SURVEY_TITLE, ["OK"])
            self.assert_told_in_words(dialog)
            app.wait_gone(role="push button", pattern=STRIP)
            self.picture("dropped-%d" % attempt)
            self.assertIsNone(app.find(role="label", name="Download failed. Please try again."),
                              "no notice of the card's beside the alert")
            self.answered_once(dialog, answer)
            self.assertFalse(self.installed(SURVEY_ID), "nothing installed")
            app.wait(role="panel", name="Book card for " + SURVEY_TITLE)
            self.library_takes_input()
        self.open_card(SURVEY_TITLE, SURVEY_ID)
        self.picture("third-try-opened")
        self.quit()

    # -- a sign-in link the service does not accept

    def hand_over(self, argument):
        """A second launch with a link or a file, which hands it to the running one."""
        handed = subprocess.run([self.app.binary, argument], env=self.app.environment(), timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(handed.returncode, 0, "the second process hands %s over and ends" % argument)

    def test_a_sign_in_link_the_service_does_not_accept(self):
        """A well-formed link whose token the service does not know is told before the
        sign-in and once signed in; the sign-in goes on, and the account stays signed
        in."""
        app = self.app
        # The token is well formed; the service has never given it out.
        link = "lexishelf://sso?account=%s&token=" + "0123456789abcdef" * 2
        app.launch()
        self._chooser_button()
        for answer in ("OK", "Return"):
            self.hand_over(link % "robin")
            dialog = self.alert("Unable to Open Link", NOT_ACCEPTED, ["OK"])
            self.assert_told_in_words(dialog)
            self.picture("not-accepted-signed-out-%s" % answer)
            self.answered_once(dialog, answer)
        # The screen behind asks whether to quit from its back button; No asks for the
        # sign-in page again.
        app.click_named("Previous Page", role="push button")
        dialog = self.alert("Quit Lexishelf", "Are you sure you want to quit?", ["Yes", "No"])
        self.closed_by(dialog, "No")
        self.sign_in()
        # Signed in, a link of another account (one of the signed-in account's own is
        # followed as a link, not checked).
        for answer in ("Tab+OK", "Escape"):
            self.hand_over(link % "morgan")
            dialog = self.alert("Unable to Open Link", NOT_ACCEPTED, ["OK"])
            self.picture("not-accepted-signed-in-%s" % answer.replace("+", "-"))
            self.answered_once(dialog, answer)
            self.library_takes_input()
        self.assertIsNone(app.find(role="label", name="Are you sure you want to Sign Out?"), "no sign-out asked")
        self.quit()

    # -- a book file that cannot be read

    def launch_in(self, folder):
        """Launches in a working folder of the test's own, where the open panel starts."""
        here = os.getcwd()
        os.chdir(folder)
        try:
            self.app.launch()
        finally:
            os.chdir(here)

    def side_loaded_files(self):
        folder = os.path.join(self.app.home, ".local", "share", "Books", "Lexishelf", "Sideloaded")
        self.assertTrue(os.path.isdir(folder), "the import made its folder")
        return sorted(os.listdir(folder))

    def test_a_book_file_that_cannot_be_read(self):
        """A pipe named as a book: File > Open... does not offer it (its Open button stays
        off for the typed name, and Escape closes the panel); handed to the application
        from outside, it is told at once as a book that could not be imported (nothing
        waits on the pipe), nothing is kept and the library stays as it was. A book
        reached through a relative link is taken whole and opens."""
        app = self.app
        pipe = os.path.join(self.work, "Piped Tides.epub")
        os.mkfifo(pipe)
        self.launch_in(self.work)
        self.sign_in()
        cards = sorted(node.name for node in app.find_all(role="panel", pattern=r"^Book card for ", showing=False))

        app.click_named("File", role="menu item")
        app.click_named(role="menu item", pattern=r"^Open\.\.\.")
        panel = app.wait(role="dialog", name="Open")
        field = app.wait(role="text", name="File name:", within=panel)
        self.shown_in_front("Open", [field])
        app.click(field)
        wait_until(lambda: field.has_state("focused"), "the name field to take the keyboard", app=app)
        self.desktop.type(os.path.basename(pipe))
        wait_until(lambda: field.text() == os.path.basename(pipe), "the name typed", app=app)
        button = app.wait(role="push button", name="Open", within=panel)
        self.assertFalse(button.has_state("enabled"), "no Open for a pipe")
        self.picture("pipe-not-offered")
        self.desktop.key("Escape")
        wait_until(lambda: not app.window_named("Open"), "the open panel closed", app=app)
        self.library_takes_input()

        for answer in ("OK", "Escape"):
            self.hand_over(pipe)
            dialog = self.alert("Import book", "Book could not be imported", ["OK"])
            self.assert_told_in_words(dialog)
            self.picture("unreadable-%s" % answer)
            self.answered_once(dialog, answer)
            self.library_takes_input()
            self.assertEqual(self.side_loaded_files(), [], "nothing kept of the pipe")
        self.assertEqual(sorted(node.name for node in app.find_all(role="panel", pattern=r"^Book card for ",
                                                                  showing=False)), cards, "the library as it was")

        # A book reached through a relative link, chosen in the panel, is taken whole and
        # opens; the folder keeps the book, not the link.
        os.makedirs(os.path.join(self.work, "shelf"))
        live.write_epub(os.path.join(self.work, "shelf", "Real Tides.epub"), LINKED_TITLE, "Ada Tester",
                        [("One", ["A chapter reached through a link."])], book_id="urn:uuid:linked-tides")
        os.symlink(os.path.join("shelf", "Real Tides.epub"), os.path.join(self.work, "Linked Tides.epub"))
        app.click_named("File", role="menu item")
        app.click_named(role="menu item", pattern=r"^Open\.\.\.")
        panel = app.wait(role="dialog", name="Open")
        app.wait_quiet(role="table cell", name="Linked Tides.epub", within=panel)
        self.shown_in_front("Open", [app.wait(role="table cell", name="Linked Tides.epub", within=panel)])
        app.click_named("Linked Tides.epub", role="table cell", within=panel)
        field = app.wait(role="text", name="File name:", within=panel)
        wait_until(lambda: field.text() == "Linked Tides.epub", "the book chosen", app=app)
        app.click_named("Open", role="push button", within=panel)
        wait_until(lambda: app.find(role="frame", name=LINKED_TITLE), "the linked book open", app=app)
        self.assertFalse({"Import Book", "Import book"} & set(self.dialogs()), "no import failure told")
        self.picture("linked-book-opened")
        copied = os.path.join(self.app.home, ".local", "share", "Books", "Lexishelf", "Sideloaded",
                              "Linked Tides.epub")
        self.assertTrue(os.path.isfile(copied) and not os.path.islink(copied), "the book itself kept")
        # The first book read from a file says what such books lack.
        app.click_named("Get Started!", role="push button")
        app.wait_gone(role="push button", name="Get Started!")
        self.quit()

    # -- a store that cannot be written

    def store_file(self, suffix=""):
        return os.path.join(self.app.home, ".local", "share", "Lexishelf", "lexivane", "lexivane.sqlite" + suffix)

    def store_at_rest(self, journal):
        """Waits until the store's journal has not changed for a second: the reader keeps
        some of its settings a moment after its panels open, and such a write meeting the
        locked journal is told ("A setting could not be saved.") before the deck's."""
        def still():
            first = os.stat(journal)
            time.sleep(1.0)
            again = os.stat(journal)
            return (first.st_size, first.st_mtime_ns) == (again.st_size, again.st_mtime_ns)
        wait_until(still, "the store to rest", app=self.app)

    def deck_names(self):
        return sorted(node.name for node in self.app.find_all(role="push button", pattern=r"^Deck title "))

    def add_bookmark(self, panel):
        app = self.app
        app.click_named("Add Bookmark", role="push button", within=panel)
        sheet = app.wait(role="label", name="Bookmark current page?").parent()
        app.click_named("Add Bookmark", role="push button", within=sheet)
        app.wait_gone(role="label", name="Bookmark current page?")

    def bookmarks(self, panel):
        return len(self.app.find_all(role="push button", pattern=r"^(Go to|Currently on) Page ", within=panel))

    def test_flashcards_and_a_bookmark_the_store_cannot_save(self):
        """With the store's journal made unwritable, a new deck is told as not added
        because of the disk, with the mouse and with Return, and a new bookmark as not
        saved, with Escape; the lists keep what they had. Once the disk takes writes
        again, the next deck and bookmark are kept without a word."""
        app = self.app
        app.launch()
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        self.close_feature_tips()
        app.click_named("Open Workbook Panel", role="push button")
        panel = app.wait(role="panel", name="Workbook Panel")
        app.click_named("Flashcards", role="page tab", within=panel)
        add = app.wait(role="push button", name="Add New Deck")
        app.wait_quiet(role="push button", pattern=r"^Deck title ")
        decks = self.deck_names()
        journal = self.store_file("-wal")
        self.assertTrue(os.path.exists(journal), "the store keeps a journal")
        self.store_at_rest(journal)
        immutable(journal, True)
        self.addCleanup(immutable, journal, False)

        for attempt, answer in enumerate(("OK", "Return")):
            self.name_new_deck(add, "Rock pool words %d" % attempt)
            dialog = self.alert("The deck could not be added.", DISK_FAILED, ["OK"])
            self.assert_told_in_words(dialog)
            self.picture("deck-not-saved-%d" % attempt)
            self.answered_once(dialog, answer)
            wait_until(lambda: self.deck_names() == decks, "the decks as they were", app=app)

        app.click_named("Bookmarks", role="page tab", within=panel)
        marks = self.bookmarks(panel)
        self.add_bookmark(panel)
        dialog = self.alert("The bookmark could not be saved.", DISK_FAILED, ["OK"])
        self.assert_told_in_words(dialog)
        self.picture("bookmark-not-saved")
        self.answered_once(dialog, "Escape")
        self.assertEqual(self.bookmarks(panel), marks, "no bookmark shown that is not kept")

        immutable(journal, False)
        self.add_bookmark(panel)
        wait_until(lambda: self.bookmarks(panel) == marks + 1, "the bookmark kept", app=app)
        app.click_named("Flashcards", role="page tab", within=panel)
        add = app.wait(role="push button", name="Add New Deck")
        self.name_new_deck(add, "Rock pool words 2")
        app.wait(role="heading", name="Rock pool words 2")
        app.assert_idle()
        self.assertEqual(self.dialogs(), [], "no alert once the disk takes writes")
        self.picture("deck-added")
        self.quit()

    # -- settings that cannot be saved

    def test_a_data_folder_that_cannot_be_written(self):
        """A data folder nothing can write stops the start with the fatal alert, which names
        the folder and why, so that the person can mend it; OK ends the application and the
        folder is left as it was."""
        app = self.app
        folder = os.path.join(app.home, ".local", "share", "Lexishelf", "lexivane")
        os.makedirs(folder)
        immutable(folder, True)
        self.addCleanup(immutable, folder, False)
        app.launch()
        cause = "The data folder %s cannot be written." % folder
        dialog = self.alert("Fatal Error", "Unable to create session\n\n" + cause, ["OK"])
        self.picture("data-folder-not-written")
        self.assertTrue(app.running(), "the alert waits for its answer")
        self.answer_by("OK", dialog)
        code = app.wait_exit()
        self.assertEqual(code, -signal.SIGABRT, "stopped as a fatal error; the log ends:\n" + app.log_tail())
        self.assertIn(cause, app.log_tail(100000))
        self.assertEqual(os.listdir(folder), [], "nothing written into the folder")

    def test_a_damaged_settings_file_that_cannot_be_kept(self):
        """A damaged settings file in a folder nothing can write is told at each start,
        with the mouse and with Tab and space; the application works on and quits
        cleanly, and the file is left as it was. With the folder writable again, a copy
        is kept and nothing is told."""
        app = self.app
        folder = os.path.join(app.home, ".config", "org.lexishelf.reader")
        os.makedirs(folder, exist_ok=True)
        settings = os.path.join(folder, "defaults.json")
        damaged = '{"JQAllowCellularDownload": tru'
        with open(settings, "w") as file:
            file.write(damaged)
        immutable(folder, True)
        self.addCleanup(immutable, folder, False)
        for launch, answer in enumerate(("OK", "Tab+OK")):
            app.launch()
            dialog = self.alert("Settings Cannot Be Saved", "The settings file is damaged and no copy of it could be "
                                "kept, so it is left as it is. Changes to settings last until you quit.", ["OK"])
            self.assert_told_in_words(dialog)
            self.picture("settings-not-saved-%d" % launch)
            self.answered_once(dialog, answer)
            if launch == 0:
                self.sign_in()
            else:
                self.library()
            self.library_takes_input()
            self.quit()
            with open(settings) as file:
                self.assertEqual(file.read(), damaged, "the damaged file left as it was")
        immutable(folder, False)
        app.launch()
        self.library()
        self.assertEqual(self.dialogs(), [], "nothing told once a copy is kept")
        self.assertTrue(any(name.startswith("defaults.json.damaged-") for name in os.listdir(folder)),
                        "a copy of the damaged file kept")
        self.library_takes_input()
        self.quit()


if __name__ == "__main__":
    live.main()
