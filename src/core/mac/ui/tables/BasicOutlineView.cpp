#include "core/mac/ui/tables/BasicOutlineView.h"

#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/IndexSet.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

BasicOutlineView::BasicOutlineView(NSRect frame) : NSOutlineView(frame) {}

BasicOutlineView::BasicOutlineView(const NSCoder& coder) : NSOutlineView(coder) {}

BasicOutlineView::~BasicOutlineView() = default;

NSRect BasicOutlineView::frameOfOutlineCell(long) const { return {}; }

// First responder

bool BasicOutlineView::becomeFirstResponder()
{
  const bool accepted = NSOutlineView::becomeFirstResponder();
  if (!accepted)
    return accepted;
  isFirstResponder_ = true;
  if (inRange(selectedRow()))
    focusSelectedCell();
  else
    selectRow(pendingRow_.value_or(0));
  return accepted;
}

bool BasicOutlineView::resignFirstResponder()
{
  const bool resigned = NSOutlineView::resignFirstResponder();
  isFirstResponder_ = false;
  if (focusedItemView_)
    focusedItemView_->resignFirstResponder();
  return resigned;
}

// Scrolling

void BasicOutlineView::scrollToRow(const NSView& of)
{
  const long row = this->row(&of);
  if (row != -1 && row < numberOfRows())
    scrollRowVisibleForVoiceOver(row);
}

void BasicOutlineView::scrollRowVisibleForVoiceOver(long row)
{
  // VoiceOver moves its own cursor; scrolling under it would lose the user's place.
  if (!NSWorkspace::shared().isVoiceOverEnabled() && inRange(row))
    scrollRowToVisible(row);
}

// Expanding and collapsing

void BasicOutlineView::expandOrCollapseAll(bool expand)
{
  DispatchQueue::main().async([self = std::static_pointer_cast<BasicOutlineView>(shared_from_this()), expand] {
    self->setDisclosureStateOfAllRows(expand);
    if (expand)
      self->NSOutlineView::expandItem(nullptr, true);
    else
      self->NSOutlineView::collapseItem(nullptr, true);
    // Again for the rows whose views the change made.
    self->setDisclosureStateOfAllRows(expand);
  });
}

void BasicOutlineView::expandAll()
{
  assertMainThread("BasicOutlineView.expandAll");
  expandOrCollapseAll(true);
}

void BasicOutlineView::collapseAll()
{
  assertMainThread("BasicOutlineView.collapseAll");
  expandOrCollapseAll(false);
}

void BasicOutlineView::expandItem(const NSOutlineItem& item, const std::shared_ptr<DisclosureButton>& button)
{
  assertMainThread("BasicOutlineView.expandItem");
  const long row = this->row(item);
  if (!inRange(row))
    return;
  NSOutlineView::expandItem(item, false);
  if (button) {
    if (!button->isHidden()) {
      button->setState(NSControlStateValue::on);
      button->setAngle(DisclosureButton::expandedAngle);
    }
    return;
  }
  if (auto chapter = std::dynamic_pointer_cast<BasicOutlineChapterProtocol>(view(0, row, false)))
    chapter->setDisclosureState(true);
}

void BasicOutlineView::animateExpansion(bool expand, const NSOutlineItem& item, bool children,
                                        const std::shared_ptr<DisclosureButton>& button, Completion completion)
{
  if (!inRange(this->row(item)))
    return;
  NSAnimationContext::beginGrouping();
  NSAnimationContext::current().setDuration(0.5);
  NSAnimationContext::current().setCompletionHandler(std::move(completion));
  auto self = std::static_pointer_cast<NSOutlineView>(shared_from_this());
  if (expand)
    NSOutlineViewAnimator(self).expandItem(item, children);
  else
    NSOutlineViewAnimator(self).collapseItem(item, children);
  if (button && !button->isHidden()) {
    button->setState(expand ? NSControlStateValue::on : NSControlStateValue::off);
    button->animator().setValue("angle", expand ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  }
  NSAnimationContext::endGrouping();
}

void BasicOutlineView::expandItemAnimated(const NSOutlineItem& item, bool expandChildren,
                                          const std::shared_ptr<DisclosureButton>& button, Completion completion)
{
  assertMainThread("BasicOutlineView.expandItemAnimated");
  animateExpansion(true, item, expandChildren, button, std::move(completion));
}

void BasicOutlineView::collapseItemAnimated(const NSOutlineItem& item, bool collapseChildren,
                                            const std::shared_ptr<DisclosureButton>& button, Completion completion)
{
  assertMainThread("BasicOutlineView.collapseItemAnimated");
  animateExpansion(false, item, collapseChildren, button, std::move(completion));
}

void BasicOutlineView::toggleItem(const NSOutlineItem& item, const std::shared_ptr<DisclosureButton>& button,
                                  Completion completion)
{
  assertMainThread("BasicOutlineView.toggleItem");
  if (isItemExpanded(item))
    collapseItemAnimated(item, false, button, std::move(completion));
  else
    expandItemAnimated(item, false, button, std::move(completion));
}

void BasicOutlineView::performAfterMainQueue(const NSOutlineItem& item,
                                             const std::shared_ptr<DisclosureButton>& button, Completion completion)
{
  assertMainThread("BasicOutlineView.performAfterMainQueue");
  DispatchQueue::main().async([self = std::static_pointer_cast<BasicOutlineView>(shared_from_this()), item, button,
                               completion = std::move(completion)] { self->toggleItem(item, button, completion); });
}

void BasicOutlineView::setDisclosureStateOfAllRows(bool expanded)
{
  assertMainThread("BasicOutlineView.setDisclosureStateOfAllRows");
  for (long row = 0; row < numberOfRows(); ++row)
    if (auto chapter = std::dynamic_pointer_cast<BasicOutlineChapterProtocol>(view(0, row, false)))
      chapter->setDisclosureState(expanded);
}

// Selection and focus

std::shared_ptr<BasicTableCellView> BasicOutlineView::selectedCellView(bool makeIfNecessary)
{
  const long row = selectedRow();
  if (!inRange(row))
    return nullptr;
  return std::dynamic_pointer_cast<BasicTableCellView>(view(0, row, makeIfNecessary));
}

bool BasicOutlineView::focusSelectedCell()
{
  assertMainThread("BasicOutlineView.focusSelectedCell");
  auto cell = selectedCellView(true);
  if (!cell)
    return false;
  cell->becomeFirstResponder();
  focusedItemView_ = cell;
  scrollToRow(*cell);
  cell->focusFirstResponder();
  return true;
}

bool BasicOutlineView::selectRow(long row)
{
  assertMainThread("BasicOutlineView.selectRow");
  if (!inRange(row))
    return false;
  pendingRow_ = row;
  resignFocus();
  selectRowIndexes(IndexSet(static_cast<std::size_t>(row)), false);
  pendingRow_.reset();
  return focusSelectedCell();
}

bool BasicOutlineView::selectRowClamped(long row)
{
  return selectRow(inRange(row) ? row : numberOfRows() - 1);
}

void BasicOutlineView::selectPreviousRow()
{
  const long selected = selectedRow();
  selectRow(selected >= 2 ? selected - 1 : 0);
}

void BasicOutlineView::selectNextRow()
{
  const long selected = selectedRow();
  const long target = selected == -1 ? numberOfRows() - 1 : selected + 1;
  if (inRange(target))
    selectRow(target);
}

void BasicOutlineView::keyDown(const NSEvent& event)
{
  // The platform's own arrows would move the selection and leave the keyboard in the
  // row it left, so that Return would still choose that row.
  const auto key = event.keyCode();
  const bool command = event.modifierFlags().contains(NSEventModifierFlags::command);
  if (command || (key != NSKeyCode::downArrow && key != NSKeyCode::upArrow)) {
    NSOutlineView::keyDown(event);
    return;
  }
  // From the row whose item holds the keyboard: Tab and Shift-Tab can bring it to any
  // row's item without selecting that row.
  long from = selectedRow();
  if (const auto window = this->window())
    if (const auto* focused = dynamic_cast<const NSView*>(window->firstResponder().get()))
      if (const long row = this->row(focused); inRange(row))
        from = row;
  if (key == NSKeyCode::downArrow) {
    const long target = from == -1 ? numberOfRows() - 1 : from + 1;
    if (inRange(target))
      selectRow(target);
  } else {
    selectRow(from >= 2 ? from - 1 : 0);
  }
}

bool BasicOutlineView::focusNextItem()
{
  auto cell = selectedCellView(true);
  if (!cell)
    return false;
  if (cell->focusNextResponder(true))
    return true;
  // The next entry into the cell starts afresh.
  cell->setCurrentResponder(std::nullopt);
  return false;
}

bool BasicOutlineView::focusPreviousItem()
{
  auto cell = selectedCellView(true);
  if (!cell)
    return false;
  if (cell->focusPreviousResponder())
    return true;
  cell->setCurrentResponder(std::nullopt);
  return false;
}

void BasicOutlineView::resignFocus()
{
  auto cell = selectedCellView(false);
  if (!cell)
    return;
  focusedItemView_.reset();
  cell->resignFirstResponder();
  deselectAll(shared_from_this());
}

void BasicOutlineView::setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& rows)
{
  resignFocus();
  NSOutlineView::setAccessibilitySelectedRows(rows);
  focusSelectedCell();
}

// Finding rows

long BasicOutlineView::row(const NSOutlineItem& forItem) const
{
  const long found = NSOutlineView::row(forItem);
  if (found != -1)
    return found;
  const auto* wanted = dynamic_cast<const OutlineRowIdentity*>(forItem.get());
  if (!wanted)
    return -1;
  auto identityAt = [this](long row) -> std::pair<NSOutlineItem, const OutlineRowIdentity*> {
    auto item = this->item(row);
    return {item, dynamic_cast<const OutlineRowIdentity*>(item.get())};
  };
  if (wanted->sectionItemCount()) {
    // Sections: an expanded section's children are skipped without looking at them.
    for (long i = 0; i < numberOfRows();) {
      const auto [item, identity] = identityAt(i);
      if (identity && identity->matchesOutlineItem(*wanted))
        return i;
      if (identity && identity->sectionItemCount() && isItemExpanded(item))
        i += *identity->sectionItemCount() + 1;
      else
        ++i;
    }
    return -1;
  }
  const long rows = numberOfRows();
  for (long i = 0; i < rows; ++i) {
    const auto [item, identity] = identityAt(i);
    if (identity && identity->matchesOutlineItem(*wanted))
      return i;
  }
  return -1;
}
