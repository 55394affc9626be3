#include "core/shared/viewmodels/FlashcardDeckViewModel.h"

#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/ErrorDescription.h"
#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <algorithm>
#include <cstdio>

namespace {

bool isKnown(const FlashcardCardViewModel& card) { return card.latestProficiency() == ProficiencyType::iKnowIt; }

// Puts `card` in the place of the first card with its uuid; false when there is none.
bool replaceCard(FlashcardDeckViewModel::Cards& cards, const std::shared_ptr<FlashcardCardViewModel>& card)
{
  const auto found = std::find_if(cards.begin(), cards.end(),
                                  [&](const auto& each) { return each->uuid() == card->uuid(); });
  if (found == cards.end())
    return false;
  *found = card;
  return true;
}

} // namespace

FlashcardDeckViewModel::FlashcardDeckViewModel(std::shared_ptr<Flashcards> flashcards, JQFlashcardDeckRecord deck,
                                               Observable<LibraryFormFactor> formFactor, std::shared_ptr<Book> book,
                                               ImageHandlerFactory imageHandlerFactory)
    : formFactor(std::move(formFactor)), deck(std::move(deck)), flashcards(std::move(flashcards)),
      book(std::move(book)), imageHandlerFactory(std::move(imageHandlerFactory))
{
  _hasBeenReviewed.accept(!this->deck.latestProficiencies.empty());
}

std::shared_ptr<FlashcardDeckViewModel> FlashcardDeckViewModel::make(std::shared_ptr<Flashcards> flashcards,
                                                                     JQFlashcardDeckRecord deck,
                                                                     Observable<LibraryFormFactor> formFactor,
                                                                     std::shared_ptr<Book> book,
                                                                     ImageHandlerFactory imageHandlerFactory)
{
  auto model = std::make_shared<FlashcardDeckViewModel>(std::move(flashcards), std::move(deck), std::move(formFactor),
                                                        std::move(book), std::move(imageHandlerFactory));
  model->didMake();
  return model;
}

FlashcardDeckViewModel::~FlashcardDeckViewModel() = default;

void FlashcardDeckViewModel::didMake()
{
  const std::weak_ptr<FlashcardDeckViewModel> weak =
      std::static_pointer_cast<FlashcardDeckViewModel>(shared_from_this());
  addCardAction = [weak](const Content& front, const Content& back) {
    if (const auto self = weak.lock())
      self->lastCardSave = self->addCard(front, back);
  };
  updateCardAction = [weak](const std::string& uuid, const Content& front, const Content& back) {
    if (const auto self = weak.lock())
      self->lastCardSave = self->updateCard(uuid, front, back);
  };
  subscriptions.push_back(notificationCenter()
                              .publisher(FlashcardCardReviewViewModel::proficiencyAddedNotification)
                              .sink([weak](const Notification& notification) {
                                const auto self = weak.lock();
                                const auto* review =
                                    std::any_cast<std::shared_ptr<FlashcardCardReviewViewModel>>(&notification.object);
                                if (self && review && *review)
                                  self->refreshCardProficiencies(**review);
                              }));
  didBecomeActive()
      .subscribe([weak] {
        if (const auto self = weak.lock())
          self->reloadDeck();
      })
      .disposed(disposeBag());
}

const NotificationCenterClient& FlashcardDeckViewModel::notificationCenter() const { return notificationCenter_(); }

std::optional<bool> FlashcardDeckViewModel::matches(const RowIdentity& item) const
{
  const auto* other = dynamic_cast<const FlashcardDeckViewModel*>(&item);
  if (!other)
    return std::nullopt;
  return other->deck.uuid == deck.uuid;
}

// MARK: Marks and filter

std::int32_t FlashcardDeckViewModel::countLatestMarks(ProficiencyType mark) const
{
  const auto level = static_cast<std::int64_t>(mark);
  return static_cast<std::int32_t>(std::count_if(deck.latestProficiencies.begin(), deck.latestProficiencies.end(),
                                                 [&](const auto& each) { return each.level == level; }));
}

std::int32_t FlashcardDeckViewModel::weakCardCount() const
{
  return deck.cardCount - countLatestMarks(ProficiencyType::iKnowIt);
}

void FlashcardDeckViewModel::refreshCardProficiencies(const FlashcardCardReviewViewModel& reviewCard)
{
  for (const auto& card : _filteredCards.value())
    if (card->uuid() == reviewCard.card.uuid)
      card->currentProficiency = reviewCard.currentProficiency();
}

void FlashcardDeckViewModel::filterCards(ViewByConfidenceOptions option)
{
  _filterByConfidence.accept(option);
  const auto cards = _cards.value().value_or(Cards());
  Cards kept;
  for (const auto& card : cards) {
    const bool take = option == ViewByConfidenceOptions::all ||
                      (option == ViewByConfidenceOptions::iKnowIt) == isKnown(*card);
    if (take)
      kept.push_back(card);
  }
  _filteredCards.accept(kept);
}

// MARK: Editors

std::shared_ptr<FlashcardCardViewModel> FlashcardDeckViewModel::cardModel(const JQFlashcardCardRecord& card) const
{
  return std::make_shared<FlashcardCardViewModel>(flashcards, card, book, book ? book->id() : std::string());
}

std::shared_ptr<FlashcardEditCardViewModel> FlashcardDeckViewModel::editor(const std::string& uuid,
                                                                          const Content& front,
                                                                          const Content& back) const
{
  return FlashcardEditCardViewModel::make(flashcards, uuid, front, back, addCardAction, updateCardAction, book,
                                          editCardViewModelDelegate, imageHandlerFactory);
}

std::shared_ptr<FlashcardEditCardViewModel> FlashcardDeckViewModel::cardViewModel(long index) const
{
  const auto& editors = _editCards.value();
  if (index < 0 || index >= static_cast<long>(editors.size()))
    return nullptr;
  return editors[static_cast<std::size_t>(index)];
}

void FlashcardDeckViewModel::enterEditMode(const std::string& cardUuid)
{
  std::puts("*** FlashcardDeckViewModel::enterEditMode()");
  EditCards editors;
  for (const auto& card : _cards.value().value_or(Cards()))
    editors.push_back(editor(card->uuid(), card->frontContent(), card->backContent()));
  _editCards.accept(editors);
  if (cardUuid.empty())
    makeEditCardViewModels();
}

std::shared_ptr<FlashcardEditCardViewModel> FlashcardDeckViewModel::makeEditCardViewModels()
{
  const Content empty(JQFlashcardContentRecord::textKind, "");
  auto blank = editor("", empty, empty);
  auto editors = _editCards.value();
  editors.insert(editors.begin(), blank);
  _editCards.accept(editors);
  return blank;
}

// MARK: Service

void FlashcardDeckViewModel::reloadDeck()
{
  assertMainThread("FlashcardDeckViewModel.reloadDeck");
  // Without a service there is nothing to read the deck from.
  if (_isLoading.value() || !flashcards)
    return;
  _isLoading.accept(true);
  spawn(&FlashcardDeckViewModel::reload, std::static_pointer_cast<FlashcardDeckViewModel>(shared_from_this()));
}

Task<> FlashcardDeckViewModel::reload(std::shared_ptr<FlashcardDeckViewModel> self)
{
  std::optional<JQFlashcardDeckRecord> loaded;
  std::string failure;
  try {
    loaded = co_await self->flashcards->getDeck(self->deck.uuid);
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  if (!loaded) {
    os_log(OSLogType::error, Log::error(), "error loading deck: %{public}@", failure);
    self->_isLoading.accept(false);
    co_return;
  }
  Cards cards;
  cards.reserve(loaded->cards.size());
  for (const auto& card : loaded->cards)
    cards.push_back(self->cardModel(card));
  self->deck = std::move(*loaded);
  self->_cards.accept(std::move(cards));
  self->filterCards(self->_filterByConfidence.value());
  self->_hasBeenReviewed.accept(!self->deck.latestProficiencies.empty());
  self->_isLoading.accept(false);
}

TaskHandle<bool> FlashcardDeckViewModel::addCard(const Content& front, const Content& back)
{
  return spawn(&FlashcardDeckViewModel::add, std::static_pointer_cast<FlashcardDeckViewModel>(shared_from_this()),
               front, back);
}

Task<bool> FlashcardDeckViewModel::add(std::shared_ptr<FlashcardDeckViewModel> self, Content front, Content back)
{
  std::optional<JQFlashcardCardRecord> added;
  std::string failure;
  try {
    added = co_await self->flashcards->addCard(self->deck.uuid, front, back);
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  self->lastCardSaveFailure = failure;
  if (!added) {
    os_log(OSLogType::error, Log::error(), "error adding card: %{public}@", failure);
    co_return false;
  }
  const auto card = self->cardModel(*added);
  if (const auto isbn = self->deck.metadata.find("isbn"); isbn != self->deck.metadata.end())
    self->logEvent(AnalyticsEvent::flashcards_card_create, {{"zpid", isbn->second}});
  auto cards = self->_cards.value().value_or(Cards());
  cards.insert(cards.begin(), card);
  self->_cards.accept(cards);
  auto filtered = self->_filteredCards.value();
  filtered.insert(filtered.begin(), card);
  self->_filteredCards.accept(filtered);
  for (const auto& editor : self->_editCards.value())
    if (editor->frontInput.value().value == added->front.value && editor->backInput.value().value == added->back.value) {
      editor->uuid = added->uuid;
      break;
    }
  co_return true;
}

TaskHandle<bool> FlashcardDeckViewModel::updateCard(const std::string& uuid, const Content& front, const Content& back)
{
  return spawn(&FlashcardDeckViewModel::update, std::static_pointer_cast<FlashcardDeckViewModel>(shared_from_this()),
               uuid, front, back);
}

Task<bool> FlashcardDeckViewModel::update(std::shared_ptr<FlashcardDeckViewModel> self, std::string uuid,
                                          Content front, Content back)
{
  std::optional<JQFlashcardCardRecord> updated;
  std::string failure;
  try {
    updated = co_await self->flashcards->updateCard(uuid, front, back);
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  self->lastCardSaveFailure = failure;
  if (!updated) {
    os_log(OSLogType::error, Log::error(), "error updating card: %{public}@", failure);
    co_return false;
  }
  const auto card = self->cardModel(*updated);
  card->setFrontDisplay(card->frontContent());
  card->setBackDisplay(card->backContent());
  auto cards = self->_cards.value().value_or(Cards());
  replaceCard(cards, card);
  auto filtered = self->_filteredCards.value();
  replaceCard(filtered, card);
  self->_cards.accept(cards);
  self->_filteredCards.accept(filtered);
  co_return true;
}

TaskHandle<bool> FlashcardDeckViewModel::removeCard(const std::string& uuid)
{
  return spawn(&FlashcardDeckViewModel::remove, std::static_pointer_cast<FlashcardDeckViewModel>(shared_from_this()),
               uuid);
}

Task<bool> FlashcardDeckViewModel::remove(std::shared_ptr<FlashcardDeckViewModel> self, std::string uuid)
{
  bool removed = false;
  std::string failure;
  try {
    co_await self->flashcards->removeCard(uuid);
    removed = true;
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  if (!removed) {
    os_log(OSLogType::error, Log::error(), "error removing card: %{public}@", failure);
    co_return false;
  }
  const auto other = [&](const auto& card) { return card->uuid() == uuid; };
  auto cards = self->_cards.value().value_or(Cards());
  std::erase_if(cards, other);
  auto filtered = self->_filteredCards.value();
  std::erase_if(filtered, other);
  self->_cards.accept(cards);
  self->_filteredCards.accept(filtered);
  co_return true;
}
