#include "core/mac/controllers/Reader/Flashcards/FlashcardDecksViewController.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardDeckItemCellView.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

FlashcardDecksViewController::FlashcardDecksViewController(const NSCoder& coder) : ScrolledTableViewController(coder) {}

FlashcardDecksViewController::~FlashcardDecksViewController() = default;

std::weak_ptr<FlashcardDecksViewController> FlashcardDecksViewController::weakSelf()
{
  return std::static_pointer_cast<FlashcardDecksViewController>(shared_from_this());
}

void FlashcardDecksViewController::loadView()
{
  loadScrolledTable("deck", [](BasicTableView& table) {
    table.setRowHeight(FlashcardDeckItemCellView::rowHeight);
    table.register_([] { return FlashcardDeckItemCellView::makeWithViews(); }, FlashcardDeckItemCellView::identifier);
  });
}

void FlashcardDecksViewController::viewDidLoad()
{
  ScrolledTableViewController::viewDidLoad();
  table()->setAccessibilityLabel(NSLocalizedString("flashcards_title"));
  scrollView()->setAccessibilityLabel(NSLocalizedString("Flashcard decks scroll area"));
  scrollView()->setAcceptsFirst(false);
  theView()->setBackgroundColor(paletteTOCBackground());
}

void FlashcardDecksViewController::configure(const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator)
{
  assertMainThread("FlashcardDecksViewController.configure");
  loadViewIfNeeded();
  flashcardPanelCoordinator_ = flashcardPanelCoordinator;
  configureTable("FlashcardDecksViewController",
                 std::static_pointer_cast<BasicTableViewDataSource>(
                     std::static_pointer_cast<FlashcardDecksViewController>(shared_from_this())));
  addingNewDeck_ = false;
  table()->loadContent({});
}

void FlashcardDecksViewController::loadRows()
{
  std::vector<std::any> rows;
  rows.reserve(decks_.size() + 1);
  if (addingNewDeck_)
    rows.emplace_back(newDeckRow);
  for (const auto& deck : decks_)
    rows.emplace_back(std::static_pointer_cast<RowIdentity>(deck));
  table()->loadContent(std::move(rows));
}

void FlashcardDecksViewController::startAddingDeck()
{
  addingNewDeck_ = true;
  ++addingRound_;
  loadRows();
  announce(NSLocalizedString("New deck added"));
}

void FlashcardDecksViewController::updateDecks(const Decks& decks)
{
  // An entry row whose name is not saved yet is still being typed in (a new deck asked
  // for just after a failed add, before the list that follows the failure): the row stays,
  // with its letters and its caret.
  std::optional<FlashcardDeckItemCellView::TypedName> typed;
  if (namingNewDeck())
    if (const auto entry = std::dynamic_pointer_cast<FlashcardDeckItemCellView>(table()->view(0, 0, false)))
      typed = entry->typedName();
  addingNewDeck_ = typed.has_value();
  decks_ = decks;
  loadRows();
  if (typed)
    if (const auto entry = std::dynamic_pointer_cast<FlashcardDeckItemCellView>(table()->view(0, 0, true)))
      entry->resumeTypedName(*typed);
  if (!weCausedTheUpdate_)
    return;
  weCausedTheUpdate_ = false;
  const auto self = std::static_pointer_cast<FlashcardDecksViewController>(shared_from_this());
  // A new deck asked for meanwhile, or before this list came, keeps the keyboard for its
  // name: taking it back would drop the letters typed then, and the field, given the keys
  // again, would have the rest of its letters replace the ones it held.
  DispatchQueue::main().asyncAfter(1.0, [self, round = addingRound_] {
    if (self->addingRound_ != round || self->namingNewDeck())
      return;
    const auto list = self->table();
    const auto window = self->theView() ? self->theView()->window() : nullptr;
    if (list && window)
      window->makeFirstResponder(list);
  });
}

void FlashcardDecksViewController::cancelAddingDeck()
{
  addingNewDeck_ = false;
  loadRows();
}

// MARK: Rows

std::shared_ptr<NSView> FlashcardDecksViewController::tableView(BasicTableView& tableView, long viewForRow,
                                                                const std::any& item, bool)
{
  const auto row = std::dynamic_pointer_cast<FlashcardDeckItemCellView>(
      tableView.makeView(FlashcardDeckItemCellView::identifier, shared_from_this()));
  const auto panel = flashcardPanelCoordinator_.lock();
  if (!row || !panel)
    return nullptr;
  const auto self = weakSelf();
  const auto tab = [self] {
    if (const auto controller = self.lock())
      controller->tabOutOfRow(true, PastTheList::beforeMarker);
  };
  const auto backtab = [self] {
    if (const auto controller = self.lock())
      controller->backtabOutOfRow();
  };
  if (addingNewDeck_ && viewForRow == 0) {
    row->configure(
        std::nullopt, std::nullopt, panel, nullptr,
        [self](const std::string& name) {
          const auto controller = self.lock();
          if (!controller)
            return;
          controller->weCausedTheUpdate_ = true;
          controller->savedRound_ = controller->addingRound_;
          if (const auto coordinator = controller->flashcardPanelCoordinator_.lock())
            coordinator->saveDeckName(nullptr, name);
        },
        nullptr, nullptr, tab, backtab);
    return row;
  }
  const auto* held = std::any_cast<std::shared_ptr<RowIdentity>>(&item);
  const auto deck = held ? std::dynamic_pointer_cast<FlashcardDeckViewModel>(*held) : nullptr;
  if (!deck)
    return nullptr;
  const auto withPanel = [self](auto action) {
    return [self, action](const auto&... values) {
      const auto controller = self.lock();
      if (const auto coordinator = controller ? controller->flashcardPanelCoordinator_.lock() : nullptr)
        action(*controller, *coordinator, values...);
    };
  };
  row->configure(
      deck->deck.title, deck->deck.cardCount, panel,
      withPanel([deck](FlashcardDecksViewController&, FlashcardPanelCoordinator& coordinator) {
        coordinator.confirmDeleteDeck(deck);
      }),
      [self, deck](const std::string& name) {
        const auto controller = self.lock();
        if (!controller)
          return;
        controller->weCausedTheUpdate_ = true;
        if (const auto coordinator = controller->flashcardPanelCoordinator_.lock())
          coordinator->saveDeckName(deck, name);
      },
      withPanel([deck](FlashcardDecksViewController&, FlashcardPanelCoordinator& coordinator) {
        coordinator.studyDeck(deck);
      }),
      withPanel([deck](FlashcardDecksViewController&, FlashcardPanelCoordinator& coordinator, bool addingCard) {
        coordinator.openDeckViewModel(deck, addingCard);
      }),
      tab, backtab);
  return row;
}
