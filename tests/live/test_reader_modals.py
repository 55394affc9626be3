"""The reader's popups, sheets and questions answered with the mouse: each through its
own buttons, tabs and sliders, what it changes checked while it is still open, and the
reader behind it taking input again once it has closed."""

import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for A Field Guide"


class ReaderModals(LiveTestCase):
    # -- steps shared by the flows

    def open_book(self):
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        # A book in the cloud downloads at the first click and opens at the second.
        app.click_named(role="panel", pattern=BOOK)
        # A click meanwhile would cancel the download.
        app.wait(role="alert", contains="was successfully downloaded", seconds=live.STEP_SECONDS * 2)
        app.click_named(role="panel", pattern=BOOK)
        app.wait(role="push button", name="More book options", seconds=live.STEP_SECONDS * 2)
        self.settled_window()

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

    def drag_knob(self, slider, value):
        """Drags a slider's knob from where its value puts it to where `value` would."""
        x, y, w, h = self.app.settled_extents(slider)
        iface = slider.accessible.get_value_iface()
        low, high = iface.get_minimum_value(), iface.get_maximum_value()
        inset = 5  # half the knob: its middle stops that far inside the track's ends

        def at(v):
            return (x + inset + (w - 2 * inset) * (v - low) / (high - low), y + h // 2)
        start, end = at(slider.value()), at(value)
        self.desktop.move(*start)
        time.sleep(0.1)  # the pointer rests on the knob, as a hand's does
        self.desktop.press()
        time.sleep(0.15)
        for step in range(1, 17):
            self.desktop.move(start[0] + (end[0] - start[0]) * step / 16, start[1])
            time.sleep(0.02)
        self.desktop.release()

    # -- the flows

    def test_every_reader_popup_answered_with_the_mouse(self):
        # One session for all: signing in and downloading cost more than the popups.
        self.open_book()
        self.go_to_page_popup("3")
        self.reader_answers()
        for step in (self.reader_preferences, self.bookmark_question, self.print_dialog, self.citations_and_links,
                     self.highlight_with_note_deleted, self.figure_viewer, self.study_question,
                     self.read_aloud_settings):
            step()
            self.reader_answers()
        self.quit()

    def go_to_page_popup(self, label):
        """Go to Page... from the Book menu: the number typed, OK."""
        app = self.app
        app.click_named("Book", role="menu item")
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

    def read_aloud_settings(self):
        app = self.app
        app.click_named("More Options", role="push button")
        app.click_named("Read Aloud", role="push button")
        player = self.popup("Read Aloud")
        app.wait(role="label", name="1.0x", within=player)
        app.click_named("Read Aloud Settings", role="push button", within=player)
        settings = self.popup("Read Aloud Settings")
        speed = app.wait(role="slider", name="Reading speed", within=settings)
        self.assertAlmostEqual(speed.value(), 1.0, places=1)
        # A drag goes to the window that has the keyboard, once it has it.
        wait_until(lambda: settings.has_state("active"), "the settings window key", app=app)
        app.click_named("Speed", role="page tab", within=settings)
        app.wait(role="label", name="Slower", within=settings)
        self.drag_knob(speed, 2.0)
        wait_until(lambda: abs(speed.value() - 2.0) < 0.15, "the speed slider at 2x (it is at %r)" % speed.value(),
                   app=app)
        # The player beside it shows the new speed while the settings are open.
        app.wait(role="label", name="2.0x", within=player)
        self.picture("read-aloud-settings")
        self.close_popup("Read Aloud Settings")
        self.close_popup("Read Aloud")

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

    def go_to_page_of(self, entry):
        app = self.app
        start = self.desktop.screenshot()
        app.click_named(entry, role="push button", within=app.wait(role="tree", name="Table of Contents"))
        wait_until(lambda: self.changed_picture(start, self.page_area()), "the page of " + entry, app=app)
        app.assert_idle()

    def citations_and_links(self):
        app = self.app
        # From the table of contents' menu: the citation in each format, then Cancel.
        app.click_named("More book options", role="push button")
        app.click_named("Citation", role="push button")
        window = self.popup("Citation")
        self.picture("citation")

        def citation():
            labels = app.find_all(role="label", within=window)
            return labels[0].name if labels else None
        seen = {citation()}
        for tab in ("APA", "HARVARD", "VANCOUVER", "MLA"):
            app.click_named(tab, role="page tab", within=window)
            if tab != "MLA":
                text = wait_until(lambda: citation() not in seen and citation(), "the %s citation" % tab, app=app)
                seen.add(text)
        wait_until(lambda: citation() in seen, "the first format back", app=app)
        self.assertEqual(len(seen), 4, "four formats, four citations")
        self.assertTrue(all("A Field Guide to Tidepools" in text for text in seen), seen)
        app.click_named("Cancel", role="push button", within=window)
        app.wait_gone(role="frame", name="Citation")
        self.reader_answers()

        # From the Book menu: Copy puts the citation shown on the clipboard.
        app.click_named("Book", role="menu item")
        app.click_named("Citation", role="menu item")
        window = self.popup("Citation")
        shown = wait_until(lambda: app.find_all(role="label", within=window), "the citation", app=app)[0].name
        app.click_named("Copy", role="push button", within=window)
        app.wait_gone(role="frame", name="Citation")
        wait_until(lambda: self.desktop.clipboard_text() == shown, "the citation on the clipboard", app=app)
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

    def body_line(self, index=0):
        """A line of the page's text, as (y, left, right): the lines that are long, not
        headings or figures."""
        page = self.page_area()
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        lines = live.text_lines(self.desktop.screenshot(), (x + int(w * 0.2), y + 10, int(w * 0.6), h - 20))
        body = [line for line in lines if 10 <= line[1] - line[0] <= 30 and line[3] - line[2] > w * 0.25]
        self.assertGreater(len(body), index, "lines of text on the page %r" % (page,))
        top, bottom, left, right = body[index]
        return (top + bottom) // 2, left, right

    def highlight_with_note_deleted(self):
        app = self.app
        self.go_to_page_of("Part Two: The Residents")
        y, left, right = self.body_line(1)
        # Selected with the mouse: the selection's menu offers the highlighters and a note.
        self.desktop.drag((left + 2, y), (right - 2, y), steps=20)
        app.click_named("Add Note", role="push button", seconds=live.STEP_SECONDS)
        margin = app.wait(role="panel", name="Margin notes Panel")
        save = app.wait(role="push button", name="Save", within=margin)
        editor = wait_until(lambda: [n for n in app.find_all(role="panel", within=margin)
                                     if n.extents() and n.extents()[3] > 30 and n.name == ""], "the note's editor",
                            app=app)[-1]
        app.click(editor)
        self.desktop.type("Ask about tentacles")
        self.picture("note-editor")
        app.click(save)
        app.wait(role="push button", name="Ask about tentacles", within=margin)
        # The first note brings the study questions' introduction over the margin.
        app.click_named("Close Libravo Askwyn Help", role="push button")
        app.wait_gone(role="push button", name="Close Libravo Askwyn Help")
        # The highlight clicked: its menu; its highlighter again removes it, note and all.
        self.desktop.click((left + right) // 2, y)
        highlighters = app.wait(role="panel", name="Highlighters")
        app.wait(role="push button", name="View note")
        chosen = app.wait(role="label", within=highlighters.parent()).name
        app.click_named(chosen, role="push button", within=highlighters)
        sheet = self.question("Delete note & highlight?")
        self.picture("delete-note-and-highlight")
        app.click_named("Delete", role="push button", within=sheet)
        app.wait_gone(role="label", name="Delete note & highlight?")
        app.wait_gone(role="push button", name="Ask about tentacles")

    def figure_viewer(self):
        app = self.app
        # A figure: the page's drawing (a red anemone), its menu, and the viewer.
        x, y, w, h = self.page_area()
        picture = self.desktop.screenshot()
        region = picture.crop((x, y, x + w, y + h)).load()
        spots = [(i, j) for j in range(0, h, 4) for i in range(0, w, 4)
                 if (lambda r, g, b: r > g + 80 and r > b + 60)(*region[i, j])]
        self.assertTrue(spots, "the red anemone of the figure on the page")
        xs, ys = [s[0] for s in spots], [s[1] for s in spots]
        self.desktop.click(x + (min(xs) + max(xs)) // 2, y + (min(ys) + max(ys)) // 2)
        app.click_named("View image", role="push button")
        viewer = wait_until(lambda: next((w for w in app.windows() if w[1].startswith("Figure ")), None),
                            "the figure viewer", app=app)
        title = viewer[1]
        image = app.wait(role="image", name=title)
        box = app.settled_extents(image)
        self.assertTrue(all(0 <= v for v in box[:2]) and box[0] + box[2] <= self.screen[0]
                        and box[1] + box[3] <= self.screen[1], "the figure %r lies on the screen" % (box,))
        before = self.picture("figure-viewer")
        app.click_named("Zoom In", role="push button")
        wait_until(lambda: live.changed(before, self.desktop.screenshot(), box), "the figure zoomed", app=app)
        frame = next(node for node in app.root().children() if node.role == "frame" and node.name == title)
        app.click_named("Close", role="push button", within=frame)
        wait_until(lambda: not app.window_named(title), "the viewer closed", app=app)

    def study_question(self):
        app = self.app
        app.click_named("Askwyn", role="push button")
        panel = app.wait(role="panel", name="Askwyn Panel")
        x, y, w, h = app.settled_extents(panel)
        area = (x + 10, y + 40, w - 30, h - 60)

        def links():
            blue = live.text_lines(self.desktop.screenshot(), area, ink=lambda r, g, b: b > 150 and r < 60 and g < 60)
            return blue if len(blue) >= 2 else None
        found = wait_until(links, "the question sets' links", app=app)
        self.picture("study-questions")
        top, bottom, left, right = found[1]
        before = self.desktop.screenshot()
        self.desktop.click(left + 10, (top + bottom) // 2)
        wait_until(lambda: live.changed(before, self.desktop.screenshot(), area), "question set 2", app=app)
        app.wait_quiet(role="panel", name="Askwyn Panel")

        # The first answer's radio: the first line indented past its question.
        def radio():
            lines = live.text_lines(self.desktop.screenshot(), area)
            question = next((line for line in lines if line[1] - line[0] < 30), None)
            options = [line for line in lines if question and line[2] > question[2] + 15]
            return options[0] if options else None
        option = wait_until(radio, "an answer", app=app)
        spot = (option[2] + 6, (option[0] + option[1]) // 2)
        before = self.desktop.screenshot()
        self.desktop.click(*spot)
        box = (spot[0] - 8, spot[1] - 8, 16, 16)
        wait_until(lambda: live.changed(before, self.desktop.screenshot(), box), "the answer marked", app=app)
        app.assert_answers()
        self.picture("study-question-answered")
        app.click_named("Close", role="push button", within=panel)
        app.wait_gone(role="panel", name="Askwyn Panel")


if __name__ == "__main__":
    live.main()
