#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/study/JQFlashcardContentRecord.h"
#include "platform/reactive/BehaviorRelay.h"

#include <functional>
#include <memory>
#include <string>

class Book;
class Flashcards;
class FlashcardEditCardViewModel;

// The owner of a deck's card editors (the card list); no editor calls it.
class FlashcardEditCardViewModelDelegate {
public:
  virtual ~FlashcardEditCardViewModelDelegate() = default;
  virtual void editCardViewModelChanged(FlashcardEditCardViewModel& editor) = 0;
};

// One card while it is added or edited: the sides to send and whether there is
// anything to send. Without a uuid the card is added, with one it is updated; the deck
// writes the uuid of a card it has just added into the editor that asked for it.
// Main thread.
class FlashcardEditCardViewModel : public RxViewModel {
public:
  using AddCardAction = std::function<void(const JQFlashcardContentRecord&, const JQFlashcardContentRecord&)>;
  using UpdateCardAction =
      std::function<void(const std::string&, const JQFlashcardContentRecord&, const JQFlashcardContentRecord&)>;

  FlashcardEditCardViewModel(const std::shared_ptr<Flashcards>& flashcardsAPI, std::string uuid,
                             JQFlashcardContentRecord front, JQFlashcardContentRecord back,
                             AddCardAction addCardAction, UpdateCardAction updateCardAction,
                             const std::shared_ptr<Book>& book,
                             const std::weak_ptr<FlashcardEditCardViewModelDelegate>& delegate);

  // Sends the inputs once when edited: an update with the uuid, else an add.
  virtual void saveCard();

  std::weak_ptr<FlashcardEditCardViewModelDelegate> delegate;
  const AddCardAction addCardAction;
  const UpdateCardAction updateCardAction;
  std::string uuid;
  BehaviorRelay<JQFlashcardContentRecord> frontInput;
  BehaviorRelay<JQFlashcardContentRecord> backInput;
  bool isEdited = false;
  std::weak_ptr<Flashcards> flashcardsAPI;
  const std::shared_ptr<Book> book;
};
