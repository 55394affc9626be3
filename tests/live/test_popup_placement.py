"""Where the reader's menus and popups open, in the real binary under a window manager:
each opened with the mouse from its button, its window measured on the screen (X) and
its anchor in the accessibility tree, and its pixels looked at (a panel is drawn there).
A menu hangs under its button, wholly inside the reader's window; a modal popup without
an anchor opens centred near the top of the screen; every one lies wholly on the screen.
A book opened in a window of its own opens wide enough for its panels and a page."""

import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for A Field Guide"
SECOND_BOOK = r"^Book card for Notes on Quiet Harbours"
# How far under its button a menu's top edge may be, as the accessibility tree gives the
# button: 4 px, where the tree's extents of a framed window's controls may lie up to 6 px
# off what is drawn.
UNDER = (-6, 12)
EDGE = 4


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


class PopupPlacement(LiveTestCase):
    # -- steps shared by the flows

    def open_book(self, card=BOOK):
        app = self.app
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        # A book in the cloud downloads at the first click and opens at the second.
        app.click_named(role="panel", pattern=card)
        app.wait(role="notification", contains="was successfully downloaded", seconds=live.STEP_SECONDS * 2)
        app.click_named(role="panel", pattern=card)
        app.wait(role="push button", name="More book options", seconds=live.STEP_SECONDS * 2)
        return self.settled_window()

    def reader_frame(self):
        """The reader's window as X has it (its client area)."""
        window = self.app.main_window()
        return window[3]

    def windows(self):
        return {window.id: frame for window, _, pid, frame in self.desktop.top_windows() if pid == self.app.pid()}

    def new_window(self, before, what):
        """The application's window that was not there before, once its frame holds still."""
        def steady():
            fresh = [frame for wid, frame in self.windows().items() if wid not in before]
            if len(fresh) != 1:
                return None
            time.sleep(0.3)
            again = [frame for wid, frame in self.windows().items() if wid not in before]
            return again[0] if again == fresh else None
        return wait_until(steady, what, app=self.app)

    def wait_closed(self, before, what):
        wait_until(lambda: set(self.windows()) <= set(before), what + " closed", app=self.app)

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

    def open_menu(self, button, what):
        """Clicks the button with the mouse; the menu's window, its picture and frame."""
        before = self.windows()
        anchor = button.extents()
        self.app.click(button)
        menu = self.new_window(before, what)
        return before, anchor, menu

    # -- the flows

    def test_menus_and_popups_open_at_their_anchors_and_on_the_screen(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.library_card_menu()
        self.open_book()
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
        button = app.wait(role="push button", name="Book options for: Notes on Quiet Harbours")
        before, anchor, menu = self.open_menu(button, "the book card's menu")
        app.wait(role="push button", name="Book Details")
        picture = self.picture("library-card-menu")
        self.assert_under(menu, anchor, library, "the book card's menu")
        self.assert_drawn(picture, menu, "the book card's menu")
        self.desktop.key("Escape")
        self.wait_closed(before, "the book card's menu")
        app.assert_idle()

    def table_of_contents_menu(self, reader):
        app = self.app
        button = app.wait(role="push button", name="More book options")
        before, anchor, menu = self.open_menu(button, "the book options menu")
        citation = app.wait(role="push button", name="Citation")
        picture = self.picture("toc-book-options-menu")
        self.assert_under(menu, anchor, reader, "the book options menu")
        self.assertTrue(inside(citation.extents(), menu), "its first row is in its window")
        self.assert_drawn(picture, menu, "the book options menu")
        self.desktop.key("Escape")
        self.wait_closed(before, "the book options menu")

    def more_options_menu(self, reader):
        app = self.app
        button = app.wait(role="push button", name="More Options")
        before, anchor, menu = self.open_menu(button, "the more options menu")
        app.wait(role="push button", name="Print")
        picture = self.picture("more-options-menu")
        self.assert_under(menu, anchor, reader, "the more options menu")
        self.assert_drawn(picture, menu, "the more options menu")
        self.desktop.key("Escape")
        self.wait_closed(before, "the more options menu")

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
        before, anchor, menu = self.open_menu(button, "the highlight row's menu")
        app.wait(role="push button", name="View in Book")
        picture = self.picture("highlight-row-menu")
        self.assert_under(menu, anchor, reader, "the highlight row's menu")
        self.assert_drawn(picture, menu, "the highlight row's menu")
        self.desktop.key("Escape")
        self.wait_closed(before, "the highlight row's menu")
        app.click_named("Close Workbook Panel", role="push button")
        app.wait_gone(role="push button", name="Close Workbook Panel")

    def reader_preferences(self, reader):
        """A modal popup with no anchor opens where its presenter's default puts it:
        centred on the screen, its top 200 points below the screen's top."""
        app = self.app
        button = app.wait(role="push button", name="Reader Preferences")
        before, anchor, popup = self.open_menu(button, "Reader Preferences")
        app.wait(role="radio button", pattern=r"^Sepia Page Color Mode")
        picture = self.picture("reader-preferences")
        x, y, w, h = popup
        self.assertTrue(inside(popup, (0, 0) + live.SCREEN), "on the screen (%s)" % (popup,))
        self.assertLessEqual(abs(x + w / 2 - live.SCREEN[0] / 2), 2, "centred on the screen (%s)" % (popup,))
        self.assertLessEqual(abs(y - 200), 2, "its top 200 px below the screen's top (%s)" % (popup,))
        self.assert_drawn(picture, popup, "Reader Preferences")
        self.desktop.key("Escape")
        self.wait_closed(before, "Reader Preferences")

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
        frame = self.new_window(before, "the book's own window")
        book = app.wait(role="panel", name="Book")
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
        self.wait_closed(before, "the book's own window")
        self.quit()


if __name__ == "__main__":
    live.main()
