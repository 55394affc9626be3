#include "core/shared/viewmodels/FlashcardDeckListViewModel.h"

#include "core/shared/dependencies/DateClient.h"
#include "core/shared/viewmodels/ErrorDescription.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeckList.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/CompactMap.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/WithLatestFrom.h"

#include <algorithm>

FlashcardDeckListViewModel::FlashcardDeckListViewModel(std::shared_ptr<Flashcards> flashcards,
                                                       ImageHandlerFactory imageHandlerFactory)
    : flashcards(std::move(flashcards)), imageHandlerFactory(std::move(imageHandlerFactory))
{
}

std::shared_ptr<FlashcardDeckListViewModel> FlashcardDeckListViewModel::make(std::shared_ptr<Flashcards> flashcards,
                                                                             ImageHandlerFactory imageHandlerFactory)
{
  auto model = std::make_shared<FlashcardDeckListViewModel>(std::move(flashcards), std::move(imageHandlerFactory));
  model->didMake();
  return model;
}

FlashcardDeckListViewModel::~FlashcardDeckListViewModel() = default;

std::weak_ptr<FlashcardDeckListViewModel> FlashcardDeckListViewModel::weakSelf()
{
  return std::static_pointer_cast<FlashcardDeckListViewModel>(shared_from_this());
}

void FlashcardDeckListViewModel::didMake()
{
  _decks.subscribe([this](const std::optional<Decks>& list) {
          if (list)
            _isNullAndOrEmpty.accept(list->empty());
        })
      .disposed(disposeBag());
  _lastSynced.accept(lastSyncedText());
  const auto weak = weakSelf();
  didBecomeActive()
      .subscribe([weak] {
        DispatchQueue::main().async([weak] {
          if (const auto self = weak.lock()) {
            self->reset();
            self->loadDecks();
          }
        });
      })
      .disposed(disposeBag());
}

Observable<FlashcardDeckListViewModel::Decks> FlashcardDeckListViewModel::decks() const
{
  return _decks.compactMap();
}

std::string FlashcardDeckListViewModel::lastSyncedText() const
{
  DateFormatter formatter;
  formatter.dateFormat = "MM/dd/yy 'at' h:mm a";
  return formatter.string(date_().now());
}

void FlashcardDeckListViewModel::reset()
{
  _decks.accept(std::nullopt);
  _isNullAndOrEmpty.accept(std::nullopt);
  _isLoading.accept(false);
  _lastSynced.accept("");
}

// MARK: Loading

void FlashcardDeckListViewModel::loadDecks()
{
  assertMainThread("FlashcardDeckListViewModel.loadDecks");
  if (_isLoading.value())
    return;
  const auto weak = weakSelf();
  auto callback = std::make_shared<JQTaskCallbackForFlashcardDeckList>(
      [weak](const JQTaskCallbackForFlashcardDeckList::Status& status) {
        const auto self = weak.lock();
        if (!self)
          return;
        using Status = JQTaskCallbackForFlashcardDeckList::Status;
        if (const auto* result = std::get_if<Status::Result>(&status.outcome))
          self->receiveDeckRecords(result->value);
        else if (const auto* error = std::get_if<Status::Error>(&status.outcome))
          // The list an error carries is not the account's: keep the one shown.
          os_log(OSLogType::error, Log::error(), "error loading decks: %{public}@", error->message);
        self->_isLoading.accept(false);
      });
  _isLoading.accept(true);
  flashcards->getDeckList({{"isbn", isbn}}, callback);
}

std::shared_ptr<FlashcardDeckViewModel> FlashcardDeckListViewModel::deckModel(const JQFlashcardDeckRecord& record,
                                                                              const std::shared_ptr<Book>& book) const
{
  return FlashcardDeckViewModel::make(flashcards, record, _libraryFormFactor.asDriver(), book, imageHandlerFactory);
}

void FlashcardDeckListViewModel::receiveDeckRecords(const std::vector<JQFlashcardDeckRecord>& records)
{
  const auto owner = delegate.lock();
  const auto book = owner ? owner->currentBook() : nullptr;
  Decks list;
  if (book) {
    list.reserve(records.size());
    for (const auto& record : records)
      list.push_back(deckModel(record, book));
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->deck.createdAt > b->deck.createdAt; });
  _decks.accept(std::move(list));
  _lastSynced.accept(lastSyncedText());
}

// MARK: Inputs

void FlashcardDeckListViewModel::bindAddDeck(const Driver<std::string>& titles)
{
  addDeckBag.reset();
  DisposeBag bag;
  const auto weak = weakSelf();
  titles
      .drive([weak](const std::string& title) {
        if (title.empty())
          return;
        DispatchQueue::main().async([weak, title] {
          if (const auto self = weak.lock())
            self->addDeck(title);
        });
      })
      .disposed(bag);
  addDeckBag = std::move(bag);
}

void FlashcardDeckListViewModel::bindRenameDeck(const Driver<RenamePair>& pairs)
{
  const auto weak = weakSelf();
  pairs
      .drive([weak](const RenamePair& pair) {
        const auto& [uuid, title] = pair;
        const auto self = weak.lock();
        if (self && !uuid.empty() && !title.empty())
          self->renameDeck(uuid, title);
      })
      .disposed(disposeBag());
}

void FlashcardDeckListViewModel::bindDeleteDeck(const Driver<std::optional<long>>& indexes)
{
  const auto weak = weakSelf();
  indexes.compactMap()
      .withLatestFrom(Observable<std::optional<Decks>>(_decks.asDriver()))
      .subscribe([weak](const std::tuple<long, std::optional<Decks>>& pair) {
        const auto& [index, list] = pair;
        const auto self = weak.lock();
        if (self && list)
          self->removeDeck(index, *list);
      })
      .disposed(disposeBag());
}

void FlashcardDeckListViewModel::removeDeck(long index, const Decks& list)
{
  if (index < 0 || index >= static_cast<long>(list.size()))
    return;
  auto shortened = list;
  const auto removed = shortened[static_cast<std::size_t>(index)];
  shortened.erase(shortened.begin() + index);
  _decks.accept(std::move(shortened));
  spawn(&FlashcardDeckListViewModel::remove, std::static_pointer_cast<FlashcardDeckListViewModel>(shared_from_this()),
        removed->deck.uuid, removed, index);
}

// MARK: Service

// Outside the coroutines: g++ 12 mishandles a variable declared in a condition there.
void FlashcardDeckListViewModel::tellFailure(const std::string& what, const std::string& reason) const
{
  if (const auto owner = delegate.lock())
    owner->deckChangeFailed(what, reason);
}

void FlashcardDeckListViewModel::addDeck(const std::string& title)
{
  const auto owner = delegate.lock();
  const auto book = owner ? owner->currentBook() : nullptr;
  if (!book)
    return;
  spawn(&FlashcardDeckListViewModel::add, std::static_pointer_cast<FlashcardDeckListViewModel>(shared_from_this()),
        title, book->id(), book);
}

Task<> FlashcardDeckListViewModel::add(std::shared_ptr<FlashcardDeckListViewModel> self, std::string title,
                                       std::string zpid, std::shared_ptr<Book> book)
{
  std::optional<JQFlashcardDeckRecord> record;
  std::string failure;
  try {
    record = co_await self->flashcards->addDeck(title, zpid);
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  if (!record) {
    os_log(OSLogType::error, Log::error(), "error adding deck: %{public}@", failure);
    self->tellFailure(NSLocalizedString("The deck could not be added."), failure);
    co_return;
  }
  const auto deck = self->deckModel(*record, book);
  os_log(Log::general(), "added deck for uuid: %{public}@", record->uuid);
  if (const auto found = record->metadata.find("isbn"); found != record->metadata.end())
    self->logEvent(AnalyticsEvent::flashcards_deck_create, {{"zpid", found->second}});
  if (auto list = self->_decks.value()) {
    list->insert(list->begin(), deck);
    self->_decks.accept(std::move(list));
  }
  if (const auto owner = self->delegate.lock())
    owner->deckAdded();
}

void FlashcardDeckListViewModel::renameDeck(const std::string& uuid, const std::string& title)
{
  spawn(&FlashcardDeckListViewModel::rename, std::static_pointer_cast<FlashcardDeckListViewModel>(shared_from_this()),
        uuid, title);
}

Task<> FlashcardDeckListViewModel::rename(std::shared_ptr<FlashcardDeckListViewModel> self, std::string uuid,
                                          std::string title)
{
  std::optional<JQFlashcardDeckRecord> record;
  std::string failure;
  try {
    record = co_await self->flashcards->updateDeck(uuid, title);
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  if (record) {
    os_log(Log::general(), "renamed deck for uuid: %{public}@", record->uuid);
    co_return;
  }
  os_log(OSLogType::error, Log::error(), "error renaming deck: %{public}@", failure);
  // The deck keeps its name: the list shows it again as stored.
  self->loadDecks();
  self->tellFailure(NSLocalizedString("The deck could not be renamed."), failure);
}

void FlashcardDeckListViewModel::deleteDeck(const std::string& uuid)
{
  spawn(&FlashcardDeckListViewModel::remove, std::static_pointer_cast<FlashcardDeckListViewModel>(shared_from_this()),
        uuid, nullptr, -1L);
}

Task<> FlashcardDeckListViewModel::remove(std::shared_ptr<FlashcardDeckListViewModel> self, std::string uuid,
                                          std::shared_ptr<FlashcardDeckViewModel> removed, long index)
{
  bool done = false;
  std::string failure;
  try {
    co_await self->flashcards->removeDeck(uuid);
    done = true;
  } catch (...) {
    failure = localizedDescription(std::current_exception());
  }
  if (done) {
    os_log(Log::general(), "deleted deck for uuid: %{public}@", uuid);
    co_return;
  }
  os_log(OSLogType::error, Log::error(), "error removing deck: %{public}@", failure);
  self->tellFailure(NSLocalizedString("The deck could not be deleted."), failure);
  // The deck is still the account's: show it again where it stood.
  auto list = self->_decks.value();
  if (!removed || !list)
    co_return;
  const auto present = std::any_of(list->begin(), list->end(),
                                   [&](const auto& deck) { return deck->deck.uuid == uuid; });
  if (present)
    co_return;
  const auto place = std::min(static_cast<std::size_t>(std::max(index, 0L)), list->size());
  list->insert(list->begin() + static_cast<long>(place), removed);
  self->_decks.accept(std::move(list));
}
