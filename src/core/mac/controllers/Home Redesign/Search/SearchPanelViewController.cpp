#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Search/ContentMatchHeaderCellView.h"
#include "core/mac/controllers/Library/ViewPanel/PanelFrame.h"
#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/SearchHitViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"

#include <variant>

namespace {

using Mask = NSAutoresizingMaskOptions;

// A hit of a chapter row, kept by object so that the outline finds it again.
class HitNode : public NSObject {
public:
  explicit HitNode(std::shared_ptr<SearchHitViewModelProtocol> hit) : hit(std::move(hit)) {}
  const std::shared_ptr<SearchHitViewModelProtocol> hit;
};

constexpr CGFloat progressSide = 80;

} // namespace

// A chapter row: its title and its hits.
struct SearchPanelViewController::ContentResultsDataItem {
  std::string title;
  std::vector<std::shared_ptr<HitNode>> children;
};

// What a top-level row shows: a chapter (data) or the book's header row.
class SearchPanelViewController::ContentItem {
public:
  static ContentItem data(ContentResultsDataItem item) { return ContentItem(std::move(item)); }
  static ContentItem header() { return ContentItem(std::nullopt); }
  // The chapter; none for the header row.
  const ContentResultsDataItem* dataItem() const { return data_ ? &*data_ : nullptr; }

private:
  explicit ContentItem(std::optional<ContentResultsDataItem> data) : data_(std::move(data)) {}
  std::optional<ContentResultsDataItem> data_;
};

// A top-level row, made only with its content.
class SearchPanelViewController::OutlineNode : public NSObject {
public:
  explicit OutlineNode(ContentItem content) : content(std::move(content)) {}
  const ContentItem content;
};

SearchPanelViewController::SearchPanelViewController(const NSCoder& coder)
    : NSViewController(coder), interleaveDisposeBag_(std::in_place)
{
  shadedCoverFilter_.emplace("CIGaussianBlur");
  contentData_.push_back(std::make_shared<OutlineNode>(ContentItem::header()));
}

SearchPanelViewController::~SearchPanelViewController() = default;

std::weak_ptr<SearchPanelViewController> SearchPanelViewController::weakSelf()
{
  return std::static_pointer_cast<SearchPanelViewController>(shared_from_this());
}

void SearchPanelViewController::loadView()
{
  const auto [root, closeArea, box, boxView] = makePanelFrame(panelWidth);
  const NSRect area = boxView->frame();
  auto body = make<BasicView>(area);
  body->setAutoresizingMask(Mask{Mask::width | Mask::height});
  boxView->addSubview(body);
  auto scroll = make<NSScrollView>(NSRect{{0, 0}, area.size});
  scroll->setAutoresizingMask(Mask{Mask::width | Mask::height});
  scroll->setVerticalScroller(make<BasicScroller>(NSRect{0, 0, 15, area.height()}));
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setDrawsBackground(false);
  auto outline = make<BasicOutlineView>(NSRect{{0, 0}, area.size});
  outline->addTableColumn(std::make_shared<NSTableColumn>("Matches"));
  outline->register_([] { return make<ContentMatchHeaderCellView>(NSCoder{}); },
                     ContentMatchHeaderCellView::identifier);
  outline->register_([] { return ContentMatchChapterCellView::makeWithViews(); },
                     ContentMatchChapterCellView::identifier);
  outline->register_([] { return ContentMatchItemCellView::makeWithViews(); }, ContentMatchItemCellView::identifier);
  scroll->setDocumentView(outline);
  body->addSubview(scroll);
  auto overlay = make<BasicView>(NSRect{{0, 0}, area.size});
  overlay->setAutoresizingMask(Mask{Mask::width | Mask::height});
  auto top = BasicTextField::label({0, area.midY() + 60, area.width(), 40});
  top->setAlignment(NSTextAlignment::center);
  top->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin | Mask::maxYMargin});
  auto bottom = BasicTextField::label({0, area.midY() + 20, area.width(), 40});
  bottom->setAlignment(NSTextAlignment::center);
  bottom->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin | Mask::maxYMargin});
  auto progress = make<BasicView>(
      NSRect{area.midX() - progressSide / 2, area.midY() - progressSide, progressSide, progressSide});
  progress->setAutoresizingMask(Mask{Mask::minXMargin | Mask::maxXMargin | Mask::minYMargin | Mask::maxYMargin});
  overlay->addSubview(top);
  overlay->addSubview(bottom);
  overlay->addSubview(progress);
  body->addSubview(overlay);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(progressSide);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(progressSide);
  std::shared_ptr<NSLayoutConstraint> width;
  for (const auto& constraint : box->constraints())
    if (constraint->constant() == panelWidth)
      width = constraint;

  theView_ = root;
  outerBox_ = box;
  closeViewView_ = closeArea;
  panelInfoView_ = body;
  panelInfoViewWidthConstraint_ = width;
  scrollView_ = scroll;
  outlineView_ = outline;
  overlayView_ = overlay;
  overlayTopLabel_ = top;
  overlayBottomLabel_ = bottom;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  setView(root);
}

void SearchPanelViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  closeViewView()->setBackgroundColor(NSColor::clear());
  theView_->setBackgroundColor(NSColor::clear());
  for (const auto& [label, text] : {std::pair{overlayTopLabel(), "Searching your books,"},
                                    std::pair{overlayBottomLabel(), "this may take a moment!"}}) {
    label->setTextColor(fromHex("#FFFFFF"));
    label->setStringValue(NSLocalizedString(text));
    label->setFont(systemFont30());
  }
  const auto overlay = overlayView();
  overlay->setBackgroundColor(fromHex("#000000"));
  overlay->setWantsLayer(true);
  overlay->setHidden(true);
  overlay->layer()->setHidden(true);
  // The view's alpha is its layer's opacity: 0.7 once, not 0.7 of 0.7.
  overlay->setAlphaValue(0.7);
  if (shadedCoverFilter_) {
    shadedCoverFilter_->setDefaults();
    shadedCoverFilter_->setValue(std::string("myFilter"), "name");
    shadedCoverFilter_->setValue(5.0, kCIInputRadiusKey);
  }
  overlay->layer()->setBackgroundFilters(std::nullopt);
  progressIndicatorVC().install(progressView_.get(), std::nullopt, progressViewWidthConstraint_.get(),
                                progressViewHeightConstraint_.get(), 1.0);
  const auto outline = outlineView();
  outline->setDataSource(std::dynamic_pointer_cast<NSOutlineViewDataSource>(shared_from_this()));
  outline->setDelegate(std::dynamic_pointer_cast<NSOutlineViewDelegate>(shared_from_this()));
  outline->setAccessibilityLabel(NSLocalizedString("Annotations"));
  outline->setIndentationPerLevel(0);
  outline->setBackgroundColor(paletteAllOnes());
}

ProgressIndicatorViewController& SearchPanelViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = make<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return *progressIndicatorVC_;
}

void SearchPanelViewController::configure(const std::string& query,
                                          const std::shared_ptr<BookContentSearchResultsViewModel>& results)
{
  assertMainThread("SearchPanelViewController.configure");
  query_ = query;
  interleaveDisposeBag_.emplace();
  if (!results || !results->bookViewModel)
    return;
  const auto& toc = results->bookViewModel->tableOfContentsViewModel();
  if (!toc)
    return;
  const auto weak = weakSelf();
  toc->flattenedItems()
      .drive([weak, results, query](const TableOfContentsViewModel::Items& items) {
        if (const auto self = weak.lock())
          self->rebuild(results, items);
      })
      .disposed(*interleaveDisposeBag_);
}

void SearchPanelViewController::rebuild(const std::shared_ptr<BookContentSearchResultsViewModel>& results,
                                        const std::vector<std::shared_ptr<TableOfContentsItemViewModel>>& toc)
{
  showProgressOverlay(String::format(NSLocalizedString("Searching for “%@”..."), query_),
                      NSLocalizedString("this may take a moment!"));
  if (toc.empty()) {
    showResults({});
  } else {
    std::vector<std::shared_ptr<SearchHitViewModelProtocol>> hits;
    for (const auto& hit : results->makeContentHits())
      hits.push_back(hit);
    showResults(interleaveChapterHeadings(hits, toc));
  }
  showProgressOverlay(std::nullopt, std::nullopt);
}

void SearchPanelViewController::showResults(const std::vector<SearchResultRow>& rows)
{
  contentData_.clear();
  contentData_.push_back(std::make_shared<OutlineNode>(ContentItem::header()));
  std::optional<std::string> chapter;
  std::vector<std::shared_ptr<HitNode>> hits;
  for (const auto& row : rows) {
    if (const auto* hit = std::get_if<SearchHitRow>(&row)) {
      hits.push_back(std::make_shared<HitNode>(hit->vm));
      continue;
    }
    if (chapter)
      contentData_.push_back(std::make_shared<OutlineNode>(ContentItem::data({*chapter, std::move(hits)})));
    chapter = std::get<ChapterHeadingRow>(row).title;
    hits.clear();
  }
  if (chapter) {
    contentData_.push_back(std::make_shared<OutlineNode>(ContentItem::data({*chapter, std::move(hits)})));
  } else {
    const auto book = bookViewModel.lock();
    contentData_.push_back(
        std::make_shared<OutlineNode>(ContentItem::data({book ? book->getTitle() : std::string(), std::move(hits)})));
  }
  const auto outline = outlineView();
  outline->reloadData();
  outline->deselectAll(shared_from_this());
  outline->expandAll();
}

std::vector<std::pair<std::string, std::vector<std::shared_ptr<SearchHitViewModelProtocol>>>>
SearchPanelViewController::chapters() const
{
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<SearchHitViewModelProtocol>>>> shown;
  for (const auto& node : contentData_)
    if (node->content.dataItem()) {
      std::vector<std::shared_ptr<SearchHitViewModelProtocol>> hits;
      for (const auto& child : node->content.dataItem()->children)
        hits.push_back(child->hit);
      shown.emplace_back(node->content.dataItem()->title, std::move(hits));
    }
  return shown;
}

void SearchPanelViewController::bindEvents()
{
  subscriptions_.clear();
  const auto info = panelInfoView();
  subscriptions_.push_back(Observable<void>::merge(theView_->escapePressed(), info->escapePressed())
                               .sink(weakSelf(), [](SearchPanelViewController& panel) {
                                 if (const auto library = panel.libraryCoordinator.lock())
                                   library->closeInfoPanel(true, true);
                               }));
}

void SearchPanelViewController::buildRotors()
{
  const auto rotors = rotorHandlerDelegate.lock();
  if (!rotors)
    return;
  rotors->clearCurrentItems();
  rotors->addHeadingItem(outerBox());
}

void SearchPanelViewController::showProgressOverlay(const std::optional<std::string>& topText,
                                                    const std::optional<std::string>& bottomText)
{
  const auto overlay = overlayView();
  if (topText) {
    overlayTopLabel()->setStringValue(*topText);
    overlayBottomLabel()->setStringValue(bottomText.value_or(""));
    if (shadedCoverFilter_)
      overlay->layer()->setBackgroundFilters(std::vector<CIFilter>{*shadedCoverFilter_});
    overlay->setHidden(false);
    overlay->layer()->setHidden(false);
    progressIndicatorVC().showProgress(true);
  } else {
    overlay->layer()->setBackgroundFilters(std::nullopt);
    overlay->setHidden(true);
    overlay->layer()->setHidden(true);
    if (progressIndicatorVC().parentView()) {
      progressIndicatorVC().setVisible(false);
      progressIndicatorVC().stopAnimating();
    }
  }
}

void SearchPanelViewController::focusPanel()
{
  assertMainThread("SearchPanelViewController.focusPanel");
  if (const auto window = view()->window()) {
    window->makeKeyWindow();
    const auto outline = outlineView();
    window->makeFirstResponder(outline);
    // The header row took the focus onto its cover when it was made, before the panel
    // was in place: the focus stays there.
    if (outline->numberOfRows() > 0)
      if (const auto header = std::dynamic_pointer_cast<ContentMatchHeaderCellView>(outline->view(0, 0, false)))
        window->makeFirstResponder(header->bookCover());
  }
  outerBox()->setAccessibilityLabel(NSLocalizedString("Book Information"));
}

std::string SearchPanelViewController::rotorItemLabel() const
{
  const auto box = outerBox();
  return box ? box->accessibilityLabel().value_or("") : std::string();
}

// The outline

long SearchPanelViewController::outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item)
{
  if (!item)
    return static_cast<long>(contentData_.size());
  if (const auto node = std::dynamic_pointer_cast<OutlineNode>(item); node && node->content.dataItem())
    return static_cast<long>(node->content.dataItem()->children.size());
  return 0;
}

NSOutlineItem SearchPanelViewController::outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem)
{
  if (!ofItem)
    return contentData_.at(static_cast<std::size_t>(index));
  if (const auto node = std::dynamic_pointer_cast<OutlineNode>(ofItem); node && node->content.dataItem())
    return node->content.dataItem()->children.at(static_cast<std::size_t>(index));
  return nullptr;
}

bool SearchPanelViewController::outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item)
{
  const auto node = std::dynamic_pointer_cast<OutlineNode>(item);
  return node && node->content.dataItem() && !node->content.dataItem()->children.empty();
}

std::optional<CGFloat> SearchPanelViewController::outlineViewHeightOfRowByItem(NSOutlineView&,
                                                                               const NSOutlineItem& item)
{
  const auto node = std::dynamic_pointer_cast<OutlineNode>(item);
  return node && !node->content.dataItem() ? headerRowHeight : rowHeight;
}

std::shared_ptr<NSView> SearchPanelViewController::outlineView(NSOutlineView& outline, NSTableColumn*,
                                                               const NSOutlineItem& item)
{
  auto* basic = dynamic_cast<BasicOutlineView*>(&outline);
  if (!basic)
    return nullptr;
  if (const auto node = std::dynamic_pointer_cast<OutlineNode>(item))
    return node->content.dataItem() ? std::static_pointer_cast<NSView>(chapterRow(node, *basic))
                         : std::static_pointer_cast<NSView>(makeHeaderRow(*basic));
  return hitRow(item, *basic);
}

std::shared_ptr<ContentMatchHeaderCellView> SearchPanelViewController::makeHeaderRow(BasicOutlineView& outline)
{
  const auto book = bookViewModel.lock();
  if (!book)
    return nullptr;
  const auto row = std::dynamic_pointer_cast<ContentMatchHeaderCellView>(
      outline.makeView(ContentMatchHeaderCellView::identifier, shared_from_this()));
  if (!row)
    return nullptr;
  row->setFrameSize({outline.frame().width(), row->frame().height()});
  row->configure(book, libraryCoordinator.lock());
  row->focusAndAnnounce();
  return row;
}

std::shared_ptr<ContentMatchChapterCellView> SearchPanelViewController::chapterRow(
    const std::shared_ptr<OutlineNode>& node, BasicOutlineView& outline)
{
  const auto row = std::dynamic_pointer_cast<ContentMatchChapterCellView>(
      outline.makeView(ContentMatchChapterCellView::identifier, shared_from_this()));
  if (!row)
    return nullptr;
  row->setFrameSize({outline.frame().width(), row->frame().height()});
  const auto count = node->content.dataItem()->children.size();
  const auto results =
      count == 1 ? NSLocalizedString("1 result") : String::format(NSLocalizedString("%d results"), long(count));
  std::optional<bool> expanded;
  if (count > 0)
    expanded = outline.isItemExpanded(node);
  const auto weak = weakSelf();
  std::weak_ptr<BasicOutlineView> weakOutline = std::static_pointer_cast<BasicOutlineView>(outline.shared_from_this());
  std::weak_ptr<ContentMatchChapterCellView> weakRow = row;
  row->configure(
      node->content.dataItem()->title, results, expanded,
      [weakOutline, weakRow, node] {
        const auto shown = weakOutline.lock();
        const auto cell = weakRow.lock();
        if (shown)
          shown->performAfterMainQueue(node, cell ? cell->disclosureButton() : nullptr, nullptr);
      },
      [weak] {
        if (const auto self = weak.lock())
          self->tabOut();
      },
      [weak] {
        if (const auto self = weak.lock())
          self->backtabOut();
      },
      [weakOutline] {
        if (const auto shown = weakOutline.lock())
          shown->selectPreviousRow();
      },
      [weakOutline] {
        if (const auto shown = weakOutline.lock())
          shown->selectNextRow();
      },
      nullptr);
  return row;
}

std::shared_ptr<ContentMatchItemCellView> SearchPanelViewController::hitRow(const std::shared_ptr<NSObject>& item,
                                                                            BasicOutlineView& outline)
{
  const auto node = std::dynamic_pointer_cast<HitNode>(item);
  if (!node || !node->hit)
    return nullptr;
  const auto row = std::dynamic_pointer_cast<ContentMatchItemCellView>(
      outline.makeView(ContentMatchItemCellView::identifier, shared_from_this()));
  if (!row)
    return nullptr;
  const CGFloat width = outline.frame().width();
  row->setFrameSize({width, row->frame().height()});
  const auto& hit = node->hit;
  const auto book = bookViewModel.lock();
  const std::string pageLabel = book && book->book() ? book->book()->pageLabel(hit->location()) : "";
  const bool current = currentSelectedItem_ && sameLocation(currentSelectedItem_->location(), hit->location());
  const CGFloat measured = height(styled(hit->text(), systemFont13(), paletteBrightText()),
                                  width - ContentMatchItemCellView::horizontalRoom, 2);
  const auto weak = weakSelf();
  std::weak_ptr<ContentMatchItemCellView> weakRow = row;
  row->configure(
      hit, pageLabel, true, current, std::max<CGFloat>(19, measured + 14 + 14),
      [weak, weakRow, hit] {
        if (const auto self = weak.lock())
          self->openHit(hit, weakRow.lock());
      },
      [weak] {
        if (const auto self = weak.lock())
          self->tabOut();
      },
      [weak] {
        if (const auto self = weak.lock())
          self->backtabOut();
      },
      nullptr);
  return row;
}

void SearchPanelViewController::openHit(const std::shared_ptr<SearchHitViewModelProtocol>& hit,
                                        const std::shared_ptr<ContentMatchItemCellView>& row)
{
  const auto book = bookViewModel.lock();
  const auto location = hit->location();
  if (!book || !location)
    return;
  if (const auto library = libraryCoordinator.lock())
    library->openBookAtLocation(book, location, query_);
  clearCurrentItem();
  currentSelectedItem_ = hit;
  if (row)
    row->setCurrentPage();
}

void SearchPanelViewController::clearCurrentItem()
{
  if (!currentSelectedItem_)
    return;
  const auto outline = outlineView();
  for (long index = 0; index < outline->numberOfRows(); ++index) {
    const auto node = std::dynamic_pointer_cast<HitNode>(outline->item(index));
    if (!node || node->hit != currentSelectedItem_)
      continue;
    if (const auto cell = std::dynamic_pointer_cast<ContentMatchItemCellView>(outline->view(0, index, false))) {
      cell->clearCurrentPage();
      currentSelectedItem_.reset();
    }
    return;
  }
}

void SearchPanelViewController::tabOut()
{
  if (outlineView()->focusNextItem())
    return;
  const auto scroll = scrollView();
  const auto scroller = scroll->verticalScroller();
  if (!scroller || scroller->isEnabled())
    return;
  if (const auto window = scroll->window())
    window->selectKeyViewFollowingView(scroller);
}

void SearchPanelViewController::backtabOut()
{
  if (outlineView()->focusPreviousItem())
    return;
  const auto scroll = scrollView();
  if (const auto window = scroll->window())
    window->selectKeyViewPrecedingView(scroll);
}
