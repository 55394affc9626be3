"""The questions, notices and panels of the library window, each answered with the mouse
through its own buttons; after each one the window behind takes clicks again and the
application rests."""

import os
import signal

import live
from live import LiveTestCase, wait_until

SIDE_LOADED = "Side Loaded Tides"
REOPENED = "Tides to Come Back To"
GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
LINKED_QUESTION = "You've linked to a book that hasn't been saved to the device, download now?"


class LibraryModals(LiveTestCase):
    # -- steps shared by the flows

    def question(self, **label):
        """The window of a question, found by one of its texts: (its label, its frame)."""
        app = self.app
        text = app.wait(role="label", **label)
        frame = wait_until(lambda: text.parent(), "the question's frame", app=app)
        return text, frame

    def answer(self, button, **label):
        """Clicks a question's own button and waits until the question has gone."""
        app = self.app
        _, frame = self.question(**label)
        app.click_named(button, role="push button", within=frame)
        app.wait_gone(role="label", **label)

    def show_library(self, book):
        """The library's tab, in front of the book's beside it."""
        app = self.app
        app.click(wait_until(lambda: app.find_all(role="page tab"), "the tabs", app=app)[0])
        wait_until(lambda: (app.main_window() or (None, book))[1] != book, "the library in front", app=app)

    def card(self, title):
        app = self.app
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.scroll_into_view(app.wait(role="panel", pattern=r"^Book card for (?:downloaded book: )?" + title, showing=False))
        app.click_named(role="panel", pattern=r"^Book card for (?:downloaded book: )?" + title)

    def downloaded_marks(self):
        return len(self.app.find_all(role="filler", name="Downloaded Book"))

    def import_book(self, path):
        """File > Open..., the book picked in the panel's list of the folder it opens in
        (the application's working folder), and Open clicked."""
        app = self.app
        self.menu("File", r"^Open\.\.\.")
        panel = app.wait(role="dialog", name="Open")
        name = os.path.basename(path)
        app.wait_quiet(role="table cell", name=name, within=panel)
        app.click_named(name, role="table cell", within=panel)
        field = app.wait(role="text", name="File name:", within=panel)
        wait_until(lambda: field.text() == name, "the book chosen", app=app)
        self.picture("open-panel")
        app.click_named("Open", role="push button", within=panel)
        wait_until(lambda: not app.window_named("Open"), "the open panel closed", app=app)

    def launch_in(self, folder, arguments=()):
        """Launches the application in a working folder of the test's own, where the
        open panel starts."""
        here = os.getcwd()
        os.chdir(folder)
        try:
            self.app.launch(arguments)
        finally:
            os.chdir(here)

    def get_started(self):
        """The first book read from a file says what such books lack."""
        app = self.app
        app.click_named("Get Started!", role="push button")
        app.wait_gone(role="push button", name="Get Started!")

    def reader_open(self, title):
        return wait_until(lambda: self.app.find(role="frame", name=title), "the book %r open" % title, app=self.app)

    # -- the steps of the flow

    def reopen_after_a_crash(self):
        """Gone as by a crash with a book open: the next start asks to reopen it, and Yes
        does."""
        app = self.app
        os.killpg(app.process.pid, signal.SIGKILL)
        app.process.wait(20)
        self.launch_in(self.work)
        self.question(contains="didn't exit cleanly", seconds=live.STEP_SECONDS * 2)
        self.picture("reopen-question")
        self.answer("Yes", contains="didn't exit cleanly")
        self.reader_open(REOPENED)
        self.show_library(REOPENED)
        self.library_takes_input()

    def import_and_the_overwrite_question(self, book):
        app = self.app
        # Cancel changes nothing.
        self.menu("File", r"^Open\.\.\.")
        panel = app.wait(role="dialog", name="Open")
        app.click_named("Cancel", role="push button", within=panel)
        wait_until(lambda: not app.window_named("Open"), "the open panel closed", app=app)
        self.library_takes_input()

        self.import_book(book)
        self.reader_open(SIDE_LOADED)
        # Its reader takes the window once it has opened, before the next menu is asked.
        app.wait(role="push button", name="More book options")
        self.settled_window()

        # The same file again: its reader closes and the question comes; No keeps the
        # book as it was and sums up what the folder holds (both books read from files).
        self.import_book(book)
        self.question(contains="already exists, do you want to overwrite it?")
        self.picture("overwrite-question")
        self.answer("No", contains="already exists, do you want to overwrite it?")
        _, summary = self.question(contains="Previous successful imports 2")
        self.picture("import-summary")
        app.click_named("OK", role="push button", within=summary)
        app.wait_gone(role="label", contains="Previous successful imports")
        self.library_takes_input()

        # Yes replaces it and opens the new copy.
        self.import_book(book)
        self.answer("Yes", contains="already exists, do you want to overwrite it?")
        self.reader_open(SIDE_LOADED)
        self.show_library(SIDE_LOADED)
        self.library_takes_input()

    def update_about_and_sign_out_kept(self):
        app = self.app
        self.menu("Lexishelf", r"^Check for Updates")
        notice = app.wait(role="dialog", pattern="up to date")
        self.assertIsNotNone(app.window_of(app.wait(role="push button", name="OK", within=notice)),
                             "the notice shows in a window")
        self.picture("up-to-date")
        app.click_named("OK", role="push button", within=notice)
        app.wait_gone(role="dialog", pattern="up to date")
        self.library_takes_input()

        self.menu("Lexishelf", r"^About ")
        about = app.wait(role="frame", name="About Lexishelf")
        app.wait(role="label", name="Version 1.0.1")
        self.picture("about")
        app.click_named("Close", role="push button", within=about.parent())
        app.wait_gone(role="frame", name="About Lexishelf")
        self.library_takes_input()

        # Asked from the sidebar, and from the application menu; Cancel keeps the account.
        for ask in (lambda: app.click_named("Sign Out", role="push button"),
                    lambda: self.menu("Lexishelf", r"^Sign Out: robin")):
            ask()
            self.question(name="Are you sure you want to Sign Out?")
            self.picture("sign-out-question")
            self.answer("Cancel", name="Are you sure you want to Sign Out?")
            self.library_takes_input()

    def explore_link_not_downloaded(self):
        """The Explore page's link to a book in the cloud asks to download it first; No
        downloads nothing: the card stays in the cloud and the window takes clicks."""
        app = self.app
        app.click_named("Explore", role="push button")
        page = app.wait(role="document web", name="Explore", seconds=live.STEP_SECONDS * 2)
        app.click_named(role="link", name="Open a book of your library", within=page)
        dialog = self.alert("Download Book", LINKED_QUESTION, ["Yes", "No"])
        self.picture("download-book-question")
        self.closed_by(dialog, "No")
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.wait(role="panel", name="Book card for " + GUIDE_TITLE, showing=False)
        self.assertIsNone(app.find(role="panel", name="Book card for downloaded book: " + GUIDE_TITLE,
                                   showing=False), "the card not on the device")
        self.assertIsNone(app.find(role="push button", pattern=r"downloads? in progress"), "no download running")
        self.assertFalse(self.installed(GUIDE_ID), "No downloads nothing")
        self.library_takes_input()

    def failed_download_and_the_quit_question(self):
        app = self.app
        # The demo service breaks this book's download halfway; the notice closes by its
        # button and by Escape.
        for close in (lambda notice: app.click_named("Close Panel", role="push button", within=notice.parent()),
                      lambda notice: self.desktop.key("Escape")):
            self.card("Weather Signs")
            notice = app.wait(role="label", name="Download failed. Please try again.")
            self.picture("download-failed")
            close(notice)
            app.wait_gone(role="label", name="Download failed. Please try again.")
            self.library_takes_input()

        # Quitting with a book open asks first; No keeps everything open.
        marks = self.downloaded_marks()
        self.card("A Field Guide")
        wait_until(lambda: self.downloaded_marks() == marks + 1, "the download", app=app)
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        # On the device, the same card opens the book.
        app.click_named(role="panel", pattern=r"^Book card for (?:downloaded book: )?A Field Guide")
        book = self.reader_open("A Field Guide to Tidepools")
        self.quit(confirm=False)
        app.wait_gone(role="label", name="Are you sure you want to quit?")
        self.assertIsNotNone(app.find(role="frame", name=book.name), "No keeps the book open")
        self.show_library(book.name)
        self.library_takes_input()

    def sign_out(self):
        app = self.app
        app.click_named("Sign Out", role="push button")
        self.answer("Sign Out", name="Are you sure you want to Sign Out?")
        self._chooser_button()
        app.wait_gone(role="push button", name="My Library")
        self.picture("signed-out")
        app.assert_idle()

    # -- the flow

    def test_each_question_notice_and_panel_answered_with_the_mouse(self):
        # One data folder throughout: signing in costs more than most of the questions.
        app = self.app
        reopened = live.write_epub(os.path.join(self.work, "reopen.epub"), REOPENED, "Ada Tester",
                                   [("One", ["A chapter to come back to."])], book_id="urn:uuid:reopened")
        side_loaded = live.write_epub(os.path.join(self.work, "side.epub"), SIDE_LOADED, "Ada Tester",
                                      [("One", ["A side-loaded chapter about tides."])],
                                      book_id="urn:uuid:side-loaded")
        # A book handed over at launch opens once signed in.
        self.launch_in(self.work, [reopened])
        self.sign_in()
        self.reader_open(REOPENED)
        self.get_started()

        self.reopen_after_a_crash()
        self.import_and_the_overwrite_question(side_loaded)
        self.update_about_and_sign_out_kept()
        self.explore_link_not_downloaded()
        self.failed_download_and_the_quit_question()
        self.sign_out()


if __name__ == "__main__":
    live.main()
