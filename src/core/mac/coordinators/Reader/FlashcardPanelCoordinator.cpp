#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardCardsViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardCardItemCellView.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardDecksViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FigureListViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"
#include "core/shared/viewmodels/PendingFlashcardData.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/reactive/operators/CatchError.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"

#include <algorithm>

namespace {

std::string uuidOf(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  return deck ? deck->deck.uuid : std::string();
}

Task<bool> refused() { co_return false; }

} // namespace

FlashcardPanelCoordinator::FlashcardPanelCoordinator(Partners partners) : partners_(std::move(partners))
{
  if (const auto book = partners_.bookViewModel.lock())
    figureListViewModel_ = book->figureListViewModel();
}

std::shared_ptr<FlashcardPanelCoordinator> FlashcardPanelCoordinator::make(Partners partners)
{
  auto coordinator = std::make_shared<FlashcardPanelCoordinator>(std::move(partners));
  coordinator->setUp();
  return coordinator;
}

FlashcardPanelCoordinator::~FlashcardPanelCoordinator() = default;

std::shared_ptr<FlashcardPanelCoordinator> FlashcardPanelCoordinator::strongSelf()
{
  return shared_from_this();
}

void FlashcardPanelCoordinator::setUp()
{
  assertMainThread("FlashcardPanelCoordinator.init");
  workbookFlashcardsVC()->populate(strongSelf());
  const auto model = partners_.bookViewModel.lock();
  const auto book = model ? model->book() : nullptr;
  if (book && book->isSideLoaded()) {
    const auto& progress = workbookFlashcardsVC()->progressIndicatorVC();
    if (progress->view()->superview()) {
      progress->setVisible(false);
      progress->stopAnimating();
    }
    workbookFlashcardsVC()->showUnavailable();
    return;
  }
  subscriptions_.clear();
  bindDeckList();
  bindPanelNavigation();
  bindFigureList();
  bindLastLocation();
}

// MARK: Lazy parts

NSStoryboard& FlashcardPanelCoordinator::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = ::make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& FlashcardPanelCoordinator::flashcardsStoryboard()
{
  if (!flashcardsStoryboard_)
    flashcardsStoryboard_ = ::make<NSStoryboard>("Flashcards");
  return *flashcardsStoryboard_;
}

const std::shared_ptr<PanelViewController2>& FlashcardPanelCoordinator::panelViewController()
{
  if (!panelViewController_) {
    auto controller = instantiateControllerOrFail<PanelViewController2>(commonStoryboard());
    controller->loadViewIfNeeded();
    panelViewController_ = std::move(controller);
  }
  return panelViewController_;
}

const std::shared_ptr<WorkbookFlashcardsViewController>& FlashcardPanelCoordinator::workbookFlashcardsVC()
{
  if (!workbookFlashcardsVC_) {
    auto controller = instantiateControllerOrFail<WorkbookFlashcardsViewController>(flashcardsStoryboard());
    controller->loadViewIfNeeded();
    workbookFlashcardsVC_ = std::move(controller);
  }
  return workbookFlashcardsVC_;
}

const std::shared_ptr<FlashcardDecksViewController>& FlashcardPanelCoordinator::flashcardDecksViewController()
{
  if (!flashcardDecksViewController_) {
    auto controller = instantiateControllerOrFail<FlashcardDecksViewController>(flashcardsStoryboard());
    controller->loadViewIfNeeded();
    flashcardDecksViewController_ = std::move(controller);
  }
  return flashcardDecksViewController_;
}

const std::shared_ptr<FlashcardCardsViewController>& FlashcardPanelCoordinator::flashcardCardsViewController()
{
  if (!flashcardCardsViewController_) {
    auto controller = instantiateControllerOrFail<FlashcardCardsViewController>(flashcardsStoryboard());
    controller->loadViewIfNeeded();
    flashcardCardsViewController_ = std::move(controller);
  }
  return flashcardCardsViewController_;
}

const std::shared_ptr<FlashcardFigurePickerViewController>& FlashcardPanelCoordinator::pickerVC()
{
  if (!pickerVC_) {
    auto controller = instantiateControllerOrFail<FlashcardFigurePickerViewController>(flashcardsStoryboard());
    controller->loadViewIfNeeded();
    controller->view()->setFrameSize(FlashcardFigurePickerViewController::size);
    pickerVC_ = std::move(controller);
  }
  return pickerVC_;
}

const std::shared_ptr<FlashcardDeckListViewModel>& FlashcardPanelCoordinator::flashcardDeckListViewModel()
{
  if (!flashcardDeckListViewModel_) {
    std::shared_ptr<FlashcardDeckListViewModel> model;
    if (const auto service = userService_().flashcards()) {
      model = FlashcardDeckListViewModel::make(service, [] { return std::make_shared<JQImageHandler>(); });
      model->delegate = std::static_pointer_cast<FlashcardDeckDelegate>(strongSelf());
    }
    flashcardDeckListViewModel_ = std::move(model);
  }
  return *flashcardDeckListViewModel_;
}

// MARK: Set-up

void FlashcardPanelCoordinator::bindDeckList()
{
  const auto& model = flashcardDeckListViewModel();
  const auto bookModel = partners_.bookViewModel.lock();
  if (!model || !bookModel)
    return;
  model->isbn = bookModel->book() ? bookModel->book()->id() : std::string();
  model->delegate = std::static_pointer_cast<FlashcardDeckDelegate>(strongSelf());
  const std::weak_ptr<FlashcardPanelCoordinator> weak = strongSelf();
  combineLatest(model->decks(), model->isLoading().distinctUntilChanged(),
                Observable<std::shared_ptr<PendingFlashcardData>>(pendingForDeckLoadFlashcardData))
      .subscribe([weak](const std::tuple<Decks, bool, std::shared_ptr<PendingFlashcardData>>& event) {
        const auto self = weak.lock();
        if (!self)
          return;
        const auto& [list, isLoading, pending] = event;
        self->decks_ = list;
        self->flashcardDecksViewController()->updateDecks(list);
        self->decksDidUpdate(list, isLoading);
      })
      .disposed(disposeBag_);
  model->lastSynced()
      .subscribe([weak](const std::string& text) {
        const auto self = weak.lock();
        if (self && !text.empty())
          self->workbookFlashcardsVC()->setLastSynced(String::format(NSLocalizedString("Last synced %@"), text));
      })
      .disposed(disposeBag_);
  addFlashcardDeckRequests.accept("");
  renameFlashcardDeckRequests.accept({"", ""});
  model->bindAddDeck(addFlashcardDeckRequests.asDriver());
  model->bindRenameDeck(renameFlashcardDeckRequests.asDriver());
  model->bindDeleteDeck(indexOfDecksToDelete.asDriver());
  model->setActive(true);
}

void FlashcardPanelCoordinator::bindPanelNavigation()
{
  const std::weak_ptr<FlashcardPanelCoordinator> weak = strongSelf();
  subscriptions_.push_back(panelViewController()->panelPopped.publisher().sink([weak](long) {
    const auto self = weak.lock();
    if (!self)
      return;
    if (self->cardsEdited_)
      if (const auto& model = self->flashcardDeckListViewModel())
        model->loadDecks();
    self->openedDeck_.reset();
    self->showDeckListHeader();
  }));
  workbookFlashcardsVC()->progressIndicatorVC()->showProgress(true);
  flashcardDecksViewController()->configure(strongSelf());
  panelViewController()->setRootPanel(flashcardDecksViewController());
  showDeckListHeader();
  workbookFlashcardsVC()->showContent(panelViewController()->view());
}

void FlashcardPanelCoordinator::bindFigureList()
{
  const auto figures = figureListViewModel_.lock();
  if (!figures)
    return;
  const std::weak_ptr<FlashcardPanelCoordinator> weak = strongSelf();
  subscriptions_.push_back(figures->figuresByChapter.publisher().sink([weak](const std::vector<FiguresInTOCItem>& list) {
    if (const auto self = weak.lock())
      self->figures_ = list;
  }));
  figures->setActive(true);
}

void FlashcardPanelCoordinator::bindLastLocation()
{
  const auto toc = partners_.tocCoordinator.lock();
  if (!toc)
    return;
  const std::weak_ptr<FlashcardPanelCoordinator> weak = strongSelf();
  subscriptions_.push_back(toc->lastLocation.sink([weak](const std::optional<JQBookLocation>& location) {
    if (const auto self = weak.lock())
      self->lastLocation_ = location;
  }));
}

// MARK: Delivered lists

void FlashcardPanelCoordinator::decksDidUpdate(const Decks& list, bool isLoading)
{
  const auto& tab = workbookFlashcardsVC();
  tab->setDecksMode();
  tab->progressIndicatorVC()->showProgress(isLoading);
  if (isLoading)
    return;
  closeReviewOfRemovedDeck(list);
  const auto pending = pendingForDeckLoadFlashcardData.value();
  const bool waiting = pending && !pending->handled;
  if (list.empty() && !waiting) {
    tab->showNullView();
    return;
  }
  tab->showContent(panelViewController()->view());
  if (waiting) {
    if (pending->pendingDeck) {
      const auto wanted = pending->pendingDeck->deck.uuid;
      const auto found = std::find_if(list.begin(), list.end(),
                                      [&](const auto& deck) { return deck->deck.uuid == wanted; });
      if (found != list.end())
        openDeckViewModel(*found, true);
    } else if (list.empty()) {
      flashcardDecksViewController()->startAddingDeck();
    } else {
      openDeckViewModel(list.front(), true);
    }
    return;
  }
  if (openNewDeck_) {
    openNewDeck_ = false;
    // A deck the service failed to add is none of these: no other deck opens instead.
    const auto added = std::find_if(list.begin(), list.end(), [&](const auto& deck) {
      return std::find(decksBeforeAdding_.begin(), decksBeforeAdding_.end(), deck->deck.uuid) ==
             decksBeforeAdding_.end();
    });
    if (added != list.end())
      openDeckViewModel(*added, true);
  }
}

// A review whose deck is gone from the book's list has nothing left to study.
void FlashcardPanelCoordinator::closeReviewOfRemovedDeck(const Decks& list)
{
  const auto reviewed = deckBeingReviewed_.lock();
  if (!reviewed)
    return;
  const auto present = std::any_of(list.begin(), list.end(),
                                   [&](const auto& deck) { return deck->deck.uuid == reviewed->deck.uuid; });
  if (present)
    return;
  deckBeingReviewed_.reset();
  if (const auto flashcards = partners_.flashcardsCoordinator.lock())
    flashcards->closeFlashcardReview();
}

// MARK: Navigation

void FlashcardPanelCoordinator::showDeckListHeader()
{
  workbookFlashcardsVC()->setHeader(NSLocalizedString("My Decks"), false, false);
}

void FlashcardPanelCoordinator::popToRoot()
{
  const auto& panel = panelViewController();
  while (panel->popPanel(false)) {
  }
}

void FlashcardPanelCoordinator::showDeckList()
{
  popToRoot();
  workbookFlashcardsVC()->setDecksMode();
  workbookFlashcardsVC()->showContent(panelViewController()->view());
}

void FlashcardPanelCoordinator::reloadDecks()
{
  showDeckList();
  if (const auto& model = flashcardDeckListViewModel())
    model->loadDecks();
}

void FlashcardPanelCoordinator::openDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  const auto opened = openedDeck_.lock();
  const bool same = (deck ? std::optional<std::string>(deck->deck.uuid) : std::nullopt) ==
                    (opened ? std::optional<std::string>(opened->deck.uuid) : std::nullopt);
  if (!same)
    popToRoot();
  endAddingDeck();
}

void FlashcardPanelCoordinator::openDeckViewModel(const std::shared_ptr<FlashcardDeckViewModel>& deck, bool addingCard)
{
  if (!deck)
    return;
  const auto opened = openedDeck_.lock();
  const bool same = opened && opened->deck.uuid == deck->deck.uuid;
  openedDeck_ = deck;
  cardsEdited_ = addingCard;
  if (!same)
    logEvent(AnalyticsEvent::flashcards_deck, {{"zpid", bookId()}});
  showDeck(deck);
}

void FlashcardPanelCoordinator::showDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  const auto& tab = workbookFlashcardsVC();
  const auto opened = openedDeck_.lock();
  tab->setHeader(opened ? opened->deck.title : std::string(), true, false);
  tab->setCardsMode();
  tab->progressIndicatorVC()->showProgress(true);
  const auto& cards = flashcardCardsViewController();
  cards->configure(pendingForDeckLoadFlashcardData.value(), strongSelf(), partners_.bookViewModel.lock(), deck);
  if (panelViewController()->topPanel() != cards)
    panelViewController()->pushPanel(cards, true);
  tab->focusHeaderButtonAfterDelay();
}

void FlashcardPanelCoordinator::showDeckHeader(bool showStudy)
{
  const auto opened = openedDeck_.lock();
  workbookFlashcardsVC()->setHeader(opened ? opened->deck.title : std::string(), true, showStudy);
}

void FlashcardPanelCoordinator::addDeckOrCard()
{
  if (panelViewController()->topPanel() == std::static_pointer_cast<NSViewController>(flashcardDecksViewController())) {
    logEvent(AnalyticsEvent::flashcards_deckcreate_reader, {{"zpid", bookId()}});
    flashcardDecksViewController()->startAddingDeck();
    workbookFlashcardsVC()->showContent(panelViewController()->view());
    return;
  }
  logEvent(AnalyticsEvent::flashcards_card_create, {{"zpid", bookId()}});
  flashcardCardsViewController()->startAddingCard();
}

void FlashcardPanelCoordinator::studyDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  deckBeingReviewed_ = deck;
  if (const auto reader = partners_.readerCoordinator.lock())
    reader->openFlashcardReviewWindow(deck);
}

void FlashcardPanelCoordinator::studyOpenedDeck()
{
  if (const auto opened = openedDeck_.lock())
    studyDeck(opened);
}

// MARK: Decks

void FlashcardPanelCoordinator::saveDeckName(const std::shared_ptr<FlashcardDeckViewModel>& deck,
                                             const std::string& name)
{
  workbookFlashcardsVC()->progressIndicatorVC()->showProgress(true);
  bool openAfterwards = false;
  if (!name.empty()) {
    if (deck) {
      renameFlashcardDeckRequests.accept({deck->deck.uuid, name});
    } else {
      decksBeforeAdding_.clear();
      for (const auto& listed : decks_)
        decksBeforeAdding_.push_back(listed->deck.uuid);
      addFlashcardDeckRequests.accept(name);
      openAfterwards = true;
    }
  }
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(1.0, [self, openAfterwards] {
    self->openNewDeck_ = openAfterwards;
    if (const auto& model = self->flashcardDeckListViewModel())
      model->loadDecks();
  });
}

void FlashcardPanelCoordinator::confirmDeleteDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  if (!deck)
    return;
  const auto message = String::format(
      NSLocalizedString("If you select Delete, all of your flashcards in \"%@\" will be permanently deleted."),
      deck->deck.title);
  const auto self = strongSelf();
  DispatchQueue::main().async([self, deck, message] {
    const bool remove = askQuestion(NSLocalizedString("Are you sure you want to delete this deck?"), message,
                                    NSLocalizedString("Delete"), NSLocalizedString("Yes, delete this deck"),
                                    NSLocalizedString("Cancel"), NSLocalizedString("Cancel and do not delete deck"));
    if (!remove)
      return;
    self->markPendingHandled();
    if (const auto index = self->deckIndex(deck))
      self->indexOfDecksToDelete.accept(*index);
  });
}

std::optional<long> FlashcardPanelCoordinator::deckIndex(const std::shared_ptr<FlashcardDeckViewModel>& deck) const
{
  const auto found = std::find_if(decks_.begin(), decks_.end(),
                                  [&](const auto& each) { return each->deck.uuid == uuidOf(deck); });
  if (found == decks_.end())
    return std::nullopt;
  return static_cast<long>(found - decks_.begin());
}

void FlashcardPanelCoordinator::endAddingDeck()
{
  markPendingHandled();
  flashcardDecksViewController()->cancelAddingDeck();
  if (decks_.empty())
    workbookFlashcardsVC()->showNullView();
}

void FlashcardPanelCoordinator::markPendingHandled()
{
  if (const auto pending = pendingForDeckLoadFlashcardData.value())
    pending->handled = true;
}

// MARK: Cards

TaskHandle<bool> FlashcardPanelCoordinator::editCard(const std::shared_ptr<FlashcardCardViewModel>& card,
                                                     const JQFlashcardContentRecord& front,
                                                     const JQFlashcardContentRecord& back)
{
  cardsEdited_ = true;
  const auto deck = openedDeck_.lock();
  if (!deck)
    // Nothing took the content: it keeps waiting for a deck.
    return spawn(&refused);
  std::shared_ptr<FlashcardEditCardViewModel> editor;
  if (card) {
    deck->enterEditMode(card->uuid());
    const auto& editors = deck->_editCards.value();
    const auto found = std::find_if(editors.begin(), editors.end(),
                                    [&](const auto& each) { return each->uuid == card->uuid(); });
    editor = deck->cardViewModel(found == editors.end() ? -1 : static_cast<long>(found - editors.begin()));
  } else {
    editor = deck->makeEditCardViewModels();
  }
  deck->lastCardSave.reset();
  if (editor) {
    editor->frontInput.accept(front);
    editor->backInput.accept(back);
    editor->isEdited = true;
    editor->saveCard();
  }
  const auto self = strongSelf();
  const std::weak_ptr<FlashcardDeckViewModel> weakDeck = deck;
  DispatchQueue::main().asyncAfter(1.0, [self, weakDeck] {
    if (const auto opened = self->openedDeck_.lock())
      opened->reloadDeck();
  });
  if (!deck->lastCardSave)
    return spawn(&refused);
  return spawn(&FlashcardPanelCoordinator::saveEditedCard, self, *deck->lastCardSave);
}

std::string FlashcardPanelCoordinator::cardSaveFailure() const
{
  const auto deck = openedDeck_.lock();
  return deck ? deck->lastCardSaveFailure : std::string();
}

Task<bool> FlashcardPanelCoordinator::saveEditedCard(std::shared_ptr<FlashcardPanelCoordinator> self,
                                                     TaskHandle<bool> saving)
{
  const bool saved = co_await saving.value();
  if (saved)
    self->markPendingHandled();
  co_return saved;
}

void FlashcardPanelCoordinator::deleteCard(const std::shared_ptr<FlashcardCardViewModel>& card)
{
  const auto self = strongSelf();
  DispatchQueue::main().async([self, card] {
    self->markPendingHandled();
    self->cardsEdited_ = true;
    if (!card)
      self->cancelAddingCard();
    else
      self->flashcardCardsViewController()->removeCard(card->uuid());
  });
}

bool FlashcardPanelCoordinator::cancelAddingCard()
{
  markPendingHandled();
  flashcardCardsViewController()->cancelAddingCard();
  return true;
}

void FlashcardPanelCoordinator::presentFigurePicker(const std::shared_ptr<FlashcardCardViewModel>& card,
                                                    const std::shared_ptr<FlashcardCardItemCellView>& cell)
{
  if (currentPopup)
    currentPopup->close();
  const auto& picker = pickerVC();
  picker->configure(std::static_pointer_cast<FlashcardFigurePickerProtocol>(cell), figures_, lastLocation_, card,
                    partners_.bookViewModel.lock());
  const auto pickerSize = picker->view()->frame().size;
  NSPoint anchor{0, 0};
  if (const auto panels = partners_.bookPanelsCoordinator.lock())
    if (const auto point = panels->detailsPanelPointInWindow(pickerSize))
      anchor = *point;
  currentPopup = std::make_shared<PopupWindows>(
      PopupWindowStyle::modal, picker, NSLocalizedString("Select a Figure"), nullptr, nullptr, nullptr, nullptr,
      nullptr, NSSize{300, 300}, NSRect{anchor, {pickerSize.width, 450}}, NSSize{0, 0});
  // Held here: a modal showing returns only once the picker has closed.
  const auto popup = currentPopup;
  popup->showAt(anchor);
}

// MARK: Content from the page

void FlashcardPanelCoordinator::setPendingText(const std::shared_ptr<FlashcardDeckViewModel>& deck,
                                               const std::string& text)
{
  pendingForDeckLoadFlashcardData.accept(std::make_shared<PendingFlashcardData>(deck, text));
}

void FlashcardPanelCoordinator::setPendingFigure(const std::shared_ptr<FlashcardDeckViewModel>& deck,
                                                 const JQBookLocation& imageLocation, const std::string& imagePath,
                                                 const std::string& altText)
{
  std::string alt = altText;
  if (alt.empty() && !imagePath.empty())
    alt = this->altText(imagePath);
  pendingForDeckLoadFlashcardData.accept(std::make_shared<PendingFlashcardData>(deck, imageLocation, imagePath, alt));
}

std::string FlashcardPanelCoordinator::altText(const std::string& forImagePath) const
{
  for (const auto& chapter : figures_)
    for (const auto& figure : chapter.figures)
      if (figure && figure->collection && figure->collection->imageDataPath(figure->token) == forImagePath)
        return figure->altText;
  return "";
}

// MARK: Deck list delegate

std::shared_ptr<Book> FlashcardPanelCoordinator::currentBook() const
{
  const auto reader = partners_.readerViewModel.lock();
  const auto model = reader ? reader->bookViewModel : nullptr;
  return model ? model->book() : nullptr;
}

void FlashcardPanelCoordinator::deckAdded()
{
  if (const auto& model = flashcardDeckListViewModel())
    model->loadDecks();
}

void FlashcardPanelCoordinator::deckChangeFailed(const std::string& what, const std::string& reason)
{
  DispatchQueue::main().async(
      [what, reason] { presentError(what, reason.empty() ? NSLocalizedString("Please try again.") : reason); });
}

std::string FlashcardPanelCoordinator::bookId() const
{
  const auto model = partners_.bookViewModel.lock();
  return model && model->book() ? model->book()->id() : std::string("nil");
}
