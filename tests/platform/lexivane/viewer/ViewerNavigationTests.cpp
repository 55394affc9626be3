#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ViewerNavigation : public testing::Test {
protected:
  std::shared_ptr<Book> book(const ViewerEpub& epub, const std::string& name = "tides.epub")
  {
    const auto file = books.fixture.root() / ("written-" + name);
    epub.write(file);
    return books.sideLoad(file, name);
  }
  std::shared_ptr<Book> standardBook()
  {
    if (!standard_)
      standard_ = book(ViewerEpub::withChapters(5, 12));
    return standard_;
  }
  JQBookLocation at(std::int32_t spine, std::int64_t offset)
  {
    return *standardBook()->createLocation(JQBookLocation(standardBook()->id(), spine, "ch" + std::to_string(spine + 1), offset).getCFI());
  }

  ViewerBookFixture books;

private:
  std::shared_ptr<Book> standard_;
};

TEST_F(ViewerNavigation, OpeningReportsLoadingThenTheArrivalAtTheStart)
{
  ViewerDriver driver(standardBook());
  EXPECT_TRUE(driver.delegate().events.empty()) << "nothing is reported before the view appears";
  driver.show();
  const std::vector<std::string> expected = {
      "currentPageSizeUpdated 800x600", "customizeAppearance",
      "showLoadingIndicator", "hideLoadingIndicator", "pageLoadComplete",
      "didNavigate epubcfi(/6/2[ch1]!/4:0)", "didScrollToStart true", "didScrollToEnd false"};
  EXPECT_EQ(driver.delegate().events, expected);
  EXPECT_FALSE(driver.viewer().hasPreviousPage());
  EXPECT_TRUE(driver.viewer().hasNextPage());
}

TEST_F(ViewerNavigation, InAWindowTheViewerStartsWhenItAppearsAndFollowsTheWindowsSize)
{
  auto viewer = awaitTask(ViewerBookViewController::init(standardBook()));
  const auto delegate = std::make_shared<RecordingReaderDelegate>();
  viewer->setBookReaderDelegate(delegate);
  auto window = make<NSWindow>(NSRect(0, 0, 700, 500));
  window->setContentViewController(viewer);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(delegate->navigations.empty()) << "nothing before the window is on screen";
  window->makeKeyAndOrderFront({});
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(delegate->navigations.size(), 1u);
  EXPECT_EQ(delegate->navigations[0].spineIndex(), 0);
  viewer->setContinuousScroll(false);
  const auto pages = ViewerTestHooks::chapterPageCount(*viewer);
  window->setContentSize(NSSize{420, 500});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_GT(ViewerTestHooks::chapterPageCount(*viewer), pages) << "a narrower window makes more pages";
  window->orderOut({});
}

TEST_F(ViewerNavigation, NavigationLandsOnThePageHoldingTheLocationInBothModesAtEveryTextSize)
{
  ViewerDriver driver(standardBook(), 700, 500);
  driver.show();
  const std::vector<JQBookLocation> targets = {at(0, 0), at(0, 900), at(1, 2500), at(2, 40), at(3, 4000),
                                               at(4, 0), at(2, 3100), at(4, 2999)};
  for (const bool continuous : {false, true}) {
    driver.setContinuous(continuous);
    for (int size = driver.viewer().minTextSize(); size <= driver.viewer().maxTextSize(); ++size) {
      driver.setTextSize(size);
      for (const auto& target : targets) {
        driver.navigate(target);
        EXPECT_TRUE(driver.shows(target)) << target.getCFI() << (continuous ? " continuous" : " paginated")
                                          << " size " << size;
      }
    }
  }
}

// The arrival of a navigation names the place asked for when the view shows it, also where
// the view's first line is of an earlier passage: near the book's end, which the scrolled
// view cannot bring to its top, and in the middle of a page. The contents mark the entry
// of the reported place: after a jump to the last section they marked the one before it.
TEST_F(ViewerNavigation, ANavigationReportsThePlaceAskedForWhereTheViewShowsItBelowItsTop)
{
  ViewerDriver driver(standardBook(), 700, 500);
  driver.show();
  const auto text = std::dynamic_pointer_cast<JQBook>(standardBook())->textNow();
  const auto end = text->chapters.back()->length();
  struct Case {
    const char* what;
    bool continuous;
    JQBookLocation target;
  };
  const std::vector<Case> cases = {
      {"the book's last lines, scrolled", true, at(4, end - 120)},
      {"a place in the book's last screen, scrolled", true, at(4, end - 700)},
      {"the middle of a page", false, at(2, 3100)},
      {"the book's last lines, on pages", false, at(4, end - 120)},
  };
  for (const auto& [what, continuous, target] : cases) {
    SCOPED_TRACE(what);
    driver.setContinuous(continuous);
    driver.navigate(at(0, 0));
    driver.delegate().clear();
    driver.navigate(target);
    ASSERT_TRUE(driver.shows(target));
    ASSERT_NE(driver.location(), target) << "the view's first line is of an earlier place";
    ASSERT_EQ(driver.delegate().navigations.size(), 1u);
    EXPECT_EQ(driver.delegate().navigations.back().getCFI(), target.getCFI());
  }
}

// A search hit in the scrolled flow: its line whole, a quarter of the view of text above
// it, and the first line shown whole as well; near its chapter's start, the chapter from
// its start; on pages, the page that holds it.
TEST_F(ViewerNavigation, AHitIsShownWholeWithTextAboveIt)
{
  ViewerDriver driver(standardBook(), 700, 500);
  driver.show();
  driver.setContinuous(true);
  const auto rectOf = [&](const JQBookLocation& from, std::int64_t length) {
    const JQBookLocation to(from.bookId(), from.spineIndex(), from.idref(), from.offset() + length);
    const auto rects = driver.viewer().rectsForRange(JQBookTextRange(from, to, 0));
    return rects.empty() ? NSRect() : rects.front();
  };
  const auto text = std::dynamic_pointer_cast<JQBook>(standardBook())->textNow();
  std::vector<JQBookLocation> hits;
  for (const std::int32_t spine : {1, 2, 3})
    hits.push_back(at(spine, text->chapters[std::size_t(spine)]->length() / 2));
  for (const auto& hit : hits) {
    SCOPED_TRACE(hit.getCFI());
    driver.navigate(hit);
    ASSERT_LT(rectOf(hit, 4).minY(), 60) << "a plain navigation puts the place at the top";
    driver.viewer().navigateShowingContext(hit);
    driver.settle();
    const NSRect shown = rectOf(hit, 4);
    ASSERT_GT(shown.height(), 10);
    EXPECT_GE(shown.minY(), 500 / 4 - shown.height()) << "text above it";
    EXPECT_LE(shown.maxY(), 500 / 2) << "well inside the view";
    const auto [first, last] = ViewerTestHooks::visibleRange(driver.viewer());
    const NSRect top = rectOf(JQBookLocation(hit.bookId(), hit.spineIndex(), hit.idref(), first), 1);
    EXPECT_GT(top.minY(), 0) << "the first line shown starts inside the view";
    EXPECT_NEAR(top.height(), shown.height(), 1) << "and is not cut";
  }
  driver.viewer().navigateShowingContext(at(2, 40));
  driver.settle();
  EXPECT_EQ(driver.location(), at(2, 0)) << "near its start, the chapter from its start";

  driver.setContinuous(false);
  driver.viewer().navigateShowingContext(hits.back());
  driver.settle();
  EXPECT_TRUE(driver.shows(hits.back()));
}

TEST_F(ViewerNavigation, ThePlaceIsKeptAcrossResizeTextSizeAndModeChanges)
{
  ViewerDriver driver(standardBook(), 800, 600);
  driver.show();
  const auto target = at(2, 3100);
  driver.navigate(target);
  ASSERT_TRUE(driver.shows(target));
  const std::vector<std::function<void()>> changes = {
      [&] { driver.resize(500, 420); },       [&] { driver.setTextSize(9); },
      [&] { driver.setContinuous(true); },    [&] { driver.resize(1200, 800); },
      [&] { driver.setTextSize(2); },         [&] { driver.setContinuous(false); },
      [&] { driver.viewer().setPreferFacingPages(true); driver.settle(); },
      [&] { driver.resize(640, 480); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_TRUE(driver.shows(target)) << "after change " << i;
  }
}

TEST_F(ViewerNavigation, ThePlaceSurvivesEveryModeChangeAtTheStartMiddleAndEnd)
{
  ViewerDriver driver(standardBook(), 800, 600);
  driver.show();
  const auto text = std::dynamic_pointer_cast<JQBook>(standardBook())->textNow();
  const auto& last = *text->chapters.back();
  const std::vector<JQBookLocation> targets = {at(0, 0), at(0, 40), at(2, 3100), at(4, last.length() / 2),
                                               at(4, last.length() - 200), at(4, last.length())};
  for (const auto& target : targets) {
    driver.setContinuous(false);
    driver.navigate(target);
    ASSERT_TRUE(driver.shows(target)) << target.getCFI();
    for (const bool continuous : {true, false, true, false}) {
      driver.setContinuous(continuous);
      EXPECT_TRUE(driver.shows(target)) << target.getCFI() << (continuous ? " continuous" : " paginated");
    }
  }
}

// Scrolled by the reader rather than sent somewhere: at the end of the book the place is
// its end, wherever the top of the view falls (the gap before the last chapter, say).
TEST_F(ViewerNavigation, PagesAfterScrollingShowWhatTheReaderScrolledTo)
{
  ViewerEpub epub = ViewerEpub::withChapters(3, 12);
  epub.chapters.push_back({"ch4", "<h1>Chapter 4</h1><p>A short last chapter.</p>"});
  ViewerDriver driver(book(epub, "short-end.epub"), 800, 600);
  driver.show();
  driver.setContinuous(true);
  driver.scrollBy(1500);
  const auto middle = *driver.location();
  driver.setContinuous(false);
  EXPECT_TRUE(driver.shows(middle)) << middle.getCFI();
  driver.setContinuous(true);
  for (int i = 0; i < 200 && driver.viewer().hasNextPage(); ++i)
    driver.scrollBy(400);
  ASSERT_FALSE(driver.viewer().hasNextPage());
  driver.setContinuous(false);
  EXPECT_EQ(driver.spine(), 3);
  EXPECT_EQ(driver.page(), driver.pageCount() - 1);
  EXPECT_FALSE(driver.viewer().hasNextPage()) << "the end of the book is shown";
  driver.setContinuous(true);
  for (int i = 0; i < 200 && driver.viewer().hasPreviousPage(); ++i)
    driver.scrollBy(-400);
  driver.setContinuous(false);
  EXPECT_EQ(driver.spine(), 0);
  EXPECT_EQ(driver.page(), 0);
}

TEST_F(ViewerNavigation, AnAnimatedResizeScalesThePageAndLaysOutOnceAtTheEnd)
{
  ViewerDriver driver(standardBook(), 800, 600);
  driver.show();
  driver.setContinuous(false);
  const auto target = at(2, 3100);
  driver.navigate(target);
  const auto pages = driver.pageCount();
  driver.delegate().clear();
  driver.viewer().beginAnimatedResize();
  for (const double width : {760.0, 700.0, 640.0, 600.0})
    driver.resize(width, 600);
  EXPECT_EQ(driver.pageCount(), pages) << "not laid out again while the resize runs";
  EXPECT_TRUE(driver.delegate().events.empty());
  driver.viewer().endAnimatedResize();
  driver.settle();
  EXPECT_GT(driver.pageCount(), pages) << "a narrower page holds less";
  EXPECT_TRUE(driver.shows(target));
  EXPECT_EQ(driver.delegate().only("currentPageSizeUpdated"), std::vector<std::string>{"currentPageSizeUpdated 600x600"});
}

// How many points of the view drawn now are dark: the letters shown.
int inked(const ViewerBookViewController& viewer)
{
  const auto picture = ViewerTestHooks::capture(viewer);
  int count = 0;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) {
      const auto point = picture.pixel(x, y);
      if (point.red + point.green + point.blue < 1.5)
        ++count;
    }
  return count;
}

TEST_F(ViewerNavigation, AnAnimatedResizeBegunBeforeTheFirstPageShowsThatPageWhileItRuns)
{
  ViewerDriver settled(standardBook(), 800, 600);
  settled.show();
  const int letters = inked(settled.viewer());
  ASSERT_GT(letters, 1000);

  // A panel slides in as the reader opens.
  ViewerDriver opening(standardBook(), 800, 600);
  opening.viewer().beginAnimatedResize();
  opening.show();
  opening.resize(700, 600);
  ASSERT_TRUE(ViewerTestHooks::savePNG(opening.viewer(), LEXISHELF_TEST_OUTPUT_DIR "/opening-resize.png"));
  EXPECT_GT(inked(opening.viewer()), letters / 2) << "the first page, not the blank placeholder";
  opening.viewer().endAnimatedResize();
  opening.settle();
  EXPECT_GT(inked(opening.viewer()), letters / 2);
}

// Every page of every chapter, in order, exactly once; and back again the same way.
void expectEveryPageOnce(ViewerDriver& driver, int chapters)
{
  std::vector<std::pair<int, int>> forward = {{driver.spine(), driver.page()}};
  std::map<int, int> counts = {{driver.spine(), driver.pageCount()}};
  while (driver.viewer().hasNextPage()) {
    driver.nextPage();
    forward.emplace_back(driver.spine(), driver.page());
    counts[driver.spine()] = driver.pageCount();
    ASSERT_LT(forward.size(), 2000u) << "the pages never end";
  }
  const int step = driver.viewer().preferFacingPages() ? 2 : 1;
  std::vector<std::pair<int, int>> expected;
  for (int spine = 0; spine < chapters; ++spine)
    for (int page = 0; page < counts[spine]; page += step)
      expected.emplace_back(spine, page);
  EXPECT_EQ(forward, expected);
  std::vector<std::pair<int, int>> backward = {{driver.spine(), driver.page()}};
  while (driver.viewer().hasPreviousPage()) {
    driver.previousPage();
    backward.emplace_back(driver.spine(), driver.page());
    ASSERT_LT(backward.size(), 2000u);
  }
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, expected);
}

TEST_F(ViewerNavigation, NextAndPreviousPageVisitEveryPageExactlyOnce)
{
  ViewerDriver driver(standardBook(), 600, 480);
  driver.show();
  driver.setContinuous(false);
  expectEveryPageOnce(driver, 5);
}

TEST_F(ViewerNavigation, FacingPagesTurnBySpreadsOnAWideView)
{
  ViewerDriver driver(standardBook(), 1200, 700);
  driver.show();
  driver.setContinuous(false);
  driver.viewer().setPreferFacingPages(true);
  driver.settle();
  driver.navigate(at(0, 0));
  expectEveryPageOnce(driver, 5);

  driver.resize(900, 700);
  const auto single = driver.pageCount();
  driver.navigate(at(1, 0));
  driver.nextPage();
  EXPECT_EQ(driver.page(), 1) << "below 1 000 points one page shows, so a turn moves one page; " << single;
}

TEST_F(ViewerNavigation, PageTurnsReportEachArrivalAndTheEnds)
{
  ViewerDriver driver(book(ViewerEpub::withChapters(2, 2)), 800, 600);
  driver.show();
  driver.setContinuous(false);
  driver.delegate().clear();
  while (driver.viewer().hasNextPage())
    driver.nextPage();
  const auto ends = driver.delegate().only("didScrollTo");
  EXPECT_EQ(ends, (std::vector<std::string>{"didScrollToStart false", "didScrollToEnd true"}));
  EXPECT_EQ(driver.delegate().navigations.back().spineIndex(), 1);
  driver.delegate().clear();
  driver.nextPage();
  EXPECT_TRUE(driver.delegate().events.empty()) << "no page after the last";
}

TEST_F(ViewerNavigation, ABookShorterThanAPageIsAtBothEndsAtOnce)
{
  ViewerEpub tiny;
  tiny.chapters = {{"only", "<p>One short page.</p>"}};
  ViewerDriver driver(book(tiny, "tiny.epub"));
  driver.show();
  EXPECT_EQ(driver.delegate().only("didScrollTo"),
            (std::vector<std::string>{"didScrollToStart true", "didScrollToEnd true short"}));
  EXPECT_FALSE(driver.viewer().hasNextPage());
  EXPECT_FALSE(driver.viewer().hasPreviousPage());
}

TEST_F(ViewerNavigation, KeysAndWheelTurnPagesAndReportTheEnds)
{
  ViewerDriver driver(book(ViewerEpub::withChapters(2, 10), "keys.epub"), 600, 480);
  driver.show();
  driver.setContinuous(false);
  ViewerTestHooks::press(driver.viewer(), ViewerTestHooks::Key::right);
  driver.settle();
  EXPECT_EQ(driver.page(), 1);
  ViewerTestHooks::press(driver.viewer(), ViewerTestHooks::Key::pageUp);
  driver.settle();
  EXPECT_EQ(driver.page(), 0);
  driver.delegate().clear();
  ViewerTestHooks::wheel(driver.viewer(), 0, 120); // vertical wheel: not the page-turning axis
  driver.settle();
  EXPECT_TRUE(driver.delegate().events.empty());
  ViewerTestHooks::wheel(driver.viewer(), 120, 0); // back, before the first page
  driver.settle();
  EXPECT_EQ(driver.delegate().events, std::vector<std::string>{"onUserSwipedBeforeFirstPage"});
  driver.delegate().clear();
  ViewerTestHooks::wheel(driver.viewer(), -120, 0);
  driver.settle();
  EXPECT_EQ(driver.delegate().events.front(), "userSwipedToChangePage");
  EXPECT_EQ(driver.page(), 1);
  driver.viewer().setSwipeOrientationVertical(true);
  ViewerTestHooks::wheel(driver.viewer(), 0, -120);
  driver.settle();
  EXPECT_EQ(driver.page(), 2) << "with vertical swipes the vertical wheel turns";
}

TEST_F(ViewerNavigation, RefusedNavigationsAreReportedAndLeaveThePlace)
{
  ViewerDriver driver(standardBook());
  driver.show();
  driver.delegate().clear();
  driver.navigate(JQBookLocation("another-book", 0, "ch1", 0));
  driver.navigate(JQBookLocation(standardBook()->id(), 9, "ch10", 0));
  EXPECT_EQ(driver.delegate().events,
            (std::vector<std::string>{"didBlockNavigation epubcfi(/6/2[ch1]!/4:0)", "didBlockNavigation epubcfi(/6/20[ch10]!/4:0)"}));
  EXPECT_EQ(driver.spine(), 0);
  EXPECT_FALSE(driver.viewer().canGoBack());
}

TEST_F(ViewerNavigation, BackAndForwardListsFollowNavigations)
{
  ViewerDriver driver(standardBook());
  driver.show();
  driver.setContinuous(false);
  const auto start = *driver.location();
  driver.navigate(at(2, 40));
  const auto second = *driver.location();
  driver.navigate(at(4, 0));
  ASSERT_EQ(driver.viewer().backNavigationList().size(), 2u);
  EXPECT_EQ(driver.viewer().backNavigationList()[0], second) << "the first entry is where back() goes";
  EXPECT_EQ(driver.viewer().backNavigationList()[1], start);
  driver.back();
  EXPECT_EQ(*driver.location(), second);
  EXPECT_EQ(driver.delegate().navigations.back(), second);
  ASSERT_EQ(driver.viewer().forwardNavigationList().size(), 1u);
  EXPECT_EQ(driver.viewer().forwardNavigationList()[0].spineIndex(), 4);
  driver.back();
  EXPECT_FALSE(driver.viewer().canGoBack());
  EXPECT_EQ(driver.viewer().forwardNavigationList().size(), 2u);
}

TEST_F(ViewerNavigation, HistoryClearingFollowsTheFlagSetLast)
{
  ViewerDriver driver(standardBook());
  driver.show();
  driver.setContinuous(false);
  driver.navigate(at(2, 40));
  driver.delegate().clear();
  driver.viewer().clearNavigationHistory(JQBookReaderProtocol::OnPageTurn{false});
  EXPECT_TRUE(driver.delegate().events.empty()) << "reported on a later turn";
  driver.settle();
  EXPECT_EQ(driver.delegate().events, std::vector<std::string>{"onNavigationHistoryCleared"});
  driver.navigate(at(3, 0));
  driver.nextPage();
  EXPECT_TRUE(driver.viewer().canGoBack()) << "page turns keep the history while the flag is off";
  driver.viewer().clearNavigationHistory(JQBookReaderProtocol::OnPageTurn{true});
  driver.navigate(at(1, 0));
  driver.delegate().clear();
  driver.nextPage();
  EXPECT_FALSE(driver.viewer().canGoBack());
  EXPECT_EQ(driver.delegate().only("onNavigationHistoryCleared").size(), 1u);

  driver.setContinuous(true);
  driver.viewer().clearNavigationHistory(JQBookReaderProtocol::OnScroll{true});
  driver.navigate(at(3, 0));
  ASSERT_TRUE(driver.viewer().canGoBack());
  driver.scrollBy(200);
  EXPECT_FALSE(driver.viewer().canGoBack()) << "a scroll clears while its flag is on";
}

TEST_F(ViewerNavigation, ContinuousScrollingReportsSettledPlacesAndLoadsNeighbours)
{
  ViewerDriver driver(standardBook(), 700, 500);
  driver.show();
  driver.setContinuous(true);
  driver.delegate().clear();
  // Three quick scrolls settle into one report.
  ViewerTestHooks::scrollBy(driver.viewer(), 100);
  ViewerTestHooks::scrollBy(driver.viewer(), 100);
  ViewerTestHooks::scrollBy(driver.viewer(), 100);
  VirtualScheduler::current().advance(0.3);
  driver.settle();
  EXPECT_EQ(driver.delegate().only("didScroll epubcfi").size(), 1u);
  EXPECT_TRUE(driver.delegate().only("didNavigate").empty());
  // Scrolling on crosses into the next chapter.
  for (int i = 0; i < 200 && driver.spine() == 0; ++i)
    driver.scrollBy(300);
  EXPECT_EQ(driver.spine(), 1);
  EXPECT_EQ(driver.delegate().scrolls.back()->spineIndex(), driver.location()->spineIndex());
}

TEST_F(ViewerNavigation, AViewOfManyShortChaptersIsNotLaidOutAgainWhileItIsDrawn)
{
  ViewerEpub many;
  for (int i = 1; i <= 12; ++i)
    many.chapters.push_back({"ch" + std::to_string(i), "<p>Short " + std::to_string(i) + ".</p>"});
  ViewerDriver driver(book(many, "many.epub"), 700, 900);
  driver.show();
  driver.setContinuous(true);
  ViewerTestHooks::capture(driver.viewer());
  driver.delegate().clear();
  for (int i = 0; i < 3; ++i)
    ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(driver.delegate().only("showLoadingIndicator").empty()) << "every chapter shown stays laid out";
}

TEST_F(ViewerNavigation, APageDrawnForTheFirstTimeIsReportedOnALaterTurnNotInsideThePaint)
{
  auto fixed = ViewerEpub::withChapters(2, 2);
  fixed.prePaginated = true;
  ViewerDriver driver(book(fixed, "drawn.epub"), 700, 900);
  driver.show();
  ASSERT_TRUE(driver.delegate().only("pageLoadComplete").empty()) << "fixed pages are drawn when painted";
  ViewerTestHooks::capture(driver.viewer());
  EXPECT_TRUE(driver.delegate().only("pageLoadComplete").empty()) << "the delegate hears nothing while the view paints";
  driver.settle();
  EXPECT_EQ(driver.delegate().only("pageLoadComplete").size(), 1u);
}

TEST_F(ViewerNavigation, ReopeningReturnsToTheLastPlaceRead)
{
  const auto target = at(3, 2000);
  {
    ViewerDriver driver(standardBook());
    driver.show();
    driver.navigate(target);
  }
  ViewerDriver again(standardBook());
  again.show();
  EXPECT_TRUE(again.shows(target));
  EXPECT_EQ(again.delegate().navigations.front().spineIndex(), 3);
}

TEST_F(ViewerNavigation, MakeUserBookmarkRefusesASecondOnTheSamePage)
{
  ViewerDriver driver(standardBook());
  driver.show();
  driver.setContinuous(false);
  driver.navigate(at(1, 0));
  EXPECT_TRUE(driver.viewer().makeUserBookmark());
  EXPECT_FALSE(driver.viewer().makeUserBookmark());
  driver.nextPage();
  EXPECT_TRUE(driver.viewer().makeUserBookmark());
}

} // namespace
