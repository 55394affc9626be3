"""A download that fails, as a person meets it: the notice, closed by its button and by
Escape, and the library as it was before the download began."""


import live
from PIL import ImageChops
from live import LiveTestCase, wait_until

FAILING_TITLE = "Weather Signs for Sailors"
FAILING_ID = "9780000000071"
GUIDE_TITLE = "A Field Guide to Tidepools"
GUIDE_ID = "9780000000019"
NOTICE = "Download failed. Please try again."
STRIP = r"^\d+ downloads? in progress"


class DownloadFailure(LiveTestCase):
    def card(self, title):
        return self.app.wait(role="panel", name="Book card for " + title, showing=False)

    def card_picture(self, title):
        """The card as drawn with the pointer resting away from every card, once it holds
        still."""
        card = self.card(title)
        self.app.scroll_into_view(card)
        box = self.app.settled_extents(card)
        self.desktop.move(5, self.screen[1] - 5)
        return self.still_screenshot(box).crop((box[0], box[1], box[0] + box[2], box[1] + box[3]))

    def test_a_failed_download_leaves_the_strip_and_the_card_as_they_were(self):
        app = self.app
        app.launch()
        self.sign_in()
        app.wait_quiet(role="panel", pattern=r"^Book card for ")
        before = self.card_picture(FAILING_TITLE)
        self.picture("library-before")

        for attempt, dismiss in enumerate(("button", "Escape")):
            self.press_cover(FAILING_TITLE)
            notice = app.wait(role="label", name=NOTICE)
            self.picture("notice-%d" % attempt)
            if dismiss == "button":
                app.click_named("Close Panel", role="push button", within=notice.parent())
            else:
                self.desktop.key("Escape")
            app.wait_gone(role="label", name=NOTICE)
            # Back as before it began: no strip, the card drawn as before, nothing stored.
            app.wait_gone(role="push button", pattern=STRIP)
            wait_until(lambda: ImageChops.difference(before, self.card_picture(FAILING_TITLE)).getbbox() is None,
                       "the card drawn as before the download", app=app)
            self.assertFalse(self.installed(FAILING_ID), "nothing installed")
            self.picture("after-notice-%d" % attempt)
            self.library_takes_input()

        # The strip still serves the next download, and goes when it ends.
        self.press_cover(GUIDE_TITLE)
        wait_until(lambda: self.installed(GUIDE_ID), "the next book downloaded", app=app)
        app.wait_gone(role="push button", pattern=STRIP)
        self.assertFalse(self.installed(FAILING_ID))
        self.picture("next-download")
        self.quit()


if __name__ == "__main__":
    live.main()
