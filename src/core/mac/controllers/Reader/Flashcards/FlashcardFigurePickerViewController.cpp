#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerViewController.h"

#include "core/mac/controllers/Library/FigurePickerViewControllerDataSource.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserHeaderView.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerProtocol.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"

namespace {

constexpr CGFloat margin = 20;
constexpr CGFloat pickerButtonWidth = 120;
constexpr CGFloat pickerButtonHeight = 40;
constexpr CGFloat tipHeight = 36;

} // namespace

FlashcardFigurePickerViewController::FlashcardFigurePickerViewController(const NSCoder& coder)
    : NSViewController(coder)
{
}

FlashcardFigurePickerViewController::~FlashcardFigurePickerViewController() = default;

std::shared_ptr<FlashcardFigurePickerViewController> FlashcardFigurePickerViewController::strongSelf()
{
  return std::static_pointer_cast<FlashcardFigurePickerViewController>(shared_from_this());
}

void FlashcardFigurePickerViewController::loadView()
{
  // Laid out in a fixed frame that follows the popup's size: tip on top, the grid, then
  // the error line and the two buttons along the bottom.
  const NSRect bounds{0, 0, size.width, size.height};
  auto root = make<BasicView>(bounds);
  const auto fill = NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height};
  const CGFloat bottomRow = margin + pickerButtonHeight + margin;
  auto icon = make<NSImageView>(NSRect{margin, size.height - margin - 24, 24, 24});
  icon->setAutoresizingMask({NSAutoresizingMaskOptions::minYMargin});
  auto tip = NSTextField::wrappingLabelWithString("");
  tip->setFrame({margin + 32, size.height - margin - tipHeight + 6, size.width - 2 * margin - 32, tipHeight});
  tip->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::minYMargin});
  auto scroll = make<BasicScrollView>(
      NSRect{0, bottomRow, size.width, size.height - bottomRow - margin - tipHeight - 8});
  scroll->setAutoresizingMask(fill);
  scroll->setHasVerticalScroller(true);
  scroll->setDrawsBackground(false);
  auto clip = make<BasicClipView>(NSRect{0, 0, scroll->frame().width(), scroll->frame().height()});
  scroll->setContentView(clip);
  auto grid = make<JQCollectionView>(NSRect{0, 0, scroll->frame().width(), scroll->frame().height()});
  grid->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  grid->setSelectable(true);
  grid->register_([] { return make<FigureChooserCollectionViewItem>(); }, FigureChooserCollectionViewItem::identifier);
  grid->register_([] { return make<FigureChooserHeaderView>(NSRect{0, 0, size.width, 35}); },
                  NSCollectionView::elementKindSectionHeader, FigureChooserHeaderView::identifier);
  scroll->setDocumentView(grid);
  auto error = NSTextField::labelWithString("");
  error->setFrame({margin, margin + 10, size.width - 2 * margin - 2 * pickerButtonWidth - 20, 22});
  error->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::maxYMargin});
  auto add = make<BasicButton>(NSRect{size.width - margin - pickerButtonWidth, margin, pickerButtonWidth, pickerButtonHeight});
  add->setAutoresizingMask({NSAutoresizingMaskOptions::minXMargin | NSAutoresizingMaskOptions::maxYMargin});
  auto cancel =
      make<BasicButton>(NSRect{size.width - margin - 2 * pickerButtonWidth - 10, margin, pickerButtonWidth, pickerButtonHeight});
  cancel->setAutoresizingMask({NSAutoresizingMaskOptions::minXMargin | NSAutoresizingMaskOptions::maxYMargin});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(icon), std::shared_ptr<NSView>(tip), std::shared_ptr<NSView>(scroll),
        std::shared_ptr<NSView>(error), std::shared_ptr<NSView>(cancel), std::shared_ptr<NSView>(add)})
    root->addSubview(view);
  theView_ = root;
  tipImageView_ = icon;
  tipLabel_ = tip;
  errorLabel_ = error;
  cancelButton_ = cancel;
  addButton_ = add;
  collectionScrollView_ = scroll;
  collectionClipView_ = clip;
  collectionView_ = grid;
  setView(root);
}

void FlashcardFigurePickerViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const auto text =
      NSLocalizedString("Tip: Add images to flashcards directly from the book by hovering over an image and clicking "
                        "the flashcard icon");
  tipLabel()->setStringValue(text);
  tipLabel()->setToolTip(text);
  tipLabel()->setFont(NSFont::systemFont(13));
  tipLabel()->setTextColor(paletteBrightText());
  tipImageView()->setImage(NSImage::imageNamed("study_tip"));
  tipImageView()->setAccessibilityRole("");
  collectionView()->setAccessibilityLabel(NSLocalizedString("Figures in book"));
  theView()->setBackgroundColor(paletteNavbarAndButtonsBackground());
  collectionView()->setBackgroundColor(paletteNavbarAndButtonsBackground());
  cancelButton()->setTitle(NSLocalizedString("Cancel"));
  addButton()->setTitle(NSLocalizedString("Add to Card"));
  errorLabel()->setStringValue(NSLocalizedString("Please select a figure"));
}

void FlashcardFigurePickerViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  // The tip's icon and text are spoken and outlined as one element.
  const auto window = view()->window();
  if (!window)
    return;
  const auto both = tipLabel()->frame().unionWith(tipImageView()->frame());
  tipLabel()->setAccessibilityFrame(window->convertToScreen(theView()->convertTo(both, nullptr)));
}

void FlashcardFigurePickerViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  popupsDelegate_ = delegate;
}

// MARK: Showing

void FlashcardFigurePickerViewController::configure(const std::shared_ptr<FlashcardFigurePickerProtocol>& delegate,
                                                    std::vector<FiguresInTOCItem> figures,
                                                    const std::optional<JQBookLocation>& location,
                                                    const std::shared_ptr<FlashcardCardViewModel>& flashcardCardViewModel,
                                                    const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("FlashcardFigurePickerViewController.configure");
  loadViewIfNeeded();
  delegate_ = delegate;
  figures_ = std::move(figures);
  location_ = location;
  flashcardCardViewModel_ = flashcardCardViewModel;
  bookViewModel_ = bookViewModel;
  // Every showing starts with nothing chosen: Add to Card must not hand over a choice
  // made in an earlier showing that this one does not show.
  selectedIndexPath_.reset();
  focussedIndexPath_.reset();
  setUpCollectionView();
  addButton()->setupLargeTextButton(NSLocalizedString("Add to Card"), paletteAllOnes(), paletteBrandPrimary(),
                                    paletteBrandSecondary(), NSFont::systemFont(14));
  cancelButton()->setupLargeTextButton(NSLocalizedString("Cancel"), paletteBrighterText(), paletteAllOnes(),
                                       paletteDarkItemBorder(), NSFont::systemFont(14));
  const auto error = errorLabel();
  error->setStringValue(NSLocalizedString("Please select a figure"));
  error->setTextColor(paletteHexFF0000());
  error->setFont(NSFont::systemFont(16));
  error->setHidden(true);
  bindButtons();
  const auto group = startingGroup(figures_, location_);
  figurePickerViewControllerDataSource_->setFigures(figures_);
  const auto self = strongSelf();
  if (!group) {
    DispatchQueue::main().asyncAfter(1.0, [self] { self->scrollTo(0); });
  } else {
    focussedIndexPath_ = IndexPath(0, std::size_t(*group));
    collectionView()->selectAndScroll({*focussedIndexPath_});
    restoreFocus();
    DispatchQueue::main().asyncAfter(0.3, [self] {
      const auto grid = self->collectionView();
      if (!grid || !self->focussedIndexPath_)
        return;
      grid->selectAndScroll({*self->focussedIndexPath_});
      self->restoreFocus();
    });
  }
  focusCollectionAfterDelay();
}

std::optional<long> FlashcardFigurePickerViewController::startingGroup(const std::vector<FiguresInTOCItem>& figures,
                                                                       const std::optional<JQBookLocation>& location)
{
  if (!location || figures.empty())
    return std::nullopt;
  for (std::size_t index = 0; index < figures.size(); ++index) {
    const auto& toc = figures[index].tocItem;
    const auto start = toc && toc->collection() ? toc->collection()->getBookLocation(toc->token()) : std::nullopt;
    if (!start)
      continue;
    if (start->compare(location) == 0)
      continue;
    if (index >= 2)
      return long(index) - 1;
    return std::nullopt;
  }
  return std::nullopt;
}

void FlashcardFigurePickerViewController::scrollTo(CGFloat y)
{
  if (const auto grid = collectionView())
    grid->scroll({0, y});
}

void FlashcardFigurePickerViewController::setUpCollectionView()
{
  collectionScrollView()->setAcceptsFirst(false);
  collectionClipView_.get()->setAcceptsFirst(false);
  const auto grid = collectionView();
  auto layout = std::make_shared<NSCollectionViewFlowLayout>();
  layout->setItemSize({FigureChooserCollectionViewItem::side, FigureChooserCollectionViewItem::side});
  layout->setSectionInset({0, margin, 0, margin});
  layout->setMinimumInteritemSpacing(margin);
  layout->setMinimumLineSpacing(margin);
  layout->setHeaderReferenceSize({1000, 35});
  grid->setCollectionViewLayout(layout);
  grid->setBorderWidth(0);
  grid->overrideTabHandling = false;
  if (figurePickerViewControllerDataSource_)
    return;
  figurePickerViewControllerDataSource_ = std::make_shared<FigurePickerViewControllerDataSource>();
  const std::weak_ptr<FlashcardFigurePickerViewController> weak = strongSelf();
  figurePickerViewControllerDataSource_->configure(figures_, grid, [weak](const IndexPath& at) {
    if (const auto self = weak.lock())
      self->select(at);
  });
  grid->setDataSource(figurePickerViewControllerDataSource_);
  grid->setDelegate(figurePickerViewControllerDataSource_);
}

bool FlashcardFigurePickerViewController::inFigures(const IndexPath& at) const
{
  return at.count() == 2 && at.section() < figures_.size() && at.item() < figures_[at.section()].figures.size();
}

void FlashcardFigurePickerViewController::select(const std::optional<IndexPath>& indexPath)
{
  const auto grid = collectionView();
  if (!indexPath || !inFigures(*indexPath)) {
    if (selectedIndexPath_)
      if (const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(grid->item(*selectedIndexPath_)))
        tile->setFigureSelected(false);
    selectedIndexPath_.reset();
    return;
  }
  const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(grid->item(*indexPath));
  // A tile whose picture has not arrived cannot be chosen; the earlier choice stays
  // chosen and checked.
  if (!tile || !tile->figureButton()->image())
    return;
  if (selectedIndexPath_)
    if (const auto previous =
            std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(grid->item(*selectedIndexPath_)))
      previous->setFigureSelected(false);
  tile->setFigureSelected(true);
  grid->selectAndScroll({*indexPath});
  selectedIndexPath_ = indexPath;
}

void FlashcardFigurePickerViewController::bindButtons()
{
  if (!subscriptions_.empty())
    return;
  const std::weak_ptr<FlashcardFigurePickerViewController> weak = strongSelf();
  subscriptions_.push_back(cancelButton()->pressed().sink([weak] {
    if (const auto self = weak.lock())
      self->cancel();
  }));
  subscriptions_.push_back(addButton()->pressed().sink([weak] {
    if (const auto self = weak.lock())
      self->addToCard();
  }));
}

void FlashcardFigurePickerViewController::cancel()
{
  if (const auto popups = popupsDelegate_.lock())
    popups->dismissPopup();
}

void FlashcardFigurePickerViewController::addToCard()
{
  if (!selectedIndexPath_) {
    errorLabel()->setHidden(false);
    return;
  }
  const auto at = *selectedIndexPath_;
  if (!inFigures(at))
    return;
  const auto figure = figures_[at.section()].figures[at.item()];
  const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(collectionView()->item(at));
  const auto picture = tile ? tile->figureButton()->image() : nullptr;
  const auto bookModel = bookViewModel_.lock();
  const auto book = bookModel ? bookModel->book() : nullptr;
  logEvent(AnalyticsEvent::flashcards_image_reader, {{"zpid", book ? book->id() : std::string("nil")}});
  if (delegate_)
    delegate_->figurePicked(figure, picture, flashcardCardViewModel_);
  if (const auto popups = popupsDelegate_.lock())
    popups->dismissPopup();
}

// MARK: Keyboard

void FlashcardFigurePickerViewController::restoreFocus()
{
  if (!focussedIndexPath_)
    return;
  const auto at = *focussedIndexPath_;
  const auto grid = collectionView();
  if (long(at.section()) >= grid->numberOfSections() || long(at.item()) >= grid->numberOfItems(long(at.section())))
    return;
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(0.1, [self, at] { self->focusItem(at); });
}

void FlashcardFigurePickerViewController::focusItem(const IndexPath& at)
{
  const auto grid = collectionView();
  if (!grid)
    return;
  if (const auto attributes = grid->layoutAttributesForItem(at)) {
    scrollTo(attributes->frame().minY() - 35);
  } else {
    grid->scrollToItems({at}, NSCollectionViewScrollPosition{NSCollectionViewScrollPosition::top});
  }
  const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(grid->item(at));
  if (!tile)
    return;
  const auto window = grid->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->selectKeyViewPrecedingView(tile->checkmarkImageView());
  window->makeFirstResponder(tile->figureButton());
}

void FlashcardFigurePickerViewController::focusCollectionAfterDelay()
{
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(1.0, [self] {
    const auto window = self->isViewLoaded() ? self->view()->window() : nullptr;
    if (window)
      window->makeFirstResponder(self->collectionView());
  });
}
