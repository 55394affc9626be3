"""Texts as a person reads them on the screen: each one whole inside its control, none
over another. One session passes the sign-in chooser, the home page's store banner and
study panel, the book's contents opened all the way, the workbook's more-highlighters
popup and a flashcard review's counter. Pictures land under
<build>/live-pictures/TextsFit-test_texts_fit_their_controls/."""

import subprocess

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
DECK = "Tidepool terms"
REVIEW = "Flashcards - " + GUIDE_TITLE


def overlap(a, b):
    """Whether two boxes (x, y, width, height) share any pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def ink_box(image, box, ink):
    """The bounding box (left, top, right, bottom) of the pixels in box that `ink` picks."""
    x0, y0, w, h = box
    region = image.crop((x0, y0, x0 + w, y0 + h)).convert("RGB")
    pixels = region.load()
    found = [(x, y) for y in range(h) for x in range(w) if ink(*pixels[x, y])]
    if not found:
        return None
    xs = [x for x, _ in found]
    ys = [y for _, y in found]
    return x0 + min(xs), y0 + min(ys), x0 + max(xs), y0 + max(ys)


def settled_picture(case, name, box):
    """A picture taken once the box holds still."""
    case.still_screenshot(box, apart=0.2)
    return case.picture(name)


def natural_width(text, size):
    """The width a text takes in the application's font at a point size (one point is
    one pixel here), measured with the font file itself."""
    from PIL import ImageFont
    path = subprocess.run(["fc-match", "-f", "%{file}", "Roboto"], capture_output=True, text=True).stdout
    return ImageFont.truetype(path, size).getlength(text)


class TextsFit(LiveTestCase):
    def test_texts_fit_their_controls(self):
        app = self.app
        app.launch()
        self.chooser_list_fits()
        self.sign_in()
        self.store_banner_keeps_its_heading_clear()
        self.study_promise_wraps_whole()
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        self.open_card(GUIDE_TITLE, GUIDE_ID)
        app.wait(role="push button", name="More book options", seconds=live.STEP_SECONDS * 2)
        self.contents_rows_hold_their_titles()
        self.filter_popup_shows_its_text()
        self.review_counter_inside_its_ring()
        self.quit()

    # -- sign-in chooser

    def chooser_list_fits(self):
        """Every demo account's line lies inside the list, with no sideways scroll bar."""
        app = self.app
        button = self._chooser_button()
        chooser = button.parent()
        accounts = app.wait(role="list item", contains="@example.org")
        listing = accounts.parent()
        self.picture("chooser")
        lx, ly, lw, lh = listing.extents()
        for item in app.find_all(role="list item", contains="@example.org"):
            x, y, w, h = item.extents()
            self.assertLessEqual(x + w, lx + lw, "%r ends inside the list (%r)" % (item.name, listing.extents()))
        sideways = [node for node in chooser.walk() if node.role == "scroll bar" and node.has_state("horizontal")
                    and node.has_state("showing")]
        self.assertEqual(sideways, [], "no sideways scroll bar under the accounts")

    # -- home page

    def show_home(self):
        self.app.click_named("Home", role="push button")
        self.app.wait(role="heading", contains="Welcome to Lexishelf")

    def store_banner_keeps_its_heading_clear(self):
        """The store banner's Shop Now stands below its heading, and the banner keeps the
        page's margin before the scroll bar."""
        app = self.app
        self.show_home()
        shop = app.wait(role="push button", name="Shop Now")
        app.scroll_into_view(shop)
        shop_box = app.settled_extents(shop)
        heading = app.wait(role="label", name="Find additional eTextbooks on our Store!")
        heading_box = heading.extents()
        settled_picture(self, "home-store-banner", (heading_box[0] - 40, heading_box[1] - 70, heading_box[2] + 80, 240))
        self.assertFalse(overlap(shop_box, heading_box), "Shop Now %r clear of the heading %r" % (shop_box, heading_box))
        self.assertGreater(shop_box[1], heading_box[1] + heading_box[3], "Shop Now below the heading")
        bars = [node.extents() for node in app.find_all(role="scroll bar") if node.extents()[0] > heading_box[0]]
        self.assertTrue(bars, "the home page's scroll bar")
        banner_right = heading_box[0] + heading_box[2] + 40
        self.assertLessEqual(banner_right, min(bar[0] for bar in bars) - 20, "the banner ends before the scroll bar")

    def study_promise_wraps_whole(self):
        """The study panel's promise shows in whole lines of white text inside the panel."""
        app = self.app
        line = app.wait(role="label", name="Learn how to use your reader to its full potential.")
        # The panel closes the page: scrolled to the end, it shows whole. The wheel turns
        # over the banner, in sight.
        self.desktop.wheel(*app.wait(role="push button", name="Shop Now").center(), 40)
        x, y, w, h = app.settled_extents(line)
        bars = [node.extents() for node in app.find_all(role="scroll bar") if node.extents()[0] > x]
        self.assertTrue(bars, "the home page's scroll bar")
        # The panel: 340 wide at the page's margin, 20 below this line, as tall as the
        # three tiles beside it.
        right = min(bar[0] for bar in bars) - 33
        top = y + h + 20
        panel = (right - 340, top, 340, 3 * 150 + 2 * 16)
        image = settled_picture(self, "home-study-panel", panel)
        # Between the logo's row and the button, the text's white lines.
        box = (panel[0] + 4, top + 90, panel[2] - 8, panel[3] - 90 - 90)
        white = lambda r, g, b: r > 225 and g > 225 and b > 225
        lines = live.text_lines(image, box, ink=white)
        self.assertGreaterEqual(len(lines), 2, "the promise wraps onto two lines or more: %r" % (lines,))
        for _, _, _, line_right in lines:
            self.assertLess(line_right, panel[0] + panel[2] - 8, "a line of the promise ends inside the panel")

    # -- the book's contents

    def contents_rows_hold_their_titles(self):
        """Expanded with the mouse, then again from the keyboard: each row holds its title
        whole, and no row runs into the next."""
        app, desktop = self.app, self.desktop
        app.click_named("Expand", role="push button")
        self.assert_rows_whole("contents-expanded")
        collapse = app.wait(role="push button", name="Collapse")
        app.click(collapse)
        wait_until(lambda: len(self.rows()) < 6, "the contents collapsed", app=app)
        # The focus stays on Collapse; Expand is the control before it.
        desktop.key("shift+Tab")
        wait_until(lambda: app.find(role="push button", name="Expand").has_state("focused"), "Expand focused", app=app)
        desktop.key("space")
        self.assert_rows_whole("contents-expanded-by-keyboard")

    def rows(self):
        # A row handed back as the list reloads answers no box: it is no longer shown.
        return [node for node in self.app.find_all(role="tree item") if (node.extents() or (0, 0, 0, 0))[3] > 0]

    def assert_rows_whole(self, picture):
        app = self.app
        wait_until(lambda: len(self.rows()) >= 10, "the contents expanded", app=app)
        app.wait_quiet(role="tree item")
        self.picture(picture)
        shown = []
        for row in self.rows():
            titles = [node for node in row.children() if node.role == "push button" and node.name == row.name]
            self.assertTrue(titles, "the row %r has its title button" % row.name)
            shown.append((row.name, row.extents(), titles[0].extents()))
        shown.sort(key=lambda entry: entry[1][1])
        for name, (x, y, w, h), (tx, ty, tw, th) in shown:
            self.assertGreaterEqual(ty, y - 1, "%r: its title starts inside its row" % name)
            self.assertLessEqual(ty + th, y + h + 1, "%r: its title ends inside its row" % name)
        for (above, box, _), (below, next_box, _) in zip(shown, shown[1:]):
            self.assertLessEqual(box[1] + box[3], next_box[1] + 1, "%r runs into %r" % (above, below))

    # -- the workbook

    def filter_popup_shows_its_text(self):
        """The more-highlighters popup shows "Filter by highlighter" whole."""
        app = self.app
        app.click_named("Open Workbook Panel", role="push button")
        app.wait(role="push button", name="Show more highlighters")
        # The reader's first tips, when they still float over the page, go first.
        if app.find(role="label", pattern=r"^Askwyn practice questions are enabled|^Answer Askwyn questions"):
            self.close_feature_tips()
        before = {window[0].id for window in app.windows()}
        app.click_named("Show more highlighters", role="push button")

        def in_popup():
            for node in app.find_all(role="label", name="Filter by highlighter"):
                window = app.window_of(node)
                if window and window[0].id not in before:
                    return node
            return None
        label = wait_until(in_popup, "the popup's filter text", app=app)
        x, y, w, h = app.settled_extents(label)
        image = self.picture("workbook-more-highlighters")
        needed = natural_width("Filter by highlighter", 11)
        self.assertGreaterEqual(w, needed, "the popup's text field (%d wide) holds its text (%.0f)" % (w, needed))
        dark = lambda r, g, b: r + g + b < 400
        drawn = ink_box(image, (x, y, w, h), dark)
        self.assertIsNotNone(drawn, "the popup's text is drawn")
        self.assertGreaterEqual(drawn[2] - drawn[0] + 2, needed - 3, "the whole text is drawn, not cut short")
        self.desktop.key("Escape")
        wait_until(lambda: in_popup() is None, "the popup closed", app=app)
        app.assert_idle()

    def review_counter_inside_its_ring(self):
        """A review's card counter stands in the middle of its ring, inside it."""
        app = self.app
        app.click_named("Flashcards", role="page tab")
        app.click_named("Deck title " + DECK, role="push button")
        app.click_named("Study", role="push button")
        window = app.wait(role="frame", name=REVIEW)
        counter = app.wait(role="label", name="1/4", within=window)
        x, y, w, h = app.settled_extents(counter)
        image = self.picture("review-counter")
        blue = lambda r, g, b: b > 150 and r < 100
        drawn = ink_box(image, (x - 10, y - 10, w + 20, h + 20), blue)
        self.assertIsNotNone(drawn, "the counter is drawn")
        middle = (drawn[0] + drawn[2]) / 2
        self.assertLess(abs(middle - (x + w / 2)), 2, "the counter %r is centred in its ring (box %r)" % (drawn, (x, y, w, h)))
        # The ring is as wide as the counter's box; its band is seven points wide.
        inner = w / 2 - 7
        self.assertLess((x + w / 2) - drawn[0], inner, "the counter's left end inside the ring")
        self.assertLess(drawn[2] - (x + w / 2), inner, "the counter's right end inside the ring")
        # Back to the library before quitting: the question is found sooner in its tree.
        app.click_named("My Library", role="page tab")
        app.wait(role="push button", name="My Library")


if __name__ == "__main__":
    live.main()
