#include "platform/appkit/app/detail/AlertButton.h"

#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/appkit/views/NSEvent.h"

#include <algorithm>
#include <cmath>

namespace detail {

namespace {

constexpr CGFloat fontSize = 13;
constexpr CGFloat titlePadding = 14;
constexpr CGFloat minimumWidth = 80;

NSAttributedString::Attributes titleAttributes(const std::shared_ptr<NSColor>& color)
{
  return {{NSAttributedString::Key::font, NSFont::systemFont(fontSize)},
          {NSAttributedString::Key::foregroundColor, color}};
}

} // namespace

AlertButton::AlertButton(std::string title, std::function<void()> pressed)
    : NSView(NSRect{0, 0, minimumWidth, 28}), title_(std::move(title)), pressed_(std::move(pressed))
{
}

void AlertButton::setDefault(bool isDefault)
{
  default_ = isDefault;
  setNeedsDisplay(true);
}

CGFloat AlertButton::fittingWidth() const
{
  const NSSize text = NSStringDrawing::size(title_, titleAttributes(NSColor::labelColor()));
  return std::max(minimumWidth, std::ceil(text.width) + 2 * titlePadding);
}

void AlertButton::performClick()
{
  if (pressed_)
    pressed_();
}

void AlertButton::draw(NSRect)
{
  const NSRect bezel = bounds().insetBy(1, 1);
  auto path = NSBezierPath::bezierPathWithRoundedRect(bezel, 6, 6);
  std::shared_ptr<NSColor> fill = default_ ? NSColor::controlAccentColor() : NSColor::controlBackgroundColor();
  if (highlighted_)
    fill = fill->withAlphaComponent(0.7);
  fill->setFill();
  path.fill();
  if (!default_) {
    NSColor::gray()->withAlphaComponent(0.5)->setStroke();
    path.setLineWidth(1);
    path.stroke();
  }
  if (focused_ && NSPlatformSettings::shared().isFullKeyboardAccessEnabled()) {
    auto ring = NSBezierPath::bezierPathWithRoundedRect(bounds().insetBy(-1, -1), 7, 7);
    NSColor::controlAccentColor()->withAlphaComponent(0.6)->setStroke();
    ring.setLineWidth(2);
    ring.stroke();
  }
  const auto attributes = titleAttributes(default_ ? NSColor::white() : NSColor::labelColor());
  const NSSize text = NSStringDrawing::size(title_, attributes);
  NSStringDrawing::draw(title_, NSPoint{(bounds().width() - text.width) / 2, (bounds().height() - text.height) / 2},
                        attributes);
}

void AlertButton::mouseDown(const NSEvent&)
{
  highlighted_ = true;
  setNeedsDisplay(true);
}

void AlertButton::mouseUp(const NSEvent& event)
{
  highlighted_ = false;
  setNeedsDisplay(true);
  if (bounds().contains(convertFrom(event.locationInWindow(), nullptr)))
    performClick();
}

void AlertButton::keyDown(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::space) {
    performClick();
    return;
  }
  NSView::keyDown(event);
}

bool AlertButton::becomeFirstResponder()
{
  focused_ = true;
  setNeedsDisplay(true);
  return true;
}

bool AlertButton::resignFirstResponder()
{
  focused_ = false;
  setNeedsDisplay(true);
  return true;
}

} // namespace detail
