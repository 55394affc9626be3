#pragma once

#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/views/NSViewAnimator.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class NSOutlineView;
struct Notification;

inline const std::string NSOutlineViewSelectionDidChangeNotification = "NSOutlineViewSelectionDidChangeNotification";
inline const std::string NSOutlineViewSelectionIsChangingNotification = "NSOutlineViewSelectionIsChangingNotification";
inline const std::string NSOutlineViewItemWillExpandNotification = "NSOutlineViewItemWillExpandNotification";
inline const std::string NSOutlineViewItemDidExpandNotification = "NSOutlineViewItemDidExpandNotification";
inline const std::string NSOutlineViewItemWillCollapseNotification = "NSOutlineViewItemWillCollapseNotification";
inline const std::string NSOutlineViewItemDidCollapseNotification = "NSOutlineViewItemDidCollapseNotification";
// The key of the item in the expand and collapse notifications' userInfo
// (a std::shared_ptr<NSObject>).
inline const std::string NSOutlineViewItemKey = "NSObject";

// Items are any objects; none stands for the invisible root.
using NSOutlineItem = std::shared_ptr<NSObject>;

class NSOutlineViewDataSource {
public:
  virtual ~NSOutlineViewDataSource() = default;
  virtual long outlineViewNumberOfChildrenOfItem(NSOutlineView& outlineView, const NSOutlineItem& item);
  virtual NSOutlineItem outlineViewChild(NSOutlineView& outlineView, long index, const NSOutlineItem& ofItem);
  virtual bool outlineViewIsItemExpandable(NSOutlineView& outlineView, const NSOutlineItem& item);
};

// The notifications carry the outline (a std::shared_ptr<NSObject>) as object.
class NSOutlineViewDelegate {
public:
  virtual ~NSOutlineViewDelegate() = default;
  // The cell view of an item's row; none leaves the row empty.
  virtual std::shared_ptr<NSView> outlineView(NSOutlineView& outlineView, NSTableColumn* viewFor,
                                              const NSOutlineItem& item);
  // None: the outline's rowHeight.
  virtual std::optional<CGFloat> outlineViewHeightOfRowByItem(NSOutlineView& outlineView, const NSOutlineItem& item);
  virtual std::shared_ptr<NSTableRowView> outlineViewRowViewForItem(NSOutlineView& outlineView,
                                                                    const NSOutlineItem& item);
  virtual bool outlineViewShouldExpandItem(NSOutlineView& outlineView, const NSOutlineItem& item);
  virtual bool outlineViewShouldSelectItem(NSOutlineView& outlineView, const NSOutlineItem& item);
  virtual void outlineViewItemDidExpand(const Notification& notification);
  virtual void outlineViewItemDidCollapse(const Notification& notification);
  virtual void outlineViewSelectionIsChanging(const Notification& notification);
  virtual void outlineViewSelectionDidChange(const Notification& notification);
};

class NSOutlineViewAnimator;

// A table whose rows are the shown items of a tree: the root's children, and the
// children of every expanded item under them, each indented by its level. Items are
// compared by identity and held weakly (the data source keeps them alive); an item
// that is gone answers none. A reload asks the data source again and keeps expanded
// the items that are the same objects as before, including those inside collapsed
// ones. Expanding and collapsing keep the views of the rows that stay.
class NSOutlineView : public NSTableView {
public:
  explicit NSOutlineView(NSRect frame = {});
  explicit NSOutlineView(const NSCoder& coder);
  ~NSOutlineView() override;

  // Held weakly.
  std::shared_ptr<NSOutlineViewDataSource> outlineDataSource() const { return outlineDataSource_.lock(); }
  void setDataSource(const std::shared_ptr<NSOutlineViewDataSource>& dataSource);
  std::shared_ptr<NSOutlineViewDelegate> outlineDelegate() const { return outlineDelegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSOutlineViewDelegate>& delegate);

  void reloadData() override;
  // Asks the item's row view again; with reloadChildren its children too (none: the
  // whole tree, as reloadData).
  void reloadItem(const NSOutlineItem& item);
  void reloadItem(const NSOutlineItem& item, bool reloadChildren);

  // Expanding posts ItemWillExpand and ItemDidExpand for each item it expands (and
  // tells the delegate); an item the delegate refuses stays collapsed. None with
  // expandChildren expands the whole tree.
  void expandItem(const NSOutlineItem& item);
  void expandItem(const NSOutlineItem& item, bool expandChildren);
  // The children keep their own expansion for the next time, unless collapseChildren.
  void collapseItem(const NSOutlineItem& item);
  void collapseItem(const NSOutlineItem& item, bool collapseChildren);
  bool isItemExpanded(const NSOutlineItem& item) const;
  bool isExpandable(const NSOutlineItem& item) const;
  // -1 when the item is not shown.
  virtual long row(const NSOutlineItem& forItem) const;
  using NSTableView::row;
  NSOutlineItem item(long atRow) const;
  NSOutlineItem parent(const NSOutlineItem& forItem) const;
  // 0 for the root's children; -1 for an item not loaded.
  long level(const NSOutlineItem& forItem) const;
  long level(long forRow) const;
  CGFloat indentationPerLevel() const { return indentationPerLevel_; }
  void setIndentationPerLevel(CGFloat indentation);
  NSTableColumn* outlineTableColumn() const;
  void setOutlineTableColumn(const std::shared_ptr<NSTableColumn>& column) { outlineColumn_ = column; }
  bool autoresizesOutlineColumn() const { return autoresizesOutlineColumn_; }
  void setAutoresizesOutlineColumn(bool autoresizes) { autoresizesOutlineColumn_ = autoresizes; }
  // Where the disclosure triangle of a row goes (reserved in rows without one too);
  // a subclass answering the zero rectangle has no triangles and no room for them.
  virtual NSRect frameOfOutlineCell(long atRow) const;

  // Expands and collapses with the rows shown fading in.
  NSOutlineViewAnimator animator();

  void mouseDown(const NSEvent& event) override;
  // Right expands the selected item; Left collapses it, or selects its parent.
  void keyDown(const NSEvent& event) override;
  void draw(NSRect dirtyRect) override;
  NSAccessibilityRole accessibilityRole() const override;

protected:
  long rowCountFromSource() override;
  std::shared_ptr<NSView> cellViewFromDelegate(long row) override;
  std::shared_ptr<NSTableRowView> rowViewFromDelegate(long row) override;
  std::optional<CGFloat> heightFromDelegate(long row) override;
  bool shouldSelectFromDelegate(long row) override;
  void deliverSelectionNotification(bool didChange) override;
  NSRect cellFrame(long row, NSRect rowBounds) const override;

private:
  friend class NSOutlineViewAnimator;
  struct Node;

  Node* nodeOf(const NSOutlineItem& item) const;
  void loadChildren(Node& node, const std::unordered_map<const NSObject*, bool>& remembered);
  void rememberExpansion(const Node& node, std::unordered_map<const NSObject*, bool>& into) const;
  void appendRows(Node& node, std::vector<Node*>& rows);
  // The rows listed now, by node, for applyRows once the tree changed.
  std::unordered_map<const Node*, long> takeRows();
  // Re-lists the rows after a change of the tree; made rows of nodes still shown stay.
  void applyRows(bool fadeIn, std::unordered_map<const Node*, long> oldRows);
  bool expand(Node& node, bool children, bool& changed);
  bool collapse(Node& node, bool children, bool& changed);
  void postItemNotification(const std::string& name, const Node& node);
  void toggle(const NSOutlineItem& item, bool expandIt, bool children, bool fadeIn);

  std::weak_ptr<NSOutlineViewDataSource> outlineDataSource_;
  std::weak_ptr<NSOutlineViewDelegate> outlineDelegate_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> rowNodes_;
  std::unordered_map<const NSObject*, Node*> nodes_;
  CGFloat indentationPerLevel_ = 16;
  std::weak_ptr<NSTableColumn> outlineColumn_;
  bool autoresizesOutlineColumn_ = true;
};

// outlineView.animator().expandItem(item): the new rows fade in over the current
// animation context's duration.
class NSOutlineViewAnimator : public NSViewAnimator {
public:
  explicit NSOutlineViewAnimator(std::shared_ptr<NSOutlineView> outline)
      : NSViewAnimator(outline), outline_(std::move(outline))
  {
  }

  void expandItem(const NSOutlineItem& item) { expandItem(item, false); }
  void expandItem(const NSOutlineItem& item, bool expandChildren);
  void collapseItem(const NSOutlineItem& item) { collapseItem(item, false); }
  void collapseItem(const NSOutlineItem& item, bool collapseChildren);

private:
  std::shared_ptr<NSOutlineView> outline_;
};
