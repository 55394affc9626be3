"""Popups as a person sees them over the reader, in one session: the reader's first tips
inside the reader's window under the control they point at, the selection's menu set
apart from the page by its edge in the light and the dark look."""

import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for A Field Guide"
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
    def test_tips_and_menus_in_the_real_window(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_demo_book(BOOK, launch=False)
        reader = app.main_window()[3]
        self.tips_inside_the_reader(reader)
        self.close_feature_tips()
        self.selection_menu_edged("light")
        app.assert_idle()
        self.switch_look("Dark")
        self.selection_menu_edged("dark")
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


if __name__ == "__main__":
    live.main()
