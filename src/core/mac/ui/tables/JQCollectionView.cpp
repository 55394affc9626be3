#include "core/mac/ui/tables/JQCollectionView.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSSound.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

void JQCollectionViewItem::showFocus(bool) {}

bool JQCollectionViewItem::performAction() { return false; }

JQCollectionView::JQCollectionView(NSRect frame) : NSCollectionView(frame) { setDefaults(); }

JQCollectionView::JQCollectionView(const NSCoder& coder) : NSCollectionView(coder) { setDefaults(); }

void JQCollectionView::setDefaults() { backgroundColor_ = paletteDefaultBackground(); }

// Appearance

void JQCollectionView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  assertMainThread("JQCollectionView.backgroundColor");
  backgroundColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

void JQCollectionView::setBorderWidth(CGFloat width)
{
  assertMainThread("JQCollectionView.borderWidth");
  borderWidth_ = width;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderWidth(width);
}

void JQCollectionView::updateLayer()
{
  // Drawing calls this: setting the same colours again would ask for another display.
  if (backgroundColors().size() != 1 || backgroundColors().front() != backgroundColor_)
    setBackgroundColors({backgroundColor_});
  auto layer = this->layer();
  if (!layer)
    return;
  layer->setBackgroundColor(backgroundColor_->cgColor());
  layer->setCornerRadius(cornerRadius_);
  layer->setBorderWidth(borderWidth_);
}

void JQCollectionView::draw(NSRect dirtyRect)
{
  updateLayer();
  NSCollectionView::draw(dirtyRect);
}

std::string JQCollectionView::rotorItemLabel() const { return accessibilityLabel().value_or(""); }

// Responder

bool JQCollectionView::becomeFirstResponder()
{
  assertMainThread("JQCollectionView.becomeFirstResponder");
  if (NSApp->isFullKeyboardAccessEnabled()) {
    restoreFocus();
    return true;
  }
  return NSCollectionView::becomeFirstResponder();
}

bool JQCollectionView::resignFirstResponder()
{
  assertMainThread("JQCollectionView.resignFirstResponder");
  if (auto current = currentIndexPath())
    showFocus(*current, false);
  return NSCollectionView::resignFirstResponder();
}

void JQCollectionView::keyDown(const NSEvent& event)
{
  assertMainThread("JQCollectionView.keyDown");
  auto keep = shared_from_this();
  const bool shift = event.modifierFlags().contains(NSEventModifierFlags::shift);
  switch (event.keyCode()) {
  case NSKeyCode::returnKey:
  case NSKeyCode::space:
    if (auto item = focusedItem())
      item->performAction();
    return;
  case NSKeyCode::tab:
    if (!overrideTabHandling)
      return NSCollectionView::keyDown(event);
    return shift ? selectPrevious() : selectNext();
  case NSKeyCode::leftArrow:
    return selectPrevious();
  case NSKeyCode::rightArrow:
    return selectNext();
  case NSKeyCode::downArrow:
    return moveDown(shift);
  case NSKeyCode::upArrow:
    return moveUp(shift);
  default:
    return NSCollectionView::keyDown(event);
  }
}

void JQCollectionView::scrollToItems(const std::set<IndexPath>& at, NSCollectionViewScrollPosition scrollPosition)
{
  assertMainThread("JQCollectionView.scrollToItems");
  NSCollectionView::scrollToItems(at, scrollPosition);
  if (!at.empty() && at.begin()->item() == 0)
    scroll({0, visibleRect().minY() - 25});
}

// Index paths

std::optional<IndexPath> JQCollectionView::currentIndexPath() const
{
  const auto& selection = selectionIndexPaths();
  if (selection.empty())
    return std::nullopt;
  return *selection.begin();
}

bool JQCollectionView::isInRange(long item, long section) const
{
  return section >= 0 && section < numberOfSections() && item >= 0 && item < numberOfItems(section);
}

// The first section from `from` on, walking by `step`, that has items.
std::optional<long> JQCollectionView::sectionWithItems(long from, long step) const
{
  for (long section = from; section >= 0 && section < numberOfSections(); section += step)
    if (numberOfItems(section) > 0)
      return section;
  return std::nullopt;
}

std::optional<IndexPath> JQCollectionView::firstItem() const
{
  if (auto section = sectionWithItems(0, 1))
    return IndexPath(0, std::size_t(*section));
  return std::nullopt;
}

std::optional<IndexPath> JQCollectionView::lastItem() const
{
  if (auto section = sectionWithItems(numberOfSections() - 1, -1))
    return IndexPath(std::size_t(numberOfItems(*section) - 1), std::size_t(*section));
  return std::nullopt;
}

// Selects without clearing the selection first, and shows the focus there.
void JQCollectionView::select(const IndexPath& indexPath)
{
  if (!isInRange(long(indexPath.item()), long(indexPath.section())))
    return;
  selectItems({indexPath}, {NSCollectionViewScrollPosition::top | NSCollectionViewScrollPosition::left});
  showFocus(indexPath, true);
}

void JQCollectionView::moveTo(long item, long section)
{
  if (isInRange(item, section))
    selectAndScroll({IndexPath(std::size_t(item), std::size_t(section))});
}

void JQCollectionView::showFocus(const IndexPath& at, bool focused)
{
  if (auto item = std::dynamic_pointer_cast<JQCollectionViewItem>(this->item(at)))
    item->showFocus(focused);
}

// Own operations

std::shared_ptr<JQCollectionViewItem> JQCollectionView::focusedItem()
{
  assertMainThread("JQCollectionView.focusedItem");
  if (selectionIndexPaths().empty())
    if (auto first = firstItem())
      selectAndScroll({*first});
  auto current = currentIndexPath();
  return current ? std::dynamic_pointer_cast<JQCollectionViewItem>(item(*current)) : nullptr;
}

void JQCollectionView::unfocusItems(const std::set<IndexPath>& indexPaths)
{
  assertMainThread("JQCollectionView.unfocusItems");
  for (const auto& indexPath : indexPaths)
    showFocus(indexPath, false);
}

void JQCollectionView::selectAndScroll(const std::set<IndexPath>& indexPaths)
{
  assertMainThread("JQCollectionView.selectAndScroll");
  if (indexPaths.empty())
    return;
  const IndexPath p = *indexPaths.begin();
  if (p.count() != 2 || !isInRange(long(p.item()), long(p.section())))
    return;
  auto keep = shared_from_this();
  selectItems({p}, {NSCollectionViewScrollPosition::top | NSCollectionViewScrollPosition::left});
  scrollToItems({p}, {NSCollectionViewScrollPosition::top});
  showFocus(p, true);
}

void JQCollectionView::selectItem(const std::optional<IndexPath>& indexPath)
{
  assertMainThread("JQCollectionView.selectItem");
  if (indexPath)
    selectAndScroll({*indexPath});
}

bool JQCollectionView::hasItem(const JQCollectionViewItem& item)
{
  assertMainThread("JQCollectionView.hasItem");
  for (long section = 0; section < numberOfSections(); ++section)
    for (long index = 0; index < numberOfItems(section); ++index) {
      const auto at = IndexPath(std::size_t(index), std::size_t(section));
      if (this->item(at).get() != &item)
        continue;
      auto current = currentIndexPath();
      if (current && this->item(*current).get() == &item)
        return true;
      select(at);
      return true;
    }
  return false;
}

void JQCollectionView::restoreFocus()
{
  assertMainThread("JQCollectionView.restoreFocus");
  auto keep = shared_from_this();
  if (auto item = focusedItem(); item && hasItem(*item))
    return;
  setSelectionIndexPaths({});
  if (auto first = firstItem())
    select(*first);
}

void JQCollectionView::selectNext()
{
  assertMainThread("JQCollectionView.selectNext");
  step(true);
}

void JQCollectionView::selectPrevious()
{
  assertMainThread("JQCollectionView.selectPrevious");
  step(false);
}

// To the neighbouring item, across sections; past either end the selection stays
// empty and the owner hears which way the keyboard left.
void JQCollectionView::step(bool forward)
{
  auto keep = shared_from_this();
  auto current = currentIndexPath();
  if (!current) {
    if (auto first = firstItem())
      select(*first);
    else
      unhandledTab_.send(forward);
    return;
  }
  const long s = long(current->section()), next = long(current->item()) + (forward ? 1 : -1);
  showFocus(*current, false);
  setSelectionIndexPaths({});
  if (next >= 0 && next < numberOfItems(s))
    select(IndexPath(std::size_t(next), std::size_t(s)));
  else if (auto section = sectionWithItems(forward ? s + 1 : s - 1, forward ? 1 : -1))
    select(IndexPath(std::size_t(forward ? 0 : numberOfItems(*section) - 1), std::size_t(*section)));
  else
    unhandledTab_.send(forward);
}

void JQCollectionView::deselectAllItems()
{
  assertMainThread("JQCollectionView.deselectAllItems");
  unfocusItems(selectionIndexPaths());
  deselectAll({});
  setSelectionIndexPaths({});
}

void JQCollectionView::moveUp(bool shift)
{
  assertMainThread("JQCollectionView.moveUp");
  auto keep = shared_from_this();
  auto current = currentIndexPath();
  if (!current) {
    deselectAllItems();
    if (auto first = firstItem())
      moveTo(0, long(first->section()));
    NSSound::beep();
    return;
  }
  const long i = long(current->item()), s = long(current->section());
  deselectAllItems();
  if ((shift && numberOfSections() > 1) || i < 1) {
    if (auto previous = sectionWithItems(s - 1, -1)) {
      moveTo(0, *previous);
    } else {
      moveTo(0, s);
      NSSound::beep();
    }
    return;
  }
  const long k = itemsPerRow() * (shift ? 2 : 1);
  moveTo(i - k > 0 ? i - k : 0, s);
}

void JQCollectionView::moveDown(bool shift)
{
  assertMainThread("JQCollectionView.moveDown");
  auto keep = shared_from_this();
  auto current = currentIndexPath();
  if (!current) {
    deselectAllItems();
    if (auto last = lastItem())
      moveTo(long(last->item()), long(last->section()));
    NSSound::beep();
    return;
  }
  const long i = long(current->item()), s = long(current->section());
  const long n = numberOfItems(s);
  deselectAllItems();
  if (!(shift && numberOfSections() > 1) && i < n - 1) {
    const long k = itemsPerRow() * (shift ? 2 : 1);
    moveTo(std::min(i + k, n - 1), s);
    return;
  }
  if (auto next = sectionWithItems(s + 1, 1)) {
    moveTo(0, *next);
  } else {
    moveTo(n - 1, s);
    NSSound::beep();
  }
}

long JQCollectionView::itemsPerRow() const
{
  if (auto flow = std::dynamic_pointer_cast<NSCollectionViewFlowLayout>(collectionViewLayout())) {
    const CGFloat spacing = flow->minimumInteritemSpacing();
    const CGFloat step = flow->itemSize().width + spacing;
    if (step <= 0)
      return 1;
    return std::max(1L, long(std::floor((bounds().width() + spacing) / step)));
  }
  const auto visible = visibleItems();
  if (visible.empty())
    return 1;
  const NSRect area = visibleRect();
  const CGFloat rowY = visible.front()->view()->frame().minY();
  long count = 0;
  for (const auto& item : visible) {
    const NSRect frame = item->view()->frame();
    if (frame.minY() == rowY && (area.contains(frame.origin) || area.contains({frame.maxX(), frame.maxY()})))
      ++count;
  }
  return std::max(1L, count);
}
