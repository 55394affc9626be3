"""Each screen as a person sees it, in the light and the dark look, switched with
View > Appearance while the application runs: every icon drawn in its own box, every
popup whole on the screen. A picture of each screen in each look lands under
<build>/live-pictures/ScreenPictures-test_each_screen_in_both_looks/."""

import live
from live import LiveTestCase, wait_until

BOOK = "A Field Guide to Tidepools"

# The sidebar's entries, their icons at the leading edge of each button.
SIDEBAR = ("Home", "Search", "Explore", "My Account", "Help", "Feedback", "Sign Out")


def luminance(pixel):
    r, g, b = pixel[:3]
    return 0.299 * r + 0.587 * g + 0.114 * b


def ink_share(image, box, contrast=60):
    """The share of a box's pixels that stand out from the box's own background (its
    most common shade) by at least `contrast` levels of luminance: an icon drawn in a
    colour near its background's (white on white, black on dark grey) has almost none."""
    x, y, w, h = box
    region = image.crop((max(0, x), max(0, y), min(image.width, x + w), min(image.height, y + h)))
    shades = [luminance(p) for p in region.getdata()]
    if not shades:
        return 0.0
    counts = {}
    for shade in shades:
        counts[int(shade) // 8] = counts.get(int(shade) // 8, 0) + 1
    background = max(counts, key=counts.get) * 8 + 4
    return sum(1 for shade in shades if abs(shade - background) >= contrast) / len(shades)


def ground(image, box):
    """A box's most common colour, to within a few levels."""
    x, y, w, h = box
    counts = {}
    for r, g, b in (p[:3] for p in image.crop((x, y, x + w, y + h)).getdata()):
        key = (r // 8, g // 8, b // 8)
        counts[key] = counts.get(key, 0) + 1
    return max(counts, key=counts.get)


# The brand colour that a hit's matched word is drawn in, in each look.
TERM_INK = {"light": (0x00, 0x7F, 0xAD), "dark": (0x00, 0xA7, 0xDB)}


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a[:3], b[:3]))


def word_pixels(image, box, ink):
    """Where the matched word is drawn on a plain row: the pixels of its ink."""
    x, y, w, h = box
    return [(x + i % w, y + i // w) for i, p in enumerate(image.crop((x, y, x + w, y + h)).getdata())
            if distance(p, ink) < 60]


def standing_out(image, pixels, against):
    """The share of the pixels that a person tells from the ground `against`."""
    ground_rgb = tuple(c * 8 + 4 for c in against)
    return sum(1 for p in pixels if distance(image.getpixel(p), ground_rgb) > 150) / max(1, len(pixels))


def inside(frame, screen):
    x, y, w, h = frame
    return x >= 0 and y >= 0 and x + w <= screen[0] and y + h <= screen[1]


class ScreenPictures(LiveTestCase):
    def test_each_screen_in_both_looks(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.screens("light")
        self.switch_look("Dark")
        self.screens("dark")
        # Back to light without a restart: the icons take the light look again.
        self.switch_look("Light")
        self.show_home()
        self.assert_icons_drawn(self.sidebar_icons(), "light again")
        self.picture("home-light-again")
        self.quit()

    def switch_look(self, name):
        """View > Appearance > Light or Dark, then waits until the sidebar's empty
        stretch below Favorites shows the new look."""
        app = self.app
        app.click(app.wait(role="menu item", name="View"))
        app.click(app.wait(role="menu item", name="Appearance"))
        app.click(app.wait(role="menu item", name=name))
        x, y, w, h = app.settled_extents(app.wait(role="push button", name="Favorites"))
        box = (x, y + h + 20, w, 40)

        def shown():
            image = self.desktop.screenshot()
            shade = sum(luminance(p) for p in image.crop((box[0], box[1], box[0] + box[2], box[1] + box[3])).getdata())
            shade /= box[2] * box[3]
            return shade < 100 if name == "Dark" else shade > 180
        wait_until(shown, "the sidebar in the %s look" % name, app=app)
        # A change of look redraws once; nothing keeps redrawing after it.
        app.assert_idle()

    # -- the screens, in the order a person passes through them

    def screens(self, look):
        self.show_home()
        self.assert_icons_drawn(self.sidebar_icons(), "home " + look)
        self.picture("home-" + look)

        self.show_library()
        self.assert_icons_drawn(self.sidebar_icons() + self.library_icons(), "library " + look)
        self.picture("library-" + look)

        self.show_reader()
        self.assert_icons_drawn(self.toolbar_icons(), "reader " + look)
        if look == "dark":
            self.assert_page_dark_to_its_edges()
        self.picture("reader-" + look)

        self.popup("toc-menu-" + look, lambda: self.app.click_named("More book options", role="push button"),
                   lambda: self.fresh(role="push button", name="Citation") or
                   self.fresh(role="menu item", name="Citation"))
        self.popup("reader-preferences-" + look,
                   lambda: self.app.click_named("Reader Preferences", role="push button"),
                   lambda: self.fresh(role="push button", name="Reset to publisher format"))
        self.assert_hovered_hit_shows_its_word(look)
        self.popup("about-" + look, self.open_about, lambda: self.fresh(role="frame", name="About Lexishelf"))
        self.app.click_named("My Library", role="page tab")
        self.app.assert_idle()

    def show_home(self):
        self.app.click_named("Home", role="push button")
        self.app.wait(role="heading", contains="Welcome to Lexishelf")

    def show_library(self):
        self.app.click_named("My Library", role="push button")
        self.app.wait_quiet(role="panel", pattern=r"^Book card for ")

    def show_reader(self):
        app = self.app
        tab = app.find(role="page tab", name=BOOK)
        if tab is None:
            # A book in the cloud downloads at the first click and opens at the second.
            app.click_named(role="panel", pattern=r"^Book card for " + BOOK)
            wait_until(lambda: app.find(role="filler", name="Downloaded Book"), "the download", app=app)
            app.click_named(role="panel", pattern=r"^Book card for " + BOOK)
        else:
            app.click(tab)
        app.wait(role="push button", name="More book options", seconds=live.STEP_SECONDS * 2)
        app.wait_quiet(role="push button", name="Reader Preferences")

    def open_about(self):
        app = self.app
        app.click(app.wait(role="menu item", name="Lexishelf"))
        app.click(app.wait(role="menu item", pattern=r"^About Lexishelf"))

    def popup(self, picture, open_it, shown):
        """Opens a popup, checks that it and any other window that opened meanwhile lie
        whole on the screen, takes its picture and closes it with Escape."""
        app = self.app
        before = self._before = {window[0].id for window in app.windows()}
        open_it()

        def in_new_window():
            # The popup's own control, in a window that opened now: a window that is
            # closing may still answer for the last one for a moment.
            node = shown()
            window = node and app.window_of(node)
            return (node, window) if window and window[0].id not in before else None
        node, own = wait_until(in_new_window, picture + " shown in a window of its own", app=app)
        for window in app.windows():
            if window[0].id not in before:
                frame = self.desktop.frame_of(window[0])
                self.assertTrue(inside(frame, self.screen), "%s: %r lies whole on the screen" % (picture, frame))
        self.picture(picture)
        self.desktop.key("Escape")
        wait_until(lambda: not any(window[0].id == own[0].id for window in app.windows()), picture + " closed",
                   app=app)

    def fresh(self, **criteria):
        """The first node so named in a window that was not open before the popup."""
        for node in self.app.find_all(**criteria):
            window = self.app.window_of(node)
            if window and window[0].id not in self._before:
                return node
        return None

    # -- what each screen's icons are

    def buttons(self, names, within=lambda box: True):
        """The boxes of the named push buttons (those whose box passes `within`), found in
        one walk of the tree."""
        def found():
            shown = {node.name: box for node in self.app.find_all(role="push button") if node.name in names
                     for box in [node.extents()] if within(box)}
            return shown if all(name in shown for name in names) else None
        shown = wait_until(found, "the buttons %r" % (names,), app=self.app)
        return [(name, shown[name]) for name in names]

    def sidebar_icons(self):
        # The sidebar holds still once its first entry does.
        self.app.settled_extents(self.app.wait(role="push button", name=SIDEBAR[0]))
        # The home page's blocks have buttons of the same names (Explore): the sidebar's are
        # the ones at the window's left.
        return [(name, (x + 8, y + 2, 36, h - 4)) for name, (x, y, w, h) in self.buttons(SIDEBAR, lambda box: box[0] < 300)]

    def library_icons(self):
        app = self.app
        boxes = [(node.name, node.extents()) for node in app.find_all(role="push button", pattern=r"^Book options for: ")]
        self.assertTrue(boxes, "the cards' option buttons")
        store = [node for node in app.find_all(role="push button", name="Store") if node.extents()[0] > 300]
        self.assertTrue(store, "the Store tag over the shelf")
        x, y, w, h = store[0].extents()
        boxes.append(("Store tag", (x, y, 30, h)))
        return boxes

    def toolbar_icons(self):
        return self.buttons(("Reader Preferences", "More Options"))

    def assert_page_dark_to_its_edges(self):
        """A dark page fills the reader from side to side: no white band beside the text
        column (a run of white wider than any glyph or gutter button on a line across)."""
        x, y, w, h = self.app.settled_extents(self.app.wait(role="panel", name="Book"))
        image = self.desktop.screenshot()
        for row in (y + h // 3, y + h // 2):
            run = longest = 0
            for column in range(x, x + w):
                run = run + 1 if luminance(image.getpixel((column, row))) >= 250 else 0
                longest = max(longest, run)
            self.assertLess(longest, 40, "a white band %d pixels wide beside the dark page at y %d" % (longest, row))

    def assert_hovered_hit_shows_its_word(self, look):
        """A content hit of the search panel under the pointer: the row takes its hover
        ground and the matched word, in the brand colour, still stands out on it."""
        app, desktop = self.app, self.desktop
        hit = dict(role="push button", pattern=r"^This part explains how the tide")
        if app.find(**hit) is None:
            app.click_named("Open Search Book Panel", role="push button")
            wait_until(lambda: (lambda f: f and f.has_state("focused"))(app.find(role="text", name="Search book")),
                       "the search field focused as the panel opens", app=app)
            desktop.type("tide")
            desktop.key("Return")
        x, y, w, h = app.settled_extents(app.wait(**hit))
        # "Chapter 1: The Rhythm of the Tide" fits its row on one line, a few pixels short of
        # where it was measured to wrap: its row stood as tall as two lines.
        results = app.wait(role="tree", within=app.wait(role="panel", name="Search Panel"))
        self.assertEqual([g for g in live.title_row_gaps(app, results) if g[1] != 28], [],
                         "chapter rows as tall as their titles and margins")
        box = (x, y, w, h)
        ink = TERM_INK[look]
        # Away from the row, it shows its plain look: the word in the brand colour.
        desktop.move(x - 200, y)

        def shown_plain():
            image = desktop.screenshot()
            return image if len(word_pixels(image, box, ink)) > 20 else None
        plain = wait_until(shown_plain, "the plain row with the matched word in the brand colour", app=app)
        desktop.move(x + w // 2, y + h // 2)

        def hovered():
            image = desktop.screenshot()
            return image if ground(image, box) != ground(plain, box) else None
        image = wait_until(hovered, "the hovered row's ground", app=app)
        self.picture("search-hover-" + look)
        word = word_pixels(plain, box, ink)
        share = standing_out(image, word, ground(image, box))
        self.assertGreater(share, 0.5, "the matched word on the hovered row (%s): %.2f of its ink shows" % (look, share))

    def assert_icons_drawn(self, boxes, where, seconds=5):
        """Waits a few seconds at most for every icon to stand out from its background:
        a change of look may take a turn or two to reach the screen, never longer."""
        def blank_icons():
            image = self.desktop.screenshot()
            return [(name, round(ink_share(image, box), 3)) for name, box in boxes
                    if box[1] + box[3] <= self.screen[1] and ink_share(image, box) < 0.01]
        last = []

        def all_drawn():
            last[:] = blank_icons()
            return not last
        try:
            wait_until(all_drawn, "every icon drawn", seconds=seconds, app=self.app)
        except live.LiveFailure:
            self.fail("icons that do not stand out from their background (%s): %r" % (where, last))

if __name__ == "__main__":
    live.main()
