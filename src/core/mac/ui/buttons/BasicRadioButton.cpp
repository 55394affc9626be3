#include "core/mac/ui/buttons/BasicRadioButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

void BasicRadioButton::draw(NSRect)
{
  assertMainThread("BasicRadioButton.draw");
  // A layer (given by the focus border) shows the background as it resolves now.
  updateLayer();
  const NSRect b = bounds();
  const CGFloat x0 = isRTOL() ? b.maxX() - 15 : 0;
  if (const auto text = attributedTitle().string(); !text.empty()) {
    const auto font = this->font() ? this->font() : systemFont13();
    const auto color = isEnabled() ? paletteBrightText() : paletteLightText();
    const NSRect rect = isRTOL() ? NSRect{b.minX(), b.minY(), b.width() - 26, b.height()}
                                 : NSRect{b.minX() + 20, b.minY(), b.width() - 20, b.height()};
    NSStringDrawing::draw(text, rect,
                          {{NSAttributedString::Key::font, font}, {NSAttributedString::Key::foregroundColor, color}});
  }
  const NSRect circle{x0, 2, 14, 14};
  if (state() == NSControlStateValue::on) {
    paletteBrandPrimary()->setFill();
    NSBezierPath::bezierPathWithOvalInRect(circle).fill();
    paletteHexFFFFFF()->setFill();
    NSBezierPath::bezierPathWithOvalInRect(NSRect{x0 + 3.5, 5.5, 7, 7}).fill();
    return;
  }
  paletteHexFFFFFF()->setFill();
  NSBezierPath::bezierPathWithOvalInRect(circle).fill();
  paletteBlackAlpha15()->setFill();
  NSBezierPath::bezierPathWithOvalInRect(NSRect{x0, 2, 0.5, 0.5}).fill();
  // A faint outline keeps the white disc visible on light backgrounds.
  paletteBlackAlpha15()->setStroke();
  auto outline = NSBezierPath::bezierPathWithOvalInRect(NSRect{x0 + 0.5, 2.5, 13, 13});
  outline.setLineWidth(1);
  outline.stroke();
}
