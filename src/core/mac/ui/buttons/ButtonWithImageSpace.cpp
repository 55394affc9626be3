#include "core/mac/ui/buttons/ButtonWithImageSpace.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/MouseOverTracking.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

namespace {

constexpr unsigned truncatingOptions =
    NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics | NSStringDrawingTruncatesLastVisibleLine;

bool sameColor(const std::shared_ptr<NSColor>& a, const std::shared_ptr<NSColor>& b)
{
  return a && b && a->isEqual(*b);
}

} // namespace

ButtonWithImageSpace::ButtonWithImageSpace(NSRect frame) : BasicButton(frame) { setDefaults(); }

ButtonWithImageSpace::ButtonWithImageSpace(const NSCoder& coder) : BasicButton(coder) { setDefaults(); }

void ButtonWithImageSpace::setDefaults()
{
  textColor_ = paletteBrighterText();
  mouseOffTextColor_ = NSColor::white();
  mouseOverTextColor_ = paletteBrandPrimary();
  mouseOffTextColorSaved_ = NSColor::white();
  mouseOffBackgroundColor_ = paletteDefaultBackground();
  mouseOverBackgroundColor_ = paletteDefaultBackground();
  mouseOffBackgroundColorSaved_ = paletteDefaultBackground();
  buttonDropShadow_ = std::make_shared<NSShadow>();
}

void ButtonWithImageSpace::setup(const Setup& v)
{
  assertMainThread("ButtonWithImageSpace.setup");
  setTitle(v.title);
  textColor_ = v.textColor;
  mouseOffTextColor_ = v.textColor;
  mouseOverTextColor_ = v.mouseOverTextColor ? v.mouseOverTextColor : v.textColor;
  setFont(v.font);
  maxRows_ = v.maxRows;

  setBackgroundColor(v.backgroundColor);
  centered_ = v.centered;
  trailing_ = v.trailing;
  setImageHugsTitle(v.imageHugsTitle);
  horizontalBorder_ = v.horizontalBorder;
  imageSpacing_ = v.imageSpacing;

  setBaseImage({v.image, v.imageColor});
  mouseOffImage_ = v.image;
  imageColor_ = v.imageColor;
  mouseOverImageColor_ = v.mouseOverImageColor;

  circleOnMouseOver_ = v.title.empty() && v.circleOnMouseOver;
  isBigButton_ = v.isBigButton;
  widthConstraint_ = v.widthConstraint;
  heightConstraint_ = v.heightConstraint;

  mouseOffBackgroundColor_ = v.backgroundColor;
  mouseOffBackgroundColorSaved_ = v.backgroundColor;
  mouseOffTextColorSaved_ = v.textColor;
  mouseOverBackgroundColor_ = v.mouseOverBackgroundColor ? v.mouseOverBackgroundColor : v.backgroundColor;

  setToolTip(v.toolTip ? v.toolTip : std::optional<std::string>(v.title));
  setAccessibilityLabel(v.title);
  setAccessibilityHelp(v.toolTip && *v.toolTip != v.title ? v.toolTip : std::nullopt);

  if (widthConstraint_)
    minWidth_ = widthConstraint_->constant();

  if (isBigButton_) {
    buttonDropShadow_->setShadowColor(NSColor::colorWithCalibratedWhite(0, 0.3));
    buttonDropShadow_->setShadowOffset({4, 4});
    buttonDropShadow_->setShadowBlurRadius(6);
    trackMouseOver();
    updateBigButtonSize();
  } else if (!(sameColor(v.mouseOverTextColor, v.textColor) &&
               sameColor(v.mouseOverBackgroundColor, v.backgroundColor))) {
    trackMouseOver();
  }
  setNeedsDisplay(true);
}

void ButtonWithImageSpace::setBaseImage(BaseImage value)
{
  baseImage_ = std::move(value);
  if (!baseImage_.image)
    return;
  handledBaseImage_ = baseImage_.color ? tinted(baseImage_.image, baseImage_.color) : baseImage_.image;
  setImage(handledBaseImage_);
  setNeedsDisplay(true);
}

void ButtonWithImageSpace::trackMouseOver()
{
  assertMainThread("ButtonWithImageSpace.trackMouseOver");
  followMouseOver(*this, subscriptions_, [this] { mouseDidEnter(); }, [this] { mouseDidExit(); });
}

void ButtonWithImageSpace::mouseDidEnter()
{
  if (isBigButton_) {
    setShadow(buttonDropShadow_);
    updateBigButtonSize();
  } else {
    textColor_ = mouseOverTextColor_;
    setBackgroundColor(mouseOverBackgroundColor_);
    setBaseImage({mouseOffImage_, mouseOverImageColor_});
    if (circleOnMouseOver_)
      setCircleBehindImage(true);
  }
  setNeedsDisplay(true);
}

void ButtonWithImageSpace::mouseDidExit()
{
  if (isBigButton_) {
    setShadow(nullptr);
    updateBigButtonSize();
  } else {
    textColor_ = selected_ ? mouseOverTextColor_ : mouseOffTextColor_;
    setBackgroundColor(mouseOffBackgroundColor_);
    setBaseImage({mouseOffImage_, selected_ ? mouseOverTextColor_ : imageColor_});
    if (circleOnMouseOver_)
      setCircleBehindImage(false);
  }
  setNeedsDisplay(true);
}

void ButtonWithImageSpace::setSelected(bool selected)
{
  assertMainThread("ButtonWithImageSpace.setSelected");
  selected_ = selected;
  mouseOffBackgroundColor_ = selected ? mouseOverBackgroundColor_ : mouseOffBackgroundColorSaved_;
  mouseOffTextColor_ = selected ? mouseOverTextColor_ : mouseOffTextColorSaved_;
  setBaseImage({mouseOffImage_, selected ? mouseOverTextColor_ : imageColor_});
  textColor_ = mouseOffTextColor_;
  setBackgroundColor(mouseOffBackgroundColor_);
  if (isBigButton_)
    updateBigButtonSize();
  setNeedsDisplay(true);
}

void ButtonWithImageSpace::appearanceChanged()
{
  if (baseImage_.image && baseImage_.color)
    handledBaseImage_ = tinted(baseImage_.image, baseImage_.color);
  setImage(handledBaseImage_);
  effectiveAppearanceChanged().send();
  setNeedsDisplay(true);
}

void ButtonWithImageSpace::setMinWidth(CGFloat width)
{
  minWidth_ = width;
  if (widthConstraint_)
    widthConstraint_->setConstant(width);
  // A big button retitled while hovered or focused keeps its step.
  updateBigButtonSize();
}

void ButtonWithImageSpace::updateBigButtonSize()
{
  if (!isBigButton_)
    return;
  const bool hovered = shadow() != nullptr;
  const int step = (hovered ? 2 : 0) + (selected_ ? 1 : 0);
  if (heightConstraint_)
    heightConstraint_->setConstant(40 + 2 * step);
  if (widthConstraint_)
    widthConstraint_->setConstant(minWidth_ + 2 * step);
}

std::shared_ptr<NSFont> ButtonWithImageSpace::drawingFont() const
{
  if (isBigButton_)
    return shadow() && !selected_ ? systemFont17() : systemFont16();
  return font() ? font() : systemFont15();
}

CGFloat ButtonWithImageSpace::heightForTitle(CGFloat rows) const
{
  const NSAttributedString text(title(), {{NSAttributedString::Key::font, font() ? font() : systemFont13()}});
  auto shown = image();
  const CGFloat width = shown ? frame().width() - (shown->size().width + imageSpacing_) : frame().width();
  return height(text, width, rows);
}

CGFloat ButtonWithImageSpace::titleWidth() const
{
  const CGFloat text =
      NSStringDrawing::size(title(), {{NSAttributedString::Key::font, font() ? font() : systemFont13()}}).width;
  auto shown = image();
  return text + (shown ? shown->size().width : 20) + imageSpacing_;
}

void ButtonWithImageSpace::draw(NSRect)
{
  assertMainThread("ButtonWithImageSpace.draw");
  updateLayer();
  const NSRect b = bounds();
  const CGFloat W = b.width(), H = b.height();
  const auto shown = image();
  const CGFloat iw = shown ? shown->size().width : 0;
  const CGFloat ih = shown ? shown->size().height : 0;
  const CGFloat s = shown ? imageSpacing_ : 0;
  const CGFloat hb = horizontalBorder_;
  CGFloat imageX = isRTOL() ? b.maxX() - iw : 0;

  const std::string text = title();
  if (!text.empty()) {
    const NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, drawingFont()},
                                                    {NSAttributedString::Key::foregroundColor, textColor_}};
    const bool t = trailing_ != isRTOL();
    const NSSize size = NSStringDrawing::size(text, attributes);
    CGFloat tw = size.width, th = size.height;
    if (maxRows_ > 1) {
      const CGFloat avail = frame().width() - (iw + s);
      const CGFloat h = height(NSAttributedString(text, attributes), avail, maxRows_);
      if (h > th)
        tw = avail;
      th = std::max(th, h);
    }
    th = std::min(th, H);
    const CGFloat w = std::min(W - 2 * hb, tw);
    CGFloat textX = isRTOL() ? b.maxX() - hb - w - s - iw : hb;
    if (centered_)
      textX = b.midX() - (iw + w + s) / 2;
    else if (isBordered() && t)
      textX = 7;
    if (t) {
      imageX = imageHugsTitle() ? textX + w + s : W - iw - hb;
    } else {
      imageX = imageHugsTitle() ? textX : hb;
      textX += iw + s;
    }
    NSStringDrawing::draw(text, NSRect{textX, b.midY() - th / 2, w, th}, truncatingOptions, attributes);
  }

  if (shown) {
    if (circleOnMouseOver_) {
      if (circleBehindImage()) {
        paletteCircleOver()->setFill();
        NSBezierPath::bezierPathWithOvalInRect(NSRect{b.minX() + 2, b.minY() + 2, W - 4, W - 4}).fill();
      }
      shown->draw(NSRect{b.midX() - iw / 2, b.midY() - ih / 2, iw, ih});
    } else {
      shown->draw(NSRect{imageX, b.midY() - ih / 2, iw, ih});
    }
  }

  if (isBigButton_) {
    if (borderWidth() != 2)
      setBorderWidth(2);
    if (selected_ && NSApp->isFullKeyboardAccessEnabled()) {
      textColor_->setStroke();
      NSBezierPath ring = NSBezierPath::bezierPathWithRoundedRect(NSRect{b.minX() + 5, b.minY() + 5, W - 10, H - 10}, 18, 18);
      ring.setLineWidth(2);
      ring.stroke();
    }
  }
}
