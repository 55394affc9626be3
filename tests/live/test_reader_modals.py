"""The reader's popups, sheets and questions answered with the mouse: each through its
own buttons, tabs and sliders, what it changes checked while it is still open, and the
reader behind it taking input again once it has closed."""


import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for (?:downloaded book: )?A Field Guide"
SURVEY = r"^Book card for (?:downloaded book: )?The Long Survey"
# How each citation format begins, with its authors, for a book with two authors (the
# Field Guide: Marta Lindgren and Owen Achebe) and one with one (The Long Survey: Edwin
# Marlowe). The year or "(n.d.)" follows an APA or Harvard author part.
AUTHORS = {
    "A Field Guide to Tidepools": {"MLA": "Lindgren, Marta, and Owen Achebe. ",
                                   "APA": "Lindgren, M., & Achebe, O. (",
                                   "HARVARD": "Lindgren, M. and Achebe, O. (",
                                   "VANCOUVER": "Lindgren M, Achebe O. "},
    "The Long Survey": {"MLA": "Marlowe, Edwin. ", "APA": "Marlowe, E. (", "HARVARD": "Marlowe, E. (",
                        "VANCOUVER": "Marlowe E. "},
}


class ReaderModals(LiveTestCase):
    # -- steps shared by the flows

    def open_book(self):
        self.open_demo_book(BOOK)

    def page_label(self):
        node = self.app.wait(role="text", pattern=r"^Page ")
        return node.name[len("Page "):]

    def wait_page(self, label):
        wait_until(lambda: self.page_label() == label, "page %s (the reader shows page %s)"
                   % (label, self.page_label()), app=self.app)

    def popup(self, title):
        """The window of a popup, found by the title it shows."""
        heading = self.app.wait(role="frame", name=title)
        return heading.parent()

    def question(self, text):
        """The window of a question sheet, found by its question."""
        label = self.app.wait(role="label", name=text)
        return label.parent()

    def close_popup(self, title):
        """Closes a popup through its window's close button."""
        self.app.click_named("Close", role="push button", within=self.popup(title))
        self.app.wait_gone(role="frame", name=title)

    def reader_answers(self):
        """The reader takes input again: a page turn there and back with the mouse moves
        the page each time, and nothing keeps a core busy afterwards."""
        app = self.app
        page = self.page_area()
        start = self.desktop.screenshot()
        for button in ("Next Page", "Previous Page"):
            app.click_named(button, role="push button")
            start = wait_until(lambda: self.changed_picture(start, page), button + " turned the page", app=app)
        app.assert_idle()

    def changed_picture(self, before, box):
        after = self.desktop.screenshot()
        return after if live.changed(before, after, box) else None

    def page_area(self):
        """The middle of the page, between the panels beside it."""
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        return (x + int(w * 0.3), y + 20, int(w * 0.4), h - 40)

    # -- the flows

    def test_every_reader_popup_answered_with_the_mouse(self):
        # One session for all: signing in and downloading cost more than the popups.
        self.open_book()
        self.go_to_page_popup("3")
        self.reader_answers()
        for step in (self.reader_preferences, self.escape_before_the_keyboard_moves, self.book_menu_after_a_popup,
                     self.bookmark_question,
                     self.print_dialog, self.citations_and_links, self.citation_of_a_book_with_one_author):
            step()
            self.reader_answers()
        self.quit()

    def go_to_page_popup(self, label):
        """Go to Page... from the Book menu: the number typed, OK."""
        app = self.app
        app.click_named("Book", role="menu item")
        # An item the menu shows disabled does nothing when clicked: said as such.
        item = app.wait(role="menu item", pattern=r"^Go to Page")
        self.assertIn("enabled", item.states(), "Go to Page... is enabled in the Book menu")
        app.click_named(role="menu item", pattern=r"^Go to Page")
        window = self.popup("Go to Page...")
        self.picture("go-to-page")
        field = app.wait(role="text", name="Page Number", within=window)
        # The field keeps the last number asked for: all of it is typed over.
        app.click(field)
        self.desktop.key("ctrl+a")
        self.desktop.type(label)
        wait_until(lambda: field.text() == label, "the typed page number", app=app)
        app.click_named("OK", role="push button", within=window)
        app.wait_gone(role="frame", name="Go to Page...")
        self.wait_page(label)

    def escape_before_the_keyboard_moves(self):
        """Escape pressed as a popup shows, before the window manager has moved the
        keyboard from the reader to it, closes it all the same: a person presses it once
        the popup is on the screen."""
        app = self.app
        reader = app.main_window()[0]
        app.click_named("Reader Preferences", role="push button")
        self.popup("Reader Preferences")
        # The keyboard left with the reader, as a busy window manager leaves it for a
        # moment; the press follows at once, before the application hears of the change.
        self.desktop.x.set_input_focus(reader, live.X.RevertToParent, live.X.CurrentTime)
        self.desktop.key("Escape")
        app.wait_gone(role="frame", name="Reader Preferences")

    def book_menu_after_a_popup(self):
        """Right after a popup has closed the Book menu answers, and a menu left by Escape
        leaves the keys with the reader: its items stay enabled and Ctrl+J opens Go to
        Page... at once."""
        app = self.app
        for _ in range(2):
            app.click_named("Book", role="menu item")
            item = app.wait(role="menu item", pattern=r"^Go to Page")
            self.assertIn("enabled", item.states(), "Go to Page... is enabled in the Book menu")
            self.desktop.key("Escape")
            app.wait_gone(role="menu item", pattern=r"^Go to Page")
        self.desktop.key("ctrl+j")
        window = self.popup("Go to Page...")
        app.wait(role="text", name="Page Number", within=window)
        self.desktop.key("Escape")
        app.wait_gone(role="frame", name="Go to Page...")

    def reader_preferences(self):
        app = self.app
        app.click_named("Reader Preferences", role="push button")
        window = self.popup("Reader Preferences")
        book = self.page_area()
        before = self.picture("reader-preferences")

        # A page colour: the choice is marked and the page takes it.
        sepia = app.wait(role="radio button", pattern=r"^Sepia Page Color Mode", within=window)
        app.click(sepia)
        wait_until(lambda: sepia.has_state("checked"), "sepia chosen", app=app)
        wait_until(lambda: live.changed(before, self.desktop.screenshot(), book), "the page in sepia", app=app)
        # Text size: one step up on the slider.
        size = app.wait(role="slider", name="Text Size", within=window)
        start = size.value()
        app.click_named("Increase text size", role="push button", within=window)
        wait_until(lambda: size.value() > start, "a larger text size", app=app)
        # Margin and line height: the large ones.
        for pattern in (r"^Large Margin", r"^Large Line Height"):
            choice = app.wait(role="radio button", pattern=pattern, within=window)
            app.click(choice)
            wait_until(lambda: choice.has_state("checked"), pattern + " chosen", app=app)
        self.picture("reader-preferences-changed")

        # Highlighters: one added through its sheet, then removed through its question.
        app.click_named("Highlighters", role="page tab", within=window)
        app.click_named("Add New Highlighter", role="push button", within=window)
        sheet = app.wait(role="dialog", name="Highlighter name")
        name = app.wait(role="text", name="Highlighter name", within=sheet)
        app.click_named("Tenacious Teal", role="radio button", within=sheet)
        wait_until(lambda: name.text() == "Tenacious Teal", "the colour's name in the field", app=app)
        self.picture("add-new-highlighter")
        app.click_named("Add", role="push button", within=sheet)
        app.wait_gone(role="dialog", name="Highlighter name")
        app.wait(role="push button", pattern=r"Highlighter Tenacious Teal, activate to manage", within=window)
        app.click_named(role="push button", pattern=r"^Delete .*Tenacious Teal$", within=window)
        removal = app.wait(role="dialog", name="Tenacious Teal")
        app.wait(role="label", contains="all of its highlights and notes", within=removal)
        self.picture("remove-highlighter")
        app.click_named("Delete", role="push button", within=removal)
        app.wait_gone(role="dialog", name="Tenacious Teal")
        app.wait_gone(role="push button", pattern=r"Tenacious Teal", within=window)
        self.close_popup("Reader Preferences")

    def bookmark_question(self):
        app = self.app
        page = self.page_label()
        app.click_named("Open Workbook Panel", role="push button")
        panel = app.wait(role="panel", name="Workbook Panel")
        app.click_named("Bookmarks", role="page tab", within=panel)
        app.click_named("Add Bookmark", role="push button", within=panel)
        sheet = self.question("Bookmark current page?")
        app.wait(role="label", name="Add bookmark to page " + page, within=sheet)
        self.picture("bookmark-current-page")
        app.click_named("Add Bookmark", role="push button", within=sheet)
        app.wait_gone(role="label", name="Bookmark current page?")
        app.wait(role="push button", pattern=r"^(Go to|Currently on) Page %s, " % page, within=panel)
        app.click_named("Close Workbook Panel", role="push button")
        app.wait_gone(role="panel", name="Workbook Panel")

    def print_dialog(self):
        app = self.app
        page = self.page_label()
        app.click_named("More Options", role="push button")
        app.click_named("Print", role="push button")
        window = self.popup("Print")
        # The range starts on the page shown.
        for name in ("From page", "To page"):
            field = app.wait(role="text", name=name, within=window)
            self.assertEqual(field.text(), page, name)
        self.picture("print-range")
        app.click_named("Print", role="push button", within=window)
        # A toast says the pages are being prepared, then the desktop's print dialog asks.
        dialog = app.wait(role="dialog", name="Print", seconds=live.STEP_SECONDS * 2)
        self.picture("print-dialog")
        app.click_named("Cancel", role="push button", within=dialog)
        app.wait_gone(role="dialog", name="Print")
        app.wait_gone(role="frame", name="Print")

    def citation_shown(self, window):
        labels = self.app.find_all(role="label", within=window)
        return labels[0].name if labels else None

    def citations_by_format(self, window, title):
        """The citation of each format tab of the open Citation popup, MLA (shown first)
        last again: each names the book and begins with its authors as that format names
        them."""
        app = self.app
        seen = {"MLA": wait_until(lambda: self.citation_shown(window), "the MLA citation", app=app)}
        for tab in ("APA", "HARVARD", "VANCOUVER", "MLA"):
            app.click_named(tab, role="page tab", within=window)
            if tab != "MLA":
                seen[tab] = wait_until(lambda: self.citation_shown(window) not in seen.values() and
                                       self.citation_shown(window), "the %s citation" % tab, app=app)
        wait_until(lambda: self.citation_shown(window) == seen["MLA"], "the first format back", app=app)
        for tab, text in seen.items():
            self.assertIn(title, text, tab)
            self.assertTrue(text.startswith(AUTHORS[title][tab]),
                            "%s begins %r: %r" % (tab, AUTHORS[title][tab], text))
        return seen

    def citation_of_a_book_with_one_author(self):
        """Another book, with one author, from the library: its citations name him alone."""
        app = self.app
        library = r"^(Home|My Library|Favorites)$"
        app.click_named(role="page tab", pattern=library)
        wait_until(lambda: app.find(role="page tab", pattern=library).has_state("selected"), "the library tab",
                   app=app)
        self.open_demo_book(SURVEY, launch=False)
        app.click_named("More book options", role="push button")
        app.click_named("Citation", role="push button")
        window = self.popup("Citation")
        self.picture("citation-one-author")
        self.citations_by_format(window, "The Long Survey")
        app.click_named("Copy", role="push button", within=window)
        app.wait_gone(role="frame", name="Citation")
        wait_until(lambda: self.desktop.clipboard_text().startswith(AUTHORS["The Long Survey"]["MLA"]),
                   "the one author's citation on the clipboard", app=app)

    def citations_and_links(self):
        app = self.app
        # From the table of contents' menu: the citation in each format, then Cancel.
        app.click_named("More book options", role="push button")
        app.click_named("Citation", role="push button")
        window = self.popup("Citation")
        self.picture("citation")

        seen = self.citations_by_format(window, "A Field Guide to Tidepools")
        self.assertEqual(len(set(seen.values())), 4, "four formats, four citations")
        app.click_named("Cancel", role="push button", within=window)
        app.wait_gone(role="frame", name="Citation")
        self.reader_answers()

        # From the Book menu: Copy puts the citation shown on the clipboard, its authors
        # as the format names them.
        app.click_named("Book", role="menu item")
        app.click_named("Citation", role="menu item")
        window = self.popup("Citation")
        shown = wait_until(lambda: self.citation_shown(window), "the citation", app=app)
        app.click_named("Copy", role="push button", within=window)
        app.wait_gone(role="frame", name="Citation")
        wait_until(lambda: self.desktop.clipboard_text() == shown, "the citation on the clipboard", app=app)
        self.assertTrue(self.desktop.clipboard_text().startswith(AUTHORS["A Field Guide to Tidepools"]["MLA"]),
                        self.desktop.clipboard_text())
        self.reader_answers()

        # The link to the page, from the table of contents' menu: Copy.
        app.click_named("More book options", role="push button")
        app.click_named("Copy Link", role="push button")
        window = self.popup("Copy Link")
        link = app.wait(role="label", name="Page URL", within=window).text()
        self.assertTrue(link.startswith("zpx://book/9780000000019?cfi="), link)
        self.picture("copy-link")
        app.click_named("Copy", role="push button", within=window)
        app.wait_gone(role="frame", name="Copy Link")
        wait_until(lambda: self.desktop.clipboard_text() == link, "the link on the clipboard", app=app)
        self.reader_answers()

        # And from the Book menu: Cancel copies nothing.
        app.click_named("Book", role="menu item")
        app.click_named("Copy Link", role="menu item")
        window = self.popup("Copy Link")
        app.click_named("Cancel", role="push button", within=window)
        app.wait_gone(role="frame", name="Copy Link")
        self.assertEqual(self.desktop.clipboard_text(), link)



if __name__ == "__main__":
    live.main()
