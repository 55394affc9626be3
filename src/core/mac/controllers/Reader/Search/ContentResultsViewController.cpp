#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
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

namespace {

template <class T>
std::shared_ptr<T> placed(const std::shared_ptr<NSView>& in, std::shared_ptr<T> view)
{
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  in->addSubview(view);
  return view;
}

bool sameLocation(const std::optional<JQBookLocation>& a, const std::optional<JQBookLocation>& b)
{
  if (!a || !b)
    return !a && !b;
  return *a == *b;
}

} // namespace

void embedResultScreen(const std::shared_ptr<NSView>& screen, const std::shared_ptr<BasicView>& container)
{
  for (const auto& subview : std::vector<std::shared_ptr<NSView>>(container->subviews()))
    subview->removeFromSuperview();
  screen->setFrame(container->frame());
  screen->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(screen);
  addFullViewConstraints(screen, container);
}

void leaveResultListForward(const std::shared_ptr<NSScrollView>& scroll, const std::shared_ptr<NSView>& root,
                            const std::shared_ptr<NSTextField>& labelAfterScrollview)
{
  auto scroller = scroll ? scroll->verticalScroller() : nullptr;
  if (!scroller)
    return;
  if (scroller->isEnabled()) {
    if (auto window = root->window())
      window->selectKeyViewPrecedingView(labelAfterScrollview);
  } else if (auto window = scroll->window()) {
    window->selectKeyViewFollowingView(scroller);
  }
}

void leaveResultListBackward(const std::shared_ptr<NSScrollView>& scroll)
{
  if (auto window = scroll ? scroll->window() : nullptr)
    window->selectKeyViewPrecedingView(scroll);
}

ContentResultsViewController::ContentResultsViewController(const NSCoder& coder) : NSViewController(coder) {}

ContentResultsViewController::~ContentResultsViewController() = default;

std::weak_ptr<ContentResultsViewController> ContentResultsViewController::weakSelf()
{
  return std::static_pointer_cast<ContentResultsViewController>(shared_from_this());
}

void ContentResultsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 600});
  auto bar = placed(root, make<BasicView>(NSRect{0, 0, 340, 33}));
  auto expand = placed(bar, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  auto between = placed(bar, make<BasicBox>(NSRect{0, 0, 1, 17}));
  between->setBoxType(NSBoxType::separator);
  auto collapse = placed(bar, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  auto below = placed(bar, make<BasicBox>(NSRect{0, 0, 340, 1}));
  below->setBoxType(NSBoxType::separator);
  auto scroll = placed(root, make<NSScrollView>(NSRect{0, 33, 340, 567}));
  scroll->setVerticalScroller(make<BasicScroller>(NSRect{0, 0, 15, 567}));
  scroll->setHasVerticalScroller(true);
  auto outline = make<BasicOutlineView>(NSRect{0, 0, 340, 567});
  outline->addTableColumn(std::make_shared<NSTableColumn>("Content"));
  outline->register_([] { return ContentMatchChapterCellView::makeWithViews(); }, ContentMatchChapterCellView::identifier);
  outline->register_([] { return ContentMatchItemCellView::makeWithViews(); }, ContentMatchItemCellView::identifier);
  outline->setUsesAutomaticRowHeights(true);
  scroll->setDocumentView(outline);
  auto after = placed(root, NSTextField::labelWithString(""));
  auto nullContainer = placed(root, make<BasicView>(NSRect{0, 0, 340, 600}));

  NSLayoutConstraint::activate({
      bar->topAnchor().constraintEqualTo(root->topAnchor()),
      bar->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      bar->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bar->heightAnchor().constraintEqualToConstant(33),
      expand->leadingAnchor().constraintEqualTo(bar->leadingAnchor(), 8),
      expand->centerYAnchor().constraintEqualTo(bar->centerYAnchor()),
      expand->widthAnchor().constraintEqualToConstant(70),
      expand->heightAnchor().constraintEqualToConstant(25),
      between->leadingAnchor().constraintEqualTo(expand->trailingAnchor(), 4),
      between->centerYAnchor().constraintEqualTo(bar->centerYAnchor()),
      between->widthAnchor().constraintEqualToConstant(1),
      between->heightAnchor().constraintEqualToConstant(17),
      collapse->leadingAnchor().constraintEqualTo(between->trailingAnchor(), 4),
      collapse->centerYAnchor().constraintEqualTo(bar->centerYAnchor()),
      collapse->widthAnchor().constraintEqualToConstant(70),
      collapse->heightAnchor().constraintEqualToConstant(25),
      below->leadingAnchor().constraintEqualTo(bar->leadingAnchor()),
      below->trailingAnchor().constraintEqualTo(bar->trailingAnchor()),
      below->bottomAnchor().constraintEqualTo(bar->bottomAnchor()),
      below->heightAnchor().constraintEqualToConstant(1),
      scroll->topAnchor().constraintEqualTo(bar->bottomAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      after->topAnchor().constraintEqualTo(scroll->bottomAnchor()),
      after->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      nullContainer->topAnchor().constraintEqualTo(root->topAnchor()),
      nullContainer->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      nullContainer->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      nullContainer->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  theView_ = root;
  nullView_ = nullContainer;
  expandCollapseView_ = bar;
  expandButton_ = expand;
  lineBetweenButtons_ = between;
  collapseButton_ = collapse;
  lineBelowButtons_ = below;
  scrollView_ = scroll;
  outlineView_ = outline;
  labelAfterScrollview_ = after;
  setView(root);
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
  outline->expandAll();
}

// The bar

std::optional<std::pair<bool, bool>> ContentResultsViewController::expandCollapseState() const
{
  auto outline = outlineView();
  bool canExpand = false;
  bool canCollapse = false;
  bool any = false;
  for (long row = 0; row < outline->numberOfRows() && !(canExpand && canCollapse); ++row) {
    const auto item = outline->item(row);
    if (!outline->isExpandable(item))
      continue;
    any = true;
    (outline->isItemExpanded(item) ? canCollapse : canExpand) = true;
  }
  if (!any)
    return std::nullopt;
  return std::pair{canExpand, canCollapse};
}

void ContentResultsViewController::updateExpandCollapseButtons()
{
  const auto state = expandCollapseState();
  auto expand = expandButton();
  auto collapse = collapseButton();
  auto between = lineBetweenButtons();
  if (!state) {
    expand->setHidden(true);
    collapse->setHidden(true);
    between->setHidden(true);
    return;
  }
  const auto [canExpand, canCollapse] = *state;
  expand->setHidden(false);
  collapse->setHidden(false);
  between->setHidden(false);
  expand->setup(NSLocalizedString("Expand"), canExpand ? paletteThemeColor5A() : paletteNormalText(), systemFont13(),
                paletteBrightText());
  expand->setEnabled(canExpand);
  collapse->setup(NSLocalizedString("Collapse"), canCollapse ? paletteLinkText() : paletteNormalText(),
                  systemFont13(), paletteBrightText());
  collapse->setEnabled(canCollapse);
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
