#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/ImageMaking.h"
#include "core/shared/viewmodels/LibraryFormFactor.h"
#include "core/shared/viewmodels/ProficiencyType.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/viewmodels/ViewByConfidenceOptions.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class Flashcards;
class FlashcardCardReviewViewModel;
class FlashcardCardViewModel;
class FlashcardEditCardViewModel;
class FlashcardEditCardViewModelDelegate;
struct NotificationCenterClient;

// One flashcard deck of the open book: its record as last loaded, its cards as card
// models, the cards the confidence filter keeps, the card editors of edit mode, and the
// card operations through the flashcards service. Shared by the deck list, the card
// list, the panel and the review window; rows find a deck again by its uuid. Failures
// are written to the error log and change nothing. Main thread.
class FlashcardDeckViewModel : public RxViewModel, public AnalyticsLoggable, public RowIdentity {
public:
  using Cards = std::vector<std::shared_ptr<FlashcardCardViewModel>>;
  using EditCards = std::vector<std::shared_ptr<FlashcardEditCardViewModel>>;
  using Content = JQFlashcardContentRecord;

  // Call `make`: the model hears the review's marks and its own activation. The card
  // editors load their figures through handlers of `imageHandlerFactory`; without one
  // they show no pictures of their own.
  FlashcardDeckViewModel(std::shared_ptr<Flashcards> flashcards, JQFlashcardDeckRecord deck,
                         Observable<LibraryFormFactor> formFactor, std::shared_ptr<Book> book,
                         ImageHandlerFactory imageHandlerFactory = {});
  static std::shared_ptr<FlashcardDeckViewModel> make(std::shared_ptr<Flashcards> flashcards,
                                                      JQFlashcardDeckRecord deck,
                                                      Observable<LibraryFormFactor> formFactor,
                                                      std::shared_ptr<Book> book,
                                                      ImageHandlerFactory imageHandlerFactory = {});
  ~FlashcardDeckViewModel() override;

  // The cards not marked as known, by the deck's own latest marks; not clamped at 0.
  virtual std::int32_t weakCardCount() const;
  virtual void refreshCardProficiencies(const FlashcardCardReviewViewModel& reviewCard);
  virtual std::int32_t countLatestMarks(ProficiencyType mark) const;
  virtual void filterCards(ViewByConfidenceOptions option);
  virtual std::shared_ptr<FlashcardEditCardViewModel> cardViewModel(long index) const;
  virtual void enterEditMode(const std::string& cardUuid);
  // A blank editor, put first among the editors.
  virtual std::shared_ptr<FlashcardEditCardViewModel> makeEditCardViewModels();
  // A second reload while one runs is dropped.
  virtual void reloadDeck();
  // Each handle finishes true when the service stored the card, false when it failed.
  virtual TaskHandle<bool> addCard(const Content& front, const Content& back);
  virtual TaskHandle<bool> updateCard(const std::string& uuid, const Content& front, const Content& back);
  virtual TaskHandle<bool> removeCard(const std::string& uuid);

  std::optional<bool> matches(const RowIdentity& item) const override;

  // The add or update the editors' actions started last, so that whoever saved an
  // editor can learn whether the service took the card.
  std::optional<TaskHandle<bool>> lastCardSave;
  // Why the last card that could not be added or changed was refused, for the person
  // ("The disk is full."); empty after a card that was kept.
  std::string lastCardSaveFailure;
  std::function<void(const Content&, const Content&)> addCardAction;
  std::function<void(const std::string&, const Content&, const Content&)> updateCardAction;
  std::weak_ptr<FlashcardEditCardViewModelDelegate> editCardViewModelDelegate;
  const Observable<LibraryFormFactor> formFactor;
  BehaviorRelay<bool> _isLoading{false};
  BehaviorRelay<std::optional<Cards>> _cards{std::nullopt};
  BehaviorRelay<Cards> _filteredCards;
  BehaviorRelay<EditCards> _editCards;
  BehaviorRelay<ViewByConfidenceOptions> _filterByConfidence{ViewByConfidenceOptions::all};
  BehaviorRelay<bool> _hasBeenReviewed{false};
  JQFlashcardDeckRecord deck;
  const std::shared_ptr<Flashcards> flashcards;
  const std::shared_ptr<Book> book;
  const ImageHandlerFactory imageHandlerFactory;
  Cancellables subscriptions;

private:
  void didMake();
  std::shared_ptr<FlashcardCardViewModel> cardModel(const JQFlashcardCardRecord& card) const;
  std::shared_ptr<FlashcardEditCardViewModel> editor(const std::string& uuid, const Content& front,
                                                     const Content& back) const;
  const NotificationCenterClient& notificationCenter() const;
  static Task<> reload(std::shared_ptr<FlashcardDeckViewModel> self);
  static Task<bool> add(std::shared_ptr<FlashcardDeckViewModel> self, Content front, Content back);
  static Task<bool> update(std::shared_ptr<FlashcardDeckViewModel> self, std::string uuid, Content front,
                           Content back);
  static Task<bool> remove(std::shared_ptr<FlashcardDeckViewModel> self, std::string uuid);

  DEPENDENCY(NotificationCenterClient, notificationCenter_);
};
