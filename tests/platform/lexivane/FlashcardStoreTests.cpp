// The store's reading of a deck: every card's marks in order, the newest of each.
#include "platform/lexivane/study/FlashcardStore.h"
#include "platform/lexivane/store/LexivaneDatabase.h"

#include "StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::int32_t> levels(const std::vector<JQFlashcardProficiencyRecord>& marks)
{
  std::vector<std::int32_t> result;
  for (const auto& mark : marks)
    result.push_back(mark.level);
  return result;
}

TEST(FlashcardStore, ADeckReadsEachCardsMarksNewestFirstAndTheLaterGivenFirstAtOneMoment)
{
  StorageTestDirectory dir;
  LexivaneDatabase database(dir.databaseFile().string(), true);
  FlashcardStore store(database, "kim");
  const JQFlashcardContentRecord side{JQFlashcardContentRecord::textKind, "side", {}};
  const auto deck = store.addDeck("Tides", "978-1", Date(100)).uuid;
  const auto other = store.addDeck("Other", "978-2", Date(100)).uuid;
  const auto spring = store.addCard(deck, side, side, Date(100)).uuid;
  const auto elsewhere = store.addCard(other, side, side, Date(100)).uuid;
  const auto unmarked = store.addCard(deck, side, side, Date(100)).uuid;
  const auto neap = store.addCard(deck, side, side, Date(100)).uuid;
  // Given out of order, across cards and decks; two of spring's at one moment.
  store.addMark(neap, 1, Date(300));
  store.addMark(spring, 2, Date(200));
  store.addMark(elsewhere, 9, Date(900));
  store.addMark(spring, 3, Date(400));
  store.addMark(neap, 4, Date(100));
  store.addMark(spring, 5, Date(400));
  store.addMark(spring, 6, Date(50));

  const auto read = store.deck(deck);
  ASSERT_EQ(read.cards.size(), 3u);
  EXPECT_EQ(read.cards[2].uuid, spring) << "added cards come newest first";
  EXPECT_EQ(levels(read.cards[2].proficiencies), (std::vector<std::int32_t>{5, 3, 2, 6}));
  EXPECT_TRUE(read.cards[1].proficiencies.empty()) << unmarked;
  EXPECT_EQ(levels(read.cards[0].proficiencies), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(levels(read.latestProficiencies), (std::vector<std::int32_t>{1, 5})) << "in card order, none for an unmarked card";
  for (const auto& card : read.cards)
    for (const auto& mark : card.proficiencies) {
      EXPECT_EQ(mark.cardUuid, card.uuid);
      EXPECT_EQ(mark.deckUuid, deck);
    }
  EXPECT_EQ(read.cards[2].proficiencies[3].markedDate.timeIntervalSince1970(), 50);
}

} // namespace
