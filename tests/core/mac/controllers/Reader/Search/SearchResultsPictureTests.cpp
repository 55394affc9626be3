// The result tabs as a reader sees them, light and dark: Content, Figures and Workbook
// each with a current hit, the Workbook tab empty with its study tip, and the screen of
// a search that found nothing. The pictures are kept under the build folder.
#include "HighlightsListFixtures.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/FigureMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Search/NotebookMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "core/shared/viewmodels/WorkbookSearchHitViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "support/PngOf.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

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

CGColor middleOf(const FrameCapture& picture, const NSView& view)
{
  const NSPoint inWindow =
      view.convertTo(NSRect{{view.bounds().width() / 2, view.bounds().height() / 2}, {0, 0}}, nullptr).origin;
  return picture.pixel(int(inWindow.x), int(picture.height() - inWindow.y));
}

void settle() { VirtualScheduler::current().runUntilIdle(); }

struct Hit : SearchHitViewModelProtocol {
  Hit(std::string before, std::string after, std::int64_t offset)
      : pairs{{before, "tide"}, {after, ""}}, at(JQBookLocation(bookId, 0, "c1", offset))
  {
  }
  std::string text() const override { return pairs[0].first + "tide" + pairs[1].first; }
  std::optional<JQBookLocation> location() const override { return at; }
  const LocatedTerms& textWithLocatedTerms() override { return pairs; }
  LocatedTerms pairs;
  std::optional<JQBookLocation> at;
};

class SearchPictures : public testing::TestWithParam<int> {
protected:
  SearchPictures() : dark(GetParam() == 1)
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    registerUIKitScenes();
    registerReaderScenes();
  }
  ~SearchPictures() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  std::string file(const std::string& what) const
  {
    return picturePath("search-" + what + (dark ? "-dark.png" : "-light.png"));
  }
  template <class T>
  std::shared_ptr<T> shown(std::shared_ptr<NSWindow>& window)
  {
    auto screen = instantiateControllerOrFail<T>(*make<NSStoryboard>("Search"));
    window = make<NSWindow>(NSRect{0, 0, 340, 600});
    screen->view()->setFrame({0, 0, 340, 600});
    window->contentView()->addSubview(screen->view());
    window->makeKeyAndOrderFront({});
    return screen;
  }
  FrameCapture capture(NSWindow& window, const std::string& what)
  {
    window.layoutIfNeeded();
    settle();
    window.layoutIfNeeded();
    auto picture = FrameCapture::of(window);
    EXPECT_TRUE(picture.savePNG(file(what).c_str()));
    return picture;
  }
  bool dark;
};

} // namespace

TEST_P(SearchPictures, ContentFiguresAndWorkbookWithACurrentHit)
{
  std::shared_ptr<NSWindow> window;
  auto content = shown<ContentResultsViewController>(window);
  content->updateExpandCollapseButtons();
  content->showResults(std::vector<SearchResultRow>{
      ChapterHeadingRow{"Chapter 1: The Rhythm of the Tide", 2},
      SearchHitRow{std::make_shared<Hit>("Twice a day the ", " rises along the shore.", 10), 0},
      SearchHitRow{std::make_shared<Hit>("The neap ", " is the weakest of the month, when sun and moon pull apart.",
                                         80),
                   1},
      ChapterHeadingRow{"Chapter 2: Shores", 1},
      SearchHitRow{std::make_shared<Hit>("Where the ", " turns, the sand is wet.", 300), 2},
  });
  content->bindExpandCollapse();
  settle();
  auto chosen = std::dynamic_pointer_cast<ContentMatchItemCellView>(content->outlineView()->view(0, 2, false));
  ASSERT_TRUE(chosen);
  chosen->pressed().send();
  settle();
  auto picture = capture(*window, "content");
  EXPECT_TRUE(near(middleOf(picture, *chosen->currentPageLine()), paletteThemeColor7A()->cgColor()))
      << "the current-hit bar " << hex(middleOf(picture, *chosen->currentPageLine()));
  EXPECT_EQ(hex(middleOf(picture, *chosen->bottomLine())), "#DADADA") << "the line under a row";

  // Figures with thumbnails, the second current.
  auto figures = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
      {"Figure 1.1 Tide tables", "High and low tide over a month.", "", figureAt(1, 0), ""},
      {"Figure 1.2 The moon", "The moon pulls the sea.", "A drawing of the tide under the moon", figureAt(1, 5), ""}});
  for (int i : {0, 1}) {
    const auto png = pngOf(120 + 40 * i, 80, i ? Qt::darkBlue : Qt::darkGreen);
    figures->images[i] = std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), 120 + 40 * i, 80);
  }
  std::shared_ptr<NSWindow> figureWindow;
  auto figureTab = shown<FigureResultsViewController>(figureWindow);
  const auto one = std::make_shared<FigureViewModel>(figures, JQFigureToken{0});
  const auto two = std::make_shared<FigureViewModel>(figures, JQFigureToken{1});
  figureTab->configure(nullptr, "tide", nullptr, {FiguresInTOCItem{nullptr, {one, two}}});
  settle();
  auto figureRow = std::dynamic_pointer_cast<FigureMatchItemCellView>(figureTab->outlineView()->view(0, 2, false));
  ASSERT_TRUE(figureRow);
  figureRow->pressed().send();
  settle();
  picture = capture(*figureWindow, "figures");
  EXPECT_TRUE(near(middleOf(picture, *figureRow->currentPageLine()), paletteThemeColor7A()->cgColor()));

  // Workbook: a bookmark, a shared highlight and a note, the note current.
  auto book = std::make_shared<HighlightsBook>(chapters({"One", "Two"}));
  auto bookViewModel = std::make_shared<BookViewModel>(book);
  auto own = collection({{1, 1, "yellow", std::string("Spring tides are the strongest.")}, {2, 2}});
  auto records = own->records();
  records[0].text = "The tide comes in twice a day, pulled by the moon.";
  records[1].text = "A shared passage about the tides of the bay.";
  records[1].subscribed = true;
  records[1].publishedBy = "Ada Lovelace";
  records[1].hexColor = "#B5E61D";
  auto highlights = std::make_shared<JQHighlightCollection>(bookId, records, std::weak_ptr<AnnotationStore>());
  auto bookmarks = std::make_shared<JQBookmarkCollection>(
      bookId, 0, std::vector<JQBookmarkCollection::Record>{{7, in(1, 1), "3", {}}}, std::weak_ptr<AnnotationStore>());
  auto highlightHit = [&](std::int32_t id) {
    return std::make_shared<WorkbookSearchHitViewModel>(
        highlights, bookmarks, JQHighlightToken(id), std::nullopt, bookViewModel,
        std::make_shared<HighlightItem>(JQHighlightToken(id), book, highlights), nullptr,
        WorkbookSearchHitType::annotation, "tide", std::nullopt);
  };
  const auto bookmarkHit = std::make_shared<WorkbookSearchHitViewModel>(
      highlights, bookmarks, std::nullopt, JQBookmarkToken(7), bookViewModel, nullptr,
      std::make_shared<BookmarkViewModel>(bookmarks, JQBookmarkToken(7), book), WorkbookSearchHitType::bookmark, "tide",
      std::nullopt);
  std::shared_ptr<NSWindow> workbookWindow;
  auto workbook = shown<WorkbookResultsViewController>(workbookWindow);
  workbook->configure(bookViewModel, {highlightHit(1), highlightHit(2), bookmarkHit}, nullptr, "tide");
  settle();
  auto note = std::dynamic_pointer_cast<NotebookMatchItemCellView>(workbook->tableView()->view(0, 1, false));
  ASSERT_TRUE(note);
  note->pressed().send();
  settle();
  picture = capture(*workbookWindow, "workbook");
  EXPECT_TRUE(near(middleOf(picture, *note->currentPageLine()), paletteThemeColor7A()->cgColor()));
  EXPECT_EQ(hex(middleOf(picture, *note->highlightColorLine())), "#F4ED75") << "the highlight's colour bar";

  workbook->configure(bookViewModel, {}, nullptr, "tide");
  picture = capture(*workbookWindow, "workbook-empty");
  EXPECT_TRUE(near(middleOf(picture, *workbook->nullView()), paletteAllOnes()->cgColor()) ||
              !workbook->nullView()->isHidden());
}

TEST_P(SearchPictures, NothingFound)
{
  std::shared_ptr<NSWindow> window;
  auto none = shown<SearchNoResultsViewController>(window);
  none->configure("moonquake", nullptr);
  capture(*window, "no-results");
  EXPECT_EQ(none->headerTextField()->stringValue(), "We couldn’t find a match for “moonquake”");
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, SearchPictures, testing::Values(0, 1));
