// The flashcard models over a service that answers at once: 200 decks delivered to a
// book's deck list, sorted newest first and made into deck models; a 5,000-card deck
// reloaded into card models and filtered; and a change of its confidence filter. Each
// reports its plainest baseline, the same records copied, sorted or sieved as plain
// structures in the same run, and the ratio.
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckListViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeckList.h"

#include "Baseline.h"
#include "FrameworkBench.h"
#include "ReadyFlashcards.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int deckCount = 200;
constexpr int cardCount = 5'000;

struct Panel : FlashcardDeckDelegate {
  std::shared_ptr<Book> currentBook() const override { return book; }
  void deckAdded() override {}
  std::shared_ptr<Book> book;
};

std::vector<JQFlashcardDeckRecord> deckRecords()
{
  std::vector<JQFlashcardDeckRecord> records(deckCount);
  for (int i = 0; i < deckCount; ++i) {
    records[i].uuid = "deck-" + std::to_string(i);
    records[i].title = "Deck " + std::to_string(i);
    // Creation order with many ties, so that the stable sort has work to do.
    records[i].createdAt = Date(1'700'000'000 + (i * 7919) % 50);
    records[i].cardCount = i;
    records[i].metadata = {{"isbn", "978-1"}};
  }
  return records;
}

JQFlashcardDeckRecord bigDeck()
{
  JQFlashcardDeckRecord deck;
  deck.uuid = "big";
  deck.title = "Everything";
  deck.cardCount = cardCount;
  for (int i = 0; i < cardCount; ++i) {
    JQFlashcardCardRecord card{"card-" + std::to_string(i), "big", {0, "Front of card " + std::to_string(i)},
                               {0, "Back of card " + std::to_string(i)}, {}};
    if (i % 3 != 0)
      card.proficiencies.push_back({"m", "big", card.uuid, i % 3 == 1 ? 100 : 0, Date()});
    deck.cards.push_back(std::move(card));
  }
  return deck;
}

bool known(const JQFlashcardCardRecord& card) { return !card.proficiencies.empty() && card.proficiencies[0].level == 100; }

void deliveringADeckList(benchmark::State& state)
{
  installScheduler();
  const auto service = std::make_shared<ReadyFlashcards>();
  const auto panel = std::make_shared<Panel>();
  const auto model = FlashcardDeckListViewModel::make(service);
  model->delegate = panel;
  const auto records = deckRecords();
  for (auto _ : state) {
    model->receiveDeckRecords(records);
    benchmark::DoNotOptimize(model->_decks.value());
  }
  runBaseline(state, [&] {
    auto copy = records;
    std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    benchmark::DoNotOptimize(copy);
  });
}
BENCHMARK(deliveringADeckList)->UseRealTime()->Unit(benchmark::kMillisecond);

void reloadingABigDeck(benchmark::State& state)
{
  installScheduler();
  const auto service = std::make_shared<ReadyFlashcards>();
  service->deck = bigDeck();
  auto record = service->deck;
  record.cards.clear();
  const auto deck = FlashcardDeckViewModel::make(service, record, {}, nullptr);
  deck->filterCards(ViewByConfidenceOptions::iDontKnowIt);
  for (auto _ : state) {
    deck->reloadDeck();
    VirtualScheduler::current().runUntilIdle();
    benchmark::DoNotOptimize(deck->_filteredCards.value());
  }
  runBaseline(state, [&] {
    const auto loaded = service->deck;
    std::vector<const JQFlashcardCardRecord*> kept;
    for (const auto& card : loaded.cards)
      if (!known(card))
        kept.push_back(&card);
    benchmark::DoNotOptimize(kept);
  });
}
BENCHMARK(reloadingABigDeck)->UseRealTime()->Unit(benchmark::kMillisecond);

void changingTheFilter(benchmark::State& state)
{
  installScheduler();
  const auto service = std::make_shared<ReadyFlashcards>();
  service->deck = bigDeck();
  const auto deck = FlashcardDeckViewModel::make(service, service->deck, {}, nullptr);
  deck->reloadDeck();
  VirtualScheduler::current().runUntilIdle();
  bool weak = false;
  for (auto _ : state) {
    weak = !weak;
    deck->filterCards(weak ? ViewByConfidenceOptions::iDontKnowIt : ViewByConfidenceOptions::iKnowIt);
    benchmark::DoNotOptimize(deck->_filteredCards.value());
  }
  const auto& cards = service->deck.cards;
  runBaseline(state, [&] {
    weak = !weak;
    std::vector<const JQFlashcardCardRecord*> kept;
    for (const auto& card : cards)
      if (known(card) != weak)
        kept.push_back(&card);
    benchmark::DoNotOptimize(kept);
  });
}
BENCHMARK(changingTheFilter)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
