"""Small things of the library as a person sees them on the window, in one session: the
home page's welcome banner's close cross dark on the light look and light on the dark,
also after Dark and then Light again without a restart; the library search's intro, its
magnifier's lens clear with the handle outside the ring; and the web pages' busy dots
gone once the page has loaded, the Explore page's and the study questions' progress
page's beside the reader. Pictures land under
<build>/live-pictures/LibraryDetails-test_library_details_as_shown/."""

from PIL import Image, ImageDraw

import live
from live import LiveTestCase, wait_until

GUIDE_TITLE = "A Field Guide to Tidepools"
# The busy indicator's parts, as assistive technologies name them.
WAITING = "Please Wait..."


def luminance(pixel):
    r, g, b = pixel[:3]
    return 0.299 * r + 0.587 * g + 0.114 * b


def ground(image, box):
    """A box's most common colour, to within a few levels."""
    x, y, w, h = box
    counts = {}
    for pixel in image.crop((x, y, x + w, y + h)).convert("RGB").getdata():
        key = tuple(c // 8 for c in pixel)
        counts[key] = counts.get(key, 0) + 1
    return tuple(c * 8 + 4 for c in max(counts, key=counts.get))


def holes(mask):
    """The regions of a mask ('L', ink 255, the rest 0) that the ink closes in, what the
    border's clear pixels cannot reach: each as (its count of pixels, its box (left, top,
    right, bottom) in the mask), largest first."""
    mask = mask.copy()
    w, h = mask.size
    border = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    for point in border:
        if mask.getpixel(point) == 0:
            ImageDraw.floodfill(mask, point, 128)
    found = []
    while True:
        # The clear pixels left: a hole's, one hole at a time.
        left = mask.point(lambda v: 255 if v == 0 else 0).getbbox()
        if left is None:
            return sorted(found, reverse=True)
        start = next((x, y) for y in range(left[1], left[3]) for x in range(left[0], left[2])
                     if mask.getpixel((x, y)) == 0)
        ImageDraw.floodfill(mask, start, 64)
        region = mask.point(lambda v: 255 if v == 64 else 0)
        found.append((region.histogram()[255], region.getbbox()))
        mask = mask.point(lambda v: 32 if v == 64 else v)


class LibraryDetails(LiveTestCase):
    def test_library_details_as_shown(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.show_home()
        self.banner_close_inked("light")
        self.switch_look("Dark")
        self.banner_close_inked("dark")
        self.switch_look("Light")
        self.banner_close_inked("light", "-again")
        self.search_intro_magnifier()
        self.progress_page_without_its_dots(self.explore_page_without_its_dots())
        self.quit()

    # -- the home page's welcome banner

    def show_home(self):
        self.app.click_named("Home", role="push button")
        self.app.wait(role="heading", contains="Welcome to Lexishelf")

    def banner_close(self):
        """The welcome banner's close cross: the Close button in the banner's row, right
        of its heading."""
        app = self.app
        heading = app.wait(role="heading", contains="Welcome to Lexishelf")
        hx, hy, hw, hh = app.settled_extents(heading)
        return wait_until(lambda: next((node for node in app.find_all(role="push button", name="Close")
                                        if node.extents()[0] > hx + hw and abs(node.extents()[1] - hy) < 60), None),
                          "the banner's close button", app=self.app)

    def switch_look(self, name):
        """View > Appearance, with the mouse; waits until the banner's card shows the look."""
        app = self.app
        app.choose_look(name)
        x, y, w, h = app.settled_extents(self.banner_close())
        card = (x - 200, y + h + 4, 40, 12)
        wait_until(lambda: (luminance(ground(self.desktop.screenshot(), card)) < 100) == (name == "Dark"),
                   "the banner's card in the %s look" % name, app=app)
        app.assert_idle()

    def banner_close_inked(self, look, when=""):
        """The close cross's own pixels against the card's ground in its box: dark ink on
        the light card, light ink on the dark one (a cross left in the other look's tint
        shows near-white on white). A change of look may take a turn or two to reach the
        screen: the pixels are read once they hold still."""
        app, desktop = self.app, self.desktop
        button = self.banner_close()
        box = app.settled_extents(button)
        x, y, w, h = box
        # Away from the cross: it draws no hover ground.
        desktop.move(x - 300, y + 300)
        image = self.still_screenshot(box, apart=0.3)
        self.picture("banner-close-" + look + when)
        back = ground(image, box)
        shades = [luminance(p) for p in image.crop((x, y, x + w, y + h)).convert("RGB").getdata()]
        if look == "dark":
            self.assertLess(luminance(back), 100, "the card's ground dark %s" % (back,))
            ink = [shade for shade in shades if shade - luminance(back) > 100]
        else:
            self.assertGreater(luminance(back), 200, "the card's ground light %s" % (back,))
            ink = [shade for shade in shades if luminance(back) - shade > 100]
        # The cross's two strokes, not a stray pixel.
        self.assertGreater(len(ink), 12, "the close cross's %s ink on the %s card %s%s: %d pixels"
                           % ("light" if look == "dark" else "dark", look, back, when, len(ink)))
        self.recent_card_options_inked(look, when)

    def recent_card_options_inked(self, look, when):
        """The options dots of each Recent Activity card, their own pixels against the
        card's ground, as the close cross's: tinted for the look shown, not the one
        before."""
        app = self.app
        buttons = app.find_all(role="push button", pattern=r"^Book options for")
        self.assertTrue(buttons, "the recent books' options buttons")
        for button in buttons:
            x, y, w, h = box = app.settled_extents(button)
            image = self.still_screenshot(box, apart=0.3)
            # The card's ground left of the button, where its title's row ends.
            back = ground(image, (x - 40, y, 40, h))
            shades = [luminance(p) for p in image.crop((x, y, x + w, y + h)).convert("RGB").getdata()]
            if look == "dark":
                ink = [shade for shade in shades if shade - luminance(back) > 100]
            else:
                ink = [shade for shade in shades if luminance(back) - shade > 100]
            # Three dots of a few pixels each.
            self.assertGreater(len(ink), 6, "%s: its dots' %s ink on the %s card %s%s: %d pixels"
                               % (button.name, "light" if look == "dark" else "dark", look, back, when, len(ink)))

    # -- the library search's intro

    def search_intro_magnifier(self):
        """The search page before any terms: its picture's magnifier, the icon's darkest
        ink (far darker than the pages and lines under it), has one round lens closed in
        by its ring, clear in the middle (no stroke across it), and its handle reaches out
        from the ring's lower right, none of it inside the ring."""
        app = self.app
        app.click_named("Search", role="push button")
        header = app.wait(role="label", pattern=r"^Search across all titles available to you")
        hx, hy, hw, hh = app.settled_extents(header)
        # The picture stands over the intro's texts, centred on them.
        box = (hx + hw // 2 - 300, hy - 320, 600, 316)
        image = self.still_screenshot(box).convert("RGB")
        self.picture("search-intro")
        x0, y0, w, h = box
        region = image.crop((x0, y0, x0 + w, y0 + h))
        back = luminance(ground(image, box))
        mask = Image.new("L", region.size)
        mask.putdata([255 if luminance(p) < back - 90 else 0 for p in region.getdata()])
        self.assertGreater(mask.histogram()[255], 500, "the magnifier drawn in dark ink over the intro's ground")
        inside = [hole for hole in holes(mask) if hole[0] > 100]
        self.assertEqual(len(inside), 1, "one lens closed in by the ring, not cut across (regions of %s px)"
                         % [count for count, _ in inside])
        count, (left, top, right, bottom) = inside[0]
        cx, cy = x0 + (left + right - 1) / 2, y0 + (top + bottom - 1) / 2
        radius = (right - left) / 2
        self.assertGreater(radius, 20, "a lens of some size")
        self.assertLessEqual(abs((bottom - top) / 2 - radius), 3, "a round lens")
        self.assertGreater(count, 0.9 * 3.14159 * radius * radius, "a lens clear of ink all through")
        # The ring's outer edge: left along the middle row, where no handle lies.
        row = [luminance(image.getpixel((int(cx) - d, int(cy)))) < back - 90 for d in range(int(radius) + 60)]
        start = next(d for d in range(int(radius) - 2, len(row)) if row[d])
        outer = next(d for d in range(start, len(row)) if not row[d])
        # The magnifier's ink: all that holds on to its ring.
        ImageDraw.floodfill(mask, (int(cx) - start - x0, int(cy) - y0), 200)
        ink = [(x0 + i % w, y0 + i // w) for i, v in enumerate(mask.getdata()) if v == 200]
        near = [(px, py) for px, py in ink if ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5 < radius - 1]
        self.assertEqual(near, [], "no ink inside the ring")
        handle = [(px, py) for px, py in ink if ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5 > outer + 3]
        self.assertGreater(len(handle), 100, "the handle reaches out of the ring")
        self.assertTrue(all(px > cx and py > cy for px, py in handle),
                        "the handle's ink at the ring's lower right, outside it: %r" % (bounds(handle),))

    # -- the web pages' busy dots

    def busy_indicator(self, where):
        """The busy indicator as the page starts to load, once assistive technologies
        tell it showing: the box round its parts."""
        app = self.app

        def shown():
            boxes = [node.extents() for node in app.find_all(role="progress bar", name=WAITING)]
            boxes = [box for box in boxes if box and box[2] > 0 and box[3] > 0]
            return boxes and bounds([(x, y) for x, y, w, h in boxes] + [(x + w - 1, y + h - 1) for x, y, w, h in boxes])
        return wait_until(shown, "the busy indicator on %s as it loads" % where, app=app)

    def busy_dots(self, where):
        """Where the busy indicator's dots are drawn as the page starts to load (they
        swell past its box): (the box round their ink, their colours)."""
        app, desktop = self.app, self.desktop

        def drawn():
            left, top, right, bottom = self.busy_indicator(where)
            # The dots' row, as wide as five dots swollen to twice their size.
            middle = (left + right) // 2
            area = (middle - 140, top - 30, 280, bottom - top + 60)
            image = desktop.screenshot(area)
            back = ground(image, area)
            ink = live.spots(image, area, lambda *p: dot_ink(p, back), step=1)
            return (bounds(ink), {image.getpixel(point) for point in ink}) if len(ink) >= 5 * 40 else None
        found = wait_until(drawn, "the busy dots drawn on %s as it loads" % where, app=app)
        self.picture(where.replace(" ", "-") + "-loading")
        return found

    def dots_gone(self, where, dots):
        """Once the page has loaded: the busy indicator no longer shows to assistive
        technologies, and where its dots stood none of their colours is drawn (the page's
        own greys may lie there). The indicator rests a moment after the page has loaded
        before it goes: waited for, within the step's limit."""
        app = self.app
        (left, top, right, bottom), colours = dots
        area = (left - 10, top - 10, right - left + 20, bottom - top + 20)

        def in_dot_colours(*pixel):
            return any(sum(abs(a - b) for a, b in zip(pixel, colour)) < 24 for colour in colours)

        def gone():
            if app.find_all(role="progress bar", name=WAITING):
                return False
            return not live.spots(self.desktop.screenshot(area), area, in_dot_colours, step=1)
        wait_until(gone, "the busy dots gone from %s once it loaded" % where, app=app)
        self.picture(where.replace(" ", "-"))

    def explore_page_without_its_dots(self):
        """The Explore page: its dots drawn as it loads, gone once it has loaded; their
        place and colours for the next page."""
        app = self.app
        app.click_named("Explore", role="push button")
        dots = self.busy_dots("the explore page")
        self.web_page(r"^Explore$")
        self.dots_gone("the explore page", dots)
        return dots

    def progress_page_without_its_dots(self, explore_dots):
        """The guide opened from the Explore page's link, then View > Show Askwyn panel:
        the study questions' progress page beside the reader. Its page covers the dots
        as it comes, so they are looked for where the indicator stands, in the colours
        the Explore page's showed."""
        app = self.app
        document = app.wait(role="document web", name="Explore")
        app.click_named(role="link", name="Open a book of your library", within=document)
        app.wait(role="label", contains="download now?")
        app.click_named("Yes", role="push button")
        app.wait(role="page tab", name=GUIDE_TITLE, seconds=live.STEP_SECONDS * 2)
        app.wait(role="push button", name="More book options", seconds=live.STEP_SECONDS * 2)
        self.close_feature_tips()
        app.wait_gone(role="progress bar", name=WAITING)
        self.menu("View", r"^Show Askwyn panel")
        left, top, right, bottom = self.busy_indicator("the progress page")
        (dl, dt, dr, db), colours = explore_dots
        x, y = (left + right - (dr - dl)) // 2, (top + bottom - (db - dt)) // 2
        self.web_page(r"^Your Progress$")
        self.dots_gone("the progress page", ((x, y, x + dr - dl, y + db - dt), colours))


def bounds(points):
    """The box (left, top, right, bottom) round the points."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def dot_ink(pixel, back):
    """A pixel of a busy dot: a blue tint, well off the page's ground."""
    r, g, b = pixel[:3]
    return b - r > 30 and sum(abs(p - q) for p, q in zip(pixel, back)) > 60




if __name__ == "__main__":
    live.main()
