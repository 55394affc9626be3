#include "core/mac/ui/tables/BasicTableView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

#include <typeinfo>

BasicTableView::BasicTableView(NSRect frame) : NSTableView(frame) {}

BasicTableView::BasicTableView(const NSCoder& coder) : NSTableView(coder) {}

void BasicTableView::configure(std::string debugName, const std::shared_ptr<BasicTableViewDataSource>& dataSource,
                               OnResized onResized)
{
  assertMainThread("BasicTableView.configure");
  onResizedMethod_ = std::move(onResized);
  debugName_ = std::move(debugName);
  myDataSource_ = dataSource;
  auto self = std::static_pointer_cast<BasicTableView>(shared_from_this());
  setDataSource(std::static_pointer_cast<NSTableViewDataSource>(self));
  setDelegate(std::static_pointer_cast<NSTableViewDelegate>(self));
  setBackgroundColor(paletteAllOnes());
  // Cells show their selection themselves.
  setSelectionHighlightStyle(NSTableViewSelectionHighlightStyle::none);
}

// Loading

void BasicTableView::loadContent(std::vector<std::any> content)
{
  assertMainThread("BasicTableView.loadContent");
  contentData_ = std::move(content);
  reloadData();
  deselectAll(shared_from_this());
  reportFittingHeight();
  // Cells may settle their heights after the first pass; the owner hears again.
  DispatchQueue::main().asyncAfter(1.0, [self = std::static_pointer_cast<BasicTableView>(shared_from_this())] {
    self->reportFittingHeight();
  });
}

void BasicTableView::reportFittingHeight()
{
  if (!onResizedMethod_)
    return;
  onResizedMethod_(contentData_.empty() ? 0 : fittingSize().height);
}

// Rows

long BasicTableView::numberOfRows(NSTableView&) { return static_cast<long>(contentData_.size()); }

std::shared_ptr<NSView> BasicTableView::tableView(NSTableView& tableView, NSTableColumn*, long row)
{
  clearRowFocus();
  auto* table = dynamic_cast<BasicTableView*>(&tableView);
  if (!table || row < 0 || row >= static_cast<long>(table->contentData_.size()))
    return nullptr;
  if (row == table->selectedRow())
    table->currentlySelectedRow_ = row;
  auto dataSource = myDataSource_.lock();
  if (!dataSource)
    return nullptr;
  return dataSource->tableView(*table, row, table->contentData_[static_cast<std::size_t>(row)],
                               row == static_cast<long>(table->contentData_.size()) - 1);
}

std::shared_ptr<BasicTableCellView> BasicTableView::cellAt(long row)
{
  return std::dynamic_pointer_cast<BasicTableCellView>(view(0, row, true));
}

// Row focus

void BasicTableView::clearRowFocus()
{
  if (currentlySelectedRow_ && *currentlySelectedRow_ >= 0 && *currentlySelectedRow_ < numberOfRows())
    if (auto cell = cellAt(*currentlySelectedRow_)) {
      cell->resetCurrentResponder();
      cell->isSelected() = false;
      cell->resignFirstResponder();
    }
  focusedItemView_.reset();
}

std::shared_ptr<BasicTableCellView> BasicTableView::cellView(long forRow, bool focusFirstItem)
{
  assertMainThread("BasicTableView.cellView");
  clearRowFocus();
  if (forRow < 0 || forRow > numberOfRows() - 1)
    return nullptr;
  selectRowIndexes(IndexSet(static_cast<std::size_t>(forRow)), false);
  currentlySelectedRow_ = forRow;
  if (forRow < numberOfRows())
    if (auto cell = cellAt(forRow)) {
      cell->becomeFirstResponder();
      if (focusFirstItem)
        cell->focusFirstResponder();
      cell->isSelected() = true;
      return cell;
    }
  scrollRowToVisible(forRow);
  return nullptr;
}

std::shared_ptr<BasicTableCellView> BasicTableView::selectedCellView()
{
  const long row = selectedRow();
  if (row < 0 || row >= numberOfRows())
    return nullptr;
  return cellView(row, false);
}

std::shared_ptr<BasicTableCellView> BasicTableView::selectRowClamped(long row)
{
  if (row >= 0 && row <= numberOfRows() - 1)
    return cellView(row, true);
  return cellView(static_cast<long>(contentData_.size()) - 1, true);
}

void BasicTableView::focusFirstRow()
{
  assertMainThread("BasicTableView.focusFirstRow");
  if (numberOfRows() == 0)
    return;
  auto cell = cellView(0, true);
  if (!cell)
    return;
  if (!cell->hasItemResponders() && numberOfRows() >= 2)
    if (auto second = cellView(1, true))
      cell = second;
  cell->becomeFirstResponder();
  focusedItemView_ = cell;
  cell->focusFirstResponder();
}

std::optional<long> BasicTableView::focusableRow() const
{
  const long count = numberOfRows();
  if (count == 0)
    return std::nullopt;
  if (currentlySelectedRow_ && *currentlySelectedRow_ >= 0 && *currentlySelectedRow_ < count)
    return currentlySelectedRow_;
  return 0;
}

void BasicTableView::restoreFocus()
{
  assertMainThread("BasicTableView.restoreFocus");
  const auto row = focusableRow();
  if (!row)
    return;
  auto cell = cellView(*row, false);
  if (!cell || !cell->restoreCurrentResponder())
    focusFirstRow();
}

bool BasicTableView::focusSelectedRow()
{
  assertMainThread("BasicTableView.focusSelectedRow");
  auto cell = selectedCellView();
  if (!cell)
    return false;
  cell->becomeFirstResponder();
  focusedItemView_ = cell;
  const long row = selectedRow();
  // Row 0 is not scrolled.
  if (row > 0 && row < numberOfRows())
    scrollRowToVisible(row);
  cell->focusFirstResponder();
  return true;
}

void BasicTableView::pressSelectedRow()
{
  if (auto cell = cellView(selectedRow(), true))
    cell->takeAction();
}

// Stepping inside the focused row

// Re-focusing a row resets its current item; Tab and Shift-Tab step on from the item the
// user is on, so that they leave the row after its last (or before its first) item.
std::shared_ptr<BasicTableCellView> BasicTableView::refocusSelectedRowKeepingItem()
{
  const long row = selectedRow();
  std::optional<long> item;
  if (currentlySelectedRow_ && *currentlySelectedRow_ == row)
    if (auto cell = cellAt(row))
      item = cell->currentResponder();
  auto cell = selectedCellView();
  if (cell)
    cell->setCurrentResponder(item);
  return cell;
}

bool BasicTableView::focusNextItem(bool reselect)
{
  assertMainThread("BasicTableView.focusNextItem");
  const long row = selectedRow();
  if (reselect && (row < 0 || row > numberOfRows() - 1) && currentlySelectedRow_) {
    if (*currentlySelectedRow_ < 0 || *currentlySelectedRow_ >= numberOfRows())
      return false;
    selectRowIndexes(IndexSet(static_cast<std::size_t>(*currentlySelectedRow_)), false);
  }
  auto cell = refocusSelectedRowKeepingItem();
  if (!cell)
    return false;
  if (cell->focusNextResponder(true))
    return true;
  cell->resetCurrentResponder();
  return false;
}

bool BasicTableView::focusPreviousItem()
{
  assertMainThread("BasicTableView.focusPreviousItem");
  auto cell = refocusSelectedRowKeepingItem();
  if (!cell)
    return false;
  if (cell->focusPreviousResponder())
    return true;
  cell->resetCurrentResponder();
  return false;
}

// Selection

void BasicTableView::tableViewSelectionDidChange(const Notification&) { handleSelectionChange(); }

void BasicTableView::handleSelectionChange()
{
  clearRowFocus();
  const NSEvent* event = NSEvent::currentEvent();
  const bool mouseUp = event && event->type() == NSEventType::leftMouseUp;
  const long row = selectedRow();
  if (row == -1 || row >= numberOfRows())
    return;
  auto cell = cellView(row, true);
  if (!cell)
    return;
  focusedItemView_ = cell;
  // A click leaves no row selected, only the clicked row's first item focused.
  if (mouseUp)
    deselectRow(row);
  cell->focusFirstResponder();
}

// Keys

void BasicTableView::keyDown(const NSEvent& event)
{
  const auto key = event.keyCode();
  if (key != NSKeyCode::space && key != NSKeyCode::returnKey) {
    NSTableView::keyDown(event);
    return;
  }
  if (selectedRow() >= 0)
    pressSelectedRow();
  if (focusedItemView_)
    focusedItemView_->takeAction();
}

// First responder

bool BasicTableView::becomeFirstResponder()
{
  if (!NSTableView::becomeFirstResponder())
    return false;
  isFirstResponder_ = true;
  if (setFirstOnFirst_)
    focusFirstRow();
  else
    restoreFocus();
  return true;
}

bool BasicTableView::resignFirstResponder()
{
  const bool answer = NSTableView::resignFirstResponder();
  isFirstResponder_ = false;
  return answer;
}

// Accessibility

void BasicTableView::setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& rows)
{
  NSTableView::setAccessibilitySelectedRows(rows);
  clearRowFocus();
  focusSelectedRow();
}

std::string BasicTableView::rotorItemLabel() const { return accessibilityLabel().value_or(""); }

std::shared_ptr<NSObject> BasicTableView::rotorItemElement() const { return cell(); }

// Finding an item's row

namespace {

const int* wholeNumber(const std::any& value) { return std::any_cast<int>(&value); }

const RowIdentity* model(const std::any& value)
{
  const auto* held = std::any_cast<std::shared_ptr<RowIdentity>>(&value);
  return held ? held->get() : nullptr;
}

} // namespace

long BasicTableView::rowIndex(const std::any& of) const
{
  if (!of.has_value() || contentData_.empty())
    return -1;
  if (const int* number = wholeNumber(of)) {
    for (const auto& row : contentData_)
      if (!wholeNumber(row))
        return -1;
    for (std::size_t row = 0; row < contentData_.size(); ++row)
      if (*wholeNumber(contentData_[row]) == *number)
        return static_cast<long>(row);
    return -1;
  }
  const RowIdentity* item = model(of);
  if (!item)
    return -1;
  // A kind of row applies only when every row is of it.
  const RowIdentity* first = model(contentData_.front());
  if (!first)
    return -1;
  for (const auto& row : contentData_) {
    const RowIdentity* each = model(row);
    if (!each || typeid(*each) != typeid(*first))
      return -1;
  }
  for (std::size_t row = 0; row < contentData_.size(); ++row) {
    const auto found = model(contentData_[row])->matches(*item);
    if (!found)
      return -1;
    if (*found)
      return static_cast<long>(row);
  }
  return -1;
}
