// A demo book in its reader window on the display the program is given, light and then
// dark: the toolbar with the pointer over the more-options button (its hover circle),
// the more-options popup, and the reader overview. Writes "toolbar-<look>.png",
// "more-options-<look>.png" and "overview-<look>.png" into the captures folder, and
// "toolbar-places.txt" with where the button, the popup's first row and the overview's
// contents mark lie in those pictures (top-left origin, "name x y width height"). Run by
// the picture test under a virtual display. A window's picture may hold a menu bar above
// its content; "<window>-content" gives the content's size to measure from the bottom.
#include "OpenReader.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"
#include "core/mac/coordinators/Reader/BookToolbarCoordinator.h"
#include "core/mac/coordinators/Reader/MoreOptionsMenuCoordinator.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void save(NSWindow& window, const std::string& name)
{
  ASSERT_TRUE(FrameCapture::onScreen(window).savePNG((folder / (name + ".png")).c_str())) << name;
}

// The view's place in its window's picture, top-left origin.
std::string place(const std::string& name, NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

} // namespace

TEST(ReaderToolbarScreen, TheToolbarItsMenuAndTheOverviewLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  settings.setSystemAppearanceIsDark(false);
  SignedIn app;
  ApplicationRun::manager()->openBooksInNewWindow = true;
  library::open(library::book("978-1", "The Book of Tides"));
  ApplicationRun::advance(1);
  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);
  const auto coordinator = reader->readerCoordinator;
  const auto window = reader->view()->window();
  const auto menuButton = reader->menuButton();
  std::string places;
  for (const char* look : {"light", "dark"}) {
    settings.setSystemAppearanceIsDark(std::string(look) == "dark");
    ApplicationRun::advance(1);
    const NSPoint middle = menuButton->convertTo(NSPoint{menuButton->bounds().midX(), menuButton->bounds().midY()},
                                                 nullptr);
    TestEvents::moveMouse(*window, middle);
    ApplicationRun::advance(1);
    save(*window, std::string("toolbar-") + look);
    TestEvents::leaveWindow(*window);

    coordinator->moreOptionsMenuCoordinator->showMenu(coordinator->bookToolbarCoordinator, true, 400, 700);
    ApplicationRun::advance(1);
    const auto menuWindow = coordinator->moreOptionsMenuCoordinator->panelViewController()->view()->window();
    ASSERT_TRUE(menuWindow);
    save(*menuWindow, std::string("more-options-") + look);
    if (places.empty()) {
      places += place("menu-row", *coordinator->moreOptionsMenuCoordinator->stackViewController()->itemVCs()[0]->view());
      places += place("menu-content", *menuWindow->contentView());
    }
    menuWindow->close();
    ApplicationRun::advance(1);

    coordinator->showReaderOverview();
    ApplicationRun::advance(1);
    save(*window, std::string("overview-") + look);
    if (places.find("overview-toc") == std::string::npos) {
      places += place("menu-button", *menuButton);
      places += place("reader-content", *window->contentView());
      places += place("overview-toc", *coordinator->featuresOverlayVC()->toc.image.get());
      places += place("overview-workbook", *coordinator->featuresOverlayVC()->workbook.image.get());
      places += place("overview-bookmark", *coordinator->featuresOverlayVC()->addBookmark.image.get());
    }
    coordinator->focusMenuButton();
    ApplicationRun::advance(1);
  }
  settings.setSystemAppearanceIsDark(false);
  std::ofstream(folder / "toolbar-places.txt") << places;
}
