"""The library's alerts that tell of something gone wrong or ask before a download: links
the library cannot follow, the application's and a book's update checks, the book list's
update, and a download on a metered network. Each opens in front, whole, answers its
buttons and Return or Escape, and once it has gone the window behind takes input again
and the application rests."""

import contextlib
import json
import os
import shutil
import subprocess

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
GUIDE_CARD = r"^Book card for (downloaded book: )?A Field Guide to Tidepools$"
GUIDE_OPTIONS = r"^Book options for( downloaded book)?: A Field Guide to Tidepools$"
RELEASE_PAGE = "https://example.org/lexishelf/releases/2.0"
METERED = "Download on a Metered Network"
METERED_TEXT = ("You are on a metered network. Download “%s” and later books over it?" % GUIDE_TITLE)


class LibraryAlerts(LiveTestCase):
    # -- the desktop and the service around the application

    def setUp(self):
        super().setUp()
        # A copy of the resources, whose service description and update feed change
        # while the application runs, as their operators change theirs.
        self.resources = os.path.join(self.work, "resources")
        shutil.copytree(os.path.join(live.SOURCE_DIR, "resources"), self.resources)
        self.service = os.path.join(self.resources, "demo-service", "service.json")
        self.feed = os.path.join(self.resources, "demo-service", "updates", "lexishelf", "appcast.xml")
        # The desktop's opener of pages notes what it was asked to open.
        tools = os.path.join(self.work, "desktop-tools")
        os.makedirs(tools)
        self.opened = os.path.join(self.work, "opened.txt")
        opener = os.path.join(tools, "xdg-open")
        with open(opener, "w") as script:
            script.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % self.opened)
        os.chmod(opener, 0o755)
        self.extra = {"LEXISHELF_RESOURCES": self.resources,
                      "PATH": tools + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")}

    def launch(self, **extra):
        self.app.launch(environment={**self.extra, **extra})

    def hand_over(self, link):
        """A second launch with the link, which hands it to the running application."""
        second = subprocess.run([self.app.binary, link], env=self.app.environment(self.extra), timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(second.returncode, 0, "the second process hands %s over and ends" % link)

    def opened_pages(self):
        with contextlib.suppress(OSError):
            with open(self.opened) as pages:
                return pages.read().split()
        return []

    def defaults(self):
        with contextlib.suppress(OSError, ValueError):
            with open(os.path.join(self.app.home, ".config", "org.lexishelf.reader", "defaults.json")) as saved:
                return json.load(saved)
        return {}

    def forget_default(self, key):
        """An answer the application keeps, forgotten while it does not run."""
        path = os.path.join(self.app.home, ".config", "org.lexishelf.reader", "defaults.json")
        saved = self.defaults()
        del saved[key]
        with open(path, "w") as written:
            json.dump(saved, written)

    def write_service(self, text):
        with open(self.service + ".new", "w") as service:
            service.write(text)
        os.replace(self.service + ".new", self.service)

    def offer_version(self, version):
        """The update feed lists a release newer than the application's."""
        with open(self.feed) as feed:
            text = feed.read()
        item = ("<item><title>Lexishelf %s</title><pubDate>Mon, 01 Dec 2025 00:00:00 +0000</pubDate>"
                "<au:version>%s</au:version><au:shortVersionString>%s</au:shortVersionString>"
                "<link>https://example.org/lexishelf/releases/%s</link></item>\n    <item>" % ((version,) * 4))
        with open(self.feed, "w") as feed:
            feed.write(text.replace("<item>", item, 1))

    # -- alerts

    def screen_text(self, text):
        """The sign-in screen's text of that name (its heading shows as a label to the
        accessibility tree), or None."""
        app = self.app
        return app.find(role="heading", name=text) or app.find(role="label", name=text)

    def offers_sign_in(self, picture):
        """The sign-in screen asks for the browser sign-in again, its heading drawn in
        full (no veil of the alert left over it), and its chooser open."""
        app = self.app
        heading = wait_until(lambda: self.screen_text("Log in with Browser"), "the screen asks for the browser sign-in",
                             app=app)
        x, y, w, h = app.settled_extents(heading)

        def drawn_dark():
            text = self.desktop.screenshot().crop((x, y, x + w, y + h)).convert("L")
            return min(text.getdata()) < 60
        wait_until(drawn_dark, "the heading drawn in its own dark colour", app=app)
        self._chooser_button()
        self.assertIsNone(self.screen_text("Retrieving Library Information..."),
                          "the screen no longer says it retrieves the library")
        self.picture(picture)

    def library_takes_input(self):
        super().library_takes_input()
        self.assertIsNone(self.app.find(role="dialog", name="Error"), "no other alert came")

    def guide_card(self):
        app = self.app
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        card = app.wait(role="panel", pattern=GUIDE_CARD, showing=False)
        app.scroll_into_view(card)
        return app.wait(role="panel", pattern=GUIDE_CARD)

    # -- the flows

    def test_links_the_library_cannot_follow(self):
        """Before sign-in a book link and a malformed sign-in link are each told, and
        each time the sign-in screen offers the browser sign-in again, through which
        the person signs in; signed in, a link to a book the account lacks is told."""
        app = self.app
        self.launch()
        self._chooser_button()

        self.hand_over("lexishelf://book/" + GUIDE_ID)
        dialog = self.alert("Unable to Open Link", "Sign in first, then open the link again.", ["OK"])
        self.picture("link-before-sign-in")
        self.closed_by(dialog, "OK")
        self.offers_sign_in("sign-in-after-link")

        self.hand_over("lexishelf://sso?account=robin&token=not-a-token")
        dialog = self.alert("This sign-in link is not valid.", buttons=["OK"])
        self.picture("invalid-sign-in-link")
        self.closed_by(dialog, "Return")
        self.offers_sign_in("sign-in-after-invalid-link")
        self.sign_in()
        self.library_takes_input()

        self.hand_over("lexishelf://book/9789999999998")
        dialog = self.alert("Unable to Open Book", "The book this link points to is not in your library.", ["OK"])
        self.picture("book-not-in-library")
        self.closed_by(dialog, "Escape")
        self.library_takes_input()
        self.quit()

    def test_a_link_at_launch_before_sign_in(self):
        """Started with a book link before anyone signed in, the application tells that it
        cannot follow it; answered, the sign-in screen offers the browser sign-in again,
        its back button asks whether to quit, and No offers it once more."""
        app = self.app
        self.app.launch(arguments=["lexishelf://book/" + GUIDE_ID], environment=self.extra)
        dialog = self.alert("Unable to Open Link", "Sign in first, then open the link again.", ["OK"])
        self.closed_by(dialog, "Return")
        self.offers_sign_in("sign-in-after-link-at-launch")

        app.click_named("Previous Page", role="push button")
        dialog = self.alert("Quit Lexishelf", "Are you sure you want to quit?", ["Yes", "No"])
        self.closed_by(dialog, "No")
        self.offers_sign_in("sign-in-after-back")
        self.sign_in()
        self.library_takes_input()
        self.quit()

    def test_update_checks_and_a_service_that_fails(self):
        """The application's update check with a newer release listed and with the feed
        gone; a book's update check and the book list's update while the service cannot
        answer. The notice keeps the application from ending while it waits: Ctrl+Q under
        it asks nothing and leaves the notice to its own answer."""
        app = self.app
        self.offer_version("2.0")
        self.launch()
        self.sign_in()

        # Cancel by Escape opens nothing; More Info… opens the release's page.
        for answer in ("Escape", "More Info…"):
            self.menu("Lexishelf", r"^Check for Updates")
            dialog = self.alert("Version 2.0 is available", "You have version 1.0. Your package manager installs the "
                                "update.", ["More Info…", "Cancel"], pattern=True)
            self.picture("update-available")
            if answer == "Escape":
                self.desktop.key("ctrl+q")
            self.closed_by(dialog, answer)
            self.assertIsNone(app.find(role="dialog", name="Quit Lexishelf"), "no quit question came with the notice")
            self.library_takes_input()
        wait_until(lambda: self.opened_pages() == [RELEASE_PAGE], "the release's page opened once", app=app)

        os.remove(self.feed)
        self.menu("Lexishelf", r"^Check for Updates")
        dialog = self.alert("Update check failed", "The file does not exist.", ["OK"], pattern=True)
        self.picture("update-check-failed")
        self.closed_by(dialog, "Return")
        self.library_takes_input()

        # A book on the device, then a service that cannot be read.
        app.click(self.guide_card())
        wait_until(lambda: self.installed(GUIDE_ID), "the book downloaded", seconds=live.STEP_SECONDS * 2, app=app)
        app.wait_gone(role="push button", pattern=r"downloads? in progress")
        with open(self.service) as service:
            good = service.read()
        self.write_service(good[: len(good) // 2])

        # Try Again asks the service once more; Close (Escape) ends it.
        for answer in ("Try Again", "Escape"):
            app.wait_quiet(role="panel", pattern=r"^Book card for ")
            if answer == "Try Again":
                app.click_named(role="push button", pattern=GUIDE_OPTIONS)
                app.click_named("Check for Book Updates", role="push button")
            dialog = self.alert("Check for Book Updates", "Book update error.", ["Try Again", "Close"])
            self.picture("book-update-error")
            self.closed_by(dialog, answer)
        self.library_takes_input()

        self.menu("File", r"^Update Book List")
        dialog = self.alert("Library Update Failed", buttons=["OK"])
        text = app.wait(role="label", pattern=r"^Your book list could not be updated", within=dialog)
        self.assertNotIn("/", text.name, "no path shown")
        self.assertNotRegex(text.name.lower(), r"json|\[|line \d", "no parser's report shown")
        self.picture("library-update-failed")
        self.closed_by(dialog, "OK")
        self.library_takes_input()

        # The service back: the book list updates without a word of failure.
        self.write_service(good)
        self.menu("File", r"^Update Book List")
        app.wait(role="heading", name="My Library")
        self.assertIsNone(app.find(role="dialog", name="Library Update Failed"))
        self.library_takes_input()
        self.quit()

    def test_a_download_on_a_metered_network_asks_first(self):
        """Not Now (Escape) leaves the book in the cloud and is kept; with the answer
        forgotten, Download downloads it."""
        app = self.app
        self.launch(LEXIVANE_DEMO_METERED="1")
        self.sign_in()
        app.click(self.guide_card())
        dialog = self.alert(METERED, METERED_TEXT, ["Download", "Not Now"])
        self.picture("metered-question")
        self.closed_by(dialog, "Escape")
        wait_until(lambda: self.defaults().get("JQAllowCellularDownload") is False, "Not Now kept", app=app)
        self.assertIsNone(app.find(role="push button", pattern=r"downloads? in progress"), "no download started")
        self.assertFalse(self.installed(GUIDE_ID), "the book stays in the cloud")
        app.wait(role="panel", name="Book card for " + GUIDE_TITLE)
        self.library_takes_input()
        self.quit()

        self.forget_default("JQAllowCellularDownload")
        self.launch(LEXIVANE_DEMO_METERED="1")
        self.library()
        app.click(self.guide_card())
        dialog = self.alert(METERED, METERED_TEXT, ["Download", "Not Now"])
        self.closed_by(dialog, "Download")
        wait_until(lambda: self.installed(GUIDE_ID), "the book downloaded", seconds=live.STEP_SECONDS * 2, app=app)
        app.wait(role="panel", name="Book card for downloaded book: " + GUIDE_TITLE)
        self.assertIs(self.defaults().get("JQAllowCellularDownload"), True)
        self.library_takes_input()
        self.quit()


if __name__ == "__main__":
    live.main()
