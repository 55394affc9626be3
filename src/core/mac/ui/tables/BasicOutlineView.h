#pragma once

#include "core/shared/viewmodels/OutlineRowIdentity.h"
#include "platform/appkit/controls/NSOutlineView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BasicTableCellView;
class DisclosureButton;

// What the outline asks of the views of its expandable rows: show the disclosure
// button expanded (on, angle 180) or collapsed (off, angle 0) unless it is hidden, then
// refresh whatever depends on the state.
class BasicOutlineChapterProtocol {
public:
  virtual ~BasicOutlineChapterProtocol() = default;
  virtual void setDisclosureState(bool expanded) = 0;
};

// The outline on which the system's trees are built.
//   - Rows draw their own disclosure buttons; the platform's triangle is suppressed.
//   - Focus has two levels: between rows it follows the selection; inside the
//     selected row it steps through the cell's item views (false when exhausted, and
//     the owner moves focus out).
//   - Expanding and collapsing keep the rows' disclosure buttons in step; expand-all,
//     collapse-all and the deferred toggle run on a later main-queue turn.
//   - Rows are never scrolled into view by the outline while VoiceOver runs.
//   - Up and Down reaching the outline from a row's item (a hit row takes no arrows
//     itself) move the selection and the focus together.
class BasicOutlineView : public NSOutlineView {
public:
  using Completion = std::function<void()>;

  explicit BasicOutlineView(NSRect frame = {});
  explicit BasicOutlineView(const NSCoder& coder);
  ~BasicOutlineView() override;

  std::optional<long> pendingRow() const { return pendingRow_; }
  bool isFirstResponder() const { return isFirstResponder_; }
  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  std::shared_ptr<BasicTableCellView> focusedItemView() const { return focusedItemView_; }

  // Scrolls to the row holding the view.
  virtual void scrollToRow(const NSView& of);
  virtual void scrollRowVisibleForVoiceOver(long row);
  virtual void expandAll();
  virtual void collapseAll();
  using NSOutlineView::expandItem;
  virtual void expandItem(const NSOutlineItem& item, const std::shared_ptr<DisclosureButton>& button);
  virtual void expandItemAnimated(const NSOutlineItem& item, bool expandChildren,
                                  const std::shared_ptr<DisclosureButton>& button, Completion completion);
  virtual void collapseItemAnimated(const NSOutlineItem& item, bool collapseChildren,
                                    const std::shared_ptr<DisclosureButton>& button, Completion completion);
  // Children are never included.
  virtual void toggleItem(const NSOutlineItem& item, const std::shared_ptr<DisclosureButton>& button,
                          Completion completion);
  // toggleItem on a later main-queue turn.
  virtual void performAfterMainQueue(const NSOutlineItem& item, const std::shared_ptr<DisclosureButton>& button,
                                     Completion completion);
  // Loaded rows only.
  virtual void setDisclosureStateOfAllRows(bool expanded);
  virtual std::shared_ptr<BasicTableCellView> selectedCellView(bool makeIfNecessary);
  virtual bool focusSelectedCell();
  virtual bool selectRow(long row);
  // Out of range (a negative row too) selects the last row.
  virtual bool selectRowClamped(long row);
  virtual void selectPreviousRow();
  // Without a selection the last row; at the last row nothing.
  virtual void selectNextRow();
  virtual bool focusNextItem();
  virtual bool focusPreviousItem();
  virtual void resignFocus();

  NSRect frameOfOutlineCell(long atRow) const override;
  // Up and Down that no row took select the row above or below the one holding the
  // keyboard, with its item focused.
  void keyDown(const NSEvent& event) override;
  bool canBecomeKeyView() const override { return acceptsFirst_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  // By identity, then by value for items with an OutlineRowIdentity.
  long row(const NSOutlineItem& forItem) const override;
  using NSOutlineView::row;
  void setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& rows) override;

private:
  bool inRange(long row) const { return row >= 0 && row < numberOfRows(); }
  void animateExpansion(bool expand, const NSOutlineItem& item, bool children,
                        const std::shared_ptr<DisclosureButton>& button, Completion completion);
  void expandOrCollapseAll(bool expand);

  std::optional<long> pendingRow_;
  bool isFirstResponder_ = false;
  bool acceptsFirst_ = true;
  std::shared_ptr<BasicTableCellView> focusedItemView_;
};
