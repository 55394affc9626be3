#pragma once

#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/controls/NSTableViewDelegate.h"
#include "platform/appkit/views/EnclosingClips.h"
#include "platform/appkit/views/IndexSet.h"
#include "platform/appkit/views/NSEvent.h"

#include "platform/foundation/NotificationCenter.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

// A view-based table of one column. Rows are real view trees: each row shown has its
// cell view (from the delegate) in a row view, top to bottom (the table is flipped).
// Inside a clip view only the rows in or near its visible rectangle (a quarter screen
// above and below) are made; rows scrolled away give their cell views, when they came
// from makeView, back for reuse. Outside a scroll view every row is made.
// Row heights come from the delegate, else rowHeight; with usesAutomaticRowHeights a
// made row takes its cell view's fitting height at the column's width (the delegate's
// answer is then only the estimate for rows not made yet). Each row also takes the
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

  // Asks the data source and the delegate again; the rows shown are made anew.
  virtual void reloadData();
  long numberOfRows() const;
  // Cell views by identifier: makeView takes a view of that identifier that left its
  // row (after prepareForReuse when it is a cell view), else makes one with the
  // factory registered for it; an unknown identifier answers none. The owner is taken
  // for the platform's signature; factories connect their own outlets.
  using ViewFactory = std::function<std::shared_ptr<NSView>()>;
  void register_(ViewFactory factory, const std::string& forIdentifier);
  std::shared_ptr<NSView> makeView(const std::string& withIdentifier, const std::any& owner);
  // The cell view of a row (none out of range, and for the row being made while its
  // view is asked for). A row not shown is made when asked to.
  std::shared_ptr<NSView> view(long atColumn, long row, bool makeIfNecessary);
  std::shared_ptr<NSTableRowView> rowView(long atRow, bool makeIfNecessary);
  // The row holding the view (a cell view or anything inside it), or -1.
  long row(const NSView* forView) const;
  // The row at a point in the table's coordinates, or -1.
  long row(NSPoint at) const;
  NSRect rect(long ofRow) const;
  // Where the cell view of a row sits, in the table's coordinates (an outline's
  // indentation included); the zero rectangle for a row or column out of range.
  NSRect frameOfCell(long atColumn, long row) const;
  NSRange rows(NSRect in) const;
  // The sum of the row heights (with spacing) and the table's width.
  NSSize fittingSize() const override;
  // Asks the heights of these rows again (fitting made rows afresh).
  void noteHeightOfRows(const IndexSet& withIndexesChanged);
  // Between the two, rows are neither placed nor made; endUpdates catches up once.
  void beginUpdates();
  void endUpdates();
  // How many rows have views now (made and not yet given back).
  long numberOfMadeRows() const { return long(made_.size()); }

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
  void viewDidMoveToWindow() override;

  NSAccessibilityRole accessibilityRole() const override;
  // The row views made, in row order (scrolling adds rows above as well as below).
  std::vector<std::shared_ptr<NSObject>> accessibilityChildren() const override;
  long accessibilityRowCount() const override { return numberOfRows(); }
  std::vector<std::shared_ptr<NSObject>> accessibilitySelectedRows() const override;
  // Selects the rows of the given row elements (row views or cell views), as a user would.
  void setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& rows) override;

protected:
  // Where rows come from; the outline view answers from its items.
  virtual long rowCountFromSource();
  virtual std::shared_ptr<NSView> cellViewFromDelegate(long row);
  virtual std::shared_ptr<NSTableRowView> rowViewFromDelegate(long row);
  virtual std::optional<CGFloat> heightFromDelegate(long row);
  virtual bool shouldSelectFromDelegate(long row);
  // Sends a selection notification to the delegate and posts it.
  virtual void deliverSelectionNotification(bool didChange);
  // Where a row's cell view goes inside its row view (the outline indents it).
  virtual NSRect cellFrame(long row, NSRect rowBounds) const;
  // The rows changed without a reload: new row r was old row oldRowOfNew[r] (or is new
  // at -1). Made rows move with their views, heights and selection; rows gone give
  // their views back and leave the selection (which is then announced as changed).
  void remapRows(const std::vector<long>& oldRowOfNew);
  // The row views of rows made since the last call (the outline fades them in).
  std::vector<std::shared_ptr<NSTableRowView>> takeNewlyMadeRowViews();
  // Gives back the views of one row so that it is made again when shown.
  void remakeRow(long row);
  // Lays the rows out again (the outline's indentation changed).
  void retile() { tile(); }
  bool needsReload_ = true;
  bool reloading_ = false; // the data source is being asked: views are not made

private:
  struct MadeRow {
    std::shared_ptr<NSTableRowView> rowView;
    std::shared_ptr<NSView> cellView;
    bool ownRowView = false; // the table's own row view, reused
  };

  void ensureLoaded() const;
  MadeRow* makeRow(long row);
  void giveBack(long row);
  // Makes the rows near the visible rectangle and gives back the others.
  void realizeRows();
  NSRect realizationRect() const;
  void computeOffsets(long from = 0);
  void placeRow(long row, MadeRow& made);
  void fitHeight(long row, MadeRow& made);
  void tile();
  void resizeToContent();
  CGFloat estimatedHeight(long row);
  void watchClipView();
  bool shouldSelect(long row);
  void setSelection(IndexSet selection);
  // Emphasis follows keyboard focus unless given.
  void updateRowStates(std::optional<bool> focused = std::nullopt);
  void updateRowState(long row, MadeRow& made, bool emphasized);
  bool isEmphasized() const;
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

  long count_ = 0;
  std::vector<CGFloat> heights_;   // without the spacing
  std::vector<CGFloat> tops_;      // count_ + 1 entries; the last is the total height
  std::vector<bool> fitted_;       // automatic heights: fitted from a made row's view
  std::map<long, MadeRow> made_;
  std::map<std::string, ViewFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<NSView>>> reusable_;
  // Views made by makeView's factories, by address; a view gone frees its address.
  struct ReuseTag {
    std::weak_ptr<NSView> view;
    std::string identifier;
  };
  std::unordered_map<const NSView*, ReuseTag> reuseIdentifiers_;
  const std::string* reuseIdentifier(const std::shared_ptr<NSView>& view);
  std::vector<std::shared_ptr<NSTableRowView>> spareRowViews_;
  bool collectNewRows_ = false;
  unsigned generation_ = 0; // reloads so far: a reload from inside the delegate restarts the making
  std::vector<std::shared_ptr<NSTableRowView>> newRowViews_;
  int updateDepth_ = 0;
  bool realizing_ = false;
  std::optional<long> rowBeingMade_;
  EnclosingClips clips_;
  IndexSet selection_;
  std::optional<long> lastSelected_;
  std::optional<long> anchor_;
  bool allowsEmptySelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool clickChangedSelection_ = false;
  bool tracking_ = false;
};
