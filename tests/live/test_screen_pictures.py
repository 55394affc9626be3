"""Each screen as a person sees it, in the light and the dark look, switched with
View > Appearance while the application runs, at the first start's size and at the least
a person can make the window: every icon drawn in its own box, every control whole in
the window and none over another, every popup whole on the screen and at its button; a
contents row under the pointer with its title and chevron readable on the hover ground, and
the book's page in Sepia, its text readable on that ground from side to side. A
picture of each screen in each look and size lands under
<build>/live-pictures/ScreenPictures-test_each_screen_in_both_looks/ (the small ones end
in "-least")."""

import live
from live import LiveTestCase, wait_until

BOOK = "A Field Guide to Tidepools"

# A contents entry with sub-entries, its chevron beside it.
CONTENTS_ROW = "Part Two: The Residents"

# The sidebar's entries, their icons at the leading edge of each button.
SIDEBAR = ("Home", "Search", "Explore", "My Account", "Help", "Feedback", "Sign Out")
# Those of them that scroll under the sidebar's header in a short window.
SCROLLED_TABS = ("Home", "Search", "Explore")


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


# The least the library window's content may be made; a book's tab shares its frame,
# with the tab bar and the menu bar above the content.
LEAST = (850, 500)
# How far under its button a menu's top may be, as the tree gives the button's box.
UNDER = (-6, 12)

# The brand colour that a hit's matched word is drawn in, in each look; a hovered row's
# ground is the same.
TERM_INK = {"light": (0x00, 0x7F, 0xAD), "dark": (0x00, 0xA7, 0xDB)}
# The contents panel's ground.
CONTENTS_GROUND = {"light": (0xF6, 0xF8, 0xFC), "dark": (0x20, 0x22, 0x26)}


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


def relative_luminance(pixel):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in pixel[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours, 1 to 21, as readability is judged."""
    la, lb = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def strongest_ink(image, box, against):
    """What a text in box reads as against its ground: the pixel farthest from the
    ground, a glyph's core."""
    x, y, w, h = box
    ground_rgb = tuple(c * 8 + 4 for c in against)
    return max(image.crop((x, y, x + w, y + h)).getdata(), key=lambda p: distance(p, ground_rgb))


# The page's ground and text in Sepia.
SEPIA = (0xE7, 0xDC, 0xD1)


def inside(frame, screen):
    x, y, w, h = frame
    return x >= 0 and y >= 0 and x + w <= screen[0] and y + h <= screen[1]


def within(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


def overlap(a, b):
    """Whether two boxes (x, y, width, height) share any pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def clip(box, to):
    """The part of a box inside another, or None."""
    x, y = max(box[0], to[0]), max(box[1], to[1])
    right, bottom = min(box[0] + box[2], to[0] + to[2]), min(box[1] + box[3], to[1] + to[3])
    return (x, y, right - x, bottom - y) if right > x and bottom > y else None


CONTROLS = ("push button", "heading", "page tab")
# The home page's tiles place their own accessibility frames once, as they first appear:
# after a resize the tree keeps those first places, so what is drawn there is not read
# from the tree.
OWN_FRAMES = ("Home scroll area",)
# The study questions' nudge ("<set> toast") is a card that floats over the reader's
# lower edge until it is closed, as a popup does: what it covers is not piled under it.
FLOATING = " toast"


def visible_controls(node, area, depth=30):
    """(role and name, box, the part of the box that shows) of each control under a node
    that shows through every object above it: a child is drawn only inside its parent."""
    for child in node.children():
        if depth <= 0 or not child.has_state("showing"):
            continue
        box = child.extents()
        seen = box and box[2] > 0 and box[3] > 0 and clip(box, area)
        if not seen or child.name in OWN_FRAMES or child.name.endswith(FLOATING):
            continue
        if child.role in CONTROLS:
            yield ("%s %r" % (child.role, child.name), box, seen)
        yield from visible_controls(child, seen, depth - 1)


class ScreenPictures(LiveTestCase):
    def test_each_screen_in_both_looks(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.screens("light")
        self.switch_look("Dark")
        self.screens("dark")
        self.shrink_to_the_least()
        self.screens("dark", "-least")
        # Back to light without a restart: the icons take the light look again.
        self.switch_look("Light")
        self.screens("light", "-least")
        self.quit()

    def shrink_to_the_least(self):
        """Drags the window's lower right corner with the window manager's resize (Alt and
        the right button) far past the least size, on the library's tab and then on the
        book's: the window stops at the library's least, and the frame the tabs share
        keeps to it with the book in front too (else the library would show smaller than
        it may be once its tab is chosen again)."""
        app = self.app
        client = self.drag_smaller()
        tabs = app.wait(role="page tab list", name="Tabs").extents()
        content = (client[2], client[1] + client[3] - (tabs[1] + tabs[3]))
        self.assertEqual(content, LEAST, "the content below the tab bar as small as it may be (window %r)" % (client,))
        self.show_reader()
        self.assertEqual(self.drag_smaller(), client, "the book's tab keeps the library's least")
        self.picture("reader-resized-least")
        app.click_named("My Library", role="page tab")
        app.wait(role="panel", name="Home menu scroll area")
        self.assertEqual(self.settled_window()[3], client, "the library's tab keeps the frame")

    def drag_smaller(self):
        x, y, w, h = self.settled_window()[3]
        self.desktop.drag((x + w - 40, y + h - 40), (x + 200, y + 150), steps=20, button=3, holding="alt")
        return self.settled_window()[3]

    def switch_look(self, name):
        """View > Appearance > Light or Dark, then waits until the sidebar's empty
        stretch left of its tabs shows the new look."""
        app = self.app
        app.choose_look(name)
        x, y, w, h = app.settled_extents(app.wait(role="panel", name="Home menu scroll area"))
        box = (x + 2, y, 6, h)

        def shown():
            image = self.desktop.screenshot()
            shade = sum(luminance(p) for p in image.crop((box[0], box[1], box[0] + box[2], box[1] + box[3])).getdata())
            shade /= box[2] * box[3]
            return shade < 100 if name == "Dark" else shade > 180
        wait_until(shown, "the sidebar in the %s look" % name, app=app)
        # A change of look redraws once; nothing keeps redrawing after it.
        app.assert_idle()

    # -- the screens, in the order a person passes through them

    def screens(self, look, size=""):
        """Passes each screen, checks it and takes its picture, named after the screen,
        the look and the size."""
        for name, show, icons in (("home", self.show_home, self.sidebar_icons),
                                  ("library", self.show_library, lambda: self.sidebar_icons() + self.library_icons()),
                                  ("reader", self.show_reader, self.toolbar_icons)):
            where = "%s %s%s" % (name, look, size)
            show()
            if name != "reader":
                # A page chosen in the sidebar cross-fades in: looked at once it holds
                # still (the reader's search field keeps its caret blinking).
                self.still_screenshot(self.app.main_window()[3])
            self.assert_icons_drawn(icons(), where)
            self.assert_controls_whole(where)
            if name == "reader" and look == "dark":
                self.assert_page_dark_to_its_edges()
            self.picture(name + "-" + look + size)

        self.show_contents()
        if not size:
            self.assert_hovered_contents_row_readable(look)
            self.assert_sepia_page(look)
        self.popup("toc-menu-" + look + size, lambda: self.app.click_named("More book options", role="push button"),
                   lambda: self.fresh(role="push button", name="Citation") or
                   self.fresh(role="menu item", name="Citation"), anchor="More book options")
        self.popup("reader-preferences-" + look + size,
                   lambda: self.app.click_named("Reader Preferences", role="push button"),
                   lambda: self.fresh(role="push button", name="Reset to publisher format"))
        self.assert_hovered_hit_shows_its_word(look, size)
        self.popup("about-" + look + size, self.open_about, lambda: self.fresh(role="frame", name="About Lexishelf"))
        self.app.click_named("My Library", role="page tab")
        self.app.assert_idle()

    def assert_controls_whole(self, where):
        """Every button and heading the window shows lies across the window's whole width
        (none cut at its left or right edge), and no two buttons show over one another.
        What a scroll area shows is clipped to it: a button scrolled out of view is not
        shown, so it lies over nothing."""
        _, title, _, window = self.app.main_window()
        # The window shows its chosen tab's frame; the others still answer as shown.
        frame = next(node for node in self.app.find_all(role="frame", name=title) if overlap(node.extents(), window))
        shown = list(visible_controls(frame, window))
        self.assertTrue(shown, "%s: the controls shown" % where)
        cut = [(name, box) for name, box, _ in shown if box[0] < window[0] or box[0] + box[2] > window[0] + window[2]]
        self.assertEqual(cut, [], "%s: controls cut at the window's edge %r" % (where, window))
        buttons = [(name, seen) for name, _, seen in shown if name.startswith("push button")]
        # A button's box takes in a little room around what it draws: boxes that touch or
        # cross by a pixel or two do not show one button over another.
        inset = lambda box: (box[0] + 2, box[1] + 2, box[2] - 4, box[3] - 4)
        piled = [(a, b) for i, a in enumerate(buttons) for b in buttons[i + 1:] if overlap(inset(a[1]), inset(b[1]))]
        self.assertEqual(piled, [], "%s: buttons over one another" % where)

    def sidebar_tab(self, name):
        """Clicks one of the sidebar's tabs: a short window scrolls them under the
        sidebar's header, and a person turns the wheel over them to reach the one wanted."""
        app, desktop = self.app, self.desktop
        area = app.wait(role="panel", name="Home menu scroll area")
        tab = app.wait(role="push button", name=name, within=area)

        def shown():
            box, (x, y, w, h) = app.settled_extents(tab), area.extents()
            if within(box, (x, y, w, h)):
                return True
            desktop.wheel(x + w // 2, y + h // 2, 1 if box[1] > y else -1)
            return False
        wait_until(shown, name + " scrolled into the sidebar's view", app=app)
        app.click_named(name, role="push button", within=area)

    def show_home(self):
        self.sidebar_tab("Home")
        self.app.wait(role="heading", contains="Welcome to Lexishelf")

    def show_library(self):
        self.sidebar_tab("My Library")
        self.app.wait_quiet(role="panel", pattern=r"^Book card for ")

    def show_reader(self):
        app = self.app
        tab = app.find(role="page tab", name=BOOK)
        if tab is None:
            # A book in the cloud downloads at the first click and opens at the second,
            # each on the card's cover (a short window shows the card's upper part).
            def press_cover():
                card = app.wait(role="panel", pattern=r"^Book card for (?:downloaded book: )?" + BOOK)
                x, y, w, h = app.settled_extents(card)
                app.click(card, offset=(w // 2, min(120, h // 3)))
            press_cover()
            wait_until(lambda: app.find(role="filler", name="Downloaded Book"), "the download", app=app)
            # The card is named anew as its download ends: the second press goes to that card.
            app.wait(role="panel", pattern=r"^Book card for downloaded book: " + BOOK)
            press_cover()
        else:
            app.click(tab)
        app.wait(role="push button", name="Reader Preferences", seconds=live.STEP_SECONDS * 2)
        app.wait_quiet(role="push button", name="Reader Preferences")

    def show_contents(self):
        """The contents panel, opened from the toolbar when a narrow window closed it to
        make room for the search panel."""
        app = self.app
        if app.find(role="push button", name="More book options") is None:
            app.click_named("Table of Contents", role="push button")
        app.wait_quiet(role="push button", name="More book options")

    def open_about(self):
        app = self.app
        app.click(app.wait(role="menu item", name="Lexishelf"))
        app.click(app.wait(role="menu item", pattern=r"^About Lexishelf"))

    def popup(self, picture, open_it, shown, anchor=None):
        """Opens a popup, checks that it and any other window that opened meanwhile lie
        whole on the screen (a menu under its anchor button and inside the window), takes
        its picture and closes it with Escape."""
        app = self.app
        before = self._before = {window[0].id for window in app.windows()}
        main = app.main_window()[3]
        button = anchor and app.settled_extents(app.wait(role="push button", name=anchor))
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
        if button:
            frame = self.desktop.frame_of(own[0])
            gap = frame[1] - (button[1] + button[3])
            self.assertTrue(UNDER[0] <= gap <= UNDER[1], "%s: its top %d px under its button (%r, button %r)"
                            % (picture, gap, frame, button))
            self.assertTrue(within(frame, main), "%s: %r inside the window %r" % (picture, frame, main))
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
        # the ones at the window's left. Tabs scrolled out of the sidebar's view show no icon.
        area = self.app.wait(role="panel", name="Home menu scroll area").extents()
        return [(name, (x + 8, y + 2, 36, h - 4)) for name, (x, y, w, h) in self.buttons(SIDEBAR, lambda box: box[0] < 300)
                if name not in SCROLLED_TABS or within((x, y, w, h), area)]

    def library_icons(self):
        app = self.app
        # A short window shows the first cards' upper parts only: their buttons below it
        # are scrolled out of view.
        window = app.main_window()[3]
        boxes = [(node.name, box) for node in app.find_all(role="push button", pattern=r"^Book options for( downloaded book)?: ")
                 for box in [node.extents()] if within(box, window)]
        self.assertTrue(boxes or window[3] < 700, "the cards' option buttons")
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

    def assert_hovered_hit_shows_its_word(self, look, size):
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
        self.picture("search-hover-" + look + size)
        word = word_pixels(plain, box, ink)
        share = standing_out(image, word, ground(image, box))
        self.assertGreater(share, 0.5, "the matched word on the hovered row (%s): %.2f of its ink shows" % (look, share))

    def assert_hovered_contents_row_readable(self, look):
        """A contents row with sub-entries under the pointer: its body takes the blue hover
        ground, on which its title still reads (its dark text fell below a readable
        contrast there) and its chevron still shows (drawn in that same blue, it vanished)."""
        app, desktop = self.app, self.desktop
        title = app.wait(role="push button", name=CONTENTS_ROW)
        chevron = app.wait(role="push button", pattern=r"^Chapter contents - " + CONTENTS_ROW)
        x, y, w, h = app.settled_extents(title)
        cx, cy, cw, ch = app.settled_extents(chevron)
        # Title and chevron share the row's body, from the chevron's left to the title's right.
        row = (cx, y, x + w - cx, h)
        plain, hover = (tuple(c // 8 for c in colour) for colour in (CONTENTS_GROUND[look], TERM_INK[look]))
        desktop.move(x - 200, y)
        wait_until(lambda: ground(desktop.screenshot(), row) == plain, "the contents row on the panel's ground",
                   app=app)
        desktop.move(x + w // 2, y + h // 2)
        image = wait_until(lambda: (lambda i: i if ground(i, row) == hover else None)(desktop.screenshot()),
                           "the contents row's hover ground", app=app)
        self.picture("contents-hover-" + look)
        # The title's line, clear of the row's edges (the tree's box may be a few pixels
        # off what is drawn) and of the page label at its right.
        ink = strongest_ink(image, (x + 2, y + 8, w - 60, h - 16), hover)
        self.assertGreaterEqual(contrast(ink, tuple(c * 8 + 4 for c in hover)), 4.5,
                                "the hovered row's title %r on its hover ground %r (%s)" % (ink, hover, look))
        # The chevron's glyph in the middle of its box: a share of pixels that stand out.
        glyph = (cx + 6, cy + 6, cw - 12, ch - 12)
        seen = standing_out(image, [(i, j) for i in range(glyph[0], glyph[0] + glyph[2])
                                    for j in range(glyph[1], glyph[1] + glyph[3])], ground(image, glyph))
        self.assertGreater(seen, 0.03, "the hovered row's chevron drawn (%s): %.3f of its box" % (look, seen))
        desktop.move(x - 200, y)
        wait_until(lambda: ground(desktop.screenshot(), row) == plain, "the row's plain ground again", app=app)

    def reader_preferences(self):
        app = self.app
        app.click_named("Reader Preferences", role="push button")
        return app.wait(role="frame", name="Reader Preferences").parent()

    def close_reader_preferences(self):
        self.desktop.key("Escape")
        self.app.wait_gone(role="frame", name="Reader Preferences")

    def assert_sepia_page(self, look):
        """Sepia chosen in Reader Preferences: the page takes the sepia ground from the
        contents to the margin, its text dark and readable on it, while the toolbar and the
        contents keep the application's look; then the page follows the look again."""
        app, desktop = self.app, self.desktop
        book = app.settled_extents(app.wait(role="panel", name="Book"))
        contents = app.settled_extents(app.wait(role="push button", name="More book options"))
        tool = app.settled_extents(app.wait(role="push button", name="Reader Preferences"))
        left = contents[0] + contents[2] + 12
        page = (left, book[1] + 4, book[0] + book[2] - 90 - left, book[3] - 100)
        # The toolbar's strip left of its button, the contents' list below its header.
        toolbar = (tool[0] - 120, tool[1], 100, tool[3])
        listing = (book[0] + 4, contents[1] + contents[3] + 60, contents[0] + contents[2] - book[0] - 8, 80)
        before = desktop.screenshot()

        window = self.reader_preferences()
        sepia = app.wait(role="radio button", pattern=r"^Sepia Page Color Mode", within=window)
        app.click(sepia)
        wait_until(lambda: sepia.has_state("checked"), "Sepia chosen", app=app)
        self.close_reader_preferences()
        wanted = tuple(c // 8 for c in SEPIA)
        image = wait_until(lambda: (lambda i: i if ground(i, page) == wanted else None)(desktop.screenshot()),
                           "the page in sepia", app=app)
        self.picture("reader-sepia-" + look)
        ink = strongest_ink(image, page, wanted)
        self.assertLess(relative_luminance(ink), relative_luminance(SEPIA), "the text darker than its ground")
        self.assertGreaterEqual(contrast(ink, SEPIA), 4.5, "the page's text %r on sepia (%s)" % (ink, look))
        # From the contents to the margin's column (which, as the toolbar, keeps the
        # application's look) the page is sepia: no band of another ground (the light or
        # the dark look's) beside the text column.
        for row in (page[1] + page[3] // 3, page[1] + page[3] // 2):
            run = longest = 0
            for column in range(left, page[0] + page[2]):
                pixel = image.getpixel((column, row))
                run = run + 1 if distance(pixel, SEPIA) > 40 and distance(pixel, ink) > 120 else 0
                longest = max(longest, run)
            self.assertLess(longest, 40, "a band of %d pixels of another ground beside the sepia page at y %d (%s)"
                            % (longest, row, look))
        self.assertEqual(ground(image, toolbar), ground(before, toolbar), "the toolbar keeps the %s look" % look)
        self.assertEqual(ground(image, listing), ground(before, listing), "the contents keep the %s look" % look)

        # Back to the application's look: the page follows it again.
        window = self.reader_preferences()
        follow = app.wait(role="radio button", pattern=r"^Use same as app display settings", within=window)
        app.click(follow)
        wait_until(lambda: follow.has_state("checked"), "the page following the look", app=app)
        self.close_reader_preferences()
        wait_until(lambda: ground(desktop.screenshot(), page) == ground(before, page), "the page in the %s look" % look,
                   app=app)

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
