#include "core/mac/controllers/Reader/Flashcards/FlashcardCardsViewController.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardCardItemCellView.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardToolTipCellView.h"
#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/PendingFlashcardData.h"
#include "platform/appkit/views/IndexSet.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/Debounce.h"

FlashcardCardsViewController::FlashcardCardsViewController(const NSCoder& coder) : ScrolledTableViewController(coder) {}

FlashcardCardsViewController::~FlashcardCardsViewController() = default;

std::weak_ptr<FlashcardCardsViewController> FlashcardCardsViewController::weakSelf()
{
  return std::static_pointer_cast<FlashcardCardsViewController>(shared_from_this());
}

void FlashcardCardsViewController::loadView()
{
  loadScrolledTable("card", [](BasicTableView& table) {
    // Rows size themselves: a card row to its box, the tip to its texts.
    table.setRowHeight(FlashcardCardItemCellView::viewingCardHeight + 2 * FlashcardCardItemCellView::rowMargin);
    table.setUsesAutomaticRowHeights(true);
    table.register_([] { return FlashcardCardItemCellView::makeWithViews(); }, FlashcardCardItemCellView::identifier);
    table.register_([] { return FlashcardToolTipCellView::makeWithViews(); }, FlashcardToolTipCellView::identifier);
  });
}

void FlashcardCardsViewController::viewDidLoad()
{
  ScrolledTableViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteTOCBackground());
  table()->setAccessibilityLabel(NSLocalizedString("Flashcards"));
  table()->setBackgroundColor(paletteTOCBackground());
  scrollView()->setAccessibilityLabel(NSLocalizedString("Flashcards scroll area"));
  scrollView()->setBackgroundColor(paletteTOCBackground());
}

// MARK: Showing a deck

void FlashcardCardsViewController::configure(const std::shared_ptr<PendingFlashcardData>& pending,
                                             const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator,
                                             const std::shared_ptr<BookViewModel>& bookViewModel,
                                             const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel)
{
  assertMainThread("FlashcardCardsViewController.configure");
  loadViewIfNeeded();
  pending_ = pending && !pending->handled ? pending : nullptr;
  flashcardPanelCoordinator_ = flashcardPanelCoordinator;
  bookViewModel_ = bookViewModel;
  flashcardDeckViewModel_ = flashcardDeckViewModel;
  heldList_.reset();
  addingNewCard_ = false;
  awaitingFirstList_ = true;
  configureTable("FlashcardCardsViewController",
                 std::static_pointer_cast<BasicTableViewDataSource>(weakSelf().lock()));
  scrollView()->setHidden(false);
  table()->loadContent({});
  bindDeck();
}

void FlashcardCardsViewController::bindDeck()
{
  cardsDisposeBag_ = DisposeBag();
  const auto deck = flashcardDeckViewModel_;
  if (deck) {
    deck->editCardViewModelDelegate =
        std::static_pointer_cast<FlashcardEditCardViewModelDelegate>(
            std::static_pointer_cast<FlashcardCardsViewController>(shared_from_this()));
    deck->filterCards(ViewByConfidenceOptions::all);
  }
  cards_.clear();
  if (!deck)
    return;
  if (const auto coordinator = flashcardPanelCoordinator_.lock())
    coordinator->showDeckHeader(false);
  const auto self = weakSelf();
  combineLatest(Observable<Cards>(deck->_filteredCards), Observable<bool>(deck->_isLoading))
      .debounce(1.0)
      .subscribe([self](const std::tuple<Cards, bool>& pair) {
        if (const auto controller = self.lock())
          controller->showCards(std::get<0>(pair), std::get<1>(pair));
      })
      .disposed(cardsDisposeBag_);
  deck->setActive(true);
}

void FlashcardCardsViewController::showCards(const Cards& cards, bool isLoading)
{
  const auto coordinator = flashcardPanelCoordinator_.lock();
  // A list that arrives once the deck was left (back to the deck list) changes nothing
  // there: not the header, not the progress.
  if (coordinator) {
    const auto opened = coordinator->openedDeck();
    if (!opened || !flashcardDeckViewModel_ || opened->deck.uuid != flashcardDeckViewModel_->deck.uuid)
      return;
    coordinator->workbookFlashcardsVC()->progressIndicatorVC()->showProgress(isLoading);
  }
  if (isLoading)
    return;
  // A reload would drop a row's unsaved typing: the list waits until the edit ends.
  if (rowHasUnsavedEdits()) {
    heldList_ = std::make_pair(cards, isLoading);
    return;
  }
  heldList_.reset();
  // The new-card row the add button opened before the list came stays on top of it.
  const bool askedBeforeTheList = addingNewCard_ && awaitingFirstList_;
  awaitingFirstList_ = false;
  addingNewCard_ = askedBeforeTheList;
  needStudyTip_ = false;
  if (cards.empty()) {
    addingNewCard_ = true;
    needStudyTip_ = true;
  } else if (pending_) {
    addingNewCard_ = true;
  }
  if (coordinator)
    coordinator->showDeckHeader(!cards.empty());
  cards_ = cards;
  loadRows();
  if (!addingNewCard_ && focusFirstCard_) {
    const std::weak_ptr<BasicTableView> list = table();
    DispatchQueue::main().async([list] {
      if (const auto table = list.lock())
        table->cellView(0, true);
    });
  }
  focusFirstCard_ = addingNewCard_;
}

bool FlashcardCardsViewController::rowHasUnsavedEdits() const
{
  const auto list = table();
  if (!list)
    return false;
  for (long row = 0; row < list->numberOfRows(); ++row) {
    const auto cell = std::dynamic_pointer_cast<FlashcardCardItemCellView>(list->view(0, row, false));
    if (cell && cell->hasUnsavedEdits())
      return true;
  }
  return false;
}

void FlashcardCardsViewController::editEnded()
{
  if (!heldList_ || rowHasUnsavedEdits())
    return;
  const auto [cards, isLoading] = *heldList_;
  heldList_.reset();
  showCards(cards, isLoading);
}

void FlashcardCardsViewController::loadRows()
{
  std::vector<std::any> rows;
  rows.reserve(cards_.size() + 2);
  if (addingNewCard_) {
    rows.emplace_back(newCardRow);
    if (needStudyTip_)
      rows.emplace_back(studyTipRow);
  }
  for (const auto& card : cards_)
    rows.emplace_back(std::static_pointer_cast<RowIdentity>(card));
  table()->loadContent(std::move(rows));
}

void FlashcardCardsViewController::startAddingCard()
{
  addingNewCard_ = true;
  needStudyTip_ = cards_.empty();
  loadRows();
  announce(NSLocalizedString("New card added"));
}

bool FlashcardCardsViewController::cancelAddingCard()
{
  focusFirstCard_ = false;
  if (!cards_.empty()) {
    addingNewCard_ = false;
    loadRows();
  } else if (const auto coordinator = flashcardPanelCoordinator_.lock()) {
    coordinator->showDeckList();
  }
  return true;
}

void FlashcardCardsViewController::removeCard(const std::string& uuid)
{
  if (!flashcardDeckViewModel_)
    return;
  // The deck's next card list shows the result.
  flashcardDeckViewModel_->removeCard(uuid);
}

void FlashcardCardsViewController::insertFigureInNewCard()
{
  if (const auto row = cardRow(0))
    row->insertFigureForFocusedSide();
}

std::shared_ptr<FlashcardCardItemCellView> FlashcardCardsViewController::cardRow(long row) const
{
  const auto list = table();
  if (!list || row < 0 || row >= list->numberOfRows())
    return nullptr;
  return std::dynamic_pointer_cast<FlashcardCardItemCellView>(list->view(0, row, true));
}

// MARK: Rows

NSAttributedString FlashcardCardsViewController::studyTipText() const
{
  const auto font = NSFont::systemFont(13, NSFont::Weight::light);
  const NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, font},
                                                  {NSAttributedString::Key::foregroundColor, paletteBrightText()}};
  const auto bookModel = bookViewModel_.lock();
  const auto book = bookModel ? bookModel->book() : nullptr;
  if (!book || !book->containsFigures())
    return NSAttributedString(NSLocalizedString("Copy and paste text from the book right into a flashcard"),
                              attributes);
  NSMutableAttributedString text(
      NSLocalizedString("Save images, figures, and diagrams to your flashcards by selecting "), attributes);
  auto attachment =
      std::make_shared<NSTextAttachment>(tinted(NSImage::imageNamed("icon_tab_figures"), paletteThemeColor6A()));
  attachment->setBounds({0, -3, 14, 14});
  NSMutableAttributedString icon{NSAttributedString(attachment)};
  icon.addAttributes(attributes, {0, icon.length()});
  text.append(icon);
  text.append(NSAttributedString(
      NSLocalizedString(" in the textfield or hovering over any image in the book."), attributes));
  return text;
}

std::shared_ptr<NSView> FlashcardCardsViewController::tableView(BasicTableView& tableView, long viewForRow,
                                                                const std::any& item, bool)
{
  const auto self = weakSelf();
  if (addingNewCard_ && needStudyTip_ && viewForRow == 1) {
    const auto tip = std::dynamic_pointer_cast<FlashcardToolTipCellView>(
        tableView.makeView(FlashcardToolTipCellView::identifier, shared_from_this()));
    if (!tip)
      return nullptr;
    tip->configure(studyTipText(), [self] {
      if (const auto controller = self.lock())
        controller->insertFigureInNewCard();
    });
    return tip;
  }
  const auto row = std::dynamic_pointer_cast<FlashcardCardItemCellView>(
      tableView.makeView(FlashcardCardItemCellView::identifier, shared_from_this()));
  const auto coordinator = flashcardPanelCoordinator_.lock();
  const auto bookModel = bookViewModel_.lock();
  if (!row || !coordinator || !bookModel)
    return nullptr;
  const auto book = bookModel->book();
  const bool hasFigures = book && book->containsFigures();
  // The rows' own controls precede the marker in the key-view loop: Tab leaves the list
  // for the view after it.
  const auto tab = [self] {
    if (const auto controller = self.lock())
      controller->tabOutOfRow(false, PastTheList::afterMarker);
  };
  const auto backtab = [self] {
    if (const auto controller = self.lock())
      controller->backtabOutOfRow();
  };
  const std::weak_ptr<BasicTableView> list = std::static_pointer_cast<BasicTableView>(tableView.shared_from_this());
  // Focus reached the row (one of its items, or edit mode began): the row becomes the
  // table's selected row, so that Tab steps on from the focused item. The table gives a
  // newly selected row's first item the focus: the item that had it gets it back.
  const auto focusRow = [list](long index) {
    return [list, index] {
      const auto table = list.lock();
      if (!table || index < 0 || index >= table->numberOfRows())
        return;
      if (table->selectedRow() != index) {
        const auto window = table->window();
        const auto focused = window ? std::dynamic_pointer_cast<NSView>(window->firstResponder()) : nullptr;
        table->selectRowIndexes(IndexSet(std::size_t(index)), false);
        if (focused && window->firstResponder() != focused)
          window->makeFirstResponder(focused);
      }
      table->setCurrentlySelectedRow(index);
    };
  };
  row->setEditEndedMethod([self] {
    if (const auto controller = self.lock())
      controller->editEnded();
  });
  if (addingNewCard_ && viewForRow == 0) {
    const auto pending = pending_;
    row->configure(nullptr, coordinator, false, hasFigures, pending ? pending->pendingText : std::nullopt,
                   pending ? pending->pendingImageLocation : std::nullopt,
                   pending ? pending->pendingImagePath : std::nullopt,
                   pending ? pending->pendingAltText : std::nullopt, book, focusRow(0), tab, backtab);
    // Waiting content goes into one new-card row only.
    pending_.reset();
    return row;
  }
  const auto* held = std::any_cast<std::shared_ptr<RowIdentity>>(&item);
  const auto card = held ? std::dynamic_pointer_cast<FlashcardCardViewModel>(*held) : nullptr;
  if (!card || !flashcardDeckViewModel_)
    return nullptr;
  row->configure(card, coordinator, flashcardDeckViewModel_->_hasBeenReviewed.value(), hasFigures, std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt, book, focusRow(viewForRow), tab, backtab);
  return row;
}
