#include "core/mac/controllers/Reader/Flashcards/FlashcardDecksViewController.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardDeckItemCellView.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

FlashcardDecksViewController::FlashcardDecksViewController(const NSCoder& coder) : NSViewController(coder) {}

FlashcardDecksViewController::~FlashcardDecksViewController() = default;

std::weak_ptr<FlashcardDecksViewController> FlashcardDecksViewController::weakSelf()
{
  return std::static_pointer_cast<FlashcardDecksViewController>(shared_from_this());
}

void FlashcardDecksViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 480});
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 340, 479});
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setDrawsBackground(false);
  auto table = make<BasicTableView>(NSRect{0, 0, 340, 479});
  table->addTableColumn(std::make_shared<NSTableColumn>("deck"));
  table->setHeaderView(nullptr);
  table->setRowHeight(FlashcardDeckItemCellView::rowHeight);
  table->register_([] { return FlashcardDeckItemCellView::makeWithViews(); }, FlashcardDeckItemCellView::identifier);
  table->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
  scroll->setDocumentView(table);
  auto after = NSTextField::labelWithString("");
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(scroll), std::shared_ptr<NSView>(after)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  NSLayoutConstraint::activate({
      scroll->topAnchor().constraintEqualTo(root->topAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(after->topAnchor()),
      // Right after the list, so that it follows the list in the window's key-view loop.
      after->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      after->widthAnchor().constraintEqualToConstant(1),
      after->heightAnchor().constraintEqualToConstant(1),
      after->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  theView_ = root;
  scrollView_ = scroll;
  tableView_ = table;
  labelAfterScrollview_ = after;
  setView(root);
}

void FlashcardDecksViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  table()->setAccessibilityLabel(NSLocalizedString("flashcards_title"));
  scrollView()->setAccessibilityLabel(NSLocalizedString("Flashcard decks scroll area"));
  scrollView()->setAcceptsFirst(false);
  labelAfterScrollview()->setHidden(true);
  labelAfterScrollview()->setAccessibilityRole("");
  theView()->setBackgroundColor(paletteTOCBackground());
}

void FlashcardDecksViewController::configure(const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator)
{
  assertMainThread("FlashcardDecksViewController.configure");
  loadViewIfNeeded();
  flashcardPanelCoordinator_ = flashcardPanelCoordinator;
  const auto self = weakSelf();
  table()->configure("FlashcardDecksViewController", std::static_pointer_cast<BasicTableViewDataSource>(self.lock()),
                     [self](std::optional<CGFloat> height) {
                       if (const auto controller = self.lock())
                         controller->tableHeightChanged(height);
                     });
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
  loadRows();
  announce(NSLocalizedString("New deck added"));
}

void FlashcardDecksViewController::updateDecks(const Decks& decks)
{
  addingNewDeck_ = false;
  decks_ = decks;
  loadRows();
  if (!weCausedTheUpdate_)
    return;
  weCausedTheUpdate_ = false;
  const auto self = std::static_pointer_cast<FlashcardDecksViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(1.0, [self] {
    const auto list = self->tableView_.get();
    const auto window = self->theView_ ? self->theView_->window() : nullptr;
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
      controller->tabOutOfRow();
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

// MARK: Keyboard and size

void FlashcardDecksViewController::tabOutOfRow()
{
  if (table()->focusNextItem(true))
    return;
  const auto scroll = scrollView();
  const auto scroller = scroll->hasVerticalScroller() ? scroll->verticalScroller() : nullptr;
  if (!scroller)
    return;
  if (scroller->isEnabled()) {
    if (const auto window = view()->window())
      window->selectKeyViewPrecedingView(labelAfterScrollview());
  } else if (const auto window = scroll->window()) {
    window->selectKeyViewFollowingView(scroller);
  }
}

void FlashcardDecksViewController::backtabOutOfRow()
{
  if (table()->focusPreviousItem())
    return;
  if (const auto window = scrollView()->window())
    window->selectKeyViewPrecedingView(scrollView());
}

void FlashcardDecksViewController::tableHeightChanged(std::optional<CGFloat> height)
{
  if (!height)
    return;
  const auto scroll = scrollView();
  if (const auto document = scroll ? scroll->documentView() : nullptr)
    document->setFrameSize({document->frame().width(), *height}); // the clip view sets the width
}
