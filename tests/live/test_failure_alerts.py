"""Failures the demo service makes on request, as a person meets them: a download broken
off halfway, a sign-in page that cannot be shown, books that cannot be imported, a web
page that cannot be loaded, a damaged brand file that stops the start. Each
alert comes in front, whole and drawn, answers the mouse and the keys alone, and once it
has gone the window behind takes input, nothing is lost and the application rests."""

import json
import os
import shutil
import signal
import socket
import subprocess

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
STAR_CHARTS = "Star Charts for Beginners"
STAR_CHARTS_ID = "9780000000064"
SURVEY_TITLE = "The Long Survey"
SURVEY_ID = "9780000000057"
NOTICE = "Download failed. Please try again."
STRIP = r"^\d+ downloads? in progress"
SIGN_IN_ERROR = "The sign-in page could not be loaded."


class FailureAlerts(LiveTestCase):
    def test_a_download_broken_off_halfway_is_told_and_tried_again(self):
        """The first two downloads break off halfway: the progress strip shows each
        running, the notice comes in front of a library that no longer shows the download,
        and goes with Tab and space and with Escape; nothing of the book stays, and the
        third try downloads the book whole."""
        app = self.app
        app.launch(environment={"LEXIVANE_DEMO_DOWNLOAD_FAILURES": "2"})
        self.sign_in()
        for attempt, answer in enumerate(("Tab+Close Panel", "Escape")):
            self.press_cover(SURVEY_TITLE)
            app.wait(role="push button", pattern=STRIP)
            notice = app.wait(role="label", name=NOTICE, seconds=live.STEP_SECONDS * 2)
            close = app.wait(role="push button", name="Close Panel", within=notice.parent())
            self.shown_in_front(NOTICE, [notice, close])
            # Behind the notice the download has ended: no strip, the card not downloading.
            app.wait_gone(role="push button", pattern=STRIP)
            app.wait(role="panel", name="Book card for " + SURVEY_TITLE)
            self.picture("notice-%d" % attempt)
            self.answer_by(answer, notice.parent())
            app.wait_gone(role="label", name=NOTICE)
            self.assertFalse(self.installed(SURVEY_ID), "nothing installed")
            app.wait(role="panel", name="Book card for " + SURVEY_TITLE)
            self.library_takes_input()
        self.open_card(SURVEY_TITLE, SURVEY_ID)
        self.picture("third-try-opened")
        self.quit()

    def test_a_sign_in_page_that_cannot_be_shown(self):
        """The page fails three times: Retry with the mouse and with Return asks for it
        again, Escape leaves the sign-in screen to ask for it, and the fourth time it
        shows and signs in. Close Lexishelf quits cleanly, with the mouse and with Tab
        and space."""
        app = self.app
        buttons = ["Retry", "Close Lexishelf"]
        app.launch(environment={"LEXIVANE_DEMO_SIGNIN_FAILURES": "3"})
        def pages_failed():
            return app.log_tail(100000).count("Demo sign-in page: " + SIGN_IN_ERROR)
        for attempt, answer in enumerate(("Retry", "Return")):
            dialog = self.alert("Error", SIGN_IN_ERROR, buttons)
            self.picture("sign-in-error-%d" % attempt)
            self.answer_by(answer, dialog)
            # The page asked for again, which fails again: a new alert comes.
            wait_until(lambda: pages_failed() == attempt + 2, "the page asked for again", app=app)
        dialog = self.alert("Error", SIGN_IN_ERROR, buttons)
        self.picture("sign-in-error-2")
        self.closed_by(dialog, "Escape")
        # Escape leaves the sign-in screen, whose back button asks whether to quit; No
        # asks for the page again.
        self.assertTrue(app.running(), "Escape does not quit")
        app.click_named("Previous Page", role="push button")
        dialog = self.alert("Quit Lexishelf", "Are you sure you want to quit?", ["Yes", "No"])
        self.closed_by(dialog, "No")
        self.sign_in()
        self.library_takes_input()
        self.quit()

        for launch, answer in enumerate(("Close Lexishelf", "Tab+Close Lexishelf")):
            # A data folder of its own, never signed in.
            app = self.app = live.Application(self.desktop, self.binary(),
                                              os.path.join(self.work, "home-%d" % launch))
            app.launch(environment={"LEXIVANE_DEMO_SIGNIN_FAILURES": "1"})
            dialog = self.alert("Error", SIGN_IN_ERROR, buttons)
            self.answer_by(answer, dialog)
            code = app.wait_exit()
            self.assertEqual(code, 0, "a clean exit; the log ends:\n" + app.log_tail())

    def hand_over(self, *paths):
        """A second launch with the files, which hands them to the running application
        together."""
        app = self.app
        handed = subprocess.run([app.binary, *paths], env=app.environment(), timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(handed.returncode, 0, "the second process hands %s over and ends" % (paths,))

    def damaged(self, name):
        path = os.path.join(self.work, name)
        with open(path, "w") as damaged:
            damaged.write("Not a book at all.\n")
        return path

    def copied_summary(self, dialog, button):
        """Clicks the summary's copy button: the summary goes and the clipboard holds a
        new text, which is given."""
        app = self.app
        before = self.desktop.clipboard_text()
        app.click_named(button, role="push button", within=dialog)
        app.wait_gone(role="dialog", name="Import Book")

        def new_text():
            text = self.desktop.clipboard_text()
            return text if text and text != before else None
        return wait_until(new_text, "the summary on the clipboard", app=app)

    def resources_copy(self):
        """A copy of the application's resources for a test to damage; the environment
        that runs the application on it."""
        resources = os.path.join(self.work, "resources")
        shutil.copytree(os.path.join(live.SOURCE_DIR, "resources"), resources)
        return resources, {"LEXISHELF_RESOURCES": resources}

    def test_books_that_cannot_be_imported(self):
        """A damaged file is named with its cause in the import's summary and not kept; a
        file gone before it was read is told as a book that could not be imported. The
        library stays as it was."""
        app = self.app
        app.launch()
        self.sign_in()
        cards = sorted(node.name for node in app.find_all(role="panel", pattern=r"^Book card for ", showing=False))
        broken = self.damaged("Broken Tides.epub")
        for answer in ("Return", "OK"):
            self.hand_over(broken)
            dialog = self.alert("Import Book", buttons=["OK", "Copy"])
            summary = app.wait(role="label", pattern=r"^Failed importing 1:", within=dialog)
            self.assertIn("'Broken Tides.epub' - ", summary.name, "the file named with its cause")
            self.assertNotIn(self.work, summary.name, "no path shown")
            self.picture("damaged-%s" % answer)
            self.closed_by(dialog, answer)
            self.library_takes_input()

        for answer in ("Tab+OK", "Escape"):
            self.hand_over(os.path.join(self.work, "Gone Before Reading.epub"))
            dialog = self.alert("Import book", "Book could not be imported", ["OK"])
            self.picture("gone-%s" % answer.replace("+", "-"))
            self.closed_by(dialog, answer)
            self.library_takes_input()

        self.assertEqual(sorted(node.name for node in app.find_all(role="panel", pattern=r"^Book card for ",
                                                                  showing=False)), cards, "the library as it was")

        # A book and a damaged file together: the summary lists both, and its Copy puts
        # that text on the clipboard.
        good = live.write_epub(os.path.join(self.work, "Copied Tides.epub"), "Copied Tides", "Ada Tester",
                               [("One", ["A chapter about copied tides."])], book_id="urn:uuid:copied-tides")
        self.hand_over(good, self.damaged("Broken Tides 2.epub"))
        dialog = self.alert("Import Book", buttons=["OK", "Copy"])
        shown = app.wait(role="label", pattern=r"^Successfully imported 1:", within=dialog).name
        self.assertIn("'Copied Tides' - 'Copied Tides.epub'", shown)
        self.assertIn("Failed importing 1:\n'Broken Tides 2.epub' - ", shown)
        self.picture("summary-to-copy")
        copied = self.copied_summary(dialog, "Copy")
        self.assertEqual(copied.strip(), shown.strip(), "the summary as shown")
        self.library_takes_input()

        # Three damaged files are only counted; the copy holds their names, and the
        # earlier book's.
        names = ["Broken Tides %d.epub" % number for number in (3, 4, 5)]
        self.hand_over(*(self.damaged(name) for name in names))
        button = "Copy details to clipboard"
        dialog = self.alert("Import Book", buttons=["OK", button])
        shown = app.wait(role="label", pattern=r"^Failed importing 3:", within=dialog).name
        for name in names:
            self.assertNotIn(name, shown, "a long list only counted")
        self.picture("summary-details-to-copy")
        copied = self.copied_summary(dialog, button)
        self.assertTrue(copied.startswith("Failed importing 3:\n"), copied)
        for name in names:
            self.assertIn("'%s' - " % name, copied)
        self.assertIn("Previous successful imports 1:\n'Copied Tides' - 'Copied Tides.epub'", copied)
        self.assertNotIn(self.work, copied, "no path copied")
        self.library_takes_input()
        self.quit()

    def test_an_explore_page_the_service_does_not_serve(self):
        """With the Explore page at an address where nothing answers, showing Explore
        tells that the page could not be loaded, once; OK with the mouse closes the
        alert and the window takes clicks."""
        app = self.app
        resources, environment = self.resources_copy()
        path = os.path.join(resources, "demo-service", "service.json")
        with open(path) as service:
            description = json.load(service)
        # A port of this machine that was free a moment ago: nothing listens there.
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        description["service"]["locations"]["getExploreUrl"] = "http://127.0.0.1:%d/explore.html" % port
        with open(path, "w") as service:
            json.dump(description, service)
        app.launch(environment=environment)
        self.sign_in()
        app.click_named("Explore", role="push button")
        dialog = self.alert("Navigation failed", buttons=["OK"])
        self.assertRegex(dialog.description or "",
                         r"^Navigation failed with error \u201c.*CONNECTION_REFUSED\u201d \(-?\d+\)$")
        self.assertNotIn(resources, dialog.description, "no path shown")
        self.picture("explore-not-loaded")
        self.closed_by(dialog, "OK")
        app.assert_idle()
        self.assertEqual([node.name for node in app.find_all(role="dialog")], [], "the alert comes once")
        self.library_takes_input()
        self.quit()

    def test_a_damaged_brand_file_stops_the_start(self):
        """A brand file that does not parse stops the start with a critical alert that
        says so and waits for its answer; OK, with the mouse and with Return, ends the
        application."""
        app = self.app
        resources, environment = self.resources_copy()
        with open(os.path.join(resources, "brand.json"), "w") as brand:
            brand.write('{"brand": "Lexi')
        for launch, answer in enumerate(("OK", "Return")):
            app.launch(environment=environment)
            dialog = self.alert("Fatal Error", "Unable to parse brand.json", ["OK"])
            self.picture("fatal-error-%d" % launch)
            self.assertTrue(app.running(), "the alert waits for its answer")
            self.answer_by(answer, dialog)
            code = app.wait_exit()
            self.assertEqual(code, -signal.SIGABRT, "stopped as a fatal error; the log ends:\n" + app.log_tail())
            self.assertIn("Fatal error: Unable to parse brand.json", app.log_tail(100000))

    def test_a_deck_the_flashcard_service_fails_to_add(self):
        """The first two new decks fail: the alert says so and why, and goes with the
        mouse and with Return; the deck list keeps what it had, and the third new deck is
        added."""
        app = self.app
        app.launch(environment={"LEXIVANE_DEMO_FLASHCARD_FAILURES": "2"})
        self.sign_in()
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        self.close_feature_tips()
        app.click_named("Open Workbook Panel", role="push button")
        app.wait(role="push button", name="Close Workbook Panel")
        app.click_named("Flashcards", role="page tab")
        add = app.wait(role="push button", name="Add New Deck")
        app.wait_quiet(role="push button", pattern=r"^Deck title ")
        decks = sorted(node.name for node in app.find_all(role="push button", pattern=r"^Deck title "))
        for attempt, answer in enumerate(("OK", "Return", None)):
            name = "Rock pool words %d" % attempt
            self.name_new_deck(add, name)
            if answer is None:
                break
            dialog = self.alert("The deck could not be added.", "The flashcard service did not answer.", ["OK"])
            self.picture("deck-not-added-%d" % attempt)
            self.closed_by(dialog, answer)
            wait_until(lambda: sorted(node.name for node in app.find_all(role="push button",
                                                                          pattern=r"^Deck title ")) == decks,
                       "the decks as they were", app=app)
            app.assert_idle()
        app.wait(role="heading", name=name)
        self.picture("third-deck-added")
        self.quit()

    def print_from_the_menu(self, keys):
        app = self.app
        if keys:
            self.desktop.key("ctrl+p")
        else:
            app.click_named("File", role="menu item")
            app.click_named(role="menu item", pattern=r"^Print")

    def test_print_offline(self):
        """The service's book cannot be printed offline: it is told, from the menu and
        from Ctrl+P, no print range is offered, and the reader goes on taking input."""
        app = self.app
        app.launch()
        self.sign_in()
        self.press_cover(STAR_CHARTS)
        wait_until(lambda: self.installed(STAR_CHARTS_ID), "the PDF downloaded", app=app)
        app.wait_gone(role="push button", pattern=STRIP)
        self.quit()

        app.launch(environment={"LEXIVANE_DEMO_OFFLINE": "1"})
        self.library()
        app.click_named("My Library", role="push button")
        self.press_cover("downloaded book: " + STAR_CHARTS)
        app.wait(role="push button", name="More book options", seconds=live.STEP_SECONDS * 2)
        app.wait(role="text", pattern=r"^Page 1$")
        for keys, answer in ((True, "Return"), (False, "Escape"), (True, "Tab+OK"), (False, "OK")):
            self.print_from_the_menu(keys)
            dialog = self.alert("Print", "You need to be online to use the Print service. Please connect to a "
                                "network and try again", ["OK"])
            self.picture("offline-%s" % answer.replace("+", "-"))
            self.closed_by(dialog, answer)
            self.assertIsNone(app.find(role="frame", name="Print"), "no print range offered")
            app.assert_idle()
        self.quit()

    def test_a_download_stopped_by_signing_out_or_quitting_is_no_failure(self):
        """A download the sign-out stops ends without a word of failure: the sign-in
        comes, and signed in again the book is in the cloud; quitting during a download
        ends the application cleanly."""
        app = self.app
        # A copy of the resources whose long book downloads slowly.
        resources, environment = self.resources_copy()
        path = os.path.join(resources, "demo-service", "service.json")
        with open(path) as service:
            description = json.load(service)
        next(book for book in description["books"] if book["id"] == SURVEY_ID)["downloadRate"] = 40000
        with open(path, "w") as service:
            json.dump(description, service)
        app.launch(environment=environment)
        self.sign_in()
        self.press_cover(SURVEY_TITLE)
        app.wait(role="push button", pattern=STRIP)
        app.click_named("Sign Out", role="push button")
        question = app.wait(role="label", name="Are you sure you want to Sign Out?")
        app.click_named("Sign Out", role="push button", within=question.parent())
        app.wait_gone(role="label", name="Are you sure you want to Sign Out?")
        self._chooser_button()
        app.wait_gone(role="push button", name="My Library")
        app.assert_idle()
        self.assertEqual([node.name for node in app.find_all(role="dialog")], [], "no alert after the sign-out")
        self.picture("signed-out")
        self.sign_in()
        app.click_named("My Library", role="push button")
        app.wait(role="panel", name="Book card for " + SURVEY_TITLE, showing=False)
        self.assertFalse(self.installed(SURVEY_ID))
        self.assertEqual([node.name for node in app.find_all(role="dialog")], [], "no alert after the sign-in")
        self.library_takes_input()

        self.press_cover(SURVEY_TITLE)
        app.wait(role="push button", pattern=STRIP)
        self.quit()


if __name__ == "__main__":
    live.main()
