"""Reading with the mouse and the keys: a double click selects a word and a triple click
its paragraph, and a held arrow key turns exactly as many pages as its presses one by
one would."""

import re
import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for (?:downloaded book: )?The Long Survey"


class ReadingInput(LiveTestCase):
    def open_book(self):
        self.open_demo_book(BOOK)

    def page_label(self):
        node = self.app.wait(role="text", pattern=r"^Page ")
        return node.name[len("Page "):]

    def page_area(self):
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        return (x + int(w * 0.3), y + 20, int(w * 0.4), h - 40)

    def changed_picture(self, before, box):
        after = self.desktop.screenshot()
        return after if live.changed(before, after, box) else None

    def go_to_page(self, label):
        app = self.app
        app.click_named("Book", role="menu item")
        # An item the menu shows disabled does nothing when clicked: said as such.
        item = app.wait(role="menu item", pattern=r"^Go to Page")
        self.assertIn("enabled", item.states(), "Go to Page... is enabled in the Book menu")
        app.click_named(role="menu item", pattern=r"^Go to Page")
        window = app.wait(role="frame", name="Go to Page...").parent()
        field = app.wait(role="text", name="Page Number", within=window)
        # The field keeps the last number asked for: all of it is typed over.
        app.click(field)
        self.desktop.key("ctrl+a")
        self.desktop.type(label)
        wait_until(lambda: field.text() == label, "the typed page number", app=app)
        app.click_named("OK", role="push button", within=window)
        app.wait_gone(role="frame", name="Go to Page...")
        wait_until(lambda: self.page_label() == label, "page " + label, app=app)
        app.assert_idle()

    def focus_page(self):
        """Gives the page the keyboard with a click beside its text."""
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        self.desktop.click(x + int(w * 0.5), y + h - 12)
        time.sleep(0.2)  # the pointer rests

    def body_line(self, index):
        """A line of the page's text, as (y, left, right): the lines that are long, not
        headings or figures."""
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        lines = live.text_lines(self.desktop.screenshot(), (x + int(w * 0.2), y + 10, int(w * 0.6), h - 20))
        body = [line for line in lines if 10 <= line[1] - line[0] <= 30 and line[3] - line[2] > w * 0.25]
        self.assertGreater(len(body), index, "lines of text on the page")
        top, bottom, left, right = body[index]
        return (top + bottom) // 2, left, right

    def copied_selection(self, point, count):
        """Clicks `count` times at the point and copies what that selected through the
        selection's own menu."""
        app = self.app
        self.desktop.click(*point, count=count)
        app.click_named("Copy", role="push button")
        app.wait_gone(role="push button", name="Add Note")
        return wait_until(lambda: self.desktop.clipboard_text(), "the copied selection", app=app)

    def test_clicks_select_and_a_held_key_turns_pages(self):
        # One session for both: signing in and downloading cost more than the steps.
        app = self.app
        self.open_book()
        self.go_to_page("3")
        y, left, right = self.body_line(2)
        point = (left + (right - left) // 3, y)
        word = self.copied_selection(point, 2)
        self.picture("word-selected")
        self.assertRegex(word, r"^[A-Za-z'\u2019-]+$", "a double click selects one word")
        paragraph = self.copied_selection(point, 3)
        self.picture("paragraph-selected")
        words = paragraph.split()
        self.assertIn(word, re.findall(r"[A-Za-z'\u2019-]+", paragraph), "the paragraph holds the word")
        self.assertGreater(len(words), 25, "a triple click selects the whole paragraph: %r" % paragraph)
        self.assertNotIn("\n", paragraph.strip(), "one paragraph, not more")
        self.assertTrue(paragraph.strip()[-1] in ".!?\u201d\"", "the paragraph ends where it ends: %r" % paragraph)
        # A click elsewhere ends the selection: the menu goes and nothing stays selected.
        self.focus_page()
        app.wait_gone(role="push button", name="Copy")
        app.assert_idle()
        self.held_arrow_key()
        self.quit()

    def held_arrow_key(self):
        """A held arrow key turns as many pages as its presses one by one do."""
        app = self.app
        start = "10"
        # One by one: each press waits for its page.
        self.go_to_page(start)
        self.focus_page()
        first_start = self.desktop.screenshot()
        for _ in range(100):
            before = self.desktop.screenshot()
            self.desktop.key("Right")
            wait_until(lambda: self.changed_picture(before, self.page_area()), "a page turn", app=app)
        one_by_one = self.page_label()
        self.assertNotEqual(one_by_one, start)

        # Held down: the presses come at the key's repeat pace, faster than pages turn.
        self.go_to_page(start)
        self.focus_page()
        # Both runs start from the same place: the page asked for lands where it did.
        self.assertFalse(live.changed(first_start, self.desktop.screenshot(), self.page_area()),
                         "page %s shows as it did before the single presses" % start)
        self.desktop.key_repeat("Right", 100, 0.03)
        labels = wait_until(lambda: app.wait_quiet(quiet=1.5, role="text", pattern=r"^Page "), "the turns to end",
                            app=app)
        self.picture("after-held-key")
        self.assertEqual(self.page_label(), one_by_one,
                         "a held key ends where 100 single presses did (%s from page %s)" % (labels, start))
        app.assert_idle()


if __name__ == "__main__":
    live.main()
