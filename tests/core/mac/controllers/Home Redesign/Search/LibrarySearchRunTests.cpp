// The library search in whole runs of the application: Robin signed in to the demo
// service, some books downloaded, the search tab shown.
#include "LibrarySearchRun.h" // LEXISHELF_RESOURCES_DIR: the demo service
#include "LibrarySearchScreens.h"

#include "core/mac/controllers/Home Redesign/Search/LibraryContentMatchItem.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentResultsViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultTabViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Home Redesign/Search/TitleResultsViewController.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/TypeAheadResultViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/TestURLOpener.h"

#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"

#include <gtest/gtest.h>

#include <algorithm>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace library_search_run_tests {

using namespace librarysearch;

namespace {

std::vector<std::string> idsOf(const std::vector<std::shared_ptr<BookViewModel>>& books)
{
  std::vector<std::string> ids;
  for (const auto& book : books)
    ids.push_back(book->bookid());
  return ids;
}

std::vector<std::string> idsOf(const std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>& matches)
{
  std::vector<std::string> ids;
  for (const auto& match : matches)
    ids.push_back(match->bookViewModel->bookid());
  return ids;
}

bool contains(const std::vector<std::string>& ids, const std::string& id)
{
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool overlayShown() { return !Robin::page()->overlayView()->isHidden(); }

bool resultsShown()
{
  return Robin::page()->currentSubViewController() &&
         Robin::page()->currentSubViewController().get() == &Robin::search()->resultsContainerViewController();
}

std::shared_ptr<NSViewController> presented() { return Robin::search()->resultsContainerViewController().currentPresentedViewController(); }

bool presents(NSViewController& screen) { return presented().get() == &screen; }

} // namespace

TEST(LibrarySearchRun, TheTabShowsTheIntroAndReturnShowsTheOverlayThenTheResultsOnTitles)
{
  Robin robin;
  ASSERT_TRUE(Robin::page());
  EXPECT_EQ(Robin::top()->currentSubViewController, Robin::page());
  EXPECT_EQ(Robin::page()->currentSubViewController().get(), &Robin::search()->noSearchNullViewController());
  EXPECT_EQ(Robin::pageHeight(), 459);

  Robin::submit("tide");
  EXPECT_TRUE(overlayShown()) << "while both searches run";
  EXPECT_EQ(Robin::page()->overlayTopLabel()->stringValue(), "Searching your books,");
  EXPECT_EQ(Robin::page()->overlayBottomLabel()->stringValue(), "this may take a moment!");
  EXPECT_EQ(Robin::page()->overlayView()->layer()->backgroundFilters()->size(), 1u) << "the page behind is blurred";
  ASSERT_TRUE(waitFor(resultsShown));
  EXPECT_FALSE(overlayShown());
  auto& titles = Robin::search()->titleResultsViewController();
  EXPECT_TRUE(presents(titles)) << "titles first for a plain Return";
  EXPECT_TRUE(contains(idsOf(titles.titleMatches()), "9780000000019"));
  const auto& content = Robin::search()->libraryContentResultsViewController().contentMatches();
  EXPECT_TRUE(contains(idsOf(content), "9780000000019")) << "its text speaks of tides";
  for (const auto& id : idsOf(content))
    EXPECT_TRUE(Robin::book(id)->isBookOnDevice()) << id << ": only downloaded books are searched inside";
  EXPECT_EQ(Robin::box()->searchText(), "tide");

  Robin::submit("tide", true);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  EXPECT_TRUE(presents(Robin::search()->libraryContentResultsViewController())) << "the search inside the books";
  EXPECT_EQ(Robin::box()->recentSearches(), std::vector<std::string>{"tide"}) << "one entry, at the front";
  robin.harness.quit();
}

TEST(LibrarySearchRun, RecentSearchesAreFiveMostRecentFirstCaseSensitiveAndKeptOverARelaunch)
{
  Robin robin(std::vector<std::string>{});
  for (const char* text : {"alpha", "Beta", "beta", "gamma", "delta", "epsilon", "beta", "two\nlines"})
    Robin::submit(text);
  advance(1.0);
  const std::vector<std::string> expected{"two lines", "beta", "epsilon", "delta", "gamma"};
  EXPECT_EQ(Robin::box()->recentSearches(), expected);
  EXPECT_EQ(UserState().recentSearches(), "two lines\nbeta\nepsilon\ndelta\ngamma") << "one line each";

  robin.harness.quit();
  robin.launch();
  Robin::showSearch();
  EXPECT_EQ(Robin::box()->recentSearches(), expected) << "per device, over a relaunch";
  robin.harness.quit();
}

TEST(LibrarySearchRun, TypeAheadOffersMatchingTitlesWithTheTermInBoldAndARowOpensOrDownloads)
{
  Robin robin(std::vector<std::string>{"9780000000019"});
  Robin::box()->requestTypeAhead("ga");
  ASSERT_TRUE(waitFor([] { return !Robin::box()->typeAheadItems().empty(); }));
  const auto& rows = Robin::box()->typeAheadItems();
  ASSERT_EQ(rows.size(), 1u) << "only Ilse Varga's book";
  const auto bottom = rows[0].bottomLine;
  const auto at = bottom.string().find("ga");
  ASSERT_NE(at, std::string::npos);
  EXPECT_TRUE(isBold(fontAt(bottom, at)));
  EXPECT_FALSE(isBold(fontAt(bottom, 0)));

  // Typing on while the first title search runs: only the latest term's rows.
  Robin::box()->requestTypeAhead("ti");
  Robin::box()->requestTypeAhead("tidep");
  ASSERT_TRUE(waitFor([] { return Robin::page()->typeAheadSearchTerm() == "tidep" && !Robin::box()->typeAheadItems().empty() &&
                                  Robin::box()->typeAheadItems().front().topLine.string() == "A Field Guide to Tidepools"; }));
  advance(1.0);
  EXPECT_EQ(Robin::box()->typeAheadItems().size(), 1u);

  Robin::box()->requestTypeAhead("the");
  ASSERT_TRUE(waitFor([] { return Robin::box()->typeAheadItems().size() > 1; }));
  EXPECT_LE(Robin::box()->typeAheadItems().size(), 5u);

  // A row of a book on the device opens it.
  Robin::box()->requestTypeAhead("tidep");
  ASSERT_TRUE(waitFor([] { return Robin::box()->typeAheadItems().size() == 1; }));
  Robin::box()->typeAheadViewControllers()[0]->pressed().send();
  ASSERT_TRUE(waitFor([] { return WindowController::shared()->bookViewControllerForBookID("9780000000019") != nullptr; }));
  robin.harness.quit();
}

TEST(LibrarySearchRun, NothingFoundShowsTheNoResultsScreenAndAPressOpensTheStore)
{
  Robin robin;
  Robin::submit("qqxzvw");
  ASSERT_TRUE(waitFor([] { return Robin::page()->currentSubViewController().get() ==
                                  &Robin::search()->noSearchResultsNullViewController(); }));
  EXPECT_EQ(Robin::pageHeight(), 424);
  auto& screen = Robin::search()->noSearchResultsNullViewController();
  EXPECT_EQ(screen.headerLabel()->stringValue(), "We couldn’t find a match for “qqxzvw”");
  EXPECT_EQ(!screen.actionButton()->isHidden(), Robin::library()->shopNowEnabled);

  TestURLOpener::shared().reset();
  screen.descriptionLabel()->takeAction();
  ASSERT_TRUE(waitFor([] {
    return !TestURLOpener::shared().openedURLs().empty() || !TestURLOpener::shared().refusedURLs().empty();
  })) << "the edition's store page in the browser";
  robin.harness.quit();
}

TEST(LibrarySearchRun, AQueryOfSpacesSearchesNothingAndAClickOnTheOverlayClears)
{
  Robin robin;
  Robin::search()->preferedResults = LibrarySearchCoordinator::PreferedSearchResults::book;
  Robin::search()->performSearch(" \t ", LibrarySearchCoordinator::PreferedSearchResults::title);
  advance(0.5);
  EXPECT_FALSE(Robin::search()->currentQuery());
  EXPECT_EQ(Robin::search()->preferedResults, LibrarySearchCoordinator::PreferedSearchResults::book);
  EXPECT_EQ(Robin::page()->currentSubViewController().get(), &Robin::search()->noSearchNullViewController());

  Robin::submit("tide");
  ASSERT_TRUE(overlayShown());
  Robin::page()->overlayView()->takeAction();
  advance(0.1);
  EXPECT_EQ(Robin::box()->searchText(), "");
  robin.harness.quit();
}

TEST(LibrarySearchRun, ASearchDuringAnotherShowsOnlyItsOwnLists)
{
  Robin robin;
  using Prefered = LibrarySearchCoordinator::PreferedSearchResults;
  Robin::search()->performSearch("tide", Prefered::book);
  Robin::search()->performSearch("harbour", Prefered::book);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  advance(2.0);
  EXPECT_EQ(Robin::search()->currentQuery(), "harbour");
  const auto titles = idsOf(Robin::search()->titleResultsViewController().titleMatches());
  const auto content = idsOf(Robin::search()->libraryContentResultsViewController().contentMatches());
  EXPECT_FALSE(contains(titles, "9780000000019")) << "no list of the earlier query";
  EXPECT_TRUE(contains(content, "9780000000040")) << "the harbours book's text";

  Robin::search()->performSearch("harbour", Prefered::book);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  EXPECT_EQ(idsOf(Robin::search()->titleResultsViewController().titleMatches()), titles);
  EXPECT_EQ(idsOf(Robin::search()->libraryContentResultsViewController().contentMatches()), content)
      << "the same lists as the query alone";
  robin.harness.quit();
}

TEST(LibrarySearchRun, AnEmptyTabExplainsItselfAndLinksToTheOtherTab)
{
  Robin robin;
  // An author of a book that is not on the device: a title match, no content match.
  Robin::submit("Varga", true);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  auto& titles = Robin::search()->titleResultsViewController();
  EXPECT_TRUE(presents(titles)) << "no content matches: Titles";
  auto& empty = Robin::search()->noContentResultsNullViewController();
  Robin::search()->resultsContainerViewController().selectTab(ResultsTabs::Content);
  advance(2.5);
  EXPECT_TRUE(presents(empty));
  EXPECT_EQ(Robin::pageHeight(), 278);
  EXPECT_EQ(empty.headerLabel()->stringValue(), "We couldn’t find a content match for “Varga”");
  empty.descriptionLabel()->takeAction();
  advance(2.5);
  EXPECT_TRUE(presents(titles)) << "the link leads to Titles";
  robin.harness.quit();
}

TEST(LibrarySearchRun, BookContentRowsShowCountsAndACoverOpensTheBookAtItsFirstHit)
{
  Robin robin;
  Robin::submit("tide", true);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  auto& content = Robin::search()->libraryContentResultsViewController();
  ASSERT_TRUE(presents(content));
  EXPECT_EQ(content.resultsLabel()->stringValue(), "Content results in downloaded books");
  const auto count = content.contentMatches().size();
  EXPECT_EQ(content.resultsCountLabel()->stringValue(), count == 1 ? "1 Result" : std::to_string(count) + " results");
  const auto row = std::dynamic_pointer_cast<LibraryContentMatchItem>(content.contentResultsTableView()->view(0, 0, true));
  ASSERT_TRUE(row);
  const auto hits = content.contentMatches()[0]->makeContentHits().size();
  EXPECT_EQ(row->showResultsButton()->title(), hits == 1 ? "1 Result" : std::to_string(hits) + " results");
  EXPECT_EQ(row->coverButton()->accessibilityLabel(), "Open book");
  const auto id = row->bookViewModel()->bookid();
  row->coverButton()->performClick({});
  ASSERT_TRUE(waitFor([&] { return WindowController::shared()->bookViewControllerForBookID(id) != nullptr; }));
  robin.harness.quit();
}

// Under the pointer a content row takes the hover ground; its author and the words of its
// count must still stand out from it, in either look. The pointer rests between them.
TEST(LibrarySearchRun, AHoveredBookContentRowKeepsItsAuthorAndCountReadable)
{
  Robin robin;
  Robin::submit("tide", true);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  auto& content = Robin::search()->libraryContentResultsViewController();
  const auto row = std::dynamic_pointer_cast<LibraryContentMatchItem>(content.contentResultsTableView()->view(0, 0, true));
  ASSERT_TRUE(row);
  advance(1.0);
  const auto inRow = [&](const std::shared_ptr<NSView>& view) {
    // Pixel rows of the capture count from the top.
    const NSRect r = row->convertFrom(view->bounds(), view.get());
    return NSRect{r.minX(), row->bounds().height() - r.maxY(), r.width(), r.height()};
  };
  const NSRect author = inRow(row->authorLabel());
  const NSRect count = inRow(row->showResultsButton());
  // Just before the count, past the author's box.
  const NSPoint rest{count.minX() - 10, row->bounds().height() - (count.minY() + count.height() / 2)};
  // The count's words lie between its check mark and its chevron.
  const NSRect words{count.minX() + count.width() * 0.5, count.minY(), count.width() * 0.35, count.height()};
  const auto farthest = [](const FrameCapture& image, NSRect box, const CGColor& ground) {
    double most = 0;
    for (int y = int(box.minY()); y < int(box.maxY()); ++y)
      for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
        const CGColor p = image.pixel(x, y);
        most = std::max(most, 255 * (std::abs(p.red - ground.red) + std::abs(p.green - ground.green) + std::abs(p.blue - ground.blue)));
      }
    return most;
  };
  for (const auto& [look, name] : {std::pair{NSAppearance::Name::aqua, "light"}, std::pair{NSAppearance::Name::darkAqua, "dark"}}) {
    SCOPED_TRACE(name);
    NSApp->setAppearance(NSAppearance::named(look));
    TestEvents::moveMouse(*row, rest);
    advance(0.2);
    ASSERT_EQ(row->innerView()->backgroundColor(), paletteHoverBackgroundColor()) << "the row under the pointer";
    const auto image = FrameCapture::of(*row);
    const CGColor ground = image.pixel(int(rest.x), int(row->bounds().height() - rest.y));
    EXPECT_GT(farthest(image, author, ground), 150) << "the author";
    EXPECT_GT(farthest(image, words, ground), 150) << "the count";
    TestEvents::leaveWindow(*row->window());
    advance(0.2);
    EXPECT_EQ(row->authorLabel()->textColor(), paletteNormalText()) << "the author's own colour off the row";
    EXPECT_EQ(row->showResultsButton()->textColor(), paletteLinkText()) << "the count's own colour off the row";
  }
  NSApp->setAppearance(nullptr);
  robin.harness.quit();
}

TEST(LibrarySearchRun, TheCountButtonOpensTheBooksMatchesByChapterAndAHitOpensTheReaderThere)
{
  Robin robin;
  Robin::submit("tide", true);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  auto& content = Robin::search()->libraryContentResultsViewController();
  const auto row = std::dynamic_pointer_cast<LibraryContentMatchItem>(content.contentResultsTableView()->view(0, 0, true));
  ASSERT_TRUE(row);
  const auto book = row->bookViewModel();
  AnnouncementLog::clear();
  row->showResultsButton()->performClick({});
  EXPECT_TRUE(Robin::library()->infoPanelShowing.value());
  const auto panel = Robin::library()->containerCoordinator->searchPanelViewController;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->query(), "tide");
  ASSERT_TRUE(waitFor([&] { return !panel->chapters().empty() && !panel->chapters().front().second.empty(); }));
  std::size_t hits = 0;
  for (const auto& [title, chapterHits] : panel->chapters())
    hits += chapterHits.size();
  EXPECT_EQ(hits, content.contentMatches()[0]->makeContentHits().size()) << "every hit under its chapter";
  advance(1.5);
  const auto announced = AnnouncementLog::announcements();
  EXPECT_NE(std::find(announced.begin(), announced.end(), "Showing book information for " + book->titleNoEdition()),
            announced.end());
  EXPECT_EQ(panel->outerBox()->accessibilityLabel(), "Book Information");

  // The first hit row opens the reader there, with the query, and is marked.
  const auto outline = panel->outlineView();
  std::shared_ptr<ContentMatchItemCellView> hitRow;
  for (long index = 0; index < outline->numberOfRows() && !hitRow; ++index)
    hitRow = std::dynamic_pointer_cast<ContentMatchItemCellView>(outline->view(0, index, true));
  ASSERT_TRUE(hitRow);
  hitRow->titleButton()->performClick({});
  ASSERT_TRUE(waitFor([&] { return WindowController::shared()->bookViewControllerForBookID(book->bookid()) != nullptr; }));
  EXPECT_TRUE(panel->currentSelectedItem());
  robin.harness.quit();
}

TEST(LibrarySearchRun, EscapeClosesThePanelAndGivesTheFocusBack)
{
  Robin robin;
  Robin::submit("tide", true);
  ASSERT_TRUE(waitFor([] { return resultsShown() && !overlayShown(); }));
  auto& content = Robin::search()->libraryContentResultsViewController();
  const auto row = std::dynamic_pointer_cast<LibraryContentMatchItem>(content.contentResultsTableView()->view(0, 0, true));
  ASSERT_TRUE(row);
  row->showResultsButton()->performClick({});
  advance(1.0);
  const auto panel = Robin::library()->containerCoordinator->searchPanelViewController;
  ASSERT_TRUE(panel);
  panel->panelInfoView()->setOverrideEscapeHandling(true);
  panel->panelInfoView()->escapePressed().send();
  EXPECT_FALSE(Robin::library()->infoPanelShowing.value());
  advance(1.5);
  EXPECT_EQ(row->window() ? row->window()->firstResponder().get() : nullptr,
            static_cast<NSResponder*>(row->showResultsButton().get()))
      << "the count button that opened the panel";
  robin.harness.quit();
}

TEST(LibrarySearchRun, TheDeveloperSwitchShowsTheDeclarativePage)
{
  Robin robin(std::vector<std::string>{});
  Robin::library()->showDeclarativeLibrary();
  advance(0.5);
  Robin::showSearch();
  ASSERT_TRUE(Robin::search()->searchViewHost());
  EXPECT_EQ(Robin::top()->currentSubViewController, Robin::search()->searchViewHost());
  Robin::search()->performSearch("tide", LibrarySearchCoordinator::PreferedSearchResults::title);
  advance(1.0);
  EXPECT_EQ(Robin::top()->currentSubViewController, Robin::search()->searchViewHost()) << "the host keeps its page";
  robin.harness.quit();
}

}  // namespace library_search_run_tests
