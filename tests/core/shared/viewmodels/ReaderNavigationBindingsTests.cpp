// The slider, the current page label and go-to-page following the reading: the
// viewer's places measured along the book's page labels, or its table of contents.
#include "ReaderFixtures.h"

#include "core/shared/viewmodels/BackToPageViewModel.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "platform/logging/LogCapture.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/PublishRelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testing::_;

// Pages "1", "2", "3" at offsets 100, 200, 300.
const std::vector<PagedBook::Page> threePages{{"1", 100}, {"2", 200}, {"3", 300}};

// A read-aloud model that counts the times the reader stops it following the page.
class CountingReadAloud : public ReadAloudViewModel {
public:
  using ReadAloudViewModel::ReadAloudViewModel;
  void stopAutoScrollOnManualNavigation() override { ++stops; }
  int stops = 0;
};

// A reader bound to the viewer's events as the book container binds it.
struct BoundReader : ReaderOverMock {
  using ReaderOverMock::ReaderOverMock;

  BoundReader& bind()
  {
    open();
    model->bindNavigationEvents(navigations, cleared, scrolls);
    return *this;
  }
  // Lets the slider's one-second window pass, so that the next place counts at once.
  void navigate(std::int64_t offset)
  {
    navigations.accept(at(offset));
    VirtualScheduler::current().advance(1.01);
  }

  PublishRelay<JQBookLocation> navigations;
  PublishRelay<void> cleared;
  PublishRelay<JQBookLocation> scrolls;
};

// The slider's controls as the navigation bar drives them.
struct Slider {
  explicit Slider(ReaderViewModel& model)
  {
    model.bindScrubber(value.asDriver(), scrubbing.asDriver(), released.asDriver(), back.asDriver(),
                       otherBack.asDriver());
  }
  void drag(float to)
  {
    released.accept(false);
    scrubbing.accept(true);
    value.accept(to);
  }
  void letGo()
  {
    scrubbing.accept(false);
    released.accept(true);
  }

  BehaviorRelay<float> value{0.0F};
  BehaviorRelay<bool> scrubbing{false};
  BehaviorRelay<bool> released{false};
  PublishRelay<void> back;
  PublishRelay<void> otherBack;
};

} // namespace

TEST(ReaderNavigationBindings, TheSliderSitsAtTheFirstEntryAtOrAfterThePlace)
{
  const struct {
    const char* name;
    std::vector<PagedBook::Page> pages;
    std::vector<PagedBook::Entry> toc;
    std::int64_t offset;
    float position;
  } cases[] = {
      {"on the second of three labels", threePages, {}, 200, 0.5F},
      {"between the first and second label", threePages, {}, 150, 0.5F},
      {"before the first label", threePages, {}, 50, 0.0F},
      {"after the last label", threePages, {}, 400, 1.0F},
      {"labels without places", {{"1", std::nullopt}, {"2", std::nullopt}}, {}, 150, 0.0F},
      {"a single label", {{"1", 100}}, {}, 400, 0.0F},
      {"past a last label the book cannot place", {{"1", 100}, {"2", 200}, {"3", std::nullopt}}, {}, 400, 0.5F},
      {"inside the last section", {}, {{"One", 0}, {"Two", 100}, {"Three", 200}}, 250, 1.0F},
      {"inside the second section", {}, {{"One", 0}, {"Two", 100}, {"Three", 200}}, 150, 1.0F},
      {"at the second section", {}, {{"One", 0}, {"Two", 100}, {"Three", 200}}, 100, 0.5F},
      // In place order the list is searched, out of it walked: the answers are the walk's.
      {"two labels at one place", {{"1", 100}, {"2", 200}, {"2a", 200}, {"3", 300}}, {}, 200, 1.0F / 3},
      {"a label without a place between", {{"1", 100}, {"x", std::nullopt}, {"2", 200}, {"3", 300}}, {}, 150,
       2.0F / 3},
      {"labels out of place order", {{"1", 300}, {"2", 100}, {"3", 200}}, {}, 150, 0.0F},
      {"after the last of labels out of order", {{"1", 300}, {"2", 100}, {"3", 200}}, {}, 400, 1.0F},
  };
  for (const auto& each : cases) {
    AccountStorage storage;
    BoundReader reader(each.pages, each.toc);
    reader.bind();
    settle();
    reader.navigate(each.offset);
    EXPECT_EQ(reader.model->_scrubberValue.value(), each.position) << each.name;
  }
}

TEST(ReaderNavigationBindings, TheSliderMovesAtOnceThenAtMostOnceASecondToTheLatestPlace)
{
  AccountStorage storage;
  BoundReader reader(threePages);
  reader.bind();
  settle();
  reader.scrolls.accept(at(200));
  EXPECT_EQ(reader.model->_scrubberValue.value(), 0.5F);
  reader.scrolls.accept(at(50));
  reader.navigations.accept(at(300));
  VirtualScheduler::current().advance(0.9);
  EXPECT_EQ(reader.model->_scrubberValue.value(), 0.5F);
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(reader.model->_scrubberValue.value(), 1.0F);
}

TEST(ReaderNavigationBindings, BeforeTheLabelsLoadNothingMovesThenTheLatestPlaceCounts)
{
  AccountStorage storage;
  BoundReader reader(threePages);
  reader.bind();
  reader.navigations.accept(at(300));
  EXPECT_EQ(reader.model->_scrubberValue.value(), 0.0F);
  EXPECT_EQ(reader.model->_currentPageLabelString.value(), ReaderViewModel::PageLabelString());
  VirtualScheduler::current().advance(1.01);
  settle();
  EXPECT_EQ(reader.model->_scrubberValue.value(), 1.0F);
  EXPECT_EQ(reader.model->_currentPageLabelString.value(), ReaderViewModel::PageLabelString("3", "3"));
}

TEST(ReaderNavigationBindings, TheCurrentLabelCarriesTheLastNumberOnlyWhenItIsANumber)
{
  AccountStorage storage;
  BoundReader reader({{"xii", 100}, {"+7", 200}, {"7a", 300}, {" 7", 400}, {"12", 500}, {"850", 600}});
  reader.bind();
  settle();
  const struct {
    std::int64_t offset;
    ReaderViewModel::PageLabelString label;
  } cases[] = {
      {500, {"12", "850"}}, {100, {"xii", std::nullopt}}, {200, {"+7", "850"}},
      {300, {"7a", std::nullopt}}, {400, {" 7", std::nullopt}}, {50, {"", std::nullopt}},
  };
  for (const auto& each : cases) {
    reader.scrolls.accept(at(each.offset));
    EXPECT_EQ(reader.model->_currentPageLabelString.value(), each.label) << each.offset;
  }
}

TEST(ReaderNavigationBindings, ABookWithoutLabelsKeepsAnEmptyCurrentLabel)
{
  AccountStorage storage;
  BoundReader reader({}, {{"One", 0}, {"Two", 100}});
  reader.bind();
  settle();
  reader.navigate(150);
  EXPECT_EQ(reader.model->_currentPageLabelString.value(), ReaderViewModel::PageLabelString());
}

TEST(ReaderNavigationBindings, NavigationsArePublishedAndStopReadAloudFollowingThePage)
{
  AccountStorage storage;
  BoundReader reader(threePages);
  reader.bind();
  std::vector<std::string> published;
  const auto subscription =
      reader.model->navigationEventsSubject.subscribe([&](const JQBookLocation& location) { published.push_back(location.getCFI()); });
  auto readAloud = std::make_shared<CountingReadAloud>(reader.bookViewModel, nullptr);
  reader.model->_readAloudViewModel = readAloud;

  reader.navigations.accept(at(100));
  EXPECT_EQ(readAloud->stops, 0);
  reader.model->_ttsIsOn.accept(true);
  reader.navigations.accept(at(200));
  reader.scrolls.accept(at(300));
  EXPECT_EQ(published, (std::vector<std::string>{at(100).getCFI(), at(200).getCFI()}));
  EXPECT_EQ(readAloud->stops, 1);
  subscription.dispose();
}

TEST(ReaderNavigationBindings, TheBackToPageButtonFollowsTheViewersHistory)
{
  AccountStorage storage;
  BoundReader reader(threePages);
  std::vector<JQBookLocation> history;
  ON_CALL(*reader.viewer, backNavigationList()).WillByDefault(testing::ReturnPointee(&history));
  reader.bind();
  const auto backToPage = reader.model->backToPageViewModel();
  history = {at(100)};
  reader.navigations.accept(at(200));
  EXPECT_TRUE(backToPage->shouldShowBackToPageButton.value());
  history.clear();
  reader.cleared.accept();
  EXPECT_FALSE(backToPage->shouldShowBackToPageButton.value());
}

TEST(ReaderNavigationBindings, BindingAgainEndsTheEarlierBinding)
{
  AccountStorage storage;
  BoundReader reader(threePages);
  reader.bind();
  settle();
  PublishRelay<JQBookLocation> otherNavigations;
  reader.model->bindNavigationEvents(otherNavigations, PublishRelay<void>(), PublishRelay<JQBookLocation>());
  reader.navigations.accept(at(300));
  EXPECT_EQ(reader.model->_scrubberValue.value(), 0.0F);
  otherNavigations.accept(at(200));
  EXPECT_EQ(reader.model->_scrubberValue.value(), 0.5F);
}

TEST(ReaderNavigationBindings, DraggingPreviewsTheLabelUnderTheThumbAndLettingGoGoesThere)
{
  AccountStorage storage;
  auto& analytics = RecordingAnalyticsLogger::installed();
  BoundReader reader(threePages);
  reader.open();
  settle();
  EXPECT_CALL(*reader.viewer, navigate(_)).Times(0);
  reader.model->_scrubbingToastText.accept(std::pair(std::string("old"), std::string("1")));
  Slider slider(*reader.model);
  EXPECT_EQ(reader.model->_scrubbingToastText.value(), std::nullopt);

  // Values the reader sets while nobody drags show nothing.
  slider.value.accept(0.9F);
  EXPECT_EQ(reader.model->_scrubbingToastText.value(), std::nullopt);

  slider.drag(0.5F);
  ASSERT_TRUE(reader.model->_scrubbingToastText.value().has_value());
  EXPECT_EQ(reader.model->_scrubbingToastText.value()->second, "2");
  testing::Mock::VerifyAndClearExpectations(reader.viewer.get());
  EXPECT_CALL(*reader.viewer, navigate(at(200))).Times(1);
  slider.letGo();
  EXPECT_EQ(reader.model->_scrubbingToastText.value(), std::nullopt);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"scrubber_change"});
}

TEST(ReaderNavigationBindings, TheEntryUnderTheThumbIsTheFloorOfItsShareOfTheList)
{
  std::vector<PagedBook::Page> tenPages;
  for (int page = 0; page < 10; ++page)
    tenPages.push_back({std::to_string(page + 1), page * 100 + 100});
  const struct {
    float position;
    std::optional<std::int64_t> offset;
  } cases[] = {{0.0F, 100},
               {0.5F, 600},
               {0.99F, 1000},
               {1.0F, 1000},
               {std::numeric_limits<float>::quiet_NaN(), std::nullopt}};
  for (const auto& each : cases) {
    AccountStorage storage;
    BoundReader reader(tenPages);
    reader.open();
    settle();
    Slider slider(*reader.model);
    if (each.offset)
      EXPECT_CALL(*reader.viewer, navigate(at(*each.offset))).Times(1);
    else
      EXPECT_CALL(*reader.viewer, navigate(_)).Times(0);
    slider.drag(each.position);
    slider.letGo();
    testing::Mock::VerifyAndClearExpectations(reader.viewer.get());
  }
}

TEST(ReaderNavigationBindings, OverATableOfContentsTheSliderPreviewsSectionsAndLogsNothing)
{
  AccountStorage storage;
  auto& analytics = RecordingAnalyticsLogger::installed();
  BoundReader reader({}, {{"One", 0}, {"Two", 100}, {"Three", 200}});
  reader.open();
  settle();
  Slider slider(*reader.model);
  slider.drag(0.5F);
  ASSERT_TRUE(reader.model->_scrubbingToastText.value().has_value());
  EXPECT_EQ(reader.model->_scrubbingToastText.value()->first, "Two");
  EXPECT_CALL(*reader.viewer, navigate(at(100))).Times(1);
  slider.letGo();
  EXPECT_TRUE(analytics.events.empty());
}

TEST(ReaderNavigationBindings, BackRequestsStepBackOnlyWithHistory)
{
  AccountStorage storage;
  BoundReader reader(threePages);
  reader.open();
  Slider slider(*reader.model);
  EXPECT_CALL(*reader.viewer, canGoBack()).WillOnce(testing::Return(false)).WillRepeatedly(testing::Return(true));
  {
    testing::InSequence order;
    EXPECT_CALL(*reader.viewer, back()).Times(1);
    EXPECT_CALL(*reader.viewer, clearNavigationHistory()).Times(1);
    EXPECT_CALL(*reader.viewer, back()).Times(1);
    EXPECT_CALL(*reader.viewer, clearNavigationHistory()).Times(1);
  }
  slider.back.accept();
  slider.back.accept();
  slider.otherBack.accept();
}

TEST(ReaderNavigationBindings, GoToPageFindsTheExactLabelOrSaysItIsNotThere)
{
  const std::string missing = "Page 012 doesn't exist in this title, please try another page.";
  const struct {
    const char* name;
    std::string request;
    bool loaded;
    std::optional<std::int64_t> offset;
    std::optional<std::string> message;
  } cases[] = {
      {"a label of the book", "12", true, 500, std::nullopt},
      {"leading zeros count", "012", true, std::nullopt, missing},
      {"an empty request", "", true, std::nullopt, std::nullopt},
      {"before the labels load", "12", false, std::nullopt, std::nullopt},
      {"a label the book cannot place", "13", true, std::nullopt, std::nullopt},
  };
  for (const auto& each : cases) {
    AccountStorage storage;
    BoundReader reader({{"xii", 100}, {"12", 500}, {"13", std::nullopt}});
    reader.open();
    if (each.loaded)
      settle();
    if (each.offset)
      EXPECT_CALL(*reader.viewer, navigate(at(*each.offset))).Times(1);
    else
      EXPECT_CALL(*reader.viewer, navigate(_)).Times(0);
    PublishRelay<std::string> requests;
    reader.model->bindGoToPage(requests.asDriver());
    requests.accept(each.request);
    EXPECT_EQ(reader.model->_errorMessages.value(), each.message) << each.name;
    testing::Mock::VerifyAndClearExpectations(reader.viewer.get());
  }
}

TEST(ReaderNavigationBindings, GoToPageStopsReadAloudFollowingThePageFirst)
{
  AccountStorage storage;
  BoundReader reader(threePages);
  reader.open();
  settle();
  auto readAloud = std::make_shared<CountingReadAloud>(reader.bookViewModel, nullptr);
  reader.model->_readAloudViewModel = readAloud;
  PublishRelay<std::string> requests;
  reader.model->bindGoToPage(requests.asDriver());
  requests.accept("7");
  EXPECT_EQ(readAloud->stops, 1);
  EXPECT_TRUE(reader.model->_errorMessages.value().has_value());
}

TEST(ReaderNavigationBindings, TheCrashTestPageOnlyTellsTheCrashReporter)
{
  AccountStorage storage;
  auto& analytics = RecordingAnalyticsLogger::installed();
  BoundReader reader(threePages);
  reader.open();
  settle();
  EXPECT_CALL(*reader.viewer, navigate(_)).Times(0);
  LogCapture capture;
  PublishRelay<std::string> requests;
  reader.model->bindGoToPage(requests.asDriver());
  requests.accept("**TUPLOVZ**");
  EXPECT_EQ(analytics.crashKeys, std::vector<std::string>{"IsTest=true"});
  EXPECT_EQ(reader.model->_errorMessages.value(), std::nullopt);
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "generateTestCrash");
  EXPECT_EQ(lines[0].level, "debug");
}
