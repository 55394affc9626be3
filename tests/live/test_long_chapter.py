"""A book of one chapter hundreds of pages long, laid out a part at a time: it opens at its
first page, and page after page follows with the navigation bar's Next Page and with the
keys, each page full of text, back and forth. A chapter of one table a megabyte long opens
and turns its pages the same way. A contents entry near the end of a chapter of millions
of characters shows its place at once, the window answering while the rest is laid out."""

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


def far_book(path, paragraphs=40000):
    """A book of one chapter of some millions of characters, whose last section, of one
    short line a paragraph, the contents open."""
    words = "tide pool shore rock anemone kelp barnacle crab limpet wrack current wave foam sand".split()
    body = ["<h1>The Far Shore</h1>"]
    for n in range(paragraphs):
        body.append("<p>Paragraph %d. %s.</p>" % (n, " ".join(words[(n * 5 + i) % len(words)] for i in range(60))))
    body.append('<h2 id="far">The Far Reach</h2>')
    body.extend("<p>Reach %d.</p>" % n for n in range(300))
    chapter = ('<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml">'
               "<head><title>The Far Shore</title></head><body>%s</body></html>" % "\n".join(body))
    nav = ('<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml" '
           'xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Contents</title></head><body><nav epub:type="toc">'
           '<ol><li><a href="c1.xhtml">The Far Shore</a></li><li><a href="c1.xhtml#far">The Far Reach</a></li></ol>'
           "</nav></body></html>")
    opf = ('<?xml version="1.0" encoding="UTF-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" version="3.0" '
           'unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">'
           "urn:uuid:0f0e0d0c-live-far</dc:identifier><dc:title>The Far Shore</dc:title><dc:creator>Ada Tester"
           '</dc:creator><dc:language>en</dc:language><meta property="dcterms:modified">2024-01-15T00:00:00Z</meta>'
           '</metadata><manifest><item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>'
           '<item id="c1" href="c1.xhtml" media-type="application/xhtml+xml"/></manifest><spine><itemref idref="c1"/>'
           "</spine></package>")
    return live.write_package(path, {"OEBPS/c1.xhtml": chapter, "OEBPS/nav.xhtml": nav, "OEBPS/content.opf": opf})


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

    def answers_within(self, seconds):
        """Whether an accessibility call is answered within the limit: a main thread busy
        laying out answers late."""
        root = wait_until(self.app.root, "the application in the accessibility registry", app=self.app)
        started = time.monotonic()
        count = root.accessible.get_child_count()
        return count is not None and time.monotonic() - started < seconds

    def test_a_contents_entry_far_into_a_huge_chapter_shows_its_place_at_once(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_book(far_book(os.path.join(self.work, "far-shore.epub")), "The Far Shore")
        app.click_named("Get Started!", role="push button")
        app.wait_gone(role="push button", name="Get Started!")
        width = self.page_box()[2]
        wait_until(lambda: sum(1 for line in self.shown() if line[3] - line[2] > width / 2) > 8,
                   "the chapter's first page, its lines long", app=app)
        # Right away, while the chapter's first pages only are laid out: the section's
        # page, of short lines, shows soon after the click, and the window answers all the
        # while the rest of the chapter is laid out.
        app.click_named("The Far Reach", role="push button")

        def far_page():
            self.assertTrue(self.answers_within(1.0), "the window answers while the far page is laid out")
            # The chapter's paragraphs end in one short line each; the section's run on.
            lines, run, longest = self.shown(), 0, 0
            for line in lines:
                run = run + 1 if line[3] - line[2] < width / 4 else 0
                longest = max(longest, run)
            return lines if longest >= 6 else None
        wait_until(far_page, "the far section's page, its lines short", seconds=8, app=app)
        self.picture("far-section")
        # While the rest is laid out, a page on is the section's next page, and a page back
        # the one before it, of the chapter's long lines and the section's start.
        self.assertTrue(self.answers_within(1.0), "the window answers while the rest is laid out")
        after = self.step(lambda: app.click_named("Next Page", role="push button"), "Next Page after the jump")
        self.assertTrue(all(line[3] - line[2] < width / 4 for line in after), "the next page holds the section too")
        self.assertTrue(self.answers_within(1.0), "the window answers while the rest is laid out")
        self.step(lambda: app.click_named("Previous Page", role="push button"), "Previous Page after the jump")
        back = self.step(lambda: app.click_named("Previous Page", role="push button"), "Previous Page before the section")
        self.assertTrue(any(line[3] - line[2] > width / 2 for line in back), "the page before shows the chapter's text")
        self.assertTrue(self.answers_within(1.0), "the window answers while the rest is laid out")
        # Once it is all laid out, the window rests.
        app.assert_idle(seconds=30)
        self.quit()
