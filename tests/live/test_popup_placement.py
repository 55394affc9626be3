"""Where the reader's menus and popups open, in the real binary under a window manager:
each opened with the mouse from its button, its window measured on the screen (X) and
its anchor in the accessibility tree, and its pixels looked at (a panel is drawn there).
A menu hangs under its button, wholly inside the reader's window; a modal popup without
an anchor opens centred near the top of the screen; every one lies wholly on the screen.
A book opened in a window of its own opens wide enough for its panels and a page.
The feature tip leaving the keys with the reader as it comes up, and going with a press
in the page's text, which the page still takes; the book's first tips,
its selection menu, note editor and review bar as a person sees them: each close button
a cross alone, the tips gone once the search is typed into, the menu's rows starting
together, the editor's and the bar's pictures standing out."""

import re
import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for (?:downloaded book: )?A Field Guide"
SECOND_BOOK = r"^Book card for (?:downloaded book: )?Notes on Quiet Harbours"
# How far under its button a menu's top edge may be, as the accessibility tree gives the
# button: 4 px, where the tree's extents of a framed window's controls may lie up to 6 px
# off what is drawn.
UNDER = (-6, 12)
EDGE = 4
FEATURE_TIP = r"^Askwyn practice questions are enabled"
NUDGE_TIP = r"^Answer Askwyn questions"
# The note editor's buttons' ground in the light look, the review bar buttons' in the dark.
BRAND_LIGHT = (0x00, 0x7F, 0xAD)
THEME_5C_DARK = (0x57, 0x73, 0xBF)


def distance(a, b):
    return max(abs(int(a[i]) - int(b[i])) for i in range(3))


def contrast(a, b):
    """The ratio of two pixels' relative luminances, 1 to 21."""
    def luminance(p):
        def linear(v):
            v = v / 255.0
            return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
        return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2])
    x, y = luminance(a), luminance(b)
    return (max(x, y) + 0.05) / (min(x, y) + 0.05)


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


class PopupPlacement(LiveTestCase):
    # -- steps shared by the flows

    def open_book(self, card=BOOK):
        return self.open_demo_book(card, launch=False)

    def reader_frame(self):
        """The reader's window as X has it (its client area)."""
        window = self.app.main_window()
        return window[3]

    def windows(self):
        return {window.id: frame for window, _, pid, frame in self.desktop.top_windows() if pid == self.app.pid()}

    def new_window(self, before, what, row=None):
        """The application's window that was not there before (the one that shows a node
        matching the row's criteria, when given: a notice may open meanwhile), once its
        frame holds still."""
        def holds(frame, node):
            cx, cy = node.center()
            return frame[0] <= cx < frame[0] + frame[2] and frame[1] <= cy < frame[1] + frame[3]

        def fresh():
            frames = [frame for wid, frame in self.windows().items() if wid not in before]
            if row is not None:
                nodes = self.app.find_all(**row)
                frames = [f for f in frames if any(holds(f, node) for node in nodes)]
            return frames

        def smallest():
            # The main window can come back as a new one too (its tab frame shown again):
            # the popup is the smallest window that holds the row.
            frames = fresh()
            return min(frames, key=lambda f: f[2] * f[3]) if frames else None

        def steady():
            first = smallest()
            if first is None:
                return None
            time.sleep(0.15)
            return first if smallest() == first else None
        return wait_until(steady, what, app=self.app)

    def wait_closed(self, frame, what):
        wait_until(lambda: frame not in self.windows().values(), what + " closed", app=self.app)

    def assert_drawn(self, picture, box, what):
        """A panel is painted where the popup is: not the black of a see-through window on
        a desktop without a compositor, and more than one colour (its rows' text)."""
        self.assertLess(live.black_share(picture, box), 0.05, what + ": its panel is drawn")
        x, y, w, h = box
        colours = picture.crop((x, y, x + w, y + h)).getcolors(maxcolors=100000)
        self.assertTrue(colours is None or len(colours) > 2, what + ": something is drawn on the panel")

    def assert_under(self, menu, anchor, area, what):
        """The menu hangs under its anchor with an edge on one of the anchor's, wholly
        inside the area and on the screen."""
        mx, my, mw, mh = menu
        ax, ay, aw, ah = anchor
        gap = my - (ay + ah)
        self.assertTrue(UNDER[0] <= gap <= UNDER[1],
                        "%s: its top %d px under its button (menu %s, button %s)" % (what, gap, menu, anchor))
        self.assertTrue(abs(mx - ax) <= EDGE or abs((mx + mw) - (ax + aw)) <= EDGE,
                        "%s: an edge on its button's (menu %s, button %s)" % (what, menu, anchor))
        self.assertTrue(inside(menu, area), "%s: inside the reader's window (menu %s, window %s)" % (what, menu, area))
        self.assertTrue(inside(menu, (0, 0) + live.SCREEN), "%s: on the screen (%s)" % (what, menu))

    def open_menu(self, button, what, row):
        """Clicks the button with the mouse; the window that then shows the row (a push
        button's name, or criteria) and a picture of it. A menu can still close by itself
        just after it opened, when the desktop's late answer takes the keyboard from it
        (a fault of its own, seen on two busy cores): it is then opened once more, as a
        person would, and placed the same."""
        criteria = {"role": "push button", "name": row} if isinstance(row, str) else row
        for attempt in (1, 2):
            before = self.windows()
            anchor = button.extents()
            self.app.click(button)
            self.app.wait(**criteria)
            try:
                frame = self.new_window(before, what, criteria)
            except live.LiveFailure:
                if attempt == 2 or self.app.find(**criteria):
                    raise
                continue
            picture = self.desktop.screenshot()
            if frame in self.windows().values():
                return before, anchor, frame, picture
            if attempt == 2:
                self.fail(what + " closed by itself twice")
        raise AssertionError("unreachable")

    # -- the flows

    def test_menus_and_popups_open_at_their_anchors_and_on_the_screen(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.library_card_menu()
        self.open_book()
        self.feature_tip_leaves_the_keys_with_the_reader()
        reader = self.reader_frame()
        for step in (self.table_of_contents_menu, self.more_options_menu, self.highlight_row_menu,
                     self.reader_preferences):
            step(reader)
            app.assert_idle()
        self.quit()

    def library_card_menu(self):
        """The options menu of the library's rightmost card, whose room to the right ends
        at the window's edge."""
        app = self.app
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        library = self.reader_frame()
        button = app.wait(role="push button", pattern=r"^Book options for( downloaded book)?: Notes on Quiet Harbours$")
        before, anchor, menu, picture = self.open_menu(button, "the book card's menu", "Book Details")
        picture.save(self.pictures + "/library-card-menu.png")
        self.assert_under(menu, anchor, library, "the book card's menu")
        self.assert_drawn(picture, menu, "the book card's menu")
        self.desktop.key("Escape")
        self.wait_closed(menu, "the book card's menu")
        app.assert_idle()

    def table_of_contents_menu(self, reader):
        app = self.app
        button = app.wait(role="push button", name="More book options")
        before, anchor, menu, picture = self.open_menu(button, "the book options menu", "Citation")
        picture.save(self.pictures + "/toc-book-options-menu.png")
        self.assert_under(menu, anchor, reader, "the book options menu")
        self.assert_drawn(picture, menu, "the book options menu")
        self.desktop.key("Escape")
        self.wait_closed(menu, "the book options menu")

    def more_options_menu(self, reader):
        app = self.app
        button = app.wait(role="push button", name="More Options")
        before, anchor, menu, picture = self.open_menu(button, "the more options menu", "Print")
        picture.save(self.pictures + "/more-options-menu.png")
        self.assert_under(menu, anchor, reader, "the more options menu")
        self.assert_drawn(picture, menu, "the more options menu")
        self.desktop.key("Escape")
        self.wait_closed(menu, "the more options menu")

    def highlight_row_menu(self, reader):
        app = self.app
        app.click_named("Open Workbook Panel", role="push button")
        app.wait(role="push button", name="Close Workbook Panel")
        _, (x, y, w, h) = app.wait_quiet(role="push button", name="Why the Water Moves")[0]
        # The row's options button shows while the pointer is over the row.
        self.desktop.move(x + w // 2, y + h + 40)

        def options():
            for node in app.find_all(role="push button", name="More Options"):
                nx, ny, nw, nh = node.extents()
                if nx > x and y + h <= ny <= y + h + 120:
                    return node
            return None
        button = wait_until(options, "the highlight row's options button", app=app)
        before, anchor, menu, picture = self.open_menu(button, "the highlight row's menu", "View in Book")
        picture.save(self.pictures + "/highlight-row-menu.png")
        self.assert_under(menu, anchor, reader, "the highlight row's menu")
        self.assert_drawn(picture, menu, "the highlight row's menu")
        self.desktop.key("Escape")
        self.wait_closed(menu, "the highlight row's menu")
        app.click_named("Close Workbook Panel", role="push button")
        app.wait_gone(role="push button", name="Close Workbook Panel")

    def reader_preferences(self, reader):
        """A modal popup with no anchor opens where its presenter's default puts it:
        centred on the screen, its top 200 points below the screen's top."""
        app = self.app
        button = app.wait(role="push button", name="Reader Preferences")
        before, anchor, popup, picture = self.open_menu(
            button, "Reader Preferences", {"role": "radio button", "pattern": r"^Sepia Page Color Mode"})
        picture.save(self.pictures + "/reader-preferences.png")
        x, y, w, h = popup
        self.assertTrue(inside(popup, (0, 0) + live.SCREEN), "on the screen (%s)" % (popup,))
        self.assertLessEqual(abs(x + w / 2 - live.SCREEN[0] / 2), 2, "centred on the screen (%s)" % (popup,))
        self.assertLessEqual(abs(y - 200), 2, "its top 200 px below the screen's top (%s)" % (popup,))
        self.assert_drawn(picture, popup, "Reader Preferences")
        self.desktop.key("Escape")
        self.wait_closed(popup, "Reader Preferences")

    def test_tips_rows_and_study_buttons_as_a_person_sees_them(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_book()
        self.tips_close_with_their_cross_alone()
        self.search_typed_while_the_tips_show()
        self.selection_rows_start_together()
        self.note_editor_buttons_drawn()
        self.switch_look("Dark")
        self.review_bar_in_the_dark()
        self.quit()

    def feature_tip_leaves_the_keys_with_the_reader(self):
        """The one-time feature tip comes up while a person reads with the keys: the reader
        keeps them, so a Tab pressed just after the tip shows moves on in the reader, not
        onto the tip's Close button (the key closes the tip as it goes)."""
        app, desktop = self.app, self.desktop
        cover = app.wait(role="push button", pattern=r"^Book cover for A Field Guide")
        wait_until(lambda: cover.has_state("focused"), "the reader to take the keyboard", app=app)
        text = app.wait(role="label", pattern=FEATURE_TIP, seconds=live.STEP_SECONDS * 2)
        tip = wait_until(lambda: app.window_of(text), "the tip's window", app=app)
        close = next(node for node in app.find_all(role="push button", name="Close") if app.window_of(node) == tip)
        reader = app.main_window()
        self.assertNotEqual(tip[0].id, reader[0].id, "the tip floats in a window of its own")
        desktop.key("Tab")

        def moved_on():
            if close.has_state("focused"):
                return "the tip"
            if cover.has_state("focused"):
                return None
            for node in app.root().walk(depth=40):
                if node.role != "application" and node.has_state("focused"):
                    return node
            return None
        went = wait_until(moved_on, "the Tab to move the keyboard on", app=app)
        self.assertNotEqual(went, "the tip", "the tip took the keys from the page it points into")
        self.assertEqual(app.window_of(went)[0].id, reader[0].id,
                         "Tab moved on in the reader (to %s %r)" % (went.role, went.name))

    def test_a_press_in_the_page_closes_the_feature_tip(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_book()
        self.press_in_the_page_closes_the_feature_tip()
        self.quit()

    def press_in_the_page_closes_the_feature_tip(self):
        """The one-time feature tip floats over the page as the book opens: a drag across
        the page's text, the tip still up, closes it with its press as a press anywhere
        else in the window does, and the page still takes the press: the words are
        selected, their menu showing."""
        app, desktop = self.app, self.desktop
        text = app.wait(role="label", pattern=FEATURE_TIP, seconds=live.STEP_SECONDS * 2)
        tip = wait_until(lambda: app.window_of(text), "the tip's window", app=app)[3]
        x, y, w, h = app.settled_extents(app.wait(role="panel", name="Book"))
        toc = app.wait(role="panel", name="Table of Contents Panel").extents()
        left = toc[0] + toc[2] + 150
        box = (left, y + 40, 240, h - 120)
        def clear_of_the_tip(line):
            beside = tip[0] + tip[2] < left - 10 or left + 210 < tip[0]
            return beside or line[1] < tip[1] - 4 or tip[1] + tip[3] + 4 < line[0]
        lines = [line for line in live.text_lines(desktop.screenshot(), box)
                 if 8 <= line[1] - line[0] <= 40 and clear_of_the_tip(line)]
        self.assertTrue(lines, "the page shows lines of text clear of the tip (%s)" % (tip,))
        line = (lines[len(lines) // 2][0] + lines[len(lines) // 2][1]) // 2
        self.assertIsNotNone(app.find(role="label", pattern=FEATURE_TIP), "the tip still up before the press")
        desktop.drag((left, line), (left + 200, line))
        app.wait_gone(role="label", pattern=FEATURE_TIP)
        app.wait(role="push button", name="Copy")
        self.picture("tip-gone-text-selected")
        app.assert_idle()

    def tips_close_with_their_cross_alone(self):
        """The book's first tips: each one's close button is its cross on the tip's ground,
        with no bezel round it."""
        app = self.app
        image = None
        for pattern in (FEATURE_TIP, NUDGE_TIP):
            text = app.wait(role="label", pattern=pattern, seconds=live.STEP_SECONDS * 2)
            window = wait_until(lambda: app.window_of(text), "the tip's window", app=app)
            close = next(node for node in app.find_all(role="push button", name="Close")
                         if app.window_of(node) == window)
            x, y, w, h = app.settled_extents(close)
            image = self.picture("feature-tips").convert("RGB")
            ground = image.getpixel((x - 3, y + h // 2))
            band = [(px, py) for px in range(x, x + w) for py in range(y, y + h)
                    if (px < x + 4 or px >= x + w - 4 or py < y + 4 or py >= y + h - 4)
                    and distance(image.getpixel((px, py)), ground) > 40]
            self.assertEqual(band, [], "a bezel round the close button of %s (ground %s)" % (pattern, ground))
            cross = [(px, py) for px in range(x + 6, x + w - 6) for py in range(y + 6, y + h - 6)
                     if distance(image.getpixel((px, py)), ground) > 60]
            self.assertGreater(len(cross), 8, "the close button's cross is drawn (%s)" % pattern)

    def search_typed_while_the_tips_show(self):
        """With the tips up, the search opened and typed into with the keys alone: the
        first key closes the tips, and nothing of them is left over the field."""
        app, desktop = self.app, self.desktop
        self.assertIsNotNone(app.find(role="label", pattern=FEATURE_TIP), "the feature tip shows")
        desktop.key("ctrl+f")
        field = app.wait(role="text", name="Search book")
        wait_until(lambda: field.has_state("focused"), "the search field to take the keyboard", app=app)
        app.wait_gone(role="label", pattern=FEATURE_TIP)
        app.wait_gone(role="label", pattern=NUDGE_TIP)
        desktop.type("tide")
        wait_until(lambda: field.text() == "tide", "the typed term", app=app)
        self.picture("search-typed")
        fx, fy, fw, fh = field.extents()
        main = self.reader_frame()
        for frame in self.windows().values():
            if frame == main:
                continue
            x, y, w, h = frame
            self.assertFalse(x < fx + fw and fx < x + w and y < fy + fh and fy < y + h,
                             "a window %s over the search field %s" % (frame, field.extents()))
        app.click_named(role="push button", pattern=r"^Close Search")
        app.wait_gone(role="text", name="Search book")
        app.assert_idle()

    def selection_rows_start_together(self):
        """Text selected with the mouse: the menu's rows, Create Flashcard with its chevron
        too, start their titles at one inset."""
        app = self.app
        x, y, w, h = app.settled_extents(app.wait(role="panel", name="Book"))
        toc = app.wait(role="panel", name="Table of Contents Panel").extents()
        left = toc[0] + toc[2] + 150
        line = y + h // 2
        self.desktop.drag((left, line), (left + 220, line))
        copy = app.wait(role="push button", name="Copy")
        wait_until(lambda: app.steady_window_height(copy), "the menu holding still", app=app)
        image = self.picture("selection-menu").convert("RGB")

        def text_start(node):
            bx, by, bw, bh = app.settled_extents(node)
            ground = image.getpixel((bx + 2, by + 2))
            for px in range(bx, bx + bw):
                if any(distance(image.getpixel((px, py)), ground) > 150 for py in range(by, by + bh)):
                    return px
            return None
        starts = {name: text_start(app.wait(role="push button", name=name)) for name in ("Copy", "Create Flashcard")}
        self.assertIsNotNone(starts["Copy"], "Copy's title drawn")
        self.assertLessEqual(abs(starts["Create Flashcard"] - starts["Copy"]), 2,
                             "Create Flashcard starts where Copy does (%s)" % starts)

    def note_editor_buttons_drawn(self):
        """Add Note from the menu: the margin's note editor shows Save and Cancel as white
        pictures on the brand colour; Cancel closes it."""
        app = self.app
        app.click_named("Add Note", role="push button")
        save = app.wait(role="push button", name="Save")
        cancel = app.wait(role="push button", name="Cancel")
        wait_until(lambda: app.steady_window_height(save), "the editor holding still", app=app)
        image = self.picture("note-editor").convert("RGB")
        for node in (save, cancel):
            x, y, w, h = app.settled_extents(node)
            pixels = [image.getpixel((px, py)) for px in range(x + 2, x + w - 2) for py in range(y + 2, y + h - 2)]
            brand = sum(distance(p, BRAND_LIGHT) < 40 for p in pixels)
            white = sum(distance(p, (255, 255, 255)) < 60 for p in pixels)
            self.assertGreater(brand, len(pixels) // 2, "%s on the brand colour (at %s)" % (node.name, (x, y, w, h)))
            self.assertGreater(white, len(pixels) // 20, "%s's picture in white on it" % node.name)
        app.click(cancel)
        app.wait_gone(role="push button", name="Save")
        app.assert_idle()

    def review_bar_in_the_dark(self):
        """The guide's deck studied in the dark look: the bar's two buttons show their own
        blue, no bezel, and pictures that stand out on it."""
        app, desktop = self.app, self.desktop
        app.click_named("Open Workbook Panel", role="push button")
        app.click_named("Flashcards", role="page tab")
        title = app.wait(role="push button", pattern=r"^Deck title ")
        x, y, w, h = app.settled_extents(title)
        desktop.move(x + w // 2, y + h // 2)
        app.click_named("Study deck", role="push button")
        repeat = app.wait(role="push button", name="Start deck over")
        shuffle = app.wait(role="push button", name="Shuffle deck and start over")
        wait_until(lambda: app.steady_window_height(repeat), "the review holding still", app=app)
        desktop.move(x, y + 200)
        image = self.picture("review-bar-dark").convert("RGB")
        for node in (repeat, shuffle):
            bx, by, bw, bh = app.settled_extents(node)
            ground = image.getpixel((bx + 4, by + 4))
            self.assertLess(distance(ground, THEME_5C_DARK), 30, "%s in its own blue (%s)" % (node.name, ground))
            strongest = max(contrast(image.getpixel((px, py)), ground)
                            for px in range(bx + 6, bx + bw - 6) for py in range(by + 6, by + bh - 6))
            self.assertGreaterEqual(strongest, 3.0, "%s's picture stands out on it" % node.name)

    def switch_look(self, name):
        app = self.app
        app.choose_look(name)
        box = self.app.wait(role="panel", name="Book").extents()
        probe = (box[0] + 8, box[1] + box[3] // 2, box[0] + 28, box[1] + box[3] // 2 + 40)

        def shown():
            pixels = list(self.desktop.screenshot().convert("L").crop(probe).getdata())
            shade = sum(pixels) / len(pixels)
            return shade < 100 if name == "Dark" else shade > 180
        wait_until(shown, "the page in the %s look" % name, app=app)
        app.assert_idle()

    def test_a_book_in_a_window_of_its_own_opens_with_room_for_its_page(self):
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("View", role="menu item")
        app.click_named("Open Books in New Window", role="menu item")
        app.wait_gone(role="menu item", name="Open Books in New Window")
        library = self.reader_frame()
        before = self.windows()
        self.open_book(SECOND_BOOK)
        book = app.wait(role="panel", name="Book")
        frame = self.new_window(before, "the book's own window", {"role": "panel", "name": "Book"})
        picture = self.picture("book-in-its-own-window")
        self.assertTrue(inside(frame, (0, 0) + live.SCREEN), "on the screen (%s)" % (frame,))
        self.assertNotEqual(frame, library, "a window of its own")
        # Both panels at their narrowest and a page of print between them, as the
        # screen allows.
        self.assertGreaterEqual(frame[2], 1400, "wide enough for two panels and a page (%s)" % (frame,))
        bx, by, bw, bh = book.extents()
        self.assertGreaterEqual(bw, 600, "the page pane keeps a readable width (%s)" % (book.extents(),))
        self.assert_drawn(picture, (bx, by, bw, bh), "the page")
        # The book's window closes with the keyboard; the library's menu then quits.
        self.desktop.key("ctrl+w")
        self.wait_closed(frame, "the book's own window")
        self.quit()


if __name__ == "__main__":
    live.main()
