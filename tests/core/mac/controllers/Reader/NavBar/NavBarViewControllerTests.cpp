#include "NavBarFixture.h"

#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using PageLabels = NavBarViewController::PageLabels;

// The page turns the bar logged.
std::vector<std::string> turns(const RecordingAnalyticsLogger& analytics)
{
  std::vector<std::string> found;
  for (const auto& event : analytics.events)
    if (event.starts_with("jump_"))
      found.push_back(event);
  return found;
}

PageLabels unplaced(const std::vector<std::string>& labels)
{
  PageLabels list;
  for (const auto& label : labels)
    list.emplace_back(label, std::nullopt);
  return list;
}

} // namespace

TEST(NavBarLabels, TheLastPageNumberIsTheLargestWholeNumberLabel)
{
  struct Case {
    const char* name;
    std::vector<std::string> labels;
    std::optional<int> largest;
  };
  const std::vector<Case> cases = {
      {"roman then arabic", {"i", "ii", "xii", "1", "2", "350"}, 350},
      {"not in order", {"12", "7", "300", "4"}, 300},
      {"signs", {"+7", "-3", "5"}, 7},
      {"zero and negatives only", {"0", "-3"}, 0},
      {"non-numeric only", {"i", "A-1", "3a", " 4", ""}, std::nullopt},
      {"thirty digits are skipped", {"123456789012345678901234567890", "12"}, 12},
      {"empty", {}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NavBarViewController::largestIntegerLabel(unplaced(c.labels)), c.largest) << c.name;
}

TEST_F(NavBarTest, TheFieldShowsSlashAndLastPageOnlyForAPositiveNumberLabel)
{
  open();
  struct Case {
    const char* name;
    std::vector<std::string> labels;
    bool last;
    CGFloat width;
    CGFloat trailing;
  };
  std::vector<std::string> long_ = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii"};
  for (int page = 1; page <= 350; ++page)
    long_.push_back(std::to_string(page));
  const Case cases[] = {
      {"i to xii, then 1 to 350", long_, true, 40, 110},
      {"no numbers", {"a", "b"}, false, 100, 50},
      {"no number above 0", {"0", "-3", "i"}, false, 100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bar->updatePageLabels(unplaced(c.labels));
    EXPECT_FALSE(bar->pageLabel()->isHidden());
    EXPECT_EQ(!bar->slashLabel()->isHidden(), c.last);
    EXPECT_EQ(!bar->lastPageLabel()->isHidden(), c.last);
    if (c.last) {
      EXPECT_EQ(bar->lastPageLabel()->stringValue(), "350");
    }
    EXPECT_EQ(bar->pageLabelWidthConstraint()->constant(), c.width);
    EXPECT_EQ(bar->pageLabelTrailingConstraint()->constant(), c.trailing);
  }
  bar->updatePageLabels({});
  EXPECT_TRUE(bar->pageLabel()->isHidden());
  EXPECT_TRUE(bar->slashLabel()->isHidden());
  EXPECT_TRUE(bar->lastPageLabel()->isHidden());
  EXPECT_EQ(bar->pageLabelIndex(), std::nullopt);
}

TEST_F(NavBarTest, TheFieldFollowsTheReadersPlace)
{
  open();
  deliverBookLabels();
  const auto labels = bookPageLabels();
  ASSERT_GT(labels.size(), 6u);
  for (const std::size_t index : {std::size_t(3), std::size_t(6), std::size_t(1)}) {
    goTo(*labels[index].second);
    EXPECT_EQ(field(), labels[index].first);
    EXPECT_EQ(bar->pageLabelIndex(), index);
    EXPECT_EQ(bar->pageLabel()->accessibilityLabel(), "Page " + labels[index].first);
  }
}

TEST_F(NavBarTest, ScrolledReadingJumpsFromLabelToLabelAndTurnsThePageAtTheLast)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  open();
  deliverBookLabels();
  const auto labels = bookPageLabels();
  goTo(*labels[2].second);
  analytics.events.clear();
  bar->nextPage(false);
  EXPECT_TRUE(bar->isPagelabelChange());
  advance(0.3);
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[3].second->getCFI());
  EXPECT_EQ(field(), labels[3].first);
  bar->previousPage();
  advance(0.3);
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[2].second->getCFI());
  EXPECT_TRUE(turns(analytics).empty()) << "a label jump logs nothing";

  // Scroll reports in the second after a jump leave the field on the jumped-to label.
  delegate->didScroll(*labels[5].second);
  EXPECT_EQ(field(), labels[2].first);
  advance(1.0);
  EXPECT_FALSE(bar->isPagelabelChange());
  delegate->didScroll(*labels[5].second);
  EXPECT_EQ(field(), labels[5].first);

  goTo(*labels.back().second);
  analytics.events.clear();
  bar->nextPage(false);
  settle();
  EXPECT_EQ(turns(analytics), std::vector<std::string>{"jump_next zpid=" + book->id()});
}

// A key held down turns faster than the viewer tells where it landed: every press goes
// one label on, and a landing at the top of the line just above a label still counts as
// that label's page.
TEST_F(NavBarTest, PressesFasterThanTheViewerReportsEachGoOneLabelOn)
{
  open();
  deliverBookLabels();
  const auto labels = bookPageLabels();
  ASSERT_GT(labels.size(), 8u);
  goTo(*labels[2].second);
  for (int press = 0; press < 3; ++press)
    bar->nextPage(false);
  advance(0.3);
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[5].second->getCFI());
  EXPECT_EQ(field(), labels[5].first);

  bar->nextPage(false);
  // The viewer lands on the line that holds the label, whose top lies before it.
  delegate->didNavigate(*labels[5].second);
  EXPECT_EQ(field(), labels[6].first) << "the label asked for";
  bar->nextPage(false);
  advance(0.3);
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[7].second->getCFI());

  advance(1.5);
  goTo(*labels[2].second);
  EXPECT_EQ(field(), labels[2].first) << "once the presses are over, the reader's place counts again";
}

// At the book's end Next is off. Previous and then Next pressed before the viewer has
// told where the first turn landed (the application busy, both presses waiting) come
// back to where the reader was: the turn back turns Next on at once.
class NavBarTurnsAtTheEnd : public NavBarTest, public testing::WithParamInterface<bool> {};

TEST_P(NavBarTurnsAtTheEnd, PreviousThenNextComeBackBeforeTheViewerReports)
{
  const bool paginated = GetParam();
  open(labelledDemoBook(), paginated);
  viewer->setContinuousScroll(!paginated);
  deliverBookLabels();
  settle();
  goTo(*bookPageLabels().back().second);
  const auto next = bar->nextPageButton();
  ASSERT_FALSE(next->isEnabled()) << "no page after the book's end";
  const auto end = viewer->currentLocation()->getCFI();

  bar->prevPageButton()->performClick({});
  ASSERT_NE(viewer->currentLocation()->getCFI(), end) << "the turn back moved the viewer";
  EXPECT_TRUE(next->isEnabled()) << "a page after the one turned back to";
  next->performClick({});
  settle();
  EXPECT_EQ(viewer->currentLocation()->getCFI(), end);
  EXPECT_FALSE(next->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(ScrolledAndInPages, NavBarTurnsAtTheEnd, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "InPages" : "Scrolled"; });

TEST_F(NavBarTest, PaginatedPagesTurnThroughTheViewer)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  open(labelledDemoBook(), true);
  deliverBookLabels();
  EXPECT_TRUE(bar->isPaginated);
  goTo(*bookPageLabels()[4].second);
  const auto before = viewer->currentLocation()->getCFI();
  analytics.events.clear();
  bar->nextPageButton()->performClick({});
  settle();
  EXPECT_NE(viewer->currentLocation()->getCFI(), before);
  bar->prevPageButton()->performClick({});
  settle();
  EXPECT_EQ(turns(analytics),
            (std::vector<std::string>{"jump_next zpid=" + book->id(), "jump_previous zpid=" + book->id()}));
}

TEST_F(NavBarTest, ViewerPageOnlyAlwaysTurnsTheViewersPage)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  open();
  deliverBookLabels();
  goTo(*bookPageLabels()[2].second);
  analytics.events.clear();
  bar->nextPage(true);
  EXPECT_FALSE(bar->isPagelabelChange());
  EXPECT_EQ(turns(analytics), std::vector<std::string>{"jump_next zpid=" + book->id()});
}

TEST_F(NavBarTest, BackToPageHidesAfterATurnForOneSecondAndReturnsToTheFirstBackEntry)
{
  open();
  deliverBookLabels();
  const auto labels = bookPageLabels();
  goTo(*labels[1].second);
  advance(1.5);
  // A link: the viewer keeps where it came from.
  goTo(*labels[8].second);
  EXPECT_TRUE(bar->isBackToPageButtonVisible());
  const auto back = viewer->backNavigationList();
  ASSERT_FALSE(back.empty());
  bar->backToPreviousPageButton()->performClick({});
  settle();
  EXPECT_EQ(viewer->currentLocation()->getCFI(), back.front().getCFI());

  advance(1.5);
  goTo(*labels[8].second);
  ASSERT_TRUE(bar->isBackToPageButtonVisible());
  bar->nextPage(false);
  EXPECT_FALSE(bar->isBackToPageButtonVisible()) << "hidden by the turn";
  viewer->navigate(*labels[2].second);
  advance(0.5);
  EXPECT_FALSE(bar->isBackToPageButtonVisible()) << "a navigation within the second does not bring it back";
}

TEST_F(NavBarTest, FocusGoesBackToTheBarOneSecondAfterANavigationItStarted)
{
  struct Case {
    const char* name;
    std::function<void(NavBarTest&)> act;
    std::function<std::shared_ptr<NSView>(NavBarViewController&)> focused;
  };
  const Case cases[] = {
      {"next page", [](NavBarTest& t) { t.bar->nextPageButton()->performClick({}); },
       [](NavBarViewController& b) { return std::shared_ptr<NSView>(b.nextPageButton()); }},
      {"previous page", [](NavBarTest& t) { t.bar->prevPageButton()->performClick({}); },
       [](NavBarViewController& b) { return std::shared_ptr<NSView>(b.prevPageButton()); }},
      {"Return in the field",
       [](NavBarTest& t) {
         t.bar->pageLabel()->setStringValue(t.bookPageLabels()[7].first);
         t.bar->pageLabelChanged();
       },
       [](NavBarViewController& b) { return std::shared_ptr<NSView>(b.pageLabel()); }},
  };
  open();
  deliverBookLabels();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    goTo(*bookPageLabels()[4].second);
    advance(1.5);
    window->makeFirstResponder(viewer->view());
    c.act(*this);
    advance(0.9);
    EXPECT_NE(window->firstResponder(), std::static_pointer_cast<NSResponder>(c.focused(*bar)));
    advance(0.2);
    settle();
    const auto responder = window->firstResponder();
    const auto expected = c.focused(*bar);
    EXPECT_TRUE(responder == std::static_pointer_cast<NSResponder>(expected) ||
                (responder && std::dynamic_pointer_cast<NSView>(responder) &&
                 std::dynamic_pointer_cast<NSView>(responder)->isDescendant(expected.get())))
        << "focus on " << (responder ? typeid(*responder).name() : "nothing");
    EXPECT_FALSE(bar->focusNextPageAfterNavigate() || bar->focusPrevPageAfterNavigate() ||
                 bar->focusSelectPageAfterNavigate());
  }
}

TEST_F(NavBarTest, ATypedLabelGoesThereAndAnUnknownOneIsReported)
{
  open();
  deliverBookLabels();
  const auto labels = bookPageLabels();
  std::vector<std::string> messages;
  auto watch = readerViewModel->_errorMessages.asObservable().subscribe([&](const std::optional<std::string>& m) {
    if (m)
      messages.push_back(*m);
  });
  bar->goToPageLabel(labels[9].first);
  settle();
  EXPECT_EQ(viewer->currentLocation()->getCFI(), labels[9].second->getCFI());
  for (const auto& text : {std::string("no such page"), " " + labels[9].first, std::string("I")})
    bar->goToPageLabel(text);
  bar->goToPageLabel("");
  settle();
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Page no such page doesn't exist in this title, please try another page.",
                          "Page  " + labels[9].first + " doesn't exist in this title, please try another page.",
                          "Page I doesn't exist in this title, please try another page."}));
  watch.dispose();
}

TEST_F(NavBarTest, ABookWithoutLabelsHasNoFieldAndNeverActsOnGoToPage)
{
  open(unlabelledDemoBook());
  EXPECT_TRUE(bar->pageLabel()->isHidden());
  EXPECT_TRUE(bar->slashLabel()->isHidden());
  const auto before = viewer->currentLocation();
  std::vector<std::string> messages;
  auto watch = readerViewModel->_errorMessages.asObservable().subscribe([&](const std::optional<std::string>& m) {
    if (m)
      messages.push_back(*m);
  });
  bar->goToPageLabel("3");
  settle();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(viewer->currentLocation(), before);
  watch.dispose();
}

TEST_F(NavBarTest, TheBookmarkButtonFollowsThePageLabelAndTheTipShowsOncePerBook)
{
  open();
  deliverBookLabels();
  const auto labels = bookPageLabels();
  goTo(*labels[3].second);
  EXPECT_FALSE(bar->bookmarkButton()->usingBaseImage());
  bar->toggleBookmark();
  settle();
  EXPECT_TRUE(bar->bookmarkButton()->usingBaseImage());
  EXPECT_EQ(bar->bookmarkButton()->toolTip(), "Remove Bookmark");
  ASSERT_EQ(bar->bookmarks().size(), 1u);
  EXPECT_EQ(bar->bookmarks()[0]->pageLabel, labels[3].first);
  EXPECT_TRUE(bar->instructionPopup() != nullptr) << "the tip of the first bookmark";
  EXPECT_TRUE(bookState->userHasSeenBookmarkTooltip());
  advance(NavBarViewController::tipCloseDelay);

  goTo(*labels[5].second);
  EXPECT_FALSE(bar->bookmarkButton()->usingBaseImage());
  goTo(*labels[3].second);
  EXPECT_TRUE(bar->bookmarkButton()->usingBaseImage());
  bar->toggleBookmark();
  settle();
  EXPECT_FALSE(bar->bookmarkButton()->usingBaseImage());
  EXPECT_EQ(bar->bookmarkButton()->toolTip(), "Add Bookmark");
  EXPECT_TRUE(bar->bookmarks().empty());
}

TEST_F(NavBarTest, TheTipIsNotShownAgainAfterARelaunch)
{
  open();
  deliverBookLabels();
  goTo(*bookPageLabels()[3].second);
  bar->toggleBookmark();
  settle();
  ASSERT_TRUE(bar->instructionPopup());
  container->tearDown();
  window->orderOut({});

  open();
  deliverBookLabels();
  goTo(*bookPageLabels()[7].second);
  bar->toggleBookmark();
  settle();
  EXPECT_TRUE(bar->bookmarkButton()->usingBaseImage());
  EXPECT_EQ(bar->instructionPopup(), nullptr) << "the book's state remembers the tip";
}

TEST_F(NavBarTest, AMenuBookmarkShowsNoTip)
{
  open();
  deliverBookLabels();
  goTo(*bookPageLabels()[3].second);
  coordinator->createBookmark();
  settle();
  EXPECT_TRUE(bar->bookmarkButton()->usingBaseImage());
  EXPECT_EQ(bar->instructionPopup(), nullptr);
  EXPECT_FALSE(bookState->userHasSeenBookmarkTooltip());
}

TEST_F(NavBarTest, ABookmarkTheViewerRefusesLeavesTheButtonAndTheTip)
{
  open();
  deliverBookLabels();
  goTo(*bookPageLabels()[3].second);
  // The page is bookmarked behind the bar's back: the viewer refuses a second one.
  viewer->makeUserBookmark();
  bar->pageLabel()->setStringValue("not this page");
  bar->toggleBookmark();
  settle();
  EXPECT_FALSE(bar->bookmarkButton()->usingBaseImage());
  EXPECT_EQ(bar->instructionPopup(), nullptr);
  EXPECT_FALSE(bookState->userHasSeenBookmarkTooltip());
}

TEST_F(NavBarTest, RightToLeftSwapsTheChevronsButNotTheActions)
{
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  open(labelledDemoBook(), true);
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
  EXPECT_TRUE(bar->isRtoL());
  auto& analytics = RecordingAnalyticsLogger::installed();
  goTo(*bookPageLabels()[4].second);
  analytics.events.clear();
  bar->prevPageButton()->performClick({});
  settle();
  EXPECT_EQ(turns(analytics), std::vector<std::string>{"jump_previous zpid=" + book->id()});
}

TEST_F(NavBarTest, InstallingTwiceAddsTheBarAsAChildOnce)
{
  open();
  auto parent = make<NSViewController>(NSCoder{});
  auto host = make<BasicView>(NSRect{0, 0, 900, 44});
  parent->setView(host);
  for (int time = 0; time < 2; ++time)
    coordinator->installNavBar(container, workbookButton, parent, host, nullptr);
  const auto& children = parent->childViewControllers();
  EXPECT_EQ(std::count(children.begin(), children.end(), bar), 1);
  EXPECT_EQ(container->navBarVC.lock(), bar);
  EXPECT_EQ(bar->view()->superview(), host);
}

TEST(NavBarWithoutViewer, ButtonsAreDisabledAndTurnsDoNothing)
{
  registerUIKitScenes();
  registerNavBarScenes();
  auto bar = make<NavBarViewController>(NSCoder{});
  bar->loadViewIfNeeded();
  bar->populate(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  bar->updatePageButtons();
  EXPECT_FALSE(bar->prevPageButton()->isEnabled());
  EXPECT_FALSE(bar->nextPageButton()->isEnabled());
  EXPECT_FALSE(bar->hasNextPage());
  EXPECT_EQ(bar->prefersFacingPages(), std::nullopt);
  bar->nextPage(false);
  bar->previousPage();
  bar->backToPreviousPage();
  bar->toggleBookmark();
  EXPECT_FALSE(bar->bookmarkButton()->usingBaseImage());
  EXPECT_EQ(bar->unbookmarkedCurrentPageLabel(), std::nullopt);
  EXPECT_EQ(bar->bookLocationSlider()->doubleValue(), 0);
}

TEST_F(NavBarTest, EntriesWithoutAPlaceAreSkippedAndTheBookNamesThePage)
{
  open();
  const auto labels = bookPageLabels();
  // Only the first and the fourth label keep their places.
  PageLabels partial;
  for (std::size_t i = 0; i < labels.size(); ++i)
    partial.emplace_back(labels[i].first, i == 0 || i == 3 ? labels[i].second : std::nullopt);
  bar->updatePageLabels(partial);
  goTo(*labels[3].second);
  EXPECT_EQ(bar->pageLabelIndex(), 3u);
  goTo(*labels[6].second);
  EXPECT_EQ(field(), book->pageLabel(*labels[6].second)) << "past the last placed label the book names the page";
  EXPECT_EQ(bar->pageLabelIndex(), 6u) << "the index of the entry with that label";
}
