#include "core/mac/ui/tables/BasicTableCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/ClickRule.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"

#include <any>

BasicTableCellView::BasicTableCellView(NSRect frame) : NSTableCellView(frame) { setDefaults(); }

BasicTableCellView::BasicTableCellView(const NSCoder& coder) : NSTableCellView(coder) { setDefaults(); }

void BasicTableCellView::setDefaults()
{
  assertMainThread("BasicTableCellView.init");
  borderColor_ = paletteDefaultBackground();
  backgroundColor_ = paletteAllOnes();
  // A delayed single click reaches takeAction by its selector.
  addAction("takeAction", [this](const std::any&) { takeAction(); });
}

void BasicTableCellView::takeAction()
{
  assertMainThread("BasicTableCellView.takeAction");
  pressed_.send();
}

bool BasicTableCellView::containsWindowPoint(NSPoint point) const { return viewContainsWindowPoint(*this, point); }

// Items

void BasicTableCellView::focusItem(long index)
{
  currentResponder_ = index;
  const auto& item = (*itemsResponders_)[static_cast<std::size_t>(index)];
  if (auto window = item->window())
    window->makeFirstResponder(item);
}

void BasicTableCellView::setItemsResponders(std::optional<std::vector<std::shared_ptr<NSView>>> items)
{
  itemsResponders_ = std::move(items);
  currentResponder_.reset();
}

void BasicTableCellView::focusFirstResponder()
{
  assertMainThread("BasicTableCellView.focusFirstResponder");
  if (hasItemResponders())
    focusItem(0);
}

void BasicTableCellView::resetCurrentResponder() { currentResponder_.reset(); }

bool BasicTableCellView::hasItemResponders() const { return itemsResponders_ && !itemsResponders_->empty(); }

void BasicTableCellView::setItemResponders(const std::vector<std::shared_ptr<NSView>>& items)
{
  assertMainThread("BasicTableCellView.setItemResponders");
  if (itemsResponders_ && *itemsResponders_ == items)
    return;
  setItemsResponders(items);
}

void BasicTableCellView::focusResponder(const std::shared_ptr<NSView>& item)
{
  assertMainThread("BasicTableCellView.focusResponder");
  if (!itemsResponders_)
    return;
  for (std::size_t index = 0; index < itemsResponders_->size(); ++index) {
    if ((*itemsResponders_)[index] != item)
      continue;
    focusItem(static_cast<long>(index));
    if (auto window = item->window())
      window->makeKeyWindow();
    return;
  }
}

void BasicTableCellView::setInitialResponder(NSWindow* window)
{
  if (hasItemResponders() && window)
    window->setInitialFirstResponder(itemsResponders_->front());
}

bool BasicTableCellView::restoreCurrentResponder()
{
  assertMainThread("BasicTableCellView.restoreCurrentResponder");
  const long count = itemsResponders_ ? static_cast<long>(itemsResponders_->size()) : 0;
  if (count == 0) {
    currentResponder_.reset();
    return false;
  }
  if (!currentResponder_) {
    focusItem(0);
    return true;
  }
  if (*currentResponder_ < 0 || *currentResponder_ >= count)
    return false;
  focusItem(*currentResponder_);
  return true;
}

bool BasicTableCellView::focusNextResponder(bool skipFirst)
{
  assertMainThread("BasicTableCellView.focusNextResponder");
  const long count = itemsResponders_ ? static_cast<long>(itemsResponders_->size()) : 0;
  if (count == 0) {
    currentResponder_.reset();
    return false;
  }
  if (!currentResponder_) {
    focusItem(skipFirst && count >= 2 ? 1 : 0);
    return true;
  }
  if (*currentResponder_ >= count - 1 || *currentResponder_ < -1)
    return false;
  focusItem(*currentResponder_ + 1);
  return true;
}

bool BasicTableCellView::focusPreviousResponder()
{
  assertMainThread("BasicTableCellView.focusPreviousResponder");
  const long count = itemsResponders_ ? static_cast<long>(itemsResponders_->size()) : 0;
  if (count == 0) {
    currentResponder_.reset();
    return false;
  }
  if (!currentResponder_) {
    focusItem(0);
    return true;
  }
  // An index beyond the list cannot step back into it.
  if (*currentResponder_ <= 0 || *currentResponder_ > count)
    return false;
  focusItem(*currentResponder_ - 1);
  return true;
}

// Clicks: the base view's rule

void BasicTableCellView::mouseDown(const NSEvent&) {}

void BasicTableCellView::mouseUp(const NSEvent& event)
{
  applyClickRule(*this, event, containsWindowPoint(event.locationInWindow()), [this] { takeAction(); });
}

// Own mouse tracking

bool BasicTableCellView::isOwnTrackingEvent(const NSEvent& event) const
{
  auto area = event.trackingArea();
  if (!area || !area->userInfo())
    return false;
  auto found = area->userInfo()->find(trackingIdTag);
  if (found == area->userInfo()->end())
    return false;
  const auto* text = std::any_cast<std::string>(&found->second);
  return text && *text == trackingIdTag;
}

void BasicTableCellView::mouseEntered(const NSEvent& event)
{
  if (isOwnTrackingEvent(event))
    enteredTrackingArea_.send();
  else
    NSTableCellView::mouseEntered(event);
}

void BasicTableCellView::mouseExited(const NSEvent& event)
{
  if (isOwnTrackingEvent(event))
    leftTrackingArea_.send(false);
  else
    NSTableCellView::mouseExited(event);
}

void BasicTableCellView::removeOwnTrackingAreas()
{
  assertMainThread("BasicTableCellView.removeOwnTrackingAreas");
  const auto areas = trackingAreas();
  for (const auto& area : areas)
    if (area->userInfo() && area->userInfo()->count(trackingIdTag))
      removeTrackingArea(area);
}

void BasicTableCellView::addOwnTrackingArea()
{
  assertMainThread("BasicTableCellView.addOwnTrackingArea");
  removeOwnTrackingAreas();
  constexpr unsigned options = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways |
                               NSTrackingAreaOptions::inVisibleRect;
  addTrackingArea(std::make_shared<NSTrackingArea>(
      bounds(), NSTrackingAreaOptions{options}, std::static_pointer_cast<NSResponder>(shared_from_this()),
      NSTrackingArea::UserInfo{{trackingIdTag, std::string(trackingIdTag)}}));
}

// Layer colours

bool BasicTableCellView::wantsLayer() const { return NSTableCellView::wantsLayer(); }

void BasicTableCellView::setWantsLayer(bool wantsLayer)
{
  NSTableCellView::setWantsLayer(wantsLayer);
  if (this->wantsLayer())
    updateLayer();
}

void BasicTableCellView::updateLayer()
{
  auto layer = this->layer();
  if (!layer)
    return;
  layer->setBackgroundColor(backgroundColor_->cgColor());
  layer->setBorderColor(borderColor_->cgColor());
}

// The layer holds resolved colours: resolve them again for the new appearance.
void BasicTableCellView::viewDidChangeEffectiveAppearance()
{
  NSTableCellView::viewDidChangeEffectiveAppearance();
  if (wantsLayer())
    updateLayer();
}

void BasicTableCellView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  assertMainThread("BasicTableCellView.backgroundColor");
  backgroundColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}
