#pragma once

#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/controls/NSTableViewDelegate.h"
#include "platform/appkit/views/IndexSet.h"
#include "platform/appkit/views/NSEvent.h"

#include <memory>
#include <optional>
#include <vector>

class NSColor;
class NSTableColumn;
class NSTableRowView;

enum class NSTableViewSelectionHighlightStyle : long { none = -1, regular = 0 };
enum class NSTableViewColumnAutoresizingStyle : unsigned long {
  noColumnAutoresizing = 0,
  uniformColumnAutoresizingStyle = 1,
  sequentialColumnAutoresizingStyle = 2,
  reverseSequentialColumnAutoresizingStyle = 3,
  lastColumnOnlyAutoresizingStyle = 4,
  firstColumnOnlyAutoresizingStyle = 5,
};

struct NSTableViewGridLineStyle {
  unsigned long rawValue = 0;
  static constexpr unsigned long gridNone = 0, solidVerticalGridLineMask = 1, solidHorizontalGridLineMask = 2;
};

// A view-based table of one column. Every row is made when the data is loaded: its
// cell view (from the delegate) in a row view, top to bottom (the table is flipped).
// Row heights come from the delegate, else rowHeight; each row also takes the
// intercell spacing's height.
//
// Selection: tableViewSelectionDidChange is sent for every change, made by the user or
// by selectRowIndexes, deselectRow and deselectAll, inside the call (also when the
// delegate changes the selection again from there); nothing is sent when the selection
// stays as it was. A click selects at mouse-down (tableViewSelectionIsChanging) and
// sends tableViewSelectionDidChange at mouse-up, with that mouse-up as the current
// event. Up and Down move the selection; other keys go up the responder chain.
class NSTableView : public NSControl {
public:
  explicit NSTableView(NSRect frame = {});
  explicit NSTableView(const NSCoder& coder);
  ~NSTableView() override;

  const std::vector<std::shared_ptr<NSTableColumn>>& tableColumns() const { return columns_; }
  void addTableColumn(const std::shared_ptr<NSTableColumn>& column);
  // Not shown; a header view is kept for callers that set one.
  std::shared_ptr<NSView> headerView() const { return headerView_; }
  void setHeaderView(std::shared_ptr<NSView> view) { headerView_ = std::move(view); }
  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat height);
  // Heights from each cell view's intrinsic height, where it has one.
  bool usesAutomaticRowHeights() const { return automaticRowHeights_; }
  void setUsesAutomaticRowHeights(bool uses);
  NSSize intercellSpacing() const { return intercellSpacing_; }
  void setIntercellSpacing(NSSize spacing);
  NSTableViewSelectionHighlightStyle selectionHighlightStyle() const { return highlightStyle_; }
  void setSelectionHighlightStyle(NSTableViewSelectionHighlightStyle style);
  std::shared_ptr<NSColor> backgroundColor() const;
  void setBackgroundColor(std::shared_ptr<NSColor> color);
  NSTableViewGridLineStyle gridStyleMask() const { return gridStyle_; }
  void setGridStyleMask(NSTableViewGridLineStyle style);
  NSTableViewColumnAutoresizingStyle columnAutoresizingStyle() const { return autoresizingStyle_; }
  void setColumnAutoresizingStyle(NSTableViewColumnAutoresizingStyle style) { autoresizingStyle_ = style; }
  void sizeLastColumnToFit();

  // Held weakly.
  std::shared_ptr<NSTableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<NSTableViewDataSource>& dataSource);
  std::shared_ptr<NSTableViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSTableViewDelegate>& delegate);

  // Asks the data source and the delegate again and makes every row.
  void reloadData();
  long numberOfRows() const;
  // The cell view of a row (none out of range, and for the row being made while its
  // view is asked for).
  std::shared_ptr<NSView> view(long atColumn, long row, bool makeIfNecessary);
  // The row holding the view (a cell view or anything inside it), or -1.
  long row(const NSView* forView) const;
  // The row at a point in the table's coordinates, or -1.
  long row(NSPoint at) const;
  NSRect rect(long ofRow) const;
  NSRange rows(NSRect in) const;
  // The sum of the row heights (with spacing) and the table's width.
  NSSize fittingSize() const;

  long selectedRow() const;
  const IndexSet& selectedRowIndexes() const { return selection_; }
  void selectRowIndexes(const IndexSet& indexes, bool byExtendingSelection);
  void deselectRow(long row);
  void deselectAll(const std::any& sender);
  bool allowsEmptySelection() const { return allowsEmptySelection_; }
  void setAllowsEmptySelection(bool allows) { allowsEmptySelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  // Scrolls the enclosing clip views as little as shows the row.
  void scrollRowToVisible(long row);

  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return isEnabled() && !refusesFirstResponder(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(const NSEvent& event) override;
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void draw(NSRect dirtyRect) override;
  void layout() override;
  void setFrame(NSRect frame) override;
  NSSize intrinsicContentSize() const override;

  NSAccessibilityRole accessibilityRole() const override;
  std::vector<std::shared_ptr<NSObject>> accessibilitySelectedRows() const override;
  // Selects the rows of the given row elements (row views or cell views), as a user would.
  void setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& rows) override;

private:
  struct Row {
    std::shared_ptr<NSTableRowView> rowView;
    std::shared_ptr<NSView> cellView;
    CGFloat y = 0;
    CGFloat height = 0;
    bool made = false;
  };

  void ensureLoaded() const;
  void makeRow(long row);
  void tile();
  CGFloat heightOfRow(long row);
  bool shouldSelect(long row);
  void setSelection(IndexSet selection);
  // Emphasis follows keyboard focus unless given.
  void updateRowStates(std::optional<bool> focused = std::nullopt);
  void notify(const std::string& name);
  void moveSelection(int delta, bool extend);
  IndexSet clickedSelection(long row, NSEventModifierFlags flags) const;
  NSTableColumn* firstColumn() const { return columns_.empty() ? nullptr : columns_.front().get(); }

  std::vector<std::shared_ptr<NSTableColumn>> columns_;
  std::shared_ptr<NSView> headerView_;
  CGFloat rowHeight_ = 24;
  bool automaticRowHeights_ = false;
  NSSize intercellSpacing_{3, 2};
  NSTableViewSelectionHighlightStyle highlightStyle_ = NSTableViewSelectionHighlightStyle::regular;
  std::shared_ptr<NSColor> backgroundColor_;
  NSTableViewGridLineStyle gridStyle_;
  NSTableViewColumnAutoresizingStyle autoresizingStyle_ =
      NSTableViewColumnAutoresizingStyle::lastColumnOnlyAutoresizingStyle;
  std::weak_ptr<NSTableViewDataSource> dataSource_;
  std::weak_ptr<NSTableViewDelegate> delegate_;

  std::vector<Row> rows_;
  bool needsReload_ = true;
  std::optional<long> rowBeingMade_;
  IndexSet selection_;
  std::optional<long> lastSelected_;
  std::optional<long> anchor_;
  bool allowsEmptySelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool clickChangedSelection_ = false;
  bool tracking_ = false;
};
