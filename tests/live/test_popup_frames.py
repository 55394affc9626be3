"""Popups as a person sees them over the reader, in one session: the reader's first tips
inside the reader's window under the control they point at, the selection's menu set
apart from the page by its edge in the light and the dark look, the print range popup
walked with the keyboard, whose Tab passes its labels by, and a library search row under
the pointer whose texts stay readable on its hover ground in both looks."""

import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for A Field Guide"
GUIDE = "A Field Guide to Tidepools"
TIPS = {"the feature popover": (r"^Askwyn practice questions are enabled", "Askwyn"),
        "the nudge tooltip": (r"^Answer Askwyn questions", None)}
# How far the arrow's tip may lie from its anchor's edge, as the accessibility tree
# gives the anchor (up to 6 px off what is drawn).
GAP = (-6, 14)


def luminance(pixel):
    r, g, b = pixel[:3]
    return 0.299 * r + 0.587 * g + 0.114 * b


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


class PopupFrames(LiveTestCase):
    def test_tips_menus_focus_and_hover_in_the_real_window(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_demo_book(BOOK, launch=False)
        reader = app.main_window()[3]
        self.tips_inside_the_reader(reader)
        self.close_feature_tips()
        self.selection_menu_edged("light")
        self.print_range_with_the_keyboard()
        app.assert_idle()
        self.library_search_hover("light", first=True)
        self.show_tab(GUIDE)
        self.switch_look("Dark")
        self.selection_menu_edged("dark")
        self.library_search_hover("dark")
        self.quit()

    # -- the steps

    def tips_inside_the_reader(self, reader):
        """Each tip lies wholly in the reader's window and on the screen; the feature
        popover hangs under the Askwyn button, across it."""
        app = self.app
        frames = {}
        for what, (pattern, _) in TIPS.items():
            text = app.wait(role="label", pattern=pattern, seconds=live.STEP_SECONDS * 2)
            frames[what] = wait_until(lambda: self.steady_window(text), what + " holding still", app=app)
        self.picture("first-tips")
        for what, frame in frames.items():
            self.assertTrue(inside(frame, reader), "%s inside the reader's window (%s, window %s)" % (what, frame, reader))
            self.assertTrue(inside(frame, (0, 0) + live.SCREEN), "%s on the screen (%s)" % (what, frame))
        ax, ay, aw, ah = app.wait(role="push button", name=TIPS["the feature popover"][1]).extents()
        x, y, w, h = frames["the feature popover"]
        self.assertTrue(x < ax + aw / 2 < x + w, "the popover across its button (%s, button %s)"
                        % (frames["the feature popover"], (ax, ay, aw, ah)))
        self.assertTrue(GAP[0] <= y - (ay + ah) <= GAP[1], "the popover under its button (%s, button %s)"
                        % (frames["the feature popover"], (ax, ay, aw, ah)))

    def steady_window(self, node):
        first = self.app.window_of(node)
        time.sleep(0.15)
        again = self.app.window_of(node)
        return again[3] if first and again and first[3] == again[3] else None

    def switch_look(self, name):
        """View > Appearance, with the mouse; the page follows the look."""
        app = self.app
        app.click(app.wait(role="menu item", name="View"))
        app.click(app.wait(role="menu item", name="Appearance"))
        app.click(app.wait(role="menu item", name=name))
        box = self.page_margin()

        def shown():
            image = self.desktop.screenshot()
            shade = sum(luminance(p) for p in image.crop(box).getdata()) / ((box[2] - box[0]) * (box[3] - box[1]))
            return shade < 100 if name == "Dark" else shade > 180
        wait_until(shown, "the page in the %s look" % name, app=app)
        app.assert_idle()

    def page_margin(self):
        """A stretch of the page's ground left of its text column."""
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        toc = self.app.wait(role="panel", name="Table of Contents Panel").extents()
        left = toc[0] + toc[2] + 6
        return (left, y + h // 2, left + 20, y + h // 2 + 40)

    def selection_menu_edged(self, look):
        """Text selected with the mouse opens its menu over the page: the menu's panel is
        the page's colour, so its four sides show an edge apart from what is inside."""
        app = self.app
        x, y, w, h = app.settled_extents(app.wait(role="panel", name="Book"))
        toc = app.wait(role="panel", name="Table of Contents Panel").extents()
        left = toc[0] + toc[2] + 150
        line = y + h // 2
        before = {window[0].id for window in app.windows()}
        self.desktop.drag((left, line), (left + 220, line))
        copy = app.wait(role="push button", name="Copy")

        def menu():
            window = app.window_of(copy)
            return window if window and window[0].id not in before else None
        frame = wait_until(menu, "the selection's menu in a window of its own", app=app)[3]
        frame = wait_until(lambda: self.steady_window(copy), "the menu holding still", app=app)
        image = self.desktop.screenshot().convert("RGB")
        self.picture("selection-menu-" + look)
        mx, my, mw, mh = frame
        # The middle of each side: the pixel on the edge and one a few pixels in.
        sides = {"top": ((mx + mw // 2, my), (mx + mw // 2, my + 4)),
                 "bottom": ((mx + mw // 2, my + mh - 1), (mx + mw // 2, my + mh - 5)),
                 "left": ((mx, my + mh // 3), (mx + 4, my + mh // 3)),
                 "right": ((mx + mw - 1, my + mh // 3), (mx + mw - 5, my + mh // 3))}
        for side, (edge, within) in sides.items():
            difference = abs(luminance(image.getpixel(edge)) - luminance(image.getpixel(within)))
            self.assertGreater(difference, 20, "the menu's %s edge in the %s look (%s against %s)"
                               % (side, look, image.getpixel(edge), image.getpixel(within)))
        self.desktop.key("Escape")
        app.wait_gone(role="push button", name="Copy")

    def print_range_with_the_keyboard(self):
        """The print range opens with its first page field focused, not its instruction;
        Tab walks its fields, steppers and button and never stops on a label."""
        app = self.app
        app.click_named("More Options", role="push button")
        app.click_named("Print", role="push button")
        window = app.wait(role="frame", name="Print").parent()
        instruction = app.wait(role="label", pattern=r"^Enter Pages", within=window)
        field = app.wait(role="text", name="From page", within=window)
        wait_until(lambda: field.has_state("focused"), "the first page field focused", app=app)
        self.picture("print-range-focus")
        self.assertFalse(instruction.has_state("focused"), "the instruction is not focused")
        stops = []
        for _ in range(6):
            self.desktop.key("Tab")
            time.sleep(0.1)  # a key at a person's pace
            focused = wait_until(lambda: self.focused_in(window), "something focused after Tab", app=app)
            stops.append((focused.role, focused.name))
        self.assertFalse([stop for stop in stops if stop[0] == "label"], "Tab stops on a label: %s" % stops)
        for stop in (("text", "To page"), ("push button", "Print")):
            self.assertIn(stop, stops, "Tab reaches %s %s" % stop)
        self.desktop.key("Escape")
        app.wait_gone(role="frame", name="Print")

    def show_tab(self, name):
        self.app.click_named(name, role="page tab")
        wait_until(lambda: (lambda tab: tab and tab.has_state("selected"))(self.app.find(role="page tab", name=name)),
                   "the tab " + name, app=self.app)

    def library_search_hover(self, look, first=False):
        """The library's search inside the books lists the guide; under the pointer its
        row takes the hover ground, on which the author and the count of matches still
        stand out."""
        app, desktop = self.app, self.desktop
        if first:
            self.show_tab("My Library")
            app.click_named("Search", role="push button")
            app.click(app.wait(role="text", pattern=r"^Search by ISBN"))
            desktop.type("tide")
            app.click_named(role="push button", pattern=r"^View all content search results for")
        else:
            self.show_tab("Search")
        # The row and its count are both buttons of that name; the count is the short one.
        count = wait_until(lambda: next((node for node in app.find_all(role="push button", name="View all search results")
                                         if 0 < node.extents()[2] < 400), None), "the count of matches", app=app)
        author = app.wait(role="label", name="Marta Lindgren; Owen Achebe")
        x, y, w, h = app.settled_extents(count)
        ax, ay, aw, ah = app.settled_extents(author)
        # Between the author and the count: the row's own ground.
        spot = ((ax + aw + x) // 2, y + h // 2)
        desktop.move(spot[0] - 400, ay - 120)
        row = (ax, y - 20, x + w - ax, h + 40)

        def settled():
            # The results fade in as the tab shows them.
            first = desktop.screenshot()
            time.sleep(0.3)
            again = desktop.screenshot()
            return again if not live.changed(first, again, row) else None
        plain = wait_until(settled, "the results shown", app=app).convert("RGB").getpixel(spot)
        desktop.move(*spot)

        def hovered():
            image = desktop.screenshot().convert("RGB")
            return image if image.getpixel(spot) != plain else None
        image = wait_until(hovered, "the row's hover ground", app=app)
        self.picture("library-search-hover-" + look)
        ground = image.getpixel(spot)
        # The count's words lie between its check mark and its chevron.
        words = (x + int(w * 0.5), y, int(w * 0.35), h)
        for what, (bx, by, bw, bh) in (("the count", words), ("the author", (ax, ay, aw, ah))):
            farthest = max(sum(abs(a - b) for a, b in zip(p, ground))
                           for p in image.crop((bx, by, bx + bw, by + bh)).getdata())
            self.assertGreater(farthest, 150, "%s on the hover ground %s in the %s look" % (what, ground, look))
        desktop.move(spot[0] - 400, ay - 120)

    def focused_in(self, window):
        found = [node for node in window.walk() if node.has_state("focused")]
        return found[-1] if found else None


if __name__ == "__main__":
    live.main()
