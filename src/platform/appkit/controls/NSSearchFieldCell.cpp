#include "platform/appkit/controls/NSSearchFieldCell.h"

#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"

#include <algorithm>

namespace {

// Each button is a square this wide at its end of the field, this far from the edge.
constexpr CGFloat buttonSide = 16;
constexpr CGFloat buttonMargin = 4;

} // namespace

NSSearchFieldCell::NSSearchFieldCell() : NSSearchFieldCell(std::string()) {}

NSSearchFieldCell::NSSearchFieldCell(std::string textCell)
    : NSTextFieldCell(std::move(textCell)), searchButtonCell_(std::make_shared<NSButtonCell>()),
      cancelButtonCell_(std::make_shared<NSButtonCell>())
{
  setBezelStyle(NSTextFieldBezelStyle::roundedBezel);
}

NSSearchFieldCell::NSSearchFieldCell(const NSCoder&) : NSSearchFieldCell() {}

NSSearchFieldCell::~NSSearchFieldCell() = default;

void NSSearchFieldCell::setCentersPlaceholder(bool centers)
{
  centersPlaceholder_ = centers;
  needsDisplay();
}

bool NSSearchFieldCell::isRightToLeft() const
{
  return owningView() && owningView()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
}

NSRect NSSearchFieldCell::searchButtonRect(NSRect forBounds) const
{
  const CGFloat side = std::min(buttonSide, forBounds.height());
  const CGFloat y = forBounds.minY() + (forBounds.height() - side) / 2;
  const CGFloat x = isRightToLeft() ? forBounds.maxX() - buttonMargin - side : forBounds.minX() + buttonMargin;
  return {x, y, side, side};
}

NSRect NSSearchFieldCell::cancelButtonRect(NSRect forBounds) const
{
  const CGFloat side = std::min(buttonSide, forBounds.height());
  const CGFloat y = forBounds.minY() + (forBounds.height() - side) / 2;
  const CGFloat x = isRightToLeft() ? forBounds.minX() + buttonMargin : forBounds.maxX() - buttonMargin - side;
  return {x, y, side, side};
}

NSRect NSSearchFieldCell::searchTextRect(NSRect forBounds) const
{
  const NSRect text = NSTextFieldCell::titleRect(forBounds);
  const NSRect search = searchButtonRect(forBounds);
  const NSRect cancel = cancelButtonRect(forBounds);
  const CGFloat gap = 2;
  const CGFloat left = isRightToLeft() ? cancel.maxX() + gap : search.maxX() + gap;
  const CGFloat right = isRightToLeft() ? search.minX() - gap : cancel.minX() - gap;
  const CGFloat minX = std::max(text.minX(), left);
  const CGFloat maxX = std::min(text.maxX(), right);
  return {minX, text.minY(), std::max<CGFloat>(0, maxX - minX), text.height()};
}

NSRect NSSearchFieldCell::titleRect(NSRect forBounds) const { return searchTextRect(forBounds); }

NSSize NSSearchFieldCell::cellSize() const
{
  NSSize size = NSTextFieldCell::cellSize();
  size.width += 2 * (buttonSide + buttonMargin + 2);
  size.height = std::max(size.height, buttonSide + 4);
  return size;
}

void NSSearchFieldCell::drawInterior(NSRect withFrame, NSView& in)
{
  auto control = dynamic_cast<NSControl*>(&in);
  const bool editing = control && control->currentEditor();
  const bool empty = stringValue().empty();
  NSRect textFrame = withFrame;
  if (centersPlaceholder_ && empty && !editing) {
    const std::string placeholder = placeholderAttributedString() ? placeholderAttributedString()->string()
                                                                  : placeholderString().value_or("");
    const CGFloat width = NSAttributedString(placeholder, {{NSAttributedString::Key::font, font()}}).size().width;
    const NSRect text = searchTextRect(withFrame);
    textFrame = withFrame.offsetBy(std::max<CGFloat>(0, (text.width() - width) / 2), 0);
  }
  NSTextFieldCell::drawInterior(textFrame, in);

  auto ink = isEnabled() ? ControlLook::secondaryText() : ControlLook::dimmed(ControlLook::secondaryText());
  ink->setStroke();
  // The magnifier: a lens and its handle.
  const NSRect search = searchButtonRect(withFrame).insetBy(3, 3);
  const bool flipped = in.isFlipped();
  const CGFloat lens = search.width() * 0.7;
  const NSRect lensRect{search.minX(), flipped ? search.minY() : search.maxY() - lens, lens, lens};
  NSBezierPath magnifier = NSBezierPath::bezierPathWithOvalInRect(lensRect);
  magnifier.setLineWidth(1.5);
  magnifier.stroke();
  NSBezierPath handle;
  const CGFloat handleStart = lens * 0.85;
  handle.move({search.minX() + handleStart, flipped ? search.minY() + handleStart : search.maxY() - handleStart});
  handle.line({search.maxX(), flipped ? search.maxY() : search.minY()});
  handle.setLineWidth(1.5);
  handle.stroke();

  // The cancel button: a filled disc with a cross, while there is text.
  if (empty)
    return;
  const NSRect cancel = cancelButtonRect(withFrame).insetBy(2, 2);
  ink->setFill();
  NSBezierPath::bezierPathWithOvalInRect(cancel).fill();
  const NSRect cross = cancel.insetBy(cancel.width() * 0.3, cancel.height() * 0.3);
  NSBezierPath mark;
  mark.move({cross.minX(), cross.minY()});
  mark.line({cross.maxX(), cross.maxY()});
  mark.move({cross.minX(), cross.maxY()});
  mark.line({cross.maxX(), cross.minY()});
  mark.setLineWidth(1.5);
  ControlLook::fieldFill()->setStroke();
  mark.stroke();
}
