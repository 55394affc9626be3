#include "core/shared/viewmodels/FlashcardDeckReviewViewModel.h"

#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeck.h"

#include <cstdlib>
#include <numeric>
#include <type_traits>
#include <variant>

namespace {

constexpr std::int32_t knownLevel = 100;

// The record a fetch carries: a success's, or an error's when it has one.
std::optional<JQFlashcardDeckRecord> recordOf(const JQTaskCallbackForFlashcardDeck::Status& status)
{
  using Status = JQTaskCallbackForFlashcardDeck::Status;
  if (const auto* result = std::get_if<Status::Result>(&status.outcome))
    return result->value;
  if (const auto* error = std::get_if<Status::Error>(&status.outcome))
    return error->partial;
  return std::nullopt;
}

bool isWeak(const JQFlashcardCardRecord& card)
{
  return card.proficiencies.empty() || card.proficiencies.front().level != knownLevel;
}

} // namespace

FlashcardDeckReviewViewModel::FlashcardDeckReviewViewModel(JQFlashcardDeckRecord deck, ReviewType reviewType,
                                                           bool showIntro, std::shared_ptr<Book> book)
    : reviewType(reviewType), deck(std::move(deck)), book(std::move(book)),
      randomUniform([](std::uint32_t bound) { return arc4random_uniform(bound); })
{
  _showIntro.accept(showIntro);
  const auto& userService = _userService();
  flashcards = userService.flashcards ? userService.flashcards() : nullptr;
}

std::shared_ptr<FlashcardDeckReviewViewModel> FlashcardDeckReviewViewModel::make(JQFlashcardDeckRecord deck,
                                                                                 ReviewType reviewType, bool showIntro,
                                                                                 std::shared_ptr<Book> book)
{
  auto model = std::make_shared<FlashcardDeckReviewViewModel>(std::move(deck), reviewType, showIntro, std::move(book));
  model->didMake();
  return model;
}

FlashcardDeckReviewViewModel::~FlashcardDeckReviewViewModel() = default;

void FlashcardDeckReviewViewModel::didMake()
{
  const std::weak_ptr<FlashcardDeckReviewViewModel> weak =
      std::static_pointer_cast<FlashcardDeckReviewViewModel>(shared_from_this());
  didBecomeActive()
      .subscribe([weak] {
        if (const auto self = weak.lock())
          self->loadDeck();
      })
      .disposed(disposeBag());
}

void FlashcardDeckReviewViewModel::loadDeck()
{
  assertMainThread("FlashcardDeckReviewViewModel.loadDeck");
  if (_isLoading.value() || !flashcards)
    return;
  const std::weak_ptr<FlashcardDeckReviewViewModel> weak =
      std::static_pointer_cast<FlashcardDeckReviewViewModel>(shared_from_this());
  auto callback =
      std::make_shared<JQTaskCallbackForFlashcardDeck>([weak](const JQTaskCallbackForFlashcardDeck::Status& status) {
        auto record = recordOf(status);
        DispatchQueue::main().async([weak, record = std::move(record)] {
          const auto self = weak.lock();
          if (!self)
            return;
          if (record)
            self->applyDeck(*record);
          self->_isLoading.accept(false);
        });
      });
  _isLoading.accept(true);
  DispatchQueue::main().async([weak, callback] {
    if (const auto self = weak.lock())
      self->flashcards->getDeck(self->deck.uuid, callback);
  });
}

void FlashcardDeckReviewViewModel::applyDeck(const JQFlashcardDeckRecord& record)
{
  assertMainThread("FlashcardDeckReviewViewModel.applyDeck");
  deck = record;
  std::vector<const JQFlashcardCardRecord*> kept;
  kept.reserve(deck.cards.size());
  for (const auto& card : deck.cards)
    if (reviewType == ReviewType::all || isWeak(card))
      kept.push_back(&card);
  _reviewCount.accept(static_cast<long>(kept.size()));
  const std::string zpid = book ? book->id() : std::string();
  Cards cards;
  cards.reserve(kept.size());
  for (const auto* card : kept)
    cards.push_back(std::make_shared<FlashcardCardReviewViewModel>(flashcards, *card, book, zpid));
  _filteredReviewCards.accept(cards);
  selectCard(0);
}

void FlashcardDeckReviewViewModel::refreshDeck()
{
  assertMainThread("FlashcardDeckReviewViewModel.refreshDeck");
  if (_isLoading.value() || !flashcards)
    return;
  const std::weak_ptr<FlashcardDeckReviewViewModel> weak =
      std::static_pointer_cast<FlashcardDeckReviewViewModel>(shared_from_this());
  auto callback =
      std::make_shared<JQTaskCallbackForFlashcardDeck>([weak](const JQTaskCallbackForFlashcardDeck::Status& status) {
        const auto self = weak.lock();
        if (!self)
          return;
        if (auto record = recordOf(status)) {
          self->deck = std::move(*record);
          self->_reset.accept(true);
        }
        self->_isLoading.accept(false);
      });
  _isLoading.accept(true);
  flashcards->getDeck(deck.uuid, callback);
}

void FlashcardDeckReviewViewModel::selectCard(long position)
{
  const auto& cards = _filteredReviewCards.value();
  if (position < 0 || position >= static_cast<long>(cards.size()))
    return;
  _currentReviewedFlashcard.accept(cards[static_cast<std::size_t>(position)]);
}

void FlashcardDeckReviewViewModel::shuffleCards()
{
  const auto cards = _filteredReviewCards.value();
  const auto n = cards.size();
  if (n == 0)
    return;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto j = i + randomUniform(static_cast<std::uint32_t>(n - i));
    if (j != i)
      std::swap(order[i], order[j]);
  }
  Cards shuffled;
  shuffled.reserve(n);
  for (const auto index : order)
    shuffled.push_back(cards[index]);
  _currentReviewedFlashcard.accept(shuffled.front());
  _filteredReviewCards.accept(shuffled);
  _setPage.accept(0);
  repeatTheReview.accept();
}

void FlashcardDeckReviewViewModel::restartReview()
{
  const auto& cards = _filteredReviewCards.value();
  if (cards.empty())
    return;
  _currentReviewedFlashcard.accept(cards.front());
  _setPage.accept(0);
  repeatTheReview.accept();
}
