#include "core/mac/ui/buttons/BasicPopupButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

namespace {

std::shared_ptr<NSImage> whiteChevron(const char* name)
{
  auto image = NSImage::imageNamed(name);
  return image ? tinted(image, paletteHexFFFFFF()) : nullptr;
}

} // namespace

BasicPopupButton::BasicPopupButton(NSRect frame) : NSPopUpButton(frame) { setDefaults(); }

BasicPopupButton::BasicPopupButton(NSRect frame, bool pullsDown) : NSPopUpButton(frame, pullsDown) { setDefaults(); }

BasicPopupButton::BasicPopupButton(const NSCoder& coder) : NSPopUpButton(coder) { setDefaults(); }

void BasicPopupButton::setDefaults()
{
  assertMainThread("BasicPopupButton.init");
  isRTOL_ = NSApp->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  upArrowImage_ = whiteChevron("chevron_up_small");
  downArrowImage_ = whiteChevron("chevron_down_small");
  fillColor_ = paletteBrandPrimary();
  backgroundColor_ = paletteDefaultBackground();
}

void BasicPopupButton::redisplayLater()
{
  // The queued step keeps the button until it has run.
  DispatchQueue::main().async(
      [self = std::static_pointer_cast<BasicPopupButton>(shared_from_this())] { self->setNeedsDisplay(true); });
}

void BasicPopupButton::setFillColor(std::shared_ptr<NSColor> color)
{
  assertMainThread("BasicPopupButton.fillColor");
  fillColor_ = std::move(color);
  redisplayLater();
}

void BasicPopupButton::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  assertMainThread("BasicPopupButton.backgroundColor");
  backgroundColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

void BasicPopupButton::updateLayer()
{
  NSPopUpButton::updateLayer();
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

void BasicPopupButton::viewWillDraw() { updateLayer(); }

void BasicPopupButton::viewDidChangeEffectiveAppearance() { redisplayLater(); }

NSRect BasicPopupButton::badgeRect() const
{
  const NSRect b = bounds();
  const CGFloat m = b.height() / 2;
  return {isRTOL_ ? 11 : b.width() - 26, m - 9, 16, 16};
}

void BasicPopupButton::draw(NSRect)
{
  assertMainThread("BasicPopupButton.draw");
  const NSRect b = bounds();
  const CGFloat w = b.width();
  const CGFloat m = b.height() / 2;
  auto context = NSGraphicsContext::current();
  // The inherited look without its own arrows, which would show beside the badge.
  if (context)
    context->saveGraphicsState();
  NSBezierPath::bezierPathWithRect(isRTOL_ ? NSRect{b.minX() + 26, b.minY(), w - 26, b.height()}
                                           : NSRect{b.minX(), b.minY(), w - 26, b.height()})
      .addClip();
  NSPopUpButton::draw(NSRect{b.origin, {w - 26, b.height()}});
  if (context) {
    context->restoreGraphicsState();
    context->saveGraphicsState();
  }

  auto badge = NSBezierPath::bezierPathWithRoundedRect(badgeRect(), 4, 4);
  badge.setWindingRule(NSWindingRule::evenOdd);
  badge.addClip();
  fillColor_->setFill();
  badge.fill();
  const CGFloat arrowX = isRTOL_ ? 14.5 : w - 22.5;
  if (upArrowImage_)
    upArrowImage_->draw(NSRect{arrowX, m - 6.5, 9, 5});
  if (downArrowImage_)
    downArrowImage_->draw(NSRect{arrowX, m - 0.5, 9, 5});
  if (context)
    context->restoreGraphicsState();
}

void BasicPopupButton::keyDown(const NSEvent& event)
{
  switch (event.keyCode()) {
  case NSKeyCode::returnKey:
  case NSKeyCode::space:
  case NSKeyCode::escape:
    return;
  default:
    NSPopUpButton::keyDown(event);
  }
}

void BasicPopupButton::keyUp(const NSEvent& event)
{
  switch (event.keyCode()) {
  case NSKeyCode::escape:
    if (menuIsOpen_)
      return;
    break;
  case NSKeyCode::returnKey:
  case NSKeyCode::space:
    if (!menuIsOpen_)
      performClick(shared_from_this());
    return;
  default:
    break;
  }
  NSPopUpButton::keyUp(event);
}

void BasicPopupButton::willOpenMenu(NSMenu& menu, const NSEvent* event)
{
  NSPopUpButton::willOpenMenu(menu, event);
  menuIsOpen_ = true;
}

void BasicPopupButton::didCloseMenu(NSMenu& menu, const NSEvent* event)
{
  NSPopUpButton::didCloseMenu(menu, event);
  DispatchQueue::main().asyncAfter(0.1, [self = std::static_pointer_cast<BasicPopupButton>(shared_from_this())] {
    self->setMenuIsOpen(false);
  });
}
