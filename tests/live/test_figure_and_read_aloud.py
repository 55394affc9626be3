"""A figure opened from the page and read aloud followed on the page, with the mouse: the
figure's own click and its secondary click bring its menu, whose "View image" opens the
viewer whole on the screen, moved by its own title strip, with its zoom buttons' icons
drawn, the figure drawn, zooming and its description shown; read aloud tells that it
cannot play while there is no sound output, and once there is one it marks the word
being spoken on the page, never hidden under the player, and moves the mark on; the
speed dragged on its slider shows in the player, and "Faster" ends at the slider's fast
end."""

import os
import time

import live
from live import LiveTestCase, bounds, near, spots, wait_until
from test_screen_pictures import ink_share

BOOK = r"^Book card for (?:downloaded book: )?A Field Guide"
FIGURE = "Figure 1. Tide height over one day"
# The spoken word's ground on a day page.
MARK = (0xD9, 0xEE, 0x9A)


def teal(r, g, b):
    """The ink of the tide chart's bars (31, 95, 115), not the lighter low zone of the
    chart of the shore's zones."""
    return r < 50 and 80 < g < 110 and 100 < b < 130


class FigureAndReadAloud(LiveTestCase):
    def open_book(self):
        self.open_demo_book(BOOK)
        # As a person does: a tip that came up over the chart's menu would take the click
        # meant for the menu.
        self.close_feature_tips()

    def page_area(self):
        """The page's column, between the contents beside it and the margin's icons."""
        x, y, w, h = self.app.wait(role="panel", name="Book").extents()
        return (x + int(w * 0.28), y + 10, int(w * 0.55), h - 20)

    def chart_on_page(self):
        """Scrolls the page with the wheel until the whole chart's bars show; their box."""
        x, y, w, h = self.page_area()
        for _ in range(24):
            found = spots(self.desktop.screenshot(), (x, y, w, h), teal, 4)
            if found:
                left, top, right, bottom = bounds(found)
                if bottom < y + h - 40 and top > y + 40 and bottom - top > 100:
                    return left, top, right, bottom
            self.desktop.wheel(x + w // 2, y + h // 2, 1)
            time.sleep(0.3)  # the wheel's page settles
        self.fail("the tide chart on the page")

    def viewer(self):
        return wait_until(lambda: next((w for w in self.app.windows() if w[1].startswith(FIGURE)), None),
                          "the figure viewer", app=self.app)

    def viewer_frame(self, title):
        return next(node for node in self.app.root().children() if node.role == "frame" and node.name == title)

    def open_viewer_with(self, button):
        """The chart clicked with `button`: its menu, then "View image"."""
        app = self.app
        left, top, right, bottom = self.chart_on_page()
        self.desktop.click((left + right) // 2, (top + bottom) // 2, button=button)
        x, y, w, h = app.settled_extents(app.wait(role="push button", name="View image"))
        self.picture("figure-menu-%s" % ("click" if button == 1 else "right-click"))
        self.desktop.move(x + w // 2, y + h // 2)
        time.sleep(0.3)  # the pointer rests on the row, as a hand's does
        app.click_named("View image", role="push button")
        return self.viewer()

    def viewer_placed(self, title):
        """The viewer's window lies whole on the screen, and its own title strip (the
        window has no frame of the desktop's) drags it, as a title bar does."""
        app = self.app
        screen = self.desktop.size

        def frame():
            window = app.window_named(title)
            return window and self.desktop.frame_of(window[0])

        def steady():
            first = frame()
            time.sleep(0.3)
            return first if first and frame() == first else None
        x, y, w, h = wait_until(steady, "the viewer to stay where it is", app=app)
        self.assertTrue(0 <= x and 0 <= y and x + w <= screen[0] and y + h <= screen[1],
                        "the viewer %r lies whole on the screen %r" % ((x, y, w, h), screen))
        # Left of the title, clear of the close button at the strip's start.
        strip = (x + 40, y + 10)
        self.desktop.drag(strip, (strip[0] - 120, strip[1] + 90))
        moved = wait_until(lambda: (lambda now: now if now and now[:2] != (x, y) else None)(steady()),
                           "the viewer dragged by its title strip", app=app)
        self.picture("figure-viewer-dragged")
        self.assertTrue(abs(moved[0] - (x - 120)) <= 4 and abs(moved[1] - (y + 90)) <= 4,
                        "the viewer %r follows the drag from %r" % (moved, (x, y)))

    def zoom_icons_drawn(self, frame):
        """Each zoom button shows its magnifier: the icon's own middle part of the button
        holds ink that stands out from the button's ground."""
        app = self.app
        for name in ("Zoom In", "Zoom Out"):
            x, y, w, h = app.settled_extents(app.wait(role="push button", name=name, within=frame))
            icon = (x + w // 5, y + h // 5, w - 2 * (w // 5), h - 2 * (h // 5))
            share = ink_share(self.desktop.screenshot(), icon, contrast=40)
            self.assertGreater(share, 0.05, "%s's icon drawn in %r (%.3f of it ink)" % (name, icon, share))

    def figure_viewer(self):
        app = self.app
        window = self.open_viewer_with(1)
        title = window[1]
        image = app.wait(role="image", name=title)
        box = app.settled_extents(image)
        bars = wait_until(lambda: spots(self.desktop.screenshot(), box, teal), "the figure drawn in the viewer",
                          app=app)
        self.picture("figure-viewer")
        before = bounds(bars)
        frame = self.viewer_frame(title)
        self.zoom_icons_drawn(frame)
        self.viewer_placed(title)
        box = app.settled_extents(image)
        bars = wait_until(lambda: spots(self.desktop.screenshot(), box, teal), "the figure drawn where it moved",
                          app=app)

        # Zoom in: the bars grow (their ink reaches past where it was); out twice: smaller.
        app.click_named("Zoom In", role="push button", within=frame)
        wait_until(lambda: len(spots(self.desktop.screenshot(), box, teal)) > len(bars) * 1.2,
                   "the figure zoomed in", app=app)
        self.picture("figure-viewer-zoomed-in")
        zoomed = len(spots(self.desktop.screenshot(), box, teal))
        app.click_named("Zoom Out", role="push button", within=frame)
        wait_until(lambda: len(spots(self.desktop.screenshot(), box, teal)) < zoomed * 0.9, "the figure back at 1x",
                   app=app)
        time.sleep(0.6)  # past the double-click interval: a second, separate press
        app.click_named("Zoom Out", role="push button", within=frame)
        wait_until(lambda: 0 < len(spots(self.desktop.screenshot(), box, teal)) < len(bars) * 0.8,
                   "the figure zoomed out", app=app)
        self.picture("figure-viewer-zoomed-out")
        smaller = bounds(spots(self.desktop.screenshot(), box, teal))
        self.assertLess(smaller[2] - smaller[0], before[2] - before[0], "the zoomed-out chart is narrower")

        # The description: its words drawn in the pane, clear of the View in Book button.
        description = app.wait(role="label", pattern=r"^" + FIGURE, within=frame)
        text = app.settled_extents(description)
        button = app.settled_extents(app.wait(role="push button", name="View in Book", within=frame))
        ink = live.text_lines(self.desktop.screenshot(), text)
        self.assertTrue(ink, "the description's words drawn at %r" % (text,))
        right = max(line[3] for line in ink)
        bottom = max(line[1] for line in ink)
        self.assertTrue(right < button[0] or bottom < button[1],
                        "the description %r runs under View in Book %r" % ((text, right, bottom), button))
        self.picture("figure-viewer-description")
        app.click_named("Close", role="push button", within=frame)
        wait_until(lambda: not app.window_named(title), "the viewer closed", app=app)
        app.assert_idle()

        # The secondary button on the chart: the same menu and viewer.
        window = self.open_viewer_with(3)
        box = app.settled_extents(app.wait(role="image", name=window[1]))
        wait_until(lambda: spots(self.desktop.screenshot(), box, teal), "the figure drawn in the viewer", app=app)
        self.picture("figure-viewer-from-right-click")
        app.click_named("Close", role="push button", within=self.viewer_frame(window[1]))
        wait_until(lambda: not app.window_named(window[1]), "the viewer closed", app=app)

    def player(self):
        return self.app.wait(role="frame", name="Read Aloud").parent()

    def drag_knob(self, slider, value):
        """Drags a slider's knob from where its value puts it to where `value` would."""
        x, y, w, h = self.app.settled_extents(slider)
        iface = slider.accessible.get_value_iface()
        low, high = iface.get_minimum_value(), iface.get_maximum_value()
        inset = 5  # half the knob: its middle stops that far inside the track's ends

        def at(v):
            return (int(x + inset + (w - 2 * inset) * (v - low) / (high - low)), y + h // 2)
        start, end = at(slider.value()), at(value)
        self.desktop.move(*start)
        time.sleep(0.1)  # the pointer rests on the knob, as a hand's does
        self.desktop.press()
        for step in range(1, 17):
            self.desktop.move(start[0] + (end[0] - start[0]) * step // 16, start[1])
            time.sleep(0.02)
        self.desktop.release()

    def faster_at_the_fast_end(self, settings, speed):
        """"Faster" is written over the slider's fast end: its ink ends where the drawn
        track does."""
        app = self.app
        x, y, w, h = app.settled_extents(speed)
        label = app.settled_extents(app.wait(role="label", name="Faster", within=settings))
        area = (x + w // 2, label[1] - 2, w // 2 + 20, label[3] + 4)
        image = self.still_screenshot(area)
        ink = live.text_lines(image, area)
        self.assertTrue(ink, "\"Faster\" drawn over the slider's fast half %r" % (area,))
        right = max(line[3] for line in ink)
        track = spots(image, (x + w // 2, y, w // 2, h), lambda r, g, b: r + g + b < 600, 1)
        self.assertTrue(track, "the slider's track drawn in %r" % ((x, y, w, h),))
        end = bounds(track)[2]
        self.picture("read-aloud-speed")
        self.assertLessEqual(abs(right - end), 5, "\"Faster\" ends at %d, the slider's track at %d" % (right, end))

    def speed_dragged(self, player):
        app = self.app
        app.click_named("Read Aloud Settings", role="push button", within=player)
        settings = app.wait(role="frame", name="Read Aloud Settings").parent()
        speed = app.wait(role="slider", name="Reading speed", within=settings)
        self.assertAlmostEqual(speed.value(), 1.0, places=1)
        self.faster_at_the_fast_end(settings, speed)
        # A freshly shown slider takes no input for its first two seconds.
        wait_until(lambda: speed.has_state("enabled") and settings.has_state("active"),
                   "the speed slider taking input", app=app)
        self.drag_knob(speed, 2.0)
        wait_until(lambda: abs(speed.value() - 2.0) < 0.15, "the speed slider at 2x (it is at %r)" % speed.value(),
                   app=app)
        app.wait(role="label", name="2.0x", within=player)
        self.picture("read-aloud-speed-2x")
        app.click_named("Close", role="push button", within=settings)
        app.wait_gone(role="frame", name="Read Aloud Settings")

    def marks(self, box):
        return spots(self.desktop.screenshot(), box, lambda r, g, b: near((r, g, b), MARK))

    def spoken_text_in_sight(self, page, seconds=8.0):
        """While speech goes on from the top of the page, where the player floats, the
        word being spoken is seen marked in every look but a lone one now and then (a look
        between two blocks): the page brings it out from under the player at once and
        keeps it there as the speech moves down the page."""
        looks = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            # A coarse grid still meets every word's mark and keeps the looks close.
            looks.append(bool(spots(self.desktop.screenshot(), page, lambda r, g, b: near((r, g, b), MARK), 4)))
        self.picture("read-aloud-followed")
        shown = "".join("x" if seen else "-" for seen in looks)
        self.assertNotIn("--", shown, "the spoken word seen marked in these looks: %s" % shown)
        self.assertLessEqual(shown.count("-"), 1 + len(shown) // 50, "the spoken word seen marked in these looks: %s"
                             % shown)

    def read_aloud(self):
        app = self.app
        app.click_named("More Options", role="push button")
        app.click_named("Read Aloud", role="push button")
        player = self.player()
        page = self.page_area()

        # No sound output on this display: a clear message, and the player does not play.
        app.click_named("Play", role="push button", within=player)
        app.wait(role="label", name="Read Aloud cannot play")
        self.picture("read-aloud-no-sound-output")
        self.assertFalse(self.marks(page), "nothing marked while nothing can be heard")
        app.click_named("OK", role="push button")
        app.wait_gone(role="label", name="Read Aloud cannot play")
        app.wait(role="push button", name="Play", within=player)
        app.assert_idle()

        self.quit()

        # With a sound output (a silent one, which the engine paces as it would be
        # heard): the word being spoken is marked and moves on.
        with open(os.path.join(app.home, ".asoundrc"), "w") as config:
            config.write("pcm.!default { type null }\n")
        app.launch()
        # Still signed in, the book comes back in its tab.
        app.wait(role="push button", name="More book options", seconds=live.STEP_SECONDS * 2)
        self.settled_window()
        app.click_named("More Options", role="push button")
        app.click_named("Read Aloud", role="push button")
        player = self.player()
        page = self.page_area()
        self.speed_dragged(player)
        app.click_named("Play", role="push button", within=player)
        app.wait(role="push button", name="Pause", within=player)
        self.spoken_text_in_sight(page)
        first = wait_until(lambda: self.marks(page), "the spoken word marked on the page", app=app)
        self.picture("read-aloud-marked")
        wait_until(lambda: (lambda now: now and bounds(now) != bounds(first))(self.marks(page)),
                   "the mark moving on with the speech", app=app)
        self.picture("read-aloud-marked-later")
        app.click_named("Pause", role="push button", within=player)
        app.wait(role="push button", name="Play", within=player)

    def test_figure_viewer_and_read_aloud_from_the_page(self):
        self.open_book()
        self.figure_viewer()
        self.read_aloud()
        self.quit()


if __name__ == "__main__":
    live.main()
