// The book container: its page buttons by kind and place, keys, keyboard sizers, page
// loading with its progress, analytics and alert, and the saved zoom of the first load.
#include "BookContainerFixture.h"

#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "support/RecordingAnalyticsLogger.h"

#include <gtest/gtest.h>

std::filesystem::path demoBookFile() { return LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub"; }

namespace {

using Sizability = BookContainerViewController::SplitterSizability;

std::string hexOf(const std::shared_ptr<NSColor>& color) { return color ? hexString(*color) : "none"; }

std::vector<std::string> loadSpeeds(const RecordingAnalyticsLogger& analytics)
{
  std::vector<std::string> found;
  for (const auto& event : analytics.events)
    if (event.starts_with("page_load_avg_speed"))
      found.push_back(event);
  return found;
}

NSEvent key(std::uint16_t code, NSEventModifierFlags flags = {})
{
  return NSEvent::keyEvent(NSEventType::keyDown, flags, 0, nullptr, "", "", false, code);
}

TEST_F(BookContainerTest, PageButtonsShowOnlyAtTheEndsOfScrolledEpubReading)
{
  struct Case {
    const char* name;
    bool paginated;
    bool secondChapter; // a previous page exists
    bool atStart;
    bool atEnd;
    bool shorterThanPage;
    bool back;
    bool forward;
  };
  const Case cases[] = {
      {"start with a previous page", false, true, true, false, false, true, false},
      {"start of the book", false, false, true, false, false, false, false},
      {"end with a next page", false, false, false, true, false, false, true},
      {"content shorter than a page", false, false, false, false, true, true, true},
      {"paginated, shorter than a page", true, true, true, true, true, false, false},
  };
  populate();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    container->updateNavigationButtons(c.paginated);
    viewer->navigate(*book->createLocation(c.secondChapter ? "epubcfi(/6/8[ch01]!/4:0)" : "epubcfi(/6/2[cover]!/4:0)"));
    advance(1); // the viewer's own reports of the arrival are over
    delegate->didScroll(c.atStart);
    delegate->didScroll(c.atEnd, c.shorterThanPage);
    advance(0.6);
    EXPECT_EQ(backShown(), c.back);
    EXPECT_EQ(forwardShown(), c.forward);
  }
  EXPECT_TRUE(navBar->isPaginated) << "the bar follows the last paginated state";
}

TEST_F(BookContainerTest, LeavingTheStartHidesThePageButtonsThatItsArrivalShowed)
{
  populate();
  container->updateNavigationButtons(false);
  viewer->navigate(*book->createLocation("epubcfi(/6/8[ch01]!/4:0)"));
  advance(1);
  delegate->didScroll(true);
  advance(0.6);
  EXPECT_TRUE(backShown()) << "arriving at the start after the first page shows both";
  EXPECT_TRUE(forwardShown());
  // The viewer reports leaving the start alone: the end it has not reached stays as it was.
  delegate->didScroll(false);
  advance(0.6);
  EXPECT_FALSE(backShown()) << "no Previous over the text once the page has left its start";
  EXPECT_FALSE(forwardShown()) << "no Next before the end";
}

// Back from the book's end to the start of its last chapter, shown with it (Previous in the
// bar, by page label): the viewer tells where it landed a moment before it tells that this
// is no longer the end, and no Next shows at the page's foot meanwhile (it flashed over the
// text, where a click meant for the bar's Next fell on the page).
TEST_F(BookContainerTest, BackFromTheEndShowsNoNextOnItsWay)
{
  populate();
  container->updateNavigationButtons(false);
  viewer->setContinuousScroll(true);
  settle();
  viewer->navigate(*book->createLocation("epubcfi(/6/22[glossary]!/4:0)"));
  advance(1);
  ASSERT_FALSE(viewer->hasNextPage()) << "at the book's end";
  ASSERT_FALSE(forwardShown());

  viewer->navigate(*book->createLocation("epubcfi(/6/20[ch05]!/4:0)"));
  ASSERT_TRUE(viewer->hasNextPage());
  bool flashed = false;
  for (int step = 0; step < 100 && VirtualScheduler::current().runNext(); ++step)
    flashed = flashed || forwardShown();
  advance(0.6);
  EXPECT_FALSE(flashed || forwardShown());
  EXPECT_FALSE(backShown());
}

TEST_F(BookContainerTest, ABookThatIsNoEpubNeverShowsPageButtons)
{
  auto pdf = std::make_shared<PagedBook>(std::vector<PagedBook::Page>{});
  pdf->_contentKind = JQContentKindEnum::pdf;
  populate(std::make_shared<BookViewModel>(pdf));
  delegate->didScroll(true, true);
  advance(0.6);
  EXPECT_FALSE(backShown());
  EXPECT_FALSE(forwardShown());
}

TEST_F(BookContainerTest, ButtonsTakeTheDarkLookInNightModeAndGrowUnderThePointer)
{
  populate();
  const auto forward = container->forwardButton();
  EXPECT_EQ(hexOf(forward->backgroundColor()), "#FFFFFF");
  EXPECT_TRUE(forward->shadow()) << "light looks cast a shadow";
  container->applyAppearance(JQBookContentModeEnum::night);
  EXPECT_EQ(hexOf(forward->backgroundColor()), "#343538");
  EXPECT_EQ(hexOf(forward->borderColor()), "#FFFFFF");
  EXPECT_FALSE(forward->shadow());
  EXPECT_EQ(hexOf(container->theView()->backgroundColor()), "#2F2F38");
  container->applyAppearance(static_cast<JQBookContentModeEnum>(7));
  EXPECT_EQ(hexOf(container->theView()->backgroundColor()), "#FFFFFF") << "an unknown mode is light";
  EXPECT_EQ(hexOf(container->backButton()->borderColor()), "#000000");

  forward->enteredTrackingArea().send();
  EXPECT_EQ(container->forwardButtonWidthConstraint()->constant(), 161);
  EXPECT_EQ(container->forwardButtonHeightConstraint()->constant(), 32);
  forward->leftTrackingArea().send(NSPoint{});
  EXPECT_EQ(container->forwardButtonWidthConstraint()->constant(), 157);
  EXPECT_EQ(container->forwardButtonHeightConstraint()->constant(), 28);
}

TEST_F(BookContainerTest, ButtonsAndArrowKeysTurnPagesThroughTheBar)
{
  populate();
  container->forwardButton()->firePressed();
  container->backButton()->firePressed();
  container->keyDown(key(124));
  container->keyDown(key(123));
  EXPECT_EQ(navBar->turns, (std::vector<std::string>{"next viewer", "previous", "next", "previous"}));
  container->navBarVC.reset();
  container->keyDown(key(124));
  EXPECT_EQ(navBar->turns.size(), 4u) << "nothing without a bar";
}

TEST_F(BookContainerTest, SizersShowWithFullKeyboardAccessForSidesThatCanResize)
{
  populate();
  struct Case {
    bool access;
    Sizability leading, trailing;
    bool leadingShown, trailingShown;
  };
  const Case cases[] = {
      {true, Sizability::both, Sizability::none, true, false},
      {true, Sizability::none, Sizability::grow, false, true},
      {false, Sizability::both, Sizability::both, false, false},
  };
  for (const auto& c : cases) {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(c.access);
    container->updateSplitterStates(c.leading, c.trailing);
    EXPECT_EQ(!container->leadingSizerView()->isHidden(), c.leadingShown);
    EXPECT_EQ(container->hiddenLeadingSizerView()->isHidden(), container->leadingSizerView()->isHidden());
    EXPECT_EQ(!container->trailingSizerView()->isHidden(), c.trailingShown);
  }
}

TEST_F(BookContainerTest, AFocusedSizerIsColouredAndAnArrowOnASideThatCannotResizeBeeps)
{
  populate();
  container->updateSplitterStates(Sizability::none, Sizability::none);
  const auto sizer = container->leadingSizerView();
  sizer->focusChange().send(true);
  EXPECT_EQ(hexOf(sizer->backgroundColor()), "#0093C4");
  container->hiddenLeadingSizerView()->focusChange().send(false);
  EXPECT_EQ(sizer->backgroundColor()->alphaComponent(), 0) << "either leading sizer's focus colours the one shown";
  const int before = AppRecords::beeps();
  sizer->rightArrowPressed().send(false);
  container->trailingSizerView()->leftArrowPressed().send(true);
  EXPECT_EQ(AppRecords::beeps(), before + 2);
}

TEST_F(BookContainerTest, ThePrintCoordinatorIsMadeOnceWithTheBookAndKeepsItsPageLabels)
{
  const BookContainerViewController::PageLabels labels{{"i", std::nullopt}, {"1", std::nullopt}};
  container->setPageLabels(labels);
  EXPECT_FALSE(container->startPrinting()) << "no book yet";
  EXPECT_FALSE(container->printCoordinator());
  populate();
  const auto printing = container->printCoordinator();
  ASSERT_TRUE(printing) << "populating starts printing";
  EXPECT_TRUE(printing->pageLabels().empty());
  EXPECT_EQ(container->startPrinting(), printing);
  container->setPageLabels(labels);
  EXPECT_EQ(printing->pageLabels(), labels);
  viewer->navigate(*viewer->book()->createLocation("epubcfi(/6/8[ch01]!/4:0)"));
  settle();
  ASSERT_TRUE(printing->lastLocation()) << "it follows the reader";
  EXPECT_EQ(printing->lastLocation()->spineIndex(), 3);
}

TEST_F(BookContainerTest, AQuickPageShowsNoProgressAndReportsItsTime)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  populate();
  analytics.events.clear();
  delegate->showLoadingIndicator();
  advance(0.8);
  delegate->hideLoadingIndicator();
  advance(2);
  EXPECT_FALSE(progressShown());
  ASSERT_EQ(loadSpeeds(analytics).size(), 1u);
  const auto event = loadSpeeds(analytics).front();
  const auto speed = event.find("page_speed=");
  ASSERT_NE(speed, std::string::npos) << event;
  EXPECT_NEAR(std::stod(event.substr(speed + 11)), 0.8, 1e-9) << event;
  EXPECT_NE(event.find("zpid=" + book->id()), std::string::npos) << event;

  delegate->hideLoadingIndicator();
  EXPECT_EQ(loadSpeeds(analytics).size(), 1u) << "an end without a start logs nothing";
}

TEST_F(BookContainerTest, ASlowPageShowsProgressFromOneSecondToItsEndButNeverWhileScrollingContinuously)
{
  populate();
  delegate->showLoadingIndicator();
  advance(0.99);
  EXPECT_FALSE(progressShown());
  advance(0.02);
  EXPECT_TRUE(progressShown());
  advance(2);
  EXPECT_TRUE(progressShown());
  delegate->hideLoadingIndicator();
  EXPECT_FALSE(progressShown());

  delegate->showLoadingIndicator();
  advance(1.5);
  ASSERT_TRUE(progressShown());
  readerViewModel->_isContinuousScrollingOn.accept(true);
  settle();
  EXPECT_FALSE(progressShown()) << "continuous scrolling hides it at once";
  delegate->showLoadingIndicator();
  advance(3);
  EXPECT_FALSE(progressShown()) << "and for good";
}

TEST_F(BookContainerTest, TheFirstPageCountsHalfASecondAfterItLoadedOncePerPopulate)
{
  std::vector<bool> loaded;
  auto subscription = container->initialPageLoaded.sink([&](bool value) { loaded.push_back(value); });
  populate();
  ASSERT_FALSE(loaded.empty());
  EXPECT_TRUE(loaded.back()) << "the viewer's own first page";

  loaded.clear();
  container->tearDown();
  container->populate(viewer, bookViewModel, readerViewModel, nullptr, delegate, nullptr, bookState, nullptr);
  EXPECT_EQ(loaded, std::vector<bool>{false});
  delegate->hideLoadingIndicator();
  advance(0.49);
  EXPECT_EQ(loaded, std::vector<bool>{false});
  advance(0.02);
  EXPECT_EQ(loaded, (std::vector<bool>{false, true}));
  delegate->hideLoadingIndicator();
  advance(1);
  EXPECT_EQ(loaded, (std::vector<bool>{false, true})) << "once per populate";
}

TEST_F(BookContainerTest, AFailedPageIsReportedInAnAlertNamingItsPageWhenTheBookHasLabels)
{
  auto labelled = std::make_shared<PagedBook>(std::vector<PagedBook::Page>{{"12", 0}});
  struct Case {
    std::shared_ptr<Book> shown;
    std::string message;
  };
  const Case cases[] = {{labelled, "Page 12 failed to load"},
                        {book, "The page failed to load"},
                        {nullptr, "The page failed to load"}};
  for (const auto& c : cases) {
    populate(std::make_shared<BookViewModel>(c.shown ? c.shown : book));
    if (!c.shown)
      shownModel.reset(); // the book's model has gone
    std::vector<std::string> shown;
    ModalScripts::push([&](NSWindow& window) {
      const auto sheet = std::dynamic_pointer_cast<AskQuestionViewController>(window.contentViewController());
      ASSERT_TRUE(sheet);
      shown = {sheet->headerLabel()->stringValue(), sheet->questionLabel()->stringValue()};
      window.close();
    });
    delegate->onPageLoadFailed(at(0), "missing");
    settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"Page load failed", c.message}));
    container->tearDown();
  }
}

TEST_F(BookContainerTest, AfterTearDownTheViewerNoLongerReachesTheContainerButTheSizersStillWork)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  populate();
  container->tearDown();
  analytics.events.clear();
  delegate->showLoadingIndicator();
  advance(2);
  delegate->hideLoadingIndicator();
  EXPECT_FALSE(progressShown());
  EXPECT_TRUE(loadSpeeds(analytics).empty());
  container->trailingSizerView()->focusChange().send(true);
  EXPECT_EQ(hexOf(container->trailingSizerView()->backgroundColor()), "#0093C4");
}

TEST_F(BookContainerTest, AScrollDragEndsWithThePointAndTheContainersSize)
{
  populate();
  std::vector<std::string> seen;
  auto began = container->willBeginScrollDragging.sink([&](NSPoint point) { seen.push_back(std::to_string(int(point.x))); });
  auto ended = container->didEndScrollDragging.sink([&](const std::tuple<NSPoint, NSSize>& end) {
    seen.push_back(std::to_string(int(std::get<0>(end).y)) + " " + std::to_string(int(std::get<1>(end).width)));
  });
  container->didBeginScrollDrag = true;
  container->beginScrollDrag({5, 6});
  container->sendScrollDragEvent({7, 8});
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "8 800"}));
  EXPECT_FALSE(container->didBeginScrollDrag);
}

} // namespace
