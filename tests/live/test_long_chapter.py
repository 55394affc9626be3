"""A book of one chapter hundreds of pages long, laid out a part at a time: it opens at its
first page, and page after page follows with the navigation bar's Next Page and with the
keys, each page full of text, back and forth. A chapter of one table a megabyte long opens
and turns its pages the same way."""

import os
import subprocess
import time
import zipfile

import live
from live import LiveTestCase, wait_until


def table_book(path, rows=1700):
    """A book whose one chapter is a single table of two columns, a paragraph a cell."""
    live.write_epub(path, "The Tide Tables", "Ada Tester", [("Tide Tables", ["TABLE"])],
                    book_id="urn:uuid:0f0e0d0c-live-table")
    words = "tide pool shore rock anemone kelp barnacle crab limpet wrack current wave foam sand".split()
    def cell(row, column):
        count = 12 + (row * 7 + column * 11) % 50
        return "Row %d. %s." % (row, " ".join(words[(row * 5 + column * 3 + i) % len(words)] for i in range(count)))
    table = "<table>%s</table>" % "".join("<tr><td>%s</td><td>%s</td></tr>" % (cell(row, 0), cell(row, 1))
                                          for row in range(rows))
    with zipfile.ZipFile(path) as archive:
        files = {info: archive.read(info.filename) for info in archive.infolist()}
    with zipfile.ZipFile(path, "w") as archive:
        for info, data in files.items():
            if info.filename.endswith("c1.xhtml"):
                data = data.replace(b"<p>TABLE</p>", table.encode())
            archive.writestr(info, data)
    return path


class LongChapter(live.PageLines, LiveTestCase):

    def step(self, action, what):
        """Runs an input step and waits until another page shows, full of text."""
        before = self.settled()
        action()
        wait_until(lambda: self.shown() != before, what + " showed another page", app=self.app)
        lines = self.settled()
        self.assertGreater(len(lines), 12, what + " shows a page full of text")
        return lines

    def open_book(self, book, title):
        app = self.app
        second = subprocess.run([app.binary, book], env=app.environment(), timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(second.returncode, 0, "the second process hands the file over and ends")
        wait_until(lambda: app.find(role="frame", name=title), "the book opened", app=app)

    def test_a_chapter_of_one_huge_table_opens_and_turns_its_pages(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_book(table_book(os.path.join(self.work, "one-table.epub")), "The Tide Tables")
        app.click_named("Get Started!", role="push button")
        app.wait_gone(role="push button", name="Get Started!")
        wait_until(lambda: len(self.shown()) > 12, "the table's first page", app=app)
        app.assert_answers()
        self.picture("table-first-page")
        seen = [self.settled()]
        for turn in range(6):
            seen.append(self.step(lambda: app.click_named("Next Page", role="push button"), "Next Page %d" % turn))
            app.assert_answers()
        self.picture("table-six-pages-on")
        self.assertEqual(len(set(map(tuple, seen))), len(seen), "every step showed a page of its own")
        app.assert_idle()
        self.quit()

    def test_pages_follow_one_another_through_a_long_chapter(self):
        app = self.app
        app.launch()
        self.sign_in()
        book = live.long_book(os.path.join(self.work, "long-chapter.epub"), chapters=1, paragraphs=900)
        self.open_book(book, "The Long Shore")
        app.click_named("Get Started!", role="push button")
        app.wait_gone(role="push button", name="Get Started!")
        wait_until(lambda: len(self.shown()) > 12, "the first page's text", app=app)
        self.picture("first-page")
        seen = [self.settled()]
        for turn in range(10):
            seen.append(self.step(lambda: app.click_named("Next Page", role="push button"), "Next Page %d" % turn))
            app.assert_answers()
        self.picture("ten-pages-on")
        # And with the keys alone, back and forth: a click in the page's blank margin, right
        # of the contents, gives it the keys.
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        contents = app.wait(role="push button", name="More book options").extents()
        self.desktop.click(contents[0] + contents[2] + 60, y + int(h * 0.4))
        time.sleep(0.2)  # the pointer rests
        seen.append(self.settled())
        for turn in range(3):
            seen.append(self.step(lambda: self.desktop.key("Page_Up"), "Page Up %d" % turn))
        for turn in range(3):
            seen.append(self.step(lambda: self.desktop.key("Page_Down"), "Page Down %d" % turn))
        self.assertEqual(len(set(map(tuple, seen[:11]))), 11, "every step showed a page of its own")
        app.assert_idle()
        self.quit()
