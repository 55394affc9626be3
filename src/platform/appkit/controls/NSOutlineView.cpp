#include "platform/appkit/controls/NSOutlineView.h"

#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <functional>

long NSOutlineViewDataSource::outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem&) { return 0; }
NSOutlineItem NSOutlineViewDataSource::outlineViewChild(NSOutlineView&, long, const NSOutlineItem&) { return nullptr; }
bool NSOutlineViewDataSource::outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem&) { return false; }

std::shared_ptr<NSView> NSOutlineViewDelegate::outlineView(NSOutlineView&, NSTableColumn*, const NSOutlineItem&)
{
  return nullptr;
}
std::optional<CGFloat> NSOutlineViewDelegate::outlineViewHeightOfRowByItem(NSOutlineView&, const NSOutlineItem&)
{
  return std::nullopt;
}
std::shared_ptr<NSTableRowView> NSOutlineViewDelegate::outlineViewRowViewForItem(NSOutlineView&, const NSOutlineItem&)
{
  return nullptr;
}
bool NSOutlineViewDelegate::outlineViewShouldExpandItem(NSOutlineView&, const NSOutlineItem&) { return true; }
bool NSOutlineViewDelegate::outlineViewShouldSelectItem(NSOutlineView&, const NSOutlineItem&) { return true; }
void NSOutlineViewDelegate::outlineViewItemDidExpand(const Notification&) {}
void NSOutlineViewDelegate::outlineViewItemDidCollapse(const Notification&) {}
void NSOutlineViewDelegate::outlineViewSelectionIsChanging(const Notification&) {}
void NSOutlineViewDelegate::outlineViewSelectionDidChange(const Notification&) {}

struct NSOutlineView::Node {
  std::weak_ptr<NSObject> item;
  const NSObject* identity = nullptr;
  Node* parent = nullptr;
  long level = -1;
  long row = -1;
  bool expandable = false;
  bool expanded = false;
  bool loaded = false;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {
constexpr CGFloat disclosureWidth = 16;
}

NSOutlineView::NSOutlineView(NSRect frame) : NSTableView(frame), root_(std::make_unique<Node>())
{
  root_->expanded = root_->expandable = true;
}

NSOutlineView::NSOutlineView(const NSCoder&) : NSOutlineView(NSZeroRect) {}

NSOutlineView::~NSOutlineView() = default;

void NSOutlineView::setDataSource(const std::shared_ptr<NSOutlineViewDataSource>& dataSource)
{
  outlineDataSource_ = dataSource;
  NSTableView::setDataSource(nullptr); // marks the table for a reload
}

void NSOutlineView::setDelegate(const std::shared_ptr<NSOutlineViewDelegate>& delegate)
{
  outlineDelegate_ = delegate;
  NSTableView::setDelegate(nullptr);
}

void NSOutlineView::setIndentationPerLevel(CGFloat indentation)
{
  indentationPerLevel_ = std::max<CGFloat>(0, indentation);
  retile();
}

NSTableColumn* NSOutlineView::outlineTableColumn() const
{
  if (auto column = outlineColumn_.lock())
    return column.get();
  return tableColumns().empty() ? nullptr : tableColumns().front().get();
}

// The tree

NSOutlineView::Node* NSOutlineView::nodeOf(const NSOutlineItem& item) const
{
  if (!item)
    return root_.get();
  auto found = nodes_.find(item.get());
  if (found == nodes_.end() || found->second->item.expired())
    return nullptr;
  return found->second;
}

void NSOutlineView::rememberExpansion(const Node& node, std::unordered_map<const NSObject*, bool>& into) const
{
  for (const auto& child : node.children) {
    if (child->item.expired())
      continue; // a new object may have its address now
    into[child->identity] = child->expanded;
    rememberExpansion(*child, into);
  }
}

void NSOutlineView::loadChildren(Node& node, const std::unordered_map<const NSObject*, bool>& remembered)
{
  auto source = outlineDataSource_.lock();
  node.children.clear();
  node.loaded = true;
  if (!source)
    return;
  const NSOutlineItem parentItem = node.parent ? node.item.lock() : nullptr;
  if (node.parent && !parentItem)
    return;
  const long count = std::max(0L, source->outlineViewNumberOfChildrenOfItem(*this, parentItem));
  node.children.reserve(std::size_t(count));
  for (long index = 0; index < count; ++index) {
    auto child = std::make_unique<Node>();
    NSOutlineItem item = source->outlineViewChild(*this, index, parentItem);
    child->item = item;
    child->identity = item.get();
    child->parent = &node;
    child->level = node.level + 1;
    child->expandable = item && source->outlineViewIsItemExpandable(*this, item);
    if (auto was = remembered.find(item.get()); was != remembered.end() && child->expandable) {
      child->expanded = was->second;
      loadChildren(*child, remembered); // also under a collapsed item, to keep what is expanded there
    }
    if (item)
      nodes_[item.get()] = child.get();
    node.children.push_back(std::move(child));
  }
}

void NSOutlineView::appendRows(Node& node, std::vector<Node*>& rows)
{
  for (auto& child : node.children) {
    child->row = long(rows.size());
    rows.push_back(child.get());
    if (child->expanded && child->loaded)
      appendRows(*child, rows);
  }
}

void NSOutlineView::reloadData()
{
  assertMainThread("NSOutlineView::reloadData");
  auto keep = shared_from_this();
  std::unordered_map<const NSObject*, bool> remembered;
  rememberExpansion(*root_, remembered);
  for (Node* node : rowNodes_)
    node->row = -1;
  rowNodes_.clear();
  nodes_.clear();
  auto root = std::make_unique<Node>();
  root->expanded = root->expandable = true;
  root_.swap(root);
  root.reset();
  reloading_ = true; // the data source may ask the outline meanwhile
  loadChildren(*root_, remembered);
  appendRows(*root_, rowNodes_);
  reloading_ = false;
  NSTableView::reloadData();
}

void NSOutlineView::reloadItem(const NSOutlineItem& item) { reloadItem(item, false); }

void NSOutlineView::reloadItem(const NSOutlineItem& item, bool reloadChildren)
{
  if (!item) {
    if (reloadChildren)
      reloadData();
    return;
  }
  numberOfRows(); // loads the first time
  Node* node = nodeOf(item);
  if (!node)
    return;
  auto source = outlineDataSource_.lock();
  node->expandable = source && source->outlineViewIsItemExpandable(*this, item);
  if (reloadChildren && node->loaded) {
    std::unordered_map<const NSObject*, bool> remembered;
    rememberExpansion(*node, remembered);
    // The rows under the item go (their nodes are made anew); the others stay.
    auto isUnder = [node](const Node* shown) {
      for (const Node* up = shown->parent; up; up = up->parent)
        if (up == node)
          return true;
      return false;
    };
    std::unordered_map<const Node*, long> oldRows;
    for (std::size_t index = 0; index < rowNodes_.size(); ++index)
      if (!isUnder(rowNodes_[index]))
        oldRows[rowNodes_[index]] = long(index);
    std::function<void(Node&)> forget = [&](Node& parent) {
      for (auto& child : parent.children) {
        if (auto found = nodes_.find(child->identity); found != nodes_.end() && found->second == child.get())
          nodes_.erase(found);
        forget(*child);
      }
    };
    forget(*node);
    rowNodes_.clear();
    loadChildren(*node, remembered);
    if (!node->expandable)
      node->expanded = false;
    applyRows(false, std::move(oldRows));
  }
  if (const long shown = node->row; shown >= 0)
    remakeRow(shown);
}

// Expansion

void NSOutlineView::postItemNotification(const std::string& name, const Node& node)
{
  Notification note;
  note.name = name;
  note.object = shared_from_this();
  note.objectIdentity = static_cast<const NSObject*>(this);
  note.userInfo[NSOutlineViewItemKey] = node.item.lock();
  if (auto delegate = outlineDelegate_.lock()) {
    if (name == NSOutlineViewItemDidExpandNotification)
      delegate->outlineViewItemDidExpand(note);
    else if (name == NSOutlineViewItemDidCollapseNotification)
      delegate->outlineViewItemDidCollapse(note);
  }
  NotificationCenter::defaultCenter().post(name, NotificationObject(note.object, note.objectIdentity), note.userInfo);
}

bool NSOutlineView::expand(Node& node, bool children, bool& changed)
{
  if (&node != root_.get() && node.expandable && !node.expanded) {
    const NSOutlineItem item = node.item.lock();
    if (!item)
      return false;
    auto delegate = outlineDelegate_.lock();
    if (delegate && !delegate->outlineViewShouldExpandItem(*this, item))
      return false;
    postItemNotification(NSOutlineViewItemWillExpandNotification, node);
    if (!node.loaded)
      loadChildren(node, {});
    node.expanded = true;
    changed = true;
    postItemNotification(NSOutlineViewItemDidExpandNotification, node);
  }
  if (children && node.expanded) {
    if (!node.loaded)
      loadChildren(node, {});
    for (std::size_t index = 0; index < node.children.size(); ++index)
      expand(*node.children[index], true, changed);
  }
  return node.expanded;
}

bool NSOutlineView::collapse(Node& node, bool children, bool& changed)
{
  if (children)
    for (auto& child : node.children)
      collapse(*child, true, changed);
  if (&node == root_.get() || !node.expanded)
    return false;
  postItemNotification(NSOutlineViewItemWillCollapseNotification, node);
  node.expanded = false;
  changed = true;
  postItemNotification(NSOutlineViewItemDidCollapseNotification, node);
  return true;
}

std::unordered_map<const NSOutlineView::Node*, long> NSOutlineView::takeRows()
{
  std::unordered_map<const Node*, long> oldRows;
  oldRows.reserve(rowNodes_.size());
  for (std::size_t index = 0; index < rowNodes_.size(); ++index)
    oldRows[rowNodes_[index]] = long(index);
  return oldRows;
}

void NSOutlineView::applyRows(bool fadeIn, std::unordered_map<const Node*, long> oldRows)
{
  for (auto& [node, row] : oldRows)
    const_cast<Node*>(node)->row = -1;
  rowNodes_.clear();
  appendRows(*root_, rowNodes_);
  std::vector<long> oldRowOfNew(rowNodes_.size(), -1);
  for (std::size_t index = 0; index < rowNodes_.size(); ++index)
    if (auto found = oldRows.find(rowNodes_[index]); found != oldRows.end())
      oldRowOfNew[index] = found->second;
  remapRows(oldRowOfNew);
  auto views = takeNewlyMadeRowViews();
  if (fadeIn)
    for (auto& view : views) {
      view->setAlphaValue(0);
      view->animator().setAlphaValue(1);
    }
}

void NSOutlineView::toggle(const NSOutlineItem& item, bool expandIt, bool children, bool fadeIn)
{
  assertMainThread("NSOutlineView::toggle");
  numberOfRows(); // loads the first time
  auto keep = shared_from_this();
  Node* node = nodeOf(item);
  if (!node)
    return;
  bool changed = false;
  if (expandIt)
    expand(*node, children || !item, changed);
  else
    collapse(*node, children || !item, changed);
  if (changed)
    applyRows(fadeIn, takeRows());
}

void NSOutlineView::expandItem(const NSOutlineItem& item) { toggle(item, true, false, false); }
void NSOutlineView::expandItem(const NSOutlineItem& item, bool expandChildren) { toggle(item, true, expandChildren, false); }
void NSOutlineView::collapseItem(const NSOutlineItem& item) { toggle(item, false, false, false); }
void NSOutlineView::collapseItem(const NSOutlineItem& item, bool collapseChildren)
{
  toggle(item, false, collapseChildren, false);
}

bool NSOutlineView::isItemExpanded(const NSOutlineItem& item) const
{
  numberOfRows();
  const Node* node = nodeOf(item);
  return node && node->expanded;
}

bool NSOutlineView::isExpandable(const NSOutlineItem& item) const
{
  numberOfRows();
  const Node* node = nodeOf(item);
  return node && node->expandable;
}

long NSOutlineView::row(const NSOutlineItem& forItem) const
{
  numberOfRows();
  if (!forItem)
    return -1;
  const Node* node = nodeOf(forItem);
  return node ? node->row : -1;
}

NSOutlineItem NSOutlineView::item(long atRow) const
{
  if (atRow < 0 || atRow >= numberOfRows())
    return nullptr;
  return rowNodes_[std::size_t(atRow)]->item.lock();
}

NSOutlineItem NSOutlineView::parent(const NSOutlineItem& forItem) const
{
  numberOfRows();
  const Node* node = forItem ? nodeOf(forItem) : nullptr;
  return node && node->parent ? node->parent->item.lock() : nullptr;
}

long NSOutlineView::level(const NSOutlineItem& forItem) const
{
  numberOfRows();
  const Node* node = forItem ? nodeOf(forItem) : nullptr;
  return node ? node->level : -1;
}

long NSOutlineView::level(long forRow) const
{
  if (forRow < 0 || forRow >= numberOfRows())
    return -1;
  return rowNodes_[std::size_t(forRow)]->level;
}

// Rows from the items

long NSOutlineView::rowCountFromSource() { return long(rowNodes_.size()); }

std::shared_ptr<NSView> NSOutlineView::cellViewFromDelegate(long row)
{
  auto delegate = outlineDelegate_.lock();
  if (!delegate || row >= long(rowNodes_.size()))
    return nullptr;
  return delegate->outlineView(*this, outlineTableColumn(), rowNodes_[std::size_t(row)]->item.lock());
}

std::shared_ptr<NSTableRowView> NSOutlineView::rowViewFromDelegate(long row)
{
  auto delegate = outlineDelegate_.lock();
  if (!delegate || row >= long(rowNodes_.size()))
    return nullptr;
  return delegate->outlineViewRowViewForItem(*this, rowNodes_[std::size_t(row)]->item.lock());
}

std::optional<CGFloat> NSOutlineView::heightFromDelegate(long row)
{
  auto delegate = outlineDelegate_.lock();
  if (!delegate || row >= long(rowNodes_.size()))
    return std::nullopt;
  return delegate->outlineViewHeightOfRowByItem(*this, rowNodes_[std::size_t(row)]->item.lock());
}

bool NSOutlineView::shouldSelectFromDelegate(long row)
{
  auto delegate = outlineDelegate_.lock();
  return !delegate || delegate->outlineViewShouldSelectItem(*this, item(row));
}

void NSOutlineView::deliverSelectionNotification(bool didChange)
{
  Notification note;
  note.name = didChange ? NSOutlineViewSelectionDidChangeNotification : NSOutlineViewSelectionIsChangingNotification;
  note.object = shared_from_this();
  note.objectIdentity = static_cast<const NSObject*>(this);
  if (auto delegate = outlineDelegate_.lock()) {
    if (didChange)
      delegate->outlineViewSelectionDidChange(note);
    else
      delegate->outlineViewSelectionIsChanging(note);
  }
  NotificationCenter::defaultCenter().post(note.name, NotificationObject(note.object, note.objectIdentity));
}

NSRect NSOutlineView::frameOfOutlineCell(long atRow) const
{
  const long depth = level(atRow);
  if (depth < 0)
    return NSZeroRect;
  const NSRect row = rect(atRow);
  return {depth * indentationPerLevel_, row.minY(), disclosureWidth, row.height()};
}

NSRect NSOutlineView::cellFrame(long row, NSRect rowBounds) const
{
  NSRect frame = NSTableView::cellFrame(row, rowBounds);
  const NSRect disclosure = frameOfOutlineCell(row);
  const long depth = row < long(rowNodes_.size()) ? rowNodes_[std::size_t(row)]->level : 0;
  const CGFloat indent = disclosure.width() > 0 ? disclosure.maxX() : depth * indentationPerLevel_;
  const CGFloat x = std::max(frame.minX(), indent);
  return {x, frame.minY(), std::max<CGFloat>(0, frame.maxX() - x), frame.height()};
}

// The disclosure triangles

void NSOutlineView::mouseDown(const NSEvent& event)
{
  const NSPoint point = convertFrom(event.locationInWindow(), nullptr);
  const long clicked = row(point);
  if (clicked >= 0 && isEnabled()) {
    const Node* node = rowNodes_[std::size_t(clicked)];
    const NSRect disclosure = frameOfOutlineCell(clicked);
    if (node->expandable && disclosure.width() > 0 && disclosure.contains(point)) {
      const bool altKey = event.modifierFlags().contains(NSEventModifierFlags::option);
      toggle(node->item.lock(), !node->expanded, altKey, false);
      return;
    }
  }
  NSTableView::mouseDown(event);
}

void NSOutlineView::keyDown(const NSEvent& event)
{
  const long selected = selectedRow();
  const bool right = event.keyCode() == NSKeyCode::rightArrow, left = event.keyCode() == NSKeyCode::leftArrow;
  if (selected < 0 || (!right && !left) || event.modifierFlags().contains(NSEventModifierFlags::command))
    return NSTableView::keyDown(event);
  const Node* node = rowNodes_[std::size_t(selected)];
  const NSOutlineItem item = node->item.lock();
  if (right && node->expandable && !node->expanded)
    expandItem(item);
  else if (left && node->expanded)
    collapseItem(item);
  else if (left && node->parent && node->parent->row >= 0) {
    selectRowIndexes(IndexSet(std::size_t(node->parent->row)), false);
    scrollRowToVisible(node->parent->row);
  }
}

void NSOutlineView::draw(NSRect dirtyRect)
{
  NSTableView::draw(dirtyRect);
  const NSRange shown = rows(dirtyRect);
  NSColor::colorWithWhite(0, 0.55)->setFill();
  for (std::size_t index = shown.location; index < shown.location + shown.length; ++index) {
    const Node* node = rowNodes_[index];
    const NSRect box = frameOfOutlineCell(long(index));
    if (!node->expandable || box.width() <= 0)
      continue;
    const NSPoint c{box.midX(), box.midY()};
    NSBezierPath path;
    if (node->expanded) {
      path.move({c.x - 4, c.y - 2});
      path.line({c.x + 4, c.y - 2});
      path.line({c.x, c.y + 3});
    } else {
      path.move({c.x - 2, c.y - 4});
      path.line({c.x + 3, c.y});
      path.line({c.x - 2, c.y + 4});
    }
    path.close();
    path.fill();
  }
}

NSAccessibilityRole NSOutlineView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityOutlineRole;
}

NSOutlineViewAnimator NSOutlineView::animator()
{
  return NSOutlineViewAnimator(std::static_pointer_cast<NSOutlineView>(shared_from_this()));
}

void NSOutlineViewAnimator::expandItem(const NSOutlineItem& item, bool expandChildren)
{
  outline_->toggle(item, true, expandChildren, true);
}

void NSOutlineViewAnimator::collapseItem(const NSOutlineItem& item, bool collapseChildren)
{
  outline_->toggle(item, false, collapseChildren, true);
}
