// The reader's search results as a reader sees them, light and dark: Content, Figures
// and Workbook each with a current hit, the Workbook tab empty with its study tip, and
// the screen of a search that found nothing. Writes "search-<what>-<look>.png" into the
// captures folder and "search-results-places.txt" with the places the picture test
// checks (top-left origin, "name x y width height", in the window's picture). Run by
// the picture test under a virtual display.
#include "HighlightsListFixtures.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/FigureMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/controllers/Reader/Search/NotebookMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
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
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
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

#include <filesystem>
#include <fstream>
#include <string>

using namespace highlights;

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void settle() { VirtualScheduler::current().runUntilIdle(); }

// Where the view lies in its window's picture.
std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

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

class SearchResultsScreen : public testing::TestWithParam<bool> {
protected:
  SearchResultsScreen() : dark(GetParam())
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    registerUIKitScenes();
    registerReaderScenes();
    std::filesystem::create_directories(folder);
    if (!dark)
      places.open(folder / "search-results-places.txt");
  }
  ~SearchResultsScreen() override
  {
    for (const auto& window : windows)
      window->close();
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  // A screen of the "Search" storyboard in a window of the panel's size, on screen.
  template <class T>
  std::shared_ptr<T> shown()
  {
    auto screen = instantiateControllerOrFail<T>(*make<NSStoryboard>("Search"));
    auto window = make<NSWindow>(NSRect{0, 0, 340, 600});
    screen->view()->setFrame({0, 0, 340, 600});
    window->contentView()->addSubview(screen->view());
    window->makeKeyAndOrderFront({});
    windows.push_back(window);
    return screen;
  }
  void capture(NSWindow& window, const std::string& what)
  {
    window.layoutIfNeeded();
    settle();
    window.layoutIfNeeded();
    FrameCapture::of(window); // the layers take their colours for the appearance as they draw
    const auto file = folder / ("search-" + what + (dark ? "-dark.png" : "-light.png"));
    EXPECT_TRUE(FrameCapture::of(window).savePNG(file.c_str())) << what;
  }
  void note(const std::string& line)
  {
    if (!dark)
      places << line;
  }

  const bool dark;
  std::ofstream places;
  std::vector<std::shared_ptr<NSWindow>> windows;
};

} // namespace

TEST_P(SearchResultsScreen, EveryTabWithACurrentHitTheEmptyTabAndNothingFound)
{
  // Content: two chapters, the second hit chosen.
  auto content = shown<ContentResultsViewController>();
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
  ASSERT_FALSE(chosen->currentPageLine()->isHidden());
  capture(*content->view()->window(), "content");
  note(place("content-bar", *chosen->currentPageLine()));
  note(place("content-line", *chosen->bottomLine()));

  // Figures with thumbnails, the second current.
  auto figures = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
      {"Figure 1.1 Tide tables", "High and low tide over a month.", "", figureAt(1, 0), ""},
      {"Figure 1.2 The moon", "The moon pulls the sea.", "A drawing of the tide under the moon", figureAt(1, 5), ""}});
  for (int i : {0, 1}) {
    const auto png = pngOf(120 + 40 * i, 80, i ? Qt::darkBlue : Qt::darkGreen);
    figures->images[i] = std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), 120 + 40 * i, 80);
  }
  auto figureTab = shown<FigureResultsViewController>();
  const auto one = std::make_shared<FigureViewModel>(figures, JQFigureToken{0});
  const auto two = std::make_shared<FigureViewModel>(figures, JQFigureToken{1});
  figureTab->configure(nullptr, "tide", nullptr, {FiguresInTOCItem{nullptr, {one, two}}});
  settle();
  auto figureRow = std::dynamic_pointer_cast<FigureMatchItemCellView>(figureTab->outlineView()->view(0, 2, false));
  ASSERT_TRUE(figureRow);
  figureRow->pressed().send();
  settle();
  ASSERT_FALSE(figureRow->currentPageLine()->isHidden());
  capture(*figureTab->view()->window(), "figures");
  note(place("figures-bar", *figureRow->currentPageLine()));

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
  auto workbook = shown<WorkbookResultsViewController>();
  workbook->configure(bookViewModel, {highlightHit(1), highlightHit(2), bookmarkHit}, nullptr, "tide");
  settle();
  auto noteRow = std::dynamic_pointer_cast<NotebookMatchItemCellView>(workbook->tableView()->view(0, 1, false));
  ASSERT_TRUE(noteRow);
  noteRow->pressed().send();
  settle();
  ASSERT_FALSE(noteRow->currentPageLine()->isHidden());
  capture(*workbook->view()->window(), "workbook");
  note(place("workbook-bar", *noteRow->currentPageLine()));
  note(place("workbook-colour", *noteRow->highlightColorLine()));
  note(place("workbook-list", *workbook->scrollView()));

  // The same tab when the search found nothing in the workbook.
  workbook->configure(bookViewModel, {}, nullptr, "tide");
  settle();
  const auto empty = workbook->noSearchResultsVC();
  ASSERT_FALSE(workbook->nullView()->isHidden());
  ASSERT_FALSE(empty->studyTipView()->isHidden());
  capture(*workbook->view()->window(), "workbook-empty");
  note(place("study-tip", *empty->studyTipView()));

  auto none = shown<SearchNoResultsViewController>();
  none->configure("moonquake", nullptr);
  EXPECT_EQ(none->headerTextField()->stringValue(), "We couldn’t find a match for “moonquake”");
  capture(*none->view()->window(), "no-results");
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, SearchResultsScreen, testing::Values(false, true));
