#include "platform/appkit/controls/NSBox.h"

#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"

#include <algorithm>

namespace {
constexpr CGFloat primaryCornerRadius = 5;
constexpr CGFloat titleGap = 3;
} // namespace

NSBox::NSBox(NSRect frame) : NSView(frame) { setDefaultAccessibilityElement(true); }

NSBox::NSBox(const NSCoder&) : NSBox(NSZeroRect) {}

void NSBox::didMake()
{
  NSView::didMake();
  setContentView(make<NSView>());
}

void NSBox::setBoxType(NSBoxType type)
{
  boxType_ = type;
  placeContentView();
  setNeedsDisplay(true);
}

void NSBox::setTitle(std::string title)
{
  title_ = std::move(title);
  placeContentView();
  setNeedsDisplay(true);
}

void NSBox::setTitlePosition(NSTitlePosition position)
{
  titlePosition_ = position;
  placeContentView();
  setNeedsDisplay(true);
}

std::shared_ptr<NSFont> NSBox::titleFont() const
{
  return titleFont_ ? titleFont_ : NSFont::systemFont(NSFont::smallSystemFontSize());
}

void NSBox::setTitleFont(std::shared_ptr<NSFont> font)
{
  titleFont_ = std::move(font);
  placeContentView();
  setNeedsDisplay(true);
}

void NSBox::setBorderWidth(CGFloat width)
{
  borderWidth_ = std::max<CGFloat>(0, width);
  placeContentView();
  setNeedsDisplay(true);
}

std::shared_ptr<NSColor> NSBox::borderColor() const
{
  return borderColor_ ? borderColor_ : ControlLook::separator();
}

void NSBox::setBorderColor(std::shared_ptr<NSColor> color)
{
  borderColor_ = std::move(color);
  setNeedsDisplay(true);
}

std::shared_ptr<NSColor> NSBox::fillColor() const { return fillColor_ ? fillColor_ : NSColor::clear(); }

void NSBox::setFillColor(std::shared_ptr<NSColor> color)
{
  fillColor_ = std::move(color);
  setNeedsDisplay(true);
}

void NSBox::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = std::max<CGFloat>(0, radius);
  setNeedsDisplay(true);
}

void NSBox::setTransparent(bool transparent)
{
  transparent_ = transparent;
  setNeedsDisplay(true);
}

void NSBox::setContentView(std::shared_ptr<NSView> view)
{
  if (contentView_)
    contentView_->removeFromSuperview();
  contentView_ = std::move(view);
  if (contentView_) {
    addSubview(contentView_);
    placeContentView();
  }
}

void NSBox::setContentViewMargins(NSSize margins)
{
  margins_ = margins;
  placeContentView();
}

CGFloat NSBox::titleBandHeight() const
{
  if (boxType_ != NSBoxType::primary || title_.empty() || titlePosition_ == NSTitlePosition::noTitle)
    return 0;
  return CellDrawing::lineHeight(titleFont()) + titleGap;
}

// The title band is at the top on screen: high y unless the box is flipped.
NSRect NSBox::borderRect() const
{
  const NSRect all = bounds();
  const CGFloat band = titlePosition_ == NSTitlePosition::aboveTop ? titleBandHeight() : titleBandHeight() / 2;
  return {all.minX(), isFlipped() ? all.minY() + band : all.minY(), all.width(), std::max<CGFloat>(0, all.height() - band)};
}

NSRect NSBox::titleRect() const
{
  if (titleBandHeight() <= 0)
    return NSZeroRect;
  const NSRect all = bounds();
  const CGFloat height = CellDrawing::lineHeight(titleFont());
  const CGFloat width = std::min(NSAttributedString(title_, {{NSAttributedString::Key::font, titleFont()}}).size().width + 4,
                                 std::max<CGFloat>(0, all.width() - 16));
  return {all.minX() + 8, isFlipped() ? all.minY() : all.maxY() - height, width, height};
}

void NSBox::placeContentView()
{
  if (!contentView_)
    return;
  NSRect inner = borderRect();
  if (boxType_ == NSBoxType::separator) {
    contentView_->setFrame({inner.origin, NSZeroSize});
    return;
  }
  const CGFloat border = boxType_ == NSBoxType::custom ? borderWidth_ : 1;
  inner = inner.insetBy(border, border);
  if (titlePosition_ == NSTitlePosition::atTop && titleBandHeight() > 0) {
    // The title sits on the top border; the content starts below it.
    const CGFloat below = titleBandHeight() / 2;
    inner = {inner.minX(), isFlipped() ? inner.minY() + below : inner.minY(), inner.width(),
             std::max<CGFloat>(0, inner.height() - below)};
  }
  inner = inner.insetBy(margins_.width, margins_.height);
  contentView_->setFrame({inner.origin, {std::max<CGFloat>(0, inner.width()), std::max<CGFloat>(0, inner.height())}});
}

void NSBox::setFrame(NSRect frame)
{
  NSView::setFrame(frame);
  placeContentView();
}

void NSBox::layout()
{
  NSView::layout();
  placeContentView();
}

void NSBox::draw(NSRect)
{
  if (transparent_)
    return;
  const NSRect all = bounds();
  if (boxType_ == NSBoxType::separator) {
    // A rule along the longer side, one point thick.
    borderColor()->setFill();
    if (all.width() >= all.height())
      NSBezierPath::bezierPathWithRect({all.minX(), all.midY() - 0.5, all.width(), 1}).fill();
    else
      NSBezierPath::bezierPathWithRect({all.midX() - 0.5, all.minY(), 1, all.height()}).fill();
    return;
  }
  const NSRect rect = borderRect();
  if (boxType_ == NSBoxType::custom) {
    NSBezierPath shape = NSBezierPath::bezierPathWithRoundedRect(rect, cornerRadius_, cornerRadius_);
    fillColor()->setFill();
    shape.fill();
    if (borderWidth_ > 0) {
      const CGFloat half = borderWidth_ / 2;
      NSBezierPath border = NSBezierPath::bezierPathWithRoundedRect(
          rect.insetBy(half, half), std::max<CGFloat>(0, cornerRadius_ - half), std::max<CGFloat>(0, cornerRadius_ - half));
      border.setLineWidth(borderWidth_);
      borderColor()->setStroke();
      border.stroke();
    }
    return;
  }
  NSBezierPath shape = NSBezierPath::bezierPathWithRoundedRect(rect.insetBy(0.5, 0.5), primaryCornerRadius,
                                                               primaryCornerRadius);
  (fillColor_ ? fillColor_ : ControlLook::groupFill())->setFill();
  shape.fill();
  borderColor()->setStroke();
  shape.stroke();
  if (titleBandHeight() > 0) {
    const NSRect titleArea = titleRect();
    if (titlePosition_ == NSTitlePosition::atTop) {
      // The title interrupts the top border.
      NSColor::windowBackgroundColor()->setFill();
      NSBezierPath::bezierPathWithRect(titleArea).fill();
    }
    NSAttributedString(title_, {{NSAttributedString::Key::font, titleFont()},
                                {NSAttributedString::Key::foregroundColor, NSColor::labelColor()}})
        .draw(titleArea.insetBy(2, 0), NSStringDrawingUsesLineFragmentOrigin);
  }
}

NSAccessibilityRole NSBox::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityGroupRole;
}

std::optional<std::string> NSBox::accessibilityLabel() const
{
  if (auto label = explicitAccessibilityLabel())
    return label;
  if (!title_.empty() && boxType_ == NSBoxType::primary && titlePosition_ != NSTitlePosition::noTitle)
    return title_;
  return std::nullopt;
}
