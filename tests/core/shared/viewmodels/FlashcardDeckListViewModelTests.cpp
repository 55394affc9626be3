// A book's deck list over the flashcards service: loading on activation, the order of
// the decks, the time of the last list, and creating, renaming and deleting decks from
// the model's inputs.
#include "core/shared/dependencies/DateClient.h"
#include "core/shared/viewmodels/FlashcardDeckListViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/logging/CapturedLogLine.h"
#include "platform/logging/LogCapture.h"
#include "platform/reactive/PublishRelay.h"

#include "support/BookViewModelOf.h"
#include "FakeFlashcards.h"
#include "support/RecordingAnalyticsLogger.h"

#include <gtest/gtest.h>

namespace {

using Decks = FlashcardDeckListViewModel::Decks;
using Status = JQTaskCallbackForFlashcardDeckList::Status;

void settleDeckList() { VirtualScheduler::current().runUntilIdle(); }

JQFlashcardDeckRecord deckRecord(const std::string& uuid, const char* created)
{
  JQFlashcardDeckRecord record;
  record.uuid = uuid;
  record.title = "Deck " + uuid;
  record.createdAt = *Date::fromISO8601(created);
  record.metadata = {{"isbn", "978-1"}};
  return record;
}

std::string titlesOf(const std::optional<Decks>& decks)
{
  if (!decks)
    return "not loaded";
  std::string text;
  for (const auto& each : *decks)
    text += (text.empty() ? "" : ", ") + each->deck.uuid;
  return text;
}

struct Panel : FlashcardDeckDelegate {
  std::shared_ptr<Book> currentBook() const override { return book; }
  void deckAdded() override { ++added; }
  void deckChangeFailed(const std::string& what, const std::string& reason) override
  {
    failures.push_back(what + " " + reason);
  }
  std::shared_ptr<Book> book = bookViewModelOf("978-1")->book();
  int added = 0;
  std::vector<std::string> failures;
};

struct DeckListTest : testing::Test {
  DeckListTest()
  {
    model->delegate = panel;
    model->isbn = "978-1";
  }
  // Active, with the given list delivered.
  void load(std::vector<JQFlashcardDeckRecord> records)
  {
    model->setActive(true);
    settleDeckList();
    service->deliver(std::move(records));
  }

  std::shared_ptr<FakeFlashcards> service = std::make_shared<FakeFlashcards>();
  std::shared_ptr<Panel> panel = std::make_shared<Panel>();
  std::shared_ptr<FlashcardDeckListViewModel> model = FlashcardDeckListViewModel::make(service);
};

} // namespace

TEST_F(DeckListTest, ActivationClearsAndLoadsNewestFirstKeepingTheServicesOrderForTies)
{
  std::vector<std::string> delivered;
  const auto subscription = model->decks().subscribe([&](const Decks& decks) { delivered.push_back(titlesOf(decks)); });
  EXPECT_FALSE(model->_isLoading.value());
  EXPECT_FALSE(model->_lastSynced.value().empty()) << "the creation time";
  model->setActive(true);
  model->setActive(true);
  settleDeckList();
  EXPECT_EQ(service->calls, (std::vector<std::string>{"getDeckList 978-1"}));
  EXPECT_TRUE(model->_isLoading.value());
  model->loadDecks();
  EXPECT_EQ(service->calls.size(), 1u) << "a second load while one is outstanding is dropped";
  service->deliver({deckRecord("mar1", "2024-03-01T10:00:00Z"), deckRecord("mar3", "2024-03-03T10:00:00Z"),
                    deckRecord("tieA", "2024-03-02T10:00:00Z"), deckRecord("tieB", "2024-03-02T10:00:00Z")});
  EXPECT_EQ(delivered, (std::vector<std::string>{"mar3, tieA, tieB, mar1"}));
  EXPECT_EQ(model->_isNullAndOrEmpty.value(), false);
  EXPECT_FALSE(model->_isLoading.value());

  model->setActive(false);
  model->setActive(true);
  settleDeckList();
  EXPECT_EQ(titlesOf(model->_decks.value()), "not loaded") << "a new activation clears the list";
  EXPECT_EQ(model->_isNullAndOrEmpty.value(), std::nullopt);
  EXPECT_EQ(model->_lastSynced.value(), "");
  EXPECT_EQ(service->calls.size(), 2u);
  service->deliver(std::vector<JQFlashcardDeckRecord>{});
  EXPECT_EQ(model->_isNullAndOrEmpty.value(), true);
  EXPECT_EQ(delivered.back(), "");
}

TEST_F(DeckListTest, AFailedListLeavesTheShownListAndItsTimeAndACancellationOnlyEndsLoading)
{
  LogCapture capture;
  load({deckRecord("a", "2024-03-01T10:00:00Z")});
  model->_lastSynced.accept("earlier");
  model->loadDecks();
  service->deliver(Status{Status::Error{"store failed", 5, std::vector<JQFlashcardDeckRecord>{}}});
  EXPECT_EQ(titlesOf(model->_decks.value()), "a");
  EXPECT_EQ(model->_lastSynced.value(), "earlier");
  EXPECT_FALSE(model->_isLoading.value());
  bool found = false;
  for (const auto& line : capture.lines())
    found = found || line.message == "error loading decks: store failed";
  EXPECT_TRUE(found);
  model->loadDecks();
  service->deliver(Status{Status::Cancelled{}});
  EXPECT_EQ(titlesOf(model->_decks.value()), "a");
  EXPECT_FALSE(model->_isLoading.value());
}

TEST_F(DeckListTest, RecordsWithoutABookGiveNoDecks)
{
  panel->book = nullptr;
  load({deckRecord("a", "2024-03-01T10:00:00Z")});
  EXPECT_EQ(titlesOf(model->_decks.value()), "");
  EXPECT_EQ(model->_isNullAndOrEmpty.value(), true);
}

TEST_F(DeckListTest, TheLastSyncedTimeIsWrittenOnATwelveHourClock)
{
  Locale::overrideCurrent(Locale("en_US"));
  const auto text = withDependencies(
      [](DependencyValues& values) {
        setDate(values, DateClient{[] { return *Date::fromISO8601("2024-03-05T14:07:00Z"); }});
      },
      [&] { return FlashcardDeckListViewModel::make(service)->lastSyncedText(); });
  Locale::overrideCurrent(std::nullopt);
  EXPECT_EQ(text, "03/05/24 at 2:07 PM");
}

TEST_F(DeckListTest, AnAddedDeckComesFirstAndTheListIsAskedForAgain)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  LogCapture capture;
  BehaviorRelay<std::string> titles("");
  model->bindAddDeck(titles.asDriver());
  titles.accept("");
  titles.accept("  ");
  titles.accept("Anatomy");
  settleDeckList();
  EXPECT_EQ(service->calls, (std::vector<std::string>{"addDeck    978-1", "addDeck Anatomy 978-1"}))
      << "an empty title is ignored, spaces are kept";
  EXPECT_EQ(titlesOf(model->_decks.value()), "not loaded") << "an add leaves an unloaded list alone";
  EXPECT_EQ(panel->added, 2);

  load({deckRecord("a", "2024-03-01T10:00:00Z")});
  service->addedDeckMetadata = std::map<std::string, std::string>{};
  titles.accept("Botany");
  settleDeckList();
  EXPECT_EQ(titlesOf(model->_decks.value()), "new-deck, a");
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"flashcards_deck_create zpid=978-1",
                                                        "flashcards_deck_create zpid=978-1"}))
      << "no event for a record without an isbn";
  bool logged = false;
  for (const auto& line : capture.lines())
    logged = logged || line.message == "added deck for uuid: new-deck";
  EXPECT_TRUE(logged);

  BehaviorRelay<std::string> second("");
  model->bindAddDeck(second.asDriver());
  titles.accept("Ignored");
  second.accept("Chemistry");
  settleDeckList();
  EXPECT_EQ(service->calls.back(), "addDeck Chemistry 978-1") << "a new input ends the old one";
  EXPECT_EQ(std::count(service->calls.begin(), service->calls.end(), "addDeck Ignored 978-1"), 0);
}

TEST_F(DeckListTest, RenamesNeedBothPartsAndChangeNoList)
{
  BehaviorRelay<FlashcardDeckListViewModel::RenamePair> pairs({"", ""});
  model->bindRenameDeck(pairs.asDriver());
  load({deckRecord("a", "2024-03-01T10:00:00Z")});
  const auto shown = model->_decks.value();
  pairs.accept({"a", ""});
  pairs.accept({"", "Title"});
  pairs.accept({"a", "Renamed"});
  settleDeckList();
  EXPECT_EQ(service->calls.back(), "updateDeck a Renamed");
  EXPECT_EQ(std::count_if(service->calls.begin(), service->calls.end(),
                          [](const std::string& call) { return call.starts_with("updateDeck"); }),
            1);
  EXPECT_EQ(model->_decks.value(), shown);
}

TEST_F(DeckListTest, DeletingTakesTheRowOutAtOnceAndAFailurePutsItBack)
{
  LogCapture capture;
  PublishRelay<std::optional<long>> indexes;
  model->bindDeleteDeck(indexes.asDriver());
  indexes.accept(0L);
  EXPECT_EQ(service->calls.size(), 0u) << "no list loaded";
  load({deckRecord("c", "2024-03-01T10:00:00Z"), deckRecord("b", "2024-03-02T10:00:00Z"),
        deckRecord("a", "2024-03-03T10:00:00Z")});
  for (const std::optional<long> ignored : {std::optional<long>(-1), std::optional<long>(3), std::optional<long>()})
    indexes.accept(ignored);
  EXPECT_EQ(titlesOf(model->_decks.value()), "a, b, c");
  indexes.accept(1L);
  EXPECT_EQ(titlesOf(model->_decks.value()), "a, c") << "at once";
  settleDeckList();
  EXPECT_EQ(service->calls.back(), "removeDeck b");

  service->failNext = "offline";
  indexes.accept(1L);
  EXPECT_EQ(titlesOf(model->_decks.value()), "a");
  settleDeckList();
  EXPECT_EQ(titlesOf(model->_decks.value()), "a, c") << "back in its place";
  bool logged = false;
  for (const auto& line : capture.lines())
    logged = logged || line.message == "error removing deck: offline";
  EXPECT_TRUE(logged);
}

// A deck that could not be added, renamed or deleted is told to the panel with what
// failed and why; a refused name is shown again as stored.
TEST_F(DeckListTest, AChangeOfADeckThatFailsIsToldWithItsCause)
{
  BehaviorRelay<std::string> titles("");
  model->bindAddDeck(titles.asDriver());
  BehaviorRelay<FlashcardDeckListViewModel::RenamePair> pairs({"", ""});
  model->bindRenameDeck(pairs.asDriver());
  PublishRelay<std::optional<long>> indexes;
  model->bindDeleteDeck(indexes.asDriver());
  load({deckRecord("a", "2024-03-01T10:00:00Z")});

  service->failNext = "The disk is full.";
  titles.accept("Anatomy");
  settleDeckList();
  service->failNext = "The disk is full.";
  pairs.accept({"a", "Renamed"});
  settleDeckList();
  EXPECT_EQ(service->calls.back(), "getDeckList 978-1") << "the stored name is shown again";
  service->deliver({deckRecord("a", "2024-03-01T10:00:00Z")});
  service->failNext = "The disk is full.";
  indexes.accept(0L);
  settleDeckList();
  EXPECT_EQ(panel->failures, (std::vector<std::string>{"The deck could not be added. The disk is full.",
                                                       "The deck could not be renamed. The disk is full.",
                                                       "The deck could not be deleted. The disk is full."}));
  EXPECT_EQ(panel->added, 0);
  EXPECT_EQ(titlesOf(model->_decks.value()), "a");
}
