// The models of a flashcard review: one card under review (its marks, pictures and the
// marks it stores) and one pass through a deck (which cards, in which order, and the
// card on show).
#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckReviewViewModel.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/logging/CapturedLogLine.h"
#include "platform/logging/LogCapture.h"

#include "support/BookViewModelOf.h"
#include "FakeFlashcards.h"

#include <gtest/gtest.h>

namespace {

using Content = JQFlashcardContentRecord;
using DeckStatus = JQTaskCallbackForFlashcardDeck::Status;
using MarkStatus = JQTaskCallbackForFlashcardProficiency::Status;

void settleReview() { VirtualScheduler::current().runUntilIdle(); }

JQFlashcardProficiencyRecord reviewMark(std::int32_t level) { return {"m", "deck-1", "c", level, Date()}; }

JQFlashcardCardRecord reviewCard(const std::string& uuid, std::vector<std::int32_t> levels = {})
{
  JQFlashcardCardRecord record{uuid, "deck-1", Content(Content::textKind, uuid + " front"),
                               Content(Content::textKind, uuid + " back"), {}};
  for (const auto level : levels)
    record.proficiencies.push_back(reviewMark(level));
  return record;
}

std::vector<std::int32_t> levels(const FlashcardCardReviewViewModel& model)
{
  std::vector<std::int32_t> result;
  for (const auto& each : model.proficiencies.value())
    result.push_back(each.level);
  return result;
}

std::string reviewUuids(const FlashcardDeckReviewViewModel::Cards& cards)
{
  std::string text;
  for (const auto& each : cards)
    text += (text.empty() ? "" : " ") + each->card.uuid;
  return text;
}

bool loggedAt(const LogCapture& capture, const std::string& level, const std::string& message)
{
  for (const auto& line : capture.lines())
    if (line.message == message && line.level == level)
      return true;
  return false;
}

// Every test runs with the fake service as the user's, a fixed clock and the real
// notification centre, whose posts it writes down.
struct ReviewTest : testing::Test {
  ReviewTest()
  {
    deckRecord.uuid = "deck-1";
    deckRecord.title = "Tides";
    deckRecord.cards = {reviewCard("known", {100, 0}), reviewCard("unsure", {0, 100}), reviewCard("fresh"),
                        reviewCard("odd", {-1}), reviewCard("half", {50})};
    deckRecord.cardCount = 9;
    posts = notificationCenter(DependencyValues::current())
                .publisher(FlashcardCardReviewViewModel::proficiencyAddedNotification)
                .sink([this](const Notification& notification) {
                  const auto* posted =
                      std::any_cast<std::shared_ptr<FlashcardCardReviewViewModel>>(&notification.object);
                  posted_.push_back(posted ? *posted : nullptr);
                });
  }

  std::shared_ptr<FlashcardDeckReviewViewModel> makeReview(ReviewType type)
  {
    auto initial = deckRecord;
    initial.cards.clear();
    return FlashcardDeckReviewViewModel::make(initial, type, false, book);
  }

  // A review activated and answered with the deck.
  std::shared_ptr<FlashcardDeckReviewViewModel> loadedReview(ReviewType type)
  {
    auto review = makeReview(type);
    review->setActive(true);
    settleReview();
    service->answerDeck({DeckStatus::Result{deckRecord}});
    settleReview();
    return review;
  }

  DependencyValues overrides()
  {
    DependencyValues values = DependencyValues::current();
    UserServiceClient user;
    user.flashcards = [this] { return service; };
    setUserService(values, user);
    setDate(values, {.now = [] { return Date(1'800'000'000.0); }});
    setNotificationCenter(values, DependencyKey<NotificationCenterClient>::liveValue());
    return values;
  }

  DependencyScope scope{overrides()};
  std::shared_ptr<FakeFlashcards> service = std::make_shared<FakeFlashcards>();
  std::shared_ptr<Book> book = bookViewModelOf("978-1")->book();
  JQFlashcardDeckRecord deckRecord;
  AnyCancellable posts;
  std::vector<std::shared_ptr<FlashcardCardReviewViewModel>> posted_;
};

} // namespace

TEST_F(ReviewTest, ACardTellsItsMarkFromTheFirstOfItsMarks)
{
  const struct {
    std::vector<std::int32_t> levels;
    ProficiencyType mark;
  } cases[] = {{{}, ProficiencyType::unknown},          {{100, 0}, ProficiencyType::iKnowIt},
               {{0, 100}, ProficiencyType::iDontKnowIt}, {{-1}, ProficiencyType::unknown},
               {{50}, ProficiencyType::unknown}};
  for (const auto& each : cases) {
    const FlashcardCardReviewViewModel model(service, reviewCard("c", each.levels), book, "978-1");
    EXPECT_EQ(model.currentProficiency(), each.mark) << each.levels.size();
  }
}

TEST_F(ReviewTest, AStoredMarkGoesFirstAndIsAnnouncedWithTheCard)
{
  LogCapture capture;
  const auto model = std::make_shared<FlashcardCardReviewViewModel>(service, reviewCard("c"), book, "978-1");
  model->markProficiency(100);
  EXPECT_EQ(service->calls.back(), "addProficiency c 100");
  EXPECT_EQ(model->currentProficiency(), ProficiencyType::unknown) << "nothing changes before the service answers";
  service->answerMark({MarkStatus::Result{reviewMark(100)}});
  EXPECT_EQ(model->currentProficiency(), ProficiencyType::iKnowIt);
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0], model);
  EXPECT_TRUE(loggedAt(capture, "default", "=== Add Proficiency success"));

  model->markProficiency(0);
  service->answerMark({MarkStatus::Result{reviewMark(0)}});
  EXPECT_EQ(model->currentProficiency(), ProficiencyType::iDontKnowIt);
  EXPECT_EQ(levels(*model), (std::vector<std::int32_t>{0, 100}));
  const auto& newest = model->proficiencies.value().front();
  EXPECT_EQ(newest.uuid, "");
  EXPECT_EQ(newest.deckUuid, "deck-1");
  EXPECT_EQ(newest.cardUuid, "c");
  EXPECT_EQ(newest.markedDate, Date(1'800'000'000.0));
  EXPECT_EQ(posted_.size(), 2u);
}

TEST_F(ReviewTest, AMarkTheServiceRefusesOrCancelsChangesNothingAndIsLogged)
{
  LogCapture capture;
  auto model = std::make_shared<FlashcardCardReviewViewModel>(service, reviewCard("c", {0}), book, "978-1");
  int refusals = 0;
  auto refused = model->markRefused.sink([&] { ++refusals; });
  model->markProficiency(100);
  service->answerMark({MarkStatus::Error{"offline", 1, std::nullopt}});
  model->markProficiency(100);
  service->answerMark({MarkStatus::Cancelled{}});
  EXPECT_EQ(levels(*model), (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(posted_.empty());
  EXPECT_TRUE(loggedAt(capture, "error", "=== Unexpected error status: offline"));
  EXPECT_TRUE(loggedAt(capture, "default", "=== Unexpected cancel status"));
  EXPECT_EQ(refusals, 2);

  model->markProficiency(100);
  model.reset();
  service->answerMark({MarkStatus::Result{reviewMark(100)}});
  EXPECT_TRUE(posted_.empty()) << "an answer for a model that is gone is dropped";
}

TEST_F(ReviewTest, OnlyFigureSidesLoadPictures)
{
  auto record = reviewCard("c");
  record.back = Content(Content::imageKind, "OEBPS/images/missing.png");
  FlashcardCardReviewViewModel model(service, record, book, "978-1");
  EXPECT_EQ(model.frontImageLoader, nullptr);
  ASSERT_NE(model.backImageLoader, nullptr);
  std::optional<std::shared_ptr<JQImage>> front, back;
  spawn([](FlashcardCardReviewViewModel* card, std::optional<std::shared_ptr<JQImage>>* front,
           std::optional<std::shared_ptr<JQImage>>* back) -> Task<> {
    *front = co_await card->frontImage();
    *back = co_await card->backImage();
  }, &model, &front, &back);
  settleReview();
  ASSERT_TRUE(front && back);
  EXPECT_EQ(*front, nullptr);
  EXPECT_EQ(*back, nullptr) << "a picture the book does not have reads as none";
}

TEST_F(ReviewTest, AllOrWeakCardsInDeckOrder)
{
  const struct {
    ReviewType type;
    const char* cards;
  } cases[] = {{ReviewType::all, "known unsure fresh odd half"}, {ReviewType::weak, "unsure fresh odd half"}};
  for (const auto& each : cases) {
    std::vector<long> counts;
    auto review = makeReview(each.type);
    auto subscription = review->reviewCount().sink([&](long count) { counts.push_back(count); });
    review->setActive(true);
    EXPECT_TRUE(review->_isLoading.value());
    settleReview();
    service->answerDeck({DeckStatus::Result{deckRecord}});
    EXPECT_EQ(review->_filteredReviewCards.value().size(), 0u) << "the answer is handled on a later turn";
    settleReview();
    EXPECT_EQ(reviewUuids(review->_filteredReviewCards.value()), each.cards);
    EXPECT_EQ(counts.back(), static_cast<long>(review->_filteredReviewCards.value().size()))
        << "the count is the list's, not the record's cardCount";
    EXPECT_EQ(review->_currentReviewedFlashcard.value(), review->_filteredReviewCards.value().front());
    EXPECT_FALSE(review->_isLoading.value());
    for (const auto& model : review->_filteredReviewCards.value())
      EXPECT_EQ(model->zpid, "978-1");
  }
}

TEST_F(ReviewTest, FetchOutcomes)
{
  // An activation while a fetch is outstanding asks for nothing more.
  auto review = makeReview(ReviewType::all);
  review->setActive(true);
  review->loadDeck();
  settleReview();
  EXPECT_EQ(service->deckCallbacks.size(), 1u);

  // A cancelled fetch and an error without a record change only the loading flag.
  service->answerDeck({DeckStatus::Cancelled{}});
  settleReview();
  EXPECT_FALSE(review->_isLoading.value());
  EXPECT_TRUE(review->_filteredReviewCards.value().empty());
  review->loadDeck();
  settleReview();
  service->answerDeck({DeckStatus::Error{"no such deck", 4, std::nullopt}});
  settleReview();
  EXPECT_FALSE(review->_isLoading.value());
  EXPECT_TRUE(review->_filteredReviewCards.value().empty());
  EXPECT_EQ(review->_currentReviewedFlashcard.value(), nullptr);

  // An error that carries a record builds the review from it.
  review->loadDeck();
  settleReview();
  service->answerDeck({DeckStatus::Error{"stale", 2, deckRecord}});
  settleReview();
  EXPECT_EQ(reviewUuids(review->_filteredReviewCards.value()), "known unsure fresh odd half");

  // A late answer for a model that is gone is dropped.
  review->loadDeck();
  settleReview();
  review.reset();
  service->answerDeck({DeckStatus::Result{deckRecord}});
  settleReview();
}

TEST_F(ReviewTest, WithoutAServiceNothingIsFetched)
{
  service = nullptr;
  auto review = makeReview(ReviewType::all);
  review->setActive(true);
  review->refreshDeck();
  settleReview();
  EXPECT_FALSE(review->_isLoading.value());
  EXPECT_TRUE(review->_filteredReviewCards.value().empty());
}

TEST_F(ReviewTest, ShuffleDrawsAForwardFisherYatesOrder)
{
  deckRecord.cards.resize(3);
  auto review = loadedReview(ReviewType::all);
  const auto before = review->_filteredReviewCards.value();
  std::vector<std::uint32_t> bounds;
  std::vector<std::uint32_t> draws{2, 0};
  review->randomUniform = [&](std::uint32_t bound) {
    bounds.push_back(bound);
    const auto draw = draws.front();
    draws.erase(draws.begin());
    return draw;
  };
  int repeats = 0;
  std::vector<std::optional<long>> pages;
  auto repeat = review->repeatTheReview.sink([&] { ++repeats; });
  auto page = review->setPage().sink([&](std::optional<long> each) { pages.push_back(each); });
  review->selectCard(2);
  review->shuffleCards();
  // i = 0 draws 2: swap 0 and 2 (2 1 0); i = 1 draws 0: stays.
  EXPECT_EQ(bounds, (std::vector<std::uint32_t>{3, 2}));
  EXPECT_EQ(reviewUuids(review->_filteredReviewCards.value()), "fresh unsure known");
  EXPECT_EQ(review->_filteredReviewCards.value()[0], before[2]) << "the same models, none made anew";
  EXPECT_EQ(review->_currentReviewedFlashcard.value(), before[2]);
  EXPECT_EQ(pages.back(), std::optional<long>(0));
  EXPECT_EQ(repeats, 2) << "one on subscribing, one for the shuffle";
  EXPECT_EQ(review->_reviewCount.value(), 3);

  // A list of one draws nothing and stays.
  deckRecord.cards.resize(1);
  auto single = loadedReview(ReviewType::all);
  single->randomUniform = [&](std::uint32_t) -> std::uint32_t {
    ADD_FAILURE() << "one card needs no draw";
    return 0;
  };
  const auto only = single->_filteredReviewCards.value();
  single->shuffleCards();
  EXPECT_EQ(single->_filteredReviewCards.value(), only);
  EXPECT_EQ(single->_currentReviewedFlashcard.value(), only[0]);
  EXPECT_EQ(single->_setPage.value(), std::optional<long>(0));
}

TEST_F(ReviewTest, RestartReturnsToTheFirstCardInTheSameOrder)
{
  auto review = loadedReview(ReviewType::weak);
  const auto cards = review->_filteredReviewCards.value();
  review->selectCard(2);
  EXPECT_EQ(review->_currentReviewedFlashcard.value(), cards[2]);
  review->selectCard(4);
  review->selectCard(-1);
  EXPECT_EQ(review->_currentReviewedFlashcard.value(), cards[2]) << "outside the list nothing changes";
  int repeats = 0;
  auto repeat = review->repeatTheReview.sink([&] { ++repeats; });
  review->restartReview();
  EXPECT_EQ(review->_currentReviewedFlashcard.value(), cards[0]);
  EXPECT_EQ(review->_filteredReviewCards.value(), cards);
  EXPECT_EQ(review->_setPage.value(), std::optional<long>(0));
  EXPECT_EQ(repeats, 2);
}

TEST_F(ReviewTest, AnEmptyReviewStaysEmpty)
{
  for (auto& each : deckRecord.cards)
    each.proficiencies = {reviewMark(100)};
  auto review = loadedReview(ReviewType::weak);
  EXPECT_EQ(review->_reviewCount.value(), 0);
  int repeats = 0;
  auto repeat = review->repeatTheReview.sink([&] { ++repeats; });
  review->shuffleCards();
  review->restartReview();
  review->selectCard(0);
  EXPECT_EQ(review->_currentReviewedFlashcard.value(), nullptr);
  EXPECT_EQ(review->_setPage.value(), std::nullopt);
  EXPECT_EQ(repeats, 1);
}

TEST_F(ReviewTest, RefreshReplacesTheRecordAndAsksForAFreshChoice)
{
  auto review = loadedReview(ReviewType::all);
  const auto cards = review->_filteredReviewCards.value();
  review->selectCard(1);
  auto fresh = deckRecord;
  fresh.cards.pop_back();
  fresh.cardCount = 4;
  review->refreshDeck();
  EXPECT_TRUE(review->_isLoading.value());
  review->refreshDeck();
  EXPECT_EQ(service->deckCallbacks.size(), 1u) << "one fetch at a time";
  service->answerDeck({DeckStatus::Result{fresh}});
  EXPECT_EQ(review->deck.cardCount, 4);
  EXPECT_EQ(review->_reset.value(), std::optional<bool>(true));
  EXPECT_FALSE(review->_isLoading.value());
  EXPECT_EQ(review->_filteredReviewCards.value(), cards);
  EXPECT_EQ(review->_reviewCount.value(), 5);
  EXPECT_EQ(review->_currentReviewedFlashcard.value(), cards[1]);

  // A cancelled refresh asks for no new choice.
  review->_reset.accept(std::nullopt);
  review->refreshDeck();
  service->answerDeck({DeckStatus::Cancelled{}});
  EXPECT_EQ(review->_reset.value(), std::nullopt);
  EXPECT_FALSE(review->_isLoading.value());
}
