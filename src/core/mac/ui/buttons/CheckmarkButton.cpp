#include "core/mac/ui/buttons/CheckmarkButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

CheckmarkButton::CheckmarkButton(NSRect frame) : BasicButton(frame) { setDefaults(); }

CheckmarkButton::CheckmarkButton(const NSCoder& coder) : BasicButton(coder) { setDefaults(); }

void CheckmarkButton::setDefaults()
{
  enabledTextColor_ = paletteHex000000();
  boxOutlineColor_ = paletteBrighterText();
  checkmarkImage_ = NSImage::imageNamed("checkmark");
}

void CheckmarkButton::setup(const std::string& title, std::shared_ptr<NSColor> enabledTextColor,
                            std::shared_ptr<NSFont> font)
{
  assertMainThread("CheckmarkButton.setup");
  setTitle(title);
  enabledTextColor_ = std::move(enabledTextColor);
  setFont(std::move(font));
  setToolTip(title);
  setNeedsDisplay(true);
}

void CheckmarkButton::setEnabled(bool enabled)
{
  BasicButton::setEnabled(enabled);
  setNeedsDisplay(true);
}

void CheckmarkButton::draw(NSRect)
{
  assertMainThread("CheckmarkButton.draw");
  updateLayer();
  const NSRect b = bounds();
  const CGFloat S = b.height();
  const bool enabled = isEnabled();
  const auto textColor = enabled ? enabledTextColor_ : paletteUnselectedButton();
  const auto boxColor = enabled ? paletteBrandPrimary() : paletteUnselectedButton();
  const NSRect box{0, 0, S, S};
  const NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, font() ? font() : systemFont13()},
                                                  {NSAttributedString::Key::foregroundColor, textColor}};
  constexpr unsigned truncating =
      NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics | NSStringDrawingTruncatesLastVisibleLine;
  NSStringDrawing::draw(title(), NSRect{S + 10, 0, b.width() - (S + 10) - 10, S}, truncating, attributes);

  NSBezierPath path = NSBezierPath::bezierPathWithRoundedRect(box, 4, 4);
  path.setWindingRule(NSWindingRule::evenOdd);
  path.addClip();
  if (state() == NSControlStateValue::on) {
    boxColor->setFill();
    path.fill();
    if (checkmarkImage_)
      for (CGFloat y : {5.0, 5.5, 6.0})
        checkmarkImage_->draw(NSRect{4, y, S - 8, S - 10});
  } else {
    paletteHexFFFFFF()->setFill();
    path.fill();
    boxOutlineColor_->setStroke();
    path.setLineWidth(1);
    path.stroke();
  }
}
