#include "platform/appkit/controls/NSTableView.h"

#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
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

// Where rows come from

long NSTableView::rowCountFromSource()
{
  auto source = dataSource_.lock();
  return source ? std::max(0L, source->numberOfRows(*this)) : 0;
}

std::shared_ptr<NSView> NSTableView::cellViewFromDelegate(long row)
{
  auto delegate = delegate_.lock();
  return delegate ? delegate->tableView(*this, firstColumn(), row) : nullptr;
}

std::shared_ptr<NSTableRowView> NSTableView::rowViewFromDelegate(long row)
{
  auto delegate = delegate_.lock();
  return delegate ? delegate->tableViewRowViewForRow(*this, row) : nullptr;
}

std::optional<CGFloat> NSTableView::heightFromDelegate(long row)
{
  auto delegate = delegate_.lock();
  return delegate ? delegate->tableViewHeightOfRow(*this, row) : std::nullopt;
}

bool NSTableView::shouldSelectFromDelegate(long row)
{
  auto delegate = delegate_.lock();
  return !delegate || delegate->tableViewShouldSelectRow(*this, row);
}

NSRect NSTableView::cellFrame(long, NSRect rowBounds) const
{
  return {intercellSpacing_.width / 2, intercellSpacing_.height / 2,
          std::max<CGFloat>(0, rowBounds.width() - intercellSpacing_.width),
          std::max<CGFloat>(0, rowBounds.height() - intercellSpacing_.height)};
}

// Reuse

void NSTableView::register_(ViewFactory factory, const std::string& forIdentifier)
{
  if (factory)
    factories_[forIdentifier] = std::move(factory);
  else
    factories_.erase(forIdentifier);
}

std::shared_ptr<NSView> NSTableView::makeView(const std::string& withIdentifier, const std::any&)
{
  assertMainThread("NSTableView::makeView");
  if (auto queued = reusable_.find(withIdentifier); queued != reusable_.end() && !queued->second.empty()) {
    auto view = std::move(queued->second.back());
    queued->second.pop_back();
    if (auto cell = std::dynamic_pointer_cast<NSTableCellView>(view))
      cell->prepareForReuse();
    return view;
  }
  auto factory = factories_.find(withIdentifier);
  if (factory == factories_.end())
    return nullptr;
  auto view = factory->second();
  if (view)
    reuseIdentifiers_[view.get()] = {view, withIdentifier};
  return view;
}

const std::string* NSTableView::reuseIdentifier(const std::shared_ptr<NSView>& view)
{
  if (!view)
    return nullptr;
  auto found = reuseIdentifiers_.find(view.get());
  if (found == reuseIdentifiers_.end())
    return nullptr;
  if (found->second.view.lock() != view) { // another view that had this address
    reuseIdentifiers_.erase(found);
    return nullptr;
  }
  return &found->second.identifier;
}

// Rows

void NSTableView::ensureLoaded() const
{
  if (needsReload_ && !reloading_)
    const_cast<NSTableView*>(this)->reloadData();
}

void NSTableView::reloadData()
{
  assertMainThread("NSTableView::reloadData");
  needsReload_ = false;
  ++generation_;
  auto keep = shared_from_this(); // a delegate may drop the table while rows are made
  while (!made_.empty())
    giveBack(made_.begin()->first);
  reloading_ = true;
  count_ = rowCountFromSource();
  heights_.assign(std::size_t(count_), 0);
  fitted_.assign(std::size_t(count_), false);
  for (long row = 0; row < count_; ++row)
    heights_[std::size_t(row)] = estimatedHeight(row);
  reloading_ = false;
  computeOffsets();
  watchClipView();
  resizeToContent();
  realizeRows();
  IndexSet kept;
  for (std::size_t index : selection_)
    if (long(index) < count_)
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
  return count_;
}

CGFloat NSTableView::estimatedHeight(long row)
{
  if (auto height = heightFromDelegate(row); height && *height > 0)
    return *height;
  return rowHeight_;
}

void NSTableView::computeOffsets(long from)
{
  tops_.resize(std::size_t(count_) + 1);
  from = std::clamp(from, 0L, count_);
  if (from == 0)
    tops_[0] = 0;
  for (long row = from; row < count_; ++row)
    tops_[std::size_t(row) + 1] = tops_[std::size_t(row)] + heights_[std::size_t(row)] + intercellSpacing_.height;
}

NSTableView::MadeRow* NSTableView::makeRow(long row)
{
  std::shared_ptr<NSView> cellView;
  const unsigned generation = generation_;
  {
    const auto outer = rowBeingMade_; // rows can be made from inside the making of another
    rowBeingMade_ = row;
    cellView = cellViewFromDelegate(row);
    rowBeingMade_ = outer;
  }
  // The delegate may have reloaded the table (the view shows the old data), or made
  // this row itself, meanwhile.
  if (generation != generation_ || row >= count_ || made_.count(row)) {
    if (const std::string* id = reuseIdentifier(cellView); id && !cellView->superview())
      reusable_[*id].push_back(cellView);
    return generation == generation_ && made_.count(row) ? &made_[row] : nullptr;
  }
  MadeRow entry;
  entry.rowView = rowViewFromDelegate(row);
  if (!entry.rowView) {
    entry.ownRowView = true;
    if (!spareRowViews_.empty()) {
      entry.rowView = std::move(spareRowViews_.back());
      spareRowViews_.pop_back();
      entry.rowView->prepareForReuse();
    } else {
      entry.rowView = make<NSTableRowView>();
    }
  }
  entry.cellView = cellView;
  if (cellView) {
    // A cell lays out its own views: placing, fitting, giving back and reusing it leave
    // the window's constraints alone.
    detail::LayoutEngine::layOutOnItsOwn(*cellView);
    cellView->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
    entry.rowView->addSubview(cellView);
  }
  auto& made = made_[row] = std::move(entry);
  if (automaticRowHeights_ && !fitted_[std::size_t(row)])
    fitHeight(row, made);
  placeRow(row, made);
  addSubview(made.rowView);
  updateRowState(row, made, isEmphasized());
  if (collectNewRows_)
    newRowViews_.push_back(made.rowView);
  return &made;
}

void NSTableView::giveBack(long row)
{
  auto found = made_.find(row);
  if (found == made_.end())
    return;
  MadeRow entry = std::move(found->second);
  made_.erase(found);
  if (entry.cellView) {
    entry.cellView->removeFromSuperview();
    if (const std::string* id = reuseIdentifier(entry.cellView))
      reusable_[*id].push_back(entry.cellView);
  }
  if (entry.rowView) {
    entry.rowView->removeFromSuperview();
    if (entry.ownRowView)
      spareRowViews_.push_back(entry.rowView);
  }
}

void NSTableView::remakeRow(long row)
{
  if (!made_.count(row))
    return;
  giveBack(row);
  realizeRows();
}

void NSTableView::fitHeight(long row, MadeRow& made)
{
  if (!made.cellView)
    return;
  const CGFloat width = std::max<CGFloat>(0, bounds().width() - intercellSpacing_.width);
  const auto measure = [&] {
    CGFloat fitting = width > 0 ? detail::LayoutEngine::fittingSize(*made.cellView, width).height : 0;
    return fitting > 0 ? fitting : made.cellView->intrinsicContentSize().height;
  };
  CGFloat height = measure();
  // A cell that wraps its text measures it when its frame is set: one at another width
  // than it will be placed at (sized by its owner, or before the table's width changed)
  // is given that width, at the height it asks for there, and measured again.
  const NSRect placed = cellFrame(row, {NSZeroPoint, {bounds().width(), height}});
  if (height > 0 && width > 0 && made.cellView->frame().width() != placed.width()) {
    made.cellView->setFrame(placed);
    if (const CGFloat again = measure(); again > 0)
      height = again;
  }
  // A cell that measures nothing while its content changes keeps the height it had.
  if (height <= 0 && fitted_[std::size_t(row)])
    return;
  fitted_[std::size_t(row)] = true;
  if (height > 0 && height != heights_[std::size_t(row)]) {
    heights_[std::size_t(row)] = height;
    computeOffsets(row);
    if (!realizing_)
      tile();
  }
}

void NSTableView::placeRow(long row, MadeRow& made)
{
  const NSRect frame{0, tops_[std::size_t(row)], bounds().width(), tops_[std::size_t(row) + 1] - tops_[std::size_t(row)]};
  made.rowView->setFrame(frame);
  if (made.cellView)
    made.cellView->setFrame(cellFrame(row, {NSZeroPoint, frame.size}));
}

NSRect NSTableView::realizationRect() const
{
  // A quarter screen above and below what every enclosing clip view shows: scrolling
  // by a line finds its rows made, and at most two screens of rows are alive.
  if (const auto area = EnclosingClips::area(*this, 0.25))
    return *area;
  return {0, 0, bounds().width(), tops_.empty() ? 0 : tops_.back()};
}

void NSTableView::realizeRows()
{
  if (updateDepth_ > 0 || realizing_ || reloading_)
    return;
  auto keep = shared_from_this();
  realizing_ = true;
  bool heightsChanged = false;
  // Fitting a made row can move the rows below it, and a delegate can reload the
  // table from inside; a few rounds settle.
  for (int round = 0; round < 4; ++round) {
    const unsigned generation = generation_;
    const NSRect area = realizationRect();
    long first = 0, last = -1;
    if (count_ > 0 && area.height() > 0) {
      first = long(std::upper_bound(tops_.begin(), tops_.end() - 1, area.minY()) - tops_.begin()) - 1;
      first = std::clamp(first, 0L, count_ - 1);
      last = long(std::lower_bound(tops_.begin(), tops_.end() - 1, area.maxY()) - tops_.begin()) - 1;
      last = std::clamp(last, first, count_ - 1);
    }
    std::vector<long> away;
    for (const auto& [row, made] : made_)
      if (row < first || row > last)
        away.push_back(row);
    for (long row : away)
      giveBack(row);
    const CGFloat totalBefore = tops_.empty() ? 0 : tops_.back();
    for (long row = first; row <= last && row < count_ && generation == generation_; ++row)
      if (!made_.count(row))
        makeRow(row);
    if (generation != generation_)
      continue;
    if ((tops_.empty() ? 0 : tops_.back()) == totalBefore)
      break;
    heightsChanged = true;
    for (auto& [row, made] : made_)
      placeRow(row, made);
  }
  realizing_ = false;
  if (heightsChanged)
    resizeToContent();
}

void NSTableView::tile()
{
  computeOffsets();
  if (!columns_.empty() && autoresizingStyle_ != NSTableViewColumnAutoresizingStyle::noColumnAutoresizing)
    columns_.back()->setWidth(std::max<CGFloat>(0, bounds().width() - intercellSpacing_.width));
  if (updateDepth_ > 0)
    return;
  for (auto& [row, made] : made_)
    placeRow(row, made);
  resizeToContent();
  realizeRows();
  invalidateIntrinsicContentSize();
  setNeedsDisplay(true);
}

// Inside a clip view the table is as tall as its rows, and at least as the clip view;
// its column fills the clip view's width.
void NSTableView::resizeToContent()
{
  auto parent = superview();
  if (!parent || !parent->isClipView())
    return;
  const NSSize size{parent->bounds().width(), std::max(tops_.empty() ? 0 : tops_.back(), parent->bounds().height())};
  if (size != frame().size)
    setFrameSize(size);
}

void NSTableView::noteHeightOfRows(const IndexSet& withIndexesChanged)
{
  ensureLoaded();
  long from = count_;
  for (std::size_t index : withIndexesChanged) {
    const long row = long(index);
    if (row >= count_)
      break;
    if (auto made = made_.find(row); made != made_.end() && automaticRowHeights_) {
      realizing_ = true; // one tile below
      fitHeight(row, made->second);
      realizing_ = false;
    } else {
      heights_[index] = estimatedHeight(row);
      fitted_[index] = false;
    }
    from = std::min(from, row);
  }
  if (from < count_) {
    computeOffsets(from);
    tile();
  }
}

void NSTableView::beginUpdates() { ++updateDepth_; }

void NSTableView::endUpdates()
{
  if (updateDepth_ == 0 || --updateDepth_ > 0)
    return;
  tile();
}

void NSTableView::remapRows(const std::vector<long>& oldRowOfNew)
{
  ensureLoaded();
  auto keep = shared_from_this();
  const long newCount = long(oldRowOfNew.size());
  std::vector<long> newRowOfOld(std::size_t(count_), -1);
  for (long row = 0; row < newCount; ++row)
    if (const long old = oldRowOfNew[std::size_t(row)]; old >= 0 && old < count_)
      newRowOfOld[std::size_t(old)] = row;
  std::vector<long> gone;
  for (const auto& [row, made] : made_)
    if (newRowOfOld[std::size_t(row)] < 0)
      gone.push_back(row);
  for (long row : gone)
    giveBack(row);
  std::map<long, MadeRow> moved;
  for (auto& [row, made] : made_)
    moved.emplace(newRowOfOld[std::size_t(row)], std::move(made));
  made_ = std::move(moved);
  std::vector<CGFloat> heights(std::size_t(newCount), 0);
  std::vector<bool> fitted(std::size_t(newCount), false);
  const auto oldHeights = std::move(heights_);
  const auto oldFitted = std::move(fitted_);
  count_ = newCount;
  reloading_ = true;
  for (long row = 0; row < newCount; ++row) {
    const long old = oldRowOfNew[std::size_t(row)];
    if (old >= 0 && old < long(oldHeights.size())) {
      heights[std::size_t(row)] = oldHeights[std::size_t(old)];
      fitted[std::size_t(row)] = oldFitted[std::size_t(old)];
    } else {
      heights[std::size_t(row)] = estimatedHeight(row);
    }
  }
  reloading_ = false;
  heights_ = std::move(heights);
  fitted_ = std::move(fitted);
  auto moveIndex = [&](std::optional<long>& index) {
    if (index)
      index = *index < long(newRowOfOld.size()) && newRowOfOld[std::size_t(*index)] >= 0
                  ? std::optional<long>(newRowOfOld[std::size_t(*index)])
                  : std::nullopt;
  };
  IndexSet selection;
  bool lost = false;
  for (std::size_t index : selection_) {
    const long row = index < newRowOfOld.size() ? newRowOfOld[index] : -1;
    if (row >= 0)
      selection.insert(std::size_t(row));
    else
      lost = true;
  }
  selection_ = selection;
  moveIndex(lastSelected_);
  moveIndex(anchor_);
  collectNewRows_ = true;
  tile();
  collectNewRows_ = false;
  updateRowStates();
  if (lost)
    notify(NSTableViewSelectionDidChangeNotification);
}

std::vector<std::shared_ptr<NSTableRowView>> NSTableView::takeNewlyMadeRowViews()
{
  auto views = std::move(newRowViews_);
  newRowViews_.clear();
  return views;
}

void NSTableView::layout()
{
  NSControl::layout();
  ensureLoaded();
  watchClipView();
  realizeRows();
}

void NSTableView::setFrame(NSRect frame)
{
  const bool resized = frame.size != this->frame().size;
  const bool widthChanged = frame.width() != this->frame().width();
  NSControl::setFrame(frame);
  if (!resized)
    return;
  if (widthChanged && automaticRowHeights_)
    std::fill(fitted_.begin(), fitted_.end(), false);
  if (widthChanged && automaticRowHeights_) {
    for (auto& [row, made] : made_) {
      realizing_ = true;
      fitHeight(row, made);
      realizing_ = false;
    }
  }
  tile();
}

// The rows to make follow the scrolling of every enclosing clip view.
void NSTableView::watchClipView()
{
  std::weak_ptr<NSView> weakSelf = std::static_pointer_cast<NSView>(shared_from_this());
  const bool moved = clips_.watch(*this, [weakSelf] {
    if (auto self = std::static_pointer_cast<NSTableView>(weakSelf.lock()); self && !self->needsReload_)
      self->realizeRows();
  });
  // The column follows the clip view's width.
  if (const NSView* clip = EnclosingClips::nearest(*this); moved && clip && superview().get() == clip)
    setAutoresizingMask({NSAutoresizingMaskOptions::width});
}

void NSTableView::viewDidMoveToWindow()
{
  NSControl::viewDidMoveToWindow();
  watchClipView();
  if (!needsReload_) {
    resizeToContent();
    // The rows come on the window's next layout pass: a table is mostly attached before
    // its panel has its final width, and rows fitted now would be fitted again then.
    setNeedsLayout(true);
  }
}

std::shared_ptr<NSView> NSTableView::view(long, long row, bool makeIfNecessary)
{
  ensureLoaded();
  if (row < 0 || row >= count_ || row == rowBeingMade_)
    return nullptr;
  if (auto found = made_.find(row); found != made_.end())
    return found->second.cellView;
  if (!makeIfNecessary || reloading_)
    return nullptr;
  auto keep = shared_from_this();
  auto* made = makeRow(row);
  return made ? made->cellView : nullptr;
}

std::shared_ptr<NSTableRowView> NSTableView::rowView(long atRow, bool makeIfNecessary)
{
  ensureLoaded();
  if (atRow < 0 || atRow >= count_ || atRow == rowBeingMade_)
    return nullptr;
  if (auto found = made_.find(atRow); found != made_.end())
    return found->second.rowView;
  if (!makeIfNecessary || reloading_)
    return nullptr;
  auto keep = shared_from_this();
  auto* made = makeRow(atRow);
  return made ? made->rowView : nullptr;
}

long NSTableView::row(const NSView* forView) const
{
  if (!forView)
    return -1;
  for (const auto& [row, made] : made_)
    if (made.rowView && forView->isDescendant(made.rowView.get()))
      return row;
  return -1;
}

long NSTableView::row(NSPoint at) const
{
  ensureLoaded();
  if (at.x < 0 || at.x >= bounds().width() || count_ == 0 || at.y < 0 || at.y >= tops_.back())
    return -1;
  return long(std::upper_bound(tops_.begin(), tops_.end(), at.y) - tops_.begin()) - 1;
}

NSRect NSTableView::rect(long ofRow) const
{
  ensureLoaded();
  if (ofRow < 0 || ofRow >= count_)
    return NSZeroRect;
  return {0, tops_[std::size_t(ofRow)], bounds().width(), tops_[std::size_t(ofRow) + 1] - tops_[std::size_t(ofRow)]};
}

NSRect NSTableView::frameOfCell(long atColumn, long row) const
{
  const NSRect rowRect = rect(row);
  if (atColumn < 0 || atColumn >= std::max<long>(1, long(columns_.size())) || rowRect.height() <= 0)
    return NSZeroRect;
  const NSRect cell = cellFrame(row, {NSZeroPoint, rowRect.size});
  return {cell.minX(), rowRect.minY() + cell.minY(), cell.width(), cell.height()};
}

NSRange NSTableView::rows(NSRect in) const
{
  ensureLoaded();
  if (count_ == 0 || in.maxX() < 0 || in.minX() > bounds().width() || (in.height() > 0 && in.maxY() <= 0))
    return {0, 0};
  long first = long(std::upper_bound(tops_.begin(), tops_.end(), in.minY()) - tops_.begin()) - 1;
  first = std::max(first, 0L);
  if (first >= count_)
    return {0, 0};
  long last = first;
  while (last + 1 < count_ && tops_[std::size_t(last) + 1] < in.maxY())
    ++last;
  return {std::size_t(first), std::size_t(last - first + 1)};
}

NSSize NSTableView::fittingSize() const
{
  ensureLoaded();
  return {frame().width(), tops_.empty() ? 0 : tops_.back()};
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

bool NSTableView::shouldSelect(long row) { return shouldSelectFromDelegate(row); }

void NSTableView::setSelection(IndexSet selection)
{
  selection_ = std::move(selection);
  updateRowStates();
}

bool NSTableView::isEmphasized() const
{
  auto window = this->window();
  return window && window->isKeyWindow() && window->firstResponder().get() == this;
}

void NSTableView::updateRowState(long row, MadeRow& made, bool emphasized)
{
  made.rowView->setSelected(selection_.contains(std::size_t(row)));
  made.rowView->setEmphasized(emphasized);
  made.rowView->setDrawsSelection(highlightStyle_ == NSTableViewSelectionHighlightStyle::regular);
}

void NSTableView::updateRowStates(std::optional<bool> focused)
{
  const bool emphasized = focused.value_or(isEmphasized());
  for (auto& [row, made] : made_)
    updateRowState(row, made, emphasized);
}

void NSTableView::notify(const std::string& name)
{
  deliverSelectionNotification(name == NSTableViewSelectionDidChangeNotification);
}

void NSTableView::deliverSelectionNotification(bool didChange)
{
  const std::string& name =
      didChange ? NSTableViewSelectionDidChangeNotification : NSTableViewSelectionIsChangingNotification;
  Notification note;
  note.name = name;
  note.object = shared_from_this();
  note.objectIdentity = static_cast<const NSObject*>(this);
  if (auto delegate = delegate_.lock()) {
    if (didChange)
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

void NSTableView::draw(NSRect dirtyRect)
{
  backgroundColor()->setFill();
  NSBezierPath::bezierPathWithRect(dirtyRect.intersection(bounds())).fill();
  if (gridStyle_.rawValue & NSTableViewGridLineStyle::solidHorizontalGridLineMask) {
    NSColor::colorWithWhite(0, 0.1)->setFill();
    const NSRange shown = rows(dirtyRect);
    for (std::size_t row = shown.location; row < shown.location + shown.length; ++row)
      NSBezierPath::bezierPathWithRect({0, tops_[row + 1] - 1, bounds().width(), 1}).fill();
  }
}

// Accessibility

NSAccessibilityRole NSTableView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityTableRole;
}

std::vector<std::shared_ptr<NSObject>> NSTableView::accessibilityChildren() const
{
  std::vector<std::shared_ptr<NSObject>> children;
  children.reserve(made_.size());
  for (const auto& [row, made] : made_)
    if (!made.rowView->isHidden())
      children.push_back(made.rowView);
  return children;
}

std::vector<std::shared_ptr<NSObject>> NSTableView::accessibilitySelectedRows() const
{
  std::vector<std::shared_ptr<NSObject>> rowsSelected;
  for (std::size_t index : selection_)
    if (auto made = made_.find(long(index)); made != made_.end())
      rowsSelected.push_back(made->second.rowView);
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
