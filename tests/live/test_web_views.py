"""Clicks inside every web page of the application: the library's Explore page, the
accessibility page of a book's details and a book's study questions beside the reader.
In each, a double click that selects a word, a click on an empty spot that clears it
and, where the page has one, a click on its own control (the Explore link that opens a
book, an answer of the questions); the application survives every click, the page
shows what was done in its pixels, the window around the page keeps taking input and
nothing keeps a core busy once the window is still. (The sign-in page is driven by
every run's sign-in.)"""

import re
import time

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
QUESTIONS = r"^The Rhythm of the Tide: Check Your Understanding$"
TIPS = r"^Askwyn practice questions are enabled|^Answer Askwyn questions"
GUIDE_OPTIONS = r"^Book options for( downloaded book)?: A Field Guide to Tidepools$"


def coloured(image, box):
    """How many pixels inside box (x, y, width, height) have a colour: the pages draw
    their text in greys on white, so colour there is a selection or a chosen control."""
    x, y, w, h = box
    region = image.crop((x, y, x + w, y + h)).convert("RGB")
    return sum(1 for r, g, b in region.getdata() if max(r, g, b) - min(r, g, b) > 60)


def coloured_columns(image, box):
    """The leftmost and rightmost columns inside box that hold coloured pixels, or None."""
    x, y, w, h = box
    region = image.crop((x, y, x + w, y + h)).convert("RGB")
    pixels = region.load()
    columns = [cx for cx in range(w) if any(max(pixels[cx, cy]) - min(pixels[cx, cy]) > 60 for cy in range(h))]
    return (x + columns[0], x + columns[-1]) if columns else None


def newly_coloured(before, after, box):
    """The bounds (left, top, right, bottom) of the pixels inside box that have a colour
    in after and had none in before, or None."""
    x, y, w, h = box
    old = before.crop((x, y, x + w, y + h)).convert("RGB").load()
    new = after.crop((x, y, x + w, y + h)).convert("RGB").load()
    found = [(cx, cy) for cy in range(h) for cx in range(w)
             if max(new[cx, cy]) - min(new[cx, cy]) > 60 and max(old[cx, cy]) - min(old[cx, cy]) <= 60]
    if not found:
        return None
    return (x + min(p[0] for p in found), y + min(p[1] for p in found),
            x + max(p[0] for p in found), y + max(p[1] for p in found))


def inked(image, box, level=160):
    """How many dark or coloured pixels lie inside box: a picture drawn there."""
    x, y, w, h = box
    region = image.crop((x, y, x + w, y + h)).convert("RGB")
    return sum(1 for r, g, b in region.getdata() if min(r, g, b) < level)


def first_word(image, line):
    """The first word of a line of dark text (top, bottom, left, right) as a box: its ink
    up to the first gap wider than a letter's spacing."""
    top, bottom, left, right = line
    gray = image.crop((left, top, right + 1, bottom + 1)).convert("L")
    pixels = gray.load()
    inked = [any(pixels[x, y] < 140 for y in range(gray.height)) for x in range(gray.width)]
    end, gap = 0, 0
    for x, ink in enumerate(inked):
        if ink:
            end, gap = x, 0
        else:
            gap += 1
            if gap >= 4 and end > 0:
                break
    return (left, top, end + 1, bottom - top + 1)


class WebViews(LiveTestCase):
    # -- inside a page

    def drawn_shift(self, document):
        """How far right of its accessible place the page draws its heading: the shift
        at which the heading's box holds the most black letters with clear page just
        before them. (What is drawn is clicked.)"""
        app = self.app
        label = app.wait(role="label", within=app.wait(role="heading", within=document))
        x, y, w, h = app.settled_extents(label)
        reach = 160
        frame = app.main_window()[3]
        left = max(frame[0] + 10, x - reach)
        right = min(frame[0] + frame[2] - 10, x + w + reach)
        gray = self.desktop.screenshot().crop((left, y, right, y + h)).convert("L")
        pixels = gray.load()
        ink = [sum(1 for row in range(gray.height) if pixels[column, row] < 60) for column in range(gray.width)]
        best = None
        for shift in range(left - x, reach + 1):
            start = x + shift - left
            if start < 6 or start >= len(ink) or any(ink[start - 6:start]) or not ink[start]:
                continue
            held = sum(ink[start:start + w])
            if best is None or held > best[0]:
                best = (held, shift)
        self.assertIsNotNone(best, "the heading drawn near its place")
        return best[1]

    def text_of(self, document, pattern):
        """The box of a text of the page that matches, where it is drawn."""
        app = self.app
        node = app.wait(role="label", pattern=pattern, within=document)
        x, y, w, h = app.settled_extents(node)
        return (x + self.drawn_shift(document), y, w, h)

    def select_a_word(self, document, pattern, what):
        """A double click on the first word of a text of the page selects that word and
        no more, in the page's selection colour; the box of its line is returned."""
        app = self.app
        x, y, w, h = self.text_of(document, pattern)
        image = self.desktop.screenshot()
        lines = live.text_lines(image, (x, y, w, h))
        self.assertTrue(lines, "%s shows its text" % what)
        word = first_word(image, lines[0])
        band = (x, word[1] - 3, w, word[3] + 6)
        self.assertIsNone(coloured_columns(image, band), "nothing selected in %s yet" % what)
        self.desktop.click(word[0] + word[2] // 2, word[1] + word[3] // 2, count=2)
        app.assert_answers()
        span = wait_until(lambda: coloured_columns(self.desktop.screenshot(), band),
                          "the word selected in %s" % what, app=app)
        self.picture(re.sub(r"\W+", "-", what.lower()).strip("-") + "-word-selected")
        # The word and its edges, not the line.
        self.assertLessEqual(abs(span[0] - word[0]), 8, "the selection starts at the word (%r, word %r)" % (span, word))
        self.assertLessEqual(abs(span[1] - (word[0] + word[2])), 14,
                             "the selection ends with the word (%r, word %r)" % (span, word))
        return band

    def click_empty(self, document, band, what, spot=None):
        """A click on an empty spot of the page (below its last text unless given): the
        selection in band goes."""
        app = self.app
        if spot is None:
            x, y, w, h = document.extents()
            last = max(node.extents()[1] + node.extents()[3] for node in app.find_all(role="label", within=document))
            window = app.main_window()[3]
            bottom = min(y + h, window[1] + window[3] - 20)
            self.assertGreater(bottom - last, 40, "the page shows an empty spot below its text")
            spot = (x + w // 2, last + (bottom - last) // 2)
        image = self.desktop.screenshot()
        self.assertTrue(all(max(image.getpixel((spot[0] + dx, spot[1] + dy))[:3]) > 230 and
                            min(image.getpixel((spot[0] + dx, spot[1] + dy))[:3]) > 230
                            for dx in (-10, 0, 10) for dy in (-10, 0, 10)), "the spot clicked is empty page")
        self.desktop.click(*spot)
        app.assert_answers()
        wait_until(lambda: coloured_columns(self.desktop.screenshot(), band) is None,
                   "the selection in %s cleared by a click on an empty spot" % what, app=app)

    # -- the pages

    def accessibility_page(self):
        """A book card's options, Book Details, its Accessibility tab: the page, then
        the panel's own tabs and its close."""
        app = self.app
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="push button", pattern=GUIDE_OPTIONS)
        app.click_named("Book Details", role="push button")
        panel = app.wait(role="panel", name="Book Information")
        app.click_named("Accessibility", role="page tab", within=panel)
        document = self.web_page(r"^Accessibility of this Book$")
        self.picture("accessibility-page")
        band = self.select_a_word(document, r"^The publisher's accessibility", "the accessibility page")
        self.click_empty(document, band, "the accessibility page")
        app.assert_answers()
        # The panel around the page: back to the details, then closed.
        app.click_named("Details", role="page tab", within=panel)
        app.wait(role="label", name="Author(s)", within=panel)
        app.click_named("Close Panel", role="push button", within=panel)
        app.wait_gone(role="panel", name="Book Information")

    def explore_page(self):
        """The Explore page: a word, an empty spot, then its link that opens a book of
        the library, which asks to download it first."""
        app = self.app
        app.click_named("Explore", role="push button")
        document = self.web_page(r"^Explore$")
        self.picture("explore")
        band = self.select_a_word(document, r"^Suggestions of books", "the explore page")
        self.click_empty(document, band, "the explore page")
        # The window around the page: the sidebar's shelves, and back.
        app.click_named("My Library", role="push button")
        app.wait(role="heading", name="My Library")
        app.click_named("Explore", role="push button")
        document = self.web_page(r"^Explore$")
        app.click_named(role="link", name="Open a book of your library", within=document)
        app.wait(role="label", contains="download now?")
        app.click_named("Yes", role="push button")
        app.wait(role="page tab", name=GUIDE_TITLE, seconds=live.STEP_SECONDS * 2)

    def open_questions(self):
        """The study-question bar at the reader's foot opens its questions beside the
        page; a tip that comes up meanwhile is closed by its own button first."""
        app = self.app
        for _ in range(3):
            close = app.wait(role="push button", name="Close Practice Questions toast")
            x, y, w, h = app.settled_extents(close)
            self.check_open_control(close)
            # The bar's open control, drawn left of its close.
            self.desktop.click(x - 24, y + h // 2)
            shown = wait_until(lambda: app.find(role="document web", pattern=QUESTIONS) or
                               app.find(role="label", pattern=TIPS), "the questions or a tip", app=app)
            if shown.role == "document web":
                return self.web_page(QUESTIONS)
            self.close_feature_tips(seen=True)
            # The click may have opened the questions behind the tip, the page loading
            # after it went; else the bar is there to be clicked again.
            back = wait_until(lambda: app.find(role="document web", pattern=QUESTIONS) or
                              app.find(role="push button", name="Close Practice Questions toast"),
                              "the questions or the bar again", app=app)
            if back.role == "document web":
                return self.web_page(QUESTIONS)
        self.fail("the bar never opened the questions")

    def check_open_control(self, close):
        """The bar's open control, as assistive technologies place it, covers the bar's
        icon and the open arrow where they are drawn: it ends just left of the close
        button, on its row, with the arrow's picture at its right end and the icon's at
        its left."""
        app = self.app
        cx, cy, cw, ch = app.settled_extents(close)
        control = app.wait(role="push button", name="Show Askwyn")
        x, y, w, h = app.settled_extents(control)
        image = self.desktop.screenshot()
        self.picture("questions-bar")
        where = "the open control at %r, the close button at %r" % ((x, y, w, h), (cx, cy, cw, ch))
        self.assertLessEqual(abs(y - cy), 2, "the open control on the close button's row: " + where)
        self.assertLessEqual(abs(h - ch), 2, "the open control as tall as the close button: " + where)
        self.assertTrue(0 <= cx - (x + w) <= 16, "the open control ends just left of the close button: " + where)
        self.assertGreater(w, 4 * ch, "the open control reaches across the bar to its icon: " + where)
        self.assertGreater(inked(image, (x + w - h, y, h, h)), 10, "the arrow drawn at the control's right end: " + where)
        self.assertGreater(inked(image, (x, y, h, h)), 30, "the icon drawn at the control's left end: " + where)

    def questions_panel(self):
        """The book's study questions: an answer chosen, a word, an empty spot, the
        panel's own close."""
        app = self.app
        self.close_feature_tips()
        document = self.open_questions()
        self.picture("questions")
        answer = app.wait(role="radio button", name="Two", within=document)
        x, y, w, h = document.extents()
        ax, ay, aw, ah = app.settled_extents(answer)
        # The answer's row across the panel: its control is drawn there, in colour once chosen.
        box = (max(0, x - 160), ay - 2, w + 160, ah + 4)
        before = self.desktop.screenshot()
        unchosen = coloured(before, box)
        self.assertFalse(answer.has_state("checked"), "no answer chosen yet")
        app.click(answer)
        app.assert_answers()
        wait_until(lambda: answer.has_state("checked") and coloured(self.desktop.screenshot(), box) > unchosen + 10,
                   "the answer shown chosen", app=app)
        self.picture("questions-answer-chosen")
        # Assistive technologies place the answer where it is drawn: the middle of its
        # box lies on its circle, the part of the row that took the colour of a choice.
        circle = newly_coloured(before, self.desktop.screenshot(), box)
        self.assertIsNotNone(circle, "the chosen answer's circle drawn in colour")
        ax, ay, aw, ah = app.settled_extents(answer)
        middle = (ax + aw // 2, ay + ah // 2)
        self.assertTrue(circle[0] - 2 <= middle[0] <= circle[2] + 2 and circle[1] - 2 <= middle[1] <= circle[3] + 2,
                        "the answer placed at %r, its circle drawn at %r" % (middle, circle))
        self.assertLessEqual(abs(self.drawn_shift(document)), 4, "the page drawn where it is placed")
        band = self.select_a_word(document, r"^How many high tides", "the question page")
        # Right of the answers' short lines, inside the page.
        shift = self.drawn_shift(document)
        self.click_empty(document, band, "the question page", spot=(x + shift + w - 60, ay + ah // 2))
        self.assertTrue(answer.has_state("checked"), "the answer stays chosen")
        self.assertGreater(coloured(self.desktop.screenshot(), box), unchosen + 10, "the answer still shown chosen")
        # The window around the panel: the panel's close, then the library's tab.
        corner = (x + w, y)
        panel_close = min(app.find_all(role="push button", name="Close"),
                          key=lambda node: abs(node.center()[0] - corner[0]) + abs(node.center()[1] - corner[1]))
        app.click(panel_close)
        app.wait_gone(role="document web", pattern=QUESTIONS)

    def test_clicks_inside_every_web_page(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.accessibility_page()
        self.explore_page()
        self.questions_panel()
        # Nothing keeps a core busy in the reader once its page and panel are still.
        app.assert_idle()
        app.click_named("My Library", role="page tab")
        for shelf in ("Favorites", "My Library"):
            app.click_named(shelf, role="push button")
            app.wait(role="heading", name=shelf)
        self.screen_still()
        app.assert_idle()

    def shelf_switches_cost(self):
        """The processor time of the library switching between two shelves and back,
        twice, from a still window to a still window."""
        app = self.app
        app.assert_idle(seconds=live.STEP_SECONDS)
        start = app.cpu_seconds()
        for shelf in ("Favorites", "My Library") * 2:
            app.click_named(shelf, role="push button")
            app.wait(role="heading", name=shelf)
        app.assert_idle(seconds=live.STEP_SECONDS)
        return app.cpu_seconds() - start

    def test_shelves_switch_as_cheaply_after_a_web_page(self):
        """A web page shown once in the library window leaves the window's drawing as it
        was: switching shelves afterwards takes about the processor time it took before."""
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("My Library", role="push button")
        app.wait(role="heading", name="My Library")
        before = self.shelf_switches_cost()
        app.click_named("Explore", role="push button")
        self.web_page(r"^Explore$")
        app.click_named("My Library", role="push button")
        app.wait(role="heading", name="My Library")
        after = self.shelf_switches_cost()
        print("shelf switches: %.2f s of processor time before the web page, %.2f s after" % (before, after))
        self.assertLess(after, before * 2 + 0.2,
                        "switching shelves after the Explore page took %.2f s of processor time, "
                        "before it %.2f s" % (after, before))

    def screen_still(self):
        """Waits until the main window shows the same picture twice a moment apart."""
        def still():
            frame = self.app.main_window()[3]
            first = self.desktop.screenshot()
            time.sleep(0.3)
            return not live.changed(first, self.desktop.screenshot(), frame)
        wait_until(still, "the window to stay still", app=self.app)


if __name__ == "__main__":
    live.main()
