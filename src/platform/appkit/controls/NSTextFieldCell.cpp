#include "platform/appkit/controls/NSTextFieldCell.h"

#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"

#include <algorithm>

NSTextFieldCell::NSTextFieldCell() = default;

NSTextFieldCell::NSTextFieldCell(std::string textCell) : NSActionCell(std::move(textCell)) {}

NSTextFieldCell::NSTextFieldCell(const NSCoder& coder) : NSActionCell(coder) {}

void NSTextFieldCell::setDrawsBackground(bool draws)
{
  drawsBackground_ = draws;
  needsDisplay();
}

void NSTextFieldCell::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  needsDisplay();
}

std::shared_ptr<NSColor> NSTextFieldCell::textColor() const { return textColor_ ? textColor_ : NSColor::labelColor(); }

void NSTextFieldCell::setTextColor(std::shared_ptr<NSColor> color)
{
  textColor_ = std::move(color);
  needsDisplay();
}

std::shared_ptr<NSColor> NSTextFieldCell::defaultTextColor() const { return textColor(); }

void NSTextFieldCell::setPlaceholderString(std::optional<std::string> placeholder)
{
  placeholderString_ = std::move(placeholder);
  needsDisplay();
}

void NSTextFieldCell::setPlaceholderAttributedString(std::optional<NSAttributedString> placeholder)
{
  placeholderAttributed_ = std::move(placeholder);
  needsDisplay();
}

void NSTextFieldCell::setBezelStyle(NSTextFieldBezelStyle style)
{
  bezelStyle_ = style;
  needsDisplay();
}

void NSTextFieldCell::setMaximumNumberOfLines(long lines)
{
  maximumNumberOfLines_ = std::max(0L, lines);
  needsDisplay();
}

bool NSTextFieldCell::isEditing() const
{
  auto control = dynamic_cast<NSControl*>(owningView());
  return control && control->currentEditor() != nullptr;
}

NSEdgeInsets NSTextFieldCell::textInsets() const
{
  if (isBezeled() || isBordered())
    return {ControlLook::fieldTextInsetY, ControlLook::fieldTextInsetX, ControlLook::fieldTextInsetY,
            ControlLook::fieldTextInsetX};
  return {0, ControlLook::textPadding, 0, ControlLook::textPadding};
}

NSRect NSTextFieldCell::titleRect(NSRect forBounds) const
{
  const NSEdgeInsets insets = textInsets();
  // Text starts at the top on screen: the low y of a flipped view, the high y otherwise.
  const bool flipped = owningView() && owningView()->isFlipped();
  const CGFloat height = std::max<CGFloat>(0, forBounds.height() - insets.top - insets.bottom);
  return {forBounds.minX() + insets.left, forBounds.minY() + (flipped ? insets.top : insets.bottom),
          std::max<CGFloat>(0, forBounds.width() - insets.left - insets.right), height};
}

NSRect NSTextFieldCell::drawingRect(NSRect forBounds) const
{
  return isBezeled() || isBordered() ? forBounds.insetBy(1, 1) : forBounds;
}

void NSTextFieldCell::draw(NSRect withFrame, NSView& in)
{
  const bool enabled = isEnabled();
  auto shade = [enabled](const std::shared_ptr<NSColor>& color) { return enabled ? color : ControlLook::dimmed(color); };
  if (isBezeled()) {
    const CGFloat radius =
        bezelStyle_ == NSTextFieldBezelStyle::roundedBezel ? withFrame.height() / 2 : ControlLook::fieldCornerRadius;
    const NSRect rect = withFrame.insetBy(0.5, 0.5);
    NSBezierPath shape = NSBezierPath::bezierPathWithRoundedRect(rect, radius, radius);
    shade(drawsBackground_ && backgroundColor_ ? backgroundColor_ : ControlLook::fieldFill())->setFill();
    shape.fill();
    shade(ControlLook::controlBorder())->setStroke();
    shape.stroke();
  } else {
    if (drawsBackground_ && backgroundColor_) {
      backgroundColor_->setFill();
      NSBezierPath::bezierPathWithRect(withFrame).fill();
    }
    if (isBordered()) {
      NSBezierPath border = NSBezierPath::bezierPathWithRect(withFrame.insetBy(0.5, 0.5));
      shade(NSColor::labelColor())->setStroke();
      border.stroke();
    }
  }
  drawInterior(withFrame, in);
}

void NSTextFieldCell::drawInterior(NSRect withFrame, NSView&)
{
  if (isEditing())
    return;
  NSRect rect = titleRect(withFrame);
  if (stringValue().empty()) {
    if (placeholderAttributed_)
      drawText(*placeholderAttributed_, rect);
    else if (placeholderString_ && !placeholderString_->empty())
      drawText(NSAttributedString(*placeholderString_, {{NSAttributedString::Key::font, font()},
                                                        {NSAttributedString::Key::foregroundColor,
                                                         ControlLook::secondaryText()},
                                                        {NSAttributedString::Key::paragraphStyle, paragraphStyle()}}),
               rect);
    return;
  }
  if (maximumNumberOfLines_ > 0 && wraps()) {
    // Whole lines up to the limit, from the top.
    const CGFloat limit = CGFloat(maximumNumberOfLines_) * CellDrawing::lineHeight(font()) + 0.5;
    if (rect.height() > limit) {
      const bool flipped = owningView() && owningView()->isFlipped();
      rect = {rect.minX(), flipped ? rect.minY() : rect.maxY() - limit, rect.width(), limit};
    }
  }
  // A field shorter than its font's line still shows that line from its top, clipped by
  // the field, rather than nothing.
  const CGFloat line = CellDrawing::lineHeight(font());
  if (rect.height() < line) {
    const bool flipped = owningView() && owningView()->isFlipped();
    rect = {rect.minX(), flipped ? rect.minY() : rect.maxY() - line, rect.width(), line};
  }
  drawText(attributedStringValue(), rect);
}

void NSTextFieldCell::drawFocusRingMask(NSRect withFrame, NSView&)
{
  if (isBezeled() && bezelStyle_ == NSTextFieldBezelStyle::roundedBezel)
    NSBezierPath::bezierPathWithRoundedRect(withFrame, withFrame.height() / 2, withFrame.height() / 2).fill();
  else if (isBezeled())
    NSBezierPath::bezierPathWithRoundedRect(withFrame, ControlLook::fieldCornerRadius, ControlLook::fieldCornerRadius)
        .fill();
  else
    NSBezierPath::bezierPathWithRect(withFrame).fill();
}

NSSize NSTextFieldCell::cellSize() const
{
  const NSEdgeInsets insets = textInsets();
  NSAttributedString text = attributedStringValue();
  if (text.length() == 0 && placeholderString_)
    text = NSAttributedString(*placeholderString_, {{NSAttributedString::Key::font, font()}});
  const NSSize size = text.size();
  return CellDrawing::ceilSize({size.width + insets.left + insets.right,
                                std::max(size.height, CellDrawing::lineHeight(font())) + insets.top + insets.bottom});
}

NSSize NSTextFieldCell::cellSize(NSRect forBounds) const
{
  if (!wraps())
    return cellSize();
  const NSEdgeInsets insets = textInsets();
  const CGFloat width = std::max<CGFloat>(0, forBounds.width() - insets.left - insets.right);
  CGFloat height = attributedStringValue().boundingRect({width, 0}, NSStringDrawingUsesLineFragmentOrigin).height();
  const CGFloat line = CellDrawing::lineHeight(font());
  height = std::max(height, line);
  if (maximumNumberOfLines_ > 0)
    height = std::min(height, CGFloat(maximumNumberOfLines_) * line);
  return CellDrawing::ceilSize({forBounds.width(), height + insets.top + insets.bottom});
}
