#include "core/mac/controllers/Reader/Search/ResultOutlineViewController.h"

#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/controllers/Reader/Search/ResultItemCellView.h"
#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

ResultOutlineViewController::ResultOutlineViewController(const NSCoder& coder, std::string columnName,
                                                         std::string accessibilityLabel)
    : NSViewController(coder), columnName_(std::move(columnName)), accessibilityLabel_(std::move(accessibilityLabel))
{
}

ResultOutlineViewController::~ResultOutlineViewController() = default;

std::weak_ptr<ResultOutlineViewController> ResultOutlineViewController::weakSelf()
{
  return std::static_pointer_cast<ResultOutlineViewController>(shared_from_this());
}

void ResultOutlineViewController::loadView()
{
  auto s = makeResultOutlineScreen(columnName_);
  registerRows(*s.outline);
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

void ResultOutlineViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto outline = outlineView();
  outline->setDelegate(std::dynamic_pointer_cast<NSOutlineViewDelegate>(shared_from_this()));
  outline->setDataSource(std::dynamic_pointer_cast<NSOutlineViewDataSource>(shared_from_this()));
  outline->setAccessibilityLabel(accessibilityLabel_);
  outline->setIndentationPerLevel(0);
  theView()->setBackgroundColor(paletteTOCBackground());
  expandCollapseView()->setBackgroundColor(paletteAllOnes());
  outline->setBackgroundColor(paletteAllOnes());
  nullView()->setBackgroundColor(paletteAllOnes());
  labelAfterScrollview()->setHidden(true);
  labelAfterScrollview()->setAccessibilityRole("");
  nullView()->setHidden(true);
}

const std::shared_ptr<NoSearchResultsViewController>& ResultOutlineViewController::noSearchResultsVC()
{
  if (!noSearchResultsVC_)
    noSearchResultsVC_ = NoSearchResultsViewController::loadedFromStoryboard();
  return noSearchResultsVC_;
}

void ResultOutlineViewController::showEmptyState(const std::string& title, const std::string& message)
{
  auto screen = noSearchResultsVC();
  screen->configure(title, message, std::nullopt);
  embedResultScreen(screen->view(), nullView());
  nullView()->setHidden(false);
  expandCollapseView()->setHidden(true);
  scrollView()->setHidden(true);
}

void ResultOutlineViewController::showOutline()
{
  nullView()->setHidden(true);
  expandCollapseView()->setHidden(false);
  scrollView()->setHidden(false);
}

void ResultOutlineViewController::reloadOutline()
{
  auto outline = outlineView();
  outline->reloadData();
  outline->deselectAll(shared_from_this());
  // The bar follows the new rows at once; the expansion, a turn later, updates it again.
  updateExpandCollapseButtons();
  outline->expandAll();
}

// The bar

std::optional<std::pair<bool, bool>> ResultOutlineViewController::expandCollapseState() const
{
  return outlineExpandCollapseState(*outlineView());
}

void ResultOutlineViewController::updateExpandCollapseButtons()
{
  styleExpandCollapseButtons(*expandButton(), *collapseButton(), *lineBetweenButtons(), expandCollapseState());
}

void ResultOutlineViewController::bindExpandCollapse()
{
  subscriptions_.clear();
  using Self = ResultOutlineViewController;
  subscriptions_.push_back(expandButton()->pressed().sink(weakSelf(), [](Self& self) {
    self.outlineView()->expandAll();
    self.updateExpandCollapseButtons();
  }));
  subscriptions_.push_back(collapseButton()->pressed().sink(weakSelf(), [](Self& self) {
    self.outlineView()->collapseAll();
    self.updateExpandCollapseButtons();
  }));
}

void ResultOutlineViewController::outlineViewItemDidExpand(const Notification&)
{
  updateExpandCollapseButtonsAfterChanges();
}

void ResultOutlineViewController::outlineViewItemDidCollapse(const Notification&)
{
  updateExpandCollapseButtonsAfterChanges();
}

// Expand all and Collapse all tell of every chapter, each while the outline's rows are
// still to be rebuilt: the bar is worked out once, on the next turn, not once a chapter.
void ResultOutlineViewController::updateExpandCollapseButtonsAfterChanges()
{
  if (expandCollapseUpdatePending_)
    return;
  expandCollapseUpdatePending_ = true;
  DispatchQueue::main().async([weak = weakSelf()] {
    auto self = weak.lock();
    if (!self)
      return;
    self->expandCollapseUpdatePending_ = false;
    self->updateExpandCollapseButtons();
  });
}

// Rows

std::shared_ptr<ContentMatchChapterCellView>
ResultOutlineViewController::chapterRow(BasicOutlineView& outline, const char* identifier, const NSOutlineItem& chapter,
                                        const std::string& title, std::size_t count)
{
  auto row = std::dynamic_pointer_cast<ContentMatchChapterCellView>(outline.makeView(identifier, shared_from_this()));
  if (!row)
    return nullptr;
  row->setFrameSize({outline.frame().width(), row->frame().height()});
  const std::string results =
      count == 1 ? NSLocalizedString("1 result") : String::format(NSLocalizedString("%d results"), long(count));
  std::optional<bool> expanded;
  if (count > 0)
    expanded = outline.isItemExpanded(chapter);
  std::weak_ptr<BasicOutlineView> weakOutline = std::static_pointer_cast<BasicOutlineView>(outline.shared_from_this());
  std::weak_ptr<ContentMatchChapterCellView> weakRow = row;
  std::weak_ptr<NSObject> weakChapter = chapter;
  row->configure(
      title, results, expanded,
      [weakOutline, weakRow, weakChapter] {
        auto shown = weakOutline.lock();
        auto cell = weakRow.lock();
        if (auto item = weakChapter.lock(); shown && item)
          shown->performAfterMainQueue(item, cell ? cell->disclosureButton() : nullptr, nullptr);
      },
      leaveForward(), leaveBackward(),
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

CGFloat ResultOutlineViewController::rowWidth(const BasicOutlineView& outline, const NSOutlineItem& item)
{
  const long row = outline.row(item);
  return row >= 0 ? outline.frameOfCell(0, row).width() : outline.frame().width();
}

bool ResultOutlineViewController::clearCurrentRows(const std::function<bool(const ResultItemCellView&)>& showsCurrent)
{
  auto outline = outlineView();
  bool found = false;
  for (long row = 0; row < outline->numberOfRows(); ++row) {
    auto cell = std::dynamic_pointer_cast<ResultItemCellView>(outline->view(0, row, false));
    if (!cell || !showsCurrent(*cell))
      continue;
    cell->clearCurrentPage();
    found = true;
  }
  return found;
}

// Keys

std::function<void()> ResultOutlineViewController::leaveForward()
{
  return [weak = weakSelf()] {
    if (auto self = weak.lock())
      self->leaveListForward();
  };
}

std::function<void()> ResultOutlineViewController::leaveBackward()
{
  return [weak = weakSelf()] {
    if (auto self = weak.lock())
      self->leaveListBackward();
  };
}

void ResultOutlineViewController::leaveListForward()
{
  if (outlineView()->focusNextItem())
    return;
  leaveResultListForward(scrollView(), view(), labelAfterScrollview());
}

void ResultOutlineViewController::leaveListBackward()
{
  if (outlineView()->focusPreviousItem())
    return;
  leaveResultListBackward(scrollView());
}
