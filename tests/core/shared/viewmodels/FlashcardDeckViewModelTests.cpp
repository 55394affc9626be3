// A deck's cards through the flashcards service: loading, filtering by mark, counting
// marks, the card editors, and adding, changing and removing cards; with the card and
// editor models they are made of.
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"
#include "core/shared/viewmodels/ProficiencyType.h"
#include "core/shared/viewmodels/ViewByConfidenceOptions.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/logging/CapturedLogLine.h"
#include "platform/logging/LogCapture.h"

#include "support/BookViewModelOf.h"
#include "FakeFlashcards.h"
#include "support/RecordingAnalyticsLogger.h"

#include <gtest/gtest.h>

namespace {

using Content = JQFlashcardContentRecord;

void settleDeck() { VirtualScheduler::current().runUntilIdle(); }

Content text(const std::string& value) { return Content(Content::textKind, value); }

JQFlashcardProficiencyRecord mark(std::int32_t level) { return {"m", "d", "c", level, Date()}; }

JQFlashcardCardRecord card(const std::string& uuid, std::vector<std::int32_t> levels = {})
{
  JQFlashcardCardRecord record{uuid, "deck-1", text(uuid + " front"), text(uuid + " back"), {}};
  for (const auto level : levels)
    record.proficiencies.push_back(mark(level));
  return record;
}

std::string uuids(const FlashcardDeckViewModel::Cards& cards)
{
  std::string text;
  for (const auto& each : cards)
    text += (text.empty() ? "" : " ") + each->uuid();
  return text;
}

bool logged(const LogCapture& capture, const std::string& message)
{
  for (const auto& line : capture.lines())
    if (line.message == message)
      return true;
  return false;
}

struct DeckTest : testing::Test {
  DeckTest()
  {
    record.uuid = "deck-1";
    record.title = "Tides";
    record.cardCount = 3;
    record.metadata = {{"isbn", "978-1"}};
    loaded = record;
    loaded.cards = {card("known", {100, 0}), card("unsure", {0}), card("fresh"), card("odd", {50, 100})};
    loaded.latestProficiencies = {mark(100), mark(0), mark(50)};
    service->decks["deck-1"] = loaded;
  }

  std::shared_ptr<FlashcardDeckViewModel> makeDeck()
  {
    return FlashcardDeckViewModel::make(service, record, {}, bookViewModelOf("978-1")->book());
  }

  std::shared_ptr<FakeFlashcards> service = std::make_shared<FakeFlashcards>();
  JQFlashcardDeckRecord record;
  JQFlashcardDeckRecord loaded;
};

} // namespace

TEST(ProficiencyType, TakesOnlyTheThreeStoredLevels)
{
  const struct {
    std::int64_t raw;
    std::optional<ProficiencyType> mark;
  } cases[] = {{-1, ProficiencyType::unknown}, {100, ProficiencyType::iKnowIt}, {0, ProficiencyType::iDontKnowIt},
               {1, std::nullopt},           {50, std::nullopt},               {-2, std::nullopt}};
  for (const auto& each : cases)
    EXPECT_EQ(proficiencyType(each.raw), each.mark) << each.raw;
  EXPECT_EQ(viewByConfidenceOptions(2), ViewByConfidenceOptions::iKnowIt);
  EXPECT_EQ(viewByConfidenceOptions(3), std::nullopt);
  EXPECT_EQ(reviewType(2), std::nullopt);
  EXPECT_EQ(viewByConfidenceOptions(ReviewType::weak), ViewByConfidenceOptions::iDontKnowIt);
  EXPECT_EQ(viewByConfidenceOptions(ReviewType::all), ViewByConfidenceOptions::all);
}

TEST(FlashcardCardViewModel, ReadsItsMarkFromTheFirstOfItsMarks)
{
  const struct {
    std::vector<std::int32_t> levels;
    ProficiencyType mark;
  } cases[] = {{{}, ProficiencyType::unknown},
               {{0, 100}, ProficiencyType::iDontKnowIt},
               {{100, 0}, ProficiencyType::iKnowIt},
               {{-1}, ProficiencyType::unknown},
               {{50, 100}, ProficiencyType::unknown}};
  for (const auto& each : cases) {
    const FlashcardCardViewModel model(nullptr, card("c", each.levels), nullptr, "978-1");
    EXPECT_EQ(model.currentProficiency.value(), each.mark) << each.levels.size();
    EXPECT_EQ(model.latestProficiency(), each.mark);
    EXPECT_EQ(latestProficiencyLevel(*model.card), each.mark);
  }
}

TEST(FlashcardCardViewModel, LoadsPicturesOnlyForFigureSides)
{
  auto record = card("c");
  record.back = Content(Content::imageKind, "OEBPS/images/heart.png", {{Content::altTextKey, "A heart"}});
  FlashcardCardViewModel model(nullptr, record, bookViewModelOf("978-1")->book(), "978-1");
  EXPECT_EQ(model.frontImageLoader, nullptr);
  ASSERT_NE(model.backImageLoader, nullptr);
  std::optional<std::shared_ptr<JQImage>> front;
  spawn([](FlashcardCardViewModel* card, std::optional<std::shared_ptr<JQImage>>* out) -> Task<> {
    *out = co_await card->frontImage();
  }, &model, &front);
  settleDeck();
  ASSERT_TRUE(front.has_value());
  EXPECT_EQ(*front, nullptr);
  EXPECT_EQ(model.frontDisplay.value(), record.front);
  EXPECT_EQ(model.backDisplay.value(), record.back);

  // A card of a deck without a book has nothing to load its figure from.
  FlashcardCardViewModel bookless(nullptr, record, nullptr, "978-1");
  EXPECT_EQ(bookless.backImageLoader, nullptr);
  std::optional<std::shared_ptr<JQImage>> back;
  spawn([](FlashcardCardViewModel* card, std::optional<std::shared_ptr<JQImage>>* out) -> Task<> {
    *out = co_await card->backImage();
  }, &bookless, &back);
  settleDeck();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, nullptr);
}

TEST(FlashcardEditCardViewModel, AddsOnceWithoutAUuidAndUpdatesWithOne)
{
  std::vector<std::string> sent;
  FlashcardEditCardViewModel editor(
      nullptr, "", text("a"), text("b"),
      [&](const Content& front, const Content& back) { sent.push_back("add " + front.value + "/" + back.value); },
      [&](const std::string& uuid, const Content& front, const Content& back) {
        sent.push_back("update " + uuid + " " + front.value + "/" + back.value);
      },
      nullptr, {});
  editor.saveCard();
  EXPECT_TRUE(sent.empty()) << "nothing edited";
  editor.frontInput.accept(text("Ebb"));
  editor.isEdited = true;
  editor.saveCard();
  editor.saveCard();
  editor.uuid = "card-9";
  editor.isEdited = true;
  editor.saveCard();
  EXPECT_EQ(sent, (std::vector<std::string>{"add Ebb/b", "update card-9 Ebb/b"}));
  EXPECT_FALSE(editor.isEdited);
}

TEST_F(DeckTest, ActivationLoadsTheCardsOnceAndTheFilterFollowsEachLoad)
{
  const auto deck = makeDeck();
  EXPECT_EQ(deck->_cards.value(), std::nullopt);
  deck->filterCards(ViewByConfidenceOptions::iDontKnowIt);
  EXPECT_TRUE(deck->_filteredCards.value().empty()) << "nothing loaded yet";
  deck->setActive(true);
  deck->reloadDeck();
  EXPECT_TRUE(deck->_isLoading.value());
  settleDeck();
  EXPECT_EQ(service->calls, (std::vector<std::string>{"getDeck deck-1"})) << "a reload under way drops another";
  EXPECT_FALSE(deck->_isLoading.value());
  ASSERT_TRUE(deck->_cards.value());
  EXPECT_EQ(uuids(*deck->_cards.value()), "known unsure fresh odd");
  EXPECT_EQ(uuids(deck->_filteredCards.value()), "unsure fresh odd") << "the filter is applied again";
  EXPECT_TRUE(deck->_hasBeenReviewed.value());

  const struct {
    ViewByConfidenceOptions option;
    const char* kept;
  } filters[] = {{ViewByConfidenceOptions::all, "known unsure fresh odd"},
                 {ViewByConfidenceOptions::iKnowIt, "known"},
                 {ViewByConfidenceOptions::iDontKnowIt, "unsure fresh odd"}};
  for (const auto& each : filters) {
    deck->filterCards(each.option);
    EXPECT_EQ(uuids(deck->_filteredCards.value()), each.kept);
    EXPECT_EQ(deck->_filterByConfidence.value(), each.option);
  }
}

TEST_F(DeckTest, CountsMarksFromTheDecksOwnLatestMarks)
{
  const auto deck = makeDeck();
  EXPECT_EQ(deck->weakCardCount(), 3) << "no latest marks before a load";
  EXPECT_FALSE(deck->_hasBeenReviewed.value());
  deck->reloadDeck();
  settleDeck();
  EXPECT_EQ(deck->countLatestMarks(ProficiencyType::iKnowIt), 1);
  EXPECT_EQ(deck->countLatestMarks(ProficiencyType::iDontKnowIt), 1);
  EXPECT_EQ(deck->countLatestMarks(ProficiencyType::unknown), 0) << "a level of 50 is no mark";
  EXPECT_EQ(deck->weakCardCount(), 2);
  deck->deck.cardCount = 0;
  EXPECT_EQ(deck->weakCardCount(), -1) << "not clamped";
}

TEST_F(DeckTest, AnAddedCardComesFirstAndItsEditorTakesItsUuid)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  const auto deck = makeDeck();
  deck->reloadDeck();
  settleDeck();
  deck->filterCards(ViewByConfidenceOptions::iKnowIt);
  deck->enterEditMode("");
  const auto blank = deck->cardViewModel(0);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->uuid, "");
  EXPECT_EQ(deck->_editCards.value().size(), 5u) << "one per card, after the blank one";
  const auto second = deck->makeEditCardViewModels();
  for (const auto& editor : {second, blank}) {
    editor->frontInput.accept(text("Ebb"));
    editor->backInput.accept(text("Falling"));
  }
  second->isEdited = true;
  second->saveCard();
  settleDeck();
  EXPECT_EQ(service->calls.back(), "addCard deck-1 Ebb/Falling");
  EXPECT_EQ(uuids(*deck->_cards.value()), "card-1 known unsure fresh odd");
  EXPECT_EQ(uuids(deck->_filteredCards.value()), "card-1 known") << "first whatever the filter";
  EXPECT_EQ(second->uuid, "card-1") << "the first editor holding the same texts";
  EXPECT_EQ(blank->uuid, "");
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"flashcards_card_create zpid=978-1"}));

  deck->deck.metadata.clear();
  deck->addCard(text("x"), text("y"));
  settleDeck();
  EXPECT_EQ(analytics.events.size(), 1u) << "no event without the deck's isbn";
  EXPECT_EQ(deck->cardViewModel(-1), nullptr);
  EXPECT_EQ(deck->cardViewModel(99), nullptr);
}

TEST_F(DeckTest, UpdatesReplaceInPlaceAndRemovalsLeaveBothLists)
{
  const auto deck = makeDeck();
  deck->reloadDeck();
  settleDeck();
  deck->filterCards(ViewByConfidenceOptions::iDontKnowIt);
  const auto before = deck->_filteredCards.value();
  auto updating = deck->updateCard("fresh", text("Fresh"), text("New"));
  auto hidden = deck->updateCard("known", text("Known"), text("Again"));
  settleDeck();
  EXPECT_TRUE(updating.result());
  EXPECT_EQ(uuids(*deck->_cards.value()), "known unsure fresh odd");
  EXPECT_EQ((*deck->_cards.value())[2]->frontDisplay.value().value, "Fresh");
  EXPECT_EQ((*deck->_cards.value())[0]->frontContent().value, "Known");
  EXPECT_EQ(uuids(deck->_filteredCards.value()), "unsure fresh odd") << "an update never adds to the filtered list";
  EXPECT_NE(deck->_filteredCards.value()[1], before[1]) << "a new model in the old one's place";

  deck->removeCard("unsure");
  settleDeck();
  EXPECT_EQ(uuids(*deck->_cards.value()), "known fresh odd");
  EXPECT_EQ(uuids(deck->_filteredCards.value()), "fresh odd");

  const auto fresh = makeDeck();
  fresh->removeCard("x");
  settleDeck();
  EXPECT_EQ(fresh->_cards.value(), std::optional<FlashcardDeckViewModel::Cards>(FlashcardDeckViewModel::Cards{}))
      << "a removal before the first load leaves an empty list";
}

TEST_F(DeckTest, AFailedCallIsLoggedReportedAndChangesNothing)
{
  LogCapture capture;
  const auto deck = makeDeck();
  deck->reloadDeck();
  settleDeck();
  const auto cards = *deck->_cards.value();
  const struct {
    std::function<TaskHandle<bool>()> call;
    const char* line;
  } cases[] = {
      {[&] { return deck->addCard(text("a"), text("b")); }, "error adding card: offline"},
      {[&] { return deck->updateCard("fresh", text("a"), text("b")); }, "error updating card: offline"},
      {[&] { return deck->removeCard("fresh"); }, "error removing card: offline"},
  };
  for (const auto& each : cases) {
    service->failNext = "offline";
    const auto handle = each.call();
    settleDeck();
    EXPECT_FALSE(handle.result()) << each.line;
    EXPECT_TRUE(logged(capture, each.line)) << each.line;
    EXPECT_EQ(*deck->_cards.value(), cards) << each.line;
  }
  service->failNext = "offline";
  deck->reloadDeck();
  settleDeck();
  EXPECT_TRUE(logged(capture, "error loading deck: offline"));
  EXPECT_FALSE(deck->_isLoading.value());
  EXPECT_EQ(*deck->_cards.value(), cards);
}

TEST_F(DeckTest, AReviewedMarkReachesTheShownCardsOfThatUuidOnly)
{
  withDependencies([](DependencyValues& values) { setNotificationCenter(values, DependencyKey<NotificationCenterClient>::liveValue()); },
                   [&] {
                     const auto deck = makeDeck();
                     const auto other = makeDeck();
                     deck->reloadDeck();
                     settleDeck();
                     deck->filterCards(ViewByConfidenceOptions::iDontKnowIt);
                     const auto cards = *deck->_cards.value();
                     const auto review = std::make_shared<FlashcardCardReviewViewModel>(nullptr, card("fresh", {100}), nullptr, "978-1");
                     const auto hiddenReview = std::make_shared<FlashcardCardReviewViewModel>(nullptr, card("known", {0}), nullptr, "978-1");
                     const auto& center = notificationCenter(DependencyValues::current());
                     center.post(FlashcardCardReviewViewModel::proficiencyAddedNotification, review);
                     center.post(FlashcardCardReviewViewModel::proficiencyAddedNotification, hiddenReview);
                     center.post(FlashcardCardReviewViewModel::proficiencyAddedNotification, "fresh");
                     EXPECT_EQ(cards[2]->currentProficiency.value(), ProficiencyType::iKnowIt);
                     EXPECT_EQ(cards[0]->currentProficiency.value(), ProficiencyType::iKnowIt)
                         << "hidden by the filter: left to the next load";
                     EXPECT_EQ(cards[1]->currentProficiency.value(), ProficiencyType::iDontKnowIt);
                   });
}

TEST(FlashcardDeckViewModel, WithoutAServiceNothingIsReadAndNothingWaits)
{
  JQFlashcardDeckRecord record;
  record.title = "Tides";
  const auto deck = FlashcardDeckViewModel::make(nullptr, record, {}, nullptr);
  deck->setActive(true);
  deck->reloadDeck();
  settleDeck();
  EXPECT_FALSE(deck->_isLoading.value());
  EXPECT_EQ(deck->_cards.value(), std::nullopt);
}
