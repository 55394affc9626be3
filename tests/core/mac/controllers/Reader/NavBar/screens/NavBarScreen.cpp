// The navigation bar of a demo book's reader window on the display the program is given,
// light and then dark: the bar with its page labels, a bookmarked page and the slider's
// bubble over the knob, the bookmarks tip, and the go-to-page popup. Writes
// "navbar-screen-bar-<look>.png" (the reader window), "navbar-screen-bubble-<look>.png",
// "navbar-screen-bookmark-tip-<look>.png" and "navbar-screen-go-to-page-<look>.png" into
// the captures folder, and "navbar-screen-places.txt" with where the knob, the slider's
// bar, the bookmark button and the window's content lie in the reader's picture (top-left
// origin, "name x y width height"). Run by the picture test under a virtual display.
#include "AccountBook.h"
#include "OpenReader.h"

#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/GoToPageViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarSlider.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void save(const FrameCapture& picture, const std::string& name)
{
  EXPECT_TRUE(picture.savePNG((folder / (name + ".png")).c_str())) << name;
}

// A rectangle of the view in its window's content, top-left origin.
std::string place(const std::string& name, NSView& view, NSRect rect)
{
  const NSRect inWindow = view.convertTo(rect, nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

} // namespace

TEST(NavBarScreen, TheBarTheBubbleTheTipAndTheGoToPagePopupLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  settings.setSystemAppearanceIsDark(false);
  SignedIn app;
  ApplicationRun::manager()->openBooksInNewWindow = true;
  std::string places;
  for (const std::string look : {"light", "dark"}) {
    settings.setSystemAppearanceIsDark(look == "dark");
    ApplicationRun::advance(1);
    // A book of its own for each look: the bookmarks tip shows once per book.
    const auto book = std::make_shared<BookViewModel>(library::accountBook("978-1" + look, "The Book of Tides"));
    library::open(book);
    ApplicationRun::advance(1);
    const auto reader = library::reader(book->bookid());
    ASSERT_TRUE(reader);
    const auto window = reader->view()->window();
    const auto bars = reader->readerCoordinator->bookNavBarCoordinator;
    const auto bar = bars->navBarVC();
    ApplicationRun::advance(NavBarSlider::enableDelay);
    bar->goToPageLabel("5");
    ApplicationRun::advance(1);

    const auto bookmark = bar->bookmarkButton();
    TestEvents::click(*bookmark, {bookmark->bounds().midX(), bookmark->bounds().midY()}, 1);
    ApplicationRun::advance(0.5);
    ASSERT_TRUE(bar->instructionPopup() && bar->instructionPopup()->popover()) << "the tip of the first bookmark";
    save(FrameCapture::of(*bar->instructionPopup()->popover()), "navbar-screen-bookmark-tip-" + look);
    ApplicationRun::advance(NavBarViewController::tipCloseDelay);

    // The pointer on the knob brings up the bubble.
    const auto slider = bar->bookLocationSlider();
    const auto knob = slider->sliderCell()->knobRect(false);
    TestEvents::moveMouse(*slider, {knob.midX(), knob.midY()});
    ApplicationRun::advance(0.5);
    ASSERT_TRUE(slider->currentPopup() && slider->currentPopup()->popover()) << "the bubble";
    save(FrameCapture::onScreen(*window), "navbar-screen-bar-" + look);
    save(FrameCapture::of(*slider->currentPopup()->popover()), "navbar-screen-bubble-" + look);
    if (places.empty()) {
      places += place("knob", *slider, knob);
      places += place("bar", *slider, slider->sliderCell()->barRect(false));
      places += place("bookmark", *bookmark, bookmark->bounds());
      places += place("content", *window->contentView(), window->contentView()->bounds());
    }
    TestEvents::leaveWindow(*window);
    ApplicationRun::advance(0.5);

    ModalScripts::push([&](NSWindow& popup) {
      bars->goToPageVC()->pageNumber()->setStringValue("7");
      ApplicationRun::advance(0.5);
      save(FrameCapture::onScreen(popup), "navbar-screen-go-to-page-" + look);
      bars->goToPageVC()->cancelButton()->performClick({});
    });
    bars->showGoToPage();
    ApplicationRun::advance(0.5);
    ApplicationRun::manager()->close(book);
    ApplicationRun::advance(1);
  }
  settings.setSystemAppearanceIsDark(false);
  std::ofstream(folder / "navbar-screen-places.txt") << places;
}
