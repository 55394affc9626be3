"""The library as a person uses it: a download that fails, book and search links handed
to the running application, the offer to reopen books after a sign-out, what a screen
reader hears of a card after its download, and the service's own page drawn by the web
engine."""

import os
import re
import subprocess

import live
from live import LiveTestCase, PageLines, wait_until

FAILING_TITLE = "Weather Signs for Sailors"
FAILING_ID = "9780000000071"
GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
# Its card names the title without the edition; its options button the full title.
BINDING_TITLE = "Practical Bookbinding"
BINDING_FULL_TITLE = "Practical Bookbinding, 2nd Edition"
BINDING_ID = "9780000000026"
NOTICE = "Download failed. Please try again."
INVALID_LINK = "This sign-in link is not valid."
STRIP = r"^\d+ downloads? in progress"
# The library's tab is named after the page it shows.
LIBRARY_TAB = r"^(Home|My Library|Favorites)$"


class LibraryFlows(PageLines, LiveTestCase):
    def card(self, title):
        return self.app.wait(role="panel", pattern=r"^Book card for (downloaded book: )?%s$" % re.escape(title))

    def cover_point(self, card):
        """The middle of a card's cover, the upper part of the card."""
        x, y, w, h = self.app.settled_extents(card)
        return (w // 2, min(120, h // 3))

    def hand_over(self, link):
        """A second launch with the link, which hands it to the running application."""
        second = subprocess.run([self.app.binary, link], env=self.app.environment(), timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(second.returncode, 0, "the second process hands %s over and ends" % link)

    def no_invalid_link_alert(self):
        self.assertIsNone(self.app.find(role="label", name=INVALID_LINK), "no sign-in link alert")

    def library_takes_input(self):
        """The window behind a closed notice answers the mouse: Favorites and back."""
        app = self.app
        app.click_named("Favorites", role="push button")
        app.wait(role="heading", name="Favorites")
        app.click_named("My Library", role="push button")
        app.wait(role="heading", name="My Library")

    def test_book_and_search_links_handed_over_open_ask_or_search(self):
        app = self.app
        app.launch()
        self.sign_in()

        # A book in the cloud: asked, downloaded, opened.
        self.hand_over("lexishelf://book/" + GUIDE_ID)
        app.wait(role="label", name="You've linked to a book that hasn't been saved to the device, download now?")
        self.no_invalid_link_alert()
        self.picture("download-book-question")
        app.click_named("Yes", role="push button")
        app.wait(role="page tab", name=GUIDE_TITLE, seconds=live.STEP_SECONDS * 2)
        self.assertTrue(self.installed(GUIDE_ID))
        self.picture("linked-book-opened")

        # The same book on the device, from the library tab: opened without a question.
        app.click_named(role="page tab", pattern=LIBRARY_TAB)
        wait_until(lambda: app.find(role="page tab", pattern=LIBRARY_TAB).has_state("selected"), "the library tab")
        self.hand_over("zpx://book/" + GUIDE_ID)
        wait_until(lambda: app.find(role="page tab", name=GUIDE_TITLE).has_state("selected"), "the book's tab in front",
                   app=app)
        self.assertIsNone(app.find(role="label", contains="hasn't been saved to the device"), "no question")
        self.no_invalid_link_alert()

        # A library search link: its terms become the library's search.
        app.click_named(role="page tab", pattern=LIBRARY_TAB)
        self.hand_over("lexishelf://library/search?q=tidepools")
        field = wait_until(lambda: next((node for node in app.find_all(role="text") if node.text() == "tidepools"), None),
                           "the search terms in the library's search field", app=app)
        self.no_invalid_link_alert()
        self.picture("library-search-from-link")
        self.assertTrue(field.has_state("showing"))
        # The link switched the shelf, whose cross-fade runs its prescribed two seconds:
        # the rest comes after it.
        app.assert_idle(seconds=3.5)
        self.quit()

    def test_a_cards_spoken_name_follows_its_download(self):
        """What a screen reader hears of a card before and after Download Book from its
        options: the title throughout, and whether the book is on the device."""
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.wait(role="panel", name="Book card for " + BINDING_TITLE, showing=False)
        options = "Book options for: " + BINDING_FULL_TITLE
        app.scroll_into_view(app.wait(role="push button", name=options, showing=False))
        app.click_named(options, role="push button")
        app.click_named("Download Book")
        wait_until(lambda: self.installed(BINDING_ID), "the book downloaded", app=app)
        app.wait_gone(role="push button", pattern=r"downloads? in progress")
        app.wait(role="panel", name="Book card for downloaded book: " + BINDING_TITLE)
        app.wait(role="push button", name="Book options for downloaded book: " + BINDING_FULL_TITLE)
        self.assertIsNone(app.find(role="panel", name="Book card for " + BINDING_TITLE), "no card left in the cloud")
        self.picture("downloaded-card")
        app.assert_idle()
        self.quit()

    def test_the_reopen_offer_follows_only_a_dirty_exit(self):
        app = self.app
        app.launch()
        self.sign_in()
        card = self.card(GUIDE_TITLE)
        app.scroll_into_view(card)
        app.click(card, offset=self.cover_point(card))
        wait_until(lambda: self.installed(GUIDE_ID), "the book downloaded", app=app)
        app.wait_gone(role="push button", pattern=STRIP)
        card = self.card(GUIDE_TITLE)
        app.click(card, offset=self.cover_point(card))
        app.wait(role="page tab", name=GUIDE_TITLE)

        # Gone as by a crash: the next start offers to reopen the book.
        app.kill()
        app.launch()
        app.wait(role="label", contains="didn't exit cleanly", seconds=live.STEP_SECONDS * 2)
        app.click_named("Yes", role="push button")
        app.wait_gone(role="label", contains="didn't exit cleanly")
        app.wait(role="page tab", name=GUIDE_TITLE)

        # Signed out and in again: the book comes back without the question.
        app.click_named(role="page tab", pattern=LIBRARY_TAB)
        app.click_named("Sign Out", role="push button")
        question = app.wait(role="label", name="Are you sure you want to Sign Out?")
        app.click(app.wait(role="push button", name="Sign Out", within=question.parent()))
        app.wait_gone(role="page tab", name=GUIDE_TITLE)
        self.sign_in()
        app.wait(role="page tab", name=GUIDE_TITLE)
        self.picture("reopened-after-sign-in")
        self.assertIsNone(app.find(role="label", contains="didn't exit cleanly"), "no crash question")
        app.assert_idle()
        self.quit()

    def test_a_page_the_desktop_cannot_open_is_told(self):
        """A desktop without a browser: its opener finds no program for the library's
        Store page nor for a word looked up from the reader's selection."""
        app = self.app
        tools = os.path.join(self.work, "desktop-without-browser")
        os.makedirs(tools)
        opener = os.path.join(tools, "xdg-open")
        with open(opener, "w") as script:
            script.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
        os.chmod(opener, 0o755)
        app.launch(environment={"PATH": tools + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")})
        self.sign_in()
        app.click_named("Store", role="push button")
        message = app.wait(role="dialog", pattern=r"^No application could open ")
        self.picture("page-not-opened")
        self.assertNotIn("/", message.name, "the address itself is not shown")
        app.click(app.wait(role="push button", name="OK", within=message))
        app.wait_gone(role="dialog", pattern=r"^No application could open")
        app.assert_idle()
        self.library_takes_input()

        # A word looked up from the page's selection menu goes to the desktop too.
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        # The practice questions' tip comes last, over the page's lower lines: once it
        # shows, both tips are closed.
        app.wait(role="label", pattern=r"^Answer Askwyn questions", seconds=live.STEP_SECONDS * 2)
        self.close_feature_tips(seen=True)
        top, bottom, left, right = max(self.settled(), key=lambda line: line[3] - line[2])
        # A double click selects the line's first word.
        self.desktop.click(left + 8, (top + bottom) // 2, count=2)
        app.click_named("Search with Wikipedia", role="push button")
        message = app.wait(role="dialog", pattern=r"^No application could open ")
        self.picture("word-not-looked-up")
        self.assertNotIn("/", message.name, "the address itself is not shown")
        self.desktop.key("Return")
        app.wait_gone(role="dialog", pattern=r"^No application could open")
        app.wait_gone(role="push button", name="Search with Wikipedia")
        # The reader still answers: the contents take a click.
        app.click_named("Part One: Reading the Shore", role="push button")
        app.assert_idle()
        self.quit()


    def test_the_explore_page_is_drawn_by_the_web_engine(self):
        """The engine is a module the program loads when its first web view shows; the
        page it draws is the service's, readable, and the sidebar still answers."""
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("Explore", role="push button")
        page = app.wait(role="document web", name="Explore", seconds=live.STEP_SECONDS * 2)
        heading = app.wait(role="heading", name="Explore", within=page)
        app.wait(role="link", name="Open a book of your library", within=page)
        x, y, w, h = app.settled_extents(heading)
        self.assertGreater(w * h, 0, "the page's heading has a place on the screen")

        def heading_drawn():
            image = self.desktop.screenshot().crop((x, y, x + w, y + h)).convert("L")
            return sum(1 for p in image.getdata() if p < 80) > 50
        wait_until(heading_drawn, "the page's heading in dark letters", app=app)
        self.picture("explore")
        app.click_named("Home", role="push button")
        app.wait(role="heading", contains="Welcome to Lexishelf")
        self.quit()

if __name__ == "__main__":
    live.main()
