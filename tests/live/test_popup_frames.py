"""Popups and single controls as a person sees them, in one session: the reader's first
tips inside the reader's window under the control they point at, "Try it Out!" as a link
with no box, the selection's menu set apart from the page by its edge in the light and
the dark look, the print range popup walked with the keyboard, whose Tab passes its
labels by, a library search row under the pointer whose texts stay readable on its hover
ground in both looks, a card's options dots after a change of look, the book options
menu's and a search hit's keyboard rings, the review bar's ring on the blue bar, and the
library's sidebar: no ring left on Home after a tab chosen with the mouse, Home selected
on the page a switch of library pages ends on, and the tabs' titles readable selected,
under the pointer and both, in the light and the dark look."""

import re
import time

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for (?:downloaded book: )?A Field Guide"
GUIDE = "A Field Guide to Tidepools"
TIPS = {"the feature popover": (r"^Askwyn practice questions are enabled", "Askwyn"),
        "the nudge tooltip": (r"^Answer Askwyn questions", None)}
# How far the arrow's tip may lie from its anchor's edge, as the accessibility tree
# gives the anchor (up to 6 px off what is drawn).
GAP = (-6, 14)


def luminance(pixel):
    r, g, b = pixel[:3]
    return 0.299 * r + 0.587 * g + 0.114 * b


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a[:3], b[:3]))


def contrast(a, b):
    """The ratio of two colours' relative luminances, 1 to 21."""
    def relative(pixel):
        channels = [c / 255 for c in pixel[:3]]
        linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    x, y = relative(a), relative(b)
    return (max(x, y) + 0.05) / (min(x, y) + 0.05)


def blue(pixel):
    """A pixel of the keyboard's ring: the accent blue, or its half over a light ground."""
    r, g, b = pixel[:3]
    return b - r > 60 and b > 150


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


class PopupFrames(LiveTestCase):
    def test_tips_menus_focus_and_hover_in_the_real_window(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.card_options_follow_the_look("light")
        self.sidebar_tabs("light")
        self.book_options_ring_balanced()
        self.open_demo_book(BOOK, launch=False)
        reader = app.main_window()[3]
        self.tips_inside_the_reader(reader)
        self.close_feature_tips()
        self.selection_menu_edged("light")
        self.print_range_with_the_keyboard()
        app.assert_idle()
        self.search_hit_ring_clear()
        self.library_search_hover("light", first=True)
        self.show_tab(GUIDE)
        self.switch_look("Dark")
        self.selection_menu_edged("dark")
        self.library_search_hover("dark")
        self.sidebar_tabs("dark")
        self.card_options_follow_the_look("dark")
        self.review_bar_ring_shows()
        self.quit()

    # -- the steps

    def tips_inside_the_reader(self, reader):
        """Each tip lies wholly in the reader's window and on the screen; the feature
        popover hangs under the Askwyn button, across it."""
        app = self.app
        frames = {}
        for what, (pattern, _) in TIPS.items():
            text = app.wait(role="label", pattern=pattern, seconds=live.STEP_SECONDS * 2)
            frames[what] = wait_until(lambda: app.steady_window_height(text), what + " holding still", app=app)
        self.picture("first-tips")
        self.try_it_out_unboxed()
        for what, frame in frames.items():
            self.assertTrue(inside(frame, reader), "%s inside the reader's window (%s, window %s)" % (what, frame, reader))
            self.assertTrue(inside(frame, (0, 0) + live.SCREEN), "%s on the screen (%s)" % (what, frame))
        ax, ay, aw, ah = app.wait(role="push button", name=TIPS["the feature popover"][1]).extents()
        x, y, w, h = frames["the feature popover"]
        self.assertTrue(x < ax + aw / 2 < x + w, "the popover across its button (%s, button %s)"
                        % (frames["the feature popover"], (ax, ay, aw, ah)))
        self.assertTrue(GAP[0] <= y - (ay + ah) <= GAP[1], "the popover under its button (%s, button %s)"
                        % (frames["the feature popover"], (ax, ay, aw, ah)))

    def try_it_out_unboxed(self):
        """The nudge tip's "Try it Out!" is a link: past its text its box holds only the
        tip's ground, no bezel round it."""
        button = self.app.wait(role="push button", name="Try it Out!")
        x, y, w, h = self.app.settled_extents(button)
        image = self.desktop.screenshot().convert("RGB")
        # The link's text takes well under half of its 120-point box.
        ground = image.getpixel((x + w - 4, y + h // 2))
        marked = [(px, py) for px in range(x + w // 2, x + w + 2) for py in range(y - 1, y + h + 1)
                  if distance(image.getpixel((px, py)), ground) > 40]
        self.assertEqual(marked, [], "a box drawn round \"Try it Out!\" (ground %s)" % (ground,))

    def card_options_follow_the_look(self, look):
        """The Practical Bookbinding card in My Library: its options button's dots stand
        out from the shelf in the look shown, also after a change of look."""
        app = self.app
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        button = app.wait(role="push button", pattern=r"^Book options for( downloaded book)?: Practical Bookbinding, 2nd Edition$")
        app.scroll_into_view(button)
        x, y, w, h = app.settled_extents(button)
        self.desktop.move(x - 200, y + 200)
        image = self.picture("card-bookbinding-" + look).convert("RGB")
        shades = [luminance(image.getpixel((px, py))) for px in range(x, x + w) for py in range(y, y + h)]
        if look == "dark":
            self.assertGreater(max(shades), 170, "light dots on the dark shelf")
        else:
            self.assertLess(min(shades), 90, "dark dots on the light shelf")

    def sidebar_tabs(self, look):
        """The library's sidebar, My Library chosen with the mouse: no keyboard ring on
        Home. The declarative pages chosen from the View menu open on the home page with
        Home lit; there the tabs' titles stand out from their highlight, the selected tab
        chosen with the mouse and again with the keys alone, under the pointer and not.
        The library pages chosen again end on Home as well."""
        app, desktop = self.app, self.desktop
        # A tab's click lands after the double-click time: each page is seen to show.
        for shelf in ("Favorites", "My Library"):
            app.click_named(shelf, role="push button")
            app.wait(role="heading", name=shelf)
        desktop.move(10, 990)
        home = app.wait(role="push button", name="Home")
        self.assert_no_ring(home, "Home after My Library chosen with the mouse, " + look)
        self.view_menu("Declarative Library Pages")
        tabs = ("Home", "My Library", "Favorites")
        app.wait(role="label", pattern=r"^Welcome")
        self.assert_lit(tabs, "Home", look, "after the switch")
        self.picture("sidebar-declarative-" + look)
        app.click(self.entry_label("My Library"))
        desktop.move(10, 990)
        self.assert_lit(tabs, "My Library", look, "chosen with the mouse")
        self.picture("sidebar-selected-" + look)
        for name, state in (("Favorites", "under the pointer"), ("My Library", "selected under the pointer")):
            box = app.settled_extents(self.entry_label(name))
            x, y, w, h = box
            before = desktop.screenshot()
            desktop.move(x + w - 6, y + h // 2)
            wait_until(lambda: live.changed(before, desktop.screenshot(), box), "%s lit under the pointer" % name, app=app)
            self.assert_readable(name, "%s %s, %s" % (name, state, look))
            self.picture("sidebar-%s-%s" % (state.replace(" ", "-"), look))
        desktop.move(10, 990)
        # The keys alone: Tab to Favorites, which Space selects.
        self.tab_until(lambda: self.ringed_entry("Favorites"), "Favorites by the keyboard")
        self.picture("sidebar-keyboard-" + look)
        desktop.key("space")
        self.assert_lit(tabs, "Favorites", look, "chosen with Space")
        self.view_menu("Library Pages")
        wait_until(lambda: app.main_window()[1] == "Home", "the library window on its home page", app=app)
        app.assert_idle()

    def entry_label(self, name):
        """The declarative sidebar's entry title, not a shelf's heading of the same name,
        found afresh: the entries are made again for each page selected."""
        left = self.app.main_window()[3][0] + 250

        def found():
            return next((node for node in self.app.find_all(role="label", name=name)
                         if node.extents() and node.extents()[0] < left), None)
        return wait_until(found, "the declarative sidebar's " + name, app=self.app)

    def ringed_entry(self, name):
        """The keyboard's ring down the entry's left edge, left of its highlight body."""
        label = self.entry_label(name)
        x, y, w, h = label.extents()
        left = self.app.main_window()[3][0]
        for _ in range(4):
            time.sleep(0.2)  # the ring fades in
            image = self.desktop.screenshot().convert("RGB")
            if all(blue(image.getpixel((left + 1, py))) for py in range(y, y + h)):
                return label
        return None

    def body_ground(self, image, box):
        """The highlight's ground right of an entry's title, where no letter lies."""
        x, y, w, h = box
        return image.getpixel((self.app.main_window()[3][0] + 200, y + h // 2))

    def assert_lit(self, tabs, chosen, look, when):
        """The chosen entry alone stands on the highlight, and its title reads on it."""
        boxes = {name: self.app.settled_extents(self.entry_label(name)) for name in tabs}

        def settled():
            first = self.desktop.screenshot().convert("RGB")
            time.sleep(0.3)  # the highlight and the ring fade
            again = self.desktop.screenshot().convert("RGB")
            grounds = {name: self.body_ground(again, box) for name, box in boxes.items()}
            same = all(self.body_ground(first, box) == grounds[name] for name, box in boxes.items())
            lit = [name for name, colour in grounds.items() if distance(colour, grounds["Favorites" if chosen != "Favorites" else "Home"]) > 60]
            return (again, lit) if same and lit == [chosen] else None
        wait_until(settled, "%s alone lit %s in the %s look" % (chosen, when, look), app=self.app)
        self.assert_readable(chosen, "%s selected %s, %s" % (chosen, when, look))

    def assert_readable(self, name, what):
        """The title's most inked pixel against the highlight's ground, once both hold still."""
        desktop = self.desktop
        box = self.app.settled_extents(self.entry_label(name))

        def steady():
            first = desktop.screenshot().convert("RGB")
            time.sleep(0.3)
            again = desktop.screenshot().convert("RGB")
            return again if not live.changed(first, again, box) else None
        image = wait_until(steady, what + " holding still", app=self.app)
        x, y, w, h = box
        ground = self.body_ground(image, box)
        best = max(contrast(image.getpixel((px, py)), ground) for px in range(x, x + w) for py in range(y, y + h))
        self.assertGreaterEqual(best, 4.5, "the title of %s on %s" % (what, ground))

    def assert_no_ring(self, node, what):
        """No ring's blue just left and right of the control, where the sidebar's ground
        lies (the tabs above and below may be lit)."""
        x, y, w, h = self.app.settled_extents(node)
        image = self.desktop.screenshot().convert("RGB")
        band = [(px, py) for py in range(y, y + h) for px in (x - 3, x - 2, x + w + 1, x + w + 2)]
        ringed = [point for point in band if blue(image.getpixel(point))]
        self.assertLess(len(ringed), 6, "a ring round %s at %s" % (what, ringed[:4]))

    def view_menu(self, item):
        app = self.app
        app.click(app.wait(role="menu item", name="View"))
        app.click(app.wait(role="menu item", name=item))

    def book_options_ring_balanced(self):
        """A book card's options opened with the mouse and walked with Down: the ring of
        the row the keyboard is on stands as far from the menu's left edge as from its
        right."""
        app, desktop = self.app, self.desktop
        app.click_named("My Library", role="push button")
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        app.click_named(role="push button", pattern=r"^Book options for( downloaded book)?: %s$" % re.escape(GUIDE))
        details = app.wait(role="push button", name="Book Details")
        menu = wait_until(lambda: app.steady_window_height(details), "the options menu holding still", app=app)
        desktop.key("Down")
        wait_until(lambda: details.has_state("focused"), "Down to the second row", app=app)
        x, y, w, h = app.settled_extents(details)

        def ringed():
            image = desktop.screenshot().convert("RGB")
            row = [px for px in range(menu[0], menu[0] + menu[2]) if blue(image.getpixel((px, y + h // 2)))]
            return (image, row) if len(row) >= 4 else None
        image, row = wait_until(ringed, "the ring round Book Details", app=app)
        self.picture("book-options-ring")
        left, right = row[0] - menu[0], menu[0] + menu[2] - 1 - row[-1]
        self.assertLessEqual(abs(left - right), 3, "the ring %s..%s in the menu %s" % (row[0], row[-1], menu))
        desktop.key("Escape")
        app.wait_gone(role="push button", name="Book Details")
        app.assert_idle()

    def search_hit_ring_clear(self):
        """The book searched with the keys, Tab into the results and Down to the first
        hit: the ring round the hit leaves a gap before its page number."""
        app, desktop = self.app, self.desktop
        desktop.key("ctrl+f")
        field = app.wait(role="text", name="Search book")
        wait_until(lambda: field.has_state("focused"), "the search field to take the keyboard", app=app)
        desktop.type("tide")
        desktop.key("Return")
        app.wait(role="page tab", pattern=r"^Content \(\d+\)$", seconds=live.STEP_SECONDS * 2)
        results = app.wait(role="tree", within=app.wait(role="panel", name="Search Panel"))
        app.wait_quiet(role="push button", contains="tide")
        chapter = self.tab_until(lambda: self.focused_in(results), "the results").description
        desktop.key("Down")
        hit = wait_until(lambda: (lambda node: node if node is not None and node.description != chapter else None)(
            self.focused_in(results)), "Down to the first hit", app=app)
        x, y, w, h = app.settled_extents(hit)
        middle = y + h // 2

        def ringed():
            image = desktop.screenshot().convert("RGB")
            # Right of the button's page column, where no term's blue lies.
            bars = [px for px in range(x + w - 2, x + w + 8) if blue(image.getpixel((px, middle)))]
            return (image, bars) if bars else None
        image, bars = wait_until(ringed, "the ring round the hit", app=app)
        self.picture("search-hit-ring")
        ink = [px for px in range(x + w - 24, bars[0]) for py in range(y + 8, y + h - 8)
               if luminance(image.getpixel((px, py))) < 100]
        self.assertTrue(ink, "the hit's page number")
        self.assertGreaterEqual(bars[0] - max(ink), 3, "a gap between the page number and the ring")
        desktop.key("Escape")
        app.assert_idle()

    def review_bar_ring_shows(self):
        """The guide's deck studied from the workbook: Tab to the review's "Start deck
        over" on the blue bar, whose keyboard ring stands out from the bar."""
        app, desktop = self.app, self.desktop
        self.show_tab(GUIDE)
        if not app.find(role="page tab", name="Flashcards"):
            desktop.key("shift+ctrl+w")
        app.click_named("Flashcards", role="page tab")
        title = app.wait(role="push button", pattern=r"^Deck title ")
        x, y, w, h = app.settled_extents(title)
        desktop.move(x + w // 2, y + h // 2)
        app.click_named("Study deck", role="push button")
        repeat = app.wait(role="push button", name="Start deck over")
        for _ in range(12):
            desktop.key("Tab")
            time.sleep(0.2)  # a key at a person's pace
            if repeat.has_state("focused"):
                break
        self.assertTrue(repeat.has_state("focused"), "Tab reaches Start deck over")
        bx, by, bw, bh = app.settled_extents(repeat)
        image = self.desktop.screenshot().convert("RGB")
        bar = image.getpixel((bx - 12, by + bh // 2))

        def ring():
            image = desktop.screenshot().convert("RGB")
            # The ring hugs the borderless button, on its edge or just outside it, and the
            # tree may give the button a few pixels off what is drawn.
            edge = [image.getpixel((bx + bw // 2, py)) for py in range(by - 8, by + 8)]
            return image if max(luminance(p) for p in edge) - luminance(bar) > 80 else None
        wait_until(ring, "a ring that shows on the bar %s over %s" % (bar, (bx, by, bw, bh)), app=app)
        self.picture("review-bar-ring")

    def switch_look(self, name):
        """View > Appearance, with the mouse; the page follows the look."""
        app = self.app
        app.choose_look(name)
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
        frame = wait_until(lambda: app.steady_window_height(copy), "the menu holding still", app=app)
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
            # The suggestions reload as the letters come: the list settles before its row is pressed.
            app.wait_quiet(role="push button", pattern=r"^View all content search results for")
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
