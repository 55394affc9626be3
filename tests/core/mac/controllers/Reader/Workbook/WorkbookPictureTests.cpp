// The workbook panel as a reader sees it, light and dark: its bookmarks tab with a
// marked and a hovered row, the empty state, and the message of a book without
// bookmarks. The pictures are kept under the build folder.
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
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace workbook_picture_tests {

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool nearWithin(const CGColor& a, const CGColor& b, double tolerance = 6.0 / 255)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

std::string hex(const CGColor& c)
{
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
                int(std::lround(c.blue * 255)));
  return text;
}

// A point of a view in the window's picture: top-left origin.
CGColor pixelAt(const FrameCapture& picture, const NSView& view, NSPoint point)
{
  const NSPoint inWindow = view.convertTo(NSRect{point, {0, 0}}, nullptr).origin;
  return picture.pixel(int(inWindow.x), int(picture.height() - inWindow.y));
}

class WorkbookPictures : public testing::TestWithParam<int> {
protected:
  WorkbookPictures() : dark(GetParam() == 1)
  {
    // Before the reader opens, so that its panels are made in that look.
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~WorkbookPictures() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  std::string file(const std::string& what) const
  {
    return picturePath("workbook-" + what + (dark ? "-dark.png" : "-light.png"));
  }

  bool dark;
};

} // namespace

TEST_P(WorkbookPictures, TheBookmarksTabWithAMarkedAndAHoveredRowThenEmpty)
{
  WorkbookReader reader;
  reader.openPanel();
  reader.workbook().tabbedViewController()->selectTab(2);
  reader.bookmarkPages({1, 2, 3});
  reader.row(0)->titleButton()->firePressed();
  ApplicationRun::advance(1.5);
  reader.window()->makeFirstResponder(nullptr);
  reader.row(2)->setRowHovered(true);
  reader.window()->layoutIfNeeded();
  const auto picture = FrameCapture::of(*reader.window());
  ASSERT_TRUE(picture.savePNG(file("bookmarks").c_str()));

  const auto panel = reader.workbook().workbookViewController();
  const auto card = panel->borderView();
  const auto inCard = pixelAt(picture, *card, {card->bounds().width() - 4, 4});
  EXPECT_TRUE(nearWithin(inCard, paletteAllOnes()->cgColor())) << "the card " << hex(inCard);
  const auto beside = pixelAt(picture, *panel->theView(), {3, panel->theView()->bounds().height() / 2});
  EXPECT_TRUE(nearWithin(beside, paletteTOCBackground()->cgColor())) << "the panel around it " << hex(beside);
  const auto marked = reader.row(0);
  const auto mark = marked->currentPageLine();
  const auto markPixel = pixelAt(picture, *mark, {mark->bounds().width() / 2, mark->bounds().height() / 2});
  EXPECT_TRUE(nearWithin(markPixel, paletteThemeColor7A()->cgColor())) << "the mark " << hex(markPixel);
  const auto hovered = reader.row(2)->theView();
  const auto hoverPixel = pixelAt(picture, *hovered, {hovered->bounds().width() * 0.45, 3});
  EXPECT_TRUE(nearWithin(hoverPixel, paletteHoverBackgroundColor()->cgColor())) << "the hovered row " << hex(hoverPixel);

  for (int i = 0; i < 3; ++i) {
    reader.row(0)->deleteButton()->firePressed();
    ApplicationRun::advance(0.5);
  }
  reader.window()->layoutIfNeeded();
  const auto empty = FrameCapture::of(*reader.window());
  ASSERT_TRUE(empty.savePNG(file("bookmarks-empty").c_str()));
  const auto screen = reader.tab().bookmarksNullVC();
  ASSERT_FALSE(reader.tab().nullView()->isHidden());
  EXPECT_TRUE(screen->headerTextField()->window()) << "the empty state is in the window";
}

TEST_P(WorkbookPictures, TheMessageOfABookWithoutBookmarks)
{
  registerUIKitScenes();
  registerWorkbookScenes();
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-9";
  fields.title = "Side-loaded";
  auto book = std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(fields));
  book->_isSideLoaded = true;
  const auto tab = instantiateControllerOrFail<WorkbookBookmarksViewController>(*make<NSStoryboard>("Workbook"));
  auto window = make<NSWindow>(NSRect{0, 0, 340, 480});
  tab->view()->setFrame({0, 0, 340, 480});
  window->contentView()->addSubview(tab->view());
  tab->populate(nullptr, std::make_shared<BookViewModel>(book), nullptr, nullptr);
  window->layoutIfNeeded();
  const auto picture = FrameCapture::of(*window);
  ASSERT_TRUE(picture.savePNG(file("unavailable").c_str()));
  EXPECT_TRUE(tab->headerButton()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, WorkbookPictures, testing::Values(0, 1));

}  // namespace workbook_picture_tests
