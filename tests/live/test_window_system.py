"""The library window under a window manager: signing in with the mouse, and the
window's frame as a person leaves it, across relaunches, tabs and files handed to the
running application."""

import os
import subprocess
import time

import live
from live import LiveTestCase, wait_until


def on_screen(frame, screen):
    x, y, width, height = frame
    return x >= 0 and y >= 0 and x + width <= screen[0] and y + height <= screen[1]


class WindowFrame(LiveTestCase):
    def library_frame(self):
        window = wait_until(self.app.main_window, "the library window", app=self.app)
        return self.desktop.frame_of(window[0])

    def settled_frame(self):
        """The window's frame once two looks a moment apart agree (the window manager and
        the application may still place it just after it shows)."""
        def steady():
            first = self.library_frame()
            time.sleep(0.3)
            return first if self.library_frame() == first else None
        return wait_until(steady, "a window that stays where it is", app=self.app)

    def saved(self, frame):
        """Waits until the application has saved this frame (it saves at most every 5 s)."""
        wait_until(lambda: self.app.saved_window_frame() == frame, "the frame %r saved (the store has %r)"
                   % (frame, self.app.saved_window_frame()), seconds=30, app=self.app)

    def test_the_frame_comes_back_as_it_was_left(self):
        app = self.app
        app.launch()
        self.sign_in()
        first = self.settled_frame()
        self.assertTrue(on_screen(first, self.screen), "the first frame %r lies on the screen" % (first,))
        self.picture("library-first-start")

        # Dragged by its title bar to another place.
        title = (first[0] + first[2] // 2, first[1] + 8)
        self.desktop.drag(title, (title[0] - 50, title[1] + 40))
        moved = self.settled_frame()
        self.assertNotEqual(moved, first, "the drag moved the window")
        self.saved(moved)
        self.quit()

        for launch in range(5):
            app.launch()
            self.library()
            frame = self.settled_frame()
            self.assertEqual(frame, moved, "launch %d opens where the window was left" % (launch + 2))
            self.shows_content(launch + 2)
            if launch == 1:
                # A book in a tab: the tab bar takes its room inside the same frame.
                self.open_first_book()
                self.assertEqual(self.settled_frame(), moved, "the tab bar does not move the window")
                self.switch_tab(1 - self.selected_tab())
                self.assertEqual(self.settled_frame(), moved, "switching tabs does not move the window")
                self.switch_tab(1 - self.selected_tab())
            if launch == 2:
                # Left on the library's tab with the book open beside it: the next start
                # shows the window as it was left, the book in its tab again.
                self.switch_tab(0)
                self.picture("library-tab-before-quit")
            if launch == 3:
                self.picture("after-quitting-on-the-library-tab")
                tabs = wait_until(lambda: app.find_all(role="page tab"), "the tabs again", app=app)
                self.assertEqual(len(tabs), 2, "the library and the book")
            self.quit()

    def test_a_frame_saved_off_the_screen_comes_back_onto_it(self):
        app = self.app
        app.launch()
        self.sign_in()
        frame = self.settled_frame()
        # Dragged down until most of it hangs below the screen.
        title = (frame[0] + frame[2] // 2, frame[1] + 8)
        self.desktop.drag(title, (title[0], self.screen[1] - 60), steps=20)
        low = self.settled_frame()
        self.assertGreater(low[1] + low[3], self.screen[1], "the window hangs off the screen")
        self.saved(low)
        self.quit()
        app.launch()
        self.library()
        back = self.settled_frame()
        self.assertTrue(on_screen(back, self.screen), "%r lies fully on the screen" % (back,))
        self.assertEqual(back[0], low[0], "its left edge stays")

    def test_files_handed_to_the_running_application_leave_the_window_in_place(self):
        app = self.app
        app.launch()
        self.sign_in()
        before = self.settled_frame()
        for index in range(3):
            book = live.write_epub(os.path.join(self.work, "handed-%d.epub" % index), "Handed Over %d" % index,
                                   "Ada Tester", [("One", ["A short chapter %d." % index])],
                                   book_id="urn:uuid:handed-over-%d" % index)
            second = subprocess.run([app.binary, book], env=app.environment(), timeout=60,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.assertEqual(second.returncode, 0, "the second process hands the file over and ends")
            wait_until(lambda: app.find(role="frame", name="Handed Over %d" % index), "the book opened", app=app)
            if index == 0:
                # The first book read from a file says what such books lack.
                app.click_named("Get Started!", role="push button")
                app.wait_gone(role="push button", name="Get Started!")
            self.assertEqual(self.settled_frame(), before, "hand-over %d leaves the window where it was" % index)

    def test_questions_and_popups_show_whole_without_a_compositor(self):
        app = self.app
        app.launch()
        self.sign_in()
        self.open_first_book()
        # Gone as by a crash: the next start asks whether to reopen the books.
        app.kill()
        app.launch()
        question = app.wait(role="label", contains="didn't exit cleanly", seconds=live.STEP_SECONDS * 2)
        sheet = wait_until(lambda: app.window_of(question), "the question's window", app=app)
        self.assertNotEqual(sheet[0].id, app.main_window()[0].id, "the question has a window of its own")
        picture = self.picture("reopen-books-question")
        self.assertLess(live.black_share(picture, sheet[3]), 0.02, "the question shows no black around its panel")
        app.click_named("No", role="push button")
        app.wait_gone(role="label", contains="didn't exit cleanly")
        app.assert_idle()
        self.assertIsNone(app.find(role="push button", name="More book options"), "No reopens nothing")

    def test_a_file_handed_over_while_a_question_is_open_waits_for_it(self):
        app = self.app
        app.launch()
        self.sign_in()
        app.click_named("Lexishelf", role="menu item")
        app.click_named(role="menu item", pattern=r"^Quit Lexishelf")
        app.wait(role="label", name="Are you sure you want to quit?")
        book = live.write_epub(os.path.join(self.work, "waiting.epub"), "Waiting Book", "Ada Tester",
                               [("One", ["It waits for the question."])], book_id="urn:uuid:waiting-book")
        # The running application answers the second process within its limit, modal or not.
        second = subprocess.run([app.binary, book], env=app.environment(), timeout=60,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(second.returncode, 0, "the second process handed the file over")
        app.click_named("No", role="push button")
        wait_until(lambda: app.find(role="frame", name="Waiting Book"), "the handed-over book opened", app=app)

    def test_the_open_panel_keeps_the_keys_when_the_application_is_brought_forward(self):
        """A second launch brings the application forward while File > Open...'s panel is
        up: the panel stays in front with the keyboard (the window under it no longer
        takes the keys from it), and the link it hands over is carried out beneath."""
        app = self.app
        app.launch()
        self.sign_in()
        self.menu("File", r"^Open\.\.\.")
        panel = app.wait(role="dialog", name="Open")
        field = app.wait(role="text", name="File name:", within=panel)
        # The person's click into the panel: whether it takes the keys as it opens is
        # another run's (test_more_failures).
        app.click(field)
        self.shown_in_front("Open", [field])
        second = subprocess.run([app.binary, "lexishelf://library/search?q=tidepools"], env=app.environment(),
                                timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(second.returncode, 0, "the second process hands the link over and ends")
        wait_until(lambda: any(node.text() == "tidepools" for node in app.find_all(role="text", showing=False)),
                   "the link's terms in the library's search field", app=app)
        self.shown_in_front("Open", [field])
        self.desktop.type("typed-here")
        wait_until(lambda: field.text() == "typed-here", "the letters typed into the panel's name field", app=app)
        self.picture("panel-kept-the-keys")
        self.desktop.key("Escape")
        wait_until(lambda: not app.window_named("Open"), "the open panel closed", app=app)
        self.library_takes_input()

    # -- steps

    def open_first_book(self):
        # A book in the cloud downloads at the first click and opens at the second, once
        # its card says it is on the device.
        self.open_demo_book(r"^Book card for (?:downloaded book: )?A Field Guide", launch=False)

    def shows_content(self, launch):
        """The window paints what it holds: a window the desktop shows but the
        application never draws into stays black."""
        box = self.app.main_window()[3]
        wait_until(lambda: live.black_share(self.desktop.screenshot(), box) < 0.5,
                   "launch %d's window to show its content (it stays black)" % launch, app=self.app)

    def selected_tab(self):
        tabs = wait_until(lambda: self.app.find_all(role="page tab"), "the tabs", app=self.app)
        return next(index for index, tab in enumerate(tabs) if tab.has_state("selected"))

    def switch_tab(self, index):
        app = self.app
        tabs = wait_until(lambda: app.find_all(role="page tab"), "the tabs", app=app)
        app.click(tabs[index])
        wait_until(lambda: tabs[index].has_state("selected"), "tab %d selected" % index, app=app)


if __name__ == "__main__":
    live.main()
