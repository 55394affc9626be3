// The library search as the user sees it, light and dark: the intro, the overlay, both
// result tabs, the empty tab, nothing found, the side panel beside My Library and the
// declarative page. Writes "library-search-<what>-<look>.png" into the captures folder
// and "library-search-places.txt" with the places the picture test checks (top-left
// origin, "name x y width height", in the window's picture). Run by the picture test
// under a virtual display.
#include "LibrarySearchRun.h"

#include "core/mac/controllers/Home Redesign/Search/LibraryContentMatchItem.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentResultsViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultTabViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/GradientView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace librarysearch;

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

std::shared_ptr<NSWindow> libraryWindow() { return WindowController::shared()->NSWindowController::window(); }

std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

bool resultsShown()
{
  return Robin::page()->currentSubViewController().get() == &Robin::search()->resultsContainerViewController() &&
         Robin::page()->overlayView()->isHidden();
}

class LibrarySearchScreen : public testing::TestWithParam<bool> {
protected:
  LibrarySearchScreen() : dark(GetParam()) { NSPlatformSettings::shared().setSystemAppearanceIsDark(dark); }
  ~LibrarySearchScreen() override { NSPlatformSettings::shared().setSystemAppearanceIsDark(false); }
  // Settled: after the cross-fades of the page's screens (2.0 s).
  void capture(const std::string& what, bool settled = true)
  {
    const auto window = libraryWindow();
    window->layoutIfNeeded();
    if (settled)
      advance(2.5);
    window->layoutIfNeeded();
    FrameCapture::of(*window); // the layers take their colours for the appearance as they draw
    const auto file = folder / ("library-search-" + what + (dark ? "-dark.png" : "-light.png"));
    EXPECT_TRUE(FrameCapture::of(*window).savePNG(file.c_str())) << what;
  }
  const bool dark;
};

} // namespace

TEST_P(LibrarySearchScreen, EveryScreenOfTheSearch)
{
  std::filesystem::create_directories(folder);
  std::ofstream places;
  if (!dark)
    places.open(folder / "library-search-places.txt");
  Robin robin;
  capture("intro");
  if (!dark)
    places << place("band", *Robin::page()->headerView()) << place("overlay", *Robin::page()->overlayView());

  Robin::submit("tide");
  capture("overlay", false);

  ASSERT_TRUE(waitFor(resultsShown));
  capture("titles");
  const auto& tabs = Robin::search()->resultsContainerViewController().tabs();
  ASSERT_EQ(tabs.size(), 2u);
  if (!dark)
    places << place("tab-line", *tabs[0]->bottomLine());

  tabs[1]->button()->performClick({});
  advance(2.5);
  capture("book-content");

  Robin::submit("Varga", true);
  ASSERT_TRUE(waitFor(resultsShown));
  Robin::search()->resultsContainerViewController().selectTab(ResultsTabs::Content);
  advance(2.5);
  capture("empty-tab");

  Robin::submit("qqxzvw");
  ASSERT_TRUE(waitFor([] {
    return Robin::page()->currentSubViewController().get() == &Robin::search()->noSearchResultsNullViewController();
  }));
  capture("no-results");

  Robin::submit("tide", true);
  ASSERT_TRUE(waitFor(resultsShown));
  auto& content = Robin::search()->libraryContentResultsViewController();
  const auto row = std::dynamic_pointer_cast<LibraryContentMatchItem>(content.contentResultsTableView()->view(0, 0, true));
  ASSERT_TRUE(row);
  row->showResultsButton()->performClick({});
  advance(2.0);
  capture("panel");

  Robin::library()->closeInfoPanel(true, false);
  Robin::library()->showDeclarativeLibrary();
  advance(0.5);
  Robin::model()->selectedTab = Tab::myLibrary;
  advance(0.5);
  Robin::showSearch();
  capture("declarative");
  robin.harness.quit();
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, LibrarySearchScreen, testing::Values(false, true));
