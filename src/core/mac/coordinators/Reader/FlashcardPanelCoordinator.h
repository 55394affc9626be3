#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/shared/viewmodels/FiguresInTOCItem.h"
#include "core/shared/viewmodels/FlashcardDeckListViewModel.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/study/JQFlashcardContentRecord.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/PublishRelay.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class BookPanelsCoordinator;
class BookViewModel;
class FigureListViewModel;
class FlashcardCardItemCellView;
class FlashcardCardViewModel;
class FlashcardCardsViewController;
class FlashcardFigurePickerViewController;
class FlashcardDeckViewModel;
class FlashcardDecksViewController;
class FlashcardsCoordinator;
class NSStoryboard;
class PanelViewController2;
class PendingFlashcardData;
class PopupWindows;
class ReaderCoordinator;
class ReaderViewModel;
class TOCCoordinator;
class WorkbookFlashcardsViewController;
struct UserServiceClient;

// The flashcards tab of one reader's workbook: the tab itself, a panel stack with the
// deck list at its root and an open deck's cards above it, and the book's deck list
// model. It turns presses in the tab and the rows into requests to the deck models,
// asks before a deck is deleted, opens the review window, and keeps text or a figure
// from the page as pending card data until a delivered list opens the deck it is for.
// Main thread.
class FlashcardPanelCoordinator : public Coordinator,
                                  public FlashcardDeckDelegate,
                                  public std::enable_shared_from_this<FlashcardPanelCoordinator> {
public:
  using Decks = std::vector<std::shared_ptr<FlashcardDeckViewModel>>;
  struct Partners {
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<BookViewModel> bookViewModel;
    std::weak_ptr<ReaderCoordinator> readerCoordinator;
    std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
    std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator;
    std::weak_ptr<TOCCoordinator> tocCoordinator;
  };

  // Call `make`: the set-up binds the coordinator to its tab and models.
  explicit FlashcardPanelCoordinator(Partners partners);
  static std::shared_ptr<FlashcardPanelCoordinator> make(Partners partners);
  ~FlashcardPanelCoordinator() override;

  void start() override {}

  // Navigation and display.
  virtual void showDeckList();
  virtual void reloadDecks();
  virtual void openDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck);
  virtual void openDeckViewModel(const std::shared_ptr<FlashcardDeckViewModel>& deck, bool addingCard);
  virtual void showDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck);
  virtual void showDeckHeader(bool showStudy);
  virtual void addDeckOrCard();
  virtual void studyOpenedDeck();
  virtual void studyDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck);

  // Deck requests.
  virtual void saveDeckName(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& name);
  virtual void confirmDeleteDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck);
  virtual void endAddingDeck();

  // Card requests of the card rows. `editCard` answers whether the deck took the card;
  // pending page content stays unhandled until it did.
  // Why the opened deck refused the last card, for the person; empty when unknown.
  virtual std::string cardSaveFailure() const;
  virtual TaskHandle<bool> editCard(const std::shared_ptr<FlashcardCardViewModel>& card,
                                    const JQFlashcardContentRecord& front, const JQFlashcardContentRecord& back);
  virtual void deleteCard(const std::shared_ptr<FlashcardCardViewModel>& card);
  virtual bool cancelAddingCard();
  // Opens the figure picker for the row's card (none for a new card), closing an open one.
  virtual void presentFigurePicker(const std::shared_ptr<FlashcardCardViewModel>& card,
                                   const std::shared_ptr<FlashcardCardItemCellView>& cell);

  // Content from the page, through the flashcards coordinator.
  virtual void setPendingText(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& text);
  virtual void setPendingFigure(const std::shared_ptr<FlashcardDeckViewModel>& deck,
                                const JQBookLocation& imageLocation, const std::string& imagePath,
                                const std::string& altText);
  // The alt text of the book's figure with that image path; empty without one.
  virtual std::string altText(const std::string& forImagePath) const;

  // FlashcardDeckDelegate
  std::shared_ptr<Book> currentBook() const override;
  void deckAdded() override;
  void deckChangeFailed(const std::string& what, const std::string& reason) override;

  const std::shared_ptr<WorkbookFlashcardsViewController>& workbookFlashcardsVC();
  const std::shared_ptr<PanelViewController2>& panelViewController();
  const std::shared_ptr<FlashcardDecksViewController>& flashcardDecksViewController();
  const std::shared_ptr<FlashcardCardsViewController>& flashcardCardsViewController();
  const std::shared_ptr<FlashcardFigurePickerViewController>& pickerVC();
  // None for good when the account has no flashcards service.
  const std::shared_ptr<FlashcardDeckListViewModel>& flashcardDeckListViewModel();

  // The flashcards coordinator is made after this one.
  void setFlashcardsCoordinator(const std::shared_ptr<FlashcardsCoordinator>& coordinator)
  {
    partners_.flashcardsCoordinator = coordinator;
  }
  const Decks& decks() const { return decks_; }
  const Partners& partners() const { return partners_; }
  std::shared_ptr<FlashcardDeckViewModel> openedDeck() const { return openedDeck_.lock(); }
  std::shared_ptr<FlashcardDeckViewModel> deckBeingReviewed() const { return deckBeingReviewed_.lock(); }
  std::shared_ptr<PendingFlashcardData> pendingData() const { return pendingForDeckLoadFlashcardData.value(); }
  bool cardsEdited() const { return cardsEdited_; }
  bool openNewDeck() const { return openNewDeck_; }
  const std::optional<JQBookLocation>& lastLocation() const { return lastLocation_; }
  const std::vector<FiguresInTOCItem>& figures() const { return figures_; }
  std::shared_ptr<PopupWindows> currentPopup;

  BehaviorRelay<std::shared_ptr<PendingFlashcardData>> pendingForDeckLoadFlashcardData{
      std::shared_ptr<PendingFlashcardData>()};
  BehaviorRelay<std::string> addFlashcardDeckRequests{""};
  BehaviorRelay<FlashcardDeckListViewModel::RenamePair> renameFlashcardDeckRequests{{"", ""}};
  PublishRelay<std::optional<long>> indexOfDecksToDelete;

private:
  void setUp();
  void bindDeckList();
  void bindPanelNavigation();
  void bindFigureList();
  void bindLastLocation();
  void decksDidUpdate(const Decks& decks, bool isLoading);
  void markPendingHandled();
  void popToRoot();
  void showDeckListHeader();
  void closeReviewOfRemovedDeck(const Decks& decks);
  std::optional<long> deckIndex(const std::shared_ptr<FlashcardDeckViewModel>& deck) const;
  std::string bookId() const;
  std::shared_ptr<FlashcardPanelCoordinator> strongSelf();
  NSStoryboard& commonStoryboard();
  NSStoryboard& flashcardsStoryboard();
  static Task<bool> saveEditedCard(std::shared_ptr<FlashcardPanelCoordinator> self, TaskHandle<bool> saving);

  Partners partners_;
  std::weak_ptr<FlashcardDeckViewModel> deckBeingReviewed_;
  std::weak_ptr<FlashcardDeckViewModel> openedDeck_;
  std::weak_ptr<FigureListViewModel> figureListViewModel_;
  DisposeBag disposeBag_;
  bool cardsEdited_ = false;
  std::optional<JQBookLocation> lastLocation_;
  std::vector<FiguresInTOCItem> figures_;
  bool openNewDeck_ = false;
  // The decks listed as a new one was asked for: the new one is the deck not among them.
  std::vector<std::string> decksBeforeAdding_;
  Decks decks_;
  Cancellables subscriptions_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> flashcardsStoryboard_;
  std::shared_ptr<PanelViewController2> panelViewController_;
  std::shared_ptr<WorkbookFlashcardsViewController> workbookFlashcardsVC_;
  std::shared_ptr<FlashcardDecksViewController> flashcardDecksViewController_;
  std::shared_ptr<FlashcardCardsViewController> flashcardCardsViewController_;
  std::shared_ptr<FlashcardFigurePickerViewController> pickerVC_;
  std::optional<std::shared_ptr<FlashcardDeckListViewModel>> flashcardDeckListViewModel_;

  DEPENDENCY(UserServiceClient, userService_);
};
