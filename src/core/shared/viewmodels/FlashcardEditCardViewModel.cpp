#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"

#include "platform/foundation/MainThread.h"

FlashcardEditCardViewModel::FlashcardEditCardViewModel(
    const std::shared_ptr<Flashcards>& flashcardsAPI, std::string uuid, JQFlashcardContentRecord front,
    JQFlashcardContentRecord back, AddCardAction addCardAction, UpdateCardAction updateCardAction,
    const std::shared_ptr<Book>& book, const std::weak_ptr<FlashcardEditCardViewModelDelegate>& delegate)
    : delegate(delegate), addCardAction(std::move(addCardAction)), updateCardAction(std::move(updateCardAction)),
      uuid(std::move(uuid)), frontInput(std::move(front)), backInput(std::move(back)), flashcardsAPI(flashcardsAPI),
      book(book)
{
}

void FlashcardEditCardViewModel::saveCard()
{
  assertMainThread("FlashcardEditCardViewModel.saveCard");
  if (!isEdited)
    return;
  isEdited = false;
  if (!uuid.empty()) {
    if (updateCardAction)
      updateCardAction(uuid, frontInput.value(), backInput.value());
  } else if (addCardAction) {
    addCardAction(frontInput.value(), backInput.value());
  }
}
