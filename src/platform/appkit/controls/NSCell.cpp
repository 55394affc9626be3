#include "platform/appkit/controls/NSCell.h"

#include "platform/appkit/controls/NSText.h"
#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSView.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

NSCell::NSCell() = default;

NSCell::NSCell(std::string textCell) : contents_(std::move(textCell)) {}

NSCell::NSCell(std::shared_ptr<NSImage> imageCell) : image_(std::move(imageCell)) {}

NSCell::NSCell(const NSCoder&) {}

NSCell::~NSCell() = default;

std::shared_ptr<NSView> NSCell::controlView() const
{
  return controlView_ ? std::static_pointer_cast<NSView>(controlView_->weak_from_this().lock()) : nullptr;
}

void NSCell::needsDisplay() const
{
  if (controlView_) {
    controlView_->invalidateIntrinsicContentSize();
    controlView_->setNeedsDisplay(true);
  }
}

void NSCell::setEnabled(bool enabled)
{
  enabled_ = enabled;
  needsDisplay();
}

void NSCell::setState(NSControlStateValue state)
{
  state_ = state;
  needsDisplay();
}

void NSCell::setHighlighted(bool highlighted)
{
  if (highlighted_ == highlighted)
    return;
  highlighted_ = highlighted;
  needsDisplay();
}

void NSCell::setEditable(bool editable)
{
  editable_ = editable;
  needsDisplay();
}

void NSCell::setSelectable(bool selectable) { selectable_ = selectable; }

void NSCell::setBordered(bool bordered)
{
  bordered_ = bordered;
  if (bordered)
    bezeled_ = false;
  needsDisplay();
}

void NSCell::setBezeled(bool bezeled)
{
  bezeled_ = bezeled;
  if (bezeled)
    bordered_ = false;
  needsDisplay();
}

// Value

std::string NSCell::stringValue() const { return contents_.string(); }

void NSCell::setStringValue(std::string value)
{
  contents_ = NSAttributedString(std::move(value));
  attributed_ = false;
  number_.reset();
  needsDisplay();
}

std::shared_ptr<NSColor> NSCell::defaultTextColor() const { return NSColor::labelColor(); }

std::shared_ptr<NSParagraphStyle> NSCell::paragraphStyle() const
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(alignment_);
  // A cell that does not wrap keeps its text on one line.
  const bool wrapping = lineBreakMode_ == NSLineBreakMode::byWordWrapping || lineBreakMode_ == NSLineBreakMode::byCharWrapping;
  style->setLineBreakMode(wraps_ || !wrapping ? lineBreakMode_ : NSLineBreakMode::byClipping);
  return style;
}

NSAttributedString NSCell::attributedStringValue() const
{
  if (attributed_)
    return contents_;
  return NSAttributedString(contents_.string(), {{NSAttributedString::Key::font, font()},
                                                 {NSAttributedString::Key::foregroundColor, defaultTextColor()},
                                                 {NSAttributedString::Key::paragraphStyle, paragraphStyle()}});
}

void NSCell::setAttributedStringValue(NSAttributedString value)
{
  contents_ = std::move(value);
  attributed_ = true;
  number_.reset();
  needsDisplay();
}

std::any NSCell::objectValue() const
{
  if (number_)
    return *number_;
  if (attributed_)
    return contents_;
  return contents_.string();
}

void NSCell::setObjectValue(const std::any& value)
{
  if (auto text = std::any_cast<std::string>(&value))
    setStringValue(*text);
  else if (auto attributed = std::any_cast<NSAttributedString>(&value))
    setAttributedStringValue(*attributed);
  else if (auto number = std::any_cast<double>(&value))
    setDoubleValue(*number);
  else if (auto integer = std::any_cast<int>(&value))
    setDoubleValue(*integer);
  else if (auto wide = std::any_cast<long>(&value))
    setDoubleValue(double(*wide));
  else
    setStringValue({});
}

double NSCell::doubleValue() const
{
  if (number_)
    return *number_;
  const std::string& text = contents_.string();
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t')
    ++start;
  char* end = nullptr;
  const double parsed = std::strtod(start, &end);
  return end == start || !std::isfinite(parsed) ? 0 : parsed;
}

void NSCell::setDoubleValue(double value)
{
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  contents_ = NSAttributedString(std::string(buffer, written.ptr));
  attributed_ = false;
  number_ = value;
  needsDisplay();
}

std::shared_ptr<NSFont> NSCell::font() const
{
  if (font_)
    return font_;
  if (controlView_)
    if (auto inherited = controlView_->environmentFont())
      return inherited;
  return NSFont::systemFont(controlSize_ == NSControlSize::regular || controlSize_ == NSControlSize::large
                                ? NSFont::systemFontSize()
                                : NSFont::smallSystemFontSize());
}

void NSCell::setFont(std::shared_ptr<NSFont> font)
{
  font_ = std::move(font);
  needsDisplay();
}

void NSCell::setAlignment(NSTextAlignment alignment)
{
  alignment_ = alignment;
  needsDisplay();
}

void NSCell::setLineBreakMode(NSLineBreakMode mode)
{
  lineBreakMode_ = mode;
  needsDisplay();
}

void NSCell::setTruncatesLastVisibleLine(bool truncates)
{
  truncatesLastVisibleLine_ = truncates;
  needsDisplay();
}

void NSCell::setWraps(bool wraps)
{
  wraps_ = wraps;
  needsDisplay();
}

void NSCell::setControlSize(NSControlSize size)
{
  controlSize_ = size;
  needsDisplay();
}

void NSCell::setImage(std::shared_ptr<NSImage> image)
{
  image_ = std::move(image);
  needsDisplay();
}

// Drawing

void NSCell::draw(NSRect withFrame, NSView& in) { drawInterior(withFrame, in); }

void NSCell::drawInterior(NSRect withFrame, NSView& in)
{
  if (image_) {
    const NSRect rect = CellDrawing::imageRect(image_->size(), imageRect(withFrame),
                                               NSImageScaling::scaleProportionallyDown,
                                               CellDrawing::Placement::center, in.isFlipped());
    CellDrawing::drawImage(*image_, rect, isEnabled() ? 1.0 : 0.5, nullptr);
    return;
  }
  drawText(attributedStringValue(), titleRect(withFrame));
}

void NSCell::drawText(const NSAttributedString& text, NSRect titleRect) const
{
  if (text.length() == 0 || titleRect.isEmpty())
    return;
  unsigned options = NSStringDrawingUsesLineFragmentOrigin;
  if (wraps_ && truncatesLastVisibleLine_)
    options |= NSStringDrawingTruncatesLastVisibleLine;
  (isEnabled() ? text : CellDrawing::dimmed(text)).draw(titleRect, options);
}

void NSCell::drawFocusRingMask(NSRect withFrame, NSView&) { NSBezierPath::bezierPathWithRect(withFrame).fill(); }

NSRect NSCell::focusRingMaskBounds(NSRect forBounds, NSView&) { return forBounds; }

NSRect NSCell::titleRect(NSRect forBounds) const
{
  return {forBounds.minX() + ControlLook::textPadding, forBounds.minY(),
          std::max<CGFloat>(0, forBounds.width() - 2 * ControlLook::textPadding), forBounds.height()};
}

NSRect NSCell::drawingRect(NSRect forBounds) const { return forBounds; }

NSRect NSCell::imageRect(NSRect forBounds) const { return forBounds; }

NSSize NSCell::cellSize() const
{
  if (image_)
    return image_->size();
  const NSSize text = attributedStringValue().size();
  return CellDrawing::ceilSize({text.width + 2 * ControlLook::textPadding,
                                std::max(text.height, CellDrawing::lineHeight(font()))});
}

NSSize NSCell::cellSize(NSRect forBounds) const
{
  if (!wraps_ || image_)
    return cellSize();
  const CGFloat width = titleRect(forBounds).width();
  const NSRect used = attributedStringValue().boundingRect({width, 0}, NSStringDrawingUsesLineFragmentOrigin);
  const NSSize natural = cellSize();
  return CellDrawing::ceilSize({forBounds.width(), natural.height - CellDrawing::lineHeight(font()) +
                                                       std::max(used.height(), CellDrawing::lineHeight(font()))});
}

// Editing

void NSCell::select(NSRect withFrame, NSView& in, NSText& editor, const std::shared_ptr<NSObject>&, long start,
                    long length)
{
  editor.setFont(font());
  editor.setAlignment(alignment_);
  editor.setString(stringValue());
  editor.setFrame(withFrame);
  in.addSubview(std::static_pointer_cast<NSView>(editor.shared_from_this()));
  editor.setSelectedRange({std::size_t(std::max(0L, start)), std::size_t(std::max(0L, length))});
}

void NSCell::edit(NSRect withFrame, NSView& in, NSText& editor, const std::shared_ptr<NSObject>& delegate,
                  const NSEvent*)
{
  select(withFrame, in, editor, delegate, long(stringValue().size()), 0);
}

void NSCell::endEditing(NSText& editor) { editor.removeFromSuperview(); }

// Accessibility: the control's.

namespace {
NSAccessibilityProtocol* control(NSView* view) { return view; }
} // namespace

#define FORWARD_GET(type, name)                                                                                    \
  type NSCell::name() const { return controlView_ ? control(controlView_)->name() : NSAccessibilityProtocol::name(); }
#define FORWARD_SET(type, name)                                                                                    \
  void NSCell::name(type value)                                                                                   \
  {                                                                                                                \
    if (controlView_)                                                                                              \
      control(controlView_)->name(std::move(value));                                                              \
    else                                                                                                           \
      NSAccessibilityProtocol::name(std::move(value));                                                             \
  }

FORWARD_GET(std::optional<std::string>, accessibilityLabel)
FORWARD_SET(std::optional<std::string>, setAccessibilityLabel)
FORWARD_GET(std::optional<std::string>, accessibilityHelp)
FORWARD_SET(std::optional<std::string>, setAccessibilityHelp)
FORWARD_GET(std::optional<std::string>, accessibilityTitle)
FORWARD_SET(std::optional<std::string>, setAccessibilityTitle)
FORWARD_GET(std::any, accessibilityValue)
FORWARD_SET(std::any, setAccessibilityValue)
FORWARD_GET(NSAccessibilityRole, accessibilityRole)
FORWARD_SET(NSAccessibilityRole, setAccessibilityRole)
FORWARD_GET(NSAccessibilitySubrole, accessibilitySubrole)
FORWARD_GET(bool, isAccessibilityElement)
FORWARD_GET(bool, isAccessibilityEnabled)
FORWARD_GET(NSRect, accessibilityFrame)
FORWARD_GET(std::shared_ptr<NSObject>, accessibilityParent)
FORWARD_GET(std::vector<std::shared_ptr<NSObject>>, accessibilityChildren)
FORWARD_GET(bool, isAccessibilityFocused)
#undef FORWARD_GET
#undef FORWARD_SET
