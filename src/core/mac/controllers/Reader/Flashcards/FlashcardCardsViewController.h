#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <string>
#include <vector>

class BookViewModel;
class FlashcardDeckViewModel;
class FlashcardPanelCoordinator;
class PendingFlashcardData;

// The card list of an open deck. An early form until the card rows are built: it keeps
// what it was given and writes down each request as one line.
class FlashcardCardsViewController : public NSViewController {
public:
  explicit FlashcardCardsViewController(const NSCoder& coder);
  ~FlashcardCardsViewController() override;

  void loadView() override;

  virtual void configure(const std::shared_ptr<PendingFlashcardData>& pending,
                         const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator,
                         const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel);
  virtual void startAddingCard();
  // Always true.
  virtual bool cancelAddingCard();
  virtual void removeCard(const std::string& uuid);

  std::shared_ptr<FlashcardDeckViewModel> deck() const { return deck_; }
  std::shared_ptr<PendingFlashcardData> pending() const { return pending_; }
  std::vector<std::string> calls;

private:
  std::shared_ptr<FlashcardDeckViewModel> deck_;
  std::shared_ptr<PendingFlashcardData> pending_;
  std::weak_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator_;
};
