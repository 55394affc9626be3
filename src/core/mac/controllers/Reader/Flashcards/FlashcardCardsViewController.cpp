#include "core/mac/controllers/Reader/Flashcards/FlashcardCardsViewController.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/PendingFlashcardData.h"
#include "platform/appkit/controls/NSTextField.h"

FlashcardCardsViewController::FlashcardCardsViewController(const NSCoder& coder) : NSViewController(coder) {}

FlashcardCardsViewController::~FlashcardCardsViewController() = default;

void FlashcardCardsViewController::loadView()
{
  const auto screen = makePlaceholderScreen(340, 480);
  screen.title->setStringValue("");
  setView(screen.root);
}

void FlashcardCardsViewController::configure(const std::shared_ptr<PendingFlashcardData>& pending,
                                             const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator,
                                             const std::shared_ptr<BookViewModel>&,
                                             const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel)
{
  deck_ = flashcardDeckViewModel;
  pending_ = pending;
  flashcardPanelCoordinator_ = flashcardPanelCoordinator;
  std::string line = "configure " + (deck_ ? deck_->deck.title : std::string("(none)"));
  if (pending && !pending->handled)
    line += pending->pendingText ? " with text " + *pending->pendingText
                                 : " with figure " + pending->pendingImagePath.value_or("");
  calls.push_back(line);
}

void FlashcardCardsViewController::startAddingCard() { calls.push_back("startAddingCard"); }

bool FlashcardCardsViewController::cancelAddingCard()
{
  calls.push_back("cancelAddingCard");
  return true;
}

void FlashcardCardsViewController::removeCard(const std::string& uuid) { calls.push_back("removeCard " + uuid); }
