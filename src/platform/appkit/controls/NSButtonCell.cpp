#include "platform/appkit/controls/NSButtonCell.h"

#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSView.h"

#include <algorithm>

namespace {

constexpr CGFloat imageTitleGap = 4;
constexpr CGFloat bezelInset = 1;
constexpr CGFloat borderedContentInsetX = 6;

bool rightToLeft(const NSView* view)
{
  return view && view->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
}

// A horizontal alignment of text as it lands in a rectangle.
CGFloat alignedX(const NSAttributedString& text, NSRect rect, CGFloat width, bool rtl)
{
  NSTextAlignment alignment = NSTextAlignment::natural;
  if (text.length() > 0) {
    auto style = text.attribute(NSAttributedString::Key::paragraphStyle, 0);
    if (auto paragraph = std::any_cast<std::shared_ptr<NSParagraphStyle>>(&style); paragraph && *paragraph)
      alignment = (*paragraph)->alignment();
  }
  if (alignment == NSTextAlignment::natural)
    alignment = rtl ? NSTextAlignment::right : NSTextAlignment::left;
  switch (alignment) {
  case NSTextAlignment::center:
    return rect.minX() + (rect.width() - width) / 2;
  case NSTextAlignment::right:
    return rect.maxX() - width;
  default:
    return rect.minX();
  }
}

} // namespace

NSButtonCell::NSButtonCell() { setBordered(true); }

NSButtonCell::NSButtonCell(std::string textCell) : NSButtonCell() { title_ = std::move(textCell); }

NSButtonCell::NSButtonCell(std::shared_ptr<NSImage> imageCell) : NSButtonCell()
{
  setImage(std::move(imageCell));
  imagePosition_ = NSCellImagePosition::imageOnly;
}

NSButtonCell::NSButtonCell(const NSCoder&) : NSButtonCell() {}

void NSButtonCell::setTitle(std::string title)
{
  title_ = std::move(title);
  attributedTitle_.reset();
  needsDisplay();
}

NSAttributedString NSButtonCell::attributedTitle() const
{
  if (attributedTitle_)
    return *attributedTitle_;
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(isCheckOrRadio() ? NSTextAlignment::natural : NSTextAlignment::center);
  style->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  return NSAttributedString(title_, {{NSAttributedString::Key::font, font()},
                                     {NSAttributedString::Key::foregroundColor, defaultTextColor()},
                                     {NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(style)}});
}

void NSButtonCell::setAttributedTitle(std::optional<NSAttributedString> title)
{
  attributedTitle_ = std::move(title);
  if (attributedTitle_)
    title_ = attributedTitle_->string();
  needsDisplay();
}

void NSButtonCell::setAlternateTitle(std::string title)
{
  alternateTitle_ = std::move(title);
  needsDisplay();
}

void NSButtonCell::setAlternateImage(std::shared_ptr<NSImage> image)
{
  alternateImage_ = std::move(image);
  needsDisplay();
}

void NSButtonCell::setImagePosition(NSCellImagePosition position)
{
  imagePosition_ = position;
  needsDisplay();
}

void NSButtonCell::setImageScaling(NSImageScaling scaling)
{
  imageScaling_ = scaling;
  needsDisplay();
}

void NSButtonCell::setImageHugsTitle(bool hugs)
{
  imageHugsTitle_ = hugs;
  needsDisplay();
}

void NSButtonCell::setBezelStyle(NSBezelStyle style)
{
  bezelStyle_ = style;
  needsDisplay();
}

// The highlight rules of each type, as the platform sets them.
void NSButtonCell::setButtonType(NSButtonType type)
{
  buttonType_ = type;
  using M = NSCellStyleMask;
  switch (type) {
  case NSButtonType::momentaryLight:
  case NSButtonType::onOff:
    highlightsBy_ = {M::changeGrayCellMask | M::changeBackgroundCellMask};
    break;
  case NSButtonType::pushOnPushOff:
  case NSButtonType::momentaryPushIn:
    highlightsBy_ = {M::pushInCellMask | M::changeGrayCellMask | M::changeBackgroundCellMask};
    break;
  case NSButtonType::toggle:
    highlightsBy_ = {M::pushInCellMask | M::contentsCellMask};
    break;
  case NSButtonType::switch_:
  case NSButtonType::radio:
  case NSButtonType::momentaryChange:
    highlightsBy_ = {M::contentsCellMask};
    break;
  }
  if (isCheckOrRadio()) {
    setBordered(false);
    if (imagePosition_ == NSCellImagePosition::noImage)
      imagePosition_ = NSCellImagePosition::imageLeading;
  }
  needsDisplay();
}

void NSButtonCell::setKeyEquivalent(std::string key)
{
  keyEquivalent_ = std::move(key);
  needsDisplay();
}

void NSButtonCell::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  needsDisplay();
}

void NSButtonCell::setShowsBorderOnlyWhileMouseInside(bool shows)
{
  showsBorderOnlyWhileMouseInside_ = shows;
  needsDisplay();
}

void NSButtonCell::setMouseInside(bool inside)
{
  if (mouseInside_ == inside)
    return;
  mouseInside_ = inside;
  needsDisplay();
}

bool NSButtonCell::showsState() const
{
  switch (buttonType_) {
  case NSButtonType::pushOnPushOff:
  case NSButtonType::toggle:
  case NSButtonType::switch_:
  case NSButtonType::radio:
  case NSButtonType::onOff:
    return true;
  default:
    return false;
  }
}

// Three states cycle on, off, mixed; two toggle; a radio button only turns on.
NSControlStateValue NSButtonCell::nextState() const
{
  if (buttonType_ == NSButtonType::radio)
    return NSControlStateValue::on;
  if (!showsState())
    return state();
  switch (state()) {
  case NSControlStateValue::on:
    return NSControlStateValue::off;
  case NSControlStateValue::off:
    return allowsMixedState_ ? NSControlStateValue::mixed : NSControlStateValue::on;
  case NSControlStateValue::mixed:
    return NSControlStateValue::on;
  }
  return NSControlStateValue::on;
}

std::shared_ptr<NSColor> NSButtonCell::defaultTextColor() const
{
  if (isDefaultButton() && drawsBezel())
    return ControlLook::onAccentText();
  if (auto button = dynamic_cast<NSButton*>(owningView()); button && button->contentTintColor())
    return button->contentTintColor();
  return NSColor::labelColor();
}

bool NSButtonCell::isFlipped() const { return owningView() && owningView()->isFlipped(); }

bool NSButtonCell::drawsBezel() const
{
  return isBordered() && !isCheckOrRadio() && (!showsBorderOnlyWhileMouseInside_ || mouseInside_ || isHighlighted());
}

bool NSButtonCell::showsAlternate() const
{
  if (isHighlighted() && highlightsBy_.contains(NSCellStyleMask::contentsCellMask))
    return true;
  return showsState() && !isCheckOrRadio() && state() == NSControlStateValue::on;
}

std::shared_ptr<NSImage> NSButtonCell::shownImage() const
{
  if (imagePosition_ == NSCellImagePosition::noImage)
    return nullptr;
  if (showsAlternate() && alternateImage_)
    return alternateImage_;
  return image();
}

NSAttributedString NSButtonCell::shownTitle() const
{
  if (imagePosition_ == NSCellImagePosition::imageOnly)
    return {};
  NSAttributedString title = attributedTitle();
  if (showsAlternate() && !alternateTitle_.empty()) {
    NSRange all;
    auto attributes = title.length() ? title.attributes(0, &all) : NSAttributedString::Attributes{};
    if (attributes.empty())
      attributes = {{NSAttributedString::Key::font, font()},
                    {NSAttributedString::Key::foregroundColor, defaultTextColor()}};
    title = NSAttributedString(alternateTitle_, attributes);
  }
  // Disabled content is dimmed, unless the caller chose the colours.
  return isEnabled() || attributedTitle_ ? title : CellDrawing::dimmed(title);
}

NSSize NSButtonCell::imageSizeFor(NSSize available) const
{
  auto image = shownImage();
  if (!image)
    return NSZeroSize;
  return CellDrawing::imageRect(image->size(), NSRect(NSZeroPoint, available), imageScaling_,
                                CellDrawing::Placement::center, false)
      .size;
}

NSButtonCell::Layout NSButtonCell::layout(NSRect bounds) const
{
  Layout result;
  const bool rtl = rightToLeft(owningView());
  if (isCheckOrRadio()) {
    const CGFloat side = controlSize() == NSControlSize::regular ? ControlLook::checkBoxSide : 12;
    const CGFloat x = rtl ? bounds.maxX() - side - 1 : bounds.minX() + 1;
    result.glyph = {x, bounds.midY() - side / 2, side, side};
    const CGFloat titleX = rtl ? bounds.minX() : result.glyph.maxX() + ControlLook::checkBoxTitleGap;
    const CGFloat titleEnd = rtl ? result.glyph.minX() - ControlLook::checkBoxTitleGap : bounds.maxX();
    result.title = {titleX, bounds.minY(), std::max<CGFloat>(0, titleEnd - titleX), bounds.height()};
    return result;
  }
  NSRect content = bounds;
  if (isBordered() && bezelStyle_ != NSBezelStyle::circular)
    content = bounds.insetBy(borderedContentInsetX, 0);
  const auto image = shownImage();
  const NSAttributedString title = shownTitle();
  NSCellImagePosition position = imagePosition_;
  if (!image)
    position = NSCellImagePosition::noImage;
  else if (title.length() == 0)
    position = NSCellImagePosition::imageOnly;
  if (position == NSCellImagePosition::imageLeading)
    position = rtl ? NSCellImagePosition::imageRight : NSCellImagePosition::imageLeft;
  if (position == NSCellImagePosition::imageTrailing)
    position = rtl ? NSCellImagePosition::imageLeft : NSCellImagePosition::imageRight;

  const NSSize titleSize = title.size();
  switch (position) {
  case NSCellImagePosition::noImage:
    result.title = content;
    break;
  case NSCellImagePosition::imageOnly: {
    const NSSize size = imageSizeFor(content.size);
    result.image = {content.midX() - size.width / 2, content.midY() - size.height / 2, size.width, size.height};
    break;
  }
  case NSCellImagePosition::imageLeft:
  case NSCellImagePosition::imageRight: {
    const NSSize size = imageSizeFor(content.size);
    const bool left = position == NSCellImagePosition::imageLeft;
    const CGFloat total = std::min(content.width(), size.width + imageTitleGap + titleSize.width);
    CGFloat imageX = left ? content.minX() : content.maxX() - size.width;
    if (imageHugsTitle_)
      imageX = left ? content.midX() - total / 2 : content.midX() + total / 2 - size.width;
    result.image = {imageX, content.midY() - size.height / 2, size.width, size.height};
    if (imageHugsTitle_)
      result.title = left ? NSRect(imageX + size.width + imageTitleGap, content.minY(), titleSize.width, content.height())
                          : NSRect(imageX - imageTitleGap - titleSize.width, content.minY(), titleSize.width,
                                   content.height());
    else
      result.title = left ? NSRect(imageX + size.width + imageTitleGap, content.minY(),
                                   std::max<CGFloat>(0, content.maxX() - imageX - size.width - imageTitleGap),
                                   content.height())
                          : NSRect(content.minX(), content.minY(),
                                   std::max<CGFloat>(0, imageX - imageTitleGap - content.minX()), content.height());
    break;
  }
  case NSCellImagePosition::imageAbove:
  case NSCellImagePosition::imageBelow: {
    const CGFloat titleHeight = std::min(titleSize.height, content.height());
    const NSSize size = imageSizeFor({content.width(), std::max<CGFloat>(0, content.height() - titleHeight - imageTitleGap)});
    const CGFloat total = size.height + imageTitleGap + titleHeight;
    // "Above" is towards the top on screen, which is the low y of a flipped view.
    const bool imageFirstInY = (position == NSCellImagePosition::imageAbove) == isFlipped();
    const CGFloat start = content.midY() - total / 2;
    const CGFloat imageY = imageFirstInY ? start : start + titleHeight + imageTitleGap;
    const CGFloat titleY = imageFirstInY ? start + size.height + imageTitleGap : start;
    result.image = {content.midX() - size.width / 2, imageY, size.width, size.height};
    result.title = {content.minX(), titleY, content.width(), titleHeight};
    break;
  }
  default:
    result.title = content;
    break;
  }
  return result;
}

NSRect NSButtonCell::bezelRect(NSRect frame) const
{
  if (bezelStyle_ == NSBezelStyle::circular) {
    const CGFloat side = std::min(frame.width(), frame.height()) - 2 * bezelInset;
    return {frame.midX() - side / 2, frame.midY() - side / 2, side, side};
  }
  return frame.insetBy(bezelInset, bezelInset);
}

namespace {

NSBezierPath bezelPath(NSBezelStyle style, NSRect rect)
{
  switch (style) {
  case NSBezelStyle::circular:
    return NSBezierPath::bezierPathWithOvalInRect(rect);
  case NSBezelStyle::inline_:
    return NSBezierPath::bezierPathWithRoundedRect(rect, rect.height() / 2, rect.height() / 2);
  case NSBezelStyle::regularSquare:
    return NSBezierPath::bezierPathWithRoundedRect(rect, 2, 2);
  case NSBezelStyle::rounded:
    break;
  }
  return NSBezierPath::bezierPathWithRoundedRect(rect, ControlLook::buttonCornerRadius, ControlLook::buttonCornerRadius);
}

std::shared_ptr<NSColor> maybeDimmed(const std::shared_ptr<NSColor>& color, bool enabled)
{
  return enabled ? color : ControlLook::dimmed(color);
}

} // namespace

void NSButtonCell::drawBezel(NSRect withFrame, NSView&)
{
  const NSRect rect = bezelRect(withFrame);
  if (rect.isEmpty())
    return;
  using M = NSCellStyleMask;
  const bool pressed = isHighlighted() && (highlightsBy_.contains(M::pushInCellMask) ||
                                           highlightsBy_.contains(M::changeGrayCellMask) ||
                                           highlightsBy_.contains(M::changeBackgroundCellMask));
  const bool on = showsState() && state() == NSControlStateValue::on;
  std::shared_ptr<NSColor> fill = backgroundColor_ ? backgroundColor_ : ControlLook::buttonFill();
  if (bezelStyle_ == NSBezelStyle::inline_ && !backgroundColor_)
    fill = ControlLook::trackFill();
  if (isDefaultButton())
    fill = NSColor::controlAccentColor();
  else if (pressed || on)
    fill = ControlLook::buttonFillPressed();
  NSBezierPath path = bezelPath(bezelStyle_, rect);
  maybeDimmed(fill, isEnabled())->setFill();
  path.fill();
  if (isDefaultButton() && pressed) {
    NSColor::colorWithWhite(0, 0.18)->setFill();
    path.fill();
  }
  if (!isDefaultButton() && bezelStyle_ != NSBezelStyle::inline_) {
    NSBezierPath border = bezelPath(bezelStyle_, rect.insetBy(0.5, 0.5));
    border.setLineWidth(1);
    maybeDimmed(ControlLook::controlBorder(), isEnabled())->setStroke();
    border.stroke();
  }
}

void NSButtonCell::drawGlyph(NSRect rect) const
{
  const bool radio = buttonType_ == NSButtonType::radio;
  const bool enabled = isEnabled();
  const NSControlStateValue value = state();
  NSBezierPath shape = radio ? NSBezierPath::bezierPathWithOvalInRect(rect)
                             : NSBezierPath::bezierPathWithRoundedRect(rect, 3, 3);
  if (value == NSControlStateValue::off) {
    maybeDimmed(ControlLook::fieldFill(), enabled)->setFill();
    shape.fill();
    NSBezierPath border = radio ? NSBezierPath::bezierPathWithOvalInRect(rect.insetBy(0.5, 0.5))
                                : NSBezierPath::bezierPathWithRoundedRect(rect.insetBy(0.5, 0.5), 2.5, 2.5);
    maybeDimmed(ControlLook::controlBorder(), enabled)->setStroke();
    border.stroke();
  } else {
    maybeDimmed(NSColor::controlAccentColor(), enabled)->setFill();
    shape.fill();
    maybeDimmed(ControlLook::onAccentText(), enabled)->setFill();
    maybeDimmed(ControlLook::onAccentText(), enabled)->setStroke();
    // Marks are given top-down (y from the top of the glyph) and placed for the view.
    const bool flipped = isFlipped();
    auto at = [&](CGFloat fx, CGFloat fyFromTop) {
      const CGFloat y = flipped ? rect.minY() + fyFromTop * rect.height() : rect.maxY() - fyFromTop * rect.height();
      return NSPoint{rect.minX() + fx * rect.width(), y};
    };
    if (value == NSControlStateValue::mixed) {
      NSBezierPath dash;
      dash.move(at(0.28, 0.5));
      dash.line(at(0.72, 0.5));
      dash.setLineWidth(2);
      dash.stroke();
    } else if (radio) {
      const CGFloat dot = rect.width() * 0.36;
      NSBezierPath::bezierPathWithOvalInRect({rect.midX() - dot / 2, rect.midY() - dot / 2, dot, dot}).fill();
    } else {
      NSBezierPath check;
      check.move(at(0.24, 0.52));
      check.line(at(0.43, 0.72));
      check.line(at(0.77, 0.3));
      check.setLineWidth(2);
      check.setLineCapStyle(NSLineCapStyle::round);
      check.setLineJoinStyle(NSLineJoinStyle::round);
      check.stroke();
    }
  }
  if (isHighlighted()) {
    NSColor::colorWithWhite(0, 0.12)->setFill();
    shape.fill();
  }
}

NSRect NSButtonCell::drawTitle(const NSAttributedString& title, NSRect withFrame, NSView& in)
{
  if (title.length() == 0 || withFrame.isEmpty())
    return {withFrame.origin, NSZeroSize};
  NSSize size = title.size();
  // A title that wraps at the frame's width shows all its lines when the frame has room
  // for them, centred as one block.
  const CGFloat wrapped = title.boundingRect({withFrame.width(), 0}, NSStringDrawingUsesLineFragmentOrigin).height();
  if (wrapped > size.height && wrapped <= withFrame.height())
    size = {withFrame.width(), wrapped};
  const CGFloat height = std::min(size.height, withFrame.height());
  // A title taller than its frame is laid out whole and cut at the frame: a box shorter
  // than the first line would hold no line at all.
  const NSRect lineRect{withFrame.minX(), withFrame.midY() - size.height / 2, withFrame.width(), size.height};
  if (auto context = NSGraphicsContext::current()) {
    context->saveGraphicsState();
    NSBezierPath::bezierPathWithRect(withFrame).addClip();
    title.draw(lineRect, NSStringDrawingUsesLineFragmentOrigin);
    context->restoreGraphicsState();
  }
  const CGFloat width = std::min(size.width, withFrame.width());
  return {alignedX(title, withFrame, width, rightToLeft(&in)), withFrame.midY() - height / 2, width, height};
}

void NSButtonCell::drawImage(const std::shared_ptr<NSImage>& image, NSRect withFrame, NSView&)
{
  if (!image || withFrame.isEmpty())
    return;
  std::shared_ptr<NSColor> tint;
  auto button = dynamic_cast<NSButton*>(owningView());
  if (button && button->contentTintColor())
    tint = button->contentTintColor();
  else if (image->isTemplate())
    tint = isDefaultButton() && drawsBezel() ? ControlLook::onAccentText() : NSColor::labelColor();
  const CGFloat fraction = !isEnabled() && imageDimsWhenDisabled_ ? 0.5 : 1.0;
  CellDrawing::drawImage(*image, withFrame, fraction, tint);
}

void NSButtonCell::draw(NSRect withFrame, NSView& in)
{
  if (drawsBezel())
    drawBezel(withFrame, in);
  drawInterior(withFrame, in);
}

void NSButtonCell::drawInterior(NSRect withFrame, NSView& in)
{
  const Layout parts = layout(withFrame);
  if (isCheckOrRadio())
    drawGlyph(parts.glyph);
  if (auto image = shownImage(); image && !parts.image.isEmpty())
    drawImage(image, parts.image, in);
  const NSAttributedString title = shownTitle();
  if (title.length() > 0)
    drawTitle(title, parts.title, in);
}

NSRect NSButtonCell::focusRingMaskBounds(NSRect forBounds, NSView&)
{
  if (isCheckOrRadio())
    return layout(forBounds).glyph;
  return isBordered() ? bezelRect(forBounds) : forBounds;
}

void NSButtonCell::drawFocusRingMask(NSRect withFrame, NSView&)
{
  if (isCheckOrRadio()) {
    const NSRect glyph = layout(withFrame).glyph;
    (buttonType_ == NSButtonType::radio ? NSBezierPath::bezierPathWithOvalInRect(glyph)
                                        : NSBezierPath::bezierPathWithRoundedRect(glyph, 3, 3))
        .fill();
    return;
  }
  if (isBordered())
    bezelPath(bezelStyle_, bezelRect(withFrame)).fill();
  else
    NSBezierPath::bezierPathWithRect(withFrame).fill();
}

NSRect NSButtonCell::titleRect(NSRect forBounds) const { return layout(forBounds).title; }

NSRect NSButtonCell::imageRect(NSRect forBounds) const { return layout(forBounds).image; }

NSRect NSButtonCell::drawingRect(NSRect forBounds) const
{
  return isBordered() && !isCheckOrRadio() ? bezelRect(forBounds) : forBounds;
}

NSSize NSButtonCell::cellSize() const
{
  const NSAttributedString title = imagePosition_ == NSCellImagePosition::imageOnly ? NSAttributedString() : attributedTitle();
  const NSSize titleSize = title.size();
  const CGFloat lineHeight = CellDrawing::lineHeight(font());
  if (isCheckOrRadio()) {
    const CGFloat side = controlSize() == NSControlSize::regular ? ControlLook::checkBoxSide : 12;
    const CGFloat titleWidth = titleSize.width > 0 ? ControlLook::checkBoxTitleGap + titleSize.width : 0;
    return CellDrawing::ceilSize({side + 2 + titleWidth, std::max(side + 4, lineHeight)});
  }
  const NSSize imageSize = image() && imagePosition_ != NSCellImagePosition::noImage ? image()->size() : NSZeroSize;
  NSSize content = titleSize;
  if (imageSize.width > 0) {
    switch (imagePosition_) {
    case NSCellImagePosition::imageOnly:
      content = imageSize;
      break;
    case NSCellImagePosition::imageAbove:
    case NSCellImagePosition::imageBelow:
      content = {std::max(imageSize.width, titleSize.width),
                 imageSize.height + (titleSize.height > 0 ? imageTitleGap + titleSize.height : 0)};
      break;
    default:
      content = {imageSize.width + (titleSize.width > 0 ? imageTitleGap + titleSize.width : 0),
                 std::max(imageSize.height, titleSize.height)};
      break;
    }
  }
  if (!isBordered())
    return CellDrawing::ceilSize({content.width + 2 * ControlLook::textPadding, std::max(content.height, lineHeight)});
  switch (bezelStyle_) {
  case NSBezelStyle::circular: {
    const CGFloat side = std::max(content.width, content.height) + 8;
    return CellDrawing::ceilSize({side, side});
  }
  case NSBezelStyle::inline_:
    return CellDrawing::ceilSize({content.width + 16, std::max<CGFloat>(18, content.height + 4)});
  default:
    return CellDrawing::ceilSize({content.width + 2 * ControlLook::buttonHorizontalPadding,
                                  std::max(ControlLook::buttonHeight, content.height + 4)});
  }
}
