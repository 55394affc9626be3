#include "platform/appkit/controls/NSCollectionView.h"

#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

long NSCollectionViewDataSource::numberOfSections(NSCollectionView&) { return 1; }
std::shared_ptr<NSView> NSCollectionViewDataSource::collectionViewViewForSupplementaryElementOfKind(
    NSCollectionView&, const std::string&, const IndexPath&)
{
  return nullptr;
}
void NSCollectionViewDelegate::collectionViewDidSelectItemsAt(NSCollectionView&, const std::set<IndexPath>&) {}
void NSCollectionViewDelegate::collectionViewDidDeselectItemsAt(NSCollectionView&, const std::set<IndexPath>&) {}
std::optional<NSSize> NSCollectionViewDelegateFlowLayout::collectionViewSizeForItemAt(NSCollectionView&,
                                                                                      NSCollectionViewLayout&,
                                                                                      const IndexPath&)
{
  return std::nullopt;
}
std::optional<NSSize> NSCollectionViewDelegateFlowLayout::collectionViewReferenceSizeForHeaderInSection(
    NSCollectionView&, NSCollectionViewLayout&, long)
{
  return std::nullopt;
}

namespace {
std::string viewKey(const std::string& kind, const std::string& identifier) { return kind + '\x1f' + identifier; }
}

NSCollectionView::NSCollectionView(NSRect frame) : NSView(frame) {}

NSCollectionView::NSCollectionView(const NSCoder&) : NSCollectionView(NSZeroRect) {}

NSCollectionView::~NSCollectionView() = default;

void NSCollectionView::didMake()
{
  NSView::didMake();
  if (!layout_)
    setCollectionViewLayout(std::make_shared<NSCollectionViewFlowLayout>());
}

void NSCollectionView::setDataSource(const std::shared_ptr<NSCollectionViewDataSource>& dataSource)
{
  dataSource_ = dataSource;
  needsReload_ = true;
  setNeedsLayout(true);
}

void NSCollectionView::setDelegate(const std::shared_ptr<NSCollectionViewDelegate>& delegate)
{
  delegate_ = delegate;
  if (layout_)
    layout_->needsPrepare_ = true; // the delegate may size the items
  setNeedsLayout(true);
}

void NSCollectionView::setCollectionViewLayout(std::shared_ptr<NSCollectionViewLayout> layout)
{
  if (layout_)
    layout_->collectionView_.reset();
  layout_ = std::move(layout);
  if (layout_) {
    layout_->collectionView_ = std::static_pointer_cast<NSCollectionView>(shared_from_this());
    layout_->needsPrepare_ = true;
  }
  setNeedsLayout(true);
}

void NSCollectionView::setBackgroundColors(std::vector<std::shared_ptr<NSColor>> colors)
{
  backgroundColors_ = std::move(colors);
  setNeedsDisplay(true);
}

// Loading

void NSCollectionView::ensureLoaded() const
{
  if (needsReload_ && !reloading_)
    const_cast<NSCollectionView*>(this)->reloadData();
}

void NSCollectionView::reloadData()
{
  assertMainThread("NSCollectionView::reloadData");
  auto keep = shared_from_this();
  needsReload_ = false;
  ++generation_;
  giveBackAll();
  reloading_ = true;
  counts_.clear();
  if (auto source = dataSource_.lock()) {
    const long sections = std::max(0L, source->numberOfSections(*this));
    counts_.resize(std::size_t(sections), 0);
    for (long section = 0; section < sections; ++section)
      counts_[std::size_t(section)] = std::max(0L, source->collectionViewNumberOfItemsInSection(*this, section));
  }
  reloading_ = false;
  std::set<IndexPath> kept;
  for (const auto& indexPath : selection_)
    if (isValid(indexPath))
      kept.insert(indexPath);
  selection_ = std::move(kept);
  if (layout_)
    layout_->needsPrepare_ = true;
  watchClipView();
  update();
}

void NSCollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           const std::function<void(bool)>& completionHandler)
{
  auto keep = shared_from_this();
  if (updates)
    updates();
  reloadData();
  if (completionHandler)
    completionHandler(true);
}

long NSCollectionView::numberOfSections() const
{
  ensureLoaded();
  return long(counts_.size());
}

long NSCollectionView::numberOfItems(long inSection) const
{
  ensureLoaded();
  return inSection >= 0 && inSection < long(counts_.size()) ? counts_[std::size_t(inSection)] : 0;
}

bool NSCollectionView::isValid(const IndexPath& indexPath) const
{
  return indexPath.count() == 2 && indexPath.section() < counts_.size() &&
         long(indexPath.item()) < counts_[indexPath.section()];
}

// Layout and the elements made

void NSCollectionView::layoutDidInvalidate()
{
  setNeedsLayout(true);
}

CGFloat NSCollectionView::layoutWidth() const
{
  auto parent = superview();
  return parent && parent->isClipView() ? parent->bounds().width() : bounds().width();
}

void NSCollectionView::update()
{
  if (updating_ || reloading_)
    return;
  auto keep = shared_from_this();
  updating_ = true;
  ensureLoaded();
  for (int round = 0; round < 4; ++round) {
    const unsigned generation = generation_;
    resizeToContent();
    realize();
    if (generation == generation_)
      break;
  }
  updating_ = false;
}

// Inside a clip view: its width (wider when the content is) and the content's height.
void NSCollectionView::resizeToContent()
{
  if (!layout_)
    return;
  if (layout_->shouldInvalidateLayout({NSZeroPoint, {layoutWidth(), bounds().height()}}))
    layout_->needsPrepare_ = true;
  layout_->prepareIfNeeded();
  auto parent = superview();
  if (!parent || !parent->isClipView())
    return;
  const NSSize content = layout_->collectionViewContentSize();
  const NSSize clip = parent->bounds().size;
  const NSSize size{std::max(content.width, clip.width), std::max(content.height, clip.height)};
  if (size != frame().size)
    NSView::setFrame({frame().origin, size});
}

// Half a screen above and below what every enclosing clip view shows.
NSRect NSCollectionView::realizationRect() const { return EnclosingClips::area(*this, 0.5).value_or(bounds()); }

void NSCollectionView::giveBackItem(const IndexPath& at)
{
  auto found = items_.find(at);
  if (found == items_.end())
    return;
  auto item = std::move(found->second);
  items_.erase(found);
  if (item->isViewLoaded())
    item->view()->removeFromSuperview();
  if (const std::string* id = reuseIdentifier(item))
    reusableItems_[*id].push_back(std::move(item));
}

void NSCollectionView::giveBackSupplementary(const std::pair<std::string, IndexPath>& key)
{
  auto found = supplementaries_.find(key);
  if (found == supplementaries_.end())
    return;
  auto view = std::move(found->second);
  supplementaries_.erase(found);
  view->removeFromSuperview();
  if (const std::string* id = reuseIdentifier(view))
    reusableViews_[*id].push_back(std::move(view));
}

void NSCollectionView::giveBackAll()
{
  while (!items_.empty())
    giveBackItem(items_.begin()->first);
  while (!supplementaries_.empty())
    giveBackSupplementary(supplementaries_.begin()->first);
}

void NSCollectionView::realize()
{
  if (!layout_ || counts_.empty())
    return giveBackAll();
  auto source = dataSource_.lock();
  const auto attributes = layout_->layoutAttributesForElements(realizationRect());
  std::set<IndexPath> wantedItems;
  std::set<std::pair<std::string, IndexPath>> wantedViews;
  for (const auto& element : attributes) {
    if (!element || !element->indexPath())
      continue;
    if (element->representedElementCategory() == NSCollectionElementCategory::item) {
      if (isValid(*element->indexPath()))
        wantedItems.insert(*element->indexPath());
    } else if (element->representedElementKind()) {
      wantedViews.insert({*element->representedElementKind(), *element->indexPath()});
    }
  }
  std::vector<IndexPath> itemsAway;
  for (const auto& [indexPath, item] : items_)
    if (!wantedItems.count(indexPath))
      itemsAway.push_back(indexPath);
  for (const auto& indexPath : itemsAway)
    giveBackItem(indexPath);
  std::vector<std::pair<std::string, IndexPath>> viewsAway;
  for (const auto& [key, view] : supplementaries_)
    if (!wantedViews.count(key))
      viewsAway.push_back(key);
  for (const auto& key : viewsAway)
    giveBackSupplementary(key);
  if (!source)
    return;
  const unsigned generation = generation_;
  for (const auto& element : attributes) {
    if (generation != generation_)
      return; // reloaded meanwhile
    if (!element || !element->indexPath())
      continue;
    const IndexPath& indexPath = *element->indexPath();
    std::shared_ptr<NSView> view;
    if (element->representedElementCategory() == NSCollectionElementCategory::item) {
      if (!isValid(indexPath))
        continue;
      auto found = items_.find(indexPath);
      if (found == items_.end()) {
        auto item = source->collectionViewItemForRepresentedObjectAt(*this, indexPath);
        if (!item || items_.count(indexPath) || counts_.empty())
          continue;
        item->collectionView_ = std::static_pointer_cast<NSCollectionView>(shared_from_this());
        found = items_.emplace(indexPath, std::move(item)).first;
        // An item lays out its own views: placing, moving and reusing it leaves the
        // window's constraints alone.
        detail::LayoutEngine::layOutOnItsOwn(*found->second->view());
        addSubview(found->second->view());
      }
      found->second->setSelected(selection_.count(indexPath) > 0);
      view = found->second->view();
    } else if (element->representedElementKind()) {
      const std::pair<std::string, IndexPath> key{*element->representedElementKind(), indexPath};
      auto found = supplementaries_.find(key);
      if (found == supplementaries_.end()) {
        auto made = source->collectionViewViewForSupplementaryElementOfKind(*this, key.first, indexPath);
        if (!made || supplementaries_.count(key))
          continue;
        found = supplementaries_.emplace(key, std::move(made)).first;
        addSubview(found->second);
      }
      view = found->second;
    }
    if (!view)
      continue;
    view->setFrame(element->frame());
    view->setHidden(element->isHidden());
    view->setAlphaValue(element->alpha());
  }
}

void NSCollectionView::setFrame(NSRect frame)
{
  const bool resized = frame.size != this->frame().size;
  NSView::setFrame(frame);
  if (resized && !updating_)
    update();
}

void NSCollectionView::layout()
{
  NSView::layout();
  update();
}

// The elements to make follow the scrolling of every enclosing clip view.
void NSCollectionView::watchClipView()
{
  std::weak_ptr<NSView> weakSelf = std::static_pointer_cast<NSView>(shared_from_this());
  const bool moved = clips_.watch(*this, [weakSelf] {
    if (auto self = std::static_pointer_cast<NSCollectionView>(weakSelf.lock()); self && !self->needsReload_)
      self->realize();
  });
  if (const NSView* clip = EnclosingClips::nearest(*this); moved && clip && superview().get() == clip)
    setAutoresizingMask({NSAutoresizingMaskOptions::width});
}

void NSCollectionView::viewDidMoveToWindow()
{
  NSView::viewDidMoveToWindow();
  watchClipView();
  update();
}

// Lookups

std::shared_ptr<NSCollectionViewItem> NSCollectionView::item(const IndexPath& at) const
{
  auto found = items_.find(at);
  return found == items_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<NSCollectionViewItem>> NSCollectionView::visibleItems() const
{
  const NSRect visible = EnclosingClips::area(*this, 0).value_or(bounds());
  std::vector<std::shared_ptr<NSCollectionViewItem>> shown;
  for (const auto& [indexPath, item] : items_)
    if (item->isViewLoaded() && item->view()->frame().intersects(visible))
      shown.push_back(item);
  return shown;
}

std::set<IndexPath> NSCollectionView::indexPathsForVisibleItems() const
{
  std::set<IndexPath> shown;
  for (const auto& item : visibleItems())
    if (auto indexPath = this->indexPath(item.get()))
      shown.insert(*indexPath);
  return shown;
}

std::optional<IndexPath> NSCollectionView::indexPath(const NSCollectionViewItem* forItem) const
{
  for (const auto& [indexPath, item] : items_)
    if (item.get() == forItem)
      return indexPath;
  return std::nullopt;
}

std::optional<IndexPath> NSCollectionView::indexPathForItem(NSPoint at) const
{
  ensureLoaded();
  if (!layout_)
    return std::nullopt;
  for (const auto& element : layout_->layoutAttributesForElements({at.x - 0.5, at.y - 0.5, 1, 1}))
    if (element && element->indexPath() &&
        element->representedElementCategory() == NSCollectionElementCategory::item &&
        element->frame().contains(at) && isValid(*element->indexPath()))
      return element->indexPath();
  return std::nullopt;
}

std::shared_ptr<NSCollectionViewLayoutAttributes> NSCollectionView::layoutAttributesForItem(const IndexPath& at) const
{
  ensureLoaded();
  if (!layout_ || !isValid(at))
    return nullptr;
  return layout_->layoutAttributesForItem(at);
}

NSRect NSCollectionView::frameForItem(const IndexPath& at) const
{
  auto attributes = layoutAttributesForItem(at);
  return attributes ? attributes->frame() : NSZeroRect;
}

std::shared_ptr<NSView> NSCollectionView::supplementaryView(const std::string& forElementKind,
                                                            const IndexPath& at) const
{
  auto found = supplementaries_.find({forElementKind, at});
  return found == supplementaries_.end() ? nullptr : found->second;
}

// Reuse

const std::string* NSCollectionView::reuseIdentifier(const std::shared_ptr<void>& object)
{
  auto found = object ? reuseIdentifiers_.find(object.get()) : reuseIdentifiers_.end();
  if (found == reuseIdentifiers_.end())
    return nullptr;
  if (found->second.object.lock() != object) { // another object that had this address
    reuseIdentifiers_.erase(found);
    return nullptr;
  }
  return &found->second.identifier;
}

void NSCollectionView::register_(ItemFactory factory, const std::string& forItemWithIdentifier)
{
  if (factory)
    itemFactories_[forItemWithIdentifier] = std::move(factory);
  else
    itemFactories_.erase(forItemWithIdentifier);
}

void NSCollectionView::register_(ViewFactory factory, const std::string& forSupplementaryViewOfKind,
                                 const std::string& withIdentifier)
{
  if (factory)
    viewFactories_[{forSupplementaryViewOfKind, withIdentifier}] = std::move(factory);
  else
    viewFactories_.erase({forSupplementaryViewOfKind, withIdentifier});
}

std::shared_ptr<NSCollectionViewItem> NSCollectionView::makeItem(const std::string& withIdentifier, const IndexPath&)
{
  assertMainThread("NSCollectionView::makeItem");
  if (auto queued = reusableItems_.find(withIdentifier); queued != reusableItems_.end() && !queued->second.empty()) {
    auto item = std::move(queued->second.back());
    queued->second.pop_back();
    item->prepareForReuse();
    return item;
  }
  auto factory = itemFactories_.find(withIdentifier);
  if (factory == itemFactories_.end())
    return nullptr;
  auto item = factory->second();
  if (item)
    reuseIdentifiers_[item.get()] = {item, withIdentifier};
  return item;
}

std::shared_ptr<NSView> NSCollectionView::makeSupplementaryView(const std::string& ofKind,
                                                                const std::string& withIdentifier, const IndexPath&)
{
  const std::string key = viewKey(ofKind, withIdentifier);
  if (auto queued = reusableViews_.find(key); queued != reusableViews_.end() && !queued->second.empty()) {
    auto view = std::move(queued->second.back());
    queued->second.pop_back();
    return view;
  }
  auto factory = viewFactories_.find({ofKind, withIdentifier});
  if (factory == viewFactories_.end())
    return nullptr;
  auto view = factory->second();
  if (view)
    reuseIdentifiers_[view.get()] = {view, key};
  return view;
}

// Selection

void NSCollectionView::applySelection(const std::set<IndexPath>& selection)
{
  selection_ = selection;
  for (const auto& [indexPath, item] : items_)
    item->setSelected(selection_.count(indexPath) > 0);
}

void NSCollectionView::setSelectionIndexPaths(const std::set<IndexPath>& indexPaths)
{
  ensureLoaded();
  std::set<IndexPath> valid;
  for (const auto& indexPath : indexPaths)
    if (isValid(indexPath))
      valid.insert(indexPath);
  applySelection(valid);
}

void NSCollectionView::selectItems(const std::set<IndexPath>& at, NSCollectionViewScrollPosition scrollPosition)
{
  assertMainThread("NSCollectionView::selectItems");
  ensureLoaded();
  std::set<IndexPath> added;
  for (const auto& indexPath : at)
    if (isValid(indexPath))
      added.insert(indexPath);
  if (added.empty())
    return;
  std::set<IndexPath> next = selection_;
  next.insert(added.begin(), added.end());
  applySelection(next);
  if (scrollPosition.rawValue != NSCollectionViewScrollPosition::none)
    scrollToItems(added, scrollPosition);
}

void NSCollectionView::deselectItems(const std::set<IndexPath>& at)
{
  std::set<IndexPath> next = selection_;
  for (const auto& indexPath : at)
    next.erase(indexPath);
  if (next != selection_)
    applySelection(next);
}

void NSCollectionView::deselectAll(const std::any&)
{
  if (!selection_.empty())
    applySelection({});
}

namespace {
// Where a visible span [start, start + length) goes to show [from, to) as little moved as can be.
CGFloat leastMove(CGFloat start, CGFloat length, CGFloat from, CGFloat to)
{
  if (from < start || to - from > length)
    return from;
  if (to > start + length)
    return to - length;
  return start;
}
} // namespace

void NSCollectionView::scrollToItems(const std::set<IndexPath>& at, NSCollectionViewScrollPosition position)
{
  ensureLoaded();
  update();
  std::optional<NSRect> target;
  for (const auto& indexPath : at)
    if (auto attributes = layoutAttributesForItem(indexPath))
      target = target ? target->unionWith(attributes->frame()) : attributes->frame();
  NSView* clip = nullptr;
  for (NSView* view = superview().get(); view; view = view->superview().get())
    if (view->isClipView()) {
      clip = view;
      break;
    }
  if (!target || !clip)
    return;
  const NSRect visible = convertFrom(clip->bounds(), clip);
  const NSRect& r = *target;
  using P = NSCollectionViewScrollPosition;
  const bool rtl = userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  CGFloat y;
  if (position.contains(P::top))
    y = r.minY();
  else if (position.contains(P::bottom))
    y = r.maxY() - visible.height();
  else if (position.contains(P::centeredVertically))
    y = r.midY() - visible.height() / 2;
  else
    y = leastMove(visible.minY(), visible.height(), r.minY(), r.maxY());
  CGFloat x;
  if (position.contains(P::left) || position.contains(rtl ? P::trailingEdge : P::leadingEdge))
    x = r.minX();
  else if (position.contains(P::right) || position.contains(rtl ? P::leadingEdge : P::trailingEdge))
    x = r.maxX() - visible.width();
  else if (position.contains(P::centeredHorizontally))
    x = r.midX() - visible.width() / 2;
  else
    x = leastMove(visible.minX(), visible.width(), r.minX(), r.maxX());
  if (x != visible.minX() || y != visible.minY())
    scroll({x, y});
  realize();
}

void NSCollectionView::userSelect(const std::set<IndexPath>& next)
{
  if (next == selection_)
    return;
  auto keep = shared_from_this();
  std::set<IndexPath> removed, added;
  std::set_difference(selection_.begin(), selection_.end(), next.begin(), next.end(),
                      std::inserter(removed, removed.end()));
  std::set_difference(next.begin(), next.end(), selection_.begin(), selection_.end(),
                      std::inserter(added, added.end()));
  applySelection(next);
  auto delegate = delegate_.lock();
  if (delegate && !removed.empty())
    delegate->collectionViewDidDeselectItemsAt(*this, removed);
  if (delegate && !added.empty())
    delegate->collectionViewDidSelectItemsAt(*this, added);
}

// The next item for an arrow key: along the items for left and right, the nearest in
// the row above or below for up and down (within the section).
std::optional<IndexPath> NSCollectionView::neighbour(const IndexPath& from, int key) const
{
  if (key == NSKeyCode::rightArrow || key == NSKeyCode::leftArrow) {
    const bool forward = key == NSKeyCode::rightArrow;
    long section = long(from.section()), item = long(from.item()) + (forward ? 1 : -1);
    while (section >= 0 && section < long(counts_.size())) {
      if (item >= 0 && item < counts_[std::size_t(section)])
        return IndexPath(std::size_t(item), std::size_t(section));
      section += forward ? 1 : -1;
      item = forward ? 0 : (section >= 0 && section < long(counts_.size()) ? counts_[std::size_t(section)] - 1 : -1);
    }
    return std::nullopt;
  }
  const NSRect origin = frameForItem(from);
  const bool down = key == NSKeyCode::downArrow;
  std::optional<IndexPath> best;
  CGFloat bestRow = 0, bestDistance = 0;
  for (long item = 0; item < counts_[from.section()]; ++item) {
    const IndexPath candidate(std::size_t(item), from.section());
    const NSRect frame = frameForItem(candidate);
    const bool beyond = down ? frame.minY() >= origin.maxY() : frame.maxY() <= origin.minY();
    if (!beyond)
      continue;
    const CGFloat row = down ? frame.minY() : -frame.maxY();
    const CGFloat distance = std::abs(frame.midX() - origin.midX());
    if (!best || row < bestRow || (row == bestRow && distance < bestDistance)) {
      best = candidate;
      bestRow = row;
      bestDistance = distance;
    }
  }
  return best;
}

void NSCollectionView::keyDown(const NSEvent& event)
{
  const auto key = event.keyCode();
  if (!selectable_ || (key != NSKeyCode::leftArrow && key != NSKeyCode::rightArrow && key != NSKeyCode::upArrow &&
                       key != NSKeyCode::downArrow))
    return NSView::keyDown(event);
  ensureLoaded();
  std::optional<IndexPath> next;
  if (selection_.empty()) {
    for (std::size_t section = 0; section < counts_.size() && !next; ++section)
      if (counts_[section] > 0)
        next = IndexPath(0, section);
  } else {
    next = neighbour(*selection_.begin(), key);
  }
  if (!next)
    return;
  userSelect({*next});
  scrollToItems({*next}, {});
}

void NSCollectionView::mouseDown(const NSEvent& event)
{
  auto keep = shared_from_this();
  if (auto window = this->window(); window && acceptsFirstResponder() && window->firstResponder().get() != this)
    window->makeFirstResponder(std::static_pointer_cast<NSView>(keep));
  if (!selectable_)
    return;
  const auto clicked = indexPathForItem(convertFrom(event.locationInWindow(), nullptr));
  if (!clicked) {
    if (allowsEmptySelection_)
      userSelect({});
    return;
  }
  std::set<IndexPath> next{*clicked};
  if (allowsMultipleSelection_ && event.modifierFlags().contains(NSEventModifierFlags::command)) {
    next = selection_;
    if (next.count(*clicked) && (allowsEmptySelection_ || next.size() > 1))
      next.erase(*clicked);
    else
      next.insert(*clicked);
  }
  userSelect(next);
}

void NSCollectionView::draw(NSRect dirtyRect)
{
  const auto color = backgroundColors_.empty() ? NSColor::controlBackgroundColor() : backgroundColors_.front();
  color->setFill();
  NSBezierPath::bezierPathWithRect(dirtyRect.intersection(bounds())).fill();
}

NSAccessibilityRole NSCollectionView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityListRole;
}
