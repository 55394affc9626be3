#include "core/mac/ui/buttons/ButtonWithTwoImages.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/MouseOverTracking.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

ButtonWithTwoImages::ButtonWithTwoImages(NSRect frame) : BorderedBasicButton(frame) { setDefaults(); }

ButtonWithTwoImages::ButtonWithTwoImages(const NSCoder& coder) : BorderedBasicButton(coder) { setDefaults(); }

void ButtonWithTwoImages::setDefaults()
{
  textColor_ = paletteBrighterText();
  mouseOffTextColor_ = paletteBrighterText();
  mouseOverTextColor_ = paletteBrandPrimary();
  mouseOffBackgroundColor_ = paletteDefaultBackground();
  mouseOverBackgroundColor_ = paletteDefaultBackground();
}

void ButtonWithTwoImages::setup(const Setup& v)
{
  assertMainThread("ButtonWithTwoImages.setup");
  setTitle(v.title);
  textColor_ = v.textColor;
  mouseOffTextColor_ = v.textColor;
  mouseOverTextColor_ = v.mouseOverTextColor;
  setFont(v.font);
  setImage(v.image);
  setBackgroundColor(v.backgroundColor);

  secondImage_ = isRTOL() ? flippedHorizontally(v.secondImage) : v.secondImage;
  tintedSecondImage_ = secondImage_ ? tinted(secondImage_, mouseOffTextColor_) : nullptr;

  mouseOffBackgroundColor_ = v.backgroundColor;
  mouseOverBackgroundColor_ = v.mouseOverBackgroundColor;

  setToolTip(v.toolTip);
  setAccessibilityLabel(v.title);
  setAccessibilityHelp(v.toolTip != v.title ? std::optional<std::string>(v.toolTip) : std::nullopt);

  const bool sameText = v.mouseOverTextColor && v.textColor && v.mouseOverTextColor->isEqual(*v.textColor);
  const bool sameBackground = v.mouseOverBackgroundColor && v.backgroundColor &&
                              v.mouseOverBackgroundColor->isEqual(*v.backgroundColor);
  if (!(sameText && sameBackground))
    trackMouseOver();
  setNeedsDisplay(true);
}

void ButtonWithTwoImages::trackMouseOver()
{
  assertMainThread("ButtonWithTwoImages.trackMouseOver");
  followMouseOver(*this, subscriptions_, [this] { showMouse(true); }, [this] { showMouse(false); });
}

void ButtonWithTwoImages::setRowHovered(bool hovered)
{
  rowHovered_ = hovered;
  showMouse(mouseOver_);
}

void ButtonWithTwoImages::showMouse(bool pointerOver)
{
  mouseOver_ = pointerOver;
  const bool over = pointerOver || rowHovered_;
  textColor_ = over ? mouseOverTextColor_ : mouseOffTextColor_;
  setBackgroundColor(over ? mouseOverBackgroundColor_ : mouseOffBackgroundColor_);
  tintedSecondImage_ = secondImage_ ? tinted(secondImage_, textColor_) : nullptr;
  setNeedsDisplay(true);
}

void ButtonWithTwoImages::draw(NSRect)
{
  assertMainThread("ButtonWithTwoImages.draw");
  const auto first = image();
  const std::string text = title();
  if (text.empty() || !first || !tintedSecondImage_)
    return;
  updateLayer();
  const NSRect b = bounds();
  const CGFloat W = b.width(), H = b.height(), s = imageSpacing_;
  const NSSize one = first->size(), two = tintedSecondImage_->size();
  const NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, font() ? font() : systemFont16()},
                                                  {NSAttributedString::Key::foregroundColor, textColor_}};
  const CGFloat avail = W - (s + one.width) - (s + two.width);
  const NSSize size = NSStringDrawing::size(text, attributes);
  CGFloat tw = size.width, th = size.height;
  if (maxRows_ > 1) {
    const CGFloat h = height(NSAttributedString(text, attributes), avail, maxRows_);
    if (h > th)
      tw = avail;
    th = std::max(th, h);
  }
  th = std::min(th, H);
  const CGFloat t = std::min(avail, tw);
  CGFloat firstX, titleX, secondX;
  if (isRTOL()) {
    secondX = 0;
    titleX = two.width + s;
    firstX = two.width + 2 * s + t;
  } else {
    firstX = W - t - (s + one.width) - (two.width + s);
    titleX = firstX + one.width + s;
    secondX = W - two.width;
  }
  constexpr unsigned options =
      NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics | NSStringDrawingTruncatesLastVisibleLine;
  NSStringDrawing::draw(text, NSRect{titleX, b.midY() - th / 2, t, th}, options, attributes);
  first->draw(NSRect{firstX, b.midY() - one.height / 2, one.width, one.height});
  tintedSecondImage_->draw(NSRect{secondX, b.midY() - two.height / 2, two.width, two.height});
}
