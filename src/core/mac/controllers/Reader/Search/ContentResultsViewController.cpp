#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"

ContentResultsViewController::ContentResultsViewController(const NSCoder& coder) : NSViewController(coder) {}

ContentResultsViewController::~ContentResultsViewController() = default;

std::weak_ptr<ContentResultsViewController> ContentResultsViewController::weakSelf()
{
  return std::static_pointer_cast<ContentResultsViewController>(shared_from_this());
}

void ContentResultsViewController::loadView()
{
  auto s = makeResultOutlineScreen("Content");
  s.outline->register_([] { return ContentMatchChapterCellView::makeWithViews(); },
                       ContentMatchChapterCellView::identifier);
  s.outline->register_([] { return ContentMatchItemCellView::makeWithViews(); }, ContentMatchItemCellView::identifier);
  theView_ = s.root;
  nullView_ = s.nullContainer;
  expandCollapseView_ = s.bar;
  expandButton_ = s.expand;
  lineBetweenButtons_ = s.between;
  collapseButton_ = s.collapse;
  lineBelowButtons_ = s.below;
  scrollView_ = s.scroll;
  outlineView_ = s.outline;
  labelAfterScrollview_ = s.after;
  setView(s.root);
}

void ContentResultsViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto outline = outlineView();
  outline->setDelegate(std::dynamic_pointer_cast<NSOutlineViewDelegate>(shared_from_this()));
  outline->setDataSource(std::dynamic_pointer_cast<NSOutlineViewDataSource>(shared_from_this()));
  outline->setAccessibilityLabel(NSLocalizedString("Annotations"));
  outline->setIndentationPerLevel(0);
  theView()->setBackgroundColor(paletteTOCBackground());
  expandCollapseView()->setBackgroundColor(paletteAllOnes());
  outline->setBackgroundColor(paletteAllOnes());
  nullView()->setBackgroundColor(paletteAllOnes());
  labelAfterScrollview()->setHidden(true);
  labelAfterScrollview()->setAccessibilityRole("");
  nullView()->setHidden(true);
}

const std::shared_ptr<NoSearchResultsViewController>& ContentResultsViewController::noSearchResultsVC()
{
  if (!noSearchResultsVC_) {
    if (!searchStoryboard_)
      searchStoryboard_ = make<NSStoryboard>("Search");
    noSearchResultsVC_ = instantiateControllerOrFail<NoSearchResultsViewController>(*searchStoryboard_);
    noSearchResultsVC_->loadViewIfNeeded();
  }
  return noSearchResultsVC_;
}

void ContentResultsViewController::showNullView()
{
  auto screen = noSearchResultsVC();
  screen->configure(NSLocalizedString("No content results found."),
                    NSLocalizedString("Check results in the other tabs, or try a different search term."), std::nullopt);
  embedResultScreen(screen->view(), nullView());
  nullView()->setHidden(false);
  expandCollapseView()->setHidden(true);
  scrollView()->setHidden(true);
}

void ContentResultsViewController::showResults(const std::optional<std::vector<SearchResultRow>>& rows)
{
  assertMainThread("ContentResultsViewController.showResults");
  if (!rows || rows->empty()) {
    showNullView();
    return;
  }
  nullView()->setHidden(true);
  expandCollapseView()->setHidden(false);
  scrollView()->setHidden(false);
  contentData_.clear();
  updateExpandCollapseButtons();

  std::optional<std::string> title;
  std::vector<std::shared_ptr<ContentResultsHitItem>> pending;
  for (const auto& row : *rows) {
    if (const auto* hit = std::get_if<SearchHitRow>(&row)) {
      if (hit->vm)
        pending.push_back(std::make_shared<ContentResultsHitItem>(hit->vm));
    } else if (const auto* heading = std::get_if<ChapterHeadingRow>(&row)) {
      // Hits before the first heading have no chapter and are not listed.
      if (title)
        contentData_.push_back(std::make_shared<ContentResultsDataItem>(*title, pending));
      title = heading->title;
      pending.clear();
    }
  }
  if (title) {
    contentData_.push_back(std::make_shared<ContentResultsDataItem>(*title, pending));
  } else {
    const auto book = bookViewModel.lock();
    contentData_.push_back(std::make_shared<ContentResultsDataItem>(book ? book->getTitle() : "", pending));
  }
  auto outline = outlineView();
  outline->reloadData();
  outline->deselectAll(shared_from_this());
  // The bar follows the new rows at once; the expansion, a turn later, updates it again.
  updateExpandCollapseButtons();
  outline->expandAll();
}

// The bar

std::optional<std::pair<bool, bool>> ContentResultsViewController::expandCollapseState() const
{
  return outlineExpandCollapseState(*outlineView());
}

void ContentResultsViewController::updateExpandCollapseButtons()
{
  styleExpandCollapseButtons(*expandButton(), *collapseButton(), *lineBetweenButtons(), expandCollapseState());
}

void ContentResultsViewController::bindExpandCollapse()
{
  subscriptions_.clear();
  using Self = ContentResultsViewController;
  subscriptions_.push_back(expandButton()->pressed().sink(weakSelf(), [](Self& self) {
    self.outlineView()->expandAll();
    self.updateExpandCollapseButtons();
  }));
  subscriptions_.push_back(collapseButton()->pressed().sink(weakSelf(), [](Self& self) {
    self.outlineView()->collapseAll();
    self.updateExpandCollapseButtons();
  }));
}

void ContentResultsViewController::outlineViewItemDidExpand(const Notification&) { updateExpandCollapseButtons(); }

void ContentResultsViewController::outlineViewItemDidCollapse(const Notification&) { updateExpandCollapseButtons(); }

// The outline

long ContentResultsViewController::outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item)
{
  if (!item)
    return long(contentData_.size());
  if (auto chapter = std::dynamic_pointer_cast<ContentResultsDataItem>(item))
    return long(chapter->children.size());
  return 0;
}

NSOutlineItem ContentResultsViewController::outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem)
{
  if (!ofItem)
    return contentData_.at(std::size_t(index));
  if (auto chapter = std::dynamic_pointer_cast<ContentResultsDataItem>(ofItem))
    return chapter->children.at(std::size_t(index));
  return nullptr;
}

bool ContentResultsViewController::outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item)
{
  auto chapter = std::dynamic_pointer_cast<ContentResultsDataItem>(item);
  return chapter && !chapter->children.empty();
}

std::optional<CGFloat> ContentResultsViewController::outlineViewHeightOfRowByItem(NSOutlineView&, const NSOutlineItem&)
{
  return 45;
}

std::shared_ptr<NSView> ContentResultsViewController::outlineView(NSOutlineView& outline, NSTableColumn*,
                                                                  const NSOutlineItem& item)
{
  auto* basic = dynamic_cast<BasicOutlineView*>(&outline);
  if (!basic)
    return nullptr;
  if (auto chapter = std::dynamic_pointer_cast<ContentResultsDataItem>(item))
    return chapterCellView(chapter, *basic);
  if (auto hit = std::dynamic_pointer_cast<ContentResultsHitItem>(item))
    return hitCellView(hit, *basic);
  return nullptr;
}

std::shared_ptr<ContentMatchChapterCellView>
ContentResultsViewController::chapterCellView(const std::shared_ptr<ContentResultsDataItem>& chapter,
                                              BasicOutlineView& outline)
{
  auto row = std::dynamic_pointer_cast<ContentMatchChapterCellView>(
      outline.makeView(ContentMatchChapterCellView::identifier, shared_from_this()));
  if (!row)
    return nullptr;
  row->setFrameSize({outline.frame().width(), row->frame().height()});
  const std::size_t count = chapter->children.size();
  const std::string results =
      count == 1 ? NSLocalizedString("1 result") : String::format(NSLocalizedString("%d results"), long(count));
  std::optional<bool> expanded;
  if (count > 0)
    expanded = outline.isItemExpanded(chapter);
  auto weak = weakSelf();
  std::weak_ptr<BasicOutlineView> weakOutline = std::static_pointer_cast<BasicOutlineView>(outline.shared_from_this());
  std::weak_ptr<ContentMatchChapterCellView> weakRow = row;
  row->configure(
      chapter->title, results, expanded,
      [weakOutline, weakRow, chapter] {
        auto shown = weakOutline.lock();
        auto cell = weakRow.lock();
        if (shown)
          shown->performAfterMainQueue(chapter, cell ? cell->disclosureButton() : nullptr, nullptr);
      },
      [weak] {
        if (auto self = weak.lock())
          self->leaveListForward();
      },
      [weak] {
        if (auto self = weak.lock())
          self->leaveListBackward();
      },
      [weakOutline] {
        if (auto shown = weakOutline.lock())
          shown->selectPreviousRow();
      },
      [weakOutline] {
        if (auto shown = weakOutline.lock())
          shown->selectNextRow();
      },
      nullptr);
  return row;
}

CGFloat ContentResultsViewController::titleHeight(const std::string& text, CGFloat outlineWidth)
{
  const CGFloat measured =
      height(styled(text, systemFont13(), paletteBrightText()), outlineWidth - ContentMatchItemCellView::horizontalRoom,
             SearchResultsTextButton::maxLines);
  return std::max<CGFloat>(19, measured + SearchResultsTextButton::titleTopOffset +
                                   SearchResultsTextButton::titleBottomOffset);
}

bool ContentResultsViewController::isCurrent(const SearchHitViewModelProtocol& hit) const
{
  return currentSelectedItem_ && sameLocation(currentSelectedItem_->location(), hit.location());
}

std::shared_ptr<ContentMatchItemCellView>
ContentResultsViewController::hitCellView(const std::shared_ptr<ContentResultsHitItem>& item, BasicOutlineView& outline)
{
  auto row = std::dynamic_pointer_cast<ContentMatchItemCellView>(
      outline.makeView(ContentMatchItemCellView::identifier, shared_from_this()));
  if (!row || !item->hit)
    return nullptr;
  const CGFloat width = outline.frame().width();
  row->setFrameSize({width, row->frame().height()});
  const auto book = bookViewModel.lock();
  const std::string pageLabel = book && book->book() ? book->book()->pageLabel(item->hit->location()) : "";
  auto weak = weakSelf();
  std::weak_ptr<ContentMatchItemCellView> weakRow = row;
  std::weak_ptr<SearchHitViewModelProtocol> weakHit = item->hit;
  row->configure(
      item->hit, pageLabel, true, isCurrent(*item->hit), titleHeight(item->hit->text(), width),
      [weak, weakRow, weakHit] {
        auto self = weak.lock();
        auto hit = weakHit.lock();
        if (self && hit)
          self->chooseHit(hit, weakRow.lock());
      },
      [weak] {
        if (auto self = weak.lock())
          self->leaveListForward();
      },
      [weak] {
        if (auto self = weak.lock())
          self->leaveListBackward();
      },
      nullptr);
  return row;
}

// Choosing

void ContentResultsViewController::chooseHit(const std::shared_ptr<SearchHitViewModelProtocol>& hit,
                                             const std::shared_ptr<ContentMatchItemCellView>& row)
{
  if (const auto location = hit->location())
    if (auto coordinator = searchCoordinator.lock())
      coordinator->navigate(*location);
  deselectCurrentItem();
  currentSelectedItem_ = hit;
  if (row)
    row->setCurrentPage();
}

void ContentResultsViewController::deselectCurrentItem()
{
  if (!currentSelectedItem_)
    return;
  // Every row shown as current is found by location, as rows are marked: a row of an
  // earlier search's hit is not in the outline, yet its place may be.
  auto outline = outlineView();
  bool found = false;
  for (long row = 0; row < outline->numberOfRows(); ++row) {
    auto cell = std::dynamic_pointer_cast<ContentMatchItemCellView>(outline->view(0, row, false));
    if (!cell || !cell->searchHit() || !isCurrent(*cell->searchHit()))
      continue;
    cell->clearCurrentPage();
    found = true;
  }
  if (found)
    currentSelectedItem_.reset();
}

// Keys

void ContentResultsViewController::leaveListForward()
{
  if (outlineView()->focusNextItem())
    return;
  leaveResultListForward(scrollView(), view(), labelAfterScrollview());
}

void ContentResultsViewController::leaveListBackward()
{
  if (outlineView()->focusPreviousItem())
    return;
  leaveResultListBackward(scrollView());
}
