#include "platform/appkit/controls/NSTableView.h"

#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

NSTableView::NSTableView(NSRect frame) : NSControl(frame) {}

NSTableView::NSTableView(const NSCoder&) : NSTableView(NSZeroRect) {}

NSTableView::~NSTableView() = default;

void NSTableView::addTableColumn(const std::shared_ptr<NSTableColumn>& column)
{
  if (column && std::find(columns_.begin(), columns_.end(), column) == columns_.end())
    columns_.push_back(column);
}

void NSTableView::setRowHeight(CGFloat height)
{
  rowHeight_ = std::max<CGFloat>(1, height);
  tile();
}

void NSTableView::setUsesAutomaticRowHeights(bool uses)
{
  automaticRowHeights_ = uses;
  tile();
}

void NSTableView::setIntercellSpacing(NSSize spacing)
{
  intercellSpacing_ = spacing;
  tile();
}

void NSTableView::setSelectionHighlightStyle(NSTableViewSelectionHighlightStyle style)
{
  highlightStyle_ = style;
  updateRowStates();
}

std::shared_ptr<NSColor> NSTableView::backgroundColor() const
{
  return backgroundColor_ ? backgroundColor_ : NSColor::controlBackgroundColor();
}

void NSTableView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  setNeedsDisplay(true);
}

void NSTableView::setGridStyleMask(NSTableViewGridLineStyle style)
{
  gridStyle_ = style;
  setNeedsDisplay(true);
}

void NSTableView::sizeLastColumnToFit()
{
  if (!columns_.empty())
    columns_.back()->setWidth(std::max<CGFloat>(0, bounds().width() - intercellSpacing_.width));
}

void NSTableView::setDataSource(const std::shared_ptr<NSTableViewDataSource>& dataSource)
{
  dataSource_ = dataSource;
  needsReload_ = true;
  setNeedsLayout(true);
}

void NSTableView::setDelegate(const std::shared_ptr<NSTableViewDelegate>& delegate)
{
  delegate_ = delegate;
  needsReload_ = true;
  setNeedsLayout(true);
}

// Rows

void NSTableView::ensureLoaded() const
{
  if (needsReload_)
    const_cast<NSTableView*>(this)->reloadData();
}

void NSTableView::reloadData()
{
  assertMainThread("NSTableView::reloadData");
  needsReload_ = false;
  auto keep = shared_from_this(); // a delegate may drop the table while rows are made
  for (auto& row : rows_)
    if (row.rowView)
      row.rowView->removeFromSuperview();
  rows_.clear();
  auto source = dataSource_.lock();
  const long count = source ? std::max(0L, source->numberOfRows(*this)) : 0;
  rows_.resize(std::size_t(count));
  for (long row = 0; row < count && row < long(rows_.size()); ++row)
    if (!rows_[std::size_t(row)].made)
      makeRow(row);
  tile();
  IndexSet kept;
  for (std::size_t index : selection_)
    if (long(index) < numberOfRows())
      kept.insert(index);
  if (kept != selection_) {
    setSelection(kept);
    notify(NSTableViewSelectionDidChangeNotification);
  } else {
    updateRowStates();
  }
}

long NSTableView::numberOfRows() const
{
  ensureLoaded();
  return long(rows_.size());
}

void NSTableView::makeRow(long row)
{
  const std::size_t index = std::size_t(row);
  rows_[index].made = true;
  std::shared_ptr<NSView> cellView;
  if (auto delegate = delegate_.lock()) {
    const auto outer = rowBeingMade_; // rows can be made from inside the making of another
    rowBeingMade_ = row;
    cellView = delegate->tableView(*this, firstColumn(), row);
    rowBeingMade_ = outer;
  }
  // The delegate may have reloaded the table meanwhile.
  if (index >= rows_.size() || !rows_[index].made || rows_[index].rowView)
    return;
  auto rowView = make<NSTableRowView>();
  rowView->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  rows_[index].rowView = rowView;
  rows_[index].cellView = cellView;
  if (cellView) {
    cellView->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
    rowView->addSubview(cellView);
  }
  addSubview(rowView);
}

CGFloat NSTableView::heightOfRow(long row)
{
  if (auto delegate = delegate_.lock())
    if (auto height = delegate->tableViewHeightOfRow(*this, row); height && *height > 0)
      return *height;
  if (automaticRowHeights_)
    if (auto cell = rows_[std::size_t(row)].cellView)
      if (const CGFloat height = cell->intrinsicContentSize().height; height > 0)
        return height;
  return rowHeight_;
}

void NSTableView::tile()
{
  CGFloat y = 0;
  const CGFloat width = bounds().width();
  for (long row = 0; row < long(rows_.size()); ++row) {
    Row& entry = rows_[std::size_t(row)];
    entry.y = y;
    entry.height = heightOfRow(row);
    y += entry.height + intercellSpacing_.height;
    if (!entry.rowView)
      continue;
    entry.rowView->setFrame({0, entry.y, width, entry.height + intercellSpacing_.height});
    if (entry.cellView)
      entry.cellView->setFrame({intercellSpacing_.width / 2, intercellSpacing_.height / 2,
                                std::max<CGFloat>(0, width - intercellSpacing_.width), entry.height});
  }
  invalidateIntrinsicContentSize();
  setNeedsDisplay(true);
}

void NSTableView::layout()
{
  NSControl::layout();
  ensureLoaded();
}

void NSTableView::setFrame(NSRect frame)
{
  const bool resized = frame.size != this->frame().size;
  NSControl::setFrame(frame);
  if (resized)
    tile();
}

std::shared_ptr<NSView> NSTableView::view(long, long row, bool makeIfNecessary)
{
  ensureLoaded();
  if (row < 0 || row >= long(rows_.size()) || row == rowBeingMade_)
    return nullptr;
  Row& entry = rows_[std::size_t(row)];
  if (!entry.made && makeIfNecessary) {
    makeRow(row);
    tile();
  }
  return row < long(rows_.size()) ? rows_[std::size_t(row)].cellView : nullptr;
}

long NSTableView::row(const NSView* forView) const
{
  if (!forView)
    return -1;
  for (std::size_t index = 0; index < rows_.size(); ++index)
    if (rows_[index].rowView && forView->isDescendant(rows_[index].rowView.get()))
      return long(index);
  return -1;
}

long NSTableView::row(NSPoint at) const
{
  ensureLoaded();
  if (at.x < 0 || at.x >= bounds().width())
    return -1;
  for (std::size_t index = 0; index < rows_.size(); ++index)
    if (at.y >= rows_[index].y && at.y < rows_[index].y + rows_[index].height + intercellSpacing_.height)
      return long(index);
  return -1;
}

NSRect NSTableView::rect(long ofRow) const
{
  ensureLoaded();
  if (ofRow < 0 || ofRow >= long(rows_.size()))
    return NSZeroRect;
  const Row& entry = rows_[std::size_t(ofRow)];
  return {0, entry.y, bounds().width(), entry.height + intercellSpacing_.height};
}

NSRange NSTableView::rows(NSRect in) const
{
  ensureLoaded();
  std::optional<std::size_t> first;
  std::size_t last = 0;
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    const NSRect row{0, rows_[index].y, bounds().width(), rows_[index].height + intercellSpacing_.height};
    if (row.intersects(in) || (in.width() == 0 && in.minY() >= row.minY() && in.minY() < row.maxY())) {
      if (!first)
        first = index;
      last = index;
    }
  }
  return first ? NSRange{*first, last - *first + 1} : NSRange{0, 0};
}

NSSize NSTableView::fittingSize() const
{
  ensureLoaded();
  CGFloat height = 0;
  for (const auto& entry : rows_)
    height += entry.height + intercellSpacing_.height;
  return {frame().width(), height};
}

NSSize NSTableView::intrinsicContentSize() const { return {NSViewNoIntrinsicMetric, fittingSize().height}; }

void NSTableView::scrollRowToVisible(long row)
{
  if (row >= 0 && row < numberOfRows())
    scrollToVisible(rect(row));
}

// Selection

long NSTableView::selectedRow() const
{
  if (lastSelected_ && selection_.contains(std::size_t(*lastSelected_)))
    return *lastSelected_;
  return selection_.last() ? long(*selection_.last()) : -1;
}

bool NSTableView::shouldSelect(long row)
{
  auto delegate = delegate_.lock();
  return !delegate || delegate->tableViewShouldSelectRow(*this, row);
}

void NSTableView::setSelection(IndexSet selection)
{
  selection_ = std::move(selection);
  updateRowStates();
}

void NSTableView::updateRowStates(std::optional<bool> focused)
{
  auto window = this->window();
  const bool emphasized =
      focused.value_or(window && window->isKeyWindow() && window->firstResponder().get() == this);
  for (std::size_t index = 0; index < rows_.size(); ++index)
    if (auto& rowView = rows_[index].rowView) {
      rowView->setSelected(selection_.contains(index));
      rowView->setEmphasized(emphasized);
      rowView->setDrawsSelection(highlightStyle_ == NSTableViewSelectionHighlightStyle::regular);
    }
}

void NSTableView::notify(const std::string& name)
{
  Notification note;
  note.name = name;
  note.object = shared_from_this();
  note.objectIdentity = static_cast<const NSObject*>(this);
  if (auto delegate = delegate_.lock()) {
    if (name == NSTableViewSelectionDidChangeNotification)
      delegate->tableViewSelectionDidChange(note);
    else
      delegate->tableViewSelectionIsChanging(note);
  }
  NotificationCenter::defaultCenter().post(name, NotificationObject(note.object, note.objectIdentity));
}

void NSTableView::selectRowIndexes(const IndexSet& indexes, bool byExtendingSelection)
{
  assertMainThread("NSTableView::selectRowIndexes");
  const long count = numberOfRows();
  IndexSet next = byExtendingSelection ? selection_ : IndexSet();
  for (std::size_t index : indexes)
    if (long(index) < count)
      next.insert(index);
  if (!allowsMultipleSelection_ && next.count() > 1) {
    const std::size_t keep = indexes.last() && long(*indexes.last()) < count ? *indexes.last() : *next.last();
    next = IndexSet(keep);
  }
  if (next == selection_)
    return;
  if (auto newest = indexes.last(); newest && next.contains(*newest))
    lastSelected_ = long(*newest);
  auto keep = shared_from_this();
  setSelection(next);
  notify(NSTableViewSelectionDidChangeNotification);
}

void NSTableView::deselectRow(long row)
{
  if (row < 0 || !selection_.contains(std::size_t(row)))
    return;
  if (!allowsEmptySelection_ && selection_.count() == 1)
    return;
  IndexSet next = selection_;
  next.remove(std::size_t(row));
  auto keep = shared_from_this();
  setSelection(next);
  notify(NSTableViewSelectionDidChangeNotification);
}

void NSTableView::deselectAll(const std::any&)
{
  if (selection_.isEmpty() || !allowsEmptySelection_)
    return;
  auto keep = shared_from_this();
  setSelection({});
  notify(NSTableViewSelectionDidChangeNotification);
}

// Keys and the mouse

void NSTableView::moveSelection(int delta, bool extend)
{
  const long count = numberOfRows();
  if (count == 0)
    return;
  const long current = selectedRow();
  long row = current < 0 ? (delta > 0 ? -1 : count) : current;
  do
    row += delta;
  while (row >= 0 && row < count && !shouldSelect(row));
  if (row < 0 || row >= count)
    return;
  selectRowIndexes(IndexSet(std::size_t(row)), extend && allowsMultipleSelection_);
  scrollRowToVisible(row);
}

void NSTableView::keyDown(const NSEvent& event)
{
  const bool command = event.modifierFlags().contains(NSEventModifierFlags::command);
  const bool shift = event.modifierFlags().contains(NSEventModifierFlags::shift);
  if (!command && event.keyCode() == NSKeyCode::downArrow)
    moveSelection(1, shift);
  else if (!command && event.keyCode() == NSKeyCode::upArrow)
    moveSelection(-1, shift);
  else
    NSControl::keyDown(event);
}

IndexSet NSTableView::clickedSelection(long row, NSEventModifierFlags flags) const
{
  const std::size_t index = std::size_t(row);
  if (allowsMultipleSelection_ && flags.contains(NSEventModifierFlags::command)) {
    IndexSet next = selection_;
    if (next.contains(index) && (allowsEmptySelection_ || next.count() > 1))
      next.remove(index);
    else
      next.insert(index);
    return next;
  }
  if (allowsMultipleSelection_ && flags.contains(NSEventModifierFlags::shift) && anchor_) {
    const std::size_t from = std::size_t(std::min(*anchor_, row));
    const std::size_t to = std::size_t(std::max(*anchor_, row));
    return IndexSet::inRange(from, to - from + 1);
  }
  return IndexSet(index);
}

void NSTableView::mouseDown(const NSEvent& event)
{
  if (!isEnabled())
    return;
  auto keep = shared_from_this();
  if (auto window = this->window(); window && acceptsFirstResponder() && window->firstResponder().get() != this)
    window->makeFirstResponder(std::static_pointer_cast<NSTableView>(keep));
  tracking_ = true;
  clickChangedSelection_ = false;
  const long clicked = row(convertFrom(event.locationInWindow(), nullptr));
  IndexSet next;
  if (clicked < 0) {
    if (!allowsEmptySelection_)
      return;
  } else {
    if (!shouldSelect(clicked))
      return;
    next = clickedSelection(clicked, event.modifierFlags());
    if (!event.modifierFlags().contains(NSEventModifierFlags::shift))
      anchor_ = clicked;
    lastSelected_ = clicked;
  }
  if (next == selection_)
    return;
  setSelection(next);
  clickChangedSelection_ = true;
  notify(NSTableViewSelectionIsChangingNotification);
}

void NSTableView::mouseDragged(const NSEvent& event)
{
  if (!tracking_ || allowsMultipleSelection_)
    return;
  const long over = row(convertFrom(event.locationInWindow(), nullptr));
  if (over < 0 || selection_ == IndexSet(std::size_t(over)) || !shouldSelect(over))
    return;
  lastSelected_ = over;
  setSelection(IndexSet(std::size_t(over)));
  clickChangedSelection_ = true;
  notify(NSTableViewSelectionIsChangingNotification);
}

void NSTableView::mouseUp(const NSEvent&)
{
  if (!tracking_)
    return;
  tracking_ = false;
  if (clickChangedSelection_) {
    clickChangedSelection_ = false;
    auto keep = shared_from_this();
    notify(NSTableViewSelectionDidChangeNotification);
  }
}

// The window records the new first responder only after these return.
bool NSTableView::becomeFirstResponder()
{
  NSControl::becomeFirstResponder();
  auto window = this->window();
  updateRowStates(window && window->isKeyWindow());
  return true;
}

bool NSTableView::resignFirstResponder()
{
  NSControl::resignFirstResponder();
  updateRowStates(false);
  return true;
}

// Drawing

void NSTableView::draw(NSRect)
{
  backgroundColor()->setFill();
  NSBezierPath::bezierPathWithRect(bounds()).fill();
  if (gridStyle_.rawValue & NSTableViewGridLineStyle::solidHorizontalGridLineMask) {
    NSColor::colorWithWhite(0, 0.1)->setFill();
    for (const auto& entry : rows_)
      NSBezierPath::bezierPathWithRect({0, entry.y + entry.height + intercellSpacing_.height - 1, bounds().width(), 1})
          .fill();
  }
}

// Accessibility

NSAccessibilityRole NSTableView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityTableRole;
}

std::vector<std::shared_ptr<NSObject>> NSTableView::accessibilitySelectedRows() const
{
  std::vector<std::shared_ptr<NSObject>> rowsSelected;
  for (std::size_t index : selection_)
    if (index < rows_.size() && rows_[index].rowView)
      rowsSelected.push_back(rows_[index].rowView);
  return rowsSelected;
}

void NSTableView::setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& elements)
{
  IndexSet indexes;
  for (const auto& element : elements)
    if (auto view = std::dynamic_pointer_cast<NSView>(element))
      if (const long found = row(view.get()); found >= 0)
        indexes.insert(std::size_t(found));
  selectRowIndexes(indexes, false);
}
