// The workbook panel's bookmarks tab on the display the program is given, light and
// dark: three bookmarks, the first visited (marked) and the third under the pointer;
// the same tab once they are deleted (the empty state); and the tab of a side-loaded
// book (its unavailable text). Writes "bookmarks-screen-<what>-<look>.png" into the
// captures folder, and "bookmarks-screen-places-<look>.txt" with where the checked parts
// lie in those pictures (top-left origin, "name x y width height", measured in the
// window's content; "<what>-content" gives the content's size) and the colours they
// should show ("colour <name> #RRGGBB"). Run by the picture test under a virtual display.
#include "WorkbookFixture.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

std::string colour(const std::string& name, const std::shared_ptr<NSColor>& color)
{
  const auto c = color->cgColor();
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
                int(std::lround(c.blue * 255)));
  return "colour " + name + ' ' + text + '\n';
}

class BookmarksScreen : public testing::TestWithParam<bool> {
protected:
  BookmarksScreen() : dark(GetParam()) {}
  ~BookmarksScreen() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  // The look, once the application runs (its start sets the system's).
  void applyLook() const
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    ApplicationRun::advance(0.5);
  }
  std::string look() const { return dark ? "dark" : "light"; }
  // Saves the window as it stands on the display, and the places of `parts` in it.
  void capture(NSWindow& window, const std::string& what,
               const std::vector<std::pair<std::string, std::shared_ptr<NSView>>>& parts)
  {
    std::filesystem::create_directories(folder);
    window.layoutIfNeeded();
    FrameCapture::onScreen(window); // the layers take their colours for the appearance as they draw
    const auto file = folder / ("bookmarks-screen-" + what + "-" + look() + ".png");
    EXPECT_TRUE(FrameCapture::onScreen(window).savePNG(file.c_str())) << what;
    std::ofstream places(folder / ("bookmarks-screen-places-" + look() + ".txt"), std::ios::app);
    places << place(what + "-content", *window.contentView());
    for (const auto& [name, view] : parts)
      places << place(what + "-" + name, *view);
  }

  const bool dark;
};

} // namespace

TEST_P(BookmarksScreen, TheBookmarksTabMarkedAndHoveredThenEmptyAndTheUnavailableText)
{
  std::filesystem::remove(folder / ("bookmarks-screen-places-" + look() + ".txt"));
  WorkbookReader reader;
  applyLook();
  reader.openPanel();
  reader.workbook().tabbedViewController()->selectTab(2);
  reader.bookmarkPages({1, 2, 3});
  reader.row(0)->titleButton()->firePressed();
  ApplicationRun::advance(1.5);
  reader.window()->makeFirstResponder(nullptr);
  reader.row(2)->setRowHovered(true);
  const auto panel = reader.workbook().workbookViewController();
  capture(*reader.window(), "bookmarks",
          {{"card", panel->borderView()},
           {"panel", panel->theView()},
           {"mark", reader.row(0)->currentPageLine()},
           {"hovered", reader.row(2)->theView()}});
  {
    std::ofstream places(folder / ("bookmarks-screen-places-" + look() + ".txt"), std::ios::app);
    places << colour("card", paletteAllOnes()) << colour("panel", paletteTOCBackground())
           << colour("mark", paletteThemeColor7A()) << colour("hovered", paletteHoverBackgroundColor());
  }

  for (int i = 0; i < 3; ++i) {
    reader.row(0)->deleteButton()->firePressed();
    ApplicationRun::advance(0.5);
  }
  ASSERT_FALSE(reader.tab().nullView()->isHidden());
  capture(*reader.window(), "empty", {{"null", reader.tab().nullView()}});

  // A side-loaded book's tab, in a window of its own.
  registerUIKitScenes();
  registerWorkbookScenes();
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-9";
  fields.title = "Side-loaded";
  auto book = std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(fields));
  book->_isSideLoaded = true;
  const auto tab = instantiateControllerOrFail<WorkbookBookmarksViewController>(*make<NSStoryboard>("Workbook"));
  auto window = make<NSWindow>(NSRect{100, 100, 340, 480});
  tab->view()->setFrame({0, 0, 340, 480});
  window->contentView()->addSubview(tab->view());
  tab->populate(nullptr, std::make_shared<BookViewModel>(book), nullptr, nullptr);
  window->makeKeyAndOrderFront(nullptr);
  ApplicationRun::advance(0.5);
  capture(*window, "unavailable", {{"tab", tab->view()}});
  EXPECT_TRUE(tab->headerButton()->isHidden());
  window->close();
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, BookmarksScreen, testing::Values(false, true));
