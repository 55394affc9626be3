#include "core/mac/ui/views/BasicView.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/ClickRule.h"
#include "core/mac/ui/views/FocusBorder.h"
#include "core/mac/ui/views/InOwnLookLater.h"
#include "core/mac/ui/views/ViewTreeHelpers.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"

#include <any>

BasicView::BasicView(NSRect frame) : NSView(frame) { setDefaults(); }

BasicView::BasicView(const NSCoder& coder) : NSView(coder) { setDefaults(); }

void BasicView::setDefaults()
{
  assertMainThread("BasicView.init");
  focusBackgroundColor_ = fromHex("#E53872");
  borderColor_ = paletteDefaultBackground();
  backgroundColor_ = paletteDefaultBackground();
  shadowColor_ = paletteClear();
  // A delayed single click reaches takeAction by its selector.
  addAction("takeAction", [this](const std::any&) { takeAction(); });
}

// Actions

void BasicView::takeAction() { pressed_.send(); }

bool BasicView::containsWindowPoint(NSPoint point) const { return viewContainsWindowPoint(*this, point); }

// Clicks

void BasicView::mouseDown(const NSEvent&) {}

void BasicView::mouseUp(const NSEvent& event)
{
  applyClickRule(*this, event, containsWindowPoint(event.locationInWindow()), [this] { pressed_.send(); });
}

// Keyboard

namespace {
bool isArrow(std::uint16_t keyCode) { return keyCode >= NSKeyCode::leftArrow && keyCode <= NSKeyCode::upArrow; }
} // namespace

const PassthroughSubject<bool>* BasicView::arrowSubject(std::uint16_t keyCode) const
{
  switch (keyCode) {
  case NSKeyCode::leftArrow:
    return &leftArrowPressed_;
  case NSKeyCode::rightArrow:
    return &rightArrowPressed_;
  case NSKeyCode::downArrow:
    return &downArrowPressed_;
  case NSKeyCode::upArrow:
    return &upArrowPressed_;
  default:
    return nullptr;
  }
}

bool BasicView::capturesKey(std::uint16_t keyCode) const
{
  switch (keyCode) {
  case NSKeyCode::returnKey:
  case NSKeyCode::space:
  case NSKeyCode::equal:
  case NSKeyCode::minus:
    return true;
  case NSKeyCode::tab:
    return overrideTabHandling_;
  case NSKeyCode::escape:
    return overrideEscapeHandling_;
  default:
    return isArrow(keyCode) && overrideArrowHandling_;
  }
}

void BasicView::keyDown(const NSEvent& event)
{
  const std::uint16_t keyCode = event.keyCode();
  if (haveKeyDown_ && event.isARepeat()) {
    if (isArrow(keyCode)) {
      if (overrideArrowHandling_) {
        arrowSubject(keyCode)->send(true);
        return;
      }
    } else if (keyCode == NSKeyCode::equal) {
      equalPressed_.send();
      return;
    } else if (keyCode == NSKeyCode::minus) {
      minusPressed_.send();
      return;
    }
  }
  haveKeyDown_ = false;
  haveKeyDown_ = capturesKey(keyCode);
  if (!haveKeyDown_)
    NSView::keyDown(event);
}

void BasicView::keyUp(const NSEvent& event)
{
  if (!haveKeyDown_) {
    NSView::keyUp(event);
    return;
  }
  haveKeyDown_ = false;
  if (!publishKey(event.keyCode(), event.modifierFlags().contains(NSEventModifierFlags::shift)))
    NSView::keyUp(event);
}

bool BasicView::publishKey(std::uint16_t keyCode, bool shiftHeld)
{
  switch (keyCode) {
  case NSKeyCode::returnKey:
  case NSKeyCode::space:
    pressed_.send();
    return true;
  case NSKeyCode::equal:
    equalPressed_.send();
    return true;
  case NSKeyCode::minus:
    minusPressed_.send();
    return true;
  case NSKeyCode::tab:
    if (overrideTabHandling_) {
      (shiftHeld ? backTabPressed_ : tabPressed_).send();
    } else if (auto window = this->window()) {
      const std::any sender = shared_from_this();
      if (shiftHeld)
        window->selectPreviousKeyView(sender);
      else
        window->selectNextKeyView(sender);
    }
    return true;
  case NSKeyCode::escape:
    if (overrideEscapeHandling_)
      escapePressed_.send();
    return false;
  default:
    if (isArrow(keyCode) && overrideArrowHandling_) {
      arrowSubject(keyCode)->send(false);
      return true;
    }
    return false;
  }
}

// Keyboard focus

bool BasicView::becomeFirstResponder()
{
  if (useBasicFocusMe_)
    basicFocusMe(layer(), true);
  focusChange_.send(true);
  return NSView::becomeFirstResponder();
}

bool BasicView::resignFirstResponder()
{
  focusChange_.send(false);
  if (useBasicFocusMe_)
    basicFocusMe(layer(), false);
  return NSView::resignFirstResponder();
}

// Own mouse tracking

bool BasicView::isOwnTrackingEvent(const NSEvent& event) const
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

void BasicView::mouseEntered(const NSEvent& event)
{
  if (isOwnTrackingEvent(event))
    enteredTrackingArea_.send();
}

void BasicView::mouseExited(const NSEvent& event)
{
  if (isOwnTrackingEvent(event))
    leftTrackingArea_.send();
}

void BasicView::removeOwnTrackingAreas()
{
  assertMainThread("BasicView.removeOwnTrackingAreas");
  const auto areas = trackingAreas();
  for (const auto& area : areas)
    if (area->userInfo() && area->userInfo()->count(trackingIdTag))
      removeTrackingArea(area);
}

void BasicView::addOwnTrackingArea()
{
  assertMainThread("BasicView.addOwnTrackingArea");
  removeOwnTrackingAreas();
  constexpr unsigned options = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways |
                               NSTrackingAreaOptions::inVisibleRect;
  addTrackingArea(std::make_shared<NSTrackingArea>(
      bounds(), NSTrackingAreaOptions{options}, std::static_pointer_cast<NSResponder>(shared_from_this()),
      NSTrackingArea::UserInfo{{trackingIdTag, std::string(trackingIdTag)}}));
}

// Tooltips under a slide-over panel

void BasicView::hideTooltipForSlideOver(bool hide)
{
  assertMainThread("BasicView.hideTooltipForSlideOver");
  if (hide) {
    if (toolTip()) {
      savedTooltip_ = toolTip();
      setToolTip(std::nullopt);
    }
    return;
  }
  if (savedTooltip_)
    setToolTip(savedTooltip_);
  savedTooltip_.reset();
}

void BasicView::hideSiblingTooltipsForSlideOver(bool hide)
{
  assertMainThread("BasicView.hideSiblingTooltipsForSlideOver");
  auto parent = superview();
  if (!parent)
    return;
  const auto siblings = parent->subviews();
  for (const auto& sibling : siblings)
    if (sibling.get() != this)
      hideTooltipsInSubtreeForSlideOver(*sibling, hide);
}

std::string BasicView::rotorItemLabel() const { return accessibilityLabel().value_or(""); }

// Layer appearance

void BasicView::updateLayer()
{
  auto layer = this->layer();
  if (!layer)
    return;
  layer->setBackgroundColor(backgroundColor_->cgColor());
  layer->setBorderColor(borderColor_->cgColor());
  layer->setCornerRadius(cornerRadius_);
  layer->setBorderWidth(borderWidth_);
  layer->setShadowOpacity(shadowOpacity_);
  layer->setShadowColor(shadowColor_->cgColor());
  layer->setShadowOffset(shadowOffset_);
  layer->setShadowRadius(shadowRadius_);
}

bool BasicView::wantsLayer() const { return NSView::wantsLayer(); }

void BasicView::setWantsLayer(bool wantsLayer)
{
  NSView::setWantsLayer(wantsLayer);
  if (this->wantsLayer())
    updateLayer();
}

void BasicView::draw(NSRect dirtyRect)
{
  updateLayer();
  NSView::draw(dirtyRect);
}

void BasicView::setBorderColor(std::shared_ptr<NSColor> color)
{
  borderColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderColor(borderColor_->cgColor());
}

void BasicView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

void BasicView::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = radius;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setCornerRadius(radius);
}

void BasicView::setBorderWidth(CGFloat width)
{
  borderWidth_ = width;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderWidth(width);
}

void BasicView::setShadowOpacity(float opacity)
{
  shadowOpacity_ = opacity;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setShadowOpacity(opacity);
}

void BasicView::setShadowColor(std::shared_ptr<NSColor> color)
{
  shadowColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setShadowColor(shadowColor_->cgColor());
}

void BasicView::setShadowOffset(NSSize offset)
{
  shadowOffset_ = offset;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setShadowOffset(offset);
}

void BasicView::setShadowRadius(CGFloat radius)
{
  shadowRadius_ = radius;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setShadowRadius(radius);
}

std::shared_ptr<NSShadow> BasicView::shadow() const { return NSView::shadow(); }

void BasicView::setShadow(std::shared_ptr<NSShadow> shadow)
{
  NSView::setShadow(shadow);
  if (shadow) {
    setShadowColor(shadow->shadowColor() ? shadow->shadowColor() : NSColor::clear());
    setShadowOffset(shadow->shadowOffset());
    setShadowRadius(shadow->shadowBlurRadius());
  } else {
    setShadowColor(NSColor::clear());
    setShadowOffset({0, 0});
    setShadowRadius(0);
  }
}

// Appearance change

void BasicView::viewDidChangeEffectiveAppearance()
{
  // Subscribers re-assign their colours then; the view stays alive until then.
  inOwnLookLater(std::static_pointer_cast<BasicView>(shared_from_this()),
                 [](BasicView& self) { self.didChangeEffectiveAppearance_.send(); });
}
