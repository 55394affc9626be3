#pragma once

#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/tables/ScrolledTableViewController.h"
#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookViewModel;
class FlashcardCardItemCellView;
class FlashcardCardViewModel;
class FlashcardDeckViewModel;
class FlashcardPanelCoordinator;
class NSAttributedString;
class PendingFlashcardData;

// The card list of an open deck: one card row per card the deck's confidence filter
// keeps, and while a card is being added a new-card row on top, with the study tip
// under it when the deck shows no card. The list follows the deck model (a change of
// the cards or of the loading flag reaches it once it has stood for 1 second), drives
// the tab's progress indicator, hands content waiting from the page to the new-card
// row, and moves the keyboard focus between rows and out of the table. A list that
// arrives while a row holds unsaved edits waits until that edit ends. Main thread.
class FlashcardCardsViewController : public ScrolledTableViewController,
                                     public BasicTableViewDataSource,
                                     public FlashcardEditCardViewModelDelegate {
public:
  using Cards = std::vector<std::shared_ptr<FlashcardCardViewModel>>;
  // The content markers of the two extra rows.
  static constexpr int newCardRow = 1;
  static constexpr int studyTipRow = 2;

  explicit FlashcardCardsViewController(const NSCoder& coder);
  ~FlashcardCardsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindDeck();
  virtual void insertFigureInNewCard();
  virtual void configure(const std::shared_ptr<PendingFlashcardData>& pending,
                         const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator,
                         const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel);
  virtual void startAddingCard();
  // Always true.
  virtual bool cancelAddingCard();
  virtual void removeCard(const std::string& uuid);

  std::shared_ptr<NSView> tableView(BasicTableView& tableView, long viewForRow, const std::any& item,
                                    bool isLastRow) override;
  // The deck builds its card editors for this list; the list needs nothing from them.
  void editCardViewModelChanged(FlashcardEditCardViewModel&) override {}

  // The tip's text for the book: the figures sentence with its inline icon, or the
  // plain one.
  NSAttributedString studyTipText() const;

  std::shared_ptr<FlashcardDeckViewModel> deck() const { return flashcardDeckViewModel_; }
  std::shared_ptr<PendingFlashcardData> pending() const { return pending_; }
  const Cards& cards() const { return cards_; }
  bool addingNewCard() const { return addingNewCard_; }
  bool needStudyTip() const { return needStudyTip_; }
  bool focusFirstCard() const { return focusFirstCard_; }
  // A delivered list kept back while a row had unsaved edits.
  bool holdsList() const { return heldList_.has_value(); }
  // The row view at the index, made when needed; none for a row without a card row.
  std::shared_ptr<FlashcardCardItemCellView> cardRow(long row) const;

private:
  std::weak_ptr<FlashcardCardsViewController> weakSelf();
  void showCards(const Cards& cards, bool isLoading);
  void loadRows();
  bool rowHasUnsavedEdits() const;
  void editEnded();
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator_;
  bool addingNewCard_ = false;
  bool needStudyTip_ = false;
  bool focusFirstCard_ = false;
  // Until the deck's first list shows: a new card asked for meanwhile stays open then.
  bool awaitingFirstList_ = false;
  std::shared_ptr<PendingFlashcardData> pending_;
  std::shared_ptr<FlashcardDeckViewModel> flashcardDeckViewModel_;
  DisposeBag cardsDisposeBag_;
  Cards cards_;
  std::optional<std::pair<Cards, bool>> heldList_;
};
