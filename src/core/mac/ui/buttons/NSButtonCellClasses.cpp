#include "core/mac/ui/buttons/NSButtonCellClasses.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"

namespace {

bool ringsShown() { return NSApp->isFullKeyboardAccessEnabled(); }

void fillRounded(NSRect rect, CGFloat radius)
{
  if (ringsShown())
    NSBezierPath::bezierPathWithRoundedRect(rect, radius, radius).fill();
}

NSRect maskBounds(NSRect rect) { return ringsShown() ? rect : NSZeroRect; }

NSRect iconSquare(NSRect frame)
{
  const CGFloat h = frame.height();
  return NSRect{frame.midX() - h / 2 - 1, frame.minY() - 1, h + 2, h + 2};
}

NSRect disclosureRect(NSRect frame)
{
  return NSRect{frame.minX(), frame.minY() + 5, frame.width(), frame.height() - 5};
}

} // namespace

void RoundedOutsideFocusButtonCell2::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("RoundedOutsideFocusButtonCell2.drawFocusRingMask");
  fillRounded(withFrame, 18);
}

NSRect RoundedOutsideFocusButtonCell2::focusRingMaskBounds(NSRect forBounds, NSView&) { return maskBounds(forBounds); }

void RoundedOutsideFocusButtonCell3::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("RoundedOutsideFocusButtonCell3.drawFocusRingMask");
  fillRounded(iconSquare(withFrame), 18);
}

NSRect RoundedOutsideFocusButtonCell3::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  return maskBounds(iconSquare(forBounds));
}

void RoundedOutsideFocusButtonCell4::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("RoundedOutsideFocusButtonCell4.drawFocusRingMask");
  fillRounded(iconSquare(withFrame), withFrame.midY());
}

NSRect RoundedOutsideFocusButtonCell4::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  return maskBounds(iconSquare(forBounds));
}

void RoundedOutsideFocusButtonCellPill::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("RoundedOutsideFocusButtonCellPill.drawFocusRingMask");
  fillRounded(withFrame, withFrame.midY());
}

NSRect RoundedOutsideFocusButtonCellPill::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  return maskBounds(forBounds);
}

void NoOutsideFocusButtonCell::drawFocusRingMask(NSRect, NSView&) {}

NSRect NoOutsideFocusButtonCell::focusRingMaskBounds(NSRect, NSView&) { return NSZeroRect; }

void CircularFocusButtonCell::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("CircularFocusButtonCell.drawFocusRingMask");
  if (ringsShown())
    NSBezierPath::bezierPathWithOvalInRect(withFrame).fill();
}

NSRect CircularFocusButtonCell::focusRingMaskBounds(NSRect forBounds, NSView&) { return maskBounds(forBounds); }

void OutsideFocusDisclosureCell::drawFocusRingMask(NSRect withFrame, NSView&)
{
  assertMainThread("OutsideFocusDisclosureCell.drawFocusRingMask");
  fillRounded(disclosureRect(withFrame), 6);
}

NSRect OutsideFocusDisclosureCell::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  return maskBounds(disclosureRect(forBounds));
}

void BorderedRoundedButtonCell::drawInterior(NSRect withFrame, NSView& in)
{
  assertMainThread("BorderedRoundedButtonCell.drawInterior");
  auto border = NSBezierPath::bezierPathWithRoundedRect(withFrame, 6, 6);
  border.setLineWidth(0.5);
  paletteHexDADADA()->setStroke();
  border.stroke();
  NSButtonCell::drawInterior(withFrame, in);
}

void UndimmedNSButtonCell::draw(NSRect withFrame, NSView& in)
{
  assertMainThread("UndimmedNSButtonCell.draw");
  if (!isEnabled()) {
    NSColor::gray()->setFill();
    auto context = NSGraphicsContext::current();
    NSRectFillUsingOperation(withFrame,
                             context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
  }
  drawTitle(attributedTitle(), withFrame, in);
}

void UndimmedRadioButtonCell::draw(NSRect withFrame, NSView& in)
{
  assertMainThread("UndimmedRadioButtonCell.draw");
  if (isEnabled()) {
    NSButtonCell::draw(withFrame, in);
    return;
  }
  setEnabled(true);
  NSButtonCell::draw(withFrame, in);
  setEnabled(false);
}

NSRect OffsetNSButtonCell::drawTitle(const NSAttributedString& title, NSRect withFrame, NSView& in)
{
  assertMainThread("OffsetNSButtonCell.drawTitle");
  if (NSApp->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft || !image())
    return NSButtonCell::drawTitle(title, withFrame, in);
  const NSRect offset{image()->size().width + 10, withFrame.minY(), withFrame.width() - 10, withFrame.height()};
  return NSButtonCell::drawTitle(attributedTitle(), offset, in);
}
