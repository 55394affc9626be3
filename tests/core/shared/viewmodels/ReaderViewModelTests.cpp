// A reader view model made over a viewer: what it restores from the account's storage,
// the page labels it loads and the places it sends the viewer to.
#include "ReaderFixtures.h"

#include "core/shared/viewmodels/NewFlashcardImageViewModel.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::_;

void storeViewerSettings(AccountStorage& storage, const std::string& id, bool on, std::int64_t textSize)
{
  storage.child("VerticalSwipeIsOnUserDefaultKey")->setBool(on, "BookVerticalSwipeKey" + id);
  storage.child("ContinuousScrollingEntity")->setBool(on, "BookContinuousScrolling" + id);
  storage.child("FastHighlightingEntity")->setBool(on, "BookFastHighlighting" + id);
  storage.child("FacingPagesEntity")->setBool(on, "BookFacingPages" + id);
  storage.child("ContentTextSizeEntity")->setInt(textSize, "BookContentTextSize" + id);
}

std::vector<std::string> readerLabels(const ReaderViewModel& model)
{
  std::vector<std::string> texts;
  if (model.pageLabels())
    for (const auto& item : *model.pageLabels())
      texts.push_back(item.label());
  return texts;
}

} // namespace

TEST(ReaderViewModel, RestoresThisBooksStoredSettingsIntoTheViewer)
{
  AccountStorage storage;
  storeViewerSettings(storage, "978-1", true, 7);
  storeViewerSettings(storage, "978-2", false, 2);
  ReaderOverMock reader;
  const auto model = reader.open();

  EXPECT_TRUE(reader.state.vertical);
  EXPECT_TRUE(reader.state.fast);
  EXPECT_TRUE(reader.state.facing);
  EXPECT_EQ(reader.state.textSize, 7);
  EXPECT_TRUE(model->_isContinuousScrollingOn.value());
  // The opening switches the viewer's scrolling itself, once the reader starts.
  EXPECT_FALSE(reader.state.continuous);
}

TEST(ReaderViewModel, SettingsMissingOrBeyondTheViewerLeaveItsOwn)
{
  // Every setting is stored as on, with the text size given; the viewer starts with
  // facing pages on and text size 4.
  const struct {
    const char* name;
    bool signedIn;
    bool canContinuous;
    bool canFacing;
    std::int64_t storedSize;
    bool continuousOn;
    bool facing;
    std::int32_t textSize;
  } cases[] = {
      {"no account storage", false, true, true, 7, false, false, 4},
      {"a viewer that cannot scroll continuously", true, false, true, 7, false, true, 7},
      {"a viewer that cannot set facing pages", true, true, false, 7, true, true, 7},
      {"a stored text size of 0", true, true, true, 0, true, true, 4},
  };
  for (const auto& each : cases) {
    AccountStorage storage;
    storeViewerSettings(storage, "978-1", true, each.storedSize);
    storage.signedIn = each.signedIn;
    ReaderOverMock reader;
    reader.state.canContinuous = each.canContinuous;
    reader.state.canFacing = each.canFacing;
    reader.state.facing = true;
    if (!each.canFacing)
      EXPECT_CALL(*reader.viewer, setPreferFacingPages(_)).Times(0);
    const auto model = reader.open();
    EXPECT_EQ(model->_isContinuousScrollingOn.value(), each.continuousOn) << each.name;
    EXPECT_EQ(reader.state.facing, each.facing) << each.name;
    EXPECT_EQ(reader.state.textSize, each.textSize) << each.name;
    EXPECT_EQ(reader.state.vertical, each.signedIn) << each.name;
  }
}

TEST(ReaderViewModel, ABookWithoutPageLabelsFollowsItsTableOfContentsFromTheStart)
{
  AccountStorage storage;
  ReaderOverMock reader;
  const auto model = reader.open();
  EXPECT_TRUE(model->flattenedTOCItems.has_value());
  settle();
  EXPECT_EQ(model->pageLabels(), nullptr);
  EXPECT_EQ(model->_pageLabelsBehaviorSubject.value(), nullptr);
}

TEST(ReaderViewModel, PageLabelsArriveLaterWithTheLastWholeNumberAmongThem)
{
  const struct {
    std::vector<std::string> labels;
    std::optional<std::int64_t> largest;
  } cases[] = {
      {{"i", "ii", "1", "2", "ix"}, 2},
      {{"1", "A-1", "A-2"}, std::nullopt}, // the first label is never examined
      {{"5"}, std::nullopt},
      {{"3", "+7"}, 7},
      {{"1", "-4", ""}, -4},
      {{"1", "7a", " 7", "+-7", "9223372036854775808"}, std::nullopt},
      {{"1", "9223372036854775807"}, 9223372036854775807},
  };
  for (const auto& each : cases) {
    AccountStorage storage;
    std::vector<PagedBook::Page> pages;
    for (std::size_t index = 0; index < each.labels.size(); ++index)
      pages.push_back({each.labels[index], std::int64_t(index * 100)});
    ReaderOverMock reader(pages);
    const auto model = reader.open();
    std::vector<ReaderViewModel::PageLabelList> sent;
    const auto subscription = model->_pageLabelsBehaviorSubject.subscribe(
        [&](const ReaderViewModel::PageLabelList& items) { sent.push_back(items); });
    EXPECT_FALSE(model->flattenedTOCItems.has_value());
    settle();
    EXPECT_EQ(readerLabels(*model), each.labels);
    EXPECT_EQ(model->largestIntegerLabel, each.largest) << testing::PrintToString(each.labels);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], nullptr);
    EXPECT_EQ(sent[1], model->pageLabels());
    subscription.dispose();
  }
}

TEST(ReaderViewModel, AFailedPageLabelLoadIsLoggedOnceAndChangesNothing)
{
  AccountStorage storage;
  ReaderOverMock reader({{"1", 0}, {"2", 100}});
  reader.book->failPageLabels = true;
  LogCapture capture;
  const auto model = reader.open();
  settle();
  const auto lines = capture.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const auto& line) { return line.message == "Unable to load page labels" && line.level == "error"; }),
            1);
  EXPECT_EQ(model->pageLabels(), nullptr);
  EXPECT_FALSE(model->largestIntegerLabel.has_value());
}

TEST(ReaderViewModel, OnlyLaterPlacesAskedForMoveTheViewer)
{
  AccountStorage storage;
  ReaderOverMock reader;
  EXPECT_CALL(*reader.viewer, navigate(_)).Times(0);
  const auto model = reader.open();
  testing::Mock::VerifyAndClearExpectations(reader.viewer.get());

  EXPECT_CALL(*reader.viewer, navigate(at(250))).Times(1);
  LogCapture capture;
  testing::internal::CaptureStdout();
  model->_navigationDestination.accept(at(250));
  model->_navigationDestination.accept(std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the place goes to the log, not the terminal";
  const auto lines = capture.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const auto& line) {
                            return line.level == "debug" &&
                                   line.message == "ReaderViewModel:navigationDestination navigate to " + at(250).getCFI();
                          }),
            1);
}

TEST(ReaderViewModel, TheFlashcardImageRequestsStayEmptyUntilAnImageIsOffered)
{
  AccountStorage storage;
  ReaderOverMock reader;
  const auto model = reader.open();
  EXPECT_FALSE(model->_addImageToFlashcard.value());
  EXPECT_FALSE(model->_addImageToNewDeck.value());
  EXPECT_FALSE(model->newFlashcardImage);

  std::vector<std::string> asked;
  auto watch = model->_addImageToNewDeck.subscribe(
      [&](const std::shared_ptr<NewFlashcardImageViewModel>& image) { asked.push_back(image ? image->path : "none"); });
  const auto figure = std::make_shared<NewFlashcardImageViewModel>(
      std::nullopt, FlashcardImageType::figure, std::nullopt, "images/pool.png", "A rock pool", "Figure 1", "Low tide");
  model->_addImageToNewDeck.accept(figure);
  EXPECT_EQ(asked, (std::vector<std::string>{"none", "images/pool.png"}));
  EXPECT_FALSE(model->_addImageToFlashcard.value()) << "a request for a new deck only";
  EXPECT_EQ(model->_addImageToNewDeck.value()->imageType, FlashcardImageType::figure);
  watch.dispose();
}
