"""Clicks inside the web pages of the library: the application survives every click,
the page answers (a double click selects a word) and the window around it keeps
taking input."""

import live
from live import LiveTestCase, wait_until


def link_lines(image, box):
    """The lines of link-coloured text inside box (x, y, width, height), top to bottom,
    each as its box: the engine shows unvisited links in pure blue."""
    x0, y0, width, height = box
    region = image.crop((x0, y0, x0 + width, y0 + height)).convert("RGB")
    pixels = region.load()
    rows = {}
    for y in range(region.height):
        for x in range(0, region.width, 2):
            r, g, b = pixels[x, y]
            if b > 180 and r < 60 and g < 60:
                rows.setdefault(y, []).append(x)
    lines, current = [], None
    for y in sorted(rows):
        if current and y - current[1] <= 4:
            current = [current[0], y, min(current[2], min(rows[y])), max(current[3], max(rows[y]))]
        else:
            if current:
                lines.append(current)
            current = [y, y, min(rows[y]), max(rows[y])]
    if current:
        lines.append(current)
    return [(x0 + left, y0 + top, right - left + 1, bottom - top + 1)
            for top, bottom, left, right in lines if bottom - top >= 6]


def dark_lines(image, box, darkest=90):
    """The lines of dark text inside box, top to bottom, as (x, y, width, height)."""
    x0, y0, width, height = box
    gray = image.crop((x0, y0, x0 + width, y0 + height)).convert("L")
    pixels = gray.load()
    rows = [y for y in range(gray.height) if any(pixels[x, y] < darkest for x in range(0, gray.width, 2))]
    lines, start, last = [], None, None
    for y in rows + [None]:
        if y is not None and last is not None and y - last <= 2:
            last = y
            continue
        if start is not None and last - start >= 8:
            xs = [x for x in range(gray.width) if any(pixels[x, row] < darkest for row in range(start, last + 1))]
            lines.append((x0 + xs[0], y0 + start, xs[-1] - xs[0] + 1, last - start + 1))
        start = last = y
    return lines


class WebViews(LiveTestCase):
    def page_area(self):
        """The part of the library window right of its sidebar."""
        sidebar = self.app.wait(role="panel", name="Home menu scroll area")
        x, _, width, _ = sidebar.extents()
        left = x + width + 2
        window = self.app.main_window()[3]
        return (left, window[1] + 30, window[0] + window[2] - left - 20, window[3] - 60)

    def double_click_selects(self, line, what):
        """A double click on the first word of a line of text marks it as selected."""
        x, y, width, height = line
        before = self.desktop.screenshot()
        self.desktop.click(x + 8, y + height // 2, count=2)
        word = (x - 2, y - 2, min(width, 160) + 4, height + 4)
        wait_until(lambda: live.changed(before, self.desktop.screenshot(), word), what + " selected", app=self.app)
        self.app.assert_answers()

    def test_the_explore_page_answers_the_mouse(self):
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("Explore", role="push button")
        area = self.page_area()
        links = wait_until(lambda: len(link_lines(self.desktop.screenshot(), area)) == 4 and
                           link_lines(self.desktop.screenshot(), area), "the page's four links", app=app)
        self.picture("explore")

        # An empty spot of the page, then a word of its text.
        self.desktop.click(area[0] + 40, area[1] + area[3] - 80)
        app.assert_answers()
        words = [line for line in dark_lines(self.desktop.screenshot(), area) if line[1] > links[-1][1] + 20]
        self.assertTrue(words, "the page shows text below its links")
        self.double_click_selects(words[0], "a word of the page")
        self.picture("explore-word-selected")

        # The window around the page still answers.
        app.click_named("My Library", role="push button")
        app.wait(role="heading", name="My Library")
        app.assert_idle()


if __name__ == "__main__":
    live.main()
