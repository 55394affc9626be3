#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/ImageMaking.h"
#include "core/shared/viewmodels/LibraryFormFactor.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/Driver.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class Book;
class Flashcards;
class FlashcardDeckViewModel;
struct DateClient;

// The delegate of a book's deck list: the flashcard panel.
class FlashcardDeckDelegate {
public:
  virtual ~FlashcardDeckDelegate() = default;
  // None once the reader's book is gone.
  virtual std::shared_ptr<Book> currentBook() const = 0;
  virtual void deckAdded() = 0;
  // A deck could not be added, renamed or deleted: what failed, and why.
  virtual void deckChangeFailed(const std::string& /*what*/, const std::string& /*reason*/) {}
};

// The flashcard decks of the book open in one reader, newest first, over the account's
// flashcards service: a loading flag, an empty flag, the time the list was last
// received, and the decks as deck models made afresh at every load. Adds, renames and
// deletes decks from its three inputs and logs each outcome. Activation clears the list
// and loads it; a load while one is outstanding is dropped. A failed list leaves the
// list and its time as they were; a failed deletion puts the deck back. Main thread.
class FlashcardDeckListViewModel : public RxViewModel, public AnalyticsLoggable {
public:
  using Decks = std::vector<std::shared_ptr<FlashcardDeckViewModel>>;
  using RenamePair = std::tuple<std::string, std::string>;

  // Call `make`: the model hears its own activation. Every deck it makes is given
  // `imageHandlerFactory` for the pictures of its card editors.
  explicit FlashcardDeckListViewModel(std::shared_ptr<Flashcards> flashcards,
                                      ImageHandlerFactory imageHandlerFactory = {});
  static std::shared_ptr<FlashcardDeckListViewModel> make(std::shared_ptr<Flashcards> flashcards,
                                                          ImageHandlerFactory imageHandlerFactory = {});
  ~FlashcardDeckListViewModel() override;

  virtual void reset();
  virtual void loadDecks();
  virtual void receiveDeckRecords(const std::vector<JQFlashcardDeckRecord>& records);
  virtual void bindAddDeck(const Driver<std::string>& titles);
  virtual void bindRenameDeck(const Driver<RenamePair>& pairs);
  virtual void bindDeleteDeck(const Driver<std::optional<long>>& indexes);
  virtual void addDeck(const std::string& title);
  virtual void renameDeck(const std::string& uuid, const std::string& title);
  virtual void deleteDeck(const std::string& uuid);

  // Loaded lists only.
  Observable<Decks> decks() const;
  Observable<bool> isLoading() const { return _isLoading; }
  Observable<std::string> lastSynced() const { return _lastSynced; }
  Driver<std::optional<bool>> isNullAndOrEmpty() const { return _isNullAndOrEmpty.asDriver(); }
  Driver<LibraryFormFactor> libraryFormFactor() const { return _libraryFormFactor.asDriver(); }
  // "MM/dd/yy 'at' h:mm a" of now.
  std::string lastSyncedText() const;

  BehaviorRelay<std::optional<bool>> _isNullAndOrEmpty{std::nullopt};
  BehaviorRelay<bool> _isLoading{false};
  BehaviorRelay<std::string> _lastSynced;
  BehaviorRelay<std::optional<Decks>> _decks{std::nullopt};
  std::weak_ptr<FlashcardDeckDelegate> delegate;
  std::string isbn;
  const std::shared_ptr<Flashcards> flashcards;
  const ImageHandlerFactory imageHandlerFactory;
  BehaviorRelay<LibraryFormFactor> _libraryFormFactor{LibraryFormFactor::phone};
  std::optional<DisposeBag> addDeckBag;

private:
  void didMake() override;
  std::weak_ptr<FlashcardDeckListViewModel> weakSelf();
  std::shared_ptr<FlashcardDeckViewModel> deckModel(const JQFlashcardDeckRecord& record,
                                                    const std::shared_ptr<Book>& book) const;
  void removeDeck(long index, const Decks& list);
  void tellFailure(const std::string& what, const std::string& reason) const;
  static Task<> add(std::shared_ptr<FlashcardDeckListViewModel> self, std::string title, std::string zpid,
                    std::shared_ptr<Book> book);
  static Task<> rename(std::shared_ptr<FlashcardDeckListViewModel> self, std::string uuid, std::string title);
  static Task<> remove(std::shared_ptr<FlashcardDeckListViewModel> self, std::string uuid,
                       std::shared_ptr<FlashcardDeckViewModel> removed, long index);

  DEPENDENCY(DateClient, date_);
};
