#include "core/mac/ui/images/BasicImageView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/ClickRule.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/ui/views/ViewTreeHelpers.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/MainThread.h"

namespace {

bool pressesOnRelease(std::uint16_t keyCode) { return keyCode == NSKeyCode::space || keyCode == NSKeyCode::returnKey; }

// The parent view controller's view, when it is a drop view.
std::shared_ptr<DragAndDropView> parentDropView(const NSView& view)
{
  auto controller = parentViewController(view);
  return controller ? std::dynamic_pointer_cast<DragAndDropView>(controller->view()) : nullptr;
}

} // namespace

BasicImageView::BasicImageView(NSRect frame) : NSImageView(frame) { setDefaults(); }

BasicImageView::BasicImageView(const NSCoder& coder) : NSImageView(coder) { setDefaults(); }

void BasicImageView::setDefaults()
{
  assertMainThread("BasicImageView.init");
  borderColor_ = paletteDefaultBackground();
  backgroundColor_ = borderColor_;
  addAction("takeAction", [this](const std::any&) { takeAction(); });
}

std::string BasicImageView::rotorItemLabel() const { return accessibilityLabel().value_or(""); }

std::shared_ptr<NSObject> BasicImageView::rotorItemElement() const { return cell(); }

bool BasicImageView::containsWindowPoint(NSPoint point) const { return viewContainsWindowPoint(*this, point); }

void BasicImageView::takeAction() { pressed_.send(); }

// Focus

bool BasicImageView::isAccessibilityFocused() const
{
  focusChange_.send(true);
  return NSImageView::isAccessibilityFocused();
}

bool BasicImageView::becomeFirstResponder()
{
  focusChange_.send(true);
  return NSImageView::becomeFirstResponder();
}

bool BasicImageView::resignFirstResponder()
{
  focusChange_.send(false);
  return NSImageView::resignFirstResponder();
}

// Keyboard: only Space and Return, pressed at their release.

void BasicImageView::keyDown(const NSEvent& event)
{
  haveKeyDown_ = false;
  haveKeyDown_ = pressesOnRelease(event.keyCode());
  if (!haveKeyDown_)
    NSImageView::keyDown(event);
}

void BasicImageView::keyUp(const NSEvent& event)
{
  if (!haveKeyDown_) {
    NSImageView::keyUp(event);
    return;
  }
  haveKeyDown_ = false;
  if (pressesOnRelease(event.keyCode()))
    pressed_.send();
  else
    NSImageView::keyUp(event);
}

// Mouse

void BasicImageView::mouseDown(const NSEvent&) {}

void BasicImageView::mouseUp(const NSEvent& event)
{
  applyClickRule(*this, event, containsWindowPoint(event.locationInWindow()), [this] { takeAction(); });
}

// Layer

void BasicImageView::setBorderColor(std::shared_ptr<NSColor> color)
{
  borderColor_ = std::move(color);
  if (auto layer = this->layer())
    layer->setBorderColor(borderColor_->cgColor());
}

void BasicImageView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

void BasicImageView::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = radius;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setCornerRadius(radius);
}

void BasicImageView::setBorderWidth(CGFloat width)
{
  borderWidth_ = width;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderWidth(width);
}

bool BasicImageView::wantsLayer() const { return NSImageView::wantsLayer(); }

void BasicImageView::setWantsLayer(bool wantsLayer)
{
  NSImageView::setWantsLayer(wantsLayer);
  if (this->wantsLayer())
    updateLayer();
}

void BasicImageView::updateLayer()
{
  auto layer = this->layer();
  if (!layer)
    return;
  layer->setBackgroundColor(backgroundColor_->cgColor());
  layer->setBorderColor(borderColor_->cgColor());
  layer->setCornerRadius(cornerRadius_);
  layer->setBorderWidth(borderWidth_);
}

// Drops, relayed to the parent view controller's drop view

bool BasicImageView::relayDropToParent(NSDraggingInfo& info)
{
  auto target = parentDropView(*this);
  return target && target->shouldAcceptDrag(info);
}

NSDragOperation BasicImageView::draggingEntered(NSDraggingInfo& info)
{
  auto target = parentDropView(*this);
  return target ? target->draggingEntered(info) : NSDragOperation::none;
}

void BasicImageView::draggingExited(NSDraggingInfo* info)
{
  if (auto target = parentDropView(*this))
    target->draggingExited(info);
}

bool BasicImageView::prepareForDragOperation(NSDraggingInfo& info) { return relayDropToParent(info); }

bool BasicImageView::performDragOperation(NSDraggingInfo& info)
{
  auto target = parentDropView(*this);
  return target && target->performDragOperation(info);
}
