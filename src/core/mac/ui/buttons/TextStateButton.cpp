#include "core/mac/ui/buttons/TextStateButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

namespace {

NSBezierPath clippedRoundedPath(const NSRect& rect, CGFloat radius)
{
  NSBezierPath path = NSBezierPath::bezierPathWithRoundedRect(rect, radius, radius);
  path.setWindingRule(NSWindingRule::evenOdd);
  path.addClip();
  return path;
}

} // namespace

void drawStateTile(const NSRect& bounds, bool on, const std::shared_ptr<NSColor>& onColor,
                   const std::shared_ptr<NSColor>& fillColor)
{
  if (on) {
    // Half the stroke lies outside the clip: a 2-point ring along the edge.
    NSBezierPath ring = clippedRoundedPath(bounds, 8);
    onColor->setStroke();
    ring.setLineWidth(4);
    ring.stroke();
  }
  NSBezierPath tile =
      clippedRoundedPath(NSRect{bounds.minX() + 3, bounds.minY() + 3, bounds.width() - 6, bounds.height() - 6}, 4);
  fillColor->setFill();
  tile.fill();
  paletteNavbarAndButtonsForeground()->setStroke();
  tile.setLineWidth(1);
  tile.stroke();
}

TextStateButton::TextStateButton(NSRect frame) : BasicButton(frame) { setDefaults(); }

TextStateButton::TextStateButton(const NSCoder& coder) : BasicButton(coder) { setDefaults(); }

void TextStateButton::setDefaults()
{
  onColor_ = NSColor::controlAccentColor();
  textColor_ = paletteAllOnes();
  buttonColor_ = paletteDefaultBackground();
}

void TextStateButton::setup(const std::string& title, std::shared_ptr<NSColor> textColor,
                            std::shared_ptr<NSColor> buttonColor, std::shared_ptr<NSFont> font,
                            std::shared_ptr<NSColor> onColor, NSSize size)
{
  assertMainThread("TextStateButton.setup");
  setWantsLayer(true);
  setFrameSize(size);
  setBordered(false);
  setBorderColor(paletteDefaultBackground());
  setTitle(title);
  setFont(std::move(font));
  buttonColor_ = std::move(buttonColor);
  onColor_ = std::move(onColor);
  textColor_ = std::move(textColor);
  setNeedsDisplay(true);
}

void TextStateButton::draw(NSRect)
{
  assertMainThread("TextStateButton.draw");
  updateLayer();
  const NSRect b = bounds();
  drawStateTile(b, state() == NSControlStateValue::on, onColor_, buttonColor_);
  const std::string text = attributedTitle().string();
  if (text.empty())
    return;
  const NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, font() ? font() : systemFont18()},
                                                  {NSAttributedString::Key::foregroundColor, textColor_}};
  const NSSize size = NSStringDrawing::size(text, attributes);
  NSStringDrawing::draw(text, NSPoint{b.midX() - size.width / 2, b.midY() - size.height / 2}, attributes);
}

ImageOnlyStateButton::ImageOnlyStateButton(NSRect frame) : BasicButton(frame) { setDefaults(); }

ImageOnlyStateButton::ImageOnlyStateButton(const NSCoder& coder) : BasicButton(coder) { setDefaults(); }

void ImageOnlyStateButton::setDefaults()
{
  onColor_ = NSColor::controlAccentColor();
  buttonColor_ = paletteDefaultBackground();
}

void ImageOnlyStateButton::setup(std::shared_ptr<NSImage> image, std::shared_ptr<NSColor> buttonColor,
                                 std::shared_ptr<NSColor> onColor, NSSize size)
{
  assertMainThread("ImageOnlyStateButton.setup");
  setWantsLayer(true);
  setFrameSize(size);
  setBordered(false);
  buttonColor_ = std::move(buttonColor);
  onColor_ = std::move(onColor);
  setImage(std::move(image));
  setNeedsDisplay(true);
}

void ImageOnlyStateButton::draw(NSRect)
{
  assertMainThread("ImageOnlyStateButton.draw");
  updateLayer();
  const NSRect b = bounds();
  drawStateTile(b, state() == NSControlStateValue::on, onColor_, buttonColor_);
  const auto shown = image();
  if (!shown)
    return;
  const NSSize size = shown->size();
  const CGFloat scale = std::min(b.width() / size.width, b.height() / size.height);
  const CGFloat w = size.width * scale * 0.7, h = size.height * scale * 0.7;
  shown->draw(NSRect{0.5 * (b.width() - w), 0.5 * (b.height() - h), w, h});
}
