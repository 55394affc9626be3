#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"

#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/FigureMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/SearchTermText.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"

std::string FigureResultsChapterItem::title() const { return section.tocItem ? section.tocItem->title() : ""; }

FigureResultsViewController::FigureResultsViewController(const NSCoder& coder)
    : ResultOutlineViewController(coder, "Figures", NSLocalizedString("figures_title"))
{
}

FigureResultsViewController::~FigureResultsViewController() = default;

std::weak_ptr<FigureResultsViewController> FigureResultsViewController::weakSelf()
{
  return std::static_pointer_cast<FigureResultsViewController>(shared_from_this());
}

void FigureResultsViewController::registerRows(BasicOutlineView& outline)
{
  outline.register_([] { return FigureMatchChapterCellView::makeWithViews(); }, FigureMatchChapterCellView::identifier);
  outline.register_([] { return FigureMatchItemCellView::makeWithViews(); }, FigureMatchItemCellView::identifier);
}

void FigureResultsViewController::configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                                            const std::string& searchTerm,
                                            const std::shared_ptr<SearchCoordinator>& coordinator,
                                            const std::vector<FiguresInTOCItem>& figures)
{
  assertMainThread("FigureResultsViewController.configure");
  loadViewIfNeeded();
  bookViewModel_ = bookViewModel;
  searchTerm_ = searchTerm;
  searchCoordinator_ = coordinator;
  updateExpandCollapseButtons();
  showResults(figures);
  bindExpandCollapse();
}

void FigureResultsViewController::showNullView()
{
  showEmptyState(NSLocalizedString("No figures results found."),
                 NSLocalizedString("Check results in the other tabs, or try a different search term.\n\nSome "
                                   "figures may not be available to search."));
}

void FigureResultsViewController::showResults(const std::vector<FiguresInTOCItem>& sections)
{
  if (sections.empty()) {
    showNullView();
    return;
  }
  updateExpandCollapseButtons();
  showOutline();
  contentData_.clear();
  for (const auto& section : sections) {
    std::vector<std::shared_ptr<FigureResultsFigureItem>> figures;
    for (const auto& figure : section.figures)
      if (figure)
        figures.push_back(std::make_shared<FigureResultsFigureItem>(figure));
    contentData_.push_back(std::make_shared<FigureResultsChapterItem>(section, std::move(figures)));
  }
  reloadOutline();
}

CGFloat FigureResultsViewController::figureButtonHeight(const FigureViewModel& figure, CGFloat outlineWidth) const
{
  const CGFloat width = outlineWidth - FigureMatchItemCellView::horizontalRoom - 87;
  const bool alt = FigureMatchItemCellView::showsAltText(figure, searchTerm_);
  NSAttributedString body;
  CGFloat bodyLines = 0;
  if (alt) {
    auto italic = helveticaItalic13();
    auto boldItalic = helveticaBoldItalic13();
    body = searchTermText(searchTerm_, String::format(NSLocalizedString("Alt Text: [%@]"), figure.altText),
                          italic ? italic : systemFont13(), paletteBrightText(),
                          boldItalic ? boldItalic : boldSystemFont13(), paletteBrandPrimary());
  } else {
    body = searchTermExcerpt(searchTerm_, figure.captionBody, FigureMatchItemCellView::maxLinesForCaption,
                             systemFont13(), width, paletteBrightText(), boldSystemFont13(), paletteBrandPrimary());
    bodyLines = FigureMatchItemCellView::maxLinesForCaption;
  }
  const auto title = searchTermText(searchTerm_, figure.captionTitle, systemFont13(), paletteBrightText(),
                                    boldSystemFont13(), paletteBrandPrimary());
  CGFloat total = SearchResultsFigureButton::verticalOffset;
  if (title.length() > 0)
    total += height(title, width, 0);
  if (body.length() > 0) {
    if (title.length() > 0)
      total += SearchResultsFigureButton::spaceAboveCaption;
    total += height(body, width, bodyLines);
  }
  return std::max<CGFloat>(80, total);
}

// The outline

long FigureResultsViewController::outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item)
{
  if (!item)
    return long(contentData_.size());
  if (auto chapter = std::dynamic_pointer_cast<FigureResultsChapterItem>(item))
    return long(chapter->figures.size());
  return 0;
}

NSOutlineItem FigureResultsViewController::outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem)
{
  if (!ofItem)
    return contentData_.at(std::size_t(index));
  if (auto chapter = std::dynamic_pointer_cast<FigureResultsChapterItem>(ofItem))
    return chapter->figures.at(std::size_t(index));
  return ofItem;
}

bool FigureResultsViewController::outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item)
{
  if (auto chapter = std::dynamic_pointer_cast<FigureResultsChapterItem>(item))
    return !chapter->figures.empty();
  return !std::dynamic_pointer_cast<FigureResultsFigureItem>(item);
}

std::optional<CGFloat> FigureResultsViewController::outlineViewHeightOfRowByItem(NSOutlineView&, const NSOutlineItem&)
{
  return 104;
}

std::shared_ptr<NSView> FigureResultsViewController::outlineView(NSOutlineView& outline, NSTableColumn*,
                                                                 const NSOutlineItem& item)
{
  auto* basic = dynamic_cast<BasicOutlineView*>(&outline);
  if (!basic)
    return nullptr;
  if (auto chapter = std::dynamic_pointer_cast<FigureResultsChapterItem>(item))
    return chapterRow(*basic, FigureMatchChapterCellView::identifier, chapter, chapter->title(),
                      chapter->figures.size());
  if (auto figure = std::dynamic_pointer_cast<FigureResultsFigureItem>(item))
    return figureCellView(figure, *basic);
  return nullptr;
}

std::shared_ptr<FigureMatchItemCellView>
FigureResultsViewController::figureCellView(const std::shared_ptr<FigureResultsFigureItem>& item,
                                            BasicOutlineView& outline)
{
  auto row = std::dynamic_pointer_cast<FigureMatchItemCellView>(
      outline.makeView(FigureMatchItemCellView::identifier, shared_from_this()));
  if (!row || !item->figure)
    return nullptr;
  const CGFloat width = outline.frame().width();
  row->setFrameSize({rowWidth(outline, item), row->frame().height()});
  const auto book = bookViewModel();
  const auto& figure = item->figure;
  const std::string pageLabel = book && book->book() ? book->book()->pageLabel(figure->location) : "";
  const bool current = currentSelectedItem_ && currentSelectedItem_->location == figure->location;
  auto weak = weakSelf();
  std::weak_ptr<FigureMatchItemCellView> weakRow = row;
  std::weak_ptr<FigureViewModel> weakFigure = figure;
  row->configure(
      figure, pageLabel, current, searchTerm_, figureButtonHeight(*figure, width),
      [weak, weakRow, weakFigure] {
        auto self = weak.lock();
        auto chosen = weakFigure.lock();
        if (self && chosen)
          self->selectFigure(chosen, weakRow.lock());
      },
      leaveForward(), leaveBackward(), nullptr);
  return row;
}

void FigureResultsViewController::selectFigure(const std::shared_ptr<FigureViewModel>& figure,
                                               const std::shared_ptr<FigureMatchItemCellView>& row)
{
  if (auto coordinator = searchCoordinator())
    coordinator->navigate(figure->location);
  deselectCurrentItem();
  currentSelectedItem_ = figure;
  if (row)
    row->setCurrentPage();
}

void FigureResultsViewController::deselectCurrentItem()
{
  if (!currentSelectedItem_)
    return;
  // Rows are marked by location, so every row shown as current is found by it.
  const bool found = clearCurrentRows([this](const ResultItemCellView& cell) {
    const auto* row = dynamic_cast<const FigureMatchItemCellView*>(&cell);
    const auto shown = row ? row->figureViewModel() : nullptr;
    return shown && shown->location == currentSelectedItem_->location;
  });
  if (found)
    currentSelectedItem_.reset();
}
