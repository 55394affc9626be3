"""The application's questions that ask before it changes something for good, answered
with the mouse and with the keyboard alone: whether to be the desktop's reader of EPUB
books, whether to download a book's newer version, and whether to delete a highlight
together with its note. Each answer is checked where it lands (the desktop's choice of
reader, the book file on the device, the store and the page), and the window behind
takes input again once the question has gone."""

import contextlib
import json
import os
import shutil
import subprocess
import time

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
# A card's names say whether its book is on the device once the shelf has reloaded.
GUIDE_CARD = r"^Book card for (downloaded book: )?A Field Guide to Tidepools$"
GUIDE_OPTIONS = r"^Book options for( downloaded book)?: A Field Guide to Tidepools$"
OURS = "org.lexishelf.reader.desktop"
OTHER = "other-reader.desktop"
EPUB = "application/epub+zip"
DEFAULT_READER = "Read EPUB Books with Lexishelf?"
NEW_VERSION = "New Version Available"
DELETE_NOTE = "Delete note & highlight?"
# A side panel's slide leaves the page drawn stretched from its layout before; the page is
# laid out again this long after the slide ends, and its words move then.
RELAYOUT_SECONDS = 1.5
# The highlight colours of the first two highlighters, as the page draws them.
GREEN = ("Groovy Green", (161, 236, 128))
YELLOW = ("Mellow Yellow", (244, 237, 117))


class Questions(LiveTestCase):
    # -- the desktop and the service around the application

    def setUp(self):
        super().setUp()
        # A copy of the resources, so that the demo service's description can change
        # while the application runs, as the service's operators change theirs.
        self.resources = os.path.join(self.work, "resources")
        shutil.copytree(os.path.join(live.SOURCE_DIR, "resources"), self.resources)
        # The application installed for this user beside another reader of EPUB books,
        # which the desktop opens them with.
        applications = os.path.join(self.app.home, ".local", "share", "applications")
        os.makedirs(applications)
        shutil.copy(os.path.join(self.resources, "desktop", OURS), applications)
        with open(os.path.join(applications, OTHER), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Other Reader\nExec=true %%f\nMimeType=%s;\n" % EPUB)
        os.makedirs(os.path.join(self.app.home, ".config"), exist_ok=True)
        with open(os.path.join(self.app.home, ".config", "mimeapps.list"), "w") as choices:
            choices.write("[Default Applications]\n%s=%s\n" % (EPUB, OTHER))

    def launch(self):
        self.app.launch(environment={"LEXISHELF_RESOURCES": self.resources})
        self.sign_in()

    def default_reader(self):
        """The desktop's reader of EPUB books, as a program opening one asks."""
        asked = subprocess.run(["xdg-mime", "query", "default", EPUB], env=self.app.environment(),
                               capture_output=True, text=True, timeout=20)
        return asked.stdout.strip()

    def defaults(self):
        with contextlib.suppress(OSError, ValueError):
            with open(os.path.join(self.app.home, ".config", "org.lexishelf.reader", "defaults.json")) as saved:
                return json.load(saved)
        return {}

    def raise_version(self, book_id, version):
        path = os.path.join(self.resources, "demo-service", "service.json")
        with open(path) as service:
            description = json.load(service)
        for book in description["books"]:
            if book["id"] == book_id:
                book["version"] = version
        with open(path + ".new", "w") as service:
            json.dump(description, service, indent=2)
        os.replace(path + ".new", path)

    def store(self, query, *arguments):
        with contextlib.closing(self.app.data_store()) as store:
            return store.execute(query, arguments).fetchall()

    def asset(self):
        """The book file on the device: (version, installed at), or None."""
        rows = self.store("SELECT version, installed_at FROM asset WHERE book_id = ?", GUIDE_ID)
        return rows[0] if rows else None

    def own_highlights(self):
        """The reader's own highlights of the book (not those of shared highlighters):
        {selected text: note}."""
        return dict(self.store("SELECT selection_text, note FROM highlight WHERE book_id = ? AND published_by IS NULL",
                               GUIDE_ID))

    # -- the questions

    def question(self, title, seconds=None):
        dialog = self.app.wait(role="dialog", name=title, seconds=seconds)
        self.app.wait(role="push button", within=dialog)
        return dialog

    def default_reader_question(self, answer):
        """Asked once, a few seconds after the library first shows."""
        dialog = self.question(DEFAULT_READER, seconds=live.STEP_SECONDS * 2)
        self.app.wait(role="label", name="Would you like Lexishelf to open EPUB books on this computer?",
                      within=dialog)
        self.picture("default-reader-question")
        answer(dialog)
        self.app.wait_gone(role="dialog", name=DEFAULT_READER)
        wait_until(lambda: self.defaults().get("DefaultEPUBPromptShown") is True, "the question marked asked",
                   app=self.app)

    def download_guide(self):
        app = self.app
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="panel", pattern=GUIDE_CARD)
        wait_until(self.asset, "the book downloaded", seconds=live.STEP_SECONDS * 2, app=app)
        app.wait_gone(role="push button", pattern=r"downloads? in progress")

    def check_for_update(self):
        app = self.app
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="push button", pattern=GUIDE_OPTIONS)
        app.click_named("Check for Book Updates", role="push button")

    def new_version_question(self, answer):
        dialog = self.question(NEW_VERSION)
        self.app.wait(role="label", name="There is a newer version of %s available to download. Would you like to "
                      "download it now?" % GUIDE_TITLE, within=dialog)
        self.picture("new-version")
        answer(dialog)
        self.app.wait_gone(role="dialog", name=NEW_VERSION)

    def open_guide(self):
        app = self.app
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="panel", pattern=GUIDE_CARD)
        app.wait(role="page tab", name=GUIDE_TITLE)
        self.close_feature_tips()
        # The contents slide in as the book opens.
        self.page_laid_out()

    # -- the page

    def text_column(self):
        """The book's text between the contents on its left and the margin notes on its
        right."""
        app = self.app
        book = app.wait(role="panel", name="Book")
        x, y, w, h = app.settled_extents(book)
        left = x
        toc = app.find(role="panel", name="Table of Contents Panel", within=book)
        if toc:
            left = toc.extents()[0] + toc.extents()[2]
        right = x + w
        margin = app.find(role="panel", name="Margin notes Panel", within=book)
        if margin:
            right = margin.extents()[0]
        return (left + 10, y + 10, right - left - 40, h - 20)

    def settled_page(self, box):
        """A picture of the screen once the page's box holds still (it scrolls smoothly)."""
        def steady():
            first = self.desktop.screenshot()
            again = self.desktop.screenshot()
            return again if not live.changed(first, again, box) else None
        return wait_until(steady, "the page to hold still", app=self.app)

    def page_laid_out(self):
        """Waits until the page has held still for longer than it takes to be laid out
        again after a panel's slide: a click on its words then lands on the words it
        shows, not on those that replace them a moment later."""
        box = self.text_column()
        last = self.desktop.screenshot()
        since = time.monotonic()

        def still():
            nonlocal last, since
            now = self.desktop.screenshot()
            if live.changed(last, now, box):
                last, since = now, time.monotonic()
            return time.monotonic() - since > RELAYOUT_SECONDS + 0.2
        wait_until(still, "the page laid out after the panel's slide", app=self.app)

    def body_line(self, index):
        """The middle of a line of the page's body text, and its left and right ends:
        the index-th nearest to the middle of the page, clear of the edges the page
        scrolls past."""
        box = self.text_column()
        lines = live.text_lines(self.settled_page(box), box)
        body = [line for line in lines if 10 <= line[1] - line[0] <= 22 and line[3] - line[2] > box[2] * 0.4]
        self.assertGreater(len(body), index, "lines of text on the page")
        middle = box[1] + box[3] // 2
        top, bottom, left, right = sorted(body, key=lambda line: abs(line[0] - middle))[index]
        return (top + bottom) // 2, left, right

    def colour_spot(self, colour):
        """Where the page shows a highlight's colour: the middle of its first line, or
        None."""
        box = self.text_column()
        image = self.settled_page(box).convert("RGB")
        x0, y0, w, h = box
        band = []
        for row in range(y0, y0 + h, 2):
            columns = [column for column in range(x0, x0 + w, 3) if image.getpixel((column, row)) == colour]
            if len(columns) >= 8:
                band.append((row, columns))
            elif band:
                break
        if not band:
            return None
        row, columns = band[len(band) // 2]
        return columns[len(columns) // 2], row

    def highlight_line(self, index, highlighter):
        """Selects most of a line by dragging over it and highlights it from the
        selection's menu; answers the text highlighted."""
        app = self.app
        before = self.own_highlights()
        y, left, right = self.body_line(index)
        self.desktop.drag((left + 3, y), (left + (right - left) * 2 // 3, y))
        menu = app.wait(role="frame", name="Highlight Menu")
        app.click_named(highlighter, role="push button", within=menu)
        added = wait_until(lambda: set(self.own_highlights()) - set(before), "the highlight stored", app=app)
        return added.pop()

    def open_highlight_menu(self, colour, highlighter):
        """Clicks the highlight on the page; its menu names its highlighter."""
        app = self.app
        spot = wait_until(lambda: self.colour_spot(colour), "the highlight on the page", app=app)
        self.desktop.click(*spot)
        menu = app.wait(role="frame", name="Highlight Menu")
        app.wait(role="label", name=highlighter, within=menu)
        return menu

    def reader_takes_input(self):
        """A page turn there and back with the mouse moves the page each time, and nothing
        keeps a core busy afterwards."""
        app = self.app
        page = self.text_column()
        start = self.desktop.screenshot()
        for button in ("Next Page", "Previous Page"):
            app.click_named(button, role="push button")
            start = wait_until(lambda: self.changed(start, page), button + " moved the page", app=app)
        app.assert_idle()

    def changed(self, before, box):
        after = self.desktop.screenshot()
        return after if live.changed(before, after, box) else None

    def note_highlight(self, note):
        """A highlight with a note: the line highlighted, Add Note from its menu, the
        note typed into the margin's card and saved by the card's button."""
        app = self.app
        name, colour = GREEN
        text = self.highlight_line(0, name)
        self.open_highlight_menu(colour, name)
        app.click_named("Add Note", role="push button")
        save = app.wait(role="push button", name="Save")
        self.desktop.type(note)
        margin = app.wait(role="panel", name="Margin notes Scroll Area")
        app.scroll_into_view(save, area=app.settled_extents(margin))
        app.click_named("Save", role="push button")
        wait_until(lambda: self.own_highlights().get(text) == note, "the note stored", app=app)
        app.wait_gone(role="push button", name="Save")
        # The margin slid open for the note.
        self.page_laid_out()
        return text

    def delete_question(self, colour, name, answer):
        """The highlight's menu, its highlighter's button (which deletes), the question."""
        app = self.app
        menu = self.open_highlight_menu(colour, name)
        app.click_named(name, role="push button", within=menu)
        dialog = self.question(DELETE_NOTE)
        app.wait(role="label", name="Deleting the highlight will also delete the note. Are you sure you want to "
                 "continue?", within=dialog)
        self.picture("delete-note-and-highlight")
        answer(dialog)
        app.wait_gone(role="dialog", name=DELETE_NOTE)

    def forget_default_reader_answer(self):
        """The question is asked once per data folder: its answer forgotten while the
        application is not running, it comes again."""
        path = os.path.join(self.app.home, ".config", "org.lexishelf.reader", "defaults.json")
        saved = self.defaults()
        del saved["DefaultEPUBPromptShown"]
        with open(path, "w") as written:
            json.dump(saved, written)

    def delete_note_highlight(self, text, note, answers):
        """Asks to delete the green highlight with its note once for each answer but the
        last, which must keep both, and once more for the last, which deletes both."""
        app = self.app
        name, colour = GREEN
        for index, answer in enumerate(answers):
            self.delete_question(colour, name, answer)
            if index + 1 < len(answers):
                self.assertEqual(self.own_highlights().get(text), note, "the highlight and its note kept")
                self.reader_takes_input()
        wait_until(lambda: text not in self.own_highlights(), "the highlight deleted", app=app)
        wait_until(lambda: not self.colour_spot(colour), "the highlight gone from the page", app=app)
        app.wait_gone(role="push button", name=note)
        self.reader_takes_input()

    # -- the flow

    def test_each_question_answered_with_the_mouse_and_the_keys(self):
        # One session, one relaunch: signing in and downloading cost more than the
        # questions.
        app = self.app
        keys = self.desktop.key

        def press(button):
            return lambda dialog: app.click_named(button, role="push button", within=dialog)

        self.launch()
        # Escape is No Thanks: the desktop keeps its reader.
        self.default_reader_question(lambda dialog: keys("Escape"))
        self.assertEqual(self.default_reader(), OTHER)
        self.library_takes_input()

        # Nothing newer: told so, Return closes the notice.
        self.download_guide()
        first = self.asset()
        # Nothing newer on the service: the notice's OK closes it, and so does Return.
        for close in (press("OK"), lambda dialog: keys("Return")):
            self.check_for_update()
            notice = self.question("Check for Book Updates")
            app.wait(role="label", name="No book update available at this time.", within=notice)
            close(notice)
            app.wait_gone(role="dialog", name="Check for Book Updates")
            self.library_takes_input()

        # A newer version on the service: Escape is Not Now, which leaves the copy on the
        # device as it was; Download takes the new one.
        self.raise_version(GUIDE_ID, "4")
        self.check_for_update()
        self.new_version_question(lambda dialog: keys("Escape"))
        self.library_takes_input()
        self.assertEqual(self.asset(), first, "Not Now leaves the book on the device as it was")
        self.check_for_update()
        self.new_version_question(press("Download"))
        wait_until(lambda: self.asset() and self.asset()[0] == "4", "the new version on the device (it has %r)"
                   % (self.asset(),), seconds=live.STEP_SECONDS * 2, app=app)
        self.assertGreater(self.asset()[1], first[1], "downloaded again")
        app.wait_gone(role="push button", pattern=r"downloads? in progress")
        self.library_takes_input()

        # A highlight with a note: Escape and Cancel keep both, Return deletes both; and
        # another, which Delete takes.
        self.open_guide()
        text = self.note_highlight("Spring tides")
        self.picture("highlight-with-note")
        self.delete_note_highlight(text, "Spring tides", (lambda dialog: keys("Escape"), press("Cancel"),
                                                          lambda dialog: keys("Return")))
        text = self.note_highlight("Low tide at noon")
        self.delete_note_highlight(text, "Low tide at noon", (press("Delete"),))
        self.picture("highlight-deleted")

        # A highlight without a note goes at once: nobody answers a question.
        name, colour = YELLOW
        text = self.highlight_line(1, name)
        self.assertIsNone(self.own_highlights()[text], "no note")
        menu = self.open_highlight_menu(colour, name)
        app.click_named(name, role="push button", within=menu)
        wait_until(lambda: text not in self.own_highlights(), "the highlight deleted", app=app)
        wait_until(lambda: not self.colour_spot(colour), "the highlight gone from the page", app=app)
        self.assertIsNone(app.find(role="dialog", name=DELETE_NOTE))
        self.reader_takes_input()
        self.quit()

        # Asked again: Make Default names this application the desktop's reader.
        self.forget_default_reader_answer()
        self.app.launch(environment={"LEXISHELF_RESOURCES": self.resources})
        self.library()
        self.default_reader_question(press("Make Default"))
        wait_until(lambda: self.default_reader() == OURS, "the desktop's reader of EPUB books to be this one",
                   app=app)
        # The book comes back in its tab, in front of the library's.
        app.click(wait_until(lambda: app.find_all(role="page tab"), "the tabs", app=app)[0])
        wait_until(lambda: (app.main_window() or (None, GUIDE_TITLE))[1] != GUIDE_TITLE, "the library in front",
                   app=app)
        self.library_takes_input()
        self.quit()


if __name__ == "__main__":
    live.main()
