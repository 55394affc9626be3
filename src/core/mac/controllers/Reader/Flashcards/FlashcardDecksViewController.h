#pragma once

#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/tables/ScrolledTableViewController.h"

#include <memory>
#include <vector>

class FlashcardDeckViewModel;
class FlashcardPanelCoordinator;

// The deck list of the flashcards tab: one deck row per deck, newest first, and while a
// deck is being named its entry row on top. Every request a row raises goes to the panel
// coordinator; the table decides which rows exist, where Tab leaves a row, and brings
// the focus back 1.0 s after a list that follows a name it saved. Main thread.
class FlashcardDecksViewController : public ScrolledTableViewController, public BasicTableViewDataSource {
public:
  using Decks = std::vector<std::shared_ptr<FlashcardDeckViewModel>>;
  // The content marker of the entry row.
  static constexpr int newDeckRow = 1;

  explicit FlashcardDecksViewController(const NSCoder& coder);
  ~FlashcardDecksViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator);
  virtual void startAddingDeck();
  virtual void updateDecks(const Decks& decks);
  virtual void cancelAddingDeck();

  std::shared_ptr<NSView> tableView(BasicTableView& tableView, long viewForRow, const std::any& item,
                                    bool isLastRow) override;

  const Decks& decks() const { return decks_; }
  bool addingNewDeck() const { return addingNewDeck_; }
  bool weCausedTheUpdate() const { return weCausedTheUpdate_; }

private:
  std::weak_ptr<FlashcardDecksViewController> weakSelf();
  void loadRows();
  // The entry row shows and its name is not saved yet.
  bool namingNewDeck() const { return addingNewDeck_ && savedRound_ != addingRound_; }
  std::weak_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator_;
  Decks decks_;
  bool addingNewDeck_ = false;
  bool weCausedTheUpdate_ = false;
  // Counts the new decks asked for, so that a later step can tell one was asked for since.
  unsigned addingRound_ = 0;
  // The round of the last entry row whose name was saved.
  unsigned savedRound_ = 0;
};
