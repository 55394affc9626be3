#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"

#include "core/mac/controllers/Reader/Search/BookmarkMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/controllers/Reader/Search/NotebookMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/WorkbookSearchHitViewModel.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/JQHighlightCollection.h"

#include <algorithm>

namespace {

} // namespace

WorkbookResultsViewController::WorkbookResultsViewController(const NSCoder& coder)
    : NSViewController(coder), titleAttributes_{{NSAttributedString::Key::font, systemFont18()},
                                                {NSAttributedString::Key::foregroundColor, paletteNormalText()}}
{
}

WorkbookResultsViewController::~WorkbookResultsViewController() = default;

std::weak_ptr<WorkbookResultsViewController> WorkbookResultsViewController::weakSelf()
{
  return std::static_pointer_cast<WorkbookResultsViewController>(shared_from_this());
}

void WorkbookResultsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 600});
  auto scroll = placed(root, make<NSScrollView>(NSRect{0, 0, 340, 600}));
  scroll->setVerticalScroller(make<BasicScroller>(NSRect{0, 0, 15, 600}));
  scroll->setHasVerticalScroller(true);
  auto table = make<BasicTableView>(NSRect{0, 0, 340, 600});
  table->addTableColumn(std::make_shared<NSTableColumn>("Workbook"));
  table->register_([] { return NotebookMatchItemCellView::makeWithViews(); }, NotebookMatchItemCellView::identifier);
  table->register_([] { return BookmarkMatchItemCellView::makeWithViews(); }, BookmarkMatchItemCellView::identifier);
  table->setUsesAutomaticRowHeights(true);
  scroll->setDocumentView(table);
  auto after = placed(root, NSTextField::labelWithString(""));
  auto nullContainer = placed(root, make<BasicView>(NSRect{0, 0, 340, 600}));
  NSLayoutConstraint::activate({
      scroll->topAnchor().constraintEqualTo(root->topAnchor()),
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
  scrollView_ = scroll;
  tableView_ = table;
  labelAfterScrollview_ = after;
  setView(root);
}

void WorkbookResultsViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteTOCBackground());
  tableView()->setBackgroundColor(paletteTOCBackground());
  nullView()->setBackgroundColor(paletteAllOnes());
  tableView()->setAccessibilityLabel(NSLocalizedString("toc_title"));
  labelAfterScrollview()->setHidden(true);
  labelAfterScrollview()->setAccessibilityRole("");
  nullView()->setHidden(true);
}

const std::shared_ptr<NoSearchResultsViewController>& WorkbookResultsViewController::noSearchResultsVC()
{
  if (!noSearchResultsVC_)
    noSearchResultsVC_ = NoSearchResultsViewController::loadedFromStoryboard();
  return noSearchResultsVC_;
}

void WorkbookResultsViewController::configure(const std::shared_ptr<BookViewModel>& bookViewModel, const Hits& hits,
                                              const std::shared_ptr<SearchCoordinator>& coordinator,
                                              const std::string& searchTerm)
{
  assertMainThread("WorkbookResultsViewController.configure");
  loadViewIfNeeded();
  bookViewModel_ = bookViewModel;
  searchCoordinator_ = coordinator;
  searchTerm_ = searchTerm;
  auto weak = weakSelf();
  tableView()->configure("WorkbookResultsViewController",
                         std::dynamic_pointer_cast<BasicTableViewDataSource>(shared_from_this()),
                         [weak](std::optional<CGFloat> height) {
                           auto self = weak.lock();
                           if (!self || !height)
                             return;
                           auto scroll = self->scrollView();
                           if (auto document = scroll->documentView())
                             document->setFrameSize({document->frame().width(), *height}); // the clip view sets the width
                         });
  // The mark follows the chosen hit, not a row index: rows of a new search are other hits.
  currentSelectedRow_.reset();
  showResults(hits);
}

void WorkbookResultsViewController::showNullView()
{
  auto screen = noSearchResultsVC();
  screen->configure(NSLocalizedString("No workbook results found."),
                    NSLocalizedString("Check results in the other tabs, or try a different search term."),
                    NSLocalizedString("Fill up your workbook! Make a highlight or note to save for later or add a "
                                      "bookmark to save your spot!"));
  embedResultScreen(screen->view(), nullView());
  nullView()->setHidden(false);
  scrollView()->setHidden(true);
}

WorkbookResultsViewController::Hits WorkbookResultsViewController::sortedInBookOrder(const Hits& hits)
{
  // "Before" is only defined between located hits: those are sorted by place, the
  // others follow in their order, never before another hit.
  Hits located;
  Hits elsewhere;
  for (const auto& hit : hits)
    (hit && hit->location() ? located : elsewhere).push_back(hit);
  std::stable_sort(located.begin(), located.end(), [](const auto& a, const auto& b) {
    return a->location()->compare(b->location()) == 0;
  });
  located.insert(located.end(), elsewhere.begin(), elsewhere.end());
  return located;
}

void WorkbookResultsViewController::showResults(const Hits& hits)
{
  if (hits.empty()) {
    showNullView();
    return;
  }
  nullView()->setHidden(true);
  scrollView()->setHidden(false);
  contentData_ = sortedInBookOrder(hits);
  std::vector<std::any> rows;
  rows.reserve(contentData_.size());
  for (const auto& hit : contentData_)
    rows.emplace_back(hit);
  tableView()->loadContent(std::move(rows));
}

bool WorkbookResultsViewController::isCurrent(const WorkbookSearchHitViewModel& hit) const
{
  if (!currentSelectedItem_)
    return false;
  if (currentSelectedItem_.get() == &hit)
    return true;
  const auto chosen = currentSelectedItem_->location();
  const auto at = hit.location();
  return chosen && at && *chosen == *at;
}

std::shared_ptr<NSView> WorkbookResultsViewController::tableView(BasicTableView& table, long row,
                                                                 const std::any& item, bool)
{
  const auto* held = std::any_cast<std::shared_ptr<WorkbookSearchHitViewModel>>(&item);
  if (!held || !*held)
    return nullptr;
  const auto hit = *held;
  auto weak = weakSelf();
  std::weak_ptr<WorkbookSearchHitViewModel> weakHit = hit;
  const auto action = [weak, weakHit, row] {
    auto self = weak.lock();
    auto chosen = weakHit.lock();
    if (self && chosen)
      self->chooseHit(chosen, row);
  };
  const auto tab = [weak] {
    if (auto self = weak.lock())
      self->leaveListForward();
  };
  const auto backtab = [weak] {
    if (auto self = weak.lock())
      self->leaveListBackward();
  };
  if (hit->workbookSearchHitType == WorkbookSearchHitType::annotation) {
    const auto& highlight = hit->_highlightItem;
    if (!highlight)
      return nullptr;
    auto cell = std::dynamic_pointer_cast<NotebookMatchItemCellView>(
        table.makeView(NotebookMatchItemCellView::identifier, shared_from_this()));
    if (!cell)
      return nullptr;
    cell->setFrameSize({table.frame().width(), cell->frame().height()});
    DateFormatter formatter;
    formatter.dateStyle = DateFormatter::Style::medium;
    formatter.timeStyle = DateFormatter::Style::none;
    const auto& collection = highlight->collection;
    const auto modified = collection ? collection->getModifiedDate(highlight->token) : std::nullopt;
    const auto dateText = styled(modified ? formatter.string(*modified) : "", systemFont13(), paletteNormalText());
    const std::string passage = collection ? collection->getSelectionText(highlight->token) : "";
    const std::string note = highlight->hasNote() && collection
                                 ? collection->getNoteText(highlight->token).value_or("")
                                 : "";
    cell->configure(dateText, passage, note, highlight, isCurrent(*hit), searchTerm_, bookViewModel_.lock(), nullptr,
                    action, tab, backtab);
    return cell;
  }
  const auto& bookmark = hit->_bookmarkViewModel;
  if (!bookmark)
    return nullptr;
  auto cell = std::dynamic_pointer_cast<BookmarkMatchItemCellView>(
      table.makeView(BookmarkMatchItemCellView::identifier, shared_from_this()));
  if (!cell)
    return nullptr;
  cell->setFrameSize({table.frame().width(), cell->frame().height()});
  cell->configure(bookmark->chapterTitle, titleAttributes_, bookmark->pageLabel, isCurrent(*hit), true, action, tab,
                  backtab, nullptr);
  return cell;
}

void WorkbookResultsViewController::chooseHit(const std::shared_ptr<WorkbookSearchHitViewModel>& hit, long row)
{
  std::optional<JQBookLocation> location;
  if (hit->workbookSearchHitType == WorkbookSearchHitType::annotation) {
    if (hit->_highlightItem && hit->_highlightItem->collection)
      location = hit->_highlightItem->collection->getBookLocation(hit->_highlightItem->token);
  } else if (hit->_bookmarkViewModel) {
    location = hit->_bookmarkViewModel->location;
  }
  if (location)
    if (auto coordinator = searchCoordinator_.lock())
      coordinator->navigate(*location);
  clearCurrentSelection();
  currentSelectedRow_ = row;
  currentSelectedItem_ = hit;
  auto cell = tableView()->view(0, row, false);
  if (auto notebook = std::dynamic_pointer_cast<NotebookMatchItemCellView>(cell))
    notebook->setCurrentPage();
  else if (auto bookmarkRow = std::dynamic_pointer_cast<BookmarkMatchItemCellView>(cell))
    bookmarkRow->setCurrentPage();
}

void WorkbookResultsViewController::clearCurrentSelection()
{
  // Every loaded row shown as current loses its mark (rows are marked by the chosen hit's place).
  auto table = tableView();
  for (long row = 0; row < table->numberOfRows(); ++row) {
    if (row >= long(contentData_.size()) || !isCurrent(*contentData_[std::size_t(row)]))
      continue;
    auto cell = table->view(0, row, false);
    if (auto notebook = std::dynamic_pointer_cast<NotebookMatchItemCellView>(cell))
      notebook->clearCurrentPage();
    else if (auto bookmarkRow = std::dynamic_pointer_cast<BookmarkMatchItemCellView>(cell))
      bookmarkRow->clearCurrentPage();
  }
  currentSelectedRow_.reset();
  currentSelectedItem_.reset();
}

void WorkbookResultsViewController::leaveListForward()
{
  leaveResultListForward(scrollView(), view(), labelAfterScrollview());
}

void WorkbookResultsViewController::leaveListBackward() { leaveResultListBackward(scrollView()); }
