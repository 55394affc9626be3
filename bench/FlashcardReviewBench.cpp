// The flashcard review over a 5,000-card deck whose cards carry 20 marks each (the size
// the framework's deck read in flashcard_bench is measured at): the review list built
// from the fetched record, the main-thread work of moving to the next card (the slide,
// the new front and its announcement), and the summary counted. Each reports its
// plainest baseline, measured in the same run, and the ratio.
#include "Baseline.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckReviewViewModel.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"

#include <benchmark/benchmark.h>

#include <QLabel>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int cardCount = 5'000;
constexpr int marksPerCard = 20;

JQFlashcardDeckRecord markedDeck()
{
  JQFlashcardDeckRecord deck;
  deck.uuid = "big";
  deck.title = "Everything";
  deck.cardCount = cardCount;
  for (int i = 0; i < cardCount; ++i) {
    JQFlashcardCardRecord card{"card-" + std::to_string(i), "big", {0, "Front of card " + std::to_string(i)},
                               {0, "Back of card " + std::to_string(i)}, {}};
    for (int m = 0; m < marksPerCard; ++m)
      card.proficiencies.push_back({"m", "big", card.uuid, (i + m) % 2 == 0 ? 100 : 0, Date()});
    deck.latestProficiencies.push_back(card.proficiencies.front());
    deck.cards.push_back(std::move(card));
  }
  return deck;
}

// Models made without the user's service: nothing here is fetched.
template <class Make>
auto withoutService(Make make)
{
  return withDependencies(
      [](DependencyValues& values) {
        UserServiceClient user;
        user.flashcards = [] { return std::shared_ptr<Flashcards>(); };
        setUserService(values, user);
      },
      make);
}

bool weak(const JQFlashcardCardRecord& card)
{
  return card.proficiencies.empty() || card.proficiencies.front().level != 100;
}

void BM_ReviewListBuilt(benchmark::State& state)
{
  const auto deck = markedDeck();
  const auto review = withoutService([&] { return FlashcardDeckReviewViewModel::make(deck, ReviewType::weak, false, nullptr); });
  for (auto _ : state) {
    review->applyDeck(deck);
    benchmark::DoNotOptimize(review->_filteredReviewCards.value());
  }
  runBaseline(state, [&] {
    std::vector<JQFlashcardCardRecord> kept;
    for (const auto& card : deck.cards)
      if (weak(card))
        kept.push_back(card);
    benchmark::DoNotOptimize(kept);
  });
}
BENCHMARK(BM_ReviewListBuilt)->UseRealTime()->Unit(benchmark::kMillisecond);

// The window on one all-cards review of the deck, on its first card.
struct ReviewWindow {
  ReviewWindow() : deck(markedDeck())
  {
    registerUIKitScenes();
    controller = make<FlashcardReviewViewController>(NSCoder{});
    controller->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, 800, 600});
    window->setContentViewController(controller);
    controller->flashcardDeckReviewViewModel =
        withoutService([&] { return FlashcardDeckReviewViewModel::make(deck, ReviewType::all, false, nullptr); });
    controller->bindDeckReview();
    controller->flashcardDeckReviewViewModel->applyDeck(deck);
    controller->startReview();
    VirtualScheduler::current().advance(2);
  }

  JQFlashcardDeckRecord deck;
  std::shared_ptr<FlashcardReviewViewController> controller;
  std::shared_ptr<NSWindow> window;
};

void BM_NextCardMainThreadWork(benchmark::State& state)
{
  ReviewWindow review;
  auto& controller = *review.controller;
  for (auto _ : state) {
    if (controller.cardIndex >= cardCount - 2) {
      state.PauseTiming();
      controller.flashcardDeckReviewViewModel->restartReview();
      VirtualScheduler::current().advance(2);
      state.ResumeTiming();
    }
    controller.nextCard();
    VirtualScheduler::current().advance(1.1);
    benchmark::DoNotOptimize(controller.textView);
  }
  // The plainest: the next record's front put in a bare label of the card's size and
  // its lines laid out, as the card's text is (neither is drawn here).
  QLabel card;
  card.setWordWrap(true);
  card.setAlignment(Qt::AlignCenter);
  card.resize(560, 360);
  std::size_t index = 0;
  runBaseline(state, [&] {
    card.setText(QString::fromStdString(review.deck.cards[index++ % cardCount].front.value));
    benchmark::DoNotOptimize(card.heightForWidth(560));
  });
}
BENCHMARK(BM_NextCardMainThreadWork)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SummaryCounted(benchmark::State& state)
{
  const auto deck = markedDeck();
  for (auto _ : state) {
    const auto counts = FlashcardReviewViewController::summaryCounts(deck);
    benchmark::DoNotOptimize(counts);
  }
  runBaseline(state, [&] {
    long know = 0;
    for (const auto& mark : deck.latestProficiencies)
      know += mark.level == 100;
    benchmark::DoNotOptimize(know);
  });
}
BENCHMARK(BM_SummaryCounted)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
