// Read aloud made and stopped on demand, the study-question sets on the viewer's
// points of interest, the companions the reader builds once, the popup-menu relays and
// the observer of a book's bookmarks.
#include "ReaderFixtures.h"

#include "core/shared/viewmodels/BackToPageViewModel.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/SpeechControllerProtocol.h"
#include "core/shared/viewmodels/UserBookmarkEventsObserver.h"
#include "core/shared/viewmodels/WorkbookBookmarksViewModel.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynManifest.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/viewer/JQCallbackForContentPointsOfInterest.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/speech/FakeSpeechEngine.h"
#include "support/lexivane/ViewerDriver.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace reader_view_model_interaction_tests {

namespace {

using testing::_;

const std::filesystem::path tidepools = LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub";

} // namespace

TEST(ReaderInteraction, ReadAloudIsMadeOnDemandEvenWithoutAVoiceAndStoppedOnce)
{
  AccountStorage storage;
  ReaderOverMock reader;
  EXPECT_CALL(*reader.viewer, createSpeechController()).WillRepeatedly(testing::Return(nullptr));
  const auto model = reader.open();
  const auto first = model->readAloudViewModel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(model->readAloudViewModel(), first);
  model->_ttsIsOn.accept(true);

  first->_requestingTurnOffReadAloud.send();
  EXPECT_FALSE(model->_ttsIsOn.value());
  EXPECT_EQ(model->_readAloudViewModel, nullptr);

  const auto second = model->readAloudViewModel();
  EXPECT_NE(second, first);
  // The old player's second request no longer reaches the reader; the new one's does.
  model->_ttsIsOn.accept(true);
  first->_requestingTurnOffReadAloud.send();
  EXPECT_EQ(model->_readAloudViewModel, second);
  second->_requestingTurnOffReadAloud.send();
  EXPECT_EQ(model->_readAloudViewModel, nullptr);
  EXPECT_FALSE(model->_ttsIsOn.value());
}

TEST(ReaderInteraction, TheManifestsSetsReachTheViewersPointsOfInterestAndLeaveThem)
{
  AccountStorage storage;
  ViewerBookFixture framework;
  ViewerDriver driver(framework.sideLoad(tidepools, "tidepools.epub"));
  driver.show();
  const auto model = ReaderViewModel::make(std::make_shared<BookViewModel>(driver.viewer().book()),
                                           driver.viewerPointer(), nullptr);
  std::vector<std::shared_ptr<const JQAskwynEnrichmentCollection>> told;
  const auto set = driver.viewer().contentPointOfInterestSet();
  ASSERT_NE(set, nullptr);
  const auto connection = set->observeChanges(std::make_shared<JQCallbackForContentPointsOfInterest>(
      [&](const auto&, const auto&, const auto&, const std::shared_ptr<const JQAskwynEnrichmentCollection>& sets,
          const auto&) { told.push_back(sets); },
      nullptr, nullptr));
  driver.settle();

  const auto sets = std::make_shared<const JQAskwynEnrichmentCollection>(std::vector<JQAskwynEnrichmentCollection::Set>{
      {"set-1", "assessments", "formative", 3, at(0, driver.viewer().book()->id()).getCFI()}});
  model->askwynManifest = std::make_shared<JQAskwynManifest>(driver.viewer().book()->id(), "1", std::nullopt, sets);
  EXPECT_EQ(model->contentPointsOfInterest(), set);
  driver.settle();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), sets);

  model->askwynManifest.reset();
  model->applyManifestEnrichments();
  driver.settle();
  EXPECT_EQ(told.back(), nullptr);
}

TEST(ReaderInteraction, WithoutPointsOfInterestThereIsNothingToAttachTo)
{
  AccountStorage storage;
  ReaderOverMock reader;
  EXPECT_CALL(*reader.viewer, contentPointOfInterestSet()).WillRepeatedly(testing::Return(nullptr));
  const auto model = reader.open();
  EXPECT_EQ(model->contentPointsOfInterest(), nullptr);
  model->applyManifestEnrichments();
}

TEST(ReaderInteraction, TheWorkbookIsBuiltOnceOverTheSameAnnotationsAndFollowsThePageLabel)
{
  AccountStorage storage;
  ReaderOverMock reader;
  const auto model = reader.open();
  const auto workbook = model->workbookViewModel();
  EXPECT_EQ(model->workbookViewModel(), workbook);
  EXPECT_EQ(model->annotationsViewModel(), workbook->workbookAnnotationsViewModel_v2);
  EXPECT_EQ(workbook->dismissRelay.producer(), model->requestCloseFeatureRelay.producer());

  std::vector<std::string> labels;
  const auto subscription = workbook->workbookBookmarksViewModel->currentPageLabel.subscribe([&](const std::string& label) { labels.push_back(label); });
  model->_currentPageLabelString.accept({"12", "850"});
  EXPECT_EQ(labels, (std::vector<std::string>{"", "12"}));
  subscription.dispose();
}

TEST(ReaderInteraction, ThePopupMenuRelaysHearTheViewerInOrder)
{
  AccountStorage storage;
  ReaderOverMock reader;
  const auto model = reader.open();
  std::vector<std::string> heard;
  DisposeBag bag;
  model->_hideHighlightMenuForInteraction.skip(1).subscribe([&] { heard.push_back("hide"); }).disposed(bag);
  model->_dismissHighlightMenu.skip(1).subscribe([&] { heard.push_back("dismiss menu"); }).disposed(bag);
  model->_dismissNotecard.skip(1).subscribe([&] { heard.push_back("dismiss note"); }).disposed(bag);
  model->hideMenuForInteraction();
  model->showMenuWithUpdatedTargetRect(NSRect{{1, 2}, {3, 4}});
  model->dismissMenu();
  EXPECT_EQ(heard, (std::vector<std::string>{"hide", "dismiss menu", "dismiss note"}));
  EXPECT_EQ(model->_showMenuUpdatedTargetRect.value(), (NSRect{{1, 2}, {3, 4}}));
}

TEST(ReaderInteraction, TheBackToPageModelSetsTheHistoryRulesAndShowsWhereToReturn)
{
  auto viewer = std::make_shared<testing::NiceMock<MockBookReader>>();
  {
    testing::InSequence order;
    EXPECT_CALL(*viewer, clearNavigationHistory(testing::Matcher<JQBookReaderProtocol::OnScroll>(
                             testing::Field(&JQBookReaderProtocol::OnScroll::value, false))));
    EXPECT_CALL(*viewer, clearNavigationHistory(testing::Matcher<JQBookReaderProtocol::OnPageTurn>(
                             testing::Field(&JQBookReaderProtocol::OnPageTurn::value, true))));
  }
  BackToPageViewModel backToPage(viewer);
  const struct {
    std::vector<JQBookLocation> back;
    std::vector<JQBookLocation> forward;
    bool shows;
  } cases[] = {{{at(1)}, {}, true}, {{}, {at(1)}, true}, {{}, {}, false}};
  for (const auto& each : cases) {
    ON_CALL(*viewer, backNavigationList()).WillByDefault(testing::Return(each.back));
    ON_CALL(*viewer, forwardNavigationList()).WillByDefault(testing::Return(each.forward));
    backToPage.updateBackToPageButton();
    EXPECT_EQ(backToPage.shouldShowBackToPageButton.value(), each.shows);
  }
}

TEST(UserBookmarkEventsObserver, EachFilterReplacesTheObservationOnALaterTurn)
{
  auto book = std::make_shared<PagedBook>(std::vector<PagedBook::Page>{});
  const auto observer = UserBookmarkEventsObserver::make(book, {});
  EXPECT_TRUE(book->observations.empty());
  settle();
  EXPECT_EQ(book->observations, std::vector<std::string>{"open 1 with 0 ranges"});

  const JQBookTextRange range(at(0), at(10), 0);
  observer->setFilter({range});
  observer->setFilter({range, range});
  settle();
  EXPECT_EQ(book->observations, (std::vector<std::string>{"open 1 with 0 ranges", "close 1", "open 2 with 2 ranges",
                                                          "close 2", "open 3 with 2 ranges"}));
}

TEST(UserBookmarkEventsObserver, ADeliveryWithoutACollectionKeepsTheLastOne)
{
  auto book = std::make_shared<PagedBook>(std::vector<PagedBook::Page>{});
  const auto observer = UserBookmarkEventsObserver::make(book, {});
  const auto bookmarks = std::make_shared<JQBookmarkCollection>("978-1", 0, std::vector<JQBookmarkCollection::Record>{},
                                                                std::weak_ptr<AnnotationStore>());
  observer->notifyChanged(bookmarks);
  observer->notifyChanged(nullptr);
  EXPECT_EQ(observer->_bookmarks.value(), bookmarks);
}

TEST(ReaderInteraction, StoppingReadAloudStopsTheViewersSpeechAndItsFollowingThePage)
{
  AccountStorage storage;
  ViewerBookFixture framework;
  FakeSpeechEngine::shared().setVoices(FakeSpeechEngine::standardVoices());
  ViewerDriver driver(framework.sideLoad(tidepools, "tidepools.epub"));
  driver.show();
  const auto model = ReaderViewModel::make(std::make_shared<BookViewModel>(driver.viewer().book()),
                                           driver.viewerPointer(), nullptr);
  const auto readAloud = model->readAloudViewModel();
  const auto controller = readAloud->speechController();
  ASSERT_NE(controller, nullptr);
  controller->setAutomaticallyScroll(true);
  controller->playFromPageStart();
  ASSERT_TRUE(controller->isSpeaking());
  readAloud->stopAutoScrollOnManualNavigation();
  EXPECT_FALSE(controller->getAutomaticallyScroll());

  model->_ttsIsOn.accept(true);
  model->stopReadAloud();
  EXPECT_FALSE(controller->isSpeaking());
  EXPECT_FALSE(model->_ttsIsOn.value());
  EXPECT_EQ(model->_readAloudViewModel, nullptr);
}

}  // namespace reader_view_model_interaction_tests
