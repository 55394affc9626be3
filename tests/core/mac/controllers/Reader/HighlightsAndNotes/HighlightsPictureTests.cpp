// The Highlights & Notes tab as a reader sees it, light and dark: an open chapter with a
// note, a shared highlight and the current mark, then the empty screen. The pictures are
// kept under the build folder.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationItemCellView.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include "HighlightsListFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace highlights_picture_tests {

using namespace highlights;

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool near(const CGColor& a, const CGColor& b, double tolerance = 6.0 / 255)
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

CGColor pixelAt(const FrameCapture& picture, const NSView& view, NSPoint point)
{
  const NSPoint inWindow = view.convertTo(NSRect{point, {0, 0}}, nullptr).origin;
  return picture.pixel(int(inWindow.x), int(picture.height() - inWindow.y));
}

void settle() { VirtualScheduler::current().runUntilIdle(); }

class HighlightsPictures : public testing::TestWithParam<int> {
protected:
  HighlightsPictures() : dark(GetParam() == 1)
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~HighlightsPictures() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  std::string file(const std::string& what) const
  {
    return picturePath("highlights-" + what + (dark ? "-dark.png" : "-light.png"));
  }
  bool dark;
};

std::shared_ptr<JQHighlightCollection> pictureCollection()
{
  auto made = collection({{7, 1, "yellow", "Remember the spring tide."}, {8, 1}, {9, 1}, {10, 2}});
  auto records = made->records();
  records[0].text = "The tide comes in twice a day, pulled by the moon.";
  records[1].text = "Neap tides are the weakest of the month.";
  records[1].hexColor = "#7FD3F7";
  records[2].text = "A shared passage about the tides of the bay.";
  records[2].subscribed = true;
  records[2].publishedBy = "Ada Lovelace";
  records[2].hexColor = "#B5E61D";
  return std::make_shared<JQHighlightCollection>(bookId, records, std::weak_ptr<AnnotationStore>());
}

} // namespace

TEST_P(HighlightsPictures, AnOpenChapterWithANoteASharedHighlightAndTheCurrentMarkThenEmpty)
{
  registerUIKitScenes();
  registerWorkbookScenes();
  auto book = std::make_shared<HighlightsBook>(chapters({"The Moon and the Sea", "Coasts"}));
  book->highlights.send(pictureCollection());
  auto toc = TableOfContentsViewModel2::make(book);
  auto model = make<WorkbookAnnotationsViewModel_V2>(book, toc, nullptr, nullptr);
  auto tab = instantiateControllerOrFail<WorkbookAnnotationsViewController>(*make<NSStoryboard>("Workbook"));
  auto window = make<NSWindow>(NSRect{0, 0, 360, 700});
  tab->view()->setFrame({0, 0, 360, 700});
  window->contentView()->addSubview(tab->view());
  window->makeKeyAndOrderFront({});
  tab->populate(std::make_shared<BookViewModel>(book), model, nullptr, nullptr, nullptr);
  settle();
  tab->openHighlight(model->findHighlightItem(JQHighlightToken(8)));
  tab->finishPendingLoad();
  tab->outlineView()->reloadData();
  tab->expandAll(tab->itemsExpandedState(), false);
  window->layoutIfNeeded();
  settle();
  window->layoutIfNeeded();
  const auto picture = FrameCapture::of(*window);
  ASSERT_TRUE(picture.savePNG(file("chapter").c_str()));

  auto outline = tab->outlineView();
  auto noted = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 1, true));
  auto current = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, 2, true));
  ASSERT_TRUE(noted && current);
  const auto bar = noted->highlightColorLine();
  const auto barPixel = pixelAt(picture, *bar, {bar->bounds().width() / 2, bar->bounds().height() / 2});
  EXPECT_EQ(hex(barPixel), "#F4ED75") << "the colour bar";
  ASSERT_FALSE(current->currentPageLine()->isHidden());
  const auto mark = current->currentPageLine();
  const auto markPixel = pixelAt(picture, *mark, {mark->bounds().width() / 2, mark->bounds().height() / 2});
  EXPECT_TRUE(near(markPixel, paletteThemeColor7A()->cgColor())) << "the mark " << hex(markPixel);
  // The filter bar, without highlighters here, shows its own background between its buttons.
  const auto strip = tab->filtersView();
  const auto root = pixelAt(picture, *strip, {strip->bounds().width() / 2, strip->bounds().height() / 2});
  EXPECT_TRUE(near(root, paletteAllOnes()->cgColor())) << "the bar's background " << hex(root);

  book->highlights.send(collection({}));
  settle();
  window->layoutIfNeeded();
  const auto empty = FrameCapture::of(*window);
  ASSERT_TRUE(empty.savePNG(file("empty").c_str()));
  EXPECT_FALSE(tab->nullView()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, HighlightsPictures, testing::Values(0, 1));

}  // namespace highlights_picture_tests
