#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"

#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"

ContentResultsViewController::ContentResultsViewController(const NSCoder& coder)
    : ResultOutlineViewController(coder, "Content", NSLocalizedString("Annotations"))
{
}

ContentResultsViewController::~ContentResultsViewController() = default;

std::weak_ptr<ContentResultsViewController> ContentResultsViewController::weakSelf()
{
  return std::static_pointer_cast<ContentResultsViewController>(shared_from_this());
}

void ContentResultsViewController::registerRows(BasicOutlineView& outline)
{
  outline.register_([] { return ContentMatchChapterCellView::makeWithViews(); }, ContentMatchChapterCellView::identifier);
  outline.register_([] { return ContentMatchItemCellView::makeWithViews(); }, ContentMatchItemCellView::identifier);
}

void ContentResultsViewController::showNullView()
{
  showEmptyState(NSLocalizedString("No content results found."),
                 NSLocalizedString("Check results in the other tabs, or try a different search term."));
}

void ContentResultsViewController::showResults(const std::optional<std::vector<SearchResultRow>>& rows)
{
  assertMainThread("ContentResultsViewController.showResults");
  if (!rows || rows->empty()) {
    showNullView();
    return;
  }
  showOutline();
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
  reloadOutline();
}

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
    return chapterRow(*basic, ContentMatchChapterCellView::identifier, chapter, chapter->title, chapter->children.size());
  if (auto hit = std::dynamic_pointer_cast<ContentResultsHitItem>(item))
    return hitCellView(hit, *basic);
  return nullptr;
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
  row->setFrameSize({rowWidth(outline, item), row->frame().height()});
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
      leaveForward(), leaveBackward(), nullptr);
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
  const bool found = clearCurrentRows([this](const ResultItemCellView& cell) {
    const auto* row = dynamic_cast<const ContentMatchItemCellView*>(&cell);
    return row && row->searchHit() && isCurrent(*row->searchHit());
  });
  if (found)
    currentSelectedItem_.reset();
}
