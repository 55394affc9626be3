// The library search as the user sees it, light and dark: the intro, the overlay, both
// result tabs, the empty tab, nothing found, the side panel beside My Library and the
// declarative page. The pictures are kept under the build folder; the header's gradient,
// the overlay's dimming and the chosen tab's line are checked by pixel.
#include "LibrarySearchRun.h" // LEXISHELF_RESOURCES_DIR: the demo service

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
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"

#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace librarysearch;

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

std::string hex(const CGColor& c)
{
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
                int(std::lround(c.blue * 255)));
  return text;
}

CGColor fromHexColor(const std::string& text)
{
  const auto value = std::stoul(text.substr(1), nullptr, 16);
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1};
}

bool near(const CGColor& a, const std::string& expected, double tolerance = 8.0 / 255)
{
  const auto b = fromHexColor(expected);
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

// The pixel at a point of a view, in the window's picture.
CGColor pixelAt(const FrameCapture& picture, const NSView& view, NSPoint point)
{
  const NSPoint inWindow = view.convertTo(NSRect{point, {0, 0}}, nullptr).origin;
  return picture.pixel(int(inWindow.x), int(picture.height() - inWindow.y));
}

class LibrarySearchPictures : public testing::TestWithParam<int> {
protected:
  LibrarySearchPictures() : dark(GetParam() == 1)
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
  }
  ~LibrarySearchPictures() override { NSPlatformSettings::shared().setSystemAppearanceIsDark(false); }
  // Settled: after the cross-fades of the page's screens (2.0 s).
  FrameCapture capture(const std::string& what, bool settled = true)
  {
    const auto window = WindowController::shared()->NSWindowController::window();
    window->layoutIfNeeded();
    if (settled)
      advance(2.5);
    window->layoutIfNeeded();
    auto picture = FrameCapture::of(*window);
    EXPECT_TRUE(picture.savePNG(picturePath("library-search-" + what + (dark ? "-dark.png" : "-light.png")).c_str()));
    return picture;
  }
  bool dark;
};

bool resultsShown()
{
  return Robin::page()->currentSubViewController().get() == &Robin::search()->resultsContainerViewController() &&
         Robin::page()->overlayView()->isHidden();
}

} // namespace

TEST_P(LibrarySearchPictures, EveryScreenOfTheSearch)
{
  Robin robin;
  auto picture = capture("intro");
  const auto header = Robin::page()->headerView();
  const NSRect band = header->bounds();
  // The band's first and last rows (the header view is not flipped: y grows upwards).
  const auto top = pixelAt(picture, *header, {band.width() / 4, band.height() - 1});
  const auto bottom = pixelAt(picture, *header, {band.width() / 4, 1});
  // "PaletteLibrarySelectTabColor" over "ThemeColor9C", each with its dark variant.
  EXPECT_TRUE(near(top, dark ? "#B2BEE0" : "#002244")) << hex(top);
  EXPECT_TRUE(near(bottom, dark ? "#D2D9ED" : "#24386E")) << hex(bottom);

  const auto overlay = Robin::page()->overlayView();
  const NSPoint spot{overlay->bounds().width() / 2, 20};
  const auto undimmed = pixelAt(picture, *overlay, spot);
  Robin::submit("tide");
  picture = capture("overlay", false);
  const auto dimmed = pixelAt(picture, *overlay, spot);
  // Black at 0.7 over the page: 0.3 of the page's own colour.
  EXPECT_TRUE(near(dimmed, hex({undimmed.red * 0.3, undimmed.green * 0.3, undimmed.blue * 0.3, 1}), 12.0 / 255))
      << hex(dimmed) << " over " << hex(undimmed);

  ASSERT_TRUE(waitFor(resultsShown));
  picture = capture("titles");
  const auto& tabs = Robin::search()->resultsContainerViewController().tabs();
  ASSERT_EQ(tabs.size(), 2u);
  const auto line = tabs[0]->bottomLine();
  const auto lineColour = pixelAt(picture, *line, {line->bounds().width() / 2, line->bounds().height() / 2});
  if (!dark) {
    EXPECT_TRUE(near(lineColour, "#006C94")) << hex(lineColour);
  }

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

INSTANTIATE_TEST_SUITE_P(LightAndDark, LibrarySearchPictures, testing::Values(0, 1));
