"""The service's PDF book printed from the File menu and from Ctrl+P: its pages go by their
numbers, the print range popup takes a range of them, and the desktop's print dialog writes exactly
those pages as the file draws them."""

import os
import re

import live
from live import LiveTestCase, wait_until

BOOK = r"^Book card for (?:downloaded book: )?Star Charts"


def pages_in(path):
    with open(path, "rb") as pdf:
        return len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", pdf.read()))


class PrintPdf(LiveTestCase):
    def test_a_range_of_the_pdf_prints_from_the_keyboard(self):
        app = self.app
        self.open_demo_book(BOOK)
        # The page numbers are its page labels: the contents show them.
        app.wait(role="text", pattern=r"^Page 1$")
        # Ctrl+P at once once the page shows, as a person presses it.
        x, y, w, h = app.wait(role="panel", name="Book").extents()
        page = (x + w // 4, y + 40, w // 2, h // 2)
        wait_until(lambda: live.text_lines(self.desktop.screenshot(), page), "the first page drawn", app=app)
        # The File menu's Print... opens the same range; Escape closes it unprinted.
        app.click_named("File", role="menu item")
        app.click_named(role="menu item", pattern=r"^Print")
        window = app.wait(role="frame", name="Print").parent()
        app.wait(role="text", name="To page", within=window)
        self.picture("print-range-from-menu")
        self.desktop.key("Escape")
        app.wait_gone(role="frame", name="Print")
        app.assert_idle()
        self.desktop.key("ctrl+p")
        window = app.wait(role="frame", name="Print").parent()
        self.picture("print-range")
        to_page = app.wait(role="text", name="To page", within=window)
        self.assertEqual(to_page.text(), "1", "the range starts on the page shown")
        app.click(to_page, count=3)
        self.desktop.type("3")
        self.desktop.key("Tab")
        wait_until(lambda: to_page.text() == "3", "the range to end on page 3", app=app)
        app.click_named("Print", role="push button", within=window)
        dialog = app.wait(role="dialog", name="Print", seconds=live.STEP_SECONDS * 2)
        self.picture("print-dialog")
        output = os.path.join(self.work, "printed.pdf")
        field = app.wait(role="text", name="Output file:", within=dialog)
        app.click(field, count=3)
        self.desktop.type(output)
        # The field's completer may take a Return for itself: the dialog's own button prints.
        wait_until(lambda: field.text() == output, "the output file typed", app=app)
        app.click_named("Print", role="push button", within=dialog)
        app.wait_gone(role="dialog", name="Print", seconds=live.STEP_SECONDS * 2)
        wait_until(lambda: os.path.exists(output) and pages_in(output) == 3,
                   "three pages printed to the file", app=app)
        app.wait_gone(role="frame", name="Print")
        app.assert_idle()
        self.quit()


if __name__ == "__main__":
    live.main()
